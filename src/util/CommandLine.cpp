/*
 * Turns the program's arguments into one command text and back. CommandTextFromArguments resolves
 * each argument against the caller's working folder through ExistingFile. FilesOfCommandText
 * accepts a text only when every line starts with "/", the form the first function produces.
 */
#include "util/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

// The absolute path of an existing file that `argument` names, else empty.
QString ExistingFile(const QString& argument, const QString& workingFolder) {
    QString path = argument;
    if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
        const QUrl url(argument);
        if (!url.isLocalFile())
            return QString();
        path = url.toLocalFile();
    }
    if (path.isEmpty())
        return QString();
    // A relative path is resolved against workingFolder, not the process's own folder: "x.gpx"
    // given in "/tmp" gives "/tmp/x.gpx" when that file exists. A folder gives the empty text.
    const QFileInfo info(QDir(workingFolder), path);
    return info.isFile() ? QDir::cleanPath(info.absoluteFilePath()) : QString();
}

} // namespace

QString CommandTextFromArguments(const QStringList& arguments, const QString& workingFolder) {
    QStringList files;
    for (const QString& argument : arguments) {
        const QString file = ExistingFile(argument, workingFolder);
        if (!file.isEmpty())
            files << file;
    }
    // If any argument is an existing file, only files are kept: "-v x.gpx" gives just the path of
    // x.gpx. With no file at all, "-v x.gpx" comes back unchanged.
    if (!files.isEmpty())
        return files.join(QLatin1Char('\n'));
    return arguments.join(QLatin1Char(' '));
}

QStringList FilesOfCommandText(const QString& text) {
    if (text.isEmpty())
        return {};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1Char('/')))
            return {};
    }
    return lines;
}
