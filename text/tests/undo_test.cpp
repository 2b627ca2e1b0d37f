// The undo context's states and labels, and undo and redo of text, typing and format steps byte for byte.
#include "edit_fixture.h"

#include "app/loc.h"
#include "plat/reqscript.h"
#include "text/undo.h"

#include <memory>

using namespace txt_test;

namespace {
// Tallies of the messages CountingHook receives. SetUp zeroes them, so the counts a test expects
// start from 0 whichever test ran before.
int g_creates, g_stores, g_frees;
// Answers 1 to each message, counted or not, and touches no text. That lets a test drive the
// context through its states without any edit behind the step.
IPTR CountingHook(struct Hook *, APTR, APTR msg) {
    switch (static_cast<struct UndoMsg *>(msg)->um_Id) {
    case UM_CREATE: ++g_creates; return 1;
    case UM_STORE: ++g_stores; return 1;
    case UM_FREE: ++g_frees; return 1;
    default: return 1;
    }
}
// Yields 1 for UM_FREE and 0 for other messages, so the request to create a step fails as it would
// without memory, while a release still succeeds.
IPTR FailingHook(struct Hook *, APTR, APTR msg) { return static_cast<struct UndoMsg *>(msg)->um_Id == UM_FREE; }
} // namespace

class Undo : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        und_Init(&wc_, ad_);
        g_creates = g_stores = g_frees = 0;
    }
    // Runs in the reverse order of SetUp: the undo context is freed while the fixture's data still
    // exists.
    void TearDown() override {
        und_Free(ad_, 0);
        EditFixture::TearDown();
    }
    // The commands further down find their text through ad_CurTE. The looped tests dispose the
    // instance after each case, so without this assignment the pointer would still name the
    // disposed one.
    struct te *PrepareUndo() {
        Prepare();
        ad_->ad_CurTE = te_;
        return te_;
    }
    std::string Label() { return reinterpret_cast<const char *>(ad_->ad_Undo.uc_Label); }
    // Backspace at a paragraph start, as the typing path does it: join with the previous paragraph
    void JoinBack() {
        // The caret has to be in a paragraph that has a predecessor. In the first paragraph
        // mln_Pred is the list header, and the cast would pass that off as a paragraph.
        struct TextPara *prev = reinterpret_cast<struct TextPara *>(te_->te_CaretFrom.Para->tp_Node.mln_Pred);
        struct TextLine *out = nullptr;
        struct ReflowRange rr{};
        rr.rr_TE = te_;
        // Read before the join, because afterwards the caret may belong to a different paragraph.
        // For the last paragraph this is the list's end node, so it serves only as a limit.
        rr.rr_StopPara = reinterpret_cast<struct TextPara *>(te_->te_CaretFrom.Para->tp_Node.mln_Succ);
        ASSERT_EQ(te_JoinParas(te_, prev, &te_->te_CaretFrom, &out), 0);
        rr.rr_FirstPara = te_->te_CaretFrom.Para;   // the previous paragraph, or the caret's when that was empty
        rr.rr_FirstLine = out;
        ASSERT_EQ(te_ReflowParas(&rr), 0);
        struct TextLine *h = nullptr;
        // The line found before the join may no longer be the right one, so it is cleared and
        // looked up again after the reflow. Copying the result to te_CaretTo keeps both ends of
        // the caret on the same spot.
        te_->te_CaretFrom.Line = nullptr;
        te_FindCaretLine(te_, &te_->te_CaretFrom, &h, 0);
        te_->te_CaretTo = te_->te_CaretFrom;
    }
};

