/*
 * Reads a byte range in chunks on a worker pool, keeping up to ahead reads in flight and handing
 * them out in submission order through Next. Each read takes a buffer from ChunkPool and may run
 * the inspect callback on the worker; dropping a chunk returns its buffer to the pool. After a
 * read throws, Next hands out nothing more.
 */
#include "DeepScan/ChunkReader.h"

#include "Drive/PartReader.h"
#include "Utils/ThreadPool.h"

#include <algorithm>
#include <mutex>
#include <utility>

namespace DeepScan {

// Spare chunk buffers; a buffer a chunk drops comes back here, wiped when the pool goes.
class ChunkPool : public std::enable_shared_from_this<ChunkPool> {
public:
    explicit ChunkPool(uint64_t chunkSize) : chunkSize(chunkSize) {}
    // Each chunk's deleter holds the pool, so by the time this runs every chunk it made has been
    // dropped and its buffer is in spare.
    ~ChunkPool()
    {
        for (auto& buffer : spare)
            std::fill(buffer->begin(), buffer->end(), 0);
    }

    // Only taking a spare buffer is locked; a new one is allocated outside the lock. The chunk
    // views the first length bytes of a chunkSize buffer.
    std::shared_ptr<Chunk> Make(uint64_t offset, uint64_t length)
    {
        std::unique_ptr<std::vector<uint8_t>> buffer;
        {
            std::lock_guard lock(mutex);
            if (!spare.empty()) {
                buffer = std::move(spare.back());
                spare.pop_back();
            }
        }
        if (!buffer)
            buffer = std::make_unique<std::vector<uint8_t>>(chunkSize);
        auto* chunk = new Chunk{offset, std::span<const uint8_t>(buffer->data(), length), std::move(buffer)};
        // shared_from_this needs the pool owned by a shared_ptr, as the make_shared in
        // ChunkReader's constructor provides.
        return std::shared_ptr<Chunk>(chunk, [pool = shared_from_this()](Chunk* dropped) {
            pool->Return(std::move(dropped->buffer));
            delete dropped;
        });
    }

private:
    void Return(std::unique_ptr<std::vector<uint8_t>> buffer)
    {
        if (!buffer)
            return;
        std::lock_guard lock(mutex);
        spare.push_back(std::move(buffer));
    }

    const uint64_t chunkSize;
    std::mutex mutex;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> spare;
};

// E.g. length 10 MiB, chunk 4 MiB, ahead 4: reads of 4, 4 and 2 MiB start at once.
ChunkReader::ChunkReader(Utils::PartReader& reader, uint64_t length, uint64_t chunkSize, size_t ahead,
                         std::shared_ptr<Thread::ThreadPool> workers, ChunkInspection inspect)
    : reader(reader), length(length), chunkSize(chunkSize), ahead(std::max<size_t>(ahead, 1)),
      pool(std::make_shared<ChunkPool>(chunkSize)),
      workers(workers ? std::move(workers) : std::make_shared<Thread::ThreadPool>(1)), inspect(std::move(inspect))
{
    while (inFlight.size() < this->ahead && nextOffset < length)
        Submit();
}

ChunkReader::~ChunkReader()
{
    // The reads point at the reader and the pool: none may outlive this.
    for (auto& read : inFlight)
        if (read.valid())
            read.wait();
}

void ChunkReader::Submit()
{
    const uint64_t offset = nextOffset;
    const uint64_t size = std::min(chunkSize, length - offset);
    nextOffset += size;
    // inspect runs on the worker thread, not the caller of Next.
    inFlight.push_back(workers->enqueueUrgent([this, offset, size] {
        auto chunk = pool->Make(offset, size);
        reader.Read(offset, chunk->buffer->data(), static_cast<uint32_t>(size));
        Delivered delivered{std::move(chunk), {}};
        if (inspect)
            delivered.marks = inspect(*delivered.chunk);
        return delivered;
    }));
}

ChunkReader::Delivered ChunkReader::Next()
{
    if (inFlight.empty() || failed)
        return {};
    // Reads come out in the order Submit queued them. After a successful get one more is queued,
    // keeping the window full; a thrown read is already off the queue, and later ones stay in
    // flight for the destructor to wait on.
    auto read = std::move(inFlight.front());
    inFlight.pop_front();
    Delivered delivered;
    try {
        delivered = read.get();
    } catch (...) {
        // Nothing after a failed read is handed out.
        failed = true;
        throw;
    }
    if (nextOffset < length)
        Submit();
    return delivered;
}

}
