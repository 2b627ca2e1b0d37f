// The section list's order, numbering and pages: sorted creation, the key walk, main sections placed next to
// the current one, an existing section asked for again, deleting all but main section 0, page numbers and
// ranges.
#include "sect_fixture.h"

#include "prefs/records.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <string>
#include <vector>

namespace {

class SectionOrder : public sect_test::SectionFixture {
protected:
    void SetUp() override {
        SectionFixture::SetUp();
        for (struct SectionPrefs &sp : ad_->ad_Prefs.dp_SectPrefs.sp_Sect) sp.se_FirstPage = 1;
    }
    struct Section *Make(WORD type, WORD number = 0) { return sect_Create(&wc_, type, number, nullptr, nullptr); }
    // "type.number" of every section in list order
    std::vector<std::string> Order() {
        std::vector<std::string> v;
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *s = sect_Find(ad_, -1, -1, WORD(v.size()), nullptr, nullptr);
            v.push_back(std::to_string(s->sec_Type) + "." + std::to_string(s->sec_Number));
        }
        return v;
    }
    // a body whose last line lies at y, on pages of height h (no line at all for y < 0)
    static void Body(struct Section *sec, LONG y, LONG h) {
        struct te *te = sec->sec_main;
        te->te_PageHeight = h;
        tei_FreeLineList(te, &te->te_Lines);
        if (y < 0) return;
        auto *l = static_cast<struct TextLine *>(AllocPoolArray(te_Pool(te), sizeof(struct TextLine), 1));
        l->tlYOff = y;
        AddTail(reinterpret_cast<struct List *>(&te->te_Lines), reinterpret_cast<struct Node *>(l));
    }
};

TEST_F(SectionOrder, SectionsMadeInAnyOrderStandByTypeThenNumberAndTheCurrentPlaceFollows) {
    const struct {
        WORD type, number;
        WORD place;   // the place it is made at
    } made[] = {{SECT_INDEX, 0, 0}, {SECT_MAIN, 0, 0}, {SECT_TITLE, 0, 0}, {SECT_MAIN, 1, 2}, {SECT_TOC, 0, 1},
                {SECT_PREFACE, 0, 1}, {SECT_OUTLINE, 0, 0}};
    for (const auto &m : made) {
        struct Section *s = Make(m.type, m.number);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(ad_->ad_CurSection, s);
        EXPECT_EQ(ad_->ad_CurSectionIndex, m.place) << m.type << "." << m.number;
    }
    EXPECT_EQ(Order(), (std::vector<std::string>{"0.0", "1.0", "2.0", "3.0", "5.0", "5.1", "8.0"}));
    EXPECT_EQ(ad_->ad_SectionCount, 7);
    EXPECT_EQ(ad_->ad_TextSectionCount, 2);
    EXPECT_EQ(std::string(sect_Find(ad_, -1, -1, 2, nullptr, nullptr)->sec_Name), "Preface");

    // the key walk stops at the first section sorting after the key; wildcards walk on
    struct Node *stop = nullptr;
    WORD at = -1;
    EXPECT_EQ(sect_Find(ad_, SECT_MAIN, 7, -1, &stop, &at), nullptr);
    EXPECT_EQ(at, 6);
    EXPECT_EQ(stop, &sect_Find(ad_, SECT_INDEX, 0, -1, nullptr, nullptr)->sec_Node);
    EXPECT_EQ(sect_Find(ad_, SECT_TOI, 0, -1, &stop, &at), nullptr);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(sect_Find(ad_, SECT_INDEX, -1, -1, nullptr, &at)->sec_Type, SECT_INDEX);
    EXPECT_EQ(at, 6);
    EXPECT_EQ(sect_Find(ad_, -1, -1, 7, &stop, &at), nullptr);   // past the end: the tail
    EXPECT_EQ(stop->ln_Succ, nullptr);
    EXPECT_EQ(sect_Select(ad_, -1, -1, nullptr, 5)->sec_Number, 1);
    EXPECT_EQ(ad_->ad_CurSectionIndex, 5);
}

