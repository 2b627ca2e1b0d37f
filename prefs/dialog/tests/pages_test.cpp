// The General, ASCII, Hyphenation and View pages through scripted answers.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "app/docstatus.h"
#include "gui/measure.h"

using namespace pfd_test;

namespace {

class Pages : public DialogFixture {
protected:
    // The dialog of a command shown from one of its pages; the error requesters a step opens take `after`.
    WORD RunOn(WORD command, WORD page, const std::string &steps, const std::string &after = "") {
        g_look = [page](struct TabbedPages *tp) { tp->tpg_Current = page; };
        Script("answer modal \"\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, command, 0);
    }
    struct DocPrefs &Doc() { return ad_->ad_Prefs.dp_DocPrefs; }
    struct DispPrefs &Disp() { return ad_->ad_Prefs.dp_DispPrefs; }
};

const char *kUse = "  press 2 3\n";
const char *kError = "answer message \"\"\n  ok\n";

// Leaving the General page rebuilds the option bits from the boxes, with the standard file requester always.
TEST_F(Pages, GeneralOptionBits) {
    struct Case {
        UWORD before;
        const char *steps;
        UWORD after;
    };
    const Case cases[] = {
        {0, "", DOCOPT_SYSFREQ},
        {DOCOPT_DRAGDROP | DOCOPT_ANTIALIAS, "  toggle 9 1 on\n", DOCOPT_DRAGDROP | DOCOPT_ANTIALIAS | DOCOPT_SPELLTYPE | DOCOPT_SYSFREQ},
        {DOCOPT_ANTIALIAS | DOCOPT_SYSFREQ, "  toggle 9 2 off\n", DOCOPT_SYSFREQ},
        {0x8000 | DOCOPT_DRAGDROP, "  toggle 9 0 off\n  toggle 9 2 on\n", DOCOPT_ANTIALIAS | DOCOPT_SYSFREQ},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        Doc().dp_Options = c.before;
        EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0, std::string(c.steps) + kUse), 3);
        EXPECT_EQ(UWORD(Doc().dp_Options), c.after);
    }
}

// Auto-Save on stores the interval and the warn flag and restarts the change clock; off keeps both.
TEST_F(Pages, GeneralAutoSave) {
    Doc().dp_Options = DOCOPT_SYSFREQ;
    Doc().dp_AutoSave = 300;
    Doc().dp_NoWarn = 0;
    ad_->ad_FirstChangeTime = 5;
    // off: the frame is ghosted at opening; the choices made there are not stored
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0, "  expect 12 disabled\n  expect 10 disabled\n  expect 10 value 2\n" + std::string(kUse)), 3);
    EXPECT_EQ(WORD(Doc().dp_AutoSave), 300);
    EXPECT_EQ(ad_->ad_FirstChangeTime, 5u);
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0,
                    "  toggle 9 3 on\n  expect 12 enabled\n  choose 10 5\n  toggle 11 0 off\n" + std::string(kUse)), 3);
    EXPECT_EQ(WORD(Doc().dp_AutoSave), 1800);
    EXPECT_EQ(UBYTE(Doc().dp_NoWarn), 1);
    EXPECT_TRUE(Doc().dp_Options & DOCOPT_AUTOSAVE);
    EXPECT_GT(ad_->ad_FirstChangeTime, 5u);
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0, "  choose 10 0\n  toggle 9 3 off\n  expect 12 disabled\n" + std::string(kUse)), 3);
    EXPECT_EQ(WORD(Doc().dp_AutoSave), 1800);
    EXPECT_EQ(UBYTE(Doc().dp_NoWarn), 1);
    EXPECT_FALSE(Doc().dp_Options & DOCOPT_AUTOSAVE);
}

// Locale formatting ghosts the date and time formats, at opening and when chosen; the source is 2 or 0.
TEST_F(Pages, GeneralFormatting) {
    Doc().dp_Formatting = 2;
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0,
                    "  expect 4 disabled\n  expect 5 disabled\n  expect 6 disabled\n  choose 8 1\n  expect 4 enabled\n"
                    "  expect 6 enabled\n  choose 4 3\n  choose 3 1\n" + std::string(kUse)), 3);
    EXPECT_EQ(WORD(Doc().dp_Formatting), 0);
    EXPECT_EQ(WORD(Doc().dp_DateFormat), 3);
    EXPECT_EQ(WORD(Doc().dp_Decimal), 1);
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0, "  expect 4 enabled\n  choose 8 0\n  expect 5 disabled\n" + std::string(kUse)), 3);
    EXPECT_EQ(WORD(Doc().dp_Formatting), 2);
}

