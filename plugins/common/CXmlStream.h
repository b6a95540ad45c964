#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;
struct XML_ParserStruct;

// The vocabularies the readers know, told apart by namespace name and, when a file binds a
// familiar prefix to an unexpected name (or to none), by the prefix text.
enum class EXmlNs : unsigned char {
    None,        // no namespace (LOC files, GPX files without a declaration)
    Gpx,         // http://www.topografix.com/GPX/1/0 and /1/1
    Groundspeak, // http://www.groundspeak.com/cache/1/0, /1/0/1, /1/1 ...; prefix "groundspeak"
    Gsak,        // http://www.gsak.net/xmlv1/...; prefix "gsak"
    Quarrybook,  // urn:quarrybook:gpx:1
    Other,
};

// The namespace name of the fields only Quarrybook writes.
inline constexpr const char* kQuarrybookNs = "urn:quarrybook:gpx:1";

// Receives the events of one XML stream.
class IXmlHandler {
public:
    virtual ~IXmlHandler() = default;
    // `attrs` holds name, value pairs as the file writes them (names may carry a prefix), ended
    // by a null pointer; XmlAttr finds one by its local name.
    virtual void OnStart(EXmlNs ns, std::string_view local, const char** attrs) = 0;
    virtual void OnEnd(EXmlNs ns, std::string_view local) = 0;
    // UTF-8 text, in pieces.
    virtual void OnText(const char* text, int length) = 0;
};

// Limits that keep a hostile file from filling the memory or stalling the parser. No real file
// comes near them; a file that does gets a message (or, for field texts, a notice) instead.
//
// The text of one field: no field of a waypoint is that long.
inline constexpr size_t kMaxFieldBytes = 8 * 1024 * 1024;
// All texts of one waypoint together (its fields, logs and travel bugs), so that a waypoint with
// endless logs cannot fill the memory either.
inline constexpr size_t kMaxWaypointBytes = 16 * 1024 * 1024;
// Elements open at once: a waypoint with its cache data, logs and bugs is about ten deep.
inline constexpr int kMaxXmlDepth = 1024;
// One tag, comment or declaration (the parser keeps it whole until its end); text between tags
// is not held and has no such limit.
inline constexpr qint64 kMaxMarkupBytes = 8 * 1024 * 1024;
// Text that entities declared in the file may expand to: the activation threshold and the
// factor over the file's own bytes allowed beyond it (the parser's protection against entity
// expansion attacks such as "billion laughs").
inline constexpr unsigned long long kEntityThresholdBytes = 4 * 1024 * 1024;
inline constexpr float kMaxEntityAmplification = 10.0f;

// Appends text of a field to `field`, up to kMaxFieldBytes and up to the `budget` of bytes the
// waypoint may still take (which it lowers). False when text was left out.
bool AppendCapped(std::string& field, const char* text, int length, size_t& budget);

// The value of the attribute with local name `local` (any prefix), or null.
const char* XmlAttr(const char** attrs, std::string_view local);

// Streams one XML file through expat in pieces, so memory stays flat whatever the file size.
// Before the parser sees the bytes, characters XML forbids are removed (CXmlCharFilter); files
// declaring a single-byte code page expat does not know (windows-1252, ...) are decoded.
// Namespaces are resolved here, scope by scope, so that an undeclared or oddly bound
// "groundspeak:" prefix still counts.
class CXmlStream {
public:
    CXmlStream();
    ~CXmlStream();
    CXmlStream(const CXmlStream&) = delete;
    CXmlStream& operator=(const CXmlStream&) = delete;

    // Parses `input` to its end. False on a fault (ErrorString says file, line and what) or when
    // Stop was called (Stopped).
    bool Parse(QIODevice& input, const QString& fileName, IXmlHandler& handler);

    // Called from a handler: ends the parse after the current event.
    void Stop();
    bool Stopped() const { return m_stopped; }

    QString ErrorString() const { return m_error; }
    long ErrorLine() const { return m_errorLine; }
    // Number of forbidden characters removed.
    int DroppedCharacters() const { return m_dropped; }

private:
    struct Binding {
        std::string prefix;
        EXmlNs ns;
    };

    static void StartHandler(void* self, const char* name, const char** attrs);
    static void EndHandler(void* self, const char* name);
    static void TextHandler(void* self, const char* text, int length);

    EXmlNs Resolve(std::string_view qname, std::string_view& local) const;
    bool Fail(const QString& message, long line);
    // Stops the parser for a limit the file broke; Parse then fails with `message`.
    void Abort(const QString& message);

    XML_ParserStruct* m_parser = nullptr;
    IXmlHandler* m_handler = nullptr;
    std::vector<Binding> m_bindings;
    std::vector<int> m_scopes; // bindings added by each open element
    QString m_fileName;
    QString m_error;
    long m_errorLine = 0;
    long m_lineOffset = 0; // line ends skipped before the XML declaration
    int m_dropped = 0;
    bool m_stopped = false;
    QString m_abort; // the limit that stopped the parser
    long m_abortLine = 0;
};
