#pragma once

#include <QString>

class QJsonObject;

// The exit codes of the command-line tool.
enum CliExit : int {
    kExitOk = 0,      // the command did its work
    kExitFailure = 1, // it failed; a message on standard error says why
    kExitUsage = 2,   // the command line was wrong
};

// The tool's name in its messages and help.
inline const QString kCliName = QStringLiteral("quarrybook-cli");

// Writes text, as UTF-8, to standard output or standard error.
void PrintOut(const QString& text);
void PrintErr(const QString& text);

// Writes "quarrybook-cli: <message>" and a line end to standard error; returns kExitFailure.
int Fail(const QString& message);

// A text as one cell of a tab-separated line: tabs and line breaks become blanks.
QString CellForLine(QString text);

// Writes the object as one indented JSON document (UTF-8) to standard output.
void PrintJson(const QJsonObject& object);

// A timestamp as ISO 8601 text in local time with its offset ("2024-05-01T10:00:00+02:00");
// empty for 0.
QString TimestampIso(quint64 timestamp);
