// The document font table.
#include "text_fixture.h"

#include "fileio/fontreq.h"
#include "plat/reqscript.h"

#include <filesystem>
#include <fstream>

using namespace txt_test;

// The tests share the fixture's font table, which is filled by ctf_InitDefaultSans first: that
// gives the default font id 0, so the first font added after it gets id 1.
class DocFonts : public TextFixture {
protected:
    struct FontName Rec(const char *name, const char *path = "") {
        struct FontName r;
        // Clearing the whole record sets the id to 0 and leaves no stray bytes behind the strings.
        // The copies below are unbounded, so name and path must fit their fields.
        std::memset(&r, 0, sizeof(r));
        std::strcpy(r.fn_Name, name);
        std::strcpy(r.fn_Path, path);
        return r;
    }
};

TEST_F(DocFonts, DefaultAndIds) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    EXPECT_EQ(ad_->ad_DocFontCount, 1);
    EXPECT_STREQ(reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data)->fn_Path, "FONTS:");
    struct FontName times = Rec("Times.font", "FONTS:");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &times));
    // The id is written back into the caller's record as well as into the table.
    EXPECT_EQ(times.fn_ID, 1);
    // Names are compared without regard to case, so this finds the Times entry and the count stays
    // at 2.
    struct FontName again = Rec("TIMES.FONT");
    ASSERT_TRUE(ctf_FindOrAddFont(ad_, &again));
    EXPECT_EQ(ad_->ad_DocFontCount, 2);
    EXPECT_EQ(ctf_FindFont(ad_, reinterpret_cast<CONST_STRPTR>("times.font")), 1);
    EXPECT_EQ(ctf_FindFont(ad_, reinterpret_cast<CONST_STRPTR>("Other.font")), DOCFONT_NOTFOUND);
}

TEST_F(DocFonts, IdsNeverReusedAfterReordering) {
    // a table read back with its largest id first: the next id is above every id there is
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    struct FontName a = Rec("A.font"), b = Rec("B.font");
    ctf_AddDocFont(&wc_, &a);
    ctf_AddDocFont(&wc_, &b);
    auto *recs = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data);
    // A has id 1 and B id 2. After the swap the last record holds 1, and counting on from it would
    // give 2, which B already has; the largest id gives 3.
    std::swap(recs[1], recs[2]);   // ids 0, 2, 1
    struct FontName c = Rec("C.font");
    ASSERT_TRUE(ctf_AddDocFont(&wc_, &c));
    EXPECT_EQ(c.fn_ID, 3);
}

// The check has three outcomes, and each also rewrites the path of the record passed in. A font of
// the table returns its id and loses its path, an unlisted font that opens gets FONTS: for an
// empty path, and one that does not open still has its path completed with a slash.
TEST_F(DocFonts, CheckFont) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    struct FontName vera = Rec("VERA SANS.FONT", "X:");
    EXPECT_EQ(ctf_CheckFont(ad_, &vera), 0);
    EXPECT_STREQ(vera.fn_Path, "");
    struct FontName bold = Rec("Vera Sans Bold.font");
    EXPECT_EQ(ctf_CheckFont(ad_, &bold), DOCFONT_NOTINTABLE);
    EXPECT_STREQ(bold.fn_Path, "FONTS:");
    struct FontName none = Rec("Nothing.font", "SYS:TestFonts");
    EXPECT_EQ(ctf_CheckFont(ad_, &none), DOCFONT_CANTOPEN);
    EXPECT_STREQ(none.fn_Path, "SYS:TestFonts/");
}

