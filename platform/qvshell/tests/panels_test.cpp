// Button panels and the icon strip, pop-ups, drag images, frame images, box vectors and the window scrollers
// as attribute targets: clicks go through the input server to a window whose loop runs on its own process.
#include "gui_fixture.h"

#include "plat/graphics.h"

#include <mutex>
#include <vector>

namespace {

// Three 16 × 8 pictures of two planes: plane 0 fills the left half of every row, plane 1 the right
// quarter (drawn over plane 0 where they meet: columns 12-15 only plane 1 sets).
struct Pictures {
    // Three pictures of 8 rows, each row holding two planes of 2 bytes: 96 bytes. The planes
    // alternate row by row and are not stored one after the other.
    UBYTE bytes[3 * 8 * 2 * 2];
    // One entry per plane, in plane order. The drawing test looks for the same two pens in
    // pi_StdPens.
    ULONG palette[2] = {0x80000002UL /* shine pen */, 0x80000001UL /* text pen */};
    Pictures() {
        for (int n = 0; n < 3; n++)
            for (int row = 0; row < 8; row++) {
                // A row takes 4 bytes, so row 2 of picture 1 starts at byte (8 + 2) * 4 = 40.
                UBYTE *r = bytes + (n * 8 + row) * 4;
                r[0] = 0xFF, r[1] = 0x00;   // plane 0: columns 0-7
                r[2] = 0x00, r[3] = 0x0F;   // plane 1: columns 12-15
            }
    }
    // The panel is given pointers into this object, not copies made here, so the Pictures must
    // outlive the panel's last drawing.
    void into(struct ButtonPanel *p) {
        p->pnl_Image.pid_Pixels = reinterpret_cast<const UWORD *>(bytes);
        p->pnl_Image.pid_Words = 1;
        p->pnl_Image.pid_Width = 16;
        p->pnl_Image.pid_Height = 8;
        p->pnl_Image.pid_Planes = 2;
        // Valid picture numbers are 0 to 2; an entry's pe_Value picks one of them.
        p->pnl_Image.pid_Count = 3;
        p->pnl_Image.pid_Palette = palette;
        p->pnl_Background = 0xCCCCCC;
    }
};

// Shared by the hooks, which run on the loop's process, and the test that reads the results; lock
// guards msgs, layouts and firstOfPass.
struct Heard {
    std::mutex lock;
    // A flat copy of what the hook was told. Drag messages fill imClass and imCode, the others the
    // group, state and entry fields; the unused ones stay zero.
    struct Msg {
        ULONG type;
        LONG group, index;
        ULONG state, groupState;
        const struct PanelEntry *entry;
        ULONG imClass;
        UWORD imCode;
    };
    std::vector<Msg> msgs;
    int layouts = 0;
    const struct PanelEntry *firstOfPass = nullptr;
    // What the hook heard since the last call; help messages (the pointer resting on a button while
    // ticks come) only when asked for.
    std::vector<Msg> take(bool help = false) {
        std::lock_guard<std::mutex> g(lock);
        std::vector<Msg> out;
        for (auto &m : msgs)
            if (help || (m.type != PNLMSG_HELPON && m.type != PNLMSG_HELPOFF)) out.push_back(m);
        // Clears help messages too, even when they were left out of the result: a later take(true)
        // does not bring them back.
        msgs.clear();
        return out;
    }
};

IPTR panelHook(struct Hook *h, APTR, APTR message) {
    auto *heard = static_cast<Heard *>(h->h_Data);
    std::lock_guard<std::mutex> g(heard->lock);
    // Every message starts with its type, so that is read first to find out which structure the
    // rest is.
    const ULONG type = *static_cast<const ULONG *>(message);
    Heard::Msg m {type, 0, 0, 0, 0, nullptr, 0, 0};
    if (type == PNLMSG_DRAG) {
        auto *d = static_cast<struct PanelDragMsg *>(message);
        m.imClass = d->pdm_Message->Class;
        m.imCode = d->pdm_Message->Code;
    } else {
        auto *hm = static_cast<struct PanelHitMsg *>(message);
        m = {type, hm->phm_Group, hm->phm_Index, hm->phm_State, hm->phm_GroupState, hm->phm_Entry, 0, 0};
    }
    heard->msgs.push_back(m);
    return type == PNLMSG_HIT ? 1 : 0;
}

// Counts 574 messages and hands everything to the default action.
IPTR layoutHook(struct Hook *h, APTR object, APTR message) {
    auto *heard = static_cast<Heard *>(h->h_Data);
    auto *panel = static_cast<struct ButtonPanel *>(object);
    if (*static_cast<const ULONG *>(message) == PNLMSG_LAYOUT) {
        auto *m = static_cast<struct PanelLayoutMsg *>(message);
        std::lock_guard<std::mutex> g(heard->lock);
        heard->layouts++;
        // Set when the panel's first entry comes by, which shows that a pass began at the head of
        // the table.
        if (m->plm_Entry == panel->pnl_Entries) heard->firstOfPass = m->plm_Entry;
    }
    // The guard above has ended by now. The mutex is not recursive and panelHook takes it as well,
    // so holding it here could block if the default action led there.
    return PanelDefaultAction(panel, message);
}

// A header opens a group and the buttons behind it belong to it. In the one-of group a button's
// mask is the header's 0x7 without its own bit (button 1: 0x5); in the toggle group it is just its
// own bit. The last header is a button itself. That makes eight entries before PEK_END but six
// cells.
const struct PanelEntry kEntries[] = {
    {PEK_HEADER, 0, PEF_ONEOF, 0x7, 0, nullptr, nullptr},
    {PEK_BUTTON, 0, 0, 0x6, 0, nullptr, nullptr},
    {PEK_BUTTON, 0, 0, 0x5, 1, nullptr, nullptr},
    {PEK_BUTTON, 0, 0, 0x3, 2, nullptr, nullptr},
    {PEK_HEADER, 1, PEF_TOGGLE, 0x3, 0, nullptr, nullptr},
    {PEK_BUTTON, 0, 0, 0x1, 0, nullptr, nullptr},
    {PEK_BUTTON, 0, 0, 0x2, 1, nullptr, nullptr},
    {PEK_HEADER, 7, PEF_OWNBUTTON | PEF_PUSH, 0, 2, nullptr, nullptr},
    {PEK_END, 0, 0, 0, 0, nullptr, nullptr},
};
// With the default layout each cell is 18 × 10 from the strip's left; headers of groups take none.
constexpr LONG kStripLeft = 10, kStripTop = 40;
// The middle of cell k, relative to the window: cell 2 is at 10 + 36 + 9 = 55. Cells 0-2 are the
// one-of group, 3 and 4 the toggles, 5 the header that is its own button.
LONG cellX(int k) { return kStripLeft + 18 * k + 9; }
constexpr LONG kCellY = kStripTop + 5;

// Runs a panel inside an icon strip on the loop's process. Both objects are made in the window's
// setup and freed in its teardown there, while the test sends clicks from outside and reads
// heard_.
class QvPanels : public qvs_test::LoopWindowFixture {
protected:
    void SetUp() override {
        LoopWindowFixture::SetUp();
        // The hooks have to be filled before startStrip, which copies panelHook_ into the panel
        // but passes layoutHook_ by address.
        panelHook_.h_Entry = rt_HookEntry;
        panelHook_.h_SubEntry = panelHook;
        panelHook_.h_Data = &heard_;
        layoutHook_.h_Entry = rt_HookEntry;
        layoutHook_.h_SubEntry = layoutHook;
        layoutHook_.h_Data = &heard_;
    }
    // A panel in an icon strip attached to the window.
    bool startStrip() {
        // Runs on the loop's process after the loop has ended and before the window closes. The
        // strip goes first because it still refers to the panel.
        teardown_ = [this](struct WinContext *) {
            DisposeGuiObject(strip_);
            FreeButtonPanel(panel_);
        };
        // startWindow returns after the setup has run, so the members tested behind it are already
        // set. They have to be tested: a failed object inside the setup does not make startWindow
        // fail.
        return startWindow([this](struct WinContext *wc) {
            panel_ = CreateButtonPanel(wc, kEntries);
            if (!panel_) return;
            panel_->pnl_Hook = panelHook_;
            panel_->pnl_LayoutHook = &layoutHook_;
            pictures_.into(panel_);
            // 200 is wider than the six cells, which take 108; the free part on the right is where
            // a press hits no button.
            struct TagItem tags[] = {{GUIA_Context, IPTR(wc)}, {GA_Left, kStripLeft}, {GA_Top, kStripTop},
                                     {GA_Width, 200}, {GA_Height, 12}, {ICSA_Panel, IPTR(panel_)}, {TAG_DONE, 0}};
            strip_ = NewGuiObjectA(nullptr, ICONSTRIP_CLASS, tags);
            if (strip_) AddGuiObject(wc, strip_);
        }) && panel_ && strip_;
    }
    void click(int cell) {
        rt_test::ClickIn(wc_->wc_Window, cellX(cell), kCellY);
        rt_test::Settle();
    }

