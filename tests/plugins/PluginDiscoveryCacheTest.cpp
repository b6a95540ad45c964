/*
 * Checks that the plug-in discovery cache file lets a later scan skip loading libraries whose
 * answers were kept, while still giving the registrations a scan without the file gives. Scan
 * forgets the manager's table, clears `loaded` and asks for Entries, so discovery runs again and
 * the result names the test plug-ins it had to load. SettleFileTimes must follow every change to
 * the plug-in folder and come before a scan that is expected to keep answers. The tests cover
 * changed, added and removed libraries, damaged or unusable files, a separate file per home
 * folder, and the cache class on its own: which identity and environment values void an entry.
 */
#include "CPluginTestHome.h"

#include "db/CCacheRecord.h"
#include "plugins/CPluginDiscoveryCache.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>

namespace {

// The role table with every field of an entry, in registration order.
QStringList Table(CPluginMgr& mgr) {
    // Each row has six slash-separated fields. The role byte is printed as two hex digits, so role
    // byte 9 appears as "0x09" and a row reads like "9/0x09/Linker A/link.so/<version>/Show in A".
    QStringList rows;
    for (const auto& e : mgr.Entries()) {
        rows.append(QStringLiteral("%1/0x%2/%3/%4/%5/%6")
                        .arg(e->role)
                        .arg(e->roleByte, 2, 16, QLatin1Char('0'))
                        .arg(e->name, e->file, e->version, e->linkCaption));
    }
    return rows;
}

// Everything the rest of the program asks discovery: the table, the names of every role, the
// versions and the links of a record that the link plug-ins accept and of one they refuse.
QStringList Registrations(CPluginMgr& mgr) {
    QStringList out = Table(mgr);
    QStringList names;
    // Every role number from 0 to 16 is asked, so the list always holds 17 role lines, even for
    // roles that have no plug-in.
    for (int role = 0; role <= 16; ++role) {
        mgr.GetRoleNames(role, names);
        out.append(QStringLiteral("role %1: ").arg(role) + names.join(u','));
    }
    QMap<QString, QString> versions;
    mgr.GetVersions(versions);
    for (auto it = versions.cbegin(); it != versions.cend(); ++it)
        out.append(QStringLiteral("version %1: %2").arg(it.key(), it.value()));
    CCacheRecord record;
    record.wpt = QStringLiteral("GC12345");
    QStringList links;
    // Two lookups: one with an empty custom3 and one with "x". The link test plug-ins show a link
    // only for a version 3 record whose custom3 is not empty, so the first line lists no links and
    // the second lists them.
    for (const QString& custom3 : {QString(), QStringLiteral("x")}) {
        record.custom3 = custom3;
        mgr.GetHyperlinks(record, links);
        out.append(QStringLiteral("links: ") + links.join(u','));
    }
    return out;
}

// Takes the list by value, so the caller's list stays unsorted.
QStringList Sorted(QStringList list) {
    list.sort();
    return list;
}

// Current real time in nanoseconds from the coarse clock, in the same unit as
// CLibraryIdentity::ctimeNs. For example, tv_sec 5 and tv_nsec 250 give 5000000250.
qint64 CoarseNowNs() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class PluginDiscoveryCacheTest : public CPluginTestHome {
protected:
    QString PluginPath(const QString& name) const {
        return Path(QStringLiteral("Plugins/") + name);
    }

    // An empty plug-in folder holding the test plug-ins `names` (target names).
    void FreshPlugins(const QStringList& names) {
        QDir(Path(QStringLiteral("Plugins"))).removeRecursively();
        QDir().mkpath(Path(QStringLiteral("Plugins")));
        for (const QString& name : names)
            InstallPlugin(name);
    }

    // Waits until the clock has moved past the status change time of every file in the plug-in
    // folder: discovery keeps no answer for a file that changed in the tick its scan began.
    void SettleFileTimes() const {
        // The newest status change time among the folder's files. Zero if the folder holds no
        // files, and then the wait below ends at once.
        qint64 newest = 0;
        const QFileInfoList files =
            QDir(Path(QStringLiteral("Plugins"))).entryInfoList(QDir::Files);
        for (const QFileInfo& file : files) {
            CLibraryIdentity identity;
            // A failure here returns only from this helper, not from the test that called it.
            ASSERT_TRUE(CLibraryIdentity::Of(file.absoluteFilePath(), identity));
            newest = std::max(newest, identity.ctimeNs);
        }
        // Strictly greater: the coarse clock must have moved past the newest change, not merely
        // reached it.
        while (CoarseNowNs() <= newest)
            QThread::msleep(1);
    }

    // Scans the folder afresh; the test plug-ins loaded by the scan, sorted.
    QStringList Scan() {
        // Release drops the current table so that the Entries call below scans again. Clearing
        // `loaded` first means the result counts only this scan's loads. The list is sorted so the
        // comparison does not depend on load order.
        mgr->Release();
        loaded.clear();
        mgr->Entries();
        return Sorted(loaded);
    }
};

TEST_F(PluginDiscoveryCacheTest, CachedScanRegistersWhatAFullScanRegisters) {
    QStringList targets;
    // Installs every test library that was built, under its own base name.
    for (const QFileInfo& file :
         QDir(QStringLiteral(QB_TEST_PLUGIN_DIR)).entryInfoList({"*.so"}, QDir::Files)) {
        InstallPlugin(file.completeBaseName());
        targets.append(file.completeBaseName());
    }
    // A snapshot of the folder, used at the end to show that discovery wrote nothing into it.
    const QStringList installed = QDir(Path(QStringLiteral("Plugins"))).entryList(QDir::Files);
    SettleFileTimes();

    CPluginMgr full;
    // This manager gets an empty cache file name. Its registrations serve as the expected answer
    // for the manager that keeps a file.
    full.SetDiscoveryCacheFile(QString());
    const QStringList expected = Registrations(full);
    // Guards the baseline itself: role 1 must list its names from the last registered to the
    // first.
    ASSERT_TRUE(expected.contains(QStringLiteral("role 1: Script,Good,Dup")))
        << qPrintable(expected.join(u'\n'));
    EXPECT_FALSE(expected.join(u'\n').contains(QStringLiteral("Unresolved")));

    // The first scan loads every library (the one with an unresolvable reference never gets as
    // far as reporting) and writes the file; the second loads only those that ask for the
    // dependency check, whether it passes, fails or is missing.
    QStringList loadable = targets;
    loadable.removeAll(QStringLiteral("tp_unresolved"));
    EXPECT_EQ(Scan(), Sorted(loadable));
    EXPECT_EQ(Registrations(*mgr), expected);
    // The first scan must have written the file, or the next scan could not be served from it.
    ASSERT_TRUE(QFileInfo(mgr->DiscoveryCacheFile()).isFile());
    // Only the three libraries built with a dependency check are loaded again. Every other library
    // is answered from the file.
    EXPECT_EQ(Scan(), (QStringList{"tp_dep_missing", "tp_dep_ok", "tp_dep_zero"}));
    EXPECT_EQ(Registrations(*mgr), expected);

    // The file lies among the user's caches; the plug-in folder holds only what was installed.
    EXPECT_TRUE(mgr->DiscoveryCacheFile().startsWith(Path(QStringLiteral("cache/Quarrybook/"))))
        << qPrintable(mgr->DiscoveryCacheFile());
    // Hidden entries are listed too, so a dot-file written beside the plug-ins would fail this
    // check.
    EXPECT_EQ(QDir(Path(QStringLiteral("Plugins")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              installed);
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(PluginDiscoveryCacheTest, EveryHomeFolderHasItsOwnFile) {
    // A manager for a second home folder. Its file must be distinct from the first manager's but
    // lie in the same cache folder.
    CPluginMgr second(Path(QStringLiteral("second/")));
    EXPECT_NE(second.DiscoveryCacheFile(), mgr->DiscoveryCacheFile());
    EXPECT_EQ(QFileInfo(second.DiscoveryCacheFile()).absolutePath(),
              QFileInfo(mgr->DiscoveryCacheFile()).absolutePath());

    // Scans of the two folders in turn each find their own file as their last scan left it.
    // (The second folder's copy first: settling on the times of the first folder covers both.)
    QDir().mkpath(Path(QStringLiteral("second/Plugins")));
    // The library is copied straight into the second home's plug-in folder, and only then
    // installed in the first one.
    ASSERT_TRUE(QFile::copy(QStringLiteral(QB_TEST_PLUGIN_DIR "/tp_good.so"),
                            Path(QStringLiteral("second/Plugins/tp_good.so"))));
    InstallPlugin(QStringLiteral("tp_good"));
    SettleFileTimes();
    // First pass: neither file exists yet, so each manager loads tp_good and writes its file.
    // Second pass: each manager finds its own file unchanged by the other's scan, so nothing
    // loads.
    for (const QStringList& expected : {QStringList{"tp_good"}, QStringList{}}) {
        EXPECT_EQ(Scan(), expected);
        second.Release();
        // The second manager reports its loads into the same `loaded` list, so the list is cleared
        // before its scan.
        loaded.clear();
        // The trailing empty field is the link caption, which tp_good lacks.
        EXPECT_EQ(Table(second), QStringList{"1/0x01/Good/tp_good.so/2.5.1/"});
        EXPECT_EQ(loaded, expected);
    }
}

struct ChangeCase {
    const char* what;
    // Called with the path of link.so and the bytes of tp_link_b.so.
    void (*change)(const QString& link, const QByteArray& otherLibrary);
    QStringList loaded;        // by the scan after the change
    QStringList table;         // after the change
    // When set, the test checks that only the status change time differs from the identity
    // recorded before the change.
    bool sameIdentityButCtime; // the change leaves size, times and inode as they were
};

TEST_F(PluginDiscoveryCacheTest, ChangedAddedAndRemovedLibrariesAreScannedAgain) {
    const QString good = QStringLiteral("1/0x01/Good/tp_good.so/2.5.1/");
    const QString linkA = QStringLiteral("9/0x09/Linker A/link.so/"
                                         "???"
                                         "/Show in A");
    const QString linkB = QStringLiteral("9/0x09/Linker B/link.so/"
                                         "???"
                                         "/Show in B");
    // The expected `loaded` value shows which libraries the scan had to load again after each
    // change. Unchanged tp_good is always served from the file.
    const ChangeCase cases[] = {
        {"replaced by a new file of the same name",
         [](const QString& link, const QByteArray& other) {
             // The file is written under a temporary name, the old file is removed, and the new
             // one is renamed into place. The result is a new file with another inode.
             QFile part(link + QStringLiteral(".part"));
             ASSERT_TRUE(part.open(QIODevice::WriteOnly));
             part.write(other);
             part.close();
             ASSERT_TRUE(QFile::remove(link));
             ASSERT_TRUE(QFile::rename(link + QStringLiteral(".part"), link));
         },
         {"tp_link_b"},
         {linkB, good},
         false},
        {"rewritten in place, its modification time set back",
         [](const QString& link, const QByteArray& other) {
             // The stat taken before rewriting keeps the old access and modification times.
             // utimensat puts them back after the rewrite, so the inode and times match and, if
             // the sizes agree, only the status change time reveals the rewrite.
             const QByteArray path = QFile::encodeName(link);
             struct stat st {};
             ASSERT_EQ(stat(path.constData(), &st), 0);
             QFile file(link);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite | QIODevice::Truncate));
             file.write(other);
             file.close();
             const timespec times[2] = {st.st_atim, st.st_mtim};
             ASSERT_EQ(utimensat(AT_FDCWD, path.constData(), times, 0), 0);
         },
         {"tp_link_b"},
         {linkB, good},
         true},
        {"touched",
         [](const QString& link, const QByteArray&) {
             // Only the modification time moves, set an hour back. The content is still tp_link_a,
             // so reloading it registers Linker A again.
             QFile file(link);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                          QFileDevice::FileModificationTime));
         },
         {"tp_link_a"},
         {linkA, good},
         false},
        {"removed",
         [](const QString& link, const QByteArray&) { QFile::remove(link); },
         {},
         {good},
         false},
        {"another library added",
         [](const QString& link, const QByteArray& other) {
             // more.so is a copy of tp_link_b added beside link.so. Only the new file is loaded,
             // and link.so is still answered from the file.
             QFile file(QFileInfo(link).absolutePath() + QStringLiteral("/more.so"));
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write(other);
         },
         {"tp_link_b"},
         {linkA,
          QStringLiteral("9/0x09/Linker B/more.so/"
                         "???"
                         "/Show in B"),
          good},
         false},
    };
    QFile otherFile(QStringLiteral(QB_TEST_PLUGIN_DIR "/tp_link_b.so"));
    ASSERT_TRUE(otherFile.open(QIODevice::ReadOnly));
    // Read once and handed to every case.
    const QByteArray other = otherFile.readAll();
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts with a freshly installed folder. The expectation that both libraries
        // load again rests on the reinstalled files no longer matching what the previous case
        // kept.
        FreshPlugins({QStringLiteral("tp_good")});
        InstallPlugin(QStringLiteral("tp_link_a"), QStringLiteral("link.so"));
        SettleFileTimes();
        EXPECT_EQ(Scan(), (QStringList{"tp_good", "tp_link_a"}));
        // The answers kept by the first scan cover both libraries, so a second scan loads nothing.
        EXPECT_EQ(Scan(), QStringList{}) << "both served from the file";
        EXPECT_EQ(Table(*mgr), (QStringList{linkA, good}));