TEST_F(Undo, ContextStatesAndLabels) {
    EXPECT_EQ(Label(), "Can't Undo");
    // 278 without a step
    EXPECT_EQ(und_UndoRedo(ad_), 1);
    // A call without a step still changes the label text but leaves the command disabled, so the
    // label alone doesn't tell whether there is something to undo.
    EXPECT_EQ(Label(), "Undo Undo");
    EXPECT_FALSE(ad_->ad_Undo.uc_Enabled);
    // In these tests und_Begin answers 2 when a step is recorded, 1 when the action goes on
    // without one and 0 when it is refused.
    EXPECT_EQ(und_Begin(ad_, UA_SIZE, CountingHook, 0, nullptr), 2);
    EXPECT_EQ(g_creates, 1);
    EXPECT_EQ(Label(), "Undo Size");
    EXPECT_TRUE(ad_->ad_Undo.uc_Enabled);
    EXPECT_EQ(und_CanUndo(ad_), 1);
    und_End(ad_, 0);
    // One function serves both directions: it undoes, and the next call redoes. The state is 2
    // after an undo and 3 after a redo, and the label names what the next call will do.
    und_UndoRedo(ad_);
    EXPECT_EQ(Label(), "Redo Size");
    EXPECT_EQ(ad_->ad_Undo.uc_State, 2);
    und_UndoRedo(ad_);
    EXPECT_EQ(Label(), "Undo Size");
    EXPECT_EQ(ad_->ad_Undo.uc_State, 3);
    // the same action continues the step; right after an undo the label goes back to the undo text
    EXPECT_EQ(und_Begin(ad_, UA_SIZE, CountingHook, 0, nullptr), 2);
    // A continued step reaches the hook as UM_STORE, where the first und_Begin sent UM_CREATE.
    EXPECT_EQ(g_stores, 1);
    und_UndoRedo(ad_);
    EXPECT_EQ(Label(), "Redo Size");
    EXPECT_EQ(und_Begin(ad_, UA_SIZE, CountingHook, 0, nullptr), 2);
    EXPECT_EQ(Label(), "Undo Size");
    // closing the step
    EXPECT_EQ(und_Begin(ad_, UA_NONE, nullptr, 0, nullptr), 2);
    EXPECT_EQ(g_frees, 1);
    EXPECT_EQ(Label(), "Can't Undo");
    EXPECT_EQ(und_CanUndo(ad_), 0);
}

TEST_F(Undo, NoMemoryForTheStepAsksAndRefuses) {
    auto shared = std::make_unique<AppShared>();
    std::memset(shared.get(), 0, sizeof(AppShared));
    loc_OpenCatalogs(shared.get(), nullptr);
    struct rt_ReqAnswer answer;
    std::memset(&answer, 0, sizeof answer);
    answer.ra_Kind = RQK_EASY;
    answer.ra_Button = 1;   // "No": the action is refused
    // Queued before und_Begin, because the requester appears inside that call and takes its answer
    // from the script.
    rt_ReqScriptPush(&answer);
    EXPECT_EQ(und_Begin(ad_, UA_FONT, FailingHook, 0, nullptr), 0);
    EXPECT_TRUE(Debug().Contains("[REQ] easy \"Scribora\" _Yes|No"));
    // A refusal leaves the context as it was at the start: no action, the command disabled and the
    // label for nothing to undo.
    EXPECT_EQ(Label(), "Can't Undo");
    EXPECT_FALSE(ad_->ad_Undo.uc_Enabled);
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
    answer.ra_Button = 0;   // "Yes": it goes on without undo
    rt_ReqScriptPush(&answer);
    // Result 1 lets the action run, yet no action is kept in the context, so there is no step to
    // undo later.
    EXPECT_EQ(und_Begin(ad_, UA_FONT, FailingHook, 0, nullptr), 1);
    EXPECT_EQ(ad_->ad_Undo.uc_Action, UA_NONE);
    loc_CloseCatalogs(shared.get());
}

