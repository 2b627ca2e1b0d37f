// The Object Settings dialog in a real document window, answered as a person would: a selected box changed
// and undone, a change-free Use, Cancel after edits on two pages, the Position page's limits, a box moved by
// the Position page and undone, and a new text block made through command 279.
#include "appfixture/program.h"
#include "../../app/tests/program_helpers.h"
#include "../../sections/dialogs/tests/tabscript.h"
#include "tabbed_window.h"

#include "app/dispatch.h"
#include "app/shared.h"
#include "app/window.h"
#include "graphics/render.h"
#include "objects/box.h"
#include "objects/docobject.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/objmacros.h"
#include "objects/select.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/cybergraphics.h"
#include "plat/graphics.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using secdlg_test::g_tabbed;
using secdlg_test::g_tabs;
using sb_test::PixelAt;

// Every default record of the six kinds, byte for byte.
std::vector<UBYTE> Defaults(const struct CTAppData *ad) {
    const struct DocPrefsArea &p = ad->ad_Prefs;
    std::vector<UBYTE> out;
    auto add = [&](const void *r, size_t n) {
        const auto *b = static_cast<const UBYTE *>(r);
        out.insert(out.end(), b, b + n);
    };
    add(&p.dp_PicPrefs, sizeof p.dp_PicPrefs);
    add(&p.dp_LinePrefs, sizeof p.dp_LinePrefs);
    add(&p.dp_BoxPrefs, sizeof p.dp_BoxPrefs);
    add(&p.dp_OvalPrefs, sizeof p.dp_OvalPrefs);
    add(&p.dp_ShapePrefs, sizeof p.dp_ShapePrefs);
    add(&p.dp_TBlkPrefs, sizeof p.dp_TBlkPrefs);
    return out;
}

class ObjectSettingsProgram : public obdlg_test::TabbedObjectWindow {
protected:
    void Begin() { OpenWindow("Text beside the box runs around it when the box asks for it."); }
    // A box of the body view in document colour `colour` (filled, no border, no text flow), 1/720 inch.
    struct DocObject *Box(struct Rect32 r, LONG colour) {
        auto *h = static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder);
        return sb_test::AddBodyObject(ad_, BOX_CLASS, {{DOBA_Rect, IPTR(&r)}, {DOBA_Filled, 1},
                                                       {DOBA_FillColour, IPTR(colour)}, {DOBA_LineColour, IPTR(colour)},
                                                       {DOBA_LineWeight, 0}, {DOBA_ID, ++h->doh_LastID}});
    }
    // a document colour that is neither paper nor ink
    LONG Colour() const { return sb_test::DocColour(ad_); }
    ULONG Seen(LONG devX, LONG devY) const { return PixelAt(wc_->wc_Window->RPort, WinX(devX), WinY(devY)); }
    LONG FirstLineOffset() const { return reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head)->tlXOff; }
    void Select(struct DocObject *o) {
        gob_app_SelectObject(ad_, o, SEL_HANDLES);
        rt_test::Settle();
    }
    void Send(ULONG command) {
        sb_test::SendWindowCommand(wc_, command);
        rt_test::Settle();
    }
    void Answer(const std::string &script) { ASSERT_TRUE(rt_ReqScriptLoad(reinterpret_cast<CONST_STRPTR>(script.c_str()))); }
    static LONG Attr(struct DocObject *o, ULONG tag) { return LONG(dob_Get(o, tag)); }
};

// Slots of the Rectangles page as the scripts name them (id = slot + 2).
const char *const kFlow = "3", *const kDistance = "4", *const kWeight = "6", *const kInterior = "10";

