// ReadArgs over the macro commands' templates, fed the way the macro library feeds it: the argument
// text with its NUL turned into "\n" as RDA_Source, RDAF_NOPROMPT, 17 cleared words.
#include "dos/readargs/readargs.h"
#include "plat/boot.h"
#include "plat/dos.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Read this straight after ReadArgs, because AllocDosObject and other DOS calls can set the same
// code. ReadArgs sets it to 0 on success, so an old error does not linger.
LONG lastError() { return IoErr(); }

class ReadArgsTest : public rt_test::SysrootFixture {};

// Results as text: "-" not set, "on" a switch, numbers in decimal, /M words joined with "|".
std::vector<std::string> render(const char *tmpl, const IPTR *array) {
    // A result word does not carry its own type, so the template is parsed again with the parser
    // ReadArgs uses, and the flags of item i say how to read array[i].
    std::vector<rt::readargs::Item> items;
    EXPECT_TRUE(rt::readargs::parseTemplate(tmpl, items)) << tmpl;
    std::vector<std::string> out;
    for (size_t i = 0; i < items.size(); ++i) {
        const IPTR v = array[i];
        const auto &it = items[i];
        // Zero is tested before the type, so an omitted string, number or /M item and a switch or
        // toggle that is off all come out as "-". An empty quoted string is a pointer to "" and
        // comes out as an empty text instead.
        if (!v) {
            out.emplace_back("-");
        } else if (it.sw || it.toggle) {
            out.emplace_back("on");
        } else if (it.multi) {
            std::string s;
            // The /M result is an array of words that finish() ends with a 0. With /N its elements
            // are addresses of LONGs, otherwise they are addresses of C strings.
            for (auto *p = reinterpret_cast<const IPTR *>(v); *p; ++p) {
                if (p != reinterpret_cast<const IPTR *>(v)) s += "|";
                s += it.number ? std::to_string(*reinterpret_cast<LONG *>(*p)) : reinterpret_cast<const char *>(*p);
            }
            out.push_back(s);
        } else if (it.number) {
            // A /N result is the address of a LONG in the store and not the value itself, so a
            // given 0 can be told from an item that was not set.
            out.push_back(std::to_string(*reinterpret_cast<LONG *>(v)));
        } else {
            out.emplace_back(reinterpret_cast<const char *>(v));
        }
    }
    return out;
}

struct Row {
    const char *tmpl;
    const char *input;
    // When this is not 0, expected is not looked at and the result words must all have stayed 0.
    LONG error;                          // 0: success
    std::vector<std::string> expected;   // per item, see render()
};

