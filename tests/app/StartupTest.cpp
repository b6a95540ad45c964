// Start-up in an empty home, screen densities, the fall-back to the default database and the
// hand-over from a second start.
#include "CAppTestHome.h"

#include "app/CMainApp.h"
#include "db/CCacheDb.h"
#include "list/CRecordList.h"
#include "plugins/BundledPlugins.h"
#include "plugins/CPluginMgr.h"
#include "settings/CSettingsStore.h"
#include "travelbugs/CBugInventory.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/ScreenDensity.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/list/CVgaNoticeDlg.h"
#include "ui/plugins/CImportOptionPage.h"
#include "ui/plugins/CImportRecsDlg.h"
#include "ui/recordview/CRecViewWnd.h"
#include "util/Timestamps.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

namespace {

class StartupTest : public CAppTestHome {};

// The first start must need no dialog at all: ui.messages stays empty.
TEST_F(StartupTest, FirstStartCreatesFoldersFilesAndDefaultDatabaseWithoutDialogs) {
    Start();
    for (const char* path : {"DB_Files", "Plugins"})
        EXPECT_TRUE(QFileInfo(Path(QString::fromLatin1(path))).isDir()) << path;
    for (const char* path :
         {"DB_Files/Default", "CacheTypes.txt", "LogTemplate.txt", "TravelBugs.db"})
        EXPECT_TRUE(QFileInfo(Path(QString::fromLatin1(path))).isFile()) << path;

    ASSERT_NE(Db(), nullptr);
    EXPECT_EQ(Db()->GetName(), QStringLiteral("Default"));
    EXPECT_EQ(Db()->CountRecords(), 0);
    QStringList categories;
    Db()->GetCategoryNames(categories, true);
    EXPECT_FALSE(categories.isEmpty());
    EXPECT_EQ(View()->List().CategoryName(), QStringLiteral("Unfiled"));
    EXPECT_EQ(View()->model()->rowCount(), 0);
    // On failure the texts of every message are shown, joined by '|'.
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("Quarrybook"));
}

TEST_F(StartupTest, DensityChoosesImagesAndTheSelfClosingNotice) {
    struct Case {
        int dpi;
        bool notice;
        int buttonEdge;
        int statusEdge;
    };
    // 96 and 129 dpi keep 16-pixel buttons and 8-pixel status icons with no notice; 130 dpi
    // switches to 32 and 16 pixels and shows the notice, so the boundary lies between 129 and 130.
    const Case cases[] = {{96, false, 16, 8}, {129, false, 16, 8}, {130, true, 32, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpi);
        SetScreenDpi(c.dpi, c.dpi);
        qint64 shownFor = -1;
        if (c.notice) {
            // Registered before Start, so the script handles the notice when it is shown modally;
            // it waits up to 3000 ms for the notice to hide.
            CModalRunner::ScriptAs<CVgaNoticeDlg>([&shownFor](CVgaNoticeDlg& notice) {
                EXPECT_EQ(notice.windowTitle(), QStringLiteral("VGA Bug Workaround"));
                QElapsedTimer clock;
                clock.start();
                // Nobody presses anything: the notice goes by itself.
                EXPECT_TRUE(QTest::qWaitFor([&notice] { return !notice.isVisible(); }, 3000));
                shownFor = clock.elapsed();
            });
        }
        Start();
        // Zero pending steps means any registered script has run, so the notice was really shown.
        EXPECT_EQ(CModalRunner::PendingSteps(), 0);
        if (c.notice) {
            // The notice must stay up for at least 300 ms before it closes itself.
            EXPECT_GE(shownFor, 300);
        }
        EXPECT_EQ(Frame()->CommandBar()->iconSize(), QSize(c.buttonEdge, c.buttonEdge));
        EXPECT_EQ(View()->StatusIcons()[0].width(), c.statusEdge);
        EXPECT_TRUE(ui.messages.empty());
        // Each case needs a fresh start to pick up the new density.
        Stop();
    }
}

TEST_F(StartupTest, UnopenableDatabaseFallsBackToDefaultOnce) {
    // 4096 bytes of 'x' under DB_Files, with the setting pointing to it.
    WriteFile(QStringLiteral("DB_Files/Broken"), QByteArray(4096, 'x'));
    CSettingsStore().WriteText(QStringLiteral("Config"), QStringLiteral("Database"),
                               QStringLiteral("Broken"));
    Start();

    const QString fallBack =
        QStringLiteral("Error opening database.  Attempting to use default database.");
    // Exactly once: the fall-back does not report the same error twice.
    EXPECT_EQ(ui.Texts().count(fallBack), 1);
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages.back().text, fallBack);
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Exclamation);
    ASSERT_NE(Db(), nullptr);
    EXPECT_EQ(Db()->GetName(), QStringLiteral("Default"));
    // The setting is rewritten, so the next start opens Default directly.
    EXPECT_EQ(CSettingsStore().ReadText(QStringLiteral("Config"), QStringLiteral("Database")),
              QStringLiteral("Default"));
    // The file that is not a database is left as it was.
    EXPECT_EQ(ReadFile(QStringLiteral("DB_Files/Broken")), QByteArray(4096, 'x'));
}

