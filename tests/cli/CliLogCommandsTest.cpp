// The log, fieldnotes and bugs commands and the --json output, run as a separate process; the
// results are read back from the database, the written file and the parsed JSON.

#include "CCliTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "travelbugs/CBugInventory.h"
#include "util/Timestamps.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringDecoder>

namespace {

// Parse errors and non-object documents are reported as non-fatal failures and the test goes on.
// On such input QJsonDocument::object() returns an empty object, so later value() lookups yield
// null values.
QJsonObject ParseJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.toStdString();
    EXPECT_TRUE(document.isObject());
    return document.object();
}

Timestamp Utc(const char* iso) {
    // A string ending in Z or an offset gives a fixed instant, so "2024-05-02T08:00+02:00" and
    // "2024-05-02T06:00:00Z" give the same Timestamp.
    return DateTimeToTimestamp(QDateTime::fromString(QString::fromUtf8(iso), Qt::ISODate));
}

} // namespace

// Each helper opens the Walks database afresh, so it reads what the separate tool process last
// wrote. The index picks from walksIds: 0 is GC100, 1 is GC200, 2 is GC300 and 3 is WP1, as the
// cases below use them.
class CliLogCommandsTest : public CCliTestHome {
protected:
    // The record as the database holds it now.
    CCacheRecord Stored(int index) {
        CCacheDb db;
        CCacheRecord record;
        EXPECT_TRUE(db.Open(Path(QStringLiteral("DB_Files/Walks")), QStringLiteral("Walks")));
        EXPECT_TRUE(db.LoadRecord(walksIds[index], record));
        return record;
    }
    quint16 HikesId() {
        CCacheDb db;
        EXPECT_TRUE(db.Open(Path(QStringLiteral("DB_Files/Walks")), QStringLiteral("Walks")));
        // The numeric id of "Hikes", compared against record.cid once a find has been filed there.
        return db.CategoryIdOf(QStringLiteral("Hikes"));
    }
};

