/*
 * Plays or records 8 kHz unsigned 8-bit mono sound through ALSA, with a worker thread moving
 * caller-owned buffers. The caller opens the device with a direction and a completion, prepares
 * buffers, queues them and, for recording, calls Start. Run, the worker, polls the PCM and an
 * eventfd, fills or drains the queued buffers, and hands finished ones to the completion with the
 * lock released. Reset makes the worker give every buffer back and waits for it; Close resets,
 * joins the worker, then closes the PCM. m_lock guards all state the caller and the worker share.
 */
#include "voice/CAlsaAudioDevice.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// A frame is one byte (mono, U8), so buffer lengths in bytes are also frame counts; Capture and
// Playback rely on this when passing lengths to readi and writei.
constexpr unsigned kRate = 8000;
// The PCM's own buffer: a quarter of a second keeps a stop quick and lets a slow machine keep up.
constexpr unsigned kLatencyUs = 250000;
// Names the ALSA device that DefaultName uses when no name is given; without it, "default" is
// used.
const char* const kEnvDevice = "QUARRYBOOK_AUDIO_DEVICE";

// ALSA writes its complaints to standard error; the device reports them through ErrorText.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

// call_once installs the handler once per process, however many devices are built or on which
// threads.
void QuietAlsa() {
    static std::once_flag once;
    std::call_once(once, [] { snd_lib_error_set_handler(&QuietAlsaError); });
}

QString AlsaText(int err) {
    return QString::fromLocal8Bit(snd_strerror(err));
}

} // namespace

CAlsaAudioDevice::CAlsaAudioDevice(const QString& name)
    : m_name(name.isEmpty() ? DefaultName() : name) {
    QuietAlsa();
}

CAlsaAudioDevice::~CAlsaAudioDevice() {
    Close();
}

QString CAlsaAudioDevice::DefaultName() {
    const QString fromEnv = qEnvironmentVariable(kEnvDevice);
    return fromEnv.isEmpty() ? QStringLiteral("default") : fromEnv;
}

// The lock is held until Open returns, so the new worker's first lock in Run waits until every
// field below is set. SND_PCM_NONBLOCK makes a busy device fail at once with -EBUSY, and later
// reads and writes return -EAGAIN instead of blocking.
bool CAlsaAudioDevice::Open(Direction direction, Completion completion) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_pcm) {
        m_error = QStringLiteral("The sound device \"%1\" is already in use here.").arg(m_name);
        return false;
    }
    const snd_pcm_stream_t stream =
        direction == Direction::Input ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK;
    snd_pcm_t* pcm = nullptr;
    int err = snd_pcm_open(&pcm, m_name.toLocal8Bit().constData(), stream, SND_PCM_NONBLOCK);
    if (err < 0) {
        if (err == -EBUSY)
            m_error = QStringLiteral("The sound device \"%1\" is busy (%2).");
        else if (err == -ENOENT || err == -ENODEV || err == -ENXIO)
            m_error = QStringLiteral("There is no sound device \"%1\" (%2).");
        else
            m_error = QStringLiteral("The sound device \"%1\" cannot be opened (%2).");
        m_error = m_error.arg(m_name, AlsaText(err));
        return false;
    }
    // One channel at 8000 Hz, with ALSA allowed to resample (the 1 before the latency) when the
    // hardware cannot take that rate.
    err = snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, 1, kRate, 1,
                             kLatencyUs);
    if (err < 0) {
        snd_pcm_close(pcm);
        m_error = QStringLiteral("The sound device \"%1\" cannot take 8 kHz 8-bit mono sound (%2).")
                      .arg(m_name, AlsaText(err));
        return false;
    }
    // Wake writes to this counter to make poll in Run return early.
    m_wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (m_wakeFd < 0) {
        snd_pcm_close(pcm);
        m_error = QStringLiteral("The sound device \"%1\" cannot be used (%2).")
                      .arg(m_name, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    m_pcm = pcm;
    m_direction = direction;
    m_completion = std::move(completion);
    m_error.clear();
    m_failed = false;
    m_quit = false;
    m_startRequested = false;
    m_pcmRunning = false;
    m_frontDone = 0;
    m_framesWritten = 0;
    m_resetRequests = 0;
    m_worker = std::thread([this] { Run(); });
    return true;
}

bool CAlsaAudioDevice::Prepare(CAudioBuffer& buffer) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Marking only; no ALSA work is done until the buffer is queued.
    if (!m_pcm || !buffer.data || buffer.length == 0)
        return false;
    buffer.prepared = true;
    return true;
}

