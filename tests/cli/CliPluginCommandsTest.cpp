// The import and export commands with real plug-ins, and the plug-ins that come with the program.

#include "CCliTestHome.h"
#include "CLockHolder.h"

#include "plugins/BundledPlugins.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace {

// The GPX file every import and export here reads: Minimal Import adds two records from it, and
// GPX Import reads GC7QX01 and GC7QX02 from it. The macro is a string literal, so the path is
// joined at compile time.
const QString kTwoCaches = QStringLiteral(QB_CLI_TEST_DATA "/two_caches.gpx");

// Splits command output into lines; SkipEmptyParts drops the empty piece after the final newline,
// so exact QStringList comparisons see only real lines. Tabs inside a line, such as an empty last
// column, are kept.
QStringList Lines(const QString& text) {
    return text.split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class CliPluginCommandsTest : public CCliTestHome {};

// The four runs share one database, so each step's counts start where the previous one ended: 4,
// 6, 6 and 6 records before. Options given on the command line must steer only their own run and
// never be written back to Quarrybook.ini.
TEST_F(CliPluginCommandsTest, ImportChoicesLastForTheRunOnly) {
    MakeWalksDb();
    InstallPlugin(QStringLiteral(QB_EXAMPLE_PLUGIN));
    // Stored choices that differ from what the runs ask for.
    const QByteArray stored = "[Plugins]\nRole7=Other Import\nImpMerge=0\nImpForceCateg=1\n"
                              "ImpCateg=Nowhere\nImpDatabase=Default\n";
    // Written before any run and compared byte for byte at the end, so any option a run saved
    // would show up.
    WriteFile(QStringLiteral("Quarrybook.ini"), stored);
    // The lower-case "walks" still reaches the database that the summary calls "Walks", since
    // names compare without letter case.
    const QStringList import = {"import", "--db", "walks", "--plugin", "Minimal Import"};

    struct Step {
        const char* what;
        QStringList options;
        const char* summary;
        QStringList hikes; // the waypoints in the category "Hikes" afterwards
        bool routingNote;  // the stored default category "Nowhere" is missing
    };
    // Traced: run 1 adds QB0001 and QB0002 to Hikes; run 2 merges them and leaves them there; run
    // 3 routes them again to the stored "Nowhere", which is missing, and they leave Hikes; run 4
    // adds fresh copies to Hikes, so Hikes again shows three waypoints. Runs 2 and 3 merge
    // although the file stores ImpMerge=0, and run 2 keeps categories although it stores
    // ImpForceCateg=1.
    const Step steps[] = {
        {"new records into the given category",
         {"--category", "Hikes"},
         "\"Walks\" with \"Minimal Import\": 4 records before, 6 after (2 new).",
         {"GC100", "QB0001", "QB0002"},
         false},
        {"merged records keep their category",
         {},
         "6 records before, 6 after (0 new).",
         {"GC100", "QB0001", "QB0002"},
         true},
        {"merged records are routed again",
         {"--override-category"},
         "6 records before, 6 after (0 new).",
         {"GC100"},
         true},
        {"every record is new",
         {"--no-merge", "--category", "Hikes"},
         "6 records before, 8 after (2 new).",
         {"GC100", "QB0001", "QB0002"},
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // The GPX file goes last, after the step's options.
        const Result r = Run(import + step.options + QStringList{kTwoCaches});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(step.summary))) << r.out.toStdString();
        EXPECT_EQ(r.err.contains(QStringLiteral("no category \"Nowhere\"")), step.routingNote)
            << r.err.toStdString();
        // With the single column H the output is the header "Wpt" and then one waypoint per line
        // in waypoint order, hence the "Wpt" prefix in the comparison.
        const Result hikes =
            Run({"list", "--db", "Walks", "--category", "Hikes", "--columns", "H", "--sort", "H"});
        EXPECT_EQ(Lines(hikes.out), QStringList{"Wpt"} + step.hikes);
    }
    EXPECT_EQ(ReadFile(QStringLiteral("Quarrybook.ini")), stored);

    // Without --plugin the choice falls to the only import plug-in, unless more are installed.
    const QStringList plain = {"import", "--db", "Walks", kTwoCaches};
    // A gpx_import.so in the home's Plugins folder makes a second import plug-in, and the import
    // without --plugin then exits with 1 instead of picking one.
    const bool onlyOne = !QFileInfo::exists(Path(QStringLiteral("Plugins/gpx_import.so")));
    EXPECT_EQ(Run(plain).code, onlyOne ? 0 : 1);
}

