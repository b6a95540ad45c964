// Building a CGeoRecord from the texts of one <wpt> element.
#include "CGpxReader.h"

#include "CHtmlToText.h"
#include "GeoText.h"

#include <QRegularExpression>

#include <cctype>
#include <optional>
#include <string_view>

using namespace qbgeo;

namespace {

QString Text(const std::string& utf8) {
    return CleanFieldText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

// `value` is `word` in any letter case, blanks around it allowed.
bool Is(const std::string& value, std::string_view word) {
    // Only the blanks listed here are trimmed, and the length is compared before the letters. Each
    // letter is lowered and compared with `word` as given, so `word` must be written in lower
    // case: " TRUE\n" matches "true". A value made only of blanks never matches.
    size_t begin = value.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos) {
        return false;
    }
    // This find cannot fail, because a non-blank character was found above, so end is one past the
    // last non-blank.
    const size_t end = value.find_last_not_of(" \t\r\n") + 1;
    if (end - begin != word.size()) {
        return false;
    }
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(value[begin + i])) != word[i]) {
            return false;
        }
    }
    return true;
}

// Only "true" or "1" in any case count as true, and IsFalse accepts only "false" or "0". A missing
// or unreadable flag is therefore neither, which lets a caller tell it apart from an explicit
// "false".
bool IsTrue(const std::string& value) {
    return Is(value, "true") || Is(value, "1");
}

bool IsFalse(const std::string& value) {
    return Is(value, "false") || Is(value, "0");
}

bool LooksLikeHtml(const QString& text) {
    // The cheap search for "<" runs first, so the regular expression only sees texts that may hold
    // a tag. A tag needs a letter after "<" and an optional "/", so "<3" is not taken as HTML
    // while "< br/>" is.
    static const QRegularExpression tag(QStringLiteral("<\\s*/?\\s*[A-Za-z][A-Za-z0-9]*[^<>]*>"));
    return text.contains(u'<') && tag.match(text).hasMatch();
}

// Returns the first non-empty candidate, or the first candidate when all of them are empty. The
// result refers into the caller's objects and must not outlive them, and the list must not be
// empty.
const QString& FirstOf(std::initializer_list<const QString*> candidates) {
    for (const QString* c : candidates) {
        if (!c->isEmpty()) {
            return *c;
        }
    }
    return **candidates.begin();
}

// The part after "Prefix|" when `type` starts with it (any letter case).
std::optional<QString> AfterPrefix(const QString& type, QStringView prefix) {
    // Matches only when "|" follows the prefix directly. With prefix "Geocache",
    // "Geocache|Traditional Cache" gives "Traditional Cache", while "Geocache" alone or
    // "Geocaches|x" give nothing. "Waypoint| " gives a present but empty string.
    if (type.startsWith(prefix, Qt::CaseInsensitive) && type.size() > prefix.size() &&
        type[prefix.size()] == u'|') {
        return type.mid(prefix.size() + 1).trimmed();
    }
    return std::nullopt;
}

} // namespace

QString CGpxReader::Description(const std::string& text, const std::string& htmlFlag,
                                QStringList& images) const {
    if (text.empty()) {
        return QString();
    }
    const QString raw = QString::fromUtf8(text.data(), qsizetype(text.size()));
    // An explicit true or false flag decides. A missing or other flag leaves the choice to
    // sniffing the text for tags.
    const bool html = IsTrue(htmlFlag) || (!IsFalse(htmlFlag) && LooksLikeHtml(raw));
    if (!html) {
        return CleanFieldText(raw);
    }
    CHtmlToText converter;
    const QString plain = CleanFieldText(converter.Convert(raw));
    // Images are appended in the order they are met and without duplicates, so the short and long
    // descriptions fill one shared list.
    for (const QString& image : converter.Images()) {
        if (!images.contains(image)) {
            images.append(image);
        }
    }
    return plain;
}

// What a log or bug entry costs the waypoint's budget besides its texts, so that endless empty
// entries are limited too.
constexpr size_t kEntryCost = 64;

void CGpxReader::EndLog() {
    // Each kept entry costs kEntryCost from the waypoint's budget. When less is left, the entry is
    // not counted, so Build, which reads only the first logCount entries, never sees it, and the
    // waypoint is noted as cut.
    if (m_budget < kEntryCost) {
        NoteCut();
        return;
    }
    m_budget -= kEntryCost;
    ++m_raw->logCount; // kept
}

void CGpxReader::EndBug() {
    if (m_budget < kEntryCost) {
        NoteCut();
        return;
    }
    m_budget -= kEntryCost;
    ++m_raw->bugCount; // kept
}

void CGpxReader::EndWaypoint() {
    // The check runs before anything is built or handed over, so a stop here delivers no part of
    // this waypoint. An empty check means go on.
    if (*m_check && !(*m_check)()) {
        m_cancelled = true;
        m_stream.Stop();
        return;
    }
    if (m_threaded) {
        // The bytes used are what was taken from the budget: with 1000 bytes left, bytes is
        // kMaxWaypointBytes minus 1000. m_raw is cleared because the object now belongs to the
        // build thread.
        m_raw->bytes = kMaxWaypointBytes - m_budget;
        HandOver(m_raw);
        m_raw = nullptr;
        // A stop asked by the sink on the build thread is seen here only when a waypoint ends, so
        // more waypoints may have been handed over by then.
        if (m_sinkStopped.load(std::memory_order_relaxed)) {
            m_cancelled = true;
            m_stream.Stop();
        }
    } else if (!Build(*m_raw)) {
        m_cancelled = true;
        m_stream.Stop();
    }
}