// Asking again for a section that exists renews its settings and name and keeps what its texts hold; a text
// edit of it without a paragraph gets an empty one.
TEST_F(SectionOrder, ASectionAskedForAgainKeepsItsTexts) {
    struct Section *title = Make(SECT_TITLE);
    ASSERT_NE(title, nullptr);
    for (struct te *te : {title->sec_main, title->sec_rmast, title->sec_lmast}) {
        EXPECT_EQ(Texts(te), "[]");   // new: one empty paragraph each
        AddText(te, "kept");
    }
    tei_FreeParaList(title->sec_lmast, reinterpret_cast<struct List *>(&title->sec_lmast->te_Paras));
    title->sec_Prefs.se_Columns = 4;
    ASSERT_EQ(sect_Create(&wc_, SECT_TITLE, 0, nullptr, reinterpret_cast<CONST_STRPTR>("Cover")), title);
    EXPECT_EQ(Texts(title->sec_main), "[][kept]");
    EXPECT_EQ(Texts(title->sec_rmast), "[][kept]");
    EXPECT_EQ(Texts(title->sec_lmast), "[]");
    EXPECT_EQ(title->sec_Prefs.se_Columns, 1);   // the document's defaults again
    EXPECT_EQ(std::string(title->sec_Name), "Cover");
    EXPECT_EQ(ad_->ad_SectionCount, 1);

    // with settings (as a document's reader gives them) a new section's texts stay empty for the reader
    struct SectionPrefs preset = ad_->ad_Prefs.dp_SectPrefs.sp_Sect[SECT_MAIN];
    struct Section *main0 = sect_Create(&wc_, SECT_MAIN, 0, &preset, nullptr);
    ASSERT_NE(main0, nullptr);
    EXPECT_EQ(Texts(main0->sec_main), "");
}

TEST_F(SectionOrder, AResetDeletesAllButMainZeroWithTheirObjects) {
    for (WORD t : {SECT_TITLE, SECT_MAIN, SECT_INDEX}) ASSERT_NE(Make(t), nullptr);
    ASSERT_NE(Make(SECT_MAIN, 1), nullptr);
    Calls().Clear();
    sect_Delete(ad_, SECTDEL_RESET, nullptr);
    EXPECT_EQ(Order(), (std::vector<std::string>{"5.0"}));
    EXPECT_EQ(ad_->ad_SectionCount, 1);
    EXPECT_EQ(ad_->ad_TextSectionCount, 1);
    EXPECT_EQ(ad_->ad_CurSection, nullptr);   // the caller makes main section 0 current
    auto views = Calls().Of("gob_app_DeletePageViews");
    ASSERT_EQ(views.size(), 3u);
    EXPECT_EQ(views[0].args[1], IPTR(SECT_TITLE));
    EXPECT_EQ(views[1].args[1], IPTR(SECT_MAIN));
    EXPECT_EQ(views[1].args[2], 1u);
}

// Pages through the document: main section 0 restarts at the document's first page; a section's page count
// is the page its body's last line lies on.
TEST_F(SectionOrder, PagesAreNumberedThroughTheDocument) {
    struct PgePrefs &pg = ad_->ad_Prefs.dp_PgePrefs;
    pg.pg_FirstPage = 5;
    struct Section *title = Make(SECT_TITLE), *toc = Make(SECT_TOC), *m0 = Make(SECT_MAIN, 0), *m1 = Make(SECT_MAIN, 1);
    ASSERT_TRUE(title && toc && m0 && m1);
    Body(title, 0, 1000);          // on the first page
    Body(toc, 1000, 1000);         // exactly one page down: two pages
    Body(m0, 2999, 1000);          // three
    Body(m1, 3500, 1000);          // four
    sect_NumberPages(ad_);
    const WORD firsts[] = {1, 2, 5, 8};
    const struct Section *secs[] = {title, toc, m0, m1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(secs[i]->sec_Prefs.se_FirstPage, firsts[i]) << i;
        EXPECT_EQ(secs[i]->sec_main->te_FirstPage, firsts[i]) << i;
        EXPECT_EQ(secs[i]->sec_lmast->te_FirstPage, firsts[i]) << i;
    }
    const struct {
        WORD index, first, last;
    } ranges[] = {{-1, 1, 10}, {0, 1, 1}, {2, 5, 7}, {3, 8, 11}, {4, 0, 9}, {-2, 0, 9}, {32767, 0, 9}};
    for (const auto &r : ranges) {
        WORD first = 99, last = 99;
        sect_PageRange(ad_, r.index, &first, &last);
        EXPECT_EQ(first, r.first) << r.index;
        EXPECT_EQ(last, r.last) << r.index;
    }
    WORD first = 0;
    sect_PageRange(ad_, 2, &first, nullptr);   // no last asked for
    EXPECT_EQ(first, 5);

    // no page height or no line at all: one page; numbering by section leaves every first page alone
    Body(toc, 5000, 0);
    Body(m0, -1, 1000);
    sect_NumberPages(ad_);
    EXPECT_EQ(m0->sec_Prefs.se_FirstPage, 5);
    EXPECT_EQ(m1->sec_Prefs.se_FirstPage, 6);
    pg.pg_Numbering = 1;
    m1->sec_Prefs.se_FirstPage = 40;
    sect_NumberPages(ad_);
    EXPECT_EQ(m1->sec_Prefs.se_FirstPage, 40);
}

