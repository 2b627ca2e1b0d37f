// The text state around a regeneration, the attributes at the caret, and what com_FixGUI gathers and whom it
// reaches for each bit.
#include "req_fixture.h"

#include "gui/guistate.h"
#include "text/edit.h"
#include "text/te.h"
#include "text/textmodel.h"

#include <memory>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using req_test::ReqFixture;

// Counts the pool blocks given back (the shell's FreePoolMem).
class FreeWatch {
public:
    // self_ is set before the slot is patched, because the replacement is a static function that
    // finds its watch through self_. With one such pointer, two watches must not be alive at the
    // same time.
    FreeWatch() {
        self_ = this;
        old_ = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(167), RT_LIBFUNC(freePoolMem));
    }
    ~FreeWatch() {
        // The old function goes back before self_ is cleared; in the other order a call in between
        // would go through a null self_.
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(167), old_);
        self_ = nullptr;
    }
    // Addresses for comparison only, since the blocks behind them have really been given back.
    std::set<APTR> freed;

private:
    using Fn = void (*)(struct MemPool *, APTR, struct QvShellBase *);
    static void freePoolMem(struct MemPool *pool, APTR block, struct QvShellBase *base) {
        if (block) self_->freed.insert(block);
        reinterpret_cast<Fn>(self_->old_)(pool, block, base);
    }
    static inline FreeWatch *self_ = nullptr;
    APTR old_;
};

class GuiState : public ReqFixture {
protected:
    void SetUp() override {
        ReqFixture::SetUp();
        // te_ is zeroed first and its lists are set up after, since an all-zero Exec list header
        // is not a valid empty list: its head must point at its own tail field.
        std::memset(&te_, 0, sizeof te_);
        te_.te_Window = &wc_;
        NewList(reinterpret_cast<struct List *>(&te_.te_Paras));
        NewList(reinterpret_cast<struct List *>(&te_.te_Lines));
        // The text edit reaches its scroll top and total height through pointers, so the tests set
        // and read top_ and height_ themselves.
        te_.teTopValPtr = &top_;
        te_.teTotHtPtr = &height_;
        ad_->ad_CurTE = &te_;
    }
    // The record comes from the window's pool because the code under test may hand it back there.
    // AddTail keeps creation order, which the tests use as the expected list order.
    struct TextPara *para() {
        auto *p = static_cast<struct TextPara *>(AllocPoolArray(&wc_.wc_GUI.gui_Pool, sizeof(struct TextPara), 1));
        te_InitParaStreams(&wc_.wc_GUI.gui_Pool, p);
        AddTail(reinterpret_cast<struct List *>(&te_.te_Paras), reinterpret_cast<struct Node *>(p));
        return p;
    }
    struct TextLine *line() {
        auto *l = static_cast<struct TextLine *>(AllocPoolArray(&wc_.wc_GUI.gui_Pool, sizeof(struct TextLine), 1));
        AddTail(reinterpret_cast<struct List *>(&te_.te_Lines), reinterpret_cast<struct Node *>(l));
        return l;
    }
    // The walk ends at the node without a successor, which is the tail part of the list header, so
    // an empty list gives an empty vector.
    std::vector<APTR> nodes(struct MinList &l) {
        std::vector<APTR> out;
        for (struct MinNode *n = l.mlh_Head; n->mln_Succ; n = n->mln_Succ) out.push_back(n);
        return out;
    }
    struct te te_;
    LONG top_ = 0, height_ = 0;
};

