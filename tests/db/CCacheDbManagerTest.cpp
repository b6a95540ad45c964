/*
 * Exercises the database manager through a test home whose DB_Files and VoiceNotes folders each
 * test fills. Typed names are normalised by dropping dots, dashes, slashes and backslashes, looked
 * up without letter case, and map to one file inside DB_Files. An open database is one shared
 * object, counted by OpenDb and ReleaseDb and closed at its last release. Rename and delete move
 * or remove the database's voice-note folder with it and refuse open, missing, taken or foreign
 * files. The chooser and the current-database fallback report their refusals through the fixture's
 * ui messages.
 */
#include "CDbManagerHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CDatabaseChoice.h"
#include "settings/CAppSettings.h"
#include "util/CVoiceNotes.h"

#include <QDir>
#include <QFile>

#include <memory>

class CCacheDbManagerTest : public CDbManagerHome {
protected:
    // Opens and at once releases a database, as "New" does; false when it cannot be opened.
    bool Create(const QString& name) {
        // OpenDb makes the file when it is missing; ReleaseDb is called even when OpenDb returned
        // null, which it accepts, and the pointer is only compared afterwards.
        CCacheDb* db = manager->OpenDb(name);
        manager->ReleaseDb(db);
        return db != nullptr;
    }
    QStringList List() const {
        QStringList names;
        manager->ListDbs(names);
        return names;
    }
    // Sorted names in a folder under the home, without . and ..; used to prove nothing was written
    // outside DB_Files.
    QStringList Entries(const QString& folder) const {
        return QDir(Path(folder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
    }
};

namespace {
// Plain text under a database name: opening it fails, and the tests check that its bytes survive.
const QByteArray kStrangerFile("My shopping list, kept in the wrong folder.\n");
}

TEST_F(CCacheDbManagerTest, NamesAreNormalisedToFilesInsideTheFolder) {
    struct Case {
        const char* typed;
        const char* file; // empty: no database of that name
    };
    // Dots, dashes, slashes and backslashes are dropped and letter case is kept, so path parts
    // cannot leave the folder: "../x" becomes x, "/tmp/z" becomes tmpz. A name made only of such
    // characters ends up empty and is neither created nor found.
    const Case cases[] = {
        {"old.caches", "oldcaches"},
        {"My.Caches-1", "MyCaches1"},
        {"../x", "x"},
        {"a/b", "ab"},
        {"..\\..\\y", "y"},
        {"/tmp/z", "tmpz"},
        {"Default", "Default"},
        {"...", ""},
        {"/", ""},
        {"-", ""},
        {"", ""},
    };
    // Global returns the manager the fixture made.
    EXPECT_EQ(&CCacheDbManager::Global(), manager.get());
    EXPECT_EQ(manager->Folder(), Path("DB_Files"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromUtf8(c.typed);
        const QString file = QString::fromUtf8(c.file);
        EXPECT_EQ(CCacheDbManager::NormalizeName(typed), file);
        EXPECT_EQ(Create(typed), !file.isEmpty());
        EXPECT_EQ(manager->DbExists(typed), !file.isEmpty());
        if (!file.isEmpty()) {
            EXPECT_TRUE(QFile::exists(Path("DB_Files/" + file)));
            EXPECT_EQ(manager->DbPath(typed), Path("DB_Files/" + file));
        }
    }
    // Nothing was made outside the folder.
    EXPECT_EQ(Entries("."), QStringList({"DB_Files"}));
    // The order is by character code, so the upper-case names come before "ab".
    EXPECT_EQ(List(), QStringList({"Default", "MyCaches1", "ab", "oldcaches", "tmpz", "x", "y"}));
    // Create released each database, so none stays open.
    EXPECT_EQ(manager->OpenCount(), 0);
}

TEST_F(CCacheDbManagerTest, NamesCompareWithoutLetterCase) {
    ASSERT_TRUE(Create("Default"));
    // "New" asks DbExists first: default in lower case is the same database.
    EXPECT_TRUE(manager->DbExists("default"));
    // The dot is dropped and case ignored, so DE.FAULT is Default too; ResolveName gives back the
    // spelling on disk.
    EXPECT_TRUE(manager->DbExists("DE.FAULT"));
    EXPECT_EQ(manager->ResolveName("default"), QStringLiteral("Default"));

    CCacheDb* lower = manager->OpenDb("default");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->GetName(), QStringLiteral("Default"));
    EXPECT_EQ(lower->GetPath(), Path("DB_Files/Default"));
    // Another spelling returns the same object and raises its count to 2, so two releases are
    // needed before the list check.
    EXPECT_EQ(manager->OpenDb("DEFAULT"), lower);
    EXPECT_EQ(lower->RefCount(), 2);
    EXPECT_TRUE(manager->IsOpen("dEfAuLt"));
    manager->ReleaseDb(lower);
    manager->ReleaseDb(lower);
    EXPECT_EQ(List(), QStringList({"Default"}));
    EXPECT_EQ(manager->OpenCount(), 0);
}

TEST_F(CCacheDbManagerTest, OpenDatabasesAreSharedUntilTheLastRelease) {
    CCacheDb* first = manager->OpenDb("Shared");
    ASSERT_NE(first, nullptr);
    // "Sha.red" normalises to Shared, so the object and its count are shared.
    CCacheDb* second = manager->OpenDb("Sha.red");
    EXPECT_EQ(second, first);
    CCacheDb* other = manager->OpenDb("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_NE(other, first);
    EXPECT_EQ(manager->OpenCount(), 2);
    EXPECT_EQ(first->RefCount(), 2);

    // The count drops from 2 to 1; the database stays open until the second release.
    manager->ReleaseDb(first);
    EXPECT_TRUE(manager->IsOpen("Shared"));
    EXPECT_TRUE(first->IsOpen());
    manager->ReleaseDb(second);
    EXPECT_FALSE(manager->IsOpen("Shared"));
    EXPECT_EQ(manager->OpenCount(), 1);
    // A null pointer is ignored.
    manager->ReleaseDb(nullptr);
    // The manager closes what is still open when it goes.
    manager.reset();
    EXPECT_TRUE(QFile::exists(Path("DB_Files/Other")));
}

TEST_F(CCacheDbManagerTest, ListShowsOnlyDatabaseNames) {
    ASSERT_TRUE(Create("Beta"));
    ASSERT_TRUE(Create("Alpha"));
    WriteFile("DB_Files/Alpha-journal", "");
    WriteFile("DB_Files/notes.txt", "x");
    WriteFile("DB_Files/Folder/inside", "x");
    // Entries whose names normalisation would change (the dash, the dot) and folders are left out,
    // while a file such as Stranger is listed whatever its content.
    EXPECT_EQ(List(), QStringList({"Alpha", "Beta"}));
    EXPECT_FALSE(manager->DbExists("Folder"));
}

TEST_F(CCacheDbManagerTest, RenameMovesFileAndVoiceFolder) {
    ASSERT_TRUE(Create("Old"));
    WriteFile("VoiceNotes/Old/vn1.snd", "note");
    // "o.ld" resolves to Old; the voice-note folder moves with the file.
    ASSERT_TRUE(manager->RenameDb("o.ld", "New"));
    EXPECT_EQ(List(), QStringList({"New"}));
    EXPECT_EQ(ReadFile("VoiceNotes/New/vn1.snd"), QByteArray("note"));
    EXPECT_FALSE(QFile::exists(Path("VoiceNotes/Old")));

    // Only the letter case changes: the same file, now spelled differently.
    ASSERT_TRUE(manager->RenameDb("new", "NEW"));
    // The list shows the new spelling, and the notes followed it.
    EXPECT_EQ(List(), QStringList({"NEW"}));
    EXPECT_EQ(ReadFile("VoiceNotes/NEW/vn1.snd"), QByteArray("note"));

    CCacheDb* db = manager->OpenDb("new");
    ASSERT_NE(db, nullptr);
    // Opening with any case reports the stored spelling NEW.
    EXPECT_EQ(db->GetName(), QStringLiteral("NEW"));
    manager->ReleaseDb(db);
}

TEST_F(CCacheDbManagerTest, RenameIsRefused) {
    ASSERT_TRUE(Create("Keep"));
    ASSERT_TRUE(Create("Taken"));
    WriteFile("DB_Files/Stranger", kStrangerFile);
    CCacheDb* open = manager->OpenDb("Busy");
    ASSERT_NE(open, nullptr);

    struct Case {
        const char* from;
        const char* to;
    };
    // Every case is refused: the target exists in some spelling, is open, or normalises to empty;
    // the source is open, missing or empty; and Stranger, which is no database, is neither renamed
    // nor replaced.
    const Case cases[] = {
        {"Keep", "Taken"}, {"Keep", "taken"},     {"Keep", "Busy"},
        {"Busy", "Free"},  {"Missing", "Other"},  {"Keep", "..."},
        {"", "Other"},     {"Stranger", "Other"}, {"Keep", "Stranger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        EXPECT_FALSE(manager->RenameDb(c.from, c.to));
    }
    EXPECT_EQ(List(), QStringList({"Busy", "Keep", "Stranger", "Taken"}));
    // Nothing moved, and the foreign file keeps its bytes.
    EXPECT_EQ(ReadFile("DB_Files/Stranger"), kStrangerFile);
    // The refused rename of Busy left it open.
    EXPECT_TRUE(open->IsOpen());
    manager->ReleaseDb(open);
}

TEST_F(CCacheDbManagerTest, DeleteRemovesFileAndVoiceFolder) {
    ASSERT_TRUE(Create("Gone"));
    ASSERT_TRUE(Create("Stays"));
    WriteFile("VoiceNotes/Gone/vn1.snd", "a");
    WriteFile("VoiceNotes/Gone/vn2.snd", "b");
    WriteFile("VoiceNotes/Stays/vn1.snd", "c");
    // The lower-case "gone" resolves; both of its notes go with the folder, while Stays keeps its
    // own.
    ASSERT_TRUE(manager->DeleteDb("gone"));
    EXPECT_EQ(List(), QStringList({"Stays"}));
    EXPECT_EQ(Entries("VoiceNotes"), QStringList({"Stays"}));

    // Deleting the only database leaves the list empty; opening "Default" then creates it.
    ASSERT_TRUE(manager->DeleteDb("Stays"));
    EXPECT_TRUE(List().isEmpty());
    // A second delete of a database that is gone returns false.
    EXPECT_FALSE(manager->DeleteDb("Stays"));
    ASSERT_TRUE(Create("Default"));
    EXPECT_EQ(List(), QStringList({"Default"}));
}

TEST_F(CCacheDbManagerTest, OpenOrForeignFilesAreNotDeleted) {
    CCacheDb* open = manager->OpenDb("Busy");
    ASSERT_NE(open, nullptr);
    // Delete is refused while the database is open, and the open object stays usable.
    EXPECT_FALSE(manager->DeleteDb("busy"));
    EXPECT_TRUE(open->IsOpen());
    manager->ReleaseDb(open);

    WriteFile("DB_Files/Stranger", kStrangerFile);
    EXPECT_FALSE(manager->DeleteDb("Stranger"));
    // Opening it fails with the library's complaint and leaves the file as it was.
    EXPECT_EQ(manager->OpenDb("stranger"), nullptr);
    // Exactly one message, carrying the library's text after the prefix.
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith("Database error:\n"));
    EXPECT_EQ(ReadFile("DB_Files/Stranger"), kStrangerFile);
    EXPECT_EQ(manager->OpenCount(), 0);
    // The failed open leaves nothing counted, and the list still shows Stranger.
    EXPECT_EQ(List(), QStringList({"Busy", "Stranger"}));
}

TEST_F(CCacheDbManagerTest, CurrentDatabaseFallsBackToDefault) {
    struct Case {
        const char* what;
        const char* setting;
        bool brokenDefault;
        const char* opened; // empty: none
        const char* finalSetting;
        QStringList messages;
    };
    const QString fallback =
        QStringLiteral("Error opening database.  Attempting to use default database.");
    // Each case starts from a DB_Files holding only Stranger, plus a foreign Default when
    // brokenDefault is set. A setting that normalises to empty or cannot be opened is replaced by
    // Default, with the fallback message; a failing Default leaves nothing open and keeps the
    // setting.
    const Case cases[] = {
        {"missing file is created", "Fresh", false, "Fresh", "Fresh", {}},
        {"broken file falls back", "Stranger", false, "Default", "Default", {fallback}},
        {"empty name falls back", "...", false, "Default", "Default", {fallback}},
        {"broken default", "Default", true, "", "Default", {"Error opening default database!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QDir(Path("DB_Files")).removeRecursively();
        QDir().mkpath(Path("DB_Files"));
        WriteFile("DB_Files/Stranger", kStrangerFile);
        if (c.brokenDefault)
            WriteFile("DB_Files/Default", kStrangerFile);
        ui.Clear();
        settings.m_database = QString::fromUtf8(c.setting);

        CCacheDb* db = manager->OpenCurrentDb();
        EXPECT_EQ(db ? db->GetName() : QString(), QString::fromUtf8(c.opened));
        EXPECT_EQ(settings.m_database, QString::fromUtf8(c.finalSetting));
        QStringList shown = ui.Texts();
        // Database errors are dropped since their wording comes from the library; only the
        // program's own messages are compared.
        shown.removeIf([](const QString& t) { return t.startsWith("Database error:\n"); });
        EXPECT_EQ(shown, c.messages);
        // Null when nothing opened, which ReleaseDb ignores.
        manager->ReleaseDb(db);
    }
}

// "New" and "Rename" of the database chooser: hostile and duplicate names are refused with the
// chooser's messages and never reach outside the folder or overwrite a file.
TEST_F(CCacheDbManagerTest, ChooserRefusesDuplicateAndEmptyNames) {
    ASSERT_TRUE(CDatabaseChoice::Create("Default"));
    ASSERT_TRUE(CDatabaseChoice::Create("Walks"));
    struct Case {
        const char* name;
        const char* message; // nullptr: created
        const char* file;
    };
    // Duplicates in any spelling get the exists message, and names that normalise to empty get the
    // creation error. "../../etc/x" is stored as etcx, and quotes and apostrophes are kept in the
    // file name.
    const Case cases[] = {
        {"default", "That database already exists.", nullptr},
        {"WALKS", "That database already exists.", nullptr},
        {"Wa.lk-s", "That database already exists.", nullptr},
        {"..", "Error creating new database.", nullptr},
        {"/", "Error creating new database.", nullptr},
        {"\\", "Error creating new database.", nullptr},
        {"../../etc/x", nullptr, "etcx"},
        {"Tom's \"best\"", nullptr, "Tom's \"best\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.Clear();
        EXPECT_EQ(CDatabaseChoice::Create(QString::fromUtf8(c.name)), c.message == nullptr);
        if (c.message)
            EXPECT_EQ(ui.Texts().value(0), QString::fromUtf8(c.message));
        else
            EXPECT_TRUE(QFile::exists(Path("DB_Files/" + QString::fromUtf8(c.file))));
    }
    // Nothing was written beside the folder.
    EXPECT_FALSE(Entries("").contains("etc"));
    // Neither the home folder nor its parent gained an etc entry.
    EXPECT_FALSE(QDir(Home()).exists("../etc/x"));

    ui.Clear();
    // A name that differs only in case from another database is refused.
    EXPECT_FALSE(CDatabaseChoice::Rename("Walks", "DEFAULT"));
    EXPECT_EQ(ui.Texts(), QStringList({"That database already exists."}));
    // Renaming to its own name succeeds.
    EXPECT_TRUE(CDatabaseChoice::Rename("Walks", "Walks"));
    EXPECT_TRUE(CDatabaseChoice::Rename("Walks", "Hikes"));
    // Names sorts without letter case, unlike ListDbs: etcx comes before Hikes.
    EXPECT_EQ(CDatabaseChoice::Names(),
              QStringList({"Default", "etcx", "Hikes", "Tom's \"best\""}));
}

TEST_F(CCacheDbManagerTest, ANewRecordDoesNotTakeOverANoteLeftUnderItsId) {
    CCacheDb* db = manager->OpenDb(QStringLiteral("Default"));
    ASSERT_NE(db, nullptr);
    CCacheRecord first, second;
    ASSERT_TRUE(db->SaveRecord(first, true));
    ASSERT_TRUE(db->SaveRecord(second, true));
    // The last record is deleted, but its note stays behind (as when the program ends between
    // the delete and the note's removal); the first record has a note of its own.
    ASSERT_TRUE(db->DeleteRecord(second.id, true));
    const QString folder = QStringLiteral("VoiceNotes/Default/");
    WriteFile(folder + QStringLiteral("vn%1.snd").arg(first.id), "first's note");
    WriteFile(folder + QStringLiteral("vn%1.snd").arg(second.id), "left behind");

    CCacheRecord fresh;
    // The new record takes the deleted one's id, yet the note left under that id is gone after the
    // save, while the first record's note is untouched.
    ASSERT_TRUE(db->SaveRecord(fresh, true));
    EXPECT_EQ(fresh.id, second.id) << "the id of the deleted last record is given out again";
    EXPECT_FALSE(QFile::exists(Path(folder + QStringLiteral("vn%1.snd").arg(fresh.id))));
    EXPECT_TRUE(QFile::exists(Path(folder + QStringLiteral("vn%1.snd").arg(first.id))));
    // Saving a stored record again keeps its note.
    WriteFile(folder + QStringLiteral("vn%1.snd").arg(fresh.id), "fresh's own note");
    // Saving a record that is already stored must not clear its note.
    ASSERT_TRUE(db->SaveRecord(fresh, true));
    EXPECT_TRUE(QFile::exists(Path(folder + QStringLiteral("vn%1.snd").arg(fresh.id))));
    manager->ReleaseDb(db);
}
