// The id table and the hash table: order, duplicates, removal, iteration across buckets, rehashing, and the
// hash table's pool.
#include "objects_fixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

struct Table {
    struct IdTable head {};
    struct IdNode *buckets[8] {};
    Table() { idh_Init(&head, buckets, 8); }
    std::vector<ULONG> Walk() {
        std::vector<ULONG> keys;
        for (struct IdNode *n = idh_First(&head); n; n = idh_Next(n)) keys.push_back(n->in_Key);
        return keys;
    }
};

TEST(IdTable, EmptyTableHasNothing) {
    Table t;
    EXPECT_EQ(idh_First(&t.head), nullptr);
    for (ULONG key : {0u, 1u, 7u, 8u, 0xFFFFFFFFu}) EXPECT_EQ(idh_Lookup(&t.head, key), nullptr) << key;
}

// Lowest bucket first, a chain newest first; a key in the last bucket ends the walk.
TEST(IdTable, IterationVisitsEveryNodeOnceInBucketOrder) {
    Table t;
    struct IdNode n[5] = {{nullptr, 15}, {nullptr, 2}, {nullptr, 7}, {nullptr, 10}, {nullptr, 9}};
    for (auto &node : n) idh_Insert(&t.head, &node);
    EXPECT_EQ(t.Walk(), (std::vector<ULONG>{9, 10, 2, 7, 15}));
    for (auto &node : n) EXPECT_EQ(idh_Lookup(&t.head, node.in_Key), &node);
}

TEST(IdTable, DuplicatesAndRemoval) {
    Table t;
    struct IdNode older = {nullptr, 12}, newer = {nullptr, 12}, other = {nullptr, 4}, absent = {nullptr, 12};
    idh_Insert(&t.head, &older);
    idh_Insert(&t.head, &other);
    idh_Insert(&t.head, &newer);
    EXPECT_EQ(idh_Lookup(&t.head, 12), &newer);
    // a node that is not in the chain changes nothing
    idh_Remove(&t.head, &absent);
    EXPECT_EQ(t.Walk(), (std::vector<ULONG>{12, 4, 12}));
    // the first node of a chain is taken out like any other
    idh_Remove(&t.head, &newer);
    EXPECT_EQ(idh_Lookup(&t.head, 12), &older);
    // a node finds its own table
    idh_Unlink(&older);
    EXPECT_EQ(idh_Lookup(&t.head, 12), nullptr);
    EXPECT_EQ(older.in_Next, nullptr);
    idh_Unlink(&older);   // in no table: nothing
    EXPECT_EQ(t.Walk(), (std::vector<ULONG>{4}));
}

TEST(IdTable, RehashMovesEveryNode) {
    Table t;
    struct IdNode n[4] = {{nullptr, 1}, {nullptr, 9}, {nullptr, 17}, {nullptr, 30}};
    for (auto &node : n) idh_Insert(&t.head, &node);
    struct IdNode *wide[32];
    EXPECT_EQ(idh_Rehash(&t.head, wide, 32), t.buckets);
    EXPECT_EQ(t.head.it_Mask, 31u);
    EXPECT_EQ(t.Walk(), (std::vector<ULONG>{1, 9, 17, 30}));
    for (auto &node : n) EXPECT_EQ(idh_Lookup(&t.head, node.in_Key), &node);
}

class HashTableTest : public ObjectsFixture {};

TEST_F(HashTableTest, BucketsRoundDownToAPowerOfTwo) {
    const struct {
        ULONG asked, made;
    } cases[] = {{10, 8}, {8, 8}, {1, 1}, {0, 1}, {33, 32}};
    for (const auto &c : cases) {
        struct HashTable *t = ht_Create(c.asked, nullptr, nullptr);
        ASSERT_NE(t, nullptr) << c.asked;
        EXPECT_EQ(t->ht_Table.it_Mask + 1, c.made) << c.asked;
        ht_Delete(t);
    }
}

TEST_F(HashTableTest, NewerEntryFirstAndRemovedOnce) {
    struct HashTable *t = ht_Create(8, nullptr, nullptr);
    ASSERT_NE(t, nullptr);
    int a = 0, b = 0, c = 0;
    EXPECT_EQ(ht_Insert(t, 0x01000300, &a), &a);
    EXPECT_EQ(ht_Insert(t, 0x01000308, &c), &c);   // the same bucket
    EXPECT_EQ(ht_Insert(t, 0x01000300, &b), &b);
    EXPECT_EQ(ht_Lookup(t, 0x01000300), &b);
    ht_Remove(t, 0x01000300);
    EXPECT_EQ(ht_Lookup(t, 0x01000300), &a);
    EXPECT_EQ(ht_Lookup(t, 0x01000308), &c);
    ht_Remove(t, 0x01000300);
    ht_Remove(t, 0x01000300);   // none left: nothing
    EXPECT_EQ(ht_Lookup(t, 0x01000300), nullptr);
    EXPECT_EQ(ht_Lookup(t, 0x01000308), &c);
    ht_Delete(t);
}

// Deleting a table with nodes still in it gives back the pool, and every node with it; a failure at any of the
// creation's steps leaves nothing.
TEST_F(HashTableTest, PoolHoldsEverythingAndFailuresLeaveNothing) {
    {
        AllocLedger ledger;
        struct HashTable *t = ht_Create(8, nullptr, nullptr);
        ASSERT_NE(t, nullptr);
        int v = 0;
        for (ULONG k = 0; k < 100; ++k) ASSERT_EQ(ht_Insert(t, k, &v), &v);
        ht_Delete(t);
        EXPECT_EQ(AllocLedger::Live(), 0u);
    }
    for (LONG fail : {0, 1}) {
        AllocLedger ledger(fail);
        EXPECT_EQ(ht_Create(8, nullptr, nullptr), nullptr) << fail;
        EXPECT_EQ(AllocLedger::Live(), 0u) << fail;
    }
    struct HashTable *t = ht_Create(8, nullptr, nullptr);
    {
        AllocLedger ledger(0);
        int v = 0;
        EXPECT_EQ(ht_Insert(t, 5, &v), nullptr);
        EXPECT_EQ(ht_Lookup(t, 5), nullptr);
    }
    ht_Delete(t);
}

} // namespace
} // namespace dob_test
