/*
 * Tests the travel bug inventory, which keeps its SQLite file TravelBugs.db (table t_bugs) and its
 * text log TravelBugs.txt in the home folder. Each test opens the inventory on a fresh home with
 * the global settings and inventory installed. Results are checked through the inventory's methods
 * and also by querying the file directly with the sqlite3 C API. The scripted user interface
 * records every message, wait cursor and opened file, so error paths are checked by the text and
 * icon they show. Overdue counting, log line formats, the 30KB log warning and recovery from a
 * cut-off log line are covered as well.
 */
#include "CTestHome.h"

#include "db/CCacheRecord.h"
#include "settings/CAppSettings.h"
#include "travelbugs/CBugInventory.h"

#include <QDir>
#include <QFile>

#include <sqlite3.h>

#include <algorithm>

namespace {

// Runs one query on a database file outside the inventory and returns the first column of the
// first row ("<null>" for NULL, "<none>" without a row).
QString QueryFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    sqlite3_stmt* statement = nullptr;
    QString result = QStringLiteral("<none>");
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // sqlite3_column_text gives null for an SQL NULL, which becomes "<null>", so NULL and an
        // empty string stay distinct.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        result = text ? QString::fromUtf8(text) : QStringLiteral("<null>");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

void ExecFile(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE lets this create the file when it is missing, as
    // ExistingTableIsUsedAsItIs needs after removing it.
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // ASSERT_EQ in a void helper returns only from this helper: a failing statement marks the test
    // failed, but the test goes on.
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql;
    sqlite3_close(db);
}

CBugRecord MakeBug(const QString& name, const QString& ref, const QString& serial) {
    CBugRecord bug;
    bug.name = name;
    bug.tb_num = ref;
    bug.serial = serial;
    return bug;
}

// The current local time, whole seconds, so that it survives a round trip through a timestamp.
QDateTime NowToTheSecond() {
    QDateTime now = QDateTime::currentDateTime();
    // Rebuilding the time from hour, minute and second drops the milliseconds, so 14:07:09.750
    // becomes 14:07:09.
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return now;
}

// SQLite keeps the create statement as given, except that it writes the leading words upper-case.
std::string StoredSql(const char* sql) {
    QString text = QString::fromLatin1(sql);
    // The first 12 characters are "create table" in every caller's statement; they are replaced
    // whatever their case.
    text.replace(0, 12, QStringLiteral("CREATE TABLE"));
    return text.toStdString();
}

} // namespace

class BugInventoryTest : public CTestHome {
protected:
    // The base SetUp runs first because it creates the home folder that Open uses. The 30-day
    // limit is set before any test reads the global settings.
    void SetUp() override {
        CTestHome::SetUp();
        CAppSettings::SetGlobal(&settings);
        settings.m_bugMaxDays = 30;
        CBugInventory::SetGlobal(&inventory);
        ASSERT_TRUE(inventory.Open(Home()));
    }
    // This is the reverse of SetUp: the inventory closes before the globals are cleared and before
    // the base removes the temporary folder.
    void TearDown() override {
        inventory.Close();
        CBugInventory::SetGlobal(nullptr);
        CAppSettings::SetGlobal(nullptr);
        CTestHome::TearDown();
    }

    // Stores a bug with a chosen entry time (an update writes the held time back).
    quint32 StoreBugEntered(const QDateTime& enteredLocal) {
        CBugRecord bug = MakeBug(QStringLiteral("Bug"), QStringLiteral("TB1"), QStringLiteral("1"));
        // The first save inserts the bug and gives it an id and the current entry time. Only the
        // second save, an update, can write the chosen time.
        EXPECT_TRUE(inventory.SaveBug(bug));
        bug.insert_ts = LocalToTimestamp(enteredLocal);
        EXPECT_TRUE(inventory.SaveBug(bug));
        return bug.id;
    }

    CAppSettings settings;
    CBugInventory inventory;
};

