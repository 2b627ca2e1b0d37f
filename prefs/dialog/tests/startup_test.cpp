// The start-up screen choice: the mode list's order and merging, what is stored, the Startup page and the
// stand-alone requester over the layer's display database.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "prefs/startup.h"

#include "plat/graphics.h"
#include "plat/intuition.h"

extern "C" struct Library *IntuitionBase;

using namespace pfd_test;

namespace {

const char kUse[] = "  press 2 3\n";   // Use: this document only

struct Mode {
    LONG id, depth;
    std::string name;
    bool operator==(const Mode &o) const { return id == o.id && depth == o.depth && name == o.name; }
};
std::ostream &operator<<(std::ostream &os, const Mode &m) { return os << m.name << "/" << m.id << "/" << m.depth; }

std::vector<Mode> modesOf(struct List *l) {
    std::vector<Mode> out;
    for (struct Node *n = l->lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        auto *e = reinterpret_cast<const struct DisplayModeEntry *>(n->ln_Name);
        out.push_back({e->dme_ModeID, e->dme_MaxDepth, e->dme_Name});
    }
    return out;
}

class Startup : public DialogFixture {
protected:
    // a palette Workbench of 16 colours, whose mode goes to 256
    void PrepareSysroot() override {
        DialogFixture::PrepareSysroot();
        ::setenv("SCRIBORA_WBMODE", "640x256x4", 1);
    }
    void SetUp() override {
        DialogFixture::SetUp();
        IntuitionBase = OpenLibrary(reinterpret_cast<CONST_STRPTR>("intuition.library"), 37);
        ASSERT_NE(IntuitionBase, nullptr);
        struct Screen *wb = LockPubScreen(nullptr);
        ASSERT_NE(wb, nullptr);
        wbDepth_ = LONG(GetBitMapAttr(wb->RastPort.BitMap, BMA_DEPTH));
        wbMax_ = stprf_ModeMaxDepth(GetVPModeID(&wb->ViewPort));
        UnlockPubScreen(nullptr, wb);
        NewList(&list_);
    }
    void TearDown() override {
        stprf_FreeModes(&list_);
        if (IntuitionBase) CloseLibrary(IntuitionBase);
        IntuitionBase = nullptr;
        DialogFixture::TearDown();
        ::unsetenv("SCRIBORA_WBMODE");
    }
    void Add(LONG id, LONG depth, const char *name) {
        struct Node *n = stprf_NewMode(id, depth, reinterpret_cast<CONST_STRPTR>(name));
        ASSERT_NE(n, nullptr);
        stprf_SortModes(&list_, n);
    }
    struct StartPrefs &Prefs() { return ad_->ad_Prefs.dp_StartPrefs; }
    // The rows of the built list (row of an id, -1 when absent).
    LONG RowOf(ULONG id) {
        struct List l;
        NewList(&l);
        stprf_BuildModeList(&l);
        LONG row = 0, found = -1;
        for (const Mode &m : modesOf(&l)) {
            if (ULONG(m.id) == id) found = row;
            row++;
        }
        stprf_FreeModes(&l);
        return found;
    }
    WORD RunPage(const std::string &steps) {
        Script("answer modal \"\"\n" + steps);
        return pfd_DoPrefs(&wc_, CMD_STARTUPPREFS, 0);
    }
    std::string Range(LONG max) { return "range 1.." + std::to_string(max); }

