// exec's libraries made by hand (MakeLibrary, AddLibrary, SetFunction, the standard slots) and the built-in
// residents.
#include "libraries/builtin.h"
#include "plat/library.h"
#include "plat/stubs/lvo.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

namespace {

// The tests build libraries by hand or register static bases, then drive them through the exec
// calls and check slots, open counts and list membership. The helper looks a name up in the list
// of loaded libraries under Forbid, so that the list cannot change during the walk.
class Libraries : public rt_test::SysrootFixture {
protected:
    static struct Library *listed(const char *name) {
        Forbid();
        auto *lib = reinterpret_cast<struct Library *>(FindName(&SysBase->LibList, name));
        Permit();
        return lib;
    }
};

// Reads the open count through its argument, so the result also proves that the slot call passed
// the right base: one open gives 42 + 1 = 43.
IPTR Answer(struct Library *base) { return 42 + base->lib_OpenCnt; }
IPTR Other(struct Library *) { return 7; }

TEST_F(Libraries, MakeLibraryPutsTheVectorsBelowTheBase) {
    APTR funcs[] = {RT_LIB_STANDARD_SLOTS, RT_LIBFUNC(Answer), RT_LIB_TABLE_END};
    struct Library *lib = MakeLibrary(funcs, nullptr, nullptr, sizeof(struct Library) + 8, 0);
    ASSERT_NE(lib, nullptr);
    // Slot n lies n pointers below the base and holds funcs[n - 1]. The four standard slots come
    // first, which makes Answer slot 5.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(static_cast<APTR *>(static_cast<void *>(lib))[-n], funcs[n - 1]) << n;
    EXPECT_GE(lib->lib_NegSize, 5 * sizeof(APTR));
    EXPECT_EQ(lib->lib_PosSize, sizeof(struct Library) + 8);
    EXPECT_EQ(reinterpret_cast<IPTR>(lib) % 16, 0u);
    static char name[] = "handmade.library";
    lib->lib_Node.ln_Name = name;
    lib->lib_Version = 3;
    AddLibrary(lib);

    // One version too high is refused without being counted; otherwise the slot call below would
    // give 44.
    EXPECT_EQ(OpenLibrary("handmade.library", 4), nullptr);
    ASSERT_EQ(OpenLibrary("handmade.library", 3), lib);
    EXPECT_EQ(rt::LVO<IPTR(struct Library *)>(lib, 5)(lib), 43u);

    EXPECT_EQ(SetFunction(lib, RT_LIB_SLOT_OFFSET(5), RT_LIBFUNC(Other)), RT_LIBFUNC(Answer));
    EXPECT_EQ(rt::LVO<IPTR(struct Library *)>(lib, 5)(lib), 7u);
    EXPECT_TRUE(lib->lib_Flags & LIBF_CHANGED);
    // Refused in turn: the base itself, an offset above it, one that is no multiple of the slot
    // size, and a slot beyond the five in the table.
    for (LONG bad : {LONG(0), LONG(8), LONG(-3), RT_LIB_SLOT_OFFSET(7)}) EXPECT_EQ(SetFunction(lib, bad, RT_LIBFUNC(Answer)), nullptr) << bad;

    // The close brings the count back to 0, so RemLibrary can expunge at once instead of waiting
    // for a last close.
    CloseLibrary(lib);
    RemLibrary(lib);   // frees it (the leak check would see a survivor)
    EXPECT_EQ(listed("handmade.library"), nullptr);
}

TEST_F(Libraries, AFailingInitLeavesNothing) {
    APTR funcs[] = {RT_LIB_STANDARD_SLOTS, RT_LIB_TABLE_END};
    LibInitFunc refuse = [](struct Library *, BPTR, struct ExecBase *) -> struct Library * { return nullptr; };
    EXPECT_EQ(MakeLibrary(funcs, nullptr, refuse, sizeof(struct Library), 0), nullptr);
}

TEST_F(Libraries, BuiltInLibrariesAnswerWithTheirStaticBases) {
    struct Library *exec = OpenLibrary("exec.library", 45);
    EXPECT_EQ(exec, &SysBase->LibNode);
    EXPECT_EQ(OpenLibrary("exec.library", 46), nullptr);
    CloseLibrary(exec);

    // Static because the registration keeps pointing at this base after the test body returns.
    static struct Library fake {};
    static char name[] = "fake.library";
    fake.lib_Node.ln_Name = name;
    fake.lib_Version = 45;
    fake.lib_OpenCnt = 0;
    rt_RegisterBuiltinLibrary(&fake);
    EXPECT_EQ(OpenLibrary("fake", 36), &fake);
    EXPECT_EQ(OpenLibrary("fake.library", 45), &fake);
    EXPECT_EQ(fake.lib_OpenCnt, 2);
    EXPECT_EQ(listed("fake.library"), nullptr);   // never on the list of loaded libraries
    ASSERT_NE(FindResident("fake.library"), nullptr);
    EXPECT_EQ(FindResident("fake.library")->rt_Version, 45);
    RemLibrary(&fake);                             // never expunged
    CloseLibrary(&fake);
    CloseLibrary(&fake);
    // Third close for two opens: the count must stop at 0 and not wrap.
    CloseLibrary(&fake);
    EXPECT_EQ(fake.lib_OpenCnt, 0);
    EXPECT_EQ(OpenLibrary("fake.library", 0), &fake);
    CloseLibrary(&fake);

    // A static base without vectors put on the list is counted the same way, never called.
    static struct Library plain {};
    static char plainName[] = "plain.library";
    plain.lib_Node.ln_Name = plainName;
    plain.lib_Version = 1;
    AddLibrary(&plain);
    EXPECT_EQ(OpenLibrary("plain.library", 1), &plain);
    EXPECT_EQ(plain.lib_OpenCnt, 1);
    // Removed while still open, so the close that follows reaches 0 with an expunge asked for, yet
    // the base must stay listed.
    RemLibrary(&plain);
    CloseLibrary(&plain);
    EXPECT_EQ(plain.lib_OpenCnt, 0);
    EXPECT_EQ(listed("plain.library"), &plain);   // shutdown takes it off
}

} // namespace
