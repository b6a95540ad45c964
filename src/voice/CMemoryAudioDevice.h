#pragma once

#include "util/CAudioDevice.h"

#include <QByteArray>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

// An audio device without sound, for tests and screenshots. Recording takes its samples from a
// byte sequence, playback collects what was played; buffers are given back on the device's own
// thread, one at a time, either when the test asks (CompleteNext, the default) or on their own
// as soon as the thread gets to them (free running, optionally after a pause each, so that
// completions meet a stop). Faults on demand: Open, Start or the n-th Queue fails, or input
// buffers come back empty.
class CMemoryAudioDevice : public CAudioDevice {
public:
    struct Faults {
        bool open = false;
        bool start = false;
        int queueFailsAt = 0; // the n-th Queue call since the faults were set fails (0: none)
        bool emptyInput = false;
    };

    CMemoryAudioDevice();
    ~CMemoryAudioDevice() override;
    CMemoryAudioDevice(const CMemoryAudioDevice&) = delete;
    CMemoryAudioDevice& operator=(const CMemoryAudioDevice&) = delete;

    bool Open(Direction direction, Completion completion) override;
    bool Prepare(CAudioBuffer& buffer) override;
    bool Unprepare(CAudioBuffer& buffer) override;
    bool Queue(CAudioBuffer& buffer) override;
    bool Start() override;
    bool Reset() override;
    void Close() override;
    QString ErrorText() const override;

    // The microphone: recording reads these bytes in order, then silence (0x80).
    void SetInput(const QByteArray& samples);
    void SetFaults(const Faults& faults);
    // Free running: every queued buffer (input once started) is given back by itself, each after
    // `pause`. Off: buffers are given back only through CompleteNext.
    void SetFreeRunning(bool on, std::chrono::microseconds pause = {});
    // Queue lets the device's thread run before it returns, so that a buffer is usually given back
    // before its owner has seen Queue succeed.
    void SetEarlyCompletions(bool on);
    // A reset gives the oldest input buffer back holding this many samples (a partly recorded
    // buffer); the others come back empty.
    void SetResetFill(quint32 bytes);

    // Gives the oldest queued buffer back on the device's thread (input: with at most `bytes`
    // samples, all it holds when negative) and waits until its completion has returned. False
    // when no buffer is queued or input has not been started.
    bool CompleteNext(int bytes = -1);
    // Waits until the device's thread has nothing left to do by itself.
    void WaitIdle();

    bool IsOpen() const;
    Direction OpenDirection() const;
    int QueuedCount() const;
    int OpenCount() const;
    int ResetCount() const;
    // Every sample given back to the owner in input buffers, and every sample played, in order
    // (copies that share nothing with the device's thread).
    QByteArray Recorded() const;
    QByteArray Played() const;
    qsizetype RecordedSize() const;
    qsizetype PlayedSize() const;

private:
    void Run();
    // Gives `buffer` back; called on the device's thread with the lock held, returns with it held.
    void GiveBack(CAudioBuffer* buffer, qint64 fill, std::unique_lock<std::mutex>& lock);
    bool HasWorkLocked() const;

    mutable std::mutex m_lock;
    std::condition_variable m_wake;    // the device's thread has work
    std::condition_variable m_settled; // a requested completion or reset is done
    std::deque<CAudioBuffer*> m_queue;
    Completion m_completion;
    bool m_open = false;
    bool m_started = false;
    Direction m_direction = Direction::Input;
    Faults m_faults;
    int m_queueCalls = 0;
    bool m_freeRunning = false;
    std::chrono::microseconds m_pause{0};
    bool m_early = false;
    quint32 m_resetFill = 0;
    int m_completeRequests = 0;  // CompleteNext calls waiting for the thread
    qint64 m_completeBytes = -1; // fill of the requested completion
    int m_resetRequests = 0;
    bool m_busy = false; // the thread is giving a buffer back
    bool m_quit = false;
    QByteArray m_input;
    qsizetype m_inputPos = 0;
    QByteArray m_recorded;
    QByteArray m_played;
    QString m_error;
    int m_openCount = 0;
    int m_resetCount = 0;
    std::thread m_thread;
};
