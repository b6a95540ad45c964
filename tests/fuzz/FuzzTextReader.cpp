// Fuzz target: the lenient UTF-8 decoder FromUtf8 on the input, and the text-file reader on a file
// holding it, in binary and in text mode.
#include "FuzzSupport.h"
#include "util/FileHelpers.h"
#include "util/TextHelpers.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes = InputBytes(data, size);
    // Both forms stop at the first zero byte, so they must agree (the array's data is
    // zero-terminated).
    if (FromUtf8(bytes) != FromUtf8(bytes.constData())) {
        std::fprintf(stderr, "FromUtf8 forms disagree\n");
        std::abort();
    }

    const QString path = WriteInputFile(data, size, ".txt");
    QString binary;
    QString textMode;
    const bool readBinary = ReadTextFile(path, binary, true);
    const bool readText = ReadTextFile(path, textMode, false);
    QFile::remove(path);
    if (!readBinary || !readText)
        std::abort(); // the file was just written
    if (!bytes.contains('\r') && binary != textMode) {
        std::fprintf(stderr, "text mode changed a text without carriage returns\n");
        std::abort();
    }
    return 0;
}
