// intuition on the headless display: typing, ticks, gadgets, activation, geometry, screenshots.
#include "testkit/fixture.h"
#include "testkit/input.h"

#include "plat/display.h"
#include "plat/intuition.h"
#include "plat/keymap.h"
#include "plat/reqscript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// A copy of the fields the tests check, taken before the reply, because a replied message belongs
// to its sender again. `prev` holds the four bytes a raw key's IAddress points at (earlier key
// codes and qualifiers) and stays zero for other classes.
struct Got {
    ULONG cls;
    UWORD code, qual;
    APTR iaddr;
    UBYTE prev[4];
};

class Intuition : public rt_test::SysrootFixture {
protected:
    // Callers' tags go after the defaults, so a repeated tag such as WA_Left or WA_Flags relies on
    // the later entry winning. TAG_DONE must be pushed last, since whatever follows it is not
    // read. A failed open is recorded here without stopping the test, which is why callers assert
    // the pointer again before using it.
    struct Window *open(ULONG idcmp, std::vector<struct TagItem> extra = {}) {
        std::vector<struct TagItem> tags = {{WA_Left, 40},        {WA_Top, 30},          {WA_InnerWidth, 200},
                                            {WA_InnerHeight, 100}, {WA_IDCMP, idcmp},     {WA_Activate, TRUE},
                                            {WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_CLOSEGADGET}};
        tags.insert(tags.end(), extra.begin(), extra.end());
        tags.push_back({TAG_DONE, 0});
        struct Window *w = OpenWindowTagList(nullptr, tags.data());
        EXPECT_NE(w, nullptr);
        return w;
    }
    // Everything queued on the window's port, replied.
    std::vector<Got> drain(struct Window *w, bool reply = true) {
        // Settling first gives input injected just before the call its chance to become messages;
        // the loop below stops at the first empty GetMsg and does not wait for more.
        rt_test::Settle();
        std::vector<Got> out;
        while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort))) {
            Got g {im->Class, im->Code, im->Qualifier, im->IAddress, {}};
            // The previous-key bytes are reached through the message, so they are copied while it
            // is still ours; after ReplyMsg the pointer may no longer be read.
            if (im->Class == IDCMP_RAWKEY && im->IAddress) std::memcpy(g.prev, im->IAddress, 4);
            out.push_back(g);
            if (reply) ReplyMsg(&im->ExecMessage);
            else held_.push_back(im);
        }
        return out;
    }
    // Held messages are replied before the base class takes the system down. By then the test has
    // closed its window, so this leans on messages outliving CloseWindow, which
    // GatheredMessagesOutliveCloseWindow checks.
    void TearDown() override {
        for (auto *im : held_) ReplyMsg(&im->ExecMessage);
        held_.clear();
        rt_test::SysrootFixture::TearDown();
    }
    std::vector<struct IntuiMessage *> held_;
};

TEST_F(Intuition, TypedTextArrivesAsRawKeysAndMapsBack) {
    struct Window *w = open(IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    drain(w);
    // One capital makes four events and each small letter two, 4 + 4 * 2 = 12 in all. A release is
    // the press code with bit 7 set, so H is 0x25 going down and 0xA5 coming up.
    ASSERT_TRUE(rt_test::TypeText("Hello"));
    std::vector<Got> got = drain(w);
    // Shift's own press, H down/up, Shift's release, then e l l o down/up
    const UWORD want[] = {0x60, 0x25, 0xA5, 0xE0, 0x12, 0x92, 0x28, 0xA8, 0x28, 0xA8, 0x18, 0x98};
    ASSERT_EQ(got.size(), std::size(want));
    std::string text;
    for (size_t i = 0; i < got.size(); i++) {
        EXPECT_EQ(got[i].cls, ULONG(IDCMP_RAWKEY));
        EXPECT_EQ(got[i].code, want[i]) << i;
        // Each message is turned back into the input event it came from, with the previous key
        // included because dead keys need it, and mapped through the keymap.
        struct InputEvent ie {};
        ie.ie_Class = IECLASS_RAWKEY;
        ie.ie_Code = got[i].code;
        ie.ie_Qualifier = got[i].qual;
        ie.ie_Prev1DownCode = got[i].prev[0];
        ie.ie_Prev1DownQual = got[i].prev[1];
        char buf[8];
        const LONG n = MapRawKey(&ie, buf, sizeof buf, nullptr);
        // Releases and the Shift key itself yield no characters, and a negative result would mean
        // the buffer was too small, so positive counts alone add text.
        if (n > 0) text.append(buf, size_t(n));
    }
    // Index 1 is the press of H, while Shift is down; index 4 is the press of e, the first event
    // after Shift's release at index 3.
    EXPECT_TRUE(got[1].qual & IEQUALIFIER_LSHIFT);
    EXPECT_FALSE(got[4].qual & IEQUALIFIER_LSHIFT);
    EXPECT_EQ(text, "Hello");
    CloseWindow(w);
}

TEST_F(Intuition, TicksFollowTheVirtualClockOnlyWhileReplied) {
    // With the clock frozen, time moves just by the Advance calls below, so the number of ticks
    // does not depend on how fast the test runs.
    rt_test::Clock::Freeze({2026, 12, 21, 10, 0});
    struct Window *w = open(IDCMP_INTUITICKS);
    ASSERT_NE(w, nullptr);
    drain(w);
    int replied = 0;
    for (int i = 0; i < 10; i++) {
        // A tenth of a second per step: ten steps with a reply after each give ten ticks.
        rt_test::Clock::Advance(0, 100000);
        for (const Got &g : drain(w)) replied += g.cls == IDCMP_INTUITICKS;
    }
    EXPECT_EQ(replied, 10);
    // The same ten steps without replies give a single tick: the first one stays unanswered, and
    // no further tick is sent while it is outstanding.
    int held = 0;
    for (int i = 0; i < 10; i++) {
        rt_test::Clock::Advance(0, 100000);
        for (const Got &g : drain(w, false)) held += g.cls == IDCMP_INTUITICKS;
    }
    EXPECT_EQ(held, 1);
    CloseWindow(w);
}

TEST_F(Intuition, ScreenshotShowsTheWindowsRectangleAtItsScreenPosition) {
    struct Window *w = open(0);
    ASSERT_NE(w, nullptr);
    struct RastPort *rp = w->RPort;
    SetAPen(rp, 3);
    // The RastPort covers the whole window, so the border sizes are added to land inside it.
    // RectFill includes both corners, making this 20 by 10 pixels: the sample at +5 is inside, the
    // one at +25 is beyond the last filled column at +19.
    const LONG x0 = w->BorderLeft + 10, y0 = w->BorderTop + 10;
    RectFill(rp, x0, y0, x0 + 19, y0 + 9);
    struct Screen *s = w->WScreen;
    const ULONG fill = rt_test::ScreenPixel(s, w->LeftEdge + x0 + 5, w->TopEdge + y0 + 5);
    const ULONG outside = rt_test::ScreenPixel(s, w->LeftEdge + x0 + 25, w->TopEdge + y0 + 5);
    const ULONG pen3 = GetRGB4(s->ViewPort.ColorMap, 3);
    // GetRGB4 gives four bits per colour, the screen pixel eight, so the upper half of each byte
    // is kept and packed: 0x6688BB would become 0x68B.
    EXPECT_EQ(((fill >> 20) & 15) << 8 | ((fill >> 12) & 15) << 4 | ((fill >> 4) & 15), pen3);
    EXPECT_NE(fill, outside);
    // Setting SB_SHOT_DIR keeps the picture where a person can look at it; otherwise it goes to
    // the fixture's temporary directory.
    const std::string png = (getenv("SB_SHOT_DIR") ? std::string(getenv("SB_SHOT_DIR")) : TmpDir()) + "/shot.png";
    EXPECT_TRUE(rt_test::SaveScreenshot(s, png));
    CloseWindow(w);
}

TEST_F(Intuition, BooleanGadgetUpInsideAndReleaseOutside) {
    struct Gadget gad {};
    gad.LeftEdge = 20;
    gad.TopEdge = 30;
    gad.Width = 40;
    gad.Height = 12;
    // GACT_IMMEDIATE asks for the GADGETDOWN and GACT_RELVERIFY for a GADGETUP when the button is
    // let go over the gadget. It covers x 20 to 59 and y 30 to 41 of the window, so the click at
    // 30, 35 is inside and the later release at 150, 80 is not.
    gad.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
    gad.GadgetType = GTYP_BOOLGADGET;
    struct Window *w = open(IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS, {{WA_Gadgets, IPTR(&gad)}});
    ASSERT_NE(w, nullptr);
    drain(w);
    rt_test::ClickIn(w, 30, 35);
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_GADGETDOWN));
    EXPECT_EQ(got[1].cls, ULONG(IDCMP_GADGETUP));
    EXPECT_EQ(got[1].iaddr, &gad);
    // pressed on the gadget, released beside it: the drag still ends with a release
    rt_test::MouseDown(w->LeftEdge + 30, w->TopEdge + 35);
    // MouseDown and MouseUp take screen positions, hence the window's edges are added, while
    // ClickIn takes positions within the window.
    rt_test::MouseUp(w->LeftEdge + 150, w->TopEdge + 80);
    got = drain(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].cls, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(got[1].code, SELECTUP);
    // The gadget must not stay drawn as pressed after a release elsewhere.
    EXPECT_FALSE(gad.Flags & GFLG_SELECTED);
    CloseWindow(w);
}