TEST_F(GuiState, RestoringPutsTheSavedTextBackAndFreesTheNew) {
    struct TextPara *p1 = para(), *p2 = para();
    struct TextLine *l1 = line(), *l2 = line(), *l3 = line();
    top_ = 100;
    te_.te_SavedTop = 40;
    height_ = 900;
    struct MPSavedState saved;
    com_SaveMPVals(&te_, &saved);
    // Resetting the headers plays the start of a regeneration: the old records stay allocated and
    // linked to each other, but te_ no longer leads to them.
    NewList(reinterpret_cast<struct List *>(&te_.te_Paras));
    NewList(reinterpret_cast<struct List *>(&te_.te_Lines));
    top_ = 0;
    te_.te_SavedTop = 0;
    height_ = 5;
    struct TextPara *fresh = para();
    struct TextLine *freshLine = line();

    FreeWatch watch;
    com_RestMPVals(&te_, &saved);
    EXPECT_EQ(nodes(te_.te_Paras), (std::vector<APTR> {p1, p2}));
    EXPECT_EQ(nodes(te_.te_Lines), (std::vector<APTR> {l1, l2, l3}));
    EXPECT_EQ(top_, 100);
    EXPECT_EQ(te_.te_SavedTop, 40);
    EXPECT_EQ(height_, 900);
    EXPECT_TRUE(watch.freed.count(fresh));
    EXPECT_TRUE(watch.freed.count(freshLine));
    EXPECT_FALSE(watch.freed.count(p1));
    // the restored lists are whole again: walking back from the tail reaches the head
    EXPECT_EQ(te_.te_Paras.mlh_TailPred, &p2->tp_Node);
    // Exec's Remove() writes through mln_Pred, so the first paragraph must point back at the
    // header inside te_ and not at storage in saved, which ends with the test.
    EXPECT_EQ(p1->tp_Node.mln_Pred, reinterpret_cast<struct MinNode *>(&te_.te_Paras.mlh_Head));
}

TEST_F(GuiState, KeepingTheNewTextFreesEverySavedRecord) {
    struct TextPara *p = para();
    struct TextLine *l1 = line(), *l2 = line();
    struct MPSavedState saved;
    com_SaveMPVals(&te_, &saved);
    NewList(reinterpret_cast<struct List *>(&te_.te_Paras));
    NewList(reinterpret_cast<struct List *>(&te_.te_Lines));
    FreeWatch watch;
    com_FreeMPSaved(&te_, &saved);
    // The sets must match exactly: a record left out fails, and so does any further block given
    // back.
    EXPECT_EQ(watch.freed, (std::set<APTR> {p, l1, l2}));

    // empty saved lists free nothing
    struct MPSavedState none;
    com_SaveMPVals(&te_, &none);
    watch.freed.clear();
    com_FreeMPSaved(&te_, &none);
    EXPECT_TRUE(watch.freed.empty());
}

TEST_F(GuiState, StyleFlagsOverRunStylesAndFontNames) {
    struct FontName names[3] {};
    std::strcpy(names[0].fn_Name, "Vera Sans.font");
    names[0].fn_ID = 0;
    std::strcpy(names[1].fn_Name, "Vera Sans Bold.font");
    names[1].fn_ID = 1;
    std::strcpy(names[2].fn_Name, "Vera Sans Bold Italic.font");
    names[2].fn_ID = 2;
    auto owned = std::make_unique<struct DataStream>();   // the te keeps its address
    struct DataStream &fonts = *owned;
    fonts.Data = reinterpret_cast<UBYTE *>(names);
    fonts.DataLength = sizeof names;
    te_.te_FontNames = &fonts;
    // Bold or italic in the run comes first and the font name is the fallback: italic in font 1,
    // named Bold, gives italic alone. Underline does not block the name, so underline in font 1
    // gives bold and underline. Font 9 is not in the table and adds nothing.
    struct Case {
        UBYTE style;
        UWORD font;
        ULONG flags;
    } cases[] = {
        {0, 0, BIU_PLAIN}, {TAS_BOLD, 0, BIU_BOLD}, {TAS_ITALIC, 0, BIU_ITALIC}, {TAS_BOLD | TAS_ITALIC, 0, 6},
        {0, 1, BIU_BOLD}, {0, 2, 6}, {TAS_ITALIC, 1, BIU_ITALIC},   // the run's own style wins
        {TAS_UNDERLINE, 0, BIU_UNDERLINE}, {TAS_UNDERLINE | TAS_BOLD, 0, BIU_BOLD | BIU_UNDERLINE},
        {TAS_UNDERLINE, 1, BIU_BOLD | BIU_UNDERLINE}, {0, 9, BIU_PLAIN},
    };
    for (const Case &c : cases) {
        struct TextAttr run {};
        run.Style = c.style;
        run.FontID = c.font;
        EXPECT_EQ(com_GetPBIU(&wc_, &run), c.flags) << int(c.style) << " font " << c.font;
    }
}