// Command 287 on a selected box: its page and Position; text flow left at a quarter inch, a 2-point border and
// no fill, Use. The box and the text beside it change on the screen, the defaults stay; Undo brings it back.
TEST_F(ObjectSettingsProgram, UseChangesTheSelectedBoxAndUndoBringsItBack) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const LONG colour = Colour();
    ASSERT_GE(colour, 0);
    const ULONG rgb = rc_ColourRGB(ad_->ad_Render, colour);
    const LONG colLeft = te_->te_ColLeft[0];
    struct DocObject *box = Box({0, 0, colLeft + 720, 1440}, colour);
    ASSERT_NE(box, nullptr);
    rc_RedrawBand(ad_->ad_Render, 0, 1440, 1, 0);
    Select(box);
    ASSERT_EQ(FirstLineOffset(), 0) << "no text flow: the text runs over the box";
    const struct Rect32 d = box->do_DevRect;
    const LONG inside = d.x + d.w / 4, middle = d.y + d.h / 2;   // in the margin, under no text
    ASSERT_EQ(Seen(inside, middle), rgb) << "the fill";
    const std::vector<UBYTE> defaults = Defaults(ad_);

    g_tabbed = std::string("answer modal \"Object Settings\"\n") +
               "  expect " + kFlow + " value 4\n  expect " + kDistance + " disabled\n" +
               "  choose " + kFlow + " 0\n  expect " + kDistance + " enabled\n  set " + kDistance + " \"0.25\"\n" +
               "  choose " + kWeight + " 4\n  choose " + kInterior + " 1\n  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Rectangles", "Position"}));
    EXPECT_EQ(Attr(box, DOBA_WrapMode), DOBWRAP_LEFT);
    EXPECT_EQ(Attr(box, DOBA_WrapDistance), 180);
    EXPECT_EQ(Attr(box, DOBA_LineWeight), 20);
    EXPECT_EQ(Attr(box, DOBA_Filled), 0);
    EXPECT_GE(FirstLineOffset(), 720 + 180) << "the text runs right of the box and its distance";
    EXPECT_EQ(Seen(inside, middle), 0xFFFFFFu) << "no fill: the paper";
    EXPECT_EQ(Seen(inside, d.y + d.h - 1), rgb) << "the border's bottom edge in the line colour";
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(Defaults(ad_), defaults) << "an object's edit leaves the defaults";
    EXPECT_STREQ(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label), "Undo Graphic");

    Send(CMD_UNDO);
    EXPECT_EQ(Attr(box, DOBA_WrapMode), 0);
    EXPECT_EQ(Attr(box, DOBA_LineWeight), 0);
    EXPECT_EQ(Attr(box, DOBA_Filled), 1);
    EXPECT_EQ(FirstLineOffset(), 0) << "over the box again";
    EXPECT_EQ(Seen(inside, middle), rgb) << "the fill again";
    EXPECT_EQ(End(), 0);
}

// Values the controls cannot show (a weight of 15, a fill colour of 40, a distance of 5000 with no flow) survive
// a Use that changes nothing: the box, the document's status and the undo step are as they were. A title
// typed on its own changes only the title.
TEST_F(ObjectSettingsProgram, ALeaveKeepsWhatWasNotTouched) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    struct DocObject *box = Box({2880, 2880, 720, 720}, Colour());
    ASSERT_NE(box, nullptr);
    const struct TagItem odd[] = {{DOBA_LineWeight, 15}, {DOBA_FillColour, 40}, {DOBA_WrapDistance, 5000}, {TAG_DONE, 0}};
    SetShellAttrsA(box, odd);
    Select(box);
    const WORD status = ad_->ad_DocStatus;
    const WORD action = ad_->ad_Undo.uc_Action;
    Answer(std::string("answer modal \"Object Settings\"\n  expect ") + kWeight + " value 0\n  expect " + kDistance +
           " disabled\n  press 2 1\n");
    Send(CMD_OBJECTSETTINGS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Attr(box, DOBA_LineWeight), 15);
    EXPECT_EQ(Attr(box, DOBA_FillColour), 40);
    EXPECT_EQ(Attr(box, DOBA_WrapDistance), 5000);
    EXPECT_EQ(ad_->ad_DocStatus, status) << "nothing changed, nothing marked";
    EXPECT_EQ(ad_->ad_Undo.uc_Action, action);

    Answer("answer modal \"Object Settings\"\n  set 9 \"Logo\"\n  press 2 1\n");
    Send(CMD_OBJECTSETTINGS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_STREQ(reinterpret_cast<const char *>(dob_Get(box, DOBA_Name)), "Logo");
    EXPECT_EQ(Attr(box, DOBA_LineWeight), 15);
    EXPECT_EQ(Attr(box, DOBA_FillColour), 40);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(End(), 0);
}

