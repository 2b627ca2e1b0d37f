// The document writer: the file's frame and chunk order, a rich document written, read back and written again
// byte for byte, and saves that fail at each step of the write path keeping the old file and its backup.
#include "fileio/docwrite.h"
#include "fileio/fontmarks.h"

#include "docwindow.h"

#include "app/handlers.h"
#include "app/loc.h"
#include "app/startup.h"
#include "gui/msgreq.h"
#include "objects/box.h"
#include "objects/create.h"
#include "objects/illustration.h"
#include "objects/memberindex.h"
#include "objects/docobject.h"
#include "objects/drawing.h"
#include "objects/txtbox.h"
#include "graphics/path.h"
#include "graphics/render.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/line.h"
#include "objects/objdoc.h"
#include "objects/objrecord.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "testkit/filefault.h"
#include "testkit/replacecases.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using namespace doc_test;

class DocWrite : public DocRead {
protected:
    // the window's settings as a new window has them
    void SetUp() override {
        DocRead::SetUp();
        struct DocPrefsArea &p = ad_->ad_Prefs;
        prf_defDocPrefs(&p.dp_DocPrefs);
        prf_defSplPrefs(&p.dp_SplPrefs);
        prf_defDispPrefs(&p.dp_DispPrefs);
        prf_defHyPrefs(&p.dp_HyPrefs);
        prf_defTBlkPrefs(&p.dp_TBlkPrefs);
        prf_defStoryPrefs(&p.dp_StoryPrefs);
    }
    void TearDown() override {
        rt_test::FileFault::Clear();
        wc_.wc_App = nullptr;
        DocRead::TearDown();
    }
    LONG Save(const std::string &name = "out.sb") {
        return vlio_WriteDoc(&wc_, ad_, reinterpret_cast<CONST_STRPTR>(("SYS:" + name).c_str()));
    }
    Bytes File(const std::string &name = "out.sb") {
        std::ifstream in(SysDir() + "/" + name, std::ios::binary);
        if (!in) return {};
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void Put(const std::string &name, const Bytes &b) {
        std::ofstream(SysDir() + "/" + name, std::ios::binary)
            .write(reinterpret_cast<const char *>(b.data()), std::streamsize(b.size()));
    }
    // the chunks of the form as "ID:size", blank-separated
    static std::string Layout(const Bytes &f) {
        std::string out;
        for (size_t at = 12; at + 8 <= f.size();) {
            const size_t size = size_t(f[at + 4]) << 24 | size_t(f[at + 5]) << 16 | size_t(f[at + 6]) << 8 | f[at + 7];
            out += (out.empty() ? "" : " ") + std::string(f.begin() + long(at), f.begin() + long(at) + 4) + ":" +
                   std::to_string(size);
            at += 8 + size + (size & 1);
        }
        return out;
    }
    // the bytes of the first chunk of an id
    static Bytes ChunkOf(const Bytes &f, const char *id) {
        for (size_t at = 12; at + 8 <= f.size();) {
            const size_t size = size_t(f[at + 4]) << 24 | size_t(f[at + 5]) << 16 | size_t(f[at + 6]) << 8 | f[at + 7];
            if (std::memcmp(&f[at], id, 4) == 0) return Bytes(f.begin() + long(at) + 8, f.begin() + long(at + 8 + size));
            at += 8 + size + (size & 1);
        }
        return {};
    }
    bool NoNegativeFontId() {
        auto *rec = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
        for (ULONG i = 0; i < ad_->ad_DocFonts.DataLength / sizeof(struct FontName); i++)
            if (WORD(rec[i].fn_ID) < 0) return false;
        return true;
    }
    std::string Everything() {
        std::string out = Sections();
        for (struct Node *n = ad_->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
            auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node));
            out += "\n" + std::string(sec->sec_Name) + ": " + Dump(sec->sec_main) + " | " + Dump(sec->sec_rmast) + " | " +
                   Dump(sec->sec_lmast);
        }
        for (const struct PrefList &l : ad_->ad_IndexLists)
            for (struct MinNode *n = l.pl_List.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
                const char *t = reinterpret_cast<struct Node *>(n)->ln_Name;
                if (&l == &ad_->ad_IndexLists[0]) t = *reinterpret_cast<char *const *>(t);
                out += std::string("\n[") + t + "]";
            }
        return out;
    }
};

