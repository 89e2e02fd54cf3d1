#include "campaign/PeerRead.h"

#include "support/Tools.h"

#include <filesystem>
#include <fstream>
#include <set>

namespace Campaign {

std::vector<bool> PeerExact(const Seed& seed, const std::string& image, const std::string& work)
{
    std::vector<bool> exact(seed.files.size(), false);
    std::set<uint64_t> volumes;
    for (const auto& file : seed.files)
        if (!file.deleted)
            volumes.insert(file.volume);
    for (const uint64_t volume : volumes) {
        const std::string out = work + "/peer-" + std::to_string(volume);
        // A volume the peer cannot read gives nothing: the check then asks for content only.
        if (TestSupport::RunCommand("tsk_recover -a -o " + std::to_string(volume / 512) + " " +
                                    TestSupport::Quote(image) + " " + TestSupport::Quote(out) + " >/dev/null 2>&1") != 0)
            continue;
        for (size_t f = 0; f < seed.files.size(); ++f) {
            const auto& file = seed.files[f];
            if (file.deleted || file.volume != volume)
                continue;
            // A damaged entry can make the peer write a folder under the file's path.
            const std::string path = out + "/" + file.path;
            std::error_code error;
            if (!std::filesystem::is_regular_file(path, error))
                continue;
            std::ifstream in(path, std::ios::binary);
            exact[f] = exact[f] || (in && std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                                                               std::istreambuf_iterator<char>()) == file.bytes);
        }
    }
    return exact;
}

}
