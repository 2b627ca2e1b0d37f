// Preference lists and the built-in style lists.
#include "prefs/tests/shell_fixture.h"
#include "prefs/prefs.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <vector>

namespace {

using Lists = ShellFixture;

// Checks the preference list functions (copying, comparing, sizing from a file header) and the
// lists of default styles and auto-correct entries. The helpers build lists of records with known
// fill bytes and turn a linked list into a vector, so that tests can compare node addresses as
// well as contents. Each test initialises its lists before use and frees them at the end.
std::vector<struct Node *> nodes(const PrefList &l) {
    std::vector<struct Node *> v;
    // The walk ends at the list's tail marker, whose ln_Succ is null, so an empty list gives an
    // empty vector.
    for (auto *n = reinterpret_cast<struct Node *>(l.pl_List.mlh_Head); n && n->ln_Succ; n = n->ln_Succ) v.push_back(n);
    return v;
}

// a list of `count` records of `size` bytes; record i is filled with the byte base + i
void makeList(PrefList &l, int count, ULONG size, UBYTE base) {
    prf_InitPrefList(&l);
    for (int i = 0; i < count; i++) {
        // The payload is two bytes longer than the record, the same surplus that
        // PrepFromBigEndianCount expects: 146 bytes for a record of 144.
        struct Node *n = AllocNode(size + 2);
        std::memset(n->ln_Name, base + i, size);
        AddTail(reinterpret_cast<struct List *>(&l.pl_List), n);
        // AddTail only links the node, so the count has to be kept in step by hand; prf_IsListSane
        // rejects a list where the two differ.
        l.pl_Count++;
    }
}

// Walks the whole list on each call, and at() throws on an index past the end. The reference
// points into the node and is valid only until the list is freed.
const NewStyle &style(const PrefList &l, int i) { return *reinterpret_cast<const NewStyle *>(nodes(l).at(i)->ln_Name); }

TEST_F(Lists, CopyReusesDestinationNodes) {
    // The pairs cover a longer, a shorter and an empty destination, and an empty source, which
    // must leave the destination empty.
    struct Case { int from, to; } cases[] = {{3, 5}, {5, 3}, {3, 0}, {0, 2}};
    for (auto &c : cases) {
        PrefList src, dst;
        makeList(src, c.from, 64, 0x10);
        // Source records start at fill byte 0x10 and destination records at 0x80, so the lists can
        // only compare equal once the contents have really been copied.
        makeList(dst, c.to, 64, 0x80);
        auto before = nodes(dst);
        EXPECT_EQ(prf_CopyLists(&src, &dst, 64), 0);
        auto after = nodes(dst);
        ASSERT_EQ(after.size(), size_t(c.from)) << c.from << "->" << c.to;
        EXPECT_EQ(dst.pl_Count, c.from);
        if (c.to > c.from) {   // the first destination nodes are freed, the rest keep their identity
            // With 3 records copied over 5 nodes, the first two nodes go: after[0] is before[2]
            // and after[2] is before[4].
            for (int i = 0; i < c.from; i++) EXPECT_EQ(after[i], before[c.to - c.from + i]);
        }
        EXPECT_TRUE(prf_IsEqualLists(&src, &dst));
        prf_FreePrefList(&src);
        prf_FreePrefList(&dst);
    }
}

TEST_F(Lists, CopyHeadersAndCompare) {
    PrefList a, b, e1, e2;
    makeList(a, 3, 64, 1);
    prf_InitPrefList(&b);
    prf_InitPrefList(&e1);
    prf_InitPrefList(&e2);
    EXPECT_TRUE(prf_IsEqualListHdrs(&e1, &e2));
    EXPECT_FALSE(prf_IsEqualListHdrs(&a, &e1));
    EXPECT_EQ(prf_CopyListHdrs(&a, &b), 0);
    EXPECT_TRUE(prf_IsEqualLists(&a, &b));
    // Flips one bit in the last byte of the last 64-byte record, so a comparison that stops early
    // would miss it.
    nodes(b)[2]->ln_Name[63] ^= 1;
    EXPECT_FALSE(prf_IsEqualListHdrs(&a, &b));

    // nodes a byte shorter than the other list's: compared over the shorter payload only
    PrefList small;
    prf_InitPrefList(&small);
    for (int i = 0; i < 3; i++) {
        // One byte less than the 66 that makeList allocates for the same 64-byte record. The
        // comparison is made in both directions, so the shorter list is tried on either side.
        struct Node *n = AllocNode(65);
        std::memset(n->ln_Name, 1 + i, 64);
        AddTail(reinterpret_cast<struct List *>(&small.pl_List), n);
        small.pl_Count++;
    }
    EXPECT_TRUE(prf_IsEqualListHdrs(&small, &a));
    EXPECT_TRUE(prf_IsEqualListHdrs(&a, &small));
    // Three nodes with a count of 2 make the list inconsistent. The count is put back before the
    // list is freed.
    small.pl_Count = 2;
    EXPECT_FALSE(prf_IsListSane(&small));
    small.pl_Count = 3;
    EXPECT_TRUE(prf_IsListSane(&small));
    for (PrefList *l : {&a, &b, &small}) prf_FreePrefList(l);
}

TEST_F(Lists, PrepFromBigEndianCount) {
    PrefList dst;
    makeList(dst, 1, 144, 0);
    // The count is the first two bytes, high byte first: 0, 4 is 4. Read low byte first it would
    // be 1024.
    UBYTE hdr[34] = {0, 4};
    EXPECT_EQ(prf_PrepLists32(hdr, &dst, 144), 0);
    EXPECT_EQ(dst.pl_Count, 4);
    EXPECT_EQ(nodes(dst).size(), 4u);
    // The list began with one node, so it has to grow; the size check on the last node covers the
    // allocation, 144 + 2.
    EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(nodes(dst)[3]), 146u);
    prf_FreePrefList(&dst);
}

