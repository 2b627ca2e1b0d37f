// Stored records: the descriptor interpreter, the descriptor tables and the normalisers.
#include "prefs/tests/shell_fixture.h"
#include "fileio/iffcv.h"
#include "prefs/records.h"

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using Iffcv = ShellFixture;

// The standard fixes the output of mt19937 for a given seed, so a failing record gets the same
// bytes on each run.
std::vector<UBYTE> pattern(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<UBYTE> v(n);
    for (auto &b : v) b = UBYTE(rng());
    return v;
}

// The path is native a, stored s, native b, stored s2. The two stored forms are compared because
// native bytes that no field covers are lost on the way: CellFormat has 188 native bytes but
// stores 186.
TEST_F(Iffcv, EveryRecordRoundTripsThroughItsDescriptor) {
    struct Case {
        const char *name;
        const IffcvDesc *d;
        // Both sizes are spelled out rather than taken from the descriptor, so a change to a
        // record's layout or its table fails here and has to be made on purpose.
        UWORD native, stored;
    } cases[] = {
        {"FontName", &iffcv_FontName, 144, 144},     {"TypePrefs", &iffcv_TypePrefs, 166, 166},
        {"ParPrefs", &iffcv_ParPrefs, 16, 16},       {"TabStop", &iffcv_TabStop, 8, 8},
        {"CellFormat", &iffcv_CellFormat, 188, 186}, {"SectionPrefs", &iffcv_SectionPrefs, 31, 31},
        {"NewStyle", &iffcv_NewStyle, 280, 278},     {"RTFFont", &iffcv_RTFFont, 192, 192},
        {"OldPrnt", &iffcv_OldPrnt, 176, 176},       {"OldPage", &iffcv_OldPage, 34, 34},
        {"DocPrefs", &iffcv_DocPrefs, 23, 23},       {"DispPrefs", &iffcv_DispPrefs, 30, 30},
        {"PrtPrefs", &iffcv_PrtPrefs, 174, 174},     {"PgePrefs", &iffcv_PgePrefs, 111, 111},
        {"SplPrefs", &iffcv_SplPrefs, 16, 16},       {"HyPrefs", &iffcv_HyPrefs, 5, 5},
        {"AsciiPrefs", &iffcv_AsciiPrefs, 8, 8},     {"StartPrefs", &iffcv_StartPrefs, 12, 12},
        {"SColPrefs", &iffcv_SColPrefs, 36, 36},     {"PalettePrefs", &iffcv_PalettePrefs, 96, 96},
        {"ColorPrefs", &iffcv_ColorPrefs, 320, 320}, {"PicPrefs", &iffcv_PicPrefs, 54, 54},
        {"LinePrefs", &iffcv_LinePrefs, 56, 54},     {"GarPrefs", &iffcv_GarPrefs, 54, 54},
        {"SectPrefs", &iffcv_SectPrefs, 287, 279},   {"IdxPrefs", &iffcv_IdxPrefs, 28, 28},
        {"TOCPrefs", &iffcv_TOCPrefs, 6, 6},         {"OutlinePrefs", &iffcv_OutlinePrefs, 28, 28},
        {"BibPrefs", &iffcv_BibPrefs, 6, 6},         {"TOIPrefs", &iffcv_TOIPrefs, 4, 4},
        {"ENOPrefs", &iffcv_ENOPrefs, 8, 8},         {"TBlkPrefs", &iffcv_TBlkPrefs, 264, 260},
        {"HFPrefs", &iffcv_HFPrefs, 498, 497},       {"PNPrefs", &iffcv_PNPrefs, 190, 189},
        {"GrammarPrefs", &iffcv_GrammarPrefs, 542, 542}, {"StoryPrefs", &iffcv_StoryPrefs, 252, 248},
        {"TablePrefs", &iffcv_TablePrefs, 1140, 1126}, {"FTPSPrefs", &iffcv_FTPSPrefs, 578, 578},
        {"DocSavePrefs", &iffcv_DocSavePrefs, 24, 24},
    };
    struct Hook hook;
    iffcv_InitMemHook(&hook);
    for (auto &c : cases) {
        // These stop the test at once, since the native size given here also sizes the buffers
        // that the descriptor is run over below.
        ASSERT_EQ(c.d->size, c.native) << c.name;
        ASSERT_EQ(c.d->stored, c.stored) << c.name;
        auto a = pattern(c.native, c.native);
        // 2048 bytes leave room for the largest stored record, TablePrefs with 1126. b starts as
        // zeros, so bytes the read leaves alone have a known value.
        std::vector<UBYTE> s(2048), s2(2048), b(c.native, 0);
        EXPECT_EQ(iffcv_WriteStruct(&hook, s.data(), a.data(), c.d, LONG(s.size())), c.stored) << c.name;
        EXPECT_NE(iffcv_ReadStruct(&hook, b.data(), s.data(), c.d, c.stored), 0) << c.name;
        EXPECT_EQ(iffcv_WriteStruct(&hook, s2.data(), b.data(), c.d, LONG(s2.size())), c.stored) << c.name;
        EXPECT_EQ(std::memcmp(s.data(), s2.data(), c.stored), 0) << c.name;
        if (c.native == c.stored) {   // every byte is a field
            EXPECT_EQ(a, b) << c.name;
        }
        // too small an output buffer fails rather than writing past it
        EXPECT_EQ(iffcv_WriteStruct(&hook, s.data(), a.data(), c.d, c.stored - 1), 0) << c.name;
    }
}

