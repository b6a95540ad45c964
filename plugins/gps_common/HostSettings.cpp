/*
 * Finds the host's settings file and reads the distance-unit setting from it, opening a fresh
 * QSettings on the file at every call.
 */
#include "HostSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

QString HostSettingsPath(const QString& appFolder) {
    const QString fileName = QStringLiteral("Quarrybook.ini");
    bool selfContained = !qEnvironmentVariableIsEmpty("QUARRYBOOK_HOME");
    if (!selfContained && QCoreApplication::instance() && !appFolder.isEmpty()) {
        // The program's folder makes the home self-contained only when it is the same directory as
        // appFolder. Without a QCoreApplication, or with an empty appFolder, this check is
        // skipped.
        selfContained = QDir(QCoreApplication::applicationDirPath()) == QDir(appFolder);
    }
    if (selfContained) {
        return QDir(appFolder).filePath(fileName);
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quarrybook/") + fileName;
}

int HostDistanceUnits(const QString& appFolder) {
    const QSettings settings(HostSettingsPath(appFolder), QSettings::IniFormat);
    bool ok = false;
    const int units = settings.value(QStringLiteral("Config/DistUnits")).toString().toInt(&ok, 10);
    // A stored "3", "-1" or "km" all give 0, which is kilometres.
    return ok && units >= 0 && units <= 2 ? units : 0;
}
