/*
 * Checks COptionList, a list of text options kept in its own file in the test home, and
 * COptionListEditor, which edits a list and commits it back. A list is read on first use, gets its
 * defaults written when its file is missing and it has defaults, stays in memory until Unload, and
 * is rewritten sorted as UTF-8 on each change. Hand-written files test line trimming, other text
 * encodings, and a path that cannot be read or written. CTestHome supplies the home, the file
 * helpers and ui.messages, which stays empty when no message is shown to the user.
 */
#include "CTestHome.h"

#include "settings/COptionList.h"
#include "settings/COptionListEditor.h"

#include <QDir>
#include <QFile>

class OptionListTest : public CTestHome {
protected:
    // Starting with a stray entry shows that GetItems replaces the contents of its argument
    // instead of appending to it.
    static QStringList Items(COptionList& list) {
        QStringList out{"left over"};
        list.GetItems(out);
        return out;
    }
};

TEST_F(OptionListTest, FirstUseWritesTheDefaultsSortedWhereTheListHasThem) {
    struct Case {
        COptionList (*make)();
        const char* file;
        const char* title;
        const char* help;
        const char* fallback;
        const char* written; // nullptr: no file is written
    };
    // Site user IDs have no defaults and no fallback, so their first use writes no file.
    const Case cases[] = {
        {&COptionList::MakeCacheTypes, "CacheTypes.txt", "Cache Types", "editing_record_types",
         "Waypoint",
         "Benchmark\nCache In Trash Out Event\nEvent Cache\nLetterbox Hybrid\nMulti-cache\n"
         "Traditional Cache\nUnknown Cache\nVirtual Cache\nWebcam Cache\n"},
        {&COptionList::MakeContainerTypes, "ContTypes.txt", "Container Types",
         "editing_record_types", "Not chosen",
         "Large\nMicro\nNot chosen\nOther\nRegular\nSmall\nVirtual\n"},
        {&COptionList::MakeSiteUserIds, "SiteUserIDs.txt", "Website User IDs", "editing_site_ids",
         "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        COptionList list = c.make();
        // Each list's file lies directly in the test home.
        EXPECT_EQ(list.FilePath(), Path(c.file));
        EXPECT_EQ(list.Title(), QString(c.title));
        EXPECT_EQ(list.HelpTopic(), QString(c.help));
        EXPECT_EQ(list.Fallback(), QString(c.fallback));
        EXPECT_FALSE(list.IsLoaded());
        EXPECT_FALSE(QFile::exists(Path(c.file))) << "nothing written before first use";

        // Loading and at once unloading, as start-up does, leaves the file behind.
        list.Load();
        // Unload drops the entries from memory, so the Items call below has to read them back from
        // the file.
        list.Unload();
        EXPECT_FALSE(list.IsLoaded());
        if (!c.written) {
            EXPECT_FALSE(QFile::exists(Path(c.file)));
            EXPECT_EQ(Items(list), QStringList());
            continue;
        }
        EXPECT_EQ(ReadFile(c.file), QByteArray(c.written));
        // Reading the written file back gives the same entries in the same order, one per line
        // with a final line feed.
        EXPECT_EQ(Items(list).join('\n') + '\n', QString(c.written));
    }
    EXPECT_TRUE(ui.messages.empty());
}

// Lines are trimmed at both ends, blank ones are skipped, and CR LF ends are accepted. Entries are
// sorted by code point, so "A" and "B" come before "a" and "b".
TEST_F(OptionListTest, FileLinesAreStrippedSkippedAndSorted) {
    struct Case {
        const char* name;
        QByteArray file;
        QStringList expected;
    };
    const Case cases[] = {
        {"sorted on reading", "Virtual\nMicro\n", {"Micro", "Virtual"}},
        {"last line without line feed", "Micro\nSmall", {"Micro", "Small"}},
        {"hand-edited", "  Micro \r\n\r\n\n\tSmall\t\r\n   \n", {"Micro", "Small"}},
        {"upper case before lower case", "b\nB\na\nA\n", {"A", "B", "a", "b"}},
        {"inner blanks kept", "Not  chosen\n", {"Not  chosen"}},
        {"existing empty file: no defaults", "", {}},
        {"only blank lines", "\n \r\n", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("ContTypes.txt", c.file);
        COptionList list = COptionList::MakeContainerTypes();
        EXPECT_EQ(Items(list), c.expected);
        // Reading never writes, so a hand-edited file keeps its bytes, its blank lines and its
        // order.
        EXPECT_EQ(ReadFile("ContTypes.txt"), c.file) << "reading never rewrites the file";
    }
}

// Files saved by other editors in other encodings read as the text they hold; reading leaves
// them as they are, and the next save writes the same entries as UTF-8.
TEST_F(OptionListTest, FilesInOtherEncodingsKeepTheirEntries) {
    // Encodes each char16_t as two bytes in the chosen order. For example, U+00E9 gives E9 00 in
    // little endian and 00 E9 in big endian; the optional mark is placed first.
    auto utf16 = [](const char16_t* text, bool bigEndian, bool bom) {
        QByteArray bytes;
        if (bom)
            bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (const char16_t* c = text; *c; ++c) {
            const char high = char(*c >> 8), low = char(*c & 0xFF);
            bytes.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return bytes;
    };
    // The CR LF line ends also test stripping in the UTF-16 forms.
    const char16_t* text = u"Caf\u00E9\r\nM\u00FCll \u20AC\r\n\u65E5\u672C\r\n";
    const QStringList entries = {QString::fromUtf16(u"Caf\u00E9"),
                                 QString::fromUtf16(u"M\u00FCll \u20AC"),
                                 QString::fromUtf16(u"\u65E5\u672C")};
    struct Case {
        const char* name;
        QByteArray file;
        QStringList expected;
    };
    const Case cases[] = {
        {"UTF-16 little endian with byte order mark", utf16(text, false, true), entries},
        {"UTF-16 big endian with byte order mark", utf16(text, true, true), entries},
        {"UTF-16 little endian without byte order mark", utf16(text, false, false), entries},
        {"UTF-8 with byte order mark", "\xEF\xBB\xBF" + QString::fromUtf16(text).toUtf8(), entries},
        {"Latin-1 (Windows-1252)",
         "Caf\xE9\nM\xFCll \x80\n",
         {QString::fromUtf16(u"Caf\u00E9"), QString::fromUtf16(u"M\u00FCll \u20AC")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile("ContTypes.txt", c.file);
        COptionList list = COptionList::MakeContainerTypes();
        // The list sorts what it reads, so the expected entries are sorted the same way.
        QStringList expected = c.expected;
        expected.sort();
        EXPECT_EQ(Items(list), expected);
        EXPECT_EQ(ReadFile("ContTypes.txt"), c.file);
        // Adding saves at once. "Added" sorts first, and the file is rewritten as UTF-8 with line
        // feeds and no byte order mark, whatever encoding it had before.
        list.AddIfMissing(QStringLiteral("Added"));
        expected.prepend(QStringLiteral("Added"));
        EXPECT_EQ(QString::fromUtf8(ReadFile("ContTypes.txt")), expected.join(u'\n') + u'\n');
    }
    EXPECT_TRUE(ui.messages.empty());
}

TEST_F(OptionListTest, StoringTheEditedEntriesSortsSavesAndFallsBack) {
    struct Case {
        COptionList (*make)();
        const char* file;
        QStringList edited;
        QStringList expected;
        QByteArray written;
    };
    // An empty edit falls back to the list's fallback entry where it has one; site user IDs get an
    // empty file instead.
    const Case cases[] = {
        {&COptionList::MakeCacheTypes, "CacheTypes.txt", {}, {"Waypoint"}, "Waypoint\n"},
        {&COptionList::MakeContainerTypes, "ContTypes.txt", {}, {"Not chosen"}, "Not chosen\n"},
        {&COptionList::MakeSiteUserIds, "SiteUserIDs.txt", {}, {}, ""},
        {&COptionList::MakeSiteUserIds,
         "SiteUserIDs.txt",
         {"zed", "Me", "Al"},
         {"Al", "Me", "zed"},
         "Al\nMe\nzed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        COptionList list = c.make();
        list.Load();
        list.SetItems(c.edited);
        EXPECT_EQ(Items(list), c.expected);
        ASSERT_TRUE(QFile::exists(Path(c.file)));
        EXPECT_EQ(ReadFile(c.file), c.written);
        list.Unload();
        EXPECT_EQ(Items(list), c.expected) << "read back from the file";
    }
}

// Contains matches exactly: letter case, leading blanks and parts of an entry all count, and the
// empty text is never found.
TEST_F(OptionListTest, ContainsComparesExactly) {
    WriteFile("SiteUserIDs.txt", "JoeCacher\nTeam Rocket\n");
    COptionList ids = COptionList::MakeSiteUserIds();
    const std::pair<const char*, bool> cases[] = {
        {"JoeCacher", true},   {"Team Rocket", true}, {"joecacher", false}, {"JOECACHER", false},
        {" JoeCacher", false}, {"Joe", false},        {"", false},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ids.Contains(text), expected);
    }
}

// Duplicates are judged with letter case, so "benchmark" is added and sorts after every upper-case
// entry. The first use has already written the nine defaults, which end up in the file together
// with the additions.
TEST_F(OptionListTest, AddIfMissingAddsSortsAndSavesAtOnce) {
    COptionList types = COptionList::MakeCacheTypes();
    types.AddIfMissing("Earthcache");
    types.AddIfMissing("Benchmark");
    types.AddIfMissing("benchmark");
    types.AddIfMissing("");
    EXPECT_EQ(ReadFile("CacheTypes.txt"),
              "Benchmark\nCache In Trash Out Event\nEarthcache\nEvent Cache\nLetterbox Hybrid\n"
              "Multi-cache\nTraditional Cache\nUnknown Cache\nVirtual Cache\nWebcam Cache\n"
              "benchmark\n");

    COptionList ids = COptionList::MakeSiteUserIds();
    ids.AddIfMissing("");
    // Adding an empty text neither changes the list nor causes its first write.
    EXPECT_FALSE(QFile::exists(Path("SiteUserIDs.txt"))) << "an empty text is never added";
    ids.AddIfMissing("Me");
    EXPECT_EQ(ReadFile("SiteUserIDs.txt"), "Me\n");
}

TEST_F(OptionListTest, EntriesStayInMemoryUntilUnloaded) {
    WriteFile("SiteUserIDs.txt", "Old\n");
    COptionList ids = COptionList::MakeSiteUserIds();
    EXPECT_TRUE(ids.Contains("Old"));
    // The file changes under a loaded list; the old entries are still answered until Unload makes
    // the next call read the file again.
    WriteFile("SiteUserIDs.txt", "New\n");
    EXPECT_TRUE(ids.Contains("Old"));
    EXPECT_FALSE(ids.Contains("New"));
    ids.Unload();
    EXPECT_FALSE(ids.Contains("Old"));
    EXPECT_TRUE(ids.Contains("New"));
}

TEST_F(OptionListTest, AFileThatCannotBeWrittenIsLeftAloneSilently) {
    // A folder in the file's place: reading and writing both fail.
    ASSERT_TRUE(QDir(Home()).mkdir("CacheTypes.txt"));
    COptionList types = COptionList::MakeCacheTypes();
    // The nine cache type defaults are used in memory when the file cannot be read.
    EXPECT_EQ(Items(types).size(), 9) << "the defaults are used in memory";
    types.SetItems({"Mine"});
    EXPECT_EQ(Items(types), QStringList{"Mine"});
    // The failed write neither replaces the folder nor shows a message.
    EXPECT_TRUE(QFileInfo(Path("CacheTypes.txt")).isDir());
    EXPECT_TRUE(ui.messages.empty());
}

// The editor's working entries: adding a word that exists in other letter case selects it,
// renaming keeps the order, and emptying a list with a fallback entry stores the fallback.
TEST_F(OptionListTest, EditorAddsRenamesAndFallsBack) {
    COptionList containers = COptionList::MakeContainerTypes();
    COptionListEditor editor(containers);
    EXPECT_EQ(editor.Entries(), QStringList({"Large", "Micro", "Not chosen", "Other", "Regular",
                                             "Small", "Virtual"}));
    // Add returns the index of the entry it selects; "micro" finds Micro at index 1 without regard
    // to letter case and adds nothing.
    EXPECT_EQ(editor.Add("micro"), 1) << "the existing Micro is selected";
    EXPECT_EQ(editor.Entries().size(), 7);
    // "nano" sorts between Micro and Not chosen, so it lands at index 2 and the list grows to 8
    // entries.
    EXPECT_EQ(editor.Add("nano"), 2) << "alphabetical without regard to letter case";
    EXPECT_EQ(editor.Rename(2, "nano"), 2) << "unchanged";
    // Rename resorts the entries and returns the new index: "Bison tube" moves to 0.
    EXPECT_EQ(editor.Rename(2, "Bison tube"), 0);
    // An empty text is refused with -1.
    EXPECT_EQ(editor.Add(""), -1);

    while (!editor.Entries().isEmpty())
        editor.Remove(0);
    // Commit hands the emptied entries to the list, which stores its fallback "Not chosen" in
    // their place.
    editor.Commit();
    EXPECT_EQ(ReadFile("ContTypes.txt"), "Not chosen\n");

    // Without a fallback entry the list and its file stay empty.
    COptionList ids = COptionList::MakeSiteUserIds();
    COptionListEditor idEditor(ids);
    idEditor.Add("Stonecutter");
    idEditor.Remove(0);
    idEditor.Commit();
    // Without a fallback, the list's file is written but holds nothing.
    EXPECT_EQ(ReadFile("SiteUserIDs.txt"), "");
    EXPECT_FALSE(ids.Contains("Stonecutter"));
}