        const QString link = PluginPath(QStringLiteral("link.so"));
        CLibraryIdentity before;
        CLibraryIdentity::Of(link, before);
        c.change(link, other);
        if (c.sameIdentityButCtime) {
            CLibraryIdentity after;
            CLibraryIdentity::Of(link, after);
            // Copies the old status change time into the new identity, so the comparison below
            // passes only if every other field is unchanged. This holds only when both test
            // libraries have the same size.
            after.ctimeNs = before.ctimeNs;
            ASSERT_EQ(after, before) << "the case needs two libraries of the same size";
        }
        // The change gave link.so a new status change time, which must lie in the past before the
        // scan can keep the new answer.
        SettleFileTimes();
        EXPECT_EQ(Scan(), c.loaded);
        EXPECT_EQ(Table(*mgr), c.table);
        // A third scan shows that the answer found after the change was itself written to the
        // file.
        EXPECT_EQ(Scan(), QStringList{}) << "the new answer was kept";
        EXPECT_EQ(Table(*mgr), c.table);
    }
}

struct DamageCase {
    const char* what;
    QByteArray (*damage)(const QByteArray& intact);
};

TEST_F(PluginDiscoveryCacheTest, UnusableFileIsIgnoredAndRewritten) {
    const DamageCase cases[] = {
        {"empty", [](const QByteArray&) { return QByteArray(); }},
        {"cut short", [](const QByteArray& intact) { return intact.left(intact.size() / 2); }},
        {"one byte changed",
         [](const QByteArray& intact) {
             QByteArray bytes = intact;
             // Flips one bit, 0x20, of the middle byte.
             bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x20);
             return bytes;
         }},
        {"of another format (the number after the four-byte mark)",
         [](const QByteArray& intact) {
             QByteArray bytes = intact;
             // Raises byte 7 by one.
             bytes[7] = char(bytes[7] + 1);
             return bytes;
         }},
        {"garbage",
         [](const QByteArray&) {
             QByteArray bytes;
             // A fixed-seed linear congruential sequence whose 32-bit arithmetic wraps. Taking the
             // top byte of each step gives the same 4096 bytes on every run.
             quint32 x = 12345;
             for (int i = 0; i < 4096; ++i) {
                 x = x * 1103515245 + 12345;
                 bytes.append(char(x >> 24));
             }
             return bytes;
         }},
        {"trailing bytes", [](const QByteArray& intact) { return intact + QByteArray("xx"); }},
    };
    FreshPlugins(
        {QStringLiteral("tp_good"), QStringLiteral("tp_link_a"), QStringLiteral("tp_dep_ok")});
    SettleFileTimes();
    // tp_dep_ok carries the dependency check, so it is loaded even when the file is intact.
    const QStringList all = {"tp_dep_ok", "tp_good", "tp_link_a"};
    EXPECT_EQ(Scan(), all);
    const QStringList table = Table(*mgr);
    const QString file = mgr->DiscoveryCacheFile();
    QFile intactFile(file);
    ASSERT_TRUE(intactFile.open(QIODevice::ReadOnly));
    const QByteArray intact = intactFile.readAll();
    intactFile.close();

    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        QFile damaged(file);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(c.damage(intact));
        damaged.close();
        // The damaged file is ignored: every library is loaded, and the table is the same as
        // before.
        EXPECT_EQ(Scan(), all);
        EXPECT_EQ(Table(*mgr), table);
        // Only the library with the dependency check is loaded, which shows that the scan above
        // replaced the damaged file with a usable one.
        EXPECT_EQ(Scan(), QStringList{"tp_dep_ok"}) << "the file was written anew";
        EXPECT_EQ(Table(*mgr), table);
    }

    // A file that can neither be read nor written: every scan loads every library.
    ASSERT_TRUE(QFile::remove(file));
    // A folder now stands at the file's path, so the cache can be neither opened nor replaced.
    // Discovery falls back to loading every library on each scan and shows the user nothing.
    ASSERT_TRUE(QDir().mkpath(file));
    for (int scan = 0; scan < 2; ++scan) {
        EXPECT_EQ(Scan(), all);
        EXPECT_EQ(Table(*mgr), table);
    }
    EXPECT_TRUE(ui.messages.empty());
}

