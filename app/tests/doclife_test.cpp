// A window's document on a text edit with its window data: what the set-up copies and resets, the re-fit after
// an edit, laying the window out at a new zoom (the anchored point, the scroll fraction, a failed font opening),
// and the settings updates that reach the text (hyphenation restarted, the display settings rolled back).
#include "plat/reqscript.h"
#include "edit_fixture.h"

#include "objects/rcontext.h"
#include "app/dispatch.h"
#include "app/doclife.h"
#include "app/fkeys.h"
#include "app/pens.h"
#include "app/prox.h"
#include "app/shared.h"
#include "app/update.h"
#include "app/winproc.h"
#include "app/loc.h"
#include "gui/layout.h"
#include "gui/strip.h"
#include "gui/strips.h"
#include "prefs/prefs.h"
#include "sections/sections.h"
#include "sections/ptab.h"

#include "plat/intuition.h"

#include <cstring>
#include <initializer_list>
#include <vector>

using namespace txt_test;

namespace {

class DocLife : public EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        std::memset(&app_, 0, sizeof app_);
        InitSemaphore(&app_.sa_Lock);
        shared_ = new AppShared();
        std::memset(shared_, 0, sizeof *shared_);
        prf_PresetPrefs(shared_);
        app_.sa_Shared = shared_;
        wc_.wc_App = &app_;
        und_Init(&wc_, ad_);
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
        NewList(&ad_->DeferredCmdQueue);
        wc_.wc_GUI.gui_Interlaced = 1;   // no halved vertical scale
    }
    void TearDown() override {
        if (listed_) Remove(&sec_.sec_Node);
        if (ad_->ad_CurSection == &sec_) ad_->ad_CurSection = nullptr;
        und_Free(ad_, 0);
        ctm_FreePens(&wc_, ad_);
        gob_app_FreeRenderContext(&wc_, ad_);   // made by a relayout's resolution
        bst_FreeStrip(&wc_, ad_);
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        struct DocPrefsArea &p = ad_->ad_Prefs;
        for (struct PrefList *l : {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs,
                                   &p.dp_FNStylePrefs, &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &p.dp_MacroPrefs,
                                   &p.dp_FontPrefs, &p.dp_RTFFontPrefs, &p.dp_ACList})
            if (l->pl_List.mlh_Head) prf_FreePrefList(l);
        if (p.dp_ButtonStrips.pl_List.mlh_Head) bst_FreeStrips(&p.dp_ButtonStrips);
        FreeDataStream(&ad_->ad_TabStream);
        prf_FreePrefs(shared_);
        delete shared_;
        EditFixture::TearDown();
    }
    // Three paragraphs of about two lines each, current in the window at 100 %, 72 dpi.
    void Text() {
        Prepare();
        ad_->ad_CurTE = te_;
        const std::string words = "lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor ";
        for (int i = 0; i < 3; i++) AddText(te_, words + words);
        Layout();
        Caret(1, 0);
        ad_->ad_Prefs.dp_DispPrefs.dsp_DpiX = ad_->ad_Prefs.dp_DispPrefs.dsp_DpiY = 72;
        ad_->ad_Zoom = 20;
        ad_->ad_DisplayScale[0] = ad_->ad_DisplayScale[1] = 72;
        wc_.wc_TotalWidth = te_->tePageWdSPix;
        wc_.wc_TotalHeight = te_TotalHeight(te_);
        AddTail(&ad_->ad_Sections, &sec_.sec_Node);   // the fixture's section, taken off before the teardown
        listed_ = true;
    }
    int LinesOf(int para) {
        struct TextPara *p = Paras(te_)[size_t(para)];
        int n = 0;
        for (struct TextLine *l : Lines(te_)) n += l->tlPara == p;
        return n;
    }
    LONG Run(ULONG cmd, IPTR a1 = 0, IPTR a2 = 0) { return cmd_RunNow(&wc_, cmd, a1, a2, 0); }

    struct ShellApp app_;
    AppShared *shared_ = nullptr;
    bool listed_ = false;
};