TEST_F(Iffcv, BigEndianAndUnalignedSections) {
    SectPrefs sp{};
    for (int i = 0; i < 9; i++) {
        // The high byte tells the field and the low byte the section, so a value that lands in the
        // wrong place or byte order is recognised. In section 3 se_FirstPage is 0x1203, stored as
        // 0x12 at e[16] and 0x03 at e[17].
        sp.sp_Sect[i].se_Top = WORD(0x0100 + i);
        sp.sp_Sect[i].se_FirstPage = WORD(0x1200 + i);
        sp.sp_Sect[i].se_PageText = UBYTE(i);
        sp.sp_Sect[i].se_FirstPageMode = WORD(0x3400 + i);
        std::snprintf(sp.sp_Sect[i].se_Prefix, 9, "P%d", i);
    }
    UBYTE s[279];
    ASSERT_EQ(iffcv_WriteStruct(nullptr, s, &sp, &iffcv_SectPrefs, sizeof s), 279);
    for (int i = 0; i < 9; i++) {
        // A stored section takes 31 bytes and nine of them make the 279. As 31 is odd, section 1
        // starts at byte 31 and section 2 at 62, so every second section has its words on odd
        // addresses in the stream.
        const UBYTE *e = s + 31 * i;
        EXPECT_EQ(e[0], 0x01);
        EXPECT_EQ(e[1], i);
        EXPECT_EQ(e[16], 0x12);
        EXPECT_EQ(e[18], i);
        EXPECT_EQ(e[20], 0x34);
        EXPECT_EQ(e[22], 'P');
    }
    SectPrefs back{};
    ASSERT_NE(iffcv_ReadStruct(nullptr, &back, s, &iffcv_SectPrefs, sizeof s), 0);
    EXPECT_EQ(std::memcmp(&back, &sp, 279), 0);

    ULONG l = 0x11223344;
    UBYTE out[36] = {0};
    SColPrefs sc{};
    sc.sc_Pen[0] = l;
    iffcv_WriteStruct(nullptr, out, &sc, &iffcv_SColPrefs, sizeof out);
    // The first pen follows the four bytes of sc_Reserved. Its highest byte, 0x11, is stored first
    // at 4 and its lowest, 0x44, last at 7.
    EXPECT_EQ(out[4], 0x11);
    EXPECT_EQ(out[7], 0x44);
}

TEST_F(Iffcv, SkipWritesZerosAndReadsOver) {
    // A word from native offset 0, 32 filler bytes with no native counterpart, then a byte from
    // native offset 2. That makes 2 + 32 + 1 = 35 stored bytes against 3 native ones.
    static const IffcvElem e[] = {{IFFCV_U16, 0, 1, nullptr}, {IFFCV_SKIP, 0, 32, nullptr},
                                  {IFFCV_BYTE, 2, 1, nullptr}, {IFFCV_END, 0, 0, nullptr}};
    static const IffcvDesc d = {3, 35, e};
    UBYTE native[3] = {0x34, 0x12, 0x56};
    UBYTE s[35];
    // Filled with a non-zero value first, so the zeros found below must have been written by the
    // skip element.
    std::memset(s, 0xAA, sizeof s);
    ASSERT_EQ(iffcv_WriteStruct(nullptr, s, native, &d, sizeof s), 35);
    for (int i = 2; i < 34; i++) EXPECT_EQ(s[i], 0) << i;
    // The filler is made non-zero before reading back. If the reader failed to step over it, the
    // last byte would come out as 0x77 instead of 0x56.
    std::memset(s + 2, 0x77, 32);
    UBYTE back[3] = {0};
    iffcv_ReadStruct(nullptr, back, s, &d, sizeof s);
    EXPECT_EQ(std::memcmp(back, native, 3), 0);
}

