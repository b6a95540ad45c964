/*
 * Gives each fuzz target that reads from a path a file holding its input, in the temporary folder.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdlib>
#include <unistd.h>

QString WriteInputFile(const uint8_t* data, size_t size, const char* suffix) {
    // The name is qb-fuzz-<process id><suffix>, so a process has one file per suffix, truncated
    // and rewritten for every input; with pid 1234 and ".zip" it is <temp>/qb-fuzz-1234.zip.
    const QString path =
        QDir::tempPath() +
        QStringLiteral("/qb-fuzz-%1%2").arg(qint64(getpid())).arg(QString::fromLatin1(suffix));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::abort(); // the target cannot run without its file
    }
    return path;
}
