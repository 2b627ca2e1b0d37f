// The Object Settings dialog's working parts: the weight table, what the pages show and write back, the
// exchange buffer, the position arithmetic, the default records and which pages a command opens.
#include "objects/obprefs.h"
#include "app/shared.h"
#include "app/window.h"
#include "prefs/area.h"
#include "prefs/prefs.h"
#include "testkit/fixture.h"

#include "plat/library.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

extern "C" struct QvShellBase *QvShellBase;

namespace {

struct ObjHead head(ULONG line, ULONG fill, WORD flow, WORD dist, WORD weight, WORD f, UBYTE display, UBYTE link) {
    struct ObjHead h;
    std::memset(&h, 0, sizeof h);
    h.oh_LineColour = line;
    h.oh_FillColour = fill;
    h.oh_TextFlow = flow;
    h.oh_FlowDistance = dist;
    h.oh_LineWeight = weight;
    h.oh_Fill = f;
    h.oh_Display = display;
    h.oh_Linked = link;
    return h;
}

TEST(ObprefsWeights, TableAndIndexAgreeAndUnknownWeightsShowNone) {
    WORD table[OBPRF_WEIGHTS];
    obprf_InitWeightTable(table);
    const WORD expect[OBPRF_WEIGHTS] = {0, 1, 5, 10, 20, 40, 60, 80, 100, 120};
    for (WORD i = 0; i < OBPRF_WEIGHTS; i++) {
        EXPECT_EQ(table[i], expect[i]);
        EXPECT_EQ(obprf_WeightToIndex(table[i]), i);
    }
    for (WORD w : {WORD(15), WORD(-1), WORD(2), WORD(121), WORD(32767)}) EXPECT_EQ(obprf_WeightToIndex(w), 0) << w;
}

// What a page shows: values a control cannot hold show its first sensible choice.
TEST(ObprefsPage, ShownValuesByKindWithOutOfRangeRecords) {
    struct Row {
        WORD kind;
        struct ObjHead h;
        WORD flow, weight, lineColour, background, fillColour, link, display;
    } rows[] = {
        // a 2-point picture border, a stored display 0 shows the preview image
        {OBK_GRAPHICS, head(3, 0, 2, 72, 20, 0, 0, 1), 2, 4, 3, 0, 0, 1, 1},
        // weight 15 shows "None", flow above 4 "None", colour above 15 colour 0, display 7 the preview image
        {OBK_GRAPHICS, head(40, 0, 9, 72, 15, 1, 7, 3), 4, 0, 0, 1, 0, 0, 1},
        {OBK_GRAPHICS, head(1, 0, -3, 72, 5, 5, 3, 0), 4, 2, 1, 0, 0, 0, 2},
        // boxes: fill 0 is transparent, 100 solid, anything else solid too
        {OBK_BOX, head(2, 5, 1, 72, 10, 0, 0, 0), 1, 3, 2, 1, 5, 0, 0},
        {OBK_OVAL, head(2, 99, 3, 72, 120, 100, 0, 0), 3, 9, 2, 0, 0, 0, 0},
        {OBK_SHAPE, head(2, 5, 0, 72, 1, 37, 0, 0), 0, 1, 2, 0, 5, 0, 0},
    };
    for (const Row &r : rows) {
        struct ObprfPageView v;
        obprf_ShowHead(r.kind, &r.h, &v);
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " flow " << r.h.oh_TextFlow);
        EXPECT_EQ(v.pv_Flow, r.flow);
        EXPECT_EQ(v.pv_Weight, r.weight);
        EXPECT_EQ(v.pv_LineColour, r.lineColour);
        EXPECT_EQ(v.pv_Background, r.background);
        EXPECT_EQ(v.pv_FillColour, r.fillColour);
        EXPECT_EQ(v.pv_Link, r.link);
        EXPECT_EQ(v.pv_Display, r.display);
        EXPECT_EQ(v.pv_Distance, 72);
    }
}

