// The random pointer input of ptrseq.h on fixed seeds, and every saved sequence that once failed.
#include "objects_fixture.h"

#include "../fuzz/ptrseq.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace dob_test {
namespace {

// Drives a ptr_seq::World with byte strings, either generated from fixed seeds or read from saved
// files, and expects each run to report nothing. A report is compared as text, so a failure shows
// its message with the seed or file name. The classes are made before each test and freed while
// the base fixture still stands.
class PointerSequences : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        ASSERT_EQ(gob_app_MakeClasses(), 1);
    }
    void TearDown() override {
        gob_app_FreeClasses();
        ObjectsFixture::TearDown();
    }
    static std::string Run(const std::vector<uint8_t> &bytes) {
        // A new world for each call keeps one sequence's leftovers from changing the next result.
        ptr_seq::World world;
        EXPECT_TRUE(world.ok());
        ptr_seq::Bytes b{bytes.data(), bytes.size()};
        return world.Run(b, ptr_seq::kSteps);
    }
};

TEST_F(PointerSequences, SeededSequencesKeepEveryCheck) {
    for (const unsigned seed : {1u, 7u, 42u, 2026u}) {
        std::mt19937 gen(seed);
        std::vector<uint8_t> bytes(4000);
        for (uint8_t &v : bytes) v = uint8_t(gen());
        EXPECT_EQ(Run(bytes), "") << "seed " << seed;
    }
}

TEST_F(PointerSequences, SavedSequencesReplay) {
    // An empty directory passes; a missing one throws from the iterator's constructor.
    for (const auto &entry : std::filesystem::directory_iterator(SB_PTRSEQ_CRASHES)) {
        std::ifstream in(entry.path(), std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(Run(bytes), "") << entry.path().filename();
    }
}

} // namespace
} // namespace dob_test
