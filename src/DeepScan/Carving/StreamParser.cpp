/*
 * Runs a carving parser as a state machine over the spans it is fed. Parse calls the Begin hook on
 * the first span. Steps then drains any pending skip and runs the step mode names: collecting
 * header bytes, searching for markers or watching a range, until the span is used up or the carve
 * is done. consumed counts stream bytes taken so far from the file's start; GiveBack and rejected
 * probes hand bytes back, and Parse feeds those again ahead of the rest of the span.
 */
#include "DeepScan/Carving/StreamParser.h"

#include "DeepScan/Carving/ByteOrder.h"
#include "DeepScan/Carving/SignatureTable.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>

namespace Carving {

// Returns the first index at or after from where needle starts, or npos when needle is empty, from
// is past the end or too few bytes remain. memchr jumps to each candidate first byte, only among
// starts where the whole needle still fits. E.g. "AB" in "xAxAB" from 0 tests 1, fails, then finds
// 3.
size_t FindBytes(std::span<const uint8_t> bytes, std::string_view needle, size_t from)
{
    if (needle.empty() || from > bytes.size() || bytes.size() - from < needle.size())
        return npos;
    const auto first = static_cast<uint8_t>(needle[0]);
    const size_t last = bytes.size() - needle.size();
    for (size_t i = from; i <= last; ++i) {
        const auto* hit = static_cast<const uint8_t*>(std::memchr(bytes.data() + i, first, last - i + 1));
        if (!hit)
            return npos;
        i = static_cast<size_t>(hit - bytes.data());
        if (std::equal(needle.begin(), needle.end(), bytes.begin() + static_cast<ptrdiff_t>(i),
                       [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }))
            return i;
    }
    return npos;
}

void StreamParser::Collect(size_t count)
{
    header.clear();
    CollectTo(count);
}

// Sets the total the header buffer must reach; if it already holds that many, Steps calls
// Collected without reading anything.
void StreamParser::CollectTo(size_t count)
{
    mode = Mode::Collect;
    wanted = count;
}

namespace {

constexpr uint64_t blockSize = 512;

// Where the file that starts in block (at stream offset at of the file being
// carved) begins, when its signature matches and its parser takes the block.
std::optional<uint64_t> KnownFileStart(std::span<const uint8_t> block, const ST_FileInfo& info, uint64_t at)
{
    const auto typeId = SignatureTable::Instance().Match(block);
    if (!typeId)
        return std::nullopt;
    auto parser = CreateDataTypeParser(*typeId);
    if (!parser)
        return std::nullopt;
    // The candidate is parsed as a file at absolute offset startOffset + at, with the volume bytes
    // left after that point; its parser may move startOffset back.
    ST_FileInfo other{*typeId, info.startOffset + at, 0, info.volumeBytes - at};
    const ParseResult result = parser->Parse(block, other);
    if (!result.keepGoing && !result.valid)
        return std::nullopt;
    // An ISO image starts 32 KiB before the block of its descriptor.
    if (other.startOffset < info.startOffset)
        return std::nullopt;
    // Relative to the carved file: a carve at 10000 probing at 1024, with startOffset left at
    // 11024, gives 1024.
    return other.startOffset - info.startOffset;
}

}

void StreamParser::Search(std::string text)
{
    Search(std::vector<std::string>{std::move(text)});
}

// A fresh search drops any earlier carry so old bytes cannot join a new marker, and turns off the
// watch SearchBeforeNextFile adds.
void StreamParser::Search(std::vector<std::string> texts, uint64_t limit)
{
    mode = Mode::Search;
    markers = std::move(texts);
    searchLimit = limit;
    searchWatch = false;
    carry.clear();
}

void StreamParser::SearchBeforeNextFile(std::vector<std::string> texts, uint64_t limit)
{
    Search(std::move(texts), limit);
    searchWatch = true;
    // Only files starting at or after where the search begins, pending skip included, end it;
    // watchValid true makes such an end valid by default.
    watchFrom = Position();
    watchValid = true;
    probeWanted = 0;
    probe.clear();
}

uint64_t StreamParser::NextBlock(uint64_t offset)
{
    // Rounds up to a multiple of 512 but never below 512, so the file's own signature block is
    // never probed: 0 and 1 give 512, 513 gives 1024, 1024 stays 1024.
    return std::max(blockSize, (offset + blockSize - 1) / blockSize * blockSize);
}

bool StreamParser::RunProbe(std::span<const uint8_t> block, size_t& pos)
{
    // Counts the probe's bytes as consumed; a Search step gives them back if the block starts no
    // file.
    const size_t take = std::min(probeWanted - probe.size(), block.size() - pos);
    probe.insert(probe.end(), block.begin() + static_cast<ptrdiff_t>(pos),
                 block.begin() + static_cast<ptrdiff_t>(pos + take));
    pos += take;
    consumed += take;
    if (probe.size() < probeWanted)
        return false;
    probeWanted = 0;
    return true;
}

void StreamParser::EndBeforeNextFile(uint64_t end, bool valid)
{
    mode = Mode::Watch;
    watchFrom = Position();
    watchEnd = end;
    watchValid = valid;
    probeWanted = 0;
    probe.clear();
}

void StreamParser::NextFile(ST_FileInfo& info, uint64_t at)
{
    // The file ends at at, valid only if that fits the volume and the watch allowed a valid end.
    Finish(RaiseTo(info, at) && watchValid);
}

bool StreamParser::FileStartsInHeader(const ST_FileInfo& info, uint64_t from, uint64_t to) const
{
    // header[0] sits at stream offset consumed - header.size(), and the last block may be short.
    // E.g. 2048 bytes ending at consumed 3000 start at 952, so from 0 probes 1024, 1536, 2048 and
    // a 440-byte block at 2560.
    const uint64_t headerAt = consumed - header.size();
    to = std::min(to, consumed);
    for (uint64_t at = NextBlock(std::max(from, headerAt)); at < to; at += blockSize) {
        const auto block = std::span(header).subspan(static_cast<size_t>(at - headerAt));
        if (KnownFileStart(block.first(std::min<size_t>(block.size(), blockSize)), info, at))
            return true;
    }
    return false;
}

void StreamParser::Finish(bool valid)
{
    mode = Mode::Finish;
    finishValid = valid;
}

bool StreamParser::Grow(ST_FileInfo& info, uint64_t count)
{
    if (count > std::numeric_limits<uint64_t>::max() - info.size || info.size + count > info.volumeBytes)
        return false;
    info.size += count;
    return true;
}

bool StreamParser::RaiseTo(ST_FileInfo& info, uint64_t end)
{
    if (end > info.volumeBytes)
        return false;
    info.size = std::max(info.size, end);
    return true;
}

void StreamParser::RunSearch(std::span<const uint8_t> block, size_t& pos, ST_FileInfo& info)
{
    // carry keeps at most longest - 1 trailing bytes: too few for a whole marker, enough for the
    // start of any.
    size_t longest = 0;
    for (const auto& marker : markers)
        longest = std::max(longest, marker.size());
    // The first marker in bytes at or after from (markers never hold one another,
    // so the first to start is the first whole one, however spans are cut).
    auto first = [&](std::span<const uint8_t> bytes, size_t from, size_t& which) {
        size_t best = npos;
        for (size_t i = 0; i < markers.size(); ++i)
            if (const size_t hit = FindBytes(bytes, markers[i], from); hit < best) {
                best = hit;
                which = i;
            }
        return best;
    };
    uint64_t limit = searchLimit;
    // Searching stops at the next block boundary not yet probed; on reaching it a probe is
    // requested and Steps gathers it. lastProbed + 1 keeps a block given back after its probe from
    // being probed again: consumed 1024 with lastProbed 1024 gives 1536.
    if (searchWatch) {
        // Stop at the next block to look at; its bytes are searched after it.
        const uint64_t next = NextBlock(std::max(consumed, lastProbed + 1));
        if (next < info.volumeBytes) {
            if (consumed == next) {
                probeAt = next;
                probeWanted = static_cast<size_t>(std::min(blockSize, info.volumeBytes - next));
                return;
            }
            limit = std::min(limit, next);
        }
    }
    // Only bytes before the limit are searched, so a marker must end at or before it to be found.
    const auto rest = static_cast<size_t>(std::min<uint64_t>(block.size() - pos, limit - consumed));
    block = block.first(pos + rest);
    size_t which = 0;
    size_t hit = npos;
    uint64_t matchStart = 0;
    size_t used = 0;
    // A marker that began in an earlier span: test the carried bytes joined to
    // the first bytes of this one.
    if (!carry.empty()) {
        // Only a hit starting inside the carry is taken here; later starts lie wholly in this span
        // and are found below. E.g. carry "xAB", marker "ABCD": hit 1, used 1 + 4 - 3 = 2 bytes of
        // this span, matchStart consumed - 2.
        std::vector<uint8_t> joined(carry);
        const size_t take = std::min(rest, longest - 1);
        joined.insert(joined.end(), block.begin() + static_cast<ptrdiff_t>(pos),
                      block.begin() + static_cast<ptrdiff_t>(pos + take));
        hit = first(joined, 0, which);
        if (hit < carry.size()) {
            used = hit + markers[which].size() - carry.size();
            matchStart = consumed - carry.size() + hit;
        } else {
            hit = npos;
        }
    }
    if (hit == npos) {
        hit = first(block, pos, which);
        if (hit != npos) {
            used = hit + markers[which].size() - pos;
            matchStart = consumed + (hit - pos);
        }
    }
    // The marker is consumed and left in header; mode Collect with a full buffer means Collected
    // runs next unless Found sets another step.
    if (hit != npos) {
        pos += used;
        consumed += used;
        header.assign(markers[which].begin(), markers[which].end());
        carry.clear();
        mode = Mode::Collect;
        wanted = header.size();
        Found(info, matchStart);
        return;
    }
    // No marker: the last longest - 1 searched bytes become the carry and the rest is consumed;
    // pos stops at the limit, leaving later bytes to the next step.
    carry.insert(carry.end(), block.begin() + static_cast<ptrdiff_t>(pos + rest - std::min(rest, longest - 1)),
                 block.end());
    if (carry.size() > longest - 1)
        carry.erase(carry.begin(), carry.end() - static_cast<ptrdiff_t>(longest - 1));
    consumed += rest;
    pos = block.size();
}

// Moves consumed to each 512 boundary in the watched range and probes the block there. Bytes of a
// probed block that starts no file are passed over, not given back; reaching end is left to Steps,
// which finishes the carve.
void StreamParser::RunWatch(std::span<const uint8_t> block, size_t& pos, ST_FileInfo& info)
{
    const uint64_t end = std::min(watchEnd, info.volumeBytes);
    while (pos < block.size() && mode == Mode::Watch) {
        if (probeWanted) {
            if (!RunProbe(block, pos))
                return;
            const auto start = KnownFileStart(probe, info, probeAt);
            probe.clear();
            // A start before watchFrom, such as one its parser moved back, is ignored.
            if (start && *start >= watchFrom)
                return NextFile(info, *start);
            continue;
        }
        // The signature block of the file itself is not looked at.
        const uint64_t next = NextBlock(consumed);
        if (next >= end) {
            if (consumed >= end)
                return;
            const auto take = static_cast<size_t>(std::min<uint64_t>(end - consumed, block.size() - pos));
            pos += take;
            consumed += take;
            continue;
        }
        if (consumed < next) {
            const auto take = static_cast<size_t>(std::min<uint64_t>(next - consumed, block.size() - pos));
            pos += take;
            consumed += take;
            continue;
        }
        probeAt = next;
        probeWanted = static_cast<size_t>(std::min(blockSize, info.volumeBytes - next));
    }
}

// E.g. skip 1000 and count 5000 pass 999, leaving 1; with no skip nothing passes.
void StreamParser::PassOver(uint64_t count)
{
    // Strictly inside the skip, so the step after it still starts in Parse.
    count = std::min(count, skip ? skip - 1 : 0);
    skip -= count;
    consumed += count;
}

void StreamParser::GiveBack(size_t count)
{
    // Given-back bytes go ahead of any already waiting, and consumed moves back so Position stays
    // right.
    count = std::min(count, header.size());
    giveBack.insert(giveBack.begin(), header.end() - static_cast<ptrdiff_t>(count), header.end());
    header.resize(header.size() - count);
    consumed -= count;
}

void StreamParser::Steps(std::span<const uint8_t> block, size_t& pos, ST_FileInfo& info)
{
    // Order matters: pending skip first, then a finish, then steps needing no new bytes, and only
    // then feeding from the span. The loop stops once bytes are given back so Parse can feed those
    // first.
    while (mode != Mode::Done && giveBack.empty()) {
        if (skip > 0) {
            const uint64_t take = std::min<uint64_t>(skip, block.size() - pos);
            skip -= take;
            pos += static_cast<size_t>(take);
            consumed += take;
            if (skip > 0)
                break;
            continue;
        }
        if (mode == Mode::Finish) {
            mode = Mode::Done;
            validResult = finishValid;
            break;
        }
        if (mode == Mode::Collect && header.size() >= wanted) {
            // A step that asks for nothing new still gets its turn.
            Collected(info);
            continue;
        }
        // A probe in progress is completed before the limit counts.
        if (mode == Mode::Search && probeWanted == 0 && consumed >= searchLimit) {
            NotFound(info);
            continue;
        }
        if (mode == Mode::Watch && probeWanted == 0 && consumed >= std::min(watchEnd, info.volumeBytes)) {
            // Past the volume's end the range cannot be whole.
            Finish(RaiseTo(info, watchEnd) && watchValid);
            continue;
        }
        if (pos >= block.size())
            break;
        if (mode == Mode::Collect) {
            const size_t take = std::min(wanted - header.size(), block.size() - pos);
            header.insert(header.end(), block.begin() + static_cast<ptrdiff_t>(pos),
                          block.begin() + static_cast<ptrdiff_t>(pos + take));
            pos += take;
            consumed += take;
            if (header.size() == wanted)
                Collected(info);
        } else if (mode == Mode::Search && probeWanted) {
            if (!RunProbe(block, pos))
                continue;
            if (const auto start = KnownFileStart(probe, info, probeAt); start && *start >= watchFrom)
                NextFile(info, *start);
            if (mode == Mode::Search) {
                // Not the next file: the block is searched like any other bytes.
                lastProbed = probeAt;
                consumed -= probe.size();
                giveBack.insert(giveBack.begin(), probe.begin(), probe.end());
            }
            probe.clear();
        } else if (mode == Mode::Search) {
            RunSearch(block, pos, info);
        } else if (mode == Mode::Watch) {
            RunWatch(block, pos, info);
        }
    }
}

ParseResult StreamParser::Parse(std::span<const uint8_t> block, ST_FileInfo& info)
{
    if (mode == Mode::Done)
        return {false, validResult};
    size_t pos = 0;
    if (mode == Mode::Begin) {
        // Before Begin the pending result is an invalid finish, so a Begin that sets no step ends
        // the carve invalid.
        mode = Mode::Finish;
        finishValid = false;
        Begin(block, info);
    }
    for (;;) {
        Steps(block, pos, info);
        // Bytes given back are read again before the rest of the span, and
        // before the rest of earlier bytes given back.
        while (!giveBack.empty() && mode != Mode::Done) {
            const std::vector<uint8_t> again = std::exchange(giveBack, {});
            size_t at = 0;
            Steps(again, at, info);
            // Bytes left unread because Steps stopped for a newer give-back queue behind it.
            giveBack.insert(giveBack.end(), again.begin() + static_cast<ptrdiff_t>(at), again.end());
        }
        // Given-back bytes still waiting once the carve is done are dropped.
        giveBack.clear();
        if (mode == Mode::Done || pos >= block.size())
            break;
    }
    if (mode == Mode::Done)
        return {false, validResult};
    return {true, false};
}

}