// A gadget reporting only its press: the release still reaches the window, as the button's own message.
TEST_F(Intuition, AnImmediateOnlyGadgetsReleaseIsAButtonMessage) {
    struct Gadget gad {};
    gad.LeftEdge = 20;
    gad.TopEdge = 30;
    gad.Width = 40;
    gad.Height = 12;
    gad.Flags = GFLG_GADGHNONE;
    gad.Activation = GACT_IMMEDIATE;
    gad.GadgetType = GTYP_BOOLGADGET;
    // GADGETUP is asked for as well, so its absence below comes from the gadget lacking
    // GACT_RELVERIFY and not from the window's message filter.
    struct Window *w = open(IDCMP_GADGETUP | IDCMP_GADGETDOWN | IDCMP_MOUSEBUTTONS, {{WA_Gadgets, IPTR(&gad)}});
    ASSERT_NE(w, nullptr);
    drain(w);
    rt_test::ClickIn(w, 30, 35);
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_GADGETDOWN));
    EXPECT_EQ(got[1].cls, ULONG(IDCMP_MOUSEBUTTONS));
    EXPECT_EQ(got[1].code, SELECTUP);
    CloseWindow(w);
}

TEST_F(Intuition, AGadgetAlreadyInTheListIsRefused) {
    struct Gadget a {}, b {}, c {};
    a.NextGadget = &b;
    struct Window *w = open(0, {{WA_Gadgets, IPTR(&a)}});
    ASSERT_NE(w, nullptr);
    // Walks the window's own links. The limit of ten ends the walk if a wrongly accepted gadget
    // has closed the list into a ring, so the test fails instead of hanging.
    auto chain = [&] {
        std::vector<struct Gadget *> out;
        for (struct Gadget *x = w->FirstGadget; x && out.size() < 10; x = x->NextGadget) out.push_back(x);
        return out;
    };
    const std::vector<struct Gadget *> both = {&a, &b};
    EXPECT_EQ(AddGadget(w, &a, 0), 0xFFFF);   // its link is the list's: it must stay
    EXPECT_EQ(AddGadget(w, &b, ~0U), 0xFFFF);
    EXPECT_EQ(AddGList(w, &b, 0, -1, nullptr), 0xFFFF);
    c.NextGadget = &a;   // a new gadget leading one that is in already: none of the run goes in
    EXPECT_EQ(AddGList(w, &c, ~0U, 2, nullptr), 0xFFFF);
    EXPECT_EQ(chain(), both);
    // One line in the debug output for each of the four refused calls above; the list itself must
    // be unchanged.
    EXPECT_EQ(Debug().Count("is already in the list of window"), 4u);

    // The link to `a` is cut first, so that c goes in by itself. Position ~0U means the end, which
    // is 2 behind a and b. Removing a returns its old position 0 and leaves b, c; putting it back
    // at 1 gives b, a, c.
    c.NextGadget = nullptr;
    EXPECT_EQ(AddGadget(w, &c, ~0U), 2);
    EXPECT_EQ(RemoveGadget(w, &a), 0);
    EXPECT_EQ(AddGadget(w, &a, 1), 1);   // once out, it may come back
    EXPECT_EQ(chain(), (std::vector<struct Gadget *>{&b, &a, &c}));
    CloseWindow(w);
}