// Nothing selected: command 287 shows the six pages. Edits on the Imported Graphics and Lines pages, then
// Cancel: every default record is as it was, and the document is not marked; with Use the two pages' defaults
// take them; Save also makes them the application's.
TEST_F(ObjectSettingsProgram, CancelAfterEditsChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const std::vector<UBYTE> defaults = Defaults(ad_);
    const WORD status = ad_->ad_DocStatus;
    g_tabbed = std::string("answer modal \"Object Settings\"\n  choose ") + kWeight + " 3\n  choose " + kFlow +
               " 2\n  set " + kDistance + " \"1\"\n  tab 1\n  choose " + kWeight + " 9\n  press 2 2\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Imported Graphics", "Lines", "Rectangles", "Ovals", "Shapes",
                                                "Text Blocks"}));
    EXPECT_EQ(Defaults(ad_), defaults);
    EXPECT_EQ(ad_->ad_DocStatus, status);

    // the same edits kept with Use: the two pages' defaults take them, the others stay
    g_tabbed = std::string("answer modal \"Object Settings\"\n  choose ") + kWeight + " 3\n  tab 1\n  choose " +
               kWeight + " 9\n  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(+ad_->ad_Prefs.dp_PicPrefs.gp_Head.oh_LineWeight, 10);
    EXPECT_EQ(+ad_->ad_Prefs.dp_LinePrefs.lp_Head.oh_LineWeight, 120);
    const std::vector<UBYTE> now = Defaults(ad_);
    const size_t others = sizeof(struct GarPrefs) + sizeof(struct LinePrefs);
    EXPECT_TRUE(std::equal(now.begin() + long(others), now.end(), defaults.begin() + long(others)));
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);

    // Save on the Rectangles page alone: the document's and the application's default take it
    Answer(std::string("answer modal \"Object Settings\"\n  choose ") + kWeight + " 5\n  press 2 0\n");
    Send(CMD_BOXPREFS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(+ad_->ad_Prefs.dp_BoxPrefs.gp_Head.oh_LineWeight, 40);
    auto *shared = static_cast<struct AppShared *>(App()->sa_Shared);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(+shared->as_Prefs.as_BoxPrefs.gp_Head.oh_LineWeight, 40);
    EXPECT_EQ(End(), 0);
}

// The Position page refuses a place beyond -32767 units and a page below 1 (the error is shown and the page
// stays); a box partly left of the page is accepted.
TEST_F(ObjectSettingsProgram, ThePositionPagesLimits) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    struct DocObject *box = Box({1440, 1440, 720, 720}, Colour());
    ASSERT_NE(box, nullptr);
    Select(box);
    for (int i = 0; i < 3; ++i) Answer("answer message \"\"\n  button 0\nend\n");   // each refusal's error
    g_tabbed = std::string("answer modal \"Object Settings\"\n  tab 1\n  expect 5 text \"1\"\n") +
               "  set 3 \"-46\"\n  press 2 1\n  set 3 \"-0.5\"\n  set 5 \"0\"\n  press 2 1\n  set 5 \"1\"\n" +
               "  set 7 \"0\"\n  press 2 1\n  set 7 \"1\"\n  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u) << "the dialog ended after three refusals";
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(End(), 0);
}

// The Position page moves and widens a selected box: it is drawn at its new place in the window (72 dpi, one
// pixel a tenth of the document's unit), the paper shows where it was, and Undo puts it back.
TEST_F(ObjectSettingsProgram, ThePositionPageMovesTheBoxAndUndoPutsItBack) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_EQ(ad_->ad_Render->rc_XRes, 72);
    ASSERT_EQ(ad_->ad_Render->rc_YRes, 72);
    const LONG colour = Colour();
    ASSERT_GE(colour, 0);
    const ULONG rgb = rc_ColourRGB(ad_->ad_Render, colour);
    struct DocObject *box = Box({1440, 1440, 720, 720}, colour);   // 2" from the page's left and top, 1" square
    ASSERT_NE(box, nullptr);
    rc_RedrawBand(ad_->ad_Render, 1440, 2160, 1, 0);
    Select(box);
    ASSERT_EQ(Seen(180, 180), rgb) << "the box where it was made";
    ASSERT_EQ(Seen(300, 216), 0xFFFFFFu) << "paper where it goes";

    g_tabbed = std::string("answer modal \"Object Settings\"\n  tab 1\n  expect 3 text \"2.0\"\n") +
               "  expect 4 text \"2.0\"\n  expect 7 text \"1.0\"\n  set 3 \"3\"\n  set 4 \"2.5\"\n  set 7 \"1.5\"\n" +
               "  press 2 1\n";
    Send(CMD_OBJECTOPTIONS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(g_tabs, (std::vector<std::string>{"Rectangles", "Position"}));
    EXPECT_EQ(Attr(box, DOBA_Left), 2160);
    EXPECT_EQ(Attr(box, DOBA_Top), 1800);
    EXPECT_EQ(Attr(box, DOBA_Width), 1080);
    EXPECT_EQ(Attr(box, DOBA_Height), 720);
    EXPECT_EQ(Seen(180, 180), 0xFFFFFFu) << "the paper where the box was";
    EXPECT_EQ(Seen(220, 184), rgb) << "the fill at the new top left";
    EXPECT_EQ(Seen(320, 248), rgb) << "the fill at the new bottom right";
    EXPECT_EQ(Seen(330, 216), 0xFFFFFFu) << "the paper right of the new place";
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_STREQ(reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label), "Undo Graphic");

    Send(CMD_UNDO);
    EXPECT_EQ(Attr(box, DOBA_Left), 1440);
    EXPECT_EQ(Attr(box, DOBA_Top), 1440);
    EXPECT_EQ(Attr(box, DOBA_Width), 720);
    EXPECT_EQ(Seen(180, 180), rgb) << "the box back";
    EXPECT_EQ(Seen(300, 216), 0xFFFFFFu) << "the paper again";
    EXPECT_EQ(End(), 0);
}