TEST_F(Iffcv, ShortChunksConvertOnlyWholeFields) {
    // QVSC of 20 bytes: five words, the other four keep their values
    SColPrefs sc;
    // 0xEE marks what the conversion has not touched; the same fill is used for each record below.
    std::memset(&sc, 0xEE, sizeof sc);
    std::vector<UBYTE> data(20);
    for (int i = 0; i < 20; i++) data[i] = UBYTE(i);
    struct CollectionItem item = {nullptr, 20, data.data()};
    iffcv_ConvertChunk(nullptr, MAKE_ID('Q', 'V', 'S', 'C'), &item, &sc, 36);
    // Bytes 0 to 3 go to sc_Reserved and bytes 4 to 19 to four pens, so sc_Pen[3] is made of bytes
    // 16 to 19, 0x10 to 0x13. sc_More lies behind the end of the chunk.
    EXPECT_V(sc.sc_Reserved, 0x00010203u);
    EXPECT_V(sc.sc_Pen[3], 0x10111213u);
    EXPECT_V(sc.sc_More[0], 0xEE);

    HyPrefs hy;
    std::memset(&hy, 0xEE, sizeof hy);
    // A full record: two big-endian words, 1 and 2, and a single byte 3.
    UBYTE h[5] = {0, 1, 0, 2, 3};
    item = {nullptr, 5, h};
    iffcv_ConvertChunk(nullptr, MAKE_ID('H', 'Y', 'P', 'H'), &item, &hy, 5);
    EXPECT_V(hy.hy_On, 1);
    EXPECT_V(hy.hy_Memory, 2);
    EXPECT_V(hy.hy_Method, 3);

    TOCPrefs toc;
    std::memset(&toc, 0xEE, sizeof toc);
    // Four of the six stored bytes: the flags are complete, and the page number field behind them
    // gets no data.
    UBYTE t[4] = {0, 0, 0, 0x21};
    item = {nullptr, 4, t};
    iffcv_ConvertChunk(nullptr, MAKE_ID('T', 'O', 'C', 'P'), &item, &toc, 6);
    EXPECT_V(toc.tc_Flags, 0x21u);
    EXPECT_V(toc.tc_PageNumFrom, 0xEE);

    // a descriptor record cut inside its nested records: nothing is read past the chunk
    StoryPrefs st;
    std::memset(&st, 0xEE, sizeof st);
    std::vector<UBYTE> cut(30, 0);   // two line/fill specs and 6 bytes of the font name
    cut[29] = 'x';
    item = {nullptr, LONG(cut.size()), cut.data()};
    iffcv_ConvertChunk(nullptr, MAKE_ID('S', 'Y', 'D', 'A'), &item, &st, 252);
    EXPECT_V(st.sy_Fill.lf_Colour, 0);
    // The name's first byte is present in the chunk as 0, so 0xEE here shows that the field was
    // left out as a whole and not copied in part.
    EXPECT_V(UBYTE(st.sy_Text.cf_Type.tp_Font.fn_Name[0]), 0xEE);   // the 46-byte name is not whole
    EXPECT_V(st.sy_TextFlow, WORD(0xEEEE));
}

