// Plain text: bytes into paragraphs under the ASCII settings, the body's lines out as text through the one
// write path, and the round trip between them.
#include "../../text/tests/text_fixture.h"

#include "fileio/docopen.h"
#include "fileio/plaintext.h"
#include "fileio/safewrite.h"
#include "app/startup.h"
#include "app/window.h"

#include "testkit/filefault.h"
#include "plat/dos.h"
#include "plat/reqscript.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace {

// The nth pool allocation from now fails, the others succeed.
struct OneFailure {
    // How many allocations still succeed before the failing one; -1 lets all through. With 2, the
    // first two calls pass, the third finds 0 and returns null, and the same decrement leaves -1,
    // so later calls pass again.
    static inline LONG left = -1;
    // The library function that was replaced. It is static because Alloc is entered through the
    // library's table and has no object to look in, so only one OneFailure may exist at a time.
    static inline APTR original = nullptr;
    static APTR Alloc(struct MemPool *pool, IPTR size, IPTR count, struct QvShellBase *base) {
        if (left >= 0 && left-- == 0) return nullptr;
        return reinterpret_cast<APTR (*)(struct MemPool *, IPTR, IPTR, struct QvShellBase *)>(original)(pool, size,
                                                                                                     count, base);
    }
    explicit OneFailure(LONG after) {
        left = after;
        // SetFunction returns the entry it replaces, which Alloc needs in order to pass calls on
        // and the destructor in order to put it back. Both must name the same slot.
        original = SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), RT_LIBFUNC(Alloc));
    }
    ~OneFailure() {
        SetFunction(&QvShellBase->qb_Library, RT_LIB_SLOT_OFFSET(166), original);
        left = -1;
    }
};

class PlainText : public txt_test::TextFixture {
protected:
    void SetUp() override {
        TextFixture::SetUp();
        te_ = MakeTE();
        ASSERT_NE(te_, nullptr);
        MakeCurrent(te_);
        // The usual settings of these cases: a line feed ends a paragraph on the way in, and each
        // line gets one on the way out. Tests that change them set them again.
        Settings(1, 0, 1, 0);
        std::strcpy(ad_->DocPath, "T:out.txt");
    }
    // The first two settings steer the import, a line feed or a blank line ending a paragraph. The
    // last two steer the export, a line feed after every line and an additional one after each
    // paragraph.
    void Settings(WORD a, WORD b, WORD c, WORD d) { ad_->ad_Prefs.dp_AsciiPrefs = {a, b, c, d}; }
    // Taken by value because the converter wants a writable buffer; the copy lasts only for the
    // call. Without append the old text is replaced.
    BOOL Convert(std::string bytes, WORD append = 0) {
        return asc_TextToParas(ad_, te_, reinterpret_cast<UBYTE *>(bytes.data()), LONG(bytes.size()), append);
    }
    // each paragraph as its text, and its runs as mode:length
    std::vector<std::string> Dump() {
        std::vector<std::string> v;
        for (struct TextPara *p : Paras(te_)) {
            std::string s(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p)));
            s += " |";
            for (LONG i = 0; i < TA_COUNT(p); ++i)
                s += " " + std::to_string(TA_ARRAY(p)[i].Mode) + ":" + std::to_string(TA_ARRAY(p)[i].Len);
            v.push_back(s);
        }
        return v;
    }
    static void WriteFile(const char *path, const std::string &bytes) {
        BPTR fh = Open(path, MODE_NEWFILE);
        ASSERT_NE(fh, BPTR(0));
        if (!bytes.empty()) {
            ASSERT_EQ(Write(fh, bytes.data(), LONG(bytes.size())), LONG(bytes.size()));
        }
        Close(fh);
    }
    static std::string ReadFile(const char *path) {
        BPTR fh = Open(path, MODE_OLDFILE);
        // A marker text keeps a missing file apart from an empty one.
        if (!fh) return "(none)";
        std::string s;
        char buf[256];
        for (LONG n; (n = Read(fh, buf, sizeof buf)) > 0;) s.append(buf, size_t(n));
        Close(fh);
        return s;
    }
    LONG Export() {
        // The export writes lines as the layout broke them, so the layout has to be current first.
        // The largest 64-bit number as free room keeps the space check out of the way.
        EXPECT_TRUE(tei_Relayout(te_));
        return asc_ExportFile(&wc_, ad_, ~UQUAD(0));
    }
    struct te *te_ = nullptr;
};

