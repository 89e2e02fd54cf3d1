/*
 * Decodes NTFS run lists into DataRun vectors and works with them: bounding them by the volume,
 * summing and trimming their clusters, mapping a stream offset to a volume offset, and copying
 * stream bytes. DecodeRunList carries a running cluster number because each run's offset is
 * relative to the run before it. Both byte readers share CopyRunBytes, which walks the runs in
 * order and passes each allocated piece to a read callback; they differ only in which reader call
 * serves that piece.
 */
#include "NTFS/DataRuns.h"

#include "DataRecovery/Exceptions.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"

#include <algorithm>

namespace NTFS {

std::vector<DataRun> DecodeRunList(const uint8_t* bytes, size_t size, uint64_t listClusters)
{
    std::vector<DataRun> runs;
    int64_t lcn = 0;
    uint64_t clusters = 0;
    // Once the runs hold the attribute's VCN range the list is done: a damaged
    // end marker past them ends it instead of refusing the runs before.
    const auto refuse = [&](const char* why) {
        if (clusters < listClusters)
            throw Exceptions::NTFSException(why);
    };
    size_t pos = 0;
    // In each header byte the low nibble counts the length bytes and the high nibble the offset
    // bytes: 0x31 gives one length byte and three offset bytes, so the run takes five bytes.
    while (pos < size && bytes[pos] != 0) {
        const unsigned lengthBytes = bytes[pos] & 0x0F;
        const unsigned offsetBytes = bytes[pos] >> 4;
        if (lengthBytes == 0 || lengthBytes > 8 || offsetBytes > 8) {
            refuse("Invalid data run header.");
            break;
        }
        // A run cut off by the end of the bytes is dropped without an exception; pos < size here,
        // so size - pos cannot wrap.
        if (1 + lengthBytes + offsetBytes > size - pos)
            break;
        uint64_t length = 0;
        // The fields are little-endian and are read from the top byte down: length bytes 0x00 0x01
        // give 256.
        for (unsigned i = lengthBytes; i-- > 0;)
            length = (length << 8) | bytes[pos + 1 + i];
        if (length == 0 || length > (1ull << 62)) {
            refuse("Invalid data run length.");
            break;
        }
        DataRun run;
        run.length = length;
        if (offsetBytes == 0) {
            run.sparse = true;
        } else {
            uint64_t raw = 0;
            for (unsigned i = offsetBytes; i-- > 0;)
                raw = (raw << 8) | bytes[pos + 1 + lengthBytes + i];
            int64_t delta;
            // The offset is signed, so a short one with its top bit set is sign-extended: a single
            // byte 0xF0 gives -16. Eight bytes already fill the width.
            if (offsetBytes < 8 && (raw >> (8 * offsetBytes - 1)) & 1)
                delta = static_cast<int64_t>(raw | (~0ull << (8 * offsetBytes)));
            else
                delta = static_cast<int64_t>(raw);
            int64_t next = 0;
            // lcn only moves when the sum neither overflows nor drops below cluster 0, so a
            // refused run leaves the runs before it intact.
            if (__builtin_add_overflow(lcn, delta, &next) || next < 0) {
                refuse("Invalid data run cluster.");
                break;
            }
            lcn = next;
            run.lcn = lcn;
        }
        runs.push_back(run);
        // Saturating, so clusters never wraps and compares reliably against listClusters in
        // refuse.
        clusters += std::min(length, UINT64_MAX - clusters);
        pos += 1 + lengthBytes + offsetBytes;
    }
    return runs;
}

void CheckRunsInsideVolume(const std::vector<DataRun>& runs, uint64_t totalClusters)
{
    // Written as length > total - lcn so that lcn + length cannot overflow; a run ending exactly
    // at totalClusters passes.
    for (const auto& run : runs)
        if (!run.sparse && (static_cast<uint64_t>(run.lcn) > totalClusters ||
                            run.length > totalClusters - static_cast<uint64_t>(run.lcn)))
            throw Exceptions::NTFSException("Data run outside the volume.");
}

uint64_t RunClusters(const std::vector<DataRun>& runs)
{
    // Unlike DecodeRunList's saturating count, an overflowing sum throws here.
    uint64_t total = 0;
    for (const auto& run : runs)
        if (__builtin_add_overflow(total, run.length, &total))
            throw Exceptions::NTFSException("Invalid data run length.");
    return total;
}

std::vector<DataRun> CutRunsTo(std::vector<DataRun> runs, uint64_t bytes, uint32_t clusterSize)
{
    if (clusterSize == 0)
        return runs;
    // Rounds up to whole clusters: 5000 bytes with 4096-byte clusters keep 2 clusters.
    uint64_t left = bytes / clusterSize + (bytes % clusterSize != 0);
    for (size_t i = 0; i < runs.size(); ++i) {
        // Runs of 3 and 4 clusters with left = 5: the first leaves left = 2, and the second is cut
        // to 2. left only reaches 0 here when bytes is 0, which empties the list; runs shorter in
        // total than left come back unchanged.
        if (runs[i].length >= left) {
            runs[i].length = left;
            runs.resize(left == 0 ? i : i + 1);
            break;
        }
        left -= runs[i].length;
    }
    return runs;
}

namespace {

template<typename ReadAt>
void CopyRunBytes(uint64_t cluster, const std::vector<DataRun>& runs, uint64_t offset, uint8_t* out, uint64_t length,
                  ReadAt read)
{
    uint64_t runStart = 0; // stream byte where the run begins
    for (const auto& run : runs) {
        if (length == 0)
            return;
        const uint64_t runBytes = run.length * cluster;
        // Runs ending before offset are skipped. After a first partial take, offset equals the
        // next run's start, so later runs are read from their beginning.
        if (offset < runStart + runBytes) {
            const uint64_t inRun = offset - runStart;
            const uint64_t take = std::min(length, runBytes - inRun);
            if (run.sparse)
                std::fill(out, out + take, 0);
            else
                read(static_cast<uint64_t>(run.lcn) * cluster + inRun, out, take);
            out += take;
            offset += take;
            length -= take;
        }
        runStart += runBytes;
    }
    // Also reached when the runs end before offset.
    if (length != 0)
        throw Exceptions::NTFSException("Not In DataRun.");
}

}

void ReadRunBytes(NTFSReader& reader, const std::vector<DataRun>& runs, uint64_t offset, uint8_t* out,
                  uint64_t length)
{
    CopyRunBytes(reader.clusterSize, runs, offset, out, length, [&reader](uint64_t at, uint8_t* to, uint64_t n) {
        for (uint64_t done = 0; done < n;) {
            // Each read is capped at 1 << 30 bytes so the size fits the 32-bit piece handed to
            // Read.
            const uint32_t piece = static_cast<uint32_t>(std::min<uint64_t>(n - done, 1u << 30));
            reader.Read(at + done, to + done, piece);
            done += piece;
        }
    });
}

void ReadRunBytesDirect(NTFSReader& reader, const std::vector<DataRun>& runs, uint64_t offset, uint8_t* out,
                        uint64_t length)
{
    CopyRunBytes(reader.clusterSize, runs, offset, out, length,
                 [&reader](uint64_t at, uint8_t* to, uint64_t n) { reader.ReadRun(at, to, n); });
}

// Runs (lcn 100, 2 clusters) and (lcn 50, 3 clusters) with 4096-byte clusters map stream byte
// 10000 to 1808 bytes into the second run: 50 * 4096 + 1808 = 206608. A real offset of 0 cannot be
// told apart from a hole.
uint64_t StreamToVolumeOffset(const std::vector<DataRun>& runs, uint32_t clusterSize, uint64_t offset)
{
    for (const auto& run : runs) {
        const uint64_t runBytes = run.length * clusterSize;
        if (offset < runBytes)
            return run.sparse ? 0 : static_cast<uint64_t>(run.lcn) * clusterSize + offset;
        offset -= runBytes;
    }
    return 0;
}

}
