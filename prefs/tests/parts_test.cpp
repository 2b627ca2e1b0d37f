// Copying a document's parts into the application defaults, and saving them.
#include "prefs/tests/shell_fixture.h"
#include "prefs/tests/testutil.h"
#include "app/stddir.h"
#include "gui/strips.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>

namespace {

using namespace prf_test;
using Parts = ShellFixture;

// Checks how a document's preference parts are copied into the shared application preferences, how
// those are saved to both settings directories, and how standard directory names are resolved. Doc
// supplies a document whose settings differ from the presets, and Area holds one set of shared
// preferences. The copy tests preset two areas alike, copy a part into one, and have Differences
// name the records that no longer match.
struct StripButton *firstButton(const ButtonStripSet &set) {
    // Neither list is tested for being empty: the set must have a strip, and its first strip a
    // button.
    auto *strip = reinterpret_cast<ButtonStrip *>(reinterpret_cast<Node *>(set.pl_List.mlh_Head)->ln_Name);
    return reinterpret_cast<StripButton *>(reinterpret_cast<Node *>(strip->bs_Buttons.pl_List.mlh_Head)->ln_Name);
}

// a document whose copies all differ from the defaults
struct Doc {
    DocPrefsArea *d;
    Doc() : d(static_cast<DocPrefsArea *>(std::calloc(1, sizeof(DocPrefsArea)))) {
        // Fills every field with a byte pattern that a preset area should not hold. It also
        // overwrites the list headers, so the lists must be initialised afterwards and before
        // anything is added to them.
        std::memset(d, 0x5C, sizeof *d);
        PrefList *lists[] = {&d->dp_StylePrefs, &d->dp_IdxStylePrefs, &d->dp_TofCStylePrefs, &d->dp_OLStylePrefs,
                             &d->dp_FNStylePrefs, &d->dp_BibStylePrefs, &d->dp_TofIStylePrefs, &d->dp_MacroPrefs,
                             &d->dp_FontPrefs, &d->dp_RTFFontPrefs, &d->dp_ACList, &d->dp_ButtonStrips};
        for (PrefList *l : lists) prf_InitPrefList(l);
        prf_defStylePrefs(&d->dp_StylePrefs);
        auto *s = reinterpret_cast<NewStyle *>(reinterpret_cast<Node *>(d->dp_StylePrefs.pl_List.mlh_Head)->ln_Name);
        // Lists are compared by content, so one altered record in an otherwise default list is
        // enough to make it differ.
        std::strcpy(s->ns_Name, "Changed");
        UWORD f;
        // The default flags land in a throwaway variable; the document gets its own value, 2,
        // below.
        prf_defACPrefs(&f, &d->dp_ACList);
        std::strcpy(reinterpret_cast<Node *>(d->dp_ACList.pl_List.mlh_Head)->ln_Name, "nad");
        d->dp_ACFlags = 2;
        bst_DefaultStrips(&d->dp_ButtonStrips);
        firstButton(d->dp_ButtonStrips)->sb_Icon = 140;
    }
    ~Doc() {
        // Only these two lists and the strips were given nodes; the others are still empty. The
        // strips go through bst_FreeStrips because each holds a button list of its own.
        for (PrefList *l : {&d->dp_StylePrefs, &d->dp_ACList}) prf_FreePrefList(l);
        bst_FreeStrips(&d->dp_ButtonStrips);
        std::free(d);
    }
};

TEST_F(Parts, EachPartCopiesItsRecords) {
    struct Case {
        WORD part;
        const char *changed;
    } cases[] = {
        {PP_START, "as_StartPrefs "},
        {PP_DOC, "as_DocPrefs as_HyPrefs as_DocSavePrefs "},
        {PP_SECTPAGE, "as_PgePrefs as_SectPrefs "},
        {PP_HEADFOOT, "as_SectPrefs as_HFPrefs "},
        {PP_PAGENUM, "as_PgePrefs as_SectPrefs as_PNPrefs "},
        {PP_STYLES, "as_StylePrefs "},
        {PP_AUTOCORRECT, "as_ACFlags as_ACList "},
        {PP_STRIPS, "as_ButtonStrips "},
        {PP_TABLE, "as_TablePrefs "},
        {PP_FRAME, "as_StoryPrefs "},
        {PP_SHAPE, "as_ShapePrefs "},
        {PP_NONE5, ""}, {PP_NONE29, ""}, {PP_TOOLWINDOWS, ""}, {-1, ""}, {46, ""}, {1000, ""},
    };
    Doc doc;
    for (auto &c : cases) {
        SCOPED_TRACE(c.part);
        Area a, before;
        prf_PresetPrefs(a.a);
        // Both areas are preset anew for each case, so a change made by one part can't show up
        // under the next.
        prf_PresetPrefs(before.a);
        prf_CopyPrefsToShared(a.a, doc.d, c.part);
        // The expected text is the names of the changed records, each followed by a space and in
        // the order Differences reports them. It also fails when a part touches a record it
        // shouldn't. Part numbers without records, negative or too large, must change nothing.
        EXPECT_EQ(Differences(a.p(), before.p()), c.changed);
    }
}

TEST_F(Parts, DefaultStripsArePresetCopiedAndFreed) {
    Area a;
    prf_PresetPrefs(a.a);
    ButtonStripSet &strips = a.p().as_ButtonStrips;
    ASSERT_EQ(strips.pl_Count, 8);
    auto *first = reinterpret_cast<ButtonStrip *>(reinterpret_cast<Node *>(strips.pl_List.mlh_Head)->ln_Name);
    EXPECT_EQ(first->bs_Buttons.pl_Count, 21);
    EXPECT_STREQ(first->bs_Name, "Button Strip 1");
    EXPECT_EQ(firstButton(strips)->sb_Action.ua_Command, 1);   // New

    {
        // The block ends the document's life before the strips are looked at again. Had the copy
        // shared nodes with it, the checks after the block would read freed memory.
        Doc doc;
        prf_CopyPrefsToShared(a.a, doc.d, PP_STRIPS);
        EXPECT_EQ(bst_StripsEqual(&strips, &doc.d->dp_ButtonStrips), 1);
    }   // the document's strips are gone; the defaults hold their own copy
    EXPECT_EQ(strips.pl_Count, 8);
    // 140 is the icon that Doc put on its first button, so the copy really replaced the preset
    // strips.
    EXPECT_EQ(firstButton(strips)->sb_Icon, 140);

    // Freeing must also reset the count, leaving an empty list instead of one with stale numbers.
    prf_FreePrefs(a.a);
    EXPECT_EQ(strips.pl_Count, 0);
}

TEST_F(Parts, ScreenColoursComeFromTheScreenNotTheDocument) {
    Doc doc;
    Area a, before;
    prf_PresetPrefs(a.a);
    // The screen colours get 0x42 while the document is filled with 0x5C, so the result shows
    // which of the two was the source.
    std::memset(&a.p().as_ScreenColors, 0x42, sizeof a.p().as_ScreenColors);
    prf_PresetPrefs(before.a);
    // The comparison area needs the same screen colours, or as_ScreenColors would be reported as a
    // difference too.
    before.p().as_ScreenColors = a.p().as_ScreenColors;
    prf_CopyPrefsToShared(a.a, doc.d, PP_SCREENCOLORS);
    EXPECT_EQ(Differences(a.p(), before.p()), "as_SColPrefs ");
    EXPECT_EQ(std::memcmp(&a.p().as_SColPrefs, &a.p().as_ScreenColors, sizeof(SColPrefs)), 0);
    prf_CopyPrefsToShared(a.a, nullptr, PP_SCREENCOLORS);   // no document needed
}

TEST_F(Parts, ShutdownSaveWritesBothFiles) {
    struct ShellApp *app = CreateShellApp("prefs-test", "prefs-test", nullptr, nullptr);
    ASSERT_NE(app, nullptr);
    Area a;
    prf_PresetPrefs(a.a);
    // The one value altered after the preset; finding it in both files shows that the save wrote
    // this area's settings.
    a.p().as_HyPrefs.hy_Method = 1;
    app->sa_Shared = a.a;
    // No window and no document are passed, and the part is one that copies no records, yet both
    // files must be written.
    EXPECT_EQ(prf_SavePrefs(nullptr, app, nullptr, PP_TOOLWINDOWS), 0);
    for (const char *path : {"ENV:Scribora.prefs", "ENVARC:Scribora.prefs"}) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(prf_IsPrefsFile(path));
        // A fresh area for each file, so a value read from the first can't hide a failure of the
        // second.
        Area b;
        EXPECT_EQ(prf_OpenPrefsFile(b.a, nullptr, path, 3), 0);
        EXPECT_V(b.p().as_HyPrefs.hy_Method, 1);
    }
    // The shared record belongs to the test's area, so the application lets go of it before it is
    // deleted.
    app->sa_Shared = nullptr;
    DeleteShellApp(app);
}

