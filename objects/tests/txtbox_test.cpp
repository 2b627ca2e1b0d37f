// The text block: measuring with the square test font, the font's chain of places, outline and bounds turned and
// slanted, the glyphs on a bitmap, the turn and resize at a drag's end, the TXOB chunk written and read back (also
// damaged ones), fonts used and replaced, and the undo exchange.
#include "probe_class.h"

#include "fileio/docfonts.h"
#include "fileio/fuzz/memiff.h"
#include "glyphforge/glyphforge.h"
#include "graphics/render.h"
#include "objects/txtbox.h"
#include "objects/create.h"
#include "objects/group.h"
#include "objects/settings.h"
#include "text/undo.h"
#include "print/psjob.h"
#include "testengine/testfonts.h"

#include "plat/graphics.h"
#include "plat/iffparse.h"
#include "plat/stubs/glyphforge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

extern "C" struct Library *GlyphForgeBase;

namespace dob_test {
namespace {

constexpr LONG kTXOB = MAKE_ID('T', 'X', 'O', 'B');
constexpr LONG kQVRT = MAKE_ID('Q', 'V', 'R', 'T');

class TextBlocks : public RootFixture {
protected:
    void PrepareSysroot() override { gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square"); }
    void SetUp() override {
        RootFixture::SetUp();
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        ASSERT_NE(GlyphForgeBase, nullptr);
        InitMemPool(&fonts_);
        InitDataStream(&fonts_, &ad_->ad_DocFonts);
    }
    void TearDown() override {
        for (APTR o : made_) Dispose(o);   // the blocks close their fonts before the library goes
        made_.clear();
        FreeDataStream(&ad_->ad_DocFonts);
        FreeMemPool(&fonts_);
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        RootFixture::TearDown();
    }
    static struct TypePrefs Square(UWORD size = 12) {
        struct TypePrefs t = {};
        std::strcpy(t.tp_Font.fn_Name, "Square.font");
        std::strcpy(t.tp_Font.fn_Path, "SYS:TestFonts/");
        t.tp_Size = size;
        t.tp_Leading = size;
        t.tp_Width = 100;
        return t;
    }
    struct DocObject *Block(const char *text, const struct TypePrefs &type, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_.get())}, {TXBA_TypeSpec, IPTR(&type)},
                                            {TXBA_Text, IPTR(text)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        APTR o = NewShellObjectA(nullptr, TXTBOX_CLASS, tags.data());
        if (o) made_.push_back(o);
        return static_cast<struct DocObject *>(o);
    }
    struct MemPool fonts_ {};
    static struct TxtBoxData *D(APTR o) {
        return static_cast<struct TxtBoxData *>(SHELL_INST_DATA(gob_Classes[GOB_TXTBOX], o));
    }
};

TEST_F(TextBlocks, SettingTextAndFormatMeasuresTheBlock) {
    struct Case {
        const char *text;
        UWORD size;
        LONG width, height;
    } cases[] = {
        {"abc", 12, 180, 120},   // 60 units a character at 12 points
        {"abc", 24, 360, 240},   // ten times the size high
        {"", 12, 360, 120},      // no text: half an inch
    };
    for (const Case &c : cases) {
        struct DocObject *o = Block(c.text, Square(c.size));
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), c.width) << c.text << " " << c.size;
        EXPECT_EQ(LONG(dob_Get(o, DOBA_Height)), c.height) << c.text << " " << c.size;
    }
    // a given size is kept; the rotation is normalised; the colour goes by name into the format
    std::strcpy(ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[3].ce_Name, "Teal");
    struct DocObject *o = Block("abc", Square(), {{DOBA_Width, 1000}, {DOBA_Height, 50}, {DOBA_Rotation, IPTR(-90)},
                                                  {DOBA_LineColourName, IPTR("teal")}});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), 1000);
    EXPECT_EQ(dob_Get(o, DOBA_Rotation), 270u);
    EXPECT_EQ(dob_Get(o, DOBA_LineColour), 3u);
    EXPECT_EQ(D(o)->tb_Type.tp_Colour, 3);
    EXPECT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_TEXTBLOCK));
    EXPECT_EQ(dob_Get(o, DOBA_SettingsKind), IPTR(SK_TEXTBLOCK));
    EXPECT_STREQ(reinterpret_cast<const char *>(dob_Get(o, TXBA_Text)), "abc");
    struct TypePrefs back = {};
    const struct TagItem get[] = {{TXBA_TypeSpec, IPTR(&back)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, const_cast<struct TagItem *>(get)};
    Send(o, &og);
    EXPECT_EQ(std::memcmp(&back, &D(o)->tb_Type, sizeof back), 0);
    EXPECT_TRUE(o->do_Flags & DOBF_TURNS);
}