TEST_F(Intuition, ClickActivatesAndCloseGadgetAsksToClose) {
    struct Window *a = open(IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW | IDCMP_CLOSEWINDOW);
    // Placed at 400 to leave the first window uncovered for the click. Being opened last, this
    // window starts out active, and the drains throw away the messages of opening.
    struct Window *b = open(IDCMP_ACTIVEWINDOW | IDCMP_INACTIVEWINDOW, {{WA_Left, 400}});
    ASSERT_TRUE(a && b);
    drain(a);
    drain(b);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, b);
    rt_test::ClickIn(a, 100, 50);
    std::vector<Got> ga = drain(a), gb = drain(b);
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0].cls, ULONG(IDCMP_ACTIVEWINDOW));
    ASSERT_EQ(gb.size(), 1u);
    EXPECT_EQ(gb[0].cls, ULONG(IDCMP_INACTIVEWINDOW));
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, a);
    // Half the title bar's height in from the left and from the top is on the close gadget. The
    // window is active already, so CLOSEWINDOW arrives alone. The window stays open until the
    // program closes it.
    rt_test::ClickIn(a, a->BorderTop / 2, a->BorderTop / 2);
    ga = drain(a);
    ASSERT_EQ(ga.size(), 1u);
    EXPECT_EQ(ga[0].cls, ULONG(IDCMP_CLOSEWINDOW));
    CloseWindow(b);
    CloseWindow(a);
}

// A window that took the activation when it opened (a requester, a dialog) gives it back when it closes, to the
// window it took it from while that one is open; otherwise no window is active.
TEST_F(Intuition, AClosingWindowGivesTheActivationBack) {
    struct Window *doc = open(IDCMP_ACTIVEWINDOW | IDCMP_RAWKEY);
    struct Window *dialog = open(0, {{WA_Left, 300}});
    ASSERT_TRUE(doc && dialog);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, dialog);
    struct Window *message = open(0, {{WA_Left, 320}});   // a message over the dialog
    CloseWindow(message);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, dialog);
    // Empties the port before the dialog closes, so that the first message found afterwards is the
    // activation coming back.
    drain(doc);
    CloseWindow(dialog);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, doc);
    rt_test::TypeText("k");
    std::vector<Got> got = drain(doc);
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_ACTIVEWINDOW));
    EXPECT_EQ(got.back().cls, ULONG(IDCMP_RAWKEY)) << "the key reaches the window again";

    // the window it came from closed first: nothing to give back to
    struct Window *other = open(0, {{WA_Left, 300}});
    CloseWindow(doc);
    CloseWindow(other);
    EXPECT_EQ(rt_IntuitionBase()->ActiveWindow, nullptr);
}

// A prop gadget in the right border, as a program's scroller: whatever draws the frame again draws it again
// too, knob and container, in the Workbench colours.
TEST_F(Intuition, EveryFrameDrawLeavesTheBorderGadgetsDrawn) {
    constexpr ULONG kBack = 0xAAAAAA, kFill = 0x6688BB;
    struct PropInfo prop {};
    prop.Flags = AUTOKNOB | PROPNEWLOOK | FREEVERT;
    // A body of a quarter of MAXBODY makes the knob a quarter of the container's height, and a pot
    // of 0 puts it at the top.
    prop.VertBody = MAXBODY / 4;
    prop.VertPot = 0;
    struct Gadget gad {};
    gad.GadgetType = GTYP_PROPGADGET;
    gad.Flags = GFLG_RELRIGHT | GFLG_RELHEIGHT;
    gad.Activation = GACT_RIGHTBORDER | GACT_RELVERIFY;
    gad.SpecialInfo = &prop;
    struct Window *w = open(0, {{WA_Flags, WFLG_DRAGBAR | WFLG_DEPTHGADGET | WFLG_SIZEGADGET | WFLG_SIZEBRIGHT},
                                {WA_MinWidth, 50}, {WA_MinHeight, 50}, {WA_MaxWidth, 600}, {WA_MaxHeight, 500}});
    ASSERT_NE(w, nullptr);
    // The border widths are known only once the window is open, so the gadget is placed
    // afterwards. Its left edge counts from the window's right edge and its height from the
    // window's height. With a right border of 18 it starts at Width - 16 and is 14 wide, leaving
    // two pixels of border on either side, and one line is left free above and below.
    gad.LeftEdge = WORD(3 - w->BorderRight);
    gad.Width = WORD(w->BorderRight - 4);
    gad.TopEdge = WORD(w->BorderTop + 1);
    gad.Height = WORD(-(w->BorderTop + w->BorderBottom + 2));
    // AddGadget just links the gadget in; the refresh makes the first drawing. From then on the
    // cases below have to keep it drawn without another refresh.
    AddGadget(w, &gad, ~0U);
    RefreshGList(&gad, w, nullptr, 1);
    // the knob fills the top quarter of the container, the ground below it
    auto seen = [&](LONG down) {
        const LONG x = w->Width - 1 + gad.LeftEdge + gad.Width / 2;
        const LONG h = w->Height + gad.Height - 4;
        return rt_test::ScreenPixel(w->WScreen, w->LeftEdge + x, w->TopEdge + gad.TopEdge + 2 + h * down / 100) & 0xFFFFFF;
    };
    struct Window *other = nullptr;
    // The order matters: the smaller size undoes the larger one, and the window that takes the
    // activation in the fifth case is the one closed in the sixth.
    const struct {
        const char *what;
        std::function<void()> draw;
        bool active;
    } cases[] = {
        {"RefreshWindowFrame", [&] { RefreshWindowFrame(w); }, true},
        {"a new title", [&] { SetWindowTitles(w, reinterpret_cast<CONST_STRPTR>("New"), nullptr); }, true},
        {"a larger size", [&] { SizeWindow(w, 60, 80); }, true},
        {"a smaller size", [&] { SizeWindow(w, -60, -80); }, true},
        {"the activation lost", [&] { other = open(0, {{WA_Left, 500}}); }, false},
        {"the activation back", [&] { CloseWindow(other); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        c.draw();
        rt_test::Settle();
        // Shows that the frame was drawn in the state the case is about. With the knob filling the
        // top 25 percent, 12 falls on the knob and 60 on the ground below it.
        EXPECT_EQ((w->Flags & WFLG_WINDOWACTIVE) != 0, c.active);
        EXPECT_EQ(seen(12), kFill);
        EXPECT_EQ(seen(60), kBack);
    }
    RemoveGadget(w, &gad);
    CloseWindow(w);
}

TEST_F(Intuition, GatheredMessagesOutliveCloseWindow) {
    struct Window *w = open(IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    drain(w);
    rt_test::TypeText("ab");
    rt_test::Settle();
    std::vector<struct IntuiMessage *> gathered;
    while (auto *im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort))) gathered.push_back(im);
    // Two small letters, a press and a release each. They are taken off the port but not replied,
    // so the window closes with four messages still outstanding.
    ASSERT_EQ(gathered.size(), 4u);
    CloseWindow(w);
    for (auto *im : gathered) {
        EXPECT_EQ(im->Class, ULONG(IDCMP_RAWKEY));   // still readable: the records live until replied
        ReplyMsg(&im->ExecMessage);
    }
}

TEST_F(Intuition, GeometryCallsReportAndKeepLimits) {
    struct Window *w = open(IDCMP_NEWSIZE | IDCMP_CHANGEWINDOW, {{WA_MinWidth, 50}, {WA_MinHeight, 40},
                                                                 {WA_MaxWidth, 600}, {WA_MaxHeight, 400}});
    ASSERT_NE(w, nullptr);
    drain(w);
    // SizeWindow takes differences, so the width becomes the inner 200 plus both borders plus 100.
    // How many messages come between is left open; the new size has to be first and the finished
    // change last.
    SizeWindow(w, 100, 50);
    std::vector<Got> got = drain(w);
    ASSERT_GE(got.size(), 2u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_NEWSIZE));
    EXPECT_EQ(got.back().cls, ULONG(IDCMP_CHANGEWINDOW));
    EXPECT_EQ(w->Width, 200 + w->BorderLeft + w->BorderRight + 100);
    // Both sides are cut to the window's maximum instead of the call being refused.
    ChangeWindowBox(w, 0, 0, 5000, 5000);
    EXPECT_EQ(w->Width, 600);
    EXPECT_EQ(w->Height, 400);
    drain(w);
    // the same box again: no new size, but the change is still reported as done
    ChangeWindowBox(w, w->LeftEdge, w->TopEdge, w->Width, w->Height);
    got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_CHANGEWINDOW));
    // A limit of 0 leaves that limit as it is, and a maximum of 0xFFFF means as large as the
    // screen. The next call fails because the window is 600 wide by now and the minimum asked for
    // is 700.
    EXPECT_TRUE(WindowLimits(w, 0, 0, 0xFFFF, 0xFFFF));
    EXPECT_EQ(w->MaxWidth, w->WScreen->Width);
    EXPECT_FALSE(WindowLimits(w, 700, 0, 0, 0));   // a minimum above the current width is refused
    CloseWindow(w);
}

