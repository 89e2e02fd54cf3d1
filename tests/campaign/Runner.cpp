// The campaign's one test: builds the seeds the selected families need, runs
// each seed unmutated (what the invariants hold the cases to), then every
// case on a pool of workers, and prints the table and each failing case's recipe.
#include "campaign/Runner.h"

#include "campaign/Invariants.h"
#include "campaign/KnownOpen.h"
#include "campaign/Mutation.h"
#include "campaign/PeerRead.h"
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
#include <memory>
#include <random>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace Campaign {
namespace {

// These are the seed names, in the order they are built and shown; each family name is one of
// them, a dot, then a target name.
const char* const seedNames[] = {"fat32", "fat32-4k", "exfat", "exfat-win", "ntfs", "gpt", "wiped", "reformatted", "carving"};

// strtoull with base 0 also takes 0x hex and leading-0 octal; an unset or empty variable gives the
// fallback.
uint64_t Number(const char* name, uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 0) : fallback;
}

// FNV-1a over the bytes: XOR each byte in, then multiply. A family always hashes to the same
// value, so its draws do not depend on which other families run.
uint64_t Fnv(const std::string& text)
{
    uint64_t hash = 1469598103934665603ull;
    for (const unsigned char c : text)
        hash = (hash ^ c) * 1099511628211ull;
    return hash;
}

// "fat32" selects "fat32.boot" but not "fat32-4k.boot", and "sound" selects only baselines. "ci"
// selects only the families CiFamilies lists.
bool Selected(const Options& options, const std::string& seed, const std::string& family)
{
    for (const auto& name : options.families)
        if (name == "all" || name == seed || name == family || (name == "sound" && family == seed + ".baseline") ||
            (name == "ci" && std::count(CiFamilies().begin(), CiFamilies().end(), family)))
            return true;
    return false;
}

// seed and expected point into the test's seeds and expectations vectors, or into written and
// writtenExpected, so those must not move while cases exist.
struct Case {
    std::string family;
    const Seed* seed = nullptr;
    const Expected* expected = nullptr;
    unsigned index = 0;
    Mutation mutation;
    // Filled by the run.
    std::vector<std::string> faults, exits;
    Verdict verdict;
    // What was written, where an aimed mutation deleted or moved files.
    std::shared_ptr<const Seed> written;
    std::shared_ptr<const Expected> writtenExpected;

    // Each invariant the case broke, by its letter, with its lines.
    std::vector<std::pair<char, const std::vector<std::string>*>> Broken() const
    {
        std::vector<std::pair<char, const std::vector<std::string>*>> broken;
        // The letters come in the same order as letters[] and the table's columns.
        for (const auto& [letter, lines] :
             {std::pair{'a', &faults}, {'x', &exits}, {'b', &verdict.foreign}, {'r', &verdict.runs},
              {'c', &verdict.notBack}, {'d', &verdict.nothing}, {'s', &verdict.unsound}})
            if (!lines->empty())
                broken.push_back({letter, lines});
        return broken;
    }
    // Failed, and every invariant it broke is a known open defect of its family.
    bool KnownOpenOnly() const
    {
        const auto broken = Broken();
        // A case that broke nothing returns false, so passing cases never count as known.
        return !broken.empty() && std::all_of(broken.begin(), broken.end(), [&](const auto& b) {
            return FindKnownOpen(family, b.first) != nullptr;
        });
    }
};

// This is the order of the table's invariant columns.
const char letters[] = {'a', 'x', 'b', 'r', 'c', 'd', 's'};

// Row holds per-family counts; skipped is set only when the seed could not be made, and such a row
// prints its reason instead of counts.
struct Row {
    unsigned cases = 0, known = 0, peerless = 0;
    std::map<char, unsigned> broken;
    std::string skipped;
};

// A copy of the image, mutated, scanned and recovered under work.
ProbeRun RunCase(const std::string& image, const Mutation* mutation, const std::string& work, unsigned seconds)
{
    // Each case gets its own work folder, so parallel runs never share files.
    fs::create_directories(work);
    const std::string copy = work + "/disk.img";
    // A failed copy becomes a fault, so the case fails on its own instead of ending the campaign.
    if (TestSupport::RunCommand("cp --sparse=always " + TestSupport::Quote(image) + " " + TestSupport::Quote(copy)) != 0) {
        ProbeRun failed;
        failed.faults.push_back("setup: copying the seed image to " + copy + " failed (no room?)");
        return failed;
    }
    // A baseline passes null and runs an unaltered copy.
    if (mutation)
        ApplyMutation(*mutation, copy);
    return RunProbe(copy, work, seconds);
}

