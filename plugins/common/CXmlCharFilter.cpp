#include "CXmlCharFilter.h"

#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

enum class ERef { NotRef, Incomplete, Allowed, Forbidden };

bool AllowedInXml(uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Looks at a character reference starting with "&" at `p`; `length` receives its length.
ERef ClassifyReference(const unsigned char* p, size_t n, size_t& length) {
    if (n < 2) {
        return ERef::Incomplete;
    }
    if (p[1] != '#') {
        return ERef::NotRef;
    }
    size_t i = 2;
    const bool hex = n > 2 && p[2] == 'x';
    if (n <= 2) {
        return ERef::Incomplete;
    }
    if (hex) {
        ++i;
    }
    uint32_t value = 0;
    size_t digits = 0;
    for (; i < n && i < CXmlCharFilter::kMaxHeld; ++i) {
        const unsigned char c = p[i];
        int digit = -1;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (hex && c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (hex && c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c == ';' && digits > 0) {
            length = i + 1;
            return AllowedInXml(value) ? ERef::Allowed : ERef::Forbidden;
        } else {
            return ERef::NotRef;
        }
        ++digits;
        value = value > 0x10FFFF ? value : value * (hex ? 16 : 10) + uint32_t(digit);
    }
    return i >= CXmlCharFilter::kMaxHeld ? ERef::NotRef : ERef::Incomplete;
}

// The bytes the filter has to look at: control characters other than tab and the line ends
// (never allowed), "&" (a character reference may name a forbidden character) and 0xEF (the
// first byte of U+FFFE and U+FFFF). Every other byte is copied in runs.
struct CInterestingBytes {
    bool table[256] = {};
    constexpr CInterestingBytes() {
        for (int c = 0; c < 0x20; ++c) {
            table[c] = c != '\t' && c != '\n' && c != '\r';
        }
        table['&'] = true;
        table[0xEF] = true;
    }
};
constexpr CInterestingBytes kInteresting;

bool Interesting(unsigned char c) {
    return kInteresting.table[c];
}

// The position of the next byte the filter has to look at, from `i` on; `size` when none. Sixteen
// bytes at a time where the processor allows it: most of a file is plain text.
size_t NextInteresting(const unsigned char* p, size_t i, size_t size) {
#if defined(__SSE2__)
    const __m128i amp = _mm_set1_epi8('&');
    const __m128i ef = _mm_set1_epi8(char(0xEF));
    const __m128i control = _mm_set1_epi8(0x1F);
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    for (; i + 16 <= size; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        // Bytes up to 0x1F, but for tab and the line ends.
        const __m128i low = _mm_cmpeq_epi8(_mm_max_epu8(x, control), control);
        const __m128i allowed = _mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(x, tab), _mm_cmpeq_epi8(x, lf)), _mm_cmpeq_epi8(x, cr));
        const __m128i hit =
            _mm_or_si128(_mm_andnot_si128(allowed, low),
                         _mm_or_si128(_mm_cmpeq_epi8(x, amp), _mm_cmpeq_epi8(x, ef)));
        const int mask = _mm_movemask_epi8(hit);
        if (mask != 0) {
            return i + size_t(__builtin_ctz(unsigned(mask)));
        }
    }
#endif
    while (i < size && !Interesting(p[i])) {
        ++i;
    }
    return i;
}

} // namespace

size_t CXmlCharFilter::Filter(const char* in, size_t size, char* out, size_t& written, bool last) {
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    // The bytes from `run` to `i` go out unchanged; they are copied in one piece when something
    // is removed or held back, or at the end. A file without forbidden characters is one copy.
    size_t run = 0;
    size_t o = 0;
    const auto copyRun = [&](size_t end) {
        std::memcpy(out + o, in + run, end - run);
        o += end - run;
    };
    size_t i = 0;
    for (;;) {
        i = NextInteresting(p, i, size);
        if (i == size) {
            break;
        }
        const unsigned char c = p[i];
        size_t drop = 0; // the length of what is removed at `i`
        if (c == '&') {
            size_t length = 0;
            const ERef ref = ClassifyReference(p + i, size - i, length);
            if (ref == ERef::Incomplete && !last) {
                break; // held back: handed in again with the next bytes
            }
            drop = ref == ERef::Forbidden ? length : 0;
        } else if (c == 0xEF) {
            if (size - i < 3 && !last) {
                break;
            }
            const bool nonCharacter =
                size - i >= 3 && p[i + 1] == 0xBF && (p[i + 2] == 0xBE || p[i + 2] == 0xBF);
            drop = nonCharacter ? 3 : 0;
        } else {
            drop = 1; // a control character
        }
        if (drop == 0) {
            ++i;
            continue;
        }
        copyRun(i);
        i += drop;
        run = i;
        ++m_dropped;
    }
    copyRun(i);
    written = o;
    return i;
}
