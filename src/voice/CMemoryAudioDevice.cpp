/*
 * Simulates a sound device in memory, with one worker thread that gives buffers back. Callers put
 * buffers on m_queue under m_lock and signal m_wake. The thread in Run serves reset requests (from
 * Reset and Close) first, then single completions asked for by CompleteNext, then, when free
 * running, every queued buffer. Callers that need a result wait on m_settled until the thread
 * clears their request counter. GiveBack drops the lock around each completion so that a
 * completion may queue again. Input samples come from m_input and are logged in m_recorded; played
 * output is logged in m_played.
 */
#include "voice/CMemoryAudioDevice.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr char kSilence = char(0x80);
}

// m_thread is the last member declared, so every field Run reads is already constructed when the
// thread starts.
CMemoryAudioDevice::CMemoryAudioDevice() : m_thread([this] { Run(); }) {}

CMemoryAudioDevice::~CMemoryAudioDevice() {
    // Close runs while the thread still serves requests, so queued buffers come back first; only
    // then is m_quit set, and Run returns once it has no work left.
    Close();
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

bool CMemoryAudioDevice::Open(Direction direction, Completion completion) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // Counted before any check, so refused attempts count too.
    ++m_openCount;
    if (m_open) {
        m_error = QStringLiteral("The sound device is already open.");
        return false;
    }
    if (m_faults.open) {
        m_error = QStringLiteral("The sound device is not available.");
        return false;
    }
    m_error.clear();
    m_open = true;
    m_started = false;
    m_direction = direction;
    m_completion = std::move(completion);
    return true;
}

bool CMemoryAudioDevice::Prepare(CAudioBuffer& buffer) {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open || !buffer.data || buffer.length == 0)
        return false;
    buffer.prepared = true;
    return true;
}

bool CMemoryAudioDevice::Unprepare(CAudioBuffer& buffer) {
    const std::lock_guard<std::mutex> lock(m_lock);
    // A buffer still on the queue cannot be unprepared; it must come back first.
    if (buffer.queued)
        return false;
    buffer.prepared = false;
    return true;
}

bool CMemoryAudioDevice::Queue(CAudioBuffer& buffer) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Counted before the checks, so queueFailsAt also counts refused calls: with queueFailsAt 2,
    // the second call since SetFaults fails even if the first was refused.
    ++m_queueCalls;
    if (!m_open || !buffer.prepared || buffer.queued)
        return false;
    if (m_faults.queueFailsAt == m_queueCalls) {
        m_error = QStringLiteral("The sound device refused a buffer.");
        return false;
    }
    buffer.queued = true;
    buffer.bytesRecorded = 0;
    m_queue.push_back(&buffer);
    m_wake.notify_all();
    if (m_early) {
        // A nudge only: the thread may be held up by its owner (who may hold locks of its own
        // while it queues), so this never waits for the completion itself.
        m_settled.wait_for(lock, std::chrono::milliseconds(2), [&] { return !buffer.queued; });
    }
    return true;
}

bool CMemoryAudioDevice::Start() {
    const std::lock_guard<std::mutex> lock(m_lock);
    if (!m_open)
        return false;
    if (m_faults.start) {
        m_error = QStringLiteral("The sound device cannot start.");
        return false;
    }
    m_started = true;
    m_wake.notify_all();
    return true;
}

bool CMemoryAudioDevice::Reset() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_open)
        return false;
    ++m_resetCount;
    ++m_resetRequests;
    m_wake.notify_all();
    // Blocks until the thread has handed back every queued buffer. The thread sets the counter to
    // zero rather than decrementing it, so overlapping resets share one pass.
    m_settled.wait(lock, [&] { return m_resetRequests == 0; });
    return true;
}

void CMemoryAudioDevice::Close() {
    std::unique_lock<std::mutex> lock(m_lock);
    if (!m_open)
        return;
    // Also waits for a buffer the thread is giving back at this moment.
    ++m_resetRequests;
    m_wake.notify_all();
    m_settled.wait(lock, [&] { return m_resetRequests == 0; });
    // Done only after the thread's pass, and that thread is single, so no completion is still
    // running when Close returns.
    m_open = false;
    m_started = false;
    m_completion = nullptr;
}

QString CMemoryAudioDevice::ErrorText() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_error;
}

void CMemoryAudioDevice::SetInput(const QByteArray& samples) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_input = QByteArray(samples.constData(), samples.size());
    m_inputPos = 0;
}

void CMemoryAudioDevice::SetFaults(const Faults& faults) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_faults = faults;
    // queueFailsAt counts from this call on.
    m_queueCalls = 0;
}

void CMemoryAudioDevice::SetFreeRunning(bool on, std::chrono::microseconds pause) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_freeRunning = on;
    m_pause = pause;
    // Wakes the thread so that buffers already queued start coming back.
    m_wake.notify_all();
}

void CMemoryAudioDevice::SetEarlyCompletions(bool on) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_early = on;
}

void CMemoryAudioDevice::SetResetFill(quint32 bytes) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_resetFill = bytes;
}

