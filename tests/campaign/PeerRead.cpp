#include "campaign/PeerRead.h"

#include "campaign/PathMatch.h"
#include "support/Tools.h"
#include "support/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace Campaign {
namespace {

std::vector<uint8_t> Bytes(const fs::path& path)
{
    return TestSupport::WholeFile<std::vector<uint8_t>>(path.string());
}

// As the seed's image says: "FAT32   " in its boot sector's type field.
bool Fat32Volume(const Seed& seed, uint64_t volume)
{
    std::ifstream in(seed.image, std::ios::binary);
    std::string type(8, '\0');
    in.seekg(static_cast<std::streamoff>(volume + 82));
    return in.read(type.data(), 8) && type == "FAT32   ";
}

std::vector<uint8_t> ReadAt(const std::string& image, uint64_t offset, size_t length)
{
    std::ifstream in(image, std::ios::binary);
    std::vector<uint8_t> bytes(length);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

bool WroteAny(const std::string& folder)
{
    std::error_code error;
    for (const auto& entry : fs::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file())
            return true;
    return false;
}

std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The files mtools reads in folder (its leaf name, its bytes); empty where it
// fails: a failed read is no reading.
std::map<std::string, std::vector<uint8_t>> MtoolsFolder(const std::string& image, uint64_t volume,
                                                         const std::string& folder, const std::string& out)
{
    std::map<std::string, std::vector<uint8_t>> files;
    std::error_code error;
    fs::create_directories(out, error);
    // A looping folder chain could keep a recursive copy going: bounded, far past any honest read of these volumes.
    if (error || TestSupport::RunCommand("MTOOLS_SKIP_CHECK=1 timeout 300 mcopy -s -n -p -i " +
                                         TestSupport::Quote(image + "@@" + std::to_string(volume)) + " " +
                                         TestSupport::Quote("::/" + folder) + " " + TestSupport::Quote(out) +
                                         " </dev/null >/dev/null 2>&1") != 0)
        return files;
    // "::/Docs" lands as out/Docs under the name mtools reads for it.
    fs::path read = out;
    if (!folder.empty()) {
        const std::string leaf = Lower(folder.substr(folder.rfind('/') + 1));
        read.clear();
        for (const auto& entry : fs::directory_iterator(out, error))
            if (entry.is_directory() && Lower(entry.path().filename().string()) == leaf)
                read = entry.path();
        if (read.empty())
            return files;
    }
    for (const auto& entry : fs::directory_iterator(read, error))
        if (entry.is_regular_file())
            files[entry.path().filename().string()] = Bytes(entry.path());
    return files;
}

}

std::vector<PeerReading> PeerReadings(const Seed& seed, const std::string& image, const std::string& work,
                                      const std::vector<bool>& asked)
{
    std::vector<PeerReading> readings(seed.files.size());
    std::set<uint64_t> volumes;
    for (const auto& file : seed.files)
        if (!file.deleted)
            volumes.insert(file.volume);
    for (const uint64_t volume : volumes) {
        const std::string out = work + "/peer-" + std::to_string(volume);
        // It fails on a file it cannot read and goes on: what it wrote is its
        // reading. One that wrote nothing gives nothing (the check then asks
        // for content only), and is noted where the image was not cut and the
        // volume's boot sector is as written: there it must read.
        TestSupport::RunCommand("tsk_recover -a -o " + std::to_string(volume / 512) + " " + TestSupport::Quote(image) +
                                " " + TestSupport::Quote(out) + " >/dev/null 2>&1");
        if (!WroteAny(out)) {
            const bool intact = fs::file_size(image) == fs::file_size(seed.image) &&
                                ReadAt(image, volume, 512) == ReadAt(seed.image, volume, 512);
            for (size_t f = 0; f < seed.files.size(); ++f)
                readings[f].unread = readings[f].unread || (intact && seed.files[f].volume == volume);
            continue;
        }
        for (size_t f = 0; f < seed.files.size(); ++f) {
            const auto& file = seed.files[f];
            if (file.deleted || file.volume != volume)
                continue;
            // A damaged entry can make the peer write a folder under the file's path.
            const std::string path = out + "/" + file.path;
            std::error_code error;
            if (!fs::is_regular_file(path, error))
                continue;
            readings[f].exact = readings[f].exact || Bytes(path) == file.bytes;
        }
    }
    // Where the two readers name an asked file differently, mtools's name
    // (the 8.3 one, the long name's checksum failing) is the second reading.
    std::map<std::pair<uint64_t, std::string>, std::map<std::string, std::vector<uint8_t>>> folders;
    for (size_t f = 0; f < seed.files.size(); ++f) {
        const auto& file = seed.files[f];
        if (f >= asked.size() || !asked[f] || !readings[f].exact || !Fat32Volume(seed, file.volume))
            continue;
        const std::string folder = FolderOf(file.path);
        const auto key = std::pair(file.volume, Lower(folder));
        if (!folders.count(key)) {
            const std::string out = work + "/mtools-" + std::to_string(file.volume) + "-" + std::to_string(folders.size());
            folders[key] = MtoolsFolder(image, file.volume, folder, out);
        }
        std::string other;
        for (const auto& [name, bytes] : folders[key]) {
            if (bytes != file.bytes)
                continue;
            if (Lower(name) == Lower(file.path.substr(folder.empty() ? 0 : folder.size() + 1))) {
                other.clear(); // both read it under its path
                break;
            }
            other = folder.empty() ? name : folder + "/" + name;
        }
        readings[f].otherName = other;
    }
    return readings;
}

}
