// The RTF font names, through a caller playing the RTF filter: an import resolving names with one mode word,
// an export building a font map, reading it by byte offsets and freeing it.
#include "prefs/fontmap.h"
#include "prefs/prefs.h"

#include "text_fixture.h"

#include "app/cmd.h"
#include "app/dispatch.h"
#include "app/loc.h"
#include "app/shared.h"
#include "fileio/fontmarks.h"
#include "plat/reqscript.h"
#include "plat/utility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

class FontMapTest : public txt_test::TextFixture {
protected:
    void PrepareSysroot() override {
        TextFixture::PrepareSysroot();
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Square Bold");
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Gothic");
        gf_test::WriteSquareFont(SysDir() + "/TestFonts", "Gothic_Bold");
    }
    void SetUp() override {
        TextFixture::SetUp();
        shared_ = std::make_unique<AppShared>();
        std::memset(shared_.get(), 0, sizeof(AppShared));
        loc_OpenCatalogs(shared_.get(), nullptr);
        std::memset(&app_, 0, sizeof app_);
        InitSemaphore(&app_.sa_Lock);
        app_.sa_Shared = shared_.get();
        std::strcpy(app_.sa_ProgName, "Scribora");
        wc_.wc_App = &app_;
        // font 0 is the default font again; the document's main section has no styles
        auto *rec = reinterpret_cast<struct FontName *>(ad_->ad_DocFonts.Data);
        std::strcpy(rec->fn_Name, "Vera Sans.font");
        std::strcpy(rec->fn_Path, "FONTS:");
        prf_InitPrefList(&ad_->ad_Prefs.dp_RTFFontPrefs);
        prf_InitPrefList(&ad_->ad_Prefs.dp_StylePrefs);
        std::memset(&sec_, 0, sizeof sec_);
        sec_.sec_Type = SECT_MAIN;
        AddTail(&ad_->ad_Sections, &sec_.sec_Node);
        std::memset(&ad_->ad_CmdHook, 0, sizeof ad_->ad_CmdHook);
        ad_->ad_CmdHook.h_Entry = rt_HookEntry;
        ad_->ad_CmdHook.h_SubEntry = reinterpret_cast<HOOKFUNC>(&FontMapTest::Command);
        ad_->ad_CmdHook.h_Data = this;
    }
    void TearDown() override {
        EXPECT_EQ(rt_ReqScriptPending(), 0u) << "answers left over";
        rt_ReqScriptClear();
        prf_FreePrefList(&ad_->ad_Prefs.dp_RTFFontPrefs);
        loc_CloseCatalogs(shared_.get());
        TextFixture::TearDown();
    }

    // Command 318, the font substitution page: records its preset, then maps the RTF name (or the font) when
    // told to, or answers cancelled.
    static IPTR Command(struct Hook *hook, APTR, struct CommandMsg *msg) {
        auto *self = static_cast<FontMapTest *>(hook->h_Data);
        if (msg->cm_Command != CMD_FONTMAPPREFS) return 0;
        auto *p = reinterpret_cast<const struct FontMapPreset *>(msg->cm_Arg1);
        self->presets_.push_back(p->fp_Kind == FMAP_PRESET_RTFNAME
                                     ? std::string("rtf:") + static_cast<const char *>(p->fp_Data)
                                     : std::string("font:") + static_cast<const struct FontName *>(p->fp_Data)->fn_Name);
        if (self->define_.empty()) return IPTR(-1);
        self->Map(self->define_[0], self->define_[1], "SYS:TestFonts/");
        self->define_.clear();
        return 1;
    }
    void Map(const std::string &rtf, const std::string &font, const char *path, UWORD id = 77) {
        struct Node *n = AllocNode(sizeof(struct RTFFontEntry) + 2);
        ASSERT_NE(n, nullptr);
        auto *e = reinterpret_cast<struct RTFFontEntry *>(n->ln_Name);
        std::memcpy(e->rf_RTFName, rtf.data(), std::min(rtf.size(), sizeof e->rf_RTFName));   // a full field keeps no zero
        std::strncpy(e->rf_Font.fn_Name, font.c_str(), sizeof e->rf_Font.fn_Name - 1);
        std::strcpy(e->rf_Font.fn_Path, path);
        e->rf_Font.fn_ID = id;
        AddTail(reinterpret_cast<struct List *>(&ad_->ad_Prefs.dp_RTFFontPrefs.pl_List), n);
        ad_->ad_Prefs.dp_RTFFontPrefs.pl_Count++;
    }
    UWORD AddFont(const char *name, const char *path = "SYS:TestFonts/") {
        struct FontName f;
        std::memset(&f, 0, sizeof f);
        std::strcpy(f.fn_Name, name);
        std::strcpy(f.fn_Path, path);
        return fmap_AddDocFont(ad_, &f);
    }
    std::vector<std::string> Names() {
        std::vector<std::string> v;
        auto *f = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
        for (ULONG i = 0; i < ad_->ad_DocFonts.DataLength / sizeof(struct FontName); ++i)
            v.push_back(std::to_string(WORD(f[i].fn_ID)) + ":" + f[i].fn_Name);
        return v;
    }
    // An answer that first dumps the requester's texts into the debug output.
    void AnswerShowing(LONG button) {
        ASSERT_TRUE(rt_ReqScriptLoad(
            ("answer message \"\"\n  dump\n  button " + std::to_string(button) + "\nend\n").c_str()));
    }
    bool Shown(const std::string &text) {
        for (const std::string &l : Debug().Lines())
            if (l.find("\"" + text + "\"") != std::string::npos) return true;
        return false;
    }
    void Answer(LONG button) {
        struct rt_ReqAnswer a;
        std::memset(&a, 0, sizeof a);
        a.ra_Kind = RQK_MESSAGE;
        a.ra_Button = button;
        rt_ReqScriptPush(&a);
    }
    std::vector<std::string> Questions() {
        std::vector<std::string> v;
        for (const std::string &l : Debug().Lines())
            if (l.find("[REQ] message") != std::string::npos) v.push_back(l.substr(l.find('"')));
        return v;
    }