struct OpenSeen {
    std::vector<std::string> paths;
    WORD size = 0, slant = 0, width = 0, angle = 0;
    struct OutputSpec spec = {0, 0};
};
OpenSeen g_seen;
struct SizedFont *RecordOpen(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec, WORD width, WORD angle,
                             struct Library *) {
    g_seen.paths.push_back(reinterpret_cast<const char *>(path));
    g_seen.size = size;
    g_seen.slant = slant;
    g_seen.spec = *spec;
    g_seen.width = width;
    g_seen.angle = angle;
    return nullptr;
}

// A font whose directory is gone is looked for in the program's font directory, then "FONTS:", then the default
// sans is taken; when none opens the block is neither measured nor drawn.
TEST_F(TextBlocks, TheFontIsLookedForAlongItsChain) {
    struct TypePrefs type = Square(10);
    std::strcpy(type.tp_Font.fn_Path, "Work:Gone/");
    type.tp_Oblique = 3;
    type.tp_Width = 80;
    g_seen = OpenSeen();
    APTR real = SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(18), RT_LIBFUNC(RecordOpen));
    struct DocObject *o = Block("abc", type, {{DOBA_Rotation, 30}});
    ASSERT_NE(o, nullptr);
    struct BitMap *bm = AllocBitMap(40, 40, 1, BMF_CLEAR, nullptr);
    ASSERT_NE(bm, nullptr);
    struct RastPort rp;
    InitRastPort(&rp);
    rp.BitMap = bm;
    struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 40, 40}, {0, 0}, nullptr};
    const IPTR drawn = Send(o, &draw);
    SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(18), real);
    FreeBitMap(bm);
    const std::vector<std::string> want = {"Work:Gone/Square.font", "PROGDIR:Fonts/Square.font", "FONTS:Square.font",
                                           "FONTS:Vera Sans.font"};
    ASSERT_GE(g_seen.paths.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(g_seen.paths.begin(), g_seen.paths.begin() + 4), want);
    EXPECT_EQ(g_seen.size, 100);
    EXPECT_EQ(g_seen.slant, 3);
    EXPECT_EQ(g_seen.width, 80);
    EXPECT_EQ(g_seen.angle, -30);
    EXPECT_EQ(g_seen.spec.os_XRes, 720);
    EXPECT_EQ(g_seen.spec.os_YRes, 720);
    EXPECT_EQ(drawn, 0u);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), 0);   // never measured
}