TEST_F(PlainText, BytesBecomeParagraphsUnderTheSettings) {
    // A carriage return ends a paragraph even with both settings off, so CR LF ends two when line
    // feeds count as well. The end of the text adds no further paragraph: "\r\r" gives two, not
    // three. The input with a null byte needs its length of 5, or the string would stop there.
    const struct {
        const char *what;
        WORD s0, s1;
        std::string in;
        std::vector<std::string> out;
    } cases[] = {
        {"a line feed ends a paragraph, the last adds none", 1, 0, "one\ntwo\n", {"one | 0:3", "two | 0:3"}},
        {"CR LF: an empty paragraph between", 1, 0, "a\r\nb", {"a | 0:1", " | 0:0", "b | 0:1"}},
        {"a blank line ends a paragraph", 0, 1, "a\nb\n\nc", {"a b | 0:3", "c | 0:1"}},
        {"line feeds as blanks", 0, 0, "a\nb", {"a b | 0:3"}},
        {"a tab is a run of its own and stays", 1, 0, "x\ty\t", {"x\ty\t | 0:1 1:1 0:1 1:1"}},
        {"control bytes become blanks", 1, 0, std::string("a\x07" "b\x00" "c", 5), {"a b c | 0:5"}},
        {"an empty text: one empty paragraph", 1, 0, "", {" | 0:0"}},
        {"a lone line feed still leaves a paragraph", 0, 1, "\n", {" | 0:0"}},
        {"a last line feed after text", 0, 1, "ab\n", {"ab | 0:2"}},
        {"carriage returns only", 0, 0, "\r\r", {" | 0:0", " | 0:0"}},
    };
    for (const auto &c : cases) {
        Settings(c.s0, c.s1, 1, 0);
        EXPECT_TRUE(Convert(c.in)) << c.what;
        EXPECT_EQ(Dump(), c.out) << c.what;
        // The conversion builds new paragraphs, so the caret must point into them, at the first
        // one.
        EXPECT_EQ(te_->te_CaretFrom.Para, Paras(te_)[0]) << c.what;
        ASSERT_TRUE(tei_Relayout(te_));
        EXPECT_EQ(Check(), 0) << c.what;
    }
    // appending keeps what is there
    Settings(1, 0, 1, 0);
    ASSERT_TRUE(Convert("one"));
    // Appended text starts a paragraph of its own instead of running on from "one".
    ASSERT_TRUE(Convert("two\nthree", 1));
    EXPECT_EQ(Dump(), (std::vector<std::string>{"one | 0:3", "two | 0:3", "three | 0:5"}));
}

TEST_F(PlainText, TheRunsTakeTheDocumentsCharacterFormatAndParagraphsTheTextsDefaults) {
    // A reference into the document's preferences, so the later change of size acts on the next
    // conversion.
    struct TypePrefs &tp = ad_->ad_Prefs.dp_TypePrefs;
    std::strcpy(tp.tp_Font.fn_Name, "Square.font");
    tp.tp_Size = 18;
    tp.tp_Style = TAS_BOLD;
    te_->te_DefLeft = 144;
    ASSERT_TRUE(Convert("x"));
    struct TextPara *p = Paras(te_)[0];
    EXPECT_EQ(TA_ARRAY(p)[0].FSize, 18);
    EXPECT_EQ(TA_ARRAY(p)[0].Style, TAS_BOLD);
    EXPECT_EQ(TA_ARRAY(p)[0].FontID, 0);   // the table's id of that font
    EXPECT_EQ(p->tpLeft, 144);
    EXPECT_EQ(p->tpStyleId, 0);
    tp.tp_Size = 0;   // never filled in: the program's default
    ASSERT_TRUE(Convert("x"));
    EXPECT_EQ(TA_ARRAY(Paras(te_)[0])[0].FSize, 12);
}

TEST_F(PlainText, OutOfMemoryLeavesOneEmptyParagraphAndSaysSo) {
    struct rt_ReqAnswer ok = {};
    ok.ra_Kind = RQK_ANY;
    // The answer is queued before the failure, since the error requester opens inside the
    // conversion. That none is pending afterwards shows the requester did appear.
    rt_ReqScriptPush(&ok);
    {
        // The third allocation fails, and the braces put the real allocator back before the result
        // is examined. The text must not be left half converted.
        OneFailure fail(2);
        EXPECT_FALSE(Convert("one\ntwo\nthree\n"));
    }
    EXPECT_EQ(rt_ReqScriptPending(), 0u);   // "Not enough memory!"
    EXPECT_EQ(Dump(), (std::vector<std::string>{" | 0:0"}));
}

