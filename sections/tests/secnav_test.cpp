// Going to, showing, regenerating and deleting sections.
#include "sect_fixture.h"

#include "gui/msgreq.h"

#include "plat/reqscript.h"
#include "plat/stubs/qvshell.h"

#include <string>
#include <vector>

namespace {

class SectionNav : public sect_test::SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        ASSERT_NE(sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr), nullptr);
    }
    // "type.number" of every section in list order, the current one marked with *
    std::string Order() {
        std::string s;
        for (WORD i = 0;; ++i) {
            struct Section *sec = sect_Find(ad_, -1, -1, i, nullptr, nullptr);
            if (!sec) break;
            if (i) s += " ";
            s += std::to_string(sec->sec_Type) + "." + std::to_string(sec->sec_Number) + (sec == ad_->ad_CurSection ? "*" : "");
        }
        return s;
    }
    LONG GoTo(WORD type, WORD position = -1, WORD mode = 0) {
        return sect_GoTo(&wc_, ad_, type, mode, 1, nullptr, position);
    }
    static void Answer(ULONG kind, LONG button) {
        struct rt_ReqAnswer a = {};
        a.ra_Kind = kind;
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
};

// A new main section goes before the current main section, after it (2) or to the end (3, or with a current
// section that is not main text); the main sections after it move up, their objects with them.
TEST_F(SectionNav, NewMainSectionsAreNumberedByTheirPlace) {
    const struct {
        const char *what;
        WORD current;   // the main section current first, -1 the title page
        WORD position;
        const char *order;
        IPTR shiftedFrom;   // -1 no shift
    } cases[] = {
        {"before main 1", 1, -1, "1.0 5.0 5.1* 5.2 5.3", 1},
        {"before main 0", 0, 0, "1.0 5.0* 5.1 5.2 5.3", 0},
        {"after main 1", 1, SECTPOS_AFTER, "1.0 5.0 5.1 5.2* 5.3", 2},
        {"after the last", 2, SECTPOS_AFTER, "1.0 5.0 5.1 5.2 5.3*", 3},
        {"at the end", 0, SECTPOS_END, "1.0 5.0 5.1 5.2 5.3*", IPTR(-1)},
        {"from the title page", -1, -1, "1.0 5.0 5.1 5.2 5.3*", IPTR(-1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sect_Delete(ad_, SECTDEL_RESET, nullptr);
        sect_Select(ad_, SECT_MAIN, 0, nullptr, -1);
        ASSERT_EQ(GoTo(SECT_TITLE), 1);
        ASSERT_EQ(GoTo(SECT_MAIN, SECTPOS_END), 1);
        ASSERT_EQ(GoTo(SECT_MAIN, SECTPOS_END), 1);
        struct Section *before[3];
        for (WORD n = 0; n < 3; ++n) before[n] = sect_Find(ad_, SECT_MAIN, n, -1, nullptr, nullptr);
        if (c.current >= 0) sect_Select(ad_, SECT_MAIN, c.current, nullptr, -1);
        else sect_Select(ad_, SECT_TITLE, 0, nullptr, -1);
        Calls().Clear();
        ASSERT_EQ(GoTo(SECT_MAIN, c.position), 1);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(ad_->ad_TextSectionCount, 4);
        auto shifts = Calls().Of("gob_app_ShiftPageViews");
        if (c.shiftedFrom == IPTR(-1)) {
            EXPECT_EQ(shifts.size(), 0u);
        } else {
            ASSERT_EQ(shifts.size(), 1u);
            EXPECT_EQ(shifts[0].args[1], IPTR(SECT_MAIN));
            EXPECT_EQ(shifts[0].args[2], c.shiftedFrom);
            // the sections that moved up are the same ones, renumbered
            for (WORD n = 0; n < 3; ++n)
                EXPECT_EQ(before[n]->sec_Number, n >= WORD(c.shiftedFrom) ? n + 1 : n) << n;
        }
        EXPECT_EQ(ad_->ad_Print.pr_First, -1);
        EXPECT_EQ(ad_->ad_CurSectionIndex, WORD(Order().find('*') / 4));
    }
}

// A generated section is made at its place and built; asked for again it is rebuilt, and a failing generator
// puts the old body back exactly and says so.
TEST_F(SectionNav, GeneratedSectionsAreBuiltAndAFailurePutsTheOldTextBack) {
    EXPECT_EQ(sect_GoToGenerated(&wc_, ad_, 150), 1);   // Table of Contents
    EXPECT_EQ(Order(), "3.0* 5.0");
    struct Section *toc = ad_->ad_CurSection;
    EXPECT_EQ(Texts(toc->sec_main), "[]");   // no headings: one empty paragraph
    AddText(toc->sec_main, "edited");
    ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = 4;   // a title, whose style the document's empty list lacks
    Answer(RQK_MESSAGE, 0);
    const std::string before = Texts(toc->sec_main);
    EXPECT_EQ(sect_GoToGenerated(&wc_, ad_, 150), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);   // "Can't update section."
    EXPECT_EQ(Texts(toc->sec_main), before);
    EXPECT_EQ(Order(), "3.0* 5.0");
    EXPECT_EQ(Check(), 0);

    // show mode 0 leaves it as stored, 1 and 2 rebuild; a written section is never rebuilt
    ad_->ad_Prefs.dp_TOCPrefs.tc_Flags = 1;
    for (WORD mode : {0, 1, 2}) {
        AddText(toc->sec_main, "edited");
        const std::string stored = Texts(toc->sec_main);
        EXPECT_EQ(sect_Show(&wc_, nullptr, SECT_TOC, 0, -1, 0, mode, 1), 1);
        EXPECT_EQ(Texts(toc->sec_main), mode ? std::string("[]") : stored) << mode;
    }
    struct te *body = sect_Find(ad_, SECT_MAIN, 0, -1, nullptr, nullptr)->sec_main;
    AddText(body, "written");
    const std::string written = Texts(body);
    EXPECT_EQ(sect_Show(&wc_, nullptr, SECT_MAIN, 0, -1, 0, 2, 1), 1);
    EXPECT_EQ(Texts(body), written);
    EXPECT_EQ(sect_Regenerate(&wc_, ad_, 1), 1);   // nothing to rebuild: nothing changes
    EXPECT_EQ(Texts(body), written);
    // a section that is not there is said so, the current one stays
    Answer(RQK_MESSAGE, 0);
    EXPECT_EQ(sect_Show(&wc_, nullptr, SECT_INDEX, 0, -1, 0, 0, 1), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(ad_->ad_CurSection->sec_Type, SECT_MAIN);
}

// The delete chooser leaves the only main section out, so its rows from there on stand for the next section;
// the current section's neighbour is shown first.
TEST_F(SectionNav, DeletingThroughTheChooserAndByIndex) {
    ASSERT_EQ(GoTo(SECT_TITLE), 1);
    ASSERT_EQ(sect_GoToGenerated(&wc_, ad_, 150), 1);
    ASSERT_EQ(sect_GoToGenerated(&wc_, ad_, 153), 1);
    EXPECT_EQ(Order(), "1.0 3.0 5.0 7.0*");
    ASSERT_TRUE(rt_ReqScriptLoad("answer list \"\"\n  row 2\nend\n"));   // the third row: Bibliography
    Answer(RQK_EASY, 0);      // OK
    Calls().Clear();
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, -1, 0), 1);
    EXPECT_EQ(Order(), "1.0 3.0 5.0*");   // the one before it shown
    EXPECT_EQ(Calls().Count("gob_app_DeletePageViews"), 1u);

    // Cancel in the chooser or the question deletes nothing; only the question's says so
    ASSERT_TRUE(rt_ReqScriptLoad("answer list \"\"\n  cancel\nend\n"));
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, -1, 0), 0);
    Answer(RQK_EASY, 1);   // Cancel
    Answer(RQK_EASY, 0);   // "Section was not deleted."
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, 0, 0), 0);
    EXPECT_EQ(rt_ReqScriptPending(), 0u);
    EXPECT_EQ(Order(), "1.0 3.0 5.0*");

    // indexes from a macro: past the end, far past it and below -1 find nothing; the only main never goes
    for (LONG bad : {2L, 3L, 32767L, -2L}) {
        EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, bad, 1), 0) << bad;
        EXPECT_EQ(Order(), "1.0 3.0 5.0*") << bad;
    }
    // the first section of the list, current: the one at index 1 is shown
    sect_Select(ad_, SECT_TITLE, 0, nullptr, -1);
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, 0, 1), 1);
    EXPECT_EQ(Order(), "3.0* 5.0");
}

TEST_F(SectionNav, DeletingAMainSectionRenumbersTheOnesAfterIt) {
    for (int i = 0; i < 3; ++i) ASSERT_EQ(GoTo(SECT_MAIN, SECTPOS_END), 1);
    EXPECT_EQ(Order(), "5.0 5.1 5.2 5.3*");
    Calls().Clear();
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, 1, 1), 1);   // not the current one
    EXPECT_EQ(Order(), "5.0 5.1 5.2*");
    auto shifts = Calls().Of("gob_app_ShiftPageViews");
    ASSERT_EQ(shifts.size(), 1u);
    EXPECT_EQ(shifts[0].args[2], 2u);
    EXPECT_EQ(ad_->ad_CurSectionIndex, 2);
    // the current main section 0: the one after it is shown, and becomes main 0
    sect_Select(ad_, SECT_MAIN, 0, nullptr, -1);
    EXPECT_EQ(sect_DeleteCmd(&wc_, ad_, 0, 1), 1);
    EXPECT_EQ(Order(), "5.0* 5.1");
    EXPECT_EQ(ad_->ad_TextSectionCount, 2);
}

} // namespace