    struct ShellApp app_;
    std::unique_ptr<AppShared> shared_;
    std::vector<std::string> presets_;
    std::vector<std::string> define_;   // what command 318 maps: {RTF name, font}
};

const char kGeneralImport[] = "\"Scribora\"    Define font   |Use Vera Sans.font|Cancel";
const char kEachImport[] = "\"Scribora\"    Define font   |Use Vera Sans.font";

// A mapped name resolves to its font (added when on disk only), its style to the bold sibling; a mapping
// whose file is gone, and a variant name past the record's room, give the plain font; no question is asked.
TEST_F(FontMapTest, ImportResolvesMappedNames) {
    Map("Times New Roman", "Square.font", "SYS:TestFonts");
    Map("Gone", "Missing.font", "SYS:TestFonts/");
    WORD mode = FMAP_UNDECIDED;
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("times new roman"), &mode, 0), 1);
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Times New Roman"), &mode, 1), 2);
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Times New Roman"), &mode, 1), 2);
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Gone"), &mode, 0), 0);
    EXPECT_EQ(Names(), (std::vector<std::string>{"0:Vera Sans.font", "1:Square.font", "2:Square Bold.font"}));
    EXPECT_EQ(mode, FMAP_UNDECIDED);
    EXPECT_TRUE(Questions().empty());
    // the mode word 2 takes the fallback font's variant without looking at the list
    mode = FMAP_FALLBACK;
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Times New Roman"), &mode, 0), 0);
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Times New Roman"), &mode, 3), 3);
    EXPECT_EQ(Names().back(), "3:Vera Sans Bold Italic.font");
}

// A sibling's name past the record's room gives the plain font, never the font its cut name would name.
TEST_F(FontMapTest, VariantNameThatDoesNotFit) {
    const std::string base(36, 'A');
    const UWORD plain = AddFont((base + ".font").c_str());
    AddFont((base + " Bold.fon").c_str());   // what a cut "<base> Bold.font" would read
    EXPECT_EQ(fmap_StyleVariant(&wc_, ad_, 1, plain), plain);
    EXPECT_EQ(fmap_StyleVariant(&wc_, ad_, 1, 99), 0);   // no such font
}

// Unmapped names: the general question, then the question about each font; "Define font" runs the
// substitution page with the name and looks again; a cancelled page gives the fallback for that font only.
TEST_F(FontMapTest, ImportAsksAboutUnmappedNames) {
    struct Case {
        const char *what;
        std::vector<LONG> answers;
        bool defines;
        UWORD result;
        WORD mode;
        size_t questions;
    } cases[] = {
        {"fallback for all", {1}, false, 0, FMAP_FALLBACK, 1},
        {"cancel", {2}, false, FMAP_CANCEL, FMAP_CANCELLED, 1},
        {"define, page cancelled", {0, 0}, false, 0, FMAP_ASK, 2},
        {"define, mapped", {0, 0}, true, 1, FMAP_ASK, 2},
    };
    // the two questions' texts
    AnswerShowing(0);
    AnswerShowing(1);
    WORD shown = FMAP_UNDECIDED;
    EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Garamond"), &shown, 0), 0);
    for (const char *t : {"One or more RTF fonts are not mapped to a Scribora font",
                          "in the RTF preferences.  What do you want to do?", "The RTF font: Garamond",
                          "is not mapped to a Scribora font"})
        EXPECT_TRUE(Shown(t)) << t;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Debug().Clear();
        presets_.clear();
        for (LONG a : c.answers) Answer(a);
        if (c.defines) define_ = {"Garamond", "Square.font"};
        WORD mode = FMAP_UNDECIDED;
        EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Garamond"), &mode, 0), c.result);
        EXPECT_EQ(mode, c.mode);
        const auto q = Questions();
        ASSERT_EQ(q.size(), c.questions);
        EXPECT_EQ(q[0], kGeneralImport);
        if (q.size() > 1) {
            EXPECT_EQ(q[1], kEachImport);
            EXPECT_EQ(presets_, std::vector<std::string>{"rtf:Garamond"});
        }
        // later names of the same import: no more questions after "fallback" and "cancel"
        if (mode != FMAP_ASK) {
            EXPECT_EQ(ac_ResolveFont(&wc_, reinterpret_cast<CONST_STRPTR>("Other"), &mode, 0), 0);
            EXPECT_EQ(Questions().size(), c.questions);
        }
    }
}

