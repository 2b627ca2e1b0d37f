// Measures as text: formatting and parsing in every unit with both marks, the refusals, the round trip, and
// the amount check alone and through a requester field.
#include "req_fixture.h"

#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The digits land in a local buffer, and returning them as a std::string copies them out before
// the buffer goes, so the tables below can compare against plain literals.
std::string fmt(LONG v, WORD unit, WORD comma = 0) {
    char out[MEASURE_TEXT_SIZE];
    com_MPtoDStr(v, unit, reinterpret_cast<STRPTR>(out), comma);
    return out;
}

// A value is divided by its unit's size and rounded to four decimals, trailing zeros dropped but
// one decimal kept: 1000 in unit 0 is 1000 / 720 = 1.38888, so "1.3889", while 7200 gives "10.0".
// Zero is the exception and comes out as a bare "0", and so does a value in the units 3 and -1. A
// comma argument of -1 writes a comma just as 1 does. The last row has no positive counterpart in
// 32 bits, so its magnitude cannot be taken by negating a LONG.
TEST(Measure, FormatsInEveryUnit) {
    struct Case {
        LONG value;
        WORD unit, comma;
        const char *text;
    } cases[] = {
        {720, 0, 0, "1.0"}, {360, 0, 0, "0.5"}, {1000, 0, 0, "1.3889"}, {7200, 0, 0, "10.0"},
        {100, 0, 0, "0.1389"}, {5, 0, 0, "0.0069"}, {0, 0, 0, "0"},
        {720, 1, 0, "2.54"}, {36, 1, 0, "0.127"}, {1440, 1, 0, "5.08"},
        {720, 2, 0, "6.0"}, {120, 2, 0, "1.0"},
        {4567, 5, 0, "4.567"}, {1000, 5, 0, "1.0"},
        {720, 0, 1, "1,0"}, {720, 0, -1, "1,0"}, {720, 3, 0, "0"}, {720, -1, 0, "0"},
        // the sign goes back on the rounded magnitude
        {-360, 0, 0, "-0.5"}, {-720, 0, 0, "-1.0"}, {-1, 5, 0, "-0.001"},
        // values x 6000 beyond 32 bits
        {400000, 2, 0, "3333.3333"}, {0x7FFFFFFF, 2, 0, "17895697.0583"}, {LONG(0x80000000), 0, 0, "-2982616.1778"},
    };
    for (const Case &c : cases) EXPECT_EQ(fmt(c.value, c.unit, c.comma), c.text) << c.value << " unit " << c.unit;
}

