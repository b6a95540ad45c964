// Records are written with bound values; these tests hold them to the bytes that statement texts
// with every value quoted in (the way records used to be written) store for the same records.
//
// The reference writer below builds those texts: numbers and coordinates written out ("%.6f"),
// texts in single quotes with quotes doubled, empty texts and zero times as null, times as 16
// hex digits. Both databases are then compared row by row, value by value: the storage class
// and the exact bytes of each text, the exact bits of each number.

#include "CCliTestHome.h"

#include "db/CCacheDb.h"
#include "db/CCacheRecord.h"
#include "db/CWaypointBug.h"
#include "db/ExtraFields.h"
#include "db/SqlQuote.h"
#include "util/TextHelpers.h"

#include <QDir>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

QString Coord(double degrees) {
    return QString::number(degrees, 'f', 6);
}

// Writes the statement texts the record and bug writers used to build, on the raw connection.
class CTextWriter {
public:
    explicit CTextWriter(sqlite3* db) : m_db(db) {}

    bool SaveRecord(CCacheRecord& record) {
        if (record.rtype.isEmpty())
            record.rtype = kDefaultRecordType;
        if (record.cont.isEmpty())
            record.cont = kDefaultContainer;
        const QString values[] = {
            QuoteText(record.name),      QuoteText(record.rtype),     QuoteText(record.wpt),
            QuoteText(record.diff),      QuoteText(record.terr),      QuoteText(record.owner),
            QuoteText(record.cont),      QuoteText(record.descr),     QuoteText(record.hints),
            QuoteText(record.past_log),  QuoteText(record.url),       QuoteText(record.img_urls),
            QuoteText(record.log_notes), QuoteTimestamp(record.log_end),
            QuoteTimestamp(record.log_start),
        };
        static const char* const kColumns[] = {
            "name",  "rtype",    "wpt", "diff",     "terr",      "owner",   "cont",      "descr",
            "hints", "past_log", "url", "img_urls", "log_notes", "log_end", "log_start",
        };
        QString sql;
        if (record.id != 0) {
            sql = QStringLiteral("update t_main set cid=%1, log_type=%2, flags=%3, lat=%4, lon=%5")
                      .arg(record.cid)
                      .arg(record.log_type)
                      .arg(record.flags)
                      .arg(Coord(record.lat), Coord(record.lon));
            for (int i = 0; i < 15; ++i)
                sql += QStringLiteral(", ") + QLatin1String(kColumns[i]) + QLatin1Char('=') +
                       values[i];
            sql += QStringLiteral(" where id=") + QString::number(record.id);
        } else {
            sql = QStringLiteral("insert into t_main(cid, log_type, flags, lat, lon, name, rtype, "
                                 "wpt, diff, terr, owner, cont, descr, hints, past_log, url, "
                                 "img_urls, log_notes, log_end, log_start) values(%1, %2, %3, %4, "
                                 "%5")
                      .arg(record.cid)
                      .arg(record.log_type)
                      .arg(record.flags)
                      .arg(Coord(record.lat), Coord(record.lon));
            for (const QString& value : values)
                sql += QStringLiteral(", ") + value;
            sql += QLatin1Char(')');
        }
        if (!Exec(sql))
            return false;
        if (record.id == 0)
            record.id = quint32(sqlite3_last_insert_rowid(m_db));
        const QString extra = BuildExtraFields(record);
        const QString id = QString::number(record.id);
        return Exec(QStringLiteral("delete from t_extra where id=") + id) &&
               (extra.isEmpty() || Exec(QStringLiteral("insert into t_extra(id,info) values(") +
                                        id + QLatin1Char(',') + QuoteText(extra) +
                                        QLatin1Char(')')));
    }

    bool InsertBug(const CWaypointBug& bug) {
        return Exec(QStringLiteral("insert into t_bugs(wpt_id,tb_num,name,serial,url,mission) "
                                   "values(%1,%2,%3,%4,%5,%6)")
                        .arg(QString::number(bug.wpt_id), QuoteText(bug.tb_num),
                             QuoteText(bug.name), QuoteText(bug.serial), QuoteText(bug.url),
                             QuoteText(bug.mission)));
    }

private:
    bool Exec(const QString& sql) {
        return sqlite3_exec(m_db, ToUtf8(sql).constData(), nullptr, nullptr, nullptr) ==
               SQLITE_OK;
    }
    sqlite3* m_db;
};

