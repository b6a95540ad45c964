/*
 * Tests the record list's sort for each sort kind. SortedBy sorts the filtered rows descending
 * through ApplyFilters, then ascending through SortVisible, checks each adjacent pair against
 * CompareSummaries with the settings and with the kind and direction given, and returns the
 * ascending names. Unless m_ties is set, the ascending order must be the exact reverse of the
 * descending one, which holds only when no two rows compare equal.
 */
#include "ListTestHome.h"

namespace {

class SortTest : public ListTestHome {
protected:
    // Filters, sorts by `kind` in both directions and checks that the sort agrees with
    // CompareSummaries; returns the ascending names.
    QStringList SortedBy(int kind) {
        settings->m_sortColumn = kind;
        // Descending first; ApplyFilters both filters and sorts.
        settings->m_sortAscend = 0;
        list.ApplyFilters();
        CheckOrder(kind, false);
        const QStringList descending = VisibleNames();
        settings->m_sortAscend = 1;
        // SortVisible sorts the rows already visible again in the new direction without filtering.
        list.SortVisible();
        CheckOrder(kind, true);
        QStringList reversed(descending.crbegin(), descending.crend());
        // Rows that compare equal may keep their relative order in both directions, so with ties
        // the reversal is not required.
        if (!m_ties) {
            EXPECT_EQ(VisibleNames(), reversed) << "descending is not the reverse";
        }
        return VisibleNames();
    }

    void CheckOrder(int kind, bool ascend) {
        // Each row is compared with the one before it; a list of zero or one rows checks nothing.
        for (int row = 1; row < list.VisibleCount(); ++row) {
            CRecordSummary& a = *list.VisibleAt(row - 1);
            CRecordSummary& b = *list.VisibleAt(row);
            // The form without kind uses the settings' column and direction; each adjacent pair
            // must compare <= 0.
            EXPECT_LE(list.CompareSummaries(a, b), 0)
                << a.name.toStdString() << " before " << b.name.toStdString();
            // The settings-based form must agree with the form given kind and direction
            // explicitly.
            EXPECT_EQ(list.CompareSummaries(a, b), list.CompareSummaries(a, b, kind, ascend));
        }
    }

