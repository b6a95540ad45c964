/*
 * Finds the home folder on first use and caches it in one function-local static that every caller
 * shares. HomeFolder runs Resolve once, and the other home functions build on it. ResetHomeFolder
 * clears the cache so that the next call resolves it again. UserCacheFolder uses none of this
 * state.
 */
#include "util/HomeFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>

namespace {

struct ResolvedHome {
    bool resolved = false;
    bool selfContained = false;
    QString path;
};

ResolvedHome& Resolved() {
    static ResolvedHome home;
    return home;
}

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object, the /proc/self/exe link is resolved and its last section is
    // dropped: "/opt/qb/quarrybook" gives "/opt/qb".
    return QDir(QStringLiteral("/proc/self/exe")).canonicalPath().section(QLatin1Char('/'), 0, -2);
}

void Resolve(ResolvedHome& home) {
    const QString fromEnv = qEnvironmentVariable("QUARRYBOOK_HOME");
    if (!fromEnv.isEmpty()) {
        home.path = QDir(fromEnv).absolutePath();
        home.selfContained = true;
    } else {
        const QString exeDir = ExecutableFolder();
        if (!exeDir.isEmpty() && QDir(exeDir).exists(QStringLiteral("DB_Files"))) {
            home.path = exeDir;
            home.selfContained = true;
        } else {
            QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
            home.path = data + QStringLiteral("/Quarrybook");
            home.selfContained = false;
        }
    }
    // Runs for all three sources, so even a folder named by the environment is created. A failure
    // here is not reported, and the path is still used.
    QDir().mkpath(home.path);
    home.resolved = true;
}

} // namespace

QString HomeFolder() {
    ResolvedHome& home = Resolved();
    if (!home.resolved)
        Resolve(home);
    return home.path;
}

QString HomeFolderSlash() {
    return HomeFolder() + QLatin1Char('/');
}

QString HomePath(const QString& relative) {
    return HomeFolderSlash() + relative;
}

bool HomeIsSelfContained() {
    // Called only so that resolution has happened; selfContained is set by Resolve.
    HomeFolder();
    return Resolved().selfContained;
}

QString UserCacheFolder() {
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return base.isEmpty() ? QString() : base + QStringLiteral("/Quarrybook");
}

void ResetHomeFolder() {
    Resolved() = ResolvedHome{};
}
