// The Buttons page's drawing: icon cells by pixels, a row's text cut to the panel, the pens it obtains.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "prefs/buttonspage.h"

#include "plat/graphics.h"
#include "plat/intuition.h"

#include <algorithm>

using namespace pfd_test;

namespace {

const UBYTE kPens[8] = {10, 11, 12, 13, 14, 15, 16, 17};   // background, text, shine, shadow, fill, fill text, selected text

class Canvas {
public:
    Canvas(LONG w, LONG h) {
        bm_ = AllocBitMap(ULONG(w), ULONG(h), 8, BMF_CLEAR, nullptr);
        InitRastPort(&rp_);
        rp_.BitMap = bm_;
    }
    ~Canvas() {
        DeinitRastPort(&rp_);
        FreeBitMap(bm_);
    }
    struct RastPort *rp() { return &rp_; }
    LONG at(LONG x, LONG y) { return ReadPixel(&rp_, x, y); }

private:
    struct BitMap *bm_;
    struct RastPort rp_;
};

class BPanels : public DialogFixture {
protected:
    // A 16 x 8 image of two icons; icon 1's row 3: plane 0 on x 0..7, plane 1 on x 4..11.
    void Image(UWORD depth) {
        bytes_.assign(size_t(2) * 8 * depth * 2, 0);
        auto row = [&](int icon, int r, int plane) { return ((icon * 8 + r) * depth + plane) * 2; };
        bytes_[size_t(row(1, 3, 0))] = 0xFF;
        if (depth > 1) {
            bytes_[size_t(row(1, 3, 1))] = 0x0F;
            bytes_[size_t(row(1, 3, 1)) + 1] = 0xF0;
        }
        std::memset(&st_, 0, sizeof st_);
        st_.bsp_Image = {1, 16, 8, depth, 2, reinterpret_cast<const UWORD *>(bytes_.data()), nullptr};
        st_.bsp_BackPen = 20;
    }
    std::vector<UBYTE> bytes_;
    struct ButtonsPageState st_;
};

// A cell: filled, light edges left and top, dark right and bottom (swapped when selected), the planes in
// their pens with a later plane over an earlier one; without plane pens in the text pen.
TEST_F(BPanels, DrawIconPixels) {
    const WORD box[4] = {2, 1, 40, 20};   // wider and higher than the cell: the cell is 18 x 10
    struct Case {
        UWORD depth;
        LONG selected;
        bool planePens;
        LONG fill, light, dark, p0, p1;
    };
    LONG planes[2] = {30, 31};
    const Case cases[] = {
        {1, 0, false, 20, 12, 13, 11, -1},
        {1, 1, false, 14, 13, 12, 11, -1},
        {2, 0, true, 20, 12, 13, 30, 31},
        {2, 1, true, 14, 13, 12, 30, 31},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.depth << " " << c.selected);
        Image(c.depth);
        st_.bsp_PlanePens = c.planePens ? planes : nullptr;
        Canvas cv(64, 32);
        bsp_DrawIcon(&st_, cv.rp(), kPens, box, c.selected, 1);
        EXPECT_EQ(cv.at(2, 5), c.light);     // left edge
        EXPECT_EQ(cv.at(10, 1), c.light);    // top edge
        EXPECT_EQ(cv.at(19, 5), c.dark);     // right edge (left + 18 - 1)
        EXPECT_EQ(cv.at(10, 10), c.dark);    // bottom edge (top + 10 - 1)
        EXPECT_EQ(cv.at(20, 5), 0);          // nothing past the cell
        EXPECT_EQ(cv.at(10, 3), c.fill);     // an icon row without bits
        // icon row 3 is cell row 4 (below the edge): plane 0 on x 0..7 at cell column 3..10
        EXPECT_EQ(cv.at(3, 5), c.p0);
        if (c.depth == 1) {
            EXPECT_EQ(cv.at(11, 5), c.fill);
        } else {
            EXPECT_EQ(cv.at(6, 5), c.p0);
            EXPECT_EQ(cv.at(7, 5), c.p1);    // both planes: the later one
            EXPECT_EQ(cv.at(14, 5), c.p1);
            EXPECT_EQ(cv.at(15, 5), c.fill);
        }
    }
    // no picture for -1 or a number past the image; nothing at all for an empty box
    Image(1);
    Canvas cv(64, 32);
    bsp_DrawIcon(&st_, cv.rp(), kPens, box, 0, 7);
    EXPECT_EQ(cv.at(3, 5), 20);
    const WORD empty[4] = {30, 1, 30, 20};
    bsp_DrawIcon(&st_, cv.rp(), kPens, empty, 0, 1);
    EXPECT_EQ(cv.at(30, 5), 0);
    // a selected cell whose text pen is the fill pen draws the planes in the fill-text pen
    const UBYTE same[8] = {10, 14, 12, 13, 14, 15, 16, 17};
    bsp_DrawIcon(&st_, cv.rp(), same, box, 1, 1);
    EXPECT_EQ(cv.at(3, 5), 15);
}

