// exec's libraries from files: "test.library" by name and by path, the search order, slot calls with the
// base last, open counts, version refusal, expunge and a fresh reload, loading inside Forbid and at once.
#include "plat/dos.h"
#include "plat/library.h"
#include "testkit/fixture.h"

#include "test_stubs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

namespace rt {
int ExecLockDepth();
}

struct Library *TestBase = nullptr;

namespace {

namespace fs = std::filesystem;

class LibraryFiles : public rt_test::SysrootFixture {
protected:
    void TearDown() override {
        TestBase = nullptr;
        SysrootFixture::TearDown();
    }
    static struct Library *listed(const char *name) {
        Forbid();
        auto *lib = reinterpret_cast<struct Library *>(FindName(&SysBase->LibList, name));
        Permit();
        return lib;
    }
    // The file a slot of a loaded library comes from.
    static std::string fileOf(struct Library *lib, int slot) {
        Dl_info info {};
        if (!dladdr(static_cast<void **>(static_cast<void *>(lib))[-slot], &info) || !info.dli_fname) return "";
        return info.dli_fname;
    }
};

TEST_F(LibraryFiles, OpensByPlainNameFromProgdirLibsAndSlotsGetTheBase) {
    TestBase = OpenLibrary("test.library", 1);
    ASSERT_NE(TestBase, nullptr);
    EXPECT_STREQ(TestBase->lib_Node.ln_Name, "test.library");
    EXPECT_EQ(TestBase->lib_Node.ln_Type, NT_LIBRARY);
    EXPECT_EQ(TestBase->lib_Version, TEST_LIB_VERSION);
    EXPECT_EQ(TestBase->lib_Revision, TEST_LIB_REVISION);
    EXPECT_STREQ(static_cast<const char *>(TestBase->lib_IdString), "test.library 2.5 (21.12.2026)");
    EXPECT_EQ(TestBase->lib_OpenCnt, 1);
    EXPECT_TRUE(fs::equivalent(fileOf(TestBase, 5), ProgDir() + "/Libs/test.library")) << fileOf(TestBase, 5);

    EXPECT_EQ(TestScale(7), 21);
    LONG sum = 0;
    EXPECT_EQ(TestSelf(1, 2, 3, 4, 5, 6, 7, &sum), reinterpret_cast<struct TestLibBase *>(TestBase));
    EXPECT_EQ(sum, 28);
    EXPECT_EQ(TestCalls(), 2u);

    // The loaded library answers its name with and without ".library", and by its path.
    EXPECT_EQ(OpenLibrary("test", 0), TestBase);
    EXPECT_EQ(OpenLibrary("PROGDIR:Libs/test.library", 2), TestBase);
    EXPECT_EQ(TestBase->lib_OpenCnt, 3);
    EXPECT_EQ(listed("test.library"), TestBase);
    struct Resident *res = FindResident("test.library");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(res->rt_Version, TEST_LIB_VERSION);
    EXPECT_EQ(res->rt_Flags, RTF_AUTOINIT | RTF_COLDSTART);

    for (int i = 0; i < 3; ++i) CloseLibrary(TestBase);
    EXPECT_EQ(TestBase->lib_OpenCnt, 0);
    EXPECT_EQ(listed("test.library"), TestBase);   // closing never expunges by itself
}

TEST_F(LibraryFiles, VersionAboveTheAnnouncedOneGivesNull) {
    EXPECT_EQ(OpenLibrary("test.library", TEST_LIB_VERSION + 1), nullptr);
    struct Library *lib = listed("test.library");   // loaded, tried, and closed again
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->lib_OpenCnt, 0);
    EXPECT_EQ(OpenLibrary("test.library", TEST_LIB_VERSION + 1), nullptr);
    EXPECT_EQ(lib->lib_OpenCnt, 0);
    // The file call does not compare versions.
    struct Library *any = rt_OpenLibraryFile("PROGDIR:Libs/test");
    EXPECT_EQ(any, lib);
    CloseLibrary(any);
}