TEST_F(DocLife, SetUpCopiesTheApplicationsSettingsAndResetsTheDocument) {
    shared_->as_Prefs.as_DispPrefs.dsp_DpiX = 90;
    shared_->as_Prefs.as_DispPrefs.dsp_DpiY = 80;
    shared_->as_Prefs.as_DispPrefs.dsp_Rulers = 1;
    shared_->as_Prefs.as_PgePrefs.pg_Width = 5000;
    shared_->as_Flags |= ASF_OLDPAGEEJECT;
    ASSERT_GT(shared_->as_Prefs.as_StylePrefs.pl_Count, 0);
    std::strcpy(ad_->DocName, "letter");
    std::strcpy(ad_->DocDir, "Work:");
    std::strcpy(ad_->DocPath, "Work:Letters");
    ad_->ad_DocStatus = DOCSTATUS_MODIFIED;
    ad_->ad_RulerMode = 2;
    ad_->ad_Print = {3, 1, 2, 5, 1};
    ad_->ad_EditPartButton = 0;

    EXPECT_EQ(dw_SetupWindow(&wc_, ad_), ad_);
    EXPECT_EQ(std::memcmp(&ad_->ad_Prefs.dp_PgePrefs, &shared_->as_Prefs.as_PgePrefs, sizeof(struct PgePrefs)), 0);
    shared_->as_Prefs.as_PgePrefs.pg_Width = 4000;   // the document's is a copy
    EXPECT_EQ(ad_->ad_Prefs.dp_PgePrefs.pg_Width, 5000);
    for (auto lists : {std::pair{&shared_->as_Prefs.as_StylePrefs, &ad_->ad_Prefs.dp_StylePrefs},
                       std::pair{&shared_->as_Prefs.as_MacroPrefs, &ad_->ad_Prefs.dp_MacroPrefs},
                       std::pair{&shared_->as_Prefs.as_FontPrefs, &ad_->ad_Prefs.dp_FontPrefs}}) {
        EXPECT_EQ(lists.first->pl_Count, lists.second->pl_Count);
        EXPECT_TRUE(prf_IsEqualLists(lists.first, lists.second));
    }
    EXPECT_STREQ(ad_->DocPath, "Work:Letters");
    EXPECT_STREQ(ad_->DocName, "");
    EXPECT_STREQ(ad_->DocDir, "");
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_NEW);
    EXPECT_EQ(ad_->ad_BaseResolution[0], 90);
    EXPECT_EQ(ad_->ad_DisplayScale[1], 80);
    EXPECT_EQ(ad_->ad_RulerMode, 1);
    EXPECT_EQ(ad_->ad_EditPartButton, 2);
    EXPECT_EQ(ad_->ad_GuideFlags, 3);
    EXPECT_TRUE(ad_->ad_WinState & WINSTATE_OLDPAGEEJECT);
    const struct PrintRun fresh = {1, 0, -1, -1, 0};
    EXPECT_EQ(std::memcmp(&ad_->ad_Print, &fresh, sizeof fresh), 0);

    // again: the lists are replaced, not added to; a ruler mode outside 0..2 leaves the working one
    shared_->as_Prefs.as_DispPrefs.dsp_Rulers = 7;
    dw_SetupWindow(&wc_, ad_);
    EXPECT_EQ(ad_->ad_Prefs.dp_StylePrefs.pl_Count, shared_->as_Prefs.as_StylePrefs.pl_Count);
    EXPECT_EQ(ad_->ad_RulerMode, 1);
}