TEST(ObprefsPage, DependenciesBetweenControls) {
    struct Row {
        WORD kind;
        WORD flow, weight, background;
        BOOL eps;
        WORD flowAfter;
        BOOL distance, lineColour, fillColour, contour;
    } rows[] = {
        {OBK_BOX, 4, 3, 0, FALSE, 4, FALSE, TRUE, TRUE, TRUE},      // "None" disables the distance
        {OBK_BOX, 0, 0, 1, FALSE, 0, TRUE, FALSE, FALSE, TRUE},     // weight "None", "Transparent"
        {OBK_LINE, 2, 4, 0, FALSE, 2, TRUE, TRUE, FALSE, TRUE},
        // pictures: contour flows only for no border, a transparent background and no EPS
        {OBK_GRAPHICS, 1, 0, 1, FALSE, 1, TRUE, FALSE, FALSE, TRUE},
        {OBK_GRAPHICS, 1, 4, 1, FALSE, 0, TRUE, TRUE, FALSE, FALSE},
        {OBK_GRAPHICS, 3, 0, 0, FALSE, 2, TRUE, FALSE, FALSE, FALSE},
        {OBK_GRAPHICS, 3, 0, 1, TRUE, 2, TRUE, FALSE, FALSE, FALSE},
        {OBK_GRAPHICS, 4, 0, 1, TRUE, 4, FALSE, FALSE, FALSE, FALSE},
    };
    for (const Row &r : rows) {
        struct ObprfPageView v = {};
        v.pv_Flow = r.flow;
        v.pv_Weight = r.weight;
        v.pv_Background = r.background;
        struct ObprfEnable en;
        obprf_Dependencies(r.kind, &v, r.eps, &en);
        SCOPED_TRACE(testing::Message() << "kind " << r.kind << " flow " << r.flow << " weight " << r.weight);
        EXPECT_EQ(v.pv_Flow, r.flowAfter);
        EXPECT_EQ(en.en_Distance, r.distance);
        EXPECT_EQ(en.en_LineColour, r.lineColour);
        EXPECT_EQ(en.en_FillColour, r.fillColour);
        EXPECT_EQ(en.en_Contour, r.contour);
    }
}

// An untouched OK keeps every stored value, those the controls could not show included.
TEST(ObprefsPage, UntouchedLeaveKeepsStoredValues) {
    const struct ObjHead stored[] = {head(40, 0, 9, 72, 15, 1, 7, 3), head(3, 0, 2, 72, 20, 0, 0, 1)};
    for (const struct ObjHead &s : stored) {
        struct ObjHead h = s;
        h.oh_Reserved = 0;
        struct ObprfPageView shown;
        obprf_ShowHead(OBK_GRAPHICS, &h, &shown);
        ASSERT_TRUE(obprf_LeaveHead(OBK_GRAPHICS, &shown, &shown, &h));
        EXPECT_EQ(0, std::memcmp(&h, &s, sizeof h));
    }
    struct ObjHead box = head(2, 99, 1, 72, 15, 37, 0, 0);
    struct ObjHead kept = box;
    struct ObprfPageView shown;
    obprf_ShowHead(OBK_BOX, &box, &shown);
    ASSERT_TRUE(obprf_LeaveHead(OBK_BOX, &shown, &shown, &box));
    EXPECT_EQ(0, std::memcmp(&box, &kept, sizeof box));
}

TEST(ObprefsPage, ChangedControlsAreWritten) {
    struct ObjHead box = head(2, 5, 1, 72, 15, 100, 0, 0);
    struct ObprfPageView shown, now;
    obprf_ShowHead(OBK_BOX, &box, &shown);
    now = shown;
    now.pv_Weight = 4;        // 2 points
    now.pv_Background = 1;    // transparent
    now.pv_Flow = 2;
    now.pv_Distance = 144;
    ASSERT_TRUE(obprf_LeaveHead(OBK_BOX, &shown, &now, &box));
    EXPECT_EQ(box.oh_LineWeight, 20);
    EXPECT_EQ(box.oh_Fill, 0);
    EXPECT_EQ(box.oh_TextFlow, 2);
    EXPECT_EQ(box.oh_FlowDistance, 144);
    EXPECT_EQ(box.oh_LineColour, 2u);

    struct ObjHead pict = head(1, 0, 0, 72, 0, 0, 2, 0);
    obprf_ShowHead(OBK_GRAPHICS, &pict, &shown);
    now = shown;
    now.pv_Display = 0;   // cross box
    now.pv_Link = 1;
    now.pv_Background = 1;
    ASSERT_TRUE(obprf_LeaveHead(OBK_GRAPHICS, &shown, &now, &pict));
    EXPECT_EQ(pict.oh_Display, 1);
    EXPECT_EQ(pict.oh_Linked, 1);
    EXPECT_EQ(pict.oh_Fill, 1);
}