    Heard heard_;
    struct Hook panelHook_ {}, layoutHook_ {};
    Pictures pictures_;
    struct ButtonPanel *panel_ = nullptr;
    APTR strip_ = nullptr;
};

TEST_F(QvPanels, HitsFollowTheirGroupKind) {
    ASSERT_TRUE(startStrip());
    // The cases build on each other. A toggle's state carries its index in the top byte and the
    // new group mask below: cell 3 gives 0x1, cell 4 adds 0x2 for 0x3, and cell 3 again leaves
    // 0x2.
    struct Case {
        int cell;
        LONG group, index;
        ULONG state, groupState;
    } cases[] = {
        {2, 0, 2, 0x4, 0x4},                 // one-of: button 2 on...
        {0, 0, 0, 0x1, 0x1},                 // ...and the others off
        {3, 1, 0, (0u << 24) | 1, 0x1},      // toggles: each flips alone
        {4, 1, 1, (1u << 24) | 3, 0x3},
        {3, 1, 0, (0u << 24) | 2, 0x2},
        {5, 7, 0, 2, 0},                     // a header of its own: a push button reporting its value
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell);
        click(c.cell);
        // take empties the list, so the size check covers this click alone.
        auto msgs = heard_.take();
        ASSERT_EQ(msgs.size(), 1u);
        EXPECT_EQ(msgs[0].type, ULONG(PNLMSG_HIT));
        EXPECT_EQ(msgs[0].group, c.group);
        EXPECT_EQ(msgs[0].index, c.index);
        EXPECT_EQ(msgs[0].state, c.state);
        EXPECT_EQ(msgs[0].groupState, c.groupState);
    }
    // A press let go off its button is no hit; a press off every button starts a drag.
    rt_test::MouseDown(wc_->wc_Window->LeftEdge + cellX(1), wc_->wc_Window->TopEdge + kCellY);
    // 40 rows further down is well below the strip, which is 12 high.
    rt_test::MouseUp(wc_->wc_Window->LeftEdge + cellX(1), wc_->wc_Window->TopEdge + kCellY + 40);
    rt_test::Settle();
    auto missed = heard_.take();
    ASSERT_EQ(missed.size(), 1u);
    EXPECT_EQ(missed[0].type, ULONG(PNLMSG_MISSED));