// "width=4 1 TOP 3 2" shows the filling order: width sets item 3, "1" goes to the first open item,
// Page, TOP takes "3", and "2" goes to Left, the only one still open. For "a b c" with
// FROM/M/A,TO/A the /M item first collects all three words; finish() then moves "c" to the
// required TO, which leaves "a|b".
const Row kRows[] = {
    // ATTACHNEWFRAME / NEWFRAME: positions, keyword=value, keyword value, in any order
    {"Page/A,Left/A,Top/A,Width/A", "1 2.5 3 4in", 0, {"1", "2.5", "3", "4in"}},
    {"Page/A,Left/A,Top/A,Width/A", "Page=1 Left=2 Top=3 Width=4", 0, {"1", "2", "3", "4"}},
    {"Page/A,Left/A,Top/A,Width/A", "width=4 1 TOP 3 2", 0, {"1", "2", "3", "4"}},
    {"Page/A,Left/A,Top/A,Width/A", "1 2 3", ERROR_REQUIRED_ARG_MISSING, {}},
    {"Page/A,Left/A,Top/A,Width/A", "", ERROR_REQUIRED_ARG_MISSING, {}},
    {"Page/A,Left/A,Top/A,Width/A", "1 2 3 4 5", ERROR_TOO_MANY_ARGS, {}},
    {"Page/A,Left/A,Top/A,Width/A", "1 2 3 Page=4", ERROR_TOO_MANY_ARGS, {}},
    {"Page/A,Left/A,Top/A,Width/A", "1 2 3 Width", ERROR_KEY_NEEDS_ARG, {}},
    // CLOSE / QUIT
    {"FORCE/S", "", 0, {"-"}},
    {"FORCE/S", "force", 0, {"on"}},
    {"FORCE/S", "FORCE now", ERROR_TOO_MANY_ARGS, {}},
    {"FORCE/S", "\"FORCE\"", ERROR_TOO_MANY_ARGS, {}},   // a quoted word is never a keyword
    {"FORCE/S", "FORCE=yes", ERROR_TOO_MANY_ARGS, {}},
    // "Text/A/F" (STYLESHEET and others take the rest of the line this way)
    {"Text/A/F", "  Hello  big world \t ", 0, {"Hello  big world"}},
    {"Text/A/F", "Text Page=1 \"x\"", 0, {"Page=1 \"x\""}},
    {"Text/A/F", "text=Body Text", 0, {"Body Text"}},
    {"Text/A/F", "\"Chapter *\"One*\"\"", 0, {"Chapter \"One\""}},   // one quoted string is unquoted
    {"Text/A/F", "\"a\" b", 0, {"\"a\" b"}},                         // anything else stays as typed
    {"Text/A/F", "\"unclosed", 0, {"\"unclosed"}},
    {"Text/A/F", "", ERROR_REQUIRED_ARG_MISSING, {}},
    {"Text/A/F", "Text  ", ERROR_KEY_NEEDS_ARG, {}},
    // BULLET: one word, ignored
    {"NULL", "", 0, {"-"}},
    {"NULL", "anything", 0, {"anything"}},
    {"NULL", "two words", ERROR_TOO_MANY_ARGS, {}},
    // OPEN
    {"ASTEMPLATE/S,File/F", "ASTEMPLATE Work:My Letter.sb", 0, {"on", "Work:My Letter.sb"}},
    {"ASTEMPLATE/S,File/F", "Work:Old ASTEMPLATE", 0, {"-", "Work:Old ASTEMPLATE"}},
    {"ASTEMPLATE/S,File/F", "\"RAM:a b\" ", 0, {"-", "RAM:a b"}},
    {"ASTEMPLATE/S,File/F", "", 0, {"-", "-"}},
    // DISPLAYPREFS-like: keyword items only, one keyword starting with a digit
    {"Measure/K,ButtPos/K,3DRuler/K,PROMPT/S", "3druler Off prompt measure=Inches", 0, {"Inches", "-", "Off", "on"}},
    {"Measure/K,ButtPos/K,3DRuler/K,PROMPT/S", "3DRuler=On", 0, {"-", "-", "On", "-"}},
    {"Measure/K,ButtPos/K,3DRuler/K,PROMPT/S", "3DRuler", ERROR_KEY_NEEDS_ARG, {}},
    {"Measure/K,ButtPos/K,3DRuler/K,PROMPT/S", "On", ERROR_TOO_MANY_ARGS, {}},
    // REQUESTTEXT
    {"Title/A,Prompt/A,Default/F", "\"Your name\" \"Type it:\" John  Smith", 0, {"Your name", "Type it:", "John  Smith"}},
    {"Title/A,Prompt/A,Default/F", "Name", ERROR_REQUIRED_ARG_MISSING, {}},
    // SETOBJECTTITLE, ADDAUTOCORRECTWORD: quoting and the escapes
    {"ObjectId/A,Title/A/F", "3 \"say *\"hi*\"*Nnow *E**\"", 0, {"3", "say \"hi\"\nnow \x1B*"}},
    {"Word/A,Repl/A", "\"teh\" \"the\"", 0, {"teh", "the"}},
    {"Word/A,Repl/A", "\"\" x", 0, {"", "x"}},
    {"Word/A,Repl/A", "teh \"the", ERROR_UNMATCHED_QUOTES, {}},
    // aliases
    {"Title=T/K,Level/K", "t=\"Table of Contents\" Level 2", 0, {"Table of Contents", "2"}},
    {"Title=T/K,Level/K", "T= x", 0, {"x", "-"}},
    // the rest of the language: /N, /M, /T
    {"COUNT/N,FILES/M", "12 a b c", 0, {"12", "a|b|c"}},
    {"COUNT/N,FILES/M", "FILES=x count=-7 y", 0, {"-7", "x|y"}},
    {"COUNT/N,FILES/M", "twelve", ERROR_BAD_NUMBER, {}},
    {"COUNT/N,FILES/M", "12x", ERROR_BAD_NUMBER, {}},
    {"COUNT/N,FILES/M", "99999999999", ERROR_BAD_NUMBER, {}},
    {"FROM/M/A,TO/A", "a b c", 0, {"a|b", "c"}},
    {"FROM/M/A,TO/A", "TO c a b", 0, {"a|b", "c"}},
    {"FROM/M/A,TO/A", "a", ERROR_REQUIRED_ARG_MISSING, {}},
    {"SIZES/M/N", "1 -2 +3", 0, {"1|-2|3"}},
    {"SIZES/M/N", "1 x", ERROR_BAD_NUMBER, {}},
    {"QUIET/T", "QUIET", 0, {"on"}},
    {"QUIET/T", "QUIET quiet", 0, {"-"}},
    {"QUIET/T", "QUIET=maybe", ERROR_BAD_NUMBER, {}},
    {"", "", 0, {}},
    {"", "x", ERROR_TOO_MANY_ARGS, {}},
    // templates ReadArgs refuses
    {"A/X", "", ERROR_BAD_TEMPLATE, {}},
    {"A/", "", ERROR_BAD_TEMPLATE, {}},
    {"A/AK", "", ERROR_BAD_TEMPLATE, {}},
    {",B", "", ERROR_BAD_TEMPLATE, {}},
    {"A,", "", ERROR_BAD_TEMPLATE, {}},
    {"A=/K", "", ERROR_BAD_TEMPLATE, {}},
    {"A/S/N", "", ERROR_BAD_TEMPLATE, {}},
    {"A/S/T", "", ERROR_BAD_TEMPLATE, {}},
    {"A/M/F", "", ERROR_BAD_TEMPLATE, {}},
    {"A/M,B/M", "", ERROR_BAD_TEMPLATE, {}},
    {"A/F,B/F", "", ERROR_BAD_TEMPLATE, {}},
};

