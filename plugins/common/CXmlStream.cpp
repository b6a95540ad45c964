/*
 * Feeds one XML file to expat in fixed-size pieces and turns expat's callbacks into
 * namespace-classified events for an IXmlHandler. Parse reads up to kChunk bytes at a time, passes
 * them through CXmlCharFilter (unless the file is UTF-16) straight into expat's own buffer, and
 * moves the bytes the filter held back to the front of its buffer for the next read. The static
 * handlers reach the stream through expat's user data: StartHandler pushes an element's xmlns
 * bindings and their count, EndHandler pops them, and Resolve searches them newest first. A limit
 * broken inside a callback goes through Abort, which stops expat; Parse then reports the stored
 * message.
 */
#include "CXmlStream.h"

#include "CXmlCharFilter.h"
#include "GeoText.h"

#include <QByteArray>
#include <QIODevice>
#include <QStringDecoder>

#include <expat.h>

#include <algorithm>
#include <cstring>

using namespace qbgeo;

namespace {

// Bytes read per step; `raw` holds this much plus room for the filter's held-back tail in front of
// it.
constexpr size_t kChunk = 256 * 1024;

// Classifies by prefix text alone, for prefixes with no binding in scope or bound to an
// unrecognised name; e.g. "groundspeak" with no xmlns still gives Groundspeak.
EXmlNs ClassifyPrefix(std::string_view prefix) {
    if (prefix.empty()) {
        return EXmlNs::None;
    }
    if (prefix == "groundspeak") {
        return EXmlNs::Groundspeak;
    }
    if (prefix == "gsak") {
        return EXmlNs::Gsak;
    }
    return EXmlNs::Other;
}

EXmlNs ClassifyNamespace(const char* uri, std::string_view prefix) {
    if (*uri == 0) {
        return ClassifyPrefix(prefix);
    }
    const QByteArray name = QByteArray(uri).toLower();
    if (name.contains("topografix.com/gpx")) {
        return EXmlNs::Gpx;
    }
    if (name.contains("groundspeak.com/cache")) {
        return EXmlNs::Groundspeak;
    }
    if (name.contains("gsak.net/xmlv1")) {
        return EXmlNs::Gsak;
    }
    if (name == kQuarrybookNs) {
        return EXmlNs::Quarrybook;
    }
    const EXmlNs byPrefix = ClassifyPrefix(prefix);
    return byPrefix == EXmlNs::None ? EXmlNs::Other : byPrefix;
}

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Decodes files in single-byte code pages expat does not know itself.
int EncodingHandler(void*, const char* name, XML_Encoding* info) {
    // windows-1252 and its aliases map through Windows1252Char; any other name must be a codec
    // QStringDecoder accepts, or expat reports the encoding as unknown.
    const QByteArray encoding = QByteArray(name).toLower();
    const bool cp1252 =
        encoding == "windows-1252" || encoding == "cp1252" || encoding == "x-cp1252";
    QStringDecoder decoder;
    if (!cp1252) {
        // Stateless, so decoding one byte carries nothing over into the next.
        decoder = QStringDecoder(name, QStringDecoder::Flag::Stateless);
        if (!decoder.isValid()) {
            return XML_STATUS_ERROR;
        }
    }
    // Fills expat's 256-entry table with one code point per byte; -1 marks a byte the code page
    // does not define.
    for (int byte = 0; byte < 256; ++byte) {
        if (cp1252) {
            info->map[byte] = Windows1252Char(uint8_t(byte));
            continue;
        }
        const char c = char(byte);
        const QString decoded = decoder.decode(QByteArrayView(&c, 1));
        if (decoded.size() != 1 || decoded[0] == QChar::ReplacementCharacter) {
            if (byte < 0x80) {
                return XML_STATUS_ERROR; // not an ASCII-compatible single-byte code page
            }
            info->map[byte] = -1;
            continue;
        }
        // Markup is read as ASCII, so the low half must decode to itself; a code page that moves
        // any ASCII byte is refused.
        if (byte < 0x80 && decoded[0].unicode() != byte) {
            return XML_STATUS_ERROR;
        }
        info->map[byte] = decoded[0].unicode();
    }
    // Every byte maps to a single code point through `map`, so no conversion callback is needed.
    info->data = nullptr;
    info->convert = nullptr;
    info->release = nullptr;
    return XML_STATUS_OK;
}

} // namespace