bool CAlsaAudioDevice::Unprepare(CAudioBuffer& buffer) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (buffer.queued)
        return false;
    buffer.prepared = false;
    return true;
}

bool CAlsaAudioDevice::Queue(CAudioBuffer& buffer) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pcm || m_failed || !buffer.prepared || buffer.queued)
        return false;
    buffer.queued = true;
    // Recording always fills a queued buffer from its start.
    buffer.bytesRecorded = 0;
    m_queue.push_back(&buffer);
    Wake();
    return true;
}

bool CAlsaAudioDevice::Start() {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_pcm || m_failed)
        return false;
    // For playback, Start has nothing to do: sound begins as writes reach the PCM's threshold, or
    // by hand in Playback.
    if (m_direction == Direction::Input) {
        m_startRequested = true;
        Wake();
    }
    return true;
}

bool CAlsaAudioDevice::Reset() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_pcm)
        return false;
    // The worker cannot wait for a reset it would itself have to carry out, so a completion
    // calling Reset would never return. It drops everything directly instead.
    if (std::this_thread::get_id() == m_worker.get_id()) {
        // From inside a completion: the worker resets itself.
        DropAll(lock);
        return true;
    }
    // Run sets the count back to zero after DropAll and notifies m_settled; several callers
    // waiting at once are all released by that one pass.
    ++m_resetRequests;
    Wake();
    m_settled.wait(lock, [&] { return m_resetRequests == 0; });
    return true;
}

void CAlsaAudioDevice::Close() {
    // Reset is false only when the device is not open, so a second Close, or the destructor after
    // Close, does nothing.
    if (!Reset())
        return;
    // The worker is joined before the PCM is closed, because Run uses m_pcm until it returns.
    StopWorker();
    const std::lock_guard<std::mutex> lock(m_lock);
    snd_pcm_close(m_pcm);
    m_pcm = nullptr;
    ::close(m_wakeFd);
    m_wakeFd = -1;
    m_completion = nullptr;
}

QString CAlsaAudioDevice::ErrorText() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

void CAlsaAudioDevice::StopWorker() {
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
        Wake();
    }
    if (m_worker.joinable())
        m_worker.join();
}

// Adding one to the eventfd counter makes it readable, so poll returns. Run reads the counter back
// after each poll.
void CAlsaAudioDevice::Wake() {
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t written = ::write(m_wakeFd, &one, sizeof one);
}

// After this, Queue and Start refuse. The next pass of Run gives back the buffers still held,
// through DropAll.
void CAlsaAudioDevice::Fail(const QString& what, int err) {
    m_failed = true;
    m_error = QStringLiteral("The sound device \"%1\" %2 (%3).").arg(m_name, what, AlsaText(err));
}

void CAlsaAudioDevice::GiveBack(std::deque<CAudioBuffer*> buffers,
                                std::unique_lock<std::mutex>& lock) {
    // The completion is copied and the lock released so that it can call Queue or Reset without
    // deadlocking. The lock is held again before returning.
    const Completion completion = m_completion;
    lock.unlock();
    for (CAudioBuffer* buffer : buffers) {
        if (completion)
            completion(*buffer);
    }
    lock.lock();
}

void CAlsaAudioDevice::DropAll(std::unique_lock<std::mutex>& lock) {
    snd_pcm_drop(m_pcm);
    // After a failure the PCM is left dropped; otherwise it is prepared so that it can be written
    // to or started again.
    if (!m_failed)
        snd_pcm_prepare(m_pcm);
    m_pcmRunning = false;
    m_startRequested = false;
    // Completions may queue buffers again: those come back too.
    while (!m_ring.empty() || !m_queue.empty()) {
        std::deque<CAudioBuffer*> back;
        for (const InRing& played : m_ring)
            back.push_back(played.buffer);
        back.insert(back.end(), m_queue.begin(), m_queue.end());
        m_ring.clear();
        m_queue.clear();
        m_frontDone = 0;
        for (CAudioBuffer* buffer : back)
            buffer->queued = false;
        GiveBack(std::move(back), lock);
    }
}