TEST_F(BugInventoryTest, FirstStartCreatesTheTableAndNoLog) {
    // Open in SetUp already created the database file and its table, but no log file exists until
    // a transfer is logged.
    EXPECT_EQ(&CBugInventory::Global(), &inventory);
    EXPECT_EQ(inventory.DatabasePath(), Path("TravelBugs.db"));
    EXPECT_EQ(inventory.LogPath(), Path("TravelBugs.txt"));
    // The table text that SQLite stores must match CreateTableSql exactly, apart from the
    // upper-case leading words.
    EXPECT_EQ(QueryFile(Path("TravelBugs.db"),
                        "select sql from sqlite_master where type='table' and name='t_bugs'")
                  .toStdString(),
              StoredSql(CBugInventory::CreateTableSql));
    EXPECT_EQ(QString::fromLatin1(CBugInventory::CreateTableSql),
              QStringLiteral("create table t_bugs (\nid integer primary key,\ninsert_ts text,\n"
                             "name text,\ntb_num text,\nserial text,\nurl text,\nmission text\n)"));
    EXPECT_EQ(inventory.CountBugs(), 0);
    EXPECT_FALSE(QFile::exists(Path("TravelBugs.txt")));
    // -1 is the size reported while no log file exists; ClearLog brings it back to -1 as well.
    EXPECT_EQ(inventory.GetLogSize(), -1);

    // Viewing a missing log shows an information message instead of opening a file.
    inventory.ViewLog();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text, QStringLiteral("Travel bug log is empty."));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Information);
    EXPECT_TRUE(ui.opened.isEmpty());
}

TEST_F(BugInventoryTest, ExistingTableIsUsedAsItIs) {
    // The inventory is closed so that its file can be replaced by a hand-made one with an extra
    // column.
    inventory.Close();
    QFile::remove(Path("TravelBugs.db"));
    const char* schema = "create table t_bugs (id integer primary key, insert_ts text, name text, "
                         "tb_num text, serial text, url text, mission text, extra text)";
    ExecFile(Path("TravelBugs.db"), schema);
    ExecFile(Path("TravelBugs.db"), "insert into t_bugs(id,name,mission,extra) "
                                    "values(7,'Old','Go far','kept')");
    ASSERT_TRUE(inventory.Open(Home()));
    CBugRecord bug;
    ASSERT_TRUE(inventory.LoadBug(7, bug));
    EXPECT_EQ(bug.name, QStringLiteral("Old"));
    EXPECT_EQ(bug.mission, QStringLiteral("Go far"));
    // The row was inserted without insert_ts, so the NULL entry time loads as 0.
    EXPECT_EQ(bug.insert_ts, 0u);
    // The stored schema is still the hand-made one, extra column included, so Open neither
    // recreated nor altered the table.
    EXPECT_EQ(QueryFile(Path("TravelBugs.db"), "select sql from sqlite_master").toStdString(),
              StoredSql(schema));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BugInventoryTest, FileThatIsNoDatabaseFailsAndIsKept) {
    // A file that holds text rather than SQLite data must make Open fail with a Stop message and
    // leave the file's bytes unchanged.
    inventory.Close();
    const QByteArray junk("These are my notes, not a database.\n");
    WriteFile("TravelBugs.db", junk);
    EXPECT_FALSE(inventory.Open(Home()));
    EXPECT_FALSE(inventory.IsOpen());
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_TRUE(ui.messages[0].text.startsWith(QStringLiteral("Database error:\n")));
    // The message is longer than the 16 characters of "Database error:\n", so SQLite's own text
    // follows the prefix.
    EXPECT_GT(ui.messages[0].text.size(), 16);
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(ReadFile("TravelBugs.db"), junk);
}

