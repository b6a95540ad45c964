/*
 * Decides whether a user is present and sends each message to match: a message box over the active
 * window, or a single line on stderr.
 */
#include "GpsUi.h"

#include <QApplication>
#include <QMessageBox>

#include <cstdio>

bool GpsInteractive() {
    if (!qEnvironmentVariableIsEmpty("QUARRYBOOK_GPS_FIXES")) {
        return false;
    }
    return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr;
}

int GpsReportsWanted() {
    bool ok = false;
    const int wanted = qEnvironmentVariable("QUARRYBOOK_GPS_FIXES").trimmed().toInt(&ok, 10);
    // A value that is not a decimal integer, or is below 1, gives 1, so "0", "-3" and "x" all mean
    // one report.
    return ok && wanted >= 1 ? wanted : 1;
}

void GpsReport(const QString& title, const QString& text, bool problem) {
    if (!GpsInteractive()) {
        const QByteArray bytes = (title + QStringLiteral(": ") + text + u'\n').toLocal8Bit();
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
        // The line is flushed right away, so it is written out before the call returns.
        std::fflush(stderr);
        return;
    }
    if (problem) {
        QMessageBox::warning(QApplication::activeWindow(), title, text);
    } else {
        QMessageBox::information(QApplication::activeWindow(), title, text);
    }
}
