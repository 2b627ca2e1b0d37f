// The section text edits and the window: the edit gadget in the window (and the mouse route finding it), the
// te of the edited part, the window title, emptying a te.
#include "draw_fixture.h"

#include "app/docstatus.h"
#include "app/scroll.h"
#include "sections/sections.h"
#include "text/mouse.h"
#include "text/tdraw.h"
#include "text/teda.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace txt_test {
namespace {

class TEDataTest : public DrawFixture {};

TEST_F(TEDataTest, TheEditGadgetIsAnInvisibleBooleanGadgetThatFollowsTheView) {
    struct TEData *d = teda_AllocTEData(&wc_);
    ASSERT_NE(d, nullptr);
    ad_->ad_TEData = d;
    const struct Gadget *g = &d->td_Gadget;
    EXPECT_EQ(g->LeftEdge, -10000);
    EXPECT_EQ(g->Width, 10);
    EXPECT_EQ(g->Flags, 7);
    EXPECT_EQ(g->Activation, 0x0B);
    EXPECT_EQ(g->GadgetType, 1);
    EXPECT_EQ(g->GadgetID, 100);
    EXPECT_EQ(d->td_Ext.ege_Window, &wc_);
    EXPECT_EQ(d->td_Ext.ege_Kind, EDITGADGET_KIND);
    EXPECT_EQ(d->td_Ext.ege_ShellHook, nullptr);   // not a gadget of the shell's own
    EXPECT_EQ(d->td_Added, 1);
    EXPECT_EQ(window_->FirstGadget, &d->td_Gadget);
    static_assert(offsetof(struct TEData, td_Ext) == offsetof(struct TEData, td_Gadget) + sizeof(struct Gadget),
                  "the extension words follow the gadget");
    const WORD view[4] = {10, 20, 409, 319};
    teda_SizeEditGadget(ad_, view);
    EXPECT_EQ(std::vector<WORD>(ad_->ad_ViewRect, ad_->ad_ViewRect + 4), std::vector<WORD>(view, view + 4));
    EXPECT_EQ(g->LeftEdge, 10);
    EXPECT_EQ(g->TopEdge, 20);
    EXPECT_EQ(g->Width, 400);
    EXPECT_EQ(g->Height, 300);
    teda_FreeTEData(&wc_);
    EXPECT_EQ(ad_->ad_TEData, nullptr);
    EXPECT_NE(window_->FirstGadget, g);
    teda_FreeTEData(&wc_);   // none left: nothing happens
}

TEST_F(TEDataTest, TheEditedPartsTeAndTheTitle) {
    struct te *body = MakeTE(), *right = MakeTE(), *left = MakeTE();
    ad_->ad_TextEdits[0] = body;
    ad_->ad_TextEdits[1] = right;
    ad_->ad_TextEdits[2] = left;
    struct {
        WORD part;
        struct te *te;
        const char *title;
    } const cases[] = {{0, body, "Untitled - Main (Body)"},
                       {1, right, "Untitled - Main (Right Master Page)"},
                       {2, left, "Untitled - Main (Left Master Page)"},
                       {3, nullptr, "Untitled - Main (Left Master Page)"}};
    MakeCurrent(body);
    std::strcpy(sec_.sec_Name, "Main");
    for (const auto &c : cases) {
        ad_->ad_EditPart = c.part;
        EXPECT_EQ(teda_setTE(ad_), c.te) << c.part;
        teda_SetWinTitle(&wc_);
        EXPECT_STREQ(ad_->DocWinTitle, c.title) << c.part;
        EXPECT_STREQ(reinterpret_cast<const char *>(window_->Title), c.title) << c.part;
    }
    std::strcpy(ad_->DocName, "Letter");
    ad_->ad_EditPart = 0;
    teda_SetWinTitle(&wc_);
    EXPECT_STREQ(ad_->DocWinTitle, "Letter - Main (Body)");
    // without a section the title stays
    ad_->ad_CurSection = nullptr;
    std::strcpy(ad_->DocName, "Other");
    teda_SetWinTitle(&wc_);
    EXPECT_STREQ(ad_->DocWinTitle, "Letter - Main (Body)");
}

TEST_F(TEDataTest, ClearDataEmptiesATe) {
    struct te *te = MakeTE();
    AddText(te, "one");
    AddText(te, "two");
    ASSERT_TRUE(tei_Relayout(te));
    te->te_SavedTop = 300;
    *te->teTopValPtr = 120;
    teda_ClearData(te);
    EXPECT_TRUE(IsMinListEmpty(&te->te_Paras));
    EXPECT_TRUE(IsMinListEmpty(&te->te_Lines));
    EXPECT_EQ(*te->teTopValPtr, 0);
    EXPECT_EQ(te->te_SavedTop, 0);
    EXPECT_EQ(teda_NoOp(), 0);
}


// Switching the edited part: the current te, the tool strip's button, the body's place kept and given back,
// a master page from its top with its page-number fields shown as "#", the title; a part outside 0..2 is the
// left master page and is stored as 2.
TEST_F(TEDataTest, ChangeTE2SwitchesTheEditedPart) {
    struct te *body = MakeTE(), *right = MakeTE(), *left = MakeTE();
    ad_->ad_TextEdits[0] = body;
    ad_->ad_TextEdits[1] = right;
    ad_->ad_TextEdits[2] = left;
    for (struct te *te : {body, right, left}) AddText(te, "text");
    MakeCurrent(body);
    std::strcpy(sec_.sec_Name, "Main");
    ad_->ad_CurTE = body;
    ad_->ad_EditPart = 0;
    *body->teTopValPtr = 240;
    right->te_HasPageField = 1;
    struct {
        WORD part;
        struct te *te;
        WORD stored, button;
        LONG top;
        size_t pageTexts;
        const char *title;
    } const cases[] = {{1, right, 1, 1, 0, 1, "Untitled - Main (Right Master Page)"},
                       {2, left, 2, 0, 0, 0, "Untitled - Main (Left Master Page)"},
                       {0, body, 0, 2, 240, 0, "Untitled - Main (Body)"},
                       {7, left, 2, 0, 0, 0, "Untitled - Main (Left Master Page)"}};
    for (const auto &c : cases) {
        Calls().Clear();
        teda_ChangeTE2(&wc_, c.part, 0, 1);
        EXPECT_EQ(ad_->ad_CurTE, c.te) << c.part;
        EXPECT_EQ(ad_->ad_EditPart, c.stored) << c.part;
        EXPECT_EQ(ad_->ad_EditPartButton, c.button) << c.part;
        EXPECT_EQ(teda_setTE(ad_), c.te) << c.part;
        EXPECT_EQ(*c.te->teTopValPtr, c.top) << c.part;
        EXPECT_EQ(Calls().Count("dtf_PageNumberText"), c.pageTexts) << c.part;
        EXPECT_STREQ(ad_->DocWinTitle, c.title) << c.part;
        EXPECT_EQ(c.te->te_Active, 1) << c.part;
    }
    EXPECT_EQ(body->te_Active, 0);
    // the clear flag empties the body
    teda_ChangeTE2(&wc_, 0, 1, 0);
    EXPECT_TRUE(IsMinListEmpty(&body->te_Paras));
}

} // namespace
} // namespace txt_test

