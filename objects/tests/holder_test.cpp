// The object holder: made into the window data, failures at each allocation, emptied for a new document with
// objects and an activation in it, deleted; the object handlers' records.
#include "objects_fixture.h"

#include "objects/docobject.h"
#include "graphics/render.h"

#include <gtest/gtest.h>

#include <vector>

namespace dob_test {
namespace {

// A stand-in object: a list link, an id node at the root's place, a count of disposals.
struct Probe {
    struct MinNode link;
    STRPTR name;
    UWORD flags;
    struct IdNode id;
};
int g_disposed = 0;

IPTR probeDispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    if (static_cast<struct ShellMsg *>(message)->MethodID == OM_DISPOSE) {
        idh_Unlink(&static_cast<Probe *>(object)->id);
        ++g_disposed;
    }
    return DoShellSuperMethodA(cl, object, message);
}

// An activation that ends when the handler list tells it to.
int g_ended = 0;
LONG endingHook(struct WinHandler *h, struct WinHandlerMsg *msg) {
    if (msg->wm_Event) return 0;
    ++g_ended;
    hl_RemHandler(msg->wm_List, h);
    doh_FreeObjectHandler(msg->wm_List->hl_Window, h);
    return 0;
}

class HolderTest : public ObjectsFixture {
protected:
    void SetUp() override {
        ObjectsFixture::SetUp();
        cl_ = MakeShellClass("probe.test", SHELL_ROOTCLASS, nullptr, sizeof(Probe), 0);
        ASSERT_NE(cl_, nullptr);
        cl_->cl_Dispatcher.h_Entry = probeDispatch;
        g_disposed = g_ended = 0;
    }
    void TearDown() override {
        if (Holder()) doh_Delete(&wc_, Holder());
        ad_->ad_ObjectHolder = nullptr;
        EXPECT_TRUE(FreeShellClass(cl_));
        ObjectsFixture::TearDown();
    }
    Probe *Add(struct ObjectHolder *h, ULONG id) {
        auto *p = static_cast<Probe *>(NewShellObjectA(cl_, nullptr, nullptr));
        p->id.in_Key = id;
        idh_Insert(h->doh_ID_ht, &p->id);
        AddTail(reinterpret_cast<struct List *>(&h->doh_top_object_list), reinterpret_cast<struct Node *>(&p->link));
        return p;
    }
    struct ShellClass *cl_ = nullptr;
};

TEST_F(HolderTest, SetupMakesAnEmptyHolder) {
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    struct ObjectHolder *h = Holder();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->doh_currentlist, &h->doh_top_object_list);
    EXPECT_TRUE(IsMinListEmpty(&h->doh_top_object_list));
    EXPECT_EQ(h->doh_ID_ht->it_Mask, 31u);
    EXPECT_EQ(h->doh_view_ht->ht_Table.it_Mask, 7u);
    EXPECT_EQ(idh_First(h->doh_ID_ht), nullptr);
    EXPECT_EQ(h->doh_LastID, 0u);
}

// The id table widens while it fills, so a lookup stays short; every id is still found and walked once.
TEST_F(HolderTest, IdTableWidensAsItFills) {
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    struct IdTable *t = Holder()->doh_ID_ht;
    std::vector<struct IdNode> nodes(300);
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i] = {nullptr, ULONG(i + 1)};
        doh_AddId(Holder(), &nodes[i]);
    }
    EXPECT_EQ(t->it_Mask + 1, 512u);
    EXPECT_EQ(t->it_Count, 300u);
    size_t walked = 0;
    for (struct IdNode *n = idh_First(t); n; n = idh_Next(n)) ++walked;
    EXPECT_EQ(walked, nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i) EXPECT_EQ(idh_Lookup(t, ULONG(i + 1)), &nodes[i]);
    for (struct IdNode &n : nodes) idh_Unlink(&n);
    EXPECT_EQ(t->it_Count, 0u);
    EXPECT_EQ(idh_First(t), nullptr);
}

TEST_F(HolderTest, FailureAtEachAllocationLeavesNothing) {
    // holder, id head, buckets, then the view table's pool and its buckets
    for (LONG fail = 0; fail < 5; ++fail) {
        AllocLedger ledger(fail);
        EXPECT_FALSE(doh_Setup(ad_->ad_Handlers)) << fail;
        EXPECT_EQ(Holder(), nullptr) << fail;
        EXPECT_EQ(AllocLedger::Live(), 0u) << fail;
    }
    AllocLedger ledger;
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    doh_Delete(&wc_, Holder());
    ad_->ad_ObjectHolder = nullptr;
    EXPECT_EQ(AllocLedger::Live(), 1u);   // the view gestures' handler, which the window's list owns
}