// A new document: the frame, DINF with the one font, every record and list at its stored size in the
// document's order, the default font, empty string lists as one NUL, the section with its three texts, PDF.
TEST_F(DocWrite, NewDocumentLayout) {
    ASSERT_EQ(Save(), 0);
    const Bytes f = File();
    ASSERT_GE(f.size(), 12u);
    EXPECT_EQ(std::string(f.begin(), f.begin() + 4), "FORM");
    EXPECT_EQ(std::string(f.begin() + 8, f.begin() + 12), "QVRT");
    EXPECT_EQ(size_t(f[4]) << 24 | size_t(f[5]) << 16 | size_t(f[6]) << 8 | f[7], f.size() - 8);
    EXPECT_EQ(Layout(f),
              "DINF:8 HYPH:5 ASCI:8 SPEL:16 PRGH:16 DOC :23 PICP:54 LINP:54 BOXP:54 OVLP:54 QVCL:320 IDXP:28 SEC1:279 "
              "PAG3:111 PRN3:174 TBLK:260 TOCP:6 OUTP:28 BIBP:6 TOIP:4 ENDP:8 DSP2:30 HFDA:497 PNDA:189 SHPP:54 "
              "GRMR:542 SYDA:248 STGP:4 PASH:34 IDXH:34 TOCH:34 OUTH:34 FNTH:34 BIBH:34 TOIH:34 MACH:34 SGHH:34 "
              "SGVH:34 BPAH:34 FDTA:144 IDXL:1 BIBL:1 ENDL:1 SHD1:80 TBDY:2 RULE:24 ATTR:22 CHRS:0 "
              "RMST:2 RULE:24 ATTR:22 CHRS:0 LMST:2 RULE:24 ATTR:22 CHRS:0 PDF :1797");
    EXPECT_EQ(ChunkOf(f, "DINF"), (Bytes{'V', 'L', 'O', 'P', '3', 0, 0, 1}));
    const auto *font = reinterpret_cast<const struct FontName *>(ad_->ad_DocFonts.Data);
    EXPECT_EQ(ChunkOf(f, "FDTA"), Fdta(font->fn_Name, 0, font->fn_Path).data);
    EXPECT_EQ(ChunkOf(f, "TBDY"), (Bytes{0, 0}));
    const Bytes shd1 = ChunkOf(f, "SHD1");
    EXPECT_EQ(shd1[0], SECT_MAIN);
    EXPECT_EQ(Bytes(shd1.begin() + 1, shd1.begin() + 16), Bytes(15, 0));
    EXPECT_TRUE(NoNegativeFontId());
}