TEST_F(ReadArgsTest, MacroTemplateTable) {
    for (const Row &row : kRows) {
        SCOPED_TRACE(std::string(row.tmpl) + " <- [" + row.input + "]");
        const size_t len = std::strlen(row.input);
        // The copy includes the NUL, and the next statement overwrites it with "\n". "FORCE" thus
        // becomes six characters, and CS_Length counts the newline.
        std::vector<char> text(row.input, row.input + len + 1);
        text[len] = '\n';
        const std::vector<char> before = text;

        // The words must start at 0 because the parser begins with the caller's values: a toggle
        // flips what it finds here, and an item not named keeps it. "QUIET quiet" goes from 0 to
        // on and back to 0.
        IPTR words[17] = {};
        // The record comes back cleared, and ReadArgs needs that: it takes a nonzero RDA_DAList
        // for a store from an earlier call, and it starts reading at CS_CurChr.
        auto *rda = static_cast<RDArgs *>(AllocDosObject(DOS_RDARGS, nullptr));
        ASSERT_NE(rda, nullptr);
        rda->RDA_Source.CS_Buffer = text.data();
        rda->RDA_Source.CS_Length = static_cast<LONG>(len + 1);
        rda->RDA_Flags = RDAF_NOPROMPT;
        RDArgs *r = ReadArgs(row.tmpl, words, rda);
        const LONG err = lastError();
        EXPECT_EQ(text, before) << "the source was written";
        if (row.error == 0) {
            // With an RDArgs passed in, ReadArgs answers that same pointer; it allocates one only
            // when given null.
            EXPECT_EQ(r, rda);
            EXPECT_EQ(err, 0);
            if (r) {
                // The comparison has to come before FreeArgs, since the strings, numbers and
                // arrays behind the words live in the store that FreeArgs deletes.
                EXPECT_EQ(render(row.tmpl, words), row.expected);
            }
        } else {
            EXPECT_EQ(r, nullptr);
            EXPECT_EQ(err, row.error);
            // "1 2 3 4 5" stages four values before the fifth word fails. They are in the parser's
            // own results, and commit() is not reached.
            for (IPTR w : words) EXPECT_EQ(w, 0u) << "a failure wrote a result";
        }
        // After a failure RDA_DAList is still 0 and this does nothing. After a success it deletes
        // the store but leaves the record, which ReadArgs did not allocate, for FreeDosObject.
        FreeArgs(rda);
        FreeDosObject(DOS_RDARGS, rda);
    }
}

