/*
 * Runs carving parsers over a volume's bytes in order. Each Feed first hands the new bytes to
 * carves already running and drops those that stop, then tries a signature match at each allowed
 * 512-byte block and starts a parser there. Finished files wait in a multimap keyed by start
 * offset and leave only once no running carve started earlier, so output stays in start order.
 */
#include "DeepScan/CarveRunner.h"

#include "DeepScan/Carving/SignatureTable.h"

#include <algorithm>

namespace DeepScan {

constexpr uint64_t blockSize = 512;

CarveRunner::CarveRunner(uint64_t volumeLength, bool oneAtATime) : volumeLength(volumeLength), oneAtATime(oneAtATime)
{
}

CarveRunner::~CarveRunner() = default;

bool CarveRunner::Give(Carve& carve, std::span<const uint8_t> bytes)
{
    const ParseResult result = carve.parser->Parse(bytes, carve.info);
    if (result.keepGoing)
        return true;
    // A stopped carve is kept only when valid, of nonzero size and with a type TypeExtension
    // accepts; anything else is dropped silently.
    if (result.valid && carve.info.size != 0 && TypeExtension(carve.info.typeId))
        finished.emplace(carve.info.startOffset, CarvedFile{carve.info.typeId, carve.info.startOffset, carve.info.size,
                                                                  carve.info.cut});
    if (oneAtATime) {
        const uint64_t end = carve.info.startOffset + carve.info.size;
        // The next start lies past the carve's end rounded up to a block, and at least one block
        // past its start: start 1024, size 700 gives end 1724, rounded to 2048.
        resumeAt = std::max(resumeAt, std::max(carve.info.startOffset + blockSize,
                                               (end + blockSize - 1) / blockSize * blockSize));
    }
    return false;
}

uint64_t CarveRunner::Unseen() const
{
    if (running.empty())
        return 0;
    // The smallest count wins, since passing over more would skip bytes some parser still reads.
    uint64_t unseen = UINT64_MAX;
    for (const auto& carve : running)
        unseen = std::min(unseen, carve.parser->Unseen());
    return unseen;
}

void CarveRunner::PassOver(uint64_t count)
{
    for (auto& carve : running)
        carve.parser->PassOver(count);
}

void CarveRunner::FeedRunning(std::span<const uint8_t> bytes)
{
    std::erase_if(running, [&](Carve& carve) { return !Give(carve, bytes); });
}

void CarveRunner::Feed(uint64_t offset, std::span<const uint8_t> bytes, const std::vector<bool>& startAllowed)
{
    FeedRunning(bytes);
    const auto& table = SignatureTable::Instance();
    for (size_t at = 0; at < bytes.size(); at += blockSize) {
        const uint64_t position = offset + at;
        // With a non-empty startAllowed, blocks past its last entry count as disallowed.
        if (!startAllowed.empty() && (at / blockSize >= startAllowed.size() || !startAllowed[at / blockSize]))
            continue;
        if (oneAtATime && (!running.empty() || position < resumeAt))
            continue;
        const auto block = bytes.subspan(at, std::min<size_t>(blockSize, bytes.size() - at));
        const auto typeId = table.Match(block);
        if (!typeId)
            continue;
        // volumeBytes caps the carve at the volume's end.
        Carve carve{CreateDataTypeParser(*typeId), {*typeId, position, 0, volumeLength - position}};
        if (!carve.parser)
            continue;
        if (!Give(carve, block))
            continue;
        // FeedRunning already ran for this span, so the new carve gets the span's remaining bytes
        // here.
        if (at + block.size() < bytes.size() && !Give(carve, bytes.subspan(at + block.size())))
            continue;
        running.push_back(std::move(carve));
    }
}

std::vector<CarvedFile> CarveRunner::TakeReady()
{
    uint64_t earliest = UINT64_MAX;
    for (const auto& carve : running)
        earliest = std::min(earliest, carve.info.startOffset);
    std::vector<CarvedFile> ready;
    // With no running carve, earliest stays UINT64_MAX and every finished file comes out.
    while (!finished.empty() && finished.begin()->first < earliest) {
        ready.push_back(finished.begin()->second);
        finished.erase(finished.begin());
    }
    return ready;
}

std::vector<CarvedFile> CarveRunner::Finish()
{
    running.clear();
    return TakeReady();
}

}
