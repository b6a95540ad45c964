// The log editor from the list: Log Found, Edit Log, the time dialog and the None question.
#include "AccessibleTree.h"
#include "CAppTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "editors/CLogEditor.h"
#include "list/CRecordList.h"
#include "settings/CAppSettings.h"
#include "ui/editors/CLogEditDlg.h"
#include "ui/editors/CLogNotesPage.h"
#include "ui/editors/CLogTimeDlg.h"
#include "ui/editors/CLogTimePage.h"
#include "ui/framework/CModalRunner.h"
#include "ui/framework/edit/CMenuTextEdit.h"
#include "ui/list/CRecListView.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QTimeEdit>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

// Fixture whose helpers put a single cache into the list and select it, so list commands such as
// Log Found and Edit Log act on it.
class LogEditorTest : public CAppTestHome {
protected:
    // The sheet opens modally, so `fill` runs inside the command while the sheet is shown and does
    // all the clicking there.
    void RunLogEditor(CommandId command, const std::function<void(CLogEditDlg&)>& fill) {
        RunWithDialog<CLogEditDlg>(command, fill);
    }

    // Saves a cache with fixed name and waypoint plus the given log type and notes, then reloads
    // the list before selecting, so the new row is there to be selected; returns the id that
    // SaveRecord filled into the record.
    quint32 AddCache(int logType = 0, const QString& notes = QString()) {
        CCacheRecord record;
        record.name = QStringLiteral("Old Mill");
        record.wpt = QStringLiteral("GC12AB");
        record.log_type = logType;
        record.log_notes = notes;
        EXPECT_TRUE(Db()->SaveRecord(record, true));
        View()->Reload();
        View()->SelectRecord(record.id);
        return record.id;
    }

    // Reads the record straight from the database, so the checks see what the dialog actually
    // stored rather than what it showed.
    CCacheRecord Load(quint32 id) {
        CCacheRecord record;
        EXPECT_TRUE(Db()->LoadRecord(id, record));
        return record;
    }

    // Queues the time dialog's step: it shows `expected` (when valid), then picks `chosen`.
    static void ScriptTimeDialog(const QString& caption, const QDateTime& chosen,
                                 const QDateTime& expected = QDateTime()) {
        // The handler is queued for the next time dialog, so it must be set up before the click
        // that opens that dialog; the minimum date is checked on every run.
        CModalRunner::ScriptAs<CLogTimeDlg>([=](CLogTimeDlg& dialog) {
            EXPECT_EQ(dialog.windowTitle(), caption);
            EXPECT_EQ(dialog.DateEdit()->minimumDate(), QDate(1970, 1, 1));
            // The default, invalid `expected` skips the preset check, for callers that only care
            // about what is chosen.
            if (expected.isValid()) {
                EXPECT_EQ(dialog.DateEdit()->date(), expected.date());
                EXPECT_EQ(dialog.TimeEdit()->time(), expected.time());
            }
            dialog.DateEdit()->setDate(chosen.date());
            dialog.TimeEdit()->setTime(chosen.time());
            // Accepting the dialog hands the chosen date and time back to the time page.
            dialog.accept();
        });
    }
};

