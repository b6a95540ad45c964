// Files in DB_Files that are not what a record database should be: each open fails with the
// database error (or, for an empty file, makes the empty database it stands for), the program's
// fall-back to "Default" takes over, and neither the file nor any other database is changed.
#include "CDbManagerHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheDbManager.h"
#include "db/CCacheRecord.h"
#include "db/CDatabaseChoice.h"
#include "db/CWriteBatch.h"
#include "settings/CAppSettings.h"
#include "util/CVoiceNotes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

const QString kFallback =
    QStringLiteral("Error opening database.  Attempting to use default database.");

// Runs SQL on a file with the library directly, as another program would.
void RunSql(const QString& path, const char* sql) {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(raw, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(raw);
}

} // namespace

class HostileDbFilesTest : public CDbManagerHome {
protected:
    // A database of ours named `name` holding `count` records.
    void MakeDb(const QString& name, int count) {
        CCacheDb* db = manager->OpenDb(name);
        ASSERT_NE(db, nullptr);
        CWriteBatch batch(*db);
        for (int i = 0; i < count; ++i) {
            CCacheRecord record;
            record.name = QStringLiteral("Cache %1 ").arg(i) + QString(200, u'x');
            record.wpt = QStringLiteral("GC%1").arg(i + 100);
            ASSERT_TRUE(db->SaveRecord(record, true));
        }
        ASSERT_TRUE(batch.Commit());
        manager->ReleaseDb(db);
    }
    int RecordCount(const QString& name) {
        CCacheDb* db = manager->OpenDb(name);
        if (!db)
            return -1;
        int count = 0;
        CDbStatement stmt;
        if (db->Execute(QStringLiteral("select count(*) from t_main"), stmt) &&
            stmt.Next() == CDbStatement::Step::Row)
            count = int(stmt.Int64(0));
        manager->ReleaseDb(db);
        return count;
    }
    QByteArray Bytes(const QString& name) const { return ReadFile("DB_Files/" + name); }

    // Under root, permission bits do not stop anything: the test runs itself again as the
    // unprivileged user "nobody" when setpriv is there. True when the caller should go on here.
    bool RunHereOrAsNobody() {
        if (geteuid() != 0)
            return true;
        const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
        if (setpriv.isEmpty()) {
            skipReason = "running as root, which ignores permission bits, and setpriv is missing "
                         "to run this case as an unprivileged user";
            return false;
        }
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(
            setpriv,
            {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
             QStringLiteral("--clear-groups"), QCoreApplication::applicationFilePath(),
             QStringLiteral("--gtest_filter=%1.%2")
                 .arg(QLatin1String(info->test_suite_name()), QLatin1String(info->name()))});
        EXPECT_TRUE(child.waitForFinished(120000));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // A child that skipped (it could not drop its privileges) did not test anything.
        if (output.contains("[  SKIPPED ]"))
            skipReason = "the unprivileged run skipped: " + output.toStdString();
        ranElsewhere = true;
        return false;
    }

    std::string skipReason;
    bool ranElsewhere = false;
};

