// The log editor's rules without windows: the requested type, the template, the None question,
// the find and not-found actions and what is stored on OK and after Cancel.
#include "CDbTestFixture.h"

#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "editors/CLogEditor.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"
#include "util/CVoiceNotes.h"

#include <QFile>

class LogEditorTest : public CDbTestFixture {
protected:
    void SetUp() override {
        CDbTestFixture::SetUp();
        settings.LoadSettings();
        CAppSettings::SetGlobal(&settings);
    }
    void TearDown() override {
        CAppSettings::SetGlobal(nullptr);
        CDbTestFixture::TearDown();
    }

    quint32 Stored(int logType = 0, const QString& notes = QString()) {
        CCacheRecord record;
        record.name = QStringLiteral("Old Mill");
        record.wpt = QStringLiteral("GC12AB");
        record.log_type = logType;
        record.log_notes = notes;
        EXPECT_TRUE(db.SaveRecord(record, true));
        return record.id;
    }
    CCacheRecord Load(quint32 id) {
        CCacheRecord record;
        EXPECT_TRUE(db.LoadRecord(id, record));
        return record;
    }
    // Runs the editor's opening and its first look at the Log page.
    static void Open(CLogEditor& editor) {
        editor.Begin();
        editor.TakeRequestedType();
    }

    CAppSettings settings;
};

TEST_F(LogEditorTest, FindActionsApplyOncePerChangeOfType) {
    settings.m_markFound = 1;
    settings.m_timeFound = 1;
    settings.m_changeFound = 1;
    settings.m_categFound = QStringLiteral("Found");
    const quint32 id = Stored();

    // "Log Found" on a record without a log: marked found, end time set, filed under "Found".
    CCacheRecord record = Load(id);
    CLogEditor found(db, record, CLogEditor::kFound);
    Open(found);
    EXPECT_EQ(found.m_type, CLogEditor::kFound);
    EXPECT_EQ(found.StoreOnOk(), 1);
    CCacheRecord stored = Load(id);
    EXPECT_EQ(stored.log_type, 2);
    EXPECT_TRUE(stored.flags & kFlagFound);
    EXPECT_NE(stored.log_end, 0u);
    EXPECT_EQ(stored.cid, db.CategoryIdOf(QStringLiteral("Found")));

    // Logged found again: the type did not change, so no action runs again.
    ASSERT_TRUE(db.SetRecordFlags(id, 0));
    record = Load(id);
    record.log_end = 0;
    ASSERT_TRUE(db.SaveRecord(record, true));
    CLogEditor again(db, record, CLogEditor::kFound);
    Open(again);
    EXPECT_EQ(again.StoreOnOk(), 1);
    stored = Load(id);
    EXPECT_FALSE(stored.flags & kFlagFound);
    EXPECT_EQ(stored.log_end, 0u);

    // Found -> Note -> Found: the actions run again on the second change.
    for (const int type : {CLogEditor::kNote, CLogEditor::kFound}) {
        CCacheRecord r = Load(id);
        CLogEditor change(db, r, 0);
        Open(change);
        change.m_type = type;
        EXPECT_EQ(change.StoreOnOk(), 1);
    }
    EXPECT_TRUE(Load(id).flags & kFlagFound);
}