// A rich document written, read into the window afresh and written again: the same texts, lists and panel,
// and the two files byte for byte. An unused font is not written; indents beyond 16 bits are clamped; an
// empty list text comes back as a blank.
TEST_F(DocWrite, RoundTripByteForByte) {
    ad_->ad_Prefs.dp_DocSavePrefs.ds_LoadGroups = DOCLOAD_STRIPS | DOCLOAD_MACROS | DOCLOAD_STYLES;
    Bytes style(278, 0);
    style[145] = 30;
    std::memcpy(style.data() + 246, "Quote", 5);
    Bytes macro(20, 0);
    macro[0] = 2;
    for (const char *t : {"Run", "Macro"}) macro.insert(macro.end(), t, t + std::strlen(t) + 1);
    Bytes guide;
    put32(guide, 1440);
    put32(guide, 0);
    Bytes index;
    for (const char *t : {"apple", "pear"}) index.insert(index.end(), t, t + std::strlen(t) + 1);
    index.push_back(0);
    Bytes notes{'n', '1', 0, 0};
    Bytes pdf(1797, 0);
    pdf[516] = 'T';
    pdf[1796] = 1;
    doc_test::Run number{"*"};
    number.mode = TAM_NUMBER;
    doc_test::Run date{"28.12."};
    date.mode = TAM_DATE;
    doc_test::Run square{"square"};
    square.font = 1;
    const Chunks file = Join({
        {Dinf("VLOP3", 3), Fdta(DOCFONT_DEFAULT, 0, "FONTS:"), Fdta("Square.font", 1), Fdta("Unused.font", 2),
         {"PASH", Bytes{0, 1}}, {"PASD", style}, {"MACH", Bytes{0, 1}}, {"MACD", macro}, {"SGHH", Bytes{0, 1}},
         {"SGHD", guide}, {"BPAH", Bytes{0, 2}}, Strip(1, 2, "Second"), Strip(2, 1, "First"), Button(30, 0),
         Button(12, 5), Button(11, 0), {"IDXL", index}, {"BIBL", Bytes{'b', 0, 0}}, {"ENDL", notes}},
        {Shd1(SECT_TITLE, 0, "Title"), Marker("TBDY")}, Para({{"Cover"}}),
        {Marker("RMST"), Marker("LMST"), Shd1(SECT_MAIN, 0, "One"), Marker("TBDY")},
        Para({{"Page "}, number, {" of "}, date}, Rule(100, 200, -50, 0x0201, 2)),
        {Tabs(1, 720), Tabs(2, 2880)}, Para({square, {"plain"}}), {Marker("RMST")}, Para({{"right head"}}),
        {Marker("LMST")}, Para({{"left head"}}),
        {Shd1(SECT_MAIN, 1, "Two"), Marker("TBDY")}, Para({{"second main"}}),
        {Marker("RMST"), Marker("LMST"), {"PDF ", pdf}}});
    ASSERT_TRUE(Open(Form(file)));
    // what a file cannot carry, made in memory: indents beyond 16 bits, an empty endnote text
    auto *first = reinterpret_cast<struct TextPara *>(Sec(SECT_MAIN, 0)->sec_main->te_Paras.mlh_Head);
    first->tpLeft = 40000;
    first->tpFirst = -40000;
    struct Node *empty = AllocNode(1);
    ASSERT_NE(empty, nullptr);
    AddTail(reinterpret_cast<struct List *>(&ad_->ad_IndexLists[1].pl_List), empty);
    ad_->ad_IndexLists[1].pl_Count++;
    std::string before = Everything();
    const std::string strips = StripDump(ad_->ad_Prefs.dp_ButtonStrips);
    ASSERT_EQ(Save("a.sb"), 0);
    EXPECT_TRUE(NoNegativeFontId());
    const Bytes a = File("a.sb");
    EXPECT_EQ(Layout(a).find("Unused"), std::string::npos);
    EXPECT_EQ(ChunkOf(a, "DINF"), (Bytes{'V', 'L', 'O', 'P', '3', 0, 0, 2}));
    EXPECT_EQ(ChunkOf(a, "ENDL"), (Bytes{'n', '1', 0, ' ', 0, 0}));

    std::strcpy(ad_->DocPath, "SYS:a.sb");
    ASSERT_TRUE(vlio_OpenDoc(&wc_));
    CheckEveryText();
    before.replace(before.rfind("[]"), 2, "[ ]");
    EXPECT_EQ(Everything(), before);
    EXPECT_EQ(StripDump(ad_->ad_Prefs.dp_ButtonStrips), strips);
    EXPECT_EQ(Fonts().size(), 2u);
    first = reinterpret_cast<struct TextPara *>(Sec(SECT_MAIN, 0)->sec_main->te_Paras.mlh_Head);
    EXPECT_EQ(first->tpLeft, 32767);
    EXPECT_EQ(first->tpRight, 200);
    EXPECT_EQ(first->tpFirst, -32767);
    EXPECT_EQ(first->tpStyleId, 2);
    EXPECT_EQ(TS_COUNT(first), 2);
    EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Title[0], 'T');
    EXPECT_EQ(ad_->ad_GuideLists[0].pl_Count, 1);
    ASSERT_EQ(Save("b.sb"), 0);
    const Bytes b = File("b.sb");
    EXPECT_EQ(Layout(b), Layout(a));
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    EXPECT_TRUE(b == a) << "the second write differs at byte " << at;
    bst_FreeStrips(&ad_->ad_Prefs.dp_ButtonStrips);
}