// The distance is checked only while the flow needs it; with no flow it keeps a stored value of any size.
TEST(ObprefsPage, DistanceLimitsOnlyWithAFlow) {
    struct Row {
        WORD flow;
        LONG distance;
        BOOL ok;
        WORD stored;
    } rows[] = {
        {0, 8, FALSE, 5000}, {0, 9, TRUE, 9}, {0, 1440, TRUE, 1440}, {2, 1441, FALSE, 5000},
        {4, 5000, TRUE, 5000}, {4, 3, TRUE, 5000},
    };
    for (const Row &r : rows) {
        struct ObjHead h = head(0, 0, 4, 5000, 10, 100, 0, 0);
        struct ObprfPageView shown, now;
        obprf_ShowHead(OBK_BOX, &h, &shown);
        now = shown;
        now.pv_Flow = r.flow;
        now.pv_Distance = r.distance;
        EXPECT_EQ(obprf_LeaveHead(OBK_BOX, &shown, &now, &h), r.ok) << r.flow << " " << r.distance;
        EXPECT_EQ(h.oh_FlowDistance, r.stored) << r.flow << " " << r.distance;
    }
}

TEST(ObprefsTextBlock, FlowChoicesAndTypeSpecWords) {
    const WORD choices[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {9, 2}, {-1, 2}};
    for (auto c : choices) EXPECT_EQ(obprf_BlockFlowChoice(c[0]), c[1]) << c[0];
    EXPECT_EQ(obprf_BlockFlowValue(0), 1);
    EXPECT_EQ(obprf_BlockFlowValue(1), 3);
    EXPECT_EQ(obprf_BlockFlowValue(2), 4);

    struct TypePrefs t;
    std::memset(&t, 0x11, sizeof t);
    t.tp_Style = 3;
    t.tp_Script = 1;
    t.tp_Case = 2;
    struct TypePrefs before = t;
    UWORD saved[3];
    obprf_HideBlockWords(&t, saved);
    EXPECT_EQ(t.tp_Style, 0xFFFF);
    EXPECT_EQ(t.tp_Script, 0xFFFF);
    EXPECT_EQ(t.tp_Case, 0xFFFF);
    EXPECT_EQ(t.tp_Oblique, before.tp_Oblique);
    EXPECT_EQ(t.tp_Colour, before.tp_Colour);
    obprf_PutBackBlockWords(&t, saved);
    EXPECT_EQ(0, std::memcmp(&t, &before, sizeof t));
}

// A position edited on its tab survives a confirm from the settings tab, whose leave step writes its record.
TEST(ObprefsExchange, SettingsPageKeepsThePositionTabsEdit) {
    struct ObprfExchange ex;
    UBYTE record[OBPRF_RECORD];
    for (int i = 0; i < OBPRF_RECORD; i++) record[i] = UBYTE(i);
    obprf_ExchangeBegin(&ex, record);
    EXPECT_FALSE(obprf_ExchangeChanged(&ex));
    const LONG moved[4] = {100, 200, 300, 400};
    obprf_ExchangePosition(&ex, moved);
    record[10] = 0xEE;   // the settings page's own edit, with the old position still in its record
    obprf_ExchangeStyle(&ex, record);
    LONG after[4];
    std::memcpy(after, ex.ex_After + OBPRF_STYLE, sizeof after);
    EXPECT_EQ(0, std::memcmp(after, moved, sizeof after));
    EXPECT_EQ(ex.ex_After[10], 0xEE);
    EXPECT_TRUE(obprf_ExchangeChanged(&ex));
}

