// The GPX plug-ins' settings: kept in the program's settings file under the plug-ins' own
// sections, shown by their Configuration role, and used by the export and the file choosers.
#include "CGpxSettings.h"
#include "CHostSettings.h"
#include "CPluginUi.h"
#include "PluginTestSupport.h"
#include "SampleRecords.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Runs the export plug-in on one record: the host's queue holds the record, SetFiles supplies the
// path a file chooser would give, and the plug-in must return 1. Returns the written file as text,
// or an empty string if it cannot be opened.
QString ExportOne(CFakeHost& host, const CHostRecord& record, const QString& path) {
    CPluginLibrary exporter(QB_GPX_EXPORT_PLUGIN);
    host.queue = {record};
    SetFiles({path});
    QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_EXPORT_RECORD);
    // stderr is captured while the plug-in runs.
    CStderrCapture err;
    EXPECT_EQ(exporter.Invoke(invoke), 1);
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(GpxSettings, ExportEncodesHintsAndLimitsLogsAsConfigured) {
    // The first sample cache has the hint "Unter dem [Stein] & Moos" and two logs.
    const CHostRecord cache = Stored(SampleRecords().at(0));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("one.gpx"));
    struct Case {
        int encode;
        int logs; // -1: the setting is not there
        const char* hint;
        int logCount;
    };
    // With EncodeHints 1, the letters outside the brackets are rotated and the bracketed word
    // stays; the & is written as &amp; either way. With LogsPerCache missing, all 2 logs are
    // written; 0 writes none, 1 writes one, and 5 is capped by the 2 that exist.
    const Case cases[] = {
        {0, -1, "Unter dem [Stein] &amp; Moos", 2},
        {1, 1, "Hagre qrz [Stein] &amp; Zbbf", 1},
        {0, 0, "Unter dem [Stein] &amp; Moos", 0},
        {1, 5, "Hagre qrz [Stein] &amp; Zbbf", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.encode << " " << c.logs);
        CFakeHost host;
        {
            CHostSettings store(host.Home());
            store.WriteInt(QStringLiteral("GpxExport"), QStringLiteral("EncodeHints"), c.encode);
            if (c.logs >= 0) {
                store.WriteInt(QStringLiteral("GpxExport"), QStringLiteral("LogsPerCache"), c.logs);
            }
        }
        const QString text = ExportOne(host, cache, path);
        EXPECT_TRUE(text.contains(
            QStringLiteral("<groundspeak:encoded_hints>%1<").arg(QString::fromUtf8(c.hint))));
        EXPECT_EQ(text.count(QStringLiteral("<groundspeak:log>")), c.logCount);
        // The first logs are the ones kept.
        EXPECT_EQ(text.contains(QStringLiteral("Anna &amp; Ben")), c.logCount >= 1);
    }
}

TEST(GpxSettings, SavedInTheirOwnSectionsOfTheProgramsFileAndReadBack) {
    CFakeHost host;
    CGpxSettings settings;
    settings.importFolder = QStringLiteral("/media/gps/GPX");
    settings.exportFolder = QStringLiteral("/home/me/Exports");
    settings.encodeHints = true;
    settings.logsPerCache = 3;
    settings.SaveImport(host.Home());
    settings.SaveExport(host.Home());
    // In the home folder, since the home folder was given to the program.
    const QString file = host.Home() + QStringLiteral("/Quarrybook.ini");
    // A home path with a trailing slash gives the same file.
    EXPECT_EQ(CHostSettings::PathFor(host.Home() + u'/'), file);
    QFile ini(file);
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(ini.readAll());
    // Section header, then key=value lines separated by bare newlines; the bool is written as 1.
    EXPECT_TRUE(text.contains(QStringLiteral("[GpxImport]\nDefaultFolder=/media/gps/GPX\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("[GpxExport]\nDefaultFolder=/home/me/Exports\n"
                                             "EncodeHints=1\nLogsPerCache=3\n")));
    const CGpxSettings back = CGpxSettings::Load(host.Home());
    EXPECT_EQ(back.importFolder, settings.importFolder);
    EXPECT_EQ(back.exportFolder, settings.exportFolder);
    EXPECT_TRUE(back.encodeHints);
    EXPECT_EQ(back.logsPerCache, 3);

    // Without a user the Configuration role shows the settings.
    for (const auto& [plugin, expected] :
         {std::pair{QB_GPX_IMPORT_PLUGIN, "GPX Import: Files are chosen in /media/gps/GPX.\n"},
          std::pair{QB_GPX_EXPORT_PLUGIN,
                    "GPX Export: Files are chosen in /home/me/Exports.\nHints are written "
                    "ROT13-encoded.\nAt most 3 logs per cache.\n"}}) {
        CPluginLibrary library(plugin);
        QBEX_INVOKE invoke = host.Invoke(QBEX_ROLE_CONFIGURATION);
        CStderrCapture err;
        EXPECT_EQ(library.Invoke(invoke), 1);
        EXPECT_EQ(err.Text(), QString::fromUtf8(expected));
    }
}

// Texts that are not numbers read as the defaults: logsPerCache -1, which the export case above
// treats like a missing setting, and encodeHints false. importFolder is never written, so it is
// empty.
TEST(GpxSettings, DamagedValuesReadAsDefaults) {
    CFakeHost host;
    {
        CHostSettings store(host.Home());
        store.WriteText(QStringLiteral("GpxExport"), QStringLiteral("LogsPerCache"),
                        QStringLiteral("many"));
        store.WriteText(QStringLiteral("GpxExport"), QStringLiteral("EncodeHints"),
                        QStringLiteral("yes"));
    }
    const CGpxSettings s = CGpxSettings::Load(host.Home());
    EXPECT_EQ(s.logsPerCache, -1);
    EXPECT_FALSE(s.encodeHints);
    EXPECT_TRUE(s.importFolder.isEmpty());
}

TEST(GpxSettings, FileChoosersOpenInTheDefaultFolderWhileItExists) {
    QTemporaryDir home;
    QTemporaryDir folder;
    CPluginUi ui(QStringLiteral("GPX Import"), home.path());
    // Before a default folder is set, the chooser starts in the user's home directory.
    EXPECT_EQ(ui.StartFolder(), QDir::homePath());
    ui.SetDefaultFolder(folder.path());
    EXPECT_EQ(ui.StartFolder(), folder.path());
    // A folder that does not exist falls back to the home directory rather than being used.
    ui.SetDefaultFolder(folder.filePath(QStringLiteral("gone")));
    EXPECT_EQ(ui.StartFolder(), QDir::homePath());
}