// A window that shows its strip gets the application's strips: the strip is laid out on the new set before
// the window's old one is freed.
TEST_F(DocLife, SetUpLeavesTheStripOnTheNewStrips) {
    bst_DefaultStrips(&ad_->ad_Prefs.dp_ButtonStrips);
    bst_LayoutStrip(&wc_, ad_);
    ASSERT_NE(ad_->ad_Strip.ss_Panel, nullptr);
    dw_SetupWindow(&wc_, ad_);
    const struct PrefList &set = ad_->ad_Prefs.dp_ButtonStrips;
    EXPECT_EQ(bst_StripsEqual(&set, &shared_->as_Prefs.as_ButtonStrips), 1);
    std::vector<const void *> buttons;
    for (auto *n = reinterpret_cast<const struct Node *>(set.pl_List.mlh_Head); n->ln_Succ; n = n->ln_Succ) {
        auto *strip = reinterpret_cast<const struct ButtonStrip *>(n->ln_Name);
        if (strip->bs_Id != ad_->ad_Strip.ss_Shown) continue;
        for (auto *b = reinterpret_cast<const struct Node *>(strip->bs_Buttons.pl_List.mlh_Head); b->ln_Succ; b = b->ln_Succ)
            buttons.push_back(b->ln_Name);
    }
    const struct ButtonPanel *panel = ad_->ad_Strip.ss_Panel;
    ASSERT_NE(panel, nullptr);
    std::vector<const void *> entries;
    for (ULONG i = 0; i < panel->pnl_Count; i++) {
        const struct PanelEntry &e = panel->pnl_Entries[i];
        if (e.pe_Kind == PEK_END) continue;
        entries.push_back(e.pe_UserData);
        EXPECT_EQ(e.pe_Value, ULONG(static_cast<const struct StripButton *>(e.pe_UserData)->sb_Icon)) << i;
    }
    ASSERT_FALSE(buttons.empty());
    EXPECT_EQ(entries, buttons);
}

TEST_F(DocLife, UpdateViewRefitsFromTheSelectionToTheEndOrOneParagraph) {
    Text();   // the caret in the second paragraph
    const int before[3] = {LinesOf(0), LinesOf(1), LinesOf(2)};
    // the first and the last paragraph narrower: more lines once they are re-fitted
    for (int k : {0, 2}) Paras(te_)[size_t(k)]->tpRight = 2400;
    dw_UpdateView(ad_, nullptr, nullptr, nullptr, 0, 1);
    EXPECT_EQ(LinesOf(0), before[0]);
    EXPECT_EQ(LinesOf(1), before[1]);
    EXPECT_EQ(LinesOf(2), before[2]);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
    dw_UpdateView(ad_, nullptr, nullptr, nullptr, 0, 0);
    EXPECT_EQ(LinesOf(0), before[0]);
    EXPECT_GT(LinesOf(2), before[2]);
    EXPECT_EQ(Check(), 0);
}

TEST_F(DocLife, AZoomKeepsThePointUnderTheAnchorAndOtherwiseTheScrollFraction) {
    Text();
    wc_.wc_Top = 40;
    ad_->ad_ZoomAnchor[0] = WORD(te_->teRect[0] + 100);
    ad_->ad_ZoomAnchor[1] = WORD(te_->teRect[1] + 150);
    const LONG docY = tei_PixelToDocY(te_, 150 + 40), docX = 100 * 720 / 72;
    ad_->ad_Zoom = 40;
    ASSERT_EQ(dw_Relayout(&wc_, DWRELAYOUT_ANCHOR), 1);
    EXPECT_EQ(ad_->ad_DisplayScale[0], 144);
    EXPECT_EQ(ad_->ad_DisplayScale[1], 144);
    EXPECT_EQ(te_->te_XDpi, 144);
    EXPECT_NEAR(tei_DocYToPixel(te_, docY) - wc_.wc_Top, 150, 1);
    EXPECT_NEAR(tei_UnitsToPixelsX(te_, docX) - wc_.wc_Left, 100, 1);
    EXPECT_EQ(wc_.wc_TotalHeight, te_TotalHeight(te_));

    wc_.wc_Top = wc_.wc_TotalHeight / 4;
    ad_->ad_Zoom = 20;
    ASSERT_EQ(dw_Relayout(&wc_, 0), 1);
    EXPECT_NEAR(double(wc_.wc_Top) / wc_.wc_TotalHeight, 0.25, 0.01);
    // no old extent: no fraction of it, the view starts at the top
    wc_.wc_TotalHeight = 0;
    wc_.wc_Top = 50;
    ad_->ad_Zoom = 30;
    ASSERT_EQ(dw_Relayout(&wc_, 0), 1);
    EXPECT_EQ(wc_.wc_Top, 0);
}