TEST_F(DocFonts, SetFontFromPath) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    struct FontName r;
    ASSERT_TRUE(ctf_SetFontFromPath(&wc_, reinterpret_cast<CONST_STRPTR>("FONTS:Vera Sans Bold.font"), &r, 0));
    EXPECT_STREQ(r.fn_Name, "Vera Sans Bold.font");
    EXPECT_STREQ(r.fn_Path, "FONTS:");
    EXPECT_EQ(r.fn_ID, 1);
    ASSERT_TRUE(ctf_SetFontFromPath(&wc_, reinterpret_cast<CONST_STRPTR>("Vera Sans Bold.font"), &r, 0));
    EXPECT_STREQ(r.fn_Path, "FONTS:");   // the empty path made FONTS:
    EXPECT_EQ(r.fn_ID, 1);
    // The suffix ".font" takes 5 characters, so the full names are 45 and 46 characters long,
    // either side of the limit.
    const std::string n45(45 - 5, 'x'), n46(46 - 5, 'x');
    EXPECT_FALSE(ctf_SetFontFromPath(&wc_, reinterpret_cast<CONST_STRPTR>((n45 + ".font").c_str()), &r, 0));   // opens not
    EXPECT_STREQ(r.fn_Name, (n45 + ".font").c_str());   // 45 characters accepted as a name
    // The record still holds the 45-character name from the call before. Cleared first, an empty
    // name afterwards shows that the refusal wrote nothing.
    std::memset(&r, 0, sizeof(r));
    EXPECT_FALSE(ctf_SetFontFromPath(&wc_, reinterpret_cast<CONST_STRPTR>((n46 + ".font").c_str()), &r, 0));
    EXPECT_STREQ(r.fn_Name, "");                        // 46 refused before anything
    EXPECT_FALSE(ctf_SetFontFromPath(&wc_, reinterpret_cast<CONST_STRPTR>(std::string(142, 'a').c_str()), &r, 0));
}

namespace {
// Size, slant and width start at -1, since a slant of 0 is a value the test expects and must not
// pass when no open took place.
struct OpenCall {
    std::string path;
    WORD size = -1, slant = -1, width = -1;
    struct OutputSpec spec = {0, 0};
    int closes = 0;
};
OpenCall g_call;
// A non-null marker that stands for an opened font. It points to no real object and must not be
// dereferenced, so the library's close has to be replaced together with its open.
struct SizedFont *g_fake = reinterpret_cast<struct SizedFont *>(0x1000);
struct SizedFont *FakeOpen(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec, WORD width,
                           struct Library *) {
    g_call.path = reinterpret_cast<const char *>(path);
    g_call.size = size;
    g_call.slant = slant;
    // The spec is copied because the caller's pointer need only be valid during the call, while
    // the test reads the values after it.
    g_call.spec = *spec;
    g_call.width = width;
    return g_fake;
}
void FakeClose(struct SizedFont *sf, struct Library *) {
    // Only a close of the very handle FakeOpen returned counts, so a count of 1 proves that the
    // opened font was given back once.
    if (sf == g_fake) ++g_call.closes;
}
} // namespace

TEST_F(DocFonts, TestFontOpensAtTheTestValuesAndCloses) {
    // SetFunction returns the previous entry. Both are kept and put back right after the one call
    // under test, before any expectation, so the real library is in place again whatever the
    // results are.
    APTR open = SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(5), RT_LIBFUNC(FakeOpen));
    APTR close = SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(6), RT_LIBFUNC(FakeClose));
    g_call = OpenCall();
    struct FontName r = Rec("Any.font", "Work:F/");
    const BOOL ok = ctf_TestFont(&r);
    SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(5), open);
    SetFunction(GlyphForgeBase, RT_LIB_SLOT_OFFSET(6), close);
    EXPECT_TRUE(ok);
    EXPECT_EQ(g_call.path, "Work:F/Any.font");
    EXPECT_EQ(g_call.size, 120);
    EXPECT_EQ(g_call.slant, 0);
    EXPECT_EQ(g_call.spec.os_XRes, 800);
    EXPECT_EQ(g_call.spec.os_YRes, 720);
    EXPECT_EQ(g_call.width, 100);
    EXPECT_EQ(g_call.closes, 1);
}