    // The mouse calls take screen positions, so the window's origin is added here; ClickIn does
    // that by itself.
    const LONG wx = wc_->wc_Window->LeftEdge, wy = wc_->wc_Window->TopEdge;
    // x is 200 in the window: past the last cell, which ends before 118, but still inside the
    // strip, which ends at 209.
    rt_test::MouseDown(wx + kStripLeft + 190, wy + kCellY);
    rt_test::Settle();   // the strip holds the mouse from this press on: the window reports moves
    rt_test::MouseMove(wx + kStripLeft + 150, wy + kCellY + 30);
    rt_test::MouseUp(wx + kStripLeft + 150, wy + kCellY + 30);
    rt_test::Settle();
    auto drag = heard_.take();
    // The press, at least one move and the release; the number of moves is left open.
    ASSERT_GE(drag.size(), 3u);
    for (auto &m : drag) EXPECT_EQ(m.type, ULONG(PNLMSG_DRAG));
    EXPECT_EQ(drag.front().imClass, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(drag.front().imCode, UWORD(SELECTDOWN));
    EXPECT_EQ(drag.back().imCode, UWORD(SELECTUP));
    stopWindow();
}

TEST_F(QvPanels, HelpComesWhileThePointerRestsOnAButtonAndGoesWhenItLeaves) {
    rt_test::Clock::Freeze({2026, 12, 27, 10, 0});   // only the ticks the test sends
    ASSERT_TRUE(startStrip());
    struct Window *w = wc_->wc_Window;
    rt_test::MouseMove(w->LeftEdge + cellX(2), w->TopEdge + kCellY);
    rt_test::Tick(1);
    rt_test::Settle();
    EXPECT_TRUE(heard_.take(true).empty());   // not yet: it has to rest
    // Two more ticks make three on the same button, and the help message must come exactly once.
    rt_test::Tick(2);
    rt_test::Settle();
    auto on = heard_.take(true);
    ASSERT_EQ(on.size(), 1u);
    EXPECT_EQ(on[0].type, ULONG(PNLMSG_HELPON));
    EXPECT_EQ(on[0].index, 2);
    // 60 rows down is off the strip. The message that ends the help still names button 2, not
    // whatever lies under the pointer.
    rt_test::MouseMove(w->LeftEdge + cellX(2), w->TopEdge + kCellY + 60);
    rt_test::Tick(1);
    rt_test::Settle();
    auto off = heard_.take(true);
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].type, ULONG(PNLMSG_HELPOFF));
    EXPECT_EQ(off[0].index, 2);
    stopWindow();
}