// The room left is the smaller of what kMaxFieldBytes still allows (zero once the field is over
// it) and the budget; a negative length counts as zero. Example: field at kMaxFieldBytes minus 10,
// budget 100, length 50: 10 bytes appended, budget becomes 90, result false.
bool AppendCapped(std::string& field, const char* text, int length, size_t& budget) {
    const size_t room = std::min(kMaxFieldBytes - std::min(field.size(), kMaxFieldBytes), budget);
    const size_t taken = std::min(size_t(std::max(length, 0)), room);
    field.append(text, taken);
    budget -= taken;
    return taken == size_t(std::max(length, 0));
}

// A null `attrs` gives null. The prefix is cut at the first colon, so "xsi:type" matches "type";
// the first match wins, whatever its namespace.
const char* XmlAttr(const char** attrs, std::string_view local) {
    for (const char** a = attrs; a && *a; a += 2) {
        std::string_view name(a[0]);
        const size_t colon = name.find(':');
        if (colon != std::string_view::npos) {
            name.remove_prefix(colon + 1);
        }
        if (name == local) {
            return a[1];
        }
    }
    return nullptr;
}

CXmlStream::CXmlStream() = default;

CXmlStream::~CXmlStream() {
    if (m_parser) {
        XML_ParserFree(m_parser);
    }
}

bool CXmlStream::Fail(const QString& message, long line) {
    m_errorLine = line;
    m_error = line > 0 ? QStringLiteral("%1, line %2: %3").arg(m_fileName).arg(line).arg(message)
                       : QStringLiteral("%1: %2").arg(m_fileName, message);
    return false;
}

// Only the first limit is kept. The line includes the blank lines removed before the declaration.
// Stopping without resuming makes the running XML_ParseBuffer fail, and Parse then reports
// m_abort.
void CXmlStream::Abort(const QString& message) {
    if (m_abort.isEmpty() && m_parser) {
        m_abort = message;
        m_abortLine = long(XML_GetCurrentLineNumber(m_parser)) + m_lineOffset;
        XML_StopParser(m_parser, XML_FALSE);
    }
}

// Same stop without a message: Parse returns false and ErrorString stays empty.
void CXmlStream::Stop() {
    if (!m_stopped && m_parser) {
        m_stopped = true;
        XML_StopParser(m_parser, XML_FALSE);
    }
}

