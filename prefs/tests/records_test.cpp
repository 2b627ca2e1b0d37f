// The default records: the values the program starts from, byte for byte where they are given.
#include "prefs/tests/shell_fixture.h"
#include "prefs/prefs.h"
#include "plat/intuition.h"

#include <cstring>
#include <vector>

namespace {

using Records = ShellFixture;

// Gives a record with the same value in every byte, so whatever a default function does not write
// can still be recognised: an untouched word reads 0xEEEE. T has to be a plain record, since its
// bytes are overwritten directly.
template <typename T> T filled(UBYTE b) {
    T t;
    std::memset(&t, b, sizeof t);
    return t;
}

TEST_F(Records, OffsetsTheFileFixUpsUse) {
    EXPECT_V(offsetof(DispPrefs, dsp_Zoom), 16u);
    EXPECT_V(offsetof(PrtPrefs, pr_Angle), 166u);
    EXPECT_V(offsetof(PgePrefs, pg_Prefix), 102u);
    EXPECT_V(offsetof(DocPrefs, dp_AutoSave), 20u);
    EXPECT_V(offsetof(TablePrefs, tp_Cells) + 188 * 4, 912u);
}

TEST_F(Records, SmallRecordsByteForByte) {
    // records whose every byte has a default, written over 0xEE so that none is missed
    struct Case {
        const char *name;
        std::vector<UBYTE> want;
        std::vector<UBYTE> got;
    };
    // Copies the whole record including padding. As vectors also compare by length, a record that
    // grows or shrinks fails too.
    auto bytes = [](const void *p, size_t n) {
        return std::vector<UBYTE>(static_cast<const UBYTE *>(p), static_cast<const UBYTE *>(p) + n);
    };
    auto par = filled<ParPrefs>(0xEE);
    prf_defParPrefs(&par);
    auto hy = filled<HyPrefs>(0xEE);
    prf_defHyPrefs(&hy);
    auto spl = filled<SplPrefs>(0xEE);
    prf_defSplPrefs(&spl);
    auto asc = filled<AsciiPrefs>(0xEE);
    prf_defAsciiPrefs(&asc);
    auto sav = filled<DocSavePrefs>(0xEE);
    prf_defDocSavePrefs(&sav);
    // The expected bytes are in little-endian memory order, unlike those in the file: 180, 0 at
    // offset 12 of ParPrefs is the word 180.
    Case cases[] = {
        {"ParPrefs", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 180, 0, 0, 0}, bytes(&par, sizeof par)},
        {"HyPrefs", {1, 0, 0, 0, 0}, bytes(&hy, sizeof hy)},
        {"SplPrefs", {0, 0, 0, 0, 0, 0, 0, 0, 'n', 'o', 'n', 'e', 0, 0, 0, 0}, bytes(&spl, sizeof spl)},
        {"AsciiPrefs", {1, 0, 0, 0, 1, 0, 0, 0}, bytes(&asc, sizeof asc)},
        {"DocSavePrefs", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 8, 0, 0, 0}, bytes(&sav, sizeof sav)},
    };
    for (auto &c : cases) EXPECT_V(c.got, c.want) << c.name;
}

