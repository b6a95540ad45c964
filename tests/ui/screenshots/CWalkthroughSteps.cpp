// The five steps of the first use, each ending in its picture.
#include "CWalkthrough.h"

#include "app/CGlobalObjects.h"
#include "app/CMainApp.h"
#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "editors/CLogEditor.h"
#include "list/CListColumns.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/editors/CLogTimeDlg.h"
#include "ui/editors/CLogTimePage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuEdit.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/list/CEditColumnsDlg.h"
#include "ui/list/CMainFrame.h"
#include "ui/list/CRecListView.h"
#include "ui/plugins/CImportOptionPage.h"
#include "ui/plugins/CImportRecsDlg.h"
#include "ui/plugins/CSelectPluginDlg.h"
#include "ui/prefs/CPrefListPage.h"
#include "ui/prefs/CPrefsDlg.h"
#include "ui/recordview/CRecViewWnd.h"
#include "util/CommandLine.h"
#include "util/Coordinates.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStringDecoder>
#include <QTest>
#include <QTreeWidget>

#include <cmath>

namespace {

// The user's home, in the middle of the town the pocket query covers.
const QString kCenter = QStringLiteral("N51 14.500 W2 22.000");
// Degrees of the text in kCenter: 51 + 14.5/60 = 51.241666... north, and west as negative, -(2 +
// 22/60) = -2.366666...; FindNearest compares the stored centre with these to within 1e-6.
constexpr double kCenterLat = 51.0 + 14.5 / 60.0;
constexpr double kCenterLon = -(2.0 + 22.0 / 60.0);
// The nearest cache is in the town: within this many kilometres of the centre.
constexpr double kNearKm = 1.0;
// Two lines typed with Return between them; the stored log is checked for the last line and the
// field notes file for the first.
const QStringList kNote = {QStringLiteral("Found it on the way to the bakery, on the first try."),
                           QStringLiteral("Signed the log, TFTC!")};
constexpr int kImportTimeoutMs = 60000;
constexpr int kExportTimeoutMs = 30000;

// The number of caches in a pocket query file.
int CountCaches(const QString& path) {
    // Counts occurrences of the cache start tag in the raw bytes; an unreadable file gives -1 and
    // a file without caches 0, and the caller fails on either.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return int(file.readAll().count("<groundspeak:cache "));
}

} // namespace

bool CWalkthrough::ImportPocketQuery(const QString& pocketQuery) {
    // Opening a pocket query with the program: the command line names the file, and the list
    // window runs Import Records with it once the program has started.
    const QString file = QFileInfo(pocketQuery).absoluteFilePath();
    // The count is taken from the file itself so the list and the import summary can be checked
    // against it.
    const int caches = CountCaches(file);
    if (caches <= 0)
        return Fail(QStringLiteral("no caches in %1").arg(file));
    bool shown = false;
    // The script has to be queued before InitInstance, because starting the program with the file
    // is what opens Import Records; a sheet with the wrong files, plug-in or a hidden files label
    // is rejected instead of started.
    CModalRunner::ScriptAs<CImportRecsDlg>([&](CImportRecsDlg& sheet) {
        shown = true;
        const QString plugin = sheet.OptionPage()->PluginList()->currentText();
        if (sheet.Files() != QStringList{file} || plugin != QLatin1String("GPX Import") ||
            !sheet.OptionPage()->FilesLabel()->isVisibleTo(&sheet)) {
            Fail(QStringLiteral("Import Records opened with %1 and the files %2")
                     .arg(plugin, sheet.Files().join(u',')));
            sheet.reject();
            return;
        }
        if (!Save(sheet, "1-import")) {
            sheet.reject();
            return;
        }
        sheet.StartButton()->click();
    });
    // CommandTextFromArguments builds the program's command line from the file and the work
    // folder's path.
    if (!m_globals->App().InitInstance(CommandTextFromArguments({file}, m_work.path())))
        return Fail(QStringLiteral("the program did not start"));
    // The import counts as done once AnswerPluginWindows has recorded the summary box, the list
    // shows as many records as the file has caches, and no modal window is left open.
    const bool imported = WaitFor(
        [&] {
            return !m_summaries.isEmpty() && View().List().VisibleCount() == caches &&
                   !QApplication::activeModalWidget();
        },
        kImportTimeoutMs);
    // StepDone runs before the other checks so script faults and unused steps are reported first
    // and the script is always cleared.
    if (!StepDone("import"))
        return false;
    if (!shown)
        return Fail(QStringLiteral("opening the pocket query did not open Import Records"));
    if (!imported)
        return Fail(QStringLiteral("the list shows %1 of the %2 caches after the import (%3)")
                        .arg(View().List().VisibleCount())
                        .arg(caches)
                        .arg(m_summaries.join(u'\n')));
    // The first summary must state every cache as added; for a file of 42 caches it must contain
    // "Records added: 42".
    if (!m_summaries.first().contains(QStringLiteral("Records added: %1").arg(caches)))
        return Fail(QStringLiteral("unexpected import summary: ") + m_summaries.first());
    return true;
}