    struct List list_;
    LONG wbDepth_ = 0, wbMax_ = 0;
};

// Adding keeps names in byte order; a listed name takes the later id and depth in its place; "Same As
// Workbench" stays last whatever its name sorts to.
TEST_F(Startup, SortingAndMerging) {
    Add(STPRF_SAMEASWB_ID, -1, "Same As Workbench");
    Add(0x100, 8, "Super");
    Add(0x200, 4, "PAL:High Res");
    Add(0x300, 4, "Alpha");
    Add(0x400, 24, "PAL:High Res");   // the later one wins
    Add(0x500, 2, "alpha");           // byte order: lower case after upper case
    Add(0x600, 2, "Sa");
    const std::vector<Mode> want = {{0x300, 4, "Alpha"}, {0x400, 24, "PAL:High Res"}, {0x600, 2, "Sa"},
                                    {0x100, 8, "Super"}, {0x500, 2, "alpha"}, {-1, -1, "Same As Workbench"}};
    EXPECT_EQ(modesOf(&list_), want);
}

// The database walk: every Workbench mode of the layer once, sorted, "Same As Workbench" last; an old
// intuition gets the two fixed entries.
TEST_F(Startup, TheModeList) {
    ASSERT_TRUE(stprf_BuildModeList(&list_));
    std::vector<Mode> got = modesOf(&list_);
    size_t expected = 0;
    for (ULONG id = NextDisplayInfo(INVALID_ID); id != INVALID_ID; id = NextDisplayInfo(id)) expected++;
    ASSERT_EQ(got.size(), expected + 1);
    EXPECT_EQ(got.back(), (Mode{-1, -1, "Same As Workbench"}));
    for (size_t i = 0; i + 2 < got.size(); i++) EXPECT_LT(got[i].name, got[i + 1].name);
    for (const Mode &m : got)
        if (m.id != -1) {
            EXPECT_EQ(m.depth, stprf_ModeMaxDepth(ULONG(m.id))) << m;
        }
    stprf_FreeModes(&list_);

    struct Library *saved = IntuitionBase;
    IntuitionBase = nullptr;
    ASSERT_TRUE(stprf_BuildModeList(&list_));
    IntuitionBase = saved;
    const std::vector<Mode> old = {{0x8004, 4, "Interlaced"}, {0x8000, 4, "Non-Interlaced"}, {-1, -1, "Same As Workbench"}};
    EXPECT_EQ(modesOf(&list_), old);
}

// What is stored from the cycle, the slider and the selection.
TEST_F(Startup, Storing) {
    struct DisplayModeEntry sel = {0, 8, "x"}, same = {STPRF_SAMEASWB_ID, -1, "Same As Workbench"};
    const struct {
        LONG entry, level;
        const struct DisplayModeEntry *selected;
        LONG id;   // of sel
        ULONG flagsBefore, idBefore;
        WORD type, depth;
        ULONG flags, modeId;
    } cases[] = {
        {2, 5, nullptr, 0, 0x3, 0x1234, STPRF_ASK, 5, 0x3, 0x1234},       // nothing selected: mode kept
        {0, -1, nullptr, 0, 0, 0, STPRF_WORKBENCH, 2, 0, 0},              // the level unreadable
        {1, 4, &sel, 0x8004, 0x2, 0, STPRF_NEWSCREEN, 4, 0x9, 0x8004},    // laced, default monitor
        {1, 4, &sel, 0x8000, 0x3, 0, STPRF_NEWSCREEN, 4, 0x8, 0x8000},    // not laced: bits 0, 1 go
        {1, 4, &sel, 0x11004, 0, 0, STPRF_NEWSCREEN, 4, 0x9, 0x11004},    // NTSC laced
        {1, 4, &sel, 0x29004, 0, 0, STPRF_NEWSCREEN, 4, 0x9, 0x29004},    // PAL monitor bits 0x21000
        {1, 4, &sel, 0x39024, 0, 0, STPRF_NEWSCREEN, 4, 0x8, 0x39024},    // another monitor
        {1, 4, &sel, 0x50011001, 0, 0, STPRF_NEWSCREEN, 4, 0x8, 0x50011001},
        {1, 3, &same, 0, 0x1, 0x8004, STPRF_NEWSCREEN, 3, 0xB, 0x8004},   // same as Workbench keeps the id
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        sel.dme_ModeID = c.id;
        struct StartPrefs p = {7, 7, c.flagsBefore, c.idBefore};
        stprf_StoreChoice(&p, c.entry, c.level, c.selected);
        EXPECT_EQ(p.st_ScreenType, c.type);
        EXPECT_EQ(p.st_Depth, c.depth);
        EXPECT_EQ(p.st_ModeFlags, c.flags);
        EXPECT_EQ(p.st_ModeID, c.modeId);
    }
}

// A stored mode that is gone: no selection, the Workbench mode's maximum; nothing about the mode is stored.
TEST_F(Startup, AStoredModeThatIsGone) {
    Prefs() = {STPRF_NEWSCREEN, 3, 0x1, 0x12345};
    Debug().Clear();
    EXPECT_EQ(RunPage("  dump\n  expect 4 value -1\n  slide 5 2\n  " + std::string(kUse)), 3);
    EXPECT_NE(DumpOf(5).find(Range(wbMax_)), std::string::npos) << DumpOf(5);
    EXPECT_EQ(Prefs().st_ScreenType, STPRF_NEWSCREEN);
    EXPECT_EQ(Prefs().st_Depth, 2);
    EXPECT_EQ(Prefs().st_ModeFlags, 0x1u);
    EXPECT_EQ(Prefs().st_ModeID, 0x12345u);
}

// The stored mode is selected; "Ask at Startup." is the third entry; choosing a mode sets its depth range and
// the colours.
TEST_F(Startup, ThePageSelectsAndStores) {
    const LONG laced = RowOf(HIRESLACE_KEY);
    ASSERT_GE(laced, 0);
    Prefs() = {STPRF_ASK, 3, 0, HIRESLACE_KEY};
    Debug().Clear();
    EXPECT_EQ(RunPage("  expect 3 value 2\n  expect 4 value " + std::to_string(laced) +
                      "\n  expect 4 disabled\n  expect 6 text \"8\"\n  choose 3 1\n  expect 4 enabled\n"
                      "  slide 5 1\n  expect 6 text \"2\"\n" + std::string(kUse)),
              3);
    EXPECT_EQ(Prefs().st_ScreenType, STPRF_NEWSCREEN);
    EXPECT_EQ(Prefs().st_Depth, 1);
    EXPECT_EQ(Prefs().st_ModeFlags, ULONG(STPRF_MODEID | STPRF_INTERLACE));
    EXPECT_EQ(Prefs().st_ModeID, ULONG(HIRESLACE_KEY));
    EXPECT_EQ(Calls().Count("stprf_InitPage"), 0u);
}

// "Use Workbench": the ghosted slider shows the Workbench depth, and leaving stores it.
TEST_F(Startup, UseWorkbenchShowsItsDepth) {
    Prefs() = {STPRF_NEWSCREEN, 1, 0, 0};
    Debug().Clear();
    EXPECT_EQ(RunPage("  choose 3 0\n  expect 5 disabled\n  expect 5 value " + std::to_string(wbDepth_) +
                      "\n  dump\n" + std::string(kUse)),
              3);
    EXPECT_NE(DumpOf(5).find(Range(wbMax_)), std::string::npos) << DumpOf(5);
    EXPECT_EQ(Prefs().st_ScreenType, STPRF_WORKBENCH);
    EXPECT_EQ(Prefs().st_Depth, wbDepth_);
    EXPECT_TRUE(Debug().Contains("[REQ] stprf_Free"));
}

// The stand-alone requester: two screen types, OK stores the choice, Cancel answers -1 and stores nothing.
TEST_F(Startup, TheStandAloneRequester) {
    struct StartPrefs p = {STPRF_NEWSCREEN, 3, STPRF_MODEID, HIRES_KEY};
    const LONG last = RowOf(ULONG(STPRF_SAMEASWB_ID));
    ASSERT_EQ(wbDepth_, 4);
    ASSERT_EQ(wbMax_, 8);
    Debug().Clear();
    Script("answer standalone \"Scribora 7.0\"\n  dump\n  click 4 " + std::to_string(last) + "\n  slide 5 2\n  press ok\n");
    EXPECT_EQ(stprf_ScreenModeRequester(nullptr, nullptr, &p), 0);
    EXPECT_NE(DumpOf(3).find("labels \"Use Workbench\" \"Open New Screen\" sel 1"), std::string::npos) << DumpOf(3);
    EXPECT_EQ(p.st_ScreenType, STPRF_NEWSCREEN);
    EXPECT_EQ(p.st_Depth, 2);
    EXPECT_EQ(p.st_ModeFlags, ULONG(STPRF_MODEID | STPRF_SAMEASWB));
    EXPECT_EQ(p.st_ModeID, ULONG(HIRES_KEY));
    EXPECT_TRUE(Debug().Contains("[SB Prefs] stscr_Cleanup()"));

    const struct StartPrefs before = p;
    Debug().Clear();
    Script("answer standalone \"\"\n  choose 3 0\n  press cancel\n");
    EXPECT_EQ(stprf_ScreenModeRequester(nullptr, nullptr, &p), -1);
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    EXPECT_TRUE(Debug().Contains("[SB Prefs] stscr_Cleanup()"));
}

// Without memory for its state the page stays empty and the dialog still runs.
APTR noState(struct WinContext *, IPTR) { return nullptr; }
TEST_F(Startup, WithoutMemoryThePageIsEmpty) {
    pfd_SetAllocSeam(noState);
    const struct StartPrefs before = Prefs();
    EXPECT_EQ(RunPage(kUse), 3);
    EXPECT_EQ(std::memcmp(&Prefs(), &before, sizeof before), 0);
}

} // namespace