// Parsing rounds to the nearest document unit: 0.12345 x 720 = 88.88 gives 89, and 1 in unit 1 is
// 720 / 2.54 = 283.46, so 283. Units 5 and -1 keep the whole part alone, so "12.75" gives 12 and
// the x in "-12.x" does no harm. A blank may follow the mark ("12. ") but not the bare digits ("12
// "). With comma -1 the parser takes a point, though the formatter writes a comma for the same
// argument. "3000000" is refused because x 720 it makes 2160000000, above 2147483647.
TEST(Measure, ParsesAndRefuses) {
    struct Case {
        WORD unit, comma;
        const char *text;
        UWORD ok;
        LONG value;
    } cases[] = {
        {0, 0, "1", 1, 720}, {0, 0, "1.5", 1, 1080}, {0, 0, "0.5", 1, 360}, {0, 0, "  +2", 1, 1440},
        {0, 0, "\t12. ", 1, 8640}, {0, 0, "0.12345", 1, 89}, {0, 0, ".5", 1, 360},
        {0, 0, "-1", 1, -720}, {0, 0, "-0.5", 1, -360},
        {1, 0, "2.54", 1, 720}, {1, 0, "1", 1, 283}, {2, 0, "6", 1, 720}, {2, 0, "1", 1, 120},
        {0, 1, "1,5", 1, 1080}, {0, -1, "1.5", 1, 1080},
        {5, 0, "12.75", 1, 12}, {-1, 0, "-12.x", 1, -12}, {-1, 0, "32565", 1, 32565},
        // refusals
        {0, 0, "12 ", 0, 0}, {0, 0, "1in", 0, 0}, {0, 0, "1,5", 0, 0}, {0, 1, "1.5", 0, 0}, {0, 0, "1.5x", 0, 0},
        {0, 0, "", 0, 0}, {0, 0, "  ", 0, 0}, {0, 0, " -", 0, 0}, {0, 0, "+", 0, 0},
        {0, 0, "3000000", 0, 0},                                     // beyond 32 bits in document units
        {0, 0, "1234567890123456789012345678901234567890", 0, 0},    // 40 digits
        {-1, 0, "00000000000000000000000000000000000000012", 0, 0},  // a cut run is no number
        {0, 0, "1.0000000000000000000000000000000000000001", 0, 0},
    };
    for (const Case &c : cases) {
        // A value that no row expects, so a parser that stores something before it refuses shows
        // up below.
        LONG v = 4242;
        EXPECT_EQ(com_DStrToMP(c.unit, reinterpret_cast<CONST_STRPTR>(c.text), c.comma, &v), c.ok)
            << "\"" << c.text << "\" unit " << c.unit;
        EXPECT_EQ(v, c.ok ? c.value : 4242) << "\"" << c.text << "\"";   // nothing stored on a refusal
    }
}

TEST(Measure, IsolatesAtMost39Digits) {
    char dst[MEASURE_TEXT_SIZE];
    // Six digits more than the limit, then a character that ends the run. The copy stops after 39,
    // but the returned pointer has to pass the whole run: were it left on the 40th digit, a caller
    // would go on reading in the middle of a number.
    const std::string src = std::string(45, '7') + "x";
    CONST_STRPTR rest = com_IsolateDStr(reinterpret_cast<STRPTR>(dst), reinterpret_cast<CONST_STRPTR>(src.c_str()));
    EXPECT_EQ(std::string(dst), std::string(39, '7'));
    EXPECT_EQ(*rest, 'x');
}

// Four decimals are enough for an exact return: the text is off by at most 0.00005, which in unit
// 0 is 0.036 of a document unit, far below the half that would round to a neighbour. The comma
// argument stays at 0 and 1 because -1 writes a comma but reads a point.
TEST(Measure, EveryShortValueComesBackFromItsText) {
    for (WORD unit = 0; unit <= 2; unit++) {
        for (WORD comma = 0; comma <= 1; comma++) {
            int wrong = 0;
            // The counter is a LONG because a 16-bit one could not pass 32767 and the loop would
            // not end.
            for (LONG v = -32768; v <= 32767; v++) {
                char text[MEASURE_TEXT_SIZE];
                com_MPtoDStr(v, unit, reinterpret_cast<STRPTR>(text), comma);
                LONG back = 0;
                if (!com_DStrToMP(unit, reinterpret_cast<CONST_STRPTR>(text), comma, &back) || back != v) {
                    // Up to 65536 values can fail in one pass, so the first four are printed and
                    // the rest merely counted; the check after the loop reports the total.
                    if (++wrong < 5) ADD_FAILURE() << v << " unit " << unit << " -> \"" << text << "\" -> " << back;
                }
            }
            EXPECT_EQ(wrong, 0) << "unit " << unit << " comma " << comma;
        }
    }
}