TEST_F(DocLife, FontsThatDoNotOpenAtTheNewZoomLeaveTheWindowAsItWas) {
    Text();
    // every refusal says so with the not-enough-memory requester
    struct rt_ReqAnswer ok {};
    ok.ra_Kind = RQK_EASY;
    ok.ra_Match[0] = 0;
    for (int i = 0; i < 5; ++i) rt_ReqScriptPush(&ok);
    wc_.wc_Top = 40;
    const UBYTE *fonts = ad_->ad_FontDefs.Data;
    const LONG total = wc_.wc_TotalHeight;
    auto unchanged = [&](const char *what) {
        SCOPED_TRACE(what);
        EXPECT_EQ(ad_->ad_DisplayScale[0], 72);
        EXPECT_EQ(ad_->ad_DisplayScale[1], 72);
        EXPECT_EQ(te_->te_XDpi, 72);
        EXPECT_EQ(ad_->ad_FontDefs.Data, fonts);
        EXPECT_EQ(wc_.wc_Top, 40);
        EXPECT_EQ(wc_.wc_TotalHeight, total);
    };
    {
        NthFailure fail(0);
        ad_->ad_Zoom = 40;
        EXPECT_EQ(dw_Relayout(&wc_, DWRELAYOUT_ANCHOR), 0);
    }
    unchanged("the relayout");
    EXPECT_EQ(Calls().Count("ctm_NotEnufMemMsg"), 1u);
    EXPECT_EQ(Calls().Count("ctm_DrawMain"), 0u);

    // the callers that stored the new zoom first put the old one back
    struct Case {
        const char *what;
        std::function<void()> run;
    };
    const Case callers[] = {
        {"Ctrl +", [&] {
             struct IntuiMessage im = {};
             im.Class = IDCMP_RAWKEY;
             im.Code = 0x5E;   // keypad +
             im.Qualifier = 0x08;
             ctrl_key(&wc_, &im);
         }},
        {"zoom command", [&] { Run(CMD_ZOOM400, 0, 2); }},
        {"view command", [&] { Run(CMD_VIEW, 60); }},
    };
    for (const Case &c : callers) {
        ad_->ad_Zoom = 20;
        {
            NthFailure fail(0);
            c.run();
        }
        EXPECT_EQ(ad_->ad_Zoom, 20) << c.what;
        unchanged(c.what);
    }

    // the display settings given by a command: the zoom, resolutions and unit go back, the text is not drawn
    struct DispPrefs given = ad_->ad_Prefs.dp_DispPrefs;
    ad_->ad_Prefs.dp_DispPrefs.dsp_Zoom = 40;
    ad_->ad_Prefs.dp_DispPrefs.dsp_DpiX = 90;
    const WORD unit = given.dsp_Unit;
    ad_->ad_Prefs.dp_DispPrefs.dsp_Unit = WORD(unit + 1);
    ad_->ad_BaseResolution[0] = 72;
    {
        NthFailure fail(0);
        EXPECT_EQ(Run(CMD_DISPLAYPREFS, IPTR(&given), sizeof given), 1);
    }
    const struct DispPrefs after = ad_->ad_Prefs.dp_DispPrefs;
    EXPECT_EQ(int(after.dsp_Zoom), 20);
    EXPECT_EQ(int(after.dsp_DpiX), 72);
    EXPECT_EQ(int(after.dsp_Unit), int(unit));
    EXPECT_EQ(ad_->ad_BaseResolution[0], 72);
    unchanged("the display settings");
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
}

TEST_F(DocLife, AGuideOnlyChangeRedrawsWithoutLayingTheWindowOut) {
    Text();
    struct DispPrefs given = ad_->ad_Prefs.dp_DispPrefs;
    ad_->ad_Prefs.dp_DispPrefs.dsp_Guides ^= 0x3;
    Calls().Clear();
    EXPECT_EQ(Run(CMD_DISPLAYPREFS, IPTR(&given), sizeof given), 1);
    EXPECT_EQ(Calls().Count("dw_Relayout"), 0u);
    EXPECT_EQ(Calls().Count("vopt_RelayoutWindow"), 0u);
    // a strip moved: laid out again, the scale untouched
    given = ad_->ad_Prefs.dp_DispPrefs;
    ad_->ad_Prefs.dp_DispPrefs.dsp_StripPos = given.dsp_StripPos == 1 ? 2 : 1;
    EXPECT_EQ(Run(CMD_DISPLAYPREFS, IPTR(&given), sizeof given), 1);
    EXPECT_EQ(Calls().Count("vopt_RelayoutWindow"), 1u);
    EXPECT_EQ(Calls().Count("dw_Relayout"), 0u);
}

