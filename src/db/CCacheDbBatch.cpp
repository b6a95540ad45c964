// Write units and write batches of CCacheDb.
//
// Every write operation runs inside a savepoint within a transaction that is begun with
// "begin immediate": the write lock is taken before the operation reads anything. So the
// library's busy wait applies to it (a transaction that has read and then asks for the write lock
// while another connection holds it is refused at once, without waiting), and what the operation
// reads (such as the lookup of a merge) cannot change under it before its writes are kept.
//
// Outside a batch the transaction holds the one operation and is committed when it ends. Inside a
// batch the operations' savepoints nest in the batch's transaction: a failing operation is undone
// alone, and the transaction is committed between operations after kBatchOperations of them or
// kBatchMilliseconds, and when the outermost batch ends. A commit that fails undoes the batch's
// transaction at once; the batch's later operations then commit one by one, so that none of them
// reports as done what is not on the disk.
#include "db/CCacheDb.h"
#include "db/CWriteBatch.h"
#include "util/CClock.h"
#include "util/TextHelpers.h"

#include <sqlite3.h>

namespace {

constexpr int kBatchOperations = 500;
constexpr qint64 kBatchMilliseconds = 1000;

} // namespace

bool CCacheDb::BeginOperation() {
    if (!m_db)
        return false;
    bool began = false;
    if (m_operationDepth == 0 && sqlite3_get_autocommit(m_db)) {
        if (!ExecuteKept(m_beginImmediate, "begin immediate"))
            return false;
        began = true;
        if (m_batchDepth > 0 && !m_batchLost) {
            m_inBatchTransaction = true;
            m_batchOperations = 0;
            m_batchStartMs = CClock::Get().NowMs();
        } else {
            m_inOperationTransaction = true;
        }
    }
    if (!ExecuteKept(m_savepoint, "savepoint op")) {
        if (began) {
            ExecuteUtf8("rollback", false);
            m_inBatchTransaction = false;
            m_inOperationTransaction = false;
        }
        return false;
    }
    ++m_operationDepth;
    return true;
}

bool CCacheDb::EndOperation(bool ok) {
    --m_operationDepth;
    const bool outermost = m_operationDepth == 0;

    if (sqlite3_get_autocommit(m_db)) {
        // The library ended the transaction itself after a severe error: everything since the
        // last commit is gone, including this operation.
        m_operationDepth = 0;
        if (m_inBatchTransaction)
            m_batchLost = true;
        m_inBatchTransaction = false;
        m_inOperationTransaction = false;
        DropAfterCommit();
        return false;
    }

    if (ok) {
        ok = ExecuteKept(m_release, "release op");
    } else {
        ExecuteKept(m_rollbackTo, "rollback to op", false);
        ExecuteKept(m_release, "release op", false);
    }

    if (outermost) {
        if (m_inBatchTransaction) {
            ++m_batchOperations;
            // When that commit fails this operation was undone with the others: it fails.
            if (m_batchOperations >= kBatchOperations ||
                CClock::Get().NowMs() - m_batchStartMs >= kBatchMilliseconds)
                ok = CommitBatch() && ok;
        } else if (m_inOperationTransaction) {
            // The operation's own transaction: the commit may fail (locked, full), and then the
            // operation is undone and fails.
            m_inOperationTransaction = false;
            if (ok)
                ok = ExecuteKept(m_commit, "commit");
            if (!ok && !sqlite3_get_autocommit(m_db))
                ExecuteUtf8("rollback", false);
            if (ok)
                RunAfterCommit();
            else
                DropAfterCommit();
        } else if (ok) {
            // Inside a transaction of the caller's own: kept when the caller commits it.
            RunAfterCommit();
        } else {
            DropAfterCommit();
        }
    }
    return ok;
}

bool CCacheDb::ExecuteKept(CDbStatement& kept, const char* sql, bool report) {
    if (!m_db)
        return false;
    if (!kept.IsValid()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v2(m_db, sql, -1, &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            return report ? ReportDbError(FromUtf8(sqlite3_errmsg(m_db))) : false;
        }
        kept.Adopt(prepared);
    }
    // Next resets the statement at the end of its (no) rows, so it never stays active.
    kept.Reset();
    if (kept.Next() != CDbStatement::Step::Error)
        return true;
    return report ? ReportDbError(FromUtf8(sqlite3_errmsg(m_db))) : false;
}

void CCacheDb::FinalizeKept() {
    m_beginImmediate.Finalize();
    m_commit.Finalize();
    m_savepoint.Finalize();
    m_release.Finalize();
    m_rollbackTo.Finalize();
    for (CDbStatement& kept : m_kept)
        kept.Finalize();
}

void CCacheDb::BeginBatch() {
    if (m_batchDepth++ == 0)
        m_batchLost = false;
}

bool CCacheDb::EndBatch() {
    if (m_batchDepth <= 0 || --m_batchDepth > 0)
        return true;
    const bool committed = CommitBatch();
    const bool whole = committed && !m_batchLost;
    m_batchLost = false;
    return whole;
}

bool CCacheDb::CommitBatch() {
    if (!m_inBatchTransaction || !m_db)
        return true;
    m_inBatchTransaction = false;
    if (ExecuteKept(m_commit, "commit")) {
        RunAfterCommit();
        return true;
    }
    // The error has been shown. What the batch did since its last commit is undone now rather
    // than carried on in a transaction that grows and is tried again: a full disk stays full, a
    // lock may be held for long, and every later operation would be reported as done while only
    // waiting to be lost with the rest. The batch's owner learns of it when the batch ends; until
    // then its operations commit one by one (BeginOperation).
    if (!sqlite3_get_autocommit(m_db))
        ExecuteUtf8("rollback", false);
    m_batchLost = true;
    DropAfterCommit();
    return false;
}

CWriteBatch::CWriteBatch(CCacheDb& db) : m_db(db) {
    m_db.BeginBatch();
}

CWriteBatch::~CWriteBatch() {
    Commit();
}

bool CWriteBatch::Commit() {
    if (m_ended)
        return m_committed;
    m_ended = true;
    m_committed = m_db.EndBatch();
    return m_committed;
}