TEST_F(DocFonts, ListedFontsGetTheNextIds) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    struct PrefList &list = ad_->ad_Prefs.dp_FontPrefs;
    // The list is started empty, so the table can gain only the three names below.
    InitList(reinterpret_cast<struct List *>(&list.pl_List));
    const char *names[] = {"One.font", "vera sans.font", "Two.font"};
    for (const char *n : names) {
        struct Node *node = AllocNode(sizeof(struct FontName));
        ASSERT_NE(node, nullptr);
        // The node's ln_Name points to the FontName record allocated with it, not to a plain
        // string, so the name goes into that record.
        std::strcpy(reinterpret_cast<struct FontName *>(node->ln_Name)->fn_Name, n);
        AddTail(reinterpret_cast<struct List *>(&list.pl_List), node);
        // AddTail knows nothing of the count, which must be kept in step by hand.
        ++list.pl_Count;
    }
    EXPECT_TRUE(ctf_AddListedFonts(&wc_, ad_, 1));
    // Of the three names "vera sans.font" matches the default entry and uses up no id, so One and
    // Two get 1 and 2 and the count is 1 + 2 = 3.
    EXPECT_EQ(ad_->ad_DocFontCount, 3);   // the default font is there already
    EXPECT_EQ(ctf_FindFont(ad_, reinterpret_cast<CONST_STRPTR>("One.font")), 1);
    EXPECT_EQ(ctf_FindFont(ad_, reinterpret_cast<CONST_STRPTR>("Two.font")), 2);
    FreeNodeList(reinterpret_cast<struct List *>(&list.pl_List));
}

TEST_F(DocFonts, RequesterPathsWhileCancelled) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    // Two answers are queued, one for each chooser called below.
    ASSERT_TRUE(rt_ReqScriptLoad("answer font \"Select Font\"\n  cancel\nend\nanswer font \"Select Font\"\n  cancel\nend\n"));
    struct FontName r = Rec("X.font");
    // The cast compares the result as an unsigned 16-bit value; a negative result would otherwise
    // not equal an unsigned constant.
    EXPECT_EQ(UWORD(ctf_ChooseFont(&wc_, ad_, &r, 0)), DOCFONT_NOTFOUND);
    EXPECT_STREQ(r.fn_Name, "X.font");
    // 5 is a marker: it would be overwritten if the cancelled command still applied a size.
    ad_->ad_AttrValue = 5;
    EXPECT_EQ(ctf_openFont(&wc_), -1);
    EXPECT_EQ(ad_->ad_AttrValue, 5);   // no size applied
}

// FONTS: with two more files the font requester lists: one that is no outline font, and one whose name
// (46 characters) does not fit a record's name field.
const std::string kTooLong(41, 'n');

// The extra files are there before the tests run, so the requester can offer names that must fail
// later, when the font is opened or its name is stored.
class FontChoice : public DocFonts {
protected:
    void PrepareSysroot() override {
        DocFonts::PrepareSysroot();
        const std::string fonts = OwnFontsDrawer();
        // The file exists, so it can be chosen, but its content is plain text and opening it as a
        // font fails. The temporary stream closes the file at the end of the statement.
        std::ofstream(fonts + "/Broken.font") << "not a font";
        std::ofstream(fonts + "/" + kTooLong + ".font") << "not a font";
    }
};

