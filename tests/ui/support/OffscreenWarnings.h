#pragma once

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

// The offscreen platform warns about every window feature it lacks ("This plugin does not
// support raise()"); those lines would bury the output. Installs a message handler that drops
// them and hands every other message to the handler before it.
inline void QuietenOffscreenWarnings() {
    static QtMessageHandler previous = nullptr;
    previous = qInstallMessageHandler(
        [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
            if (type == QtWarningMsg &&
                message.startsWith(QLatin1String("This plugin does not support")))
                return;
            if (previous)
                previous(type, context, message);
        });
}