TEST_F(Intuition, ScreensBeepsAndTime) {
    // A null name locks the default public screen. The lock is held until the end of this part so
    // that `wb` stays valid while its beeps are counted.
    struct Screen *wb = LockPubScreen(nullptr);
    ASSERT_NE(wb, nullptr);
    EXPECT_EQ(wb->Width, 1024);
    EXPECT_GE(wb->BarHeight, 8);
    struct TagItem st[] = {{SA_Width, 640}, {SA_Height, 480}, {SA_Depth, 4}, {SA_PubName, IPTR("TestPub")},
                           {TAG_DONE, 0}};
    struct Screen *s = OpenScreenTagList(nullptr, st);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(LockPubScreen("TestPub"), nullptr);   // private until made public
    PubScreenStatus(s, 0);
    // The name is found although its case differs. Every successful lock counts as a visitor, so
    // it has to be released before CloseScreen can succeed.
    struct Screen *pub = LockPubScreen("testpub");
    EXPECT_EQ(pub, s);
    EXPECT_FALSE(CloseScreen(s));   // a visitor holds it
    UnlockPubScreen(nullptr, pub);
    DisplayBeep(s);
    // A null screen beeps all of them, so `s` ends with two beeps and the default screen with one.
    DisplayBeep(nullptr);
    EXPECT_EQ(rt_BeepCount(s), 2u);
    EXPECT_EQ(rt_BeepCount(wb), 1u);
    EXPECT_TRUE(CloseScreen(s));
    UnlockPubScreen(nullptr, wb);

    rt_test::Clock::Freeze({1978, 1, 2, 0, 0, 10}, 250000);
    ULONG secs = 0, micros = 0;
    CurrentTime(&secs, &micros);
    // The system counts seconds from the start of 1978, so ten seconds into the second of January
    // is one whole day plus ten.
    EXPECT_EQ(secs, 86400u + 10u);
    EXPECT_EQ(micros, 250000u);
    // Clicks 0.4 seconds apart count as a double click and clicks a full second apart do not; the
    // limit in force lies between the two.
    EXPECT_TRUE(DoubleClick(secs, micros, secs, micros + 400000));
    EXPECT_FALSE(DoubleClick(secs, micros, secs + 1, micros));
}

} // namespace

namespace {

// A strip of three menus, laid out as the shell lays one out: titles side by side, items stacked.
struct Strip {
    // Item i of menu m is entry m * 3 + i in both arrays, so Edit/Paste is 5. The menus, items and
    // texts point at one another inside this object: it must not be copied or moved, and it has to
    // outlive its use as a window's strip, so the tests clear the strip before it goes out of
    // scope.
    struct IntuiText texts[9];
    struct MenuItem items[9];
    struct Menu menus[3];
    Strip() {
        static const char *const names[9] = {"New", "Open", "Save", "Cut", "Copy", "Paste", "Plain", "Bold", "Italic"};
        static char titles[3][8] = {"Project", "Edit", "Style"};
        for (int m = 0; m < 3; m++) {
            menus[m] = {};
            menus[m].NextMenu = m < 2 ? &menus[m + 1] : nullptr;
            menus[m].LeftEdge = WORD(10 + m * 80);
            menus[m].Width = 70;
            menus[m].Height = 10;
            menus[m].Flags = MENUENABLED;
            menus[m].MenuName = reinterpret_cast<BYTE *>(titles[m]);
            menus[m].FirstItem = &items[m * 3];
            for (int i = 0; i < 3; i++) {
                struct MenuItem &it = items[m * 3 + i];
                texts[m * 3 + i] = {};
                texts[m * 3 + i].IText = reinterpret_cast<UBYTE *>(const_cast<char *>(names[m * 3 + i]));
                it = {};
                it.NextItem = i < 2 ? &items[m * 3 + i + 1] : nullptr;
                it.TopEdge = WORD(i * 12);
                it.Width = 100;
                it.Height = 12;
                it.Flags = ITEMTEXT | ITEMENABLED | HIGHCOMP;
                it.ItemFill = &texts[m * 3 + i];
            }
        }
        items[1].Flags |= COMMSEQ;   // Project/Open on Amiga-O
        items[1].Command = 'O';
        for (int i = 6; i < 9; i++) items[i].Flags |= CHECKIT;
        // Bit n stands for item n of the same menu: 0x6 is bits 1 and 2, which are Bold and
        // Italic.
        items[6].MutualExclude = 0x6;   // Plain clears Bold and Italic
    }
};

// Collects the menu numbers of one pick, starting with the message's code and following each
// item's NextSelect to MENUNULL. A number that resolves to no item is still recorded and ends the
// walk, and the limit of 16 ends it if the links run in a circle.
std::vector<UWORD> chain(const struct Menu *strip, UWORD first) {
    std::vector<UWORD> out;
    for (UWORD n = first; n != MENUNULL && out.size() < 16;) {
        out.push_back(n);
        struct MenuItem *it = ItemAddress(strip, n);
        if (!it) break;
        n = it->NextSelect;
    }
    return out;
}

} // namespace

