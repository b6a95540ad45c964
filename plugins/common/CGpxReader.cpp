/*
 * Acts as the event handler of a streaming XML parser. m_stream.Parse calls OnStart, OnText and
 * OnEnd, which track the element depth and capture the texts of each top-level wpt into a Raw
 * object. Unthreaded, one Raw is used. Threaded, Raw objects circulate between the free list
 * (taken by the parser) and the filled queue (built into waypoints by BuildLoop), under m_mutex
 * with a budget of bytes in flight. Read sets up the pool, starts the build thread, parses, and
 * joins the thread before it reports.
 */
#include "CGpxReader.h"

#include <QIODevice>

namespace {

// Unqualified elements, GPX-namespace elements and those in the root's own namespace all count as
// plain GPX elements.
bool IsBase(EXmlNs ns, EXmlNs rootNs) {
    return ns == EXmlNs::None || ns == EXmlNs::Gpx || ns == rootNs;
}

void Assign(std::string& field, const char* value) {
    // A missing attribute clears the field, so the value from the Raw's previous waypoint does not
    // stay behind.
    if (value) {
        field.assign(value);
    } else {
        field.clear();
    }
}

} // namespace

CGpxReader::~CGpxReader() {
    // Joins a build thread still running when Read did not reach FinishBuildThread.
    if (m_builder.joinable()) {
        FinishBuildThread();
    }
}

bool CGpxReader::Read(QIODevice& input, const QString& fileName, const Sink& sink,
                      const Check& check) {
    m_sink = &sink;
    m_check = &check;
    // Threaded, kRawObjects objects circulate. Otherwise a single one is used.
    const size_t objects = m_threaded ? kRawObjects : 1;
    // The pool only grows and is kept over later Read calls.
    while (m_rawObjects.size() < objects) {
        m_rawObjects.push_back(std::make_unique<Raw>());
    }
    // Every pooled object is free when parsing begins.
    m_free.clear();
    for (size_t i = 0; i < objects; ++i) {
        m_free.push_back(m_rawObjects[i].get());
    }
    m_sinkStopped = false;
    if (m_threaded) {
        StartBuildThread();
    }
    // Parse calls back into OnStart, OnText and OnEnd on this thread.
    bool ok = m_stream.Parse(input, fileName, *this);
    if (m_threaded) {
        // Every waypoint handed over before the end or a fault is still built and delivered.
        FinishBuildThread();
    }
    if (m_sinkStopped) {
        m_cancelled = true;
        ok = false;
    }
    // Cleared so the next Read takes an object from its own free list.
    m_raw = nullptr;
    m_dropped = m_stream.DroppedCharacters();
    m_sink = nullptr;
    m_check = nullptr;
    // A foreign root outweighs any other outcome. The parser was stopped at that element, and the
    // line is 0.
    if (!m_rootName.isEmpty()) {
        m_error =
            QStringLiteral("%1: not a GPX file (it starts with <%2>)").arg(fileName, m_rootName);
        m_errorLine = 0;
        return false;
    }
    if (!ok && !m_cancelled) {
        m_error = m_stream.ErrorString();
        m_errorLine = m_stream.ErrorLine();
    }
    return ok;
}

void CGpxReader::StartBuildThread() {
    // Reset before the thread starts, since BuildLoop reads this state under the mutex from its
    // first wait.
    m_parseDone = false;
    m_parserWaiting = false;
    m_bytesInFlight = 0;
    m_filled.clear();
    m_builder = std::thread([this] { BuildLoop(); });
}

void CGpxReader::FinishBuildThread() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set under the mutex so BuildLoop's wait predicate sees it. The thread then drains the
        // queue and returns.
        m_parseDone = true;
    }
    m_filledCv.notify_one();
    m_builder.join();
}

// Once stopped, the parser waits for half of the objects and half of the text budget: woken for
// every single object, the two threads would take turns waypoint by waypoint.
bool CGpxReader::ParserMayGo() const {
    return m_free.size() >= kWakeCount && m_bytesInFlight <= kMaxBytesInFlight / 2;
}

CGpxReader::Raw* CGpxReader::TakeFree() {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Waits when no object is free or the text in flight exceeds kMaxBytesInFlight. It resumes
    // only once ParserMayGo holds.
    if (m_free.empty() || m_bytesInFlight > kMaxBytesInFlight) {
        m_parserWaiting = true;
        // The build thread now works through the queue however short it is.
        m_filledCv.notify_one();
        m_freeCv.wait(lock, [this] { return ParserMayGo(); });
        m_parserWaiting = false;
    }
    // Unthreaded, the single object is always free here.
    Raw* raw = m_free.back();
    m_free.pop_back();
    return raw;
}

void CGpxReader::HandOver(Raw* raw) {
    bool wake = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_filled.push_back(raw);
        m_bytesInFlight += raw->bytes;
        // Wakes the builder only when the queue reaches exactly kWakeCount. TakeFree and
        // FinishBuildThread wake it in the other cases.
        wake = m_filled.size() == kWakeCount;
    }
    // The build thread waits on an empty queue until half of the objects are filled.
    if (wake) {
        m_filledCv.notify_one();
    }
}