TEST_F(DocLife, DocumentItemOptionsWithValuesRestartHyphenation) {
    Text();
    ad_->ad_Prefs.dp_HyPrefs.hy_On = 1;
    ctm_InitProx(&wc_, ad_);
    ASSERT_NE(ad_->ad_SpellEngine, nullptr);
    ASSERT_EQ(ad_->ad_HyphActive, 1);
    ad_->ad_Prefs.dp_DocPrefs.dp_DateFormat = 3;
    struct Section *sec = sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr);
    ASSERT_NE(sec, nullptr);
    Debug().Clear();
    EXPECT_EQ(Run(CMD_DOCITEMPREFS, 1), 1);   // old and new are the same record: only the force restarts it
    const auto lines = Debug().Lines();
    const auto at = [&](const std::string &s) {
        for (size_t i = 0; i < lines.size(); i++)
            if (lines[i].find(s) != std::string::npos) return int(i);
        return -1;
    };
    ASSERT_GE(at("[Speller] sah_exit()"), 0);
    EXPECT_GT(at("[Speller] sah_init()"), at("[Speller] sah_exit()"));
    EXPECT_EQ(ad_->ad_HyphActive, 1);
    EXPECT_EQ(sec->sec_main->teHyphInit, 1);
    EXPECT_EQ(sec->sec_main->te_DateFormat, 3);   // every section's text edits take the formats
    ctm_ExitProx(&wc_, ad_);
}

// Clearing a modified document (command 14 without a question): the window keeps one main section whose body is
// an empty paragraph to type at, the document is new again and unnamed, the layout is the one it had.
TEST_F(DocLife, AClearedDocumentIsOneEmptyMainSectionAndKeepsTheLayout) {
    wc_.wc_InnerBox = {4, 11, 603, 410};
    shared_->as_Prefs.as_DispPrefs.dsp_StripPos = 2;
    ad_->ad_Prefs.dp_DispPrefs = shared_->as_Prefs.as_DispPrefs;   // the window shows the application's settings
    ad_->ad_RulerMode = ad_->ad_Prefs.dp_DispPrefs.dsp_Rulers;
    com_InitDisplayData(&wc_);
    const struct DisplayLayout layout = ad_->ad_Layout;
    struct Section *main0 = sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr);
    ASSERT_NE(main0, nullptr);
    ASSERT_NE(sect_Create(&wc_, SECT_ENDNOTE, 0, nullptr, nullptr), nullptr);
    struct te *body = main0->sec_main;
    ASSERT_NE(body, nullptr);
    AddText(body, "a letter");
    AddText(body, "to be thrown away");
    ad_->ad_CurTE = body;
    std::strcpy(ad_->DocName, "letter");
    ad_->ad_DocStatus = DOCSTATUS_MODIFIED;

    EXPECT_EQ(Run(CMD_CLEARDOC, 1), 1);
    EXPECT_EQ(ad_->ad_SectionCount, 1);
    EXPECT_EQ(ad_->ad_CurSection, main0);
    EXPECT_EQ(ad_->ad_CurTE, main0->sec_main);
    const auto paras = Paras(main0->sec_main);
    ASSERT_EQ(paras.size(), 1u);
    EXPECT_EQ(TP_CHARS(paras[0]), 0);
    EXPECT_EQ(ad_->ad_CurTE->te_CaretFrom.Para, paras[0]);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_NEW);
    EXPECT_STREQ(ad_->DocName, "");
    EXPECT_EQ(std::memcmp(&ad_->ad_Layout, &layout, sizeof layout), 0);
    EXPECT_EQ(Calls().Count("vopt_RelayoutWindow") + Calls().Count("dw_NewDocument"), 2u);
}