// Some fields are deliberately not covered by the default functions. Those must still hold 0xEE
// afterwards, while their neighbours have their defaults; a function that cleared the record first
// would fail here.
TEST_F(Records, FieldsLeftUnchanged) {
    auto doc = filled<DocPrefs>(0xEE);
    prf_defDocPrefs(&doc);
    EXPECT_V(UWORD(doc.dp_Reserved[0]), 0xEEEE);
    EXPECT_V(doc.dp_Reserved[1], 0);
    EXPECT_V(doc.dp_TabInterval, 360);
    EXPECT_V(doc.dp_DateFormat, 2);
    EXPECT_V(doc.dp_Options, 0x11);
    EXPECT_V(doc.dp_Formatting, 2);
    EXPECT_V(doc.dp_AutoSave, 300);
    EXPECT_V(doc.dp_NoWarn, 0);

    auto disp = filled<DispPrefs>(0xEE);
    prf_defDispPrefs(&disp);
    const UBYTE *d = reinterpret_cast<const UBYTE *>(&disp);
    EXPECT_V(d[24], 0xEE);
    EXPECT_V(d[26], 0xEE);
    // The whole record in memory order: 72, 0 is a resolution of 72, the eight 0xFF bytes are four
    // words of -1, and the 0xEE bytes at 24 and 26 are the ones left alone.
    const UBYTE wantDisp[] = {0, 0, 72, 0, 72, 0, 2, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                              20, 2, 1, 0, 1, 1, 5, 1, 0xEE, 2, 0xEE, 2, 1, 1};
    EXPECT_V(std::memcmp(d, wantDisp, 30), 0);

    auto st = filled<StartPrefs>(0xEE);
    prf_defStartPrefs(&st);
    EXPECT_V(st.st_ScreenType, 3);
    EXPECT_V(st.st_Depth, 3);
    EXPECT_V(st.st_ModeFlags, 0u);
    EXPECT_V(st.st_ModeID, 0xEEEEEEEEu);

    auto pge = filled<PgePrefs>(0xEE);
    PrtPrefs prt{};
    // The null argument means there is no older page record to take values from. The printer
    // record is still needed, because the presets depend on its feed.
    prf_defPgePrefs(&pge, nullptr, &prt);
    EXPECT_V(pge.pg_NumberFormat, 0xEE);

    auto tp = filled<TypePrefs>(0xEE);
    prf_defTypePrefs(&tp);
    EXPECT_STREQ(tp.tp_Font.fn_Name, "Vera Sans.font");
    EXPECT_STREQ(tp.tp_Font.fn_Path, "FONTS:");
    EXPECT_V(tp.tp_Font.fn_ID, 0xEEEE);
    EXPECT_V(tp.tp_Size, 12);
    EXPECT_V(tp.tp_Leading, 14);
    EXPECT_V(tp.tp_Width, 100);
    EXPECT_V(tp.tp_Reserved[1], 0);
    EXPECT_TRUE(Debug().Contains("[Scribora] prf_defTypePrefs()"));
}

// Preset 4 gets 450 at top and bottom with feed 1, and 0 with feed 0. The margins in use are
// copied from it, since the printer kind starts as Other.
TEST_F(Records, PagePresetsFollowThePrinterFeed) {
    struct Case {
        UBYTE feed;
        MarginSet other;
    } cases[] = {{1, {450, 450, 180, 180}}, {0, {0, 0, 180, 180}}};
    for (auto &c : cases) {
        PrtPrefs prt{};
        prt.pr_Feed = c.feed;
        PgePrefs p{};
        prf_defPgePrefs(&p, nullptr, &prt);
        EXPECT_V(p.pg_Presets[4].ms_Top, c.other.ms_Top) << int(c.feed);
        EXPECT_V(p.pg_Presets[4].ms_Bottom, c.other.ms_Bottom);
        EXPECT_V(p.pg_Margins.ms_Top, c.other.ms_Top);   // printer kind Other, tall
        EXPECT_V(p.pg_PrinterKind, PRTKIND_OTHER);
        EXPECT_V(p.pg_Width, 6120);
        EXPECT_V(p.pg_Height, 7920);
        EXPECT_V(p.pg_FirstPage, 1);
    }
    PgePrefs p{};
    PrtPrefs prt{};
    prf_defPgePrefs(&p, nullptr, &prt);
    // wide presets are the tall ones turned
    EXPECT_V(p.pg_Presets[5].ms_Top, 180);
    EXPECT_V(p.pg_Presets[5].ms_Bottom, 180);
    // The printer record is all zero here, so the feed is 0 and preset 4 has 0 at top and bottom.
    // Preset 5 still has 450 at its sides, so it does not take over that 0.
    EXPECT_V(p.pg_Presets[5].ms_Left, 450);
    EXPECT_V(p.pg_Presets[5].ms_Right, 450);
    EXPECT_V(p.pg_Presets[6].ms_Left, 135);   // DeskJet: top 135 becomes left
    EXPECT_V(p.pg_Presets[6].ms_Right, 270);
}

