// The AutoCorrect page and the word commands: errors, sorted insertion, replace, delete, the flags, Cancel.
#include "dlg_fixture.h"

#include "app/dispatch.h"
#include "text/tcmove.h"

using namespace pfd_test;

namespace {

class AutoCorrect : public DialogFixture {
protected:
    struct PrefList &List() { return ad_->ad_Prefs.dp_ACList; }
    std::vector<std::string> Words() {
        std::vector<std::string> out;
        for (struct MinNode *n = List().pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ)
            out.push_back(reinterpret_cast<const struct ACEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name)->ac_Word);
        return out;
    }
    // The replacement typing finds for a word, "" for none.
    std::string Typed(const std::string &word) {
        char buf[64] = {0};
        const LONG n = tac_FindReplacement(ad_.get(), reinterpret_cast<CONST_STRPTR>(word.c_str()), LONG(word.size()),
                                           reinterpret_cast<STRPTR>(buf));
        return n > 0 ? std::string(buf, size_t(n)) : "";
    }
    // Count equals the nodes and the order is the typing's: every entry's word finds its own replacement.
    void ExpectSound() {
        ASSERT_TRUE(prf_IsListSane(&List()));
        std::vector<std::string> words = Words();
        for (size_t i = 0; i + 1 < words.size(); i++)
            EXPECT_LE(tac_CompareWord(reinterpret_cast<CONST_STRPTR>(words[i].c_str()),
                                      reinterpret_cast<CONST_STRPTR>(words[i + 1].c_str()), LONG(words[i].size()),
                                      LONG(words[i + 1].size())), 0) << words[i] << " " << words[i + 1];
        for (struct MinNode *n = List().pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
            const auto *e = reinterpret_cast<const struct ACEntry *>(reinterpret_cast<struct Node *>(n)->ln_Name);
            // the first of two words equal but for case is the one typing finds
            bool shadowed = false;
            for (struct MinNode *m = List().pl_List.mlh_Head; m != n; m = m->mln_Succ) {
                const auto *f = reinterpret_cast<const struct ACEntry *>(reinterpret_cast<struct Node *>(m)->ln_Name);
                if (tac_CompareWord(reinterpret_cast<CONST_STRPTR>(f->ac_Word), reinterpret_cast<CONST_STRPTR>(e->ac_Word),
                                    LONG(strlen(f->ac_Word)), LONG(strlen(e->ac_Word))) == 0)
                    shadowed = true;
            }
            if (!shadowed) {
                EXPECT_EQ(Typed(e->ac_Word), e->ac_Replacement) << e->ac_Word;
            }
        }
    }
    WORD Run311(const std::string &steps, const std::string &after = "") {
        Script("answer modal \"Tool Preferences\"\n" + steps + after);
        return pfd_DoPrefs(&wc_, CMD_AUTOCORRECTPREFS, 0);
    }
};

// The commands: 310 adds at the sorted place and refuses a listed or too long word; 309 deletes a listed one.
TEST_F(AutoCorrect, WordCommands) {
    const size_t n = Words().size();
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("abt"), reinterpret_cast<CONST_STRPTR>("about")), 1);
    EXPECT_EQ(Words().front(), "abt");
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("i'd"), reinterpret_cast<CONST_STRPTR>("I'd")), 1);
    EXPECT_EQ(Typed("i'd"), "I'd");
    EXPECT_EQ(Typed("abt"), "about");
    ExpectSound();
    // listed: refused, the old replacement kept
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("abt"), reinterpret_cast<CONST_STRPTR>("x")), 0);
    EXPECT_EQ(Typed("abt"), "about");
    // 31 characters fit; 32 would be cut into another entry
    const std::string w31(31, 'q'), w32(32, 'z');
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>(w31.c_str()), reinterpret_cast<CONST_STRPTR>("q")), 1);
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>(w32.c_str()), reinterpret_cast<CONST_STRPTR>("z")), 0);
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("zz"), reinterpret_cast<CONST_STRPTR>(w32.c_str())), 0);
    EXPECT_EQ(Typed(w31), "q");
    EXPECT_EQ(Words().size(), n + 3);
    EXPECT_EQ(acp_DelAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("nosuchword")), 0);
    EXPECT_EQ(acp_DelAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("ABT")), 0);   // case counts
    EXPECT_EQ(acp_DelAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("abt")), 1);
    EXPECT_EQ(Typed("abt"), "");
    EXPECT_EQ(Words().size(), n + 2);
    ExpectSound();
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);   // the commands do not mark the document
}