TEST(ObprefsPosition, FieldsForLinesAndBoxesAcrossPages) {
    struct Row {
        BOOL line;
        LONG rect[4];
        LONG pageHeight;
        struct ObprfPosition pos;
    } rows[] = {
        // a box on page 2
        {FALSE, {720, 7920 + 1440, 2880, 1440}, 7920, {720, 1440, 2, 2880, 1440}},
        // a line from page 1 down across the page end: the end is relative to the origin's page
        {TRUE, {720, 7000, 1000, 2000}, 7920, {720, 7000, 1, 1720, 9000}},
        // above the first page
        {FALSE, {-100, -300, 50, 60}, 7920, {-100, -300, 1, 50, 60}},
        // no page height: page 1 and the top as it is
        {FALSE, {10, 20000, 50, 60}, 0, {10, 20000, 1, 50, 60}},
    };
    for (const Row &r : rows) {
        struct ObprfPosition p;
        obprf_ShowPosition(r.line, r.rect, r.pageHeight, &p);
        SCOPED_TRACE(testing::Message() << "top " << r.rect[1] << " line " << r.line);
        EXPECT_EQ(p.pf_X, r.pos.pf_X);
        EXPECT_EQ(p.pf_Y, r.pos.pf_Y);
        EXPECT_EQ(p.pf_Page, r.pos.pf_Page);
        EXPECT_EQ(p.pf_X2, r.pos.pf_X2);
        EXPECT_EQ(p.pf_Y2, r.pos.pf_Y2);
        LONG back[4] = {r.rect[0], r.rect[1], r.rect[2], r.rect[3]};
        ASSERT_TRUE(obprf_LeavePosition(r.line, &p, &p, r.pageHeight, back));
        EXPECT_EQ(0, std::memcmp(back, r.rect, sizeof back));
    }
}

TEST(ObprefsPosition, EnteredFieldsAndTheirLimits) {
    const LONG box[4] = {720, 1440, 40000, 2000};   // a width no field can show stays when left alone
    struct ObprfPosition shown;
    obprf_ShowPosition(FALSE, box, 7920, &shown);
    struct Row {
        struct ObprfPosition entered;
        BOOL ok;
        LONG rect[4];
    } rows[] = {
        {{720, 100, 3, 40000, 2000}, TRUE, {720, 100 + 2 * 7920, 40000, 2000}},
        {{-500, 1440, 1, 40000, 500}, TRUE, {-500, 1440, 40000, 500}},
        {{720, 1440, 0, 40000, 2000}, FALSE, {720, 1440, 40000, 2000}},    // page below 1
        {{720, 1440, 1, 0, 2000}, FALSE, {720, 1440, 40000, 2000}},        // width below 1
        {{-32768, 1440, 1, 40000, 2000}, FALSE, {720, 1440, 40000, 2000}},
        {{720, 1440, 1, 32767, 2000}, TRUE, {720, 1440, 32767, 2000}},
    };
    for (const Row &r : rows) {
        LONG rect[4] = {box[0], box[1], box[2], box[3]};
        EXPECT_EQ(obprf_LeavePosition(FALSE, &shown, &r.entered, 7920, rect), r.ok) << r.entered.pf_X;
        EXPECT_EQ(0, std::memcmp(rect, r.rect, sizeof rect)) << r.entered.pf_X << " " << rect[0] << " " << rect[1];
    }
    // a line: moving the origin keeps the end where it was
    const LONG line[4] = {720, 1440, 1000, -200};
    obprf_ShowPosition(TRUE, line, 7920, &shown);
    struct ObprfPosition e = shown;
    e.pf_X = 1720;
    e.pf_Y = 1000;
    LONG rect[4] = {line[0], line[1], line[2], line[3]};
    ASSERT_TRUE(obprf_LeavePosition(TRUE, &shown, &e, 7920, rect));
    EXPECT_EQ(rect[0], 1720);
    EXPECT_EQ(rect[1], 1000);
    EXPECT_EQ(rect[2], 0);
    EXPECT_EQ(rect[3], 240);
}