// The requester's answer as a record: the file name, the font directory and the size in the id field.
TEST_F(FontChoice, FontRequesterFillsTheRecord) {
    const std::string &tooLong = kTooLong;
    // The answers are used in order, one for each request: a choice, a cancel, then a name of 41 +
    // 5 = 46 characters.
    ASSERT_TRUE(rt_ReqScriptLoad(("answer font \"Pick\"\n  font \"Vera Sans Bold\" 14\nend\n"
                                  "answer font \"Pick\"\n  cancel\nend\n"
                                  "answer font \"Pick\"\n  font \"" + tooLong + "\" 12\nend\n")
                                     .c_str()));
    struct FontName r = Rec("Old.font", "Old:");
    const auto title = reinterpret_cast<CONST_STRPTR>("Pick"), ok = reinterpret_cast<CONST_STRPTR>("Take");
    ASSERT_EQ(freq_FontRequest(&wc_, title, ok, &r), FREQ_CHOSEN);
    EXPECT_STREQ(r.fn_Name, "Vera Sans Bold.font");
    EXPECT_STREQ(r.fn_Path, "FONTS:");
    // After the requester this field holds the chosen size, not a table id. A caller has to take
    // the size out before it uses the record as a font entry.
    EXPECT_EQ(r.fn_ID, 14);
    // The later requests must leave the record alone, so all of its bytes are compared with this
    // copy.
    const struct FontName before = r;
    EXPECT_EQ(freq_FontRequest(&wc_, title, ok, &r), FREQ_CANCELLED);
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
    EXPECT_EQ(freq_FontRequest(&wc_, title, ok, &r), FREQ_CANCELLED);   // a cut name would be another font
    EXPECT_EQ(std::memcmp(&r, &before, sizeof r), 0);
    EXPECT_TRUE(Debug().Contains("[REQ] font \"Pick\""));
}

// What the two font choosers make of a choice: a font of the table, a new font file that opens, one that
// does not. Only the font command takes the size, and only for a font it can use.
TEST_F(FontChoice, FontChoosersOnAChoice) {
    ASSERT_TRUE(ctf_InitDefaultSans(&wc_));
    auto choose = [](const char *name, int size) {
        // An ASSERT inside a lambda returns only from the lambda: after a failed load the test
        // itself goes on.
        ASSERT_TRUE(rt_ReqScriptLoad((std::string("answer font \"Select Font\"\n  font \"") + name + "\" " +
                                      std::to_string(size) + "\nend\n").c_str()));
    };
    struct FontName r = Rec("X.font");
    // 7 differs from the size 10 and from the default font's id 0, so the later comparison shows
    // which of them ended up in the record.
    r.fn_ID = 7;
    choose("Vera Sans", 10);
    EXPECT_EQ(ctf_ChooseFont(&wc_, ad_, &r, 0), 0);   // the default font, id 0
    EXPECT_EQ(r.fn_ID, 7);                            // the record keeps its id, not the size
    choose("Vera Sans Bold", 10);
    EXPECT_EQ(ctf_ChooseFont(&wc_, ad_, &r, 0), DOCFONT_NOTINTABLE);
    choose("Broken", 10);
    EXPECT_EQ(ctf_ChooseFont(&wc_, ad_, &r, 0), DOCFONT_CANTOPEN);
    EXPECT_EQ(ad_->ad_DocFontCount, 1);               // choosing adds nothing

    ad_->ad_AttrValue = 0;
    choose("Vera Sans Bold", 18);
    EXPECT_EQ(ctf_openFont(&wc_), 1);                 // added with the next id
    EXPECT_EQ(ad_->ad_DocFontCount, 2);
    EXPECT_EQ(ad_->ad_AttrValue, 18);                 // the size reached the selection
    choose("Vera Sans Bold", 24);
    EXPECT_EQ(ctf_openFont(&wc_), 1);                 // found, not added again
    EXPECT_EQ(ad_->ad_DocFontCount, 2);
    EXPECT_EQ(ad_->ad_AttrValue, 24);
    choose("Broken", 36);
    // A font that does not open gives -2, while a cancelled requester gives -1. The size 36 is
    // dropped with it, so the value stays at the 24 of the last usable choice.
    EXPECT_EQ(ctf_openFont(&wc_), -2);
    EXPECT_EQ(ad_->ad_DocFontCount, 2);
    EXPECT_EQ(ad_->ad_AttrValue, 24);
}