TEST_F(QvPanels, SelectPanelButtonsSetsTheGroupWithoutTheHookAndShowsIt) {
    ASSERT_TRUE(startStrip());
    // Bit 1 selects button 1 of group 0. It runs on the loop's process because the call also
    // redraws the strip there.
    onLoop([this](struct WinContext *) { SelectPanelButtons(panel_, 0, 0x2); });
    EXPECT_TRUE(heard_.take().empty());
    // the set button is drawn pressed (fill pen at its edge's inside), the others raised (background)
    struct RastPort *rp = wc_->wc_Window->RPort;
    const UBYTE fill = wc_->wc_DrawInfo->pi_StdPens[STDPEN_FILL];
    // between the picture's planes (its columns 8-11) the cell shows the fill pen when set
    EXPECT_EQ(ReadPixel(rp, kStripLeft + 18 + 1 + 9, kStripTop + 1), LONG(fill));
    EXPECT_NE(ReadPixel(rp, kStripLeft + 1 + 9, kStripTop + 1), LONG(fill));
    click(0);   // a hit now turns button 1 off
    auto msgs = heard_.take();
    ASSERT_EQ(msgs.size(), 1u);
    // 0x1 and not 0x3: the click replaced the button chosen by SelectPanelButtons, so that call
    // had changed the group's real state and not just its look.
    EXPECT_EQ(msgs[0].groupState, 0x1u);
    stopWindow();
}

TEST_F(QvPanels, LayoutAsksForEveryIconAndAgainWhenTheBoxChanges) {
    ASSERT_TRUE(startStrip());
    const int perPass = 8;   // every entry, headers included
    int before;
    {
        // The lock is held for this block alone. The layout hook needs it on the loop's process,
        // so holding it across onLoop would block the very pass being waited for.
        std::lock_guard<std::mutex> g(heard_.lock);
        before = heard_.layouts;
        EXPECT_EQ(heard_.firstOfPass, panel_->pnl_Entries);
    }
    EXPECT_GE(before, perPass);
    // Opening may lay the strip out more than once, but each pass has to be complete.
    EXPECT_EQ(before % perPass, 0);
    onLoop([this](struct WinContext *) {
        struct TagItem tags[] = {{GA_Left, kStripLeft + 20}, {TAG_DONE, 0}};
        SetShellAttrsA(strip_, tags);
    });
    {
        std::lock_guard<std::mutex> g(heard_.lock);
        EXPECT_EQ(heard_.layouts, before + perPass);
    }
    // the cells moved with the box: the old first cell is no button now
    rt_test::ClickIn(wc_->wc_Window, kStripLeft + 5, kCellY);
    rt_test::Settle();
    for (auto &m : heard_.take()) EXPECT_NE(m.type, ULONG(PNLMSG_HIT));
    stopWindow();
}