// Every per-file member is reset, so one object can parse several files in turn; a new parser is
// made because an expat parser serves one document.
bool CXmlStream::Parse(QIODevice& input, const QString& fileName, IXmlHandler& handler) {
    if (m_parser) {
        XML_ParserFree(m_parser);
    }
    m_parser = XML_ParserCreate(nullptr);
    m_handler = &handler;
    m_fileName = fileName;
    m_bindings.clear();
    m_scopes.clear();
    m_error.clear();
    m_errorLine = 0;
    m_lineOffset = 0;
    m_stopped = false;
    m_abort.clear();
    m_abortLine = 0;
    // The name is already set, so this failure names the file.
    if (!m_parser) {
        return Fail(QStringLiteral("out of memory"), 0);
    }
#if defined(XML_DTD) && XML_MAJOR_VERSION * 10000 + XML_MINOR_VERSION * 100 >= 20400
    // These setters exist only with DTD support from expat 2.4 on, hence the guard.
    XML_SetBillionLaughsAttackProtectionActivationThreshold(m_parser, kEntityThresholdBytes);
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(m_parser, kMaxEntityAmplification);
#endif
    XML_SetUserData(m_parser, this);
    XML_SetElementHandler(m_parser, &CXmlStream::StartHandler, &CXmlStream::EndHandler);
    XML_SetCharacterDataHandler(m_parser, &CXmlStream::TextHandler);
    XML_SetUnknownEncodingHandler(m_parser, &EncodingHandler, nullptr);

    CXmlCharFilter filter;
    std::vector<char> raw(kChunk + CXmlCharFilter::kMaxHeld);
    size_t held = 0;
    bool first = true;
    bool filtering = true;
    qint64 parsed = 0; // bytes handed to the parser
    for (;;) {
        // The read lands after the held bytes, so they are parsed first.
        const qint64 got = input.read(raw.data() + held, qint64(kChunk));
        if (got < 0) {
            m_dropped = filter.Dropped();
            return Fail(QStringLiteral("read error: %1").arg(input.errorString()), 0);
        }
        size_t available = held + size_t(got);
        // A zero-byte read marks the end; this last pass still parses the held bytes, with the
        // filter deciding their incomplete references.
        const bool last = got == 0;
        if (first) {
            first = false;
            const auto* b = reinterpret_cast<const unsigned char*>(raw.data());
            // UTF-16 files go to the parser unfiltered: the filter knows only byte encodings.
            if (available >= 2 &&
                ((b[0] == 0xFF && b[1] == 0xFE) || (b[0] == 0xFE && b[1] == 0xFF) ||
                 (b[0] == '<' && b[1] == 0) || (b[0] == 0 && b[1] == '<'))) {
                // Byte order marks or '<' next to a zero byte mark UTF-16.
                filtering = false;
            }
            // Blank lines before the XML declaration would stop the parser; they carry nothing.
            const size_t bom = available >= 3 && std::memcmp(b, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
            size_t skip = bom;
            long lines = 0;
            while (skip < available && IsXmlSpace(raw[skip])) {
                lines += raw[skip] == '\n' ? 1 : 0;
                ++skip;
            }
            // Only blank space followed by "<?xml" is removed, and the BOM stays in place.
            // Example: BOM, two newlines, "<?xml": skip 5, bom 3, two bytes removed, m_lineOffset
            // 2, so reported lines match the file.
            if (filtering && skip > bom && available - skip >= 5 &&
                std::memcmp(raw.data() + skip, "<?xml", 5) == 0) {
                std::memmove(raw.data() + bom, raw.data() + skip, available - skip);
                available -= skip - bom;
                m_lineOffset = lines;
            }
        }
        // At least one byte is asked for, since the last call may have nothing to give. The filter
        // only removes bytes, so `available` bytes are enough room for its output.
        void* buffer = XML_GetBuffer(m_parser, int(available > 0 ? available : 1));
        if (!buffer) {
            return Fail(QStringLiteral("out of memory"), 0);
        }
        size_t written = available;
        size_t consumed = available;
        // `consumed` falls short of `available` when the filter holds back an unfinished reference
        // or 0xEF at the end.
        if (filtering) {
            consumed =
                filter.Filter(raw.data(), available, static_cast<char*>(buffer), written, last);
        } else {
            std::memcpy(buffer, raw.data(), available);
        }
        m_dropped = filter.Dropped();
        parsed += qint64(written);
        // The static handlers below run inside this call.
        if (XML_ParseBuffer(m_parser, int(written), last) == XML_STATUS_ERROR) {
            // Abort is checked first because it also makes the parse fail; a plain Stop returns
            // false with no message.
            if (!m_abort.isEmpty()) {
                return Fail(m_abort, m_abortLine);
            }
            if (m_stopped) {
                return false;
            }
            const long line = long(XML_GetCurrentLineNumber(m_parser)) + m_lineOffset;
            const XML_Error code = XML_GetErrorCode(m_parser);
#if XML_MAJOR_VERSION * 10000 + XML_MINOR_VERSION * 100 >= 20400
            if (code == XML_ERROR_AMPLIFICATION_LIMIT_BREACH) {
                return Fail(QStringLiteral("the entities declared in the file expand to more than "
                                           "%1 times its size; reading stopped")
                                .arg(double(kMaxEntityAmplification)),
                            line);
            }
#endif
            return Fail(QString::fromUtf8(XML_ErrorString(code)), line);
        }
        if (m_stopped) {
            return false;
        }
        // The parser keeps an unfinished tag, comment or declaration whole, and scans it again
        // with every new piece: past the limit the file is refused before that costs memory and
        // time. (After a parse the byte index is where the unfinished piece begins.)
        const qint64 unfinished = parsed - std::max<qint64>(XML_GetCurrentByteIndex(m_parser), 0);
        // Example: 10 MB handed in with the byte index at 1 MB leaves 9 MB unfinished, over the 8
        // MB limit. The last pass is exempt: the parser has finished with it.
        if (!last && unfinished > kMaxMarkupBytes) {
            return Fail(QStringLiteral("a single tag, comment or declaration is longer than %1 MB; "
                                       "reading stopped")
                            .arg(kMaxMarkupBytes / (1024 * 1024)),
                        long(XML_GetCurrentLineNumber(m_parser)) + m_lineOffset);
        }
        // The held-back bytes move to the front, to be read again ahead of the next piece.
        held = available - consumed;
        std::memmove(raw.data(), raw.data() + consumed, held);
        if (last) {
            return true;
        }
    }
}

// Splits at the first colon and searches bindings newest first, so the innermost declaration wins;
// no prefix and no default binding gives None.
EXmlNs CXmlStream::Resolve(std::string_view qname, std::string_view& local) const {
    std::string_view prefix;
    const size_t colon = qname.find(':');
    if (colon == std::string_view::npos) {
        local = qname;
    } else {
        prefix = qname.substr(0, colon);
        local = qname.substr(colon + 1);
    }
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        if (it->prefix == prefix) {
            return it->ns;
        }
    }
    return ClassifyPrefix(prefix);
}