// A save that fails at any step of the write path: the old file and an older backup stay byte for byte, no
// temporary is left, the font marks are reset. Writes are counted by a probe: the first count at which the
// save goes through is one past the last write.
TEST_F(DocWrite, AFailedSaveKeepsTheOldFileAndItsBackup) {
    constexpr LONG kWriteError = 1;
    struct ShellApp app = {};
    wc_.wc_App = &app;
    const Bytes old = Form({Dinf(), Marker("TBDY")});
    const Bytes olderBak{'b', 'a', 'k'};
    for (bool backup : {false, true}) {
        app.sa_Flags = backup ? SDF_MAKEBACKUP : 0;
        ULONG writes = 0;
        for (ULONG k = 1; k < 1000 && !writes; k++) {
            Put("doc.sb", old);
            rt_test::FileFault::FailWrite(k);
            if (Save("doc.sb") == 0) writes = k - 1;
            rt_test::FileFault::Clear();
        }
        ASSERT_GT(writes, 0u);
        struct Case {
            const char *what;
            void (*fault)(ULONG);
            ULONG nth;
            LONG status;   // kWriteError: the parser's code of a failed write
            bool bakIsOld;   // the backup was made before the step that failed
        } cases[] = {
            {"document temporary not made", rt_test::FileFault::FailNewFile, 1, -5, false},
            {"first write", rt_test::FileFault::FailWrite, 1, kWriteError, false},
            {"a middle write", rt_test::FileFault::FailWrite, (writes + 1) / 2, kWriteError, false},
            {"last write", rt_test::FileFault::FailWrite, writes, kWriteError, false},
            {"close", rt_test::FileFault::FailClose, 1, IFFERR_WRITE, false},
            {"replace", rt_test::FileFault::FailRename, 1, IFFERR_WRITE, false},
            {"backup temporary not made", rt_test::FileFault::FailNewFile, 2, IFFERR_WRITE, false},
            {"target replace after the backup", rt_test::FileFault::FailRename, 2, IFFERR_WRITE, true},
        };
        for (const Case &c : cases) {
            if (!backup && c.fault == rt_test::FileFault::FailNewFile && c.nth == 2) continue;
            if (!backup && c.bakIsOld) continue;
            SCOPED_TRACE(std::string(c.what) + (backup ? " with -B" : ""));
            Put("doc.sb", old);
            Put("doc.sb.bak", olderBak);
            c.fault(c.nth);
            const LONG status = Save("doc.sb");
            if (c.status == kWriteError) EXPECT_TRUE(status < 0 && status != -4 && status != -5) << status;
            else EXPECT_EQ(status, c.status);
            rt_test::FileFault::Clear();
            EXPECT_EQ(File("doc.sb"), old);
            EXPECT_EQ(File("doc.sb.bak"), c.bakIsOld ? old : olderBak);
            EXPECT_EQ(rt_test::FileFault::Temporaries("SYS:"), "");
            EXPECT_TRUE(NoNegativeFontId());
        }
        // and a save that goes through: the new file, with -B the old one as .bak
        Put("doc.sb", old);
        Put("doc.sb.bak", olderBak);
        ASSERT_EQ(Save("doc.sb"), 0);
        EXPECT_NE(File("doc.sb"), old);
        EXPECT_EQ(File("doc.sb.bak"), backup ? old : olderBak);
    }
}


// A document saved over the old files a save meets: a 0600 file stays 0600 (its backup too), a link stays a link
// and the file it leads to gets the text, a hard link is not split, and a failed rename leaves the old bytes.
TEST_F(DocWrite, ASaveKeepsTheFilesModeAndLinks) {
    struct ShellApp app = {};
    wc_.wc_App = &app;
    rt_test::ReplaceTable t{SysDir() + "/rt", "SYS:rt", "doc.sb", [&](const std::string &name, bool backup) {
                                app.sa_Flags = backup ? SDF_MAKEBACKUP : 0;
                                return vlio_WriteDoc(&wc_, ad_, reinterpret_cast<CONST_STRPTR>(name.c_str())) == 0;
                            },
                            true};
    ASSERT_EQ(::mkdir(t.host.c_str(), 0755), 0);
    t.Run();
}