// The checks run from the text to the value: more than five whole-part characters give 8, more
// than four decimals 15, text that does not parse 17, and then the range gives 7 below the minimum
// and 8 above the maximum. The two limits treat 0 differently: a maximum of 0 is no limit, but a
// minimum of 0 still refuses "-1". Limits are in document units, so "2" is 1440 against a maximum
// of 720, and a value equal to the minimum passes, as -720 does.
TEST(Measure, AmountCheckRefusesInItsOrder) {
    struct Case {
        const char *text;
        WORD min, max, unit, comma;
        WORD error;   // 0: accepted
        LONG value;
    } cases[] = {
        {"123456", 0, 0, -1, 0, 8, 0},        // six whole-part characters, before any parsing
        {"1.23456", 0, 0, 0, 0, 15, 0},       // five decimals
        {"123456.12345", 0, 0, 0, 0, 8, 0},   // the whole part is counted first
        {"1a", 0, 0, 0, 0, 17, 0},
        {" - ", -5, 5, 0, 0, 17, 0},          // blanks and a sign
        {"-1", 0, 0, 0, 0, 7, 0},
        {"-1", -720, 0, 0, 0, 0, -720},
        {"2", 0, 720, 0, 0, 8, 0},
        {"99999", 0, 0, -1, 0, 0, 99999},     // maximum 0: no upper limit
        {"1,5", 0, 0, 0, 1, 0, 1080},
        {"1,55555", 0, 0, 0, 1, 15, 0},
    };
    for (const Case &c : cases) {
        LONG v = 77;
        WORD error = -1;
        // The result runs opposite to com_DStrToMP: 1 means refused and 0 accepted. A refusal must
        // also leave the 77 in place.
        const WORD r = com_EditAmt(reinterpret_cast<CONST_STRPTR>(c.text), c.min, c.max, &v, c.unit, c.comma, &error);
        EXPECT_EQ(r, c.error ? 1 : 0) << c.text;
        if (c.error) {
            EXPECT_EQ(error, c.error) << c.text;
            EXPECT_EQ(v, 77) << c.text;
        } else {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// ---- com_EditAmtStr through a requester with one field ------------------------------------------

struct FieldReq {
    // Handed to the requester as its limits hook; null leaves the field to the built-in limits.
    LimitsHookFunc limits = nullptr;
    WORD accepted = 0;
    // Written on acceptance alone, so after a refusal it still holds the result of an earlier
    // check, or 0.
    WORD value = 0;
    // Counts the end hook's runs, which tells a requester that stayed open for a second try from
    // one that closed at the first.
    int checks = 0;
    bool unreadable = false;   // the field's element answers no text
};
// The hooks are plain functions without an argument for the test's own record, so they find it
// here. It must be set before com_DoModal, because initHook already reads it.
FieldReq *g_req;

// The descriptors are zeroed, so their title index is 0 and picks "Amount", the name the scripts
// answer to.
CONST_STRPTR const kTable[] = {"T", "Amount", "Value", nullptr};

// Runs the amount check on the field when the requester is about to end. Returning 0 lets it
// close, 1 keeps it open with the field to be corrected. The field is object 1, being added after
// the group was set up with its button row.
UWORD endHook(struct EndCheckMsg *msg) {
    auto *group = static_cast<struct ObjectGroup *>(msg->ecm_Requester->wc_GUI.gui_Group);
    WORD v = -1;
    g_req->checks++;
    struct GadgetSlot &slot = group->og_Objects[1]->ro_Gadgets[0];
    const APTR element = slot.gs_Element;
    // The element is taken away for the length of the check and put back right after it, since the
    // requester stays open on a refusal and goes on using the slot.
    if (g_req->unreadable) slot.gs_Element = nullptr;
    g_req->accepted = com_EditAmtStr(group->og_Objects[1], 0, &v);
    slot.gs_Element = element;
    if (g_req->accepted) g_req->value = v;
    return g_req->accepted ? 0 : 1;
}

// Builds the button row and one text field; a 0 from any step gives up the requester. The objects
// have to be in the group before it is marked ready and laid out.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR data) {
    struct TemplateEntry e;
    struct ObjectGroup *g = InitRequesterGroup(req, &e, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!g) return 0;
    struct LayoutSpec spec;
    SetLayoutSpecSized(&spec, 0, 0, 1, 12, 32);
    // The entry has already served InitRequesterGroup, so it is cleared before it describes the
    // field.
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_FIELDS;
    e.te_W1 = FIELDF_TEXT;
    e.te_W2 = 1;
    e.te_W3 = -1;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Spec = &spec;
    if (!AddGroupObject(g, &e)) return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endHook);
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(g_req->limits);
    return FinishRequesterLayout(req, layout, data) ? 1 : 0;
}

// What the limits hook answers; each table row sets them before its requester runs, since the hook
// has no other way to learn of the row.
WORD g_unit, g_comma, g_min, g_max;
void limits(struct RequesterObject *, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = g_unit;
    *comma = g_comma;
    *minimum = g_min;
    *maximum = g_max;
}

class AmountField : public req_test::ReqFixture {
protected:
    // Runs the requester with the steps; the error requesters it brings are answered "OK" and their
    // lines collected.
    UWORD run(const std::string &steps, FieldReq &fr) {
        return runRaw("answer modal \"Amount\"\n" + steps + "end\n", fr);
    }
    // Sets the record first, then queues the script, then runs: com_DoModal returns when the
    // requester has closed, so its answers must be waiting beforehand.
    UWORD runRaw(const std::string &script, FieldReq &fr) {
        g_req = &fr;
        Script(script);
        struct RequesterDesc d;
        std::memset(&d, 0, sizeof d);
        d.rd_StringTable = kTable;
        d.rd_Section = "T";
        d.rd_InitHook = reinterpret_cast<APTR>(initHook);
        d.rd_DataSize = 8;
        return com_DoModal(&wc_, &d);
    }
    static std::string errorAnswer() { return "answer message \"\"\n  dump\n  button 0\nend\n"; }
};

// 32564 is the limit of the field check and not of the parser, which takes "32565" in unit -1
// without complaint.
TEST_F(AmountField, WithoutHookTakesPlainNumbersUpTo32564) {
    FieldReq fr;
    EXPECT_EQ(run("  set 3 \"32564\"\n  press ok\n", fr), 0);
    EXPECT_TRUE(fr.accepted);
    EXPECT_EQ(fr.value, 32564);

    // refused: the error requester with its two lines, the field active again, the requester still open
    FieldReq again;
    g_req = &again;
    // Both tries sit in one answer because the refused OK does not close the requester: the same
    // run goes on to check the focus, enter 12 and press OK again.
    Script("answer modal \"Amount\"\n  set 3 \"32565\"\n  press ok\n  expect 3 focus\n  set 3 \"12\"\n  press ok\nend\n" +
           errorAnswer());
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = kTable;
    d.rd_Section = "T";
    d.rd_InitHook = reinterpret_cast<APTR>(initHook);
    d.rd_DataSize = 8;
    EXPECT_EQ(com_DoModal(&wc_, &d), 0);
    // One check for the refused 32565 and one for the accepted 12.
    EXPECT_EQ(again.checks, 2);
    EXPECT_EQ(again.value, 12);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"Invalid Amount.\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Amount is too large.\""), std::string::npos) << dump;
}

