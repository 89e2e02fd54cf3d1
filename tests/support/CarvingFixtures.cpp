/*
 * Finds or builds the on-disk set of carving test files and reads its manifest into CarvingFixture
 * records. The cache folder is named after a hash of the maker script's bytes and its reported
 * tool versions; it is built at most once per process under a file lock, then its manifest rows
 * are listed with full paths.
 */
#include "support/CarvingFixtures.h"

#include "support/Tools.h"
#include "support/WholeFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

namespace TestSupport {

namespace {

std::string MakerScript()
{
    return SourceDir() + "/scripts/make-carving-fixtures.sh";
}

}

std::string CarvingFixtureCache()
{
    // The key starts with the script's whole content, so an edit to the script changes the hash
    // and so the folder.
    const std::string script = MakerScript();
    std::ifstream in(script, std::ios::binary);
    std::string key((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A set made by other versions of the tools is made again.
    std::string versions;
    RunCommand("bash " + Quote(script) + " --versions 2>&1", &versions);
    key += versions;
    std::ostringstream name;
    name << std::hex << std::hash<std::string>{}(key);
    return (std::filesystem::temp_directory_path() / ("velmora-carving-fixtures-" + name.str())).string();
}

std::string CarvingFixtureDir()
{
    // A function-local static: the lambda runs once per process, and its result, empty after a
    // failure, is returned by every later call.
    static const std::string dir = [] {
        const std::string script = MakerScript();
        const std::string target = CarvingFixtureCache();
        // One maker at a time across parallel test processes and builds.
        const std::string command = "flock " + Quote(target + ".lock") + " sh -c " +
                                    Quote("[ -f " + target + "/.done ] || { rm -rf " + target + ".tmp && bash " +
                                          script + " " + target + ".tmp && rm -rf " + target + " && mv " + target +
                                          ".tmp " + target + " && touch " + target + "/.done; }");
        // The .done marker is touched only after the new folder is moved into place, so a maker
        // stopped midway leaves no .done, and the next locked run deletes its .tmp and starts
        // again.
        std::string output;
        if (RunCommand(command + " 2>&1", &output) != 0) {
            ADD_FAILURE() << "making the carving fixtures failed:\n" << output;
            return std::string();
        }
        return target;
    }();
    return dir;
}

std::vector<CarvingFixture> CarvingFixtures()
{
    std::vector<CarvingFixture> fixtures;
    const std::string dir = CarvingFixtureDir();
    if (dir.empty())
        return fixtures;
    std::ifstream manifest(dir + "/manifest.txt");
    CarvingFixture fixture;
    int readsOn = 0;
    // Each row holds four whitespace-separated fields; reading stops at the first row that does
    // not parse, and at once when the manifest is missing.
    while (manifest >> fixture.file >> fixture.typeId >> readsOn >> fixture.signatureOffset) {
        fixture.readsOn = readsOn != 0;
        fixture.file = dir + "/" + fixture.file;
        fixtures.push_back(fixture);
    }
    return fixtures;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    return WholeFile<std::vector<uint8_t>>(path);
}

}