TEST_F(TextBlocks, OutlineAndBoundsTurnAndSlant) {
    // 720 wide, 240 high at (1000, 2000): the ascent is 240 x 45 / 64 = 168
    struct DocObject *o = Block("abc", Square(), {{DOBA_Left, 1000}, {DOBA_Top, 2000}, {DOBA_Width, 720}, {DOBA_Height, 240}});
    ASSERT_NE(o, nullptr);
    auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    ASSERT_NE(pa, nullptr);
    ASSERT_EQ(pa->pa_Count, 5);
    const struct GeoPoint flat[5] = {{1000, 1832}, {1720, 1832}, {1720, 2072}, {1000, 2072}, {1000, 2000}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pa->pa_Doc[i].x, flat[i].x) << i;
        EXPECT_EQ(pa->pa_Doc[i].y, flat[i].y) << i;
    }
    struct Case {
        LONG rotation;
        WORD slant;
        struct Rect32 want;
    } cases[] = {
        {0, 0, {1000, 1760, 720, 348}},    // the top at size x 10 above the origin, the bottom below the descent
        {90, 0, {892, 2000, 348, 720}},    // turned clockwise about the origin
        {0, 2, {979, 1760, 789, 348}},     // the top leans right by 48, the bottom left by 21
    };
    for (const Case &c : cases) {
        struct TypePrefs t = Square();
        t.tp_Oblique = UWORD(c.slant);
        Set(o, {{TXBA_TypeSpec, IPTR(&t)}, {DOBA_Rotation, IPTR(c.rotation)}});
        EXPECT_EQ(o->do_Rect.x, c.want.x) << c.rotation << "/" << c.slant;
        EXPECT_EQ(o->do_Rect.y, c.want.y) << c.rotation << "/" << c.slant;
        EXPECT_EQ(o->do_Rect.w, c.want.w) << c.rotation << "/" << c.slant;
        EXPECT_EQ(o->do_Rect.h, c.want.h) << c.rotation << "/" << c.slant;
    }
    Set(o, {{DOBA_Rotation, 90}});
    pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
    ASSERT_NE(pa, nullptr);
    EXPECT_EQ(pa->pa_Doc[4].x, 1000);   // the origin stays
    EXPECT_EQ(pa->pa_Doc[4].y, 2000);
    EXPECT_EQ(pa->pa_Doc[1].x, 1168);   // the top right corner: 168 right of the origin, 720 below
    EXPECT_EQ(pa->pa_Doc[1].y, 2720);
}

// The square glyphs land above the baseline from the origin on; turned by 90 degrees the text runs down the page.
TEST_F(TextBlocks, GlyphsAreDrawnFromTheOriginAtZeroAndNinetyDegrees) {
    RC()->rc_Flags |= RC_PRINTING;   // the pen is the 12-bit colour: white sets the one plane
    ad_->ad_Prefs.dp_ColorPrefs.cp_Colors[0].ce_RGB = 0xFFFFFF;
    for (const LONG rotation : {0L, 90L}) {
        SCOPED_TRACE(rotation);
        struct BitMap *bm = AllocBitMap(80, 80, 1, BMF_CLEAR, nullptr);
        ASSERT_NE(bm, nullptr);
        struct RastPort rp;
        InitRastPort(&rp);
        rp.BitMap = bm;
        // origin (20, 40) pixels at 72 dpi; "ab" at 12 points: two 6-pixel squares
        struct DocObject *o = Block("ab", Square(), {{DOBA_Left, 200}, {DOBA_Top, 400}, {DOBA_Rotation, IPTR(rotation)}});
        ASSERT_NE(o, nullptr);
        struct dobDraw draw = {DOBM_DRAW, &rp, {0, 0, 80, 80}, {0, 0}, nullptr};
        EXPECT_EQ(Send(o, &draw), 1u);
        int set = 0, minX = 80, maxX = -1, minY = 80, maxY = -1;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 80; ++x)
                if (ReadPixel(&rp, x, y)) {
                    ++set;
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
                    minY = std::min(minY, y), maxY = std::max(maxY, y);
                }
        ASSERT_GT(set, 0);
        if (rotation == 0) {
            EXPECT_GE(minX, 20);
            EXPECT_LE(maxX, 32);
            EXPECT_GE(maxX, 28);   // the second square reaches past the first
            EXPECT_LE(maxY, 40);
            EXPECT_LT(minY, 40);
        } else {   // the pen runs down the page: two glyphs one below the other, one glyph wide
            EXPECT_GE(minX, 20);
            EXPECT_LE(maxX, 26);
            EXPECT_GE(maxY, 46);
            EXPECT_LE(maxY, 52);
            EXPECT_GT(minY, 30);
        }
        FreeBitMap(bm);
    }
}

