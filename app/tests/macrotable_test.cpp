// The macro function table as the macro library uses it: a caller that reaches the table only through the
// window context's data (ad_MacroFuncs) and calls the slots with the library's arguments, including what a
// script may hand over (NULL texts, records and buffers).
#include "edit_fixture.h"

#include "app/dispatch.h"
#include "app/docstatus.h"
#include "app/macrotable.h"
#include "gui/valuereq.h"
#include "plat/reqscript.h"
#include "text/tcmove.h"

#include <cstring>
#include <string>

using namespace txt_test;

namespace {

// Plays the macro library: the table is found at the moment of each call, never copied.
struct MacroLibrary {
    struct WinContext *wc;
    const struct MacroFunctionTable *table() const {
        return static_cast<const struct MacroFunctionTable *>(static_cast<struct CTAppData *>(wc->wc_Data)->ad_MacroFuncs);
    }
    struct CTAppData *data() const { return static_cast<struct CTAppData *>(wc->wc_Data); }
    void DocChanged() const { table()->mft_DocStatus(wc, DOCSTATUS_MODIFIED); }
    LONG Type(CONST_STRPTR text) const { return table()->mft_InsertText(data()->ad_CurTE, text, 1); }
    UWORD ParseLength(CONST_STRPTR text, WORD unit, LONG *out) const { return table()->mft_DStrToMP(unit, text, 0, out); }
    void FormatLength(LONG v, WORD unit, STRPTR out) const { table()->mft_MPtoDStr(v, unit, out, 0); }
    UWORD RequestText(struct ValueDesc *vd) const { return table()->mft_RequestText(wc, vd); }
    LONG FontPath(STRPTR buffer, LONG room) const { return table()->mft_GetStdDirPath(5, buffer, room); }
    LONG DirPath(WORD index, STRPTR buffer, LONG room) const { return table()->mft_GetStdDirPath(index, buffer, room); }
    struct TextAttr *CaretAttr(struct TextPara *p, LONG offset, WORD *index) const {
        return table()->mft_GetAttr(p, offset, nullptr, index);
    }
};

} // namespace

class MacroTable : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad_->DeferredCmdQueue);
        und_Init(&wc_, ad_);
        ad_->ad_MacroFuncs = const_cast<struct MacroFunctionTable *>(&MacroFunctionTable);   // the after-open step's
        Prepare();
        ad_->ad_CurTE = te_;
        AddText(te_, "hello");
        Layout();
        Caret(0, 5);
    }
    void TearDown() override {
        rt_ReqScriptClear();
        und_Free(ad_, 0);
        EditFixture::TearDown();
    }
    MacroLibrary lib_{&wc_};
};

TEST_F(MacroTable, TheDocumentStatusKeepsTheFirstChange) {
    ad_->ad_DocStatus = DOCSTATUS_LOADED;
    lib_.DocChanged();
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    ad_->ad_FirstChangeTime = 1234;
    lib_.DocChanged();
    EXPECT_EQ(ad_->ad_FirstChangeTime, 1234u);
}

TEST_F(MacroTable, TypingAndTheCaretsRun) {
    EXPECT_EQ(lib_.Type(reinterpret_cast<CONST_STRPTR>(" world")), 0);
    EXPECT_EQ(Texts(), std::vector<std::string>{"hello world"});
    EXPECT_NE(lib_.Type(nullptr), 0);
    ad_->ad_CurTE = nullptr;   // no text edit: a failure, nothing typed
    EXPECT_NE(lib_.Type(reinterpret_cast<CONST_STRPTR>("x")), 0);
    ad_->ad_CurTE = te_;
    EXPECT_EQ(Check(), 0);

    WORD index = -1;
    EXPECT_EQ(lib_.CaretAttr(Paras(te_)[0], 3, &index), &TA_ARRAY(Paras(te_)[0])[0]);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(lib_.CaretAttr(nullptr, 0, &index), nullptr);
}

TEST_F(MacroTable, LengthsBothWays) {
    for (WORD unit : {WORD(0), WORD(1), WORD(2)}) {
        SCOPED_TRACE(unit);
        char text[64] = {0};
        lib_.FormatLength(1440, unit, text);
        LONG back = 0;
        EXPECT_EQ(lib_.ParseLength(reinterpret_cast<CONST_STRPTR>(text), unit, &back), 1) << text;
        EXPECT_EQ(back, 1440) << text;
    }
    LONG v = 7;
    EXPECT_EQ(lib_.ParseLength(reinterpret_cast<CONST_STRPTR>("abc"), 0, &v), 0);
    EXPECT_EQ(lib_.ParseLength(nullptr, 0, &v), 0);
    EXPECT_EQ(lib_.ParseLength(reinterpret_cast<CONST_STRPTR>("1"), 0, nullptr), 0);
    lib_.FormatLength(720, 0, nullptr);   // nothing written, nothing broken
}