// "Tabs at" takes 1/8 inch and more in the window's unit and refuses less, keeping the page open.
TEST_F(Pages, GeneralTabsLimit) {
    struct Case {
        WORD unit;
        const char *text;
        bool accepted;
        WORD stored;
    };
    const Case cases[] = {
        {MU_INCH, "0.125", true, 90}, {MU_INCH, "0.12", false, 0}, {MU_INCH, "2", true, 1440},
        {MU_METRIC, "0.32", true, 91}, {MU_METRIC, "0.31", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Disp().dsp_Unit = c.unit;
        Doc().dp_TabInterval = 360;
        const std::string steps = std::string("  set 7 \"") + c.text + "\"\n" + kUse;
        const WORD r = c.accepted ? RunOn(CMD_DOCITEMPREFS, 0, steps) : RunOn(CMD_DOCITEMPREFS, 0, steps + "  press cancel\n", kError);
        EXPECT_EQ(r, c.accepted ? 3 : -1);
        EXPECT_EQ(WORD(Doc().dp_TabInterval), c.accepted ? c.stored : 360);
    }
}

// The ASCII boxes store 0/1 for the first of each group and 0/2 for the second.
TEST_F(Pages, AsciiStoresItsBoxes) {
    struct AsciiPrefs &a = ad_->ad_Prefs.dp_AsciiPrefs;
    a = {5, 0, 0, 7};
    EXPECT_EQ(RunOn(CMD_ASCIIPREFS, 0, "  expect 3 value 1\n  expect 4 value 2\n  toggle 3 1 on\n  toggle 4 0 on\n" +
                                           std::string(kUse)), 3);
    EXPECT_EQ(WORD(a.ap_NewLinePara), 1);
    EXPECT_EQ(WORD(a.ap_BlankLinePara), 2);
    EXPECT_EQ(WORD(a.ap_NewLineOut), 1);
    EXPECT_EQ(WORD(a.ap_BlankLineOut), 2);
}

// The Method offers one entry: whatever was stored, leaving stores 0.
TEST_F(Pages, HyphenationMethodIsAlwaysTheAlgorithm) {
    struct HyPrefs &h = ad_->ad_Prefs.dp_HyPrefs;
    h.hy_On = 0;
    h.hy_Memory = 1;
    h.hy_Method = 2;
    EXPECT_EQ(RunOn(CMD_HYPHENATIONPREFS, 0, "  expect 4 value 1\n  choose 3 1\n  press 2 0\n"), 0);
    EXPECT_EQ(WORD(h.hy_On), 1);
    EXPECT_EQ(WORD(h.hy_Memory), 1);
    EXPECT_EQ(UBYTE(h.hy_Method), 0);
}

// Screen DPI: plain numbers from 40 to 600.
TEST_F(Pages, DisplayDpiLimits) {
    struct Case {
        const char *x, *y;
        bool accepted;
    };
    // the field typed last holds the refused value: the check on leaving a field is the same one
    const Case cases[] = {{"39", "100", false}, {"100", "601", false}, {"40", "600", true}, {"600", "40", true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.x) + " " + c.y);
        Disp().dsp_DpiX = Disp().dsp_DpiY = 72;
        const bool xLast = std::string(c.x) == "39";
        const std::string setX = std::string("  set 3.0 \"") + c.x + "\"\n", setY = std::string("  set 3.1 \"") + c.y + "\"\n";
        const std::string steps = (xLast ? setY + setX : setX + setY) + kUse;
        const WORD r = c.accepted ? RunOn(CMD_VIEWOPTIONS, 3, steps)
                                  : RunOn(CMD_VIEWOPTIONS, 3, steps + "  press cancel\n", kError);
        EXPECT_EQ(r, c.accepted ? 3 : -1);
        if (c.accepted) {
            EXPECT_EQ(WORD(Disp().dsp_DpiX), std::stoi(c.x));
            EXPECT_EQ(WORD(Disp().dsp_DpiY), std::stoi(c.y));
        } else {
            EXPECT_EQ(WORD(Disp().dsp_DpiX), 72);
        }
    }
}