    bool m_ties = false;
};

TEST_F(SortTest, TextKindsIgnoreCase) {
    struct Case {
        int kind;
        QString CRecordSummary::*field;
    };
    const Case cases[] = {
        {kKindType, &CRecordSummary::rtype},      {kKindContainer, &CRecordSummary::cont},
        {kKindName, &CRecordSummary::name},       {kKindWpt, &CRecordSummary::wpt},
        {kKindDiff, &CRecordSummary::diff},       {kKindTerr, &CRecordSummary::terr},
        {kKindOwner, &CRecordSummary::owner},     {kKindCustom1, &CRecordSummary::custom1},
        {kKindCustom2, &CRecordSummary::custom2}, {kKindCustom3, &CRecordSummary::custom3},
    };
    // As text, 10 sorts before 2 (difficulty is not compared as a number); texts alike in their
    // first characters and letters outside ASCII compare without regard to case too.
    const QStringList values{"b",          "10",      "cache b", "A", "Zebra",      "2",
                             "\u00c4rger", "Cache A", "c",       "",  "\u00e4rger2"};
    // Letters outside ASCII come after Z, and case is ignored for them as well: Ärger and ärger2
    // sort as ärger and ärger2.
    const QStringList sorted{"",        "10",      "2",     "A",          "b",          "c",
                             "Cache A", "cache b", "Zebra", "\u00c4rger", "\u00e4rger2"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        list.Clear();
        for (const QString& v : values) {
            CRecordSummary* s = Add({v});
            // The name is set to the same value by Add, so VisibleNames shows the order of the
            // field under test.
            s->*c.field = v;
        }
        EXPECT_EQ(SortedBy(c.kind), sorted);
    }
}

// The text sort compares keys made of the start of each text and compares the texts themselves
// only where the keys cannot tell; whatever the key holds, the order must be the plain
// comparison's. Texts around the key's length (24 bytes), with one- to three-byte characters
// across its end, texts alike far beyond it, letter case, accents, digits, a zero character,
// characters outside the basic plane, and the same with many generated texts.
TEST_F(SortTest, TextKeysAgreeWithThePlainComparison) {
    // abc24 fills the 24-byte key exactly; abc23 leaves one byte, so a character of two or more
    // bytes that follows crosses the key's end.
    const QString abc24 = QStringLiteral("abcdefghijklmnopqrstuvwx");
    const QString abc23 = abc24.left(23);
    // The series text is longer than the key, so its variants differ only beyond it.
    const QString series = QStringLiteral("Power Trail Series Number 12");
    const QStringList names{
        "",
        "a",
        "A",
        "ab",
        "aB",
        QString::fromUtf8("ab\0c", 4),
        "abc",
        "9",
        "09",
        "10",
        "\u00e9cole",
        "\u00c9COLE",
        "ecole",
        "Ecole",
        "\u00dfe",
        "sse",
        "\u03a9mega",
        "\u03c9MEGA",
        "\u0130stanbul",
        "istanbul",
        abc24,
        abc24.toUpper(),
        abc24 + "y",
        abc24 + "Y",
        abc24 + "\u00e9",
        abc24 + "\u00c9",
        abc23,
        abc23 + "\u00e9",
        abc23 + "\u00e9z",
        abc23 + "\u20ac",
        abc23 + "\u20acz",
        abc23 + "\uffff",
        abc23 + QString::fromUcs4(U"\U0001F600"),
        abc23 + QChar(0),
        series,
        series.toUpper(),
        series + " - Oak",
        series + " - OAK",
        series + " - Elm",
        series + "0",
        series.left(26),
        QString::fromUcs4(U"\U0001F600 smile"),
        "\ufffd",
        "\u00ff",
        "\u0178",
    };
    for (const QString& name : names)
        Add({name});
    m_ties = true; // letter case makes equal texts
    const QStringList sorted = SortedBy(kKindName);
    EXPECT_EQ(sorted.size(), names.size());
    // The empty text comes first, then digits compared as text: "09" before "10" before "9".
    EXPECT_EQ(sorted.mid(0, 4), (QStringList{"", "09", "10", "9"}));

    // Generated texts: long common starts, then a few characters of every byte length and case.
    list.Clear();
    const QString pieces[] = {"a",      "B",      "\u00e9", "\u00c9", "\u20ac", "z",
                              "\u03c9", "\u03a9", "0",      " ",      "\uff21", "\uff41"};
    // A fixed seed makes the 2000 texts the same on every run; next is a linear congruential step
    // that uses the state's bits from 16 up.
    quint32 seed = 7;
    auto next = [&seed](quint32 range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % range;
    };
    for (int i = 0; i < 2000; ++i) {
        // Half the texts start with the series, the others with 0 to 23 characters of abc23; 0 to
        // 5 pieces follow.
        QString name = next(2) ? series : abc23.left(int(next(24)));
        for (quint32 n = next(6); n > 0; --n)
            name += pieces[next(std::size(pieces))];
        Add({name});
    }
    // The pair checks inside SortedBy do the work here; m_ties is still true from the first part.
    EXPECT_EQ(SortedBy(kKindName).size(), 2000);
}

TEST_F(SortTest, BearingSortsByText) {
    SetCenter(47.0, 8.0);
    const struct {
        const char* name;
        double lat, lon;
    } records[] = {
        {"N", 47.1, 8.0},  {"NE", 47.1, 8.1}, {"E", 47.0, 8.1},
        {"SE", 46.9, 8.1}, {"S", 46.9, 8.0},  {"SW", 46.9, 7.9},
        {"W", 47.0, 7.9},  {"NW", 47.1, 7.9}, {"", kNoCoordinate, kNoCoordinate},
    };
    for (const auto& r : records) {
        CRecordSummary* s = Add({QString::fromLatin1(r.name), r.lat, r.lon});
        // Each record is named after the bearing text it gets from the centre, so the expected
        // order is those texts in alphabetical order, with the record without a position (empty
        // text) first.
        ASSERT_EQ(CRecordList::BearingText(*s), s->name);
    }
    EXPECT_EQ(SortedBy(kKindBearing),
              (QStringList{"", "E", "N", "NE", "NW", "S", "SE", "SW", "W"}));
}

TEST_F(SortTest, DistanceUnknownFirst) {
    SetCenter(47.0, 8.0);
    Add({"far", 48.0, 8.0});
    Add({"nowhere"});
    Add({"here", 47.0, 8.0});
    Add({"near", 47.1, 8.0});
    // Unknown distance sorts even before a distance of zero.
    EXPECT_EQ(SortedBy(kKindDistance), (QStringList{"nowhere", "here", "near", "far"}));
}

TEST_F(SortTest, FoundOwnedBeforeFound) {
    SetUserIds({"me", "Also Me"});
    Add({"owned found", kNoCoordinate, kNoCoordinate, kFlagFound, "", "me"});
    Add({"found", kNoCoordinate, kNoCoordinate, kFlagFound, "", "someone"});
    Add({"owned", kNoCoordinate, kNoCoordinate, 0, "", "Also Me"});
    // User ids are matched with letter case, so "ME" does not make this record owned.
    Add({"plain", kNoCoordinate, kNoCoordinate, 0, "", "ME"}); // letter case counts
    // Owned outranks found, and both together outrank either, giving ranks 0 to 3.
    EXPECT_EQ(SortedBy(kKindFound), (QStringList{"plain", "found", "owned", "owned found"}));
    // LoadedAt keeps the order of adding: index 2 is the "Also Me" record, index 3 the "ME" one.
    EXPECT_TRUE(CRecordList::IsOwned(*list.LoadedAt(2)));
    EXPECT_FALSE(CRecordList::IsOwned(*list.LoadedAt(3)));
}

TEST_F(SortTest, FlagsNumbersAndTimes) {
    struct Case {
        int kind;
        // Writes rank r into the field the kind sorts by.
        void (*set)(CRecordSummary&, int rank);
    };
    // Rank 0 of each flag kind carries another flag, so only the kind's own flag counts; hunt end
    // values of rank 1 to 3 have the top bit set and must still sort after 0, so they are compared
    // as unsigned.
    const Case cases[] = {
        {kKindBug, [](CRecordSummary& s, int r) { s.flags = r ? kFlagBugs : kFlagFound; }},
        {kKindBookmark,
         [](CRecordSummary& s, int r) { s.flags = r ? kFlagBookmarked : kFlagDisabled; }},
        {kKindDisabled, [](CRecordSummary& s, int r) { s.flags = r ? kFlagDisabled : kFlagBugs; }},
        {kKindNotes, [](CRecordSummary& s, int r) { s.log_type = r; }},
        {kKindHuntEnd,
         [](CRecordSummary& s, int r) { s.log_end = r ? 0x8000000000000000ull + r : 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        list.Clear();
        // Two ranks for the flag kinds, four for notes and hunt end.
        const int ranks = c.kind == kKindNotes || c.kind == kKindHuntEnd ? 4 : 2;
        // Records are added from the highest rank down, so the sort must reverse the order of
        // adding.
        for (int r = ranks - 1; r >= 0; --r)
            c.set(*Add({QString::number(r)}), r);
        QStringList expected;
        for (int r = 0; r < ranks; ++r)
            expected.append(QString::number(r));
        EXPECT_EQ(SortedBy(c.kind), expected);
    }
}

TEST_F(SortTest, FindRating) {
    const struct {
        const char* name;
        const char* findRat; // nullptr: no find rate
    } records[] = {
        {"250", "250"}, {"missing", nullptr}, {"75", "  75"},
        {"100", "100"}, {"text", "abc"},      {"-5", "-5"},
    };
    for (const auto& r : records) {
        CRecordSummary* s = Add({QString::fromLatin1(r.name)});
        if (r.findRat)
            s->SetFindRat(QString::fromLatin1(r.findRat));
    }
    // A find rate of 250 reads as 100.
    EXPECT_EQ(list.LoadedAt(0)->find_rating, 100);
    // A record without a find rate gets -1000, below any rate given, so it sorts first.
    EXPECT_EQ(list.LoadedAt(1)->find_rating, -1000);
    // Leading spaces are dropped from the stored text.
    EXPECT_EQ(list.LoadedAt(2)->find_rat, "75");
    m_ties = true; // 250 and 100 both rate 100
    const QStringList sorted = SortedBy(kKindFindRating);
    // "abc" sorts after -5 and before 75.
    EXPECT_EQ(sorted.mid(0, 4), (QStringList{"missing", "-5", "text", "75"}));
    EXPECT_EQ(QSet<QString>(sorted.begin() + 4, sorted.end()), (QSet<QString>{"100", "250"}));
}

TEST_F(SortTest, UnknownKindKeepsRows) {
    Add({"b"});
    Add({"a"});
    // 19 names no sort kind: the rows keep the order they were added in, and any pair compares as
    // 0.
    settings->m_sortColumn = 19;
    list.ApplyFilters();
    EXPECT_EQ(VisibleNames(), (QStringList{"b", "a"}));
    EXPECT_EQ(list.CompareSummaries(*list.LoadedAt(0), *list.LoadedAt(1)), 0);
}

} // namespace