// A4 takes its size from the paper kind, 5953 by 8419, and ignores the stored 1000 by 2000. A
// custom paper uses the stored size, and so does the unknown kind 99.
TEST_F(Records, OlderPageRecord) {
    UBYTE old[PRF_OLDPAGE_SIZE] = {0};
    // Stores the low byte first, because prf_defPgePrefs is given the record already in memory
    // order. The file tests build the same record high byte first.
    auto put = [&](int off, UWORD v) { old[off] = UBYTE(v); old[off + 1] = UBYTE(v >> 8); };
    struct Case { UWORD kind; WORD w, h; } cases[] = {{PAPER_A4, 5953, 8419}, {PAPER_CUSTOM, 1000, 2000}, {99, 1000, 2000}};
    for (auto &c : cases) {
        put(0, c.kind);
        put(2, 1000);
        put(4, 2000);
        put(6, 11); put(8, 12); put(10, 13); put(12, 14);
        old[26] = 1;
        put(32, 7);
        PgePrefs p{};
        PrtPrefs prt{};
        prf_defPgePrefs(&p, old, &prt);
        EXPECT_V(p.pg_Width, c.w) << c.kind;
        EXPECT_V(p.pg_Height, c.h) << c.kind;
        EXPECT_V(p.pg_Margins.ms_Top, 11);
        EXPECT_V(p.pg_Margins.ms_Right, 14);
        EXPECT_V(p.pg_Pages, 1);
        EXPECT_V(p.pg_FirstPage, 7);
    }
}

// The values come from the system's printer settings when there is no older record. The expected
// densities fit one less than the system's, but not below 3: 4 gives 3, 7 gives 6, and 1 gives 3.
TEST_F(Records, PrinterFromTheSystemSettings) {
    struct Case {
        UBYTE density;
        UWORD pitch;
        UBYTE wantDensity, wantPitch;
    } cases[] = {{1, PICA, 3, 0}, {2, ELITE, 3, 1}, {3, FINE, 3, 2}, {4, PICA, 3, 0}, {7, PICA, 6, 0}};
    for (auto &c : cases) {
        struct Preferences sys;
        // Reads the current settings first, so the fields this test does not set go back
        // unchanged.
        GetPrefs(&sys, sizeof sys);
        sys.PrintLeftMargin = 5;
        sys.PrintRightMargin = 75;
        sys.PaperLength = 66;
        sys.PaperType = SINGLE;
        // The parts of this value end up in two fields: the low bits 0x005 become the colour
        // correction 5, and 0x200 becomes dithering 1.
        sys.PrintFlags = 0x205;   // halftone dithering, red and blue correction
        sys.PrintDensity = c.density;
        sys.PrintThreshold = 8;
        sys.PrintShade = SHADE_GREYSCALE;
        sys.PrintPitch = c.pitch;
        sys.PrintSpacing = EIGHT_LPI;
        sys.PrintQuality = LETTER;
        sys.PrintAspect = ASPECT_VERT;
        SetPrefs(&sys, sizeof sys, FALSE);
        PrtPrefs p;
        std::memset(&p, 0xEE, sizeof p);
        prf_defPrtPrefs(&p, nullptr);
        EXPECT_V(p.pr_Density, c.wantDensity) << int(c.density);
        EXPECT_V(p.pr_Pitch, c.wantPitch) << c.pitch;
        // The system counts the threshold from 1 and the record from 0, so 8 becomes 7.
        EXPECT_V(p.pr_Threshold, 7);
        EXPECT_V(p.pr_ColourCorrect, 5);
        EXPECT_V(p.pr_Dithering, 1);
        EXPECT_V(p.pr_Feed, 1);
        EXPECT_V(p.pr_Shading, 1);
        EXPECT_V(p.pr_Spacing, 1);
        EXPECT_V(p.pr_Quality, 1);
        EXPECT_V(p.pr_Sideways, 1);
        EXPECT_V(p.pr_LeftMargin, 5);
        EXPECT_V(p.pr_LinesPerPage, 66);
        EXPECT_V(p.pr_TopMargin, 6);
        EXPECT_V(p.pr_Download, 0xEE);        // left as it was
        EXPECT_V(p.pr_PSOrientation, 0xEE);
        EXPECT_V(p.pr_Angle, 45);
        EXPECT_V(p.pr_PSWidth, 6120);
    }
}

