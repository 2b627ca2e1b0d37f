// The story commands and the class's answers on the program's real window: command 319's frame where the view
// is, command 320 refused without a frame and refusing a frame no text reaches, the attributes, a frame that
// grows with its typed lines and never drops below the smallest height.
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
#include "text/undo.h"

#include "plat/keymap.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

class StoryCommands : public sb_test::ObjectWindowFixture {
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
    static UQUAD Get(APTR o, ULONG attr, UQUAD in = 0) {
        UQUAD store = in;
        const struct TagItem tags[] = {{attr, IPTR(&store)}, {TAG_DONE, 0}};
        struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
        DoShellMethodA(o, &get);
        return store;
    }
};

TEST_F(StoryCommands, NewFrameAndAttachedFrames) {
    OpenWindow("Body");
    Run(CMD_ATTACHNEWFRAME);   // no frame is active: nothing made
    EXPECT_TRUE(Frames().empty());
    Run(CMD_NEWFRAME);
    auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    struct StoryFrame *f = frames[0];
    struct DocObject *o = f->sf_Owner;
    const LONG yr = ad_->ad_Render->rc_YRes;
    EXPECT_EQ(f->sf_Record.sr_Rect.y, geo_MulDivRound(rc_ScrollY(ad_->ad_Render), 720, yr) + 144);
    EXPECT_EQ(f->sf_Record.sr_Rect.x, te_->te_ColLeft[0]);
    EXPECT_EQ(f->sf_Record.sr_Rect.w, te_->te_ColRight[te_->teColumns - 1] - te_->te_ColLeft[0]);
    EXPECT_GE(f->sf_Record.sr_Rect.h, STORY_MINHEIGHT);
    EXPECT_EQ(ad_->ad_ObjectMode, 1);   // the pointer tool
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_GRAPHIC);
    // the attributes
    struct {
        ULONG attr;
        UQUAD in, want;
    } answers[] = {
        {DOBA_Type, 0, OT_STORY},       {DOBA_SettingsKind, 0, SK_STORY}, {DOBA_Rotation, 0, 0},
        {STORYA_IsLastFrame, 0, 1},     {STORYA_IsLastFrame, 1, 0},       {STORYA_IsLastFrame, 40, 0},
        {STORYA_Continues, 0, 0},       {STORYA_Editing, 0, 0},
    };
    for (const auto &a : answers) {
        SCOPED_TRACE(std::to_string(a.attr) + " " + std::to_string(a.in));
        EXPECT_EQ(Get(o, a.attr, a.in), a.want);
    }
    EXPECT_EQ(reinterpret_cast<struct te *>(IPTR(Get(o, STORYA_TextEdit))), f->sf_TE);
    EXPECT_EQ(f->sf_TE->te_Story, o);
    // a name from a file may be longer than the field: 33 characters and the NUL
    const std::string longName(60, 'n');
    const struct TagItem name[] = {{DOBA_Name, IPTR(longName.c_str())}, {TAG_DONE, 0}};
    SetShellAttrsA(o, name);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(IPTR(Get(o, DOBA_Name)))), std::string(33, 'n'));
    // the settings both ways: 212 bytes
    struct StoryPrefs prefs;
    std::memset(&prefs, 0xAB, sizeof prefs);
    Get(o, STORYA_Settings, UQUAD(IPTR(&prefs)));
    EXPECT_EQ(std::memcmp(&prefs, &f->sf_Record.sr_Prefs, STORY_SETTINGSSIZE), 0);
    EXPECT_EQ(reinterpret_cast<UBYTE *>(&prefs)[STORY_SETTINGSSIZE], 0xAB);

    // linked after the last frame: kept, though no text reaches it yet
    Holder()->doh_ActiveObject = o;
    Run(CMD_ATTACHNEWFRAME);
    ASSERT_EQ(Frames().size(), 2u);
    struct StoryFrame *n = story_NextFrame(f);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->sf_TE, f->sf_TE);
    EXPECT_EQ(story_FrameNumber(n), 1);
    EXPECT_EQ(Get(o, STORYA_IsLastFrame, 0), 0u);
    EXPECT_EQ(Get(o, STORYA_IsLastFrame, 1), 1u);
    EXPECT_EQ(Get(o, STORYA_Continues), 1u);
    EXPECT_EQ(n->sf_Record.sr_Rect.y, f->sf_Record.sr_Rect.y);   // placement 0: the default place
    // before the first frame: not offered, nothing made, the flow kept
    Holder()->doh_ActiveObject = o;
    Run(CMD_ATTACHNEWFRAME, 0, 0, 1);
    EXPECT_EQ(Frames().size(), 2u);
    EXPECT_EQ(f->sf_TE->te_Story, o);
    // before the second frame, into a chain the text fills not even the first of: the new frame and those
    // after it go at once; the command answers that nothing was made and no undo step names a frame
    Holder()->doh_ActiveObject = n->sf_Owner;
    Run(CMD_ATTACHNEWFRAME, 0, 0, 1);
    EXPECT_EQ(Frames().size(), 1u);
    EXPECT_EQ(story_NextFrame(f), nullptr);
    EXPECT_EQ(stg_LastNewFrame(ad_), 0u);
}

