// A generator fixture with the document's endnote texts: filled by Texts, read back by ListTexts.
#pragma once

#include "gen_fixture.h"

#include "sections/endnotes.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <string>
#include <vector>

namespace gen_test {

// Sets up and empties the endnote list around each test. The list is reached through ad_, so it is
// initialised after the base SetUp and freed before the base TearDown. Texts appends in the order
// given, and ListTexts walks the nodes up to the closing one.
class EndnoteFixture : public GenFixture {
protected:
    void SetUp() override {
        GenFixture::SetUp();
        prf_InitPrefList(en_List(ad_));
    }
    void TearDown() override {
        prf_FreePrefList(en_List(ad_));
        GenFixture::TearDown();
    }
    void Texts(const std::vector<std::string> &texts) {
        for (const std::string &t : texts) {
            struct Node *n = AllocNode(ULONG(t.size() + 1));
            std::memcpy(n->ln_Name, t.c_str(), t.size() + 1);
            AddTail(reinterpret_cast<struct List *>(&en_List(ad_)->pl_List), n);
            // AddTail links the node but leaves the count alone.
            ++en_List(ad_)->pl_Count;
        }
    }
    std::vector<std::string> ListTexts() {
        std::vector<std::string> v;
        for (struct MinNode *m = en_List(ad_)->pl_List.mlh_Head; m->mln_Succ; m = m->mln_Succ)
            v.push_back(reinterpret_cast<struct Node *>(m)->ln_Name);
        return v;
    }
};

} // namespace gen_test
