// Break places in long words of a page: only in the text, never inside tags, entities or
// surrogate pairs.
#include "recordview/PageLineBreaks.h"

#include <gtest/gtest.h>

namespace {

const QString Z = QStringLiteral("\u200B");

TEST(PageLineBreaksTest, LongWordsGetBreakPlacesInTheTextOnly) {
    const QString pair = QStringLiteral("\U0001F600"); // one character, two UTF-16 units
    const struct {
        QString html;
        QString expected;
    } cases[] = {
        {QStringLiteral("abcd efgh"), QStringLiteral("abcd efgh")},
        {QStringLiteral("abcdefghij"), "abcd" + Z + "efgh" + Z + "ij"},
        {QStringLiteral("abcd\r\nefgh ijkl\tmnop"), QStringLiteral("abcd\r\nefgh ijkl\tmnop")},
        // A tag is not text: its name and attribute values stay whole and do not count.
        {QStringLiteral("<a href=\"https://example.org/long\">ab</a>cd"),
         QStringLiteral("<a href=\"https://example.org/long\">ab</a>cd")},
        {QStringLiteral("ab<b>cdef</b>gh"), "ab<b>cd" + Z + "ef</b>gh"},
        // Line and paragraph breaks end a word.
        {QStringLiteral("abcd<br>efgh</p><p>ijkl<BR/>mnop"),
         QStringLiteral("abcd<br>efgh</p><p>ijkl<BR/>mnop")},
        // An entity is one character and stays whole; a lone "&" is one character too.
        {QStringLiteral("a&amp;b&#60;cd&lt;e"), "a&amp;b&#60;" + Z + "cd&lt;e"},
        {QStringLiteral("ab&&cdef"), "ab&&" + Z + "cdef"},
        {"abc" + pair + "defg", "abc" + pair + Z + "defg"},
        {QStringLiteral("abcdef<unclosed tag"), "abcd" + Z + "ef<unclosed tag"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html.toStdString());
        EXPECT_EQ(BreakLongWords(c.html, 4), c.expected);
    }
}

TEST(PageLineBreaksTest, MegabyteWordGetsABreakPlaceEveryStretch) {
    const QString html =
        QStringLiteral("<p>") + QString(1000000, QLatin1Char('z')) + QStringLiteral("</p>");
    const QString broken = BreakLongWords(html, 200);
    EXPECT_EQ(broken.count(Z), 4999);
    QString restored = broken;
    restored.remove(Z);
    EXPECT_EQ(restored, html);
}

} // namespace
