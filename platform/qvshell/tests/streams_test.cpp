// Streams on dos handles, the iffparse hook, lock names and libraries by directory.
#include "shell_fixture.h"
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "plat/diskfont.h"
#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"
#include "testkit/fixture.h"

namespace {

// Checks the shell's stream calls against real files, then runs iffparse over such a stream and
// looks at lock names and at libraries and fonts opened by directory. Put writes its bytes through
// std::ofstream in binary mode, so the line ends under test arrive unaltered and do not depend on
// the stream code. Lines then drains an open stream into a vector that is compared whole, which
// exposes an extra or missing empty line. A stream opened by a test has to be closed by it too.
class QvShellStreams : public qvs_test::ShellFixture {
protected:
    // A file in SYS: with exactly these bytes; answers its platform path.
    std::string Put(const std::string &name, const std::string &bytes) {
        std::ofstream(SysDir() + "/" + name, std::ios::binary) << bytes;
        return "SYS:" + name;
    }
    std::vector<std::string> Lines(struct ShellStream *s, LONG size) {
        std::vector<std::string> out;
        // The '#' fill keeps zeroed memory from hiding a terminator that ReadStreamLine failed to
        // write. The size counts that terminator, so 64 leaves room for 63 characters.
        std::vector<char> buffer(size_t(size), '#');
        while (ReadStreamLine(s, buffer.data(), size)) out.emplace_back(buffer.data());
        return out;
    }
};

TEST_F(QvShellStreams, ReadStreamLineTakesEveryLineEnd) {
    // CR LF must count as one end, so "three" follows "two" directly, while "\n\n" and "\r\n\r\n"
    // each yield one empty string. "eight" has no line end and must still be returned.
    std::string path = Put("lines.txt", "one\ntwo\r\nthree\rfour\n\nsix\r\n\r\neight");
    struct ShellStream *s = OpenStream(path.c_str(), MODE_OLDFILE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Lines(s, 64), (std::vector<std::string>{"one", "two", "three", "four", "", "six", "", "eight"}));
    EXPECT_TRUE(CloseStream(s));
    EXPECT_EQ(OpenStream("SYS:no-such-file", MODE_OLDFILE), nullptr);
}

TEST_F(QvShellStreams, LongLinesComeInPiecesWithoutExtraEmptyLines) {
    // With 4 characters a piece, the first line splits into "abcd", "efgh" and "ij". The second
    // fills a piece exactly, so its CR LF must be consumed with it, or an empty string would
    // appear before "xy".
    std::string path = Put("long.txt", "abcdefghij\nabcd\r\nxy\r\n");
    struct ShellStream *s = OpenStream(path.c_str(), MODE_OLDFILE);
    ASSERT_NE(s, nullptr);
    // a 5-byte buffer holds 4 characters; a terminator right after a full piece ends that piece
    EXPECT_EQ(Lines(s, 5), (std::vector<std::string>{"abcd", "efgh", "ij", "abcd", "xy"}));
    CloseStream(s);
}

TEST_F(QvShellStreams, CrLfSplitAcrossTheBufferIsOneLineEnd) {
    std::string first(4095, 'a');   // the CR is the last byte of the first 4 KiB buffer, the LF the next
    std::string path = Put("split.txt", first + "\r\nnext\r");
    struct ShellStream *s = OpenStream(path.c_str(), MODE_OLDFILE);
    ASSERT_NE(s, nullptr);
    // The 8192-byte buffer takes the 4095 characters in one piece, leaving the stream's own buffer
    // edge as the only split. The CR at the end of the file adds no empty line after "next".
    EXPECT_EQ(Lines(s, 8192), (std::vector<std::string>{first, "next"}));
    CloseStream(s);
}

TEST_F(QvShellStreams, SeekAnswersThePreviousPositionAndReadsFollowIt) {
    std::string path = Put("seek.bin", "0123456789ABCDEF");
    struct ShellStream *s = OpenStream(path.c_str(), MODE_OLDFILE);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SeekStream(s, 0, STREAM_OFFSET_END), 0);
    EXPECT_EQ(SeekStream(s, 0, STREAM_OFFSET_BEGINNING), 16);   // the size
    char buf[8] = {};
    EXPECT_EQ(ReadStream(s, buf, 3), 3);
    EXPECT_EQ(std::string(buf, 3), "012");
    EXPECT_EQ(ReadStreamChar(s), '3');
    // Three bytes and one character have been read, so the old position is 4. Moving by 2 gives 6,
    // and reading '6' leaves 7, the answer expected from the next seek.
    EXPECT_EQ(SeekStream(s, 2, STREAM_OFFSET_CURRENT), 4);      // read-ahead does not count
    EXPECT_EQ(ReadStreamChar(s), '6');
    EXPECT_EQ(SeekStream(s, -2, STREAM_OFFSET_END), 7);
    // Two bytes before the end of 16 is position 14, so a request for 8 gives a short count of 2,
    // then 0 at the end.
    EXPECT_EQ(ReadStream(s, buf, 8), 2);
    EXPECT_EQ(std::string(buf, 2), "EF");
    EXPECT_EQ(ReadStream(s, buf, 8), 0);
    EXPECT_EQ(ReadStreamChar(s), -1);
    EXPECT_EQ(SeekStream(s, -1, STREAM_OFFSET_BEGINNING), -1);  // before the start: refused, position kept
    EXPECT_EQ(SeekStream(s, 0, STREAM_OFFSET_CURRENT), 16);
    CloseStream(s);
}

