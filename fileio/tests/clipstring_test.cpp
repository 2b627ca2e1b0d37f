// A string on the clipboard: clipboard unit 0 holds FORM FTXT with one CHRS of the string's bytes.
#include "fileio/clipboard.h"

#include "testkit/fixture.h"
#include "plat/dos.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ClipString : public rt_test::SysrootFixture {
protected:
    // Reads the clip back as raw bytes in pieces of up to 256 until Read gives 0 or less. A failed
    // Open gives an empty string, which matches no case, since each expected clip begins with
    // FORM.
    static std::string Clip() {
        std::string out;
        BPTR f = Open(reinterpret_cast<CONST_STRPTR>("CLIPS:0"), MODE_OLDFILE);
        if (!f) return out;
        char buf[256];
        LONG n;
        while ((n = Read(f, buf, sizeof buf)) > 0) out.append(buf, size_t(n));
        Close(f);
        return out;
    }
    static std::string Be32(ULONG v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    }
};

TEST_F(ClipString, OneChrsChunkAndNothingElse) {
    struct Case {
        const char *text;
        std::string chunk;   // CHRS with its pad byte
    } cases[] = {
        {"1200", std::string("CHRS") + Be32(4) + "1200"},
        {"???", std::string("CHRS") + Be32(3) + "???" + std::string(1, '\0')},
        {"", std::string("CHRS") + Be32(0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_FALSE(ftxt_CopyToClip(nullptr, reinterpret_cast<CONST_STRPTR>(c.text)));
        EXPECT_EQ(Clip(), "FORM" + Be32(ULONG(4 + c.chunk.size())) + "FTXT" + c.chunk);
    }
}

} // namespace