class FontMapExport : public FontMapTest {
protected:
    // The map read as the filter reads it: by byte offsets.
    struct Read {
        LONG entries, used, rtf;
        std::vector<std::string> rows;   // "name/number/style/id"
    };
    static Read ReadMap(const struct FontMap *map) {
        const auto *b = reinterpret_cast<const UBYTE *>(map);
        Read r;
        r.entries = LONG(*reinterpret_cast<const QUAD *>(b + 8));
        r.used = LONG(*reinterpret_cast<const QUAD *>(b + 16));
        r.rtf = LONG(*reinterpret_cast<const QUAD *>(b + 24));
        const auto *s = reinterpret_cast<const struct DataStream *>(b + 32);
        EXPECT_EQ(s->DataLength, ULONG(r.entries * 54));
        for (LONG i = 0; i < r.entries; ++i) {
            const UBYTE *e = s->Data + i * 54;
            WORD number, id;
            UWORD style;
            std::memcpy(&number, e + 48, 2);
            std::memcpy(&style, e + 50, 2);
            std::memcpy(&id, e + 52, 2);
            r.rows.push_back(std::string(reinterpret_cast<const char *>(e)) + "/" + std::to_string(number) + "/" +
                             std::to_string(style) + "/" + std::to_string(id));
        }
        return r;
    }
    // The text uses the fonts given (by id), one paragraph each.
    void Uses(const std::vector<UWORD> &ids) {
        struct te *te = MakeTE();
        for (UWORD id : ids) AddPara(te, {txt_test::TRun{"x", 20, TAM_TEXT, 0, id}});
        sec_.sec_main = te;
    }
    void ExpectNoMarks() {
        for (const std::string &n : Names()) EXPECT_NE(n[0], '-') << n;
    }
};

// Mapped fonts by name (the node's id is another document's), bold siblings by their plain font, two fonts
// of one RTF name one number, an unused font -1 with its id negated, and id 0 always used.
TEST_F(FontMapExport, MapOfTheDocumentFonts) {
    AddFont("Square.font");       // 1
    AddFont("Square Bold.font");  // 2
    AddFont("Gothic");            // 3
    AddFont("Gothic_Bold");       // 4
    AddFont("Unused.font");       // 5
    Map("Arial", "SQUARE.FONT", "SYS:TestFonts/", 40);
    Map("Gothic RTF", "Gothic", "SYS:TestFonts/");
    Map("arial", "Gothic_Bold", "SYS:TestFonts/");
    Map("Helvetica", "Vera Sans.font", "FONTS:");
    Uses({1, 2, 3, 4});
    struct FontMap *map = reinterpret_cast<struct FontMap *>(1);
    ASSERT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASK), 0);
    ASSERT_NE(map, nullptr);
    const Read r = ReadMap(map);
    EXPECT_EQ(r.entries, 6);
    EXPECT_EQ(r.used, 5);
    EXPECT_EQ(r.rtf, 3);
    EXPECT_EQ(r.rows, (std::vector<std::string>{"Helvetica/1/0/0", "Arial/2/0/1", "Arial/2/1/2", "Gothic RTF/3/0/3",
                                                "arial/2/1/4", "/-1/0/-5"}));
    EXPECT_TRUE(Questions().empty());
    ExpectNoMarks();
    ac_FreeFontMap(map);
    ac_FreeFontMap(nullptr);
}