// An RDArgs reading a caller's buffer, with the macro library's flags.
struct Source {
    // The length is passed in because the bytes may contain a NUL or stop short of the literal's
    // end. CS_Buffer points into text, so text must not be resized while rda is in use.
    explicit Source(const char *bytes, size_t length) : text(bytes, bytes + length) {
        rda = static_cast<RDArgs *>(AllocDosObject(DOS_RDARGS, nullptr));
        rda->RDA_Source.CS_Buffer = text.data();
        rda->RDA_Source.CS_Length = static_cast<LONG>(length);
        rda->RDA_Flags = RDAF_NOPROMPT;
    }
    ~Source() {
        FreeArgs(rda);
        FreeDosObject(DOS_RDARGS, rda);
    }
    std::vector<char> text;
    RDArgs *rda;
};

TEST_F(ReadArgsTest, TheSourceEndsAtItsLengthNewlineOrNul) {
    IPTR w[2] = {};
    {
        Source s("one\ntwo", 7);   // a line per call; CS_CurChr moves past the newline
        ASSERT_NE(ReadArgs("NULL", w, s.rda), nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "one");
        // Three letters and the newline were consumed, so the next call starts at index 4, the "t"
        // of "two".
        EXPECT_EQ(s.rda->RDA_Source.CS_CurChr, 4);
        // Frees the store holding "one" but leaves the record and CS_CurChr alone, so the next
        // call goes on with the second line. That line has no newline and ends at the length, 7.
        FreeArgs(s.rda);
        ASSERT_NE(ReadArgs("NULL", w, s.rda), nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "two");
    }
    {
        // Just three bytes are copied into the buffer, so reading on to "def" would leave the
        // vector.
        Source s("abc def", 3);
        ASSERT_NE(ReadArgs("NULL", w, s.rda), nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "abc");
    }
    {
        // The NUL at index 6 ends the line. If the reading went on to 16, the second "junk" would
        // be a word with no open item and the call would fail with ERROR_TOO_MANY_ARGS.
        Source s("Page=1\0junk junk", 16);
        ASSERT_NE(ReadArgs("Page/A", w, s.rda), nullptr);
        EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "1");
    }
    {
        Source s("x \"open\nquote\"\n", 15);   // a quote does not run past the end of the line
        EXPECT_EQ(ReadArgs("A,B", w, s.rda), nullptr);
        EXPECT_EQ(lastError(), ERROR_UNMATCHED_QUOTES);
    }
}

TEST_F(ReadArgsTest, UnsetWordsKeepTheirDefaultsAndAFailureWritesNothing) {
    // Values other than 0 make it visible whether a word was written or kept.
    IPTR w[3] = {111, 222, 0};
    Source ok("5\n", 2);
    ASSERT_NE(ReadArgs("Page/A,Left,VERBOSE/T", w, ok.rda), nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "5");
    // Left was not given, so commit() writes back the 222 that the parser copied from the array at
    // the start.
    EXPECT_EQ(w[1], 222u);
    EXPECT_EQ(w[2], 0u);

    // The preset is 1 and not DOSTRUE: the toggle treats any nonzero word as on and turns it to 0.
    IPTR v[3] = {111, 222, 1};
    Source toggle("VERBOSE\n", 8);   // /T turns the preset value over
    ASSERT_NE(ReadArgs("Page,Left,VERBOSE/T", v, toggle.rda), nullptr);
    EXPECT_EQ(v[2], 0u);

    IPTR f[2] = {111, 222};
    // Left=1 is accepted and staged first; the missing Page is noticed only in finish(), so this
    // checks that the staged value does not reach f[1].
    Source bad("Left=1\n", 7);
    EXPECT_EQ(ReadArgs("Page/A,Left", f, bad.rda), nullptr);
    EXPECT_EQ(f[0], 111u);
    EXPECT_EQ(f[1], 222u);
    FreeArgs(bad.rda);   // the macro library frees after a failure too
    FreeArgs(bad.rda);
    FreeArgs(nullptr);
}