// Two runs of the same file: the first inserts both caches, the second merges both, and the
// listing must be the same after each, so a merge neither duplicates records nor changes these
// columns.
TEST_F(CliPluginCommandsTest, ImportsAPocketQueryWithTheGpxPlugin) {
#ifndef QB_GPX_IMPORT_PLUGIN
    GTEST_SKIP() << "the GPX import plug-in is not built";
#else
    ASSERT_EQ(Run({"create", "--db", "PQ"}).code, 0);
    const QStringList import = {"import", "--db", "PQ", "--plugin", "GPX Import", kTwoCaches};
    const QStringList list = {"list", "--db", "PQ", "--columns", "HGABIJMO", "--sort", "H"};
    // The header row names the columns HGABIJMO in the order asked for; GC7QX01's empty Disabled
    // value leaves a trailing tab, which Lines keeps.
    const QStringList expected = {
        "Wpt\tName\tType\tContainer\tDiff\tTerr\tOwner\tDisabled",
        "GC7QX01\tRidge View\tT\tS\t2\t3.5\tAnn\t",
        "GC7QX02\tOld Mill\tM\tR\t3\t1.5\tBob\tdisabled",
    };
    for (const char* summary :
         {"0 records before, 2 after (2 new)", "2 records before, 2 after (0 new)"}) {
        SCOPED_TRACE(summary);
        const Result r = Run(import);
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(summary))) << r.out.toStdString();
        EXPECT_EQ(Lines(Run(list).out), expected);
    }
    // The hints page of GC7QX01 must show its hint text, a field the listing does not cover.
    const Result page = Run({"show", "--db", "PQ", "--page", "hints", "GC7QX01"});
    EXPECT_TRUE(page.out.contains(QStringLiteral("Under the log"))) << page.out.toStdString();
#endif
}

