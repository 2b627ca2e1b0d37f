// The function keys (the slot table, running a bound key, the keys a dialog offers) and the zoom keys.
#include "window_fixture.h"

#include "app/fkeys.h"
#include "app/menus.h"
#include "app/loc.h"
#include "prefs/records.h"
#include "plat/intuition.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FKeys : public win_test::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        loc_OpenCatalogs(shared_.get(), nullptr);
    }
    void TearDown() override {
        loc_CloseCatalogs(shared_.get());
        WindowFixture::TearDown();
    }
};

// A list of shell-style nodes whose payload is the record.
template <class Rec> struct Records {
    std::vector<Rec> recs;
    std::vector<struct Node> nodes;
    struct MinList list;
    explicit Records(size_t n) : recs(n), nodes(n) {
        NewList(reinterpret_cast<struct List *>(&list));
        for (size_t i = 0; i < n; i++) {
            nodes[i] = {};
            nodes[i].ln_Name = reinterpret_cast<char *>(&recs[i]);
            AddTail(reinterpret_cast<struct List *>(&list), &nodes[i]);
        }
    }
};

TEST_F(FKeys, TheTableMarksEntriesAndStylesAndSkipsSlotsOutsideTheKeys) {
    Records<UserMenuEntry> entries(5);
    const WORD slots[5] = {2, 23, -1, 80, 32000};
    for (int i = 0; i < 5; i++) entries.recs[i].ume_KeySlot = slots[i];
    Records<NewStyle> styles(2);
    styles.recs[0].ns_FKey = 23;
    styles.recs[1].ns_FKey = -7;
    std::vector<UBYTE> table(FKEY_TABLE_SIZE, 0xEE);   // exactly the table: a write past it is caught
    ctm_InitFKeyTable(ad_.get(), table.data(), &entries.list, &styles.list);
    for (int i = 0; i < FKEY_TABLE_SIZE; i++) EXPECT_EQ(table[i], i == 3 ? 1 : i == 24 ? 3 : 0) << i;
    ctm_InitFKeyTable(ad_.get(), table.data(), nullptr, nullptr);
    EXPECT_EQ(table[3], 0);
}

TEST_F(FKeys, APressedKeyRunsWhatItIsBoundToAndIsAlwaysConsumed) {
    Records<UserMenuEntry> entries(2);
    entries.recs[0].ume_KeySlot = 3;
    entries.recs[1].ume_KeySlot = ctm_FKeyOffset(4, 0x01);
    entries.recs[1].ume_Kind = UME_COMMAND;
    entries.recs[1].ume_Command = 19;   // Select All
    auto *menu = reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_MacroPrefs.pl_List);
    NewList(menu);
    for (struct Node &n : entries.nodes) {
        Remove(&n);
        AddTail(menu, &n);
    }
    ad_->ad_FKeyTable[ctm_FKeyOffset(4, 0x01) + 1] = 1;   // Shift F5
    ad_->ad_FKeyTable[ctm_FKeyOffset(0, 0) + 1] = 3;      // F1
    ad_->ad_PointerShape = 5;
    EXPECT_EQ(ctm_HandleFunctionKey(&wc_, ad_.get(), 4, 0x02), 1);
    ASSERT_EQ(Calls().Count("ctm_doMacro"), 1u);
    ASSERT_EQ(Queued(), 1);   // the entry of the key's slot queued its command
    EXPECT_EQ(reinterpret_cast<struct DeferredCmd *>(ad_->DeferredCmdQueue.lh_Head->ln_Name)->dc_Msg.cm_Command, 19u);
    EXPECT_EQ(ad_->ad_PointerShape, -1);
    // a style's key applies the style of its slot (styles/tests: the paragraph wears it), here without text
    EXPECT_EQ(ctm_HandleFunctionKey(&wc_, ad_.get(), 0, 0), 1);
    EXPECT_EQ(ctm_HandleFunctionKey(&wc_, ad_.get(), 9, 0x3B), 1);   // unbound
    EXPECT_EQ(Calls().Count("ctm_doMacro"), 1u);
    EXPECT_EQ(Queued(), 1);
}