TEST_F(QvShellStreams, BufferedOutputReachesTheHandleOnFlush) {
    BPTR fh = Open("SYS:out.txt", MODE_NEWFILE);
    ASSERT_NE(fh, 0u);
    struct ShellStream *s = OpenBufferedStream(fh, 1024);
    ASSERT_NE(s, nullptr);
    for (char c : std::string("%!PS-Adobe\n")) EXPECT_EQ(WriteStreamChar(s, c), c);
    // A byte above 0x7F has to come back as 233, not as a negative number from a signed char.
    EXPECT_EQ(WriteStreamChar(s, 0xE9), 0xE9);
    EXPECT_TRUE(FlushStream(s));
    // 3000 bytes overrun the 1024-byte buffer more than once, so full buffers must be written out
    // in order before the close delivers the remainder.
    for (int i = 0; i < 3000; ++i) WriteStreamChar(s, 'x');   // past the buffer
    EXPECT_TRUE(CloseBufferedStream(s));
    EXPECT_EQ(Write(fh, "!", 1), 1);   // the handle stays the caller's
    Close(fh);
    std::ifstream in(SysDir() + "/out.txt", std::ios::binary);
    // The extra parentheses around the first argument make this a variable; without them the line
    // would declare a function.
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "%!PS-Adobe\n\xE9" + std::string(3000, 'x') + "!");
}