TEST_F(ReadArgsTest, ReusingTheArgsKeepsEarlierStringsUntilFreeArgs) {
    IPTR first[1] = {}, second[1] = {};
    Source s("alpha\nbeta\n", 11);
    ASSERT_NE(ReadArgs("Word", first, s.rda), nullptr);
    // RDA_DAList still points at the first store, so ReadArgs hangs that one behind the new store
    // as its previous. This keeps "alpha" valid while "beta" is read.
    ASSERT_NE(ReadArgs("Word", second, s.rda), nullptr);   // no FreeArgs in between
    EXPECT_STREQ(reinterpret_cast<char *>(first[0]), "alpha");
    EXPECT_STREQ(reinterpret_cast<char *>(second[0]), "beta");
    // ~Source frees both; the leak checker would report anything left.
}

TEST_F(ReadArgsTest, NullTemplateOrArrayIsRefused) {
    IPTR w[1] = {};
    Source s("x\n", 2);
    EXPECT_EQ(ReadArgs(nullptr, w, s.rda), nullptr);
    EXPECT_EQ(lastError(), ERROR_BAD_TEMPLATE);
    // A null array is refused because "A" has an item to store. Both checks run before the source
    // is read, so neither call uses up the line.
    EXPECT_EQ(ReadArgs("A", nullptr, s.rda), nullptr);
    EXPECT_EQ(lastError(), ERROR_BAD_TEMPLATE);
}

// Without RDA_Source the line comes from Input(); here a file stands in for the console.
class ReadArgsConsole : public rt_test::SysrootFixture {
protected:
    // ASSERT_ macros return from this function only, so a test goes on after a failure in here.
    // The file is closed after writing and opened again so that reading starts at its first byte.
    void Feed(const std::string &text) {
        BPTR w = Open("RAM:in", MODE_NEWFILE);
        ASSERT_NE(w, 0u);
        ASSERT_EQ(Write(w, text.data(), static_cast<LONG>(text.size())), static_cast<LONG>(text.size()));
        Close(w);
        in_ = Open("RAM:in", MODE_OLDFILE);
        out_ = Open("RAM:out", MODE_NEWFILE);
        ASSERT_NE(in_, 0u);
        ASSERT_NE(out_, 0u);
        oldIn_ = SelectInput(in_);
        oldOut_ = SelectOutput(out_);
    }
    // What was written to Output(); ends the output (a new file is exclusive while open).
    std::string Shown() {
        // The old output is selected again before the close, so that Output() does not name a
        // closed handle.
        SelectOutput(oldOut_);
        Close(out_);
        // Tells TearDown that the output is already closed; otherwise it would close the handle a
        // second time.
        out_ = 0;
        BPTR r = Open("RAM:out", MODE_OLDFILE);
        char buf[256] = {};
        // At most 255 bytes are read, so longer output would be cut. A failed read gives an empty
        // string.
        const LONG n = Read(r, buf, sizeof buf - 1);
        Close(r);
        return std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
    }
    // Runs after a failed ASSERT as well, so handles are put back here and not at the end of each
    // test. This comes before the base fixture's own TearDown.
    void TearDown() override {
        if (in_) {
            SelectInput(oldIn_);
            Close(in_);
        }
        if (out_) {
            SelectOutput(oldOut_);
            Close(out_);
        }
        SysrootFixture::TearDown();
    }
    BPTR in_ = 0, out_ = 0, oldIn_ = 0, oldOut_ = 0;
};

TEST_F(ReadArgsConsole, ReadsOneLineAndOwnsTheArgsItMade) {
    Feed("Page=2 FORCE\nsecond line\n");
    IPTR w[2] = {};
    // With null args the line comes from Input() and ReadArgs allocates the record itself, marking
    // the store as its owner.
    RDArgs *r = ReadArgs("Page/A,FORCE/S", w, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "2");
    EXPECT_NE(w[1], 0u);
    FreeArgs(r);   // frees the RDArgs too; the leak checker would tell
    EXPECT_EQ(FGetC(in_), 's');   // only the first line was read
}