TEST_F(LogEditorTest, LoggingAFindFromTheList) {
    Start();
    CAppSettings& settings = CAppSettings::Global();
    // These settings make Log Found mark the record found, move it to the "Found" category and
    // insert the template; 57 is the count before this find.
    settings.m_markFound = 1;
    settings.m_changeFound = 1;
    settings.m_categFound = QStringLiteral("Found");
    settings.m_autoInsLogTmpl = 1;
    settings.m_foundCount = 57;
    // The template's %fcount% expands to the current found count, so with 57 set above the notes
    // start as "Find #57\r\nTook: \r\n".
    WriteFile("LogTemplate.txt", "Find #%fcount%\r\nTook: \r\n");
    // Showing "All" keeps the row in the list after the record moves to the "Found" category,
    // which the checks on the selected row at the end rely on.
    View()->ChooseCategory(0, QStringLiteral("All"));
    const quint32 id = AddCache();

    const QDateTime start(QDate(2026, 5, 1), QTime(9, 30, 15));
    RunLogEditor(CommandId::LogFound, [&](CLogEditDlg& sheet) {
        EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Edit Log Notes"));
        EXPECT_EQ(sheet.TabCaption(0), QStringLiteral("Log"));
        EXPECT_EQ(sheet.TabCaption(1), QStringLiteral("Time"));
        // An empty join means every control on the sheet has a name.
        EXPECT_EQ(UnnamedControls(&sheet).join(", "), QString());
        CLogNotesPage* log = sheet.NotesPage();
        EXPECT_EQ(log->NotesEdit()->Text(), QStringLiteral("Find #57\r\nTook: \r\n"));
        // Log Found preselects Found, the third entry of the list below, which is stored as
        // log_type 2.
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("Found"));
        QStringList types;
        for (int i = 0; i < log->TypeList()->count(); ++i)
            types << log->TypeList()->itemText(i);
        EXPECT_EQ(types, QStringList({"None", "Note", "Found", "Not Found"}));
        EXPECT_TRUE(log->NotesEdit()->Extended());
        EXPECT_TRUE(log->NotesEdit()->CountsFind());
        // Moving to the end makes "TB" land after the template's last CRLF, giving the stored text
        // checked after the sheet closes.
        log->NotesEdit()->moveCursor(QTextCursor::End);
        QTest::keyClicks(log->NotesEdit(), "TB");

        ASSERT_TRUE(sheet.SetActivePage(1));
        CLogTimePage* time = sheet.TimePage();
        // false selects the start time, as the "Edit Start Time" caption of the dialog it opens
        // shows; true selects the end time.
        EXPECT_EQ(time->TimeText(false)->text(), QStringLiteral("No Time Set"));
        // Queued before the click because the dialog runs modally inside it; the text below
        // changes only once a time was picked.
        ScriptTimeDialog(QStringLiteral("Edit Start Time"), start);
        time->SetButton(false)->click();
        EXPECT_NE(time->TimeText(false)->text(), QStringLiteral("No Time Set"));
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });

    const CCacheRecord stored = Load(id);
    EXPECT_EQ(stored.log_type, 2);
    EXPECT_EQ(stored.log_notes, QStringLiteral("Find #57\r\nTook: \r\nTB"));
    // Converting the stored timestamp back to local time must give exactly the 09:30:15 that was
    // picked.
    EXPECT_EQ(TimestampToLocal(stored.log_start), start);
    EXPECT_TRUE(stored.flags & kFlagFound);
    EXPECT_EQ(stored.cid, Db()->CategoryIdOf(QStringLiteral("Found")));
    // Logging the find raised the counter from 57 to 58.
    EXPECT_EQ(settings.m_foundCount, 58);
    // The row shows the find at once and stays selected.
    ASSERT_NE(View()->SelectedSummary(), nullptr);
    EXPECT_EQ(View()->SelectedSummary()->id, id);
    EXPECT_TRUE(View()->SelectedSummary()->flags & kFlagFound);
    EXPECT_EQ(View()->SelectedSummary()->log_type, 2);
}

// Choosing None and confirming with No keeps the log; setting a time while None is chosen turns
// the type back to Note; confirming None with Yes clears it all.
TEST_F(LogEditorTest, NoneAsksBeforeClearingAndSetTimeMakesANote) {
    Start();
    const quint32 id = AddCache(CLogEditor::kNote, QStringLiteral("Took: pen"));
    RunLogEditor(CommandId::EditLog, [&](CLogEditDlg& sheet) {
        CLogNotesPage* log = sheet.NotesPage();
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("Note"));
        // setCurrentIndex does not emit activated, which Qt sends only for user picks, so the test
        // emits it to act as the user.
        log->TypeList()->setCurrentIndex(0);
        emit log->TypeList()->activated(0);
        // The answer is queued before accept; with No the sheet stays open, one question has been
        // shown and the type is back to Note.
        ui.AnswerNo();
        sheet.accept();
        EXPECT_TRUE(sheet.isVisible());
        EXPECT_EQ(ui.Texts(), QStringList({CLogEditor::kClearQuestion}));
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("Note"));

        // None again, and the end time set: the type shows Note.
        log->TypeList()->setCurrentIndex(0);
        emit log->TypeList()->activated(0);
        ASSERT_TRUE(sheet.SetActivePage(1));
        // No expected time is given, so only the caption and the minimum date are checked.
        ScriptTimeDialog(QStringLiteral("Edit End Time"),
                         QDateTime(QDate(2026, 6, 2), QTime(18, 0, 0)));
        sheet.TimePage()->SetButton(true)->click();
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("Note"));

        // None once more, confirmed with Yes: everything is cleared.
        ASSERT_TRUE(sheet.SetActivePage(0));
        log->TypeList()->setCurrentIndex(0);
        emit log->TypeList()->activated(0);
        // With Yes the notes and both times are cleared and the sheet closes.
        ui.AnswerYes();
        sheet.accept();
        EXPECT_FALSE(sheet.isVisible());
    });
    const CCacheRecord stored = Load(id);
    EXPECT_EQ(stored.log_type, 0);
    EXPECT_TRUE(stored.log_notes.isEmpty());
    // Zero means the end time set earlier in this test was cleared along with the notes.
    EXPECT_EQ(stored.log_end, 0u);
}

