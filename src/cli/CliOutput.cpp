#include "cli/CliOutput.h"

#include "util/Timestamps.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

void Write(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

} // namespace

void PrintOut(const QString& text) {
    Write(stdout, text);
}

void PrintErr(const QString& text) {
    // Plug-ins and the user-interface seam write to standard error too; keep the order.
    std::fflush(stdout);
    Write(stderr, text);
    std::fflush(stderr);
}

int Fail(const QString& message) {
    PrintErr(kCliName + QStringLiteral(": ") + message + u'\n');
    return kExitFailure;
}

QString CellForLine(QString text) {
    for (QChar& c : text) {
        if (c == u'\t' || c == u'\n' || c == u'\r')
            c = u' ';
    }
    return text;
}

void PrintJson(const QJsonObject& object) {
    PrintOut(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Indented)));
}

QString TimestampIso(quint64 timestamp) {
    if (timestamp == 0)
        return QString();
    // A fixed offset, so that the text carries it whatever Qt does for local times.
    const QDateTime local = TimestampToLocal(timestamp);
    return local.toOffsetFromUtc(local.offsetFromUtc()).toString(Qt::ISODate);
}
