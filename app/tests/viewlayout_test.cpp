// Laying a real window out again: after any sequence of layout changes (strip edge and number, the bar, the
// rulers, sizes) and size changes half done when a relayout comes between, exactly the gadgets and objects
// of the current layout are on the window, each once; the strip's switch gadget is moved and relabelled.
#include "../../platform/qvshell/tests/gui_fixture.h"
#include "gui/tests/lentapp.h"

#include "app/viewopts.h"
#include "app/attach.h"
#include "app/winface.h"
#include "app/window.h"
#include "app/shared.h"
#include "app/cmd.h"
#include "app/loc.h"
#include "gui/bar.h"
#include "gui/strip.h"
#include "gui/strips.h"

#include <memory>
#include <string>
#include <vector>

namespace {

struct Pictures {
    std::vector<UWORD> pixels = std::vector<UWORD>(200 * 16 * 2, 0);
    ULONG palette[1] = {0x80000001UL};
    void into(IconImageSet &s) {
        s.ImgWords = 2, s.ImgWidth = 20, s.ImgHeight = 16, s.ImgPlanes = 1, s.ImgCount = 200;
        s.ImgPixels = pixels.data();
        s.ImgPalette = palette;
    }
};

class Relayout : public qvs_test::LoopWindowFixture {
protected:
    bool open() {
        loc_OpenCatalogs(&shared_, nullptr);
        pictures_.into(shared_.as_ButtonImages);
        shared_.as_IconImages.ImgHeight = 12;
        bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        DispPrefs &dp = ad_->ad_Prefs.dp_DispPrefs;
        dp.dsp_StripPos = STRIP_LEFT, dp.dsp_Strip = 1, dp.dsp_InfoStrip = 1, dp.dsp_Rulers = 1;
        ad_->ad_RulerMode = 1;
        teardown_ = [this](struct WinContext *wc) {
            dw_DetachGroups(wc, ad_.get(), ATTACH_FACE);
            bar_FreeButtonStrip(wc, ad_.get());
            bst_FreeStrip(wc, ad_.get());
            app_.Return(wc, ad_.get());
        };
        return startWindow([this](struct WinContext *wc) {
            app_.Lend(wc, ad_.get(), &shared_);
            made_ = bst_CreateStrip(wc, ad_.get(), &shared_) && bar_CreateButtonStrip(wc, ad_.get(), &shared_);
            if (ad_->ad_Layout.dl_StripPos) ad_->ad_Attached |= ATTACH_STRIP;
        }, 600, 420) && made_;
    }
    void TearDown() override {
        if (wc_) stopWindow();
        bst_FreeStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        loc_CloseCatalogs(&shared_);
        LoopWindowFixture::TearDown();
    }
    // How often the strip's switch gadget is in the window's list (a cycle would never end: at most 100 looked at).
    int gadgetCount(struct WinContext *wc) {
        int n = 0, seen = 0;
        for (struct Gadget *g = wc->wc_Window->FirstGadget; g && seen < 100; g = g->NextGadget, seen++)
            n += g == &ad_->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
        return seen < 100 ? n : -1;
    }
    static bool attached(struct WinContext *wc, APTR object) {
        if (!RemoveGuiObject(wc, object)) return false;
        AddGuiObject(wc, object);
        return true;
    }
    // The window as the layout says it should be.
    void check(const std::string &what) {
        SCOPED_TRACE(what);
        onLoop([&](struct WinContext *wc) {
            const DisplayLayout &l = ad_->ad_Layout;
            const bool strip = l.dl_StripPos != 0;
            EXPECT_EQ(gadgetCount(wc), strip ? 1 : 0);
            EXPECT_EQ(attached(wc, ad_->ad_ToolStrip), strip);
            EXPECT_EQ(attached(wc, ad_->ad_ButtonBar), l.dl_BarShown != 0);
            EXPECT_EQ((ad_->ad_Attached & ATTACH_STRIP) != 0, strip);
            EXPECT_EQ((ad_->ad_Attached & ATTACH_BAR) != 0, l.dl_BarShown != 0);
            if (strip) {
                const Gadget &g = ad_->ad_Strip.ss_Gadget.sgd_Gadget.sg_Gadget;
                EXPECT_EQ(g.LeftEdge, l.dl_StripBox.wb_Left);
                EXPECT_EQ(g.TopEdge, l.dl_StripBox.wb_Top);
                const bool side = l.dl_StripPos == STRIP_LEFT || l.dl_StripPos == STRIP_RIGHT;
                EXPECT_EQ(std::string(ad_->ad_Strip.ss_Gadget.sgd_Label), side ? "<" : ";");
            }
        });
    }

    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    AppShared shared_{};
    gui_test::LentApp app_;
    Pictures pictures_;
    bool made_ = false;
};

TEST_F(Relayout, EveryLayoutKeepsExactlyItsGroupsOnTheWindow) {
    ASSERT_TRUE(open());
    check("opened");
    enum Step { Pos, Number, Bar, Rulers, Sized, HalfSized };
    struct Case {
        const char *what;
        Step step;
        WORD value;
    } steps[] = {
        {"to the top", Pos, STRIP_TOP},      {"the same edge again", Pos, STRIP_TOP},
        {"to the right", Pos, STRIP_RIGHT},  {"hidden", Pos, STRIP_HIDDEN},
        {"hidden again", Pos, STRIP_HIDDEN}, {"to the bottom", Pos, STRIP_BOTTOM},
        {"strip 2", Number, 2},              {"no bar", Bar, 0},
        {"no rulers", Rulers, 2},            {"a size change", Sized, 0},
        {"the bar again", Bar, 1},           {"a relayout inside a size change", HalfSized, 0},
        {"to the left", Pos, STRIP_LEFT},    {"strip 1 while hidden", Pos, STRIP_HIDDEN},
        {"shown again", Pos, STRIP_LEFT},
    };
    DispPrefs &dp = ad_->ad_Prefs.dp_DispPrefs;
    for (const Case &c : steps) {
        onLoop([&](struct WinContext *wc) {
            switch (c.step) {
            case Pos: dp.dsp_StripPos = UBYTE(c.value); break;
            case Number: dp.dsp_Strip = UBYTE(c.value); break;
            case Bar: dp.dsp_InfoStrip = UBYTE(c.value); break;
            case Rulers: ad_->ad_RulerMode = c.value; break;
            case Sized:
                ctm_SizePrepare(wc, nullptr);
                ctm_SizeWin(wc);
                return;
            case HalfSized:
                // the size change takes the face off, a relayout comes before it puts it back
                ctm_SizePrepare(wc, nullptr);
                vopt_RelayoutWindow(wc, 1, 0);
                ctm_SizeWin(wc);
                return;
            }
            vopt_RelayoutWindow(wc, 1, 1);
        });
        check(c.what);
    }
    // the strip number went through to the strip shown
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 2u);
}

