/*
 * Hands addresses to the desktop, or to a log file when QUARRYBOOK_OPEN_LOG is set, and asks
 * xdg-mime whether a link scheme has a program. Open tries the log first, then Qt's desktop
 * services, then a detached xdg-open, and stops at the first that applies.
 */
#include "DesktopOpen.h"

#include <QDesktopServices>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QUrl>

namespace qbdesktop {

bool HasSchemeHandler(const QString& scheme) {
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("x-scheme-handler/") + scheme});
    // xdg-mime answers at once; a desktop that hangs must not hold the program for long.
    if (!query.waitForFinished(5000)) {
        // After the timeout the process is killed and given a short wait to end before query is
        // destroyed.
        query.kill();
        query.waitForFinished(1000);
        return false;
    }
    if (query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return false;
    // A zero exit code with blank output still means no program is registered for the scheme.
    return !QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed().isEmpty();
}

bool Open(const QString& address, QString& error) {
    const QString log = qEnvironmentVariable("QUARRYBOOK_OPEN_LOG");
    if (!log.isEmpty()) {
        QFile file(log);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text) ||
            file.write((address + u'\n').toUtf8()) < 0) {
            error = file.errorString();
            return false;
        }
        return true;
    }
    // QDesktopServices needs a GUI application; a console instance falls through to xdg-open.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (QDesktopServices::openUrl(QUrl(address, QUrl::StrictMode)))
            return true;
        error = QStringLiteral("The desktop has no program for %1.").arg(address);
        return false;
    }
    // True here only means xdg-open started, not that it found a program for the address.
    if (QProcess::startDetached(QStringLiteral("xdg-open"), {address}))
        return true;
    error = QStringLiteral("xdg-open could not be started.");
    return false;
}

} // namespace qbdesktop
