// The section text edits and the window: the edit gadget in the window (and the mouse route finding it), the
// te of the edited part, the window title, emptying a te.
#include "draw_fixture.h"

#include "text/mouse.h"
#include "text/teda.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(d->td_Added, 1);
    EXPECT_EQ(window_->FirstGadget, &d->td_Gadget);
    static_assert(offsetof(struct TEData, td_Ext) == offsetof(struct TEData, td_Gadget) + sizeof(struct Gadget),
                  "the extension words follow the gadget");
    const WORD view[4] = {10, 20, 409, 319};
    teda_SizeEditGadget(ad_, view);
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
    EXPECT_TRUE(IsListEmpty(reinterpret_cast<struct List *>(&te->te_Paras)));
    EXPECT_TRUE(IsListEmpty(reinterpret_cast<struct List *>(&te->te_Lines)));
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
    EXPECT_TRUE(IsListEmpty(reinterpret_cast<struct List *>(&body->te_Paras)));
}

} // namespace
} // namespace txt_test