// A word read from a file may fill its 32 bytes without an end: it is its first 31 characters.
TEST_F(AutoCorrect, UnterminatedWordsAreBounded) {
    struct Node *n = AllocNode(sizeof(struct ACEntry) + 2);
    ASSERT_NE(n, nullptr);
    auto *e = reinterpret_cast<struct ACEntry *>(n->ln_Name);
    std::memset(e->ac_Word, 'y', sizeof e->ac_Word);
    std::memset(e->ac_Replacement, 'r', sizeof e->ac_Replacement);
    AddTail(reinterpret_cast<struct List *>(&List().pl_List), n);
    List().pl_Count++;
    const std::string w31(31, 'y');
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>(w31.c_str()), reinterpret_cast<CONST_STRPTR>("x")), 0);
    EXPECT_EQ(acp_DelAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>(w31.c_str())), 1);
    EXPECT_TRUE(prf_IsListSane(&List()));
}

// The dispatcher hands 309 and 310 to the commands and answers their result.
TEST_F(AutoCorrect, DispatchedCommands) {
    ad_->ad_CmdHook.h_Entry = rt_HookEntry;
    ad_->ad_CmdHook.h_SubEntry = cmd_Dispatch;
    NewList(&ad_->DeferredCmdQueue);
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_ADDAUTOCORRECTWORD, IPTR("brb"), IPTR("be right back"), 0), 1);
    EXPECT_EQ(Typed("brb"), "be right back");
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_ADDAUTOCORRECTWORD, IPTR("brb"), IPTR("x"), 0), 0);
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_DELAUTOCORRECTWORD, IPTR("brb"), 0, 0), 1);
    EXPECT_EQ(cmd_RunNow(&wc_, CMD_DELAUTOCORRECTWORD, IPTR("brb"), 0, 0), 0);
}

} // namespace

namespace {

const char *kUse = "  press 2 0\n";

std::string errorAnswer() { return "answer message \"\"\n  dump\n  button 0\n"; }

LONG indexOf(const std::vector<std::string> &v, const std::string &w) {
    for (size_t i = 0; i < v.size(); i++)
        if (v[i] == w) return LONG(i);
    return -1;
}

// The page's errors: the text shown and the field activated after it; nothing is added.
TEST_F(AutoCorrect, AddErrors) {
    struct Case {
        const char *word, *repl;
        const char *text;
        int focus;
    };
    const Case cases[] = {
        {"", "", "You must enter something in 'Word'.", 4},
        {"", "x", "You must enter something in 'Word'.", 4},
        {"brb", "", "You must enter something in 'Replacement'.", 5},
        {"adn", "and", "'Word' is already in list.", 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const size_t n = Words().size();
        Debug().Clear();
        const std::string steps = std::string("  set 4 \"") + c.word + "\"\n  set 5 \"" + c.repl + "\"\n  press 7 0\n" +
                                  "  expect " + std::to_string(c.focus) + " focus\n" + kUse;
        EXPECT_EQ(Run311(steps, errorAnswer()), 0);
        EXPECT_TRUE(Debug().Contains(c.text));
        EXPECT_EQ(Words().size(), n);
    }
}

LONG g_nodes = 0;
struct Node *failingNode(ULONG) {
    ++g_nodes;
    return nullptr;
}

TEST_F(AutoCorrect, AddWithoutMemory) {
    acp_SetNodeSeam(failingNode);
    const size_t n = Words().size();
    Debug().Clear();
    EXPECT_EQ(Run311("  set 4 \"brb\"\n  set 5 \"be right back\"\n  press 7 0\n" + std::string(kUse), errorAnswer()), 0);
    acp_SetNodeSeam(nullptr);
    EXPECT_TRUE(Debug().Contains("Not enough memory to add word."));
    EXPECT_EQ(Words().size(), n);
    EXPECT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("brb"), reinterpret_cast<CONST_STRPTR>("x")), 1);
}

// Add, Return in Replacement and Replace keep the list sorted and counted: typing finds every entry.
TEST_F(AutoCorrect, AddAndReplaceKeepTheOrder) {
    EXPECT_EQ(Run311("  set 4 \"abt\"\n  set 5 \"about\"\n  press 7 0\n"
                     "  set 4 \"i'd\"\n  set 5 \"I'd\"\n  return\n" + std::string(kUse)), 0);
    std::vector<std::string> w = Words();
    EXPECT_EQ(w.front(), "abt");
    EXPECT_LT(indexOf(w, "i"), indexOf(w, "i'd"));
    EXPECT_LT(indexOf(w, "i'd"), indexOf(w, "incl"));
    EXPECT_EQ(Typed("i'd"), "I'd");
    ExpectSound();
    // row 0 is "abt": its word changed to one sorting last, then its own word with a new replacement
    EXPECT_EQ(Run311("  click 6 0\n  expect 4 text \"abt\"\n  expect 5 text \"about\"\n  set 4 \"zzz\"\n  press 7 1\n" +
                     std::string(kUse)), 0);
    w = Words();
    EXPECT_EQ(w.back(), "zzz");
    EXPECT_EQ(indexOf(w, "abt"), -1);
    EXPECT_EQ(Typed("zzz"), "about");
    const LONG last = LONG(w.size()) - 1;
    EXPECT_EQ(Run311("  click 6 " + std::to_string(last) + "\n  set 5 \"sleep\"\n  press 7 1\n" + std::string(kUse)), 0);
    EXPECT_EQ(Typed("zzz"), "sleep");
    EXPECT_EQ(Words().size(), w.size());
    ExpectSound();
}