// Hyphenation switched off and on again through its settings: the engine stops and starts, and every section's
// text edits follow it.
TEST_F(DocLife, HyphenationSettingsStopAndStartTheEngine) {
    Text();
    ad_->ad_Prefs.dp_HyPrefs.hy_On = 1;
    ctm_InitProx(&wc_, ad_);
    ASSERT_EQ(ad_->ad_HyphActive, 1);
    struct Section *sec = sect_Create(&wc_, SECT_MAIN, 1, nullptr, nullptr);   // a section of its own, with masters
    ASSERT_NE(sec, nullptr);
    struct HyPrefs old = ad_->ad_Prefs.dp_HyPrefs;
    ad_->ad_Prefs.dp_HyPrefs.hy_On = 0;
    struct UpdRecord off = {{0, 1, IPTR(&old), IPTR(&ad_->ad_Prefs.dp_HyPrefs), 0, 0}};
    Debug().Clear();
    upd_Dispatch(&wc_, PP_HYPH, 0, &off);
    EXPECT_TRUE(Debug().Contains("[Speller] sah_exit()"));
    EXPECT_EQ(ad_->ad_HyphActive, 0);
    EXPECT_EQ(sec->sec_main->teHyphInit, 0);
    EXPECT_EQ(sec->sec_lmast->teHyphInit, 0);
    old = ad_->ad_Prefs.dp_HyPrefs;
    ad_->ad_Prefs.dp_HyPrefs.hy_On = 1;
    struct UpdRecord on = {{0, 0, IPTR(&old), IPTR(&ad_->ad_Prefs.dp_HyPrefs), 0, 0}};
    Debug().Clear();
    upd_Dispatch(&wc_, PP_HYPH, 0, &on);
    EXPECT_TRUE(Debug().Contains("[Speller] sah_init()"));
    EXPECT_FALSE(Debug().Contains("[Speller] sah_exit()"));
    EXPECT_EQ(ad_->ad_HyphActive, 1);
    EXPECT_EQ(sec->sec_rmast->teHyphInit, 1);
    ctm_ExitProx(&wc_, ad_);
}

