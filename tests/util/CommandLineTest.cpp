// The command line a second start hands to the running instance: record links as given, files
// as absolute paths.
#include "util/CommandLine.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// Layout: dir/in/"a b.gpx" and dir/c.loc. Relative arguments are resolved against work, which is
// dir/in, so "../c.loc" reaches c.loc.
TEST(CommandLineTest, FilesBecomeAbsolutePathsAndEverythingElseStaysAsGiven) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("in")));
    // Opening for writing creates empty files; the tests depend on a file existing, not on its
    // content.
    for (const char* name : {"in/a b.gpx", "c.loc"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString work = dir.filePath(QStringLiteral("in"));
    const QString a = dir.filePath(QStringLiteral("in/a b.gpx"));
    const QString c = dir.filePath(QStringLiteral("c.loc"));

    struct Case {
        const char* what;
        QStringList arguments;
        QString text;
    } cases[] = {
        {"no arguments", {}, QString()},
        {"record link", {"qbook:GC12ABC"}, QStringLiteral("qbook:GC12ABC")},
        {"words are joined", {"qbook:GC12", "ABC"}, QStringLiteral("qbook:GC12 ABC")},
        {"missing file is no file", {"gone.gpx"}, QStringLiteral("gone.gpx")},
        {"folder is no file", {".."}, QStringLiteral("..")},
        {"relative path", {"a b.gpx"}, a},
        {"path through ..", {"../c.loc"}, c},
        {"absolute path", {c}, c},
        {"file URL", {QUrl::fromLocalFile(a).toString()}, a},
        {"remote URL", {"file://elsewhere/c.loc"}, QStringLiteral("file://elsewhere/c.loc")},
        {"files only, in order", {"../c.loc", "gone.gpx", "a b.gpx"}, c + u'\n' + a},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        const QString text = CommandTextFromArguments(test.arguments, work);
        EXPECT_EQ(text, test.text);
        // The running instance reads back exactly the files.
        const bool files = test.text.startsWith(u'/');
        EXPECT_EQ(FilesOfCommandText(text), files ? test.text.split(u'\n') : QStringList())
            << text.toStdString();
    }
}

// A text counts as files only when every line starts with '/'. One other line ("/a.gpx\nGC1")
// empties the whole result, and a leading backslash does not count.
TEST(CommandLineTest, OnlyListsOfAbsolutePathsAreFiles) {
    EXPECT_EQ(FilesOfCommandText(QStringLiteral("/a.gpx\n/b c.gpx")),
              QStringList({"/a.gpx", "/b c.gpx"}));
    for (const char* text : {"", "GC12ABC", "qbook://GC12ABC", "\\GC12ABC", "/a.gpx\nGC1"})
        EXPECT_TRUE(FilesOfCommandText(QString::fromUtf8(text)).isEmpty()) << text;
}

} // namespace