TEST_F(QvShellStreams, IffRoundTripThroughAShellStream) {
    const LONG ID_QVPF = MAKE_ID('Q', 'V', 'P', 'F'), ID_TEXT = MAKE_ID('T', 'E', 'X', 'T');
    struct IFFHandle *iff = AllocIFF();
    ASSERT_NE(iff, nullptr);
    struct ShellStream *out = OpenStream("SYS:prefs.iff", MODE_NEWFILE);
    ASSERT_NE(out, nullptr);
    // The stream pointer travels as an integer in iff_Stream and must be set, along with the
    // stream hook, before OpenIFF. CloseIFF leaves the stream open, hence the separate
    // CloseStream.
    iff->iff_Stream = reinterpret_cast<IPTR>(out);
    InitIFFasStream(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, ID_QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
    ASSERT_EQ(PushChunk(iff, 0, ID_TEXT, IFFSIZE_UNKNOWN), 0);   // patched by seeking back
    ASSERT_EQ(WriteChunkBytes(iff, "odd", 3), 3);
    ASSERT_EQ(PopChunk(iff), 0);
    ASSERT_EQ(PopChunk(iff), 0);
    CloseIFF(iff);
    ASSERT_TRUE(CloseStream(out));

    std::ifstream in(SysDir() + "/prefs.iff", std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The FORM size is 16: 4 for the type, 8 for the TEXT header, 3 data bytes and 1 pad byte.
    // TEXT itself records 3, without the pad. The explicit length of 24 is needed because the
    // literal contains zero bytes.
    EXPECT_EQ(all, std::string("FORM\0\0\0\x10QVPFTEXT\0\0\0\x03odd\0", 24));

    struct ShellStream *src = OpenStream("SYS:prefs.iff", MODE_OLDFILE);
    ASSERT_NE(src, nullptr);
    iff->iff_Stream = reinterpret_cast<IPTR>(src);
    InitIFFasStream(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_READ), 0);
    // The stop makes ParseIFF return 0 on entering TEXT, with its data ready to read. Without it
    // the scan would run on to the end of the file.
    ASSERT_EQ(StopChunk(iff, ID_QVPF, ID_TEXT), 0);
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), 0);
    char text[8] = {};
    EXPECT_EQ(ReadChunkBytes(iff, text, 8), 3);   // never past the chunk
    EXPECT_STREQ(text, "odd");
    EXPECT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_EOF);
    CloseIFF(iff);
    CloseStream(src);
    FreeIFF(iff);
}

TEST_F(QvShellStreams, GetLockNameCutsToTheBuffer) {
    Put("Brief.sb", "x");
    BPTR lock = Lock("SYS:Brief.sb", SHARED_LOCK);
    ASSERT_NE(lock, 0u);
    char full[256], cut[6];
    ASSERT_TRUE(NameFromLock(lock, full, sizeof full));
    // The second half of the array serves as a separate buffer, so the comparison needs a name
    // shorter than 128 bytes.
    EXPECT_TRUE(GetLockName(lock, full + 128, 128));
    EXPECT_STREQ(full + 128, full);
    // Six bytes hold 5 characters and the terminator; a cut name still counts as success.
    EXPECT_TRUE(GetLockName(lock, cut, sizeof cut));
    EXPECT_EQ(std::string(cut), std::string(full).substr(0, 5));
    UnLock(lock);
    EXPECT_FALSE(GetLockName(0, cut, sizeof cut));
    EXPECT_STREQ(cut, "");
}

TEST_F(QvShellStreams, OpenLibraryInDirIgnoresTheVersion) {
    struct Library *lib = OpenLibraryInDir("SYS:Libs/", QVSHELL_NAME, 99);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib, &QvShellBase->qb_Library);
    CloseLibrary(lib);
    // Even the fallback returns an opened library, so it needs its own CloseLibrary.
    lib = OpenLibraryInDir("SYS:NoSuchDrawer", QVSHELL_NAME, 0);   // not there: the plain-name search
    ASSERT_NE(lib, nullptr);
    CloseLibrary(lib);
    EXPECT_EQ(OpenLibraryInDir("SYS:Libs/", "nosuch.library", 0), nullptr);
}

TEST_F(QvShellStreams, OpenFontInDirOpensTheProgramsFonts) {
    struct FontAttr attr = {(STRPTR) "QVScrFont.font", 13, 0, 0};
    struct TextFont *font = OpenFontInDir("PROGDIR:Fonts/", &attr);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->tf_YSize, 13);   // diskfont keeps its fonts until shutdown (CloseFont comes with graphics)
    struct FontAttr missing = {(STRPTR) "NoSuch.font", 13, 0, 0};
    EXPECT_EQ(OpenFontInDir("PROGDIR:Fonts/", &missing), nullptr);
}

} // namespace
