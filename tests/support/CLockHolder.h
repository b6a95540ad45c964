#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// Another process holding a lock on a database file (the helper qb_lock_holder): it begins a
// transaction of the given mode ("deferred", "immediate", "exclusive"), runs the statements and
// holds the transaction for `holdMs` milliseconds before committing, or with a negative `holdMs`
// until Commit or Rollback. Start returns once the lock is held. The destructor rolls back a
// transaction still held and waits for the process.
class CLockHolder {
public:
    CLockHolder() = default;
    ~CLockHolder();
    CLockHolder(const CLockHolder&) = delete;
    CLockHolder& operator=(const CLockHolder&) = delete;

    bool Start(const QString& dbPath, const QString& mode, int holdMs,
               const QStringList& statements = {});
    // Ends a transaction held without a time limit; true when the helper did so.
    bool Commit() { return End("commit"); }
    bool Rollback() { return End("rollback"); }
    // Waits for a timed hold to end; true when the helper committed.
    bool WaitCommitted(int timeoutMs = 30000);
    // What the helper wrote on standard error.
    QString Errors();

private:
    bool End(const char* command);

    QProcess m_process;
};
