/*
 * Turns HTML into plain text with CRLF line ends, gathers the absolute addresses of its images,
 * and separately decodes character references. Convert walks the text once. "<" goes to Tag, which
 * skips comments, declarations and the content of script, style, head and template, and passes
 * other tags to OnTag. "&" goes to ReadReference, runs of ordinary characters are copied whole,
 * and the rest go one by one through Text. Blanks, line ends and list marks wait in m_space,
 * m_breaks and m_bullet until Pending writes them before the next visible character. So runs of
 * blanks collapse to one, and what is pending at the end is dropped.
 */
#include "CHtmlToText.h"

#include "GeoText.h"
#include "HtmlEntities.h"

#include <iterator>

using namespace qbgeo;

namespace {

bool IsHtmlSpace(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// A character that goes out as it is: no markup, no blank, no control or special blank.
bool IsOrdinary(QChar c) {
    const char16_t u = c.unicode();
    // The no-break space and the soft hyphen are left out here, because Text treats them
    // specially.
    return u > 0x20 && u != u'<' && u != u'&' && u != 0x00A0 && u != 0x00AD;
}

bool IsNameChar(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
           c == u'-' || c == u':' || c == u'_';
}

bool IsAsciiLetter(QChar c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The character a numeric reference stands for; 0 for characters that have no place in text.
char32_t NumericCharacter(char32_t value) {
    if (value >= 0x80 && value < 0xA0) {
        value = Windows1252Char(uint8_t(value)); // what browsers do with these
    }
    // Zero, values past Unicode and surrogate halves become U+FFFD. Other controls, except tab,
    // newline and CR, give 0, which callers drop.
    if (value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) {
        return QChar::ReplacementCharacter;
    }
    if (value < 0x20 && value != u'\t' && value != u'\n' && value != u'\r') {
        return 0;
    }
    return value;
}

// Reads a reference at `at` ("&..."); returns its length, 0 when it is none, and the character
// it stands for (0 when it stands for nothing).
qsizetype ReadReference(QStringView html, qsizetype at, char32_t& character) {
    qsizetype i = at + 1;
    const qsizetype n = html.size();
    if (i < n && html[i] == u'#') {
        ++i;
        const bool hex = i < n && (html[i] == u'x' || html[i] == u'X');
        i += hex ? 1 : 0;
        char32_t value = 0;
        const qsizetype digitsStart = i;
        // At most 10 digits are read, and any further digits end the reference and stay as text.
        for (; i < n && i - digitsStart < 10; ++i) {
            const QChar c = html[i];
            int digit = -1;
            if (c >= u'0' && c <= u'9') {
                digit = c.unicode() - u'0';
            } else if (hex && c >= u'a' && c <= u'f') {
                digit = c.unicode() - u'a' + 10;
            } else if (hex && c >= u'A' && c <= u'F') {
                digit = c.unicode() - u'A' + 10;
            } else {
                break;
            }
            // Once the value passes 0x10FFFF it stops growing, so a long number cannot wrap round
            // to a valid character: "&#99999999;" gives U+FFFD.
            value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + char32_t(digit);
        }
        // "&#;" and "&#x;" have no digits and are no reference, so the "&" stays as text.
        if (i == digitsStart) {
            return 0;
        }
        character = NumericCharacter(value);
        // The ";" is optional: "&#65x" reads as "A" followed by "x".
        return (i < n && html[i] == u';' ? i + 1 : i) - at;
    }
    const qsizetype nameStart = i;
    while (i < n && i - nameStart < 32 && (IsAsciiLetter(html[i]) || html[i].isDigit())) {
        ++i;
    }
    const QStringView name = html.mid(nameStart, i - nameStart);
    const char32_t code = name.isEmpty() ? 0 : HtmlEntity(name);
    if (code == 0) {
        return 0;
    }
    const bool terminated = i < n && html[i] == u';';
    // Without ";" only the oldest entities count, as browsers read them in old pages.
    if (!terminated && name != u"amp" && name != u"lt" && name != u"gt" && name != u"quot" &&
        name != u"nbsp") {
        return 0;
    }
    character = code;
    return (terminated ? i + 1 : i) - at;
}

// Appends a character of any plane.
void AppendCharacter(QString& out, char32_t character) {
    if (QChar::requiresSurrogates(character)) {
        // For example, U+1F600 goes out as the pair D83D DE00.
        out += QChar(QChar::highSurrogate(character));
        out += QChar(QChar::lowSurrogate(character));
    } else {
        out += QChar(char16_t(character));
    }
}

enum class EBlock { None, Line, Paragraph };

// A paragraph block asks for a blank line, a line block for one line end, and any other tag for
// nothing.
EBlock BlockOf(QStringView name) {
    // Lengths are taken once, not at every tag.
    static const QStringView paragraphs[] = {
        u"p",  u"h1", u"h2", u"h3",  u"h4",         u"h5", u"h6",      u"table",
        u"ul", u"ol", u"dl", u"pre", u"blockquote", u"hr", u"address", u"figure"};
    static const QStringView lines[] = {
        u"div",     u"tr",     u"li",     u"dt",         u"dd",     u"section",  u"article",
        u"header",  u"footer", u"nav",    u"aside",      u"form",   u"fieldset", u"legend",
        u"caption", u"main",   u"center", u"figcaption", u"option", u"tbody",    u"thead"};
    for (const QStringView p : paragraphs) {
        if (name == p) {
            return EBlock::Paragraph;
        }
    }
    for (const QStringView l : lines) {
        if (name == l) {
            return EBlock::Line;
        }
    }
    return EBlock::None;
}

// The value of attribute `wanted` in the attribute text of a tag.
QString AttributeValue(QStringView attributes, QStringView wanted) {
    // Values may be double-quoted, single-quoted or bare, and a name without "=" has an empty
    // value. The first attribute named `wanted`, in any case, wins, and its entities are decoded:
    // src="a.png?x=1&amp;y=2" gives a.png?x=1&y=2.
    qsizetype i = 0;
    const qsizetype n = attributes.size();
    while (i < n) {
        while (i < n && (IsHtmlSpace(attributes[i]) || attributes[i] == u'/')) {
            ++i;
        }
        const qsizetype nameStart = i;
        while (i < n && !IsHtmlSpace(attributes[i]) && attributes[i] != u'=' &&
               attributes[i] != u'/') {
            ++i;
        }
        const QStringView name = attributes.mid(nameStart, i - nameStart);
        while (i < n && IsHtmlSpace(attributes[i])) {
            ++i;
        }
        QStringView value;
        if (i < n && attributes[i] == u'=') {
            ++i;
            while (i < n && IsHtmlSpace(attributes[i])) {
                ++i;
            }
            if (i < n && (attributes[i] == u'"' || attributes[i] == u'\'')) {
                const QChar quote = attributes[i++];
                const qsizetype valueStart = i;
                while (i < n && attributes[i] != quote) {
                    ++i;
                }
                value = attributes.mid(valueStart, i - valueStart);
                ++i;
            } else {
                const qsizetype valueStart = i;
                while (i < n && !IsHtmlSpace(attributes[i])) {
                    ++i;
                }
                value = attributes.mid(valueStart, i - valueStart);
            }
        }
        if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
            return DecodeHtmlEntities(value).trimmed();
        }
        // When no name was read, stepping one character on keeps the loop moving forward.
        if (name.isEmpty() && i < n) {
            ++i;
        }
    }
    return QString();
}

} // namespace

QString DecodeHtmlEntities(QStringView text) {
    // Text without "&" comes back as it is. References that decode to nothing are removed, and an
    // "&" that starts no reference stays: "a &amp b & c" gives "a & b & c".
    if (!text.contains(u'&')) {
        return text.toString();
    }
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t decoded = 0;
        const qsizetype length = text[i] == u'&' ? ReadReference(text, i, decoded) : 0;
        if (length > 0) {
            if (decoded != 0) {
                AppendCharacter(out, decoded);
            }
            // The length counts from the "&", and the loop's own ++i covers its last character.
            i += length - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Puts out what waits before the next character: line ends or a blank, a list item mark.
void CHtmlToText::Pending() {
    // Anything pending at the start of the output is dropped, so the text never begins with line
    // ends or a blank. A list mark still goes out.
    if (m_out.isEmpty()) {
        m_breaks = 0;
        m_space = false;
    }
    // Line ends take the place of a pending blank: with m_breaks at 2, "\r\n\r\n" is written.
    if (m_breaks > 0) {
        for (int i = 0; i < m_breaks; ++i) {
            m_out += QChar(u'\r');
            m_out += QChar(u'\n');
        }
        m_breaks = 0;
        m_space = false;
    } else if (m_space) {
        m_out += QChar(u' ');
        m_space = false;
    }
    if (m_bullet) {
        m_out += QChar(u'-');
        m_out += QChar(u' ');
        m_bullet = false;
    }
}

void CHtmlToText::Emit(QChar c) {
    Pending();
    m_out += c;
}

void CHtmlToText::Text(QChar c) {
    if (m_pre > 0) {
        if (c == u'\n') {
            // Inside pre each newline counts, up to two, so longer runs of empty lines shrink to
            // one blank line. CR is dropped, so a CRLF counts once.
            m_breaks = m_out.isEmpty() ? 0 : qMin(m_breaks + 1, 2);
        } else if (c != u'\r') {
            Emit(c == u'\t' || c == u'\f' ? QChar(u' ') : c);
        }
        return;
    }
    if (IsHtmlSpace(c)) {
        // Outside pre a blank only marks that one is due, and never at the start.
        m_space = !m_out.isEmpty();
    } else if (c == QChar(0x00A0)) {
        Emit(u' '); // a hard blank: kept, never collapsed
    } else if (c.unicode() >= 0x20 && c != QChar(0x00AD)) {
        Emit(c);
    }
}

void CHtmlToText::Break(int lines) {
    if (!m_out.isEmpty()) {
        // Requests merge by maximum, not by sum: a </p> followed by <div> asks for 2 and then 1,
        // which gives one blank line.
        m_breaks = qMax(m_breaks, lines);
    }
}

QString CHtmlToText::Convert(QStringView html) {
    m_out.clear();
    m_out.reserve(html.size());
    const qsizetype n = html.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = html[i];
        if (c == u'<') {
            const qsizetype length = Tag(html, i);
            // A "<" that opens no tag falls through and is written as text.
            if (length > 0) {
                i += length;
                continue;
            }
        } else if (c == u'&') {
            char32_t decoded = 0;
            const qsizetype length = ReadReference(html, i, decoded);
            if (length > 0) {
                // A character outside the basic plane is fed to Text as its two halves. A
                // reference that decodes to 0 is consumed without output.
                if (QChar::requiresSurrogates(decoded)) {
                    Text(QChar(QChar::highSurrogate(decoded)));
                    Text(QChar(QChar::lowSurrogate(decoded)));
                } else if (decoded != 0) {
                    Text(QChar(char16_t(decoded)));
                }
                i += length;
                continue;
            }
        }
        // Inside pre every character goes through Text, so its line ends are kept.
        if (m_pre == 0 && IsOrdinary(c)) {
            // A run of plain characters goes out in one piece.
            qsizetype end = i + 1;
            while (end < n && IsOrdinary(html[end])) {
                ++end;
            }
            Pending();
            m_out += html.mid(i, end - i);
            i = end;
            continue;
        }
        Text(c);
        ++i;
    }
    return m_out;
}

// Handles the markup at `at` ("<..."); returns its length, or 0 when the "<" is plain text.
qsizetype CHtmlToText::Tag(QStringView html, qsizetype at) {
    const qsizetype n = html.size();
    const QStringView rest = html.mid(at);
    // An unclosed comment or declaration swallows the rest of the text.
    if (rest.startsWith(u"<!--")) {
        const qsizetype end = html.indexOf(u"-->", at + 4);
        return end < 0 ? n - at : end + 3 - at;
    }
    if (rest.startsWith(u"<!") || rest.startsWith(u"<?")) {
        const qsizetype end = html.indexOf(u'>', at + 2);
        return end < 0 ? n - at : end + 1 - at;
    }
    qsizetype i = at + 1;
    const bool closing = i < n && html[i] == u'/';
    i += closing ? 1 : 0;
    // A "<" followed by something other than a letter, such as "<3" or "< b", is text.
    if (i >= n || !IsAsciiLetter(html[i])) {
        return 0;
    }
    const qsizetype nameStart = i;
    while (i < n && IsNameChar(html[i])) {
        ++i;
    }
    // The name in lower case, without a copy on the heap; a name longer than every tag that
    // means something is no tag of interest.
    char16_t lower[16];
    const qsizetype nameLength = i - nameStart;
    if (nameLength <= qsizetype(std::size(lower))) {
        for (qsizetype k = 0; k < nameLength; ++k) {
            const char16_t u = html[nameStart + k].unicode();
            lower[k] = u >= u'A' && u <= u'Z' ? char16_t(u + (u'a' - u'A')) : u;
        }
    }
    // A longer name gives an empty view, which matches nothing below, so such a tag has no effect.
    const QStringView name =
        nameLength <= qsizetype(std::size(lower)) ? QStringView(lower, nameLength) : QStringView();
    const qsizetype attributesStart = i;
    QChar quote;
    for (; i < n; ++i) {
        const QChar c = html[i];
        if (!quote.isNull()) {
            // A quote opens only after "=" or a blank. So a ">" inside a quoted value does not end
            // the tag, and an apostrophe inside a word opens nothing.
            quote = c == quote ? QChar() : quote;
        } else if (c == u'"' || c == u'\'') {
            quote = html[i - 1] == u'=' || IsHtmlSpace(html[i - 1]) ? c : QChar();
        } else if (c == u'>') {
            break;
        }
    }
    if (i >= n) {
        return 0; // never closed: the "<" was text
    }
    const qsizetype end = i + 1;
    // The content up to the matching close tag is skipped. "</scripts>" does not count as
    // "</script>", because a name character follows.
    if (!closing &&
        (name == u"script" || name == u"style" || name == u"head" || name == u"template")) {
        qsizetype close = end;
        const QString closeTag = QStringLiteral("</") + name.toString();
        for (;;) {
            close = html.indexOf(closeTag, close, Qt::CaseInsensitive);
            if (close < 0) {
                // Without a close tag, the rest of the text is skipped.
                return n - at;
            }
            const qsizetype after = close + closeTag.size();
            if (after >= n || !IsNameChar(html[after])) {
                break;
            }
            close = after;
        }
        const qsizetype closeEnd = html.indexOf(u'>', close);
        return (closeEnd < 0 ? n : closeEnd + 1) - at;
    }
    // Closing tags reach OnTag too, so blocks break at both ends.
    OnTag(name, closing, html.mid(attributesStart, i - attributesStart));
    return end - at;
}

void CHtmlToText::OnTag(QStringView name, bool closing, QStringView attributes) {
    // Each <br> adds one line end, with at most two pending and none at the start.
    if (name == u"br") {
        if (!m_out.isEmpty()) {
            m_breaks = qMin(m_breaks + 1, 2);
        }
        return;
    }
    if (name == u"img") {
        AddImage(AttributeValue(attributes, u"src"));
        return;
    }
    if (name == u"td" || name == u"th") {
        m_space = !m_out.isEmpty();
        return;
    }
    if (name == u"pre") {
        // Nested pre elements are counted, and a stray close never takes the count below zero.
        m_pre = closing ? qMax(m_pre - 1, 0) : m_pre + 1;
    }
    const EBlock block = BlockOf(name);
    if (block != EBlock::None) {
        Break(block == EBlock::Paragraph ? 2 : 1);
    }
    if (name == u"li" || name == u"ul" || name == u"ol") {
        // Opening a list, or closing a list or an item, clears the mark, so only an item that gets
        // text shows "- ".
        m_bullet = name == u"li" && !closing; // an empty item leaves no mark behind
    }
}

void CHtmlToText::AddImage(QString address) {
    // An address starting with "//" gets "https:" in front.
    if (address.startsWith(u"//")) {
        address.prepend(u"https:");
    }
    const bool absolute = address.startsWith(u"http://", Qt::CaseInsensitive) ||
                          address.startsWith(u"https://", Qt::CaseInsensitive) ||
                          address.startsWith(u"ftp://", Qt::CaseInsensitive);
    // Only http, https and ftp addresses are kept, each one once, so relative addresses are
    // dropped.
    if (absolute && !address.contains(QChar(1)) && !m_images.contains(address)) {
        m_images.append(address);
    }
}
