// Every file of the fuzz target's seed corpus, run through the fuzz entry in the sanitizer build.
#include "fuzz_entry.h"

#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

class ReadArgsCorpus : public rt_test::SysrootFixture {};

TEST_F(ReadArgsCorpus, EverySeedRunsClean) {
    size_t seeds = 0;
    for (const auto &entry : std::filesystem::directory_iterator(READARGS_CORPUS)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        SCOPED_TRACE(entry.path().filename().string());
        EXPECT_EQ(rt_FuzzReadArgs(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size()), 0);
        ++seeds;
    }
    EXPECT_GT(seeds, 0u);
}
