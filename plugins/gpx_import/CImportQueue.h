#pragma once

#include "CRecordMapper.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// Hands mapped waypoints from the thread that reads the files to the thread that stores them, in
// batches, so that reading the next records overlaps with storing the last ones. The queue holds
// at most a few batches and at most a number of bytes of text: when the storing side falls behind,
// the reading side waits, and memory stays flat whatever the size of the files and of their
// waypoints (a single waypoint may carry megabytes of logs).
class CImportQueue {
public:
    using Batch = std::vector<CMappedRecord>;
    enum class EPop { Batch, Timeout, Ended };

    explicit CImportQueue(size_t maxBatches, size_t maxBytes = SIZE_MAX)
        : m_maxBatches(maxBatches), m_maxBytes(maxBytes) {}

    // The memory a record's texts take, as the queue counts it.
    static size_t TextBytes(const CMappedRecord& record);

    // Reading side: adds a batch, waiting while the queue is full: it holds its most batches, or
    // the batch would take it past its most bytes. An empty queue takes any one batch.
    void Push(Batch&& batch);
    // Reading side: no more batches will come.
    void Close();
    // True once the storing side asked the reading side to stop.
    bool Stopped() const;

    // Storing side: the next batch into `out`, or Timeout after `timeoutMs` without one, or Ended
    // when the queue is closed and empty.
    EPop Pop(Batch& out, int timeoutMs);
    // Storing side: asks the reading side to stop. Batches already read still arrive and the
    // storing side keeps popping until Ended.
    void Stop();

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    std::condition_variable m_notFull;
    std::deque<std::pair<Batch, size_t>> m_batches; // each with its TextBytes
    size_t m_bytes = 0;                             // of the batches queued
    const size_t m_maxBatches;
    const size_t m_maxBytes;
    bool m_closed = false;
    bool m_stopped = false;
};