// The document window with its object layer: render context, holder and the classes.
class DocObjects : public DocWrite {
protected:
    void SetUp() override {
        DocWrite::SetUp();
        if (!ad_->ad_Handlers) {
            ad_->ad_Handlers = hl_NewList(&wc_);
            ownHandlers_ = true;
        }
        ASSERT_NE(ad_->ad_Handlers, nullptr);
        ASSERT_TRUE(gob_app_NewRenderContext(&wc_, ad_));
        gob_app_SetResolution(&wc_, ad_, 72, 72);
        ASSERT_TRUE(doh_Setup(ad_->ad_Handlers));
        gob_app_MakeClasses();
    }
    void TearDown() override {
        if (ad_->ad_ObjectHolder) doh_Delete(&wc_, static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder));
        ad_->ad_ObjectHolder = nullptr;
        gob_app_FreeClasses();
        gob_app_FreeRenderContext(&wc_, ad_);
        if (ownHandlers_) {
            hl_FreeList(&wc_, ad_->ad_Handlers);
            ad_->ad_Handlers = nullptr;
        }
        DocWrite::TearDown();
    }
    struct ObjectHolder *Holder() { return static_cast<struct ObjectHolder *>(ad_->ad_ObjectHolder); }
    struct DocObject *Make(CONST_STRPTR cls, struct Rect32 r, std::initializer_list<struct TagItem> more = {}) {
        std::vector<struct TagItem> tags = {{DOBA_Document, IPTR(ad_)}, {DOBA_ID, ++Holder()->doh_LastID},
                                            {DOBA_Left, IPTR(r.x)}, {DOBA_Top, IPTR(r.y)},
                                            {DOBA_Width, IPTR(r.w)}, {DOBA_Height, IPTR(r.h)}};
        tags.insert(tags.end(), more.begin(), more.end());
        tags.push_back({TAG_DONE, 0});
        return static_cast<struct DocObject *>(NewShellObjectA(nullptr, cls, tags.data()));
    }
    static void Add(APTR container, struct DocObject *m) {
        struct dobMember add = {DOBM_ADDMEMBER, m};
        DoShellMethodA(container, &add);
        const struct TagItem count[] = {{GRPA_MemberCount, dob_Get(container, GRPA_MemberCount) + 1}, {TAG_DONE, 0}};
        SetShellAttrsA(container, count);
    }
    // every object as "type(x,y,w,h)", a container as "type(x,y)" with its members in brackets
    static std::string Objects(struct MinList *list) {
        std::string s;
        for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            if (!s.empty()) s += " ";
            s += std::to_string(dob_Get(n, DOBA_Type));
            if (dob_Get(n, DOBA_Type) == OT_VIEW) s += "@" + std::to_string(dob_Get(n, VIEWA_PageCode));
            s += "(" + std::to_string(LONG(dob_Get(n, DOBA_Left))) + "," + std::to_string(LONG(dob_Get(n, DOBA_Top)));
            if (auto *m = reinterpret_cast<struct MinList *>(dob_Get(n, GRPA_Members))) {
                s += ")[" + Objects(m) + "]";
                continue;
            }
            s += "," + std::to_string(LONG(dob_Get(n, DOBA_Width))) + "," + std::to_string(LONG(dob_Get(n, DOBA_Height))) + ")";
        }
        return s;
    }
    std::string Objects() { return Objects(&Holder()->doh_top_object_list); }
    bool ownHandlers_ = false;
};

LONG gMessages = 0;
std::string gMessage;
LONG countMessage(struct Window *, const struct EasyStruct *es, ULONG *, const APTR) {
    gMessages++;
    gMessage = reinterpret_cast<const char *>(es->es_TextFormat);
    return 0;
}

