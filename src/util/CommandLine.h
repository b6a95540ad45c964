#pragma once

#include <QString>
#include <QStringList>

// The program's command line as one text, the form in which a second start hands it to the
// running instance. A record link ("qbook:GC12ABC") stays as it was given; geocache files (paths
// or "file:" URLs, as a file manager passes them) become their absolute paths, one a line, so
// that an instance running in another folder finds them.

// The command text of `arguments` (without the program's name) given in `workingFolder`: the
// absolute paths of the files, one a line, when any argument names an existing file; otherwise
// the arguments joined by spaces.
QString CommandTextFromArguments(const QStringList& arguments, const QString& workingFolder);

// The files of a command text made by CommandTextFromArguments; empty when the text is no list of
// absolute paths (a record link, for instance).
QStringList FilesOfCommandText(const QString& text);
