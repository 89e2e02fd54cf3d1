// The campaign's one test: builds the seeds the selected families need, runs
// each seed unmutated (what the invariants hold the cases to), then every
// case on a pool of workers, and prints the table and each failing case's recipe.
#include "campaign/Runner.h"

#include "campaign/Invariants.h"
#include "campaign/Mutation.h"
#include "campaign/ProbeRun.h"
#include "campaign/SeedMakers.h"
#include "support/TempDir.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace Campaign {
namespace {

const char* const seedNames[] = {"fat32", "fat32-4k", "exfat", "ntfs", "gpt", "wiped", "reformatted", "carving"};

uint64_t Number(const char* name, uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

uint64_t Fnv(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

bool Selected(const Options& options, const std::string& seed, const std::string& family)
{
    for (const auto& name : options.families)
        if (name == "all" || name == seed || name == family ||
            (name == "ci" && std::count(CiFamilies().begin(), CiFamilies().end(), family)))
            return true;
    return false;
}

struct Case {
    std::string family;
    const Seed* seed = nullptr;
    const Baseline* baseline = nullptr;
    unsigned index = 0;
    Mutation mutation;
    // Filled by the run.
    std::vector<std::string> faults;
    Verdict verdict;

    bool Failed() const
    {
        return !faults.empty() || !verdict.foreign.empty() || !verdict.notBack.empty() || !verdict.nothing.empty();
    }
};

struct Row {
    unsigned cases = 0, a = 0, b = 0, c = 0, d = 0;
    std::string skipped;
};

// A copy of the image, mutated, scanned and recovered under work.
ProbeRun RunCase(const std::string& image, const Mutation* mutation, const std::string& work, unsigned seconds)
{
    fs::create_directories(work);
    const std::string copy = work + "/disk.img";
    if (TestSupport::RunCommand("cp --sparse=always " + TestSupport::Quote(image) + " " + TestSupport::Quote(copy)) != 0) {
        ProbeRun failed;
        failed.faults.push_back("setup: copying the seed image to " + copy + " failed (no room?)");
        return failed;
    }
    if (mutation)
        ApplyMutation(*mutation, copy);
    return RunProbe(copy, work, seconds);
}

std::string Recipe(const Options& options, const Case& c)
{
    return "VELMORA_CAMPAIGN_SEED=" + std::to_string(options.seed) + " " + TestSupport::BinaryDir() +
           "/tests/campaign/velmora_campaign --family " + c.family + " --case " + std::to_string(c.index) +
           " --keep   # " + c.mutation.Describe();
}

void PrintFailure(const Options& options, const Case& c)
{
    std::cout << "FAILED " << c.family << " case " << c.index << "\n  recipe: " << Recipe(options, c) << "\n";
    const auto print = [](const char* invariant, const std::vector<std::string>& lines) {
        for (size_t i = 0; i < lines.size() && i < 5; ++i)
            std::cout << "  (" << invariant << ") " << lines[i] << "\n";
        if (lines.size() > 5)
            std::cout << "  (" << invariant << ") ... " << lines.size() - 5 << " more\n";
    };
    print("a", c.faults);
    print("b", c.verdict.foreign);
    print("c", c.verdict.notBack);
    print("d", c.verdict.nothing);
}

}

Options OptionsFromEnvironment()
{
    Options options;
    options.seed = Number("VELMORA_CAMPAIGN_SEED", 20261213);
    std::stringstream names(std::getenv("VELMORA_CAMPAIGN_FAMILIES") ? std::getenv("VELMORA_CAMPAIGN_FAMILIES") : "ci");
    for (std::string name; std::getline(names, name, ',');)
        if (!name.empty())
            options.families.push_back(name);
    options.cases = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_CASES", 6));
    options.onlyCase = std::getenv("VELMORA_CAMPAIGN_CASE") ? static_cast<long>(Number("VELMORA_CAMPAIGN_CASE", 0)) : -1;
    options.jobs = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_JOBS", std::max(2u, std::thread::hardware_concurrency() / 2)));
    options.stepSeconds = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_STEP_SECONDS", 120));
    options.keep = Number("VELMORA_CAMPAIGN_KEEP", 0) != 0;
    return options;
}

const std::vector<std::string>& CiFamilies()
{
    static const std::vector<std::string> families = {
        "fat32.baseline", "fat32.mbr", "fat32.boot", "fat32.boot-backup", "fat32.fat1", "fat32.fat2", "fat32.data",
        "fat32-4k.baseline", "fat32-4k.mbr", "fat32-4k.boot", "fat32-4k.boot-backup", "fat32-4k.data",
        "fat32.entry", "fat32.dir", "fat32-4k.fat1", "fat32-4k.fat2", "fat32-4k.entry", "fat32-4k.dir",
        "exfat.baseline", "exfat.mbr", "exfat.boot", "exfat.boot-backup", "exfat.fat", "exfat.bitmap",
        "exfat.upcase", "exfat.dir", "exfat.data", "exfat.entry-set",
        "ntfs.baseline", "ntfs.mbr", "ntfs.boot", "ntfs.boot-backup", "ntfs.index", "ntfs.bitmap",
        "ntfs.mftmirr", "ntfs.data", "ntfs.mft",
        "gpt.baseline", "gpt.pmbr", "gpt.gpt-header", "gpt.gpt-entries", "gpt.gpt-backup", "gpt.boot",
        "gpt.boot-backup", "gpt.fat1", "gpt.fat2", "gpt.entry", "gpt.dir", "gpt.data",
        "wiped.baseline", "wiped.boot", "wiped.boot-backup", "wiped.fat1", "wiped.fat2", "wiped.dir",
        "wiped.data", "wiped.entry",
        "reformatted.baseline", "reformatted.boot", "reformatted.entry", "reformatted.dir", "reformatted.fat1",
        "reformatted.data",
        "carving.baseline", "carving.header", "carving.body", "carving.tail"};
    return families;
}

TEST(Campaign, HostileImages)
{
    const Options options = OptionsFromEnvironment();
    std::cout << "campaign seed " << options.seed << " (VELMORA_CAMPAIGN_SEED), " << options.cases
              << " cases per family, " << options.jobs << " workers\n";
    TestSupport::TempDir scratch;
    const std::string workRoot = options.keep ? TestSupport::BinaryDir() + "/campaign-cases" : scratch.Path().string();
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    std::vector<Seed> seeds;
    std::vector<Baseline> baselines;
    seeds.reserve(std::size(seedNames));
    baselines.reserve(std::size(seedNames));
    std::vector<Case> cases;
    for (const std::string name : seedNames) {
        const bool any = Selected(options, name, name + ".baseline") ||
                         std::any_of(options.families.begin(), options.families.end(), [&](const std::string& f) {
                             return f == "all" || f == "ci" || f.rfind(name + ".", 0) == 0;
                         });
        if (!any)
            continue;
        seeds.push_back(CachedSeed(name));
        const Seed& seed = seeds.back();
        ASSERT_FALSE(::testing::Test::HasFailure()) << "making the seed " << name << " failed";
        if (!seed.why.empty()) {
            rows[name + ".*"].skipped = seed.why;
            order.push_back(name + ".*");
            if (TestSupport::NoToolSkips())
                ADD_FAILURE() << "seed " << name << " cannot be made: " << seed.why;
            continue;
        }
        // The unmutated seed: every file back exact under its path (the carved seed: by content).
        Case base{name + ".baseline", &seed, nullptr, 0, {}, {}, {}};
        const auto run = RunCase(seed.image, nullptr, workRoot + "/" + base.family, options.stepSeconds);
        const auto outputs = ReadOutputs(run);
        baselines.push_back(BaselineOf(seed, outputs));
        base.faults = run.faults;
        const auto& b = baselines.back();
        std::cout << name << ": " << seed.files.size() << " files, unmutated "
                  << std::count(b.exactByName.begin(), b.exactByName.end(), true) << " back exact by name, "
                  << std::count(b.exactByContent.begin(), b.exactByContent.end(), true) << " by content\n";
        base.verdict = Check(seed, baselines.back(), {}, {}, run, outputs);
        for (size_t f = 0; f < seed.files.size() && seed.pristine; ++f)
            if (!(name == "carving" ? baselines.back().exactByContent[f] : baselines.back().exactByName[f]))
                base.verdict.notBack.push_back(seed.files[f].path + ": not back exact from the unmutated seed");
        if (Selected(options, name, base.family)) {
            Row& row = rows[base.family];
            order.push_back(base.family);
            row.cases = 1;
            row.a = !base.faults.empty();
            row.b = !base.verdict.foreign.empty();
            row.c = !base.verdict.notBack.empty();
            row.d = !base.verdict.nothing.empty();
            if (base.Failed())
                PrintFailure(options, base);
        }
        for (const auto& target : seed.targets) {
            const std::string family = name + "." + target.name;
            if (!Selected(options, name, family) || target.places.empty())
                continue;
            order.push_back(family);
            rows[family];
            const unsigned first = options.onlyCase >= 0 ? static_cast<unsigned>(options.onlyCase) : 0;
            const unsigned end = options.onlyCase >= 0 ? first + 1 : options.cases;
            for (unsigned i = first; i < end; ++i) {
                std::seed_seq sequence{uint32_t(options.seed), uint32_t(options.seed >> 32), uint32_t(Fnv(family)),
                                       uint32_t(Fnv(family) >> 32), i};
                std::mt19937_64 random(sequence);
                cases.push_back({family, &seed, &baselines.back(), i, DrawMutation(seed, target, random), {}, {}});
            }
        }
    }

    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned w = 0; w < std::max(1u, options.jobs); ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < cases.size();) {
                Case& c = cases[i];
                const std::string work = workRoot + "/" + c.family + "-" + std::to_string(c.index);
                const auto run = RunCase(c.seed->image, &c.mutation, work, options.stepSeconds);
                c.faults = run.faults;
                c.verdict = Check(*c.seed, *c.baseline, c.mutation.touched,
                                  PlantedBlocks(work + "/disk.img", c.mutation.touched), run, ReadOutputs(run));
                if (!options.keep) {
                    std::error_code error;
                    fs::remove_all(work, error);
                }
            }
        });
    for (auto& worker : workers)
        worker.join();

    unsigned failures = 0;
    for (const auto& c : cases) {
        Row& row = rows[c.family];
        ++row.cases;
        row.a += !c.faults.empty();
        row.b += !c.verdict.foreign.empty();
        row.c += !c.verdict.notBack.empty();
        row.d += !c.verdict.nothing.empty();
        if (c.Failed()) {
            ++failures;
            PrintFailure(options, c);
        }
    }
    std::printf("\n%-24s %6s %8s %8s %8s %8s\n", "family", "cases", "(a)crash", "(b)owner", "(c)spare", "(d)none");
    for (const auto& family : order) {
        const Row& row = rows[family];
        if (!row.skipped.empty()) {
            std::printf("%-24s skipped: %s\n", family.c_str(), row.skipped.c_str());
            continue;
        }
        std::printf("%-24s %6u %8u %8u %8u %8u\n", family.c_str(), row.cases, row.a, row.b, row.c, row.d);
        failures += family.ends_with(".baseline") && (row.a || row.b || row.c || row.d);
    }
    std::printf("campaign seed %llu: %u failing cases\n", static_cast<unsigned long long>(options.seed), failures);
    EXPECT_EQ(failures, 0u) << "failing cases, each with its recipe, above the table";
}

}
