#pragma once

#include "CGeoRecord.h"
#include "CXmlStream.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class QIODevice;

// Reads one GPX stream (GPX 1.0 or 1.1, with or without the cache extension of the geocaching
// site in any of its versions, pocket queries, their "-wpts" companion files, exports of cache
// database programs) and hands each waypoint to the sink as soon as its element is complete, so
// memory stays flat whatever the file size. On a fault, the waypoints before it have been
// delivered and ErrorString names the file, the line and what is wrong.
//
// The parser only gathers each waypoint's texts as the file gives them (UTF-8, in buffers that
// are reused from waypoint to waypoint); building the waypoint from them (decoding, HTML to plain
// text, choosing among the fields) is the larger part of the work. With SetBuildThread that part
// runs on a second thread while the parser reads on.
class CGpxReader : private IXmlHandler {
public:
    // Receives each waypoint; returning false stops the reading (Cancelled).
    using Sink = std::function<bool(CGeoRecord&)>;
    // Asked on the reading thread as each waypoint's element ends, before the waypoint is
    // built; returning false stops the reading (Cancelled) and the waypoint is not delivered.
    using Check = std::function<bool()>;

    CGpxReader() = default;
    ~CGpxReader();
    CGpxReader(const CGpxReader&) = delete;
    CGpxReader& operator=(const CGpxReader&) = delete;

    // Builds the waypoints on a thread of their own: the sink is then called on that thread, one
    // waypoint at a time in file order, and never after Read has returned.
    void SetBuildThread(bool on) { m_threaded = on; }

    bool Read(QIODevice& input, const QString& fileName, const Sink& sink, const Check& check = {});

    QString ErrorString() const { return m_error; }
    long ErrorLine() const { return m_errorLine; }
    bool Cancelled() const { return m_cancelled; }

    // What the file held: caches, additional waypoints of caches, plain waypoints.
    int Caches() const { return m_caches; }
    int Children() const { return m_children; }
    int Waypoints() const { return m_waypoints; }
    int DroppedCharacters() const { return m_dropped; }
    // Waypoints cut short (a text cut, logs or bugs left out) because a field or the waypoint
    // passed its limit (kMaxFieldBytes, kMaxWaypointBytes).
    int CutWaypoints() const { return m_cut; }

private:
    // The texts of one waypoint, as UTF-8 from the parser. The objects are reused from waypoint
    // to waypoint (a few of them travel between the threads), so that their buffers are too.
    struct RawLog {
        std::string date, type, finder, text, encoded;
    };
    struct RawBug {
        std::string ref, name;
    };
    struct Raw {
        std::string lat, lon, name, cmt, desc, url, urlname, sym, type;
        std::string gsName, placedBy, owner, gsType, container, difficulty, terrain;
        std::string shortDesc, longDesc, shortHtml, longHtml, hints;
        std::string available, archived;
        std::string user1, user2, user3, parent, findRate;
        // The logs and bugs read so far: the first logCount and bugCount entries. A deque, so
        // that a text being captured keeps its place when an entry is added.
        std::deque<RawLog> logs;
        std::deque<RawBug> bugs;
        size_t logCount = 0;
        size_t bugCount = 0;
        bool hasCache = false;
        bool hasLink = false;
        size_t bytes = 0; // what the waypoint took of its budget
    };

    void OnStart(EXmlNs ns, std::string_view local, const char** attrs) override;
    void OnEnd(EXmlNs ns, std::string_view local) override;
    void OnText(const char* text, int length) override;

    void StartInWaypoint(EXmlNs ns, std::string_view local, const char** attrs);
    void StartInCache(std::string_view local, const char** attrs);
    void Capture(std::string& field);
    void BeginWaypoint(const char** attrs);
    void EndLog();
    void EndBug();
    void EndWaypoint();
    // Builds the waypoint from its texts, counts it and hands it to the sink; false when the
    // sink asks to stop.
    bool Build(const Raw& raw);
    QString Description(const std::string& text, const std::string& htmlFlag,
                        QStringList& images) const;

    // The texts' travel between the parser and the build thread: the parser takes a free object
    // for each waypoint and hands it over filled; the build thread gives it back once built.
    void StartBuildThread();
    void FinishBuildThread();
    Raw* TakeFree();
    void HandOver(Raw* raw);
    void BuildLoop();
    // Enough objects that the parser goes on while the build thread waits for a processor
    // (a few milliseconds are a few hundred waypoints), and at most this much text in them.
    static constexpr size_t kRawObjects = 128;
    static constexpr size_t kWakeCount = kRawObjects / 2;
    static constexpr size_t kMaxBytesInFlight = size_t(32) << 20;
    // An object whose waypoint took more gives its memory back once built, so that the pool
    // does not keep the size of the largest waypoints of a file.
    static constexpr size_t kKeepBytes = size_t(256) << 10;
    static constexpr size_t kKeepEntries = 256;
    bool ParserMayGo() const;

    CXmlStream m_stream;
    const Sink* m_sink = nullptr;
    const Check* m_check = nullptr;
    std::vector<std::unique_ptr<Raw>> m_rawObjects;
    Raw* m_raw = nullptr; // the waypoint being parsed
    bool m_threaded = false;
    std::thread m_builder;
    std::mutex m_mutex;
    std::condition_variable m_filledCv;
    std::condition_variable m_freeCv;
    std::deque<Raw*> m_filled;
    std::vector<Raw*> m_free;
    bool m_parseDone = false;
    bool m_parserWaiting = false;
    size_t m_bytesInFlight = 0; // of the objects filled or being built
    std::atomic<bool> m_sinkStopped{false};
    std::string* m_capture = nullptr;
    int m_captureDepth = 0;
    int m_depth = 0;
    int m_wptDepth = 0;
    int m_cacheDepth = 0;
    int m_logDepth = 0;
    int m_bugDepth = 0;
    int m_linkDepth = 0;
    EXmlNs m_rootNs = EXmlNs::None;
    QString m_rootName; // set when the root element is not <gpx>
    QString m_error;
    long m_errorLine = 0;
    bool m_cancelled = false;
    int m_caches = 0;
    int m_children = 0;
    int m_waypoints = 0;
    int m_dropped = 0;
    int m_cut = 0;
    size_t m_budget = kMaxWaypointBytes; // bytes the current waypoint may still take
    bool m_waypointCut = false;          // the current waypoint was counted in m_cut

    void NoteCut();
};
