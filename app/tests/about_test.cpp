// The About box: the About page's lines by the locales open, the language names, bounded lines, tables built
// once, and the dialog itself on the requester engine (OK only).
#include "app/about.h"
#include "app/loc.h"
#include "app/shared.h"
#include "gui/tabpages.h"
#include "prefs/tests/shell_fixture.h"

#include "plat/locale.h"
#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>

namespace {

std::string line(CONST_STRPTR const *table, int i) { return reinterpret_cast<const char *>(table[1 + i]); }

class About : public ShellFixture {
protected:
    struct AppShared shared;
    struct ShellApp app;
    struct WinContext window;
    struct Locale english, deutsch;
    struct TabPage page;
    struct Locale *opened = nullptr;

    void SetUp() override {
        ShellFixture::SetUp();
        std::memset(&shared, 0, sizeof shared);
        std::memset(&app, 0, sizeof app);
        std::memset(&window, 0, sizeof window);
        std::memset(&english, 0, sizeof english);
        std::memset(&deutsch, 0, sizeof deutsch);
        english.loc_LocaleName = const_cast<STRPTR>("english");
        english.loc_LanguageName = const_cast<STRPTR>("english.language");
        deutsch.loc_LocaleName = const_cast<STRPTR>("deutsch");
        deutsch.loc_LanguageName = const_cast<STRPTR>("deutsch.language");
        app.sa_Shared = &shared;
        app.sa_AppStrings2 = ShellTexts;   // as the program gives it to the shell
        window.wc_App = &app;
        InitMemPool(&window.wc_GUI.gui_Pool);
        loc_OpenCatalogs(&shared, nullptr);   // fills the tables (the built-in texts without catalogs)
        opened = shared.as_Locale;
        shared.as_Locale = nullptr;
        ab_ForgetTables();
    }
    void TearDown() override {
        ab_ForgetTables();
        shared.as_Locale = opened;
        shared.as_DateLocale = nullptr;
        loc_CloseCatalogs(&shared);
        FreeMemPool(&window.wc_GUI.gui_Pool);
        ShellFixture::TearDown();
    }
    WORD aboutLines(CONST_STRPTR const **table) {
        std::memset(&page, 0, sizeof page);
        page.tp_Owner = &window;
        EXPECT_EQ(ab_PageAbout(&page), 1u);
        WORD n = 0;
        *table = ab_PageTable(AB_PAGE_ABOUT, &n);
        EXPECT_EQ(page.tp_Count, 3);
        EXPECT_EQ(page.tp_First, 1);
        EXPECT_EQ(page.tp_Main, 2);
        EXPECT_EQ(page.tp_Template[1].te_W2, UWORD(n));
        return n;
    }
};

TEST_F(About, AboutPageLinesByTheLocalesOpen) {
    struct Case {
        const char *name;
        struct Locale *gui, *date;
        WORD lines;
        const char *last;
    };
    struct Locale english2 = english;   // another record of the same locale, as each OpenLocale(NULL) makes
    const Case cases[] = {
        {"none", nullptr, nullptr, 8, " "},
        {"date only", nullptr, &deutsch, 9, "Document Language : Deutsch"},
        {"interface only", &english, nullptr, 9, "GUI Language : English"},
        {"one for both", &english, &english2, 9, "GUI Language : English"},
        {"two", &english, &deutsch, 10, "GUI Language : English"},
    };
    for (const Case &c : cases) {
        ab_ForgetTables();
        shared.as_Locale = c.gui;
        shared.as_DateLocale = c.date;
        CONST_STRPTR const *t = nullptr;
        ASSERT_EQ(aboutLines(&t), c.lines) << c.name;
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(t[0])), "T");
        EXPECT_EQ(line(t, 0), "Scribora 7.0 - Created Apr  2 2022.") << c.name;
        EXPECT_EQ(line(t, 2), "Copyright (c) 2022 the Scribora developers.") << c.name;
        EXPECT_EQ(line(t, c.lines - 1), c.last) << c.name;
        EXPECT_EQ(t[1 + c.lines], nullptr) << c.name;
        if (c.lines == 10) {
            EXPECT_EQ(line(t, 8), "Document Language : Deutsch");
        }
    }
}

