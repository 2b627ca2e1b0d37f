// keymap: raw keys to text and back with the "usa" map.
#include "plat/keymap.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Keymap : public rt_test::SysrootFixture {
protected:

    static InputEvent Key(UWORD code, UWORD qual = 0, UBYTE prevCode = 0, UBYTE prevQual = 0) {
        InputEvent ev{};
        ev.ie_Class = IECLASS_RAWKEY;
        ev.ie_Code = code;
        ev.ie_Qualifier = qual;
        ev.ie_Prev1DownCode = prevCode;
        ev.ie_Prev1DownQual = prevQual;
        return ev;
    }
    static std::string Map(const InputEvent &ev) {
        char buf[16];
        LONG n = MapRawKey(&ev, buf, sizeof buf, nullptr);
        return n < 0 ? "<err>" : std::string(buf, n);
    }
    // Types s through MapANSI and maps every keystroke back, carrying the previous key as intuition does.
    static std::string RoundTrip(const std::string &s) {
        std::vector<char> pairs(s.size() * 4 + 2);
        LONG n = MapANSI(s.data(), static_cast<LONG>(s.size()), pairs.data(), static_cast<LONG>(pairs.size()), nullptr);
        if (n < 0) return "<" + std::to_string(n) + ">";
        std::string out;
        UBYTE prevCode = 0, prevQual = 0;
        for (LONG i = 0; i < n; ++i) {
            const UBYTE code = static_cast<UBYTE>(pairs[i * 2]), qual = static_cast<UBYTE>(pairs[i * 2 + 1]);
            out += Map(Key(code, qual, prevCode, prevQual));
            prevCode = code;
            prevQual = qual;
        }
        return out;
    }
};

TEST_F(Keymap, HelloFromUsRawCodes) {
    // H e l l o with Shift on the capital; releases and the Shift key itself give nothing
    const struct { UWORD code, qual; } keys[] = {{0x25, IEQUALIFIER_LSHIFT}, {0x12, 0}, {0x28, 0}, {0x28, 0}, {0x18, 0}};
    std::string text;
    EXPECT_EQ(Map(Key(RAWKEY_LSHIFT, IEQUALIFIER_LSHIFT)), "");
    for (auto k : keys) {
        text += Map(Key(k.code, k.qual));
        EXPECT_EQ(Map(Key(k.code | IECODE_UP_PREFIX, k.qual)), "");
    }
    EXPECT_EQ(Map(Key(RAWKEY_LSHIFT | IECODE_UP_PREFIX)), "");
    EXPECT_EQ(text, "Hello");
}

TEST_F(Keymap, KeysOfTheProgram) {
    const struct { UWORD code, qual; const char *want; } table[] = {
        {0x40, 0, " "},        {0x41, 0, "\x08"},     {0x42, 0, "\t"},       {0x44, 0, "\r"},
        {0x43, IEQUALIFIER_NUMERICPAD, "\r"},          {0x45, 0, "\x1B"},     {0x46, 0, "\x7F"},
        {0x38, 0, ","},        {0x3C, IEQUALIFIER_NUMERICPAD, "."},            {0x4C, 0, "\x9B" "A"},
        {0x4F, IEQUALIFIER_LSHIFT, "\x9B" " A"},       {0x50, 0, "\x9B" "0~"}, {0x59, 0, "\x9B" "9~"},
        {0x5F, 0, "\x9B" "?~"}, {0x20, IEQUALIFIER_CAPSLOCK, "A"},             {0x01, IEQUALIFIER_CAPSLOCK, "1"},
        {0x20, IEQUALIFIER_CONTROL, "\x01"},           {0x21, IEQUALIFIER_LALT, "\xDF"},
        {0x02, IEQUALIFIER_RSHIFT, "@"},               {0x2B, 0, ""},          {0x63, IEQUALIFIER_CONTROL, ""},
    };
    for (const auto &t : table) EXPECT_EQ(Map(Key(t.code, t.qual)), t.want) << "raw 0x" << std::hex << t.code;
}

TEST_F(Keymap, DeadKeysCompose) {
    EXPECT_EQ(Map(Key(0x23, IEQUALIFIER_LALT)), "");                               // Alt+F waits
    EXPECT_EQ(Map(Key(0x12, IEQUALIFIER_LSHIFT, 0x23, IEQUALIFIER_LALT)), "\xC9");  // É
    EXPECT_EQ(Map(Key(0x36, 0, 0x26, IEQUALIFIER_RALT)), "\xF1");                   // ñ
    EXPECT_EQ(Map(Key(0x40, 0, 0x27, IEQUALIFIER_LALT)), "\xA8");                   // the accent alone
    EXPECT_EQ(Map(Key(0x11, 0, 0x23, IEQUALIFIER_LALT)), "w");                      // nothing to compose
    EXPECT_EQ(Map(Key(0x12, 0, 0x23, 0)), "e");                                     // F without Alt is no dead key
}

TEST_F(Keymap, MapAnsiTypesEveryLatin1Character) {
    std::string all;
    for (int c = 0x20; c <= 0x7E; ++c) all += static_cast<char>(c);
    for (int c = 0xA0; c <= 0xFF; ++c) all += static_cast<char>(c);
    EXPECT_EQ(RoundTrip(all), all);
    EXPECT_EQ(RoundTrip("\t\x08\x1B"), "\t\x08\x1B");
    EXPECT_EQ(RoundTrip("Hello\n"), "Hello\r");   // newline is typed with Return
}

