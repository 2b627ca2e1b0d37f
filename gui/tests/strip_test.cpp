// The window's button strip on a real window whose loop runs on its own process: the strip shown, its
// icons and gaps, switching strips, hits and help titles, and the drag to each edge or off them all.
#include "../../platform/qvshell/tests/gui_fixture.h"
#include "gui/tests/lentapp.h"

#include "gui/strip.h"
#include "gui/strips.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "app/loctables.h"
#include "app/loc.h"
#include "plat/graphics.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// 200 blank pictures of 20 x 16, one plane in the text pen.
struct Pictures {
    std::vector<UWORD> pixels = std::vector<UWORD>(200 * 16, 0);
    ULONG palette[1] = {0x80000001UL};
    void into(IconImageSet &s) {
        s.ImgWords = 1, s.ImgWidth = 20, s.ImgHeight = 16, s.ImgPlanes = 1, s.ImgCount = 200;
        s.ImgPixels = pixels.data();
        s.ImgPalette = palette;
    }
};

class Strip : public qvs_test::LoopWindowFixture {
protected:
    // A 400 x 440 window showing the default strip set at `pos` with both rulers.
    bool open(WORD pos, bool defaults = true) {
        if (!shared_.as_Locale) loc_OpenCatalogs(&shared_, nullptr);   // the built-in texts fill the tables
        pictures_.into(shared_.as_ButtonImages);
        shared_.as_IconImages.ImgHeight = 12;
        if (defaults) bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        ad_->ad_Prefs.dp_DispPrefs.dsp_StripPos = UBYTE(pos);
        ad_->ad_Prefs.dp_DispPrefs.dsp_Strip = 1;
        ad_->ad_Prefs.dp_DispPrefs.dsp_Rulers = 1;
        ad_->ad_RulerMode = 1;
        teardown_ = [this](struct WinContext *wc) {
            bst_FreeStrip(wc, ad_.get());
            app_.Return(wc, ad_.get());
        };
        return startWindow([this](struct WinContext *wc) {
            // the layout reads the pictures' sizes through the window's application
            app_.Lend(wc, ad_.get(), &shared_);
            created_ = bst_CreateStrip(wc, ad_.get(), &shared_);
            bst_DrawStripBox(wc, ad_.get());
        }, 400, 440) && created_;
    }
    void TearDown() override {
        if (wc_) stopWindow();
        bst_FreeStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        loc_CloseCatalogs(&shared_);
        LoopWindowFixture::TearDown();
    }
    IconData *icons() {
        return ad_->ad_Strip.ss_Panel ? static_cast<IconData *>(ad_->ad_Strip.ss_Panel->pnl_UserData) : nullptr;
    }
    // the commands queued so far, taken off the queue
    std::vector<std::vector<LONG>> queued() {
        std::vector<std::vector<LONG>> out;
        onLoop([&](struct WinContext *) {
            while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) {
                auto *c = reinterpret_cast<DeferredCmd *>(n->ln_Name);
                out.push_back({LONG(c->dc_Msg.cm_Command), LONG(c->dc_Msg.cm_Arg1)});
                FreeNode(n);
            }
        });
        return out;
    }
    std::string title() { return wc_->wc_Window->Title ? reinterpret_cast<const char *>(wc_->wc_Window->Title) : ""; }
    // the middle of icon k, window coordinates
    std::pair<LONG, LONG> iconAt(int k) {
        const IconSlot &s = icons()->id_Icons[k];
        const WinBox &b = ad_->ad_Layout.dl_StripIconBox;
        return {(b.wb_Left + b.wb_Right) / 2, s.is_Pos + s.is_Size / 2};
    }

    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    AppShared shared_{};
    gui_test::LentApp app_;
    Pictures pictures_;
    UWORD created_ = 0;
};