TEST_F(PlainText, TheImportReadsTheWholeFileIntoTheBody) {
    WriteFile("T:in.txt", "first\nsecond\n");
    std::strcpy(ad_->DocPath, "T:in.txt");
    // The import relies on the size measured when the document was opened, so the test has to fill
    // it in.
    ad_->ad_FileSize = ctf_FileSize(reinterpret_cast<CONST_STRPTR>("T:in.txt"));
    // Text already in the body, which the import must replace.
    AddText(te_, "old");
    EXPECT_TRUE(asc_ImportFile(&wc_));
    EXPECT_EQ(Dump(), (std::vector<std::string>{"first | 0:5", "second | 0:6"}));
    // the file grew or shrank after the open measured it: nothing of it comes in
    for (const char *changed : {"first\nsecond\nthird\n", "first\n"}) {
        SCOPED_TRACE(changed);
        WriteFile("T:in.txt", changed);
        EXPECT_FALSE(asc_ImportFile(&wc_));
        EXPECT_EQ(Dump(), (std::vector<std::string>{"first | 0:5", "second | 0:6"}));
    }
    std::strcpy(ad_->DocPath, "T:missing.txt");
    EXPECT_FALSE(asc_ImportFile(&wc_));
    EXPECT_EQ(Dump().size(), 2u);   // nothing changed
}

TEST_F(PlainText, TheExportWritesTheLinesUnderTheSettings) {
    // Breaks into lines of 46 and 14 characters, which shows whether the export follows the
    // layout's lines.
    const std::string longText(60, 'w');   // 46 characters fit a line of the test font
    AddText(te_, "one");
    AddPara(te_, {{"a", 20, TAM_TEXT}, {"\t", 20, TAM_TAB}, {"*", 20, TAM_NUMBER}, {"b", 20, TAM_TEXT}});
    // The number run holds only a placeholder character; the export writes the run's Offset in its
    // place, so "12" appears and not "*".
    TA_ARRAY(Paras(te_)[1])[2].Offset = 12;
    AddText(te_, "");
    AddText(te_, longText);
    // With the line setting off, the long paragraph comes out in one piece. The paragraph setting
    // gives two line feeds after each paragraph with either line setting, so the empty third one
    // adds two more to the two after "12b". With both off, the paragraphs run together.
    const struct {
        WORD s2, s3;
        std::string out;
    } cases[] = {
        {1, 0, "one\na\t12b\n\n" + longText.substr(0, 46) + "\n" + longText.substr(46) + "\n"},
        {1, 1, "one\n\na\t12b\n\n\n\n" + longText.substr(0, 46) + "\n" + longText.substr(46) + "\n\n"},
        {0, 1, "one\n\na\t12b\n\n\n\n" + longText + "\n\n"},
        {0, 0, "onea\t12b" + longText},
    };
    for (const auto &c : cases) {
        Settings(1, 0, c.s2, c.s3);
        EXPECT_EQ(Export(), ASC_OK);
        EXPECT_EQ(ReadFile("T:out.txt"), c.out) << c.s2 << c.s3;
    }
    // a line broken by hyphenation ends in a hyphen
    Settings(1, 0, 1, 0);
    ASSERT_TRUE(tei_Relayout(te_));
    Lines(te_)[3]->tlHyChrs = 1;
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, ~UQUAD(0)), ASC_OK);
    EXPECT_EQ(ReadFile("T:out.txt"), "one\na\t12b\n\n" + longText.substr(0, 46) + "-\n" + longText.substr(46) + "\n");
    // not enough room: nothing written; room counted in 64 bits
    WriteFile("T:out.txt", "kept");
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, 10), ASC_DISKFULL);
    EXPECT_EQ(ReadFile("T:out.txt"), "kept");
    // The low 32 bits of this number are all zero, so a count cut to 32 bits would see no room at
    // all.
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, UQUAD(1) << 33), ASC_OK);
}

