/*
 * Reads and writes the GPX import and export settings through CHostSettings, and turns them into
 * the summary texts. Each call opens its own store, which writes to the file when it goes at the
 * end of the call. Load fills every field from both sections, and missing or unreadable values
 * fall back to the defaults. Each Save writes only its own section, so saving the import leaves
 * the export values as they are.
 */
#include "CGpxSettings.h"

#include "CHostSettings.h"

#include <algorithm>

namespace {

const QString kImport = QStringLiteral("GpxImport");
const QString kExport = QStringLiteral("GpxExport");

QString FolderText(const QString& folder) {
    return folder.isEmpty() ? QStringLiteral("the folder used last") : folder;
}

} // namespace

CGpxSettings CGpxSettings::Load(const QString& homeFolder) {
    const CHostSettings store(homeFolder);
    CGpxSettings s;
    s.importFolder = store.ReadText(kImport, QStringLiteral("DefaultFolder"));
    s.exportFolder = store.ReadText(kExport, QStringLiteral("DefaultFolder"));
    s.encodeHints = store.ReadInt(kExport, QStringLiteral("EncodeHints"), 0) != 0;
    // A stored number below -1 reads as -1, meaning all logs: "-5" gives -1 and "3" gives 3. A
    // missing or non-numeric value gives the -1 fallback.
    s.logsPerCache = std::max(store.ReadInt(kExport, QStringLiteral("LogsPerCache"), -1), -1);
    return s;
}

void CGpxSettings::SaveImport(const QString& homeFolder) const {
    CHostSettings store(homeFolder);
    store.WriteText(kImport, QStringLiteral("DefaultFolder"), importFolder);
}

void CGpxSettings::SaveExport(const QString& homeFolder) const {
    CHostSettings store(homeFolder);
    store.WriteText(kExport, QStringLiteral("DefaultFolder"), exportFolder);
    store.WriteInt(kExport, QStringLiteral("EncodeHints"), encodeHints ? 1 : 0);
    store.WriteInt(kExport, QStringLiteral("LogsPerCache"), std::max(logsPerCache, -1));
}

QString CGpxSettings::DescribeImport() const {
    return QStringLiteral("Files are chosen in %1.").arg(FolderText(importFolder));
}

QString CGpxSettings::DescribeExport() const {
    return QStringLiteral("Files are chosen in %1.\nHints are written %2.\n%3 per cache.")
        .arg(FolderText(exportFolder),
             encodeHints ? QStringLiteral("ROT13-encoded") : QStringLiteral("in plain text"),
             logsPerCache < 0 ? QStringLiteral("All logs")
                              : QStringLiteral("At most %1 logs").arg(logsPerCache));
}
