// A document window for the reader's and the writer's tests: its lists ready, Main section 0 made, and the
// helpers that read bytes into it and show what it holds.
#pragma once

#include "fileio/docread.h"
#include "fileio/docfonts.h"

#include "docfile.h"
#include "text_fixture.h"

#include "app/window.h"
#include "prefs/prefs.h"
#include "sections/sections.h"
#include "text/teda.h"
#include "gui/strips.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace doc_test {

// Sets up a document in memory on the base fixture's wc_ and ad_, feeds it files as bytes and
// turns the outcome into short strings that tests can compare. SetUp prepares the lists and makes
// Main section 0, after which Open writes the bytes to disk, runs the reader and checks the
// integrity of the texts. The dump helpers walk the same ad_ that the reader filled. The free
// functions below build stored chunks for such files and print the button strips read from them.
class DocRead : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        sect_InitList(ad_);
        // An Exec list needs its header set up by NewList before anything is added or walked, so
        // this comes before the section is made.
        for (struct PrefList *l : {&ad_->ad_IndexLists[0], &ad_->ad_IndexLists[1], &ad_->ad_IndexLists[2],
                                   &ad_->ad_GuideLists[0], &ad_->ad_GuideLists[1]})
            NewList(reinterpret_cast<struct List *>(&l->pl_List));
        for (struct PrefList *l : DocLists()) NewList(reinterpret_cast<struct List *>(&l->pl_List));
        ASSERT_NE(sect_Create(&wc_, SECT_MAIN, 0, nullptr, nullptr), nullptr);
    }
    // Takes down what SetUp and the reader put into ad_, with the base fixture last because the
    // steps before it still use ad_.
    void TearDown() override {
        sect_Delete(ad_, SECTDEL_ALL, nullptr);
        for (struct PrefList *l : {&ad_->ad_IndexLists[0], &ad_->ad_IndexLists[1], &ad_->ad_IndexLists[2],
                                   &ad_->ad_GuideLists[0], &ad_->ad_GuideLists[1]})
            FreeNodeList(reinterpret_cast<struct List *>(&l->pl_List));
        for (struct PrefList *l : DocLists()) prf_FreePrefList(l);
        FreeDataStream(&ad_->ad_FontChanges);
        TextFixture::TearDown();
    }

    // Both SetUp and TearDown go through this one set, so a list named here is initialised and
    // freed together.
    std::vector<struct PrefList *> DocLists() {
        struct DocPrefsArea &p = ad_->ad_Prefs;
        return {&p.dp_StylePrefs, &p.dp_IdxStylePrefs, &p.dp_TofCStylePrefs, &p.dp_OLStylePrefs, &p.dp_FNStylePrefs,
                &p.dp_BibStylePrefs, &p.dp_TofIStylePrefs, &p.dp_MacroPrefs, &p.dp_FontPrefs, &p.dp_RTFFontPrefs,
                &p.dp_ButtonStrips, &p.dp_ACList};
    }

    // reads the bytes as the window's document file
    BOOL Open(const Bytes &file) {
        // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
        // before the reader opens the same file as SYS:doc.sb.
        std::ofstream(SysDir() + "/doc.sb", std::ios::binary)
            .write(reinterpret_cast<const char *>(file.data()), std::streamsize(file.size()));
        std::strcpy(ad_->DocPath, "SYS:doc.sb");
        const BOOL ok = vlio_OpenDoc(&wc_);
        // Runs after a failed read too, since the texts must be sound in that case as well.
        CheckEveryText();
        return ok;
    }

    // the integrity check over every text edit of every section
    void CheckEveryText() {
        struct Section *cur = ad_->ad_CurSection;
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            // The list links the sec_Node inside the section, so its offset is subtracted to get
            // the section's start.
            auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
            for (struct te *te : {sec->sec_main, sec->sec_rmast, sec->sec_lmast}) {
                struct Section probe = *sec;
                probe.sec_main = te;
                ad_->ad_CurSection = &probe;
                EXPECT_EQ(td_IntegrityCheck(&wc_), 0) << "section " << int(sec->sec_Type) << "/" << sec->sec_Number;
            }
        }
        // The probes are gone once their loop rounds end, so the real current section has to be
        // put back.
        ad_->ad_CurSection = cur;
    }

    // a text as "style:run|run / style:run": every paragraph with the characters of each of its runs
    static std::string Dump(struct te *te) {
        std::string out;
        for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *p = reinterpret_cast<struct TextPara *>(n);
            if (!out.empty()) out += " / ";
            out += std::to_string(p->tpStyleId) + ":";
            LONG at = 0;
            for (LONG i = 0; i < TA_COUNT(p); i++) {
                if (i) out += "|";
                out.append(reinterpret_cast<const char *>(TP_TEXT(p)) + at, size_t(TA_ARRAY(p)[i].Len));
                at += TA_ARRAY(p)[i].Len;
            }
        }
        return out;
    }
    struct Section *Sec(WORD type, WORD number) { return sect_Find(ad_, type, number, -1, nullptr, nullptr); }
    // Gives "type/number" and a blank for each section in list order, the last one included.
    std::string Sections() {
        std::string out;
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
            out += std::to_string(sec->sec_Type) + "/" + std::to_string(sec->sec_Number) + " ";
        }
        return out;
    }
    std::vector<std::string> Fonts() {
        std::vector<std::string> v;
        auto *rec = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
        // The fonts lie as consecutive records in one data stream, so their number is the byte
        // length divided by the record size.
        for (ULONG i = 0; i < ad_->ad_DocFonts.DataLength / sizeof(struct FontName); i++)
            v.push_back(std::to_string(rec[i].fn_ID) + " " + rec[i].fn_Name + " " + rec[i].fn_Path);
        return v;
    }
    struct TextAttr *FirstRun(struct te *te) {
        auto *p = reinterpret_cast<struct TextPara *>(te->te_Paras.mlh_Head);
        // In an empty list the head is the end marker, whose successor is null; there is then no
        // paragraph and the result is null.
        return p->tp_Node.mln_Succ ? TA_ARRAY(p) : nullptr;
    }
    // the window as a failed read leaves it
    void ExpectReset() {
        // A single section of type 5 and number 0, with the blank that Sections() leaves at the
        // end.
        EXPECT_EQ(Sections(), "5/0 ");
        EXPECT_EQ(ad_->ad_DocFonts.DataLength, 0u);
        EXPECT_EQ(ad_->ad_DocStatus, DOCSTATUS_NEW);
    }
};