TEST_F(Lists, ParagraphStyles) {
    PrefList l;
    prf_InitPrefList(&l);
    prf_defStylePrefs(&l);
    // Stops the test on a wrong count, before the indexed accesses below could throw.
    ASSERT_EQ(l.pl_Count, 7);
    EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(nodes(l)[0]), 282u);
    const NewStyle &s2 = style(l, 1);
    EXPECT_STREQ(s2.ns_Name, "Section Name");
    EXPECT_V(s2.ns_Number, 2);
    // The base is not a zero-based list index: this style is at index 1 with base 1, and the one
    // at index 6 has base 6, so either would be its own base.
    EXPECT_V(s2.ns_BasedOn, 1);
    EXPECT_V(s2.ns_Parts, 0x3F);
    EXPECT_V(s2.ns_TocStyle, 112);
    EXPECT_V(s2.ns_OutlineStyle, 122);
    EXPECT_V(s2.ns_Type.tp_Size, 20);
    EXPECT_V(s2.ns_Type.tp_Leading, 24);
    // Bits 13, 14, 22 and 23 are clear here; the style at index 5 has only bits 13 and 14 clear,
    // and the one at index 6 only bit 3.
    EXPECT_V(s2.ns_ChangeMask, 0xFF3F9FFFu);
    EXPECT_V(style(l, 5).ns_ChangeMask, 0xFFFF9FFFu);
    EXPECT_V(style(l, 6).ns_Para.pp_First, 240);
    EXPECT_V(style(l, 6).ns_ChangeMask, 0xFFFFFFF7u);
    EXPECT_V(style(l, 6).ns_BasedOn, 6);
    EXPECT_V(style(l, 0).ns_FKey, 21);   // Shift+F1
    EXPECT_V(style(l, 6).ns_FKey, 27);
    EXPECT_V(style(l, 0).ns_Parts, 0x17);
    EXPECT_V(style(l, 0).ns_Tabs[7].ts_Leader, 1);
    EXPECT_EQ(Debug().Count("prf_defStylePrefs: New record @ 0x"), 7u);
    prf_FreePrefList(&l);
}

TEST_F(Lists, GeneratedStyleLists) {
    struct Case {
        void (*make)(PrefList *);
        int count, first;
    } cases[] = {{prf_defIdxStylePrefs, 4, 101}, {prf_defTofCStylePrefs, 10, 110}, {prf_defOLStylePrefs, 10, 120},
                 {prf_defFNStylePrefs, 5, 140},  {prf_defBibStylePrefs, 3, 150},  {prf_defTofIStylePrefs, 4, 160}};
    for (auto &c : cases) {
        PrefList l;
        prf_InitPrefList(&l);
        c.make(&l);
        ASSERT_EQ(l.pl_Count, c.count);
        // Numbers run on from the list's first one, so the ten contents styles are 110 to 119. The
        // 112 and 122 that ParagraphStyles expects lie in the contents and outline ranges.
        for (int i = 0; i < c.count; i++) EXPECT_V(style(l, i).ns_Number, c.first + i);
        EXPECT_V(style(l, 0).ns_Type.tp_Size, 20);
        prf_FreePrefList(&l);
    }
    PrefList toc;
    prf_InitPrefList(&toc);
    prf_defTofCStylePrefs(&toc);
    for (int level = 3; level <= 8; level++) {
        // Levels 3 to 8 sit at indexes 4 to 9. Level 3 has a first indent of 180 and a left indent
        // of 270, level 8 has 1080 and 1170.
        const NewStyle &s = style(toc, level + 1);
        EXPECT_V(s.ns_Para.pp_First, 180 * (level - 2));
        EXPECT_V(s.ns_Para.pp_Left, 180 * (level - 2) + 90);
        EXPECT_STREQ(s.ns_Type.tp_Font.fn_Name, "QuorSerif");
        EXPECT_STREQ(s.ns_Type.tp_Font.fn_Path, "FONTS:");
    }
    EXPECT_V(style(toc, 0).ns_Parts, 0x25);
    prf_FreePrefList(&toc);

    PrefList toi;
    prf_InitPrefList(&toi);
    prf_defTofIStylePrefs(&toi);
    const NewStyle &d = style(toi, 3);
    EXPECT_V(d.ns_Tabs[0].ts_Kind, 1);
    EXPECT_V(d.ns_Tabs[0].ts_Pos, 180);
    EXPECT_V(d.ns_Parts, 5);
    EXPECT_V(style(toi, 2).ns_Para.pp_Spacing, 3);
    prf_FreePrefList(&toi);
}

TEST_F(Lists, AutoCorrectDefaults) {
    PrefList l;
    prf_InitPrefList(&l);
    UWORD flags = 0;
    prf_defACPrefs(&flags, &l);
    // The flags started at 0, so the function itself must have set the three lowest bits.
    EXPECT_EQ(flags, 7);
    ASSERT_EQ(l.pl_Count, 8);
    auto v = nodes(l);
    EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(v[2]), 65u);
    auto *e = reinterpret_cast<const ACEntry *>(v[2]->ln_Name);
    EXPECT_STREQ(e->ac_Word, "i");
    EXPECT_STREQ(e->ac_Replacement, "I");
    EXPECT_STREQ(reinterpret_cast<const ACEntry *>(v[7]->ln_Name)->ac_Word, "teh");
    prf_FreePrefList(&l);
}

} // namespace