TEST_F(GuiState, AttributesAtTheCaretAndTheFontIndex) {
    struct TextPara *p = para();
    struct TextAttr runs[2] {};
    // Offsets 0 to 4 lie in runs[0] and 5 to 9 in runs[1]. Offset 7 therefore means runs[1] while
    // the caret's own index says 0, so the two caret modes must give different answers.
    runs[0].Len = runs[1].Len = 5;
    runs[0].FSize = 10;
    runs[1].FSize = 14;
    runs[1].FontID = 7;
    p->tpAttrs.Data = reinterpret_cast<UBYTE *>(runs);
    p->tpAttrs.DataLength = sizeof runs;
    te_.te_CaretFrom.Para = p;
    te_.te_CaretFrom.DataOff = 7;
    te_.te_CaretFrom.Attr = 0;
    te_.te_CaretMode = TCM_INSERT;   // an insertion point: the run at the offset
    EXPECT_EQ(com_GetAttr(&wc_, nullptr), &runs[1]);
    te_.te_CaretMode = TCM_SELECT;   // a selection: the caret's run index
    EXPECT_EQ(com_GetAttr(&wc_, nullptr), &runs[0]);
    struct TextAttr pending {};
    te_.te_PendingPtr = &pending;
    EXPECT_EQ(com_GetAttr(&wc_, nullptr), &pending);
    te_.te_PendingPtr = nullptr;

    // ID 7 stands twice, to show that the first match, index 1, is taken. The ID 0 of runs[0] is
    // absent, and the answer is then 3, one past the last index, so a caller must compare with the
    // count before indexing.
    struct FontName table[3] {};
    table[0].fn_ID = 3;
    table[1].fn_ID = 7;
    table[2].fn_ID = 7;
    ad_->ad_DocFonts.Data = reinterpret_cast<UBYTE *>(table);
    ad_->ad_DocFonts.DataLength = sizeof table;
    ad_->ad_DocFontCount = 3;
    EXPECT_EQ(com_GetFontNameNum(&wc_, &runs[1]), 1);   // the first that matches
    EXPECT_EQ(com_GetFontNameNum(&wc_, &runs[0]), 3);   // none: the count
    // The streams point at local arrays, so they are detached before the arrays go and the fixture
    // is torn down.
    ad_->ad_DocFonts.Data = nullptr;
    p->tpAttrs.Data = nullptr;
    p->tpAttrs.DataLength = 0;
}