// The cache class alone: what it answers for, and when it answers nothing.
TEST(PluginDiscoveryCacheFileTest, AnswersOnlyForTheSameLibraryInTheSameEnvironment) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Folder c does not exist yet. Reading back three entries later shows that Save created it.
    const QString file = dir.filePath(QStringLiteral("c/plugins.cache"));
    // The environment has three parts: plug-in folder, host version and loader set-up. A later
    // read with any one of them different answers nothing.
    const CPluginDiscoveryCache::Environment written{QStringLiteral("/home/a/Plugins"), 0x0510,
                                                     QByteArray("loader")};
    // All five identity values differ from one another, so raising any single field by one gives
    // an identity that matches none.
    const CLibraryIdentity identity{1000, 2000, 3000, 4000, 5000};
    const qint64 second = 1000000000;
    const std::vector<CPluginRegistration> registrations = {
        {9, 0x09, QStringLiteral("Linker"), QStringLiteral("1.2.3b"), QStringLiteral("Show")},
        {1, 0x01, QStringLiteral("Linker"), QStringLiteral("1.2.3b"), QString()}};
    qint64 lastSecond = 0;
    {
        const qint64 before = CoarseNowNs();
        CPluginDiscoveryCache cache(file, written);
        const qint64 after = CoarseNowNs();
        // The start of the second before the one in which construction began. For example, before
        // = 7.4 s gives 7 − 1 = 6, so lastSecond is 6000000000.
        lastSecond = (before / second - 1) * second;
        cache.Keep(QStringLiteral("link.so"), identity, registrations);
        // A library with no registrations is kept as an empty answer. Find returns it as an empty
        // list, not as null.
        cache.Keep(QStringLiteral("refused.so"), identity, {});
        // Changed at or after the start of the scan, or (whole-second times) in its second: not
        // kept. The second before is.
        const struct {
            const char* name;
            qint64 ctimeNs;
        } times[] = {{"future.so", after + second},
                     {"this-second.so", after / second * second},
                     {"last-second.so", lastSecond}};
        for (const auto& t : times) {
            CLibraryIdentity changed = identity;
            changed.ctimeNs = t.ctimeNs;
            cache.Keep(QString::fromLatin1(t.name), changed, registrations);
        }
        cache.Save();
    }
    {
        const CPluginDiscoveryCache cache(file, written);
        // Three entries: link.so, refused.so and last-second.so.
        EXPECT_EQ(cache.Size(), 3);
        const auto* found = cache.Find(QStringLiteral("link.so"), identity);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(*found, registrations);
        ASSERT_NE(cache.Find(QStringLiteral("refused.so"), identity), nullptr);
        EXPECT_TRUE(cache.Find(QStringLiteral("refused.so"), identity)->empty());
        CLibraryIdentity changed = identity;
        changed.ctimeNs = lastSecond;
        EXPECT_NE(cache.Find(QStringLiteral("last-second.so"), changed), nullptr);
        // Names are compared with case.
        EXPECT_EQ(cache.Find(QStringLiteral("LINK.so"), identity), nullptr);
    }

    struct IdentityCase {
        const char* what;
        qint64 CLibraryIdentity::*field;
    };
    // Raising any of these three fields by one makes Find answer nothing.
    for (const auto& c : {IdentityCase{"size", &CLibraryIdentity::size},
                          IdentityCase{"modification time", &CLibraryIdentity::mtimeNs},
                          IdentityCase{"status change time", &CLibraryIdentity::ctimeNs}}) {
        SCOPED_TRACE(c.what);
        CLibraryIdentity other = identity;
        other.*c.field += 1;
        EXPECT_EQ(CPluginDiscoveryCache(file, written).Find(QStringLiteral("link.so"), other),
                  nullptr);
    }
    // Inode and device get their own loop, whose member pointer type is deduced rather than fixed
    // to IdentityCase's qint64.
    for (const auto& field : {&CLibraryIdentity::inode, &CLibraryIdentity::device}) {
        CLibraryIdentity other = identity;
        other.*field += 1;
        EXPECT_EQ(CPluginDiscoveryCache(file, written).Find(QStringLiteral("link.so"), other),
                  nullptr);
    }

    struct EnvironmentCase {
        const char* what;
        CPluginDiscoveryCache::Environment environment;
    };
    const EnvironmentCase others[] = {
        {"another plug-in folder", {QStringLiteral("/home/b/Plugins"), 0x0510, "loader"}},
        {"another host version", {QStringLiteral("/home/a/Plugins"), 0x0511, "loader"}},
        {"another loader set-up", {QStringLiteral("/home/a/Plugins"), 0x0510, "loader2"}},
    };
    for (const EnvironmentCase& c : others) {
        SCOPED_TRACE(c.what);
        // A different environment voids the whole file, not just some entries.
        EXPECT_EQ(CPluginDiscoveryCache(file, c.environment).Size(), 0);
    }

    // Cut short anywhere, the file answers nothing.
    QFile intactFile(file);
    ASSERT_TRUE(intactFile.open(QIODevice::ReadOnly));
    const QByteArray intact = intactFile.readAll();
    intactFile.close();
    const QString cut = dir.filePath(QStringLiteral("cut.cache"));
    // Every prefix shorter than the full file, including the empty one, yields no entries.
    for (qsizetype length = 0; length < intact.size(); ++length) {
        QFile out(cut);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(intact.left(length));
        out.close();
        EXPECT_EQ(CPluginDiscoveryCache(cut, written).Size(), 0) << length;
    }
}