TEST_F(TextBlocks, DragEndsTurnAndScale) {
    struct DocObject *o = Block("abc", Square(), {{DOBA_Left, 1000}, {DOBA_Top, 1000}});
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(LONG(dob_Get(o, DOBA_Height)), 120);
    struct DragState *drag = Drag();
    auto end = [&](UBYTE mode, auto shape) {
        auto *pa = reinterpret_cast<struct PointArray *>(dob_Get(o, DOBA_Outline));
        ASSERT_NE(pa, nullptr);
        rc_CopyPoints(pa);
        shape(pa->pa_Dev);
        drag->ds_Transform = {};
        drag->ds_Transform.mode = mode;
        drag->ds_Transform.angle = 45;
        struct dobDrag msg = {DOBM_DRAGEND, drag};
        Send(o, &msg);
    };
    // twice as high, as wide as before: 24 points, the width per cent halved to keep the width
    end(DTM_RESIZE, [](struct GeoPoint *p) {
        p[2].y = p[3].y = p[0].y + 240;
    });
    EXPECT_EQ(D(o)->tb_Type.tp_Size, 24);
    EXPECT_EQ(D(o)->tb_Type.tp_Width, 50);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Height)), 240);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Width)), 180);
    // a turn adds the drag's angle; a move takes the moved origin
    end(DTM_ROTATE, [](struct GeoPoint *) {});
    EXPECT_EQ(dob_Get(o, DOBA_Rotation), 45u);
    end(DTM_MOVE, [](struct GeoPoint *p) { p[4] = {1500, 1600}; });
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Left)), 1500);
    EXPECT_EQ(LONG(dob_Get(o, DOBA_Top)), 1600);
    EXPECT_EQ(dob_Get(o, DOBA_Rotation), 45u);
    // a block of size 0 keeps its size and width however it is scaled
    struct TypePrefs zero = Square(0);
    struct DocObject *z = Block("abc", zero, {{DOBA_Width, 100}, {DOBA_Height, 50}});
    ASSERT_NE(z, nullptr);
    o = z;
    end(DTM_RESIZE, [](struct GeoPoint *p) { p[2].y = p[3].y = p[0].y + 400; });
    EXPECT_EQ(D(z)->tb_Type.tp_Size, 1);   // the least size a scaled block gets
    EXPECT_EQ(D(z)->tb_Type.tp_Width, 100);
}

// The chunk of a block: its bytes in a FORM QVRT, found by its id.
std::vector<UBYTE> ChunkOf(const std::vector<UBYTE> &file) {
    for (size_t i = 12; i + 8 <= file.size(); ++i)
        if (std::memcmp(file.data() + i, "TXOB", 4) == 0) {
            const size_t n = size_t(file[i + 4]) << 24 | size_t(file[i + 5]) << 16 | size_t(file[i + 6]) << 8 | file[i + 7];
            if (i + 8 + n <= file.size()) return std::vector<UBYTE>(file.begin() + long(i) + 8, file.begin() + long(i + 8 + n));
        }
    return {};
}

class TextBlockChunks : public TextBlocks {
protected:
    std::vector<UBYTE> Write(struct DocObject *o) {
        MemIFF mem;
        struct IFFHandle *iff = mem.open(IFFF_WRITE);
        EXPECT_NE(iff, nullptr);
        if (!iff) return {};
        EXPECT_EQ(PushChunk(iff, kQVRT, ID_FORM, IFFSIZE_UNKNOWN), 0);
        struct dobWrite w = {DOBM_WRITE, iff, DOBWRITE_CLIP, nullptr};
        EXPECT_EQ(Send(o, &w), 0u);
        EXPECT_EQ(PopChunk(iff), 0);
        MemIFF::close(iff);
        return mem.bytes;
    }
    // A FORM QVRT holding one TXOB chunk of these bytes, read into a fresh block; the read's answer.
    SIPTR Read(const std::vector<UBYTE> &body, struct DocObject **out, LONG claimed = -1) {
        MemIFF mem;
        const ULONG size = claimed < 0 ? ULONG(body.size()) : ULONG(claimed);
        auto be = [&](ULONG v) {
            for (int s = 24; s >= 0; s -= 8) mem.bytes.push_back(UBYTE(v >> s));
        };
        const ULONG padded = ULONG(body.size() + (body.size() & 1));
        mem.bytes.insert(mem.bytes.end(), {'F', 'O', 'R', 'M'});
        be(4 + 8 + padded);
        mem.bytes.insert(mem.bytes.end(), {'Q', 'V', 'R', 'T', 'T', 'X', 'O', 'B'});
        be(size);
        mem.bytes.insert(mem.bytes.end(), body.begin(), body.end());
        if (body.size() & 1) mem.bytes.push_back(0);
        struct IFFHandle *iff = mem.open(IFFF_READ);
        EXPECT_NE(iff, nullptr);
        if (!iff) return -100;
        StopChunk(iff, kQVRT, kTXOB);
        SIPTR r = -101;
        if (ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            *out = Block(nullptr, Square(), {{DOBA_Width, 10}, {DOBA_Height, 10}});
            struct dobRead rd = {DOBM_READ, iff};
            r = SIPTR(Send(*out, &rd));
        }
        MemIFF::close(iff);
        return r;
    }
};

