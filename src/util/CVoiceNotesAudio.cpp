// Recording and playback of voice notes through the audio device.
#include "util/CVoiceNotes.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <new>

namespace {

// Marks the stream as ended so that nothing is queued any more.
void EndStream(std::atomic<bool>& finished, std::atomic<bool>& stopping) {
    finished = true;
    stopping = true;
}

} // namespace

bool CVoiceNotes::SetDevice(std::unique_ptr<CAudioDevice> device) {
    if (GetState() != kIdle)
        return false;
    m_device = std::move(device);
    return true;
}

bool CVoiceNotes::StreamOver() const {
    if (!m_finished.load())
        return false;
    return GetState() != kPlaying || m_pending.load() == 0;
}

bool CVoiceNotes::AllocateBuffers() {
    for (auto& buffer : m_buffers) {
        buffer.reset(new (std::nothrow) char[kBufferSize]);
        if (!buffer)
            return false;
        // Silence (unsigned 8-bit samples), so that a device that reports samples without
        // writing them never puts stale memory into a note.
        memset(buffer.get(), 0x80, kBufferSize);
    }
    return true;
}

bool CVoiceNotes::OpenDevice(CAudioDevice::Direction direction) {
    if (!m_device)
        return false;
    m_deviceOpen =
        m_device->Open(direction, [this](CAudioBuffer& header) { OnBufferDone(header); });
    return m_deviceOpen;
}

bool CVoiceNotes::QueueRecordBuffer(int index) {
    CAudioBuffer& header = Header(index);
    header = CAudioBuffer{};
    header.data = m_buffers[index - 1].get();
    header.length = kBufferSize;
    header.user = quintptr(index);
    return HandOver(header);
}

bool CVoiceNotes::HandOver(CAudioBuffer& header) {
    if (!m_device->Prepare(header))
        return false;
    // Counted before the hand-over: the device may give the buffer back before Queue returns.
    ++m_pending;
    if (!m_device->Queue(header)) {
        --m_pending;
        m_device->Unprepare(header);
        return false;
    }
    return true;
}

bool CVoiceNotes::RefillPlayBuffer(int index) {
    const std::lock_guard<std::mutex> lock(m_refillLock);
    if (m_finished)
        return true;
    CAudioBuffer& header = Header(index);
    header = CAudioBuffer{};
    header.data = m_buffers[index - 1].get();
    header.user = quintptr(index);
    const qint64 read = m_file->read(header.data, kBufferSize);
    if (read < 0)
        return false;
    if (read == 0) {
        // The end of the note: the buffers still queued are the last sound.
        m_finished = true;
        return true;
    }
    header.length = quint32(read);
    return HandOver(header);
}

bool CVoiceNotes::StartRecording() {
    if (GetState() != kIdle || m_recordingPath.isEmpty())
        return false;
    m_deviceError.clear();
    m_pending = 0;
    m_state = kRecording;
    bool ok = AllocateBuffers();
    if (ok) {
        QFile::remove(m_recordingPath);
        m_file = std::make_unique<QFile>(m_recordingPath);
        ok = m_file->open(QIODevice::WriteOnly | QIODevice::Truncate);
        if (!ok)
            m_file.reset();
    }
    if (ok) {
        ok = OpenDevice(CAudioDevice::Direction::Input) && QueueRecordBuffer(1) &&
             QueueRecordBuffer(2) && m_device->Start();
        if (!ok)
            m_deviceError = m_device ? m_device->ErrorText() : QString();
    }
    if (ok)
        return true;
    Stop();
    return false;
}

bool CVoiceNotes::StartPlayback() {
    if (GetState() != kIdle || m_notePath.isEmpty())
        return false;
    m_deviceError.clear();
    m_state = kPlaying;
    m_pending = 0;
    bool ok = AllocateBuffers();
    if (ok) {
        m_file = std::make_unique<QFile>(m_notePath);
        ok = !QFileInfo(m_notePath).isDir() && m_file->open(QIODevice::ReadOnly);
        if (!ok)
            m_file.reset();
    }
    if (ok) {
        ok = OpenDevice(CAudioDevice::Direction::Output) && RefillPlayBuffer(1) &&
             RefillPlayBuffer(2);
        if (!ok)
            m_deviceError = m_device ? m_device->ErrorText() : QString();
    }
    if (ok)
        return true;
    Stop();
    return false;
}

void CVoiceNotes::OnBufferDone(CAudioBuffer& header) {
    const int index = int(header.user);
    const int state = GetState();
    if ((index != 1 && index != 2) || (state != kRecording && state != kPlaying)) {
        EndStream(m_finished, m_stopping);
        return;
    }
    --m_pending;
    if (state == kRecording) {
        // Recorded sound is kept even while stopping; an empty buffer counts as a failed write.
        const qint64 bytes = header.bytesRecorded;
        const bool written = bytes > 0 && m_file && m_file->write(header.data, bytes) == bytes;
        if (m_stopping)
            return;
        m_device->Unprepare(header);
        if (!written || !QueueRecordBuffer(index))
            EndStream(m_finished, m_stopping);
        return;
    }
    if (m_stopping) {
        EndStream(m_finished, m_stopping);
        return;
    }
    m_device->Unprepare(header);
    if (m_finished)
        m_stopping = true; // the end of the note was read; this was one of the last buffers
    else if (!RefillPlayBuffer(index))
        EndStream(m_finished, m_stopping);
}

void CVoiceNotes::Stop() {
    bool alreadyStopping = false;
    if (!m_inStop.compare_exchange_strong(alreadyStopping, true))
        return;
    // Raised before the reset: buffers given back from now on are written but not queued again.
    m_stopping = true;
    const int state = GetState();
    if (m_deviceOpen) {
        // The reset returns once every buffer has been given back and its completion has run.
        m_device->Reset();
        for (int index = 1; index <= 2; ++index) {
            if (Header(index).prepared)
                m_device->Unprepare(Header(index));
        }
        m_device->Close();
        m_deviceOpen = false;
    }
    bool keepRecording = false;
    if (m_file) {
        const bool flushed = state != kRecording || m_file->flush();
        const qint64 size = m_file->size();
        m_file->close();
        m_file.reset();
        keepRecording = flushed && size > 0;
    }
    // An empty or unreadable recording is never kept.
    if (state == kRecording && !keepRecording && !m_recordingPath.isEmpty())
        QFile::remove(m_recordingPath);
    for (auto& buffer : m_buffers)
        buffer.reset();
    m_headers[0] = CAudioBuffer{};
    m_headers[1] = CAudioBuffer{};
    m_state = kIdle;
    m_finished = false;
    m_stopping = false;
    m_inStop = false;
}

void CVoiceNotes::StopAndDiscard() {
    Stop();
    if (!m_recordingPath.isEmpty() && QFileInfo::exists(m_recordingPath))
        QFile::remove(m_recordingPath);
}

bool CVoiceNotes::StopAndSave() {
    Stop();
    if (m_recordingPath.isEmpty() || !QFileInfo(m_recordingPath).isFile())
        return false;
    if (!QFileInfo::exists(m_notePath) || QFile::remove(m_notePath)) {
        if (QFile::rename(m_recordingPath, m_notePath))
            return true;
    }
    QFile::remove(m_recordingPath);
    return false;
}