// The pens: the background colour and each plane's 24-bit colour are obtained and all given back; a basic
// colour names a pen of the requester's; a background equal to the shine pen falls back to pen 0.
TEST_F(BPanels, PensObtainedAndReleased) {
    const struct TagItem tags[] = {{SA_Width, 320}, {SA_Height, 200}, {SA_Depth, 4}, {TAG_DONE, 0}};
    struct Screen *s = OpenScreenTagList(nullptr, tags);
    ASSERT_NE(s, nullptr);
    struct PenInfo *pi = CreateScreenPens(s);
    ASSERT_NE(pi, nullptr);
    auto inUse = [&](LONG pen) {
        const LONG got = ObtainPen(s->ViewPort.ColorMap, pen, 0, 0, 0, PEN_EXCLUSIVE | PEN_NO_SETCOLOR);
        if (got >= 0) ReleasePen(s->ViewPort.ColorMap, got);
        return got < 0;
    };
    for (LONG i = 4; i < 16; ++i) SetPaletteColor(&s->ViewPort, i, 0x808080);
    SetPaletteColor(&s->ViewPort, 7, 0xCCCCCC);
    SetPaletteColor(&s->ViewPort, 9, 0xFF0000);
    const LONG palette[3] = {0xFF0000, LONG(0x80000003u), 0xEE0000};
    Image(3);
    st_.bsp_Image.bi_Palette = palette;
    st_.bsp_Pens = pi;
    st_.bsp_BackSpec = BSP_BACKGROUND;
    bsp_ObtainPens(&wc_, &st_);
    EXPECT_EQ(st_.bsp_BackPen, 7);
    ASSERT_NE(st_.bsp_PlanePens, nullptr);
    EXPECT_EQ(st_.bsp_PlanePens[0], 9);
    EXPECT_EQ(st_.bsp_PlanePens[1], pi->pi_StdPens[STDPEN_SHADOW]);
    EXPECT_EQ(st_.bsp_PlanePens[2], 9);   // shared: obtained twice
    EXPECT_TRUE(inUse(7));
    EXPECT_TRUE(inUse(9));
    bsp_ReleasePens(&wc_, &st_);
    EXPECT_EQ(st_.bsp_PlanePens, nullptr);
    EXPECT_FALSE(inUse(7));
    EXPECT_FALSE(inUse(9));
    // a basic pen colour: 0 and 2..6 by the low byte, any other the text pen
    const std::pair<LONG, int> specs[] = {{LONG(0x80000000u), STDPEN_BACKGROUND}, {LONG(0x80000006u), STDPEN_HIGHLIGHTTEXT},
                                          {LONG(0x80000001u), STDPEN_TEXT}, {LONG(0x80000009u), STDPEN_TEXT}};
    for (const auto &c : specs) EXPECT_EQ(bsp_GetPen(pi, c.first), pi->pi_StdPens[c.second]) << std::hex << c.first;
    // the background colour on the shine pen: given back, pen 0 used
    SetPaletteColor(&s->ViewPort, 7, 0x808080);
    SetPaletteColor(&s->ViewPort, pi->pi_StdPens[STDPEN_SHINE], 0xCCCCCC);
    st_.bsp_Image.bi_Palette = nullptr;
    st_.bsp_BackSpec = BSP_BACKGROUND;
    bsp_ObtainPens(&wc_, &st_);
    EXPECT_EQ(st_.bsp_BackPen, pi->pi_StdPens[STDPEN_BACKGROUND]);
    EXPECT_EQ(st_.bsp_PlanePens, nullptr);
    bsp_ReleasePens(&wc_, &st_);
    ReleaseAllPens(pi);
    FreeMemPool(&wc_.wc_GUI.gui_Pool);
    struct ShellApp *app = CreateShellApp("Scribora", "Scribora_Process", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    app->sa_PenInfo = pi;
    DeleteShellApp(app);   // frees the info
    EXPECT_TRUE(CloseScreen(s));
}

// The dialog opened without running (a polled requester of the same description), for the test to look at.
std::function<void(struct WinContext *)> g_open;
UWORD openRun(struct WinContext *wc, const struct RequesterDesc *desc) {
    struct RequesterDesc d = *desc;
    d.rd_Kind = RDK_POLLED;
    struct WinContext *req = OpenRequester(wc, &d);
    if (!req) return REQ_CANCEL;
    if (g_open) g_open(req);
    CloseRequester(req, -1);
    return REQ_CANCEL;
}

// A row's text starts beside the icon and is cut to the longest leading part that fits the panel; a Type
// Specs row reads "Set Type Specs".
TEST_F(BPanels, RowTextCutToThePanel) {
    Image(1);
    struct IconImageSet &im = shared_->as_ButtonImages;
    im.ImgWords = 1, im.ImgWidth = 16, im.ImgHeight = 8, im.ImgPlanes = 1, im.ImgCount = 2;
    im.ImgPixels = reinterpret_cast<UWORD *>(bytes_.data());
    struct MinNode *first = ad_->ad_Prefs.dp_ButtonStrips.pl_List.mlh_Head;
    auto *strip = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(first)->ln_Name);
    struct Node *n = AllocNode(sizeof(struct StripButton));
    auto *b = reinterpret_cast<struct StripButton *>(n->ln_Name);
    b->sb_Icon = 1;
    b->sb_Action.ua_Kind = UA_AREXXCMD;
    std::memset(b->sb_Action.ua_Data, 'W', BSP_DATAMAX);
    AddHead(reinterpret_cast<struct List *>(&strip->bs_Buttons.pl_List), n);
    strip->bs_Buttons.pl_Count++;
    bool looked = false;
    g_open = [&](struct WinContext *req) {
        struct TabbedPages *tp = tpg_OfRequester(req);
        ASSERT_NE(tp, nullptr);
        auto *st = static_cast<struct ButtonsPageState *>(tp->tpg_Pages[tp->tpg_Current].tp_HookData);
        ASSERT_NE(st, nullptr);
        ASSERT_NE(st->bsp_StripPanel, nullptr);
        IPTR inner = 0;
        ASSERT_TRUE(GetGuiAttr(st->bsp_StripPanel, GUIA_ListInnerWidth, &inner));
        const LONG room = LONG(inner) - (16 + 4);
        ASSERT_GT(room, 0);
        Canvas cv(LONG(inner) + 80, 20);
        SetFont(cv.rp(), req->wc_Window->RPort->Font);
        ULONG fit = 0;
        while (fit < BSP_DATAMAX && TextLength(cv.rp(), reinterpret_cast<CONST_STRPTR>(b->sb_Action.ua_Data), fit + 1) <= room) fit++;
        ASSERT_LT(fit, ULONG(BSP_DATAMAX));
        struct PanelListMsg m;
        std::memset(&m, 0, sizeof m);
        m.plm_Type = PLMSG_DRAWROW;
        m.plm_Node = n;
        m.plm_Box[0] = 0, m.plm_Box[1] = 0, m.plm_Box[2] = WORD(inner + 60), m.plm_Box[3] = 9;
        m.plm_RastPort = cv.rp();
        m.plm_Pens = req->wc_DrawInfo->pi_StdPens;
        EXPECT_EQ(CallHookPkt(&st->bsp_StripRender, st->bsp_StripPanel, &m), 1u);
        const LONG text = req->wc_DrawInfo->pi_StdPens[STDPEN_TEXT];
        LONG last = -1, firstX = -1;
        for (LONG x = 18; x < LONG(inner) + 80; x++)
            for (LONG y = 0; y < 10; y++)
                if (cv.at(x, y) == text) {
                    last = x;
                    if (firstX < 0) firstX = x;
                }
        EXPECT_GE(firstX, 16 + 4);
        EXPECT_LT(last, 16 + 4 + LONG(TextLength(cv.rp(), reinterpret_cast<CONST_STRPTR>(b->sb_Action.ua_Data), fit)));
        EXPECT_GE(last, 16 + 4 + LONG(TextLength(cv.rp(), reinterpret_cast<CONST_STRPTR>(b->sb_Action.ua_Data), fit - 1)));   // the last fitting one drawn
        looked = true;
    };
    pfd_SetRunSeam(openRun);
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_BUTTONSTRIPPREFS, 0), PFD_CANCEL);
    g_open = nullptr;
    EXPECT_TRUE(looked);
    std::memset(&shared_->as_ButtonImages, 0, sizeof shared_->as_ButtonImages);
}