TEST_F(LogEditorTest, TypingIntoANoneLogMakesItANoteAndCancelStoresNothing) {
    Start();
    const quint32 id = AddCache();
    RunLogEditor(CommandId::EditLog, [&](CLogEditDlg& sheet) {
        CLogNotesPage* log = sheet.NotesPage();
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("None"));
        // A single typed character is enough to turn a None log into a Note.
        QTest::keyClicks(log->NotesEdit(), "x");
        EXPECT_EQ(log->TypeList()->currentText(), QStringLiteral("Note"));
        sheet.reject();
    });
    // Rejecting the sheet stores nothing: the type is still None (0) and the notes stay empty.
    EXPECT_EQ(Load(id).log_type, 0);
    EXPECT_TRUE(Load(id).log_notes.isEmpty());
}

// A local time as early as the date picker allows is stored as its UTC moment and shown back
// unchanged, east and west of Greenwich.
TEST_F(LogEditorTest, EarliestLocalTimeRoundTripsInTwoTimeZones) {
    // Saved so the process-wide time zone can be restored at the end; later tests would otherwise
    // run in the last zone set here.
    const QByteArray oldTz = qgetenv("TZ");
    Start();
    const quint32 id = AddCache();
    // Midnight on 1970-01-01, the earliest date the picker allows.
    const QDateTime epochLocal(QDate(1970, 1, 1), QTime(0, 0, 0));
    struct Zone {
        const char* tz;
        qint64 utcOffsetSeconds;
    };
    // POSIX TZ strings invert the sign: "QBE-1" is one hour east of UTC (+3600 s) and "QBW5" five
    // hours west (-18000 s).
    for (const Zone zone : {Zone{"QBE-1", 3600}, Zone{"QBW5", -5 * 3600}}) {
        SCOPED_TRACE(zone.tz);
        qputenv("TZ", zone.tz);
        // tzset makes the C library reread TZ so the new zone applies to the next conversions.
        tzset();
        RunLogEditor(CommandId::EditLog, [&](CLogEditDlg& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(1));
            ScriptTimeDialog(QStringLiteral("Edit Start Time"), epochLocal);
            sheet.TimePage()->SetButton(false)->click();
            sheet.accept();
        });
        const CCacheRecord stored = Load(id);
        // Worked numbers: east, local 00:00 is 1969-12-31 23:00 UTC, 3600 s before the epoch;
        // west, it is 1970-01-01 05:00 UTC.
        EXPECT_EQ(
            TimestampToUtc(stored.log_start),
            QDateTime(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC).addSecs(-zone.utcOffsetSeconds));
        // Opened again, the dialog starts at the same local time.
        RunLogEditor(CommandId::EditLog, [&](CLogEditDlg& sheet) {
            ASSERT_TRUE(sheet.SetActivePage(1));
            // Passing epochLocal as expected checks that the dialog's preset shows the same local
            // midnight; rejecting leaves the stored value alone.
            ScriptTimeDialog(QStringLiteral("Edit Start Time"), epochLocal, epochLocal);
            sheet.TimePage()->SetButton(false)->click();
            sheet.reject();
        });
    }
    // A null value means TZ was unset before the test, so it is removed instead of being set to an
    // empty string.
    if (oldTz.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", oldTz);
    // Rereads TZ so the restored zone takes effect.
    tzset();
}

} // namespace