TEST_F(Strip, ANewWindowShowsStripOneAtTheLeftWithItsButtonsAndGaps) {
    ASSERT_TRUE(open(STRIP_LEFT));
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 1u);
    ASSERT_NE(ad_->ad_Strip.ss_Panel, nullptr);
    EXPECT_EQ(ad_->ad_Strip.ss_Panel->pnl_Count, 21u);
    // the switch gadget is in the window, at the switch box, labelled for a side strip
    const Gadget &g = ad_->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
    EXPECT_EQ(std::string(ad_->ad_Strip.ss_Gadget.sgd_Label), "<");
    EXPECT_EQ(g.LeftEdge, ad_->ad_Layout.dl_StripBox.wb_Left);
    EXPECT_EQ(g.TopEdge, ad_->ad_Layout.dl_StripBox.wb_Top);
    EXPECT_EQ(g.Width, 22);
    bool attached = false;
    for (Gadget *x = wc_->wc_Window->FirstGadget; x; x = x->NextGadget) attached |= x == &g;
    EXPECT_TRUE(attached);
    // the icons: 21, a gap after buttons 5, 9, 13 and 16, laid out down the strip's icon box
    IconData *id = icons();
    ASSERT_NE(id, nullptr);
    EXPECT_EQ(id->id_Count, 21);
    EXPECT_EQ(id->id_Gaps, 4);
    const WORD gapOf[21] = {0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 4, 4, 4, 4, 4};
    const WORD gap = wc_->wc_GUI.gui_Interlaced ? 4 : 2;
    EXPECT_EQ(id->id_Icons[0].is_Pos, ad_->ad_Layout.dl_StripIconBox.wb_Top);
    for (int k = 0; k < 21; k++) {
        EXPECT_EQ(id->id_Icons[k].is_Gap, gapOf[k]) << k;
        if (k) { EXPECT_EQ(id->id_Icons[k].is_Pos, id->id_Icons[k - 1].is_Pos + id->id_Icons[k - 1].is_Size +
                                                     (gapOf[k] != gapOf[k - 1] ? gap : 0)) << k; }
    }
    EXPECT_LE(id->id_UsedV, id->id_AvailV);
}

TEST_F(Strip, LayingOutAgainAlternatesTheTwoDefaultStripsAndFreesTheOldLayout) {
    ASSERT_TRUE(open(STRIP_TOP));
    EXPECT_EQ(std::string(ad_->ad_Strip.ss_Gadget.sgd_Label), ";");
    std::vector<ULONG> shown, counts;
    IPTR before = 0, after = 0;
    onLoop([&](struct WinContext *wc) {
        bst_LayoutStrip(wc, ad_.get());   // the first layout's record exists from here on
        before = MEMPOOL_LIVE_BLOCKS(&wc->wc_GUI.gui_Pool);
        for (int i = 0; i < 4; i++) {
            bst_LayoutStrip(wc, ad_.get());
            shown.push_back(ad_->ad_Strip.ss_Shown);
            counts.push_back(ad_->ad_Strip.ss_Panel->pnl_Count);
        }
        after = MEMPOOL_LIVE_BLOCKS(&wc->wc_GUI.gui_Pool);
    });
    EXPECT_EQ(shown, (std::vector<ULONG>{1, 2, 1, 2}));
    EXPECT_EQ(counts, (std::vector<ULONG>{21, 9, 21, 9}));
    EXPECT_EQ(after, before);
    // showing number 3 (empty, as are 4-8) wraps round to strip 1
    onLoop([&](struct WinContext *wc) { bst_ShowStrip(wc, ad_.get(), 3); });
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 1u);
    // the switch gadget asks for the next strip
    IntuiMessage up{};
    up.Class = IDCMP_GADGETUP;
    LONG r = 0;
    onLoop([&](struct WinContext *) { r = bst_StripGadgetHook(&ad_->ad_Strip.ss_Gadget.sgd_Gadget, &up); });
    EXPECT_EQ(r, -2);
    EXPECT_EQ(queued(), (std::vector<std::vector<LONG>>{{171, 1}}));
}

TEST_F(Strip, AnEmptySetShowsTheFirstStripWithoutButtons) {
    ad_->ad_Prefs.dp_ButtonStrips.pl_Count = 0;
    bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
    for (Node *n = reinterpret_cast<Node *>(ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
        auto *s = reinterpret_cast<ButtonStrip *>(n->ln_Name);
        FreeNodeList(reinterpret_cast<List *>(&s->bs_Buttons.pl_List));
        s->bs_Buttons.pl_Count = 0;
    }
    ASSERT_TRUE(open(STRIP_RIGHT, false));
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 1u);
    EXPECT_EQ(ad_->ad_Strip.ss_Panel->pnl_Count, 0u);
}