bool CWalkthrough::FindNearest() {
    // Options > Preferences: the centre point on the List page.
    bool prefsShown = false;
    CModalRunner::ScriptAs<CPrefsDlg>([&](CPrefsDlg& prefs) {
        prefsShown = true;
        // Page 0 is the List page that holds the centre point edit.
        prefs.SetActivePage(0);
        CMenuEdit* center = prefs.ListPage()->CenterEdit();
        center->setFocus();
        // Selecting all first makes the typed text replace the centre already in the edit instead
        // of being added to it.
        center->selectAll();
        QTest::keyClicks(center, kCenter);
        // click() toggles the box, so it is pressed only when the box is not already checked.
        if (!prefs.ListPage()->ShowUnitsCheck()->isChecked())
            prefs.ListPage()->ShowUnitsCheck()->click();
        if (!Save(prefs, "2-center")) {
            prefs.reject();
            return;
        }
        if (!PressOk(prefs))
            prefs.reject();
    });
    // Choose opens the preferences, which runs the queued script; StepDone then reports any fault
    // from it.
    if (!Choose(CommandId::Preferences) || !StepDone("preferences"))
        return false;
    const CAppSettings& settings = CAppSettings::Global();
    if (!prefsShown || std::abs(settings.m_centerLat - kCenterLat) > 1e-6 ||
        std::abs(settings.m_centerLon - kCenterLon) > 1e-6)
        return Fail(QStringLiteral("the centre point was not taken"));

    // List > Edit Columns: Distance and Bearing.
    CModalRunner::ScriptAs<CEditColumnsDlg>([&](CEditColumnsDlg& dialog) {
        QTreeWidget* list = dialog.ColumnList();
        // Only the Distance and Bearing rows are checked; every other row keeps its state.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            const QString title = item->text(0);
            if (title == CListColumns::EditorTitle(kKindDistance) ||
                title == CListColumns::EditorTitle(kKindBearing))
                item->setCheckState(0, Qt::Checked);
        }
        if (!PressOk(dialog))
            dialog.reject();
    });
    if (!Choose(CommandId::EditColumns) || !StepDone("columns"))
        return false;
    // The position of the Distance letter in ColumnLetters is used as the column index for the
    // header tap.
    const int distanceColumn =
        int(View().ColumnLetters().indexOf(CListColumns::LetterOf(kKindDistance)));
    if (distanceColumn < 0 ||
        !View().ColumnLetters().contains(CListColumns::LetterOf(kKindBearing)))
        return Fail(QStringLiteral("the list has no Distance and Bearing columns: ") +
                    View().ColumnLetters());

    // A tap on the Distance header sorts the list, nearest first.
    QHeaderView* header = View().horizontalHeader();
    // The tap point is the middle of the Distance section, both across and down the header.
    const QPoint at(header->sectionViewportPosition(distanceColumn) +
                        header->sectionSize(distanceColumn) / 2,
                    header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
    // The sort is read back from the global settings: it must be by distance and ascending after
    // one tap.
    if (settings.m_sortColumn != kKindDistance || !settings.m_sortAscend)
        return Fail(QStringLiteral("the list is not sorted by distance"));
    const CRecordList& list = View().List();
    for (int row = 0; row < list.VisibleCount(); ++row) {
        const CRecordSummary* summary = list.VisibleAt(row);
        // Every visible row must have its distance computed and must not be nearer than the row
        // above it, so equal distances pass.
        if (!summary->computed ||
            (row > 0 && summary->distance < list.VisibleAt(row - 1)->distance))
            return Fail(QStringLiteral("%1 is out of distance order").arg(summary->name));
    }
    const CRecordSummary* nearest = list.VisibleCount() > 0 ? list.VisibleAt(0) : nullptr;
    // The first row's distance, scaled by EarthRadius(0), is compared with kNearKm, so an empty
    // list or a first cache farther than one kilometre ends the step.
    if (!nearest || nearest->distance * EarthRadius(0) > kNearKm)
        return Fail(QStringLiteral("no cache within %1 km of the centre").arg(kNearKm));
    m_nearestId = nearest->id;
    m_nearestWpt = nearest->wpt;
    // The user taps the nearest cache.
    QTest::mouseClick(View().viewport(), Qt::LeftButton, {},
                      View().visualRect(View().model()->index(0, 0)).center());
    if (!View().SelectedSummary() || View().SelectedSummary()->id != m_nearestId)
        return Fail(QStringLiteral("the nearest cache could not be selected"));
    // Save comes before StepDone, so the picture of the selected row is taken before the step's
    // script is cleared.
    return Save(Frame(), "2-nearest") && StepDone("nearest");
}

bool CWalkthrough::ReadNearest() {
    bool shown = false;
    // The script is handed to ChooseFromRecordMenu so it is queued after the menu's own step, in
    // the order the windows open.
    const auto script = [&] {
        CModalRunner::ScriptAs<CRecViewWnd>([&](CRecViewWnd& view) {
            shown = true;
            if (view.Record().id != m_nearestId)
                Fail(QStringLiteral("View Record opened %1").arg(view.Record().wpt));
            else if (!view.PageDisplay()->toPlainText().contains(view.Record().name))
                Fail(QStringLiteral("the record page does not show the cache's name"));
            else
                Save(view, "3-record");
            // Whether the checks passed or not, the view is closed so the menu's modal run
            // returns; a fault is left to StepDone.
            view.reject();
        });
    };
    if (!ChooseFromRecordMenu(0, QStringLiteral("View Record"), script) || !StepDone("view record"))
        return false;
    return shown || Fail(QStringLiteral("View Record did not open the record"));
}