TEST_F(BugInventoryTest, SaveLoadUpdateDelete) {
    // The name mixes both kinds of quotes, an accented letter and a CJK character, to check
    // quoting and UTF-8 through the round trip.
    CBugRecord bug = MakeBug(QStringLiteral("O'Brien's \"Cat\" \u00e9\u4e2d"),
                             QStringLiteral("TB12AB"), QStringLiteral("S-1"));
    bug.url = QStringLiteral("http://example.org/track?id=1");
    // SaveBug sets the entry time itself, so the test brackets it between clock readings taken
    // before and after the save.
    const Timestamp before = CurrentTimestamp();
    ASSERT_TRUE(inventory.SaveBug(bug));
    const Timestamp after = CurrentTimestamp();
    EXPECT_NE(bug.id, 0u);
    EXPECT_GE(bug.insert_ts, before);
    EXPECT_LE(bug.insert_ts, after);
    // The save shows one wait cursor; the base TearDown checks that it was also taken down.
    EXPECT_EQ(ui.waitCursorShown, 1);

    // Every field starts stale, so the load must overwrite each one. The mission was never set on
    // the saved bug, so it must come back empty.
    CBugRecord loaded = MakeBug("stale", "stale", "stale");
    loaded.mission = QStringLiteral("stale");
    ASSERT_TRUE(inventory.LoadBug(bug.id, loaded));
    EXPECT_EQ(loaded.id, bug.id);
    EXPECT_EQ(loaded.name, bug.name);
    EXPECT_EQ(loaded.tb_num, bug.tb_num);
    EXPECT_EQ(loaded.serial, bug.serial);
    EXPECT_EQ(loaded.url, bug.url);
    EXPECT_EQ(loaded.mission, QString());
    EXPECT_EQ(loaded.insert_ts, bug.insert_ts);
    // Empty texts are stored as NULL; the entry time as 16 hex digits.
    EXPECT_EQ(QueryFile(Path("TravelBugs.db"), "select mission from t_bugs"),
              QStringLiteral("<null>"));
    // The column must hold exactly the text that TimestampHex gives for the entry time.
    EXPECT_EQ(QueryFile(Path("TravelBugs.db"), "select insert_ts from t_bugs"),
              TimestampHex(bug.insert_ts));

    // Editing keeps the entry time, so the overdue clock does not restart.
    loaded.serial = QStringLiteral("S-2");
    // loaded still carries the id, so this save updates the row instead of inserting a second one.
    ASSERT_TRUE(inventory.SaveBug(loaded));
    CBugRecord edited;
    ASSERT_TRUE(inventory.LoadBug(bug.id, edited));
    EXPECT_EQ(edited.serial, QStringLiteral("S-2"));
    EXPECT_EQ(edited.insert_ts, bug.insert_ts);

    CBugRecord second = MakeBug("Two", "TB2", "2");
    ASSERT_TRUE(inventory.SaveBug(second));
    EXPECT_NE(second.id, bug.id);
    EXPECT_EQ(inventory.CountBugs(), 2);

    ASSERT_TRUE(inventory.DeleteBug(bug.id));
    // After the delete, loading that id fails and the count drops from 2 to 1.
    EXPECT_FALSE(inventory.LoadBug(bug.id, edited));
    EXPECT_EQ(inventory.CountBugs(), 1);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BugInventoryTest, FailingStatementShowsDatabaseError) {
    // Dropping the table behind the open inventory makes both the save and the count fail. Each
    // failure shows one Stop message with SQLite's text, hence two messages, and the failed count
    // gives 0.
    ExecFile(Path("TravelBugs.db"), "drop table t_bugs");
    CBugRecord bug = MakeBug("A", "TB1", "1");
    EXPECT_FALSE(inventory.SaveBug(bug));
    EXPECT_EQ(inventory.CountBugs(), 0);
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& message : ui.messages) {
        EXPECT_EQ(message.text, QStringLiteral("Database error:\nno such table: t_bugs"));
        EXPECT_EQ(message.icon, MsgIcon::Stop);
    }
}

TEST_F(BugInventoryTest, ListsFillTheirColumns) {
    CBugRecord a = MakeBug("Alpha", "TB1", "11");
    a.url = QStringLiteral("http://a");
    ASSERT_TRUE(inventory.SaveBug(a));
    CBugRecord b = MakeBug("Beta", "TB2", "22");
    ASSERT_TRUE(inventory.SaveBug(b));

    // BeginList(true) reads id, name, number and serial but not the url. The rows come in no fixed
    // order, so they are sorted before comparing.
    ASSERT_TRUE(inventory.BeginList(true));
    QStringList seen;
    CBugRecord row;
    while (inventory.NextBug(row)) {
        EXPECT_NE(row.id, 0u);
        EXPECT_NE(row.insert_ts, 0u);
        EXPECT_TRUE(row.url.isEmpty()) << "the full list does not read the web link";
        seen << row.tb_num + "/" + row.name + "/" + row.serial;
    }
    inventory.EndList();
    seen.sort();
    EXPECT_EQ(seen, QStringList({"TB1/Alpha/11", "TB2/Beta/22"}));

    // BeginList(false) fills only the entry time: id stays 0 and name stays empty in every row.
    ASSERT_TRUE(inventory.BeginList(false));
    int rows = 0;
    while (inventory.NextBug(row)) {
        ++rows;
        EXPECT_EQ(row.id, 0u);
        EXPECT_TRUE(row.name.isEmpty());
        EXPECT_NE(row.insert_ts, 0u);
    }
    EXPECT_EQ(rows, 2);
    // A new list ends the one in progress.
    ASSERT_TRUE(inventory.BeginList(true));
    // The second BeginList replaces the first, and its first row can still be read.
    ASSERT_TRUE(inventory.BeginList(true));
    EXPECT_TRUE(inventory.NextBug(row));
    inventory.EndList();
    // After EndList, NextBug returns no more rows.
    EXPECT_FALSE(inventory.NextBug(row));
}

