// icon.library: a project icon survives Put/Get with its tool, tool types, stack and image, in the classic
// byte layout; tool types; the default icons; malformed .info files; saves that fail keep the old icon.
#include "plat/dos.h"
#include "plat/icon.h"

#include "icon/info_file.h"
#include "testkit/filefault.h"
#include "testkit/fixture.h"
#include "testkit/replacecases.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty vector, so a save that wrote nothing shows up in
// the caller's size or byte checks.
std::vector<UBYTE> readHost(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<UBYTE>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
void writeHost(const std::string &path, const std::vector<UBYTE> &b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
}
// When rt_HostPath fails the result is an empty string, not an error.
std::string hostOf(const char *name) {
    char buf[1024];
    return rt_HostPath(name, buf, sizeof buf) ? buf : "";
}
// Reads b[at] to b[at + 3] without a bounds check, so the caller checks the size first. The upper
// bytes are widened to ULONG before the shift, which keeps a top byte such as 0xE3 out of the sign
// bit of an int.
ULONG be32(const std::vector<UBYTE> &b, size_t at) {
    return (ULONG(b[at]) << 24) | (ULONG(b[at + 1]) << 16) | (ULONG(b[at + 2]) << 8) | b[at + 3];
}

// A project icon as the program builds its templates: a 46x28 gadget with one 46x27 image of two planes.
struct Template {
    // A row of 46 pixels takes (46 + 15) / 16 = 3 words, so 27 rows in 2 planes are 162 words, or
    // 324 bytes.
    UWORD planes[3 * 27 * 2];
    Image image{};
    char tool[32] = "Work:Scribora/Scribora";
    char t0[32] = "docdrawer=Work:Docs", t1[16] = "NOICON";
    // This array, the image and the disk object point into the Template that holds them, so a copy
    // would still refer to the original's members.
    STRPTR types[3] = {t0, t1, nullptr};
    DiskObject obj{};
    Template() {
        // No two words are equal (the last is 0x1234 + 161 * 77 = 0x42A1, without wrapping), so a
        // shifted or misplaced word shows in the comparisons.
        for (size_t i = 0; i < sizeof planes / 2; ++i) planes[i] = UWORD(0x1234 + i * 77);
        image = {0, 0, 46, 27, 2, planes, 3, 0, nullptr};
        obj.do_Magic = WB_DISKMAGIC;
        obj.do_Version = WB_DISKVERSION;
        obj.do_Gadget.Width = 46;
        obj.do_Gadget.Height = 28;
        obj.do_Gadget.Flags = GFLG_GADGIMAGE;
        obj.do_Gadget.Activation = GACT_RELVERIFY | GACT_IMMEDIATE;
        obj.do_Gadget.GadgetType = GTYP_BOOLGADGET;
        obj.do_Gadget.GadgetRender = &image;
        obj.do_Type = WBPROJECT;
        obj.do_DefaultTool = tool;
        obj.do_ToolTypes = types;
        obj.do_CurrentX = obj.do_CurrentY = NO_ICON_POSITION;
        // 65536 does not fit in 16 bits: a stack size cut to a word would come back as 0.
        obj.do_StackSize = 65536;
    }
};

class Icon : public rt_test::SysrootFixture {};

TEST_F(Icon, PutThenGetKeepsToolToolTypesStackAndImageInTheClassicLayout) {
    struct Library *base = OpenLibrary(ICONNAME, 45);
    ASSERT_NE(base, nullptr);
    CloseLibrary(base);
    Template t;
    ASSERT_TRUE(PutDiskObject("T:letter", &t.obj));
    // the bytes other tools read: header, image header and big-endian planes, then the strings
    std::vector<UBYTE> f = readHost(hostOf("T:letter.info"));
    const size_t planeBytes = sizeof t.planes;
    // 78 + 20 + 324 + 27 + 4 + 24 + 11 = 488 bytes, each string counted with its length field and
    // NUL. This must stop the test on failure, because the offsets below index f unchecked.
    ASSERT_EQ(f.size(), 78 + 20 + planeBytes + (4 + 23) + 4 + (4 + 20) + (4 + 7));
    EXPECT_EQ(be32(f, 0), 0xE3100001u);
    // The gadget starts at byte 4 and its width lies 8 bytes into it, hence 12. The type follows
    // the 44-byte gadget at 48, the x position is at 58, and the stack size fills the last four
    // header bytes from 74.
    EXPECT_EQ(f[12] << 8 | f[13], 46);
    EXPECT_EQ(f[48], WBPROJECT);
    EXPECT_EQ(be32(f, 58), 0x80000000u);
    EXPECT_EQ(be32(f, 74), 65536u);
    EXPECT_EQ(f[98] << 8 | f[99], t.planes[0]);
    // The planes end at 98 + 324 = 422, where the tool's length stands: 22 characters and the NUL.
    // Its 4 + 23 bytes put the tool type count at 449.
    EXPECT_EQ(be32(f, 98 + planeBytes), 23u);
    EXPECT_EQ(be32(f, 98 + planeBytes + 27), 12u);   // (2 tool types + 1) * 4

    DiskObject *d = GetDiskObject("T:letter");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->do_DefaultTool, "Work:Scribora/Scribora");
    ASSERT_NE(d->do_ToolTypes, nullptr);
    EXPECT_STREQ(d->do_ToolTypes[0], "docdrawer=Work:Docs");
    EXPECT_STREQ(d->do_ToolTypes[1], "NOICON");
    EXPECT_EQ(d->do_ToolTypes[2], nullptr);
    EXPECT_EQ(d->do_StackSize, 65536);
    EXPECT_EQ(d->do_Type, WBPROJECT);
    EXPECT_EQ(d->do_CurrentX, NO_ICON_POSITION);
    EXPECT_EQ(d->do_DrawerData, nullptr);
    EXPECT_EQ(d->do_ToolWindow, nullptr);
    EXPECT_EQ(d->do_Gadget.Width, 46);
    EXPECT_EQ(d->do_Gadget.Height, 28);
    auto *im = static_cast<Image *>(d->do_Gadget.GadgetRender);
    ASSERT_NE(im, nullptr);
    EXPECT_EQ(im->Width, 46);
    EXPECT_EQ(im->Depth, 2);
    EXPECT_EQ(std::vector<UWORD>(im->ImageData, im->ImageData + sizeof t.planes / 2),
              std::vector<UWORD>(t.planes, t.planes + sizeof t.planes / 2));
    EXPECT_EQ(d->do_Gadget.SelectRender, nullptr);
    // The key is found in another case than it was stored in, and the result points just behind
    // the equals sign.
    EXPECT_STREQ(FindToolType(d->do_ToolTypes, "DOCDRAWER"), "Work:Docs");

    // saving again as the program does: a new tool in the icon read, its image and position kept
    d->do_CurrentX = 10;
    ASSERT_TRUE(PutDiskObject("T:letter", d));
    // The new name is a local array, so the library's own pointer is kept here and put back before
    // FreeDiskObject gets the object.
    STRPTR old = d->do_DefaultTool;
    char newTool[] = "Work:New/Scribora";
    d->do_DefaultTool = newTool;
    ASSERT_TRUE(PutDiskObject("T:letter", d));
    d->do_DefaultTool = old;
    FreeDiskObject(d);
    d = GetDiskObject("T:letter");
    ASSERT_NE(d, nullptr);
    EXPECT_STREQ(d->do_DefaultTool, "Work:New/Scribora");
    EXPECT_EQ(d->do_CurrentX, 10);
    // Word 5 is 0x1234 + 5 * 77 = 0x13B5; finding it here shows that the planes survived two saves
    // made from an object that was itself read from disk.
    EXPECT_EQ(static_cast<Image *>(d->do_Gadget.GadgetRender)->ImageData[5], t.planes[5]);
    FreeDiskObject(d);

    EXPECT_TRUE(DeleteDiskObject("T:letter"));
    EXPECT_EQ(GetDiskObject("T:letter"), nullptr);
    EXPECT_EQ(IoErr(), ERROR_OBJECT_NOT_FOUND);
}

