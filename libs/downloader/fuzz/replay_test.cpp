// The fuzz target's entry in the sanitizer build: its seeds, every prefix of them, and any crash fixture.
#include <dirent.h>

#include <string>

#include "fuzz_entry.h"
#include "helpers.h"

namespace dl_test {
namespace {

class FuzzReplay : public Downloader {};

TEST_F(FuzzReplay, SeedsTheirPrefixesAndCrashFixturesRunClean) {
    const auto seeds = dl_FuzzSeeds();
    ASSERT_FALSE(seeds.empty());
    for (const auto &seed : seeds) {
        for (size_t n = 1; n <= seed.size(); ++n) dl_FuzzOwnFont(seed.data(), n);   // cut at every byte
        auto bent = seed;   // every glyph offset pointing near the end of the image
        WORD count = dl_Word(bent.data() + DL_OFF_COUNT);
        for (WORD i = 0; i < count; ++i) set32(bent, DL_OFF_CODES + 2 * size_t(count) + 4 * size_t(i), uint32_t(bent.size() - 1 - i));
        dl_FuzzOwnFont(bent.data(), bent.size());
    }
    if (DIR *d = opendir(DL_FUZZ_CRASHES)) {
        while (struct dirent *e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            std::string bytes = ReadFile(std::string(DL_FUZZ_CRASHES) + "/" + e->d_name);
            dl_FuzzOwnFont(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
        }
        closedir(d);
    }
}

} // namespace
} // namespace dl_test