namespace txt_test {
namespace {

// Every block the window's pool hands out while it is set, and every block given back.
struct PoolLedger {
    static inline std::set<APTR> live;
    static inline APTR alloc = nullptr, release = nullptr;
    static inline LONG failAt = -1;   // the allocation that fails (0: the first), -1 none
    static APTR Alloc(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
        if (failAt == 0) {
            failAt = -1;
            return nullptr;
        }
        if (failAt > 0) --failAt;
        APTR p = reinterpret_cast<APTR (*)(struct MemPool *, IPTR, IPTR, struct QvShellBase *)>(alloc)(pool, size,
                                                                                                  count, base);
        if (p) live.insert(p);
        return p;
    }
    static void Free(struct MemPool *pool, APTR block, struct QvShellBase *base) {
        live.erase(block);
        reinterpret_cast<void (*)(struct MemPool *, APTR, struct QvShellBase *)>(release)(pool, block, base);
    }
    explicit PoolLedger(LONG fail) {
        live.clear();
        failAt = fail;
        alloc = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), RT_LIBFUNC(Alloc));
        release = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(167), RT_LIBFUNC(Free));
    }
    ~PoolLedger() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), alloc);
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(167), release);
        failAt = -1;
    }
};

class SectionTEsTest : public DrawFixture {
protected:
    void SetUp() override {
        DrawFixture::SetUp();
        std::memset(&sec_, 0, sizeof(sec_));
        std::strcpy(sec_.sec_Name, "Main");
        struct DocPrefsArea &p = ad_->ad_Prefs;
        p.dp_PgePrefs.pg_Width = 6120;
        p.dp_PgePrefs.pg_Height = 7920;
        p.dp_PgePrefs.pg_Pages = 1;
        p.dp_ParPrefs = {144, 72, 36, 1, 3, 1, 360, 5};
        p.dp_DocPrefs.dp_TabInterval = 360;
        p.dp_DocPrefs.dp_DateFormat = 2;
        p.dp_DocPrefs.dp_DateOrder = 1;
        p.dp_DocPrefs.dp_TimeFormat = 1;
        p.dp_HyPrefs.hy_On = 1;
        ad_->ad_HyphActive = 1;
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 72;
        const WORD view[4] = {4, 30, 603, 409};
        std::memcpy(ad_->ad_ViewRect, view, sizeof(view));
        sec_.sec_Prefs = {720, 540, 1080, 900, 360, 288, 2, 180, 3, 0, 0, 1, ""};
        vs_ = {};
        hs_ = {};
        vs_.ss_Flags = hs_.ss_Flags = SCROLLERF_REFRESH;
        wc_.wc_VScroller = &vs_;
        wc_.wc_HScroller = &hs_;
    }
    void TearDown() override {
        for (struct te *te : {sec_.sec_main, sec_.sec_rmast, sec_.sec_lmast}) tei_Dispose(te);
        DrawFixture::TearDown();
    }
    struct ShellScroller vs_, hs_;
};

