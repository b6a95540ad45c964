/*
 * Finds the folders that ship plug-in libraries for an executable and copies their "*.so" files
 * into a destination folder. A file is copied only when the destination has no copy or has an
 * older one. The folder list is ordered by precedence. The multi-folder copy passes one list of
 * seen file names through every folder, so a library found in an earlier folder shadows a library
 * of the same name in a later one.
 */
#include "plugins/BundledPlugins.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

QStringList BundledPluginFolders(const QString& exeDir) {
    QStringList folders;
    const QString exe = QDir(exeDir).absolutePath();
#if defined(QB_BUILD_TREE) && defined(QB_BUNDLED_PLUGIN_DIR)
    // Run from the build tree: the plug-ins are built into one folder of it.
    const QString buildTree = QStringLiteral(QB_BUILD_TREE);
    const QString built = QStringLiteral(QB_BUNDLED_PLUGIN_DIR);
    // The slash appended to the tree path stops a sibling folder whose name merely begins with the
    // same text from counting as inside the tree.
    if (exe.startsWith(buildTree + u'/') && QFileInfo(built).isDir())
        folders << built;
#endif
    const QString installed = QDir::cleanPath(exe + QStringLiteral("/../lib/quarrybook/plugins"));
    // The contains check keeps one folder from being listed twice when the build output folder is
    // spelled exactly like the installed path.
    if (QFileInfo(installed).isDir() && !folders.contains(installed))
        folders << installed;
    return folders;
}

QStringList BundledPluginFolders() {
    return BundledPluginFolders(QCoreApplication::applicationDirPath());
}

namespace {

// Copies the libraries of `from` not named in `taken`, adding the names it has seen.
int CopyNewer(const QString& from, const QString& to, QStringList& taken) {
    int copied = 0;
    const QFileInfoList sources =
        QDir(from).entryInfoList({QStringLiteral("*.so")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& source : sources) {
        if (taken.contains(source.fileName()))
            continue;
        // The name is recorded before any copy is tried, so a later folder never supplies it, even
        // when this folder's copy is skipped or fails.
        taken << source.fileName();
        const QFileInfo target(to + u'/' + source.fileName());
        // An equal or newer target is left alone: a target stamped 10:00 against a source stamped
        // 09:00 or 10:00 is skipped.
        if (target.exists() && target.lastModified() >= source.lastModified())
            continue;
        const QString part = target.absoluteFilePath() + QStringLiteral(".part");
        // A stale ".part" left by an earlier failed run is removed first, because QFile::copy
        // refuses to overwrite an existing file.
        QFile::remove(part);
        if (!QFile::copy(source.absoluteFilePath(), part))
            continue;
        QFile copy(part);
        if (copy.open(QIODevice::ReadWrite)) {
            // Stamping the copy with the source's time is what makes the time comparison above
            // treat it as current at the next start.
            copy.setFileTime(source.lastModified(), QFileDevice::FileModificationTime);
            copy.close();
        }
        // std::rename replaces an existing target in one step, which QFile::rename would refuse to
        // do. If the rename fails, the ".part" file is removed and the target is left as it was.
        if (std::rename(QFile::encodeName(part).constData(),
                        QFile::encodeName(target.absoluteFilePath()).constData()) != 0) {
            QFile::remove(part);
            continue;
        }
        ++copied;
    }
    return copied;
}

} // namespace

int CopyBundledPlugins(const QString& from, const QString& to) {
    QStringList taken;
    return CopyNewer(from, to, taken);
}

int CopyBundledPlugins(const QStringList& from, const QString& to) {
    QStringList taken;
    int copied = 0;
    for (const QString& folder : from)
        copied += CopyNewer(folder, to, taken);
    return copied;
}