bool CMemoryAudioDevice::CompleteNext(int bytes) {
    std::unique_lock<std::mutex> lock(m_lock);
    // Input buffers never come back before Start; output buffers can be completed at any time.
    if (m_queue.empty() || (m_direction == Direction::Input && !m_started))
        return false;
    ++m_completeRequests;
    m_completeBytes = bytes;
    m_wake.notify_all();
    // If a reset empties the queue first, the thread only clears the request and nothing is given
    // back.
    m_settled.wait(lock, [&] { return m_completeRequests == 0; });
    return true;
}

void CMemoryAudioDevice::WaitIdle() {
    std::unique_lock<std::mutex> lock(m_lock);
    // m_busy covers a completion in progress and a free-running buffer held during its pause.
    m_settled.wait(lock, [&] { return !HasWorkLocked() && !m_busy; });
}

bool CMemoryAudioDevice::IsOpen() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_open;
}

CAudioDevice::Direction CMemoryAudioDevice::OpenDirection() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_direction;
}

int CMemoryAudioDevice::QueuedCount() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return int(m_queue.size());
}

int CMemoryAudioDevice::OpenCount() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_openCount;
}

int CMemoryAudioDevice::ResetCount() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_resetCount;
}

QByteArray CMemoryAudioDevice::Recorded() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return QByteArray(m_recorded.constData(), m_recorded.size());
}

QByteArray CMemoryAudioDevice::Played() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return QByteArray(m_played.constData(), m_played.size());
}

qsizetype CMemoryAudioDevice::RecordedSize() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_recorded.size();
}

qsizetype CMemoryAudioDevice::PlayedSize() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_played.size();
}

bool CMemoryAudioDevice::HasWorkLocked() const {
    // Output needs no Start to run freely; input does.
    const bool running = m_direction == Direction::Output || m_started;
    return m_resetRequests > 0 || m_completeRequests > 0 ||
           (m_freeRunning && running && !m_queue.empty());
}

void CMemoryAudioDevice::GiveBack(CAudioBuffer* buffer, qint64 fill,
                                  std::unique_lock<std::mutex>& lock) {
    if (m_direction == Direction::Input) {
        // With a 160-byte buffer: fill -1 gives 160, fill 500 is clamped to 160, and emptyInput
        // gives 0. If 100 input bytes remain, 100 are copied and the other 60 are filled with
        // kSilence.
        qint64 count = fill < 0 ? qint64(buffer->length) : std::min<qint64>(fill, buffer->length);
        if (m_faults.emptyInput)
            count = 0;
        const qint64 fromInput = std::clamp<qint64>(m_input.size() - m_inputPos, 0, count);
        memcpy(buffer->data, m_input.constData() + m_inputPos, size_t(fromInput));
        memset(buffer->data + fromInput, kSilence, size_t(count - fromInput));
        m_inputPos += fromInput;
        buffer->bytesRecorded = quint32(count);
        m_recorded.append(buffer->data, count);
    } else if (fill != 0) {
        m_played.append(buffer->data, buffer->length);
    }
    buffer->queued = false;
    // Copied under the lock, because the lock is released for the call and the completion may call
    // Queue.
    const Completion completion = m_completion;
    m_busy = true;
    lock.unlock();
    if (completion)
        completion(*buffer);
    lock.lock();
    m_busy = false;
    // Lets Reset, CompleteNext and WaitIdle re-check their conditions now that m_busy is clear.
    m_settled.notify_all();
}

void CMemoryAudioDevice::Run() {
    std::unique_lock<std::mutex> lock(m_lock);
    for (;;) {
        // The branches below give the priority: reset, then CompleteNext, then free running; quit
        // is honoured only when none is pending.
        m_wake.wait(lock, [&] { return m_quit || HasWorkLocked(); });
        if (m_resetRequests > 0) {
            // Everything still queued comes back, including what a completion queues meanwhile;
            // only the oldest input buffer holds sound.
            bool oldest = true;
            while (!m_queue.empty()) {
                CAudioBuffer* buffer = m_queue.front();
                m_queue.pop_front();
                GiveBack(buffer, m_direction == Direction::Input && oldest ? m_resetFill : 0, lock);
                oldest = false;
            }
            // Input stops with a reset; it needs another Start before buffers come back again.
            m_started = false;
            m_resetRequests = 0;
            m_settled.notify_all();
        } else if (m_completeRequests > 0) {
            if (!m_queue.empty()) {
                CAudioBuffer* buffer = m_queue.front();
                m_queue.pop_front();
                GiveBack(buffer, m_completeBytes, lock);
            }
            m_completeRequests = 0;
            m_settled.notify_all();
        } else if (HasWorkLocked()) {
            CAudioBuffer* buffer = m_queue.front();
            m_queue.pop_front();
            if (m_pause.count() > 0) {
                // The buffer is on its way back: a reset asked for meanwhile waits for it.
                m_busy = true;
                lock.unlock();
                std::this_thread::sleep_for(m_pause);
                lock.lock();
            }
            GiveBack(buffer, -1, lock);
        } else if (m_quit) {
            return;
        }
    }
}