// A document with a view of a group of two boxes, a line, an ellipse and a deleted box on its body, and a line
// on its right master page: the object run stands after the last section and before "PDF "; read into the
// window afresh it is the same (without the deleted box), and written again the same file byte for byte.
TEST_F(DocObjects, ObjectsWrittenReadBackAndWrittenAgain) {
    ASSERT_TRUE(Open(Form(Join({Head(), {Shd1(SECT_MAIN, 0, "One"), Marker("TBDY")}, Para({{"text"}}),
                                {Marker("RMST"), Marker("LMST"), {"PDF ", Bytes(1797, 0)}}}))));
    APTR body = view_New(ad_, DOB_PAGECODE(SECT_MAIN, 0, DOB_LAYER_BODY));
    APTR master = view_New(ad_, DOB_PAGECODE(SECT_MAIN, 0, DOB_LAYER_RIGHT));
    ASSERT_NE(body, nullptr);
    ASSERT_NE(master, nullptr);
    struct DocObject *g = Make(DOBGROUP_CLASS, {1440, 1440, 0, 0});
    Add(g, Make(BOX_CLASS, {-200, -100, 400, 200}, {{DOBA_Filled, 1}, {DOBA_LineWeight, 4}}));
    Add(g, Make(BOX_CLASS, {300, 0, 100, 100}, {{DOBA_Rotation, 45}, {DOBA_Name, IPTR("second")}}));
    Add(body, g);
    Add(body, Make(LINE_CLASS, {0, 7200, 5040, 0}, {{DOBA_ShapeVariant, 1}}));
    Add(body, Make(ELLIPSE_CLASS, {3000, 3000, 720, 360}, {{DOBA_WrapMode, DOBWRAP_LEFT | DOBWRAP_RIGHT}}));
    Add(body, Make(BOX_CLASS, {0, 0, 10, 10}, {{DOBA_Page, DOB_PAGE_DELETED}}));
    Add(master, Make(LINE_CLASS, {0, 360, 7200, 0}));
    // a closed drawing and a text block: their classes' own chunks in the run
    struct PathBuffer path = {};
    path_MoveTo(ad_->ad_Render, &path, 0, 0);
    path_LineTo(ad_->ad_Render, &path, 720, 0);
    path_LineTo(ad_->ad_Render, &path, 0, 360);
    const struct TagItem drawing[] = {{DOBA_Document, IPTR(ad_)}, {DOBA_ID, ++Holder()->doh_LastID},
                                      {DOBA_Left, 2000}, {DOBA_Top, 4000}, {DRAWA_Path, IPTR(&path)},
                                      {DRAWA_Closed, 1}, {TAG_DONE, 0}};
    auto *figure = static_cast<struct DocObject *>(NewShellObjectA(nullptr, DRAW_CLASS, drawing));
    path_FreeBuffer(ad_->ad_Render, &path);
    ASSERT_NE(figure, nullptr);
    Add(body, figure);
    struct DocObject *caption = Make(TXTBOX_CLASS, {720, 5000, 0, 0}, {{TXBA_Text, IPTR("Caption")}});
    ASSERT_NE(caption, nullptr);
    Add(body, caption);
    std::string before = Objects();
    ASSERT_EQ(Save("a.sb"), 0);
    const Bytes a = File("a.sb");
    const std::string layout = Layout(a);
    const size_t from = layout.find("LMST:2 RULE:24 ATTR:22 CHRS:0 GINF:422");
    const size_t to = layout.find(" PDF :1797");
    ASSERT_NE(from, std::string::npos) << layout;
    ASSERT_NE(to, std::string::npos) << layout;
    std::string run = layout.substr(from + 30, to - from - 30);
    for (size_t at; (at = run.find("GINF:422")) != std::string::npos;) run.replace(at, 8, "G");
    EXPECT_EQ(run, "G G G G GRTX:7 G G G DRAW:56 G TXOB:191 G G") << layout;

    std::strcpy(ad_->DocPath, "SYS:a.sb");
    rq_SetEasyRequestSeam(countMessage);
    gMessages = 0;
    ASSERT_TRUE(vlio_OpenDoc(&wc_));
    rq_SetEasyRequestSeam(nullptr);
    EXPECT_EQ(gMessages, 0);   // nothing was left out
    const size_t deleted = before.find(" 2(0,0,10,10)");
    ASSERT_NE(deleted, std::string::npos);
    before.erase(deleted, 13);
    EXPECT_EQ(Objects(), before);
    EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:text");
    ASSERT_EQ(Save("b.sb"), 0);
    const Bytes b = File("b.sb");
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) at++;
    EXPECT_TRUE(b == a) << "the second write differs at byte " << at;
}