inline Chunks Head(const std::string &tag = "VLOP3") { return {Dinf(tag), Fdta("Vera Sans.font", 0, "FONTS:")}; }

// a stored strip and button of the panel
inline Chunk Strip(unsigned buttons, unsigned id, const std::string &name) {
    Bytes b;
    put16(b, buttons);
    b.resize(14, 0);
    put32(b, 0);
    put32(b, id);
    Bytes n = Text(name, 32);
    b.insert(b.end(), n.begin(), n.end());
    return {"BPAD", b};
}
// The icon is at byte 0, the kind at 8 and the command at 10; the rest is zero up to 226 bytes.
inline Chunk Button(unsigned icon, unsigned command, unsigned kind = UA_MENU) {
    Bytes b;
    put32(b, icon);
    put32(b, 0);
    b.push_back(uint8_t(kind));
    b.push_back(0);
    put16(b, command);
    b.resize(226, 0);
    if (kind == UA_TYPESPECS) {   // a stored format record: size 30 at its byte 144
        // The two bytes at 176 and 177 hold the size 30, high byte first.
        b[28 + 4 + 144] = 0;
        b[28 + 4 + 145] = 30;
    }
    return {"BUTD", b};
}
// the strips as "name: icon icon; ..."
inline std::string StripDump(const ButtonStripSet &set) {
    std::string out;
    for (struct MinNode *n = set.pl_List.mlh_Head; n && n->mln_Succ; n = n->mln_Succ) {
        auto *st = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(n)->ln_Name);
        out += std::string(st->bs_Name) + ":";
        for (struct MinNode *b = st->bs_Buttons.pl_List.mlh_Head; b->mln_Succ; b = b->mln_Succ)
            out += " " + std::to_string(reinterpret_cast<struct StripButton *>(reinterpret_cast<struct Node *>(b)->ln_Name)->sb_Icon);
        out += "; ";
    }
    return out;
}

} // namespace doc_test