TEST_F(CliLogCommandsTest, LogWritesWhatTheLogEditorWritesOnOk) {
    MakeWalksDb();
    // Finds are marked and filed into "Hikes"; not-found logs go to "Unfiled"; both time actions
    // are on and must not overwrite the given time.
    const QByteArray settings = "[Config]\nDatabase=Walks\n[Actions]\nMarkFound=1\n"
                                "ChangeFound=1\nCategFound=Hikes\nTimeFound=1\nChangeNF=1\n"
                                "CategNF=Unfiled\nTimeNF=1\n";
    // Written before any run, because the tool reads the actions from the settings file of the
    // home.
    WriteFile(QStringLiteral("Quarrybook.ini"), settings);
    const quint16 hikes = HikesId();
    // A time without an offset is read as local time. This is what the WP1 case's "--time
    // 2024-05-03T09:15" must end up as.
    const Timestamp local =
        LocalToTimestamp(QDateTime::fromString(QStringLiteral("2024-05-03T09:15"), Qt::ISODate));

    struct Case {
        const char* what;
        QStringList args;
        int index; // the record, by its place in the Walks table
        int logType;
        bool found;
        quint16 cid;
        Timestamp end; // 0: now, between the run's start and end
        const char* notes;
    };
    // Log types used: 2 for a find, 3 for not found and 1 for a note. A log without --text keeps
    // the existing "My notes". A cid of 0 is what the not-found filing to Unfiled leaves, while
    // the note leaves WP1's category as it was.
    const Case cases[] = {
        {"a find with text and a UTC time, filed and marked",
         {"--found", "--text", "TFTC", "--time", "2024-05-01T12:30:00Z", "gc300"},
         2,
         2,
         true,
         hikes,
         Utc("2024-05-01T12:30:00Z"),
         "TFTC"},
        {"a search without a find, with an offset, moved to Unfiled",
         {"--not-found", "--time", "2024-05-02T08:00+02:00", "GC100"},
         0,
         3,
         false,
         0,
         Utc("2024-05-02T06:00:00Z"),
         "My notes"},
        {"a note in local time keeps the notes and the category",
         {"--note", "--time", "2024-05-03T09:15", "WP1"},
         3,
         1,
         false,
         0,
         local,
         "My notes"},
        {"the time defaults to now; a found record logged again stays found",
         {"--note", "--text", "Back again", "GC200"},
         1,
         1,
         true,
         0,
         0,
         "Back again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The run's time is bracketed, so a log time defaulting to now can be checked as lying
        // between before and after.
        const Timestamp before = CurrentTimestamp();
        const Result r = Run(QStringList{"log"} + c.args);
        const Timestamp after = CurrentTimestamp();
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        const CCacheRecord record = Stored(c.index);
        EXPECT_EQ(record.log_type, c.logType);
        EXPECT_EQ((record.flags & kFlagFound) != 0, c.found);
        EXPECT_EQ(record.cid, c.cid);
        if (c.end != 0) {
            EXPECT_EQ(record.log_end, c.end);
        } else {
            EXPECT_GE(record.log_end, before);
            EXPECT_LE(record.log_end, after);
        }
        EXPECT_EQ(record.log_notes, QString::fromUtf8(c.notes));
    }
    // The settings the tool turned off for the run stay as stored.
    EXPECT_EQ(ReadFile(QStringLiteral("Quarrybook.ini")), settings);

    // A log of type None asks before it clears; the console answers No unless --yes.
    const Result no = Run({"log", "--none", "GC300"});
    // The console answers No to the clearing question, so the command fails with 1 and GC300 keeps
    // the "TFTC" notes from the first case.
    EXPECT_EQ(no.code, 1);
    EXPECT_TRUE(no.err.contains(QStringLiteral("was not cleared (answer Yes with --yes)")));
    EXPECT_EQ(Stored(2).log_notes, QStringLiteral("TFTC"));
    EXPECT_EQ(Run({"log", "--none", "--yes", "GC300"}).code, 0);
    const CCacheRecord cleared = Stored(2);
    // With --yes the log is fully cleared: type 0, empty notes and end time 0.
    EXPECT_EQ(cleared.log_type, 0);
    EXPECT_EQ(cleared.log_notes, QString());
    EXPECT_EQ(cleared.log_end, 0u);

    struct Refusal {
        QStringList args;
        int code;
        const char* err;
    };
    // Each refusal targets GC100 or a missing record or database. The argument errors exit with 2
    // and the missing data with 1.
    const Refusal refusals[] = {
        {{"GC100"}, 2, "one of --found, --not-found, --note and --none is needed"},
        {{"--found", "--note", "GC100"}, 2, "--found and --note exclude each other"},
        {{"--found", "--time", "yesterday", "GC100"}, 2, "--time needs an ISO 8601"},
        {{"--none", "--text", "x", "GC100"}, 2, "it takes no --text or --time"},
        {{"--found", "GC999"}, 1, "no record \"GC999\" in the database \"Walks\""},
        {{"--found", "--db", "Nope", "GC100"}, 1, "Database \"Nope\" does not exist"},
    };
    for (const Refusal& c : refusals) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Result r = Run(QStringList{"log"} + c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.err))) << r.err.toStdString();
    }
    // GC100 still holds the not-found log (3) from the second case, so none of the refused runs
    // changed it.
    EXPECT_EQ(Stored(0).log_type, 3);
}

