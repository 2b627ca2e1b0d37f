// The value requester: the nine requests and an unknown one as the requester shows them, the presets at the
// caret, the PostScript file's preset, what each request stores, and the macro library's own requests.
#include "req_fixture.h"

#include "gui/valuereq.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "text/edit.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using req_test::ReqFixture;

// Every test queues its answers with Script() before it opens a request, because the call returns
// only once the request has ended. What the requester showed is read back afterwards from the dump
// the script took on the way, and what it stored is read from ad_ or from the caller's own buffer.
class ValueReq : public ReqFixture {
protected:
    // The field's dump line (id 3).
    std::string fieldLine() {
        // rfind with position 0 matches only at the start of the line, so an id such as 13 or 30
        // is not taken for 3.
        for (const std::string &l : DumpLines())
            if (l.rfind("  3 ", 0) == 0) return l;
        // Searching an empty string gives npos, so a missing field fails the caller's expectation
        // instead of crashing the test.
        return "";
    }
    // The first dump line carries the title, the key and the focus; without a dump the result is
    // empty and the searches on it fail.
    std::string header() {
        std::vector<std::string> lines = DumpLines();
        return lines.empty() ? "" : lines[0];
    }
};

TEST_F(ValueReq, EveryRequestShowsItsTitleLabelAndField) {
    ad_->ad_GotoPage = 7;
    // The last case is the unknown number 55: it takes title and label from Go To Page but not its
    // preset, showing "0" with 32 characters where request 100 shows the 7 set above with 4.
    // Request 102 names no preset here, since that depends on the settings and the document.
    struct Case {
        WORD request;
        const char *title, *key, *label, *field;
        const char *row;
    } cases[] = {
        {1, "Font Size", "FSIZE", "Points", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {4, "Font Leading", "FLEAD", "Points", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {6, "Font Width", "FWID", "Percent", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {8, "Oblique Percent", "FOBL", "Percent", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {10, "Rotate Object To", "ROTGTO", "Angle", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {11, "Rotate Object", "ROTG", "Angle", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
        {100, "Go To Page", "GOTO", "Page Number", "field 0 \"7\" max 4", "\"OK\" \"Cancel\""},
        {101, "Do String Command", "SCOM", "String Command", "field 0 \"\" max 255", "\"OK\" \"Cancel\""},
        {102, "Choose PostScript File", "PSFILE", "Filename", "max 255", "\"OK\" \"Select...\" \"Cancel\""},
        {55, "Go To Page", "GOTO", "Page Number", "field 0 \"0\" max 32", "\"OK\" \"Cancel\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        Debug().Clear();
        Script(std::string("answer modal \"") + c.title + "\"\n  dump\n  press cancel\nend\n");
        // 99 is the preset of none of the cases, so a value stored in spite of the cancel would be
        // noticed.
        ad_->ad_AskedValue = 99;
        EXPECT_EQ(vr_AskValue(&wc_, c.request), REQ_CANCEL);
        EXPECT_EQ(ad_->ad_AskedValue, 99);   // cancel stores nothing
        EXPECT_EQ(ad_->ad_GotoPage, 7);
        EXPECT_NE(header().find(std::string("\"") + c.title + "\" key \"" + c.key + "\""), std::string::npos) << header();
        EXPECT_NE(header().find("focus 3.0"), std::string::npos) << header();
        EXPECT_NE(fieldLine().find(std::string("label \"") + c.label + "\""), std::string::npos) << fieldLine();
        EXPECT_NE(fieldLine().find(c.field), std::string::npos) << fieldLine();
        EXPECT_NE(Dump().find(c.row), std::string::npos) << Dump();
    }
}

TEST_F(ValueReq, LimitsRefuseWithTheNestedErrorAndTheCorrectedValueIsStored) {
    // The refused and accepted texts sit close to a limit where they can: for request 8, -21 is
    // refused and -20 taken, 21 refused and 20 taken.
    struct Case {
        WORD request;
        const char *title, *refused, *reason, *accepted;
        WORD value;
    } cases[] = {
        {8, "Oblique Percent", "-21", "Amount is too small.", "-20", -20},
        {8, "Oblique Percent", "21", "Amount is too large.", "20", 20},
        {1, "Font Size", "3", "Amount is too small.", "360", 360},
        {1, "Font Size", "12a", "Unknown error.", "12.5", 12},   // a plain number: what follows the point is not read
        {10, "Rotate Object To", "361", "Amount is too large.", "0", 0},
        {11, "Rotate Object", "-361", "Amount is too small.", "-360", -360},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.title) + " " + c.refused);
        Debug().Clear();
        // The second block answers the error message, which opens while the first block is still
        // at its first "press ok". Once button 0 closes the message, the field must have the focus
        // again before the corrected text is typed.
        Script(std::string("answer modal \"") + c.title + "\"\n  set 3 \"" + c.refused + "\"\n  press ok\n  expect 3 focus\n" +
               "  set 3 \"" + c.accepted + "\"\n  press ok\nend\n" +
               "answer message \"\"\n  dump\n  button 0\nend\n");
        // A single call covers both attempts: a refused amount keeps the request open, and 0 comes
        // back only for the accepted one.
        EXPECT_EQ(vr_AskValue(&wc_, c.request), 0);
        EXPECT_EQ(ad_->ad_AskedValue, c.value);
        EXPECT_NE(Dump().find("\"Invalid Amount.\""), std::string::npos) << Dump();
        EXPECT_NE(Dump().find(std::string("\"") + c.reason + "\""), std::string::npos) << Dump();
    }
    // any page from 0 up; the field takes 4 characters
    Script("answer modal \"Go To Page\"\n  set 3 \"123456\"\n  press ok\nend\n");
    EXPECT_EQ(vr_AskValue(&wc_, 100), 0);
    // Of "123456" the field keeps the first four characters, hence page 1234.
    EXPECT_EQ(ad_->ad_GotoPage, 1234);
    Script("answer modal \"Go To Page\"\n  set 3 \"0\"\n  press ok\nend\n");
    EXPECT_EQ(vr_AskValue(&wc_, 100), 0);
    EXPECT_EQ(ad_->ad_GotoPage, 0);
}

// A text edit whose paragraph has two runs of five characters, 10 and 14 points.
struct TwoRuns {
    struct te te {};
    struct TextPara para {};
    struct TextAttr runs[2] {};
    explicit TwoRuns(WORD mode, LONG offset, WORD attr) {
        // The runs cover offsets 0 to 5 and 5 to 10, so offset 5 is both the end of the first and
        // the start of the second.
        runs[0].Len = runs[1].Len = 5;
        runs[0].FSize = 10;
        runs[1].FSize = 14;
        runs[0].Leading = 12;
        runs[1].Leading = 16;
        runs[0].Width = 90;
        runs[1].Width = 110;
        // As an unsigned byte -8 is held as 248; the preset must read it back as signed.
        runs[0].Oblique = UBYTE(-8);
        runs[1].Oblique = 4;
        // The paragraph points into this same object, and te points to the paragraph, so a copy
        // would still refer to the original's members. Construct it in place and keep it alive
        // while ad_CurTE refers to it.
        para.tpAttrs.Data = reinterpret_cast<UBYTE *>(runs);
        // The length is in bytes, not in runs.
        para.tpAttrs.DataLength = sizeof runs;
        te.te_CaretFrom.Para = &para;
        te.te_CaretFrom.DataOff = offset;
        te.te_CaretFrom.Attr = attr;
        te.te_CaretMode = mode;
    }
};

TEST_F(ValueReq, PresetsComeFromTheRunAtTheCaret) {
    // The mode decides at a run boundary. With offset 5 and Attr 0, an insertion point takes the
    // following run (14 points), while a selection takes the run it starts in (10 points). At
    // offset 10 with Attr 1 no run follows, so the last one counts.
    struct Case {
        const char *name;
        WORD mode;
        LONG offset;
        WORD attr, request;
        const char *title, *preset;
    } cases[] = {
        {"insertion point at the end of the first run", TCM_INSERT, 5, 0, 1, "Font Size", "\"14\""},
        {"selection starting there", TCM_SELECT, 5, 0, 1, "Font Size", "\"10\""},
        {"inside the first run", TCM_INSERT, 3, 0, 1, "Font Size", "\"10\""},
        {"at the end of the last run", TCM_INSERT, 10, 1, 1, "Font Size", "\"14\""},
        {"leading", TCM_SELECT, 5, 0, 4, "Font Leading", "\"12\""},
        {"width", TCM_INSERT, 5, 0, 6, "Font Width", "\"110\""},
        {"oblique is signed", TCM_SELECT, 2, 0, 8, "Oblique Percent", "\"-8\""},
        {"rotate by starts at 0", TCM_SELECT, 2, 0, 11, "Rotate Object", "\"0\""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TwoRuns text(c.mode, c.offset, c.attr);
        ad_->ad_CurTE = &text.te;
        Debug().Clear();
        Script(std::string("answer modal \"") + c.title + "\"\n  dump\n  press ok\nend\n");
        // OK is pressed on the untouched preset, so a return of 0 also shows that each preset
        // passes its own request's limits.
        EXPECT_EQ(vr_AskValue(&wc_, c.request), 0);
        EXPECT_NE(fieldLine().find(std::string("field 0 ") + c.preset), std::string::npos) << fieldLine();
        // text goes out of scope with each pass, so the pointer is reset before it would dangle.
        // The EXPECT macros do not return early, so a failed check still reaches this line.
        ad_->ad_CurTE = nullptr;
    }
}

TEST_F(ValueReq, PostScriptFilePreset) {
    // Opens the request, cancels it and returns the text found in the field, so nothing is stored
    // between the checks.
    auto preset = [&]() {
        Debug().Clear();
        Script("answer modal \"Choose PostScript File\"\n  dump\n  press cancel\nend\n");
        EXPECT_EQ(vr_AskValue(&wc_, 102), REQ_CANCEL);
        const std::string l = fieldLine();
        const size_t b = l.find("field 0 \"");
        // "?" keeps a missing field apart from a preset that is really empty.
        if (b == std::string::npos) return std::string("?");
        // 9 is the length of the searched text up to and including the opening quote.
        const size_t from = b + 9, to = l.find("\" max", from);
        return l.substr(from, to - from);
    };
    auto set = [&](const char *ps, const std::string &dir, const std::string &name) {
        std::snprintf(ad_->ad_Prefs.dp_PrtPrefs.pr_PSFile, sizeof ad_->ad_Prefs.dp_PrtPrefs.pr_PSFile, "%s", ps);
        std::snprintf(ad_->DocDir, sizeof ad_->DocDir, "%s", dir.c_str());
        std::snprintf(ad_->DocName, sizeof ad_->DocName, "%s", name.c_str());
    };
    set("RAM:out.ps", "Work:Docs", "Report");
    // A file name in the settings wins over the document's directory and name.
    EXPECT_EQ(preset(), "RAM:out.ps");
    set("", "Work:Docs", "Report");
    EXPECT_EQ(preset(), "Work:Docs/Report.PS");
    set("", "Work:", "Report");
    // A slash is added only when the directory ends in neither a colon nor a slash.
    EXPECT_EQ(preset(), "Work:Report.PS");
    set("", "Work:Docs/", "Report");
    EXPECT_EQ(preset(), "Work:Docs/Report.PS");
    // caps: the directory at 250 characters, the name within 255, ".PS" only while the text is at most 250 long
    set("", std::string(255, 'd'), "Report");
    // 250 characters and the slash make 251, which leaves room for four letters of the name; at
    // 255 the text is too long for ".PS".
    EXPECT_EQ(preset(), std::string(250, 'd') + "/Repo");
    set("", std::string(240, 'd'), "Report");
    // 240 + 1 + 6 = 247, so the suffix is still added and the text ends at 250.
    EXPECT_EQ(preset(), std::string(240, 'd') + "/Report.PS");
    set("", std::string(245, 'd'), "Report");
    // 245 + 1 + 6 = 252 is over 250, so the name stays whole but gets no suffix.
    EXPECT_EQ(preset(), std::string(245, 'd') + "/Report");
    // unnamed, no directory: the current directory (none was used for files) and "Untitled.PS"
    set("", "", "");
    for (const char *dir : {"SYS:", "SYS:Prefs"}) {
        BPTR here = Lock(reinterpret_cast<CONST_STRPTR>(dir), SHARED_LOCK);
        // This may leave the test at once, so it comes before the current directory is changed.
        ASSERT_NE(here, BPTR(0)) << dir;
        BPTR old = CurrentDir(here);
        const std::string got = preset();
        // The old directory is put back before the unlock, because a lock must not be freed while
        // it is the current directory. The comparison waits until both are done.
        CurrentDir(old);
        UnLock(here);
        EXPECT_EQ(got, std::string(dir) + (dir[std::strlen(dir) - 1] == ':' ? "" : "/") + "Untitled.PS");
    }
}

TEST_F(ValueReq, PostScriptFileSelectEndsWithOneAndStoresTheText) {
    Script("answer modal \"Choose PostScript File\"\n  set 3 \"RAM:a.ps\"\n  press \"Select...\"\nend\n");
    // 1 tells the caller that "Select..." was pressed, as against 0 for OK; the typed text is
    // stored in both cases.
    EXPECT_EQ(vr_AskValue(&wc_, 102), 1);
    EXPECT_STREQ(ad_->ad_Prefs.dp_PrtPrefs.pr_PSFile, "RAM:a.ps");
    Script("answer modal \"Choose PostScript File\"\n  set 3 \"RAM:b.ps\"\n  press ok\nend\n");
    EXPECT_EQ(vr_AskValue(&wc_, 102), 0);
    EXPECT_STREQ(ad_->ad_Prefs.dp_PrtPrefs.pr_PSFile, "RAM:b.ps");
    // the settings' file name keeps its terminator
    Script("answer modal \"Choose PostScript File\"\n  set 3 \"" + std::string(200, 'f') + "\"\n  press ok\nend\n");
    EXPECT_EQ(vr_AskValue(&wc_, 102), 0);
    // Of the 200 characters typed 127 remain, followed by the terminator.
    EXPECT_EQ(std::string(ad_->ad_Prefs.dp_PrtPrefs.pr_PSFile), std::string(127, 'f'));
}

TEST_F(ValueReq, StringCommandShowsAndOverwritesTheCallersText) {
    // The buffer serves as preset and as result, and needs 256 bytes: up to 255 characters and the
    // terminator.
    char text[256] = "ACTIVATE";
    Script("answer modal \"Do String Command\"\n  dump\n  set 3 \"QUIT\"\n  press ok\nend\n");
    EXPECT_EQ(vr_ValueRequest(&wc_, 101, reinterpret_cast<STRPTR>(text)), 0);
    EXPECT_NE(fieldLine().find("field 0 \"ACTIVATE\""), std::string::npos) << fieldLine();
    EXPECT_STREQ(text, "QUIT");
    Script("answer modal \"Do String Command\"\n  set 3 \"OTHER\"\n  press cancel\nend\n");
    EXPECT_EQ(vr_ValueRequest(&wc_, 101, reinterpret_cast<STRPTR>(text)), REQ_CANCEL);
    // "OTHER" was typed but cancelled, so the text from the previous OK stays.
    EXPECT_STREQ(text, "QUIT");
    // at most 255 characters, and the buffer keeps its terminator
    Script("answer modal \"Do String Command\"\n  set 3 \"" + std::string(300, 'c') + "\"\n  press ok\nend\n");
    EXPECT_EQ(vr_ValueRequest(&wc_, 101, reinterpret_cast<STRPTR>(text)), 0);
    EXPECT_EQ(std::string(text), std::string(255, 'c'));
}

TEST_F(ValueReq, TheMacroLibrarysTextRequest) {
    // The section name "T" comes first, then the title and the label; the null pointer ends the
    // table.
    CONST_STRPTR const table[] = {"T", "Name", "Enter", nullptr};
    struct ValueDesc vd;
    // Clears the members that are not set below.
    std::memset(&vd, 0, sizeof vd);
    vd.vd_Table = table;
    vd.vd_Section = "T";
    vd.vd_Flags = 3;
    vd.vd_Layout = -1;
    vd.vd_Width = 32;
    vd.vd_MaxLen = 250;
    vd.vd_Unit = -1;
    vd.vd_Comma = -1;
    // vd_Text is the preset on entry and holds the typed text after OK.
    std::strcpy(vd.vd_Text, "old");
    Script("answer modal \"Name\"\n  dump\n  set 3 \"typed\"\n  press ok\nend\n");
    EXPECT_EQ(vr_Open(&wc_, &vd), 0);
    EXPECT_NE(fieldLine().find("label \"Enter\" field 0 \"old\" max 250"), std::string::npos) << fieldLine();
    EXPECT_STREQ(vd.vd_Text, "typed");
    // a record asking for more than the text holds still gets at most 255 characters
    vd.vd_MaxLen = 4000;
    // The same record is opened again, so its text now starts as "typed"; setting the field
    // replaces that.
    Script("answer modal \"Name\"\n  set 3 \"" + std::string(400, 't') + "\"\n  press ok\nend\n");
    EXPECT_EQ(vr_Open(&wc_, &vd), 0);
    EXPECT_EQ(std::string(vd.vd_Text), std::string(255, 't'));
}

} // namespace
