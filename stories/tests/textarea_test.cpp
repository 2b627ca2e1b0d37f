// Text areas over a real text edit and font table: what install and release move, the first paragraph made from
// a format, heights at two resolutions, a font found under its negated id, and a clip that misses the area.
#include "text_fixture.h"

#include "graphics/render.h"
#include "prefs/records.h"
#include "stories/textarea.h"
#include "text/te.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace txt_test {
namespace {

class TextAreas : public TextFixture {
protected:
    struct MemPool *Pool() { return &wc_.wc_GUI.gui_Pool; }
    struct CellFormat Format(WORD align, WORD spacing, WORD hyphenate) {
        struct CellFormat f;
        std::memset(&f, 0, sizeof f);
        std::strcpy(f.cf_Type.tp_Font.fn_Name, "Square.font");
        std::strcpy(f.cf_Type.tp_Font.fn_Path, "SYS:TestFonts/");
        f.cf_Type.tp_Size = 12;
        f.cf_Type.tp_Leading = 12;
        f.cf_Type.tp_Width = 100;
        f.cf_Para.pp_Left = 72;
        f.cf_Para.pp_Right = 36;
        f.cf_Para.pp_First = 18;
        f.cf_Para.pp_Align = align;
        f.cf_Para.pp_Spacing = spacing;
        f.cf_Para.pp_Hyphenate = hyphenate;
        return f;
    }
    template <class T> static std::vector<T *> Nodes(struct MinList *l) {
        std::vector<T *> v;
        for (struct MinNode *n = l->mlh_Head; n->mln_Succ; n = n->mln_Succ) v.push_back(reinterpret_cast<T *>(n));
        return v;
    }
    struct TextLine *NewLine(struct TextPara *p) {
        auto *l = static_cast<struct TextLine *>(AllocPoolArray(Pool(), sizeof(struct TextLine), 1));
        l->tlPara = p;
        return l;
    }
};

// Install and release: an area with its own lists lends exactly its nodes and takes them back in order, the
// shared te empty again; the caret goes back to the area also after an install without it; a frame's area
// (no own lists) leaves the flow's text in the te.
TEST_F(TextAreas, InstallAndReleaseMoveWhatTheAreaOwns) {
    struct te *te = MakeTE();
    ASSERT_NE(te, nullptr);
    struct TextArea *cell = ta_Create(&wc_, te, Pool(), nullptr, nullptr, TA_OWNLISTS);
    ASSERT_NE(cell, nullptr);
    struct TextPara *p1 = te_NewPara(te), *p2 = te_NewPara(te);
    ta_AddPara(cell, p1);
    ta_AddPara(cell, p2);
    ta_AddPara(cell, nullptr);   // ignored
    struct TextLine *l1 = NewLine(p1), *l2 = NewLine(p2);
    AddTail(reinterpret_cast<struct List *>(&cell->ta_Lines), reinterpret_cast<struct Node *>(l1));
    AddTail(reinterpret_cast<struct List *>(&cell->ta_Lines), reinterpret_cast<struct Node *>(l2));
    const std::vector<struct TextPara *> paras = {p1, p2};
    const std::vector<struct TextLine *> lines = {l1, l2};
    struct {
        WORD withCaret;
    } cases[] = {{1}, {0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.withCaret);
        ta_Install(cell, c.withCaret, nullptr, nullptr);
        EXPECT_EQ(Nodes<struct TextPara>(&te->te_Paras), paras);
        EXPECT_EQ(Nodes<struct TextLine>(&te->te_Lines), lines);
        EXPECT_TRUE(cell->ta_Paras.mlh_Head->mln_Succ == nullptr);
        EXPECT_EQ(te->teTotHtPtr, &cell->ta_HeightPix);
        te->te_CaretMode = 1;   // a selection made while installed
        te->te_CaretFrom.Para = p2;
        ta_Release(cell);
        EXPECT_EQ(Nodes<struct TextPara>(&cell->ta_Paras), paras);
        EXPECT_EQ(Nodes<struct TextLine>(&cell->ta_Lines), lines);
        EXPECT_TRUE(te->te_Paras.mlh_Head->mln_Succ == nullptr);
        EXPECT_TRUE(te->te_Lines.mlh_Head->mln_Succ == nullptr);
        EXPECT_EQ(cell->ta_CaretMode, 1);
        EXPECT_EQ(cell->ta_CaretFrom.Para, p2);
        te->te_CaretMode = 0;
    }
    ta_CollapseSelection(cell);
    EXPECT_EQ(cell->ta_CaretMode, 0);
    EXPECT_EQ(cell->ta_CaretTo.Para, p2);
    ta_Dispose(Pool(), cell);   // frees its paragraphs and lines

    struct TextArea *frame = ta_Create(&wc_, te, Pool(), nullptr, nullptr, 0);
    ASSERT_NE(frame, nullptr);
    struct TextPara *flow = AddText(te, "flow");
    ta_Install(frame, 1, nullptr, nullptr);
    ta_Release(frame);
    EXPECT_EQ(Nodes<struct TextPara>(&te->te_Paras), std::vector<struct TextPara *>{flow});
    EXPECT_EQ(ta_TextHeight(frame), te->teBotMargin);   // no lines yet
    ta_Dispose(Pool(), frame);
    EXPECT_EQ(Nodes<struct TextPara>(&te->te_Paras).size(), 1u);   // disposing an area never touches the te
}

// The first paragraph from a format: indents, style id 0, one run of the format's font, no characters, the
// flags of its alignment, spacing and hyphenation; none at all with TA_ONLYIFEMPTY on a te holding text.
TEST_F(TextAreas, AParagraphFromAFormat) {
    struct Case {
        WORD align, spacing, hyphenate;
        UWORD flags;
    } cases[] = {
        {0, 0, 0, 0x1 | 0x200},  {1, 1, 0, 0x2 | 0x80},  {2, 1, 0, 0x4 | 0x80},
        {3, 2, 1, 0x8 | 0x100 | 0x8000}, {2, 3, 1, 0x4 | 0x40 | 0x8000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.align * 100 + c.spacing * 10 + c.hyphenate);
        struct te *te = MakeTE();
        ASSERT_NE(te, nullptr);
        const struct CellFormat f = Format(c.align, c.spacing, c.hyphenate);
        struct TextArea *a = ta_Create(&wc_, te, Pool(), nullptr, &f, TA_ONLYIFEMPTY);
        ASSERT_NE(a, nullptr);
        const auto paras = Nodes<struct TextPara>(&te->te_Paras);
        ASSERT_EQ(paras.size(), 1u);
        struct TextPara *p = paras[0];
        EXPECT_EQ(p->tpFlags & (0xF | 0x3C0 | 0x8000), c.flags);
        EXPECT_EQ(p->tpStyleId, 0);
        EXPECT_EQ(p->tpLeft, 72);
        EXPECT_EQ(p->tpRight, 36);
        EXPECT_EQ(p->tpFirst, 18);
        EXPECT_EQ(TA_COUNT(p), 1);
        EXPECT_EQ(TP_CHARS(p), 0);
        EXPECT_EQ(TA_ARRAY(p)[0].FSize, 12);
        // a second frame of the flow adds none
        struct TextArea *b = ta_Create(&wc_, te, Pool(), nullptr, &f, TA_ONLYIFEMPTY);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(Nodes<struct TextPara>(&te->te_Paras).size(), 1u);
        ta_Dispose(Pool(), b);
        ta_Dispose(Pool(), a);
    }
}

// Heights at two resolutions; the font of a run found under its record's negated id, not under another.
TEST_F(TextAreas, HeightsAndFonts) {
    struct te *te = MakeTE();
    ASSERT_NE(te, nullptr);
    for (WORD dpi : {72, 100}) {
        struct RenderContext rc;
        std::memset(&rc, 0, sizeof rc);
        rc.rc_XRes = rc.rc_YRes = dpi;
        struct TextArea *a = ta_Create(&wc_, te, Pool(), &rc, nullptr, 0);
        ASSERT_NE(a, nullptr);
        ta_SetHeight(a, 720);
        EXPECT_EQ(a->ta_HeightPix, dpi);
        EXPECT_EQ(a->ta_Height, 720);
        ta_Dispose(Pool(), a);
    }
    TRun run{"x"};
    run.font = 3;
    AddPara(te, {run});
    struct TextArea *a = ta_Create(&wc_, te, Pool(), nullptr, nullptr, 0);
    struct FontName font;
    std::memset(&font, 0, sizeof font);
    font.fn_ID = UWORD(-3);   // marked unused during font marking
    EXPECT_EQ(ta_UsesFont(a, &font), 1);
    font.fn_ID = 3;
    EXPECT_EQ(ta_UsesFont(a, &font), 1);
    font.fn_ID = 4;
    EXPECT_EQ(ta_UsesFont(a, &font), 0);
    ta_Dispose(Pool(), a);
}

// Installed with a rectangle, the view is the frame's pixels less the margins; a clip that misses the area
// toggles nothing and leaves the view and both scroll values as they were.
TEST_F(TextAreas, ViewRectangleAndAMissingClip) {
    struct te *te = MakeTE();
    ASSERT_NE(te, nullptr);
    struct RenderContext rc;
    std::memset(&rc, 0, sizeof rc);
    rc.rc_XRes = rc.rc_YRes = 72;
    te->te_DPI.os_XRes = te->te_DPI.os_YRes = 720;
    struct TextArea *a = ta_Create(&wc_, te, Pool(), &rc, nullptr, 0);
    ASSERT_NE(a, nullptr);
    ta_SetHeight(a, 360);
    const struct Rect32 frame = {720, 1440, 1440, 360};   // 72, 144 at 72 dpi; 144 by 36 pixels
    const LONG margins[4] = {2, 3, 4, 5};
    ta_Install(a, 1, &frame, margins);
    EXPECT_EQ(te->teRect[0], 72 + 2);
    EXPECT_EQ(te->teRect[1], 144 + 3);
    EXPECT_EQ(te->teRect[2], 72 + 144 - 1 - 4);
    EXPECT_EQ(te->teRect[3], 144 + 36 - 1 - 5);
    EXPECT_EQ(te->te_PageHeight, 360);
    ta_Release(a);
    // far below any window: clamped, never wrapped or turned over
    const struct Rect32 far = {720, 720 * 1000, 1440, 360};
    ta_Install(a, 1, &far, margins);
    EXPECT_EQ(te->teRect[1], 32767);
    EXPECT_LE(te->teRect[1], te->teRect[3]);
    ta_Release(a);
    ta_Install(a, 1, &frame, margins);
    WORD saved[4];
    std::memcpy(saved, te->teRect, sizeof saved);
    const LONG top = *te->teTopValPtr, left = *te->teLftValPtr;
    const struct Rect32 away = {400, 400, 20, 20};
    ta_ToggleCaretClipped(a, &frame, margins, &away);
    EXPECT_EQ(std::memcmp(saved, te->teRect, sizeof saved), 0);
    EXPECT_EQ(*te->teTopValPtr, top);
    EXPECT_EQ(*te->teLftValPtr, left);
    ta_Dispose(Pool(), a);
}

} // namespace
} // namespace txt_test