TEST_F(GuiState, FixGuiDecodesTheParagraphAndReachesWhomTheBitsName) {
    struct TextPara *p = para();
    struct Case {
        UWORD flags;
        WORD align, spacing, hyphen;
    } cases[] = {
        {TPF_LEFT | TPF_SINGLE, 0, 0, 0}, {TPF_RIGHT | TPF_ONEHALF, 1, 1, 0}, {TPF_CENTER | TPF_DOUBLE, 2, 2, 0},
        {TPF_JUSTIFY | TPF_VARIABLE | TPF_HYPHEN, 3, 3, 1},
        {TPF_LEFT | TPF_RIGHT | TPF_SINGLE | TPF_DOUBLE, 3, 3, 0},   // no single bit: both stay
    };
    te_.te_CaretFrom.Para = p;
    // The order of the cases matters: the fourth leaves alignment and spacing at 3, and the fifth,
    // with two bits of each kind set, must keep those values while hyphenation drops to 0.
    for (const Case &c : cases) {
        p->tpFlags = c.flags;
        com_FixGUI(&wc_, 0, 1);
        EXPECT_EQ(ad_->ad_ParaAlign, c.align) << c.flags;
        EXPECT_EQ(ad_->ad_ParaSpacing, c.spacing) << c.flags;
        EXPECT_EQ(ad_->ad_ParaHyphen, c.hyphen) << c.flags;
    }
    EXPECT_TRUE(Debug().Contains("[Scribora] com_FixGUI(updWho 0, updMode 1)"));

    // (0, 0) changes nothing but enters and leaves the cell text of a text edit that is no story
    Calls().Clear();
    com_FixGUI(&wc_, 0, 0);
    EXPECT_EQ(Calls().Count("tblcmd_EnterCellTE"), 1u);
    EXPECT_EQ(Calls().Count("tblcmd_LeaveCellTE"), 1u);
    EXPECT_EQ(Calls().Count("bp_ShowAttr") + Calls().Count("tw_SendToolCmd") + Calls().Count("bar_UpdateStatus"), 0u);
    te_.te_Flags = TEF_STORY;
    Calls().Clear();
    com_FixGUI(&wc_, 0, 0);
    EXPECT_EQ(Calls().Count("tblcmd_EnterCellTE"), 0u);

    // Mode bits add up for the palette: 1 sends three commands, 8 sends four, and 9 sends both
    // sets, seven.
    struct Who {
        ULONG who, mode;
        const char *callee;
        size_t count;
    } whos[] = {
        {1, 0, "bp_ShowAttr", 1}, {4, 0, "bp_DrawRulerMarkers", 1}, {8, 0, "bar_ResetFields", 1},
        {8, 0, "bar_UpdateStatus", 1}, {0, 0x20, "bp_FillStylePopup", 1}, {0, 0x10, "bp_FillFontPopup", 1},
        {0, 4, "sect_StyleIndex", 1}, {2, 0, "tw_SendToolCmd", 0},   // no palette open
        {2, 1, "tw_SendToolCmd", 3}, {2, 8, "tw_SendToolCmd", 4}, {2, 9, "tw_SendToolCmd", 7},
    };
    // Entry 0 being open lets out the palette commands counted in the table; entry 2, the style
    // palette, stays closed until later.
    shared_->as_Prefs.as_PalettePrefs.pal_Place[0].pl_Flags = 0x1;
    for (const Who &w : whos) {
        Calls().Clear();
        com_FixGUI(&wc_, w.who, w.mode);
        EXPECT_EQ(Calls().Count(w.callee), w.count) << w.callee << " " << w.who << "/" << w.mode;
    }
    // the style palette takes the style index only when it is open
    Calls().Clear();
    com_FixGUI(&wc_, 2, 4);
    EXPECT_EQ(Calls().Count("tw_SendToolCmd"), 0u);
    shared_->as_Prefs.as_PalettePrefs.pal_Place[2].pl_Flags = 0x1;
    com_FixGUI(&wc_, 2, 4);
    ASSERT_EQ(Calls().Count("tw_SendToolCmd"), 1u);
    EXPECT_EQ(Calls().Of("tw_SendToolCmd")[0].args[0], IPTR(203));
}

TEST_F(GuiState, FixGuiGathersTheRunForTheToolBar) {
    struct TextPara *p = para();
    struct TextAttr run {};
    run.Len = 3;
    run.FSize = 12;
    run.Style = TAS_BOLD;
    p->tpAttrs.Data = reinterpret_cast<UBYTE *>(&run);
    p->tpAttrs.DataLength = sizeof run;
    te_.te_CaretFrom.Para = p;
    // In this mode the caret's run index is used, which SetUp left at 0, so the bold run is the
    // one found.
    te_.te_CaretMode = TCM_SELECT;
    te_.te_Flags = TEF_STORY;
    Calls().Clear();
    com_FixGUI(&wc_, 1, 2);
    ASSERT_EQ(Calls().Count("bp_ShowAttr"), 1u);
    const auto *gs = reinterpret_cast<const struct GuiState *>(Calls().Of("bp_ShowAttr")[0].args[1]);
    (void)gs;   // the record lives on com_FixGUI's stack: only its address reached the tool bar
    EXPECT_EQ(Calls().Of("bp_ShowAttr")[0].args[2], IPTR(2));
    p->tpAttrs.Data = nullptr;
    p->tpAttrs.DataLength = 0;
}

} // namespace