TEST_F(StartupTest, OverdueTravelBugsAreRemindedOfAtStart) {
    {
        CBugInventory inventory;
        ASSERT_TRUE(inventory.Open(Home()));
        CBugRecord bug;
        bug.name = QStringLiteral("Old bug");
        ASSERT_TRUE(inventory.SaveBug(bug));
        // The bug is saved again after its insert time is moved 31 days back, which makes it
        // overdue at start.
        bug.insert_ts = DateTimeToTimestamp(QDateTime::currentDateTimeUtc().addDays(-31));
        ASSERT_TRUE(inventory.SaveBug(bug));
        inventory.Close();
    }
    Start();
    // Exactly one message, the reminder itself.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral("You have one or more travel bugs in your inventory that need to be "
                             "dropped as soon as possible."));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
}

TEST_F(StartupTest, BundledPlugInsAreCopiedWhenMissingOrOlder) {
    // The bundle is a day old. new.so is missing from Plugins, and the installed updated.so is ten
    // days older than the bundle's. The installed current.so is a minute newer. readme.txt is not
    // a .so file.
    const QDateTime built = QDateTime::currentDateTime().addDays(-1);
    // Sets the modification time after writing, so the copy rule sees the intended age.
    auto write = [this](const QString& file, const QByteArray& bytes, const QDateTime& time) {
        WriteFile(file, bytes);
        QFile f(Path(file));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    write(QStringLiteral("bundle/new.so"), "new", built);
    write(QStringLiteral("bundle/updated.so"), "version 2", built);
    write(QStringLiteral("bundle/current.so"), "bundled", built);
    write(QStringLiteral("bundle/readme.txt"), "not a plug-in", built);
    write(QStringLiteral("Plugins/updated.so"), "version 1", built.addDays(-10));
    write(QStringLiteral("Plugins/current.so"), "installed", built.addSecs(60));

    CopyBundledPlugins(Path(QStringLiteral("bundle")), Path(QStringLiteral("Plugins")));
    EXPECT_EQ(ReadFile(QStringLiteral("Plugins/new.so")), "new");
    EXPECT_EQ(ReadFile(QStringLiteral("Plugins/updated.so")), "version 2");
    EXPECT_EQ(ReadFile(QStringLiteral("Plugins/current.so")), "installed");
    // readme.txt is not copied, and nothing else lands in Plugins.
    EXPECT_EQ(QDir(Path(QStringLiteral("Plugins"))).entryList(QDir::Files),
              QStringList({"current.so", "new.so", "updated.so"}));

    // Copies keep the bundled time, so the next start leaves them alone.
    write(QStringLiteral("Plugins/new.so"), "changed by hand", built);
    // An equal time counts as current: the hand-changed file keeps its content.
    CopyBundledPlugins(Path(QStringLiteral("bundle")), Path(QStringLiteral("Plugins")));
    EXPECT_EQ(ReadFile(QStringLiteral("Plugins/new.so")), "changed by hand");
}

TEST_F(StartupTest, CategoryIsStoredAtCloseAndResolvedAtStart) {
    Start();
    AddCategory(QStringLiteral("Hikes"));
    Stop();
    // Written while the program is stopped, so the next start reads it.
    CSettingsStore().WriteText(QStringLiteral("ListView"), QStringLiteral("Category"),
                               QStringLiteral("Hikes"));
    Start();
    EXPECT_EQ(View()->List().CategoryName(), QStringLiteral("Hikes"));
    EXPECT_EQ(Frame()->CategoryButton()->text(), QStringLiteral("Hikes"));
    Stop();
    // A name the database no longer knows starts the list on "Unfiled".
    CSettingsStore().WriteText(QStringLiteral("ListView"), QStringLiteral("Category"),
                               QStringLiteral("Gone"));
    Start();
    EXPECT_EQ(View()->List().CategoryName(), QStringLiteral("Unfiled"));
    Stop();
    // Stop stores the category in use, so the unknown name is replaced.
    EXPECT_EQ(CSettingsStore().ReadText(QStringLiteral("ListView"), QStringLiteral("Category")),
              QStringLiteral("Unfiled"));
}

TEST_F(StartupTest, SecondStartHandsOverItsCommandLineAndEnds) {
    Start();
    AddRecord({QStringLiteral("Other"), QStringLiteral("GC99XYZ")});
    const quint32 id = AddRecord({QStringLiteral("Wanted"), QStringLiteral("GC12ABC")});
    View()->Reload();

    // The second form, with a backslash and lower-case letters, must find the same record.
    for (const QString& link : {QStringLiteral("qbook://GC12ABC"), QStringLiteral("\\GC12abc")}) {
        SCOPED_TRACE(link.toStdString());
        // Starts with nothing selected, as the assertion checks, so a later selection can only
        // come from the hand-over.
        View()->SelectRecord(0);
        ASSERT_EQ(View()->SelectedSummary(), nullptr);
        quint32 viewed = 0;
        // Records which record the view shows, then closes the view.
        CModalRunner::ScriptAs<CRecViewWnd>([&viewed](CRecViewWnd& view) {
            viewed = view.Record().id;
            view.reject();
        });

        QProcess second;
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(QStringLiteral(QB_QUARRYBOOK_EXE), {link});
        ASSERT_TRUE(
            QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000));
        EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
        // Only the low byte is compared, so an exit status of 255 passes as -1.
        EXPECT_EQ(qint8(second.exitCode()), -1);

        // The timer serves the request once the main window is in front: the record's view
        // opens, and the record is selected when it closes.
        ASSERT_TRUE(QTest::qWaitFor([&viewed] { return viewed != 0; }, 5000));
        EXPECT_EQ(viewed, id);
        ASSERT_NE(View()->SelectedSummary(), nullptr);
        // The selection is the requested record, not the other one.
        EXPECT_EQ(View()->SelectedSummary()->id, id);
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(StartupTest, SecondStartWithAGpxFileOpensTheImportWithTheFileChosen) {
    Start();
    WriteFile(QStringLiteral("downloads/One Cache.gpx"), R"(<?xml version="1.0" encoding="UTF-8"?>
<gpx xmlns="http://www.topografix.com/GPX/1/0" version="1.0" creator="test">
  <wpt lat="48.137" lon="11.576">
    <name>GC11111</name><sym>Geocache</sym><type>Geocache|Traditional Cache</type>
    <groundspeak:cache id="1" available="True" archived="False"
        xmlns:groundspeak="http://www.groundspeak.com/cache/1/0/1">
      <groundspeak:name>Quarry Rim</groundspeak:name>
      <groundspeak:type>Traditional Cache</groundspeak:type>
    </groundspeak:cache>
  </wpt>
</gpx>
)");
    const QString file = Path(QStringLiteral("downloads/One Cache.gpx"));

    // What the plug-in shows on its own: a file dialog is a fault (the file was handed over),
    // its closing report is answered as a user would.
    QStringList reports;
    // Every 50 ms, looks at the active modal widget. A file dialog is a failure and is rejected; a
    // message box has its text recorded and is accepted.
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&reports] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
            ADD_FAILURE() << "the import asked for files";
            chooser->reject();
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            reports << box->text();
            box->accept();
        }
    });
    watchdog.start(50);

    bool opened = false;
    CModalRunner::ScriptAs<CImportRecsDlg>([&](CImportRecsDlg& sheet) {
        opened = true;
        // The second process got a name relative to its working directory; the import must receive
        // the absolute path.
        EXPECT_EQ(sheet.Files(), QStringList{file});
        // The GPX plug-in is preselected and the handed-over file is shown by name.
        EXPECT_EQ(sheet.OptionPage()->PluginList()->currentText(), QStringLiteral("GPX Import"));
        EXPECT_TRUE(sheet.OptionPage()->FilesLabel()->isVisibleTo(&sheet));
        EXPECT_EQ(sheet.OptionPage()->FilesLabel()->text(), QStringLiteral("Files: One Cache.gpx"));
        // Starts the import as a user would.
        sheet.StartButton()->click();
    });

    // The file manager starts the program in some folder with the file's path as it knows it.
    QProcess second;
    second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    second.setWorkingDirectory(Path(QStringLiteral("downloads")));
    second.start(QStringLiteral(QB_QUARRYBOOK_EXE), {QStringLiteral("One Cache.gpx")});
    ASSERT_TRUE(
        QTest::qWaitFor([&second] { return second.state() == QProcess::NotRunning; }, 20000));
    EXPECT_EQ(qint8(second.exitCode()), -1);

    // Waits for both the import dialog and the plug-in's closing report, up to 10 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened && !reports.isEmpty(); }, 10000));
    // "All" shows the imported record whatever category it landed in.
    View()->ChooseCategory(0, QStringLiteral("All"));
    View()->Reload();
    // The row shows the cache name from groundspeak:name, not the waypoint code.
    EXPECT_EQ(RowNames(), QStringList{QStringLiteral("Quarry Rim")});
    // The handed-over file list is used up by the import.
    EXPECT_EQ(CPluginMgr::Global().ImportFiles(), QStringList());
    // The plug-in's report went through the watchdog, not through ui, so ui must stay empty.
    EXPECT_TRUE(ui.messages.empty()) << ui.Texts().join(u'\n').toStdString();
}

} // namespace