// Palette Windows: Buttons, Tools, Styles are the second, first and third placement, applied as part 36 only.
TEST_F(Pages, DisplayPaletteWindowsAndMagnify) {
    for (auto &p : shared_->as_Prefs.as_PalettePrefs.pal_Place) p.pl_Flags = 0x2;
    Disp().dsp_Zoom = 20;
    ad_->ad_DocStatus = DOCSTATUS_LOADED;
    Calls().Clear();
    EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 3, "  expect 10 text \"100\"\n  toggle 5 0 on\n  toggle 5 2 on\n" + std::string(kUse)), 3);
    const struct PalettePlace *p = shared_->as_Prefs.as_PalettePrefs.pal_Place;
    EXPECT_EQ(UBYTE(p[0].pl_Flags), 0x2);
    EXPECT_EQ(UBYTE(p[1].pl_Flags), 0x3);
    EXPECT_EQ(UBYTE(p[2].pl_Flags), 0x3);
    EXPECT_EQ(UBYTE(p[3].pl_Flags), 0x2);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_TOOLWINDOWS});
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
    EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 3, "  expect 5 value 5\n  slide 9 30\n  expect 10 text \"150\"\n" + std::string(kUse)), 3);
    EXPECT_EQ(UBYTE(Disp().dsp_Zoom), 30);
}

// Borders: the position codes, Hide ghosting the strip list, Command Strip Hide keeping the kind.
TEST_F(Pages, BordersPositionsAndStrips) {
    const UBYTE codes[5] = {2, 1, 3, 4, 0};
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        Disp().dsp_StripPos = 2;
        EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 1, "  choose 4 " + std::to_string(i) + "\n  expect 3 " +
                                                (i == 4 ? "disabled" : "enabled") + "\n" + kUse), 3);
        EXPECT_EQ(UBYTE(Disp().dsp_StripPos), codes[i]);
    }
    Disp().dsp_StripPos = 0;
    Disp().dsp_CommandStrip = 2;
    Disp().dsp_CommandShown = 1;
    Disp().dsp_Strip = 3;
    EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 1, "  expect 3 disabled\n  expect 3 value 2\n  expect 5 value 1\n  choose 5 2\n" +
                                            std::string(kUse)), 3);
    EXPECT_EQ(UBYTE(Disp().dsp_CommandShown), 0);
    EXPECT_EQ(UBYTE(Disp().dsp_CommandStrip), 2);
    EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 1, "  expect 5 value 2\n  choose 4 1\n  click 3 6\n  choose 5 0\n  toggle 7 1 on\n" +
                                            std::string(kUse)), 3);
    EXPECT_EQ(UBYTE(Disp().dsp_Strip), 7);
    EXPECT_EQ(UBYTE(Disp().dsp_CommandShown), 1);
    EXPECT_EQ(UBYTE(Disp().dsp_CommandStrip), 1);
    EXPECT_EQ(UBYTE(Disp().dsp_ClickTabs & 0x4), 0x4);
}

// While a master page is edited the View pages are ghosted and store nothing.
TEST_F(Pages, LockedViewPagesStoreNothing) {
    ad_->ad_EditPart = 1;
    const struct DispPrefs before = Disp();
    for (WORD page : {0, 1, 3}) {
        SCOPED_TRACE(page);
        Disp().dsp_DpiX = 0;   // not even an invalid value is read
        EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, page, "  expect 3 disabled\n  expect 4 disabled\n" + std::string(kUse)), 3);
        Disp().dsp_DpiX = before.dsp_DpiX;
        EXPECT_EQ(std::memcmp(&Disp(), &before, sizeof before), 0);
    }
}

} // namespace