// Starts the PCM once Start has asked for it. It then reads min(avail, room) frames at a time into
// the front buffer and returns the buffers that are full.
bool CAlsaAudioDevice::Capture(std::unique_lock<std::mutex>& lock) {
    if (m_startRequested && !m_pcmRunning) {
        const int err = snd_pcm_start(m_pcm);
        if (err < 0) {
            Fail(QStringLiteral("cannot start recording"), err);
            return false;
        }
        m_pcmRunning = true;
    }
    if (!m_pcmRunning)
        return true;
    std::deque<CAudioBuffer*> full;
    snd_pcm_sframes_t avail = snd_pcm_avail_update(m_pcm);
    bool recovered = false;
    while (!m_queue.empty()) {
        // Only one recovery per pass; a second error in the same pass fails the device.
        if (avail < 0) {
            // An overrun (the buffers were not back in time) loses sound but recording goes on.
            if (recovered || snd_pcm_recover(m_pcm, int(avail), 1) < 0 ||
                snd_pcm_start(m_pcm) < 0) {
                Fail(QStringLiteral("stopped recording"), int(avail));
                return false;
            }
            recovered = true;
            avail = snd_pcm_avail_update(m_pcm);
            continue;
        }
        if (avail == 0)
            break;
        CAudioBuffer* buffer = m_queue.front();
        const snd_pcm_uframes_t room = buffer->length - buffer->bytesRecorded;
        const snd_pcm_sframes_t read = snd_pcm_readi(m_pcm, buffer->data + buffer->bytesRecorded,
                                                     std::min<snd_pcm_uframes_t>(avail, room));
        if (read == -EAGAIN)
            break;
        // Sent round to the recovery branch above, as an error code in avail.
        if (read < 0) {
            avail = read;
            continue;
        }
        buffer->bytesRecorded += quint32(read);
        avail -= read;
        // With a buffer length of 800 and 300 frames available per pass, the buffer fills over
        // three reads of 300, 300 and 200.
        if (buffer->bytesRecorded == buffer->length) {
            m_queue.pop_front();
            buffer->queued = false;
            full.push_back(buffer);
        }
    }
    if (!full.empty())
        GiveBack(std::move(full), lock);
    return true;
}