// A raw read-only connection to a database file.
class CRawDb {
public:
    explicit CRawDb(const QString& path) {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE,
                        nullptr);
    }
    ~CRawDb() { sqlite3_close(m_db); }
    CRawDb(const CRawDb&) = delete;
    CRawDb& operator=(const CRawDb&) = delete;
    sqlite3* get() const { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// The first difference between the two files' rows of `table` (ordered by id), or "" when every
// row holds the same values in the same storage classes with the same bytes.
// With `fromColumn` 1 the ids themselves are not compared.
std::string FirstDifference(sqlite3* a, sqlite3* b, const char* table, int* rowCount,
                            int fromColumn = 0) {
    const std::string sql = std::string("select * from ") + table + " order by id";
    sqlite3_stmt* sa = nullptr;
    sqlite3_stmt* sb = nullptr;
    sqlite3_prepare_v2(a, sql.c_str(), -1, &sa, nullptr);
    sqlite3_prepare_v2(b, sql.c_str(), -1, &sb, nullptr);
    std::string difference;
    int rows = 0;
    for (;;) {
        const int ra = sqlite3_step(sa);
        const int rb = sqlite3_step(sb);
        if (ra != rb) {
            difference = std::string(table) + ": the row counts differ after " +
                         std::to_string(rows) + " rows";
            break;
        }
        if (ra != SQLITE_ROW)
            break;
        ++rows;
        for (int c = fromColumn; c < sqlite3_column_count(sa) && difference.empty(); ++c) {
            const int type = sqlite3_column_type(sa, c);
            bool same = type == sqlite3_column_type(sb, c);
            if (same && type == SQLITE_INTEGER) {
                same = sqlite3_column_int64(sa, c) == sqlite3_column_int64(sb, c);
            } else if (same && type == SQLITE_FLOAT) {
                const double da = sqlite3_column_double(sa, c);
                const double db = sqlite3_column_double(sb, c);
                same = std::memcmp(&da, &db, sizeof da) == 0;
            } else if (same && type == SQLITE_TEXT) {
                const int size = sqlite3_column_bytes(sa, c);
                same = size == sqlite3_column_bytes(sb, c) &&
                       std::memcmp(sqlite3_column_text(sa, c), sqlite3_column_text(sb, c),
                                   size_t(size)) == 0;
            }
            if (!same)
                difference = std::string(table) + " id " +
                             std::to_string(sqlite3_column_int64(sa, 0)) + ", column " +
                             sqlite3_column_name(sa, c) + ": " +
                             reinterpret_cast<const char*>(sqlite3_column_text(sa, c)
                                                               ? sqlite3_column_text(sa, c)
                                                               : (const unsigned char*)"NULL") +
                             " (type " + std::to_string(type) + ") against " +
                             reinterpret_cast<const char*>(sqlite3_column_text(sb, c)
                                                               ? sqlite3_column_text(sb, c)
                                                               : (const unsigned char*)"NULL") +
                             " (type " + std::to_string(sqlite3_column_type(sb, c)) + ")";
        }
        if (!difference.empty())
            break;
    }
    sqlite3_finalize(sa);
    sqlite3_finalize(sb);
    if (rowCount)
        *rowCount = rows;
    return difference;
}

void ExpectSameRows(const QString& pathA, const QString& pathB, int minRecords,
                    bool compareBugIds = true) {
    CRawDb a(pathA);
    CRawDb b(pathB);
    int records = 0;
    EXPECT_EQ(FirstDifference(a.get(), b.get(), "t_main", &records), "");
    EXPECT_GE(records, minRecords);
    EXPECT_EQ(FirstDifference(a.get(), b.get(), "t_extra", nullptr), "");
    int bugs = 0;
    EXPECT_EQ(FirstDifference(a.get(), b.get(), "t_bugs", &bugs, compareBugIds ? 0 : 1), "");
    EXPECT_GT(bugs, 0);
}

} // namespace

class StoredBytesTest : public CCliTestHome {
protected:
    QString DbPath(const QString& name) const { return Path(QStringLiteral("DB_Files/") + name); }
};

