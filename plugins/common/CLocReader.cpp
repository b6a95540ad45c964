/*
 * Reads a LOC file through CXmlStream, with the reader itself as the callback handler, and turns
 * each <waypoint> element into a CGeoRecord. OnStart, OnText and OnEnd track the element depth:
 * the root must be <loc>, waypoints sit at depth 2, and their fields one level below. The text of
 * the field being read goes into one of the string members that m_capture points at. The
 * per-waypoint byte budget is refilled at each waypoint. When the waypoint closes, EndWaypoint
 * converts the strings, splits "name by owner", and hands the record to the sink that Read
 * installed for the length of the parse.
 */
#include "CLocReader.h"

#include "GeoText.h"

#include <QIODevice>

using namespace qbgeo;

namespace {

QString Text(const std::string& utf8) {
    return CleanFieldText(QString::fromUtf8(utf8.data(), qsizetype(utf8.size())));
}

void Assign(std::string& field, const char* value) {
    if (value) {
        field.assign(value);
    } else {
        field.clear();
    }
}

// The container names behind the numbers of LOC files.
QString ContainerName(const QString& number) {
    // Indexed by the number the file gives; null slots have no name.
    static const char16_t* const names[] = {nullptr,    u"Not chosen", u"Micro",
                                            u"Regular", u"Large",      u"Virtual",
                                            u"Other",   nullptr,       u"Small"};
    bool ok = false;
    const int n = number.toInt(&ok);
    // Out-of-range, null-slot or non-numeric values come back unchanged: "2" gives "Micro", "7"
    // stays "7" and "abc" stays "abc".
    if (ok && n >= 0 && n < int(std::size(names)) && names[n]) {
        return QString::fromUtf16(names[n]);
    }
    return number;
}

} // namespace

bool CLocReader::Read(QIODevice& input, const QString& fileName, const Sink& sink) {
    m_sink = &sink;
    const bool ok = m_stream.Parse(input, fileName, *this);
    m_dropped = m_stream.DroppedCharacters();
    // The sink is only borrowed for this call, so the pointer is not kept past it.
    m_sink = nullptr;
    // A wrong root element stops the parse on purpose, so its message replaces whatever the stream
    // reports.
    if (!m_rootName.isEmpty()) {
        m_error =
            QStringLiteral("%1: not a LOC file (it starts with <%2>)").arg(fileName, m_rootName);
        return false;
    }
    // A stop caused by the sink declining a record is not an error, so no stream error is copied
    // then.
    if (!ok && !m_cancelled) {
        m_error = m_stream.ErrorString();
        m_errorLine = m_stream.ErrorLine();
    }
    return ok;
}

void CLocReader::OnStart(EXmlNs, std::string_view local, const char** attrs) {
    ++m_depth;
    if (m_depth == 1) {
        if (local != "loc") {
            m_rootName = QString::fromUtf8(local.data(), qsizetype(local.size()));
            m_stream.Stop();
        }
        return;
    }
    // Outside a waypoint, only a depth-2 <waypoint> matters; deeper elements of other parents are
    // ignored.
    if (m_wptDepth == 0) {
        if (m_depth == 2 && local == "waypoint") {
            m_wptDepth = m_depth;
            m_budget = kMaxWaypointBytes;
            m_waypointCut = false;
            for (std::string* s : {&m_id, &m_name, &m_lat, &m_lon, &m_type, &m_link, &m_difficulty,
                                   &m_terrain, &m_container}) {
                s->clear();
            }
        }
        return;
    }
    // Only direct children of the waypoint are read, and none while another field is still
    // capturing.
    if (m_depth != m_wptDepth + 1 || m_capture) {
        return;
    }
    if (local == "name") {
        Assign(m_id, XmlAttr(attrs, "id"));
        m_capture = &m_name;
    } else if (local == "coord") {
        Assign(m_lat, XmlAttr(attrs, "lat"));
        Assign(m_lon, XmlAttr(attrs, "lon"));
    } else if (local == "type") {
        m_capture = &m_type;
    } else if (local == "link") {
        m_capture = &m_link;
    } else if (local == "difficulty") {
        m_capture = &m_difficulty;
    } else if (local == "terrain") {
        m_capture = &m_terrain;
    } else if (local == "container") {
        m_capture = &m_container;
    }
}

void CLocReader::OnText(const char* text, int length) {
    // A waypoint that goes over its limit is counted once in m_cut, however many later pieces are
    // also cut.
    if (m_capture && !AppendCapped(*m_capture, text, length, m_budget) && !m_waypointCut) {
        m_waypointCut = true;
        ++m_cut;
    }
}

void CLocReader::OnEnd(EXmlNs, std::string_view) {
    // Only the end tag at the captured field's own depth ends the capture.
    if (m_capture && m_depth == m_wptDepth + 1) {
        m_capture = nullptr;
    }
    if (m_depth == m_wptDepth) {
        m_wptDepth = 0;
        EndWaypoint();
    }
    --m_depth;
}

void CLocReader::EndWaypoint() {
    CGeoRecord rec;
    const QString name = Text(m_name);
    rec.code = Text(m_id);
    rec.lat = ParseCoordinate(m_lat.c_str(), 90.0);
    rec.lon = ParseCoordinate(m_lon.c_str(), 180.0);
    // A missing or out-of-range coordinate sets both values to 200.0, the same value FromRecord
    // stores for records without coordinates.
    if (!rec.HasCoordinates()) {
        rec.lat = rec.lon = 200.0;
    }
    const QString type = Text(m_type);
    rec.url = Text(m_link);
    rec.difficulty = Text(m_difficulty);
    rec.terrain = Text(m_terrain);
    rec.container = ContainerName(Text(m_container));
    if (type.compare(u"Geocache", Qt::CaseInsensitive) == 0) {
        rec.kind = EGeoKind::Cache;
        rec.type = QStringLiteral("Geocache");
        // The last " by " splits, so "Stand by Me by Owner" gives name "Stand by Me" and owner
        // "Owner". A name that starts with " by " (position 0) stays whole.
        const qsizetype by = name.lastIndexOf(u" by ");
        rec.name = by > 0 ? name.left(by).trimmed() : name;
        rec.owner = by > 0 ? name.mid(by + 4).trimmed() : QString();
        ++m_caches;
    } else {
        rec.kind = EGeoKind::Waypoint;
        rec.type = QStringLiteral("Waypoint");
        rec.name = name;
        ++m_waypoints;
    }
    // Each of code and name stands in for the other when one is empty.
    if (rec.code.isEmpty()) {
        rec.code = rec.name;
    }
    if (rec.name.isEmpty()) {
        rec.name = rec.code;
    }
    // A sink that returns false stops the stream, and Read then returns without an error text.
    if (m_sink && !(*m_sink)(rec)) {
        m_cancelled = true;
        m_stream.Stop();
    }
}
