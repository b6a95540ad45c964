// The record and bug statements of CCacheDb, prepared once per connection and kept.
//
// Every value reaches SQLite bound to a `?`: whole numbers as integers, texts as their UTF-8
// bytes (NULL for the empty text), times as their 16 hex digits and coordinates as the text of
// six decimals, which the columns' REAL affinity turns into the same number a literal gives.
// The stored bytes are the same as when the values were quoted into the statement texts, but
// SQLite no longer parses a record's 40 KB of text as SQL for every save.

#include "db/CCacheDb.h"

#include "util/TextHelpers.h"

#include <sqlite3.h>

#include <iterator>

namespace {

const char* const kSql[] = {
    // InsertRecord
    "insert into t_main(cid, log_type, flags, lat, lon, name, rtype, wpt, diff, terr, owner, "
    "cont, descr, hints, past_log, url, img_urls, log_notes, log_end, log_start) "
    "values(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
    "?19, ?20)",
    // UpdateRecord
    "update t_main set cid=?1, log_type=?2, flags=?3, lat=?4, lon=?5, name=?6, rtype=?7, "
    "wpt=?8, diff=?9, terr=?10, owner=?11, cont=?12, descr=?13, hints=?14, past_log=?15, "
    "url=?16, img_urls=?17, log_notes=?18, log_end=?19, log_start=?20 where id=?21",
    // SelectRecord
    "select * from t_main where id=?",
    // SelectRecordByWpt
    "select * from t_main where wpt=?",
    // SelectMergeKeptByWpt: what a merge keeps of the stored record when the incoming one
    // brings every other field.
    "select id, cid, flags, log_type, log_notes, log_end, log_start from t_main where wpt=?",
    // SelectIdByWpt
    "select id from t_main where wpt=?",
    // DeleteRecord
    "delete from t_main where id=?",
    // SetRecordCategory
    "update t_main set cid=? where id=?",
    // SetRecordFlags
    "update t_main set flags=? where id=?",
    // SelectExtra
    "select info from t_extra where id=?",
    // DeleteExtra
    "delete from t_extra where id=?",
    // InsertExtra
    "insert into t_extra(id,info) values(?,?)",
    // SelectBug
    "select * from t_bugs where id=?",
    // InsertBug
    "insert into t_bugs(wpt_id,tb_num,name,serial,url,mission) values(?1,?2,?3,?4,?5,?6)",
    // UpdateBug
    "update t_bugs set wpt_id=?1, tb_num=?2, name=?3, serial=?4, url=?5, mission=?6 where id=?7",
    // DeleteBug
    "delete from t_bugs where id=?",
    // DeleteBugsOf
    "delete from t_bugs where wpt_id=?",
    // CountBugsOf
    "select count(id) from t_bugs where wpt_id=?",
};
} // namespace

CDbStatement* CCacheDb::Kept(Sql which) {
    static_assert(std::size(kSql) == size_t(Sql::Count));
    if (!m_db)
        return nullptr;
    CDbStatement& kept = m_kept[size_t(which)];
    if (!kept.IsValid()) {
        sqlite3_stmt* prepared = nullptr;
        if (sqlite3_prepare_v3(m_db, kSql[size_t(which)], -1, SQLITE_PREPARE_PERSISTENT,
                               &prepared, nullptr) != SQLITE_OK) {
            sqlite3_finalize(prepared);
            ReportDbError(FromUtf8(sqlite3_errmsg(m_db)));
            return nullptr;
        }
        kept.Adopt(prepared);
    }
    kept.Reset();
    return &kept;
}

bool CCacheDb::RunKept(CDbStatement& stmt) {
    if (stmt.Next() != CDbStatement::Step::Error)
        return true;
    return ReportDbError(FromUtf8(sqlite3_errmsg(m_db)));
}
