#pragma once

#include <QString>
#include <QVariant>

#include <memory>

class QSettings;

// The program's settings file as a plug-in sees it: the plug-in reads the user's preferences
// (such as the distance unit) and keeps its own settings there in a section of its own. The file
// is "Quarrybook.ini" in the home folder when the home folder is self-contained (QUARRYBOOK_HOME
// set, or the home folder is the program's own folder), otherwise
// "Quarrybook/Quarrybook.ini" in the user's configuration folder, exactly as the program finds it.
// Every change is written to the file when the object goes.
class CHostSettings {
public:
    // `homeFolder`: the invocation's app_folder (a trailing "/" is allowed).
    explicit CHostSettings(const QString& homeFolder);
    ~CHostSettings();
    CHostSettings(const CHostSettings&) = delete;
    CHostSettings& operator=(const CHostSettings&) = delete;

    static QString PathFor(const QString& homeFolder);
    QString Path() const { return m_path; }

    // The program's distance unit ("Config/DistUnits"): 0 kilometres, 1 nautical miles, 2 statute
    // miles; 0 when missing or out of range.
    int DistanceUnit() const;

    QString ReadText(const QString& section, const QString& name,
                     const QString& fallback = QString()) const;
    // A decimal integer value, or `fallback` when missing or not a number.
    int ReadInt(const QString& section, const QString& name, int fallback) const;
    void WriteText(const QString& section, const QString& name, const QString& text);
    void WriteInt(const QString& section, const QString& name, int value);
    void Remove(const QString& section, const QString& name);

private:
    QString m_path;
    std::unique_ptr<QSettings> m_settings;
    bool m_written = false;
};
