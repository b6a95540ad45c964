#pragma once

#include "util/CAudioDevice.h"

#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

typedef struct _snd_pcm snd_pcm_t;

// The program's audio device: an ALSA PCM, "default" unless the environment variable
// QUARRYBOOK_AUDIO_DEVICE names another (for example "null", which records silence and plays into
// nothing, on machines without a sound card). ALSA's plug layer converts 8 kHz 8-bit mono to what
// the card offers.
//
// A worker thread does all reading and writing: it fills the queued input buffers period by
// period, writes the queued output buffers, and gives each buffer back when it is full (input) or
// has been heard (output). A reset drops the PCM at once (snd_pcm_drop), so a stop never waits
// for the rest of a buffer; input buffers then come back with what they hold. An overrun or
// underrun is recovered and the stream goes on; any other fault ends it: the buffers come back
// and further Queue calls fail, with the device's text in ErrorText.
class CAlsaAudioDevice : public CAudioDevice {
public:
    // `name` empty: QUARRYBOOK_AUDIO_DEVICE, or "default".
    explicit CAlsaAudioDevice(const QString& name = QString());
    ~CAlsaAudioDevice() override;
    CAlsaAudioDevice(const CAlsaAudioDevice&) = delete;
    CAlsaAudioDevice& operator=(const CAlsaAudioDevice&) = delete;

    bool Open(Direction direction, Completion completion) override;
    bool Prepare(CAudioBuffer& buffer) override;
    bool Unprepare(CAudioBuffer& buffer) override;
    bool Queue(CAudioBuffer& buffer) override;
    bool Start() override;
    bool Reset() override;
    void Close() override;
    QString ErrorText() const override;

    // The PCM name the device opens.
    QString Name() const { return m_name; }
    // The device named by the environment, or "default".
    static QString DefaultName();

private:
    struct InRing {
        CAudioBuffer* buffer;
        qint64 endFrame; // frames written to the PCM once this buffer's last sample was
    };

    void Run();
    void Wake();
    // One pass of the worker over the PCM; false when the PCM failed.
    // Called with the lock held; completions run with it released.
    bool Capture(std::unique_lock<std::mutex>& lock);
    bool Playback(int& waitMs, std::unique_lock<std::mutex>& lock);
    // Hands back `buffers` with the lock released (the completions may queue again).
    void GiveBack(std::deque<CAudioBuffer*> buffers, std::unique_lock<std::mutex>& lock);
    void DropAll(std::unique_lock<std::mutex>& lock);
    void Fail(const QString& what, int err);
    void StopWorker();

    QString m_name;
    snd_pcm_t* m_pcm = nullptr;
    Direction m_direction = Direction::Input;
    Completion m_completion;
    int m_wakeFd = -1; // eventfd that wakes the worker from poll

    mutable std::mutex m_lock;
    std::condition_variable m_settled;
    std::deque<CAudioBuffer*> m_queue; // input: to fill; output: to write (front partly written)
    std::deque<InRing> m_ring;         // output: written, not yet heard
    quint32 m_frontDone = 0;           // bytes of the front buffer filled or written
    qint64 m_framesWritten = 0;
    bool m_startRequested = false;
    bool m_pcmRunning = false;
    int m_resetRequests = 0;
    bool m_quit = false;
    bool m_failed = false;
    QString m_error;
    std::thread m_worker;
};
