// A two-frame flow saved and reopened in a fresh window: the frames, their link, the text of each frame and
// the ink in the second frame come back, and the reopened document saved again is the same bytes.
#include "appfixture/program.h"
#include "../../app/tests/object_helpers.h"
#include "../../app/tests/program_helpers.h"
#include "testkit/input.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "stories/story.h"
#include "stories/storycmds.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/keymap.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

class StoryStorage : public sb_test::ObjectWindowFixture {
protected:
    struct ObjectHolder *Holder() const { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }
    // the live frames of the window, in chain order from the first found
    std::vector<struct StoryFrame *> Chain() const {
        for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (struct StoryFrame *f = story_FrameOf(n)) {
                std::vector<struct StoryFrame *> v;
                for (struct StoryFrame *x = story_FirstFrame(f); x; x = story_NextFrame(x)) v.push_back(x);
                return v;
            }
        return {};
    }
    // the text of each frame: its lines' characters, a paragraph's end as '|'
    static std::vector<std::string> TextPerFrame(struct StoryFrame *f, size_t frames) {
        std::vector<std::string> out(frames);
        for (struct MinNode *l = f->sf_TE->te_Lines.mlh_Head; l->mln_Succ; l = l->mln_Succ) {
            auto *line = reinterpret_cast<struct TextLine *>(l);
            if (line->tlFrame >= frames) return {};
            struct TextPara *p = line->tlPara;
            std::string &s = out[line->tlFrame];
            if (!s.empty()) s += '|';
            for (LONG i = 0; i < line->tlBytes; ++i) {
                const char c = reinterpret_cast<const char *>(TP_TEXT(p))[line->tlDataOff + i];
                if (c >= ' ') s += c;
            }
        }
        return out;
    }
    void Run(ULONG command, IPTR a1 = 0, IPTR a2 = 0, IPTR a3 = 0) {
        struct MsgPort *reply = CreateIPCPort(nullptr, 0, 0);
        ASSERT_NE(reply, nullptr);
        struct qvIPCM *m = SendIPCMsg(nullptr, reply, wc_->wc_IPCPort, IPCCMD_RUNCOMMAND, command, a1, a2, a3);
        ASSERT_NE(m, nullptr);
        WaitPort(reply);
        GetMsg(reply);
        FreeIPCMsg(m);
        DeleteIPCPort(reply);
        rt_test::Settle();
    }
    void SaveAs(const std::string &name) {
        ASSERT_TRUE(rt_ReqScriptLoad(("answer file \"Save a document\"\n  file \"Home:" + name + "\"\nend\n").c_str()));
        sb_test::SendWindowCommand(wc_, CMD_SAVEAS);
        EXPECT_EQ(rt_ReqScriptPending(), 0u);
    }
    std::string Bytes(const std::string &name) const {
        std::ifstream in(HomeDir() + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The first line's rows of a frame on the window: text-pen pixels right of its left edge and the inset, none
    // in the 30 columns left of the frame, where the page shows.
    void ExpectInkFromInset(struct StoryFrame *f, LONG lineHt) {
        const LONG yr = ad_->ad_Render->rc_YRes;
        const LONG left = WinX(geo_MulDivRound(f->sf_Record.sr_Rect.x, ad_->ad_Render->rc_XRes, 720));
        const LONG top = WinY(geo_MulDivRound(f->sf_Record.sr_Rect.y, yr, 720)) + f->sf_Place.fp_Inset[1];
        struct RastPort *rp = wc_->wc_Window->RPort;
        LONG inkRight = 0, inkLeft = 0, paper = 0, rows = 0;
        for (LONG yy = top; yy < top + geo_MulDivRound(lineHt, yr, 720); ++yy) {
            if (yy < te_->teRect[1] || yy > te_->teRect[3]) continue;
            ++rows;
            for (LONG xx = std::max<LONG>(te_->teRect[0], left - 30); xx < left + 1; ++xx) {
                const ULONG c = sb_test::PixelAt(rp, xx, yy) & 0xFFFFFF;
                if (c < 0x606060) ++inkLeft;
                if (c == 0xFFFFFF) ++paper;
            }
            for (LONG xx = left + 1; xx < left + 200; ++xx)
                if ((sb_test::PixelAt(rp, xx, yy) & 0xFFFFFF) < 0x606060) ++inkRight;
        }
        ASSERT_GT(rows, 0);
        EXPECT_EQ(inkLeft, 0);
        EXPECT_GT(inkRight, 0);
        EXPECT_GT(paper, 0);
    }
};

TEST_F(StoryStorage, ALinkedFlowSavedAndReopened) {
    OpenWindow("Body");
    const LONG yr = ad_->ad_Render->rc_YRes;
    const LONG x = te_->te_ColLeftPix[0] + 10;
    const LONG y = WinY(geo_MulDivRound(2 * 720, yr, 720));
    rt_test::KeyDown(RAWKEY_CONTROL);
    rt_test::MouseDown(x, y);
    rt_test::MouseUp(x, y);
    rt_test::KeyUp(RAWKEY_CONTROL);
    rt_test::Settle();
    ASSERT_TRUE(rt_test::TypeText("one\rtwo\rthree"));
    rt_test::Settle();
    auto chain = Chain();
    ASSERT_EQ(chain.size(), 1u);
    struct StoryFrame *f = chain[0];
    auto *first = reinterpret_cast<struct TextLine *>(f->sf_TE->te_Lines.mlh_Head);
    const LONG lineHt = first->tlLineHt;
    rt_test::Click(x, WinY(geo_MulDivRound(reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head)->tlYOff + 60, yr, 720)));
    rt_test::Settle();
    // one line high, then a frame linked after it at four inches takes the rest
    const LONG insets = geo_MulDivRound(f->sf_Place.fp_Inset[1] + f->sf_Place.fp_Inset[3], 720, yr);
    const struct TagItem low[] = {{DOBA_Height, IPTR(first->tlYOff + first->tlLineHt + insets + 10)}, {TAG_DONE, 0}};
    SetShellAttrsA(f->sf_Owner, low);
    story_ResizeLayout(f);
    Holder()->doh_ActiveObject = f->sf_Owner;
    Run(CMD_ATTACHNEWFRAME, IPTR(te_->te_ColLeft[0]), 4 * 720, 0);
    chain = Chain();
    ASSERT_EQ(chain.size(), 2u);
    const std::vector<std::string> text = TextPerFrame(chain[0], 2);
    EXPECT_EQ(text, (std::vector<std::string>{"One", "two|three"}));
    std::vector<struct Rect32> rects;
    for (struct StoryFrame *s : chain) rects.push_back(s->sf_Record.sr_Rect);

    SaveAs("flow.sb");
    const std::string saved = Bytes("flow.sb");
    ASSERT_FALSE(saved.empty());
    // the text is stored once, with the first frame written; each frame carries its record and placement
    size_t stry = 0;
    for (size_t at = saved.find("STRY"); at != std::string::npos; at = saved.find("STRY", at + 4)) ++stry;
    EXPECT_EQ(stry, 2u);
    EXPECT_EQ(saved.find("three"), saved.rfind("three"));
    // the link numbers of the pass are forgotten after it
    for (struct StoryFrame *s : chain) EXPECT_EQ(s->sf_Record.sr_Link, 0u);
    EXPECT_EQ(End(), 0);

    Start({"-W", "Home:flow.sb"});
    ASSERT_TRUE(WaitForWindows(1));
    wc_ = Windows()[0];
    ad_ = static_cast<struct CTAppData *>(wc_->wc_Data);
    rt_test::Settle();
    te_ = ad_->ad_CurTE;
    ASSERT_NE(te_, nullptr);
    chain = Chain();
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain[0]->sf_TE, chain[1]->sf_TE);
    EXPECT_EQ(chain[0]->sf_TE->te_Story, chain[0]->sf_Owner);
    EXPECT_EQ(chain[1]->sf_Prev, chain[0]);
    for (size_t i = 0; i < chain.size(); ++i) {
        EXPECT_EQ(chain[i]->sf_Record.sr_Rect.x, rects[i].x) << i;
        EXPECT_EQ(chain[i]->sf_Record.sr_Rect.y, rects[i].y) << i;
        EXPECT_EQ(chain[i]->sf_Record.sr_Rect.w, rects[i].w) << i;
    }
    EXPECT_EQ(TextPerFrame(chain[0], 2), text);
    for (struct StoryFrame *s : chain) ExpectInkFromInset(s, lineHt);
    SaveAs("again.sb");
    EXPECT_EQ(Bytes("again.sb"), saved);
    EXPECT_EQ(End(), 0);

    // a name that fills its field without an end in the file is read as 33 characters
    std::string named = saved;
    const size_t at = named.find("STRY");
    ASSERT_NE(at, std::string::npos);
    for (size_t i = 0; i < 36; ++i) named[at + 8 + 248 + i] = 'N';
    {
        std::ofstream out(HomeDir() + "/named.sb", std::ios::binary);
        out << named;
    }
    Start({"-W", "Home:named.sb"});
    ASSERT_TRUE(WaitForWindows(1));
    wc_ = Windows()[0];
    ad_ = static_cast<struct CTAppData *>(wc_->wc_Data);
    rt_test::Settle();
    chain = Chain();
    ASSERT_EQ(chain.size(), 2u);
    size_t named33 = 0;
    for (struct StoryFrame *s : chain)
        if (std::string(s->sf_Record.sr_Prefs.sy_Name) == std::string(33, 'N')) ++named33;
    EXPECT_EQ(named33, 1u);
    EXPECT_EQ(End(), 0);
}

} // namespace