// The page's free hook, which the dialog calls as it ends, gives back every pen the page obtained.
TEST_F(BPanels, FreeHookReleasesThePens) {
    Image(2);
    const ULONG palette[2] = {0x123456, 0x654321};
    struct IconImageSet &im = shared_->as_ButtonImages;
    im.ImgWords = 1, im.ImgWidth = 16, im.ImgHeight = 8, im.ImgPlanes = 2, im.ImgCount = 2;
    im.ImgPixels = reinterpret_cast<UWORD *>(bytes_.data());
    im.ImgPalette = const_cast<ULONG *>(palette);
    bool looked = false;
    g_open = [&](struct WinContext *req) {
        struct TabbedPages *tp = tpg_OfRequester(req);
        ASSERT_NE(tp, nullptr);
        struct TabPage *page = &tp->tpg_Pages[tp->tpg_Current];
        auto *st = static_cast<struct ButtonsPageState *>(page->tp_HookData);
        ASSERT_NE(st, nullptr);
        ASSERT_NE(st->bsp_PlanePens, nullptr);
        struct ColorMap *cm = req->wc_DrawInfo->pi_ColorMap;
        ASSERT_NE(cm, nullptr);
        auto inUse = [&](LONG pen) {
            const LONG got = ObtainPen(cm, pen, 0, 0, 0, PEN_EXCLUSIVE | PEN_NO_SETCOLOR);
            if (got >= 0) ReleasePen(cm, got);
            return got < 0;
        };
        std::vector<LONG> held;
        for (LONG pen : {st->bsp_BackPen, st->bsp_PlanePens[0], st->bsp_PlanePens[1]}) {
            ASSERT_GE(pen, 0);
            EXPECT_TRUE(inUse(pen)) << pen;
            // not a pen the screen itself holds
            if (std::find(std::begin(req->wc_DrawInfo->pi_StdPens), std::end(req->wc_DrawInfo->pi_StdPens), UBYTE(pen)) ==
                std::end(req->wc_DrawInfo->pi_StdPens))
                held.push_back(pen);
        }
        ASSERT_FALSE(held.empty());
        ASSERT_NE(page->tp_End, nullptr);
        page->tp_End(page);
        EXPECT_EQ(page->tp_End, nullptr);
        for (LONG pen : held) EXPECT_FALSE(inUse(pen)) << pen;
        looked = true;
    };
    pfd_SetRunSeam(openRun);
    EXPECT_EQ(pfd_DoPrefs(&wc_, CMD_BUTTONSTRIPPREFS, 0), PFD_CANCEL);
    g_open = nullptr;
    EXPECT_TRUE(looked);
    std::memset(&shared_->as_ButtonImages, 0, sizeof shared_->as_ButtonImages);
}

} // namespace