// A holder that held a document: its activation ends, every object and the pending one are disposed, their ids
// leave the table, and the holder starts again as a new one.
TEST_F(HolderTest, InitEmptiesAFilledHolder) {
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    struct ObjectHolder *h = Holder();
    Probe *a = Add(h, 1);
    Add(h, 2);
    h->doh_PendingObject = reinterpret_cast<struct DocObject *>(NewShellObjectA(cl_, nullptr, nullptr));
    h->doh_ActiveObject = reinterpret_cast<struct DocObject *>(a);
    h->doh_LastID = 2;
    h->doh_ActivePage = 0x01000100;
    struct MinList members;
    NewList(reinterpret_cast<struct List *>(&members));
    h->doh_currentlist = &members;
    struct WinHandler *handler = doh_NewObjectHandler(&wc_);
    ASSERT_NE(handler, nullptr);
    handler->wh_Func = endingHook;
    hl_AddHandler(ad_->ad_Handlers, handler);

    EXPECT_EQ(doh_Init(h), 1);
    EXPECT_EQ(g_ended, 1);
    EXPECT_EQ(g_disposed, 3);
    EXPECT_EQ(idh_First(h->doh_ID_ht), nullptr);
    EXPECT_TRUE(IsMinListEmpty(&h->doh_top_object_list));
    EXPECT_EQ(h->doh_currentlist, &h->doh_top_object_list);
    EXPECT_EQ(h->doh_ActiveObject, nullptr);
    EXPECT_EQ(h->doh_PendingObject, nullptr);
    EXPECT_EQ(h->doh_LastID, 0u);
    EXPECT_EQ(h->doh_ActivePage, 0u);
    // the emptied holder takes objects again
    Add(h, 1);
    EXPECT_NE(idh_Lookup(h->doh_ID_ht, 1), nullptr);
}

TEST_F(HolderTest, DeleteDisposesEverythingAndGivesThePoolBack) {
    AllocLedger ledger;
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    struct ObjectHolder *h = Holder();
    for (ULONG id = 1; id <= 3; ++id) Add(h, id);
    h->doh_PendingObject = reinterpret_cast<struct DocObject *>(NewShellObjectA(cl_, nullptr, nullptr));
    ASSERT_NE(ht_Insert(h->doh_view_ht, 7, h), nullptr);
    doh_Delete(&wc_, h);
    ad_->ad_ObjectHolder = nullptr;
    EXPECT_EQ(g_disposed, 4);
    EXPECT_EQ(AllocLedger::Live(), 1u);   // the view gestures' handler stays with the window's list
}

TEST_F(HolderTest, ObjectHandlersAndLookupById) {
    for (LONG fail = 0; fail < 3; ++fail) {
        AllocLedger ledger(fail);
        EXPECT_EQ(doh_NewObjectHandler(&wc_), nullptr) << fail;
        EXPECT_EQ(AllocLedger::Live(), 0u) << fail;
    }
    {
        AllocLedger ledger;
        struct WinHandler *handler = doh_NewObjectHandler(&wc_);
        ASSERT_NE(handler, nullptr);
        auto *data = static_cast<struct ObjectHandlerData *>(handler->wh_Data);
        EXPECT_EQ(handler->wh_Node.ln_Pri, 0);
        EXPECT_EQ(data->ohd_Document, ad_.get());
        EXPECT_EQ(data->ohd_Object, nullptr);
        ASSERT_NE(data->ohd_Input, nullptr);
        EXPECT_EQ(data->ohd_Input->pis_State, 0);
        doh_FreeObjectHandler(&wc_, handler);
        EXPECT_EQ(AllocLedger::Live(), 0u);
    }
    ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
    struct RenderContext rc = {};
    rc.rc_Document = ad_.get();
    Probe *p = Add(Holder(), 40);
    EXPECT_EQ(reinterpret_cast<Probe *>(rc_ObjectById(&rc, 40)), p);
    EXPECT_EQ(rc_ObjectById(&rc, 41), nullptr);
    EXPECT_EQ(rc_ObjectById(nullptr, 40), nullptr);
}

} // namespace
} // namespace dob_test
