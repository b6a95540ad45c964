// Fuzz target: ParseCoordinates on the input read as UTF-8. A position it accepts is formatted and
// must parse again.
#include "FuzzSupport.h"
#include "util/Coordinates.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(InputBytes(data, size));
    double lat = 0;
    double lon = 0;
    if (!ParseCoordinates(text, lat, lon))
        return 0;
    const QString formatted = FormatCoordinates(lat, lon);
    double lat2 = 0;
    double lon2 = 0;
    if (!ParseCoordinates(formatted, lat2, lon2)) {
        std::fprintf(stderr, "formatted position does not parse: %s\n", qPrintable(formatted));
        std::abort();
    }
    return 0;
}