TEST_F(QvPanels, DefaultDrawingPaintsThePlanesInTheirPensAndNothingPastTheCount) {
    ASSERT_TRUE(startWindow());
    struct ButtonPanel *panel = CreateButtonPanel(wc_, kEntries);
    ASSERT_NE(panel, nullptr);
    pictures_.into(panel);
    struct RastPort *rp = wc_->wc_Window->RPort;
    const UBYTE *pens = wc_->wc_DrawInfo->pi_StdPens;
    // Box edges are inclusive: 30 to 47 is 18 columns and 60 to 69 is 10 rows.
    struct WinBox box = {30, 60, 47, 69};   // 18 × 10: the picture at (31, 61)
    struct PanelDrawMsg m = {PNLMSG_DRAWCELL, 0, &kEntries[1], rp, &box};
    // The message, the box and the panel pointer are locals captured by reference, which works
    // because onLoop waits until the job is done.
    onLoop([&](struct WinContext *) { PanelDefaultAction(panel, &m); });
    EXPECT_EQ(ReadPixel(rp, 31 + 3, 61 + 4), LONG(pens[STDPEN_SHINE]));   // plane 0
    EXPECT_EQ(ReadPixel(rp, 31 + 13, 61 + 4), LONG(pens[STDPEN_TEXT]));   // plane 1
    const LONG back = ReadPixel(rp, 31 + 9, 61 + 4);                        // neither: the background
    EXPECT_NE(back, LONG(pens[STDPEN_SHINE]));
    EXPECT_NE(back, LONG(pens[STDPEN_TEXT]));

    // a picture number from a file past the image count: the cell without a picture
    struct PanelEntry far = kEntries[1];
    far.pe_Value = 3;
    // The message holds the address of box, so writing new edges is enough to move the drawing.
    box = {60, 60, 77, 69};
    m.pdr_Entry = &far;
    onLoop([&](struct WinContext *) { PanelDefaultAction(panel, &m); });
    // Column 3 would show the shine pen if a picture had been painted here.
    EXPECT_EQ(ReadPixel(rp, 61 + 3, 61 + 4), back);
    FreeButtonPanel(panel);
    stopWindow();
}

TEST_F(QvPanels, AddPanelButtonInsertsAndTheStripShowsIt) {
    ASSERT_TRUE(startStrip());
    const struct PanelEntry extra = {PEK_HEADER, 9, PEF_OWNBUTTON | PEF_PUSH, 0, 0, nullptr, nullptr};
    onLoop([&](struct WinContext *) { EXPECT_TRUE(AddPanelButton(panel_, &extra, 0)); });
    // The eight entries and the new one; the PEK_END entry is not counted.
    EXPECT_EQ(panel_->pnl_Count, 9u);
    EXPECT_EQ(panel_->pnl_Entries[0].pe_Group, 9);
    // The new header is its own button and takes cell 0, pushing the others one cell to the right.
    click(0);
    auto msgs = heard_.take();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].group, 9);
    // freeing the panel while the strip shows it leaves the strip empty, not dangling
    onLoop([this](struct WinContext *) {
        FreeButtonPanel(panel_);
        // The teardown frees panel_ as well, so it must not keep the old address.
        panel_ = nullptr;
        RefreshGuiObject(strip_);
    });
    click(0);
    EXPECT_TRUE(heard_.take().empty());
    stopWindow();
}

// ---- pop-ups ------------------------------------------------------------------------------------------

struct PopupSeen {
    std::mutex lock;
    std::vector<LONG> picks;
};

IPTR popupHook(struct Hook *h, APTR, APTR message) {
    auto *seen = static_cast<PopupSeen *>(h->h_Data);
    std::lock_guard<std::mutex> g(seen->lock);
    // The message is not a pointer to anything: the new selection itself is passed in its place.
    seen->picks.push_back(LONG(reinterpret_cast<IPTR>(message)));
    return 0;
}

