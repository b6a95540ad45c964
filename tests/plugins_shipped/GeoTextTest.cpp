/*
 * Checks three text helpers against tables of input and expected output: CleanFieldText, IsoDateOf
 * and the ROT13 pair. ExpectEach runs each row through the function under test and labels any
 * failure with that row's input.
 */
#include "GeoText.h"

#include <gtest/gtest.h>

using namespace qbgeo;

namespace {

// One table row as UTF-16 literals, so non-ASCII spaces and control characters can be written as
// escapes.
struct TextCase {
    const char16_t* in;
    const char16_t* out;
};

// N is deduced from the array, so a table needs no separate count; Function is any callable taking
// and returning a QString.
template <size_t N, typename Function>
void ExpectEach(const TextCase (&cases)[N], Function function) {
    for (const TextCase& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.in).toStdString());
        EXPECT_EQ(function(QString::fromUtf16(c.in)), QString::fromUtf16(c.out));
    }
}

} // namespace

TEST(GeoText, CleanFieldTextKeepsLinesAndDropsControls) {
    const TextCase cases[] = {
        {u"plain text", u"plain text"},
        {u"  \t\r\n padded \u00A0\u3000", u"padded"},
        {u"a\nb\rc\r\nd\n\re", u"a\r\nb\r\nc\r\nd\r\n\r\ne"},
        {u"tab\tkept", u"tab\tkept"},
        {u"sep\u0001ar\u0002ated\u0007", u"separated"},
        // A dropped control character and a line end that grows balance out in size.
        {u"x\u0001\ny", u"x\r\ny"},
        {u"x\u0001\u0002\ry", u"x\r\ny"},
        {u"\u0001", u""},
        {u"", u""},
    };
    // Each line end, whether a lone CR, a lone LF or CRLF, becomes CRLF, and LF followed by CR
    // counts as two ends, which gives the empty line in "d\r\n\r\ne".
    ExpectEach(cases, CleanFieldText);
}

TEST(GeoText, IsoDateOfTakesTheDateAtTheStart) {
    const TextCase cases[] = {
        {u"2024-05-01T19:00:00Z", u"2024-05-01"},
        {u" \t2024-05-01 12:00", u"2024-05-01"},
        {u"2024-05-01", u"2024-05-01"},
        {u"2024-05-01\n", u"2024-05-01"},
        {u"2024-05-01\n\n", u"2024-05-01"},
        {u"\v2024-05-01\r", u"2024-05-01"},
        {u"\u06622024-05-01", u"\u06622024-05-01"},
        {u"2024-05-01x", u"2024-05-01x"},
        {u"  2024-5-01  ", u"2024-5-01"},
        {u"\u00A02024-05-01\u00A0", u"2024-05-01"},
        {u"05/01/2024", u"05/01/2024"},
        {u"", u""},
    };
    // The date is cut out only when yyyy-MM-dd starts the trimmed text and is followed by nothing,
    // whitespace or T; otherwise the trimmed text comes back whole, as for "2024-5-01" or
    // "05/01/2024".
    ExpectEach(cases, IsoDateOf);
}

TEST(GeoText, Rot13LeavesBracketsAndRestoresItself) {
    const QString text = QStringLiteral("Under the [big] Stone, 3m Nord-Ost ä");
    EXPECT_EQ(Rot13(text), QStringLiteral("Haqre gur [big] Fgbar, 3z Abeq-Bfg ä"));
    EXPECT_EQ(Rot13(Rot13(text)), text);
    QString out = QStringLiteral("kept|");
    AppendRot13(out, u"abc[xyz]");
    EXPECT_EQ(out, QStringLiteral("kept|nop[xyz]"));
}