void CXmlStream::StartHandler(void* data, const char* name, const char** attrs) {
    auto* self = static_cast<CXmlStream*>(data);
    // Nothing is pushed when the depth limit trips, and EndHandler skips its pop once m_abort is
    // set, so scopes stay balanced.
    if (self->m_scopes.size() >= size_t(kMaxXmlDepth)) {
        self->Abort(QStringLiteral("elements are nested more than %1 deep; reading stopped")
                        .arg(kMaxXmlDepth));
        return;
    }
    int pushed = 0;
    // The parser is created without namespace processing, so declarations arrive as plain
    // attributes; only "xmlns" and "xmlns:p" count, not "xmlnsx".
    for (const char** a = attrs; *a; a += 2) {
        if (std::strncmp(a[0], "xmlns", 5) != 0 || (a[0][5] != 0 && a[0][5] != ':')) {
            continue;
        }
        const std::string_view prefix = a[0][5] == ':' ? std::string_view(a[0] + 6) : "";
        self->m_bindings.push_back({std::string(prefix), ClassifyNamespace(a[1], prefix)});
        ++pushed;
    }
    // A count is pushed even when zero, so each end tag pops exactly one scope.
    self->m_scopes.push_back(pushed);
    std::string_view local;
    const EXmlNs ns = self->Resolve(name, local);
    self->m_handler->OnStart(ns, local, attrs);
}

void CXmlStream::EndHandler(void* data, const char* name) {
    auto* self = static_cast<CXmlStream*>(data);
    if (!self->m_abort.isEmpty()) {
        return; // the end of the empty element whose start broke the limit
    }
    std::string_view local;
    const EXmlNs ns = self->Resolve(name, local);
    self->m_handler->OnEnd(ns, local);
    // Bindings are popped after OnEnd, so the end tag resolves with the element's own
    // declarations.
    if (!self->m_scopes.empty()) {
        self->m_bindings.resize(self->m_bindings.size() - size_t(self->m_scopes.back()));
        self->m_scopes.pop_back();
    }
}

void CXmlStream::TextHandler(void* data, const char* text, int length) {
    auto* self = static_cast<CXmlStream*>(data);
    // Text reaching the handler after a limit broke is dropped.
    if (self->m_abort.isEmpty()) {
        self->m_handler->OnText(text, length);
    }
}
