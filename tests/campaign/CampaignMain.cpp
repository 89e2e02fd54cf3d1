// velmora_campaign [--family NAME]... [--ci] [--sound] [--seed N|random] [--cases N] [--case N] [--jobs N] [--keep] [--report-only]
// Each option sets its VELMORA_CAMPAIGN_* variable, read by the run itself.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

int main(int argc, char** argv)
{
    // Options that take a value; --family is gathered into families rather than set directly.
    static const std::map<std::string, std::string> variables = {
        {"--family", "VELMORA_CAMPAIGN_FAMILIES"}, {"--seed", "VELMORA_CAMPAIGN_SEED"},
        {"--cases", "VELMORA_CAMPAIGN_CASES"},     {"--case", "VELMORA_CAMPAIGN_CASE"},
        {"--jobs", "VELMORA_CAMPAIGN_JOBS"}};
    std::string families;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--ci") {
            // Each family option adds ",name", and the leading comma is cut at the end: --ci
            // --family fat32 gives "ci,fat32".
            families += ",ci";
        } else if (arg == "--sound") {
            families += ",sound";
        } else if (arg == "--keep") {
            setenv("VELMORA_CAMPAIGN_KEEP", "1", 1);
        } else if (arg == "--report-only") {
            setenv("VELMORA_CAMPAIGN_REPORT_ONLY", "1", 1);
        } else if (variables.count(arg) && i + 1 < argc) {
            if (arg == "--family")
                families += std::string(",") + argv[++i];
            else
                setenv(variables.at(arg).c_str(), argv[++i], 1);
        } else if (arg.rfind("--gtest", 0) != 0) {
            std::fprintf(stderr, "usage: velmora_campaign [--family NAME]... [--ci] [--sound] [--seed N|random] [--cases N] "
                                 "[--case N] [--jobs N] [--keep] [--report-only]\n");
            return 2;
        }
    }
    // Overwrites any VELMORA_CAMPAIGN_FAMILIES already in the environment, but only when some
    // family option was given.
    if (!families.empty())
        setenv("VELMORA_CAMPAIGN_FAMILIES", families.substr(1).c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