// Each edit runs inside its step; undo gives the text back byte for byte, redo the edited text.
TEST_F(Undo, EditsUndoAndRedoByteForByte) {
    // p1 and o1 are the paragraph index and offset of the caret or of the selection's start; p2
    // and o2 count only when select is set, and text only for op 2. Op 5 deletes the selection and
    // then splits the paragraph; op 6 inserts "ab", splits and inserts "cd", all in one step.
    struct Case {
        const char *name;
        WORD action;
        HOOKFUNC hook;
        LONG value;
        int p1;
        LONG o1;
        int p2;
        LONG o2;
        bool select;
        int op;   // 0 delete selection, 1 join back, 2 insert string, 3 split, 4 size change
        const char *text;
    };
    // The delete across paragraphs runs from offset 3 of "first paragraph" to offset 2 of
    // "thirdone", so "fir" and "irdone" are what remains. The return over a selection keeps "firs"
    // and "cond".
    const Case cases[] = {
        {"delete in a paragraph", UA_CUT, und_TextHook, UT_CUTCLEAR, 0, 2, 0, 6, true, 0, nullptr},
        {"delete across paragraphs", UA_CLEAR, und_TextHook, UT_CUTCLEAR, 0, 3, 2, 2, true, 0, nullptr},
        {"join", UA_DELETE, und_TextHook, UT_BACKSPACE, 1, 0, 1, 0, false, 1, nullptr},
        {"string", UA_PASTE, und_TextHook, UT_PASTE, 1, 2, 1, 2, false, 2, "new\ttext"},
        {"stream with line ends", UA_PASTE, und_TextHook, UT_PASTE, 0, 1, 0, 1, false, 2, "a\rb\rc"},
        {"string over a selection", UA_PASTE, und_TextHook, UT_PASTE, 0, 1, 1, 1, true, 2, "x"},
        {"typing", UA_TYPING, und_TypingHook, 0, 2, 3, 2, 3, false, 2, "typed"},
        {"typing with a return", UA_TYPING, und_TypingHook, 0, 0, 4, 0, 4, false, 3, nullptr},
        {"return over a selection", UA_TYPING, und_TypingHook, 0, 0, 4, 1, 2, true, 5, nullptr},
        {"a burst with a return", UA_TYPING, und_TypingHook, 0, 1, 3, 1, 3, false, 6, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PrepareUndo();
        // Runs of different sizes and a centred paragraph are mixed in, so an undo that brought
        // back the characters but lost their attributes would show in the dump.
        AddPara(te_, {{"first para", 24}, {"graph"}}, TPF_CENTER | TPF_SINGLE);
        AddText(te_, "second");
        AddPara(te_, {{"third"}, {"one", 30}});
        Layout();
        if (c.select) Select(c.p1, c.o1, c.p2, c.o2);
        else Caret(c.p1, c.o1);
        const std::string before = Dump();
        // Anything but 2 stops the case, since an edit made without a recorded step would leave
        // the undo below nothing to restore.
        ASSERT_EQ(und_Begin(ad_, c.action, c.hook, c.value, nullptr), 2);
        switch (c.op) {
        case 0: ASSERT_EQ(tcb_DeleteSel(te_), 0); break;
        case 1: JoinBack(); break;
        case 2: ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>(c.text), 0), 0); break;
        case 3: te_NewParagraph(te_, 0); break;
        case 5:
            ASSERT_EQ(tcb_DeleteSel(te_), 0);
            te_NewParagraph(te_, 0);
            break;
        case 6:
            ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>("ab"), 0), 0);
            te_NewParagraph(te_, 0);
            ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>("cd"), 0), 0);
            break;
        }
        und_End(ad_, 0);
        const std::string edited = Dump();
        // Guards the comparisons that follow: if the edit changed nothing, they would hold even
        // with an undo that did nothing.
        ASSERT_NE(edited, before);
        EXPECT_EQ(Check(), 0);
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Check(), 0);
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), edited);
        EXPECT_EQ(Check(), 0);
        // A second undo after the redo shows that the redo left the step complete enough to be
        // reversed again.
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Check(), 0);
        // The step is dropped while the text it was recorded on still exists. Then the text is
        // disposed and tes_ emptied, so the next case starts with a new instance.
        und_Flush(ad_);
        tei_Dispose(te_);
        tes_.clear();
    }
}

TEST_F(Undo, TypingUndoPutsTheCaretBack) {
    PrepareUndo();
    AddText(te_, "ab");
    Layout();
    Caret(0, 1);
    ASSERT_EQ(und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr), 2);
    ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>("xyz"), 0), 0);
    und_End(ad_, 0);
    // more typing at the same place continues the step
    ASSERT_EQ(und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr), 2);
    ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>("w"), 0), 0);
    und_End(ad_, 0);
    EXPECT_EQ(Text(Paras(te_)[0]), "axyzwb");
    und_UndoRedo(ad_);
    EXPECT_EQ(Text(Paras(te_)[0]), "ab");
    // Both insertions go away in one undo and the caret returns to offset 1, where the first
    // began. The redo puts back four characters, "xyz" and "w", which leaves the caret at 1 + 4 =
    // 5.
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 1);
    und_UndoRedo(ad_);
    EXPECT_EQ(Text(Paras(te_)[0]), "axyzwb");
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 5);
    EXPECT_EQ(Check(), 0);
    // typing elsewhere is a new step: undo removes only that
    Caret(0, 0);
    ASSERT_EQ(und_Begin(ad_, UA_TYPING, und_TypingHook, 0, nullptr), 2);
    ASSERT_EQ(tcb_InsertString(te_, reinterpret_cast<CONST_STRPTR>("Q"), 0), 0);
    und_End(ad_, 0);
    // The step before ended at offset 5 and "Q" went in at 0, so the same action opened a new
    // step. Had it been continued, this undo would give "ab" and not "axyzwb".
    und_UndoRedo(ad_);
    EXPECT_EQ(Text(Paras(te_)[0]), "axyzwb");
    EXPECT_EQ(Check(), 0);
}