// Objects whose classes are not built are left out with their chunks (a table's cell paragraphs too): the
// objects around them (a text block among them), the text and the chunk after the run are read, and one message
// tells of it.
// A group of a live and a deleted member: while the deleted one waits for its undo step the illustrations list
// only the live one; a file that holds it as a member (as an older writer left it) reads it as left out, told in
// the one message (so the next save asks), neither shown nor dropped without a word.
TEST_F(DocObjects, AGroupsDeletedMemberIsLeftOut) {
    ASSERT_TRUE(Open(Form(Join({Head(), {Shd1(SECT_MAIN, 0, "One"), Marker("TBDY")}, Para({{"text"}}),
                                {Marker("RMST"), Marker("LMST"), {"PDF ", Bytes(1797, 0)}}}))));
    APTR body = view_New(ad_, DOB_PAGECODE(SECT_MAIN, 0, DOB_LAYER_BODY));
    ASSERT_NE(body, nullptr);
    struct DocObject *g = Make(DOBGROUP_CLASS, {1440, 1440, 0, 0});
    struct DocObject *gone = Make(BOX_CLASS, {300, 0, 200, 200}, {{DOBA_Name, IPTR("Gone")}});
    Add(g, Make(BOX_CLASS, {-300, 0, 200, 200}, {{DOBA_Name, IPTR("Live")}}));
    Add(g, gone);
    Add(body, g);
    auto titles = [&] {
        std::string s;
        struct IllustrationRec rec;
        for (APTR c = gob_app_NextIllustration(ad_, nullptr, &rec); c; c = gob_app_NextIllustration(ad_, c, &rec))
            s += (s.empty() ? "" : " ") + std::string(reinterpret_cast<const char *>(rec.ir_Title));
        return s;
    };
    EXPECT_EQ(titles(), "Live Gone");
    ASSERT_EQ(Save("g.sb"), 0);
    dob_SetPage(gone, DOB_PAGE_DELETED);
    EXPECT_EQ(titles(), "Live") << "a deleted member is not listed";

    // the file's record of "Gone" marked deleted: the object record before its name chunk
    Bytes file = File("g.sb");
    size_t ginf = 0, at = 12;
    bool marked = false;
    while (at + 8 <= file.size()) {
        const std::string id(file.begin() + long(at), file.begin() + long(at) + 4);
        const size_t size = size_t(file[at + 4]) << 24 | size_t(file[at + 5]) << 16 | size_t(file[at + 6]) << 8 | file[at + 7];
        if (id == "GINF") ginf = at + 8;
        if (id == "GRTX" && size >= 4 && std::string(file.begin() + long(at) + 8, file.begin() + long(at) + 12) == "Gone") {
            for (size_t k = 16; k < 20; k++) file[ginf + k] = 0xFF;
            marked = true;
        }
        at += 8 + size + (size & 1);
    }
    ASSERT_TRUE(marked);
    Put("g.sb", file);

    struct AppShared shared;
    std::memset(&shared, 0, sizeof shared);
    loc_OpenCatalogs(&shared, nullptr);
    std::strcpy(ad_->DocPath, "SYS:g.sb");
    rq_SetEasyRequestSeam(countMessage);
    gMessages = 0;
    ad_->ad_PartlyRead = 0;
    ASSERT_TRUE(vlio_OpenDoc(&wc_));
    rq_SetEasyRequestSeam(nullptr);
    loc_CloseCatalogs(&shared);
    EXPECT_EQ(gMessages, 1);
    EXPECT_NE(gMessage.find("Drawings and text blocks: 1"), std::string::npos) << gMessage;
    EXPECT_EQ(ad_->ad_PartlyRead, 1) << "the next save asks";
    EXPECT_EQ(titles(), "Live");
    EXPECT_EQ(Objects(), "9@83886080(0,0)[8(1440,1440)[2(-300,0,200,200)]]");
}

// An object stored deleted outside any view has no page to go to: it is told as left out, and no view is made for
// the deleted page code.
TEST_F(DocObjects, AnObjectStoredDeletedOutsideAViewIsLeftOut) {
    Bytes live(422, 0), gone(422, 0);
    for (Bytes *r : {&live, &gone}) (*r)[15] = 201, (*r)[7] = OT_LINE, (*r)[311] = 5;
    live[3] = 1, live[16] = SECT_MAIN;
    gone[3] = 2, gone[16] = gone[17] = gone[18] = gone[19] = 0xFF;
    struct AppShared shared;
    std::memset(&shared, 0, sizeof shared);
    loc_OpenCatalogs(&shared, nullptr);
    rq_SetEasyRequestSeam(countMessage);
    gMessages = 0;
    ASSERT_TRUE(Open(Form(Join({Head(), {Shd1(SECT_MAIN, 0), Marker("TBDY")}, Para({{"text"}}),
                                {{"GINF", gone}, {"GINF", live}, {"PDF ", Bytes(1797, 0)}}}))));
    rq_SetEasyRequestSeam(nullptr);
    loc_CloseCatalogs(&shared);
    EXPECT_EQ(gMessages, 1);
    EXPECT_NE(gMessage.find("Drawings and text blocks: 1"), std::string::npos) << gMessage;
    EXPECT_EQ(ad_->ad_PartlyRead, 1);
    EXPECT_EQ(Objects(), "9@83886080(0,0)[1(0,0,5,0)]");
}

