// qb_lock_holder: another program holding a database's lock, for the tests of locked databases.
//
//   qb_lock_holder DATABASE MODE HOLD_MS [STATEMENT...]
//
// Opens DATABASE, begins a transaction of MODE ("deferred", "immediate" or "exclusive"), runs the
// statements (a deferred transaction takes its shared lock with its first select), prints
// "locked" and then holds the transaction: for HOLD_MS milliseconds when that is 0 or more, else
// until a line arrives on standard input. It then commits, prints "committed" and exits with 0;
// when standard input says "rollback" (or ends) it rolls back instead and prints "rolled back".
// Any failure is printed on standard error with exit status 1.

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

bool Run(sqlite3* db, const std::string& sql) {
    // Rows are read to their end, so that a select holds its lock like any reader.
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "qb_lock_holder: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) {
        std::fprintf(stderr, "qb_lock_holder: %s: %s\n", sql.c_str(), sqlite3_errmsg(db));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: qb_lock_holder DATABASE MODE HOLD_MS [STATEMENT...]\n");
        return 2;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "qb_lock_holder: %s: %s\n", argv[1], sqlite3_errmsg(db));
        return 1;
    }
    sqlite3_busy_timeout(db, 10000);
    bool ok = Run(db, std::string("begin ") + argv[2]);
    for (int i = 4; ok && i < argc; ++i)
        ok = Run(db, argv[i]);
    if (!ok)
        return 1;
    std::printf("locked\n");
    std::fflush(stdout);

    const long holdMs = std::strtol(argv[3], nullptr, 10);
    bool commit = true;
    if (holdMs >= 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(holdMs));
    } else {
        char line[64] = {};
        commit = std::fgets(line, sizeof line, stdin) && std::strncmp(line, "rollback", 8) != 0;
    }
    if (!Run(db, commit ? "commit" : "rollback"))
        return 1;
    std::printf(commit ? "committed\n" : "rolled back\n");
    std::fflush(stdout);
    sqlite3_close(db);
    return 0;
}
