// Arranging the main sections: their new places and numbers, what follows them (objects by their section
// numbers, endnotes by marker numbers and texts, the current section and its place), and an unchanged order.
#include "endnote_fixture.h"
#include "nodefailure.h"

#include "sections/endnotes.h"
#include "sections/sord.h"
#include "plat/stubs/qvshell.h"

#include <gtest/gtest.h>

namespace {

using namespace gen_test;

int g_dirty = 0;
void countDirty(struct WinContext *) { ++g_dirty; }

struct Section *sectionOf(struct Node *n) {
    return reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) - offsetof(struct Section, sec_Node));
}

class ArrangeSections : public EndnoteFixture {
protected:
    void SetUp() override {
        EndnoteFixture::SetUp();
        g_dirty = 0;
    }
    // a main section named `name` whose text holds the endnote markers numbered `notes`
    struct Section *Main(WORD number, const char *name, const std::vector<LONG> &notes = {}) {
        struct Section *sec = Make(SECT_MAIN, number, {});
        std::strncpy(sec->sec_Name, name, sizeof sec->sec_Name - 1);
        if (notes.empty()) return sec;
        struct te *te = sec->sec_main;
        tei_FreeParaList(te, reinterpret_cast<struct List *>(&te->te_Paras));
        std::vector<TRun> runs;
        for (size_t k = 0; k < notes.size(); ++k) runs.push_back(TRun{"*", 20, TAM_NUMBER});
        struct TextPara *p = AddPara(te, runs, 0);
        for (LONG r = 0, k = 0; r < TA_COUNT(p); ++r)
            if (TA_ARRAY(p)[r].Mode == TAM_NUMBER) TA_ARRAY(p)[r].Offset = notes[size_t(k++)];
        EXPECT_TRUE(tei_Relayout(te));
        tcr_InitCaret(te);
        return sec;
    }
    // "type.number name" of every section in list order, the current one marked with *
    std::string Order() {
        std::string s;
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            struct Section *sec = sectionOf(n);
            if (!s.empty()) s += " ";
            s += std::to_string(sec->sec_Type) + "." + std::to_string(sec->sec_Number);
            if (sec->sec_Type == SECT_MAIN) s += std::string(":") + sec->sec_Name;
            if (sec == ad_->ad_CurSection) s += "*";
        }
        return s;
    }
    // the markers of a main section's text
    std::vector<LONG> Markers(struct Section *s) {
        std::vector<LONG> v;
        for (struct TextPara *p : Paras(s->sec_main))
            for (LONG r = 0; r < TA_COUNT(p); ++r)
                if (TA_ARRAY(p)[r].Mode == TAM_NUMBER) v.push_back(TA_ARRAY(p)[r].Offset);
        return v;
    }
    // the entries put in the order of these starting places, as the dialog's drags leave them
    static void Arrange(struct SectionOrder *order, const std::vector<WORD> &starts) {
        std::vector<struct Node *> nodes;
        while (struct Node *n = RemHead(&order->so_Entries)) nodes.push_back(n);
        for (WORD s : starts)
            for (struct Node *n : nodes)
                if (reinterpret_cast<struct SectionOrderEntry *>(n->ln_Name)->soe_Start == s) AddTail(&order->so_Entries, n);
    }
};

TEST_F(ArrangeSections, MainSectionsTakeTheirNewPlacesAndNumbersWithWhatCarriesThem) {
    const struct {
        const char *what;
        std::vector<WORD> starts;
        const char *order;
        WORD index;                 // the current section's (First's) new place in the list
        std::vector<WORD> mapped;   // the new number of main 0, 1, 2
        int changes;                // objects renumbered and the document marked changed
    } cases[] = {
        {"last first", {2, 0, 1}, "1.0 5.0:Third 5.1:First* 5.2:Second 8.0", 2, {1, 2, 0}, 1},
        {"first last", {1, 2, 0}, "1.0 5.0:Second 5.1:Third 5.2:First* 8.0", 3, {2, 0, 1}, 1},
        {"unchanged", {0, 1, 2}, "1.0 5.0:First* 5.1:Second 5.2:Third 8.0", 1, {0, 1, 2}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        sect_InitList(ad_);
        Make(SECT_TITLE, 0);
        Main(0, "First");
        Main(1, "Second");
        Main(2, "Third");
        Make(SECT_INDEX, 0);
        sect_Select(ad_, SECT_MAIN, 0, nullptr, -1);
        ad_->ad_CurTE = ad_->ad_CurSection->sec_main;
        ad_->ad_CurTE->te_DirtyHook = countDirty;
        g_dirty = 0;
        struct SectionOrder *order = sord_Collect(ad_);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->so_Count, 3);
        EXPECT_EQ(order->so_EndnoteMap, nullptr);
        Arrange(order, c.starts);
        for (WORD old = 0; old < 3; ++old) EXPECT_EQ(sord_NewNumber(order, old), c.mapped[size_t(old)]) << old;
        Calls().Clear();
        EXPECT_EQ(sord_Apply(&wc_, order), 1);
        sord_Free(order);
        EXPECT_EQ(Order(), c.order);
        EXPECT_EQ(ad_->ad_CurSectionIndex, c.index);
        EXPECT_EQ(int(Calls().Of("gob_app_MapPageViews").size()), c.changes);
        EXPECT_EQ(g_dirty, c.changes);
    }
}

TEST_F(ArrangeSections, EndnotesAreNumberedInTheNewOrderAndTheirTextsFollow) {
    struct Section *first = Main(0, "First", {1});
    Main(1, "Second");
    struct Section *third = Main(2, "Third", {2});
    Texts({"in first", "in third"});
    struct SectionOrder *order = sord_Collect(ad_);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->so_EndnoteMapSize, 16u);
    Arrange(order, {2, 0, 1});
    sord_Apply(&wc_, order);
    sord_Free(order);
    EXPECT_EQ(Markers(third), std::vector<LONG>{1});
    EXPECT_EQ(Markers(first), std::vector<LONG>{2});
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"in third", "in first"}));
}


// An entry that cannot be made gives no record (nothing is left held: the sanitizer sees the rest freed).
TEST_F(ArrangeSections, ARecordThatCannotBeMadeIsNone) {
    Main(0, "First");
    Main(1, "Second");
    Texts({"a note"});
    {
        sect_test::NodeFailure failing(1);
        EXPECT_EQ(sord_Collect(ad_), nullptr);
    }
    sord_Free(nullptr);
}

} // namespace