// The set-up after opening stops at the first step that cannot get its memory and answers 0; the window's
// teardown then frees what it made (the leak check of the run sees the rest). With memory for everything the
// window holds main section 0, its text edits and a menu strip.
// A page setup reaches every section's text edits: the page size and facing option everywhere, the section's
// margins and page number, the header band and columns for the body only; paragraph margins wider than the new
// column are dropped, the text is fitted again, and the window comes back to the section it showed.
TEST_F(DocLife, PageSetupReachesEverySectionAndTheBodyAloneTakesColumns) {
    Text();
    struct SectionPrefs preset = {};
    preset.se_Top = preset.se_Bottom = 720;
    preset.se_Inside = preset.se_Outside = 360;
    preset.se_Header = 300;
    preset.se_Columns = 2;
    preset.se_Gutter = 120;
    preset.se_FirstPage = 7;
    struct Section *other = sect_Create(&wc_, SECT_MAIN, 1, &preset, nullptr);
    ASSERT_NE(other, nullptr);
    ASSERT_NE(other->sec_rmast, nullptr);
    sect_Select(ad_, -1, -1, &sec_, -1);
    ad_->ad_CurTE = te_;
    sec_.sec_Prefs.se_Inside = sec_.sec_Prefs.se_Outside = 720;
    sec_.sec_Prefs.se_FirstPage = 3;
    struct PgePrefs &page = ad_->ad_Prefs.dp_PgePrefs;
    page.pg_Width = 4320;   // six inches: a narrower column than the text was fitted to
    page.pg_Height = 7200;
    page.pg_Pages = 1;
    page.pg_Numbering = 1;   // each section keeps its own first page
    Paras(te_)[0]->tpLeft = 20000;
    const size_t lines = Lines(te_).size();
    struct PageTabs tabs = {};
    tabs.pt_CurrentPage = 5;
    tabs.pt_SectionTab = 2;
    ad_->ad_PageTabs = &tabs;
    wc_.wc_Top = 100;
    te_->te_SavedTop = 50;
    Calls().Clear();

    upd_Dispatch(&wc_, PP_PAGE, 0, nullptr);
    for (struct te *te : {te_, other->sec_main, other->sec_rmast, other->sec_lmast}) {
        EXPECT_EQ(te->te_PageWidth, 4320);
        EXPECT_EQ(te->te_PageHeight, 7200);
        EXPECT_EQ(te->te_PageOption, 1);
        EXPECT_EQ(te->te_SavedTop, 0);
    }
    EXPECT_EQ(te_->te_FirstPage, 3);
    EXPECT_EQ(te_->te_ColWidth[0], 4320 - 2 * 720);
    EXPECT_EQ(Paras(te_)[0]->tpLeft, 0);
    EXPECT_GT(Lines(te_).size(), lines);
    EXPECT_EQ(other->sec_main->teColumns, 2);
    EXPECT_EQ(other->sec_main->te_ColWidth[0], (4320 - 2 * 360 - 120) / 2);
    EXPECT_EQ(other->sec_main->teHdrMargin, 300);
    for (struct te *m : {other->sec_rmast, other->sec_lmast}) {
        EXPECT_EQ(m->teColumns, 1);
        EXPECT_EQ(m->teHdrMargin, 0);
        EXPECT_EQ(m->te_FirstPage, 7);
        EXPECT_EQ(m->te_ColWidth[0], 4320 - 2 * 360);
    }
    EXPECT_EQ(ad_->ad_CurSection, &sec_);
    EXPECT_EQ(ad_->ad_CurTE, te_);
    EXPECT_EQ(ad_->ad_TextEdits[0], te_);
    EXPECT_EQ(wc_.wc_Top, 0);
    EXPECT_EQ(wc_.wc_TotalWidth, te_->tePageWdSPix);
    EXPECT_EQ(wc_.wc_TotalHeight, te_TotalHeight(te_));
    EXPECT_EQ(tabs.pt_CurrentPage, -1);
    EXPECT_EQ(tabs.pt_SectionTab, 0);
    for (const char *c : {"teda_SetWinTitle", "sect_NumberPages", "ptab_Refresh", "rul_DrawRulers"})
        EXPECT_EQ(Calls().Count(c), 1u) << c;
    ad_->ad_PageTabs = nullptr;
}

TEST_F(DocLife, TheSetUpStopsAtAFailedStepAndTheTeardownFreesWhatItMade) {
    loc_OpenCatalogs(shared_, nullptr);   // the menu labels
    struct CTAppData *fixtureData = ad_;
    WORD result = 0;
    int failures = 0;
    for (LONG after = 0; after < 400 && !result; after++) {
        auto *ad = new CTAppData();
        std::memset(ad, 0, sizeof *ad);
        wc_.wc_Data = ad;
        {
            // a failed allocation of the first empty paragraph shows the memory requester
            struct rt_ReqAnswer ok = {};
            ok.ra_Kind = RQK_EASY;
            rt_ReqScriptPush(&ok);
            NthFailure fail(after);
            result = ctm_AftOpenWin(&wc_);
        }
        rt_ReqScriptClear();
        if (result) {
            EXPECT_EQ(ad->ad_SectionCount, 1);
            ASSERT_NE(ad->ad_CurSection, nullptr);
            EXPECT_EQ(ad->ad_CurTE, ad->ad_CurSection->sec_main);
            EXPECT_NE(ad->ad_CurTE, nullptr);
            EXPECT_NE(ad->ad_MenuHandle, nullptr);
            EXPECT_NE(ad->ad_TEData, nullptr);
        } else {
            failures++;
        }
        ctm_FreeMain(&wc_);
        FreeDataStream(&ad->ad_DocFonts);
        delete ad;
    }
    wc_.wc_Data = fixtureData;
    EXPECT_EQ(result, 1);
    EXPECT_GT(failures, 3);   // the allocations of several steps failed on the way
    loc_CloseCatalogs(shared_);
}

} // namespace
