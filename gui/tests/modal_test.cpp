// Running requesters over a document window, and the field helpers: values shown in fields, the label lists,
// the layout hook beside the button row, the rectangle test.
#include "req_fixture.h"
#include "nodewatch.h"

#include "gui/measure.h"
#include "gui/modal.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using req_test::ReqFixture;

// Two sections in one array: the titles under "T", with Outer at index 0 and Inner at 1, and the
// labels under "PA", counted from 0 again at Left.
CONST_STRPTR const kTable[] = {"T", "Outer", "Inner", "PA", "Left", "Right", "Centre", "Full", nullptr};

// Carries the window state out of the hooks, which have no argument for it. The hooks read ad, so
// it must be set before the requester runs.
struct Seen {
    struct CTAppData *ad = nullptr;
    // The outer init hook writes during first and the end hook overwrites it if it runs, so a
    // requester that is cancelled still leaves a reading.
    UWORD during = 0, afterInner = 0, innerDuring = 0;
    bool nested = false;
};
Seen *g_seen;

UWORD innerInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry e;
    if (!InitRequesterGroup(req, &e, 2, 0, -1, ROWSTYLE_OK_CANCEL)) return 0;
    // Read while the inner requester is being built, when the outer one is still open beneath it.
    g_seen->innerDuring = g_seen->ad->ad_WinState;
    req->wc_GUI.gui_ObjectsReady = 1;
    return FinishRequesterLayout(req, layout, data) ? 1 : 0;
}

// Returns 0 in either case, so the outer requester closes after its OK, even when it has just run
// another one.
UWORD outerEnd(struct EndCheckMsg *msg) {
    g_seen->during = g_seen->ad->ad_WinState;
    if (g_seen->nested) {
        struct RequesterDesc d;
        std::memset(&d, 0, sizeof d);
        d.rd_StringTable = kTable;
        d.rd_Section = "T";
        d.rd_TitleIndex = 1;
        d.rd_InitHook = reinterpret_cast<APTR>(innerInit);
        // The parent passed is the requester and not the document window; this is what makes the
        // run a nested one.
        com_DoModal(msg->ecm_Requester, &d);   // a requester opened from a requester
        g_seen->afterInner = g_seen->ad->ad_WinState;
    }
    return 0;
}

UWORD outerInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry e;
    if (!InitRequesterGroup(req, &e, 2, 0, -1, ROWSTYLE_OK_CANCEL)) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(outerEnd);
    g_seen->during = g_seen->ad->ad_WinState;
    return FinishRequesterLayout(req, layout, data) ? 1 : 0;
}

class Modal : public ReqFixture {
protected:
    // Binds the record to the fixture's document data, queues the answer and runs. The title index
    // stays 0 from the memset, so the requester is "Outer".
    UWORD runOuter(const char *steps, Seen &seen) {
        g_seen = &seen;
        seen.ad = ad_.get();
        Script(std::string("answer modal \"Outer\"\n") + steps + "end\n");
        struct RequesterDesc d;
        std::memset(&d, 0, sizeof d);
        d.rd_StringTable = kTable;
        d.rd_Section = "T";
        d.rd_InitHook = reinterpret_cast<APTR>(outerInit);
        return com_DoModal(&wc_, &d);
    }
};

// The former state has to be saved and put back whole. Simply clearing the bit at the end would
// pass the first three rows and fail the last, where it was set before the run.
TEST_F(Modal, TheModalBitIsSetWhileItRunsAndPutBackAfter) {
    struct Case {
        const char *steps;
        UWORD before, result;
    } cases[] = {
        {"  press ok\n", 0x0001, 0},
        {"  press cancel\n", 0x0001, REQ_CANCEL},
        {"  esc\n", 0, REQ_CANCEL},
        {"  press ok\n", ADWS_MODAL | 0x0800, 0},   // a nested run from the document window leaves it set
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        Seen seen;
        ad_->ad_WinState = c.before;
        EXPECT_EQ(runOuter(c.steps, seen), c.result);
        EXPECT_EQ(seen.during, c.before | ADWS_MODAL);
        EXPECT_EQ(ad_->ad_WinState, c.before);
    }
}