// Typed lines make the frame grow with its text; deleting them shrinks it again, never below 36.
TEST_F(StoryCommands, AFrameFollowsItsText) {
    OpenWindow("Body");
    const LONG x = te_->te_ColLeftPix[0] + 10;
    const LONG y = WinY(geo_MulDivRound(2 * 720, ad_->ad_Render->rc_YRes, 720));
    rt_test::KeyDown(RAWKEY_CONTROL);
    rt_test::MouseDown(x, y);
    rt_test::MouseUp(x, y);
    rt_test::KeyUp(RAWKEY_CONTROL);
    rt_test::Settle();
    auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    struct StoryFrame *f = frames[0];
    const LONG first = f->sf_Record.sr_Rect.h;
    EXPECT_GE(first, STORY_MINHEIGHT);
    ASSERT_TRUE(rt_test::TypeText("one\rtwo\rthree"));
    rt_test::Settle();
    const LONG grown = f->sf_Record.sr_Rect.h;
    EXPECT_GT(grown, first);
    auto *last = reinterpret_cast<struct TextLine *>(f->sf_TE->te_Lines.mlh_TailPred);
    EXPECT_GE(grown, last->tlYOff + last->tlLineHt);
    EXPECT_EQ(f->sf_Owner->do_Rect.h >= grown, true);   // the bounds hold the frame
    for (int i = 0; i < 14; ++i) {
        rt_test::KeyDown(0x41);   // backspace
        rt_test::KeyUp(0x41);
    }
    rt_test::Settle();
    EXPECT_LT(f->sf_Record.sr_Rect.h, grown);
    EXPECT_GE(f->sf_Record.sr_Rect.h, STORY_MINHEIGHT);
    // the frame's own resize: never below 36, a growth refused while it overflows
    EXPECT_LE(story_ResizeToText(f, -100000), 0);
    EXPECT_EQ(f->sf_Place.fp_Height, STORY_MINHEIGHT);
    EXPECT_EQ(story_ResizeToText(f, -10), 0);
    f->sf_Record.sr_State |= SFS_OVERFLOW;
    struct storyTextChanged grow = {STORYM_TEXTCHANGED, -1, 100};
    EXPECT_EQ(DoShellMethodA(f->sf_Owner, &grow), 0u);
    f->sf_Record.sr_State &= ~SFS_OVERFLOW;
}