TEST_F(Undo, TwoBackspacesAtParagraphStartsAreOneStep) {
    PrepareUndo();
    AddText(te_, "one");
    AddText(te_, "");
    AddText(te_, "three");
    Layout();
    Caret(2, 0);
    const std::string before = Dump();
    ASSERT_EQ(und_Begin(ad_, UA_DELETE, und_TextHook, UT_BACKSPACE, nullptr), 2);
    // The first join meets the empty paragraph and leaves "one" and "three"; the second makes
    // "onethree". A single undo then has to bring back three paragraphs with the caret in the
    // last.
    JoinBack();
    und_End(ad_, 0);
    ASSERT_EQ(und_Begin(ad_, UA_DELETE, und_TextHook, UT_BACKSPACE, nullptr), 2);
    JoinBack();
    und_End(ad_, 0);
    EXPECT_EQ(Texts(), (std::vector<std::string>{"onethree"}));
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(CaretPara(), 2);
    EXPECT_EQ(Check(), 0);
}

namespace {
// what the dispatcher's attribute command functions do: apply the value to the selection or as pending
// attribute; (0, 0) only refreshes
WORD g_kind;
// A command's parameters have no room for the kind of attribute, so it comes from g_kind, which a
// test sets before it opens the step. With a selection the result is that of tat_ChangeSelAttr;
// with a bare caret no text changes and the result is 1.
LONG AttrCommand(struct WinContext *, struct CTAppData *ad, LONG value, LONG apply) {
    if (!apply) return 1;
    struct te *te = ad->ad_CurTE;
    ad->ad_AttrValue = WORD(value);
    if (te->te_CaretMode == TCM_SELECT) return tat_ChangeSelAttr(te, g_kind, value);
    tat_SetPendingAttr(te, g_kind, value);
    return 1;
}
// the Justify command: (0, 0) gives the window's alignment (0 left .. 3 full) to the selected paragraphs; (0, 1)
// after the flags were restored only refreshes
LONG JustifyCommand(struct WinContext *, struct CTAppData *ad, LONG, LONG restored) {
    if (restored) return 1;
    struct te *te = ad->ad_CurTE;
    // The loop includes this paragraph and stops only on meeting it, so te_CaretFrom must not lie
    // after te_CaretTo.
    struct TextPara *last = te->te_CaretMode == TCM_SELECT ? te->te_CaretTo.Para : te->te_CaretFrom.Para;
    for (struct TextPara *p = te->te_CaretFrom.Para;; p = reinterpret_cast<struct TextPara *>(p->tp_Node.mln_Succ)) {
        static const UWORD kAlign[] = {TPF_LEFT, TPF_RIGHT, TPF_CENTER, TPF_JUSTIFY};
        // Only the alignment bits are replaced: TPF_RIGHT | TPF_DOUBLE with alignment 2 becomes
        // TPF_CENTER | TPF_DOUBLE. The mask 3 keeps the index inside the four entries.
        p->tpFlags = UWORD((p->tpFlags & ~TPF_ALIGNMASK) | kAlign[ad->ad_ParaAlign & 3]);
        if (p == last) break;
    }
    return 1;
}
} // namespace

