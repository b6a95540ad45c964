// Records of CCacheDb: loading, saving, deleting and the small queries on t_main.

#include "db/CCacheDb.h"

#include "db/CCacheRecord.h"
#include "db/COperationScope.h"
#include "db/ExtraFields.h"
#include "util/CUserInterface.h"
#include "util/CVoiceNotes.h"
#include "util/TextHelpers.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// A coordinate as the text of six decimals; the column's REAL affinity makes it a number.
bool BindCoordinate(CDbStatement& stmt, int index, double degrees) {
    const QByteArray text = QByteArray::number(degrees, 'f', 6);
    return stmt.BindAscii(index, text.constData(), int(text.size()));
}

// NULL for 0, otherwise the 16 upper-case hex digits, high 32 bits first.
bool BindTimestamp(CDbStatement& stmt, int index, Timestamp ts) {
    if (ts == 0)
        return stmt.BindNull(index);
    const QByteArray text = TimestampHex(ts).toLatin1();
    return stmt.BindAscii(index, text.constData(), int(text.size()));
}

// The text columns of t_main and their record fields.
struct TextColumn {
    const char* column;
    QString CCacheRecord::*field;
};
const TextColumn kTextColumns[] = {
    {"name", &CCacheRecord::name},
    {"rtype", &CCacheRecord::rtype},
    {"wpt", &CCacheRecord::wpt},
    {"diff", &CCacheRecord::diff},
    {"terr", &CCacheRecord::terr},
    {"owner", &CCacheRecord::owner},
    {"cont", &CCacheRecord::cont},
    {"descr", &CCacheRecord::descr},
    {"hints", &CCacheRecord::hints},
    {"past_log", &CCacheRecord::past_log},
    {"url", &CCacheRecord::url},
    {"img_urls", &CCacheRecord::img_urls},
    {"log_notes", &CCacheRecord::log_notes},
};

void StoreColumn(CCacheRecord& record, const CDbStatement& row, int c) {
    const char* name = row.ColumnName(c);
    for (const TextColumn& text : kTextColumns) {
        if (std::strcmp(name, text.column) == 0) {
            record.*text.field = row.Text(c);
            return;
        }
    }
    if (std::strcmp(name, "id") == 0)
        record.id = quint32(row.Int64(c));
    else if (std::strcmp(name, "cid") == 0)
        record.cid = quint16(row.Int64(c));
    else if (std::strcmp(name, "flags") == 0)
        record.flags = quint32(row.Int64(c));
    else if (std::strcmp(name, "log_type") == 0)
        record.log_type = int(row.Int64(c));
    else if (std::strcmp(name, "lat") == 0)
        record.lat = row.Double(c);
    else if (std::strcmp(name, "lon") == 0)
        record.lon = row.Double(c);
    else if (std::strcmp(name, "log_start") == 0)
        record.log_start = ParseTimestamp(row.Text(c));
    else if (std::strcmp(name, "log_end") == 0)
        record.log_end = ParseTimestamp(row.Text(c));
}

// Removes the characters that would break the record page's link markup.
QString LinkSafe(QString text) {
    text.remove(QLatin1Char('>'));
    text.remove(QLatin1Char('<'));
    text.remove(QLatin1Char('&'));
    text.remove(QLatin1Char('"'));
    return text;
}

} // namespace

void SetExtraField(CCacheRecord& record, const QString& key, const QString& value) {
    if (key == QLatin1String("custom1"))
        record.custom1 = value;
    else if (key == QLatin1String("custom2"))
        record.custom2 = value;
    else if (key == QLatin1String("custom3"))
        record.custom3 = value;
    else if (key == QLatin1String("find_rat"))
        record.find_rat = value;
}

QString BuildExtraFields(CCacheRecord& record) {
    const std::pair<const char*, QString*> items[] = {
        {"custom1", &record.custom1},
        {"custom2", &record.custom2},
        {"custom3", &record.custom3},
        {"find_rat", &record.find_rat},
    };
    QString info;
    for (const auto& [key, value] : items) {
        value->remove(kExtraItemEnd);
        if (!value->isEmpty())
            info += QLatin1String(key) + kExtraKeySeparator + *value + kExtraItemEnd;
    }
    return info;
}

bool CCacheDb::LoadRecord(quint32 id, CCacheRecord& record) {
    InitRecord(record, kRecordVersion, false);
    record.cid = 0;
    record.id = 0;
    CDbStatement* row = Kept(Sql::SelectRecord);
    return row && row->BindInt64(1, id) && ReadRecordRow(*row, record, RecordPart::Whole);
}

bool CCacheDb::LoadRecordByWaypoint(const QString& wpt, CCacheRecord& record, RecordPart part) {
    InitRecord(record, kRecordVersion, false);
    record.cid = 0;
    record.id = 0;
    CDbStatement* row =
        Kept(part == RecordPart::Whole ? Sql::SelectRecordByWpt : Sql::SelectMergeKeptByWpt);
    return row && row->BindText(1, wpt) && ReadRecordRow(*row, record, part);
}

