// Fuzz target: the import plug-in's file reader on a file holding the input, which takes the zip
// path (central directory, member names, stored and deflated members) when the input starts like
// a zip archive and the GPX/LOC path otherwise.
#include "CGeoFileReader.h"
#include "FuzzSupport.h"

#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = WriteInputFile(data, size, ".zip");
    CGeoFileReader reader;
    reader.Read(path, [](CGeoRecord&) { return true; });
    QFile::remove(path);
    return 0;
}
