#pragma once

#include <functional>

class QWidget;

// Pictures of the log editor's "Voice" page, with a note and while recording, on the in-memory
// audio device: "log-editor-voice" and "log-editor-voice-recording".
void SaveVoiceScreenshots(const std::function<void(QWidget&, const char*)>& save);