// Command 279 with the text tool and nothing selected asks for the new block's settings on the Text Blocks
// page: the block takes the content typed there, the document's defaults stay as they were.
TEST_F(ObjectSettingsProgram, ANewTextBlockTakesTheDialogsSettings) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const struct TBlkPrefs before = ad_->ad_Prefs.dp_TBlkPrefs;
    auto *h = static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder);
    Answer("answer modal \"Object Settings\"\n  set 3 \"Caption\"\n  press 2 1\n");
    Send(CMD_MAKETEXTBLOCK);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    ASSERT_NE(h->doh_currentlist, nullptr);
    auto *made = reinterpret_cast<struct DocObject *>(h->doh_currentlist->mlh_TailPred);
    ASSERT_NE(made->do_Link.mln_Pred, nullptr) << "a block was made";
    EXPECT_STREQ(reinterpret_cast<const char *>(dob_Get(made, TXBA_Text)), "Caption");
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_TBlkPrefs, &before, sizeof before), 0);
    EXPECT_EQ(End(), 0);
}

// The Imported Graphics page offers the contour flows only with no border and a transparent background: a
// contour flow chosen then becomes its vertical flow when the background turns solid or a weight is chosen.
TEST_F(ObjectSettingsProgram, ContourFlowsFollowTheBorderAndTheBackground) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    const char *kBackground = "10";
    Answer(std::string("answer modal \"Object Settings\"\n") +
           "  choose " + kWeight + " 0\n  choose " + kBackground + " 0\n  expect " + kFlow + ".1 disabled\n" +
           "  choose " + kBackground + " 1\n  expect " + kFlow + ".1 enabled\n  expect " + kFlow + ".3 enabled\n" +
           "  choose " + kFlow + " 1\n  choose " + kBackground + " 0\n  expect " + kFlow + " value 0\n" +
           "  expect " + kFlow + ".1 disabled\n  choose " + kBackground + " 1\n  choose " + kFlow + " 3\n" +
           "  choose " + kWeight + " 3\n  expect " + kFlow + " value 2\n  expect " + kFlow + ".3 disabled\n" +
           "  press 2 2\n");
    Send(CMD_IMPORTPREFS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(End(), 0);
}

// A selected text block's page has "Position...": the Position requester refuses a place beyond -32767 units
// and a width below 1, and changes nothing when cancelled.
TEST_F(ObjectSettingsProgram, ThePositionRequesterOfATextBlock) {
    ASSERT_NO_FATAL_FAILURE(Begin());
    ASSERT_NE(mft_DrawTextBlock(ad_, 1440, 2880, -1, -1, reinterpret_cast<CONST_STRPTR>("Note")), 0u);
    rt_test::Settle();
    const WORD status = ad_->ad_DocStatus;
    // cancelled: the block's record is as it was, so Use changes nothing
    Answer("answer modal \"Object Settings\"\n  expect 3 text \"Note\"\n  expect 4 shown\n  press 4 0\n"
           "  press 2 1\nend\nanswer modal \"Position\"\n  expect 5 text \"1\"\n  set 3 \"3\"\n  cancel\nend\n");
    Send(CMD_OBJECTSETTINGS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(ad_->ad_DocStatus, status);
    // refused twice (each refusal's error answered), then taken: the block's record changed, Use applies it
    for (int i = 0; i < 2; ++i) Answer("answer message \"\"\n  button 0\nend\n");
    Answer("answer modal \"Object Settings\"\n  press 4 0\n  press 2 1\nend\n"
           "answer modal \"Position\"\n  set 3 \"-46\"\n  ok\n  set 3 \"-0.5\"\n  set 7 \"0\"\n  ok\n"
           "  set 7 \"2\"\n  ok\nend\n");
    Send(CMD_OBJECTSETTINGS);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    EXPECT_EQ(End(), 0);
}

} // namespace