TEST(ObprefsDefaults, SnapshotRestoresEveryRecordByteForByte) {
    auto ad = std::make_unique<struct CTAppData>();
    std::memset(ad.get(), 0, sizeof *ad);
    const ULONG sizes[OBK_KINDS] = {54, 56, 54, 54, 54, 264};
    const WORD parts[OBK_KINDS] = {12, 13, 14, 15, 39, 24};
    for (WORD k = 0; k < OBK_KINDS; k++) {
        ULONG size = 0;
        auto *rec = static_cast<UBYTE *>(obprf_DefaultRecord(ad.get(), k, &size));
        ASSERT_NE(rec, nullptr);
        EXPECT_EQ(size, sizes[k]);
        EXPECT_EQ(obprf_PrefPart(k), parts[k]);
        for (ULONG i = 0; i < size; i++) rec[i] = UBYTE(k * 31 + i);
    }
    EXPECT_EQ(obprf_DefaultRecord(ad.get(), 6, nullptr), nullptr);
    EXPECT_EQ(obprf_DefaultRecord(ad.get(), -1, nullptr), nullptr);
    EXPECT_EQ(static_cast<void *>(obprf_DefaultRecord(ad.get(), OBK_LINE, nullptr)), &ad->ad_Prefs.dp_LinePrefs);
    EXPECT_EQ(static_cast<void *>(obprf_DefaultRecord(ad.get(), OBK_SHAPE, nullptr)), &ad->ad_Prefs.dp_ShapePrefs);
    struct DocPrefsArea before = ad->ad_Prefs;

    struct ObprfSnapshot snap;
    obprf_SaveDefaults(ad.get(), &snap, OBPRF_ALL);
    EXPECT_EQ(obprf_ChangedDefaults(ad.get(), &snap, OBPRF_ALL), 0);
    ad->ad_Prefs.dp_BoxPrefs.gp_Head.oh_LineWeight = 120;
    ad->ad_Prefs.dp_TBlkPrefs.tb_Text[39] = 'x';
    EXPECT_EQ(obprf_ChangedDefaults(ad.get(), &snap, OBPRF_ALL), OBPRF_MASK(OBK_BOX) | OBPRF_MASK(OBK_TEXTBLOCK));
    EXPECT_EQ(obprf_ChangedDefaults(ad.get(), &snap, OBPRF_MASK(OBK_OVAL)), 0);
    obprf_RestoreDefaults(ad.get(), &snap, OBPRF_ALL);
    EXPECT_EQ(0, std::memcmp(&ad->ad_Prefs, &before, sizeof before));

    // a mask of one page touches only its record
    struct ObprfSnapshot one;
    std::memset(&one, 0xAB, sizeof one);
    obprf_RestoreDefaults(ad.get(), &one, OBPRF_MASK(OBK_OVAL));
    const ULONG colour = ad->ad_Prefs.dp_OvalPrefs.gp_Head.oh_LineColour;   // a packed field: read it first
    EXPECT_EQ(colour, 0xABABABABu);
    EXPECT_EQ(0, std::memcmp(&ad->ad_Prefs.dp_BoxPrefs, &before.dp_BoxPrefs, sizeof before.dp_BoxPrefs));
}

TEST(ObprefsPages, PageChoiceByCommandActiveKindAndSelection) {
    const ULONG commands[] = {122, 194, 195, 196, 197, 198, 284, 287};
    struct Row {
        WORD active;        // 1 + settings kind, 0 none; -1 a group, 7 a table, 8 a text frame
        LONG selected;
        std::vector<WORD> tabs[8];   // by command, in the order above
    };
    const WORD P = OBPRF_POSITION_TAB;
    const Row rows[] = {
        {0, 0, {{}, {0}, {1}, {2}, {3}, {5}, {4}, {0, 1, 2, 3, 4, 5}}},
        {2, 1, {{1, P}, {}, {1, P}, {}, {}, {}, {}, {1, P}}},            // a line
        {3, 1, {{2, P}, {}, {}, {2, P}, {}, {}, {}, {2, P}}},            // a box
        {4, 1, {{3, P}, {}, {}, {}, {3, P}, {}, {}, {3, P}}},            // an oval
        {5, 1, {{4}, {}, {}, {}, {}, {}, {4}, {4}}},                     // a drawing
        {6, 1, {{5}, {}, {}, {}, {}, {5}, {}, {5}}},                     // a text block
        {3, 2, {{2}, {}, {}, {2}, {}, {}, {}, {2}}},                     // two rectangles
        {-1, 1, {{}, {}, {}, {}, {}, {}, {}, {}}},                       // a group
        {7, 1, {{}, {}, {}, {}, {}, {}, {}, {}}},                        // a table
        {8, 1, {{}, {}, {}, {}, {}, {}, {}, {}}},                        // a text frame
    };
    for (const Row &r : rows)
        for (int c = 0; c < 8; c++) {
            WORD tabs[OBPRF_MAXTABS];
            WORD n = obprf_ChoosePages(commands[c], r.active, r.selected, tabs);
            EXPECT_EQ(std::vector<WORD>(tabs, tabs + n), r.tabs[c])
                << "command " << commands[c] << " active " << r.active << " selected " << r.selected;
        }
}

