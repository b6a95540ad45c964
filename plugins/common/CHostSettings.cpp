/*
 * Opens the program's INI settings file through QSettings and gives plug-ins text and integer
 * reads and writes by section and name. PathFor fixes the path at construction. ReadInt and
 * DistanceUnit are built on ReadText. Every write or removal marks the store, so the destructor
 * creates the file's folder before syncing.
 */
#include "CHostSettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {

QString ExecutableFolder() {
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without a QCoreApplication, the program's folder comes from the Linux link "/proc/self/exe".
    // section drops the last path part, which is the executable's name.
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

QString Key(const QString& section, const QString& name) {
    // QSettings reads "Section/Name" as key Name under [Section] of the INI file.
    return section + u'/' + name;
}

} // namespace

CHostSettings::CHostSettings(const QString& homeFolder)
    : m_path(PathFor(homeFolder)),
      m_settings(std::make_unique<QSettings>(m_path, QSettings::IniFormat)) {}

CHostSettings::~CHostSettings() {
    // QSettings does not create the folder; only a store that was written needs it.
    if (m_written)
        QDir().mkpath(QFileInfo(m_path).absolutePath());
    m_settings->sync();
}

QString CHostSettings::PathFor(const QString& homeFolder) {
    const QString fileName = QStringLiteral("Quarrybook.ini");
    const QString home = QDir(homeFolder).absolutePath();
    // The program keeps its settings in the home folder when that folder was given to it or is
    // its own folder (a portable installation).
    const bool selfContained =
        !qEnvironmentVariableIsEmpty("QUARRYBOOK_HOME") ||
        QFileInfo(home).canonicalFilePath() == QFileInfo(ExecutableFolder()).canonicalFilePath();
    if (selfContained)
        return home + u'/' + fileName;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quarrybook/") + fileName;
}

int CHostSettings::DistanceUnit() const {
    const int unit = ReadInt(QStringLiteral("Config"), QStringLiteral("DistUnits"), 0);
    // Any value outside 0 to 2, a missing one included, gives 0.
    return unit >= 0 && unit <= 2 ? unit : 0;
}

QString CHostSettings::ReadText(const QString& section, const QString& name,
                                const QString& fallback) const {
    const QVariant value = m_settings->value(Key(section, name));
    if (!value.isValid())
        return fallback;
    // An unquoted text with commas reads as a list.
    if (value.metaType().id() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

int CHostSettings::ReadInt(const QString& section, const QString& name, int fallback) const {
    bool ok = false;
    // "12 " trims to 12, while "12abc" or an empty value fail and give the fallback. Base 10 means
    // "0x10" is not a number.
    const int value = ReadText(section, name).trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

void CHostSettings::WriteText(const QString& section, const QString& name, const QString& text) {
    m_written = true;
    m_settings->setValue(Key(section, name), text);
}

void CHostSettings::WriteInt(const QString& section, const QString& name, int value) {
    m_written = true;
    // Integers are stored as text, the same form ReadInt reads back.
    m_settings->setValue(Key(section, name), QString::number(value));
}

void CHostSettings::Remove(const QString& section, const QString& name) {
    m_written = true;
    m_settings->remove(Key(section, name));
}