TEST_F(FKeys, TheAvailableListOffersFreeKeysAndTheCurrentOne) {
    UBYTE table[FKEY_TABLE_SIZE] = {};
    table[23] = 1;   // Shift F3 (slot 22): the edited entry's own key
    table[5] = 1;    // F5: another entry's
    table[51] = 3;   // Alt Ctrl F1 (slot 50): a style's
    struct List list;
    UWORD idx[FKEY_TABLE_SIZE];
    WORD count = 0;
    const WORD pos = ctm_InitAvailFKeyList(&list, idx, table, 23, &count);
    std::vector<std::string> names;
    for (struct Node *n = list.lh_Head; n->ln_Succ; n = n->ln_Succ) names.push_back(n->ln_Name);
    ASSERT_EQ(count, 79);
    ASSERT_EQ(names.size(), 79u);
    EXPECT_EQ(names[0], "None");
    EXPECT_EQ(names[1], "F1");
    EXPECT_EQ(names[4], "F4");
    EXPECT_EQ(names[5], "F6");   // F5 is taken
    EXPECT_EQ(names[pos], "Shift F3");
    EXPECT_EQ(idx[pos], 23);
    // group order: none, Alt, Shift, Control, Alt+Shift, Alt+Control, ...
    EXPECT_EQ(names[1 + 9 + 10], "Shift F1");
    EXPECT_EQ(names[1 + 9 + 30], "Alt Shift F1");
    EXPECT_EQ(names[1 + 9 + 40], "Alt Ctrl F2");   // Alt Ctrl F1 is taken
    EXPECT_EQ(names.back(), "Alt Shift Ctrl F10");
    EXPECT_EQ(idx[count - 1], 80);
    FreeNodeList(&list);
    // the current key "None" is position 0
    EXPECT_EQ(ctm_InitAvailFKeyList(&list, idx, table, 0, nullptr), 0);
    FreeNodeList(&list);
}

TEST_F(FKeys, ZoomKeysStepUpAndDownAndStopAtTheEnds) {
    auto run = [](LONG z, char key, int steps) {
        std::vector<LONG> seen;
        for (int i = 0; i < steps; i++) seen.push_back(z = ctm_NextZoom(z, key));
        return seen;
    };
    EXPECT_EQ(run(20, '+', 5), (std::vector<LONG>{25, 30, 40, 80, 80}));
    EXPECT_EQ(run(80, '-', 8), (std::vector<LONG>{40, 30, 25, 20, 15, 10, 5, 5}));
    EXPECT_EQ(ctm_NextZoom(35, '+'), 45);
    EXPECT_EQ(ctm_NextZoom(50, '+'), 80);
    EXPECT_EQ(ctm_NextZoom(3, '-'), 5);
    EXPECT_EQ(ctm_NextZoom(55, '0'), 20);
    EXPECT_EQ(ctm_NextZoom(20, 'a'), -1);
}

TEST_F(FKeys, ControlKeysZoomThroughTheRelayout) {
    auto key = [&](UWORD code) {
        struct IntuiMessage im = {};
        im.Class = IDCMP_RAWKEY;
        im.Code = code;
        im.Qualifier = 0x08;
        return ctrl_key(&wc_, &im);
    };
    const UWORD kPadPlus = 0x5E, kPadMinus = 0x4A, kZero = 0x0A, kA = 0x20, kShift = 0x60;
    ad_->ad_Zoom = 20;
    EXPECT_EQ(key(kPadPlus), 1);
    EXPECT_TRUE(Debug().Contains("[Scribora] ctrl_key(): new zoomval 025"));
    ASSERT_EQ(Calls().Count("dw_Relayout"), 1u);
    EXPECT_EQ(LONG(Calls().Of("dw_Relayout")[0].args[1]), 2);
    EXPECT_EQ(ad_->ad_Zoom, 25);   // a window without text has no fonts to open: the relayout takes it
    Calls().Clear();
    ad_->ad_Zoom = 80;
    EXPECT_EQ(key(kPadPlus), 1);   // at the top: no relayout
    ad_->ad_Zoom = 5;
    EXPECT_EQ(key(kPadMinus), 1);
    ad_->ad_Zoom = 20;
    EXPECT_EQ(key(kZero), 1);
    EXPECT_EQ(Calls().Count("dw_Relayout"), 0u);
    EXPECT_EQ(key(kA), 0);
    EXPECT_EQ(key(kShift), 0);   // a qualifier maps to nothing
    EXPECT_EQ(Calls().Count("dw_Relayout"), 0u);
}

} // namespace