// Every value in the older record tells where it came from, so a field read from the wrong offset
// shows the offset that was used.
TEST_F(Records, OlderPrinterRecord) {
    UBYTE old[PRF_OLDPRNT_SIZE];
    // The word at offset i holds i + 1: offset 16 holds 17 and offset 30 holds 31.
    for (int i = 0; i < 48; i += 2) { old[i] = UBYTE(i + 1); old[i + 1] = 0; }
    // Offsets 32 to 41 are single bytes, so they replace the words just written there. Each holds
    // 0x80 plus its offset; the byte at 35 is 163.
    for (int i = 32; i < 42; i++) old[i] = UBYTE(0x80 + i);
    for (int i = 0; i < 128; i++) old[48 + i] = UBYTE('a' + i % 26);
    PrtPrefs p;
    std::memset(&p, 0xEE, sizeof p);
    prf_defPrtPrefs(&p, old);
    EXPECT_V(p.pr_LeftMargin, 17);      // word at 16
    EXPECT_V(p.pr_RightMargin, 19);
    EXPECT_V(p.pr_TopMargin, 27);
    EXPECT_V(p.pr_FirstColumn, 31);
    EXPECT_V(p.pr_LinesPerPage, 15);
    EXPECT_V(p.pr_Order, 1);            // word at 0
    EXPECT_V(p.pr_Shading, 13);
    EXPECT_V(p.pr_Quality, 25);
    EXPECT_V(p.pr_PageSelection, 0x80 + 35);
    EXPECT_V(p.pr_Sideways, 0x80 + 33);
    EXPECT_V(p.pr_PrintTo, 0x80 + 37);
    EXPECT_V(p.pr_Download, 43);        // the three words after the ten bytes
    EXPECT_V(p.pr_Port, 45);
    EXPECT_V(p.pr_PSShade, 47);
    // The 128 bytes of the name have no terminator, so they are compared as memory and not as a
    // string.
    EXPECT_V(std::memcmp(p.pr_PSFile, old + 48, 128), 0);
}

// First the defaults without an older record, then the values taken from one. Three kinds of
// section have two columns by default, the others one.
TEST_F(Records, SectionDefaults) {
    SectPrefs s;
    std::memset(&s, 0xEE, sizeof s);
    prf_defSectPrefs(&s, nullptr, nullptr);
    for (int t = 0; t < 9; t++) {
        const bool two = t == SECT_TOC || t == SECT_TOI || t == SECT_INDEX;
        EXPECT_V(s.sp_Sect[t].se_Columns, two ? 2 : 1) << t;
        EXPECT_V(s.sp_Sect[t].se_Top, 720);
        EXPECT_V(s.sp_Sect[t].se_Gutter, 135);
        EXPECT_V(s.sp_Sect[t].se_FirstPage, 1);
        EXPECT_V(s.sp_Sect[t].se_Prefix[0], 0);
    }
    UBYTE old[PRF_OLDPAGE_SIZE] = {0};
    // The words are stored low byte first, so setting the byte at an even offset is enough for
    // values below 256. Offset 27 is a byte of its own.
    old[14] = 100; old[22] = 50; old[27] = 1; old[28] = 3; old[30] = 99;
    DocPrefs doc{};
    // Only the low byte, 2, is expected as the number format; the 1 in the high byte must not get
    // into it.
    doc.dp_Reserved[1] = 0x0102;
    prf_defSectPrefs(&s, old, &doc);
    EXPECT_V(s.sp_Sect[5].se_Top, 100);
    EXPECT_V(s.sp_Sect[5].se_Header, 50);
    EXPECT_V(s.sp_Sect[5].se_FirstPageMode, 1);
    EXPECT_V(s.sp_Sect[5].se_Columns, 3);
    // The record's 3 columns go to section 5, while section 3 keeps its two.
    EXPECT_V(s.sp_Sect[3].se_Columns, 2);
    EXPECT_V(s.sp_Sect[5].se_Gutter, 99);
    EXPECT_V(s.sp_Sect[5].se_NumberFormat, 2);
}

