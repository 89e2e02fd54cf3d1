#include "NTFS/BitmapReach.h"

#include "DataRecovery/Exceptions.h"
#include "NTFS/MFT.h"
#include "NTFS/MFTRecord.h"
#include "NTFS/NTFSReader.h"
#include "NTFS/NtfsBytes.h"

#include <algorithm>

namespace NTFS {

namespace {

constexpr uint64_t bitmapRecord = 6;
constexpr uint64_t systemRecords = 16;

// Whether a non-resident attribute of a system file lies past counted clusters.
bool SystemRunsReachPast(MFT& mft, uint64_t counted)
{
    for (uint64_t number = 0; number < systemRecords; ++number) {
        try {
            const auto record = mft.GetRecord(number);
            if (!record)
                continue;
            for (const auto& attribute : record->Attributes()) {
                if (!attribute.nonResident)
                    continue;
                for (const auto& run : record->DecodeRuns(attribute))
                    if (!run.sparse && static_cast<uint64_t>(run.lcn) + run.length > counted)
                        return true;
            }
        } catch (const Exceptions::DiskDisconnectedException&) {
            throw;
        } catch (const std::exception&) {
            // A damaged system record shows nothing either way.
        }
    }
    return false;
}

// Whether the bitmap marks a cluster in use past counted clusters and the
// 64-cluster word holding its last one: a sound count leaves only the padding there.
bool MarksPast(MFTRecord& bitmap, uint64_t counted, uint64_t stated)
{
    try {
        const auto value = bitmap.ReadData("", true);
        const uint64_t from = (counted + 63) / 64 * 64 / 8;
        const uint64_t to = std::min<uint64_t>(value->length, (stated + 7) / 8);
        return std::any_of(value->data + std::min(from, to), value->data + to, [](uint8_t byte) { return byte != 0; });
    } catch (const Exceptions::DiskDisconnectedException&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

}

uint64_t ClustersTheBitmapStates(MFT& mft, NTFSReader& reader)
{
    const uint64_t counted = reader.totalClusters;
    const uint64_t range = reader.clusterSize ? reader.Size() / reader.clusterSize : 0;
    if (counted >= range)
        return counted;
    const auto bitmap = mft.GetRecord(bitmapRecord);
    const AttributeHeader* data = bitmap ? bitmap->FindAttribute(AttrData, "", 0) : nullptr;
    if (!data || !data->nonResident || data->realSize > range / 8 + 1)
        return counted;
    const uint64_t stated = std::min(data->realSize * 8, range);
    if (stated <= counted)
        return counted;
    // The structures are read as if the volume reached as far as its bitmap says.
    reader.totalClusters = stated;
    bool reaches = false;
    try {
        reaches = SystemRunsReachPast(mft, counted) || MarksPast(*bitmap, counted, stated);
    } catch (...) {
        reader.totalClusters = counted;
        throw;
    }
    reader.totalClusters = counted;
    return reaches ? stated : counted;
}

}