// A file that is valid UTF-8 with a multi-byte sequence is read as UTF-8 and written back as UTF-8; any other
// file keeps its bytes as ISO-8859-1, in and out.
TEST_F(PlainText, UTF8FilesComeInAndGoOutAsUTF8) {
    // A single malformed sequence makes the whole file count as ISO-8859-1, so even the valid
    // \xc3\xa9 beside it stays two characters. Plain ASCII does not set the flag either. A
    // byte-order mark is dropped on reading and not written back. Some literals are split because
    // a hex escape would swallow a following digit or letter such as "5" or "b".
    const struct {
        const char *what;
        std::string file;
        std::string para;      // the paragraph's bytes
        UBYTE utf8;
        // The number of characters that ISO-8859-1 lacks. The euro becomes "?" and counts as one,
        // and the export writes the "?" since the original is gone.
        LONG unshown;
        std::string exported;
    } cases[] = {
        {"ASCII", "cafe 5\n", "cafe 5", 0, 0, "cafe 5\n"},
        {"ISO-8859-1", "caf\xe9 5\n", "caf\xe9 5", 0, 0, "caf\xe9 5\n"},
        {"UTF-8 with \xe9 and the euro", "caf\xc3\xa9 \xe2\x82\xac" "5\n", "caf\xe9 ?5", 1, 1, "caf\xc3\xa9 ?5\n"},
        {"UTF-8 with a byte-order mark", "\xef\xbb\xbf\xc3\x9c" "ber\n", "\xdc" "ber", 1, 0, "\xc3\x9c" "ber\n"},
        {"a truncated sequence", "caf\xc3\xa9 \xe2\x82\n", "caf\xc3\xa9 \xe2\x82", 0, 0, "caf\xc3\xa9 \xe2\x82\n"},
        {"an overlong sequence", "\xc0\xaf caf\xc3\xa9\n", "\xc0\xaf caf\xc3\xa9", 0, 0, "\xc0\xaf caf\xc3\xa9\n"},
        {"a surrogate", "\xed\xa0\x80 caf\xc3\xa9\n", "\xed\xa0\x80 caf\xc3\xa9", 0, 0,
         "\xed\xa0\x80 caf\xc3\xa9\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile("T:in.txt", c.file);
        std::strcpy(ad_->DocPath, "T:in.txt");
        ad_->ad_FileSize = ctf_FileSize(reinterpret_cast<CONST_STRPTR>("T:in.txt"));
        ASSERT_TRUE(asc_ImportFile(&wc_));
        ASSERT_EQ(Paras(te_).size(), 1u);
        struct TextPara *p = Paras(te_)[0];
        EXPECT_EQ(std::string(reinterpret_cast<const char *>(TP_TEXT(p)), size_t(TP_CHARS(p))), c.para);
        EXPECT_EQ(ad_->ad_TextUTF8, c.utf8);
        EXPECT_EQ(ad_->ad_TextUnshown, c.unshown);
        // DocPath names the source for the import and the target for the export, so it is switched
        // in between.
        std::strcpy(ad_->DocPath, "T:out.txt");
        ASSERT_EQ(Export(), ASC_OK);
        EXPECT_EQ(ReadFile("T:out.txt"), c.exported);
    }
    // the room asked for is the UTF-8 text's
    WriteFile("T:in.txt", "\xc3\xa9\xc3\xa9\n");
    std::strcpy(ad_->DocPath, "T:in.txt");
    // Two characters of two bytes each and a line feed. In memory this is 3 bytes, so a check on
    // that length would wrongly accept the room of 4 tried below.
    ad_->ad_FileSize = 5;
    ASSERT_TRUE(asc_ImportFile(&wc_));
    std::strcpy(ad_->DocPath, "T:out.txt");
    ASSERT_TRUE(tei_Relayout(te_));
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, 4), ASC_DISKFULL);
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, 5), ASC_OK);
}

TEST_F(PlainText, ExportedTextReadsBackAsTheSameParagraphs) {
    // Each text fits one line of 46 characters. A longer one would be exported as two lines and
    // read back as two paragraphs.
    for (const char *t : {"alpha", "", "beta\tgamma", "delta"}) AddText(te_, t);
    const std::vector<std::string> before = Dump();
    ASSERT_EQ(Export(), ASC_OK);
    std::strcpy(ad_->DocPath, "T:out.txt");
    ad_->ad_FileSize = ctf_FileSize(reinterpret_cast<CONST_STRPTR>("T:out.txt"));
    ASSERT_TRUE(asc_ImportFile(&wc_));
    EXPECT_EQ(Dump(), (std::vector<std::string>{"alpha | 0:5", " | 0:0", "beta\tgamma | 0:4 1:1 0:5", "delta | 0:5"}));
    EXPECT_EQ(before.size(), Dump().size());
}