// A caller may want defaults for some kinds of object only and passes null for the rest, so each
// pointer must be tested before it is used.
TEST_F(Records, ObjectDefaultsSkipNullRecords) {
    GarPrefs pic, box, shape;
    std::memset(&pic, 0xEE, sizeof pic);
    std::memset(&box, 0xEE, sizeof box);
    std::memset(&shape, 0xEE, sizeof shape);
    prf_defGarPrefs(&pic, nullptr, &box, nullptr, &shape);
    EXPECT_V(box.gp_Head.oh_FillColour, 7u);
    EXPECT_V(shape.gp_Head.oh_FillColour, 7u);
    EXPECT_V(box.gp_Head.oh_LineWeight, 10);
    EXPECT_V(box.gp_Head.oh_Fill, 100);
    EXPECT_V(box.gp_More[0], 0xEE);
    // The picture's fill colour is not set, unlike that of the box and the shape, but its other
    // defaults are.
    EXPECT_V(pic.gp_Head.oh_FillColour, 0xEEEEEEEEu);
    EXPECT_V(pic.gp_Head.oh_Display, 2);
    EXPECT_V(pic.gp_Head.oh_FlowDistance, 90);
}

TEST_F(Records, HeaderFooterPageNumberAndGenerated) {
    // Cleared before the defaults go in, so that the bytes they leave alone have a known value
    // when the footer's copy is compared below.
    TypePrefs src{};
    prf_defTypePrefs(&src);
    HFPrefs hf;
    std::memset(&hf, 0xEE, sizeof hf);
    prf_defHFPrefs(&src, &hf);
    EXPECT_V(hf.hf_Header.hf_Height, 0);
    EXPECT_V(hf.hf_Footer.hf_Items[1], 2);
    EXPECT_V(hf.hf_Footer.hf_Height, 270);
    // The footer's format must be an exact copy of the caller's type record, not a fresh set of
    // defaults.
    EXPECT_V(std::memcmp(&hf.hf_Footer.hf_Format, &src, sizeof src), 0);
    EXPECT_V(hf.hf_Words[1], 1);
    EXPECT_V(hf.hf_Bytes[0], 1);
    EXPECT_V(hf.hf_Bytes[2], 0);
    PNPrefs pn;
    std::memset(&pn, 0xEE, sizeof pn);
    prf_defPNPrefs(&src, &pn);
    EXPECT_V(pn.pn_InsertIn, 1);
    EXPECT_V(pn.pn_Position, 1);
    EXPECT_V(pn.pn_Height, 270);
    EXPECT_V(pn.pn_Words[0], 1);

    // These records start from zero, so the checks cover the fields that are set but do not show
    // which ones are left alone.
    ENOPrefs en{}; TOCPrefs toc{}; TOIPrefs toi{}; OutlinePrefs ol{}; BibPrefs bib{}; IdxPrefs idx{};
    prf_defENOPrefs(&en); prf_defTOCPrefs(&toc); prf_defTOIPrefs(&toi); prf_defOutlinePrefs(&ol);
    prf_defBibPrefs(&bib); prf_defIdxPrefs(&idx);
    EXPECT_V(en.en_Flags, 0xA2u); EXPECT_V(en.en_Indent, 270u);
    EXPECT_V(toc.tc_Flags, 0x21u); EXPECT_V(toc.tc_PageNumFrom, 114);
    EXPECT_V(toi.ti_Flags, 0xEu);
    EXPECT_V(ol.ol_Flags, 2); EXPECT_V(ol.ol_Indent, 270);
    EXPECT_V(bib.bb_Flags, 1u); EXPECT_V(bib.bb_Indent, 270);
    EXPECT_V(idx.ix_Flags, 7u);
}