TEST_F(Keymap, MapAnsiPairs) {
    char buf[16];
    ASSERT_EQ(MapANSI("Ha", 2, buf, sizeof buf, nullptr), 2);
    EXPECT_EQ(buf[0], 0x25);
    EXPECT_EQ(buf[1], IEQUALIFIER_LSHIFT);
    EXPECT_EQ(buf[2], 0x20);
    EXPECT_EQ(buf[3], 0);
    ASSERT_EQ(MapANSI("\xE9", 1, buf, sizeof buf, nullptr), 2);   // é = Alt+F, then E
    EXPECT_EQ(buf[0], 0x23);
    EXPECT_EQ(buf[1], IEQUALIFIER_LALT);
    EXPECT_EQ(buf[2], 0x12);
    EXPECT_EQ(MapANSI("\x85", 1, buf, sizeof buf, nullptr), -2);   // no key types it
}

TEST_F(Keymap, OpensByName) {
    struct Library *km = OpenLibrary(KEYMAPNAME, 45);
    ASSERT_NE(km, nullptr);
    EXPECT_EQ(km->lib_Version, 45);
    CloseLibrary(km);
    EXPECT_EQ(rt_FindKeyMap("usa"), AskKeyMapDefault());
    EXPECT_EQ(rt_FindKeyMap("xx"), nullptr);
}

TEST_F(Keymap, BufferTooSmall) {
    char buf[4];
    InputEvent f1 = Key(0x50);
    EXPECT_EQ(MapRawKey(&f1, buf, 1, nullptr), -1);
    EXPECT_EQ(MapRawKey(&f1, buf, 3, nullptr), 3);
    InputEvent a = Key(0x20);
    EXPECT_EQ(MapRawKey(&a, buf, 0, nullptr), -1);
    EXPECT_EQ(MapANSI("ab", 2, buf, 3, nullptr), -1);
    EXPECT_EQ(MapANSI("\xE9", 1, buf, 2, nullptr), -1);   // the dead key fits, the base key does not
}

// A key with an Amiga key held is never text, whatever else is held; Control and the function keys belong
// to the window, and so do the PC keys and the wheel; the qualifier keys alone are nothing typed.
TEST(KeyKind, DecidesWhatIsText) {
    const struct {
        UWORD code, qual;
        LONG kind;
    } rows[] = {
        {0x10, 0, KEYKIND_TEXT},                                            // q
        {0x10 | IECODE_UP_PREFIX, 0, KEYKIND_TEXT},
        {0x40, IEQUALIFIER_LSHIFT, KEYKIND_TEXT},                           // Space
        {0x4F, IEQUALIFIER_LSHIFT | IEQUALIFIER_LALT, KEYKIND_TEXT},       // cursor left
        {0x31, IEQUALIFIER_RCOMMAND, KEYKIND_COMMAND},                      // z
        {0x33, IEQUALIFIER_LCOMMAND | IEQUALIFIER_LSHIFT, KEYKIND_COMMAND},
        {0x33, IEQUALIFIER_RCOMMAND | IEQUALIFIER_CONTROL, KEYKIND_COMMAND},
        {0x41, IEQUALIFIER_RCOMMAND, KEYKIND_COMMAND},                      // Backspace
        {0x50, IEQUALIFIER_LCOMMAND, KEYKIND_COMMAND},
        {RAWKEY_RAMIGA, IEQUALIFIER_RCOMMAND, KEYKIND_COMMAND},
        {RAWKEY_LAMIGA | IECODE_UP_PREFIX, 0, KEYKIND_COMMAND},
        {0x5E, IEQUALIFIER_CONTROL | IEQUALIFIER_NUMERICPAD, KEYKIND_CONTROL},
        {RAWKEY_CONTROL | IECODE_UP_PREFIX, 0, KEYKIND_CONTROL},
        {0x50, 0, KEYKIND_FUNCTION},
        {0x59, IEQUALIFIER_LSHIFT, KEYKIND_FUNCTION},
        {0x5F, 0, KEYKIND_FUNCTION},                                        // Help
        {RAWKEY_LSHIFT, IEQUALIFIER_LSHIFT, KEYKIND_QUALIFIER},
        {RAWKEY_RALT | IECODE_UP_PREFIX, 0, KEYKIND_QUALIFIER},
        {RAWKEY_CAPSLOCK, IEQUALIFIER_CAPSLOCK, KEYKIND_QUALIFIER},
        // the PC keys and the wheel move the view or the caret, with Control too; an Amiga key still commands
        {RAWKEY_PAGEUP, 0, KEYKIND_VIEW},
        {RAWKEY_PAGEDOWN | IECODE_UP_PREFIX, IEQUALIFIER_LSHIFT, KEYKIND_VIEW},
        {RAWKEY_HOME, IEQUALIFIER_CONTROL, KEYKIND_VIEW},
        {RAWKEY_END, IEQUALIFIER_LSHIFT, KEYKIND_VIEW},
        {NM_WHEEL_UP, 0, KEYKIND_VIEW},
        {NM_WHEEL_DOWN, IEQUALIFIER_CONTROL, KEYKIND_VIEW},
        {RAWKEY_HOME, IEQUALIFIER_LCOMMAND, KEYKIND_COMMAND},
    };
    for (const auto &r : rows) EXPECT_EQ(rt_KeyKind(r.code, r.qual), r.kind) << std::hex << r.code << " " << r.qual;
}

} // namespace
