// The preferences file: reading, the fix-ups of older and odd values, writing and saving.
#include "prefs/tests/shell_fixture.h"
#include "prefs/tests/testutil.h"
#include "plat/dos.h"
#include "testkit/filefault.h"
#include "testkit/replacecases.h"
#include "plat/stubs/qvshell.h"
#include "app/cmd.h"
#include "app/window.h"
#include "gui/strips.h"

#include <atomic>
#include <fstream>
#include <iterator>

namespace {

using namespace prf_test;
using PrefsFile = ShellFixture;

// Puts the high byte of each word first, the order in which the preferences file stores numbers,
// whatever the host's own order: 600 (0x0258) becomes 0x02, 0x58. The result is two bytes per
// word, so a list of 17 words gives a 34-byte record.
Bytes be16s(std::initializer_list<UWORD> words) {
    Bytes b;
    for (UWORD w : words) { b.push_back(UBYTE(w >> 8)); b.push_back(UBYTE(w)); }
    return b;
}

// A form without chunks must leave the preset values alone. Two areas are preset separately, so
// the second stays a clean reference after the first has been read into. Differences names the
// records that differ and gives an empty string when there are none.
TEST_F(PrefsFile, EmptyFormGivesTheDefaults) {
    Area a, preset;
    prf_PresetPrefs(a.a);
    prf_PresetPrefs(preset.a);
    EXPECT_EQ(Read(a.a, Form({})), 0);
    EXPECT_EQ(Differences(a.p(), preset.p()), "");
}

// The changed record starts as a copy of the preset one, so the size is the sole value that can
// differ after the read. The name Differences reports ends with a space, which belongs to the
// expected text.
TEST_F(PrefsFile, OnlyTypeChangesOnlyTheCharacterFormat) {
    Area a, preset;
    prf_PresetPrefs(a.a);
    prf_PresetPrefs(preset.a);
    TypePrefs t = preset.p().as_TypePrefs;
    t.tp_Size = 30;
    Bytes s(166);
    // Converts the record from its memory layout to the stored one in s. The result is the number
    // of bytes stored, and the test stops if it is not 166, because a partly filled record would
    // make the read below meaningless.
    ASSERT_EQ(iffcv_WriteStruct(nullptr, s.data(), &t, &iffcv_TypePrefs, 166), 166);
    EXPECT_EQ(Read(a.a, Form({{"TYPE", s}})), 0);
    EXPECT_EQ(Differences(a.p(), preset.p()), "as_TypePrefs ");
    EXPECT_V(a.p().as_TypePrefs.tp_Size, 30);
}

// Each row reads one chunk over the presets and checks the value that comes out. An autosave of
// 120 becomes 300 while 600 is kept; zoom 2 becomes 20 and clickTabs 2 becomes 5, while 40 and 1
// are kept. A SPEL record that stops after its four words, or has an empty language, gets "none";
// "de" is kept.
TEST_F(PrefsFile, ValueFixUps) {
    struct Case {
        const char *what;
        Chunk chunk;
        // A plain function pointer, which works because the lambdas in the rows capture nothing. A
        // check that needs a local variable would not convert to this type.
        void (*check)(PrefArea &);
    } cases[] = {
        {"autoSave 120", {"DOC ", [] { Bytes b(23, 0); b[20] = 0; b[21] = 120; return b; }()},
         [](PrefArea &p) { EXPECT_V(p.as_DocPrefs.dp_AutoSave, 300); }},
        {"autoSave 600", {"DOC ", [] { Bytes b(23, 0); b[20] = 600 >> 8; b[21] = 600 & 0xFF; return b; }()},
         [](PrefArea &p) { EXPECT_V(p.as_DocPrefs.dp_AutoSave, 600); }},
        {"zoom 2, clickTabs 2", {"DSP2", [] { Bytes b(30, 0); b[16] = 2; b[22] = 2; return b; }()},
         [](PrefArea &p) { EXPECT_V(p.as_DispPrefs.dsp_Zoom, 20); EXPECT_V(p.as_DispPrefs.dsp_ClickTabs, 5); }},
        {"zoom 40", {"DSP2", [] { Bytes b(30, 0); b[16] = 40; b[22] = 1; return b; }()},
         [](PrefArea &p) { EXPECT_V(p.as_DispPrefs.dsp_Zoom, 40); EXPECT_V(p.as_DispPrefs.dsp_ClickTabs, 1); }},
        {"SPEL of 8 bytes", {"SPEL", Bytes{0, 1, 0, 2, 0, 3, 0, 4}},
         [](PrefArea &p) { EXPECT_EQ(std::memcmp(p.as_SplPrefs.sp_Language, "none\0\0\0", 8), 0); EXPECT_V(p.as_SplPrefs.sp_Words[3], 4); }},
        {"SPEL empty language", {"SPEL", Bytes(16, 0)},
         [](PrefArea &p) { EXPECT_STREQ(p.as_SplPrefs.sp_Language, "none"); }},
        {"SPEL de", {"SPEL", [] { Bytes b(16, 0); b[8] = 'd'; b[9] = 'e'; return b; }()},
         [](PrefArea &p) { EXPECT_STREQ(p.as_SplPrefs.sp_Language, "de"); }},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        // A new area for each row, so that a value left by an earlier chunk cannot satisfy a later
        // check.
        Area a;
        prf_PresetPrefs(a.a);
        EXPECT_EQ(Read(a.a, Form({c.chunk})), 0);
        c.check(a.p());
    }
}

// Names go out through the stored form and come back terminated, with nothing after the
// terminator. One name has no terminator at all and the other has leftover bytes behind it.
TEST_F(PrefsFile, StoredNamesComeBackClean) {
    Area a;
    prf_PresetPrefs(a.a);
    StoryPrefs st = a.p().as_StoryPrefs;
    // Fills the whole field, so there is no terminator inside it. It has to come back as 33
    // characters, with a terminator after them.
    std::memset(st.sy_Name, 'N', sizeof st.sy_Name);
    TablePrefs tb = a.p().as_TablePrefs;
    std::memset(tb.tp_Name, 'x', sizeof tb.tp_Name);
    // Copies "grid" and its terminator, five bytes, over the x's. The x's from byte 5 on remain as
    // the leftovers that must vanish.
    std::memcpy(tb.tp_Name, "grid", 5);
    Bytes sy(248), td(1126);
    iffcv_WriteStruct(nullptr, sy.data(), &st, &iffcv_StoryPrefs, 248);
    iffcv_WriteStruct(nullptr, td.data(), &tb, &iffcv_TablePrefs, 1126);
    EXPECT_EQ(Read(a.a, Form({{"SYDA", sy}, {"TBDA", td}})), 0);
    EXPECT_EQ(std::strlen(a.p().as_StoryPrefs.sy_Name), 33u);
    EXPECT_STREQ(a.p().as_TablePrefs.tp_Name, "grid");
    // A string comparison stops at the terminator in byte 4, so the rest of the field is looked at
    // byte by byte.
    for (int i = 4; i < 34; i++) EXPECT_EQ(a.p().as_TablePrefs.tp_Name[i], 0) << i;
}

// The first half reads an older PAGE record alone and checks what is derived from it for both the
// page and the sections. The second half adds a PAG3 record, which takes over the page settings
// but leaves the sections as PAGE gave them.
TEST_F(PrefsFile, NewerRecordsWinOverOlderOnes) {
    Bytes page = be16s({PAPER_A4, 0, 0, 11, 12, 13, 14, 111, 112, 113, 114, 50, 60, 0, 0, 2, 77});
    // Offsets 26 and 27 are two separate byte values, not one word, so they are set after the word
    // list, which holds a 0 in their place.
    page[26] = 1;
    page[27] = 1;
    // A word too many or too few would shift the fields behind it, and the checks below would then
    // fail for the wrong reason.
    ASSERT_EQ(page.size(), 34u);
    Area a;
    prf_PresetPrefs(a.a);
    EXPECT_EQ(Read(a.a, Form({{"PAGE", page}})), 0);
    EXPECT_V(a.p().as_PgePrefs.pg_Paper, PAPER_A4);
    // The record's own width is 0. The 5953 comes from the paper kind, so a known paper overrides
    // the stored size.
    EXPECT_V(a.p().as_PgePrefs.pg_Width, 5953);
    EXPECT_V(a.p().as_PgePrefs.pg_Margins.ms_Top, 11);
    EXPECT_V(a.p().as_PgePrefs.pg_FirstPage, 77);
    EXPECT_V(a.p().as_SectPrefs.sp_Sect[5].se_Top, 111);
    // The word at offset 28 is 0, and section 5 takes it as it stands. Section 3 has 2 columns
    // whatever the record says.
    EXPECT_V(a.p().as_SectPrefs.sp_Sect[5].se_Columns, 0);
    EXPECT_V(a.p().as_SectPrefs.sp_Sect[3].se_Columns, 2);

    Area b;
    prf_PresetPrefs(b.a);
    // Starts from the presets, so the paper and the top margin are what tells the newer record
    // from PAGE, which has A4 and 11 in their place.
    PgePrefs newer = b.p().as_PgePrefs;
    newer.pg_Paper = PAPER_A5;
    newer.pg_Margins.ms_Top = 999;
    Bytes pag3(111);
    iffcv_WriteStruct(nullptr, pag3.data(), &newer, &iffcv_PgePrefs, 111);
    // the file's order does not matter: PAG3 is taken after PAGE
    EXPECT_EQ(Read(b.a, Form({{"PAG3", pag3}, {"PAGE", page}})), 0);
    EXPECT_V(b.p().as_PgePrefs.pg_Paper, PAPER_A5);
    EXPECT_V(b.p().as_PgePrefs.pg_Margins.ms_Top, 999);
    EXPECT_V(b.p().as_SectPrefs.sp_Sect[5].se_Top, 111);   // still derived from PAGE (no SEC1)
}

// First reads the older PRNT and DISP records alone, then together with their newer forms. The
// newer records are built from the values just derived, with one field changed in each, so the
// last two checks show which record won.
TEST_F(PrefsFile, OlderPrinterAndDisplayRecords) {
    Bytes prnt(176, 0);
    prnt[17] = 9;            // word at 16: left margin, stored big-endian
    prnt[35] = 2;            // page selection
    prnt[48] = 'f';          // PostScript file name
    // Eleven words make the 22 bytes of the older record. The word at offset 16 is 0x0C00 and is
    // swapped as one unit, so its low byte 0 ends up in dsp_Zoom and its high byte 12 in
    // dsp_Guides.
    Bytes disp = be16s({1, 90, 91, 0, 10, 20, 30, 40, 0x0C00, 0, 0});
    Area a;
    prf_PresetPrefs(a.a);
    EXPECT_EQ(Read(a.a, Form({{"PRNT", prnt}, {"DISP", disp}})), 0);
    EXPECT_V(a.p().as_PrtPrefs.pr_LeftMargin, 9);
    EXPECT_V(a.p().as_PrtPrefs.pr_PageSelection, 2);
    EXPECT_STREQ(a.p().as_PrtPrefs.pr_PSFile, "f");
    EXPECT_V(a.p().as_PrtPrefs.pr_Lpi, 60);
    EXPECT_V(a.p().as_DispPrefs.dsp_DpiX, 90);
    EXPECT_V(a.p().as_DispPrefs.dsp_WinBox[3], 40);
    EXPECT_V(a.p().as_DispPrefs.dsp_Zoom, 0);      // the older record's word at 16
    EXPECT_V(a.p().as_DispPrefs.dsp_Guides, 12);
    EXPECT_V(a.p().as_DispPrefs.dsp_StripPos, 2);  // beyond its 22 bytes: preset

    // the newer records replace what was derived
    PrtPrefs prt = a.p().as_PrtPrefs;
    prt.pr_LeftMargin = 4;
    DispPrefs dsp = a.p().as_DispPrefs;
    dsp.dsp_Zoom = 30;
    Bytes prn3(174), dsp2(30);
    iffcv_WriteStruct(nullptr, prn3.data(), &prt, &iffcv_PrtPrefs, 174);
    iffcv_WriteStruct(nullptr, dsp2.data(), &dsp, &iffcv_DispPrefs, 30);
    Area b;
    prf_PresetPrefs(b.a);
    // The newer chunks come first in the form. If the last chunk read simply won, the left margin
    // would be 9 and the zoom 0 again.
    EXPECT_EQ(Read(b.a, Form({{"PRN3", prn3}, {"DSP2", dsp2}, {"PRNT", prnt}, {"DISP", disp}})), 0);
    EXPECT_V(b.p().as_PrtPrefs.pr_LeftMargin, 4);
    EXPECT_V(b.p().as_DispPrefs.dsp_Zoom, 30);
}

// The same three styles are read in two layouts, one chunk for each style and one chunk holding
// them all. Both must give the same list in the same order.
TEST_F(PrefsFile, StyleSheetListsInStoredOrder) {
    Area src;
    prf_PresetPrefs(src.a);
    // Builds one stored style of 278 bytes. It starts from the default style, so the fields not
    // set here have sensible values too.
    auto stored = [](UBYTE number, const char *name) {
        NewStyle s{};
        prf_InitDefaultStyle(&s);
        s.ns_Number = number;
        std::strcpy(s.ns_Name, name);
        Bytes b(278);
        iffcv_WriteStruct(nullptr, b.data(), &s, &iffcv_NewStyle, 278);
        return b;
    };
    Bytes hdr(34, 0);
    // The count is a big-endian word at offset 0, so its low byte is the second one: 0, 3 means
    // three styles.
    hdr[1] = 3;
    Bytes s1 = stored(1, "One"), s2 = stored(2, "Two"), s3 = stored(3, "Three");
    struct Case {
        const char *what;
        std::vector<Chunk> chunks;
    } cases[] = {
        {"one chunk per style", {{"PASH", hdr}, {"PASD", s1}, {"PASD", s2}, {"PASD", s3}}},
        {"records back to back, 32-byte header",
         {{"PASH", Bytes(hdr.begin(), hdr.begin() + 32)}, {"PASD", [&] { Bytes b = s1; b.insert(b.end(), s2.begin(), s2.end()); b.insert(b.end(), s3.begin(), s3.end()); return b; }()}}},
    };
    // In the second row the single PASD chunk is 3 * 278 = 834 bytes long and has to be cut into
    // three entries. Its header is two bytes shorter than the 34 that are written today and must
    // still be accepted.
    for (auto &c : cases) {
        SCOPED_TRACE(c.what);
        Area a;
        prf_PresetPrefs(a.a);
        EXPECT_EQ(Read(a.a, Form(c.chunks), PRF_FLAG_STYLES), 0);
        ASSERT_EQ(a.p().as_StylePrefs.pl_Count, 3);
        // The list is a MinList, but its entries are full nodes. The cast is needed to reach
        // ln_Name, which here points to the node's payload and not to a name.
        auto *n = reinterpret_cast<struct Node *>(a.p().as_StylePrefs.pl_List.mlh_Head);
        const char *names[] = {"One", "Two", "Three"};
        for (int i = 0; i < 3; i++, n = n->ln_Succ) {
            auto *s = reinterpret_cast<NewStyle *>(n->ln_Name);
            EXPECT_STREQ(s->ns_Name, names[i]);
            EXPECT_V(s->ns_Number, i + 1);
            // The payload is 282 bytes in memory although the stored style has 278, so the stored
            // length must not be used to size a node.
            EXPECT_EQ(SHELLNODE_PAYLOAD_SIZE(n), 282u);
        }
    }
    // a count beyond the entries present is not believed
    Area a;
    prf_PresetPrefs(a.a);
    Bytes big(34, 0);
    // Both bytes 0xFF make a count of 65535 with a single style behind it. The list must end up
    // with the one entry that is there.
    big[0] = 0xFF;
    big[1] = 0xFF;
    EXPECT_EQ(Read(a.a, Form({{"PASH", big}, {"PASD", s1}})), 0);
    EXPECT_EQ(a.p().as_StylePrefs.pl_Count, 1);
}

// Two kinds of wrong input: data that is not a form at all, and a proper form of another type.
// Neither may change the area.
TEST_F(PrefsFile, NotAPreferencesFile) {
    Area a, preset;
    prf_PresetPrefs(a.a);
    prf_PresetPrefs(preset.a);
    // This has the shape of a chunk, with an id, a length of 4 and four bytes of data, but the id
    // is not FORM.
    Bytes junk = {'J', 'U', 'N', 'K', 0, 0, 0, 4, 'a', 'b', 'c', 'd'};
    EXPECT_EQ(Read(a.a, junk), IFFERR_NOTIFF);
    // HYPH is a chunk that preferences do use, and five bytes of 9 differ from its defaults. If
    // the form type were ignored, Differences would name the record.
    Bytes doc = Form({{"HYPH", Bytes(5, 9)}}, "QVRT");
    LONG r = Read(a.a, doc);
    EXPECT_NE(r, 0);
    EXPECT_EQ(Differences(a.p(), preset.p()), "");
}

// Changes many records and two lists, writes the area to memory and reads it into a second one. A
// record lost or altered on the way shows up by name in Differences, so a new stored record should
// get a changed value here too.
TEST_F(PrefsFile, WriteThenReadGivesTheSameArea) {
    Area a;
    prf_PresetPrefs(a.a);
    PrefArea &p = a.p();
    // change something in every kind of record and list
    p.as_TypePrefs.tp_Size = 31;
    std::strcpy(p.as_StoryPrefs.sy_Name, "frame");
    p.as_TablePrefs.tp_Columns = 9;
    std::strcpy(p.as_TablePrefs.tp_Name, "table");
    p.as_HFPrefs.hf_Words[2] = 5;
    std::strcpy(p.as_HFPrefs.hf_Footer.hf_Text, "footer");
    p.as_PNPrefs.pn_Bytes[1] = 4;
    p.as_PalettePrefs.pal_Place[2].pl_Width = 80;
    p.as_SColPrefs.sc_Pen[1] = 0x123456;
    p.as_ACFlags = 3;
    std::strcpy(p.as_FTPSPrefs.ft_Server, "ftp.example");
    // Set so that there is something to leave out. With an empty password the checks below would
    // pass even if it were written.
    std::strcpy(p.as_FTPSPrefs.ft_Password, "secret");
    p.as_DocSavePrefs.ds_LoadGroups = 0xF;
    // The screen colours are filled with a value unlike the presets, because the test expects them
    // to be named as a difference after the read.
    std::memset(&p.as_ScreenColors, 0x5A, sizeof p.as_ScreenColors);
    {   // a font and a user menu item
        struct Node *n = AllocNode(146);
        auto *f = reinterpret_cast<FontName *>(n->ln_Name);
        std::strcpy(f->fn_Name, "Vera Mono.font");
        std::strcpy(f->fn_Path, "FONTS:");
        AddTail(reinterpret_cast<struct List *>(&p.as_FontPrefs.pl_List), n);
        // AddTail links the node but knows nothing of the count kept beside the list, so the two
        // have to be changed together.
        p.as_FontPrefs.pl_Count = 1;
        struct Node *m = AllocNode(226);
        // The payload is filled by byte offset: the command text starts at 24 and the item's name
        // at 190, within the 226 bytes allocated.
        UBYTE *u = reinterpret_cast<UBYTE *>(m->ln_Name);
        u[0] = 3;
        u[2] = 0xFF; u[3] = 0xFF;
        std::strcpy(reinterpret_cast<char *>(u + 24), "ADDRESS x");
        std::strcpy(reinterpret_cast<char *>(u + 190), "My Item");
        AddTail(reinterpret_cast<struct List *>(&p.as_MacroPrefs.pl_List), m);
        p.as_MacroPrefs.pl_Count = 1;
    }
    Bytes file = Write(a.a);
    ASSERT_FALSE(file.empty());

    Area b;
    prf_PresetPrefs(b.a);
    ASSERT_EQ(Read(b.a, file), 0);
    // not stored: the screen colours in use and the FTP password
    EXPECT_EQ(Differences(a.p(), b.p()), "as_ScreenColors as_FTPSPrefs ");
    EXPECT_STREQ(b.p().as_FTPSPrefs.ft_Server, "ftp.example");
    EXPECT_EQ(b.p().as_FTPSPrefs.ft_Password[0], 0);
    EXPECT_V(b.p().as_TablePrefs.tp_Columns, 9);

    // the password is nowhere in the file
    std::string text(file.begin(), file.end());
    EXPECT_EQ(text.find("secret"), std::string::npos);
    // chunk lengths are the stored sizes
    auto len = [&](const char *id) {
        // Looks for the id in the raw bytes and joins the four bytes after it, high byte first: 0,
        // 0, 4, 0x66 gives 1126. An id that is absent gives -1, which matches no expected length.
        // The bytes come from the unsigned vector, not from the string, so none of them can be
        // taken as negative.
        size_t at = text.find(id);
        return at == std::string::npos ? -1L : long(ULONG(file[at + 4]) << 24 | ULONG(file[at + 5]) << 16 | ULONG(file[at + 6]) << 8 | file[at + 7]);
    };
    EXPECT_EQ(len("TBDA"), 1126);
    EXPECT_EQ(len("HFDA"), 497);
    EXPECT_EQ(len("LINP"), 54);
    EXPECT_EQ(len("PASH"), 34);
    EXPECT_EQ(len("PASD"), 278);
    EXPECT_EQ(text.find("MACR"), std::string::npos);   // rows of size 0 carry nothing
}

// ---- through files ----

class PrefsFiles : public ShellFixture {
protected:
    // A lock can be had on an existing file only. It is released at once, because a lock left
    // behind would keep the file from being deleted or replaced later.
    static bool exists(const char *path) {
        BPTR l = Lock(path, SHARED_LOCK);
        if (l) UnLock(l);
        return l != 0;
    }
    // Reads blocks of up to 4096 bytes until the read gives 0 or an error. A file that cannot be
    // opened gives an empty result, so comparing it with earlier contents fails if the file has
    // disappeared.
    static Bytes slurp(const char *path) {
        Bytes b;
        BPTR fh = Open(path, MODE_OLDFILE);
        if (!fh) return b;
        UBYTE buf[4096];
        LONG n;
        while ((n = Read(fh, buf, sizeof buf)) > 0) b.insert(b.end(), buf, buf + n);
        Close(fh);
        return b;
    }
};

TEST_F(PrefsFiles, MissingFile) {
    Area a;
    // Set beforehand, so that the 0 expected below shows that a failed open clears the flag.
    a.p().as_Loaded = 1;
    EXPECT_EQ(prf_OpenPrefsFile(a.a, nullptr, "RAM:nothing/Scribora.prefs", 3), -5);
    EXPECT_EQ(a.p().as_Loaded, 0);
    EXPECT_TRUE(Debug().Contains("[Scribora] prf_OpenPrefsFile: could not open RAM:nothing/Scribora.prefs"));
    EXPECT_V(a.p().as_DocPrefs.dp_AutoSave, 300);   // preset all the same
}

// The type decides, not the FORM id alone. The ten-byte row breaks off after "QV", in the middle
// of the type, and must be refused like an empty file.
TEST_F(PrefsFiles, RecognisesPreferencesFiles) {
    struct Case {
        const char *what;
        Bytes bytes;
        bool want;
    } cases[] = {
        {"FORM QVPF", Form({}), true},
        {"FORM QVRT", Form({}, "QVRT"), false},
        {"10 bytes of FORM", Bytes{'F', 'O', 'R', 'M', 0, 0, 0, 4, 'Q', 'V'}, false},
        {"empty", Bytes{}, false},
    };
    for (auto &c : cases) {
        // MODE_NEWFILE starts the file afresh, so a shorter row does not keep the tail of the one
        // before it.
        BPTR fh = Open("T:p", MODE_NEWFILE);
        ASSERT_NE(fh, 0u);
        if (!c.bytes.empty()) Write(fh, c.bytes.data(), LONG(c.bytes.size()));
        Close(fh);
        EXPECT_EQ(bool(prf_IsPrefsFile("T:p")), c.want) << c.what;
    }
    EXPECT_FALSE(prf_IsPrefsFile("T:missing"));
}

TEST_F(PrefsFiles, HeaderOnlyFileIsALoadedDefault) {
    Bytes f = Form({});
    BPTR fh = Open("T:empty.prefs", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    Write(fh, f.data(), LONG(f.size()));
    Close(fh);
    // Only the reference area is preset here. The other relies on prf_OpenPrefsFile to fill in the
    // defaults before it reads.
    Area a, preset;
    prf_PresetPrefs(preset.a);
    LONG r = prf_OpenPrefsFile(a.a, nullptr, "T:empty.prefs", 3);
    // A form without chunks may end the reading with IFFERR_EOF. Both results must count as a
    // successful load.
    EXPECT_TRUE(r == 0 || r == IFFERR_EOF) << r;
    EXPECT_EQ(a.p().as_Loaded, 1);
    // Loading sets this flag and presetting does not, so it is set by hand to keep it out of the
    // comparison.
    preset.p().as_Loaded = 1;
    EXPECT_EQ(Differences(a.p(), preset.p()), "");
    EXPECT_TRUE(Debug().Contains("[Scribora] prf_OpenPrefsFile(): prefsFile T:empty.prefs"));
    EXPECT_TRUE(Debug().Contains("[Scribora] prf_OpenPrefsFile: setting user style prefs"));
}

// A set naming another speller language queues the language command on the window that loads it.
TEST_F(PrefsFiles, ALoadedSetsSpellerLanguageQueuesItsCommand) {
    Bytes b(16, 0);
    b[8] = 'd';
    b[9] = 'e';
    const Bytes f = Form({{"SPEL", b}});
    BPTR fh = Open("T:set.prefs", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    Write(fh, f.data(), LONG(f.size()));
    Close(fh);
    struct Case {
        const char *current;
        LONG queued;   // command 130 with the stand-ins: no command of the language's own
    } cases[] = {{"none", 1}, {"de", 0}, {"en", 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current);
        Area a;
        // The eight bytes are cleared first because the copy below leaves out the terminator.
        std::memset(a.a->as_SpellLanguage, 0, 8);
        std::memcpy(a.a->as_SpellLanguage, c.current, std::strlen(c.current));
        auto ad = std::make_unique<CTAppData>();
        std::memset(ad.get(), 0, sizeof(CTAppData));
        // A zeroed list is not an empty one: its head must point to its own end marker before
        // nodes can be added or the loop below can walk it.
        InitList(&ad->DeferredCmdQueue);
        struct WinContext wc;
        std::memset(&wc, 0, sizeof wc);
        wc.wc_Data = ad.get();
        // The record of calls is emptied for each row, so the count below belongs to this load
        // alone.
        Calls().Clear();
        EXPECT_EQ(prf_OpenPrefsFile(a.a, &wc, "T:set.prefs", 3), 0);
        LONG n = 0;
        // The end marker is the node without a successor, so the loop stops there without treating
        // it as a command.
        for (struct Node *node = ad->DeferredCmdQueue.lh_Head; node->ln_Succ; node = node->ln_Succ) {
            EXPECT_EQ(reinterpret_cast<struct DeferredCmd *>(node->ln_Name)->dc_Msg.cm_Command, 130u);
            ++n;
        }
        EXPECT_EQ(n, c.queued);
        // The attention bit and the queue must agree: the bit is set exactly when a command is
        // waiting.
        EXPECT_EQ((wc.wc_Attention & ATTN_DEFERREDCMD) != 0, c.queued > 0);
        // The set asks for "de". With "none" the change is queued without asking, with "de" there
        // is nothing to change, and with "en" the question is put once and here nothing is queued.
        EXPECT_EQ(Calls().Count("sp_ask_language_change"), std::strcmp(c.current, "en") == 0 ? 1u : 0u);
        FreeNodeList(&ad->DeferredCmdQueue);
    }
}

TEST_F(PrefsFiles, SaveThenReadBack) {
    Area a;
    prf_PresetPrefs(a.a);
    a.p().as_TablePrefs.tp_Rows = 12;   // table defaults saved as default come back
    a.p().as_DispPrefs.dsp_Zoom = 30;
    ASSERT_EQ(prf_SavePrefsFile(a.a, "ENV:Scribora.prefs", 3), 0);
    EXPECT_EQ(rt_test::FileFault::Temporaries("ENV:"), "");
    EXPECT_TRUE(prf_IsPrefsFile("ENV:Scribora.prefs"));
    Area b;
    EXPECT_EQ(prf_OpenPrefsFile(b.a, nullptr, "ENV:Scribora.prefs", 3), 0);
    EXPECT_EQ(b.p().as_Loaded, 1);
    a.p().as_Loaded = 1;
    EXPECT_EQ(Differences(a.p(), b.p()), "");
}

// A user's edited button strips are in the saved file and come back on the next start.
TEST_F(PrefsFiles, EditedStripsSurviveASaveAndTheNextStart) {
    Area a;
    prf_PresetPrefs(a.a);
    ButtonStripSet &set = a.p().as_ButtonStrips;
    // The second strip is reached through the first one's successor. With a single strip that
    // would be the list's end marker, not an entry.
    ASSERT_GE(set.pl_Count, 2);
    auto *first = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(set.pl_List.mlh_Head)->ln_Name);
    auto *second = reinterpret_cast<struct ButtonStrip *>(
        reinterpret_cast<struct Node *>(set.pl_List.mlh_Head->mln_Succ)->ln_Name);
    std::strcpy(first->bs_Name, "Mine");
    // RemHead only unlinks the button, so the node is freed here and the count lowered by hand.
    FreeNode(reinterpret_cast<struct Node *>(RemHead(reinterpret_cast<struct List *>(&first->bs_Buttons.pl_List))));
    first->bs_Buttons.pl_Count--;
    struct Node *n = AllocNode(sizeof(struct StripButton));
    ASSERT_NE(n, nullptr);
    auto *b = reinterpret_cast<struct StripButton *>(n->ln_Name);
    b->sb_Icon = 7;
    b->sb_Action.ua_Kind = UA_TYPESPECS;
    b->sb_Action.ua_Flags = 1;
    // For this kind of action ua_Data holds a whole TypePrefs record, so the save must carry the
    // data along with the action's kind and flags.
    auto *tp = reinterpret_cast<struct TypePrefs *>(b->sb_Action.ua_Data);
    std::strcpy(tp->tp_Font.fn_Name, "Vera Serif.font");
    tp->tp_Size = 30;
    AddTail(reinterpret_cast<struct List *>(&second->bs_Buttons.pl_List), n);
    second->bs_Buttons.pl_Count++;
    ASSERT_EQ(prf_SavePrefsFile(a.a, "ENV:Scribora.prefs", 3), 0);

    Area next;
    EXPECT_EQ(prf_OpenPrefsFile(next.a, nullptr, "ENV:Scribora.prefs", 3), 0);
    const ButtonStripSet &got = next.p().as_ButtonStrips;
    // Compares the complete sets. The checks after it look at the edited values themselves, so
    // they do not depend on the comparison function.
    EXPECT_EQ(bst_StripsEqual(&set, &got), 1);
    auto *gotFirst = reinterpret_cast<struct ButtonStrip *>(reinterpret_cast<struct Node *>(got.pl_List.mlh_Head)->ln_Name);
    EXPECT_STREQ(gotFirst->bs_Name, "Mine");
    auto *gotSecond = reinterpret_cast<struct ButtonStrip *>(
        reinterpret_cast<struct Node *>(got.pl_List.mlh_Head->mln_Succ)->ln_Name);
    auto *last = reinterpret_cast<struct StripButton *>(
        reinterpret_cast<struct Node *>(gotSecond->bs_Buttons.pl_List.mlh_TailPred)->ln_Name);
    EXPECT_EQ(last->sb_Icon, 7);
    EXPECT_EQ(last->sb_Action.ua_Flags, 1);
    EXPECT_EQ(reinterpret_cast<struct TypePrefs *>(last->sb_Action.ua_Data)->tp_Size, 30);
    EXPECT_STREQ(reinterpret_cast<struct TypePrefs *>(last->sb_Action.ua_Data)->tp_Font.fn_Name, "Vera Serif.font");
}

TEST_F(PrefsFiles, FailedSaveKeepsTheOldFile) {
    Area a;
    prf_PresetPrefs(a.a);
    ASSERT_EQ(prf_SavePrefsFile(a.a, "ENV:Scribora.prefs", 3), 0);
    Bytes before = slurp("ENV:Scribora.prefs");
    // Makes the new contents differ from the old file, so a failed save that still got through
    // would show.
    a.p().as_DispPrefs.dsp_Zoom = 33;
    for (ULONG kind : {ULONG(RT_FAULT_WRITE), ULONG(RT_FAULT_CLOSE), ULONG(RT_FAULT_RENAME), ULONG(RT_FAULT_OPEN)}) {
        SCOPED_TRACE(kind);
        rt_SetFileFault(kind, 1);   // the file is small: its bytes go out in one write
        EXPECT_NE(prf_SavePrefsFile(a.a, "ENV:Scribora.prefs", 3), 0);
        // Faults are switched off before the file is read back, since reading has to open it too.
        rt_SetFileFault(0, 0);
        EXPECT_EQ(slurp("ENV:Scribora.prefs"), before);
        EXPECT_EQ(rt_test::FileFault::Temporaries("ENV:"), "");
    }
}

// The preferences saved over the old files a save meets keep their mode, owner and links; a failed rename, the
// old bytes.
TEST_F(PrefsFiles, ASaveKeepsTheFilesModeAndLinks) {
    Area a;
    prf_PresetPrefs(a.a);
    char host[512];
    // The directory is made with a host call, so the host's path for ENV: is needed. The table
    // takes both names for the same place: the host path and the ENV: one.
    ASSERT_TRUE(rt_HostPath("ENV:", host, sizeof host));
    rt_test::ReplaceTable t{std::string(host) + "/rt", "ENV:rt", "Scribora.prefs",
                            [&](const std::string &name, bool) { return prf_SavePrefsFile(a.a, name.c_str(), 3) == 0; },
                            false};
    ASSERT_EQ(::mkdir(t.host.c_str(), 0755), 0);
    t.Run();
}

// Two writers save the same file together many times (two windows' processes, or two programs ending at
// once): each save succeeds, and the file is always whole and one of the two.
struct Saver {
    AppShared *shared;
    int saves;
    struct Task *parent;
    std::atomic<int> *done;
    // Written by one process and read by the test after that process has raised done. The atomic
    // counter orders the two, so a plain int is enough.
    int failed = 0;
    static void run(APTR arg) {
        auto *s = static_cast<Saver *>(arg);
        for (int i = 0; i < s->saves; i++) {
            if (prf_SavePrefsFile(s->shared, "ENV:Scribora.prefs", 3) != 0) s->failed++;
            Signal(s->parent, SIGBREAKF_CTRL_F);   // each save is progress: the parent's waits stay short
        }
        // Counted before the last signal. The other way round, the parent could wake, still see
        // the old count and wait again with no signal to come.
        s->done->fetch_add(1);
        Signal(s->parent, SIGBREAKF_CTRL_F);
    }
};

TEST_F(PrefsFiles, TwoWritersAtOnceLeaveOneWholeFile) {
    Area one, two;
    prf_PresetPrefs(one.a);
    prf_PresetPrefs(two.a);
    one.p().as_DocPrefs.dp_TabInterval = 360;
    two.p().as_DocPrefs.dp_TabInterval = 1080;
    std::atomic<int> done{0};
    Saver a{one.a, 40, FindTask(nullptr), &done}, b{two.a, 40, FindTask(nullptr), &done};
    // Clears a signal left over from before, so the waits below answer to the two savers.
    SetSignal(0, SIGBREAKF_CTRL_F);
    ASSERT_NE(rt_CreateProcess("saver one", &Saver::run, &a, 0), nullptr);
    ASSERT_NE(rt_CreateProcess("saver two", &Saver::run, &b, 0), nullptr);
    while (done.load() < 2) Wait(SIGBREAKF_CTRL_F);
    EXPECT_EQ(a.failed, 0);
    EXPECT_EQ(b.failed, 0);
    Area back;
    EXPECT_EQ(prf_InitPrefs(back.a), 0);
    const LONG tab = back.p().as_DocPrefs.dp_TabInterval;
    // Which writer finishes last is open, so either value is right; anything else would not be
    // from these two saves.
    EXPECT_TRUE(tab == 360 || tab == 1080) << tab;
    EXPECT_EQ(rt_test::FileFault::Temporaries("ENV:"), "");
}

TEST_F(PrefsFiles, StartUpReadsWhatWasSaved) {
    Area a;
    prf_PresetPrefs(a.a);
    // Differs from the default of 360, so reading it back proves that the file was used. The save
    // writes both ENV: and ENVARC:, and the second start has only the ENVARC: copy to read.
    a.p().as_DocPrefs.dp_TabInterval = 720;
    EXPECT_EQ(prf_SavePrefsToFile(a.a), 0);
    EXPECT_TRUE(exists("ENVARC:Scribora.prefs"));
    Area b;
    EXPECT_EQ(prf_InitPrefs(b.a), 0);
    EXPECT_V(b.p().as_DocPrefs.dp_TabInterval, 720);
    // without ENV: the copy in ENVARC: is read
    DeleteFile("ENV:Scribora.prefs");
    Area c;
    EXPECT_EQ(prf_InitPrefs(c.a), 0);
    EXPECT_V(c.p().as_DocPrefs.dp_TabInterval, 720);
}

TEST_F(PrefsFiles, FailedDefaultsSaveIsReported) {
    Area a;
    prf_PresetPrefs(a.a);
    // The first rename belongs to the ENV: file. Its failure has to show in the result even though
    // the ENVARC: save that follows succeeds.
    rt_SetFileFault(RT_FAULT_RENAME, 1);
    EXPECT_NE(prf_SavePrefsToFile(a.a), 0);
    rt_SetFileFault(0, 0);
    EXPECT_TRUE(Debug().Contains("prf_SavePrefsToFile: could not save ENV:Scribora.prefs"));
    EXPECT_TRUE(exists("ENVARC:Scribora.prefs"));   // the second file is still written
}

} // namespace