bool CCacheDb::ReadRecordRow(CDbStatement& row, CCacheRecord& record, RecordPart part) {
    if (row.Next() != CDbStatement::Step::Row)
        return false;
    for (int c = 0; c < row.ColumnCount(); ++c)
        StoreColumn(record, row, c);
    // Only the first row counts (the lowest id of a waypoint ID stored twice); the statement
    // must not stay open on the file.
    row.Reset();
    if (record.cont.isEmpty())
        record.cont = kDefaultContainer;
    if (part != RecordPart::Whole)
        return true;
    CDbStatement* extra = Kept(Sql::SelectExtra);
    return extra && extra->BindInt64(1, record.id) && ReadExtraFields(*extra, record);
}

bool CCacheDb::ReadExtraFields(CDbStatement& stmt, CCacheRecord& record) {
    switch (stmt.Next()) {
    case CDbStatement::Step::Done:
        return true;
    case CDbStatement::Step::Error:
        return false;
    case CDbStatement::Step::Row:
        break;
    }
    ForEachExtraField(stmt.Text(0), [&](const QString& key, const QString& value) {
        SetExtraField(record, key, value);
    });
    stmt.Reset();
    return true;
}

bool CCacheDb::BindRecord(CDbStatement& stmt, const CCacheRecord& record) {
    const QString CCacheRecord::*const texts[] = {
        &CCacheRecord::name,     &CCacheRecord::rtype, &CCacheRecord::wpt,
        &CCacheRecord::diff,     &CCacheRecord::terr,  &CCacheRecord::owner,
        &CCacheRecord::cont,     &CCacheRecord::descr, &CCacheRecord::hints,
        &CCacheRecord::past_log, &CCacheRecord::url,   &CCacheRecord::img_urls,
        &CCacheRecord::log_notes,
    };
    // A coordinate that is not a number has no six-decimal text: such a record cannot be kept.
    if (!std::isfinite(record.lat) || !std::isfinite(record.lon))
        return ReportDbError(QStringLiteral("a coordinate is not a number"));
    bool ok = stmt.BindInt64(1, record.cid) && stmt.BindInt64(2, record.log_type) &&
              stmt.BindInt64(3, record.flags) && BindCoordinate(stmt, 4, record.lat) &&
              BindCoordinate(stmt, 5, record.lon);
    int index = 6;
    for (const auto text : texts)
        ok = ok && stmt.BindText(index++, record.*text);
    ok = ok && BindTimestamp(stmt, 19, record.log_end) && BindTimestamp(stmt, 20, record.log_start);
    return ok || ReportDbError(FromUtf8(sqlite3_errmsg(m_db)));
}

bool CCacheDb::SaveRecord(CCacheRecord& record, bool quiet) {
    if (record.id == 0 && record.wpt.isEmpty())
        record.wpt = NewWaypointId();
    if (record.rtype.isEmpty())
        record.rtype = kDefaultRecordType;
    if (record.cont.isEmpty())
        record.cont = kDefaultContainer;
    const QString extra = BuildExtraFields(record);

    CWaitCursor wait(!quiet);
    const quint32 oldId = record.id;
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    CDbStatement* write = Kept(oldId != 0 ? Sql::UpdateRecord : Sql::InsertRecord);
    bool ok = write && BindRecord(*write, record) &&
              (oldId == 0 || write->BindInt64(21, oldId)) && RunKept(*write);
    if (ok && record.id == 0)
        record.id = quint32(sqlite3_last_insert_rowid(m_db));
    if (ok) {
        CDbStatement* clear = Kept(Sql::DeleteExtra);
        ok = clear && clear->BindInt64(1, record.id) && RunKept(*clear);
    }
    if (ok && !extra.isEmpty()) {
        CDbStatement* insert = Kept(Sql::InsertExtra);
        ok = insert && insert->BindInt64(1, record.id) && insert->BindText(2, extra) &&
             RunKept(*insert);
    }
    if (!op.Finish(ok)) {
        record.id = oldId; // the inserted row was undone
        return false;
    }
    // The database gives out the id of a deleted last record again. A note file left under it
    // (the program ended between a delete's commit and the removal of its note, or a copy to
    // this database was cut off) belongs to no record and must not become the new one's note.
    if (oldId == 0 && CVoiceNotes::HasGlobal())
        CVoiceNotes::Global().DeleteNoteOf(m_name, record.id);
    return true;
}

bool CCacheDb::DeleteRecord(quint32 id, bool quiet) {
    CWaitCursor wait(!quiet);
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    bool ok = DeleteBugsOf(id, quiet);
    for (const Sql sql : {Sql::DeleteRecord, Sql::DeleteExtra}) {
        CDbStatement* stmt = ok ? Kept(sql) : nullptr;
        ok = stmt && stmt->BindInt64(1, id) && RunKept(*stmt);
    }
    if (ok)
        m_notesToDelete.push_back(id);
    return op.Finish(ok);
}