TEST_F(QvPanels, PopupCallsItsHookOnEveryChangeAndFollowsTheMouse) {
    // The list, its nodes, the hook and seen live on this stack frame, so the pop-up has to be
    // gone before the test returns; stopWindow at the end sees to that through teardown_.
    struct List labels;
    NewList(&labels);
    struct Node nodes[4] = {};
    const char *names[4] = {"Left", "Right", "Centre", "Full"};
    for (int i = 0; i < 4; i++) {
        nodes[i].ln_Name = const_cast<char *>(names[i]);
        AddTail(&labels, &nodes[i]);
    }
    PopupSeen seen;
    struct Hook hook = {};
    hook.h_Entry = rt_HookEntry;
    hook.h_SubEntry = popupHook;
    hook.h_Data = &seen;
    APTR popup = nullptr;
    // popup is still null here. The capture is by reference, so the teardown finds the object the
    // setup makes later.
    teardown_ = [&](struct WinContext *) { DisposeGuiObject(popup); };
    ASSERT_TRUE(startWindow([&](struct WinContext *wc) {
        struct TagItem tags[] = {{GUIA_Context, IPTR(wc)}, {GA_Left, 20}, {GA_Top, 30}, {GA_Width, 80},
                                 {GA_Height, 12}, {GUIA_PopupFitWidth, 1}, {GUIA_PopupLabels, IPTR(&labels)},
                                 {GUIA_PopupSelected, 0}, {GUIA_PopupHook, IPTR(&hook)}, {TAG_DONE, 0}};
        popup = NewGuiObjectA(nullptr, POPUP_CLASS, tags);
        if (popup) AddGuiObject(wc, popup);
    }));
    ASSERT_NE(popup, nullptr);
    IPTR width = 0;
    // For OM_GET each tag's data is the address that receives the value; the method returns how
    // many attributes it answered.
    struct TagItem get[] = {{GA_Width, IPTR(&width)}, {TAG_DONE, 0}};
    struct ShellOpGet og = {OM_GET, get};
    EXPECT_EQ(DoShellMethodA(popup, &og), 1u);
    EXPECT_GT(width, 0u);
    EXPECT_NE(width, 80u);   // fitted to the labels

    // a programmatic change calls the hook too (callers take it away around their own)
    onLoop([&](struct WinContext *) {
        struct TagItem tags[] = {{GUIA_PopupSelected, 3}, {TAG_DONE, 0}};
        SetShellAttrsA(popup, tags);
    });
    // press, move down to the third row of the list that pops up under it, let go
    struct Window *w = wc_->wc_Window;
    // A row is the font height plus 2, so 10 with an 8 pixel font. The window's own font is asked
    // because it may be another size.
    const LONG rowH = (w->RPort->Font ? w->RPort->Font->tf_YSize : 8) + 2;
    const LONG x = w->LeftEdge + 30, y = w->TopEdge + 36;
    rt_test::MouseDown(x, y);
    rt_test::Settle();
    const LONG listTop = w->TopEdge + 30 + 12;
    // Skips one border line and two rows, then goes half a row further: 26 below listTop with rows
    // of 10, the middle of row 2, "Centre".
    rt_test::MouseMove(x, listTop + 1 + 2 * rowH + rowH / 2);
    rt_test::MouseUp(x, listTop + 1 + 2 * rowH + rowH / 2);
    rt_test::Settle();
    // Starts at a number no row has, so an unanswered request fails the check below.
    IPTR sel = 99;
    struct TagItem gs[] = {{GUIA_PopupSelected, IPTR(&sel)}, {TAG_DONE, 0}};
    og.opg_AttrList = gs;
    DoShellMethodA(popup, &og);
    EXPECT_EQ(sel, 2u);
    {
        std::lock_guard<std::mutex> g(seen.lock);
        EXPECT_EQ(seen.picks, (std::vector<LONG> {3, 2}));   // making it is no change
    }
    stopWindow();
}

// ---- images and outlines --------------------------------------------------------------------------------

TEST_F(QvPanels, FrameImagesBevelAndFillAndBoxVectorsOutlineTheBox) {
    ASSERT_TRUE(startWindow());
    const UBYTE *pens = wc_->wc_DrawInfo->pi_StdPens;
    struct Image *raised = CreateFrameImage(wc_, FRAME_BUTTON | FRAME_RAISED, 0, 20, 10);
    struct Image *sunk = CreateFrameImage(wc_, FRAME_BUTTON, 1, 20, 10);
    ASSERT_NE(raised, nullptr);
    ASSERT_NE(sunk, nullptr);
    // Neither a type of 0x13 nor a width of 0 gives an image; both return null.
    EXPECT_EQ(CreateFrameImage(wc_, 0x13, 0, 20, 10), nullptr);
    EXPECT_EQ(CreateFrameImage(wc_, FRAME_BUTTON, 0, 0, 10), nullptr);
    struct RastPort *rp = wc_->wc_Window->RPort;
    onLoop([&](struct WinContext *) {
        DrawImage(rp, raised, 40, 60);
        DrawImage(rp, sunk, 80, 60);
    });
    // Corners are inclusive: an image 20 × 10 at (40, 60) ends at (59, 69). The sunk frame swaps
    // shine and shadow, and its state of 1 fills the inside with the fill pen.
    struct { LONG x, y; UBYTE pen; } probes[] = {
        {40, 60, pens[STDPEN_SHINE]}, {59, 69, pens[STDPEN_SHADOW]}, {50, 65, pens[STDPEN_BACKGROUND]},
        {80, 60, pens[STDPEN_SHADOW]}, {99, 69, pens[STDPEN_SHINE]}, {90, 65, pens[STDPEN_FILL]},
    };
    for (auto &p : probes) EXPECT_EQ(ReadPixel(rp, p.x, p.y), LONG(p.pen)) << p.x << "," << p.y;
    FreeFrameImage(raised);
    FreeFrameImage(sunk);

    // Five points of two words each: four corners and the first one again to close the outline. A
    // width of 24 puts the right edge at 23.
    WORD xy[10];
    SetBoxVectors(xy, 24, 12);
    const WORD want[10] = {0, 0, 23, 0, 23, 11, 0, 11, 0, 0};
    EXPECT_EQ(std::memcmp(xy, want, sizeof xy), 0);
    stopWindow();
}

} // namespace

