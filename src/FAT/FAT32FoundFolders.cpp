// The folders of a FAT32 volume the raw search found, read along their chains
// where the search did not hand their blocks over.
#include "FAT/FAT32DataRecovery.h"

#include "DataRecovery/Exceptions.h"
#include "DataRecovery/Log.h"
#include "FAT/EntryBytes.h"
#include "FAT/FAT32DirectoryBlock.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <set>

static constexpr const char* LogSource = "src/FAT/FAT32FoundFolders";

namespace FAT {

int FAT32DataRecovery::AfterScanRaw()
{
    if (lostPartitionFlag != 0)
        ReadFoldersNotHandedOver();
    return FATDataRecovery::AfterScanRaw();
}

std::optional<uint64_t> FAT32DataRecovery::ParentOfFolderAt(uint64_t cluster)
{
    if (const auto known = folderParents.find(cluster); known != folderParents.end())
        return known->second;
    auto* table = GetTablePtr();
    const uint64_t root = static_cast<uint64_t>(GetRootInode());
    std::optional<uint64_t> parent;
    bool settled = true;
    if (!table->IsDataCluster(cluster) || table->IsFree(cluster) || table->ClusterOffset(cluster) + 512 > volumeSize) {
        // No folder begins on a cluster the FAT marks free.
    } else if (cluster == root) {
        // Where the boot sector puts it: its geometry held, the root's cluster read as entries.
        if (table->Geometry().fromBootSector)
            parent = root;
    } else {
        std::array<uint8_t, 512> block{};
        GetReader()->Read(table->ClusterOffset(cluster), block.data(), block.size());
        const uint64_t named = uint64_t{EntryU16(block.data() + 32 + 20)} << 16 | EntryU16(block.data() + 32 + 26);
        const uint64_t dotDot = named == 0 ? root : named;
        if (IsFAT32DirectoryStartOf(block.data(), block.size(), cluster)) {
            parent = dotDot;
        } else if (OpensWithDotEntries(block.data(), block.size())) {
            // "." names another cluster: the live entry in the folder ".." names places it.
            const auto naming = folderEntryParents.find(cluster);
            if (naming != folderEntryParents.end() && naming->second.count(dotDot))
                parent = dotDot;
            else
                settled = false; // that entry may be met later
        } else if (OpensWithASelfLink(block.data(), block.size(), cluster)) {
            // "." or ".." damaged, "." still naming the folder: its parent is the
            // folder whose live entry names it, where one does. Not settled, so
            // a second such entry met later makes it neither's.
            const auto naming = folderEntryParents.find(cluster);
            if (naming != folderEntryParents.end() && naming->second.size() == 1)
                parent = *naming->second.begin();
            settled = false;
        } else if (OpensWithADotEntry(block.data(), block.size())) {
            // "." damaged (a zero first byte reads as the end marker), ".." whole: it
            // places the folder where the live entry naming the folder lies there.
            const auto naming = folderEntryParents.find(cluster);
            if (naming != folderEntryParents.end() && naming->second.count(dotDot))
                parent = dotDot;
            else
                settled = false;
        }
        block.fill(0);
    }
    if (settled)
        folderParents[cluster] = parent;
    return parent;
}

bool FAT32DataRecovery::NoteFolderChain(uint64_t folder)
{
    if (blockChains.count(folder) || !ParentOfFolderAt(folder))
        return false;
    auto runs = GetDirectoryRuns(folder);
    // A folder larger than any the walk reads is a damaged chain.
    if (runs.empty() || RunBytes(runs) > MaxDirectoryBytes())
        return false;
    NoteChain(folder, std::move(runs));
    return true;
}

void FAT32DataRecovery::CatchUpBefore(uint64_t offset, const uint8_t* block, size_t length)
{
    auto* table = GetTablePtr();
    if (lostPartitionFlag == 0 || !table || !table->HasTable() || !table->Geometry().failure.empty() ||
        offset < table->DataStart())
        return;
    try {
        const uint64_t cluster = table->ClusterOfPosition(offset);
        const uint64_t root = static_cast<uint64_t>(GetRootInode());
        // The root's chain is the boot sector's word: its later blocks are the
        // root's even where the search passed over its first.
        NoteFolderChain(root);
        std::optional<uint64_t> folder;
        if (auto run = chainRuns.upper_bound(offset); run != chainRuns.begin() && offset < std::prev(run)->second.first)
            folder = std::prev(run)->second.second;
        if (!folder && length >= 64 && IsFAT32DirectoryStartOf(block, length, cluster)) {
            // A folder's first block: its parent's blocks the search passed over come first.
            const uint64_t named = uint64_t{EntryU16(block + 32 + 20)} << 16 | EntryU16(block + 32 + 26);
            const uint64_t parent = named == 0 ? root : named;
            if (parent != cluster && NoteFolderChain(parent))
                folder = parent;
        }
        if (folder && ParentOfFolderAt(*folder))
            ReadBlocksNotHandedOver(*folder, blockChains.at(*folder), offset);
    } catch (const Exceptions::DiskException&) {
        throw;
    } catch (const Exceptions::ProcessControllerException&) {
        throw;
    } catch (const std::exception& e) {
        VLOG_INFO("FAT32 folder block at %llu: %s", static_cast<unsigned long long>(offset), e.what());
    }
}

void FAT32DataRecovery::ReadBlocksNotHandedOver(uint64_t folder, const std::vector<DataRun>& runs, uint64_t before)
{
    constexpr uint64_t blockSize = 512;
    // Each block of the chain is read once: a later call goes on where the last one stopped.
    auto [walked, added] = chainWalks.try_emplace(folder);
    ChainWalk& walk = walked->second;
    if (added)
        walk.budget = MaxDirectoryBytes();
    if (walk.ended)
        return;
    for (const uint64_t at : walk.passed)
        if (!handedOver.count(at) && IsClaimed(at, blockSize))
            return;
    std::array<uint8_t, blockSize> block{};
    for (; walk.run < runs.size(); ++walk.run, walk.at = 0) {
        const DataRun& run = runs[walk.run];
        for (; walk.at + blockSize <= run.length && run.offset + walk.at + blockSize <= volumeSize;
             walk.at += blockSize) {
            const uint64_t at = run.offset + walk.at;
            CheckRunState();
            // The search hands over what lies at and after before.
            if (walk.budget < blockSize || at >= before)
                return;
            const auto known = handedOver.find(at);
            // Another file's chain holds it: the folder's chain ran out of the folder.
            if (known == handedOver.end() && IsClaimed(at, blockSize))
                return;
            bool ended = false;
            if (known != handedOver.end() && known->second) {
                ended = *known->second;
            } else {
                GetReader()->Read(at, block.data(), block.size());
                // The first block was checked already: the root by the geometry, a folder by its "." entry.
                const bool holds = HoldsEntries(block.data(), block.size(), &ended) ||
                                   (at == runs.front().offset && UnreadableStart(folder) == 0);
                if (known == handedOver.end() && holds) {
                    VLOG_INFO("Folder at cluster %llu: its block at %llu, which the search passed over, is read by "
                              "its chain",
                              static_cast<unsigned long long>(folder), static_cast<unsigned long long>(at));
                    handedOver[at] = ended;
                    ProcessBlock(at, block.data(), block.size(), folder, true);
                } else if (known == handedOver.end()) {
                    walk.passed.push_back(at);
                }
                block.fill(0);
            }
            walk.budget -= blockSize;
            if (ended) {
                walk.ended = true;
                return;
            }
        }
    }
}

void FAT32DataRecovery::ReadFoldersNotHandedOver()
{
    auto* table = GetTablePtr();
    if (!table || !table->HasTable() || !table->Geometry().failure.empty() || handedOver.empty())
        return;
    std::set<uint64_t> done;
    for (bool more = true; more;) {
        more = false;
        std::vector<uint64_t> folders;
        for (const auto& chain : blockChains)
            if (!done.count(chain.first))
                folders.push_back(chain.first);
        for (const uint64_t folder : folders) {
            done.insert(folder);
            try {
                const auto parent = ParentOfFolderAt(folder);
                if (!parent)
                    continue;
                ReadBlocksNotHandedOver(folder, blockChains.at(folder), UINT64_MAX);
                if (NoteFolderChain(*parent)) {
                    VLOG_INFO("Folder at cluster %llu: its parent at cluster %llu, which the search passed over, is "
                              "read by its chain",
                              static_cast<unsigned long long>(folder), static_cast<unsigned long long>(*parent));
                    more = true;
                }
            } catch (const Exceptions::DiskException&) {
                throw;
            } catch (const Exceptions::ProcessControllerException&) {
                throw;
            } catch (const std::exception& e) {
                VLOG_INFO("FAT32 folder at cluster %llu: %s", static_cast<unsigned long long>(folder), e.what());
            }
        }
    }
}

}
