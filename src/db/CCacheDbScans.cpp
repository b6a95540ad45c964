// The record list cursor and the travel bugs listed for a cache.

#include "db/CCacheDb.h"

#include "db/COperationScope.h"
#include "db/CSummarySink.h"
#include "db/CWaypointBug.h"
#include "db/ExtraFields.h"
#include "util/CUserInterface.h"
#include "util/TextHelpers.h"

#include <sqlite3.h>

#include <cstring>

namespace {

// These separate the bug list that ReplaceBugsOf takes: the first splits it into entries, the
// second splits each entry into its fields.
const QChar kBugEntrySeparator = QChar(0x0001);
const QChar kBugFieldSeparator = QChar(0x0002);

} // namespace

// Summary and bug scans share m_scan. After EndScan the column list is empty, and that list tells
// NextSummary and NextBug which scan is running, so each Begin call starts here.
void CCacheDb::EndScan() {
    m_scan.Finalize();
    m_scanColumns.clear();
}

bool CCacheDb::ScanStepFailed() {
    // m_scanFailed is set before the report, so a caller whose scan stopped can tell an error from
    // the end of the rows. The result is whatever ReportDbError returns.
    m_scanFailed = true;
    return ReportDbError(FromUtf8(sqlite3_errmsg(m_db)));
}

bool CCacheDb::BeginSummaryScan() {
    EndScan();
    m_scanFailed = false;
    if (!Execute(QStringLiteral("select id, cid, log_type, flags, lat, lon, log_end, name, rtype, "
                                "wpt, diff, terr, owner, cont from t_main"),
                 m_scan))
        return false;
    // The names are read once per scan, not for every row. A non-empty list also marks m_scan as a
    // summary scan, which NextBug refuses.
    for (int c = 0; c < m_scan.ColumnCount(); ++c)
        m_scanColumns.append(QString::fromLatin1(m_scan.ColumnName(c)));
    // One lookup statement serves every row; it is re-bound to each record id.
    if (!m_extraLookup.IsValid() &&
        !Execute(QStringLiteral("select info from t_extra where id=?"), m_extraLookup)) {
        // If the lookup cannot be prepared, the scan ends, so NextSummary returns false instead of
        // listing rows without their extra fields.
        EndScan();
        return false;
    }
    return true;
}

bool CCacheDb::NextSummary(CSummarySink& sink) {
    // This is also false during a bug scan, because that scan leaves the column list empty.
    if (!m_scan.IsValid() || m_scanColumns.isEmpty())
        return false;
    switch (m_scan.Next()) {
    case CDbStatement::Step::Row:
        break;
    case CDbStatement::Step::Done:
        return false;
    case CDbStatement::Step::Error:
        return ScanStepFailed();
    }
    qint64 id = 0;
    // The id is found by column name and stays 0 when no column is named "id".
    for (int c = 0; c < m_scanColumns.size(); ++c) {
        if (m_scanColumns[c] == QLatin1String("id"))
            id = m_scan.Int64(c);
    }
    // A sink that does not take the row itself receives every column as text, under the column's
    // name.
    if (!sink.TakeRow(m_scan)) {
        for (int c = 0; c < m_scanColumns.size(); ++c)
            sink.SetColumn(m_scanColumns[c], m_scan.Text(c));
    }
    if (!m_extraLookup.BindInt64(1, id))
        return ScanStepFailed();
    const CDbStatement::Step extra = m_extraLookup.Next();
    // Done means the record has no t_extra row. The record still counts as read, just without
    // extra fields.
    if (extra == CDbStatement::Step::Row) {
        ForEachExtraField(m_extraLookup.Text(0), [&](const QString& key, const QString& value) {
            sink.SetExtraField(key, value);
        });
    }
    m_extraLookup.Reset(); // holds no lock between rows
    // A record whose extra fields cannot be read would show without them: that ends the scan
    // as a failure too.
    return extra == CDbStatement::Step::Error ? ScanStepFailed() : true;
}

bool CCacheDb::BeginBugScan(quint32 recordId) {
    EndScan();
    m_scanFailed = false;
    return Execute(QStringLiteral("select id,name from t_bugs where wpt_id=?"), m_scan) &&
           m_scan.BindInt64(1, recordId);
}

bool CCacheDb::NextBug(CWaypointBug& bug) {
    // The bug is reset before any check, so a false result always leaves it empty.
    bug.Reset();
    // A non-empty column list means a summary scan holds m_scan, so it is not read as bugs.
    if (!m_scan.IsValid() || !m_scanColumns.isEmpty())
        return false;
    switch (m_scan.Next()) {
    case CDbStatement::Step::Row:
        break;
    case CDbStatement::Step::Done:
        return false;
    case CDbStatement::Step::Error:
        return ScanStepFailed();
    }
    for (int c = 0; c < m_scan.ColumnCount(); ++c) {
        if (std::strcmp(m_scan.ColumnName(c), "id") == 0)
            bug.id = quint32(m_scan.Int64(c));
        else if (std::strcmp(m_scan.ColumnName(c), "name") == 0)
            bug.name = m_scan.Text(c);
    }
    return true;
}