TEST_F(Undo, AttributeStepsUndoAndRedoByteForByte) {
    struct Case {
        WORD action, kind;
        LONG value;
        int p1;
        LONG o1;
        int p2;
        LONG o2;
    };
    const Case cases[] = {
        {UA_SIZE, TAK_SIZE, 40, 0, 3, 2, 2},     // three paragraphs, runs of several sizes
        {UA_COLOR, TAK_COLOR, 4, 0, 1, 0, 4},    // inside one run
        {UA_STYLE, TAK_LINE, TAS_UNDERLINE, 0, 10, 1, 0},
        {UA_LEADING, TAK_LEADING, 30, 1, 0, 2, 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.action);
        PrepareUndo();
        AddPara(te_, {{"first para", 24}, {"graph"}});
        AddText(te_, "second");
        AddPara(te_, {{"thi"}, {"rd", 30}});
        Layout();
        Select(c.p1, c.o1, c.p2, c.o2);
        g_kind = c.kind;
        const std::string before = Dump();
        // Going through a typed variable makes the compiler check the command's signature before
        // the cast to APTR drops it.
        UndoCmdFunc fn = AttrCommand;
        ASSERT_EQ(und_Begin(ad_, c.action, und_AttrHook, 0, reinterpret_cast<APTR>(fn)), 2);
        ASSERT_EQ(AttrCommand(&wc_, ad_, c.value, 1), 1);
        und_End(ad_, 0);
        const std::string edited = Dump();
        ASSERT_NE(edited, before);
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), before);
        EXPECT_EQ(Check(), 0);
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), edited);
        EXPECT_EQ(Check(), 0);
        und_UndoRedo(ad_);
        EXPECT_EQ(Dump(), before);
        und_Flush(ad_);
        tei_Dispose(te_);
        tes_.clear();
    }
}

TEST_F(Undo, TwoSizeCommandsUndoTheSecondOnly) {
    PrepareUndo();
    AddText(te_, "abcdef");
    Layout();
    Select(0, 1, 0, 4);
    g_kind = TAK_SIZE;
    UndoCmdFunc fn = AttrCommand;
    und_Begin(ad_, UA_SIZE, und_AttrHook, 0, reinterpret_cast<APTR>(fn));
    AttrCommand(&wc_, ad_, 30, 1);
    und_End(ad_, 0);
    const std::string afterFirst = Dump();
    und_Begin(ad_, UA_SIZE, und_AttrHook, 0, reinterpret_cast<APTR>(fn));
    AttrCommand(&wc_, ad_, 40, 1);
    und_End(ad_, 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), afterFirst);
    // Only the change to 40 is gone: "a" is unchanged, "bcd" has size 30 from the first command
    // and "ef" is unchanged. Unlike typing at the same place, a repeated size command is a step of
    // its own.
    EXPECT_EQ(Runs(Paras(te_)[0]), "1:0 3:0/30 2:0");
}

TEST_F(Undo, PendingAttributeUndoGivesTheOldValueBack) {
    PrepareUndo();
    AddText(te_, "abc");
    Layout();
    Caret(0, 1);
    g_kind = TAK_SIZE;
    UndoCmdFunc fn = AttrCommand;
    und_Begin(ad_, UA_SIZE, und_AttrHook, 0, reinterpret_cast<APTR>(fn));
    AttrCommand(&wc_, ad_, 36, 1);
    und_End(ad_, 0);
    EXPECT_EQ(te_->te_Pending.FSize, 36);
    und_UndoRedo(ad_);
    // The undo keeps the pending attribute in force and gives it the earlier size, 20, instead of
    // removing it. The text's single run of three characters is the same throughout.
    ASSERT_NE(te_->te_PendingPtr, nullptr);
    EXPECT_EQ(te_->te_Pending.FSize, 20);
    und_UndoRedo(ad_);
    EXPECT_EQ(te_->te_Pending.FSize, 36);
    EXPECT_EQ(Runs(Paras(te_)[0]), "3:0");
}

TEST_F(Undo, ParagraphFlagStep) {
    PrepareUndo();
    AddText(te_, "one", TPF_LEFT | TPF_SINGLE);
    AddText(te_, "two", TPF_RIGHT | TPF_DOUBLE);
    AddText(te_, "three", TPF_LEFT);
    Layout();
    Select(0, 1, 1, 1);
    const std::string before = Dump();
    UndoCmdFunc fn = JustifyCommand;
    // The old alignment has to be in place when the step opens and the new one is set after that,
    // since the undo is expected to bring back 0.
    ad_->ad_ParaAlign = 0;
    ASSERT_EQ(und_Begin(ad_, UA_JUSTIFY, und_JustifyHook, 0, reinterpret_cast<APTR>(fn)), 2);
    ad_->ad_ParaAlign = 2;
    JustifyCommand(&wc_, ad_, 0, 0);
    und_End(ad_, 0);
    const std::string edited = Dump();
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), before);
    EXPECT_EQ(ad_->ad_ParaAlign, 0);
    EXPECT_EQ(Check(), 0);
    und_UndoRedo(ad_);
    EXPECT_EQ(Dump(), edited);
    EXPECT_EQ(Paras(te_)[1]->tpFlags, TPF_CENTER | TPF_DOUBLE);
}