// The state starts at 0, so each reading must be exactly the modal bit. If the inner requester
// cleared it on closing, afterInner would be 0 while the outer one was still running.
TEST_F(Modal, ARequesterFromARequesterLeavesTheBitAlone) {
    Seen seen;
    seen.nested = true;
    ad_->ad_WinState = 0;
    Script("answer modal \"Inner\"\n  press cancel\nend\n");
    // the inner answer is queued first but only an "Inner" requester takes it
    EXPECT_EQ(runOuter("  press ok\n", seen), 0);
    EXPECT_EQ(seen.innerDuring, ADWS_MODAL);
    EXPECT_EQ(seen.afterInner, ADWS_MODAL);
    EXPECT_EQ(ad_->ad_WinState, 0);
}

// Flags of 0 print the value as a signed whole number, so ULONG(-5) reads "-5". With 0x11 the
// window's unit and mark apply. With 0x01 alone the unit holds but the mark is a comma whatever
// the window says, and with 0x10 alone the text is "0", as com_MPtoDStr gives for a comma or a
// unit of -1.
TEST_F(Modal, ValuesAsFieldTexts) {
    struct Case {
        WORD flags, unit, comma;
        ULONG value;
        const char *text;
    } cases[] = {
        {0, 0, 0, 1234, "1234"}, {0, 0, 0, ULONG(-5), "-5"}, {0x11, 0, 0, 720, "1.0"}, {0x11, 1, 1, 720, "2,54"},
        {0x11, 2, 0, 120, "1.0"}, {0x01, 0, 0, 720, "1,0"}, {0x10, 0, 0, 720, "0"},
    };
    for (const Case &c : cases) {
        ad_->ad_Prefs.dp_DispPrefs.dsp_Unit = c.unit;
        ad_->ad_Prefs.dp_DocPrefs.dp_Decimal = c.comma;
        char out[MEASURE_TEXT_SIZE];
        com_initStrValue(&wc_, c.flags, c.value, reinterpret_cast<STRPTR>(out));
        EXPECT_STREQ(out, c.text) << c.flags << " " << c.value;
    }
    // a requester's context finds the document window above it; none above: inches and a point
    struct WinContext req;
    std::memset(&req, 0, sizeof req);
    req.wc_GUI.gui_IsRequester = GUIREQ_MODAL;
    // The lookup climbs this link to the window's data: unit 2 makes 720 / 120 = "6.0".
    req.wc_GUI.gui_Parent = &wc_;
    ad_->ad_Prefs.dp_DispPrefs.dsp_Unit = 2;
    char out[MEASURE_TEXT_SIZE];
    com_initStrValue(&req, 0x11, 720, reinterpret_cast<STRPTR>(out));
    EXPECT_STREQ(out, "6.0");
    req.wc_GUI.gui_Parent = nullptr;
    EXPECT_EQ(com_DocData(&req), nullptr);
    // The window is still set to unit 2, which would give "3.0"; "0.5" shows that the fallback is
    // used.
    com_initStrValue(&req, 0x11, 360, reinterpret_cast<STRPTR>(out));
    EXPECT_STREQ(out, "0.5");
}

// The arguments after the list are a count and, at the end, the index of the first label within
// the section: 3 from index 1 skips Left. A count of 0 succeeds and still sets up the list, so it
// can be walked and freed.
TEST_F(Modal, LabelListsAndAFailingNode) {
    struct List list;
    EXPECT_EQ(com_InitPUTxtArray(&list, 0, kTable, "PA", 0), 1);
    EXPECT_EQ(list.lh_Head->ln_Succ, nullptr);   // empty
    ASSERT_EQ(com_InitPUTxtArray(&list, 3, kTable, "PA", 1), 1);
    std::string names;
    // An Exec list ends in a marker node without a successor, so the loop tests ln_Succ and not
    // the node; the marker has no name to read.
    for (struct Node *n = list.lh_Head; n->ln_Succ; n = n->ln_Succ) names += std::string(n->ln_Name) + ";";
    EXPECT_EQ(names, "Right;Centre;Full;");
    FreeNodeList(&list);

    gui_test::NodeWatch watch;
    // The third node fails when two are already in the list. Both must be freed and the list left
    // empty, so that a caller may walk or free it after the 0.
    watch.FailAt(3);
    EXPECT_EQ(com_InitPUTxtArray(&list, 4, kTable, "PA", 0), 0);
    EXPECT_EQ(list.lh_Head->ln_Succ, nullptr);   // freed and empty
    EXPECT_EQ(watch.Live(), 0u);
}