// A font only a style of the document uses counts as used; the text, preface and title sections share one
// style list and the index its own.
TEST_F(FontMapExport, StyleFontsCountAsUsed) {
    AddFont("Square.font");   // 1: a paragraph style's
    AddFont("Gothic");        // 2: an index style's
    AddFont("Unused.font");   // 3
    // a style names its font (its font is opened by name, the id found in the table)
    auto addStyle = [](struct PrefList *l, UWORD font, const char *name) {
        prf_InitPrefList(l);
        struct Node *n = AllocNode(NEWSTYLE_NODE_PAYLOAD);
        ASSERT_NE(n, nullptr);
        reinterpret_cast<struct NewStyle *>(n->ln_Name)->ns_Type.tp_Font.fn_ID = font;
        std::strcpy(reinterpret_cast<struct NewStyle *>(n->ln_Name)->ns_Type.tp_Font.fn_Name, name);
        AddTail(reinterpret_cast<struct List *>(&l->pl_List), n);
        l->pl_Count = 1;
    };
    addStyle(&ad_->ad_Prefs.dp_StylePrefs, 1, "Square.font");
    addStyle(&ad_->ad_Prefs.dp_IdxStylePrefs, 2, "Gothic");
    struct Section index;
    std::memset(&index, 0, sizeof index);
    index.sec_Type = SECT_INDEX;
    AddTail(&ad_->ad_Sections, &index.sec_Node);
    Uses({0});
    Map("A", "Square.font", "SYS:TestFonts/");
    Map("B", "Gothic", "SYS:TestFonts/");
    Map("C", "Unused.font", "SYS:TestFonts/");
    struct FontMap *map = nullptr;
    Answer(1);   // Vera Sans has no mapping: the default
    ASSERT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASK), 0);
    const Read r = ReadMap(map);
    EXPECT_EQ(r.used, 3);
    EXPECT_EQ(r.rows, (std::vector<std::string>{"/0/0/0", "A/1/0/1", "B/2/0/2", "/-1/0/-3"}));
    ac_FreeFontMap(map);
    Remove(&index.sec_Node);
    prf_FreePrefList(&ad_->ad_Prefs.dp_StylePrefs);
    prf_FreePrefList(&ad_->ad_Prefs.dp_IdxStylePrefs);
}

// The caller's mode 2: every font by its plain font's own name, no list, no question.
TEST_F(FontMapExport, OwnNames) {
    AddFont("Square Bold.font");
    AddFont("Gothic_Bold");
    Map("Arial", "Square Bold.font", "SYS:TestFonts/");
    Uses({1, 2});
    struct FontMap *map = nullptr;
    ASSERT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_OWNNAMES), 0);
    EXPECT_EQ(ReadMap(map).rows, (std::vector<std::string>{"Vera Sans/1/0/0", "Square/2/1/1", "Gothic/3/1/2"}));
    ac_FreeFontMap(map);
}

// Unmapped fonts: "Use Default" leaves them without a name and keeps the mapped ones; "Define font" runs the
// page with the font's plain name and takes the font again; Cancel hands out nothing; no memory: -2. No id is
// left negative in any case.
TEST_F(FontMapExport, QuestionsCancelAndFailure) {
    AddFont("Square.font");        // 1
    AddFont("Square Bold.font");   // 2
    Map("Courier", "Square.font", "SYS:TestFonts/");
    Uses({1, 2});
    // Vera Sans (0) is unmapped: "Use Default"; Square Bold then finds Courier by its plain font
    Answer(1);
    struct FontMap *map = nullptr;
    ASSERT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASK), 0);
    EXPECT_EQ(ReadMap(map).rows, (std::vector<std::string>{"/0/0/0", "Courier/1/0/1", "Courier/1/1/2"}));
    EXPECT_EQ(Questions(), std::vector<std::string>{"\"Scribora\"    Define font   |Use Default|Cancel"});
    ac_FreeFontMap(map);
    // ask about each: define Vera Sans on the page, which maps it
    Debug().Clear();
    Answer(0);
    define_ = {"Helvetica", "Vera Sans.font"};
    ASSERT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASKEACH), 0);
    EXPECT_EQ(presets_, std::vector<std::string>{"font:Vera Sans.font"});
    EXPECT_EQ(ReadMap(map).rows[0], "Helvetica/1/0/0");
    ac_FreeFontMap(map);
    ExpectNoMarks();
    // cancel
    prf_FreePrefList(&ad_->ad_Prefs.dp_RTFFontPrefs);
    Answer(2);
    map = reinterpret_cast<struct FontMap *>(1);
    EXPECT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASK), -1);
    EXPECT_EQ(map, nullptr);
    ExpectNoMarks();
    {
        txt_test::PoolFailure none(0);
        map = reinterpret_cast<struct FontMap *>(1);
        EXPECT_EQ(ac_CreateFontMap(&wc_, &map, FMAP_EXPORT_ASK), -2);
    }
    EXPECT_EQ(map, nullptr);
    ExpectNoMarks();
}

} // namespace
