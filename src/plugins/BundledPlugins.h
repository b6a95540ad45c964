#pragma once

#include <QString>
#include <QStringList>

// The plug-ins that come with the program. Every program that works in the home folder (the
// application and the command-line tool) brings the home folder's "Plugins" up to date with them
// when it starts; the programs load the plug-ins from there only, so the home folder holds one
// library per file name.

// The folders of the bundled plug-ins for an executable in `exeDir`, the first the one whose
// library counts when two hold one of the same name: the plug-in output folder of the build tree
// when the executable runs from that tree, then "../lib/quarrybook/plugins" beside the executable
// (an installed program, wherever its tree was moved). Only folders that exist are listed.
QStringList BundledPluginFolders(const QString& exeDir);
// The folders for the running executable.
QStringList BundledPluginFolders();

// Copies every plug-in library ("*.so") of `from` into `to` that is missing there or older there.
// A file is replaced by writing a copy beside it and renaming it over the old one, so that a
// library another running instance has loaded is never changed in place; the copy keeps the
// source's modification time, so it counts as up to date at the next start. Files that cannot be
// copied are skipped. Returns the number of files copied.
int CopyBundledPlugins(const QString& from, const QString& to);
// The same from several folders: a library whose name an earlier folder holds is not taken from
// a later one.
int CopyBundledPlugins(const QStringList& from, const QString& to);