namespace {

// ---- window scrollers ----------------------------------------------------------------------------------

int g_scrollerMoves = 0;

// A window with scrollers; its vertical scroller counts its move call-backs in g_scrollerMoves.
struct WinContext *openScrollerWindow() {
    struct AppWindowDesc d = qvs_test::PlainWindowDesc(300, 200);
    d.awd_Flags[AWDF_SCROLLERS] = -1;
    struct WinContext *wc = OpenAppWindow(&d, 1);
    if (!wc) return nullptr;
    // Cleared after opening and before the call-back is installed, so the count starts at zero for
    // each window.
    g_scrollerMoves = 0;
    wc->wc_VScroller->ss_Move = [](struct ShellScroller *, LONG, LONG) { g_scrollerMoves++; };
    return wc;
}

TEST_F(QvPanels, ScrollerMethodMovesTheKnobWithoutTheMoveCallBack) {
    struct WinContext *wc = openScrollerWindow();
    ASSERT_NE(wc, nullptr);
    struct ShellScroller *s = wc->wc_VScroller;
    // 1000 lines with 250 visible leave 750 to scroll. Top 375 is half of that, so the knob
    // belongs in the middle of the pot's range, at 32768.
    wc->wc_TotalHeight = 1000;
    wc->wc_VisibleHeight = 250;
    // A method message is laid out as an array: the method number first, then its arguments.
    const IPTR msg[2] = {RQM_SCROLLERTOP, 375};
    EXPECT_EQ(DoShellMethodA(s, const_cast<IPTR *>(msg)), 1u);
    EXPECT_EQ(wc->wc_Top, 375);
    EXPECT_EQ(s->ss_Prop.VertPot, 32768);
    EXPECT_EQ(g_scrollerMoves, 0);
    // This window was opened by the test itself and not by startWindow, so TearDown would not
    // close it.
    CloseAppWindow(wc);
}

} // namespace

namespace {

// ---- shell gadget records and scroller attributes --------------------------------------------------

struct GadgetSeen {
    std::mutex lock;
    std::vector<ULONG> classes;
};
// The gadget hook is handed no data pointer, so the record is reached through this global. It has
// to be set before the window starts and is reset after the loop has stopped.
GadgetSeen *g_gadgetSeen = nullptr;

LONG gadgetHook(struct ShellGadget *, struct IntuiMessage *im) {
    std::lock_guard<std::mutex> g(g_gadgetSeen->lock);
    g_gadgetSeen->classes.push_back(im->Class);
    // With this result the loop carries on: the GADGETUP after the GADGETDOWN still arrives.
    return -2;
}

TEST_F(QvPanels, TheLoopHandsAShellGadgetsMessagesToItsHook) {
    GadgetSeen seen;
    g_gadgetSeen = &seen;
    struct ShellGadget sg {};
    ASSERT_TRUE(startWindow([&](struct WinContext *wc) {
        sg.sg_Gadget.LeftEdge = 100;
        sg.sg_Gadget.TopEdge = 150;
        sg.sg_Gadget.Width = 40;
        sg.sg_Gadget.Height = 12;
        // GACT_IMMEDIATE asks for the message on the press, GACT_RELVERIFY for the one on a
        // release over the gadget. The test expects both, in that order.
        sg.sg_Gadget.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
        sg.sg_Gadget.GadgetType = GTYP_BOOLGADGET;
        sg.sg_Gadget.GadgetID = 1;
        sg.sg_Owner = wc;
        sg.sg_Hook = gadgetHook;
        AddGadget(wc->wc_Window, &sg.sg_Gadget, 0);
    }));
    rt_test::ClickIn(wc_->wc_Window, 110, 155);
    rt_test::Settle();
    {
        std::lock_guard<std::mutex> g(seen.lock);
        EXPECT_EQ(seen.classes, (std::vector<ULONG> {IDCMP_GADGETDOWN, IDCMP_GADGETUP}));
    }
    // The gadget is a local of this test, so it has to leave the window's list before the window
    // closes and sg goes away.
    onLoop([&](struct WinContext *wc) { RemoveGadget(wc->wc_Window, &sg.sg_Gadget); });
    stopWindow();
    g_gadgetSeen = nullptr;
}

TEST_F(QvPanels, ScrollerAttributesMoveTheKnobWithoutTheMoveCallBack) {
    struct WinContext *wc = openScrollerWindow();
    ASSERT_NE(wc, nullptr);
    struct ShellScroller *s = wc->wc_VScroller;
    // 750 is the last possible top (1000 - 250), hence the full MAXPOT below. The body is a
    // quarter of the range, 16383.75, and the fraction is dropped.
    struct TagItem tags[] = {{GUIA_Total, 1000}, {GUIA_Visible, 250}, {GUIA_Top, 750}, {TAG_DONE, 0}};
    EXPECT_NE(SetGuiAttrsA(s, tags), 0u);
    EXPECT_EQ(wc->wc_TotalHeight, 1000);
    EXPECT_EQ(wc->wc_VisibleHeight, 250);
    EXPECT_EQ(wc->wc_Top, 750);
    EXPECT_EQ(s->ss_Prop.VertPot, MAXPOT);
    EXPECT_EQ(s->ss_Prop.VertBody, 16383);
    IPTR v = 0;
    EXPECT_TRUE(GetGuiAttr(s, GUIA_Top, &v));
    EXPECT_EQ(v, 750u);
    EXPECT_EQ(g_scrollerMoves, 0);
    CloseAppWindow(wc);
}

} // namespace

