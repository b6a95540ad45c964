// The record editor's rules without windows: what is stored, when, and how.
#include "CDbTestFixture.h"

#include "db/CCacheRecord.h"
#include "editors/CRecEditor.h"
#include "settings/COptionList.h"
#include "util/Coordinates.h"

class RecEditorTest : public CDbTestFixture {
protected:
    // Installs the three option lists as globals so that editors built in the tests read and
    // extend these members rather than lists of their own.
    void SetUp() override {
        CDbTestFixture::SetUp();
        m_types = COptionList::MakeCacheTypes();
        m_containers = COptionList::MakeContainerTypes();
        m_ids = COptionList::MakeSiteUserIds();
        COptionList::SetGlobals(&m_types, &m_containers, &m_ids);
    }
    void TearDown() override {
        // The globals are cleared before the base teardown because they point at members of this
        // fixture, which go away with it.
        COptionList::SetGlobals(nullptr, nullptr, nullptr);
        CDbTestFixture::TearDown();
    }

    // Saves a record with fixed waypoint ID, type, URL, a four-part past log joined by \x01 and
    // notes, and returns the id the save gave it.
    quint32 Stored(const QString& name, quint32 flags = 0) {
        CCacheRecord record;
        record.name = name;
        record.wpt = QStringLiteral("GC1");
        record.flags = flags;
        record.rtype = QStringLiteral("Traditional Cache");
        record.url = QStringLiteral("https://coord.info/GC1");
        record.past_log = QStringLiteral("a\x01"
                                         "b\x01"
                                         "c\x01"
                                         "d");
        record.log_notes = QStringLiteral("my notes");
        EXPECT_TRUE(db.SaveRecord(record, true));
        return record.id;
    }

    COptionList m_types;
    COptionList m_containers;
    COptionList m_ids;
};

// Confirm returns 2 when nothing was stored, 1 after a store and 0 after a failed one, as the
// tests in this file show.
TEST_F(RecEditorTest, NewRecordIsStoredOnlyOnceTouched) {
    // Confirmed at once: nothing is stored.
    CCacheRecord untouched(true);
    CRecEditor first(db, untouched, true);
    first.ReadRecord();
    EXPECT_EQ(first.Confirm(), 2);
    EXPECT_EQ(db.CountRecords(), 0);

    // A click that leaves the value as it was still counts: the record is stored with its
    // generated waypoint ID as the name.
    CCacheRecord touched(true);
    const QString wpt = touched.wpt;
    CRecEditor second(db, touched, true);
    second.ReadRecord();
    // Setting m_found and then clearing it leaves it as it was, so only Touch makes this edit
    // count as a change.
    second.m_found = true;
    second.m_found = false;
    second.Touch();
    EXPECT_EQ(second.Confirm(), 1);
    ASSERT_NE(touched.id, 0u);
    CCacheRecord loaded;
    ASSERT_TRUE(db.LoadRecord(touched.id, loaded));
    EXPECT_EQ(loaded.wpt, wpt);
    EXPECT_EQ(loaded.name, wpt);
    // An untouched new record carries no flags and no coordinates.
    EXPECT_EQ(loaded.flags, 0u);
    EXPECT_FALSE(HasCoordinates(loaded.lat, loaded.lon));
}

TEST_F(RecEditorTest, FlagsComeFromTheMarksAndUnshownBitsGo) {
    // 0x80 and kFlagExtraWaypoint have no mark in the editor, so the check below expects them to
    // be dropped on save, while bugs and bookmarked survive through m_hasBugs and m_bookmarked.
    const quint32 id =
        Stored(QStringLiteral("Old Mill"), kFlagExtraWaypoint | kFlagBugs | kFlagBookmarked | 0x80);
    CCacheRecord record;
    ASSERT_TRUE(db.LoadRecord(id, record));
    CRecEditor editor(db, record);
    editor.ReadRecord();
    EXPECT_TRUE(editor.m_bookmarked);
    EXPECT_TRUE(editor.m_hasBugs);
    editor.m_found = true;
    editor.m_disabled = true;
    EXPECT_EQ(editor.Confirm(), 1);

    CCacheRecord loaded;
    ASSERT_TRUE(db.LoadRecord(id, loaded));
    EXPECT_EQ(loaded.flags, kFlagBugs | kFlagBookmarked | kFlagFound | kFlagDisabled);
    // The fields the editor does not show are kept.
    EXPECT_EQ(loaded.url, QStringLiteral("https://coord.info/GC1"));
    // The past log with its \x01 separators comes back exactly as it was saved.
    EXPECT_EQ(loaded.past_log, record.past_log);
    EXPECT_EQ(loaded.log_notes, QStringLiteral("my notes"));
}

TEST_F(RecEditorTest, UnknownTypeJoinsTheCacheTypes) {
    CCacheRecord record;
    record.rtype = QStringLiteral("Wherigo Cache");
    // Checking first that the type is unknown ensures that ReadRecord is what adds it.
    ASSERT_FALSE(m_types.Contains(record.rtype));
    CRecEditor editor(db, record);
    editor.ReadRecord();
    EXPECT_TRUE(m_types.Contains(QStringLiteral("Wherigo Cache")));
    // A freshly built list shows that the addition was written out, not just held in m_types.
    COptionList reread = COptionList::MakeCacheTypes();
    EXPECT_TRUE(reread.Contains(QStringLiteral("Wherigo Cache"))) << "the list is saved";
}