// Writes queued buffers into the PCM. Each fully written buffer moves to m_ring with endFrame, the
// running total of frames written once it was done. A buffer is given back when the frames heard
// reach its endFrame.
bool CAlsaAudioDevice::Playback(int& waitMs, std::unique_lock<std::mutex>& lock) {
    snd_pcm_sframes_t avail = m_queue.empty() ? 0 : snd_pcm_avail_update(m_pcm);
    bool recovered = false;
    while (!m_queue.empty()) {
        if (avail < 0) {
            // An underrun (the next buffer was late) is a gap in the sound; playback goes on.
            if (recovered || snd_pcm_recover(m_pcm, int(avail), 1) < 0) {
                Fail(QStringLiteral("stopped playing"), int(avail));
                return false;
            }
            recovered = true;
            avail = snd_pcm_avail_update(m_pcm);
            continue;
        }
        if (avail == 0)
            break;
        CAudioBuffer* buffer = m_queue.front();
        const snd_pcm_uframes_t left = buffer->length - m_frontDone;
        const snd_pcm_sframes_t written = snd_pcm_writei(m_pcm, buffer->data + m_frontDone,
                                                         std::min<snd_pcm_uframes_t>(avail, left));
        if (written == -EAGAIN)
            break;
        if (written < 0) {
            avail = written;
            continue;
        }
        m_frontDone += quint32(written);
        m_framesWritten += written;
        avail -= written;
        if (m_frontDone == buffer->length) {
            m_queue.pop_front();
            // Buffers of 800 and 400 frames get endFrames 800 and 1200.
            m_ring.push_back({buffer, m_framesWritten});
            m_frontDone = 0;
        }
    }
    if (m_ring.empty())
        return true;

    // A buffer counts as played once its last sample has left the PCM.
    snd_pcm_state_t state = snd_pcm_state(m_pcm);
    if (m_queue.empty() && state == SND_PCM_STATE_PREPARED) {
        // Less sound than the start threshold: start it by hand.
        snd_pcm_start(m_pcm);
        state = snd_pcm_state(m_pcm);
    }
    snd_pcm_sframes_t delay = 0;
    // In any other state (for example an underrun after the last sample), everything written
    // counts as heard.
    const bool drained = state != SND_PCM_STATE_RUNNING && state != SND_PCM_STATE_PREPARED;
    qint64 heard = m_framesWritten;
    // delay is the number of frames still waiting in the PCM. If 1200 frames were written and the
    // delay is 500, heard is 700, and the buffer ending at 800 stays.
    if (!drained && snd_pcm_delay(m_pcm, &delay) == 0)
        heard -= std::max<snd_pcm_sframes_t>(delay, 0);
    std::deque<CAudioBuffer*> played;
    while (!m_ring.empty() && m_ring.front().endFrame <= heard) {
        m_ring.front().buffer->queued = false;
        played.push_back(m_ring.front().buffer);
        m_ring.pop_front();
    }
    if (!m_ring.empty()) {
        const qint64 ms = (m_ring.front().endFrame - heard) * 1000 / kRate;
        // For that buffer ending at 800: (800 - 700) * 1000 / 8000 = 12 ms. The wait is kept
        // between 5 and 100 ms.
        waitMs = int(std::clamp<qint64>(ms, 5, 100));
    }
    if (!played.empty()) {
        GiveBack(std::move(played), lock);
        // A zero wait makes Run loop again at once, because the completion may have queued more
        // sound.
        waitMs = 0;
    }
    return true;
}

void CAlsaAudioDevice::Run() {
    std::vector<pollfd> fds;
    std::unique_lock<std::mutex> lock(m_lock);
    while (!m_quit) {
        // A pending Reset comes before any transfer, so the caller waiting in Reset is released as
        // soon as possible.
        if (m_resetRequests > 0) {
            DropAll(lock);
            m_resetRequests = 0;
            m_settled.notify_all();
            continue;
        }
        int waitMs = -1;
        bool pcmReady = false;
        if (!m_failed) {
            const bool ok =
                m_direction == Direction::Input ? Capture(lock) : Playback(waitMs, lock);
            if (!ok)
                continue;
            // Wait for the PCM only while it has buffers to fill or room to fill.
            pcmReady = !m_queue.empty() && (m_direction == Direction::Output || m_pcmRunning);
        } else if (!m_queue.empty() || !m_ring.empty()) {
            DropAll(lock);
            continue;
        }
        if (waitMs == 0)
            continue;

        // The wake fd is always polled; the PCM's descriptors are added only when pcmReady.
        fds.assign(1, pollfd{m_wakeFd, POLLIN, 0});
        if (pcmReady) {
            const int count = snd_pcm_poll_descriptors_count(m_pcm);
            if (count > 0) {
                fds.resize(1 + size_t(count));
                snd_pcm_poll_descriptors(m_pcm, fds.data() + 1, unsigned(count));
            }
        }
        // poll runs without the lock so that Queue, Start and Reset can proceed and call Wake. A
        // waitMs of -1 waits until a wake or PCM event.
        lock.unlock();
        ::poll(fds.data(), nfds_t(fds.size()), waitMs);
        // Reading empties the eventfd counter, so the next poll blocks again until the next Wake.
        uint64_t wakes = 0;
        [[maybe_unused]] const ssize_t got = ::read(m_wakeFd, &wakes, sizeof wakes);
        lock.lock();
        if (fds.size() > 1) {
            unsigned short revents = 0;
            snd_pcm_poll_descriptors_revents(m_pcm, fds.data() + 1, unsigned(fds.size() - 1),
                                             &revents);
        }
    }
}