// Each hostile file sits beside a good database; opening it by name, as the current database at
// start-up and through "New" never changes it or the good one.
TEST_F(HostileDbFilesTest, DamagedOrStrangeFilesAreReportedAndLeftAlone) {
    MakeDb("Good", 3);
    MakeDb("Whole", 400);
    const QByteArray whole = Bytes("Whole");
    ASSERT_GT(whole.size(), 64 * 1024);
    ASSERT_TRUE(QFile::remove(Path("DB_Files/Whole")));

    struct Case {
        const char* what;
        std::function<void(const QString& path)> make;
        const char* error; // the start of the text after "Database error:\n"
    };
    const Case cases[] = {
        {"another program's SQLite database",
         [](const QString& path) {
             RunSql(path, "create table recipes (title text, steps text);"
                          "insert into recipes values('bread','knead');");
         },
         "is not a record database: it holds other tables (recipes)"},
        {"the travel bug inventory copied into the folder",
         [](const QString& path) {
             RunSql(path, "create table t_bugs (id integer primary key, name text, tb_num text);"
                          "insert into t_bugs(name,tb_num) values('Bug','TB1');");
         },
         "is not a record database: it holds other tables (t_bugs)"},
        {"an SQLite 2 file",
         [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(QByteArray("** This file contains an SQLite 2.1 database **")
                            .append(QByteArray("\x28\x75\xe3\xda", 4))
                            .append(8192, '\x01'));
         },
         "file is not a database"},
        {"a database of ours cut in half",
         [&whole](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(whole.left(whole.size() / 2));
         },
         "database disk image is malformed"},
        {"a folder where the file should be",
         [](const QString& path) { ASSERT_TRUE(QDir().mkpath(path + "/inside")); },
         "unable to open database file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(Path("DB_Files/Hostile"));
        const QByteArray before = Bytes("Hostile");
        const QByteArray good = Bytes("Good");

        ui.Clear();
        EXPECT_EQ(manager->OpenDb("Hostile"), nullptr);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
        EXPECT_TRUE(ui.messages[0].text.startsWith("Database error:\n"));
        EXPECT_TRUE(ui.messages[0].text.contains(QLatin1String(c.error)))
            << ui.messages[0].text.toStdString();

        // At start-up: the warning, then "Default" is made and opened.
        ui.Clear();
        settings.m_database = QStringLiteral("Hostile");
        CCacheDb* current = manager->OpenCurrentDb();
        ASSERT_NE(current, nullptr);
        EXPECT_EQ(current->GetName(), "Default");
        EXPECT_EQ(ui.Texts().size(), 2);
        EXPECT_EQ(ui.Texts().value(1), kFallback);
        EXPECT_EQ(settings.m_database, "Default");
        manager->ReleaseDb(current);

        // "New" with that name is refused (the file is there) or fails; nothing is replaced.
        ui.Clear();
        EXPECT_FALSE(CDatabaseChoice::Create(QStringLiteral("hostile")));

        EXPECT_EQ(Bytes("Hostile"), before);
        EXPECT_EQ(Bytes("Good"), good);
        EXPECT_EQ(RecordCount("Good"), 3);
        EXPECT_FALSE(QFileInfo::exists(Path("DB_Files/Hostile-journal")));
        EXPECT_EQ(manager->OpenCount(), 0);

        // Clean up for the next case (the test removes it, never the program).
        if (QFileInfo(Path("DB_Files/Hostile")).isDir())
            QDir(Path("DB_Files/Hostile")).removeRecursively();
        else
            QFile::remove(Path("DB_Files/Hostile"));
        QFile::remove(Path("DB_Files/Default"));
    }
}

// An empty file is what the library makes of a new database before its first write: there is
// nothing in it to lose, so it opens as an empty database and gets the tables.
TEST_F(HostileDbFilesTest, ZeroByteFileOpensAsAnEmptyDatabase) {
    MakeDb("Good", 2);
    const QByteArray good = Bytes("Good");
    WriteFile("DB_Files/Empty", QByteArray());
    ui.Clear();
    CCacheDb* db = manager->OpenDb("Empty");
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    EXPECT_EQ(db->CategoryNameOf(2), "Found");
    manager->ReleaseDb(db);
    EXPECT_EQ(RecordCount("Empty"), 0);
    EXPECT_EQ(Bytes("Good"), good);
    EXPECT_EQ(QStringList({"Empty", "Good"}), CDatabaseChoice::Names());
}

// Without read permission the open fails; without write permission the records can be read and
// every write fails with the database error, leaving the file as it was.
TEST_F(HostileDbFilesTest, FilesWithoutReadOrWritePermission) {
    if (!RunHereOrAsNobody()) {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        return;
    }
    MakeDb("Locked", 2);
    MakeDb("ReadOnly", 2);
    const QByteArray locked = Bytes("Locked");
    const QByteArray readOnly = Bytes("ReadOnly");
    ASSERT_TRUE(QFile::setPermissions(Path("DB_Files/Locked"), QFile::WriteOwner));
    ASSERT_TRUE(QFile::setPermissions(Path("DB_Files/ReadOnly"), QFile::ReadOwner));

    ui.Clear();
    EXPECT_EQ(manager->OpenDb("Locked"), nullptr);
    EXPECT_EQ(ui.Texts(), QStringList({"Database error:\nunable to open database file"}));
    EXPECT_FALSE(manager->DbExists("Locked"));

    ui.Clear();
    CCacheDb* db = manager->OpenDb("ReadOnly");
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(ui.messages.empty());
    CCacheRecord record;
    EXPECT_TRUE(db->LoadRecord(1, record));
    record.name = QStringLiteral("Changed");
    EXPECT_FALSE(db->SaveRecord(record));
    EXPECT_FALSE(db->DeleteRecord(2));
    ASSERT_FALSE(ui.messages.empty());
    EXPECT_EQ(ui.messages[0].text, "Database error:\nattempt to write a readonly database");
    manager->ReleaseDb(db);

    QFile::setPermissions(Path("DB_Files/Locked"), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Bytes("Locked"), locked);
    EXPECT_EQ(Bytes("ReadOnly"), readOnly);
    EXPECT_EQ(RecordCount("Locked"), 2);
}

// A database folder that cannot be written to: no new database can be made in it ("New" says
// so), the databases in it can still be read, and nothing in it changes.
TEST_F(HostileDbFilesTest, FolderWithoutWritePermission) {
    if (!RunHereOrAsNobody()) {
        if (!skipReason.empty())
            GTEST_SKIP() << skipReason;
        return;
    }
    MakeDb("Good", 2);
    const QByteArray good = Bytes("Good");
    const QString folder = Path("DB_Files");
    ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));

    ui.Clear();
    EXPECT_FALSE(CDatabaseChoice::Create(QStringLiteral("Fresh")));
    EXPECT_EQ(ui.Texts(), QStringList({"Database error:\nunable to open database file",
                                       "Error creating new database."}));
    EXPECT_FALSE(QFileInfo::exists(folder + "/Fresh"));

    ui.Clear();
    settings.m_database = QStringLiteral("Fresh");
    EXPECT_EQ(manager->OpenCurrentDb(), nullptr);
    EXPECT_EQ(ui.Texts().filter(QStringLiteral("Error opening")),
              QStringList({kFallback, "Error opening default database!"}));

    EXPECT_EQ(RecordCount("Good"), 2);
    ui.Clear();
    EXPECT_FALSE(CDatabaseChoice::Rename(QStringLiteral("Good"), QStringLiteral("Better")));
    EXPECT_EQ(ui.Texts(), QStringList({"Error renaming database."}));

    ASSERT_TRUE(
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_EQ(Bytes("Good"), good);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Good"}));
}