// A TXOB body laid out by hand: little-endian words, the type spec from offset 4, the length at 176.
std::vector<UBYTE> Body(const char *name, const char *dir, UWORD id, UWORD size, UWORD slant, UWORD colour,
                        const std::string &text) {
    std::vector<UBYTE> b(184 + text.size(), 0);
    std::memcpy(b.data() + 4, name, std::strlen(name));
    b[50] = UBYTE(id), b[51] = UBYTE(id >> 8);
    std::memcpy(b.data() + 52, dir, std::strlen(dir));
    b[148] = UBYTE(size), b[150] = UBYTE(size), b[152] = 100;   // size, leading, width per cent
    b[154] = UBYTE(slant), b[162] = UBYTE(colour);
    b[176] = UBYTE(text.size());
    std::memcpy(b.data() + 184, text.data(), text.size());
    return b;
}

TEST_F(TextBlockChunks, ReadAndWrittenBackByteForByte) {
    const std::vector<UBYTE> chunk = Body("Square.font", "SYS:TestFonts/", 0x0102, 14, 2, 5, "abc");
    ASSERT_EQ(chunk.size(), 187u);   // 184 and the text: an odd chunk, padded in the file
    struct DocObject *back = nullptr;
    ASSERT_EQ(Read(chunk, &back), 0);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char *>(D(back)->tb_Text), "abc");
    const struct TypePrefs &t = D(back)->tb_Type;
    EXPECT_STREQ(t.tp_Font.fn_Name, "Square.font");
    EXPECT_STREQ(t.tp_Font.fn_Path, "SYS:TestFonts/");
    EXPECT_EQ(t.tp_Font.fn_ID, 0x0102);
    EXPECT_EQ(t.tp_Size, 14);
    EXPECT_EQ(t.tp_Oblique, 2);
    EXPECT_EQ(t.tp_Colour, 5);
    // the font joined the document's table
    EXPECT_NE(ctf_FindFont(ad_.get(), reinterpret_cast<CONST_STRPTR>("Square.font")), DOCFONT_NOTFOUND);
    EXPECT_EQ(ChunkOf(Write(back)), chunk);
}

TEST_F(TextBlockChunks, DamagedChunksReadWhatTheyHold) {
    const std::vector<UBYTE> good = Body("Square.font", "SYS:TestFonts/", 0, 12, 0, 0, "abcdef");
    struct DocObject *back = nullptr;

    std::vector<UBYTE> longer = good;   // a length past the chunk: the text the chunk holds
    longer[176] = 0xFF;
    longer[177] = 0xFF;
    longer[180] = 0x01;   // beyond the low 32 bits: not used
    EXPECT_EQ(Read(longer, &back), 0);
    EXPECT_STREQ(reinterpret_cast<const char *>(D(back)->tb_Text), "abcdef");

    std::vector<UBYTE> unended = good;   // a name and a directory without their terminators
    std::memset(unended.data() + 4, 'n', 46);
    std::memset(unended.data() + 52, 'd', 96);
    EXPECT_EQ(Read(unended, &back), 0);
    EXPECT_EQ(std::strlen(D(back)->tb_Type.tp_Font.fn_Name), 45u);
    EXPECT_EQ(std::strlen(D(back)->tb_Type.tp_Font.fn_Path), 95u);

    const std::vector<UBYTE> shortOne(good.begin(), good.begin() + 100);   // shorter than the fixed part
    EXPECT_EQ(Read(shortOne, &back), IFFERR_READ);
}