TEST_F(Intuition, MenuNumbersResolveAndAPressPicksAChainInOrder) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(SetMenuStrip(w, s.menus));
    EXPECT_EQ(ItemAddress(s.menus, FULLMENUNUM(1, 2, NOSUB)), &s.items[5]);
    EXPECT_EQ(ItemAddress(s.menus, FULLMENUNUM(2, 0, NOSUB)), &s.items[6]);
    EXPECT_EQ(ItemAddress(s.menus, FULLMENUNUM(3, 0, NOSUB)), nullptr);
    EXPECT_EQ(ItemAddress(s.menus, MENUNULL), nullptr);
    drain(w);
    // Paste, New, Cut: not the order of the strip, so the chain has to show the order of picking.
    // All three arrive in a single message carrying the first number.
    const ULONG picks[] = {FULLMENUNUM(1, 2, NOSUB), FULLMENUNUM(0, 0, NOSUB), FULLMENUNUM(1, 0, NOSUB)};
    ASSERT_TRUE(rt_test::PickMenus(w, {picks[0], picks[1], picks[2]}));
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_MENUPICK));
    EXPECT_EQ(chain(s.menus, got[0].code), (std::vector<UWORD> {UWORD(picks[0]), UWORD(picks[1]), UWORD(picks[2])}));
    // a pick posted for a test arrives as the menus send one; a window that does not ask for picks gets none
    ASSERT_TRUE(rt_test::PostMenuPick(w, UWORD(picks[1])));
    got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].cls, ULONG(IDCMP_MENUPICK));
    EXPECT_EQ(got[0].code, UWORD(picks[1]));
    ModifyIDCMP(w, IDCMP_RAWKEY);
    EXPECT_FALSE(rt_test::PostMenuPick(w, UWORD(picks[1])));
    EXPECT_TRUE(drain(w).empty());
    ClearMenuStrip(w);
    CloseWindow(w);
}

TEST_F(Intuition, OffMenuBlocksAnItemAndShortcutsAndCheckMarksWork) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK | IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    // The low five bits are the menu, the next six the item and the top five the sub-item: 0xF801
    // is menu 1, item 0 and 31, which is NOSUB. That is Cut, entry 3 of the items.
    OffMenu(w, 0xF801);   // menu 1, item 0, no sub-item
    EXPECT_FALSE(s.items[3].Flags & ITEMENABLED);
    rt_test::PickMenu(w, 1, 0);
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    // Using the menu without a result still sends a MENUPICK, with MENUNULL as its code, so
    // programs must expect that value.
    EXPECT_EQ(got[0].code, MENUNULL);   // nothing was picked
    OnMenu(w, 0xF801);
    rt_test::PickMenu(w, 1, 0);
    got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, UWORD(FULLMENUNUM(1, 0, NOSUB)));

    // Amiga-O picks Project/Open instead of arriving as a key
    rt_test::KeyDown(RAWKEY_RAMIGA);
    rt_test::KeyDown(0x18);
    rt_test::KeyUp(0x18);
    rt_test::KeyUp(RAWKEY_RAMIGA);
    got = drain(w);
    // The window asks for raw keys too, so events of the Amiga key may be among the messages. What
    // must not be there is the press of O, because the shortcut used it up.
    bool picked = false;
    for (const Got &g : got) {
        EXPECT_FALSE(g.cls == IDCMP_RAWKEY && g.code == 0x18);
        picked |= g.cls == IDCMP_MENUPICK && g.code == UWORD(FULLMENUNUM(0, 1, NOSUB));
    }
    EXPECT_TRUE(picked);

    // Bold is marked by hand so that picking Plain has something to clear through its
    // MutualExclude.
    s.items[7].Flags |= CHECKED;
    rt_test::PickMenu(w, 2, 0);   // Plain: checked, and Bold is cleared
    drain(w);
    EXPECT_TRUE(s.items[6].Flags & CHECKED);
    EXPECT_FALSE(s.items[7].Flags & CHECKED);
    ClearMenuStrip(w);
    CloseWindow(w);
}

TEST_F(Intuition, MenuVerifyCanCancelTheMenu) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK | IDCMP_MENUVERIFY);
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    LONG x, y;
    // NOITEM asks for a point on the menu's title, where the right button opens the menu.
    ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(0, NOITEM, NOSUB), &x, &y));
    rt_test::MouseMove(x, y);
    rt_test::MouseDown(x, y, IECODE_RBUTTON);
    // the verify round waits for our answer: take it off the port ourselves and cancel
    struct IntuiMessage *im = nullptr;
    // drain() cannot be used here, as it would reply with the code unchanged and so let the menu
    // open. The number of tries is limited so that a missing message fails the test instead of
    // blocking it.
    for (int i = 0; i < 2000 && !im; i++) {
        im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort));
        if (!im) rt_WaitTimeout(0, 1000);
    }
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->Class, ULONG(IDCMP_MENUVERIFY));
    EXPECT_EQ(im->Code, MENUHOT);
    // The answer travels in the message itself, so it has to be written before the reply. After a
    // cancel there is no MENUPICK at all, not even one with MENUNULL.
    im->Code = MENUCANCEL;
    ReplyMsg(&im->ExecMessage);
    rt_test::MouseUp(x, y + 20, IECODE_RBUTTON);
    std::vector<Got> got = drain(w);
    for (const Got &g : got) EXPECT_NE(g.cls, ULONG(IDCMP_MENUPICK));
    ClearMenuStrip(w);
    CloseWindow(w);
}