bool CCacheDb::LoadBug(quint32 bugId, CWaypointBug& bug) {
    bug.Reset();
    CDbStatement* stmt = Kept(Sql::SelectBug);
    // A failed step is not reset here; Kept resets the statement the next time it is fetched.
    if (!stmt || !stmt->BindInt64(1, bugId) || stmt->Next() != CDbStatement::Step::Row)
        return false;
    CDbStatement& row = *stmt;
    const std::pair<const char*, QString CWaypointBug::*> texts[] = {
        {"name", &CWaypointBug::name},       {"tb_num", &CWaypointBug::tb_num},
        {"serial", &CWaypointBug::serial},   {"url", &CWaypointBug::url},
        {"mission", &CWaypointBug::mission},
    };
    for (int c = 0; c < row.ColumnCount(); ++c) {
        const char* name = row.ColumnName(c);
        if (std::strcmp(name, "id") == 0)
            bug.id = quint32(row.Int64(c));
        else if (std::strcmp(name, "wpt_id") == 0)
            bug.wpt_id = quint32(row.Int64(c));
        for (const auto& [column, field] : texts) {
            if (std::strcmp(name, column) == 0)
                bug.*field = row.Text(c);
        }
    }
    row.Reset();
    return true;
}

bool CCacheDb::SaveBug(CWaypointBug& bug, bool quiet) {
    // A bug with no record id is refused before any operation begins, and no error is reported.
    if (bug.wpt_id == 0)
        return false;
    CWaitCursor wait(!quiet);
    const quint32 oldId = bug.id;
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    CDbStatement* stmt = Kept(oldId != 0 ? Sql::UpdateBug : Sql::InsertBug);
    bool ok = stmt && stmt->BindInt64(1, bug.wpt_id) && stmt->BindText(2, bug.tb_num) &&
              stmt->BindText(3, bug.name) && stmt->BindText(4, bug.serial) &&
              stmt->BindText(5, bug.url) && stmt->BindText(6, bug.mission) &&
              (oldId == 0 || stmt->BindInt64(7, oldId));
    // Bind failures are reported here because RunKept reports only a failed step. A null stmt was
    // already reported by Kept if preparing it failed.
    if (stmt && !ok)
        ReportDbError(FromUtf8(sqlite3_errmsg(m_db)));
    ok = ok && RunKept(*stmt);
    // A new bug takes its row id: for example id 0 becomes 57 after the insert, and goes back to 0
    // if Finish then fails.
    if (ok && bug.id == 0)
        bug.id = quint32(sqlite3_last_insert_rowid(m_db));
    if (!op.Finish(ok)) {
        bug.id = oldId; // the inserted row was undone
        return false;
    }
    return true;
}

bool CCacheDb::DeleteBug(quint32 bugId, bool quiet) {
    return DeleteBugRows(Sql::DeleteBug, bugId, quiet);
}

bool CCacheDb::DeleteBugsOf(quint32 recordId, bool quiet) {
    return DeleteBugRows(Sql::DeleteBugsOf, recordId, quiet);
}

bool CCacheDb::DeleteBugRows(Sql sql, quint32 id, bool quiet) {
    CWaitCursor wait(!quiet);
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    CDbStatement* stmt = Kept(sql);
    return op.Finish(stmt && stmt->BindInt64(1, id) && RunKept(*stmt));
}

int CCacheDb::CountBugsOf(quint32 recordId) {
    CDbStatement* stmt = Kept(Sql::CountBugsOf);
    // Any failure returns 0, the same value as a record with no bugs, so RefreshBugFlag then
    // clears kFlagBugs.
    if (!stmt || !stmt->BindInt64(1, recordId) || stmt->Next() != CDbStatement::Step::Row)
        return 0;
    const int count = int(stmt->Int64(0));
    stmt->Reset();
    return count;
}

bool CCacheDb::ReplaceBugsOf(quint32 recordId, const QString& bugList) {
    COperationScope op(*this);
    if (!op.Begin())
        return false;
    // DeleteBugsOf and each SaveBug open their own scopes while this one is open, and run quietly
    // with no wait cursor.
    if (!DeleteBugsOf(recordId, true))
        return op.Finish(false);
    QStringList entries;
    SplitText(bugList, entries, kBugEntrySeparator, true);
    QStringList fields;
    // Entries are saved from last to first, so the last entry in the list is inserted first.
    for (auto entry = entries.crbegin(); entry != entries.crend(); ++entry) {
        SplitText(*entry, fields, kBugFieldSeparator, true);
        // An entry needs at least a number and a name; a third field, if present, becomes the url.
        if (fields.size() < 2)
            continue;
        CWaypointBug bug;
        bug.wpt_id = recordId;
        bug.tb_num = fields[0];
        bug.name = fields[1];
        if (fields.size() > 2)
            bug.url = fields[2];
        // The first failing save ends the operation with Finish(false), and the entries after it
        // are not saved.
        if (!SaveBug(bug, true))
            return op.Finish(false);
    }
    return op.Finish(true);
}