// The body takes the section's settings and the document's defaults; the masters have no header or footer
// band, one column and every page alike; the three are linked, share the body's current values and scroll
// through the window's scrollers with the body.
TEST_F(SectionTEsTest, InitSectTEsMakesTheBodyAndTheMastersLinked) {
    wc_.wc_ScreenFlags = 1;   // the coloured page background allowed, the display settings' colour 0: pen 0
    ASSERT_EQ(teda_InitSectTEs(&wc_, ad_, &sec_), 1);
    struct te *body = sec_.sec_main, *right = sec_.sec_rmast, *left = sec_.sec_lmast;
    ASSERT_TRUE(body && right && left);
    EXPECT_EQ(body->te_Owner, right);
    EXPECT_EQ(body->te_LMaster, left);
    EXPECT_EQ(body->te_Body, nullptr);
    for (struct te *m : {right, left}) {
        EXPECT_EQ(m->te_Owner, nullptr);
        EXPECT_EQ(m->te_LMaster, nullptr);
        EXPECT_EQ(m->te_Body, body);
    }
    for (struct te *t : {body, right, left}) {
        EXPECT_EQ(t->te_CaretFrom.cvals, &body->cvals);
        EXPECT_EQ(t->te_FontNames, &ad_->ad_DocFonts);
        EXPECT_EQ(t->te_FontCount, &ad_->ad_DocFontCount);
        EXPECT_EQ(t->te_FontDefs, &ad_->ad_FontDefs);
        EXPECT_EQ(t->te_CaretHook, dtf_CaretHook);
        EXPECT_EQ(t->te_EditHook, dtf_EditHook);
        EXPECT_NE(t->te_DirtyHook, nullptr);
        EXPECT_EQ(t->te_BackPen, 0);
        EXPECT_EQ(t->te_PageWidth, 6120);
        EXPECT_EQ(t->te_PageHeight, 7920);
        EXPECT_EQ(t->teRect[1], 30);
        EXPECT_EQ(t->te_DefLeft, 144);
        EXPECT_EQ(t->te_DefFirst, 36);
        EXPECT_EQ(UWORD(t->te_DefFlags), TPF_JUSTIFY | TPF_ONEHALF | TPF_HYPHEN);
        EXPECT_EQ(t->te_DefHotZone, 360);
        EXPECT_EQ(t->teHyphInit, 1);
        EXPECT_EQ(t->te_LeftMargin, 1080);
        EXPECT_EQ(t->te_RightMargin, 900);
        EXPECT_EQ(t->te_FirstPage, 3);
        EXPECT_EQ(t->te_PageOption, 1);
        EXPECT_EQ(t->te_DateFormat, 2);
        EXPECT_EQ(t->te_Time24, 1);
    }
    EXPECT_EQ(body->te_Active, 1);
    EXPECT_EQ(body->teColumns, 2);
    EXPECT_EQ(body->teHdrMargin, 360);
    EXPECT_EQ(body->teFtrMargin, 288);
    EXPECT_EQ(body->te_FirstPageMode, 1);
    EXPECT_EQ(body->te_BodyOption, 1);
    for (struct te *m : {right, left}) {
        EXPECT_EQ(m->te_Active, 0);
        EXPECT_EQ(m->teColumns, 1);
        EXPECT_EQ(m->teHdrMargin, 0);
        EXPECT_EQ(m->teFtrMargin, 0);
        EXPECT_EQ(m->te_FirstPageMode, 0);
        EXPECT_EQ(m->te_BodyOption, 0);
        EXPECT_EQ(m->teBodyTop2, m->teBodyTop);   // no header band
    }
    for (struct ShellScroller *s : {&vs_, &hs_}) {
        EXPECT_EQ(s->ss_UserData, body);
        EXPECT_EQ(s->ss_Move, vs_ScrollerMove);
        EXPECT_NE(s->ss_Start, nullptr);
        EXPECT_TRUE(s->ss_Flags & SCROLLERF_REFRESH);
    }
    EXPECT_EQ(vs_.ss_Start, vs_ScrollStartHook);
    EXPECT_EQ(vs_.ss_End, vs_ScrollEndHook);
    // the dirty hook marks the document modified
    ad_->ad_DocStatus = DOCSTATUS_NEW;
    body->te_DirtyHook(&wc_);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

// A te that cannot be made (the body, the right or the left master page): 0, nothing of the section left in
// the pool or the section, and the scrollers scroll the te the window showed before.
TEST_F(SectionTEsTest, InitSectTEsFailingLeavesNoTeBehind) {
    struct te *shown = MakeTE();
    ad_->ad_CurTE = shown;
    vs_.ss_UserData = hs_.ss_UserData = shown;
    for (LONG failing : {0, 1, 2}) {
        {
            PoolLedger ledger(failing);
            EXPECT_EQ(teda_InitSectTEs(&wc_, ad_, &sec_), 0) << failing;
            EXPECT_TRUE(ledger.live.empty()) << failing << ": " << ledger.live.size() << " blocks left";
        }
        EXPECT_EQ(sec_.sec_main, nullptr) << failing;
        EXPECT_EQ(sec_.sec_rmast, nullptr) << failing;
        EXPECT_EQ(sec_.sec_lmast, nullptr) << failing;
        EXPECT_EQ(vs_.ss_UserData, shown) << failing;
        EXPECT_EQ(hs_.ss_UserData, shown) << failing;
        EXPECT_TRUE(vs_.ss_Flags & SCROLLERF_REFRESH) << failing;
    }
}

// Resetting brings the document's settings into the three tes: the body keeps the section's bands and
// columns, the masters none and one; the view scrolls to its start and no pending attributes stay.
TEST_F(SectionTEsTest, ResetTEsTakesTheSettings) {
    ASSERT_EQ(teda_InitSectTEs(&wc_, ad_, &sec_), 1);
    struct DocPrefsArea &p = ad_->ad_Prefs;
    p.dp_PgePrefs.pg_Width = 8000;
    p.dp_PgePrefs.pg_Height = 10000;
    p.dp_PgePrefs.pg_Pages = 0;
    p.dp_DocPrefs.dp_TabInterval = 720;
    p.dp_DocPrefs.dp_DateFormat = 4;
    p.dp_DocPrefs.dp_DateOrder = 2;
    p.dp_DocPrefs.dp_TimeFormat = 0;
    sec_.sec_Prefs = {1000, 800, 500, 400, 200, 100, 3, 90, 7, 0, 0, 2, ""};
    ad_->ad_DisplayScale[0] = 100;
    ad_->ad_DisplayScale[1] = 90;
    wc_.wc_ScreenFlags = 1;
    p.dp_DispPrefs.dsp_WBColour = 1;
    static const UBYTE pens[8] = {0, 1, 6, 3, 4, 5, 6, 7};
    struct PenInfo info{};
    std::memcpy(info.pi_StdPens, pens, sizeof(pens));
    wc_.wc_DrawInfo = &info;
    static struct TextAttr pending{};
    for (struct te *t : {sec_.sec_main, sec_.sec_rmast, sec_.sec_lmast}) t->te_PendingPtr = &pending;
    wc_.wc_Top = 500;
    wc_.wc_Left = 40;
    teda_resetTEs(&wc_, ad_, &sec_);
    struct {
        struct te *te;
        WORD header, footer, columns;
    } const cases[] = {{sec_.sec_main, 200, 100, 3}, {sec_.sec_rmast, 0, 0, 1}, {sec_.sec_lmast, 0, 0, 1}};
    for (const auto &c : cases) {
        struct te *t = c.te;
        EXPECT_EQ(t->te_PageWidth, 8000);
        EXPECT_EQ(t->te_PageHeight, 10000);
        EXPECT_EQ(t->te_PageOption, 0);
        EXPECT_EQ(t->te_TabInterval, 720);
        EXPECT_EQ(t->te_DateFormat, 4);
        EXPECT_EQ(t->te_DateOrder, 2);
        EXPECT_EQ(t->te_Time24, 0);
        EXPECT_EQ(t->teTopMargin, 1000);
        EXPECT_EQ(t->teBotMargin, 800);
        EXPECT_EQ(t->te_LeftMargin, 500);
        EXPECT_EQ(t->te_RightMargin, 400);
        EXPECT_EQ(t->te_FirstPageMode, 2);
        EXPECT_EQ(t->teGutter, 90);
        EXPECT_EQ(t->te_FirstPage, 7);
        EXPECT_EQ(t->teHdrMargin, c.header);
        EXPECT_EQ(t->teFtrMargin, c.footer);
        EXPECT_EQ(t->teColumns, c.columns);
        EXPECT_EQ(t->te_BackPen, 6);
        EXPECT_EQ(t->te_XDpi, 100);
        EXPECT_EQ(t->te_YDpi, 90);
        EXPECT_EQ(t->tePageWdSPix, 8000 * 1000 / 7200);   // the pixel sizes follow the new resolution
        EXPECT_EQ(t->teBodyBot, 10000 - 800);
        EXPECT_EQ(t->teBodyTop2, 1000 + c.header);
        EXPECT_EQ(t->te_PendingPtr, nullptr);
    }
    // the columns are recomputed for the new width: three across the body's width less two gutters
    EXPECT_EQ(sec_.sec_main->te_ColWidth[0], (8000 - 500 - 400 - 2 * 90) / 3);
    EXPECT_EQ(sec_.sec_rmast->te_ColWidth[0], 8000 - 500 - 400);
    EXPECT_EQ(wc_.wc_Top, 0);
    EXPECT_EQ(wc_.wc_Left, 0);
    // the plain background: pen 0 whatever the pen table holds
    p.dp_DispPrefs.dsp_WBColour = 0;
    teda_resetTEs(&wc_, ad_, &sec_);
    EXPECT_EQ(sec_.sec_main->te_BackPen, 0);
    wc_.wc_DrawInfo = nullptr;
}

// Building lays out the masters and then the body, each caret an insertion point at the start of its text;
// the body is the current te afterwards. A layout that fails stops there: the ones before stay built.
TEST_F(SectionTEsTest, BuildTEsLaysOutTheThreeAndPlacesTheCarets) {
    ASSERT_EQ(teda_InitSectTEs(&wc_, ad_, &sec_), 1);
    struct te *body = sec_.sec_main, *right = sec_.sec_rmast, *left = sec_.sec_lmast;
    AddText(body, "body one");
    AddText(body, "body two");
    AddText(right, "right");
    AddText(left, "left");
    ASSERT_EQ(teda_buildTEs(ad_, &sec_), 1);
    EXPECT_EQ(ad_->ad_CurTE, body);
    for (struct te *t : {body, right, left}) {
        ASSERT_FALSE(IsMinListEmpty(&t->te_Lines));
        EXPECT_EQ(t->te_CaretFrom.Para, reinterpret_cast<struct TextPara *>(t->te_Paras.mlh_Head));
        EXPECT_EQ(t->te_CaretFrom.Line, reinterpret_cast<struct TextLine *>(t->te_Lines.mlh_Head));
        EXPECT_EQ(t->te_CaretFrom.DataOff, 0);
        EXPECT_EQ(t->te_CaretFrom.Attr, 0);
        EXPECT_EQ(t->te_CaretMode, 0);
        EXPECT_EQ(t->te_CaretTo.Para, t->te_CaretFrom.Para);
        EXPECT_EQ(t->te_CaretFrom.cvals, &body->cvals);   // the shared block stays
    }
    ad_->ad_CurSection = &sec_;
    EXPECT_EQ(Check(), 0);
    ad_->ad_CurSection = nullptr;
    // the right master lays out, the left one cannot: 0, the body is not laid out again
    tei_FreeLineList(body, &body->te_Lines);
    tei_FreeLineList(left, &left->te_Lines);
    {
        PoolFailure fail(1);   // the right master's one line, then nothing
        EXPECT_EQ(teda_buildTEs(ad_, &sec_), 0);
    }
    EXPECT_FALSE(IsMinListEmpty(&right->te_Lines));
    EXPECT_TRUE(IsMinListEmpty(&left->te_Lines));
    EXPECT_TRUE(IsMinListEmpty(&body->te_Lines));
    EXPECT_EQ(ad_->ad_CurTE, right);
}

} // namespace
} // namespace txt_test