namespace {

// ---- drag images ---------------------------------------------------------------------------------------

IPTR dragDraw(struct Hook *h, APTR, APTR message) {
    // Mirrors the start of the message the drag image sends, so the order and sizes of the fields
    // have to stay as they are.
    struct DragMsg {
        ULONG type, pad;
        struct RastPort *rp;
        struct WinBox box;
    };
    auto *m = static_cast<DragMsg *>(message);
    // Counts before looking at the type, so a message of another kind would show up in draws too.
    ++*static_cast<int *>(h->h_Data);
    if (m->type != PNLMSG_DRAW) return 0;
    SetAPen(m->rp, 3);
    RectFill(m->rp, m->box.wb_Left, m->box.wb_Top, m->box.wb_Right, m->box.wb_Bottom);
    return 0;
}

TEST_F(QvPanels, ADragImageIsDrawnByItsOwnerAndPutsBackWhatItCovered) {
    ASSERT_TRUE(startWindow());
    int draws = 0;
    struct Hook owner {};
    owner.h_Entry = rt_HookEntry;
    owner.h_SubEntry = dragDraw;
    owner.h_Data = &draws;
    struct RastPort *rp = wc_->wc_Window->RPort;
    const LONG before = ReadPixel(rp, 55, 65);
    // If the window already showed pen 3 here, the checks below could not tell drawn from
    // restored.
    ASSERT_NE(before, 3);
    APTR image = nullptr;
    onLoop([&](struct WinContext *) {
        struct TagItem tags[] = {{PNLA_RastPort, IPTR(rp)}, {PNLA_Owner, IPTR(&owner)}, {GA_Width, 10},
                                 {GA_Height, 10}, {TAG_DONE, 0}};
        image = NewShellObjectA(nullptr, PANEL_CLASS, tags);
        // Shows the 10 × 10 image at (50, 60), so it covers up to (59, 69) and the probe at (55,
        // 65) lies inside.
        const IPTR show[3] = {PNLM_SHOW, 50, 60};
        DoShellMethodA(image, const_cast<IPTR *>(show));
    });
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(ReadPixel(rp, 55, 65), 3);
    onLoop([&](struct WinContext *) {
        struct TagItem move[] = {{GA_Left, 100}, {GA_Top, 60}, {TAG_DONE, 0}};
        SetShellAttrsA(image, move);
    });
    EXPECT_EQ(ReadPixel(rp, 55, 65), before);   // put back
    EXPECT_EQ(ReadPixel(rp, 105, 65), 3);
    onLoop([&](struct WinContext *) { DisposeShellObject(image); });
    // before was read at the other spot, which works because both lie on the same plain
    // background. Disposing has to put back what was covered, just as moving did.
    EXPECT_EQ(ReadPixel(rp, 105, 65), before);
    stopWindow();
}

} // namespace
