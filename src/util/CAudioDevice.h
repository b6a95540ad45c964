#pragma once

#include <QString>
#include <QtGlobal>

#include <functional>

// One block of sound handed to an audio device: the device fills it (input) or plays it (output)
// and gives it back through the completion callback. The owner keeps the block and this header
// alive from Queue until the completion, or until Reset or Close has returned.
struct CAudioBuffer {
    char* data = nullptr;
    quint32 length = 0;        // bytes to play, or room for recorded bytes
    quint32 bytesRecorded = 0; // input: bytes the device put into `data`
    quintptr user = 0;         // the owner's tag; the device leaves it alone
    bool prepared = false;     // set by Prepare, cleared by Unprepare
    bool queued = false;       // held by the device (from Queue until it is given back)
};

// The wave audio of the platform as the voice notes use it: one stream at a time, input
// (recording) or output (playback), always PCM, 1 channel, 8,000 samples per second, 8 bits per
// sample. Buffers are prepared, queued and unprepared; the device gives each queued buffer back
// exactly once through the completion callback, in the order they were queued.
//
// Threads: the completion may run on a thread of the device; completions never overlap each
// other, and the callback may queue buffers again. Every other call comes from the owner's
// thread. Reset and Close give back every buffer still queued (input buffers with the bytes
// recorded so far) and return only after every completion has returned, so the owner may free
// its buffers once they return.
class CAudioDevice {
public:
    enum class Direction { Input, Output };
    using Completion = std::function<void(CAudioBuffer&)>;

    virtual ~CAudioDevice() = default;

    // Opens the device in one direction with the format above. False when it cannot be opened
    // (ErrorText says why); the device is then closed.
    virtual bool Open(Direction direction, Completion completion) = 0;
    // Readies a buffer for Queue: it needs data and a length above 0.
    virtual bool Prepare(CAudioBuffer& buffer) = 0;
    // Releases a prepared buffer; false while the device still holds it.
    virtual bool Unprepare(CAudioBuffer& buffer) = 0;
    // Input: adds the buffer to the queue of buffers to record into. Output: plays it after the
    // buffers queued before it. False when the device refuses it (not prepared, closed, failed).
    virtual bool Queue(CAudioBuffer& buffer) = 0;
    // Input: starts recording into the queued buffers. Output: playback starts with Queue.
    virtual bool Start() = 0;
    // Stops at once without waiting for queued sound, and gives back every queued buffer.
    virtual bool Reset() = 0;
    // Resets when buffers are still queued, then closes the device.
    virtual void Close() = 0;

    // The device's own description of its last failure, for the user; empty when none.
    virtual QString ErrorText() const = 0;
};