TEST_F(LogEditorTest, NotFoundActionsAndConfiguredCategories) {
    settings.m_timeNF = 1;
    settings.m_changeNF = 1;
    struct Case {
        const char* category;
        bool exists;
    };
    // A configured category that was deleted leaves the record where it is; "Unfiled" files it
    // as Unfiled.
    const Case cases[] = {{"Not Found", true}, {"Gone", false}, {"Unfiled", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        settings.m_categNF = QString::fromLatin1(c.category);
        const quint32 id = Stored();
        ASSERT_TRUE(db.SetRecordCategory(id, db.CategoryIdOf(QStringLiteral("Saved"))));
        CCacheRecord record = Load(id);
        CLogEditor editor(db, record, CLogEditor::kNotFound);
        Open(editor);
        EXPECT_EQ(editor.StoreOnOk(), 1);
        const CCacheRecord stored = Load(id);
        EXPECT_EQ(stored.log_type, 3);
        EXPECT_NE(stored.log_end, 0u);
        EXPECT_FALSE(stored.flags & kFlagFound);
        const quint16 expected = c.exists ? db.CategoryIdOf(settings.m_categNF)
                                          : db.CategoryIdOf(QStringLiteral("Saved"));
        EXPECT_EQ(stored.cid, expected);
    }
}

TEST_F(LogEditorTest, NoneWithContentAsksFirst) {
    const quint32 id = Stored(CLogEditor::kNote, QStringLiteral("Took: pen"));
    CCacheRecord record = Load(id);
    CLogEditor editor(db, record, 0);
    Open(editor);
    editor.m_type = CLogEditor::kNone;

    ui.AnswerNo();
    EXPECT_FALSE(editor.ConfirmNoneLog());
    EXPECT_EQ(editor.m_type, CLogEditor::kNote);
    EXPECT_EQ(editor.m_notes, QStringLiteral("Took: pen"));
    EXPECT_EQ(ui.Texts(), QStringList({CLogEditor::kClearQuestion}));
    EXPECT_EQ(ui.messages.back().icon, MsgIcon::Question);

    // Yes clears notes, times and the voice note, and stores the log as None.
    editor.m_type = CLogEditor::kNone;
    editor.m_start = CurrentTimestamp();
    QFile note(CVoiceNotes::Global().NotePath());
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("\x80\x80\x80");
    note.close();
    ui.AnswerYes();
    EXPECT_TRUE(editor.ConfirmNoneLog());
    EXPECT_FALSE(CVoiceNotes::Global().NoteExists());
    EXPECT_EQ(editor.StoreOnOk(), 1);
    const CCacheRecord stored = Load(id);
    EXPECT_EQ(stored.log_type, 0);
    EXPECT_TRUE(stored.log_notes.isEmpty());
    EXPECT_EQ(stored.log_start, 0u);

    // Nothing to clear: no question.
    ui.Clear();
    CLogEditor empty(db, record, 0);
    Open(empty);
    EXPECT_TRUE(empty.ConfirmNoneLog());
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(LogEditorTest, TimesBugsAndTypingTurnNoneIntoNote) {
    CCacheRecord record = Load(Stored());
    CLogEditor editor(db, record, 0);
    Open(editor);
    editor.ClearTime(true);
    EXPECT_EQ(editor.m_type, CLogEditor::kNone) << "clearing a time keeps the type";
    editor.SetTime(true, CurrentTimestamp());
    EXPECT_EQ(editor.m_type, CLogEditor::kNote);

    editor.m_type = CLogEditor::kNone;
    editor.NotesTyped();
    EXPECT_EQ(editor.m_type, CLogEditor::kNote);

    // A bug moved: the travel bug log gets its line, the working notes the movement, and the
    // record stays as stored until OK.
    CBugInventory inventory;
    ASSERT_TRUE(inventory.Open(Home()));
    CBugInventory::SetGlobal(&inventory);
    editor.m_type = CLogEditor::kNone;
    editor.m_notes = QStringLiteral("Nice walk");
    CBugRecord rusty;
    rusty.name = QStringLiteral("Rusty");
    rusty.tb_num = QStringLiteral("TB1");
    editor.NoteBugMoved(rusty, true);
    rusty.name = QStringLiteral("Dusty");
    editor.NoteBugMoved(rusty, false);
    CBugInventory::SetGlobal(nullptr);
    EXPECT_EQ(editor.m_notes,
              QStringLiteral("Nice walk\r\n- Bug \"Rusty\" taken\r\n- Bug \"Dusty\" dropped"));
    EXPECT_EQ(editor.m_type, CLogEditor::kNote);
    EXPECT_TRUE(record.log_notes.isEmpty());
    const QList<QByteArray> lines = ReadFile("TravelBugs.txt").split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("Took \"Rusty\" (TB1, serial=) from \"Old Mill\" (GC12AB)"));
    EXPECT_TRUE(lines[1].contains("Dropped \"Dusty\""));
}

TEST_F(LogEditorTest, AutoInsertTakesTheTemplateAndCountsAFind) {
    settings.m_autoInsLogTmpl = 1;
    settings.m_foundCount = 57;
    WriteFile("LogTemplate.txt", "#%fcount%");
    CCacheRecord record = Load(Stored());
    CLogEditor found(db, record, CLogEditor::kFound);
    found.Begin();
    EXPECT_EQ(found.m_notes, QStringLiteral("#57"));
    EXPECT_EQ(found.m_type, CLogEditor::kNote) << "None becomes Note before the request applies";
    EXPECT_EQ(settings.m_foundCount, 58);

    // Edit Log on a record without a find: the template does not count.
    CLogEditor plain(db, record, 0);
    plain.Begin();
    EXPECT_EQ(plain.m_notes, QStringLiteral("#"));
    EXPECT_EQ(settings.m_foundCount, 58);

    // Notes already written are left alone.
    record.log_notes = QStringLiteral("mine");
    CLogEditor written(db, record, CLogEditor::kFound);
    written.Begin();
    EXPECT_EQ(written.m_notes, QStringLiteral("mine"));
    EXPECT_EQ(settings.m_foundCount, 58);
}

TEST_F(LogEditorTest, CancelStoresOnlyAChangedBugFlag) {
    const quint32 id = Stored();
    CCacheRecord record = Load(id);
    CLogEditor editor(db, record, CLogEditor::kFound);
    Open(editor);
    editor.m_notes = QStringLiteral("not stored");
    EXPECT_EQ(editor.FinishCancelled(0), 0) << "nothing changed";

    // A bug grabbed into the cache's list meanwhile: the flag is stored, nothing else.
    CLogEditor grabbed(db, record, CLogEditor::kFound);
    Open(grabbed);
    CWaypointBug bug;
    bug.wpt_id = id;
    bug.name = QStringLiteral("Rusty");
    ASSERT_TRUE(db.SaveBug(bug, true));
    EXPECT_EQ(grabbed.FinishCancelled(0), 1);
    const CCacheRecord stored = Load(id);
    EXPECT_TRUE(stored.flags & kFlagBugs);
    EXPECT_EQ(stored.log_type, 0);
    EXPECT_TRUE(stored.log_notes.isEmpty());
}

TEST_F(LogEditorTest, FailedSaveReportsAndLeavesTheRecord) {
    const quint32 id = Stored(CLogEditor::kNote, QStringLiteral("old"));
    CCacheRecord record = Load(id);
    ASSERT_TRUE(db.Execute("create trigger full before update on t_main begin "
                           "select raise(abort, 'database or disk is full'); end"));
    CLogEditor editor(db, record, CLogEditor::kFound);
    Open(editor);
    editor.m_notes = QStringLiteral("new");
    EXPECT_EQ(editor.StoreOnOk(), 0);
    EXPECT_EQ(ui.Texts(), QStringList({"Database error:\ndatabase or disk is full",
                                       "Error saving database record!"}));
    EXPECT_EQ(record.log_notes, QStringLiteral("old"));
    EXPECT_EQ(record.log_type, 1);
    EXPECT_EQ(editor.m_notes, QStringLiteral("new"));
    EXPECT_EQ(Load(id).log_notes, QStringLiteral("old"));
}