std::string Recipe(const Options& options, const Case& c)
{
    // The seed, the family and the case index fix the mutation's draw, so this command alone
    // reproduces the case.
    return "VELMORA_CAMPAIGN_SEED=" + std::to_string(options.seed) + " " + TestSupport::BinaryDir() +
           "/tests/campaign/velmora_campaign --family " + c.family + " --case " + std::to_string(c.index) +
           " --keep   # " + (c.index == 0 && c.family.ends_with(".baseline") ? "unmutated" : c.mutation.Describe());
}

void PrintFailure(const Options& options, const Case& c)
{
    // KNOWN OPEN marks cases whose every broken invariant is a known open defect of the family.
    std::cout << (c.KnownOpenOnly() ? "KNOWN OPEN " : "FAILED ") << c.family << " case " << c.index
              << "\n  recipe: " << Recipe(options, c) << "\n";
    for (const auto& [letter, lines] : c.Broken()) {
        // At most five lines per letter are printed: eight lines print five and then "... 3 more".
        for (size_t i = 0; i < lines->size() && i < 5; ++i)
            std::cout << "  (" << letter << ") " << (*lines)[i] << "\n";
        if (lines->size() > 5)
            std::cout << "  (" << letter << ") ... " << lines->size() - 5 << " more\n";
    }
}

void Count(Row& row, const Case& c)
{
    ++row.cases;
    // peerless is counted apart and never counts as a broken invariant.
    row.peerless += !c.verdict.peerless.empty();
    for (const auto& b : c.Broken())
        ++row.broken[b.first];
    row.known += c.KnownOpenOnly();
}

// Judges one run: the invariants, the Sleuth Kit asked only where needed.
void Judge(Case& c, const ProbeRun& run, const std::string& image, const std::string& work, const Ranges& touched)
{
    c.faults = run.faults;
    c.exits = run.exits;
    // PeerReadings runs only if Check calls the callback, and only with the files Check marks as
    // asked, so tsk_recover and mtools stay off the common path.
    c.verdict = Check(*c.seed, *c.expected, touched, PlantedBlocks(image, touched), run, ReadOutputs(run),
                      [&](const std::vector<bool>& asked) { return PeerReadings(*c.seed, image, work, asked); });
    // Soundness is judged only for baselines, on the unmutated image.
    if (c.family.ends_with(".baseline"))
        c.verdict.unsound = SoundChecks(*c.seed, run);
}

}

Options OptionsFromEnvironment()
{
    Options options;
    const char* seed = std::getenv("VELMORA_CAMPAIGN_SEED");
    // "random": a fresh seed each run, printed with every recipe.
    options.seed = seed && std::string(seed) == "random" ? std::random_device{}() : Number("VELMORA_CAMPAIGN_SEED", 20261213);
    options.reportOnly = Number("VELMORA_CAMPAIGN_REPORT_ONLY", 0) != 0;
    // The default selection is "ci"; names are split on commas, and empty pieces such as "a,,b"
    // are dropped.
    std::stringstream names(std::getenv("VELMORA_CAMPAIGN_FAMILIES") ? std::getenv("VELMORA_CAMPAIGN_FAMILIES") : "ci");
    for (std::string name; std::getline(names, name, ',');)
        if (!name.empty())
            options.families.push_back(name);
    options.cases = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_CASES", 6));
    // -1 means every case index; a set variable runs that one index only.
    options.onlyCase = std::getenv("VELMORA_CAMPAIGN_CASE") ? static_cast<long>(Number("VELMORA_CAMPAIGN_CASE", 0)) : -1;
    // The default is half the hardware threads, at least 2; hardware_concurrency reporting 0 still
    // gives 2.
    options.jobs = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_JOBS", std::max(2u, std::thread::hardware_concurrency() / 2)));
    options.stepSeconds = static_cast<unsigned>(Number("VELMORA_CAMPAIGN_STEP_SECONDS", 120));
    options.keep = Number("VELMORA_CAMPAIGN_KEEP", 0) != 0;
    return options;
}

// This is the fixed family list that "ci" selects, built once on first call.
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
        "carving.baseline", "carving.header", "carving.body", "carving.tail",
        "fat32.fat1-short", "fat32-4k.cross-chain", "fat32-4k.onto-deleted", "exfat.long-size", "exfat.onto-deleted",
        "exfat.cross-chain",
        "fat32-4k.deleted-size", "fat32-4k.deleted-onto-live", "fat32.shared-start", "exfat.link-into-neighbour",
        "ntfs.run-onto-free", "ntfs.run-onto-live"};
    return families;
}