// The library's text request, built as the library builds it; a missing record is a cancel.
TEST_F(MacroTable, TheTextRequest) {
    CONST_STRPTR const table[] = {"T", "Your name", "Name", nullptr};
    struct ValueDesc vd;
    std::memset(&vd, 0, sizeof vd);
    vd.vd_Table = table;
    vd.vd_Section = "T";
    vd.vd_Flags = VDF_TEXT | VDF_PRESET;
    vd.vd_Layout = -1;
    vd.vd_Width = 32;
    vd.vd_MaxLen = 250;
    vd.vd_Unit = -1;
    vd.vd_Comma = -1;
    std::strcpy(vd.vd_Text, "preset");
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"Your name\"\n  set 3 \"typed\"\n  press ok\nend\n"
                                 "answer modal \"Your name\"\n  press cancel\nend\n"));
    EXPECT_EQ(lib_.RequestText(&vd), 0);
    EXPECT_STREQ(vd.vd_Text, "typed");
    EXPECT_EQ(lib_.RequestText(&vd), 0xFFFF);
    EXPECT_EQ(lib_.RequestText(nullptr), 0xFFFF);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

// A standard directory's path ends in a slash; a number outside 0..13, no buffer or no room answer 0.
TEST_F(MacroTable, StandardDirectoryPaths) {
    char buffer[256];
    for (WORD i = 0; i <= 13; ++i) {
        std::memset(buffer, 0, sizeof buffer);
        if (lib_.DirPath(i, buffer, sizeof buffer)) {
            EXPECT_EQ(buffer[std::strlen(buffer) - 1], '/') << i;
        }
    }
    std::strcpy(buffer, "untouched");
    for (WORD i : {WORD(-1), WORD(14), WORD(0x7FFF)}) EXPECT_EQ(lib_.DirPath(i, buffer, sizeof buffer), 0) << i;
    EXPECT_EQ(lib_.FontPath(nullptr, 256), 0);
    EXPECT_EQ(lib_.FontPath(buffer, 0), 0);
    EXPECT_EQ(lib_.FontPath(buffer, -5), 0);
    EXPECT_STREQ(buffer, "untouched");
}

TEST_F(MacroTable, PaperTablesAndTheEntriesStillToCome) {
    const struct MacroFunctionTable *t = lib_.table();
    struct Case {
        int index;
        WORD w, h;
    } const papers[] = {{0, 6120, 7920}, {1, 6120, 10080}, {2, 5953, 8419}, {3, 4989, 7086},
                        {4, 6120, 7920}, {5, 8419, 11905}, {6, 4195, 5953}, {7, 0, 0}};
    for (const Case &c : papers) {
        EXPECT_EQ(t->mft_PaperWidths[c.index], c.w) << c.index;
        EXPECT_EQ(t->mft_PaperHeights[c.index], c.h) << c.index;
    }
    // slot 9 is the styles' look-up (styles/tests); a name the section's list lacks is 0xFFFF
    EXPECT_EQ(t->mft_FindStyle(&wc_, reinterpret_cast<CONST_STRPTR>("No Such Style")), 0xFFFF);
    // owners not built yet answer their failure
    WORD kind = 9;
    EXPECT_EQ(t->mft_GetCurrentObject(ad_, &kind), 0u);
    EXPECT_EQ(t->mft_PathLineTo(ad_, 10, 10), FALSE);
    EXPECT_EQ(t->mft_GetObjectRotation(ad_), 0);
}

// A macro holding Shift sends its qualifier with 211: the caret movement extends the selection.
TEST_F(MacroTable, TheHeldQualifierReachesTheCursorCommand) {
    Caret(0, 1);
    ad_->ad_Qualifiers = 0x01;   // SHIFTDOWN
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_CURSOR, TMV_KEY_RIGHT, ad_->ad_Qualifiers, 0), 1);
    EXPECT_EQ(te_->te_CaretMode, TCM_SELECT);
    ad_->ad_Qualifiers = 0;   // SHIFTUP
    Caret(0, 1);
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_CURSOR, TMV_KEY_RIGHT, ad_->ad_Qualifiers, 0), 1);
    EXPECT_EQ(te_->te_CaretMode, TCM_INSERT);
    EXPECT_EQ(te_->te_CaretFrom.DataOff, 2);
}