TEST_F(AmountField, AFieldThatCannotBeReadIsAnInvalidEntry) {
    FieldReq fr;
    fr.unreadable = true;
    // The text cannot be read at any try, so a second OK would be refused as well; the script
    // leaves by cancel. The message differs from that of a readable but wrong amount, which is
    // headed "Invalid Amount."
    EXPECT_EQ(run("  set 3 \"12\"\n  press ok\n  expect 3 focus\n  press cancel\nend\n" + errorAnswer(), fr), REQ_CANCEL);
    EXPECT_EQ(fr.accepted, 0);
    const std::string dump = Dump();
    EXPECT_NE(dump.find("\"Invalid entry.\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"Invalid data entered.\""), std::string::npos) << dump;
}

// A hook's unit of 0 or more asks for a measure, but the window's unit does the reading: "1.5"
// under hook unit 2 and window unit 0 is 1.5 x 720 = 1080, not 180. Unit -1 takes plain numbers,
// so "3" falls below the minimum 4. Unit -2 means the hook has judged the field itself, and its
// comma answer is the verdict, 1 accepted and 0 refused, whatever the text says.
TEST_F(AmountField, RefusalsShowTheirLines) {
    struct Case {
        const char *name;
        LimitsHookFunc hook;
        WORD unit, comma, min, max;
        WORD windowUnit, windowComma;
        const char *text;
        const char *first, *second;   // NULL: accepted (value) or refused silently (silent)
        WORD value;
        bool silent;
    } cases[] = {
        {"empty", nullptr, 0, 0, 0, 0, 0, 0, "", "Invalid entry.", "You must enter something.", 0, false},
        {"letters", nullptr, 0, 0, 0, 0, 0, 0, "1in", "Invalid Amount.", "Unknown error.", 0, false},
        {"sign only", nullptr, 0, 0, 0, 0, 0, 0, "-", "Invalid Amount.", "Unknown error.", 0, false},
        {"decimals", nullptr, 0, 0, 0, 0, 0, 0, "1.23456", "Invalid Amount.", "Amount has too many decimal places.", 0, false},
        {"whole part", nullptr, 0, 0, 0, 0, 0, 0, "123456", "Invalid Amount.", "Amount is too large.", 0, false},
        {"below the hook's minimum", limits, -1, -1, 4, 360, 0, 0, "3", "Invalid Amount.", "Amount is too small.", 0, false},
        {"the window's unit", limits, 1, 1, 0, 0, 1, 1, "2,54", nullptr, nullptr, 720, false},
        {"the hook's unit only asks", limits, 2, 0, 0, 0, 0, 0, "1.5", nullptr, nullptr, 1080, false},
        {"comma -1 keeps the point", limits, 0, -1, 0, 0, 0, 1, "1.5", nullptr, nullptr, 1080, false},
        {"judged, accepted", limits, -2, 1, 0, 0, 0, 0, "anything", nullptr, nullptr, 0, false},
        {"judged, refused", limits, -2, 0, 0, 0, 0, 0, "anything", nullptr, nullptr, 0, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each row, or the message count at the end would include the requesters of
        // earlier rows.
        Debug().Clear();
        g_unit = c.unit;
        g_comma = c.comma;
        g_min = c.min;
        g_max = c.max;
        ad_->ad_Prefs.dp_DispPrefs.dsp_Unit = c.windowUnit;
        ad_->ad_Prefs.dp_DocPrefs.dp_Decimal = c.windowComma;
        FieldReq fr;
        fr.limits = c.hook;
        std::string steps = std::string("  set 3 \"") + c.text + "\"\n  press ok\n";
        const bool refused = c.first || c.silent;
        if (refused) {
            // A refused requester stays open, so the script has to close it by cancel.
            steps += "  expect 3 focus\n  press cancel\n";
        }
        // The answer for an error requester is queued just for rows that expect one; a silent
        // refusal brings none.
        UWORD r = run(steps + (c.first ? "end\n" + errorAnswer() : std::string()), fr);
        EXPECT_EQ(r, refused ? REQ_CANCEL : 0);
        EXPECT_EQ(fr.accepted, refused ? 0 : 1);
        if (!refused && c.hook != limits) { EXPECT_EQ(fr.value, c.value); }
        // A 0 in the table leaves the value uncompared, which suits the judged row, where no
        // number is read.
        if (!refused && c.value) { EXPECT_EQ(fr.value, c.value); }
        const std::string dump = Dump();
        if (c.first) {
            EXPECT_NE(dump.find(std::string("\"") + c.first + "\""), std::string::npos) << dump;
            EXPECT_NE(dump.find(std::string("\"") + c.second + "\""), std::string::npos) << dump;
        } else {
            EXPECT_EQ(Debug().Count("[REQ] message"), 0u);
        }
    }
}

} // namespace