void CGpxReader::BuildLoop() {
    for (;;) {
        Raw* raw = nullptr;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // An empty queue is left until half of the objects are filled, the parser waits or
            // has finished. Neither side waits for ever: while the parser waits, this thread
            // empties the queue, which gives back every object and all of the text.
            if (m_filled.empty()) {
                m_filledCv.wait(lock, [this] {
                    return m_filled.size() >= kWakeCount || m_parseDone ||
                           (m_parserWaiting && !m_filled.empty());
                });
            }
            // After the wait, the queue can be empty only when parsing is done, which ends the
            // thread.
            if (m_filled.empty()) {
                return;
            }
            raw = m_filled.front();
            m_filled.pop_front();
        }
        // Once the sink has asked to stop, the waypoints still coming are not delivered.
        if (!m_sinkStopped.load(std::memory_order_relaxed) && !Build(*raw)) {
            m_sinkStopped.store(true, std::memory_order_relaxed);
        }
        const size_t bytes = raw->bytes;
        // Objects that grew past kKeepBytes or kKeepEntries are replaced by empty ones to release
        // their memory.
        if (bytes > kKeepBytes || raw->logs.size() > kKeepEntries ||
            raw->bugs.size() > kKeepEntries) {
            *raw = Raw();
        }
        bool wake = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_free.push_back(raw);
            m_bytesInFlight -= bytes;
            // The parser is woken only when it is waiting and has enough objects and budget.
            wake = m_parserWaiting && ParserMayGo();
        }
        if (wake) {
            m_freeCv.notify_one();
        }
    }
}

void CGpxReader::Capture(std::string& field) {
    // Only one capture is active at a time. An element starting inside it leaves the outer capture
    // in place.
    if (!m_capture) {
        field.clear();
        m_capture = &field;
        // The end tag at this depth ends the capture. Clearing on start makes a repeated element
        // replace the earlier text.
        m_captureDepth = m_depth;
    }
}

void CGpxReader::OnStart(EXmlNs ns, std::string_view local, const char** attrs) {
    ++m_depth;
    if (m_depth == 1) {
        m_rootNs = ns;
        // A root other than "gpx" is recorded and stops the parser. Read then reports it.
        if (local != "gpx") {
            m_rootName = QString::fromUtf8(local.data(), qsizetype(local.size()));
            m_stream.Stop();
        }
        return;
    }
    if (m_wptDepth == 0) {
        // Only wpt elements directly under the root begin waypoints, so points nested deeper are
        // ignored.
        if (m_depth == 2 && local == "wpt" && IsBase(ns, m_rootNs)) {
            BeginWaypoint(attrs);
        }
        return;
    }
    StartInWaypoint(ns, local, attrs);
}

void CGpxReader::BeginWaypoint(const char** attrs) {
    m_wptDepth = m_depth;
    m_cacheDepth = m_logDepth = m_bugDepth = m_linkDepth = 0;
    // The text budget is per waypoint and shared by all of its fields.
    m_budget = kMaxWaypointBytes;
    m_waypointCut = false;
    if (!m_raw) {
        m_raw = TakeFree();
    }
    Raw& r = *m_raw;
    for (std::string* s :
         {&r.name,       &r.cmt,       &r.desc,      &r.url,      &r.urlname,   &r.sym,
          &r.type,       &r.gsName,    &r.placedBy,  &r.owner,    &r.gsType,    &r.container,
          &r.difficulty, &r.terrain,   &r.shortDesc, &r.longDesc, &r.shortHtml, &r.longHtml,
          &r.hints,      &r.available, &r.archived,  &r.user1,    &r.user2,     &r.user3,
          &r.parent,     &r.findRate}) {
        s->clear();
    }
    // The logs and bugs vectors keep their entries for reuse. Only the counts restart.
    r.logCount = 0;
    r.bugCount = 0;
    r.hasCache = false;
    r.hasLink = false;
    Assign(r.lat, XmlAttr(attrs, "lat"));
    Assign(r.lon, XmlAttr(attrs, "lon"));
}

