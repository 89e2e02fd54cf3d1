#include "DeepScan/Carving/ByteOrder.h"
#include "DeepScan/Carving/Parsers.h"
#include "DeepScan/Carving/SharedTables.h"
#include "DeepScan/Carving/StreamParser.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace Carving {
namespace {

// Marker segments with lengths up to the first start of scan, then a search
// for the end-of-image marker FF D9.
class Parser_jpg : public StreamParser {
    // "JFIF\0", version, units, densities and the thumbnail's width and height.
    static constexpr size_t jfifFields = 14;
    bool inScan = false;
    // The JFIF header's stated length and the one its thumbnail's size gives, where they differ.
    std::optional<std::pair<uint64_t, uint64_t>> jfifReadings;

    void Begin(std::span<const uint8_t> first, ST_FileInfo& info) override
    {
        if (first.size() < 4 || !IsJpegMarker(first[3]) || !Grow(info, 2))
            return Finish(false);
        Skip(2);
        Collect(2);
    }

    void Collected(ST_FileInfo& info) override
    {
        if (header.size() == 2) {
            if (header[0] != 0xFF || header[1] == 0x00 || header[1] == 0xFF)
                return Finish(false);
            inScan = header[1] == 0xDA;
            return CollectTo(4);
        }
        uint64_t length = BE16(header, 2);
        // A JFIF header states its length twice: in its length field and by its thumbnail's size.
        if (header[1] == 0xE0 && header.size() == 4 && length >= jfifFields + 2)
            return CollectTo(4 + jfifFields);
        if (jfifReadings) {
            length = JfifLength(info);
            jfifReadings.reset();
            GiveBack(header.size() - std::min<size_t>(header.size(), 2 + length));
        } else if (header.size() == 4 + jfifFields && std::equal(header.begin() + 4, header.begin() + 9, "JFIF")) {
            const uint64_t fromThumbnail = jfifFields + 2 + 3 * uint64_t{header[16]} * header[17];
            if (fromThumbnail != length) {
                // One is a hit field: both readings' next markers are read, as far as the volume holds.
                jfifReadings = {length, fromThumbnail};
                const uint64_t segmentAt = Position() - header.size();
                return CollectTo(static_cast<size_t>(
                    std::min(4 + std::max(length, fromThumbnail), info.volumeBytes - segmentAt)));
            }
        }
        if (length < 2 || !Grow(info, length + 2))
            return Finish(false);
        Skip(length - 2 - (header.size() - 4));
        // Entropy-coded data holds no other file: one starting in it means
        // the end-of-image marker is gone, and the picture ends there.
        if (inScan)
            return SearchBeforeNextFile({"\xFF\xD9"});
        Collect(2);
    }

    // Of the JFIF header's two lengths, the one after which its own next
    // marker follows; the stated one where both are followed by one, or neither.
    uint64_t JfifLength(const ST_FileInfo& info) const
    {
        const auto [stated, fromThumbnail] = *jfifReadings;
        const uint64_t segmentAt = Position() - header.size();
        auto landsOnMarker = [&](uint64_t length) {
            const uint64_t marker = 2 + length;
            // A marker reached through another file's start is that file's.
            return marker + 2 <= header.size() && header[marker] == 0xFF && MayFollowHeader(header[marker + 1]) &&
                   !FileStartsInHeader(info, segmentAt, segmentAt + marker + 2);
        };
        return landsOnMarker(stated) || !landsOnMarker(fromThumbnail) ? stated : fromThumbnail;
    }

    // A segment or the start of scan, not a restart, the image's start or its end.
    static bool MayFollowHeader(uint8_t code) { return code >= 0xC0 && code != 0xFF && (code < 0xD0 || code > 0xD9); }

    void Found(ST_FileInfo& info, uint64_t matchStart) override
    {
        Finish(RaiseTo(info, matchStart + 2));
    }
};

}

std::unique_ptr<IDataTypeParser> MakeParser_jpg()
{
    return std::make_unique<Parser_jpg>();
}

}
