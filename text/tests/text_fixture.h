// The text engine tests' fixture: a booted runtime with qvshell and glyphforge open, a window context with its
// pool and document data, a document font table whose font 0 is the test kit's square font (every glyph 5
// units per point: 100 at 20 points), and helpers that build paragraphs and text edits.
#pragma once

#include "testkit/fixture.h"
#include "testengine/testfonts.h"

#include "fileio/docfonts.h"
#include "sections/section.h"
#include "text/te.h"

#include "plat/stubs/glyphforge.h"
#include "plat/library.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>
#include <vector>

// These helpers build text documents straight from runs and attributes, so a test can lay out,
// edit and check text without a real document file. `SetUp` makes one window context and one
// application data block, and each te from `MakeTE` points at that block's font streams. The usual
// path is `MakeTE`, then `MakeCurrent` if the checker is to run, then `AddPara` or `AddText`, then
// a layout by the test. `TearDown` disposes of the te's before the fonts, streams and pool they
// rest on. The two failure guards patch entries of the open shell library and put them back when
// they go out of scope.
extern "C" struct QvShellBase *QvShellBase;

namespace txt_test {

// Allocation failures on demand: AllocPoolArray of the shell succeeds `left` more times, then fails.
struct PoolFailure {
    // -1 lets calls through uncounted. With 2, two calls go through (2 to 1, 1 to 0) and the third
    // and later ones return null. It is static because the patched entry has no object to reach,
    // so one guard at a time may live.
    static inline LONG left = -1;
    static inline APTR original = nullptr;
    static APTR Alloc(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
        if (left == 0) return nullptr;
        if (left > 0) --left;
        return reinterpret_cast<APTR (*)(struct MemPool *, IPTR, IPTR, struct QvShellBase *)>(original)(pool, size,
                                                                                                     count, base);
    }
    explicit PoolFailure(LONG after) {
        // The count is set before the patch goes in, so the first call through it already sees the
        // right number.
        left = after;
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), RT_LIBFUNC(Alloc));
    }
    ~PoolFailure() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), original);
        left = -1;
    }
};

// A data stream call of the shell (170 AppendDataStream, 171 ExtendDataStream) that fails while it is set.
struct StreamFailure {
    LONG slot;
    APTR original;
    // The arguments are ignored and the stream stays untouched, so the caller sees a plain
    // refusal.
    static BOOL Fail(struct DataStream *, CONST_APTR, ULONG, struct QvShellBase *) { return FALSE; }
    explicit StreamFailure(LONG s) : slot(s) {
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(s), RT_LIBFUNC(Fail));
    }
    ~StreamFailure() { SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(slot), original); }
};

// EXPECT_EQ takes its arguments by reference, which a field of a packed struct cannot be bound to;
// passing by value hands it a copy instead.
template <typename T> T val(T v) { return v; }
#define EXPECT_V(a, b) EXPECT_EQ(txt_test::val(a), txt_test::val(b))

struct TRun {
    std::string text;
    UWORD size = 20;
    UBYTE mode = TAM_TEXT;
    UBYTE scriptCase = 0;
    UWORD font = 0;
};

// Lengths are in 720ths of an inch, so at 72 dpi ten units make a pixel. The default column is
// 6120 - 720 - 720 = 4680 units wide: 46 square glyphs at 20 points (4600) fit, a 47th (4700) does
// not.
struct Geometry {
    LONG pageHeight = 7920;
    WORD pageWidth = 6120;
    WORD top = 720, bottom = 720, header = 0, footer = 0, left = 720, right = 720;
    WORD columns = 1, gutter = 360;
    WORD dpi = 72;
    UBYTE firstPageMode = 0;
    WORD tabInterval = 360;
};