TEST_F(ReadArgsConsole, AQuestionMarkShowsTheTemplateUnlessPromptsAreOff) {
    // The first line asks for the template, and the second is the answer read after the prompt.
    Feed("?\nNew Name\n");
    IPTR w[1] = {};
    RDArgs *r = ReadArgs("Title/A/F", w, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(w[0]), "New Name");
    // The prompt is the template as passed in, followed by ": ".
    EXPECT_EQ(Shown(), "Title/A/F: ");
    FreeArgs(r);

    IPTR v[1] = {};
    auto *rda = static_cast<RDArgs *>(AllocDosObject(DOS_RDARGS, nullptr));
    char text[] = "?\n";
    rda->RDA_Source.CS_Buffer = text;
    rda->RDA_Source.CS_Length = 2;
    // With this flag "?" is an ordinary word. Without it ReadArgs would prompt and read Input(),
    // where both lines are used up, and Word would stay unset.
    rda->RDA_Flags = RDAF_NOPROMPT;
    ASSERT_NE(ReadArgs("Word", v, rda), nullptr);
    EXPECT_STREQ(reinterpret_cast<char *>(v[0]), "?");
    FreeArgs(rda);
    FreeDosObject(DOS_RDARGS, rda);
}

TEST_F(ReadArgsConsole, AnOverlongLineFails) {
    // 5000 is above the limit of 4096 characters. consoleLine() drops the excess but reads on to
    // the newline before it fails, so the next read starts on a fresh line.
    Feed(std::string(5000, 'x') + "\nnext\n");
    IPTR w[1] = {};
    EXPECT_EQ(ReadArgs("Word", w, nullptr), nullptr);
    EXPECT_EQ(IoErr(), ERROR_LINE_TOO_LONG);
    EXPECT_EQ(FGetC(in_), 'n');   // the long line was used up, nothing more
}

TEST_F(ReadArgsTest, FindArgMatchesEveryAliasIgnoringCase) {
    const char *tmpl = "Page/A,Left=L/A,Top,3DRuler/K,FORCE/S";
    EXPECT_EQ(FindArg(tmpl, "page"), 0);
    // Aliases share their item's index, because the count goes up at a comma and not at "=".
    EXPECT_EQ(FindArg(tmpl, "l"), 1);
    EXPECT_EQ(FindArg(tmpl, "LEFT"), 1);
    EXPECT_EQ(FindArg(tmpl, "Top"), 2);
    EXPECT_EQ(FindArg(tmpl, "3druler"), 3);
    EXPECT_EQ(FindArg(tmpl, "force"), 4);
    EXPECT_EQ(FindArg(tmpl, "A"), -1);   // a modifier is no name
    // Names must match in full; a shortened keyword is not accepted.
    EXPECT_EQ(FindArg(tmpl, "Pag"), -1);
    EXPECT_EQ(FindArg(nullptr, "x"), -1);
}

TEST_F(ReadArgsTest, StrToLong) {
    struct Case {
        const char *text;
        // used counts leading blanks and the sign too: "  -7 rest" gives 2 + 1 + 1 = 4. ReadArgs
        // compares this count with the word's length, which is how "12x" (2 of 3) is refused.
        LONG used, value;
    } cases[] = {
        {"42", 2, 42},      {"  -7 rest", 4, -7}, {"+3x", 2, 3}, {"2147483647", 10, 2147483647},
        {"-2147483648", 11, INT32_MIN}, {"2147483648", -1, 99}, {"abc", -1, 99}, {"", -1, 99}, {"-", -1, 99},
    };
    for (const auto &c : cases) {
        // 99 is a marker: the refused texts expect it back, which shows that the value was left
        // alone. 2147483648 is refused although the same digits after "-" fit, as INT32_MIN.
        LONG v = 99;
        EXPECT_EQ(StrToLong(c.text, &v), c.used) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST_F(ReadArgsTest, DosObjects) {
    auto *fib = static_cast<FileInfoBlock *>(AllocDosObject(DOS_FIB, nullptr));
    ASSERT_NE(fib, nullptr);
    // A size of 0 shows that the record was handed out cleared.
    EXPECT_EQ(fib->fib_Size, 0);
    FreeDosObject(DOS_FIB, fib);
    // An unknown type allocates nothing and answers null.
    EXPECT_EQ(AllocDosObject(9999, nullptr), nullptr);
    FreeDosObject(DOS_RDARGS, nullptr);
}

} // namespace