TEST_F(LibraryFiles, RemLibraryUnloadsAnUnusedLibraryAndItReloadsAfresh) {
    TestBase = OpenLibrary("test.library", 0);
    ASSERT_NE(TestBase, nullptr);
    const std::string file = fileOf(TestBase, 5);
    EXPECT_EQ(TestScale(2), 6);
    EXPECT_EQ(TestCalls(), 1u);

    // While open, the expunge waits for the last close.
    RemLibrary(TestBase);
    EXPECT_EQ(listed("test.library"), TestBase);
    EXPECT_TRUE(TestBase->lib_Flags & LIBF_DELEXP);
    CloseLibrary(TestBase);
    EXPECT_EQ(listed("test.library"), nullptr);
    EXPECT_EQ(FindResident("test.library"), nullptr);
#ifndef SB_SANITIZER_BUILD   // test builds keep library files mapped (RTLD_NODELETE)
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "still loaded";
#endif

    TestBase = OpenLibrary("test.library", 0);
    ASSERT_NE(TestBase, nullptr);
    EXPECT_EQ(TestBase->lib_OpenCnt, 1);
    EXPECT_EQ(TestCalls(), 0u);   // a new base
    EXPECT_EQ(TestScale(5), 15);
    CloseLibrary(TestBase);

    // Unused: RemLibrary expunges at once.
    RemLibrary(TestBase);
    EXPECT_EQ(listed("test.library"), nullptr);
}

TEST_F(LibraryFiles, MissingOrBrokenFilesGiveNull) {
    std::ofstream(ProgDir() + "/Libs/broken.library") << "not a shared object\n";
    EXPECT_EQ(OpenLibrary("broken.library", 0), nullptr);
    EXPECT_TRUE(Debug().Contains("broken.library"));
    EXPECT_EQ(OpenLibrary("badword.library", 0), nullptr);
    EXPECT_TRUE(Debug().Contains("badword.library has no valid resident"));
    EXPECT_EQ(OpenLibrary("refuse", 0), nullptr);
    EXPECT_TRUE(Debug().Contains("the init of refuse.library failed"));
    EXPECT_EQ(listed("refuse.library"), nullptr);
    EXPECT_EQ(OpenLibrary("nosuch.library", 0), nullptr);
    EXPECT_EQ(OpenLibrary("SYS:Libs/test.library", 0), nullptr);   // a path means that file only
    EXPECT_EQ(OpenLibrary("", 0), nullptr);
    EXPECT_EQ(OpenLibrary(nullptr, 0), nullptr);
    EXPECT_EQ(rt_OpenLibraryFile("PROGDIR:nosuch"), nullptr);
    CloseLibrary(nullptr);
}

// Every place of the search, in order: each copy is its own file, so the one loaded shows which place won.
TEST_F(LibraryFiles, PlainNamesFollowTheSearchOrder) {
    const std::string built = fs::read_symlink(ProgDir() + "/Libs/test.library");
    fs::remove(ProgDir() + "/Libs/test.library");
    fs::create_directory(SysDir() + "/cwd");
    BPTR cwd = Lock("SYS:cwd", SHARED_LOCK);
    ASSERT_NE(cwd, 0u);
    BPTR oldDir = CurrentDir(cwd);
    const std::vector<std::string> places = {ProgDir() + "/Libs/test.library", SysDir() + "/Libs/test",
                                             SysDir() + "/cwd/test.library", ProgDir() + "/test.library"};
    for (const std::string &p : places) fs::copy_file(built, p);
    for (const std::string &p : places) {
        struct Library *lib = OpenLibrary("test", 0);
        ASSERT_NE(lib, nullptr) << p;
        EXPECT_TRUE(fs::equivalent(fileOf(lib, 5), p)) << fileOf(lib, 5) << " for " << p;
        CloseLibrary(lib);
        RemLibrary(lib);
        fs::remove(p);
    }
    EXPECT_EQ(OpenLibrary("test", 0), nullptr);
    UnLock(CurrentDir(oldDir));
}