class TextFixture : public rt_test::SysrootFixture {
protected:
    // `SetUp` names this same directory as SYS:TestFonts/ in font record 0, so the two must change
    // together.
    void PrepareSysroot() override { gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square"); }

    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
        GlyphForgeBase = OpenLibrary(GLYPHFORGE_NAME, 39);
        ASSERT_NE(GlyphForgeBase, nullptr);
        std::memset(&wc_, 0, sizeof(wc_));
        ad_ = new CTAppData();
        std::memset(ad_, 0, sizeof(*ad_));
        // Must precede `ctf_InitDefaultSans`, which is given only the window context and fills the
        // document fonts in this block.
        wc_.wc_Data = ad_;
        wc_.wc_VisibleHeight = 400;
        ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
        // font 0 is the square font, so widths are exact
        auto *rec = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data);
        // The record made by the call above is renamed in place, so its index stays 0, the font a
        // `TRun` uses by default.
        std::strcpy(rec->fn_Name, "Square.font");
        std::strcpy(rec->fn_Path, "SYS:TestFonts/");
        InitDataStream(&wc_.wc_GUI.gui_Pool, &ad_->ad_FontDefs);
        InitList(&ad_->ad_Sections);
    }

    void TearDown() override {
        // The te's go first because they hold pointers into `ad_`, which is deleted below.
        for (struct te *te : tes_) tei_Dispose(te);
        tes_.clear();
        if (ad_) {
            ctf_CloseFonts(ad_);
            FreeDataStream(&ad_->ad_FontDefs);
            FreeDataStream(&ad_->ad_DocFonts);
        }
        // The streams above are released while their pool still exists; the shell library closes
        // only after both.
        FreeMemPool(&wc_.wc_GUI.gui_Pool);
        delete ad_;
        ad_ = nullptr;
        if (GlyphForgeBase) CloseLibrary(GlyphForgeBase);
        GlyphForgeBase = nullptr;
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }

    // Returns null when creation fails, and then nothing is recorded. Otherwise `TearDown`
    // disposes of the te, so a test must not do it too.
    struct te *MakeTE(const Geometry &g = Geometry(), UWORD defFlags = TPF_LEFT | TPF_SINGLE) {
        struct TECreateInfo ci;
        std::memset(&ci, 0, sizeof(ci));
        ci.ci_PageHeight = g.pageHeight;
        ci.ci_View[2] = 600;
        ci.ci_View[3] = 400;
        ci.ci_Columns = g.columns;
        ci.ci_Gutter = g.gutter;
        ci.ci_PageWidth = g.pageWidth;
        ci.ci_HdrMargin = g.header;
        ci.ci_FtrMargin = g.footer;
        ci.ci_TopMargin = g.top;
        ci.ci_BotMargin = g.bottom;
        ci.ci_LeftMargin = g.left;
        ci.ci_RightMargin = g.right;
        ci.ci_XDpi = ci.ci_YDpi = g.dpi;
        ci.ci_TextPen = ci.ci_BackPen = -1;
        ci.ci_TabInterval = g.tabInterval;
        ci.ci_DefFlags = defFlags;
        ci.ci_Layout[0] = 1;
        ci.ci_Layout[2] = 1;
        ci.ci_Layout[5] = g.firstPageMode;
        struct te *te = tei_Create(&ci, &wc_);
        if (!te) return nullptr;
        te->te_FontDefs = &ad_->ad_FontDefs;
        te->te_FontNames = &ad_->ad_DocFonts;
        te->te_FontCount = &ad_->ad_DocFontCount;
        tes_.push_back(te);
        return te;
    }

    // A section whose body is the te, with the geometry the checker reads.
    void MakeCurrent(struct te *te, const Geometry &g = Geometry()) {
        // There is one section per fixture: a later call replaces the earlier te and geometry.
        // Pass the same geometry as to `MakeTE`, since nothing here compares them.
        std::memset(&sec_, 0, sizeof(sec_));
        sec_.sec_main = te;
        sec_.sec_Type = 5;
        sec_.sec_Prefs.se_Top = g.top;
        sec_.sec_Prefs.se_Bottom = g.bottom;
        sec_.sec_Prefs.se_Header = g.header;
        sec_.sec_Prefs.se_Footer = g.footer;
        sec_.sec_Prefs.se_Columns = g.columns;
        ad_->ad_CurSection = &sec_;
    }

    static struct TextAttr MakeAttr(const TRun &r) {
        struct TextAttr a;
        std::memset(&a, 0, sizeof(a));
        // The length counts bytes of the run's text, so the attributes of a paragraph add up to
        // its text length.
        a.Len = LONG(r.text.size());
        a.FontID = r.font;
        a.FSize = r.size;
        a.Width = 100;
        a.Leading = r.size;
        a.Mode = r.mode;
        a.ScriptCase = r.scriptCase;
        return a;
    }

    // Runs "ab", "12", "cd" give the text "ab12cd" and three attributes of length 2. No lines are
    // made here; the caller must lay the te out afterwards.
    struct TextPara *AddPara(struct te *te, const std::vector<TRun> &runs, UWORD flags = 0) {
        struct TextPara *p = te_NewPara(te);
        // Zero keeps the flags `te_NewPara` gave the paragraph.
        if (flags) p->tpFlags = flags;
        for (const TRun &r : runs) {
            // An empty run adds no text but still gets its attribute, of length 0, so an empty
            // paragraph carries a font and size.
            if (!r.text.empty()) AppendDataStream(&p->tpData, r.text.data(), ULONG(r.text.size()));
            struct TextAttr a = MakeAttr(r);
            AppendDataStream(&p->tpAttrs, &a, sizeof(a));
        }
        AddTail(reinterpret_cast<struct List *>(&te->te_Paras), reinterpret_cast<struct Node *>(p));
        return p;
    }
    struct TextPara *AddText(struct te *te, const std::string &text, UWORD flags = 0, UWORD size = 20) {
        return AddPara(te, {TRun{text, size}}, flags);
    }
    // Stops are stored in the order of the calls, not sorted by position.
    void AddTab(struct TextPara *p, UWORD kind, LONG pos) {
        struct TabStop t = {kind, 0, pos};
        AppendDataStream(&p->tpTabs, &t, sizeof(t));
    }

    static std::vector<struct TextLine *> Lines(struct te *te) {
        std::vector<struct TextLine *> v;
        // The walk ends at the list's tail sentinel, whose successor is null; an empty list starts
        // there and gives an empty vector.
        for (struct MinNode *n = te->te_Lines.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            v.push_back(reinterpret_cast<struct TextLine *>(n));
        return v;
    }
    static std::vector<struct TextPara *> Paras(struct te *te) {
        std::vector<struct TextPara *> v;
        for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
            v.push_back(reinterpret_cast<struct TextPara *>(n));
        return v;
    }

    // Zero means no fault was found. The checker reads the current section, so call `MakeCurrent`
    // first.
    LONG Check() { return td_IntegrityCheck(&wc_); }

    struct WinContext wc_;
    struct CTAppData *ad_ = nullptr;
    struct Section sec_;
    std::vector<struct te *> tes_;
};

} // namespace txt_test