// Every fault of the write path keeps the old file (and an older backup) byte for byte and leaves no
// temporary; with a backup asked for, a fault at the last replace leaves the backup equal to the old file.
TEST_F(PlainText, AFailedExportKeepsTheOldFile) {
    // Local to this test, so the window context's pointer to it is cleared before the test ends.
    struct ShellApp app = {};
    app.sa_Flags = SDF_MAKEBACKUP;
    wc_.wc_App = &app;
    AddText(te_, "new text");
    // The document's temporary is opened, written and closed before the backup's, so nth 1 is the
    // document and 2 the backup. For the renames the backup comes first: when the second one
    // fails, the backup already holds "old".
    const struct {
        const char *what;
        ULONG kind, nth;
        LONG status;
        const char *bak;   // what the backup holds afterwards
    } cases[] = {
        {"the document temporary is not made", RT_FAULT_OPEN, 1, ASC_NOTMADE, "older"},
        {"the backup temporary is not made", RT_FAULT_OPEN, 2, ASC_WRITEERR, "older"},
        {"the document write", RT_FAULT_WRITE, 1, ASC_WRITEERR, "older"},
        {"the backup write", RT_FAULT_WRITE, 2, ASC_WRITEERR, "older"},
        {"the document close", RT_FAULT_CLOSE, 1, ASC_WRITEERR, "older"},
        {"the backup close", RT_FAULT_CLOSE, 2, ASC_WRITEERR, "older"},
        {"the backup replace", RT_FAULT_RENAME, 1, ASC_WRITEERR, "older"},
        {"the target replace", RT_FAULT_RENAME, 2, ASC_WRITEERR, "old"},
        {"no fault", 0, 0, ASC_OK, "old"},
    };
    for (const auto &c : cases) {
        // Both files are rewritten before the fault is set, because these helpers open and write
        // files too and would use up the count.
        WriteFile("T:out.txt", "old");
        WriteFile("T:out.txt.bak", "older");
        ASSERT_TRUE(tei_Relayout(te_));
        if (c.kind) rt_SetFileFault(c.kind, c.nth);
        EXPECT_EQ(asc_ExportFile(&wc_, ad_, ~UQUAD(0)), c.status) << c.what;
        // Cleared before the checks, so that a fault that was not reached cannot hit the reads
        // below.
        rt_SetFileFault(0, 0);
        EXPECT_EQ(ReadFile("T:out.txt"), c.status ? "old" : "new text\n") << c.what;
        EXPECT_EQ(ReadFile("T:out.txt.bak"), c.bak) << c.what;
        EXPECT_EQ(rt_test::FileFault::Temporaries("T:"), "") << c.what;
    }
    // without -B no backup is made
    wc_.wc_App = nullptr;
    // Removes the backup left by the last case, so one found afterwards could only come from this
    // export.
    DeleteFile("T:out.txt.bak");
    EXPECT_EQ(asc_ExportFile(&wc_, ad_, ~UQUAD(0)), ASC_OK);
    EXPECT_EQ(ReadFile("T:out.txt.bak"), "(none)");
}

TEST_F(PlainText, TwoWritersNeverShareATemporary) {
    struct SafeWrite a, b;
    ASSERT_EQ(swr_Begin(&a, reinterpret_cast<CONST_STRPTR>("T:x"), 0), SWR_OK);
    // The second writer begins while the first is still open on the same target.
    ASSERT_EQ(swr_Begin(&b, reinterpret_cast<CONST_STRPTR>("T:x"), 0), SWR_OK);
    EXPECT_STRNE(a.sw_Temp, b.sw_Temp);
    // A prefix test: the temporary lies beside its target, which lets the final step be a rename
    // within one volume.
    EXPECT_EQ(std::string(a.sw_Temp).rfind("T:,x.", 0), 0u);
    // An empty path is refused with the same status as a temporary that cannot be made.
    EXPECT_EQ(swr_Begin(&a, reinterpret_cast<CONST_STRPTR>(""), 0), SWR_NOTMADE);
}

} // namespace