namespace {

int g_allocs = 0, g_failAt = 0;
APTR countingAlloc(struct WinContext *owner, IPTR size) {
    if (++g_allocs == g_failAt) return nullptr;
    return AllocPoolArray(&owner->wc_GUI.gui_Pool, size, 1);
}

// A page that cannot make its state stops the dialog before it opens: cancelled, nothing changed, and the
// pages built before it are freed.
TEST_F(Pages, FailingInitHookCancels) {
    struct Case {
        WORD command;
        int failAt;
    };
    for (const Case &c : {Case{CMD_DOCITEMPREFS, 1}, Case{CMD_VIEWOPTIONS, 2}, Case{CMD_VIEWOPTIONS, 3},
                          Case{CMD_HYPHENATIONPREFS, 1}}) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.failAt);
        g_allocs = 0;
        g_failAt = c.failAt;
        pfd_SetAllocSeam(countingAlloc);
        const struct CTAppData before = *ad_;
        Calls().Clear();
        Debug().Clear();
        EXPECT_EQ(pfd_DoPrefs(&wc_, c.command, 0), -1);
        EXPECT_FALSE(Debug().Contains("[REQ] modal"));
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_DispPrefs, &before.ad_Prefs.dp_DispPrefs, sizeof(struct DispPrefs)), 0);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_DocPrefs, &before.ad_Prefs.dp_DocPrefs, sizeof(struct DocPrefs)), 0);
        EXPECT_EQ(ad_->ad_DocStatus, before.ad_DocStatus);
    }
}

// Cancel after changes on the pages puts every record back; only the strips are announced (View).
TEST_F(Pages, CancelAfterChangesOnThePages) {
    struct Case {
        WORD command, page;
        const char *steps;
        std::vector<WORD> parts;
    };
    const Case cases[] = {
        {CMD_DOCITEMPREFS, 0, "  set 7 \"3\"\n  toggle 9 3 on\n  choose 10 4\n  choose 8 1\n  choose 3 1\n", {}},
        {CMD_ASCIIPREFS, 0, "  toggle 3 0 off\n  toggle 4 1 on\n", {}},
        {CMD_HYPHENATIONPREFS, 0, "  choose 3 1\n  choose 4 1\n", {}},
        {CMD_VIEWOPTIONS, 0, "  choose 3 2\n  choose 4 2\n  choose 5 0\n", {PP_STRIPS}},
        {CMD_VIEWOPTIONS, 1, "  choose 4 4\n  choose 5 2\n  toggle 7 1 on\n", {PP_STRIPS}},
        {CMD_VIEWOPTIONS, 3, "  set 3.0 \"300\"\n  toggle 4 3 on\n  toggle 5 1 on\n  slide 9 40\n", {PP_STRIPS}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.steps);
        const struct CTAppData before = *ad_;
        const struct PalettePrefs places = shared_->as_Prefs.as_PalettePrefs;
        Calls().Clear();
        // a tab switch would leave the page and store its values: the Use press is refused by nothing here,
        // so the cancel comes straight after the edits
        EXPECT_EQ(RunOn(c.command, c.page, std::string(c.steps) + "  press cancel\n"), -1);
        EXPECT_EQ(Parts(), c.parts);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_DocPrefs, &before.ad_Prefs.dp_DocPrefs, sizeof(struct DocPrefs)), 0);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_DispPrefs, &before.ad_Prefs.dp_DispPrefs, sizeof(struct DispPrefs)), 0);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_AsciiPrefs, &before.ad_Prefs.dp_AsciiPrefs, sizeof(struct AsciiPrefs)), 0);
        EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_HyPrefs, &before.ad_Prefs.dp_HyPrefs, sizeof(struct HyPrefs)), 0);
        EXPECT_EQ(std::memcmp(&shared_->as_Prefs.as_PalettePrefs, &places, sizeof places), 0);
        EXPECT_EQ(ad_->ad_DocStatus, before.ad_DocStatus);
    }
}

// Use dispatches exactly what the pages changed and marks the document.
TEST_F(Pages, UseDispatchesWhatThePagesChanged) {
    Doc().dp_Options |= DOCOPT_SYSFREQ;
    Calls().Clear();
    EXPECT_EQ(RunOn(CMD_VIEWOPTIONS, 0, "  choose 3 2\n" + std::string(kUse)), 3);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_DISPLAY});
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    Calls().Clear();
    EXPECT_EQ(RunOn(CMD_DOCITEMPREFS, 0, "  choose 3 1\n" + std::string(kUse)), 3);
    EXPECT_EQ(Parts(), std::vector<WORD>{PP_DOC});
    EXPECT_EQ(WORD(Doc().dp_Decimal), 1);
}

} // namespace