bool CWalkthrough::LogFind() {
    bool shown = false;
    bool timeSet = false;
    const auto script = [&] {
        CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& log) {
            shown = true;
            const CLogEditor& editor = log.Editor();
            // The editor must be for the nearest cache and already set to Found, since Log Found
            // chose it.
            if (editor.Record().id != m_nearestId || editor.m_type != CLogEditor::kFound) {
                Fail(QStringLiteral("Log Found opened %1 with log type %2")
                         .arg(editor.Record().wpt)
                         .arg(editor.m_type));
                log.reject();
                return;
            }
            CMenuTextEdit* notes = log.NotesPage()->NotesEdit();
            notes->setFocus();
            // Moving to the end makes the typed note follow any text the editor already holds.
            notes->moveCursor(QTextCursor::End);
            for (int i = 0; i < kNote.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(notes, Qt::Key_Return);
                QTest::keyClicks(notes, kNote[i]);
            }
            if (!Save(log, "4-log")) {
                log.reject();
                return;
            }
            // The Time page: the hunt ended now.
            for (int i = 0; i < log.PageCount(); ++i) {
                if (log.Page(i) == log.TimePage())
                    log.SetActivePage(i);
            }
            log.TimePage()->SetButton(true)->click();
            if (!PressOk(log))
                log.reject();
        });
        // Queued after the log editor's step, the time dialog is expected to open once the log
        // editor's OK is pressed; timeSet records whether its own OK could be pressed.
        CModalRunner::ScriptAs<CLogTimeDlg>([&](CLogTimeDlg& time) {
            timeSet = PressOk(time);
            if (!timeSet)
                time.reject();
        });
    };
    if (!ChooseFromRecordMenu(0, QStringLiteral("Log Found"), script) || !StepDone("log found"))
        return false;
    if (!shown || !timeSet)
        return Fail(QStringLiteral("Log Found did not open the log editor and its time dialog"));
    CCacheRecord record;
    // The database must hold the find: Found as log type and flag, a nonzero end time and the last
    // note line.
    if (!View().Database()->LoadRecord(m_nearestId, record) ||
        record.log_type != CLogEditor::kFound || !(record.flags & kFlagFound) ||
        record.log_end == 0 || !record.log_notes.contains(kNote.last()))
        return Fail(QStringLiteral("the find was not stored"));
    const CRecordSummary* summary = View().SelectedSummary();
    if (!summary || summary->id != m_nearestId || !(summary->flags & kFlagFound))
        return Fail(QStringLiteral("the list does not show the cache as found"));
    return Save(Frame(), "4-found");
}

bool CWalkthrough::ExportFieldNotes() {
    // m_saveAs is set before the export so AnswerPluginWindows gives the file dialog this path;
    // the old summaries are cleared so the wait sees only the export's box.
    m_saveAs = m_work.filePath(QStringLiteral("geocache_visits.txt"));
    m_summaries.clear();
    bool shown = false;
    CModalRunner::ScriptAs<CSelectPluginDlg>([&](CSelectPluginDlg& dialog) {
        shown = true;
        const QList<QListWidgetItem*> items =
            dialog.PluginList()->findItems(QStringLiteral("Field Notes Export"), Qt::MatchExactly);
        if (items.isEmpty()) {
            Fail(QStringLiteral("Export Records does not offer Field Notes Export"));
            dialog.reject();
            return;
        }
        dialog.PluginList()->setCurrentItem(items.first());
        if (!Save(dialog, "5-fieldnotes")) {
            dialog.reject();
            return;
        }
        dialog.StartButton()->click();
    });
    if (!Choose(CommandId::ExportRecords))
        return false;
    const bool reported = WaitFor([&] { return !m_summaries.isEmpty(); }, kExportTimeoutMs);
    // Cleared at once so a later file dialog from a plug-in counts as unexpected again.
    m_saveAs.clear();
    if (!StepDone("export"))
        return false;
    if (!shown || !reported)
        return Fail(QStringLiteral("Export Records with Field Notes Export did not run"));
    QFile file(m_work.filePath(QStringLiteral("geocache_visits.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return Fail(
            QStringLiteral("no field notes file was written (%1)").arg(m_summaries.first()));
    // The file is read as UTF-16 little endian; it must start with the nearest cache's waypoint
    // followed by a comma and hold ",Found it," and the first note line.
    QStringDecoder utf16(QStringDecoder::Utf16LE);
    const QString notes = utf16(file.readAll());
    if (!notes.startsWith(m_nearestWpt + QStringLiteral(",")) ||
        !notes.contains(QStringLiteral(",Found it,")) || !notes.contains(kNote.first()))
        return Fail(QStringLiteral("the field notes do not hold the find: ") + notes);
    return true;
}