// PostScript text at the origin from the page's foot, turned the other way round, the string escaped; a font not
// in the document's table writes nothing. PDF pages get the block as one text call.
TEST_F(TextBlocks, PrintedAsPostScriptTextAndHandedToPdf) {
    struct FontName square = Square().tp_Font;
    ASSERT_TRUE(ctf_FindOrAddFont(ad_.get(), &square));
    struct PSJob *job = ps_OpenJob(ad_.get(), 0);
    ASSERT_NE(job, nullptr);
    const auto print = [&](struct DocObject *o) {
        struct dobPrintPS msg = {DOBM_PRINTPS, job, {0, 0, 6120, 7920}};
        const IPTR r = Send(o, &msg);
        ps_Write(job, nullptr, 0);
        ULONG n = 0;
        CONST_STRPTR t = ps_MemoryText(job, &n);
        std::string out(reinterpret_cast<const char *>(t), n);
        job->pj_MemLength = 0;
        return std::make_pair(r, out);
    };
    struct DocObject *o = Block("a(b)\\", Square(), {{DOBA_Left, 1000}, {DOBA_Top, 2000}, {DOBA_Rotation, IPTR(-90)}});
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(print(o), std::make_pair(IPTR(1), std::string("gs 100 592 tr -270 rotate\n0 0 m (a\\(b\\)\\\\) sh\ngr\n")));
    Set(o, {{DOBA_Rotation, 0}});
    EXPECT_EQ(print(o).second, "gs 100 592 tr\n0 0 m (a\\(b\\)\\\\) sh\ngr\n");
    struct TypePrefs other = Square();
    std::strcpy(other.tp_Font.fn_Name, "Missing.font");
    struct DocObject *missing = Block("x", other, {{DOBA_Width, 100}, {DOBA_Height, 100}});
    EXPECT_EQ(print(missing), std::make_pair(IPTR(0), std::string()));

    Calls().Clear();
    struct dobPrintPDF pdf = {DOBM_PRINTPDF, nullptr, nullptr, {100, 1000, 6120, 7920}};
    EXPECT_EQ(Send(o, &pdf), 1u);
    EXPECT_EQ(Send(missing, &pdf), 0u);
    const auto shown = Calls().Of("pdf_ShowTextBlock");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].args[0], IPTR(square.fn_ID));
    EXPECT_EQ(shown[0].text[1], "a(b)\\");
    ps_Close(ad_.get());
}

// Command 279's block: from the settings record, inside the visible area unless the record gives its place,
// selected and active, the pointer tool chosen.
TEST_F(TextBlocks, ANewBlockFromTheSettingsRecord) {
    und_Init(&wc_, ad_.get());
    APTR view = view_New(ad_.get(), DOB_PAGECODE(5, 0, 0));
    ASSERT_NE(view, nullptr);
    Holder()->doh_currentlist = reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members));
    struct ObjectSettings os = {};
    os.os_Kind = SK_TEXTBLOCK;
    os.os_Type = Square();
    std::strcpy(os.os_Text, "abc");
    os.os_TextFlow = 4;
    const ULONG last = Holder()->doh_LastID;
    ASSERT_EQ(gob_app_NewTextBlock(ad_.get(), &os), 0);
    auto *o = reinterpret_cast<struct DocObject *>(Holder()->doh_currentlist->mlh_TailPred);
    ASSERT_EQ(dob_Get(o, DOBA_Type), IPTR(OT_TEXTBLOCK));
    EXPECT_STREQ(reinterpret_cast<const char *>(D(o)->tb_Text), "abc");
    EXPECT_EQ(D(o)->tb_Left, 72);   // no scrolling here: just inside the corner
    EXPECT_EQ(D(o)->tb_Top, 144);
    EXPECT_EQ(D(o)->tb_Width, 180);
    EXPECT_EQ(o->do_ID, last + 1);
    EXPECT_EQ(Holder()->doh_LastID, last + 1);
    EXPECT_TRUE(o->do_Flags & DOBF_SELECTED);
    EXPECT_EQ(Holder()->doh_ActiveObject, o);
    EXPECT_EQ(ad_->ad_ObjectMode, 1);
    os.os_Flags = OSF_ONE;
    os.os_Left = 1000, os.os_Top = 2000;
    ASSERT_EQ(gob_app_NewTextBlock(ad_.get(), &os), 0);
    o = reinterpret_cast<struct DocObject *>(Holder()->doh_currentlist->mlh_TailPred);
    EXPECT_EQ(D(o)->tb_Left, 1000);
    EXPECT_EQ(D(o)->tb_Top, 2000);
    EXPECT_EQ(gob_app_NewTextBlock(ad_.get(), nullptr), 1);
    Holder()->doh_ActiveObject = nullptr;
    und_Free(ad_.get(), 0);
    doh_Init(Holder());   // the view and its blocks go before the library
}

