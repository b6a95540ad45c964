// The record editor, the log editor and the time dialog, for the documentation.
#include "EditorScreenshots.h"

#include "db/CCacheRecord.h"
#include "editors/CLogEditor.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogTimeDlg.h"
#include "ui/editors/CLogTimePage.h"
#include "ui/editors/CRecEditDlg.h"
#include "ui/framework/CModalRunner.h"

#include <QApplication>
#include <QPushButton>

// Both editors work on the same `cache` object. The second block changes its log fields in memory
// before the log editor opens, and the record editor has already run by then.
void SaveEditorScreenshots(CCacheDb& db, CCacheRecord& cache, const SaveShot& save) {
    {
        // Scripts are set before their editor is built. The fixed size keeps each picture the same
        // at both scale factors. Page 3 is saved as the hints page.
        CModalRunner::ScriptAs<CRecEditDlg>([&](CRecEditDlg& sheet) {
            sheet.resize(420, 460);
            QApplication::processEvents();
            save(sheet, "record-editor-info");
            sheet.SetActivePage(3);
            QApplication::processEvents();
            save(sheet, "record-editor-hints");
            sheet.reject();
        });
        CRecEditDlg editor(db, cache);
        editor.Run();
    }
    {
        // The log fields are set only in memory, so the Log and Time pages have something to show.
        // The notes use \r\n line ends.
        cache.log_type = CLogEditor::kFound;
        cache.log_notes = QStringLiteral("Find #58\r\nTook: nothing\r\nLeft: a pencil\r\n"
                                         "Lovely walk along the rim, TFTC!");
        // The start is 9:30 local time on the given day, turned into a stored timestamp.
        cache.log_start = LocalToTimestamp(QDateTime(QDate(2026, 5, 1), QTime(9, 30)));
        CModalRunner::ScriptAs<CLogEditDlg>([&](CLogEditDlg& sheet) {
            sheet.resize(420, 420);
            QApplication::processEvents();
            save(sheet, "log-editor-log");
            sheet.SetActivePage(1);
            QApplication::processEvents();
            save(sheet, "log-editor-time");
            // This nested script is set before the Time page's Set button is clicked. The time
            // dialog that the click opens is pictured and cancelled, then the log editor is
            // cancelled.
            CModalRunner::ScriptAs<CLogTimeDlg>([&](CLogTimeDlg& dialog) {
                QApplication::processEvents();
                save(dialog, "log-time-dialog");
                dialog.reject();
            });
            sheet.TimePage()->SetButton(true)->click();
            sheet.reject();
        });
        CLogEditDlg editor(db, cache, 0);
        editor.Run();
    }
}