TEST_F(Strip, AHitRunsTheButtonsAction) {
    ASSERT_TRUE(open(STRIP_LEFT));
    auto [x, y] = iconAt(1);   // Open
    Calls().Clear();
    rt_test::ClickIn(wc_->wc_Window, x, y);
    rt_test::Settle();
    auto macro = Calls().Of("ctm_doMacro");
    ASSERT_EQ(macro.size(), 1u);
    auto *b = static_cast<const StripButton *>(ad_->ad_Strip.ss_Panel->pnl_Entries[1].pe_UserData);
    EXPECT_EQ(macro[0].args[1], IPTR(&b->sb_Action));
    EXPECT_EQ(LONG(macro[0].args[2]), 4);
}

// Help titles (562) and leaving (563): default and stored buttons, a command outside the table, a text that
// fills its field, a text the payload does not hold.
TEST_F(Strip, HelpTitlesOfStoredButtons) {
    ASSERT_TRUE(open(STRIP_LEFT));
    struct Case {
        const char *what;
        UBYTE kind;
        UWORD command;
        std::string text;
        ULONG payload;
        std::string want;   // "" = the normal title
    } cases[] = {
        {"a command past the table", UA_MENU, 4000, "", 16, ""},
        {"a menu command", UA_MENU, 3, "", 16, CommandNames[3]},
        {"type specs", UA_TYPESPECS, 0, "", 232, "Set Type Specs"},
        {"a script's name", UA_AREXXSCRIPT, 0, "Macros/go.rexx", 232, "Macros/go.rexx"},
        {"a text filling its field", UA_AREXXCMD, 0, std::string(166, 'x'), 232, std::string(166, 'x')},
        {"a text the payload does not hold", UA_TEXTCLIP, 0, "clip", 16, ""},
        {"an empty text", UA_AREXXCMD, 0, "", 232, ""},
    };
    for (const Case &c : cases) {
        Node *n = AllocNode(c.payload);
        ASSERT_NE(n, nullptr);
        auto *b = reinterpret_cast<StripButton *>(n->ln_Name);
        std::vector<UBYTE> full(232, 0);
        auto *fb = reinterpret_cast<StripButton *>(full.data());
        fb->sb_Action.ua_Kind = c.kind;
        fb->sb_Action.ua_Command = c.command;
        std::memcpy(fb->sb_Action.ua_Data, c.text.data(), std::min<size_t>(c.text.size(), 166));
        std::memcpy(b, full.data(), c.payload);
        PanelEntry e{PEK_HEADER, 0, PEF_OWNBUTTON | PEF_PUSH, 0, 0, b, nullptr};
        PanelHitMsg m{PNLMSG_HELPON, 0, &e, 0, 0, 0, 0};
        Calls().Clear();
        onLoop([&](struct WinContext *wc) {
            SetWindowTitles(wc->wc_Window, "Doc", reinterpret_cast<CONST_STRPTR>(-1));
            bst_StripPanelHook(nullptr, ad_->ad_Strip.ss_Panel, &m);
        });
        if (c.want.empty()) {
            EXPECT_EQ(Calls().Count("teda_SetWinTitle"), 1u) << c.what;
        } else {
            EXPECT_EQ(title(), c.want) << c.what;
        }
        FreeNode(n);
    }
    PanelHitMsg off{PNLMSG_HELPOFF, 0, nullptr, 0, 0, 0, 0};
    Calls().Clear();
    onLoop([&](struct WinContext *) { bst_StripPanelHook(nullptr, ad_->ad_Strip.ss_Panel, &off); });
    EXPECT_EQ(Calls().Count("teda_SetWinTitle"), 1u);
}

// A person resting the pointer on a button: the help comes after two ticks on it (each tick is sent only once
// the one before came back, so the test sends them one at a time), and goes when the pointer leaves.
TEST_F(Strip, RestingOnAButtonTitlesTheWindowWithItsCommand) {
    rt_test::Clock::Freeze({2026, 12, 27, 10, 0});   // only the ticks the test sends
    ASSERT_TRUE(open(STRIP_LEFT));
    auto [x, y] = iconAt(1);
    auto *b = static_cast<const StripButton *>(ad_->ad_Strip.ss_Panel->pnl_Entries[1].pe_UserData);
    struct Window *w = wc_->wc_Window;
    rt_test::MouseMove(w->LeftEdge + x, w->TopEdge + y);
    rt_test::Settle();
    for (int i = 0; i < 2; i++) {
        rt_test::Tick();
        rt_test::Settle();
    }
    EXPECT_EQ(title(), CommandNames[b->sb_Action.ua_Command]);
    Calls().Clear();
    rt_test::MouseMove(w->LeftEdge + x + 200, w->TopEdge + y);
    rt_test::Tick();
    rt_test::Settle();
    EXPECT_EQ(Calls().Count("teda_SetWinTitle"), 1u);
}

