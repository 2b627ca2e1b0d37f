// Replays the seeds and crash fixtures of the preferences reader's fuzz target under the sanitizers.
// SB_WRITE_PREFS_SEEDS=<dir> makes the seed case write the corpus from the program's own writer first.
#include "prefs/tests/shell_fixture.h"
#include "prefs/tests/testutil.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>

// Runs the fuzz entry point once over each file in the seed directory and its sibling crashes
// directory and ignores the result, so a bad input shows as a crash or sanitizer report.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

using FuzzReplay = ShellFixture;
namespace fs = std::filesystem;

void writeSeeds(const std::string &dir) {
    using namespace prf_test;
    fs::create_directories(dir);
    auto save = [&](const char *name, const Bytes &b) {
        std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), b.size());
    };
    Area a;
    prf_PresetPrefs(a.a);
    save("defaults", Write(a.a));
    save("styles", Write(a.a, PRF_FLAG_STYLES));
    save("empty", Form({}));
    // 34 and 176 bytes are the stored sizes of the OldPage and OldPrnt descriptors.
    Bytes page(34, 0);
    page[1] = 2;
    save("older", Form({{"PAGE", page}, {"PRNT", Bytes(176, 1)}, {"DISP", Bytes(22, 2)}, {"SPEL", Bytes(8, 0)}}));
}

TEST_F(FuzzReplay, SeedsAndCrashes) {
    // Written before the loop, so new seeds are replayed in the same run if the variable names the
    // built-in seed directory.
    if (const char *dir = std::getenv("SB_WRITE_PREFS_SEEDS")) writeSeeds(dir);
    size_t n = 0;
    for (const char *dir : {PREFS_FUZZ_SEEDS, PREFS_FUZZ_SEEDS "/../crashes"}) {
        // directory_iterator throws on a missing directory, so an absent one is skipped.
        if (!fs::is_directory(dir)) continue;
        for (auto &e : fs::directory_iterator(dir)) {
            std::ifstream in(e.path(), std::ios::binary);
            std::vector<uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            SCOPED_TRACE(e.path().string());
            LLVMFuzzerTestOneInput(b.data(), b.size());
            n++;
        }
    }
    // Without a minimum the case would pass with nothing replayed; writeSeeds alone makes four
    // files.
    EXPECT_GE(n, 4u);
}

} // namespace