// The window relabels its strip while it answers the verify round (clear, change, set again), or is still
// between clearing and setting it: the press opens the strip the window has then, or does nothing.
TEST_F(Intuition, AStripClearedDuringTheVerifyRoundEndsThePressCleanly) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK | IDCMP_MENUVERIFY);
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    LONG x, y, ix, iy;
    // Both points are worked out while the strip is attached. They stay right for all the cases
    // because the same strip, unchanged in layout, is set again each time.
    ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(1, NOITEM, NOSUB), &x, &y));
    ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(1, 1, NOSUB), &ix, &iy));
    const struct {
        const char *name;
        bool setAgain;
        std::vector<UWORD> picks;
    } cases[] = {
        {"relabelled", true, {UWORD(FULLMENUNUM(1, 1, NOSUB))}},
        {"still cleared", false, {}},
        {"relabelled again", true, {UWORD(FULLMENUNUM(1, 1, NOSUB))}},
    };
    for (const auto &c : cases) {
        rt_test::MouseMove(x, y);
        rt_test::MouseDown(x, y, IECODE_RBUTTON);
        struct IntuiMessage *im = nullptr;
        for (int i = 0; i < 2000 && !im; i++) {
            im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort));
            if (!im) rt_WaitTimeout(0, 1000);
        }
        ASSERT_NE(im, nullptr) << c.name;
        ASSERT_EQ(im->Class, ULONG(IDCMP_MENUVERIFY)) << c.name;
        // The press is waiting for the reply to `im`, so the strip changes in the middle of the
        // round. Everything done before ReplyMsg is what the menu code finds when it goes on.
        ClearMenuStrip(w);
        if (c.setAgain) SetMenuStrip(w, s.menus);
        ReplyMsg(&im->ExecMessage);
        rt_test::MouseMove(ix, iy);
        rt_test::MouseUp(ix, iy, IECODE_RBUTTON);
        std::vector<UWORD> picks;
        for (const Got &g : drain(w))
            if (g.cls == IDCMP_MENUPICK) picks.push_back(g.code);
        EXPECT_EQ(picks, c.picks) << c.name;
        // Gives the next case its strip back. The last case repeats the first one to show that a
        // press ended without a strip leaves nothing behind that disturbs the following press.
        if (!c.setAgain) SetMenuStrip(w, s.menus);
    }
    ClearMenuStrip(w);
    CloseWindow(w);
}

// A shortcut runs the window's verify round first: what the window enables or disables there, or a cancel,
// decides what the key does. A key no item has sends no round.
TEST_F(Intuition, AShortcutMeetsTheStateItsVerifyRoundLeaves) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK | IDCMP_MENUVERIFY | IDCMP_RAWKEY);
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    // From here on `open` is the menu number of Project/Open and hides the fixture's method of
    // that name.
    const UWORD open = UWORD(FULLMENUNUM(0, 1, NOSUB));
    struct Case {
        const char *name;
        bool before, after;   // Open enabled before the key, and as the verify round leaves it
        UWORD answer;
        // What should come of the key: a menu pick, a plain key press, or neither. An item found
        // disabled after the round lets the key through as typing, while a cancel swallows it.
        bool picked, typed;
    } const cases[] = {
        {"enabled in the round", false, true, MENUHOT, true, false},
        {"disabled in the round", true, false, MENUHOT, false, true},
        {"cancelled", true, true, MENUCANCEL, false, false},
    };
    for (const Case &c : cases) {
        (c.before ? OnMenu : OffMenu)(w, open);
        rt_test::KeyDown(RAWKEY_RAMIGA);
        rt_test::KeyDown(0x18);   // O
        struct IntuiMessage *im = nullptr;
        for (int i = 0; i < 2000 && !im; i++) {
            im = reinterpret_cast<struct IntuiMessage *>(GetMsg(w->UserPort));
            // The window asks for raw keys, so the Amiga key's own press arrives ahead of the
            // round. It is replied and dropped, and the search goes on for the verify message.
            if (im && im->Class == IDCMP_RAWKEY) {   // the Amiga key itself
                ReplyMsg(&im->ExecMessage);
                im = nullptr;
            }
            if (!im) rt_WaitTimeout(0, 1000);
        }
        ASSERT_NE(im, nullptr) << c.name;
        EXPECT_EQ(im->Class, ULONG(IDCMP_MENUVERIFY)) << c.name;
        EXPECT_EQ(im->Code, MENUHOT) << c.name;
        (c.after ? OnMenu : OffMenu)(w, open);
        // The item's state and the answer are both set while the message is still held, since the
        // shortcut is decided once the reply arrives. In the second case Open is enabled when the
        // key goes down and disabled here, so no pick may follow.
        im->Code = c.answer;
        ReplyMsg(&im->ExecMessage);
        rt_test::KeyUp(0x18);
        rt_test::KeyUp(RAWKEY_RAMIGA);
        bool picked = false, typed = false;
        for (const Got &g : drain(w)) {
            picked |= g.cls == IDCMP_MENUPICK && g.code == open;
            typed |= g.cls == IDCMP_RAWKEY && g.code == 0x18;
            // The one round was answered above; the releases must not start another.
            EXPECT_NE(g.cls, ULONG(IDCMP_MENUVERIFY)) << c.name;
        }
        EXPECT_EQ(picked, c.picked) << c.name;
        EXPECT_EQ(typed, c.typed) << c.name;
    }
    // Amiga-X names no item: no round, the key arrives as a key
    rt_test::KeyDown(RAWKEY_RAMIGA);
    rt_test::KeyDown(0x32);
    rt_test::KeyUp(0x32);
    rt_test::KeyUp(RAWKEY_RAMIGA);
    bool typed = false;
    for (const Got &g : drain(w)) {
        EXPECT_NE(g.cls, ULONG(IDCMP_MENUVERIFY));
        typed |= g.cls == IDCMP_RAWKEY && g.code == 0x32;
    }
    EXPECT_TRUE(typed);
    ClearMenuStrip(w);
    CloseWindow(w);
}