// The records of real pocket queries, stored by the import (new, then every one merged), hold
// the same bytes as the statement texts store for them.
TEST_F(StoredBytesTest, ImportedRecordsMatchTheQuotedStatementTexts) {
#ifndef QB_GPX_IMPORT_PLUGIN
    GTEST_SKIP() << "the GPX import plug-in is not built";
#else
    ASSERT_EQ(Run({"create", "--db", "Imported"}).code, 0);
    QStringList import = {"import", "--db", "Imported", "--plugin", "GPX Import"};
    for (const QString& file : QDir(QStringLiteral(QB_TEST_GPX_DATA))
                                   .entryList({QStringLiteral("*.gpx")}, QDir::Files, QDir::Name))
        import << QStringLiteral(QB_TEST_GPX_DATA "/") + file;
    for (int pass = 0; pass < 2; ++pass) {
        const Result r = Run(import);
        ASSERT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
    }

    // The reference holds each imported record as the text statements write it, with its bugs.
    CCacheDb imported;
    CCacheDb reference;
    ASSERT_TRUE(imported.Open(DbPath(QStringLiteral("Imported")), QStringLiteral("Imported")));
    ASSERT_TRUE(reference.Open(DbPath(QStringLiteral("Reference")), QStringLiteral("Reference")));
    reference.Close();
    CRawDb raw(DbPath(QStringLiteral("Reference")));
    CTextWriter writer(raw.get());
    const int count = imported.CountRecords();
    ASSERT_GE(count, 14);
    for (quint32 id = 1; id <= quint32(count); ++id) {
        CCacheRecord record;
        ASSERT_TRUE(imported.LoadRecord(id, record)) << id;
        record.id = 0;
        ASSERT_TRUE(writer.SaveRecord(record));
        ASSERT_EQ(record.id, id);
    }
    // Bugs in the order of their ids, as the import inserted them. The merge replaced every
    // bug row, so the imported ones start after the first import's; the ids are not compared.
    std::vector<quint32> bugIds;
    {
        CRawDb importedRaw(DbPath(QStringLiteral("Imported")));
        sqlite3_stmt* ids = nullptr;
        sqlite3_prepare_v2(importedRaw.get(), "select id from t_bugs order by id", -1, &ids,
                           nullptr);
        while (sqlite3_step(ids) == SQLITE_ROW)
            bugIds.push_back(quint32(sqlite3_column_int64(ids, 0)));
        sqlite3_finalize(ids);
    }
    for (const quint32 bugId : bugIds) {
        CWaypointBug bug;
        ASSERT_TRUE(imported.LoadBug(bugId, bug));
        ASSERT_TRUE(writer.InsertBug(bug));
    }
    imported.Close();
    ExpectSameRows(DbPath(QStringLiteral("Imported")), DbPath(QStringLiteral("Reference")), count,
                   false);
#endif
}

// Records that reach the edges of each column, inserted and then updated through both writers.
TEST_F(StoredBytesTest, EdgeValuesMatchTheQuotedStatementTexts) {
    const QString longText = QString(100000, QLatin1Char('x')) + QStringLiteral("'end'");
    struct Case {
        const char* what;
        QString text;
        double lat, lon;
        quint32 flags;
        int logType;
        Timestamp time;
    };
    const double max = std::numeric_limits<double>::max();
    const Case cases[] = {
        {"no coordinates, plain", QStringLiteral("Plain"), 200, 200, 0, 0, 0},
        {"quotes", QStringLiteral("O'Brien's ''cache'' \"x\""), 47.62, -122.35, 1, 1, 1},
        {"blank", QStringLiteral(" "), 0, 0, 0xFFFFFFFFu, -1, ~Timestamp(0)},
        {"umlauts and right-to-left", QString::fromUtf8("Jörg Müller שלום عربي"), -0.0000004,
         0.0000004, 4, 2, 0x01D9A3C2E45F6780ULL},
        {"emoji and a lone surrogate",
         QString::fromUtf8("🙂 ") + QChar(0xD800) + QStringLiteral("x") + QChar(0xDFFF), 0.0078125,
         -0.0078125, 8, 3, 0x7FFFFFFFFFFFFFFFULL},
        {"separators and line ends", QStringLiteral("a\x01") + QChar(2) + QStringLiteral("b\r\nc\t"),
         89.9999995, -179.9999995, 0x80000000u, 0, 12345},
        {"long text", longText, 1e20, -1e-7, 0, 0, 0},
        {"largest coordinate", QStringLiteral("max"), max, -max, 0, 0, 0},
        {"rounding halves", QStringLiteral("half"), 12.3456785, -12.3456775, 0, 0, 0},
    };

    ASSERT_EQ(Run({"create", "--db", "Bound"}).code, 0);
    ASSERT_EQ(Run({"create", "--db", "Reference"}).code, 0);
    CCacheDb bound;
    ASSERT_TRUE(bound.Open(DbPath(QStringLiteral("Bound")), QStringLiteral("Bound")));
    CRawDb raw(DbPath(QStringLiteral("Reference")));
    CTextWriter writer(raw.get());

    auto fill = [](const Case& c, CCacheRecord& record, int pass) {
        const QString text = pass == 0 ? c.text : c.text + QStringLiteral(" changed");
        for (QString* field : {&record.name, &record.wpt, &record.diff, &record.terr,
                               &record.owner, &record.descr, &record.hints, &record.past_log,
                               &record.url, &record.img_urls, &record.log_notes, &record.custom1,
                               &record.custom3, &record.find_rat})
            *field = text;
        record.rtype = pass == 0 ? QString() : text; // empty: filled in with the default
        record.cont = pass == 0 ? text : QString();
        record.custom2.clear();
        record.lat = pass == 0 ? c.lat : c.lon;
        record.lon = pass == 0 ? c.lon : c.lat;
        record.cid = quint16(pass == 0 ? 0 : 65535);
        record.flags = c.flags;
        record.log_type = c.logType;
        record.log_start = c.time;
        record.log_end = pass == 0 ? 0 : c.time;
    };
    std::vector<CCacheRecord> boundRecords(std::size(cases));
    std::vector<CCacheRecord> textRecords(std::size(cases));
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < std::size(cases); ++i) {
            SCOPED_TRACE(cases[i].what);
            fill(cases[i], boundRecords[i], pass);
            fill(cases[i], textRecords[i], pass);
            ASSERT_TRUE(bound.SaveRecord(boundRecords[i], true));
            ASSERT_TRUE(writer.SaveRecord(textRecords[i]));
            EXPECT_EQ(boundRecords[i].id, textRecords[i].id);
        }
        // Bugs with quotes, empty and long fields on the first record.
        CWaypointBug bug;
        bug.wpt_id = boundRecords[0].id;
        bug.tb_num = QStringLiteral("TB'%1").arg(pass);
        bug.name = pass == 0 ? QString() : longText;
        bug.mission = QString::fromUtf8("Reise 🙂");
        ASSERT_TRUE(bound.SaveBug(bug, true));
        ASSERT_TRUE(writer.InsertBug(bug));
    }
    bound.Close();
    ExpectSameRows(DbPath(QStringLiteral("Bound")), DbPath(QStringLiteral("Reference")),
                   int(std::size(cases)));

    // A coordinate that is not a number made the statement text invalid, so such a record was
    // never stored; it still is not, and the database error says why.
    ASSERT_TRUE(bound.Open(DbPath(QStringLiteral("Bound")), QStringLiteral("Bound")));
    CCacheRecord nan;
    nan.wpt = QStringLiteral("NAN1");
    nan.lat = std::nan("");
    EXPECT_FALSE(bound.SaveRecord(nan, true));
    EXPECT_EQ(nan.id, 0u);
    EXPECT_EQ(bound.FindRecordByWaypoint(QStringLiteral("NAN1")), 0u);
}