TEST_F(LibraryFiles, OpeningInsideForbidKeepsTheCallersForbid) {
    Forbid();
    Forbid();
    struct Library *lib = OpenLibrary("test.library", 0);
    EXPECT_EQ(rt::ExecLockDepth(), 2);
    ASSERT_NE(lib, nullptr);
    CloseLibrary(lib);
    RemLibrary(lib);   // unloaded once the Forbid ends
    EXPECT_EQ(rt::ExecLockDepth(), 2);
    Permit();
    Permit();
    EXPECT_EQ(listed("test.library"), nullptr);
}

TEST_F(LibraryFiles, ThreadsLoadingAtOnceShareOneBase) {
    constexpr int kThreads = 8;
    std::vector<struct Library *> got(kThreads);
    std::atomic<int> ready {0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&, i] {
            ready.fetch_add(1);
            while (ready.load() < kThreads) std::this_thread::yield();
            got[i] = OpenLibrary("test.library", 0);
        });
    for (auto &t : threads) t.join();
    ASSERT_NE(got[0], nullptr);
    for (struct Library *lib : got) EXPECT_EQ(lib, got[0]);
    EXPECT_EQ(got[0]->lib_OpenCnt, kThreads);
    Forbid();
    int copies = 0;
    for (struct Node *n = SysBase->LibList.lh_Head; n->ln_Succ; n = n->ln_Succ) copies += std::string(n->ln_Name) == "test.library";
    Permit();
    EXPECT_EQ(copies, 1);
    EXPECT_NE(FindResident("test.library"), nullptr);   // the losers' loads left the winner's records alone
    const std::string file = fileOf(got[0], 5);
    for (struct Library *lib : got) CloseLibrary(lib);
    RemLibrary(got[0]);
    EXPECT_EQ(listed("test.library"), nullptr);
#ifndef SB_SANITIZER_BUILD
    EXPECT_EQ(dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "a load of a loser still holds the file";
#endif
}

// A library's thread-locals, if it has any, are in the static TLS block (the file is marked for it). A block
// the loader makes per thread at the first access is measured by the leak checker's hook from the bytes in
// front of it when it lies 16 bytes past a page; those are the allocator's, and the check at the end of the
// program then scans a range that is not there. Where the block lands depends on the threads' allocations,
// so the check only crashed now and then.
TEST_F(LibraryFiles, EveryLibraryKeepsItsThreadLocalsInStaticTLS) {
    std::vector<std::string> files;
    for (const std::string &dir : {SysDir() + "/Libs", ProgDir() + "/Libs"})
        for (const fs::directory_entry &e : fs::directory_iterator(dir))
            if (e.path().extension() == ".library") files.push_back(e.path().string());
    ASSERT_FALSE(files.empty());
    for (const std::string &file : files) {
        SCOPED_TRACE(file);
        std::ifstream in(file, std::ios::binary);
        auto readAt = [&](uint64_t offset, void *out, size_t size) {
            in.seekg(std::streamoff(offset));
            return bool(in.read(static_cast<char *>(out), std::streamsize(size)));
        };
        Elf64_Ehdr eh;
        ASSERT_TRUE(readAt(0, &eh, sizeof eh));
        ASSERT_EQ(std::memcmp(eh.e_ident, ELFMAG, SELFMAG), 0);
        ASSERT_EQ(eh.e_ident[EI_CLASS], ELFCLASS64);
        bool tls = false, staticTls = false;
        for (int i = 0; i < eh.e_phnum; i++) {
            Elf64_Phdr ph;
            ASSERT_TRUE(readAt(eh.e_phoff + uint64_t(i) * sizeof ph, &ph, sizeof ph));
            if (ph.p_type == PT_TLS && ph.p_memsz) tls = true;
            if (ph.p_type != PT_DYNAMIC) continue;
            for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= ph.p_filesz; at += sizeof(Elf64_Dyn)) {
                Elf64_Dyn d;
                ASSERT_TRUE(readAt(ph.p_offset + at, &d, sizeof d));
                if (d.d_tag == DT_NULL) break;
                if (d.d_tag == DT_FLAGS && (d.d_un.d_val & DF_STATIC_TLS)) staticTls = true;
            }
        }
        EXPECT_TRUE(!tls || staticTls) << "thread-locals in a block made at run time";
    }
}

} // namespace
