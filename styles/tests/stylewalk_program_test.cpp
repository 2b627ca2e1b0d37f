// The walk over a section's text edits on the program's real window, with the story class's frames: a flow
// of three frames in the body's view is returned once, its mark cleared when the walk leaves the layer; the
// masters are walked unless only the main text is asked for; re-applying a style reaches the flow's text and trims its
// frames.
#include "appfixture/program.h"
#include "../../app/tests/object_helpers.h"
#include "../../app/tests/program_helpers.h"

#include "app/dispatch.h"
#include "app/window.h"
#include "objects/holder.h"
#include "prefs/records.h"
#include "sections/section.h"
#include "stories/story.h"
#include "styles/styles.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class StyleWalk : public sb_test::ObjectWindowFixture {
protected:
    struct ObjectHolder *Holder() const { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }
    std::vector<struct StoryFrame *> Frames() const {
        std::vector<struct StoryFrame *> v;
        for (struct MinNode *n = Holder()->doh_currentlist->mlh_Head; n->mln_Succ; n = n->mln_Succ)
            if (struct StoryFrame *f = story_FrameOf(n))
                if (story_IsLive(f)) v.push_back(f);
        return v;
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
    std::vector<struct te *> Walk(UBYTE flags) {
        struct TextEditWalk w = {};
        w.tw_Doc = ad_;
        w.tw_Section = ad_->ad_CurSection;
        w.tw_Flags = flags;
        std::vector<struct te *> out;
        while (struct te *te = sty_NextTextEdit(&w)) out.push_back(te);
        return out;
    }
};

TEST_F(StyleWalk, AFlowOfThreeFramesIsWalkedOnce) {
    OpenWindow("Body");
    Run(CMD_NEWFRAME);
    ASSERT_EQ(Frames().size(), 1u);
    for (int i = 0; i < 2; ++i) {
        Holder()->doh_ActiveObject = Frames().back()->sf_Owner;
        Run(CMD_ATTACHNEWFRAME);
    }
    const auto frames = Frames();
    ASSERT_EQ(frames.size(), 3u);
    struct te *flow = frames[0]->sf_TE;
    for (struct StoryFrame *f : frames) ASSERT_EQ(f->sf_TE, flow);
    struct Section *sec = ad_->ad_CurSection;

    const auto all = Walk(0);
    std::vector<struct te *> want = {sec->sec_main, flow};
    if (sec->sec_rmast) want.push_back(sec->sec_rmast);
    if (sec->sec_lmast) want.push_back(sec->sec_lmast);
    EXPECT_EQ(all, want);
    EXPECT_EQ(flow->te_Flags & TEF_WALKED, 0u);
    EXPECT_EQ(Walk(TWF_MAINONLY), (std::vector<struct te *>{sec->sec_main, flow}));
    EXPECT_EQ(flow->te_Flags & TEF_WALKED, 0u);

    // a marked paragraph of the flow takes its style again: "Indented Body"'s first-line indent
    struct TextPara *p = reinterpret_cast<struct TextPara *>(flow->te_Paras.mlh_Head);
    p->tpStyleId = 7;
    p->tpFlags |= TPF_RESTYLE;
    EXPECT_EQ(sty_ReapplyChanged(wc_, 0), 1);
    EXPECT_EQ(p->tpFirst, 240);
    EXPECT_EQ(p->tpFlags & TPF_RESTYLE, 0);
    EXPECT_EQ(flow->te_Flags & TEF_WALKED, 0u);
    // the flow was told to trim its frames: the two its one line does not reach are gone
    EXPECT_EQ(Frames().size(), 1u);
}

} // namespace