TEST_F(SectionOrder, TheStyleListOfTheCurrentSectionAndAStylesPlaceInIt) {
    struct NewStyle styles[2] = {};
    styles[0].ns_Number = 7;
    styles[1].ns_Number = 9;
    struct Node nodes[2] = {};
    struct PrefList &para = ad_->ad_Prefs.dp_StylePrefs;
    NewList(reinterpret_cast<struct List *>(&para.pl_List));
    for (int i = 0; i < 2; ++i) {
        nodes[i].ln_Name = reinterpret_cast<char *>(&styles[i]);
        AddTail(reinterpret_cast<struct List *>(&para.pl_List), &nodes[i]);
    }
    ASSERT_NE(Make(SECT_MAIN), nullptr);
    EXPECT_EQ(sect_CurrentStyleList(ad_), &para);
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 9), 2);
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 8), 3);   // not there: one past the list
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 0), 0);
    EXPECT_EQ(sect_StyleByNumber(&para, 9), &styles[1]);
    EXPECT_EQ(sect_StyleByNumber(&para, 8), nullptr);
    ASSERT_NE(Make(SECT_INDEX), nullptr);
    EXPECT_EQ(sect_CurrentStyleList(ad_), &ad_->ad_Prefs.dp_IdxStylePrefs);
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 101), 1);
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 103), 3);
    EXPECT_EQ(sect_StyleIndex(ad_, nullptr, 0), 0);
    const UBYTE toc = SECT_TOC, title = SECT_TITLE;
    EXPECT_TRUE(sect_IsStyleKindOfSection(&toc, 3));
    EXPECT_FALSE(sect_IsStyleKindOfSection(&toc, 0));
    EXPECT_TRUE(sect_IsStyleKindOfSection(&title, 0));
    NewList(reinterpret_cast<struct List *>(&para.pl_List));
}

TEST_F(SectionOrder, TheMacroTablesPageSize) {
    WORD w = 0, h = 0;
    EXPECT_EQ(mft_GetPageSize(&wc_, &w, &h), 1);
    EXPECT_EQ(w, 6120);
    EXPECT_EQ(h, 7920);
}

} // namespace

namespace {

// AllocNode of the shell fails once `left` more calls have succeeded.
struct NodeFailure {
    static inline LONG left = 0;
    static inline APTR original = nullptr;
    static struct Node *Alloc(ULONG size, struct QvShellBase *base) {
        if (left-- == 0) return nullptr;
        return reinterpret_cast<struct Node *(*)(ULONG, struct QvShellBase *)>(original)(size, base);
    }
};

// The print dialog's names: "All Sections" first when asked for, each name cut from its end to 141 pixels of
// the window's font; a name none of whose characters fits is empty.
TEST_F(SectionOrder, TheNameListCutsEveryNameToItsWidth) {
    struct RastPort rp;
    InitRastPort(&rp);
    struct Window win = {};
    win.RPort = &rp;
    wc_.wc_Window = &win;
    ASSERT_NE(Make(SECT_TITLE), nullptr);
    ASSERT_NE(Make(SECT_MAIN), nullptr);
    std::strcpy(sect_Find(ad_, SECT_MAIN, 0, -1, nullptr, nullptr)->sec_Name, "A long name of a main section");
    struct TextFont fixed = *rp.Font;   // a fixed font of 10 pixels to a character
    fixed.tf_Flags &= UBYTE(~FPF_PROPORTIONAL);
    fixed.tf_CharSpace = nullptr;
    fixed.tf_CharKern = nullptr;
    const struct {
        UWORD width;
        WORD first;
        std::vector<std::string> names;
    } cases[] = {{10, 0, {"Title Page", "A long name of"}},
                 {10, 2, {"All Sections", "Title Page", "A long name of"}},
                 {150, 2, {"", "", ""}}};
    for (const auto &c : cases) {
        fixed.tf_XSize = c.width;
        SetFont(&rp, &fixed);
        struct List names;
        EXPECT_EQ(sect_BuildNameList(&wc_, ad_, &names, c.first), 1);
        std::vector<std::string> got;
        for (struct Node *n = names.lh_Head; n->ln_Succ; n = n->ln_Succ) got.push_back(n->ln_Name);
        EXPECT_EQ(got, c.names) << c.width;
        FreeNodeList(&names);
    }
    // no memory for the second node: the list ends there and says so
    NodeFailure::left = 1;
    NodeFailure::original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), RT_LIBFUNC(NodeFailure::Alloc));
    struct List names;
    EXPECT_EQ(sect_BuildNameList(&wc_, ad_, &names, 2), 0);
    SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(40), NodeFailure::original);
    LONG count = 0;
    for (struct Node *n = names.lh_Head; n->ln_Succ; n = n->ln_Succ) ++count;
    EXPECT_EQ(count, 1);
    FreeNodeList(&names);
    wc_.wc_Window = nullptr;
}

} // namespace