// Saving as defaults: the masked kinds become the application's and are in the preferences file read back;
// the others stay as the application had them.
class ObprefsStore : public rt_test::SysrootFixture {
protected:
    void SetUp() override {
        SysrootFixture::SetUp();
        QvShellBase = reinterpret_cast<struct QvShellBase *>(OpenLibrary(QVSHELL_NAME, QVSHELL_VERSION));
        ASSERT_NE(QvShellBase, nullptr);
    }
    void TearDown() override {
        if (QvShellBase) CloseLibrary(&QvShellBase->qb_Library);
        QvShellBase = nullptr;
        SysrootFixture::TearDown();
    }
};

struct SharedArea {
    AppShared *a = static_cast<AppShared *>(std::calloc(1, sizeof(AppShared)));
    SharedArea() {
        std::memcpy(a->as_SpellLanguage, "none\0\0\0\0", 8);
        prf_PresetPrefs(a);
    }
    ~SharedArea() {
        prf_FreePrefs(a);
        std::free(a);
    }
};

TEST_F(ObprefsStore, SaveStoresTheMaskedKindsAndWritesTheFile) {
    SharedArea shared;
    auto ad = std::make_unique<struct CTAppData>();
    std::memset(ad.get(), 0, sizeof *ad);
    ad->ad_Prefs.dp_BoxPrefs = shared.a->as_Prefs.as_BoxPrefs;
    ad->ad_Prefs.dp_OvalPrefs = shared.a->as_Prefs.as_OvalPrefs;
    ad->ad_Prefs.dp_TBlkPrefs = shared.a->as_Prefs.as_TBlkPrefs;
    ad->ad_Prefs.dp_BoxPrefs.gp_Head.oh_LineWeight = 40;
    ad->ad_Prefs.dp_OvalPrefs.gp_Head.oh_LineWeight = 60;   // not in the mask
    std::strcpy(ad->ad_Prefs.dp_TBlkPrefs.tb_Text, "Caption");
    const struct GarPrefs ovalBefore = shared.a->as_Prefs.as_OvalPrefs;

    struct WinContext wc = {};
    EXPECT_EQ(obprf_StoreDefaults(&wc, ad.get(), OBPRF_MASK(OBK_BOX)), -1);   // no application
    struct ShellApp app = {};
    InitSemaphore(&app.sa_Lock);
    app.sa_Shared = shared.a;
    wc.wc_App = &app;
    ASSERT_EQ(obprf_StoreDefaults(&wc, ad.get(), OBPRF_MASK(OBK_BOX) | OBPRF_MASK(OBK_TEXTBLOCK)), 0);
    EXPECT_EQ(0, std::memcmp(&shared.a->as_Prefs.as_BoxPrefs, &ad->ad_Prefs.dp_BoxPrefs, sizeof(struct GarPrefs)));
    EXPECT_EQ(0, std::memcmp(&shared.a->as_Prefs.as_OvalPrefs, &ovalBefore, sizeof ovalBefore));
    EXPECT_STREQ(shared.a->as_Prefs.as_TBlkPrefs.tb_Text, "Caption");

    SharedArea back;
    ASSERT_EQ(prf_OpenPrefsFile(back.a, nullptr, reinterpret_cast<CONST_STRPTR>("ENV:Scribora.prefs"), 3), 0);
    const WORD weight = back.a->as_Prefs.as_BoxPrefs.gp_Head.oh_LineWeight, oval = back.a->as_Prefs.as_OvalPrefs.gp_Head.oh_LineWeight;
    EXPECT_EQ(weight, 40);
    EXPECT_EQ(oval, ovalBefore.gp_Head.oh_LineWeight);
    EXPECT_STREQ(back.a->as_Prefs.as_TBlkPrefs.tb_Text, "Caption");
}

} // namespace