// The rectangle is left, top, right, bottom, and the far edges belong to it: x = 30 is inside and
// 31 outside, y = 40 inside and 41 outside.
TEST(FieldHelpers, PointInRectIncludesItsEdges) {
    const struct Rect16 r = {10, 20, 30, 40};
    const struct {
        WORD x, y;
        bool in;
    } cases[] = {{10, 20, true}, {30, 40, true}, {10, 40, true}, {30, 20, true}, {20, 30, true}, {9, 30, false},
                 {31, 30, false}, {20, 19, false}, {20, 41, false}};
    for (const auto &c : cases) EXPECT_EQ(com_PointInRect(c.x, c.y, &r) != 0, c.in) << c.x << "," << c.y;
}

// ---- com_MoveObjs: the object beside the row ----------------------------------------------------

WORD g_height;   // lines of the text box beside the row
// Adds a text box of g_height lines after the button row; it becomes the object that dumps as id
// 3, with the row as id 2.
UWORD besideInit(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry e;
    struct ObjectGroup *g = InitRequesterGroup(req, &e, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!g) return 0;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_TEXTBOX;
    e.te_W2 = UWORD(g_height);
    e.te_W3 = TEL_NONE;
    e.te_W4 = 4;
    e.te_W6 = -1;
    e.te_Value = -1;
    if (!AddGroupObject(g, &e)) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    return FinishRequesterLayout(req, layout, data) ? 1 : 0;
}

class MoveObjs : public ReqFixture {};

TEST_F(MoveObjs, PlacesIdThreeBesideTheRowCentredWithSignedDivision) {
    // One line gives a box to be centred on the row, three lines a box taller than it, where the
    // offset turns negative.
    for (WORD lines : {1, 3}) {
        SCOPED_TRACE(lines);
        g_height = lines;
        Debug().Clear();
        Script("answer modal \"Outer\"\n  dump\n  press cancel\nend\n");
        struct RequesterDesc d;
        std::memset(&d, 0, sizeof d);
        d.rd_StringTable = kTable;
        d.rd_Section = "T";
        d.rd_InitHook = reinterpret_cast<APTR>(besideInit);
        d.rd_LayoutHook = reinterpret_cast<APTR>(com_MoveObjs);
        EXPECT_EQ(com_DoModal(&wc_, &d), REQ_CANCEL);
        int rl = 0, rt = 0, rw = 0, rh = 0, bl = 0, bt = 0, bw = 0, bh = 0;
        for (const std::string &l : DumpLines()) {
            // The prefix picks the dump line by its id, and + 5 steps over " box " to the four
            // numbers: left, top, width, height.
            if (l.rfind("  2 ", 0) == 0) std::sscanf(l.c_str() + l.find(" box ") + 5, "%d,%d,%d,%d", &rl, &rt, &rw, &rh);
            if (l.rfind("  3 ", 0) == 0) std::sscanf(l.c_str() + l.find(" box ") + 5, "%d,%d,%d,%d", &bl, &bt, &bw, &bh);
        }
        // The numbers start at 0, so a height above 0 shows that the line was found; without this
        // the comparisons below could pass on zeros.
        ASSERT_GT(rh, 0) << Dump();
        ASSERT_GT(bh, 0) << Dump();
        EXPECT_EQ(bl, rl + 8);
        const int num = rh - 2 - bh;
        // The rounding matters for odd negative differences: -5 / 2 is -2, while a shift or an
        // unsigned halving would not give that and would move the box.
        EXPECT_EQ(bt, rt + num / 2 + 2) << Dump();   // C++ division rounds toward zero, as the hook must
        if (lines == 3) { EXPECT_LT(num, 0) << "the case needs an object taller than the row"; }
    }
}

} // namespace
