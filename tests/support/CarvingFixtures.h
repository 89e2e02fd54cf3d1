#pragma once
// The real files the carving tests and fuzzers use, made by
// scripts/make-carving-fixtures.sh once per temporary folder (under ctest, the
// build's test-tmp), script and set of versions of the tools it runs.
#include <cstdint>
#include <string>
#include <vector>

namespace TestSupport {

struct CarvingFixture {
    std::string file;
    int32_t typeId = -1;
    // The format ends only where the following bytes stop looking like it.
    bool readsOn = false;
    // Where the signature block lies in the file (an ISO's descriptor is 32 KiB in).
    uint64_t signatureOffset = 0;
};

// Where the fixtures are cached: in the temporary folder, named after the
// script and the versions of the tools it runs.
std::string CarvingFixtureCache();
// The folder holding the fixtures; empty (and a failed test) when they could not be made.
std::string CarvingFixtureDir();
std::vector<CarvingFixture> CarvingFixtures();
std::vector<uint8_t> ReadFileBytes(const std::string& path);

}