TEST_F(Iffcv, NestedTextSpecIs186Bytes) {
    CellFormat c;
    std::memset(&c, 0, sizeof c);
    // 15 characters, a null and four more bytes. They come out unchanged below, so the interpreter
    // copies a text field at full length and does not stop at the null; cleaning up is left to the
    // normalisers.
    std::memcpy(c.cf_Type.tp_Font.fn_Name, "Vera Serif.font\0junk", 20);
    c.cf_Type.tp_Font.fn_ID = 0x0102;
    c.cf_Para.pp_HotZone = 180;
    c.cf_Long = 0xA1B2C3D4;
    UBYTE s[200];
    ASSERT_EQ(iffcv_WriteStruct(nullptr, s, &c, &iffcv_CellFormat, sizeof s), 186);
    EXPECT_EQ(std::memcmp(s, "Vera Serif.font\0junk", 20), 0);
    // The stored offsets add up as 46 bytes of name with the id behind it, 166 for the whole type
    // part, 16 for the paragraph part and 4 for cf_Long, together 186. The hot zone of 180 fits
    // the low byte of its word, so its high byte is 0.
    EXPECT_EQ(s[46], 0x01);
    EXPECT_EQ(s[166 + 12], 0);
    EXPECT_EQ(s[166 + 13], 180);
    EXPECT_EQ(s[182], 0xA1);
    EXPECT_EQ(s[185], 0xD4);
}

TEST_F(Iffcv, MemoryStreamEndsAtItsEnd) {
    struct Hook hook;
    iffcv_InitMemHook(&hook);
    UBYTE buf[2] = {7, 8};
    // The current position and the end, one past the last byte. The hook moves the position
    // itself, so consecutive reads give 7 and then 8.
    IffcvCursor c = {buf, buf + 2};
    IffcvMemMsg rd = {IFFCV_CMD_READ, 0};
    EXPECT_EQ(CallHookPkt(&hook, &c, &rd), 7u);
    EXPECT_EQ(CallHookPkt(&hook, &c, &rd), 8u);
    // Reading at the end gives 0, which a caller cannot tell from a stored zero byte.
    EXPECT_EQ(CallHookPkt(&hook, &c, &rd), 0u);
    IffcvMemMsg adv = {IFFCV_CMD_ADVANCE, 100};
    c.cur = buf;
    CallHookPkt(&hook, &c, &adv);
    // An advance of 100 stops at the end instead of leaving the buffer.
    EXPECT_EQ(c.cur, buf + 2);
    c.cur = buf;
    IffcvMemMsg wr = {IFFCV_CMD_WRITE, 0x1FF};
    EXPECT_EQ(CallHookPkt(&hook, &c, &wr), 1u);
    // Only the low byte of 0x1FF is stored; the 1 returned is the number of bytes written.
    EXPECT_EQ(buf[0], 0xFF);
}

TEST_F(Iffcv, NormalisersCleanTextFields) {
    StoryPrefs st;
    std::memset(&st, 'A', sizeof st);
    unpack_StoryPrefs(&st, sizeof st);
    // The record is filled without a single null, so the terminator behind the 33 characters comes
    // from the normaliser.
    EXPECT_EQ(std::strlen(st.sy_Name), 33u);

    LinePrefs lp;
    std::memset(&lp, 'z', sizeof lp);
    std::memcpy(reinterpret_cast<UBYTE *>(&lp) + 20, "Hair\0garbage", 12);
    unpack_LinePrefs(&lp, sizeof lp);
    const UBYTE *p = reinterpret_cast<const UBYTE *>(&lp);
    EXPECT_EQ(std::memcmp(p + 20, "Hair", 4), 0);
    // Everything behind the null is cleared up to the end of the 54 stored bytes, so leftovers
    // such as "garbage" do not reach a file.
    for (int i = 24; i < 54; i++) EXPECT_EQ(p[i], 0) << i;
    EXPECT_EQ(p[54], 'z');   // not a field of the stored form

    // only the first n bytes are touched
    HFPrefs hf;
    std::memset(&hf, 'q', sizeof hf);
    std::memcpy(hf.hf_Header.hf_Text, "ab\0cd", 5);
    std::memcpy(hf.hf_Footer.hf_Text, "ef\0gh", 5);
    // With 300 bytes the header text is inside the range and the footer text beyond it. The
    // header's 'd' behind the null is cleared, while the footer's 'h' stays.
    unpack_HFPrefs(&hf, 300);
    EXPECT_EQ(hf.hf_Header.hf_Text[4], 0);
    EXPECT_EQ(hf.hf_Footer.hf_Text[4], 'h');

    NewStyle ns{};
    // The key's value is seen only through the debug log, which prints it in hexadecimal.
    ns.ns_FKey = 0x15;
    unpack_NewStyle(&ns, sizeof ns);
    EXPECT_TRUE(Debug().Contains("[Scribora] unpack_NewStyle() key: 0x15"));
    EXPECT_TRUE(Debug().Contains("unpack_NewStyle("));
}

} // namespace