// An answer file is read at boot in test mode only: a user's session never answers an overwrite question by
// itself.
class AnswerFile : public rt_test::SysrootFixture {
protected:
    explicit AnswerFile(const char *testMode) : testMode_(testMode) {}
    // The answers are read at boot, so the file and both variables are prepared in this hook; in a
    // test's body they would come too late.
    void PrepareSysroot() override {
        const std::string file = TmpDir() + "/answers.txt";
        std::FILE *f = std::fopen(file.c_str(), "w");
        ASSERT_NE(f, nullptr);
        std::fputs("easy|Scribora|0||0\n", f);
        std::fclose(f);
        ::setenv("SCRIBORA_REQSCRIPT", file.c_str(), 1);
        ::setenv("SCRIBORA_TEST", testMode_, 1);
    }
    void TearDown() override {
        // An answer that was read but not used would otherwise stay queued for the next test in
        // the same process.
        rt_ReqScriptClear();
        ::unsetenv("SCRIBORA_REQSCRIPT");
        rt_test::SysrootFixture::TearDown();
    }
    const char *testMode_;
};
// The test framework builds a fixture through its default constructor, so the mode is chosen by a
// small subclass for each value.
struct AnswerFileInTestMode : AnswerFile {
    AnswerFileInTestMode() : AnswerFile("1") {}
};
struct AnswerFileInAUsersSession : AnswerFile {
    AnswerFileInAUsersSession() : AnswerFile("0") {}
};
TEST_F(AnswerFileInTestMode, IsRead) { EXPECT_EQ(rt_ReqScriptPending(), 1u); }
// The same file and the same path variable are in place as in the other test, so the mode alone
// makes the difference between one waiting answer and none.
TEST_F(AnswerFileInAUsersSession, IsNotRead) { EXPECT_EQ(rt_ReqScriptPending(), 0u); }

TEST_F(Intuition, EasyRequestersTakeScriptedAnswers) {
    struct EasyStruct es = {sizeof(struct EasyStruct), 0, "Scribora", "Save changes made to %s?", "Yes|No|Cancel"};
    IPTR args[] = {IPTR("letter.sb")};
    const LONG want[] = {1, 2, 0};   // Yes, No, Cancel counted from the left
    for (LONG k = 0; k < 3; k++) {
        struct rt_ReqAnswer a {};
        a.ra_Kind = RQK_EASY;
        std::snprintf(a.ra_Match, sizeof a.ra_Match, "Scribora");
        // ra_Button counts from 0 at the left, while the requester's result counts from 1 with the
        // rightmost button as 0: buttons 0, 1, 2 give 1, 2, 0.
        a.ra_Button = k;
        rt_ReqScriptPush(&a);
        EXPECT_EQ(EasyRequestArgs(nullptr, &es, nullptr, args), want[k]);
    }
    EXPECT_TRUE(Debug().Contains("[REQ] easy \"Scribora\" Yes|No|Cancel"));
    // Each answer was used up by the one requester it served.
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

// A "_" before a label's character marks its key: the mark is not drawn, the key presses the button.
TEST_F(Intuition, EasyRequesterKeyMarks) {
    struct EasyStruct es = {sizeof(struct EasyStruct), 0, "Scribora", "Discard the changes?", "_Yes|_No|Cancel"};
    // Builds the requester and returns without waiting, so that the test can type into it and ask
    // for the result step by step.
    struct Window *w = BuildEasyRequestArgs(nullptr, &es, 0, nullptr);
    ASSERT_NE(w, nullptr);
    std::vector<std::string> labels;
    for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget)
        if (g->GadgetText && g->GadgetText->IText) labels.push_back(reinterpret_cast<const char *>(g->GadgetText->IText));
    EXPECT_EQ(labels, (std::vector<std::string>{"Yes", "No", "Cancel"}));
    const struct {
        const char *typed;
        LONG answer;   // the system's numbering: rightmost 0, the others from 1; -2 nothing yet
    } keys[] = {{"n", 2}, {"x", -2}, {"c", -2}, {"Y", 1}};
    for (const auto &k : keys) {
        ASSERT_TRUE(rt_test::TypeText(k.typed));
        rt_test::Settle();
        // FALSE makes this a look at what has arrived rather than a wait, so a key that presses
        // nothing comes back as -2 instead of blocking.
        EXPECT_EQ(SysReqHandler(w, nullptr, FALSE), k.answer) << k.typed;
    }
    // each choice is drawn as a button: light top-left corner, dark bottom-right one
    struct DrawInfo *dri = GetScreenDrawInfo(w->WScreen);
    ASSERT_NE(dri, nullptr);
    for (struct Gadget *g = w->FirstGadget; g; g = g->NextGadget) {
        if (!g->GadgetText) continue;
        const LONG x = g->LeftEdge, y = (g->Flags & GFLG_RELBOTTOM) ? w->Height - 1 + g->TopEdge : g->TopEdge;
        EXPECT_EQ(ReadPixel(w->RPort, x, y + 1), LONG(dri->dri_Pens[SHINEPEN])) << g->GadgetText->IText;
        EXPECT_EQ(ReadPixel(w->RPort, x + g->Width - 1, y + g->Height - 1), LONG(dri->dri_Pens[SHADOWPEN]))
            << g->GadgetText->IText;
    }
    // The screen is reached through the window, so the draw info has to be freed before
    // FreeSysRequest closes that window.
    FreeScreenDrawInfo(w->WScreen, dri);
    FreeSysRequest(w);
}

TEST_F(Intuition, PointersBusyAndImage) {
    struct Window *w = open(0);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rt_PointerKind(w), 0u);
    // Two leading words, two lines of two words each and two closing words, eight in all. It is
    // static so that the data stays valid for as long as the window may use it.
    static UWORD sprite[2 + 2 * 2 + 2] = {0, 0, 0x8000, 0x8000, 0x4000, 0x4000, 0, 0};
    SetPointer(w, sprite, 2, 16, -1, -1);
    EXPECT_EQ(rt_PointerKind(w), 2u);
    struct TagItem busy[] = {{WA_BusyPointer, TRUE}, {TAG_DONE, 0}};
    // The busy pointer takes the place of the image set before, and ClearPointer then goes
    // straight back to the default instead of to that image.
    SetWindowPointerA(w, busy);
    EXPECT_EQ(rt_PointerKind(w), 1u);
    ClearPointer(w);
    EXPECT_EQ(rt_PointerKind(w), 0u);
    CloseWindow(w);
}

