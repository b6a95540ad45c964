/*
 * Drives the qb_lock_holder helper process through QProcess. Start passes the database, mode, hold
 * time and statements as arguments, then waits for the helper's "locked" line. Commit or Rollback
 * write one command line and close standard input. WaitCommitted accepts only a normal exit with
 * code 0 that printed "committed".
 */
#include "CLockHolder.h"

CLockHolder::~CLockHolder() {
    if (m_process.state() != QProcess::NotRunning) {
        m_process.write("rollback\n");
        m_process.closeWriteChannel();
        // A helper that does not end after the rollback line gets 30 seconds before it is killed.
        if (!m_process.waitForFinished(30000))
            m_process.kill();
        m_process.waitForFinished();
    }
}

bool CLockHolder::Start(const QString& dbPath, const QString& mode, int holdMs,
                        const QStringList& statements) {
    m_process.start(QStringLiteral(QB_LOCK_HOLDER_EXE),
                    QStringList{dbPath, mode, QString::number(holdMs)} + statements);
    if (!m_process.waitForStarted(10000))
        return false;
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(20000))
            return false;
    }
    return m_process.readLine().trimmed() == "locked";
}

bool CLockHolder::WaitCommitted(int timeoutMs) {
    if (!m_process.waitForFinished(timeoutMs))
        return false;
    return m_process.exitStatus() == QProcess::NormalExit && m_process.exitCode() == 0 &&
           m_process.readAllStandardOutput().trimmed() == "committed";
}

bool CLockHolder::End(const char* command) {
    m_process.write(command);
    m_process.write("\n");
    m_process.closeWriteChannel();
    return WaitCommitted();
}

QString CLockHolder::Errors() {
    return QString::fromUtf8(m_process.readAllStandardError());
}
