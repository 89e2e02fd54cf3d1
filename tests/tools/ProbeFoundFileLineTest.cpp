// velmora-probe's found-file line, written field by field, is the same text as
// the JSON object of the record with its time, whatever the name holds.
#include "EventJson.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(ProbeFoundFileLine, SameTextAsTheJsonObject)
{
    struct Case {
        const char* name;
        std::string path;
        std::vector<DataRun> runs;
        double t;
    };
    // Covers quotes and backslashes, control bytes with an embedded NUL (the length 16 keeps it
    // and what follows), valid and invalid UTF-8, an empty path, and runs near UINT64_MAX.
    const std::vector<Case> cases = {
        {"plain", ".\\\\files\\d3\\f98403.bin", {{194678784, 4096}}, 0.188},
        {"quotes and backslashes", "a\"b\\\\c\\\"", {{0, 1}, {8192, 512}}, 1.0},
        {"control bytes", std::string("tab\there\nnul\0x\x1f\x7f", 16), {}, 0.0},
        {"UTF-8", "Fotos/bild\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80.jpg", {{UINT64_MAX - 1, UINT64_MAX}}, 12345.678},
        {"not UTF-8", "bad\xC3(\xFF\xFE end", {{1, 2}}, 0.001},
        {"empty", "", {}, 100000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every one of the four record kinds must give the same text.
        for (uint32_t kind : {NtfsFile, Fat32File, ExFatFile, CarvedFile}) {
            auto info = MakeDataRecoveryInfo(static_cast<DataRecoveryInfoKind>(kind));
            info.diskIndex = 255;
            info.volIndex = 7;
            // Fields are set to their types' limits (UINT64_MAX, UINT32_MAX, 255) so any narrowing
            // in the line writer shows up as a difference.
            info.fileSize = UINT64_MAX;
            info.modifyTime = -11644473600;
            info.nodeId = UINT32_MAX;
            info.lostPartitionNumber = 3;
            info.lostPartitionFlag = 1;
            info.deletedState = 2;
            info.pathState = 1;
            info.dataState = DataCut;
            info.path = c.path.data();
            info.pathLength = static_cast<uint16_t>(c.path.size());
            // No runs passes a null pointer with a count of 0, not the data pointer of an empty
            // vector.
            info.runs = c.runs.empty() ? nullptr : c.runs.data();
            info.runCount = static_cast<uint8_t>(c.runs.size());
            auto object = EventToJson(info);
            // FoundFileLine takes the time separately, so the object gets it as field "t" before
            // the two are compared.
            object["t"] = c.t;
            EXPECT_EQ(FoundFileLine(info, c.t), JsonLine(object));
        }
    }
    // A record with no path at all: a null pointer and length 0 must still give the same text.
    auto unnamed = MakeDataRecoveryInfo(CarvedFile);
    unnamed.path = nullptr;
    unnamed.pathLength = 0;
    auto object = EventToJson(unnamed);
    object["t"] = 0.5;
    EXPECT_EQ(FoundFileLine(unnamed, 0.5), JsonLine(object));
}