// The last frame made lower than its text overflows; a frame linked after it takes the rest of the text: the
// lines' frame numbers and the ink in the new frame's rows say so.
TEST_F(StoryCommands, ALinkedFrameTakesTheRestOfTheText) {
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
    auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    struct StoryFrame *f = frames[0];
    struct te *st = f->sf_TE;
    auto *first = reinterpret_cast<struct TextLine *>(st->te_Lines.mlh_Head);
    rt_test::Click(x, WinY(geo_MulDivRound(reinterpret_cast<struct TextLine *>(te_->te_Lines.mlh_Head)->tlYOff + 60, yr, 720)));
    rt_test::Settle();
    ASSERT_FALSE(f->sf_Flags & SFF_EDITING);
    // as a resize by the bottom handle leaves it: one line high
    const LONG insets = geo_MulDivRound(f->sf_Place.fp_Inset[1] + f->sf_Place.fp_Inset[3], 720, yr);
    const struct TagItem low[] = {{DOBA_Height, IPTR(first->tlYOff + first->tlLineHt + insets + 10)}, {TAG_DONE, 0}};
    SetShellAttrsA(f->sf_Owner, low);
    story_ResizeLayout(f);
    EXPECT_TRUE(f->sf_Record.sr_State & SFS_OVERFLOW);
    EXPECT_EQ(f->sf_Place.fp_Height, first->tlYOff + first->tlLineHt + insets);
    EXPECT_EQ(Get(f->sf_Owner, STORYA_Continues), 1u);
    // linked after it at four inches
    Holder()->doh_ActiveObject = f->sf_Owner;
    Run(CMD_ATTACHNEWFRAME, IPTR(te_->te_ColLeft[0]), 4 * 720, 0);
    frames = Frames();
    ASSERT_EQ(frames.size(), 2u);
    struct StoryFrame *n = story_NextFrame(f);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->sf_Record.sr_Rect.y, 4 * 720);
    EXPECT_FALSE(f->sf_Record.sr_State & SFS_OVERFLOW);
    std::vector<UWORD> numbers;
    for (struct MinNode *l = st->te_Lines.mlh_Head; l->mln_Succ; l = l->mln_Succ)
        numbers.push_back(reinterpret_cast<struct TextLine *>(l)->tlFrame);
    EXPECT_EQ(numbers, (std::vector<UWORD>{0, 1, 1}));
    // ink in the new frame's first rows, right of its edge
    rt_test::Settle();
    const LONG left = WinX(geo_MulDivRound(n->sf_Record.sr_Rect.x, ad_->ad_Render->rc_XRes, 720));
    const LONG top = WinY(geo_MulDivRound(n->sf_Record.sr_Rect.y, yr, 720));
    LONG ink = 0;
    for (LONG yy = top; yy < top + geo_MulDivRound(first->tlLineHt, yr, 720); ++yy)
        for (LONG xx = left + 1; xx < left + 100; ++xx)
            if (yy >= te_->teRect[1] && yy <= te_->teRect[3] && (sb_test::PixelAt(wc_->wc_Window->RPort, xx, yy) & 0xFFFFFF) < 0x606060)
                ++ink;
    EXPECT_GT(ink, 0);
}

// Removing an edited frame ends its editing in full (handler gone, the page's caret back); a frame narrower
// than the smallest height is refused with nothing made or deselected.
TEST_F(StoryCommands, RemovingAnEditedFrameAndANarrowFrame) {
    OpenWindow("Body");
    const LONG x = te_->te_ColLeftPix[0] + 10;
    const LONG y = WinY(geo_MulDivRound(2 * 720, ad_->ad_Render->rc_YRes, 720));
    rt_test::KeyDown(RAWKEY_CONTROL);
    rt_test::MouseDown(x, y);
    rt_test::MouseUp(x, y);
    rt_test::KeyUp(RAWKEY_CONTROL);
    rt_test::Settle();
    ASSERT_TRUE(rt_test::TypeText("x"));
    rt_test::Settle();
    auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    struct StoryFrame *f = frames[0];
    ASSERT_TRUE(f->sf_Flags & SFF_EDITING);
    EXPECT_EQ(te_->te_CaretMode, 2);   // the page's caret hidden while the frame is edited
    struct ShellMsg remove = {DOBM_REMOVE};
    DoShellMethodA(f->sf_Owner, &remove);
    EXPECT_FALSE(f->sf_Flags & SFF_EDITING);
    EXPECT_EQ(f->sf_Handler, nullptr);
    EXPECT_NE(te_->te_CaretMode, 2);
    struct ShellMsg dispose = {OM_DISPOSE};
    DoShellMethodA(f->sf_Owner, &dispose);
    EXPECT_EQ(Holder()->doh_ActiveObject, nullptr);
    EXPECT_TRUE(Frames().empty());

    const ULONG lastId = Holder()->doh_LastID;
    EXPECT_EQ(stg_NewFlow(ad_, &ad_->ad_Prefs.dp_StoryPrefs, 720, 1440, STORY_MINHEIGHT - 1, 1), 1);
    EXPECT_EQ(mft_AttachNewFrame(ad_, 720, 1440, 0), 0u);
    EXPECT_TRUE(Frames().empty());
    EXPECT_EQ(Holder()->doh_LastID, lastId);
}

