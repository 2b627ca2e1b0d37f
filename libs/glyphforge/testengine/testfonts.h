// Font files for tests: a ".font"/".otag" pair written into a host directory (a test's sysroot), either a
// square font of the test engine or any item list, damaged ones included.
//
//     gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square");        // SYS:TestFonts/Square.font
#pragma once

#include "testengine/testengine.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace gf_test {

// Items of an .otag: direct values, or texts/data placed behind the items (indirect tags).
class OTagBuilder {
public:
    OTagBuilder &Add(uint32_t tag, uint32_t value) {
        items_.push_back({tag, value, -1});
        return *this;
    }
    OTagBuilder &AddText(uint32_t tag, const std::string &text) {   // stored with its terminating zero
        data_.push_back(std::vector<uint8_t>(text.begin(), text.end()));
        data_.back().push_back(0);
        items_.push_back({tag, 0, int(data_.size() - 1)});
        return *this;
    }
    // The file: OT_FileIdent = the file size first (unless identDelta moves it), the items, TAG_DONE, the data.
    std::vector<uint8_t> Bytes(int32_t identDelta = 0) const {
        const uint32_t itemBytes = uint32_t(items_.size() + 2) * 8;
        std::vector<uint32_t> offsets;
        uint32_t size = itemBytes;
        for (const auto &d : data_) {
            offsets.push_back(size);
            size += uint32_t(d.size());
        }
        std::vector<uint8_t> out;
        auto be = [&](uint32_t v) {
            for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
        };
        be(OT_FileIdent);
        be(uint32_t(int64_t(size) + identDelta));
        for (const auto &it : items_) {
            be(it.tag);
            be(it.data >= 0 ? offsets[size_t(it.data)] : it.value);
        }
        be(TAG_DONE);
        be(0);
        for (const auto &d : data_) out.insert(out.end(), d.begin(), d.end());
        return out;
    }

private:
    struct Item {
        uint32_t tag, value;
        int data;
    };
    std::vector<Item> items_;
    std::vector<std::vector<uint8_t>> data_;
};

inline void WriteFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
}

// name.font (the outline identifier) and name.otag with the given bytes.
inline void WriteFontFiles(const std::string &dir, const std::string &name, const std::vector<uint8_t> &otag,
                           uint16_t fontId = OFID_OUTLINE) {
    WriteFile(dir + "/" + name + ".font", {uint8_t(fontId >> 8), uint8_t(fontId), 0, 0});
    WriteFile(dir + "/" + name + ".otag", otag);
}

inline OTagBuilder SquareFontTags(uint32_t advance = GF_TE_DEFAULT_ADVANCE, uint32_t coverage = 255,
                                  int missingCode = -1) {
    OTagBuilder b;
    b.AddText(OT_Engine, GF_TESTENGINE_OTAG).Add(GF_TE_ADVANCE, advance).Add(GF_TE_COVERAGE, coverage);
    if (missingCode >= 0) b.Add(GF_TE_MISSING, uint32_t(missingCode + 1));
    return b;
}

// A font of the test engine: every character a square of the em, every advance the same.
inline void WriteSquareFont(const std::string &dir, const std::string &name,
                            uint32_t advance = GF_TE_DEFAULT_ADVANCE, uint32_t coverage = 255, int missingCode = -1) {
    WriteFontFiles(dir, name, SquareFontTags(advance, coverage, missingCode).Bytes());
}

} // namespace gf_test
