// Fuzz target: the GPX and LOC readers of the import plug-in on one stream each.
#include "CGpxReader.h"
#include "CLocReader.h"
#include "FuzzSupport.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QByteArray bytes = InputBytes(data, size);
    int records = 0;
    const auto sink = [&records](CGeoRecord&) {
        ++records;
        return true;
    };
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CGpxReader reader;
        reader.Read(buffer, QStringLiteral("fuzz.gpx"), sink);
    }
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        CLocReader reader;
        reader.Read(buffer, QStringLiteral("fuzz.loc"), sink);
    }
    return 0;
}
