/*
 * Test fixture that runs the whole program in CGuiTestHome's fresh home, with the screen set to 96
 * dots per inch in SetUp and the program stopped in TearDown. Start builds the global objects,
 * runs InitInstance, waits up to 10 seconds for the list window's deferred start-up, then attaches
 * a fatal model tester. Frame, View and Db all reach through the global objects, so they work only
 * between Start and Stop. The helpers write records and categories straight into the open
 * database, read the visible rows and tick the list timer by hand.
 */
#include "CAppTestHome.h"

#include "app/CGlobalObjects.h"
#include "app/CMainApp.h"
#include "db/CCacheDb.h"
#include "list/CRecordList.h"
#include "plugins/CPluginMgr.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListModel.h"
#include "ui/list/CRecListView.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QTest>

void CAppTestHome::SetUp() {
    CGuiTestHome::SetUp();
    SetScreenDpi(96, 96);
}

void CAppTestHome::TearDown() {
    // Stop runs before the density and the base class's tear-down, so the program is shut down
    // first.
    Stop();
    ForgetScreenDpi();
    CGuiTestHome::TearDown();
}

void CAppTestHome::Start(const QString& commandLine) {
    globals = std::make_unique<CGlobalObjects>();
    // ASSERT_TRUE returns from Start on failure, so no model tester is attached to a program that
    // did not start.
    ASSERT_TRUE(globals->App().InitInstance(commandLine));
    ASSERT_TRUE(QTest::qWaitFor([this] { return View()->StartupDone(); }, 10000));
    modelTester = std::make_unique<QAbstractItemModelTester>(
        View()->Model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
}

void CAppTestHome::Stop() {
    // The tester is dropped first, while the model it watches still exists. Because of the null
    // check, Stop can be called again, or without Start.
    modelTester.reset();
    if (!globals)
        return;
    globals->App().DestroyMainFrame();
    globals->App().ExitInstance();
    globals.reset();
}

CMainFrame* CAppTestHome::Frame() const {
    return globals->App().MainFrame();
}

CRecListView* CAppTestHome::View() const {
    return Frame()->ListView();
}

CCacheDb* CAppTestHome::Db() const {
    return View()->Database();
}

quint32 CAppTestHome::AddRecord(const Rec& rec) {
    CCacheRecord record;
    record.name = rec.name;
    // An empty wpt falls back to the name; for example, Rec{"Alpha"} is stored with the waypoint
    // "Alpha".
    record.wpt = rec.wpt.isEmpty() ? rec.name : rec.wpt;
    record.cid = rec.cid;
    record.flags = rec.flags;
    record.lat = rec.lat;
    record.lon = rec.lon;
    EXPECT_TRUE(Db()->SaveRecord(record, true));
    // The id returned is the one the record carries after SaveRecord.
    return record.id;
}

quint16 CAppTestHome::AddCategory(const QString& name) {
    EXPECT_TRUE(Db()->AddCategory(name));
    EXPECT_TRUE(Db()->SaveCategories());
    // The id is looked up by name once the categories are saved.
    return Db()->CategoryIdOf(name);
}

QStringList CAppTestHome::RowNames() const {
    QStringList names;
    const CRecordList& list = View()->List();
    // Only visible rows are counted, so filtered-out records are not in the result.
    for (int row = 0; row < list.VisibleCount(); ++row)
        names << list.VisibleAt(row)->name;
    return names;
}

void CAppTestHome::RunTimer(int ticks) {
    for (int i = 0; i < ticks; ++i)
        View()->OnTimer();
}

void CAppTestHome::RunFrameCommand(CommandId command) {
    Frame()->RunCommand(command);
}

void CAppTestHome::RemovePlugins() {
    QDir plugins(Path(QStringLiteral("Plugins")));
    for (const QString& file : plugins.entryList(QDir::Files))
        EXPECT_TRUE(plugins.remove(file)) << file.toStdString();
    // The plug-in manager is released, then the command states are updated so the main window
    // reflects that no plug-ins are left.
    CPluginMgr::Global().Release();
    Frame()->UpdateCommandStates();
}