bool CGpxReader::Build(const Raw& r) {
    CGeoRecord rec;
    for (size_t i = 0; i < r.logCount; ++i) {
        const RawLog& raw = r.logs[i];
        CGeoLog log;
        log.type = Text(raw.type);
        log.finder = Text(raw.finder);
        log.date = Text(raw.date);
        log.text = Text(raw.text);
        if (IsTrue(raw.encoded)) {
            log.text = Rot13(log.text); // the finder had it encoded; keep the plain text
        }
        // A log that has only a date is dropped.
        if (!log.type.isEmpty() || !log.finder.isEmpty() || !log.text.isEmpty()) {
            rec.logs.push_back(std::move(log));
        }
    }
    for (size_t i = 0; i < r.bugCount; ++i) {
        CGeoBug bug;
        bug.ref = Text(r.bugs[i].ref);
        bug.name = Text(r.bugs[i].name);
        if (!bug.ref.isEmpty() || !bug.name.isEmpty()) {
            rec.bugs.push_back(std::move(bug));
        }
    }
    rec.code = Text(r.name);
    rec.lat = ParseCoordinate(r.lat.c_str(), 90.0);
    rec.lon = ParseCoordinate(r.lon.c_str(), 180.0);
    rec.parent = Text(r.parent);
    const QString type = Text(r.type);
    const QString sym = Text(r.sym);
    // Kinds are tried in order: a "Waypoint|" type or a parent makes a child, then a cache
    // extension or a "Geocache" type makes a cache, and anything else is a plain waypoint. For
    // example, "Waypoint|Parking Area" gives a child of type "Parking Area".
    const std::optional<QString> childType = AfterPrefix(type, u"Waypoint");
    if (childType || !rec.parent.isEmpty()) {
        rec.kind = EGeoKind::Child;
        const QString subType = childType.value_or(QString());
        rec.type = FirstOf({&subType, &sym});
    } else if (r.hasCache || type.startsWith(u"Geocache", Qt::CaseInsensitive)) {
        rec.kind = EGeoKind::Cache;
        const QString gsType = Text(r.gsType);
        const QString cacheType = AfterPrefix(type, u"Geocache").value_or(QString());
        static const QString geocache = QStringLiteral("Geocache");
        // The extension's type wins over the one in <type>, and "Geocache" is the last resort, so
        // a cache never leaves here with an empty type.
        rec.type = FirstOf({&gsType, &cacheType, &geocache});
    } else {
        rec.kind = EGeoKind::Waypoint;
        rec.type = QStringLiteral("Waypoint");
    }
    // Only a child with neither a sub-type nor a symbol reaches this.
    if (rec.type.isEmpty()) {
        rec.type = QStringLiteral("Waypoint");
    }

    const QString gsName = Text(r.gsName);
    const QString urlname = Text(r.urlname);
    const QString desc = Text(r.desc);
    const QString cmt = Text(r.cmt);
    // Caches prefer the link text, and other kinds prefer desc and then cmt. The code comes last
    // in both, so the name is empty only when the code is too.
    if (rec.kind == EGeoKind::Cache) {
        rec.name = FirstOf({&gsName, &urlname, &desc, &rec.code});
    } else {
        rec.name = FirstOf({&gsName, &desc, &cmt, &urlname, &rec.code});
    }

    const QString shortText = Description(r.shortDesc, r.shortHtml, rec.images);
    const QString longText = Description(r.longDesc, r.longHtml, rec.images);
    // When both parts are present they are joined by a blank line, written as CRLF like the line
    // ends CHtmlToText puts out.
    if (!shortText.isEmpty() && !longText.isEmpty()) {
        rec.description = shortText + QStringLiteral("\r\n\r\n") + longText;
    } else {
        rec.description = shortText.isEmpty() ? longText : shortText;
    }
    // cmt stands in for a missing description only when it does not merely repeat the name, which
    // it may have become above.
    if (rec.description.isEmpty() && !cmt.isEmpty() && cmt != rec.name) {
        rec.description = cmt;
    }

    rec.container = Text(r.container);
    rec.difficulty = Text(r.difficulty);
    rec.terrain = Text(r.terrain);
    const QString owner = Text(r.owner);
    const QString placedBy = Text(r.placedBy);
    rec.owner = FirstOf({&owner, &placedBy});
    rec.hints = Text(r.hints);
    rec.url = Text(r.url);
    // A missing or unreadable flag leaves the record enabled.
    rec.disabled = IsFalse(r.available) || IsTrue(r.archived);
    rec.found = sym.compare(u"Geocache Found", Qt::CaseInsensitive) == 0;
    rec.user1 = Text(r.user1);
    rec.user2 = Text(r.user2);
    rec.user3 = Text(r.user3);
    rec.findRate = Text(r.findRate);
    // Owners often leave additional waypoints at 0,0 instead of giving no position.
    if (rec.kind == EGeoKind::Child && rec.lat == 0.0 && rec.lon == 0.0) {
        rec.lat = rec.lon = 200.0;
    }
    // Any position that HasCoordinates rejects gets the same 200, 200 marker, which lies outside
    // both coordinate ranges.
    if (!rec.HasCoordinates()) {
        rec.lat = rec.lon = 200.0;
    }

    // Counting happens before the sink is called, so a waypoint the sink refuses is still counted.
    switch (rec.kind) {
    case EGeoKind::Cache:
        ++m_caches;
        break;
    case EGeoKind::Child:
        ++m_children;
        break;
    case EGeoKind::Waypoint:
        ++m_waypoints;
        break;
    }
    // With no sink set, the record is built, counted and dropped, and the reading goes on.
    return !m_sink || (*m_sink)(rec);
}