// Replace into another entry's word is refused: the entry stays where it was, still selected.
TEST_F(AutoCorrect, ReplaceIntoAListedWord) {
    const std::vector<std::string> before = Words();
    Debug().Clear();
    EXPECT_EQ(Run311("  click 6 2\n  set 4 \"" + before[0] + "\"\n  press 7 1\n  expect 6 value 2\n  press cancel\n",
                     errorAnswer()), -1);
    EXPECT_TRUE(Debug().Contains("'Word' is already in list."));
    EXPECT_EQ(Words(), before);
    ExpectSound();
}

// Deleting the only entry leaves an empty list and Add alone.
TEST_F(AutoCorrect, DeleteTheLastEntry) {
    prf_FreePrefList(&List());
    ASSERT_EQ(acp_AddAutoCorrectWord(&wc_, reinterpret_cast<CONST_STRPTR>("teh"), reinterpret_cast<CONST_STRPTR>("the")), 1);
    Debug().Clear();
    EXPECT_EQ(Run311("  click 6 0\n  press 7 2\n  expect 6 rows 0\n  dump\n" + std::string(kUse)), 0);
    EXPECT_EQ(List().pl_Count, 0);
    EXPECT_TRUE(prf_IsListSane(&List()));
    EXPECT_TRUE(Debug().Contains("buttons \"Add\" -\"Replace\" -\"Delete\""));
    EXPECT_EQ(Typed("teh"), "");
}

// Flag 4 ghosts the frame, also at opening; leaving stores exactly the three boxes.
TEST_F(AutoCorrect, FlagsAndTheFrame) {
    ad_->ad_Prefs.dp_ACFlags = 0xFF03;
    EXPECT_EQ(Run311("  expect 9 disabled\n  expect 4 disabled\n  toggle 3 2 on\n  expect 9 enabled\n  toggle 3 0 off\n" +
                     std::string(kUse)), 0);
    EXPECT_EQ(ad_->ad_Prefs.dp_ACFlags, 6);
    EXPECT_EQ(Run311("  expect 9 enabled\n  toggle 3 2 off\n  expect 9 disabled\n" + std::string(kUse)), 0);
    EXPECT_EQ(ad_->ad_Prefs.dp_ACFlags, 2);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_MODIFIED);
}

// Each box says what the flag bit it sets does.
TEST_F(AutoCorrect, EachBoxIsLabelledWithItsOwnFlag) {
    const struct {
        int box;
        const char *label;
        UWORD flag;
    } boxes[] = {
        {0, "Capitalize First Letter of Sentences.", TAC_CAPFIRST},
        {1, "Correct TWo INitial CApitals.", TAC_TWOCAPS},
        {2, "Replace words as you type.", TAC_REPLACE},
    };
    for (const auto &b : boxes) {
        SCOPED_TRACE(b.label);
        ad_->ad_Prefs.dp_ACFlags = 0;
        Debug().Clear();
        EXPECT_EQ(Run311("  dump\n  toggle 3 " + std::to_string(b.box) + " on\n" + std::string(kUse)), 0);
        EXPECT_EQ(ad_->ad_Prefs.dp_ACFlags, b.flag);
        const std::string line = DumpOf(3);
        const size_t at = line.find(" boxes");
        ASSERT_NE(at, std::string::npos) << line;
        // the boxes in order: this one is the box-th
        size_t pos = at;
        for (int i = 0; i <= b.box; i++) pos = line.find(" -\"", pos + 1);
        ASSERT_NE(pos, std::string::npos) << line;
        EXPECT_EQ(line.compare(pos + 3, std::strlen(b.label), b.label), 0) << line;
    }
}

// Cancel after adding and deleting puts the list back as it was, count and order.
TEST_F(AutoCorrect, CancelRestoresTheList) {
    struct PrefList copy;
    std::memset(&copy, 0, sizeof copy);
    ASSERT_EQ(prf_CopyListHdrs(&List(), &copy), 0);
    const UWORD flags = ad_->ad_Prefs.dp_ACFlags;
    EXPECT_EQ(Run311("  set 4 \"abt\"\n  set 5 \"about\"\n  press 7 0\n  click 6 3\n  press 7 2\n  click 6 5\n  press 7 2\n"
                     "  toggle 3 0 off\n  press cancel\n"), -1);
    EXPECT_TRUE(prf_IsEqualLists(&List(), &copy));
    EXPECT_EQ(ad_->ad_Prefs.dp_ACFlags, flags);
    EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_LOADED);
    ExpectSound();
    prf_FreePrefList(&copy);
}

} // namespace