TEST_F(CliLogCommandsTest, FieldNotesHoldTheTimedLogsOfRecordsWithCoordinates) {
#ifndef QB_FIELDNOTES_EXPORT_PLUGIN
    GTEST_SKIP() << "the field notes export plug-in is not built";
#else
    MakeWalksDb();
    // The stored view shows found records only and is sorted ascending. The JSON "logged" count of
    // 4 below shows that fieldnotes does not apply that filter.
    WriteFile(QStringLiteral("Quarrybook.ini"),
              "[Config]\nDatabase=Walks\n[ListView]\nSortColumn=7\nSortAscend=1\nFoundOnly=1\n");
    // GC100 and WP1 get timed logs; GC200's log has no time, GC300 has no coordinates.
    ASSERT_EQ(
        Run({"log", "--found", "--text", "Nice \"spot\"", "--time", "2024-05-01T12:30Z", "GC100"})
            .code,
        0);
    ASSERT_EQ(
        Run({"log", "--note", "--text", "Road closed", "--time", "2024-05-02T07:05Z", "WP1"}).code,
        0);
    const Result r = Run({"fieldnotes", "--json", Path(QStringLiteral("visits.txt"))});
    EXPECT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject summary = ParseJson(r.out);
    EXPECT_EQ(summary.value(QStringLiteral("database")).toString(), QStringLiteral("Walks"));
    EXPECT_EQ(summary.value(QStringLiteral("plugin")).toString(),
              QStringLiteral("Field Notes Export"));
    EXPECT_EQ(summary.value(QStringLiteral("file")).toString(), Path(QStringLiteral("visits.txt")));
    // Every record has a log now; the stored "found only" filter does not apply.
    EXPECT_EQ(summary.value(QStringLiteral("logged")).toInt(), 4);
    // Of the 4 logged records, GC300 is not handed over because it has no coordinates, which
    // leaves 3. Of those, GC200 is not written because its log has no time, which leaves 2.
    EXPECT_EQ(summary.value(QStringLiteral("handedOver")).toInt(), 3);
    EXPECT_EQ(summary.value(QStringLiteral("written")).toInt(), 2);
    EXPECT_TRUE(r.err.contains(QStringLiteral("1 logs without a start or end time were left out")))
        << r.err.toStdString();

    const QByteArray bytes = ReadFile(QStringLiteral("visits.txt"));
    // The file starts with the UTF-16 little-endian byte order mark FF FE, so the text is decoded
    // from offset 2.
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    QStringDecoder decoder(QStringDecoder::Utf16LE);
    const QString text = decoder.decode(bytes.mid(2));
    // Lines end in CRLF and the text is double-quoted; the double quotes in "Nice \"spot\"" become
    // single quotes.
    EXPECT_EQ(text, QStringLiteral("GC100,2024-05-01T12:30Z,Found it,\"Nice 'spot'\"\r\n"
                                   "WP1,2024-05-02T07:05Z,Write note,\"Road closed\"\r\n"));

    // A file that cannot be written, and a view without a logged record.
    const Result unwritable =
        Run({"fieldnotes", Path(QStringLiteral("no/such/folder/visits.txt"))});
    // An unwritable target folder is a data failure and exits with 1.
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains(QStringLiteral("cannot be written")))
        << unwritable.err.toStdString();
    ASSERT_EQ(Run({"create", "--db", "Empty"}).code, 0);
    // A database with no logged record writes nothing and also exits with 1.
    const Result none = Run({"fieldnotes", "--db", "Empty", Path(QStringLiteral("e.txt"))});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QStringLiteral("no field notes were written")))
        << none.err.toStdString();
#endif
}

TEST_F(CliLogCommandsTest, BugsListTheInventory) {
    // A bug grabbed more than 10 days ago counts as overdue.
    WriteFile(QStringLiteral("Quarrybook.ini"), "[Config]\nBugMaxDays=10\n");
    const Timestamp longAgo =
        CurrentTimestamp() - Timestamp(20) * 24 * 3600 * 10'000'000; // 20 days back
    {
        CBugInventory inventory;
        ASSERT_TRUE(inventory.Open(Home() + u'/'));
        CBugRecord late;
        late.tb_num = QStringLiteral("TB2");
        late.name = QStringLiteral("Slow\tSnail");
        late.serial = QStringLiteral("S-2");
        ASSERT_TRUE(inventory.SaveBug(late));
        // The first save fills in the bug. Saving again with the earlier insert_ts stores the
        // back-dated grab time that the overdue checks below rely on.
        late.insert_ts = longAgo;
        ASSERT_TRUE(inventory.SaveBug(late));
        CBugRecord fresh;
        fresh.tb_num = QStringLiteral("TB1");
        fresh.name = QStringLiteral("Kite");
        fresh.url = QStringLiteral("https://example.org/tb1");
        ASSERT_TRUE(inventory.SaveBug(fresh));
    }
    const Result text = Run({"bugs"});
    EXPECT_EQ(text.code, 0) << text.err.toStdString();
    const QStringList lines = text.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << text.out.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Ref #\tName\tSerial #\tGrabbed\tOverdue"));
    // TB1 has no serial, and its line ends in a tab because it is not overdue and that cell is
    // empty.
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("TB1\tKite\t\t"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[1].endsWith(u'\t'));
    // In text output the tab in "Slow\tSnail" becomes a space. The grab time is printed as local
    // time with its UTC offset in ISO form, and "overdue" because 20 days exceeds 10.
    EXPECT_EQ(lines[2], QStringLiteral("TB2\tSlow Snail\tS-2\t") +
                            TimestampToLocal(longAgo)
                                .toOffsetFromUtc(TimestampToLocal(longAgo).offsetFromUtc())
                                .toString(Qt::ISODate) +
                            QStringLiteral("\toverdue"));

    const QJsonObject json = ParseJson(Run({"bugs", "--json"}).out);
    EXPECT_EQ(json.value(QStringLiteral("count")).toInt(), 2);
    const QJsonArray bugs = json.value(QStringLiteral("bugs")).toArray();
    ASSERT_EQ(bugs.size(), 2);
    const QJsonObject first = bugs[0].toObject();
    EXPECT_EQ(first.value(QStringLiteral("ref")).toString(), QStringLiteral("TB1"));
    EXPECT_EQ(first.value(QStringLiteral("url")).toString(),
              QStringLiteral("https://example.org/tb1"));
    EXPECT_FALSE(first.value(QStringLiteral("overdue")).toBool());
    const QJsonObject second = bugs[1].toObject();
    // JSON keeps the tab in the name, unlike the text output.
    EXPECT_EQ(second.value(QStringLiteral("name")).toString(), QStringLiteral("Slow\tSnail"));
    EXPECT_TRUE(second.value(QStringLiteral("overdue")).toBool());
    // The JSON grab time has whole seconds, so it equals longAgo with its sub-second ticks dropped
    // (longAgo % 10,000,000).
    EXPECT_EQ(DateTimeToTimestamp(QDateTime::fromString(
                  second.value(QStringLiteral("grabbed")).toString(), Qt::ISODate)),
              longAgo - longAgo % 10'000'000);
}