bool CCacheDb::DeleteAllRecords() {
    CWaitCursor wait;
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    // The three tables go together or not at all: the first failing delete has shown the
    // database error, and the records, bugs and extra fields all stay as they were.
    const bool ok = Execute(QStringLiteral("delete from t_main")) &&
                    Execute(QStringLiteral("delete from t_bugs")) &&
                    Execute(QStringLiteral("delete from t_extra"));
    // The voice notes go once the deletes are kept (after the commit).
    if (ok)
        m_deleteAllNotes = true;
    return op.Finish(ok);
}

bool CCacheDb::SetRecordCategory(quint32 id, quint16 cid, bool quiet) {
    return SetRecordNumber(Sql::SetRecordCategory, id, cid, quiet);
}

bool CCacheDb::SetRecordFlags(quint32 id, quint32 flags, bool quiet) {
    return SetRecordNumber(Sql::SetRecordFlags, id, flags, quiet);
}

bool CCacheDb::SetRecordNumber(Sql sql, quint32 id, qint64 value, bool quiet) {
    CWaitCursor wait(!quiet);
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    CDbStatement* stmt = Kept(sql);
    return op.Finish(stmt && stmt->BindInt64(1, value) && stmt->BindInt64(2, id) &&
                     RunKept(*stmt));
}

bool CCacheDb::SingleNumber(const QString& sql, qint64& out) {
    CDbStatement stmt;
    if (!Execute(sql, stmt) || stmt.Next() != CDbStatement::Step::Row)
        return false;
    out = stmt.Int64(0);
    return true;
}

quint32 CCacheDb::FindRecordByWaypoint(const QString& wpt) {
    CDbStatement* stmt = Kept(Sql::SelectIdByWpt);
    if (!stmt || !stmt->BindText(1, wpt) || stmt->Next() != CDbStatement::Step::Row)
        return 0;
    const quint32 id = quint32(stmt->Int64(0));
    stmt->Reset();
    return id;
}

int CCacheDb::CountRecords() {
    qint64 count = 0;
    return SingleNumber(QStringLiteral("select count(id) from t_main"), count) ? int(count) : 0;
}

bool CCacheDb::Compact() {
    CWaitCursor wait;
    // The rebuild cannot run inside a transaction or beside a statement in progress.
    CommitBatch();
    EndScan();
    m_extraLookup.Finalize();
    FinalizeKept();
    return Execute(QStringLiteral("vacuum"));
}

int CCacheDb::RefreshBugFlag(CCacheRecord& record) {
    record.flags &= ~kFlagBugs;
    const int count = CountBugsOf(record.id);
    if (count > 0)
        record.flags |= kFlagBugs;
    return count;
}

bool CCacheDb::GetAdditionalWaypoints(const QString& wpt, QString& out) {
    if (wpt.left(2).toLower() != QLatin1String("gc"))
        return false;
    const QString pattern = QStringLiteral("__") + wpt.mid(2);
    out = QStringLiteral("<a name=\"auxwpt\"></a><b>Additional Waypoints</b>\r\n");
    // The matching records are found in the waypoint index alone (the pattern starts with a
    // wildcard, so the index is read whole, but it is small, while the table holds every
    // description); their waypoint IDs and names are then read by id, in table order, as a scan
    // of the table would list them.
    QStringList ids;
    {
        CDbStatement matches;
        if (Execute(QStringLiteral("select id from t_main where wpt like ?  and wpt<>?"),
                    matches) &&
            matches.BindText(1, pattern) && matches.BindText(2, wpt)) {
            std::vector<qint64> found;
            while (matches.Next() == CDbStatement::Step::Row)
                found.push_back(matches.Int64(0));
            std::sort(found.begin(), found.end());
            for (const qint64 id : found)
                ids.append(QString::number(id));
        }
    }
    bool any = false;
    CDbStatement rows;
    if (!ids.isEmpty() && Execute(QStringLiteral("select wpt,name from t_main where id in (") +
                                      ids.join(QLatin1Char(',')) + QStringLiteral(") order by id"),
                                  rows)) {
        while (rows.Next() == CDbStatement::Step::Row) {
            QString rowWpt, rowName;
            for (int c = 0; c < rows.ColumnCount(); ++c) {
                if (std::strcmp(rows.ColumnName(c), "wpt") == 0)
                    rowWpt = LinkSafe(rows.Text(c));
                else if (std::strcmp(rows.ColumnName(c), "name") == 0)
                    rowName = LinkSafe(rows.Text(c));
            }
            out += QStringLiteral("<a href=\"qbhva:goto-") + rowWpt + QStringLiteral("\">") +
                   rowWpt + QStringLiteral("</a> - ") + rowName + QStringLiteral("\r\n");
            any = true;
        }
    }
    if (!any)
        out.clear();
    return any;
}
