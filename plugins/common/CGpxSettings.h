#pragma once

#include <QString>

// The settings of the GPX plug-ins, kept in the program's settings file: section "GpxImport"
// ("DefaultFolder") for GPX Import, section "GpxExport" ("DefaultFolder", "EncodeHints",
// "LogsPerCache") for GPX Export. Each plug-in edits its own section through its Configuration
// role.
struct CGpxSettings {
    virtual ~CGpxSettings() = default;

    QString importFolder;     // where the file chooser of an import opens; empty: the last folder
    QString exportFolder;     // where the file chooser of an export opens; empty: the last folder
    bool encodeHints = false; // exported hints ROT13-encoded, as the record pages keep them
    int logsPerCache = -1;    // past logs exported per cache, the first ones; -1 all

    static CGpxSettings Load(const QString& homeFolder);
    // Writes the import section or the export section.
    void SaveImport(const QString& homeFolder) const;
    void SaveExport(const QString& homeFolder) const;

    // One line per setting of the import or the export, for the summary without windows.
    QString DescribeImport() const;
    QString DescribeExport() const;
};