TEST_F(CliLogCommandsTest, JsonOfListShowAndLog) {
    MakeWalksDb();
    const QJsonObject list = ParseJson(
        Run({"list", "--db", "Walks", "--json", "--columns", "HGE", "--category", "Hikes"}).out);
    EXPECT_EQ(list.value(QStringLiteral("database")).toString(), QStringLiteral("Walks"));
    EXPECT_EQ(list.value(QStringLiteral("category")).toString(), QStringLiteral("Hikes"));
    const QJsonArray columns = list.value(QStringLiteral("columns")).toArray();
    ASSERT_EQ(columns.size(), 3);
    EXPECT_EQ(columns[2].toObject().value(QStringLiteral("key")).toString(),
              QStringLiteral("found"));
    EXPECT_EQ(columns[2].toObject().value(QStringLiteral("title")).toString(),
              QStringLiteral("Found"));
    const QJsonArray records = list.value(QStringLiteral("records")).toArray();
    ASSERT_EQ(records.size(), 1);
    // GC100's found column carries "owned", the same word the text list prints.
    EXPECT_EQ(records[0].toObject(),
              (QJsonObject{{QStringLiteral("id"), qint64(walksIds[0])},
                           {QStringLiteral("wpt"), QStringLiteral("GC100")},
                           {QStringLiteral("name"), QStringLiteral("Alpha")},
                           {QStringLiteral("found"), QStringLiteral("owned")}}));

    // A name with a tab keeps it in JSON.
    const QJsonObject show =
        ParseJson(Run({"show", "--db", "Walks", "--json", "--page", "hints", "GC300"}).out);
    EXPECT_EQ(show.value(QStringLiteral("name")).toString(), QStringLiteral("Gamma\tx"));
    EXPECT_EQ(show.value(QStringLiteral("id")).toInteger(), qint64(walksIds[2]));
    EXPECT_EQ(show.value(QStringLiteral("page")).toString(), QStringLiteral("hints"));
    // The JSON html value is exactly the page that plain show prints.
    EXPECT_EQ(show.value(QStringLiteral("html")).toString(),
              Run({"show", "--db", "Walks", "--page", "hints", "GC300"}).out);

    const QJsonObject log = ParseJson(
        Run({"log", "--db", "Walks", "--json", "--found", "--time", "2024-05-01T12:30:00Z", "WP1"})
            .out);
    EXPECT_EQ(log.value(QStringLiteral("wpt")).toString(), QStringLiteral("WP1"));
    EXPECT_EQ(log.value(QStringLiteral("logType")).toString(), QStringLiteral("found"));
    // logTypeCode 2 is the stored value for a find, matching log_type in the log test.
    EXPECT_EQ(log.value(QStringLiteral("logTypeCode")).toInt(), 2);
    EXPECT_TRUE(log.value(QStringLiteral("found")).toBool());
    // No settings file is written in this test, so WP1 stays Unfiled. Without --text, the existing
    // notes are kept, and no start time is stored.
    EXPECT_EQ(log.value(QStringLiteral("category")).toString(), QStringLiteral("Unfiled"));
    EXPECT_EQ(log.value(QStringLiteral("start")).toString(), QString());
    EXPECT_EQ(DateTimeToTimestamp(
                  QDateTime::fromString(log.value(QStringLiteral("end")).toString(), Qt::ISODate)),
              Utc("2024-05-01T12:30:00Z"));
    EXPECT_EQ(log.value(QStringLiteral("notes")).toString(), QStringLiteral("My notes"));
}