// A frame two and a half page heights down lies on the third page; numbers past the chain and colours
// outside the palette are answered safely.
TEST_F(StoryCommands, PagesAndAnswersPastTheChain) {
    OpenWindow("Body");
    const LONG pageHeight = te_->te_PageHeight;
    ASSERT_GT(pageHeight, 0);
    ASSERT_EQ(stg_NewFlow(ad_, &ad_->ad_Prefs.dp_StoryPrefs, 720, pageHeight * 5 / 2, 2880, 1), 0);
    rt_test::Settle();
    auto frames = Frames();
    ASSERT_EQ(frames.size(), 1u);
    struct StoryFrame *f = frames[0];
    EXPECT_EQ(f->sf_TE->te_Owner, te_);
    EXPECT_EQ(stg_FramePage(f->sf_TE, 0), 2);
    EXPECT_EQ(stg_FramePage(f->sf_TE, 3), 0);        // no frame 3
    EXPECT_EQ(stg_IsLastFrame(f->sf_TE, 0), 1);
    EXPECT_EQ(stg_IsLastFrame(f->sf_TE, 3), 0);
    const UWORD saved = f->sf_TE->te_CurFrame;
    f->sf_TE->te_CurFrame = 5;                        // past the chain: no frame grows
    struct storyTextChanged grow = {STORYM_TEXTCHANGED, -1, 100};
    EXPECT_EQ(DoShellMethodA(f->sf_Owner, &grow), 0u);
    f->sf_TE->te_CurFrame = saved;
    // a fill colour outside 0..15 keeps the section's back pen
    f->sf_Record.sr_Prefs.sy_Fill.lf_Colour = 20;
    f->sf_Record.sr_Prefs.sy_Fill.lf_Word2 = 1;
    story_SetBackPen(f);
    EXPECT_EQ(f->sf_TE->te_BackPen, te_->te_BackPen);
    EXPECT_EQ(stg_FindFrame(f->sf_TE, 720 + 10, pageHeight * 5 / 2 + 10), 0);
    EXPECT_EQ(stg_FindFrame(f->sf_TE, 720 + 2880, pageHeight * 5 / 2 + 10), -1);   // the right edge is outside
}

// The text-flow codes of the settings and the frames' wrap modes.
TEST(StoryWrapCodes, BothWays) {
    struct {
        WORD flow, onCreate, onApply;
    } cases[] = {{1, 1, 1}, {3, 2, 2}, {4, 0, 0}, {2, 1, 0}, {0, 1, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.flow);
        EXPECT_EQ(stg_FlowToWrapOnCreate(c.flow), c.onCreate);
        EXPECT_EQ(stg_FlowToWrapOnApply(c.flow), c.onApply);
    }
    EXPECT_EQ(stg_WrapToFlow(1), 1);
    EXPECT_EQ(stg_WrapToFlow(2), 3);
    EXPECT_EQ(stg_WrapToFlow(0), 4);
    EXPECT_EQ(stg_WrapToFlow(3), 1);
}

} // namespace
