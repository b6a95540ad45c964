/*
 * A bounded hand-off from one reading thread to one storing thread: Push waits on m_notFull under
 * the shared mutex until the batch and byte limits allow, Pop waits on m_notEmpty with a timeout,
 * and Close and Stop set flags that release those waits.
 */
#include "CImportQueue.h"

#include <chrono>

size_t CImportQueue::TextBytes(const CMappedRecord& record) {
    const QString* const texts[] = {
        &record.wpt,     &record.name,     &record.rtype, &record.diff,    &record.terr,
        &record.owner,   &record.cont,     &record.descr, &record.hints,   &record.pastLog,
        &record.url,     &record.imgUrls,  &record.bugs,  &record.custom1, &record.custom2,
        &record.custom3, &record.findRate,
    };
    // The record's own size plus two bytes per UTF-16 unit of its texts; a description of 1,000
    // characters adds 2,000 bytes.
    size_t bytes = sizeof(CMappedRecord);
    for (const QString* text : texts)
        bytes += size_t(text->size()) * sizeof(QChar);
    return bytes;
}

void CImportQueue::Push(Batch&& batch) {
    // Counted before locking, so the lock is held only for the wait and the append.
    size_t bytes = 0;
    for (const CMappedRecord& record : batch)
        bytes += TextBytes(record);
    std::unique_lock lock(m_mutex);
    // A stopped queue still takes the last batches: the storing side drains it to the end.
    m_notFull.wait(lock, [this, bytes] {
        // An empty queue lets any batch in, so a batch larger than the byte limit cannot wait
        // forever.
        if (m_stopped || m_batches.empty())
            return true;
        return m_batches.size() < m_maxBatches && m_bytes + bytes <= m_maxBytes;
    });
    m_bytes += bytes;
    m_batches.emplace_back(std::move(batch), bytes);
    lock.unlock();
    m_notEmpty.notify_one();
}

void CImportQueue::Close() {
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
    }
    m_notEmpty.notify_one();
}

bool CImportQueue::Stopped() const {
    std::lock_guard lock(m_mutex);
    return m_stopped;
}

CImportQueue::EPop CImportQueue::Pop(Batch& out, int timeoutMs) {
    std::unique_lock lock(m_mutex);
    if (!m_notEmpty.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [this] { return !m_batches.empty() || m_closed; })) {
        return EPop::Timeout;
    }
    // Reached after Close only once every queued batch has been taken.
    if (m_batches.empty()) {
        return EPop::Ended;
    }
    out = std::move(m_batches.front().first);
    m_bytes -= m_batches.front().second;
    m_batches.pop_front();
    lock.unlock();
    m_notFull.notify_one();
    return EPop::Batch;
}

void CImportQueue::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopped = true;
    }
    m_notFull.notify_one();
}