TEST_F(Icon, ToolTypesAndValues) {
    // The entries include near misses: FONTDRAWERX stands before FONTDRAWER, so a search that
    // compared only the key's length would return "no" instead of the empty value. The name in
    // parentheses must not be found under its bare form, and \xc4 against \xe4 tests case folding
    // beyond ASCII.
    const char *types[] = {"NOICON", "docdrawer=Work:Docs", "(MAKEBACKUP)", "FONTDRAWERX=no", "FONTDRAWER=",
                           "\xc4RGER=\xe4", "FILETYPE=text|ascii|Rtf", nullptr};
    struct Case {
        const char *key, *value;   // value nullptr: not found
    } const cases[] = {
        {"DOCDRAWER", "Work:Docs"}, {"docDrawer", "Work:Docs"}, {"NOICON", ""}, {"NOICO", nullptr},
        {"MAKEBACKUP", nullptr},    {"FONTDRAWER", ""},         {"\xe4rger", "\xe4"}, {"TEMPLATEDRAWER", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        STRPTR v = FindToolType(types, c.key);
        // An entry without a value gives a pointer to an empty string, which callers must tell
        // apart from the null of an absent key.
        if (c.value) {
            ASSERT_NE(v, nullptr);
            EXPECT_STREQ(v, c.value);
        } else {
            EXPECT_EQ(v, nullptr);
        }
    }
    EXPECT_EQ(FindToolType(nullptr, "NOICON"), nullptr);
    EXPECT_EQ(FindToolType(types, nullptr), nullptr);

    STRPTR ft = FindToolType(types, "FILETYPE");
    for (const char *yes : {"text", "ASCII", "rtf"}) EXPECT_TRUE(MatchToolValue(ft, yes)) << yes;
    // Only a whole alternative between the bars counts: "tex" is too short, "rtfx" too long, and
    // "text|ascii" spans two. The empty value fails here but matches an empty type string below.
    for (const char *no : {"tex", "text|ascii", "", "rtfx"}) EXPECT_FALSE(MatchToolValue(ft, no)) << no;
    EXPECT_TRUE(MatchToolValue("", ""));
    EXPECT_FALSE(MatchToolValue(nullptr, "x"));
}

TEST_F(Icon, GetDiskObjectNewFallsBackToADefaultIconPerType) {
    fs::create_directories(hostOf("T:") + "/dir");
    writeHost(hostOf("T:") + "/doc.txt", {'x'});
    writeHost(hostOf("T:") + "/tool", {'x'});
    // Both files hold the same single byte, so content cannot separate the tool from the project;
    // this sets the tool's execute bits.
    chmod((hostOf("T:") + "/tool").c_str(), 0755);
    struct Case {
        const char *name;
        UBYTE type;
        bool drawer;
    } const cases[] = {{"T:dir", WBDRAWER, true}, {"RAM:", WBDISK, true}, {"T:tool", WBTOOL, false},
                       {"T:doc.txt", WBPROJECT, false}, {"T:missing", WBPROJECT, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The plain call must fail first, which proves that no icon is stored yet and that the
        // next object is a default one.
        EXPECT_EQ(GetDiskObject(c.name), nullptr);
        DiskObject *d = GetDiskObjectNew(c.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->do_Type, c.type);
        EXPECT_EQ(d->do_DrawerData != nullptr, c.drawer);
        EXPECT_EQ(d->do_CurrentX, NO_ICON_POSITION);
        auto *im = static_cast<Image *>(d->do_Gadget.GadgetRender);
        ASSERT_TRUE(im && im->ImageData);
        EXPECT_EQ(im->Depth, 2);
        // a default icon can be saved, and is then the file's icon
        ASSERT_TRUE(PutDiskObject(c.name, d));
        FreeDiskObject(d);
        // The plain call, which failed at the top of the loop, now has to find the saved icon with
        // the same type and drawer data.
        d = GetDiskObject(c.name);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->do_Type, c.type);
        EXPECT_EQ(d->do_DrawerData != nullptr, c.drawer);
        FreeDiskObject(d);
    }
    // A volume root has no file name to put before the suffix, so its icon is stored inside it as
    // Disk.info.
    EXPECT_TRUE(fs::exists(hostOf("RAM:") + "/Disk.info"));
    EXPECT_EQ(GetDiskObjectNew(nullptr), nullptr);
}

TEST_F(Icon, MalformedInfoFilesAreRefused) {
    Template t;
    char window[] = "CON:0/0/200/100/w";
    // The tool window adds 4 + 18 bytes at the end, making the good file 510 bytes, so the cases
    // can also damage the last string.
    t.obj.do_ToolWindow = window;
    ASSERT_TRUE(PutDiskObject("T:good", &t.obj));
    const std::vector<UBYTE> good = readHost(hostOf("T:good.info"));
    const size_t strings = 98 + sizeof t.planes;   // the default tool's length
    // Overwrites bytes in a copy of the good file and keeps its length, so the patch must fit
    // inside the file. Each case then differs from a readable icon in one field.
    auto with = [&](size_t at, std::vector<UBYTE> bytes) {
        std::vector<UBYTE> b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    // Image header fields are addressed from 98 - 20 = 78: width at 82, height at 84, depth at 86.
    // A height of 0x7FFF asks for 32767 * 3 * 2 words, far more than the file holds. A tool length
    // of 0xFFFFFFFE would wrap to 2 if 4 were added in 32 bits. The tool type count is (n + 1) *
    // 4, so 13 and 0 are both impossible.
    struct Bad {
        const char *what;
        std::vector<UBYTE> bytes;
    } const cases[] = {
        {"empty", {}},
        {"cut in the header", std::vector<UBYTE>(good.begin(), good.begin() + 60)},
        {"cut in the planes", std::vector<UBYTE>(good.begin(), good.begin() + 200)},
        {"cut in a tool type", std::vector<UBYTE>(good.begin(), good.begin() + long(strings + 27 + 4 + 10))},
        {"cut before the tool window", std::vector<UBYTE>(good.begin(), good.end() - 5)},
        {"wrong magic", with(0, {0xE3, 0x11})},
        {"depth 9", with(98 - 20 + 8, {0, 9})},
        {"negative width", with(98 - 20 + 4, {0xFF, 0xF0})},
        {"planes beyond the file", with(98 - 20 + 6, {0x7F, 0xFF})},
        {"tool length beyond the file", with(strings, {0x7F, 0xFF, 0xFF, 0xFF})},
        {"tool length near 2^32", with(strings, {0xFF, 0xFF, 0xFF, 0xFE})},
        {"tool type count not a multiple of 4", with(strings + 27, {0, 0, 0, 13})},
        {"tool type count 0", with(strings + 27, {0, 0, 0, 0})},
        {"tool type count huge", with(strings + 27, {0x40, 0, 0, 0})},
    };
    for (const Bad &b : cases) {
        SCOPED_TRACE(b.what);
        writeHost(hostOf("T:") + "/bad.info", b.bytes);
        // The log is emptied for each case, so the message found below cannot be left over from
        // the case before.
        Debug().Clear();
        EXPECT_EQ(GetDiskObject("T:bad"), nullptr);
        EXPECT_EQ(IoErr(), ERROR_OBJECT_WRONG_TYPE);
        EXPECT_TRUE(Debug().Contains("is not an icon"));
        DiskObject *d = GetDiskObjectNew("T:bad");   // a default icon instead
        ASSERT_NE(d, nullptr);
        // The damaged file was made from an icon with two tool types, so a null list shows that
        // nothing of it leaked into the default icon.
        EXPECT_EQ(d->do_ToolTypes, nullptr);
        FreeDiskObject(d);
    }
    // later icon formats append data: the classic part still reads
    std::vector<UBYTE> longer = good;
    longer.insert(longer.end(), {'F', 'O', 'R', 'M', 0, 0, 0, 4, 'I', 'C', 'O', 'N'});
    writeHost(hostOf("T:") + "/longer.info", longer);
    DiskObject *d = GetDiskObject("T:longer");
    ASSERT_NE(d, nullptr);
    // The tool window is the last classic string, so reading it intact shows that the appended 12
    // bytes were not taken as part of it.
    EXPECT_STREQ(d->do_ToolWindow, "CON:0/0/200/100/w");
    FreeDiskObject(d);
    // a disk object the library did not make is not freed
    FreeDiskObject(&t.obj);
    EXPECT_TRUE(Debug().Contains("is not a disk object of icon.library"));
}

TEST_F(Icon, ASaveThatFailsKeepsTheOldIcon) {
    Template t;
    ASSERT_TRUE(PutDiskObject("T:kept", &t.obj));
    const std::vector<UBYTE> before = readHost(hostOf("T:kept.info"));
    // With another stack size the new icon differs from the old one, so a save that got through
    // despite the fault would change the compared bytes.
    t.obj.do_StackSize = 8192;
    rt_test::FileFault::FailRename(1);
    EXPECT_FALSE(PutDiskObject("T:kept", &t.obj));
    rt_test::FileFault::FailWrite(1);
    EXPECT_FALSE(PutDiskObject("T:kept", &t.obj));
    EXPECT_EQ(readHost(hostOf("T:kept.info")), before);
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(hostOf("T:"))) names.push_back(e.path().filename().string());
    // The comparison takes in the whole directory, so the test must put nothing else in T:.
    EXPECT_EQ(names, std::vector<std::string>{"kept.info"});   // no temporary file left

    t.obj.do_Magic = 0x1234;
    EXPECT_FALSE(PutDiskObject("T:kept", &t.obj));
    // The magic is restored so that the depth alone is wrong in the next save. Nine planes would
    // need 3 * 27 * 9 = 729 words, while the array holds 162.
    t.obj.do_Magic = WB_DISKMAGIC;
    t.image.Depth = 9;
    EXPECT_FALSE(PutDiskObject("T:kept", &t.obj));
    EXPECT_FALSE(PutDiskObject("T:kept", nullptr));
}

// An icon saved over the old files a save meets keeps their mode, owner and links; a failed rename, the old bytes.
TEST_F(Icon, ASaveKeepsTheIconsModeAndLinks) {
    Template t;
    rt_test::ReplaceTable table{hostOf("T:") + "/rt", "T:rt", "doc.sb.info", [&](const std::string &name, bool) {
                                    // PutDiskObject appends the suffix itself, so the five
                                    // characters of ".info" come off first: "doc.sb.info" is saved
                                    // as "doc.sb".
                                    const std::string project = name.substr(0, name.size() - 5);
                                    return PutDiskObject(project.c_str(), &t.obj) != FALSE;
                                },
                                false};
    fs::create_directory(table.host);
    table.Run();
}

}  // namespace
