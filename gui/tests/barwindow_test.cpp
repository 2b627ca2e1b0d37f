// The button bar on a real window whose loop runs on its own process: the cells the layout callback places,
// the field texts, redrawing only what changed, the cells' commands and help titles (by the hook and by a
// pointer resting on a cell).
#include "../../platform/qvshell/tests/gui_fixture.h"
#include "gui/tests/lentapp.h"

#include "gui/bar.h"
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

struct Pictures {
    std::vector<UWORD> pixels = std::vector<UWORD>(200 * 16, 0);
    ULONG palette[1] = {0x80000001UL};
    void into(IconImageSet &s) {
        s.ImgWords = 2, s.ImgWidth = 20, s.ImgHeight = 16, s.ImgPlanes = 1, s.ImgCount = 100;
        s.ImgPixels = pixels.data();
        s.ImgPalette = palette;
    }
};

class Bar : public qvs_test::LoopWindowFixture {
protected:
    bool open(LONG width = 720) {
        rt_test::Clock::Freeze({2026, 12, 27, 10, 0});   // only the ticks a test sends: help comes when it asks
        if (!shared_.as_Locale) loc_OpenCatalogs(&shared_, nullptr);
        pictures_.into(shared_.as_ButtonImages);
        shared_.as_IconImages.ImgHeight = 12;
        ad_->ad_Prefs.dp_DispPrefs.dsp_InfoStrip = 1;
        ad_->ad_RulerMode = 2;
        teardown_ = [this](struct WinContext *wc) {
            bar_FreeButtonStrip(wc, ad_.get());
            app_.Return(wc, ad_.get());
        };
        return startWindow([this](struct WinContext *wc) {
            // the layout and the fields read the pictures and the language through the window's application
            app_.Lend(wc, ad_.get(), &shared_);
            created_ = bar_CreateButtonStrip(wc, ad_.get(), &shared_);
        }, width, 200) && created_;
    }
    void TearDown() override {
        if (wc_) stopWindow();
        loc_CloseCatalogs(&shared_);
        LoopWindowFixture::TearDown();
    }
    BarIconData *icons() {
        return ad_->ad_Bar.bb_Panel ? static_cast<BarIconData *>(ad_->ad_Bar.bb_Panel->pnl_UserData) : nullptr;
    }
    std::vector<std::vector<LONG>> queued() {
        std::vector<std::vector<LONG>> out;
        onLoop([&](struct WinContext *) {
            while (struct Node *n = RemHead(&ad_->DeferredCmdQueue)) {
                auto *c = reinterpret_cast<DeferredCmd *>(n->ln_Name);
                out.push_back({LONG(c->dc_Msg.cm_Command), LONG(c->dc_Msg.cm_Arg1), LONG(c->dc_Msg.cm_Arg2)});
                FreeNode(n);
            }
        });
        return out;
    }
    std::string title() { return wc_->wc_Window->Title ? reinterpret_cast<const char *>(wc_->wc_Window->Title) : ""; }
    std::pair<LONG, LONG> cellMiddle(int k) {
        const WinBox &b = icons()->bid_Cells[k];
        return {(b.wb_Left + b.wb_Right) / 2, (b.wb_Top + b.wb_Bottom) / 2};
    }
    // pixels of pen `pen` inside the box
    LONG count(const WinBox &b, LONG pen) {
        LONG n = 0;
        onLoop([&](struct WinContext *wc) {
            for (LONG y = b.wb_Top + 1; y < b.wb_Bottom; y++)
                for (LONG x = b.wb_Left + 1; x < b.wb_Right; x++) n += ReadPixel(wc->wc_Window->RPort, x, y) == pen;
        });
        return n;
    }
    LONG textPen() { return wc_->wc_DrawInfo->pi_StdPens[1]; }

    std::unique_ptr<CTAppData> ad_ = std::make_unique<CTAppData>();
    AppShared shared_{};
    gui_test::LentApp app_;
    Pictures pictures_;
    UWORD created_ = 0;
};

TEST_F(Bar, TheCellsFillTheBarInTheirOrderAndWidths) {
    ASSERT_TRUE(open());
    BarIconData *bid = icons();
    ASSERT_NE(bid, nullptr);
    const WinBox &box = ad_->ad_Layout.dl_BarIconBox;
    const LONG base[BAR_CELLS] = {100, 100, 22, 22, 80, 22, 22, 80, 80, 80};
    const LONG avail = box.wb_Right - box.wb_Left + 1;
    ASSERT_GT(avail, 608);
    // no gaps: the spare pixels go round the cells from the first, so the last cell ends at the box's edge
    const LONG extra = (avail - 608) / BAR_CELLS, rest = (avail - 608) % BAR_CELLS;
    LONG x = box.wb_Left;
    for (int k = 0; k < BAR_CELLS; k++) {
        const WinBox &c = bid->bid_Cells[k];
        EXPECT_EQ(c.wb_Left, x) << k;
        EXPECT_EQ(c.wb_Right - c.wb_Left + 1, base[k] + extra + (k < rest ? 1 : 0)) << k;
        EXPECT_EQ(c.wb_Bottom - c.wb_Top + 1, 18) << k;   // the picture height + 2 of the bar's box
        x = c.wb_Right + 1;
    }
    EXPECT_EQ(x - 1, box.wb_Right);
}