TEST_F(BugInventoryTest, OverdueAtExactlyTheLimit) {
    struct Case {
        const char* what;
        int maxDays;
        qint64 secondsAgo;
        bool overdue;
    };
    // A day here is 86400 seconds, and the limit is inclusive. With 30 days, 2592000 seconds ago
    // is overdue and 2591999 is not.
    const Case cases[] = {
        {"exactly 30 days", 30, 30LL * 86400, true},
        {"one second short of 30 days", 30, 30LL * 86400 - 1, false},
        {"long ago", 30, 400LL * 86400, true},
        {"just now", 1, 0, false},
        {"exactly 7 days", 7, 7LL * 86400, true},
        {"a second short of 7 days", 7, 7LL * 86400 - 1, false},
    };
    const QDateTime now = NowToTheSecond();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QDateTime entered = now.addSecs(-c.secondsAgo);
        // The static check and the count over stored rows must agree for each case. The bug is
        // deleted after each case, so the next count starts from zero.
        EXPECT_EQ(CBugInventory::IsOverdue(LocalToTimestamp(entered), c.maxDays, now), c.overdue);
        const quint32 id = StoreBugEntered(entered);
        EXPECT_EQ(inventory.CountOverdue(c.maxDays, now), c.overdue ? 1 : 0);
        ASSERT_TRUE(inventory.DeleteBug(id));
    }
}

TEST_F(BugInventoryTest, OverdueCountUsesTheSettingAndWallClockDays) {
    const QDateTime now = NowToTheSecond();
    // Yesterday at the same time of day is one day on the wall clock.
    StoreBugEntered(now.addDays(-1));
    // One hour after yesterday's same time is only 23 hours ago, short of one day, so with a 1-day
    // limit only the first bug counts.
    StoreBugEntered(now.addDays(-1).addSecs(3600));
    CBugRecord unknownEntry = MakeBug("NoTime", "TB9", "9");
    ASSERT_TRUE(inventory.SaveBug(unknownEntry));
    // Saving again with insert_ts 0 stores a zero entry time; the counts below show that such a
    // bug is never counted as overdue.
    unknownEntry.insert_ts = 0;
    ASSERT_TRUE(inventory.SaveBug(unknownEntry));

    EXPECT_EQ(inventory.CountOverdue(1, now), 1);
    settings.m_bugMaxDays = 1;
    // Without arguments, CountOverdue takes its limit from the global settings and uses the
    // current time. With 2 days, none of the three bugs counts.
    EXPECT_EQ(inventory.CountOverdue(), 1);
    settings.m_bugMaxDays = 2;
    EXPECT_EQ(inventory.CountOverdue(), 0);
}