TEST_F(About, LanguageNamesAndBounds) {
    char text[64] = "GUI Language : ";
    ab_AppendBaseName(reinterpret_cast<STRPTR>(text), sizeof text, &english);
    EXPECT_STREQ(text, "GUI Language : English");
    std::strcpy(text, "");
    ab_AppendBaseName(reinterpret_cast<STRPTR>(text), sizeof text, &deutsch);
    EXPECT_STREQ(text, "Deutsch");
    // a name longer than the buffer is cut, never written past its end
    std::string longName(200, 'x');
    struct Locale wide = english;
    wide.loc_LanguageName = reinterpret_cast<STRPTR>(longName.data());
    char small[16] = "GUI : ";
    ab_AppendBaseName(reinterpret_cast<STRPTR>(small), sizeof small, &wide);
    EXPECT_EQ(std::strlen(small), 15u);
    EXPECT_STREQ(small, "GUI : Xxxxxxxxx");
    // a 200-character language name: the About line is cut to the 72-byte work buffer
    shared.as_Locale = &wide;
    CONST_STRPTR const *t = nullptr;
    const WORD n = aboutLines(&t);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(line(t, 8).size(), 71u);
    EXPECT_EQ(line(t, 8).rfind("GUI Language : X", 0), 0u);
}

TEST_F(About, TablesAreBuiltOnce) {
    shared.as_Locale = &english;
    CONST_STRPTR const *first = nullptr;
    aboutLines(&first);
    const std::string before = line(first, 8);
    CONST_STRPTR kept = first[1];
    shared.as_Locale = &deutsch;   // a second opening does not build again
    CONST_STRPTR const *second = nullptr;
    aboutLines(&second);
    EXPECT_EQ(second, first);
    EXPECT_EQ(second[1], kept);
    EXPECT_EQ(line(second, 8), before);

    struct Check {
        ULONG (*page)(struct TabPage *);
        WORD which, lines;
        const char *first, *last;
    };
    const Check pages[] = {
        {ab_PageSupport, AB_PAGE_SUPPORT, 7, "For all support issues visit -:", "support@scribora.example.org"},
        {ab_PageSpeller, AB_PAGE_SPELLER, 1, "Support for this language is unavailable.", nullptr},
        {ab_PageHyphenation, AB_PAGE_HYPHENATION, 1, "Support for this language is unavailable.", nullptr},
        {ab_PageProgrammers, AB_PAGE_PROGRAMMERS, 10, "Text engine and page layout:", "The Scribora translators"},
        {ab_PageOpenSource, AB_PAGE_LICENSING, 10, "Scribora uses the following OpenSource packages:", " "},
    };
    for (const Check &c : pages) {
        std::memset(&page, 0, sizeof page);
        page.tp_Owner = &window;
        EXPECT_EQ(c.page(&page), 1u);
        WORD n = 0;
        CONST_STRPTR const *t = ab_PageTable(c.which, &n);
        ASSERT_NE(t, nullptr) << c.which;
        EXPECT_EQ(n, c.lines) << c.which;
        EXPECT_EQ(line(t, 0), c.first) << c.which;
        if (c.last) {
            EXPECT_EQ(line(t, n - 1), c.last) << c.which;
        }
    }
    CONST_STRPTR const *lic = ab_PageTable(AB_PAGE_LICENSING, nullptr);
    EXPECT_EQ(line(lic, 6).rfind("Hunspell", 0), 0u);
}

// The dialog: six tabs in rows of three, OK only, its pages' lines in the text page.
TEST_F(About, TheDialogShowsOkOnly) {
    shared.as_Locale = &english;
    Debug().Clear();
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"About\"\n  dump\n  esc\n"));
    EXPECT_EQ(ab_ShowAbout(&window), 0xFFFF);
    ASSERT_TRUE(rt_ReqScriptLoad("answer modal \"About\"\n  press ok\n"));
    EXPECT_EQ(ab_ShowAbout(&window), 0);
    bool row = false, text = false;
    for (const std::string &l : Debug().Lines()) {
        if (l.rfind("  2 row", 0) == 0) {
            EXPECT_EQ(l.substr(l.find("buttons")), "buttons \"OK\"");
            row = true;
        }
        if (l.find("display") != std::string::npos && l.find("Scribora 7.0 - Created") != std::string::npos) text = true;
    }
    EXPECT_TRUE(row);
    EXPECT_TRUE(text);
}

} // namespace