TEST(Campaign, HostileImages)
{
    const Options options = OptionsFromEnvironment();
    std::cout << "campaign seed " << options.seed << " (VELMORA_CAMPAIGN_SEED), " << options.cases
              << " cases per family, " << options.jobs << " workers" << (options.reportOnly ? ", report only" : "")
              << "\n";
    TestSupport::TempDir scratch;
    // With keep, cases go under the binary folder and outlive the test; otherwise they live in
    // scratch, which goes with it.
    const std::string workRoot = options.keep ? TestSupport::BinaryDir() + "/campaign-cases" : scratch.Path().string();
    std::map<std::string, Row> rows;
    std::vector<std::string> order;
    std::vector<Seed> seeds;
    std::vector<Expected> expectations;
    // At most one seed and one expectation per name, so reserving this size keeps &seed and
    // &expected stable for every Case as later ones are pushed.
    seeds.reserve(std::size(seedNames));
    expectations.reserve(std::size(seedNames));
    std::vector<Case> bases, cases;
    for (const std::string name : seedNames) {
        // This tells whether any family of this seed is selected; "all", "ci" and "sound" build
        // every seed. The prefix test with the dot keeps "fat32." from matching "fat32-4k.".
        const bool any = Selected(options, name, name + ".baseline") ||
                         std::any_of(options.families.begin(), options.families.end(), [&](const std::string& f) {
                             return f == "all" || f == "ci" || f == "sound" || f.rfind(name + ".", 0) == 0;
                         });
        if (!any)
            continue;
        seeds.push_back(CachedSeed(name));
        const Seed& seed = seeds.back();
        // If building the seed raised a gtest failure, the test stops here rather than running
        // cases on a broken seed.
        ASSERT_FALSE(::testing::Test::HasFailure()) << "making the seed " << name << " failed";
        // A non-empty why means the seed could not be made; its row shows the reason, and
        // NoToolSkips turns the skip into a failure.
        if (!seed.why.empty()) {
            rows[name + ".*"].skipped = seed.why;
            order.push_back(name + ".*");
            if (TestSupport::NoToolSkips())
                ADD_FAILURE() << "seed " << name << " cannot be made: " << seed.why;
            continue;
        }
        expectations.push_back(ExpectedOf(seed));
        const Expected& expected = expectations.back();
        // The unmutated seed: every file expected back as the invariants hold it.
        Case base{name + ".baseline", &seed, &expected, 0, {}, {}, {}, {}, {}, {}};
        const std::string baseWork = workRoot + "/" + base.family;
        // The baseline runs whenever the seed is built, but it joins the table only if its own
        // family is selected.
        Judge(base, RunCase(seed.image, nullptr, baseWork, options.stepSeconds), seed.image, baseWork, {});
        size_t live = 0;
        for (const auto& f : seed.files)
            live += !f.deleted;
        std::cout << name << ": " << live << " live files, " << seed.files.size() - live << " deleted; expected back "
                  << std::count(expected.byName.begin(), expected.byName.end(), true) << " by name, "
                  << std::count(expected.byContent.begin(), expected.byContent.end(), true) << " by content\n";
        if (!options.keep) {
            std::error_code error;
            fs::remove_all(baseWork, error);
        }
        if (Selected(options, name, base.family)) {
            order.push_back(base.family);
            bases.push_back(std::move(base));
        }
        for (const auto& target : seed.targets) {
            const std::string family = name + "." + target.name;
            if (!Selected(options, name, family) || target.places.empty())
                continue;
            order.push_back(family);
            rows[family];
            // onlyCase runs just that index. Otherwise an aimed target reached only through "ci"
            // or "sound" gets min(cases, 2): with 6 cases that is 2, while naming the seed or
            // family gives all 6.
            const unsigned first = options.onlyCase >= 0 ? static_cast<unsigned>(options.onlyCase) : 0;
            // Aimed families hit what they aim at: the gating run takes a few of each.
            const bool fewer = IsAimed(target.name) &&
                               std::none_of(options.families.begin(), options.families.end(), [&](const auto& f) {
                                   return f == "all" || f == name || f == family;
                               });
            const unsigned end = options.onlyCase >= 0 ? first + 1 : fewer ? std::min(options.cases, 2u) : options.cases;
            for (unsigned i = first; i < end; ++i) {
                // Both halves of the campaign seed and of the family hash, plus the index, seed
                // the draw, so case i is the same whatever else is selected and in whatever order
                // it runs.
                std::seed_seq sequence{uint32_t(options.seed), uint32_t(options.seed >> 32), uint32_t(Fnv(family)),
                                       uint32_t(Fnv(family) >> 32), i};
                std::mt19937_64 random(sequence);
                Case c{family, &seed, &expected, i, DrawMutation(seed, target, random), {}, {}, {}, {}, {}};
                // A mutation that deletes or moves files is judged against the seed as written
                // after it, with expectations made from that.
                if (!c.mutation.deletedNow.empty() || !c.mutation.moved.empty()) {
                    c.written = std::make_shared<const Seed>(AsWritten(seed, c.mutation));
                    c.writtenExpected = std::make_shared<const Expected>(ExpectedOf(*c.written));
                    c.seed = c.written.get();
                    c.expected = c.writtenExpected.get();
                }
                cases.push_back(std::move(c));
            }
        }
    }

    // Workers claim cases through the atomic counter. cases is not resized while they run, and
    // each worker writes only its own Case and work folder.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    // Zero jobs still starts one worker.
    for (unsigned w = 0; w < std::max(1u, options.jobs); ++w)
        workers.emplace_back([&] {
            for (size_t i; (i = next++) < cases.size();) {
                Case& c = cases[i];
                const std::string work = workRoot + "/" + c.family + "-" + std::to_string(c.index);
                const auto run = RunCase(c.seed->image, &c.mutation, work, options.stepSeconds);
                // A case is judged on its mutated copy, with the ranges its mutation touched; the
                // baseline passed an empty set.
                Judge(c, run, work + "/disk.img", work, c.mutation.touched);
                if (!options.keep) {
                    std::error_code error;
                    fs::remove_all(work, error);
                }
            }
        });
    for (auto& worker : workers)
        worker.join();

    unsigned failures = 0, known = 0;
    // Baselines are counted and printed before the mutated cases.
    for (const auto* list : {&bases, &cases})
        for (const auto& c : *list) {
            Count(rows[c.family], c);
            // A peer that read nothing is reported with its recipe, but it is not a failure.
            if (!c.verdict.peerless.empty())
                std::cout << "PEER READ NOTHING " << c.family << " case " << c.index << ": " << c.verdict.peerless.front()
                          << "\n  recipe: " << Recipe(options, c) << "\n";
            if (c.Broken().empty())
                continue;
            // A case failing only known open defects adds to known, not failures, and so does not
            // fail the test.
            PrintFailure(options, c);
            (c.KnownOpenOnly() ? known : failures) += 1;
        }
    std::printf("\n%-24s %6s %6s %6s %6s %6s %6s %6s %6s %6s %6s\n", "family", "cases", "(a)", "(x)", "(b)", "(r)", "(c)",
                "(d)", "(s)", "known", "peer");
    for (const auto& family : order) {
        const Row& row = rows[family];
        if (!row.skipped.empty()) {
            std::printf("%-24s skipped: %s\n", family.c_str(), row.skipped.c_str());
            continue;
        }
        std::printf("%-24s %6u", family.c_str(), row.cases);
        for (const char letter : letters)
            std::printf(" %6u", row.broken.count(letter) ? row.broken.at(letter) : 0u);
        std::printf(" %6u %6u\n", row.known, row.peerless);
    }
    std::printf("(a) crash, sanitizer report or hang; (x) exit status; (b) foreign bytes; (r) runs over a live file;\n"
                "(c) spared file not back; (d) nothing listed; (s) an unmutated seed not read as a sound volume;\n"
                "known: cases failing only known open defects; peer: cases whose tsk_recover read nothing of a volume\n"
                "whose boot sector is as written (its files judged by content: not a failure)\n");
    std::printf("\nKnown open defects (tests/campaign/KnownOpen.cpp), cases failing each here:\n");
    for (const auto& k : KnownOpenDefects()) {
        unsigned seen = 0;
        for (const auto* list : {&bases, &cases})
            for (const auto& c : *list) {
                const auto broken = c.Broken();
                // This counts the cases of a covered family that broke this invariant, even if
                // they also broke others.
                seen += k.Covers(c.family) &&
                        std::any_of(broken.begin(), broken.end(), [&](const auto& b) { return b.first == k.invariant; });
            }
        std::printf("  %-22s (%c) %4u  %s\n", k.family.c_str(), k.invariant, seen, k.rule.c_str());
    }
    std::printf("campaign seed %llu: %zu cases, %u failing, %u more failing only known open defects\n",
                static_cast<unsigned long long>(options.seed), bases.size() + cases.size(), failures, known);
    // reportOnly prints everything but never fails the test.
    if (!options.reportOnly) {
        EXPECT_EQ(failures, 0u) << "failing cases, each with its recipe, above the table";
    }
}

}