TEST_F(Strip, DraggingToEachEdgeQueuesItsCommandAndLeavesNoTrace) {
    ASSERT_TRUE(open(STRIP_LEFT));
    struct Window *w = wc_->wc_Window;
    // a press in the gap between the first two groups is off the buttons: it starts the drag
    const IconSlot &g5 = icons()->id_Icons[5];
    const LONG gx = (ad_->ad_Layout.dl_StripIconBox.wb_Left + ad_->ad_Layout.dl_StripIconBox.wb_Right) / 2;
    const LONG gy = g5.is_Pos - 1;
    const WinBox in = wc_->wc_InnerBox;
    struct Case {
        const char *what;
        LONG x, y;   // window coordinates of the drop
        std::vector<std::vector<LONG>> want;
    } cases[] = {
        {"top", (in.wb_Left + in.wb_Right) / 2, in.wb_Top + 5, {{296, 0}}},
        {"right", in.wb_Right - 5, (in.wb_Top + in.wb_Bottom) / 2, {{297, 0}}},
        {"bottom", (in.wb_Left + in.wb_Right) / 2, in.wb_Bottom - 5, {{298, 0}}},
        {"left", in.wb_Left + 5, (in.wb_Top + in.wb_Bottom) / 2 + 40, {{295, 0}}},
        {"floating", (in.wb_Left + in.wb_Right) / 2, (in.wb_Top + in.wb_Bottom) / 2, {{251, 0}, {252, 0}}},
    };
    struct Screen *s = w->WScreen;
    auto probe = [&](LONG x, LONG y) { return rt_test::ScreenPixel(s, w->LeftEdge + x, w->TopEdge + y); };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const ULONG atDrop = probe(c.x, c.y), atStart = probe(gx, gy);
        rt_test::MouseDown(w->LeftEdge + gx, w->TopEdge + gy);
        rt_test::Settle();
        EXPECT_EQ(title(), "Move button strip.");
        rt_test::MouseMove(w->LeftEdge + c.x, w->TopEdge + c.y);
        rt_test::Settle();
        if (std::string(c.what) == "floating") { EXPECT_EQ(title(), "Move button strip to palette"); }
        rt_test::MouseUp(w->LeftEdge + c.x, w->TopEdge + c.y);
        rt_test::Settle();
        EXPECT_EQ(queued(), c.want);
        EXPECT_EQ(probe(c.x, c.y), atDrop);   // the frame drawn twice leaves nothing
        EXPECT_EQ(probe(gx, gy), atStart);
    }
}

TEST_F(Strip, TheStripBoxDrawsTheEdgeLineOfItsPosition) {
    struct Case {
        WORD pos;
        WORD ruler;
        bool line;
    } cases[] = {{STRIP_LEFT, 0, true}, {STRIP_LEFT, 1, false}, {STRIP_RIGHT, 1, true}, {STRIP_BOTTOM, 1, true},
                 {STRIP_TOP, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.pos);
        ad_ = std::make_unique<CTAppData>();
        ASSERT_TRUE(open(c.pos));
        ad_->ad_RulerMode = c.ruler;
        LONG edge = -1, inside = -1, pen3 = 0;
        onLoop([&](struct WinContext *wc) {
            bst_DrawStripBox(wc, ad_.get());
            const WinBox &b = ad_->ad_Layout.dl_StripRect;
            struct RastPort *rp = wc->wc_Window->RPort;
            pen3 = wc->wc_DrawInfo->pi_StdPens[3];
            switch (c.pos) {
            case STRIP_LEFT: edge = ReadPixel(rp, b.wb_Right, b.wb_Bottom - 2); break;
            case STRIP_RIGHT: edge = ReadPixel(rp, b.wb_Left, b.wb_Bottom - 2); break;
            case STRIP_BOTTOM: edge = ReadPixel(rp, b.wb_Right - 2, b.wb_Top); break;
            default: edge = ReadPixel(rp, b.wb_Right - 2, b.wb_Bottom); break;
            }
            inside = ReadPixel(rp, b.wb_Right - 1, b.wb_Bottom - 1);
        });
        EXPECT_EQ(edge == pen3, c.line);
        (void)inside;
        stopWindow();
        bst_FreeStrips(&ad_->ad_Prefs.dp_ButtonStrips);
    }
}

}  // namespace