TEST_F(Intuition, AnUnscriptedRequesterEndsAtOnceInTestMode) {
    struct EasyStruct es = {sizeof(struct EasyStruct), 0, "Scribora", "Not enough memory!", "OK"};
    // No answer was pushed, so the call has to return without a button being pressed. It gives 0,
    // the number of the rightmost button, which here is also the sole one.
    EXPECT_EQ(EasyRequestArgs(nullptr, &es, nullptr, nullptr), 0);
    EXPECT_TRUE(Debug().Contains("[REQ] unscripted easy \"Scribora\""));
    Debug().Clear();   // the fixture would fail the test on that line: here it is what we want
}

// A sub-menu opens beside its item and leaves the menu's own items as they were; walking every menu and the
// sub-menu and letting go over nothing leaves the screen as it was before.
TEST_F(Intuition, ASubMenuSitsBesideItsItemAndAWalkLeavesTheScreenAsItWas) {
    Strip s;
    struct IntuiText subText[2] = {};
    struct MenuItem sub[2] = {};
    static const char *const subNames[2] = {"Text", "Picture"};
    for (int i = 0; i < 2; i++) {
        subText[i].IText = reinterpret_cast<UBYTE *>(const_cast<char *>(subNames[i]));
        sub[i].NextItem = i == 0 ? &sub[1] : nullptr;
        sub[i].LeftEdge = 92;   // as the shell lays one out: beside the item, overlapping its last pixels
        sub[i].TopEdge = WORD(i * 12);
        sub[i].Width = 80;
        sub[i].Height = 12;
        sub[i].Flags = ITEMTEXT | ITEMENABLED | HIGHCOMP;
        sub[i].ItemFill = &subText[i];
    }
    s.items[1].SubItem = sub;   // Project / Open
    struct Window *w = open(IDCMP_MENUPICK, {{WA_Left, 300}, {WA_Top, 300}});
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    struct Screen *scr = w->WScreen;
    // Takes the whole screen as it is shown, one ULONG per pixel, so the row length passed in
    // bytes is four times the width.
    auto screen = [&] {
        std::vector<ULONG> px(size_t(scr->Width) * scr->Height);
        EXPECT_TRUE(rt_ComposeScreen(scr, px.data(), ULONG(scr->Width) * 4));
        return px;
    };
    const LONG bar = scr->BarHeight, left = s.menus[0].LeftEdge;
    // the Save item's row left of where the sub-menu begins
    auto saveRow = [&](const std::vector<ULONG> &px) {
        std::vector<ULONG> row;
        for (LONG y = bar + 1 + s.items[2].TopEdge; y < bar + 1 + s.items[2].TopEdge + 12; y++)
            for (LONG x = left; x < left + 88; x++) row.push_back(px[size_t(y) * scr->Width + x]);
        return row;
    };
    const std::vector<ULONG> before = screen();
    LONG tx, ty;
    ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(0, NOITEM, NOSUB), &tx, &ty));
    rt_test::MouseMove(tx, ty);
    rt_test::MouseDown(tx, ty, IECODE_RBUTTON);
    rt_test::MouseMove(left + 20, bar + 1 + 6);   // over New: no sub-menu
    rt_test::Settle();
    // Taken with the menu open but no sub-menu, as the picture the Save row has to keep.
    const std::vector<ULONG> plain = saveRow(screen());
    rt_test::MouseMove(left + 20, bar + 1 + 12 + 6);   // over Open: its sub-menu opens
    rt_test::Settle();
    const std::vector<ULONG> withSub = screen();
    EXPECT_EQ(saveRow(withSub), plain) << "the sub-menu covers the menu's own items";
    const LONG sx = left + 92 + 20, sy = bar + 1 + 12 + 6;   // inside the sub-menu's first item
    EXPECT_NE(withSub[size_t(sy) * scr->Width + sx], before[size_t(sy) * scr->Width + sx]) << "no sub-menu shown";
    // Moves sideways on Open's own line, so that the pointer reaches the sub-menu without crossing
    // another item.
    rt_test::MouseMove(sx, sy);
    // Opens the other two menus in turn, title first and then the first item, so that each has to
    // restore what it covered when the next one opens.
    for (int m = 1; m < 3; m++) {
        ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(m, NOITEM, NOSUB), &tx, &ty));
        rt_test::MouseMove(tx, ty);
        rt_test::MouseMove(tx, bar + 1 + 6);
    }
    rt_test::MouseMove(scr->Width - 5, scr->Height - 5);   // over nothing of the strip
    rt_test::MouseUp(scr->Width - 5, scr->Height - 5, IECODE_RBUTTON);
    rt_test::Settle();
    EXPECT_TRUE(screen() == before) << "the menus left marks on the screen";
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    // Letting go over nothing still ends in one MENUPICK, carrying MENUNULL.
    EXPECT_EQ(got[0].code, UWORD(MENUNULL));
    ClearMenuStrip(w);
    CloseWindow(w);
}

TEST_F(Intuition, AnOpenMenuIsDrawnOverTheScreen) {
    Strip s;
    struct Window *w = open(IDCMP_MENUPICK, {{WA_Left, 300}, {WA_Top, 300}});
    ASSERT_NE(w, nullptr);
    SetMenuStrip(w, s.menus);
    drain(w);
    struct Screen *scr = w->WScreen;
    const LONG bar = scr->BarHeight;
    // The items begin one line below the screen's bar. Copy is entry 4, 12 lines down and 12 high,
    // so 6 more lines reach its middle.
    const LONG px = s.menus[1].LeftEdge + 50, py = bar + 1 + s.items[4].TopEdge + 6;   // inside Edit/Copy
    const ULONG before = rt_test::ScreenPixel(scr, px, py);
    LONG tx, ty;
    ASSERT_TRUE(rt_MenuPoint(w, FULLMENUNUM(1, NOITEM, NOSUB), &tx, &ty));
    rt_test::MouseMove(tx, ty);
    rt_test::MouseDown(tx, ty, IECODE_RBUTTON);
    rt_test::MouseMove(px, py);
    rt_test::Settle();
    const ULONG open = rt_test::ScreenPixel(scr, px, py);
    EXPECT_NE(open, before);
    if (const char *dir = getenv("SB_SHOT_DIR")) rt_test::SaveScreenshot(scr, std::string(dir) + "/menu.png");
    rt_test::MouseUp(px, py, IECODE_RBUTTON);
    rt_test::Settle();
    // Letting go picks the item and also closes the menu, so the pixel must have its old colour
    // again.
    EXPECT_EQ(rt_test::ScreenPixel(scr, px, py), before);
    std::vector<Got> got = drain(w);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].code, UWORD(FULLMENUNUM(1, 1, NOSUB)));
    ClearMenuStrip(w);
    CloseWindow(w);
}
