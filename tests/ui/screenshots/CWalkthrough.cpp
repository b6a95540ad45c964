// The walk-through's frame: the program's start and shut-down, the script faults, the pictures
// and the answers to the plug-ins' own windows. The steps are in CWalkthroughSteps.cpp.
#include "CWalkthrough.h"

#include "app/CGlobalObjects.h"
#include "app/CMainApp.h"
#include "ui/framework/CModalRunner.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <utility>

CWalkthrough::CWalkthrough(const QString& folder, const QString& suffix, const QString& workFolder)
    : m_folder(folder), m_suffix(suffix), m_work(workFolder) {
    CModalRunner::SetScripted(true);
    // Reported with the step they happen in (StepDone).
    CModalRunner::SetFailureHandler([this](const QString& message) { m_faults << message; });
    m_pluginWindows.setInterval(50);
    QObject::connect(&m_pluginWindows, &QTimer::timeout, [this] { AnswerPluginWindows(); });
}

CWalkthrough::~CWalkthrough() {
    CModalRunner::SetFailureHandler(nullptr);
}

bool CWalkthrough::Run(const QString& pocketQuery) {
    m_globals = std::make_unique<CGlobalObjects>();
    m_pluginWindows.start();
    const bool ok = ImportPocketQuery(pocketQuery) && FindNearest() && ReadNearest() && LogFind() &&
                    ExportFieldNotes();
    m_pluginWindows.stop();
    // A step that failed may have left its scripted steps, which refer to its locals.
    if (!ok)
        CModalRunner::ClearScript();
    // Shut-down as the program's: the main window, then the files and settings.
    CMainApp& app = m_globals->App();
    app.DestroyMainFrame();
    app.ExitInstance();
    m_globals.reset();
    return StepDone("shut-down") && ok;
}

CMainFrame& CWalkthrough::Frame() const {
    return *m_globals->App().MainFrame();
}

CRecListView& CWalkthrough::View() const {
    return *Frame().ListView();
}

bool CWalkthrough::Fail(const QString& message) {
    m_failed = true;
    std::fprintf(stderr, "walkthrough: %s\n", qPrintable(message));
    return false;
}

bool CWalkthrough::StepDone(const char* step) {
    const int pending = CModalRunner::PendingSteps();
    CModalRunner::ClearScript();
    const QStringList faults = std::exchange(m_faults, {});
    if (!faults.isEmpty())
        return Fail(QStringLiteral("%1: %2").arg(step, faults.join(u'\n')));
    if (m_failed)
        return false;
    if (pending != 0)
        return Fail(QStringLiteral("%1: a scripted dialog or menu never opened").arg(step));
    return true;
}

bool CWalkthrough::Save(QWidget& widget, const char* name) {
    QApplication::processEvents();
    const QString path = m_folder.filePath(
        QStringLiteral("walkthrough-%1-%2.png").arg(QLatin1String(name), m_suffix));
    if (!widget.grab().save(path))
        return Fail(QStringLiteral("could not write %1").arg(path));
    return true;
}

bool CWalkthrough::PressOk(QDialog& dialog) {
    const auto* box = dialog.findChild<QDialogButtonBox*>();
    QPushButton* ok = box ? box->button(QDialogButtonBox::Ok) : nullptr;
    if (!ok || !ok->isEnabled())
        return Fail(QStringLiteral("%1 has no OK button to press").arg(dialog.windowTitle()));
    ok->click();
    return true;
}

bool CWalkthrough::WaitFor(const std::function<bool()>& done, int timeoutMs) {
    // A failure or script fault on the way ends the wait at once.
    return QTest::qWaitFor([&] { return m_failed || !m_faults.isEmpty() || done(); }, timeoutMs) &&
           !m_failed && m_faults.isEmpty();
}

bool CWalkthrough::Choose(CommandId command) {
    QAction* action = Frame().Action(command);
    Frame().UpdateCommandStates();
    if (!action || !action->isEnabled())
        return Fail(QStringLiteral("the command \"%1\" is not available")
                        .arg(action ? action->text() : QString::number(int(command))));
    action->trigger();
    return true;
}

bool CWalkthrough::ChooseFromRecordMenu(int row, const QString& caption,
                                        const std::function<void()>& scriptDialogs) {
    CRecListView& view = View();
    const QRect cell = view.visualRect(view.model()->index(row, 0));
    if (!cell.isValid())
        return Fail(QStringLiteral("row %1 of the list is not shown").arg(row));
    const QPoint at = cell.center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, at);
    bool opened = false;
    CModalRunner::ScriptMenu([&](QMenu& menu) {
        opened = true;
        return CModalRunner::MenuItem(menu, caption);
    });
    // The menu asks for its step first, then the dialogs its item opens.
    scriptDialogs();
    QContextMenuEvent hold(QContextMenuEvent::Mouse, at, view.viewport()->mapToGlobal(at));
    QApplication::sendEvent(view.viewport(), &hold);
    if (!opened)
        return Fail(QStringLiteral("the record menu did not open"));
    return true;
}

void CWalkthrough::AnswerPluginWindows() {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* chooser = qobject_cast<QFileDialog*>(modal)) {
        if (m_saveAs.isEmpty()) {
            Fail(QStringLiteral("a plug-in asked for a file: %1").arg(chooser->windowTitle()));
            chooser->reject();
            return;
        }
        chooser->selectFile(m_saveAs);
        // Save, as the dialog's button does (QFileDialog keeps its accept() protected).
        static_cast<QDialog*>(chooser)->accept();
    } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        // The program's own message boxes run through CModalRunner; only the plug-ins' summary
        // boxes, which the plug-ins show themselves, are answered here.
        const QString title = box->windowTitle();
        if (title != QLatin1String("GPX Import") && title != QLatin1String("Field Notes Export"))
            return;
        if (box->icon() != QMessageBox::Information)
            Fail(QStringLiteral("%1 reported a problem: %2").arg(title, box->text()));
        m_summaries << title + QStringLiteral(": ") + box->text();
        box->accept();
    }
}
