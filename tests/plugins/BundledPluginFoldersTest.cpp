// Where the programs find the plug-ins that come with them, and how several such folders fill the
// home folder's "Plugins".
#include "plugins/BundledPlugins.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Each test gets its own temporary folder, removed with the fixture; Path turns a relative name
// into a path inside it.
class BundledPluginFoldersTest : public ::testing::Test {
protected:
    QString Path(const QString& relative) const { return m_dir.filePath(relative); }

    void Write(const QString& relative, const QByteArray& text, const QDateTime& time) const {
        const QString path = Path(relative);
        // Missing parent folders are made first, so any relative path can be written.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        // The modification time is set explicitly, so a test decides which copy counts as newer.
        ASSERT_TRUE(f.setFileTime(time, QFileDevice::FileModificationTime));
    }

    QByteArray Read(const QString& relative) const {
        QFile f(Path(relative));
        // A marker instead of an empty array tells a missing file from an empty one.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
    }

    QTemporaryDir m_dir;
};

TEST_F(BundledPluginFoldersTest, InstalledTreeIsFoundBesideTheExecutableWhereverItWasMoved) {
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("usr/bin"))));
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("usr/lib/quarrybook/plugins"))));
    // The installed layout is lib/quarrybook/plugins beside the executable's bin folder.
    EXPECT_EQ(BundledPluginFolders(Path(QStringLiteral("usr/bin"))),
              QStringList{Path(QStringLiteral("usr/lib/quarrybook/plugins"))});

    // The same tree moved elsewhere, and an executable without an installed tree beside it.
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("opt"))));
    // After the whole tree is moved, the folder is still found relative to the executable folder
    // given.
    ASSERT_TRUE(QDir().rename(Path(QStringLiteral("usr")), Path(QStringLiteral("opt/qb"))));
    EXPECT_EQ(BundledPluginFolders(Path(QStringLiteral("opt/qb/bin"))),
              QStringList{Path(QStringLiteral("opt/qb/lib/quarrybook/plugins"))});
    // A folder with no installed tree beside it yields no folders at all.
    EXPECT_TRUE(BundledPluginFolders(Path(QStringLiteral("opt"))).isEmpty());
}

TEST_F(BundledPluginFoldersTest, BuildTreeComesBeforeAnInstalledTreeBesideIt) {
    // An executable of the build tree (this test's own folder) with an installed tree beside it.
    const QString exeDir = QCoreApplication::applicationDirPath();
    const QString installed =
        QDir::cleanPath(exeDir + QStringLiteral("/../lib/quarrybook/plugins"));
    // The test would remove the folder it creates, so it stops if one is already there.
    ASSERT_FALSE(QFileInfo::exists(installed));
    ASSERT_TRUE(QDir().mkpath(installed));
    const QStringList folders = BundledPluginFolders(exeDir);
    // The lib folder made for the test is removed before the check, so a failed expectation leaves
    // nothing behind.
    QDir(QDir::cleanPath(installed + QStringLiteral("/../.."))).removeRecursively();
    // The build tree's plug-in folder, fixed at build time, comes first and the installed one
    // after it.
    EXPECT_EQ(folders, QStringList({QStringLiteral(QB_TEST_BUILT_PLUGIN_DIR), installed}));
}

TEST_F(BundledPluginFoldersTest, EarlierFolderWinsByNameAndNewerHomeCopiesStay) {
    // A day back, so the home copy's time a minute later is still in the past.
    const QDateTime built = QDateTime::currentDateTime().addDays(-1);
    Write(QStringLiteral("build/a.so"), "a from build", built.addDays(-5));
    Write(QStringLiteral("build/b.so"), "b from build", built);
    Write(QStringLiteral("installed/a.so"), "a installed", built);
    Write(QStringLiteral("installed/c.so"), "c installed", built);
    Write(QStringLiteral("installed/d.so"), "d installed", built);
    Write(QStringLiteral("home/d.so"), "d of the user", built.addSecs(60));

    const QStringList from = {Path(QStringLiteral("build")), Path(QStringLiteral("installed"))};
    // Three files are copied: a and b from build, c from installed; a is taken from build although
    // the installed a.so is newer, and d stays because the home copy is newer than the bundled
    // one.
    EXPECT_EQ(CopyBundledPlugins(from, Path(QStringLiteral("home"))), 3);
    EXPECT_EQ(Read(QStringLiteral("home/a.so")), "a from build");
    EXPECT_EQ(Read(QStringLiteral("home/b.so")), "b from build");
    EXPECT_EQ(Read(QStringLiteral("home/c.so")), "c installed");
    EXPECT_EQ(Read(QStringLiteral("home/d.so")), "d of the user");

    // The next start finds everything up to date, although the installed a.so is newer.
    EXPECT_EQ(CopyBundledPlugins(from, Path(QStringLiteral("home"))), 0);
    EXPECT_EQ(Read(QStringLiteral("home/a.so")), "a from build");
}

} // namespace