// Reading a record by its waypoint ID finds what FindRecordByWaypoint and LoadRecord find; the
// part a merge keeps holds the same id, category, flags and user log.
TEST_F(StoredBytesTest, LoadByWaypointMatchesFindAndLoad) {
    ASSERT_EQ(Run({"create", "--db", "Twice"}).code, 0);
    CCacheDb db;
    ASSERT_TRUE(db.Open(DbPath(QStringLiteral("Twice")), QStringLiteral("Twice")));
    // The same waypoint ID twice (a merge was off): the lower id is the one found.
    for (int i = 0; i < 3; ++i) {
        CCacheRecord record;
        record.wpt = i == 1 ? QStringLiteral("GC'1") : QStringLiteral("GC2");
        record.name = QStringLiteral("Name %1").arg(i);
        record.cid = quint16(i + 1);
        record.flags = quint32(0x21 + i);
        record.log_type = 2;
        record.log_start = Timestamp(100 + i);
        record.log_end = Timestamp(200 + i);
        record.log_notes = QStringLiteral("notes %1").arg(i);
        record.custom1 = QStringLiteral("c%1").arg(i);
        ASSERT_TRUE(db.SaveRecord(record, true));
    }
    for (const QString& wpt : {QStringLiteral("GC2"), QStringLiteral("GC'1")}) {
        SCOPED_TRACE(wpt.toStdString());
        const quint32 id = db.FindRecordByWaypoint(wpt);
        ASSERT_NE(id, 0u);
        CCacheRecord loaded, whole, kept;
        ASSERT_TRUE(db.LoadRecord(id, loaded));
        ASSERT_TRUE(db.LoadRecordByWaypoint(wpt, whole));
        ASSERT_TRUE(db.LoadRecordByWaypoint(wpt, kept, CCacheDb::RecordPart::MergeKept));
        EXPECT_EQ(whole.id, id);
        EXPECT_EQ(whole.name, loaded.name);
        EXPECT_EQ(whole.custom1, loaded.custom1);
        EXPECT_EQ(kept.id, id);
        EXPECT_EQ(kept.cid, loaded.cid);
        EXPECT_EQ(kept.flags, loaded.flags);
        EXPECT_EQ(kept.log_type, loaded.log_type);
        EXPECT_EQ(kept.log_start, loaded.log_start);
        EXPECT_EQ(kept.log_end, loaded.log_end);
        EXPECT_EQ(kept.log_notes, loaded.log_notes);
        EXPECT_TRUE(kept.name.isEmpty());
    }
    CCacheRecord none;
    EXPECT_FALSE(db.LoadRecordByWaypoint(QStringLiteral("GC"), none));
    EXPECT_FALSE(db.LoadRecordByWaypoint(QString(), none, CCacheDb::RecordPart::MergeKept));
    EXPECT_EQ(none.id, 0u);
}