TEST_F(Bar, ANarrowBarDrawsOnlyTheCellsThatFit) {
    ASSERT_TRUE(open(420));
    BarIconData *bid = icons();
    ASSERT_NE(bid, nullptr);
    const WinBox &box = ad_->ad_Layout.dl_BarIconBox;
    // what lies right of the bar's box (the window's border) before and after every field is drawn
    auto beside = [&] {
        std::vector<ULONG> px;
        onLoop([&](struct WinContext *wc) {
            for (LONG x = box.wb_Right + 1; x < wc->wc_Window->Width; x++)
                for (LONG y = box.wb_Top; y <= box.wb_Bottom; y++) px.push_back(ReadPixel(wc->wc_Window->RPort, x, y));
        });
        return px;
    };
    const std::vector<ULONG> before = beside();
    onLoop([&](struct WinContext *wc) { bar_UpdateStatus(wc, BARF_ALL, 0); });
    // the cells that fit end inside the box, those dropped (time, date, language) lie past it and draw nothing
    EXPECT_LE(bid->bid_Cells[6].wb_Right, box.wb_Right);
    for (int k = 7; k < BAR_CELLS; k++) EXPECT_GT(bid->bid_Cells[k].wb_Left, box.wb_Right) << k;
    EXPECT_GT(count(bid->bid_Cells[0], textPen()), 0);
    EXPECT_EQ(beside(), before);
}

TEST_F(Bar, FieldTexts) {
    CTAppData ad{};
    struct Case {
        WORD which, unit, comma;
        LONG value;
        const char *want;
    } cases[] = {
        {0, 0, 0, 1080, "Line:1.5 in."},  {0, 0, 0, 1000, "Line:1.38 in."}, {0, 1, 0, 720, "Line:2.54 cm."},
        {0, 0, 1, 1080, "Line:1,5 in."},  {1, 2, 0, 120, "Pos:1.0 pc."},      {1, 7, 0, 0, "Pos:0 in."},
        {1, 0, 1, 1000, "Pos:1,38 in."},
    };
    for (const Case &c : cases) {
        ad.ad_Prefs.dp_DispPrefs.dsp_Unit = UBYTE(c.unit);
        ad.ad_Prefs.dp_DocPrefs.dp_Decimal = UBYTE(c.comma);
        char out[BAR_TEXT_SIZE];
        bar_PositionText(&ad, c.which, c.value, out);
        EXPECT_EQ(std::string(out), c.want) << c.value;
    }
    // the page: one page, a range while scrolled, the numbers alone when the cell is too narrow
    ASSERT_TRUE(open());
    std::string one, range, same, narrow;
    onLoop([&](struct WinContext *wc) {
        struct RastPort *rp = wc->wc_Window->RPort;
        char out[BAR_TEXT_SIZE];
        bar_PageText(rp, 80, 3, FALSE, 0, out), one = out;
        bar_PageText(rp, 80, 3, TRUE, 4, out), range = out;
        bar_PageText(rp, 80, 3, TRUE, 3, out), same = out;
        bar_PageText(rp, TextLength(rp, "Page:3 - 4", 10) - 1, 3, TRUE, 4, out), narrow = out;
    });
    EXPECT_EQ(one, "Page:3");
    EXPECT_EQ(range, "Page:3 - 4");
    EXPECT_EQ(same, "Page:3");
    EXPECT_EQ(narrow, "3 - 4");
}

TEST_F(Bar, AFieldIsRedrawnOnlyWhenItsValueChangedOrWasReset) {
    ASSERT_TRUE(open());
    BarIconData *bid = icons();
    ASSERT_NE(bid, nullptr);
    const WinBox c = bid->bid_Cells[0];
    const LONG marker = 2;
    auto mark = [&] {
        onLoop([&](struct WinContext *wc) {
            SetAPen(wc->wc_Window->RPort, marker);
            RectFill(wc->wc_Window->RPort, c.wb_Left + 1, c.wb_Top + 1, c.wb_Right - 1, c.wb_Bottom - 1);
        });
    };
    onLoop([&](struct WinContext *wc) { bar_UpdateStatus(wc, BARF_Y, 1); });
    // the text sits 4 pixels in from the left
    LONG firstColumn = -1;
    onLoop([&](struct WinContext *wc) {
        for (LONG x = c.wb_Left + 1; x < c.wb_Right && firstColumn < 0; x++)
            for (LONG y = c.wb_Top + 1; y < c.wb_Bottom; y++)
                if (ULONG(ReadPixel(wc->wc_Window->RPort, x, y)) == ULONG(textPen())) firstColumn = x;
    });
    EXPECT_GE(firstColumn, c.wb_Left + 4);
    EXPECT_LE(firstColumn, c.wb_Left + 5);
    mark();
    const LONG marked = count(c, marker);
    onLoop([&](struct WinContext *wc) { bar_UpdateStatus(wc, BARF_ALL, 1); });   // nothing changed
    EXPECT_EQ(count(c, marker), marked);
    onLoop([&](struct WinContext *wc) {
        bar_ResetFields(wc, BARF_X);   // another field
        bar_UpdateStatus(wc, BARF_Y, 1);
    });
    EXPECT_EQ(count(c, marker), marked);
    onLoop([&](struct WinContext *wc) {
        bar_ResetFields(wc, BARF_Y);
        bar_UpdateStatus(wc, BARF_Y, 1);
    });
    EXPECT_EQ(count(c, marker), 0);   // cleared and drawn again
    EXPECT_GT(count(c, textPen()), 0);
    // nothing is drawn while the bar is hidden, and the busy bit is as it was afterwards
    mark();
    ad_->ad_Prefs.dp_DispPrefs.dsp_InfoStrip = 0;
    onLoop([&](struct WinContext *wc) {
        bar_ResetFields(wc, BARF_ALL);
        bar_UpdateStatus(wc, BARF_ALL, 1);
    });
    EXPECT_EQ(count(c, marker), marked);
    EXPECT_EQ(ad_->ad_Busy, 0);
}