TEST_F(RecEditorTest, CoordinateTextsAcceptedAndRefused) {
    CCacheRecord record;
    CRecEditor editor(db, record);
    struct Case {
        const char* text;
        bool accepted;
    };
    const Case cases[] = {
        {"N47 36.000 W122 20.000", true},
        {"47.6 -122.3333", true},
        {"N47 36 00.0 W122 20 00.0", true},
        {"", true},
        // Commas and blanks separate numbers: two numbers are degrees of latitude and longitude.
        {"12,5", true},
        {"   ", false},
        {"N91 00.000 E001 00.000", false},
        {"N47 00.000 E181 00.000", false},
        {"E181", false},
        {"banana", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Known values before each case let a refused text be checked for leaving them untouched.
        editor.m_lat = 1.5;
        editor.m_lon = 2.5;
        EXPECT_EQ(editor.SetCoordinateText(QString::fromLatin1(c.text)), c.accepted);
        if (!c.accepted) {
            EXPECT_EQ(editor.m_lat, 1.5) << "refused text leaves the coordinates";
            EXPECT_EQ(editor.m_lon, 2.5);
        }
    }
    // Five hundred digits cannot be read as a position and are refused.
    EXPECT_FALSE(editor.SetCoordinateText(QString(500, QLatin1Char('9'))));

    // Cleared coordinates are stored as none.
    record.lat = 47.0;
    record.lon = 8.0;
    ASSERT_TRUE(db.SaveRecord(record, true));
    editor.ReadRecord();
    ASSERT_TRUE(editor.SetCoordinateText(QString()));
    // Confirm stores here without Touch, because the coordinates differ from the stored ones.
    EXPECT_EQ(editor.Confirm(), 1);
    CCacheRecord loaded;
    ASSERT_TRUE(db.LoadRecord(record.id, loaded));
    EXPECT_EQ(loaded.lat, 200.0);
    EXPECT_EQ(loaded.lon, 200.0);
}

TEST_F(RecEditorTest, TypedSeparatorsNeverSplitEntries) {
    const quint32 id = Stored(QStringLiteral("Sep"));
    CCacheRecord record;
    ASSERT_TRUE(db.LoadRecord(id, record));
    CRecEditor editor(db, record);
    editor.ReadRecord();
    // \x01 and \x02 typed into fields are removed on save, so "A\x01B" becomes "AB" and the
    // custom1 text cannot split into further entries.
    editor.m_name = QStringLiteral("A\x01"
                                   "B");
    editor.m_custom1 = QStringLiteral("one\x02"
                                      "custom2\x01"
                                      "forged\x02");
    // Non-ASCII text, including a character outside the Basic Multilingual Plane, must come back
    // unchanged.
    editor.m_custom2 = QStringLiteral("two \U0001F600 \u05E9\u05DC\u05D5\u05DD");
    // A 20000-character field is stored without being cut.
    editor.m_custom3 = QString(20000, QLatin1Char('x'));
    // Line breaks are not separators and stay as typed.
    editor.m_hints = QStringLiteral("line\r\nline");
    EXPECT_EQ(editor.Confirm(), 1);

    CCacheRecord loaded;
    ASSERT_TRUE(db.LoadRecord(id, loaded));
    EXPECT_EQ(loaded.name, QStringLiteral("AB"));
    EXPECT_EQ(loaded.custom1, QStringLiteral("onecustom2forged"));
    EXPECT_EQ(loaded.custom2, editor.m_custom2);
    EXPECT_EQ(loaded.custom3.size(), 20000);
    EXPECT_EQ(loaded.hints, QStringLiteral("line\r\nline"));
}

TEST_F(RecEditorTest, FailedSaveReportsAndKeepsWhatWasStored) {
    const quint32 id = Stored(QStringLiteral("Before"));
    CCacheRecord record;
    ASSERT_TRUE(db.LoadRecord(id, record));
    // The trigger aborts every update of t_main with this message, so the save fails after the
    // record is already in the file.
    ASSERT_TRUE(db.Execute("create trigger locked before update on t_main begin "
                           "select raise(abort, 'database is locked'); end"));
    CRecEditor editor(db, record);
    editor.ReadRecord();
    editor.m_name = QStringLiteral("After");
    editor.Touch();
    EXPECT_EQ(editor.Confirm(), 0);
    // The database's own message is shown first, then the editor's general error.
    EXPECT_EQ(ui.Texts(), QStringList({"Database error:\ndatabase is locked",
                                       "Error saving database record!"}));
    // On failure the editor leaves the caller's record as loaded, while its own field keeps the
    // text for another try.
    EXPECT_EQ(record.name, QStringLiteral("Before")) << "the record object matches the file";
    EXPECT_EQ(editor.m_name, QStringLiteral("After")) << "the user's edit is kept";
    CCacheRecord loaded;
    ASSERT_TRUE(db.LoadRecord(id, loaded));
    EXPECT_EQ(loaded.name, QStringLiteral("Before"));
}