// A new document replaces the window's strip set before it lays the window out: the strip's panel is built
// again from the new set (the old buttons are gone), showing the strip that was shown.
TEST_F(Relayout, ANewStripSetIsShownAfterARelayout) {
    ASSERT_TRUE(open());
    onLoop([&](struct WinContext *wc) { bst_LayoutStrip(wc, ad_.get()); });   // strip 2 shown, dsp_Strip still 1
    ASSERT_EQ(ad_->ad_Strip.ss_Shown, 2u);
    std::vector<const void *> buttons;
    onLoop([&](struct WinContext *wc) {
        bst_FreeStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
        vopt_RelayoutWindow(wc, 1, 0);
        auto *s = reinterpret_cast<Node *>(ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head)->ln_Succ;   // strip 2
        auto *list = &reinterpret_cast<ButtonStrip *>(s->ln_Name)->bs_Buttons.pl_List;
        for (Node *n = reinterpret_cast<Node *>(list->mlh_Head); n->ln_Succ; n = n->ln_Succ) buttons.push_back(n->ln_Name);
    });
    EXPECT_EQ(ad_->ad_Strip.ss_Shown, 2u);
    const ButtonPanel *p = ad_->ad_Strip.ss_Panel;
    ASSERT_EQ(p->pnl_Count, buttons.size());
    for (ULONG i = 0; i < p->pnl_Count; i++) EXPECT_EQ(p->pnl_Entries[i].pe_UserData, buttons[i]) << i;
    check("a new set");
}

TEST_F(Relayout, ChangesRedrawAndMarkAsAsked) {
    ASSERT_TRUE(open());
    Calls().Clear();
    onLoop([&](struct WinContext *wc) { vopt_RelayoutWindow(wc, 0, 0); });
    EXPECT_EQ(Calls().Count("ctm_DrawMain"), 0u);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_NEW);
    onLoop([&](struct WinContext *wc) { vopt_RelayoutWindow(wc, 1, 1); });
    EXPECT_EQ(Calls().Count("ctm_DrawMain"), 1u);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

}  // namespace
