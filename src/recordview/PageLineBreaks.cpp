#include "recordview/PageLineBreaks.h"

namespace {

constexpr QChar kBreak = QChar(0x200B);

bool EndsWord(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
           c == QLatin1Char('\n');
}

// Whether the tag starting at `at` (at "<") breaks the line: br, p and /p.
bool IsBreakingTag(const QString& html, qsizetype at) {
    QStringView name = QStringView(html).mid(at + 1);
    if (name.startsWith(QLatin1Char('/')))
        name = name.mid(1);
    qsizetype length = 0;
    while (length < name.size() && name[length].isLetter())
        ++length;
    name = name.left(length);
    return name.compare(QLatin1String("br"), Qt::CaseInsensitive) == 0 ||
           name.compare(QLatin1String("p"), Qt::CaseInsensitive) == 0;
}

// The length of a character entity starting at `at` (at "&"): "&" and up to ten letters, digits
// or "#" closed by ";". 0 when it is no entity.
qsizetype EntityLength(const QString& html, qsizetype at) {
    for (qsizetype i = at + 1; i < html.size() && i <= at + 11; ++i) {
        const QChar c = html[i];
        if (c == QLatin1Char(';'))
            return i > at + 1 ? i - at + 1 : 0;
        if (!c.isLetterOrNumber() && c != QLatin1Char('#'))
            return 0;
    }
    return 0;
}

} // namespace

QString BreakLongWords(const QString& html, int longest) {
    if (longest < 1 || html.size() <= longest)
        return html;
    QString out;
    qsizetype copied = 0; // html[0, copied) is in `out` already
    qsizetype word = 0;   // characters of the current word
    qsizetype i = 0;
    while (i < html.size()) {
        const QChar c = html[i];
        if (c == QLatin1Char('<')) {
            if (IsBreakingTag(html, i))
                word = 0;
            const qsizetype close = html.indexOf(QLatin1Char('>'), i);
            i = close < 0 ? html.size() : close + 1;
            continue;
        }
        if (EndsWord(c)) {
            word = 0;
            ++i;
            continue;
        }
        qsizetype length = 1;
        if (c == QLatin1Char('&'))
            length = qMax<qsizetype>(1, EntityLength(html, i));
        else if (c.isHighSurrogate() && i + 1 < html.size() && html[i + 1].isLowSurrogate())
            length = 2;
        if (word == longest) {
            if (out.isEmpty())
                out.reserve(html.size() + html.size() / longest + 16);
            out += QStringView(html).mid(copied, i - copied);
            out += kBreak;
            copied = i;
            word = 0;
        }
        ++word;
        i += length;
    }
    if (out.isEmpty())
        return html;
    out += QStringView(html).mid(copied);
    return out;
}