TEST_F(Parts, StandardDirectories) {
    char buf[STDDIR_MAXLEN];
    struct Case {
        WORD index;
        const char *want;
    } cases[] = {{STDDIR_ENV, "ENV:"}, {STDDIR_ENVARC, "ENVARC:"}, {STDDIR_SYSFONTS, "FONTS:"},
                 {STDDIR_DOCS, "PROGDIR:SBDocs/"}, {STDDIR_FILES, "PROGDIR:SBFiles/"}, {14, ""}, {-1, ""}};
    // This loop has to run before RAM:SBFiles is created, because the files directory resolves to
    // PROGDIR: only until then. The indexes 14 and -1 give an empty string.
    for (auto &c : cases) EXPECT_STREQ(m_GetStdDir(buf, c.index), c.want) << c.index;

    // directory 2 is taken from RAM: once it exists there
    BPTR d = CreateDir("RAM:SBFiles");
    ASSERT_NE(d, 0u);
    // CreateDir returns a lock on the new directory, which has to be released; the directory
    // itself stays.
    UnLock(d);
    EXPECT_STREQ(m_GetStdDir(buf, STDDIR_FILES), "RAM:SBFiles/");

    char path[256];
    std::strcpy(path, "untouched");
    // A directory that doesn't exist gives 0 and leaves the caller's buffer as it was, which the
    // marker text proves.
    EXPECT_EQ(m_GetStdDirPath(STDDIR_DOCS, path, sizeof path), 0);   // no SBDocs in the program's directory
    EXPECT_STREQ(path, "untouched");
    ASSERT_NE(m_GetStdDirPath(STDDIR_FILES, path, sizeof path), 0);
    std::string p = path;
    EXPECT_EQ(p.back(), '/');
    EXPECT_NE(p.find("SBFiles"), std::string::npos);
    // The directory exists, but its path doesn't fit into 5 bytes, and that also gives 0.
    EXPECT_EQ(m_GetStdDirPath(STDDIR_FILES, path, 5), 0);
}

} // namespace
