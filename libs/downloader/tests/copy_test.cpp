// Type 1 files that are copied: kinds, the text and hex line rules byte for byte, damaged files, and real
// fonts in all three forms, checked with t1disasm against the original.
#include <string>

#include "helpers.h"
#include "plat/stubs/downloader.h"

namespace dl_test {
namespace {

// Builds one binary segment: the 0x80 marker, the type, then the data length in four bytes, low
// byte first. The length leaves out the six header bytes, so 200 data bytes give the length C8 00
// 00 00.
std::string pfbSegment(int type, const std::string &data) {
    std::string s = {char(0x80), char(type)};
    for (int i = 0; i < 4; ++i) s += char((data.size() >> (8 * i)) & 0xFF);
    return s + data;
}
// The end segment is two bytes long and carries no length.
std::string pfbEnd() { return {char(0x80), char(3)}; }

// A record puts its length first, high byte first, and counts the type byte and the zero behind
// it. Twelve text bytes therefore give 00 00 00 0E.
std::string macRecord(int type, const std::string &data) {
    size_t len = data.size() + 2;
    std::string s;
    for (int i = 3; i >= 0; --i) s += char((len >> (8 * i)) & 0xFF);
    return s + char(type) + char(0) + data;
}
// With 384 bytes in front, the first record has its length at 384, its type at 388 and its text at
// 390, which is where the copy looks for the Type 1 header.
std::string macFile(const std::string &records) {
    std::string head(384, '\0');
    head[65] = 'P';   // MacBinary header bytes the copy never reads
    return head + records;
}

// Padding after the end segment: the copy stops there, and the file passes the 127-byte detection.
std::string padded(std::string s) {
    // The filler is no segment marker, so a copy that read on past the end segment would meet a
    // damaged header and the case would fail.
    if (s.size() < 200) s += std::string(200 - s.size(), 'Z');
    return s;
}

// Mixes CR LF, a lone CR and a lone LF, so a change to one of the line ends shows in the
// comparison. The first 14 characters are "%!PS-AdobeFont"; a case below swaps them for
// "%!FontType1" and keeps the rest.
const std::string kPfaText = "%!PS-AdobeFont-1.0: X 001.000\r\n% a plain-text font is copied as it stands\r\n"
                             "/FontName /X def\r\n" + std::string(100, '%') + "\rcleartomark\n";

// The output is compared whole. Result 1 with an empty output means that the good segments in
// front of the damage must not be written either.
struct CopyCase {
    const char *what;
    std::string file;
    LONG result;
    std::string output;
};

// Adds nothing to the fixture; the name gives these tests a suite of their own.
class Copy : public Downloader {};

TEST_F(Copy, KindsAndLineRules) {
    // 40 bytes make 80 hex digits, exactly one line. 45 bytes leave 5 for a second line of 10
    // digits, which gets no line feed.
    const std::string bin45(45, char(0xA5)), bin40(40, char(0x0F));
    // In text segments a CR becomes LF and an LF stays, so "%x\r\n" comes out with two line feeds.
    // In the first case "ab\rcd" gives "ab\ncd", DE AD BE follows directly as "deadbe", and the
    // last CR ends the line. An unknown segment type also gives 1, but there the known segments
    // around it are still written, because its length leads to the next header.
    const CopyCase cases[] = {
        {"text, binary, text, end", padded(pfbSegment(1, "ab\rcd") + pfbSegment(2, "\xDE\xAD\xBE") +
                                           pfbSegment(1, "\r") + pfbEnd()),
         0, "ab\ncddeadbe\n"},
        {"45 binary bytes: 80 digits, LF, 10 digits", padded(pfbSegment(2, bin45) + pfbEnd()), 0,
         Hex(bin45.substr(0, 40)) + "\n" + Hex(bin45.substr(40))},
        {"40 bytes end their line; the count restarts per segment",
         padded(pfbSegment(2, bin40) + pfbSegment(2, std::string(41, '\x01')) + pfbEnd()), 0,
         Hex(bin40) + "\n" + Hex(std::string(40, '\x01')) + "\n01"},
        {"a short hex line runs into the next text", padded(pfbSegment(2, "\x01\x02") + pfbSegment(1, "%x\r\n") + pfbEnd()),
         0, "0102%x\n\n"},
        {"ending at a segment boundary without an end segment", pfbSegment(1, std::string(200, 'q') + "\r"), 0,
         std::string(200, 'q') + "\n"},
        {"an unknown segment is skipped by its length",
         padded(pfbSegment(1, "ab") + pfbSegment(7, pfbSegment(1, "EVIL")) + pfbSegment(1, "cd") + pfbEnd()), 1, "abcd"},
        {"a binary segment shorter than its header says", pfbSegment(1, "ab") + pfbSegment(2, std::string(300, 'x')).substr(0, 200),
         1, ""},
        {"a cut header", pfbSegment(1, std::string(150, 'a')) + "\x80\x01\x05",
         1, ""},
        {"a header without its marker", pfbSegment(1, std::string(150, 'a')) + std::string("\x81\x01\x01\x00\x00\x00z", 7) + pfbEnd(), 1, ""},
        {"Macintosh: 12 text bytes of a record of length 14, binary, end",
         macFile(macRecord(1, "%!FontType1\r") + macRecord(2, "\xAB\xCD") + macRecord(5, "") + "trailing map"), 0,
         "%!FontType1\nabcd"},
        {"Macintosh: type 3 ends as well", macFile(macRecord(1, "%!FontType1\r") + macRecord(3, "") + macRecord(1, std::string(30, 0x6E))),
         0, "%!FontType1\n"},
        {"Macintosh: a record longer than the file", macFile(macRecord(1, "%!FontType1\r") + macRecord(2, "\x01\x02").substr(0, 7)),
         1, ""},
        {"Macintosh: a record length below 2", macFile(macRecord(1, "%!FontType1\r") + std::string("\0\0\0\1\1\0", 6)), 1, ""},
        {"plain text, byte for byte (CR kept)", kPfaText, 0, kPfaText},
        {"%!FontType1 is plain text too", "%!FontType1" + kPfaText.substr(14), 0, "%!FontType1" + kPfaText.substr(14)},
        {"'%' without a Type 1 header is an own font: no magic, no output", "%hello" + std::string(200, ' '), 1, ""},
        {"first byte 0 without the text at 390 is an own font", macFile(macRecord(1, "%!FontTypeX\r") + macRecord(5, "")), 1, ""},
        {"126 bytes are too short", kPfaText.substr(0, 126), 1, ""},
        {"an empty file", "", 1, ""},
    };
    // The cases reuse one file name, and Download replaces the output each time, so no case
    // depends on the one before.
    for (const CopyCase &c : cases) {
        std::string out;
        EXPECT_EQ(Download(Put("font", c.file), &out), c.result) << c.what;
        EXPECT_EQ(out, c.output) << c.what;
    }
    std::string out;
    // Download creates the output file before the font is looked for, so a missing font still
    // leaves a file to read, and it must be empty.
    EXPECT_EQ(Download("SYS:no-such-font", &out), 1);
    EXPECT_EQ(out, "");
}

TEST_F(Copy, LibraryIsVersionOneWithItsLibraries) {
    EXPECT_EQ(OpenLibrary(DOWNLOADER_NAME, DOWNLOADER_VERSION + 1), nullptr);
    EXPECT_EQ(DownloaderBase->lib_Version, DOWNLOADER_VERSION);
    EXPECT_STREQ(static_cast<const char *>(DownloaderBase->lib_IdString), "$VER: downloader.library 1.0 (2.4.2022)");
    // The global variable has the same name as the structure, so the word struct is needed to name
    // the type. The cast relies on the library node being the start of that structure.
    const auto *base = reinterpret_cast<const struct DownloaderBase *>(DownloaderBase);
    EXPECT_NE(base->db_DOSBase, nullptr);
    EXPECT_NE(base->db_QvShellBase, nullptr);
    EXPECT_EQ(DownloadFont(0, "SYS:x"), 1);   // no output handle
}

// The two directories hold the same typefaces in different forms: .t1 as plain text here, .pfb as
// binary segments below.
const char *const kUrwType1 = "/usr/share/fonts/type1/urw-base35/";
const char *const kUrwPfb = "/usr/share/fonts/X11/Type1/";

// The URW fonts in every form: each converted program disassembles to what the original does.
TEST_F(Copy, RealFontsDisassembleLikeTheOriginal) {
    for (const char *font : {"NimbusSans-Regular", "C059-Italic"}) {
        const std::string pfb = std::string(kUrwPfb) + font + ".pfb";
        const std::string t1 = std::string(kUrwType1) + font + ".t1";
        const std::string reference = Run("t1disasm '" + pfb + "'");
        // Without these two checks an empty reference would equal an empty disassembly of the
        // output, and the comparisons below would pass with nothing compared.
        ASSERT_NE(reference.find("/CharStrings"), std::string::npos) << font;
        ASSERT_NE(reference.find("hsbw"), std::string::npos) << font;

        std::string out;
        EXPECT_EQ(Download(Put("font.pfb", ReadFile(pfb)), &out), 0) << font;
        // The disassembly reads out.ps, which the next Download overwrites, so it has to run
        // before that.
        EXPECT_EQ(Run("t1disasm '" + Host("out.ps") + "'"), reference) << font << " from the binary file";

        // The tool writes straight to the host path of the file that the next line opens as
        // SYS:font.mac.
        Run("t1mac -o '" + Host("font.mac") + "' '" + pfb + "'");
        EXPECT_EQ(Download("SYS:font.mac", &out), 0) << font;
        EXPECT_EQ(Run("t1disasm '" + Host("out.ps") + "'"), reference) << font << " from the Macintosh file";

        EXPECT_EQ(Download(Put("font.t1", ReadFile(t1)), &out), 0) << font;
        EXPECT_EQ(out, ReadFile(t1)) << font << " plain text is copied byte for byte";
        // The .t1 is a file of its own, so its copy is compared with its own disassembly and not
        // with the one of the .pfb.
        EXPECT_EQ(Run("t1disasm '" + Host("out.ps") + "'"), Run("t1disasm '" + t1 + "'")) << font;
    }
}

// A real font cut anywhere inside its segments gives 1 and writes nothing: no half program in the job.
TEST_F(Copy, TruncatedRealFontsWriteNothing) {
    const std::string pfb = ReadFile(std::string(kUrwPfb) + "NimbusSans-Regular.pfb");
    // ReadFile gives an empty string for a missing file. The size check stops that here, and it
    // keeps the subtraction of 3 below from wrapping around.
    ASSERT_GT(pfb.size(), 10000u);
    Run("t1mac -o '" + Host("full.mac") + "' '" + std::string(kUrwPfb) + "NimbusSans-Regular.pfb'");
    const std::string mac = ReadFile(Host("full.mac"));
    ASSERT_GT(mac.size(), 10000u);
    // Taking off 3 bytes removes the two-byte end segment and one data byte. Removing just the end
    // segment would not do: a file that stops at a segment boundary converts with result 0.
    for (size_t cut : {size_t(200), size_t(5000), pfb.size() / 2, pfb.size() - 3}) {
        // The question mark shows that Download really replaced the string and that the empty
        // output is not left over from its start.
        std::string out = "?";
        EXPECT_EQ(Download(Put("cut.pfb", pfb.substr(0, cut)), &out), 1) << cut;
        EXPECT_EQ(out, "") << cut;
    }
    // 500 lies behind the text at 390, so the file is still taken for a Macintosh font and fails
    // on its records, not on detection.
    for (size_t cut : {size_t(500), mac.size() / 3}) {
        std::string out = "?";
        EXPECT_EQ(Download(Put("cut.mac", mac.substr(0, cut)), &out), 1) << cut;
        EXPECT_EQ(out, "") << cut;
    }
}

} // namespace
} // namespace dl_test