// Main sections stored as 0 and 2 are read as 0 and 1: the view of the second one's body, and the box on it, move
// with it in the same step, so the box is drawn on the second section; the mended document written and read again
// is written the same.
TEST_F(DocObjects, ARenumberedSectionKeepsItsObjects) {
    Bytes view(422, 0), box(422, 0);
    for (Bytes *r : {&view, &box}) (*r)[15] = 201;
    view[3] = 1, view[7] = OT_VIEW, view[345] = 1, view[346] = SECT_MAIN, view[348] = 2;
    box[3] = 2, box[7] = OT_BOX, box[16] = SECT_MAIN, box[18] = 2, box[311] = 100, box[315] = 100;
    ASSERT_TRUE(Open(Form(Join({Head(), {Shd1(SECT_MAIN, 0, "One"), Marker("TBDY")}, Para({{"first"}}),
                                {Marker("RMST"), Marker("LMST"), Shd1(SECT_MAIN, 2, "Two"), Marker("TBDY")},
                                Para({{"second"}}), {Marker("RMST"), Marker("LMST")},
                                {{"GINF", view}, {"GINF", box}, {"PDF ", Bytes(1797, 0)}}}))));
    struct Section *second = Sec(SECT_MAIN, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(Dump(second->sec_main), "0:second");
    const ULONG code = DOB_PAGECODE(SECT_MAIN, 1, DOB_LAYER_BODY);
    EXPECT_EQ(Objects(), "9@" + std::to_string(code) + "(0,0)[2(0,0,100,100)]");
    // the band drawing of the second section's body finds the view, and the box belongs to that text
    APTR shown = ht_Lookup(Holder()->doh_view_ht, rc_PageCodeOfTe(ad_->ad_Render, second->sec_main));
    ASSERT_NE(shown, nullptr);
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(shown, GRPA_Members));
    ASSERT_NE(members->mlh_Head->mln_Succ, nullptr);
    auto *o = reinterpret_cast<struct DocObject *>(members->mlh_Head);
    EXPECT_EQ(o->do_Page, code);
    EXPECT_EQ(gob_app_SectionTE(ad_, o->do_Page), second->sec_main);
    ASSERT_EQ(Save("r.sb"), 0);
    const Bytes a = File("r.sb");
    std::strcpy(ad_->DocPath, "SYS:r.sb");
    ASSERT_TRUE(vlio_OpenDoc(&wc_));
    ASSERT_EQ(Save("s.sb"), 0);
    EXPECT_TRUE(File("s.sb") == a);
}

TEST_F(DocObjects, ObjectsWithoutAClassLeftOutOnce) {
    Bytes view(422, 0), line(422, 0), block(422, 0), table(422, 0);
    for (Bytes *r : {&view, &line, &block, &table}) (*r)[15] = 201;
    view[7] = OT_VIEW, view[345] = 3, view[346] = SECT_MAIN;
    line[3] = 1, line[7] = OT_LINE, line[16] = SECT_MAIN, line[311] = 5;
    block[3] = 2, block[7] = OT_TEXTBLOCK;
    table[3] = 3, table[7] = OT_TABLE;
    Bytes pdf(1797, 0);
    pdf[516] = 'T';
    struct AppShared shared;
    std::memset(&shared, 0, sizeof shared);
    loc_OpenCatalogs(&shared, nullptr);   // the built-in texts into the tables
    rq_SetEasyRequestSeam(countMessage);
    gMessages = 0;
    ASSERT_TRUE(Open(Form(Join({Head(), {Shd1(SECT_MAIN, 0), Marker("TBDY")}, Para({{"text"}}),
                                {{"GINF", view}, {"GINF", line}, {"GINF", block}, {"TXOB", Bytes(184, 0)},
                                 {"GINF", table}, {"TABL", Bytes(1150, 0)}, {"TCLS", Bytes(36, 0)}, {"CELL", {}}},
                                Para({{"cell"}}),
                                {{"CLLE", {}}, {"PDF ", pdf}}}))));
    rq_SetEasyRequestSeam(nullptr);
    loc_CloseCatalogs(&shared);
    EXPECT_EQ(gMessages, 1);
    EXPECT_EQ(gMessage, "This document holds objects this version cannot show yet.\nTables: 1\n"
                        "They were left out; saving the document will not keep them.");
    EXPECT_EQ(Dump(Sec(SECT_MAIN, 0)->sec_main), "0:text");
    EXPECT_EQ(ad_->ad_PDFPrefs.pdf_Title[0], 'T');
    EXPECT_EQ(Objects(), "9@83886080(0,0)[1(0,0,5,0) 5(0,0,0,0)]");
}

} // namespace