TEST_F(BugInventoryTest, LogLineFormats) {
    const CBugRecord bug = MakeBug(QStringLiteral("Rusty \"Car\""), "TB77", "S9");
    CCacheRecord cache;
    cache.name = QStringLiteral("Old Mill");
    cache.wpt = QStringLiteral("GC1234");
    // The date text comes from DateTimeText itself, so the cases below fix only the text around
    // it.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString date = CBugInventory::DateTimeText(when);
    EXPECT_TRUE(date.contains(QStringLiteral("07:09")) || date.contains(QStringLiteral("7:09")))
        << date.toStdString();

    struct Case {
        const char* what;
        const CCacheRecord* cache;
        bool taken;
        QString expected;
    };
    // With a cache, the line reads "Took ... from" or "Dropped ... into" plus the cache's name and
    // waypoint. Without one, a taken bug is "Grabbed". Quotes inside the bug's name are written as
    // they are.
    const Case cases[] = {
        {"took", &cache, true,
         "[[" + date + "]] Took \"Rusty \"Car\"\" (TB77, serial=S9) from \"Old Mill\" (GC1234)\n"},
        {"dropped", &cache, false,
         "[[" + date +
             "]] Dropped \"Rusty \"Car\"\" (TB77, serial=S9) into \"Old Mill\" "
             "(GC1234)\n"},
        {"grabbed", nullptr, true,
         "[[" + date + "]] Grabbed \"Rusty \"Car\"\" (TB77, serial=S9)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(CBugInventory::LogLine(bug, c.cache, c.taken, when), c.expected);
    }
}

TEST_F(BugInventoryTest, TransferAppendsToLogAndCacheNotes) {
    const CBugRecord bug = MakeBug("Frog", "TB5", "55");
    CCacheRecord cache;
    cache.name = QStringLiteral("Pond");
    cache.wpt = QStringLiteral("GC55");
    cache.log_notes = QStringLiteral("Nice");

    const QDateTime before = QDateTime::currentDateTime();
    // The second call has no cache, so it only writes a log line; the notes change through the
    // first and third calls only.
    inventory.LogTransfer(bug, &cache, true);
    inventory.LogTransfer(bug, nullptr, true);
    const QDateTime after = QDateTime::currentDateTime();
    // Each transfer appends CR LF, "- Bug", the quoted name and "taken" or "dropped" to the
    // cache's notes, and the take set log_type to 1.
    EXPECT_EQ(cache.log_notes, QStringLiteral("Nice\r\n- Bug \"Frog\" taken"));
    EXPECT_EQ(cache.log_type, 1);

    cache.log_type = 2;
    inventory.LogTransfer(bug, &cache, false);
    EXPECT_EQ(cache.log_notes,
              QStringLiteral("Nice\r\n- Bug \"Frog\" taken\r\n- Bug \"Frog\" dropped"));
    // The log_type of 2, set before the drop, stays as it was.
    EXPECT_EQ(cache.log_type, 2);
    EXPECT_TRUE(ui.messages.empty());

    const QString log = QString::fromUtf8(ReadFile("TravelBugs.txt"));
    const QStringList lines = log.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    // The line carries the time it was written: some second from `before` to `after`.
    const auto matches = [&](const QString& line, const CCacheRecord* c, bool taken) {
        // Every whole second from before to one past after is tried, clamped to after, because the
        // line's seconds depend on when it was written.
        for (QDateTime t = before; t <= after.addSecs(1); t = t.addSecs(1)) {
            if (line + '\n' == CBugInventory::LogLine(bug, c, taken, std::min(t, after)))
                return true;
        }
        return false;
    };
    EXPECT_TRUE(matches(lines[0], &cache, true)) << lines[0].toStdString();
    EXPECT_TRUE(matches(lines[1], nullptr, true)) << lines[1].toStdString();
    EXPECT_TRUE(matches(lines[2], &cache, false)) << lines[2].toStdString();
    // GetLogSize counts the file's bytes, so it is compared with the UTF-8 size.
    EXPECT_EQ(inventory.GetLogSize(), log.toUtf8().size());

    inventory.ViewLog();
    // With a log present, ViewLog opens the file through the interface and shows no message.
    EXPECT_EQ(ui.opened, QStringList({Path("TravelBugs.txt")}));
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(BugInventoryTest, WarnsAfterEveryLineOnceTheLogExceeds30KB) {
    const CBugRecord bug = MakeBug("Frog", "TB5", "55");
    // The file gets LogWarningSize - lineSize - 1 x's plus a newline, so one more line brings it
    // to exactly LogWarningSize bytes.
    const qint64 lineSize =
        CBugInventory::LogLine(bug, nullptr, true, QDateTime::currentDateTime()).toUtf8().size();
    WriteFile("TravelBugs.txt",
              QByteArray(CBugInventory::LogWarningSize - lineSize - 1, 'x') + '\n');

    inventory.LogTransfer(bug, nullptr, true);
    // A log of exactly LogWarningSize bytes gives no warning; only a larger log does.
    ASSERT_EQ(inventory.GetLogSize(), CBugInventory::LogWarningSize);
    EXPECT_TRUE(ui.messages.empty());

    const QString warning = QStringLiteral(
        "The travel bug log has grown to over 30KB in size.  You may want to clear it soon.");
    // Each further line warns again, not only the first one past the limit.
    for (int i = 0; i < 2; ++i) {
        ui.Clear();
        inventory.LogTransfer(bug, nullptr, true);
        ASSERT_EQ(ui.messages.size(), 1u);
        EXPECT_EQ(ui.messages[0].text, warning);
        EXPECT_EQ(ui.messages[0].icon, MsgIcon::Exclamation);
    }
}

TEST_F(BugInventoryTest, UnwritableLogIsReportedAndNotesStillChange) {
    // A folder named like the log cannot be opened for writing, so the log write fails.
    ASSERT_TRUE(QDir(Home()).mkdir(QStringLiteral("TravelBugs.txt")));
    CCacheRecord cache;
    inventory.LogTransfer(MakeBug("Frog", "TB5", "55"), &cache, false);
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(ui.messages[0].text,
              QStringLiteral(
                  "Error writing to travel bug log.  Is the file open in another application?"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
    // The cache's notes still get the line, and log_type becomes 1, even though the log write
    // failed.
    EXPECT_EQ(cache.log_notes, QStringLiteral("\r\n- Bug \"Frog\" dropped"));
    EXPECT_EQ(cache.log_type, 1);
}

TEST_F(BugInventoryTest, ClearLog) {
    const QString cleared = QStringLiteral("Travel bug log is cleared.");
    // No log yet: nothing to delete, still cleared.
    inventory.ClearLog();
    // An existing log is deleted.
    WriteFile("TravelBugs.txt", "line\n");
    inventory.ClearLog();
    EXPECT_FALSE(QFile::exists(Path("TravelBugs.txt")));
    EXPECT_EQ(inventory.GetLogSize(), -1);
    ASSERT_EQ(ui.messages.size(), 2u);
    for (const auto& message : ui.messages) {
        EXPECT_EQ(message.text, cleared);
        EXPECT_EQ(message.icon, MsgIcon::Information);
    }

    // Something that cannot be deleted is reported and left alone.
    ui.Clear();
    // Writing a file inside TravelBugs.txt makes it a non-empty folder, which cannot be removed as
    // a file.
    WriteFile("TravelBugs.txt/inside", "keep");
    inventory.ClearLog();
    ASSERT_EQ(ui.messages.size(), 1u);
    EXPECT_EQ(
        ui.messages[0].text,
        QStringLiteral("Error clearing travel bug log.  Is the file open in another application?"));
    EXPECT_EQ(ui.messages[0].icon, MsgIcon::Stop);
    EXPECT_EQ(ReadFile("TravelBugs.txt/inside"), QByteArray("keep"));
}

TEST_F(BugInventoryTest, CompactKeepsTheBugs) {
    CBugRecord bug = MakeBug("Frog", "TB5", "55");
    ASSERT_TRUE(inventory.SaveBug(bug));
    // The counter is reset after SaveBug's own wait cursor, so the 1 below comes from Compact
    // alone.
    ui.waitCursorShown = 0;
    EXPECT_TRUE(inventory.Compact());
    EXPECT_EQ(ui.waitCursorShown, 1);
    EXPECT_EQ(inventory.CountBugs(), 1);
    inventory.Close();
    // Once the inventory is closed, Compact fails.
    EXPECT_FALSE(inventory.Compact());
}

TEST_F(BugInventoryTest, LineCutShortByACrashIsEndedBeforeTheNextOne) {
    // The log ends without a newline, as if a write had been cut off. The next line must start on
    // a new line, giving the old line, the new one and the empty text after the final newline.
    WriteFile("TravelBugs.txt", "[[1/1/26 10:00:00]] Grabbed \"Frog\" (TB5, ser");
    inventory.LogTransfer(MakeBug("Toad", "TB6", "66"), nullptr, true);
    const QList<QByteArray> lines = ReadFile("TravelBugs.txt").split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], "[[1/1/26 10:00:00]] Grabbed \"Frog\" (TB5, ser");
    EXPECT_TRUE(lines[1].endsWith("Grabbed \"Toad\" (TB6, serial=66)"));
    EXPECT_TRUE(lines[2].isEmpty());
}
