// The Arrange Sections requester through scripted drags: the order it gives, the place it shows, drops on
// the own place, past the last row and outside the list, and Cancel.
#include "../../../prefs/dialog/tests/dlg_fixture.h"

#include "sections/section.h"
#include "sections/sections.h"
#include "sections/sord.h"

#include <string>

using namespace pfd_test;

namespace {

class ArrangeRequester : public DialogFixture {
protected:
    void SetUp() override {
        DialogFixture::SetUp();
        sect_InitList(ad_.get());
        std::memset(fake_, 0, sizeof fake_);
    }
    void Have(int i, UBYTE type, const char *name) {
        fake_[i].sec_Type = type;
        std::strncpy(fake_[i].sec_Name, name, sizeof fake_[i].sec_Name - 1);
        AddTail(&ad_->ad_Sections, &fake_[i].sec_Node);
    }
    // A title page, First, Second and Third, an index.
    void Document() {
        Have(0, SECT_TITLE, "Cover");
        Have(1, SECT_MAIN, "First");
        Have(2, SECT_MAIN, "Second");
        Have(3, SECT_MAIN, "Third");
        Have(4, SECT_INDEX, "Index");
    }
    struct SectionOrder *Run(const std::string &steps) {
        Script("answer modal \"Arrange Sections\"\n" + steps);
        return sord_Build(&wc_);
    }
    // "Name@start" of the entries in their order
    static std::string Entries(const struct SectionOrder *order) {
        std::string s;
        for (struct Node *n = order->so_Entries.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            const auto *e = reinterpret_cast<const struct SectionOrderEntry *>(n->ln_Name);
            if (!s.empty()) s += " ";
            s += std::string(e->soe_Section->sec_Name) + "@" + std::to_string(e->soe_Start);
        }
        return s;
    }
    struct Section fake_[5];
};

// The list holds the main sections only; a drop puts the entry in front of the one at the target once it is
// out, past the last row at the end; the display shows the target's place.
TEST_F(ArrangeRequester, DragsGiveTheNewOrder) {
    Document();
    const struct {
        const char *steps;
        const char *entries;
    } cases[] = {
        {"  expect 3 rows 3\n  expect 4 text \"1\"\n  press ok\n", "First@0 Second@1 Third@2"},
        {"  panel 3 drag 2 to 3 0\n  expect 4 text \"1\"\n  expect 3 value 0\n  press ok\n", "Third@2 First@0 Second@1"},
        {"  panel 3 drag 0 to 3 2\n  expect 4 text \"3\"\n  press ok\n", "Second@1 Third@2 First@0"},
        {"  panel 3 drag 0 to 3 1\n  expect 4 text \"2\"\n  press ok\n", "Second@1 First@0 Third@2"},
        {"  panel 3 drag 1 to 3 3\n  expect 4 text \"3\"\n  expect 3 value 2\n  press ok\n", "First@0 Third@2 Second@1"},
        {"  panel 3 drag 1 to 3 1\n  expect 4 text \"2\"\n  press ok\n", "First@0 Second@1 Third@2"},
        {"  panel 3 drag 0 to 3 out\n  press ok\n", "First@0 Second@1 Third@2"},
        {"  panel 3 drag 2 to 3 0\n  panel 3 drag 2 to 3 0\n  press ok\n", "Second@1 Third@2 First@0"},
        {"  click 3 2\n  expect 4 text \"3\"\n  press ok\n", "First@0 Second@1 Third@2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.steps);
        struct SectionOrder *order = Run(c.steps);
        ASSERT_NE(order, nullptr);
        EXPECT_EQ(order->so_Count, 3);
        EXPECT_EQ(Entries(order), c.entries);
        sord_Free(order);
    }
}

TEST_F(ArrangeRequester, CancelGivesNoRecord) {
    Document();
    EXPECT_EQ(Run("  panel 3 drag 2 to 3 0\n  press cancel\n"), nullptr);
    std::string names;
    for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ)
        names += std::string(reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) - offsetof(struct Section, sec_Node))->sec_Name) + " ";
    EXPECT_EQ(names, "Cover First Second Third Index ");
}

} // namespace