TEST_F(Bar, CellsQueueTheirCommands) {
    ASSERT_TRUE(open());
    struct Case {
        int cell;
        WORD objectMode;
        std::vector<std::vector<LONG>> want;
    } cases[] = {
        {0, 0, {{173, 0, 0}}},    {1, 0, {{173, 0, 0}}},   {2, 0, {{41, 1, 0}}},
        {3, 0, {{41, 1, 0}}},     // the page before the first
        {4, 0, {{41, 0, 1}}},     {5, 0, {{41, 1, 2}}},    {6, 0, {{41, 1, 32767}}},
        {7, 0, {{23, 0, 0}}},     {8, 0, {{22, 0, 0}}},    {7, 1, {}}, {8, 2, {}}, {9, 0, {}},
    };
    for (const Case &c : cases) {
        ad_->ad_ObjectMode = c.objectMode;
        PanelHitMsg m{PNLMSG_HIT, ULONG(c.cell), &ad_->ad_Bar.bb_Panel->pnl_Entries[c.cell], 0, 0, 0, 0};
        IPTR r = 0;
        onLoop([&](struct WinContext *) { r = bar_ButtonHook(nullptr, ad_->ad_Bar.bb_Panel, &m); });
        EXPECT_EQ(r, 1u) << c.cell;
        EXPECT_EQ(queued(), c.want) << c.cell;
    }
    // a person's click on the next-page cell
    ad_->ad_ObjectMode = 0;
    auto [x, y] = cellMiddle(5);
    rt_test::ClickIn(wc_->wc_Window, x, y);
    rt_test::Settle();
    EXPECT_EQ(queued(), (std::vector<std::vector<LONG>>{{41, 1, 2}}));
}

TEST_F(Bar, HelpTitlesOfTheCells) {
    ASSERT_TRUE(open());
    const char *want[9] = {"Current vertical position.  Access 'View Preferences' requester.",
                           "Current horizontal position.  Access 'View Preferences' requester.",
                           "Go to first page in document.", "Go to previous page.", "Access 'Go To Page' requester.",
                           "Go to next page.", "Go to last page in document.", "Insert current time.",
                           "Insert current date."};
    for (int k = 0; k < BAR_CELLS; k++) {
        PanelHitMsg m{PNLMSG_HELPON, ULONG(k), &ad_->ad_Bar.bb_Panel->pnl_Entries[k], 0, 0, 0, 0};
        Calls().Clear();
        onLoop([&](struct WinContext *wc) {
            SetWindowTitles(wc->wc_Window, "Doc", reinterpret_cast<CONST_STRPTR>(-1));
            bar_ButtonHook(nullptr, ad_->ad_Bar.bb_Panel, &m);
        });
        if (k < 9) {
            EXPECT_EQ(title(), want[k]) << k;
        } else {
            // the language cell has no help: the normal title
            EXPECT_EQ(Calls().Count("teda_SetWinTitle"), 1u);
        }
    }
    // the pointer resting on a cell asks for its help; moving off restores the title
    auto [x, y] = cellMiddle(6);
    struct Window *w = wc_->wc_Window;
    rt_test::MouseMove(w->LeftEdge + x, w->TopEdge + y);
    rt_test::Settle();
    for (int i = 0; i < 3; i++) {
        rt_test::Tick();   // one at a time: a tick is sent only after the one before came back
        rt_test::Settle();
    }
    EXPECT_EQ(title(), "Go to last page in document.");
    Calls().Clear();
    rt_test::MouseMove(w->LeftEdge + x, w->TopEdge + 20);
    rt_test::Settle();
    rt_test::Tick();
    rt_test::Settle();
    EXPECT_EQ(Calls().Count("teda_SetWinTitle"), 1u);
}

}  // namespace