TEST_F(Records, GrammarColoursTableStoryTextBlock) {
    GrammarPrefs g;
    std::memset(&g, 0xEE, sizeof g);
    prf_defGrammarPrefs(&g);
    EXPECT_STREQ(g.gm_Sets[1].gr_Name, "For Business Writing");
    EXPECT_V(g.gm_Sets[2].gr_Levels[2], 3);
    EXPECT_V(g.gm_Sets[0].gr_Levels[0], 2);
    // The first three sets share the same 46 rule bytes and differ in other values, such as their
    // levels: the first level of set 0 is 2 and the third of set 2 is 3.
    EXPECT_V(std::memcmp(g.gm_Sets[0].gr_Rules, g.gm_Sets[1].gr_Rules, 46), 0);
    EXPECT_V(std::memcmp(g.gm_Sets[0].gr_Rules, g.gm_Sets[2].gr_Rules, 46), 0);
    EXPECT_V(g.gm_Sets[5].gr_RuleCount, 46u);
    EXPECT_V(g.gm_Current, 0);

    ColorPrefs c;
    prf_defColorPrefs(&c);
    EXPECT_V(c.cp_Colors[9].ce_RGB, 0xFF6688u);
    EXPECT_STREQ(c.cp_Colors[11].ce_Name, "Pale Yellow");
    SColPrefs sc;
    std::memset(&sc, 0xEE, sizeof sc);
    prf_defSColPrefs(&sc);
    EXPECT_V(sc.sc_Pen[0], 0xBBBBBBu);
    EXPECT_V(sc.sc_Pen[3], 0x8899AAu);
    // The reserved field is not part of the defaults and keeps what it held.
    EXPECT_V(sc.sc_Reserved, 0xEEEEEEEEu);

    TablePrefs t;
    // The record is not filled beforehand, so these checks may cover only fields that the default
    // function sets. The same holds for the story and text block records below.
    prf_defTablePrefs(&t);
    EXPECT_V(t.tp_Columns, 5);
    EXPECT_V(t.tp_RowHt, 270);
    EXPECT_V(t.tp_Fills[4].lf_Colour, 1);
    EXPECT_V(t.tp_Fills[4].lf_Word2, 100);
    EXPECT_V(t.tp_Lines[5].lf_Word2, 10);
    EXPECT_V(t.tp_Cells[4].cf_Type.tp_Size, 12);
    EXPECT_V(t.tp_FlowDistance, 90);
    StoryPrefs s;
    prf_defStoryPrefs(&s);
    EXPECT_V(s.sy_Line.lf_Colour, 2);
    EXPECT_V(s.sy_TextFlow, 4);
    EXPECT_V(s.sy_Text.cf_Para.pp_HotZone, 180);
    TBlkPrefs b;
    prf_defTBlkPrefs(&b);
    EXPECT_V(b.tb_Head.oh_FillColour, 7u);
    EXPECT_V(b.tb_Head.oh_LineWeight, 10);
    EXPECT_V(b.tb_Type.tp_Size, 24);
    EXPECT_V(b.tb_Text[0], 0);
}

} // namespace