void CGpxReader::StartInWaypoint(EXmlNs ns, std::string_view local, const char** attrs) {
    Raw& r = *m_raw;
    // Extension namespaces are matched before the plain-GPX check, at any depth inside the
    // waypoint.
    switch (ns) {
    case EXmlNs::Groundspeak:
        if (m_cacheDepth == 0 && local == "cache") {
            m_cacheDepth = m_depth;
            r.hasCache = true;
            Assign(r.available, XmlAttr(attrs, "available"));
            Assign(r.archived, XmlAttr(attrs, "archived"));
        } else if (m_cacheDepth > 0) {
            StartInCache(local, attrs);
        }
        return;
    case EXmlNs::Gsak:
        if (local == "UserData") {
            Capture(r.user1);
        } else if (local == "User2") {
            Capture(r.user2);
        } else if (local == "User3") {
            Capture(r.user3);
        } else if (local == "Parent") {
            Capture(r.parent);
        }
        return;
    case EXmlNs::Quarrybook:
        if (local == "find_rate") {
            Capture(r.findRate);
        }
        return;
    default:
        break;
    }
    if (!IsBase(ns, m_rootNs)) {
        return;
    }
    // Plain fields are taken only from direct children of wpt.
    if (m_depth == m_wptDepth + 1) {
        if (local == "name") {
            Capture(r.name);
        } else if (local == "cmt") {
            Capture(r.cmt);
        } else if (local == "desc") {
            Capture(r.desc);
        } else if (local == "url") {
            Capture(r.url);
        } else if (local == "urlname") {
            Capture(r.urlname);
        } else if (local == "sym") {
            Capture(r.sym);
        } else if (local == "type") {
            Capture(r.type);
        } else if (local == "link" && !r.hasLink) {
            // GPX 1.1: the first link is the cache page, its text the page title.
            r.hasLink = true;
            m_linkDepth = m_depth;
            if (r.url.empty()) {
                Assign(r.url, XmlAttr(attrs, "href"));
            }
        }
    } else if (m_linkDepth > 0 && m_depth == m_linkDepth + 1 && local == "text" &&
               r.urlname.empty()) {
        Capture(r.urlname);
    }
}

void CGpxReader::StartInCache(std::string_view local, const char** attrs) {
    Raw& r = *m_raw;
    // level is the depth below the cache element: 1 for its fields, 2 for log and travelbug
    // entries.
    const int level = m_depth - m_cacheDepth;
    if (level == 1) {
        if (local == "name") {
            Capture(r.gsName);
        } else if (local == "placed_by") {
            Capture(r.placedBy);
        } else if (local == "owner") {
            Capture(r.owner);
        } else if (local == "type") {
            Capture(r.gsType);
        } else if (local == "container") {
            Capture(r.container);
        } else if (local == "difficulty") {
            Capture(r.difficulty);
        } else if (local == "terrain") {
            Capture(r.terrain);
        } else if (local == "short_description") {
            Assign(r.shortHtml, XmlAttr(attrs, "html"));
            Capture(r.shortDesc);
        } else if (local == "long_description") {
            Assign(r.longHtml, XmlAttr(attrs, "html"));
            Capture(r.longDesc);
        } else if (local == "encoded_hints") {
            Capture(r.hints);
        }
        return;
    }
    if (level == 2 && local == "log" && m_logDepth == 0) {
        m_logDepth = m_depth;
        // A new slot is added only when no earlier one can be reused.
        if (r.logs.size() <= r.logCount) {
            r.logs.emplace_back();
        }
        RawLog& log = r.logs[r.logCount];
        for (std::string* s : {&log.date, &log.type, &log.finder, &log.text, &log.encoded}) {
            s->clear();
        }
    } else if (m_logDepth > 0 && m_depth == m_logDepth + 1) {
        RawLog& log = r.logs[r.logCount];
        if (local == "date") {
            Capture(log.date);
        } else if (local == "type") {
            Capture(log.type);
        } else if (local == "finder") {
            Capture(log.finder);
        } else if (local == "text") {
            Assign(log.encoded, XmlAttr(attrs, "encoded"));
            Capture(log.text);
        }
    } else if (level == 2 && local == "travelbug" && m_bugDepth == 0) {
        m_bugDepth = m_depth;
        if (r.bugs.size() <= r.bugCount) {
            r.bugs.emplace_back();
        }
        RawBug& bug = r.bugs[r.bugCount];
        bug.name.clear();
        Assign(bug.ref, XmlAttr(attrs, "ref"));
    } else if (m_bugDepth > 0 && m_depth == m_bugDepth + 1 && local == "name") {
        Capture(r.bugs[r.bugCount].name);
    }
}

void CGpxReader::NoteCut() {
    // A waypoint counts once in m_cut, however many of its fields overflow.
    if (!m_waypointCut) {
        m_waypointCut = true;
        ++m_cut;
    }
}

void CGpxReader::OnText(const char* text, int length) {
    // Text can arrive in several pieces, and each is appended within the remaining budget. Text
    // outside a capture is ignored.
    if (m_capture && !AppendCapped(*m_capture, text, length, m_budget)) {
        NoteCut();
    }
}

void CGpxReader::OnEnd(EXmlNs, std::string_view) {
    // The capture ends before the structural checks. Depths are compared before the decrement, so
    // they match the depth of the closing element.
    if (m_capture && m_depth == m_captureDepth) {
        m_capture = nullptr;
    }
    // The innermost structures are tested first. An inactive depth is 0 and never matches, because
    // m_depth is at least 1 here.
    if (m_depth == m_logDepth) {
        EndLog();
        m_logDepth = 0;
    } else if (m_depth == m_bugDepth) {
        EndBug();
        m_bugDepth = 0;
    } else if (m_depth == m_linkDepth) {
        m_linkDepth = 0;
    } else if (m_depth == m_cacheDepth) {
        m_cacheDepth = 0;
    } else if (m_depth == m_wptDepth) {
        m_wptDepth = 0;
        EndWaypoint();
    }
    --m_depth;
}