TEST_F(CliPluginCommandsTest, ImportIntoALockedDatabaseWaitsRefusesAndFails) {
#ifndef QB_GPX_IMPORT_PLUGIN
    GTEST_SKIP() << "the GPX import plug-in is not built";
#else
    ASSERT_EQ(Run({"create", "--db", "PQ"}).code, 0);
    // Another program holds the write lock with a record of its own not yet committed.
    CLockHolder other;
    ASSERT_TRUE(other.Start(Path("DB_Files/PQ"), "immediate", -1,
                            {"insert into t_main(wpt, name) values('T1', 'theirs')"}))
        << other.Errors().toStdString();

    QProcess cli;
    // Merging stdout and stderr lets one read loop find the error message whichever channel it is
    // printed on.
    cli.setProcessChannelMode(QProcess::MergedChannels);
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(QB_CLI_EXE),
              {"import", "--db", "PQ", "--plugin", "GPX Import", kTwoCaches});
    // The first record waits for the lock as long as the busy timeout allows, then is refused.
    QByteArray output;
    // Reads until the lock message appears; each wait gives up after 30 s and fails the test with
    // what was read so far, so a hung import cannot block the test forever.
    while (!output.contains("database is locked")) {
        ASSERT_TRUE(cli.waitForReadyRead(30000)) << output.toStdString();
        output += cli.readAll();
    }
    // At least 7900 ms must have passed, showing the first record waited on the lock before it was
    // refused instead of failing at once.
    EXPECT_GE(timer.elapsed(), 7900);
    // Once the other program is done, the second record waits no longer and is stored.
    ASSERT_TRUE(other.Commit());
    ASSERT_TRUE(cli.waitForFinished(60000));
    output += cli.readAll();
    const QString text = QString::fromUtf8(output);
    // One of the two records was not stored, so the import exits with 1 and prints the database
    // error, the save error and both counts checked below.
    EXPECT_EQ(cli.exitCode(), 1) << text.toStdString();
    for (const char* expected :
         {"error: Database error:\ndatabase is locked\n", "error: Error saving database record!\n",
          "Records not stored: 1\n", "1 record(s) could not be stored in \"PQ\"\n"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << text.toStdString();

    const QStringList list = {"list", "--db", "PQ", "--columns", "HG", "--sort", "H"};
    // GC7QX02 and the other program's committed T1 are there; the refused GC7QX01 is not.
    EXPECT_EQ(Lines(Run(list).out), QStringList({"Wpt\tName", "GC7QX02\tOld Mill", "T1\ttheirs"}));
    // The refused record comes with the next import.
    EXPECT_EQ(Run({"import", "--db", "PQ", "--plugin", "GPX Import", kTwoCaches}).code, 0);
    EXPECT_EQ(Lines(Run(list).out),
              QStringList({"Wpt\tName", "GC7QX01\tRidge View", "GC7QX02\tOld Mill", "T1\ttheirs"}));
#endif
}

TEST_F(CliPluginCommandsTest, ExportsTheRecordsInViewWithCoordinates) {
#ifndef QB_GPX_EXPORT_PLUGIN
    GTEST_SKIP() << "the GPX export plug-in is not built";
#else
    MakeWalksDb();
    struct Case {
        QStringList options;
        const char* summary;
        QStringList written;
        QStringList notWritten;
    };
    // "In view" counts the records the filter selects, "exported" those written: "gc" matches
    // GC100, GC200 and GC300, but GC300 has no valid coordinates, as the last check shows, so 2 of
    // 3. --max 1 writes one of the four records in view, and Hikes holds only GC100.
    const Case cases[] = {
        {{"--match", "gc"},
         "Exported 2 of 3 records in view",
         {"GC100", "GC200"},
         {"GC300", "WP1"}},
        {{"--max", "1"}, "Exported 1 of 4 records in view", {"GC100"}, {"GC200", "WP1"}},
        {{"--category", "Hikes"}, "Exported 1 of 1 records in view", {"GC100"}, {"GC200"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        const QString file = Path(QStringLiteral("out.gpx"));
        // Removed before each run so the file read back holds only that run's output.
        QFile::remove(file);
        const Result r = Run(QStringList{"export", "--db", "Walks", "--plugin", "GPX Export"} +
                             c.options + QStringList{file});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        EXPECT_TRUE(r.out.contains(QString::fromUtf8(c.summary))) << r.out.toStdString();
        const QString written = QString::fromUtf8(ReadFile(QStringLiteral("out.gpx")));
        for (const QString& wpt : c.written)
            EXPECT_TRUE(written.contains(wpt)) << wpt.toStdString();
        for (const QString& wpt : c.notWritten)
            EXPECT_FALSE(written.contains(wpt)) << wpt.toStdString();
    }
    // Nothing in view has coordinates.
    const Result none = Run({"export", "--db", "Walks", "--plugin", "GPX Export", "--match",
                             "gc300", Path(QStringLiteral("none.gpx"))});
    // With no record in view that has coordinates, the export exits with 1 and the plug-in's
    // message.
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(
        QStringLiteral("At least one record with valid coordinates is required.")));
#endif
}

// Any command, here "dbs", sets up the home folder, and each bundled .so must then sit in Plugins
// with the same size and modification time; keeping the time lets the copy step see the file as up
// to date on the next start.
TEST_F(CliPluginCommandsTest, BundledPluginsAreCopiedIntoTheHomeFolder) {
    ASSERT_EQ(Run({"dbs"}).code, 0);
    const QFileInfoList bundled =
        QDir(QStringLiteral(QB_BUNDLED_DIR)).entryInfoList({QStringLiteral("*.so")}, QDir::Files);
    for (const QFileInfo& source : bundled) {
        SCOPED_TRACE(source.fileName().toStdString());
        const QFileInfo copy(Path(QStringLiteral("Plugins/") + source.fileName()));
        EXPECT_TRUE(copy.exists());
        EXPECT_EQ(copy.size(), source.size());
        EXPECT_EQ(copy.lastModified(), source.lastModified());
    }
}

TEST_F(CliPluginCommandsTest, CopyBundledPluginsReplacesMissingAndOlderFiles) {
    const QString from = Path(QStringLiteral("from"));
    const QString to = Path(QStringLiteral("to"));
    QDir().mkpath(from);
    QDir().mkpath(to);
    // 100 s back, so even the newer target, set 10 s after this, still lies in the past.
    const QDateTime now = QDateTime::currentDateTime().addSecs(-100);
    struct Case {
        const char* file;
        // The target's time is now minus targetAge: older.so gets now-10 s, newer.so now+10 s.
        int targetAge; // seconds the target is older than the source; no target when absent
        bool hasTarget;
        bool copied;
    };
    const Case cases[] = {
        {"missing.so", 0, false, true}, {"older.so", 10, true, true},   {"same.so", 0, true, false},
        {"newer.so", -10, true, false}, {"notes.txt", 0, false, false},
    };
    auto write = [](const QString& path, const QByteArray& bytes, const QDateTime& time) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // Flushed before the time is set, so buffered bytes written at close cannot move the
        // modification time again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.file);
        write(from + u'/' + name, "new", now);
        if (c.hasTarget)
            write(to + u'/' + name, "old", now.addSecs(-c.targetAge));
    }
    // Only missing.so and older.so are copied: same.so and newer.so have targets at least as new,
    // and notes.txt is not a .so file.
    EXPECT_EQ(CopyBundledPlugins(from, to), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile target(to + u'/' + QString::fromUtf8(c.file));
        // A target that was never there fails to open and reads as empty bytes, matching the ""
        // case.
        const QByteArray expected = c.copied ? "new" : c.hasTarget ? "old" : "";
        EXPECT_EQ(target.open(QIODevice::ReadOnly) ? target.readAll() : QByteArray(), expected);
        // No target may leave a .part file beside it.
        EXPECT_FALSE(QFile::exists(target.fileName() + QStringLiteral(".part")));
    }
    // A second start copies nothing.
    EXPECT_EQ(CopyBundledPlugins(from, to), 0);
}
