// Which database the tool works on without --db, and what a first run makes in a fresh home.

#include "CCliTestHome.h"

#include <QDir>
#include <QFileInfo>

class CliCurrentDbTest : public CCliTestHome {};

TEST_F(CliCurrentDbTest, CommandsWorkOnTheCurrentDatabaseAndRefuseMissingOnes) {
    MakeWalksDb();
    const QString refusal = QStringLiteral(
        "Database \"%1\" does not exist; create it with: quarrybook-cli create --db %1");
    struct Case {
        const char* what;
        QByteArray settings; // Quarrybook.ini; empty: none
        QStringList args;
        int code;
        const char* out;  // standard output, whole
        QString err;      // a part of standard error
        bool defaultMade; // DB_Files/Default exists afterwards
    };
    const Case cases[] = {
        {"the setting names the database",
         "[Config]\nDatabase=Walks\n",
         {"count"},
         0,
         "4\n",
         QString(),
         false},
        {"the setting in another letter case",
         "[Config]\nDatabase=wALKS\n",
         {"list", "--columns", "H", "--category", "Hikes"},
         0,
         "Wpt\nGC100\n",
         QString(),
         false},
        {"--db wins over the setting",
         "[Config]\nDatabase=Nope\n",
         {"count", "--db", "walks"},
         0,
         "4\n",
         QString(),
         false},
        {"a setting naming a missing database",
         "[Config]\nDatabase=Nope\n",
         {"count"},
         1,
         "",
         refusal.arg(QStringLiteral("Nope")),
         false},
        {"--db naming a missing database",
         QByteArray(),
         {"show", "--db", "Lost", "GC100"},
         1,
         "",
         refusal.arg(QStringLiteral("Lost")),
         false},
        {"--db Default is not made unless it is current",
         "[Config]\nDatabase=Walks\n",
         {"count", "--db", "Default"},
         1,
         "",
         refusal.arg(QStringLiteral("Default")),
         false},
        {"an empty --db",
         QByteArray(),
         {"count", "--db", ""},
         2,
         "",
         QStringLiteral("--db needs a database name"),
         false},
        {"without a setting the current database is Default, made as at a first start",
         QByteArray(),
         {"count"},
         0,
         "0\n",
         QString(),
         true},
        {"the made Default is used afterwards",
         QByteArray(),
         {"list", "--columns", "H"},
         0,
         "Wpt\n",
         QString(),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(Path(QStringLiteral("Quarrybook.ini")));
        if (!c.settings.isEmpty())
            WriteFile(QStringLiteral("Quarrybook.ini"), c.settings);
        const Result r = Run(c.args);
        EXPECT_EQ(r.code, c.code) << r.err.toStdString();
        EXPECT_EQ(r.out, QString::fromUtf8(c.out));
        EXPECT_TRUE(r.err.contains(c.err)) << r.err.toStdString();
        EXPECT_EQ(QFileInfo::exists(Path(QStringLiteral("DB_Files/Default"))), c.defaultMade);
        // Only the current "Default" is ever made; no refused name left a file behind.
        QStringList expected = {QStringLiteral("Walks")};
        if (c.defaultMade)
            expected.prepend(QStringLiteral("Default"));
        EXPECT_EQ(QDir(Path(QStringLiteral("DB_Files"))).entryList(QDir::Files), expected);
    }
}

TEST_F(CliCurrentDbTest, AFreshHomeGetsWhatTheProgramsFirstStartMakes) {
    const Result dbs = Run({"dbs"});
    EXPECT_EQ(dbs.code, 0) << dbs.err.toStdString();
    // The files and folders the program's start prepares before it opens a database.
    for (const char* entry : {"DB_Files", "Plugins", "TravelBugs.db", "LogTemplate.txt"}) {
        SCOPED_TRACE(entry);
        EXPECT_TRUE(QFileInfo::exists(Path(QString::fromUtf8(entry))));
    }
    EXPECT_FALSE(ReadFile(QStringLiteral("LogTemplate.txt")).isEmpty());
    // No command has opened the current database yet.
    EXPECT_EQ(dbs.out, QString());

#ifdef QB_GPX_IMPORT_PLUGIN
    // The shipped GPX import is the only import plug-in, and "Default" the current database:
    // an import needs neither --plugin nor --db.
    const Result import = Run({"import", QStringLiteral(QB_CLI_TEST_DATA "/two_caches.gpx")});
    EXPECT_EQ(import.code, 0) << import.err.toStdString();
    EXPECT_TRUE(import.out.contains(QStringLiteral("into \"Default\" with \"GPX Import\": 0 "
                                                   "records before, 2 after (2 new).")))
        << import.out.toStdString();
    EXPECT_EQ(Run({"dbs"}).out, QStringLiteral("Default\n"));
    EXPECT_EQ(Run({"count"}).out, QStringLiteral("2\n"));
#endif
    // Nothing the tool did was kept in the settings.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Quarrybook.ini"))));
}