TEST_F(TextBlocks, FontsUsedAndReplaced) {
    struct DocObject *o = Block("abc", Square());
    ASSERT_NE(o, nullptr);
    struct FontName same = Square().tp_Font, other = same, moved = same;
    std::strcpy(other.fn_Name, "Other.font");
    std::strcpy(moved.fn_Path, "Work:Fonts/");   // the same name in another directory
    struct dobUsesFont uses = {DOBM_USESFONT, IPTR(&same)};
    EXPECT_EQ(Send(o, &uses), 1u);
    uses.du_Font = IPTR(&moved);
    EXPECT_EQ(Send(o, &uses), 0u);
    struct dobReplaceFont replace = {DOBM_REPLACEFONT, IPTR(&moved), IPTR(&other)};
    EXPECT_EQ(Send(o, &replace), 0u);
    EXPECT_STREQ(D(o)->tb_Type.tp_Font.fn_Name, "Square.font");
    replace.dr_Old = IPTR(&same);
    EXPECT_EQ(Send(o, &replace), 1u);
    EXPECT_STREQ(D(o)->tb_Type.tp_Font.fn_Name, "Other.font");
    EXPECT_STREQ(D(o)->tb_Type.tp_Font.fn_Path, "SYS:TestFonts/");
}

TEST_F(TextBlocks, UndoStatesExchangeGeometryAndFormat) {
    struct DocObject *o = Block("abc", Square(), {{DOBA_Left, 100}, {DOBA_Top, 200}});
    ASSERT_NE(o, nullptr);
    struct dobState ns = {DOBM_NEWSTATE, DOBSTATE_CHANGE, nullptr};
    auto *state = reinterpret_cast<struct ObjectState *>(Send(o, &ns));
    ASSERT_NE(state, nullptr);
    const struct Rect32 before = o->do_Rect;
    struct TypePrefs big = Square(24);
    Set(o, {{DOBA_Left, 900}, {DOBA_Rotation, 30}, {DOBA_Width, 0}, {TXBA_TypeSpec, IPTR(&big)}});
    EXPECT_EQ(D(o)->tb_Height, 240);
    struct dobState restore = {DOBM_RESTORESTATE, DOBSTATE_CHANGE, state};
    Send(o, &restore);
    EXPECT_EQ(D(o)->tb_Left, 100);
    EXPECT_EQ(D(o)->tb_Rotation, 0);
    EXPECT_EQ(D(o)->tb_Type.tp_Size, 12);
    EXPECT_EQ(D(o)->tb_Height, 120);
    EXPECT_EQ(o->do_Rect.x, before.x);
    EXPECT_EQ(o->do_Rect.h, before.h);
    EXPECT_STREQ(reinterpret_cast<const char *>(D(o)->tb_Text), "abc");   // the text is not part of the state
    Send(o, &restore);
    EXPECT_EQ(D(o)->tb_Type.tp_Size, 24);
    EXPECT_EQ(D(o)->tb_Rotation, 30);
    struct dobState dispose = {DOBM_DISPOSESTATE, DOBSTATE_CHANGE, state};
    Send(o, &dispose);
}

} // namespace
} // namespace dob_test
