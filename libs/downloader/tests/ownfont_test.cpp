// Own outline fonts through DownloadFont: the Type 1 program byte for byte, decrypted and compared; name
// modes and escaping; and crafted files, which must never read outside the image (ASan) and lose only the
// glyphs that do not fit.
#include <string>
#include <vector>

#include "helpers.h"

namespace dl_test {
namespace {

// The tests build a Font or damage its image, convert it, and mostly read the result back through
// SplitType1.
class OwnFont : public Downloader {
protected:
    // Converts the font; the result of DownloadFont is always 1 for this kind, so the bytes tell.
    std::string Convert(const Font &font) { return ConvertImage(font.image()); }
    std::string ConvertImage(const Bytes &image) {
        std::string out;
        EXPECT_EQ(Download(Put("font.ofnt", image), &out), 1);
        return out;
    }
    // An "A" and a hand-made "a" whose box reaches below the baseline. The outline itself stays at
    // y 0 and above, so a -10 in the result can come just from the box fields of the record.
    static Font AFont() {
        Font f;
        Glyph a{301};
        a.width = 556;
        a.xmin = 50, a.ymin = -10, a.xmax = 500, a.ymax = 450;
        a.path.move(50, 0).line(500, 0).line(500, 450).end();
        f.glyphs = {LetterA(), a};
        return f;
    }
    static std::vector<std::string> Names(const Type1Parts &t) {
        std::vector<std::string> names;
        for (const auto &cs : t.charStrings) names.push_back(cs.first);
        return names;
    }
};

// The font box joins the glyph boxes 100 0 900 700 and 50 -10 500 450 with a starting box of
// zeros, which is why its left edge is 0 and not 50. The Encoding entries are in rising order of
// position and leave out .notdef.
const char *const kHeaderAa =
    "%!FontType1-1.0: Serif 001.001\n11 dict begin\n/FontInfo 8 dict dup begin\n /version (001.001) readonly def\n"
    " /FullName (Serif) def\n /FamilyName (Serif) def\n /Weight (Regular) def\n /ItalicAngle 0 def\n"
    " /isFixedPitch false def\n /UnderlinePosition -100 def\n /UnderlineThickness 50 def\nend readonly def\n"
    "/FontName /Serif def\n/PaintType 0 def\n/FontType 1 def\n/FontMatrix [ 0.001 0 0 0.001 0 0 ] readonly def\n"
    "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\ndup 65 /A put\ndup 97 /a put\nreadonly def\n"
    "/FontBBox [ 0 -10 900 700 ] readonly def\ncurrentdict end\ncurrentfile eexec\n";

// The leading "xxxx" is the plain form of the four lead bytes of the encrypted section. The
// dictionary size 3 counts the two glyphs and .notdef.
const char *const kPrivate =
    "xxxxuserdict/RD{string currentfile exch readstring pop}executeonly put\nuserdict/ND{noaccess def}executeonly put\n"
    "userdict/NP{noaccess put}executeonly put\ndup/Private 8 dict dup begin\n /BlueValues []ND\n"
    " /MinFeature {16 16} def\n /password 8362 def\nend NP\ndup /CharStrings 3 dict dup begin\n";

TEST_F(OwnFont, ProgramByteForByte) {
    const std::string out = Convert(AFont());
    const Type1Parts t = SplitType1(out);
    ASSERT_TRUE(t.ok) << out;
    EXPECT_EQ(t.plain, kHeaderAa);
    EXPECT_EQ(t.decrypted.substr(0, std::string(kPrivate).size()), kPrivate);
    // The start and the end of the section are compared as text; the charstrings between them are
    // checked one by one further down.
    const std::string tail = "end\nreadonly put\ndup/FontName get exch definefont pop\nmark currentfile closefile\n";
    ASSERT_GE(t.decrypted.size(), tail.size());
    EXPECT_EQ(t.decrypted.substr(t.decrypted.size() - tail.size()), tail);
    // Starts with a line feed because SplitType1 leaves the one after the last hex digit to the
    // trailer. Eight rows of 64 make 512 zeros.
    std::string trailer = "\n";
    for (int i = 0; i < 8; ++i) trailer += std::string(64, '0') + "\n";
    EXPECT_EQ(t.trailer, trailer + "cleartomark\n");
    // hex lines of 80 digits, the last one shorter
    for (size_t at = 0, next; at < t.hexPart.size(); at = next + 1) {
        // A line that ends with a line feed must have exactly 80 digits. The last one has no line
        // feed in hexPart, so it is held just to the upper limit.
        next = t.hexPart.find('\n', at);
        if (next == std::string::npos) next = t.hexPart.size();
        EXPECT_LE(next - at, 80u);
        if (next < t.hexPart.size()) {
            EXPECT_EQ(next - at, 80u);
        }
    }
    // .notdef comes first although the font lists no such glyph; the converter adds it from the
    // header's width.
    ASSERT_EQ(Names(t), (std::vector<std::string>{".notdef", "A", "a"}));
    // Small numbers are stored as the value plus 139, so 0 is 139 and 50 is 189. Larger ones take
    // two bytes: 500 is (248 - 247) * 256 + 136 + 108, and 556 has 192 as its second byte.
    EXPECT_EQ(t.charStrings[0].second, (Bytes{139, 248, 136, 13, 14}));   // 0 500 hsbw endchar
    // a: 0 556 hsbw, 50 0 rmoveto as hmoveto, 450 hlineto, 450 vlineto, endchar
    EXPECT_EQ(t.charStrings[2].second, (Bytes{139, 248, 192, 13, 189, 22, 248, 86, 6, 248, 86, 7, 14}));
}

// Outlines are compared as bytes, so the test also fixes which short operator is chosen when one
// of the two distances is zero.
TEST_F(OwnFont, PathProgramClosesBeforeANewSubpathOnly) {
    Font f;
    Glyph g{101};
    g.path.move(0, 0).line(100, 0).line(100, 100).move(200, 200).line(300, 200).end();
    Glyph back{102};   // a subpath that came back to its start needs no close
    back.path.move(0, 0).line(100, 0).line(0, 0).move(50, 50).end();
    Glyph codes{103};   // 6, 7, 8, 9 and an unknown code 4
    codes.path.move(10, 10).vline(20).hline(-5).code(4).lineBy(-3, 4).curveBy(1, 0, 2, 3, 0, -4).end();
    f.glyphs = {g, back, codes};
    const Type1Parts t = SplitType1(Convert(f));
    ASSERT_TRUE(t.ok);
    ASSERT_EQ(Names(t), (std::vector<std::string>{".notdef", "A", "B", "C"}));
    // 0 1000 hsbw, from the default glyph width: (250 - 247) * 256 + 124 + 108 = 1000. It takes
    // four bytes, which body() strips so that the comparisons show the outline alone.
    const Bytes hsbw1000 = {139, 250, 124, 13};
    auto body = [&](size_t i) { return Bytes(t.charStrings[i].second.begin() + 4, t.charStrings[i].second.end()); };
    // The absolute points become distances: 100 is written as 239. The 9 is the closepath in front
    // of the second move, which goes from 100,100 to 200,200. The last subpath gets no close
    // before the endchar 14.
    EXPECT_EQ(body(1), (Bytes{139, 22, 239, 6, 239, 7, 9, 239, 239, 21, 239, 6, 14}));
    // The second line returns by -100, written as 39, to the starting point, so the move follows
    // without a 9.
    EXPECT_EQ(body(2), (Bytes{139, 22, 239, 6, 39, 6, 189, 189, 21, 14}));
    // vline and hline take distances already: 20 gives 159 and -5 gives 134. Code 4 adds nothing
    // and the program goes on behind it. The curve starts horizontally and ends vertically, so it
    // needs just four numbers before operator 31.
    EXPECT_EQ(body(3), (Bytes{149, 149, 21, 159, 7, 134, 6, 136, 143, 5, 140, 141, 142, 135, 31, 14}));
    EXPECT_EQ(Bytes(t.charStrings[1].second.begin(), t.charStrings[1].second.begin() + 4), hsbw1000);
}

TEST_F(OwnFont, EmptyFontsAndDuplicateCodes) {
    Font none;
    none.notdefWidth = 0;   // no width: no hsbw
    // A font without glyphs still gives a complete program, with .notdef as its single charstring.
    const Type1Parts t = SplitType1(Convert(none));
    ASSERT_TRUE(t.ok);
    EXPECT_NE(t.plain.find("/FontBBox [ 0 0 0 0 ] readonly def\n"), std::string::npos);
    EXPECT_NE(t.plain.find("for\nreadonly def\n"), std::string::npos);   // no Encoding entries
    EXPECT_NE(t.decrypted.find("dup /CharStrings 1 dict dup begin\n"), std::string::npos);
    ASSERT_EQ(Names(t), (std::vector<std::string>{".notdef"}));
    EXPECT_EQ(t.charStrings[0].second, (Bytes{14}));

    Font twice;
    Glyph first = LetterA(), second = LetterA();
    // The widths differ so that the surviving record can be told from the bytes.
    second.width = 600;
    twice.glyphs = {first, second};
    // bullet 1016 and 603 share position 183: the later record wins there too
    Glyph b1{1016}, b2{603};
    b1.width = 300, b2.width = 400;
    b1.path.end();
    b2.path.end();
    twice.glyphs.push_back(b1);
    twice.glyphs.push_back(b2);
    const Type1Parts d = SplitType1(Convert(twice));
    ASSERT_TRUE(d.ok);
    // Five charstring candidates, .notdef and four records, give three names: a repeated glyph is
    // replaced and not written twice.
    ASSERT_EQ(Names(d), (std::vector<std::string>{".notdef", "A", "bullet"}));
    EXPECT_EQ(Bytes(d.charStrings[1].second.begin(), d.charStrings[1].second.begin() + 3), (Bytes{139, 248, 236}));
    EXPECT_EQ(d.charStrings[2].second, (Bytes{139, 248, 36, 13, 14}));
    EXPECT_NE(d.plain.find("dup 183 /bullet put\n"), std::string::npos);
}

// The first byte of the name field selects how the rest is read: 0 means plain text behind it, 1
// scrambled text, 3 no name, and a letter such as "D" is itself the first character of the name.
TEST_F(OwnFont, NameModesAndSafeText) {
    struct Case {
        const char *what;
        Bytes field;
        std::string firstLine, fontName, fullName;
    };
    // Zeros fill the field up to 80 bytes. The copy is not limited, so s must not be longer than
    // that.
    auto plain = [](const std::string &s) {
        Bytes f(80, 0);
        std::copy(s.begin(), s.end(), f.begin());
        return f;
    };
    // The mode byte 0 is built with std::string(1, '\0') because a literal that starts with a zero
    // would convert to an empty string. Delimiters, blanks and the percent sign are dropped from
    // the name. A backslash is kept, as it is legal in a PostScript name, but is doubled inside
    // the parentheses of FullName. The last case fills the field exactly: one mode byte and 79
    // characters.
    const Case cases[] = {
        {"mode 0", plain(std::string(1, '\0') + "Serif"), "%!FontType1-1.0: Serif 001.001\n", "/FontName /Serif def\n",
         " /FullName (Serif) def\n"},
        {"mode 1, scrambled", ScrambledName("Mixed-Bold", DL_SCRAMBLE_START, DL_SCRAMBLE_STEP), "%!FontType1-1.0: Mixed-Bold",
         "/FontName /Mixed-Bold def\n", " /FullName (Mixed-Bold) def\n"},
        {"mode 3: no name", plain("\3Ignored"), "%!FontType1-1.0:  001.001\n", "/FontName / def\n", " /FullName () def\n"},
        {"any other first byte: the field is the name", plain("Direct-Name"), "%!FontType1-1.0: Direct-Name ",
         "/FontName /Direct-Name def\n", " /FullName (Direct-Name) def\n"},
        {"only name characters reach PostScript", plain(std::string(1, '\0') + "Ev il)/x (\\y\n%<{[cleartomark"),
         "%!FontType1-1.0: Evilx\\ycleartomark 001.001\n", "/FontName /Evilx\\ycleartomark def\n",
         " /FullName (Evilx\\\\ycleartomark) def\n"},
        {"79 characters at most", plain(std::string(1, '\0') + std::string(79, 'n')), "", "/FontName /" + std::string(79, 'n') + " def\n", ""},
    };
    for (const Case &c : cases) {
        Font f;
        f.nameField = c.field;
        const std::string out = Convert(f);
        // Compares the start of the output. An empty expectation matches everything, and the
        // 79-character case uses that to check FontName alone.
        EXPECT_EQ(out.compare(0, c.firstLine.size(), c.firstLine), 0) << c.what << "\n" << out.substr(0, 80);
        EXPECT_NE(out.find(c.fontName), std::string::npos) << c.what;
        EXPECT_NE(out.find(c.fullName), std::string::npos) << c.what;
    }
    Font f;
    // Family and weight are free text, so their characters are kept and escaped, unlike those of
    // the font name. Left unescaped, the first parenthesis would end the string and the rest would
    // run as PostScript.
    f.family = "Fam) def (x";
    f.weight = "W\\(";
    const std::string out = Convert(f);
    EXPECT_NE(out.find(" /FamilyName (Fam\\) def \\(x) def\n"), std::string::npos) << out;
    EXPECT_NE(out.find(" /Weight (W\\\\\\() def\n"), std::string::npos) << out;
    // a family field without its terminating zero stops at 79 characters
    Bytes image = Font().image();
    // The weight field begins right behind these 80 bytes, so reading up to the next zero would
    // append "Regular" to the family.
    std::fill(image.begin() + DL_OFF_FAMILY, image.begin() + DL_OFF_FAMILY + 80, 'f');
    EXPECT_NE(ConvertImage(image).find(" /FamilyName (" + std::string(79, 'f') + ") def\n"), std::string::npos);
}

TEST_F(OwnFont, WrongMagicOrByteOrderWritesNothing) {
    // The top byte of the magic may be 1 or 0; the other three bytes are fixed.
    for (uint32_t magic : {0x01140E06u, 0x00140E06u}) {
        Font f;
        f.magic = magic;
        EXPECT_FALSE(Convert(f).empty()) << magic;
    }
    // The first two are the accepted values with their bytes reversed: 00 14 0E 06 becomes 06 0E
    // 14 00.
    for (uint32_t magic : {0x060E1400u, 0x060E1401u, 0x00140E07u}) {   // big-endian files, a near miss
        Font f;
        f.magic = magic;
        EXPECT_EQ(Convert(f), "") << magic;
    }
}

TEST_F(OwnFont, FileOverTheSizeCapIsNotRead) {
    Bytes image = AFont().image();
    // The cap itself is still accepted; one more byte and nothing is written. The padding lies
    // behind the last glyph, whose path has its own end code.
    image.resize(size_t(DL_MAX_FONTFILE), 0);   // trailing bytes behind the tables do not matter
    EXPECT_FALSE(ConvertImage(image).empty());
    image.push_back(0);
    EXPECT_EQ(ConvertImage(image), "");
}

// Crafted files: every table, offset, stem count and operand is checked; what does not fit is left out,
// the rest of the font stays whole and consistent.
TEST_F(OwnFont, CraftedFilesLoseOnlyWhatDoesNotFit) {
    auto good = [] {
        Font f;
        Glyph a{301};
        a.path.move(0, 0).line(10, 10).end();
        f.glyphs = {LetterA(), a};
        return f;
    };
    // The offset table starts behind the 608 header bytes and two 2-byte codes, at 612. The entry
    // for "a" is at 616, so patching 612 damages the A alone.
    const size_t aRecord = 608 + 2 * 2;   // glyph 0's (A's) entry in the offset table of two glyphs
    struct Case {
        const char *what;
        Bytes image;
        std::vector<std::string> names;   // empty: no output at all
    };
    std::vector<Case> cases;
    {
        Bytes b = good().image();
        // This offset points just past the last byte. The case list keeps its own copy of the
        // image, so b can be patched again for the next case.
        set32(b, aRecord, uint32_t(b.size()));
        cases.push_back({"an offset at the image end", b, {".notdef", "a"}});
        set32(b, aRecord, 0xFFFFFFF0u);
        cases.push_back({"an offset far outside", b, {".notdef", "a"}});
    }
    {
        Bytes b = good().image();
        // 3000 glyphs would need 18,000 bytes of tables behind the header, and the font is refused
        // as a whole. A negative count instead acts like an empty font, which leaves .notdef.
        set16(b, DL_OFF_COUNT, 3000);
        cases.push_back({"a glyph count past the tables", b, {}});
        set16(b, DL_OFF_COUNT, -2);
        cases.push_back({"a negative glyph count", b, {".notdef"}});
        cases.push_back({"shorter than the header", Bytes(b.begin(), b.begin() + 600), {}});
    }
    for (int stems : {-1, 30000}) {
        Font f = good();
        // Without stems the count is followed directly by the second count and the path. The value
        // 30000 claims 180,000 bytes of stem entries, far more than the image has.
        f.glyphs[0].vstems.clear();
        Bytes b = f.image();
        const ULONG at = dl_Long(&b[aRecord]);
        set16(b, at + 10, stems);   // the v stem count after width and box
        cases.push_back({stems < 0 ? "a negative stem count" : "stems past the image", b, {".notdef", "a"}});
    }
    {
        Font f = good();
        // The glyph must be the last one: its path then runs into the end of the image and not
        // into another record.
        f.glyphs.push_back(Glyph{102});
        f.glyphs.back().path.move(0, 0).line(5, 5);   // no end code: the image ends first
        cases.push_back({"a path program without its end", f.image(), {".notdef", "A", "a"}});
        Bytes b = f.image();
        // Three bytes are the whole y operand and half of the x operand of the final line.
        b.resize(b.size() - 3);   // the last operand cut
        cases.push_back({"an operand cut by the image end", b, {".notdef", "A", "a"}});
    }
    {
        Font f = good();
        Glyph big{102};
        // The points swing between 2000 and -2000, so the distances are 2000 or 4000. Such numbers
        // take five bytes, and the operator adds one. 1000 lines make about 6,000 bytes, over the
        // limit; the 600 lines of the next glyph make about 3,600 and fit.
        for (int i = 0; i < 1000; ++i) big.path.line(i % 2 ? -2000 : 2000, 0);   // 6 bytes each
        big.path.end();
        f.glyphs.push_back(big);
        Glyph fits{103};
        for (int i = 0; i < 600; ++i) fits.path.line(i % 2 ? -2000 : 2000, 0);
        fits.path.end();
        f.glyphs.push_back(fits);
        // The charstrings follow the encoding position and not the file: the records are A, a, B,
        // C, and the C comes out before the "a".
        cases.push_back({"a charstring past 4,096 bytes", f.image(), {".notdef", "A", "C", "a"}});
        Glyph unknown{4242};
        unknown.path.end();
        f.glyphs.push_back(unknown);
        cases.push_back({"a code without a name", f.image(), {".notdef", "A", "C", "a"}});
    }
    for (const Case &c : cases) {
        const std::string out = ConvertImage(c.image);
        if (c.names.empty()) {
            // Here the file was refused as a whole, so there is no program to take apart.
            EXPECT_EQ(out, "") << c.what;
            continue;
        }
        const Type1Parts t = SplitType1(out);
        ASSERT_TRUE(t.ok) << c.what;
        EXPECT_EQ(Names(t), c.names) << c.what;
        // The dictionary size has to count the glyphs really written, a dropped one not included.
        EXPECT_NE(t.decrypted.find("dup /CharStrings " + std::to_string(c.names.size()) + " dict"), std::string::npos)
            << c.what;
        // Counts the Encoding lines of the header. A dropped glyph must be missing there too, and
        // .notdef has no line, hence one less than the names.
        size_t encoded = 0;
        for (size_t at = 0; (at = t.plain.find("\ndup ", at)) != std::string::npos; ++at) ++encoded;
        EXPECT_EQ(encoded, c.names.size() - 1) << c.what;
    }
}

// t1disasm reads what we write, and the font defines in ghostscript.
TEST_F(OwnFont, DecodersReadTheProgram) {
    Font f;
    f.glyphs = {LetterA(), LetterB(), LetterC()};
    Glyph accented{202};   // Aacute = A + acute
    // Own codes 101 and 754 turn into the standard positions 65 and 194 in the expected seac, and
    // 200 150 is passed through. Both parts are also in the font, since seac draws them from its
    // charstrings.
    accented.path.composite(101, 200, 150, 754);
    Glyph acute{754};
    acute.path.move(300, 600).line(500, 800).line(550, 750).end();
    f.glyphs.push_back(acute);
    f.glyphs.push_back(accented);
    std::string out = Convert(f);
    ASSERT_FALSE(out.empty());
    // Reads the out.ps left by the conversion just above, so no other Convert may come between.
    const std::string text = Run("t1disasm '" + Host("out.ps") + "'");
    for (const char *part : {"/FontName /Serif def", "/A {", "/B {", "/C {", "/acute {", "/Aacute {", "hsbw",
                             "vstem", "hstem", "rlineto", "hlineto", "vhcurveto", "endchar", "0 200 150 65 194 seac"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    // Loads the font by running the program, then looks it up by name. Error output is merged into
    // the text, so a message from ghostscript makes the comparison with "ok" fail.
    Put("define.ps", out + "/Serif findfont pop (ok) print\n");
    EXPECT_EQ(Run("gs -q -dSAFER -dBATCH -dNOPAUSE -dNODISPLAY '" + Host("define.ps") + "' 2>&1"), "ok");
}

} // namespace
} // namespace dl_test
