#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Helpers shared by the fuzz targets.

// The input as bytes (a deep copy: the fuzzer's buffer is only valid during the call).
inline QByteArray InputBytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Writes the input to a file of this process in the temporary folder, with the given suffix, and
// returns its path; readers that take a path (zip archives, text files) read it from there.
QString WriteInputFile(const uint8_t* data, size_t size, const char* suffix);