TEST(PluginDiscoveryCacheFileTest, EnvironmentOfAScanNamesTheFolderAbsolutely) {
    const auto relative = CPluginDiscoveryCache::Environment::Current(QStringLiteral("Plugins"), 1);
    // A relative folder is resolved against the current directory, so both spellings of the same
    // folder give equal environments.
    EXPECT_EQ(relative.pluginFolder, QDir::current().absoluteFilePath(QStringLiteral("Plugins")));
    EXPECT_EQ(relative, CPluginDiscoveryCache::Environment::Current(
                            QDir::current().absoluteFilePath(QStringLiteral("Plugins")), 1));
    EXPECT_FALSE(relative.loader.isEmpty());

    const bool hadPath = qEnvironmentVariableIsSet("LD_LIBRARY_PATH");
    const QByteArray path = qgetenv("LD_LIBRARY_PATH");
    // Appends one more directory to the library search path. The variable is restored, or unset if
    // it had no value, right after Current, so later tests see it unchanged.
    qputenv("LD_LIBRARY_PATH", path + ":/nowhere");
    const auto moved = CPluginDiscoveryCache::Environment::Current(QStringLiteral("Plugins"), 1);
    if (hadPath)
        qputenv("LD_LIBRARY_PATH", path);
    else
        qunsetenv("LD_LIBRARY_PATH");
    // Changing the library search path changes the loader part of the environment.
    EXPECT_NE(moved.loader, relative.loader);
}

} // namespace
