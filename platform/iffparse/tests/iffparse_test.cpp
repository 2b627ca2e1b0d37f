/*
 * Checks the IFF calls from both sides: bytes written through an IFFHandle must match a layout
 * built by hand, and bytes read back must give the expected stops, stored properties, collections
 * and error codes. Reader and Writer pair a handle with a memory stream, and the stream's seek
 * count, output and readBeyond flag show what the calls did to it. The order is fixed: attach a
 * stream, open, declare what to stop at or store, then parse; on the writing side, pushes and pops
 * must nest. The last tests use the library list, a DOS file and the fuzz seeds instead of
 * hand-made bytes.
 */
#include "plat/dos.h"
#include "plat/iffparse.h"

#include "fuzz/memstream.h"
#include "fuzz/seeds.h"
#include "testkit/fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ifftest::MemStream;

// MAKE_ID packs four characters into a LONG. QVPF and ILBM serve as form types below, the others
// as ids of data chunks; TYPE is such a chunk id too, despite its name.
constexpr LONG QVPF = MAKE_ID('Q', 'V', 'P', 'F');
constexpr LONG TYPE = MAKE_ID('T', 'Y', 'P', 'E');
constexpr LONG SPEL = MAKE_ID('S', 'P', 'E', 'L');
constexpr LONG ILBM = MAKE_ID('I', 'L', 'B', 'M');
constexpr LONG BMHD = MAKE_ID('B', 'M', 'H', 'D');
constexpr LONG CMAP = MAKE_ID('C', 'M', 'A', 'P');
constexpr LONG BODY = MAKE_ID('B', 'O', 'D', 'Y');

// Takes an explicit length because chunk data has no terminator and may hold zero bytes, as SPEL's
// four bytes do.
std::string str(const void *p, LONG n) { return std::string(static_cast<const char *>(p), size_t(n)); }
// Five bytes hold the four characters and the terminator. The result is copied into the string
// before the buffer goes out of scope.
std::string idStr(LONG id) {
    char b[5];
    return IDtoStr(id, b);
}

// An IFF handle on a memory stream, closed and freed at the end of the scope.
struct Reader {
    MemStream ms;
    IFFHandle *iff = AllocIFF();
    Reader(const std::string &bytes, bool seekable = true) : ms(bytes.data(), bytes.size(), seekable) {
        // The stream must be attached before OpenIFF, which answers IFFERR_NOHOOK for a handle
        // without one.
        ms.attach(iff);
        // EXPECT rather than ASSERT: a fatal assertion returns from the function, which a
        // constructor does not allow.
        EXPECT_EQ(OpenIFF(iff, IFFF_READ), 0);
    }
    ~Reader() {
        CloseIFF(iff);
        FreeIFF(iff);
    }
};

// The writing counterpart of Reader. The test pushes and pops the outer chunks itself, uses
// chunk() for data chunks inside them and takes the finished bytes with close().
struct Writer {
    MemStream ms;
    IFFHandle *iff = AllocIFF();
    explicit Writer(bool seekable = true) {
        ms.seekable = seekable;
        ms.attach(iff);
        EXPECT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    }
    ~Writer() { FreeIFF(iff); }
    // Writes one whole data chunk inside the container that is open. The size is either the length
    // of the data or IFFSIZE_UNKNOWN. A failing ASSERT leaves only this helper, so the calling
    // test carries on with the chunk possibly still open.
    void chunk(LONG id, const std::string &data, LONG size) {
        ASSERT_EQ(PushChunk(iff, 0, id, size), 0);
        ASSERT_EQ(WriteChunkBytes(iff, data.data(), LONG(data.size())), LONG(data.size()));
        ASSERT_EQ(PopChunk(iff), 0);
    }
    // Closes the handle before copying the output, so that bytes sent during CloseIFF are
    // included. The destructor then has only the handle to free.
    std::string close() {
        CloseIFF(iff);
        return std::string(ms.out.begin(), ms.out.end());
    }
};

// FORM QVPF: TYPE "abcde" (unknown size, padded), SPEL (known size 4), TYPE "xyz" (unknown size, padded).
const std::string kPrefsFile = std::string("FORM\0\0\0\x2aQVPF", 12) + std::string("TYPE\0\0\0\5abcde\0", 14) +
                               std::string("SPEL\0\0\0\4\0\0\0\1", 12) + std::string("TYPE\0\0\0\3xyz\0", 12);

// Writes the same chunks as kPrefsFile, mixing unknown and declared sizes. The seek count is taken
// after the FORM is popped but before the close, so it covers just the filling in of sizes.
std::string writePrefs(bool seekable, int *seeks = nullptr) {
    Writer w(seekable);
    EXPECT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
    w.chunk(TYPE, "abcde", IFFSIZE_UNKNOWN);
    // The explicit length is needed: without it the string would end at the first zero byte and be
    // empty.
    w.chunk(SPEL, std::string("\0\0\0\1", 4), 4);
    w.chunk(TYPE, "xyz", IFFSIZE_UNKNOWN);
    EXPECT_EQ(PopChunk(w.iff), 0);
    if (seeks) *seeks = w.ms.seeks;
    return w.close();
}

// The parameter says whether the stream can seek: true for a seekable one, false for a plain
// stream.
class IffRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(IffRoundTrip, UnknownSizesAreFilledInAndOddChunksPadded) {
    int seeks = 0;
    EXPECT_EQ(writePrefs(GetParam(), &seeks), kPrefsFile);
    if (!GetParam()) {
        EXPECT_EQ(seeks, 0) << "a stream that cannot seek is written from memory";
    }
}

// The sizes of unknown chunks on a seekable stream: filled in memory while the chunk's header is still
// gathered, by seeking back once it went out (a file larger than the gathering); the bytes the same.
TEST_P(IffRoundTrip, UnknownSizesOfLargeChunks) {
    // 100001 is odd, so the large chunk also needs a pad byte. Neither 40000-byte block is as
    // large, but together they make 80000 bytes.
    const std::string big(100001, 'b'), mid(40000, 'm');
    // Most significant byte first, as IFF stores sizes: 42 becomes 00 00 00 2a.
    auto be32 = [](size_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    struct Case {
        const char *what;
        std::vector<std::string> chunks;
        int seeks;   // on a seekable stream
    } cases[] = {
        {"small", {"abcde", "xyz"}, 0},
        {"one block larger", {"abc", big, "xyz"}, 4},
        {"two blocks that straddle", {mid, mid, "xyz"}, 4},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Writer w(GetParam());
        ASSERT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
        std::string body = "QVPF";
        for (const std::string &d : c.chunks) {
            w.chunk(TYPE, d, IFFSIZE_UNKNOWN);
            // The size field holds the length without the pad byte, while the FORM's size counts
            // the pad: "abc" is stored with size 3 but adds 8 + 3 + 1 = 12 bytes to the body.
            body += "TYPE" + be32(d.size()) + d + std::string(d.size() & 1, '\0');
        }
        EXPECT_EQ(PopChunk(w.iff), 0);
        const int seeks = w.ms.seeks;
        // The body begins with the four bytes of the form type, so its length is already the
        // FORM's size. For the small case that is 4 + 14 + 12 = 30.
        EXPECT_EQ(w.close(), "FORM" + be32(body.size()) + body);
        EXPECT_EQ(seeks, GetParam() ? c.seeks : 0);
    }
}

TEST_P(IffRoundTrip, PropsAndCollectionsNewestFirstAndStopOnExit) {
    Reader r(writePrefs(true), GetParam());
    // Collections, properties and stops are declared before the first ParseIFF, since they take
    // effect as the scan meets the chunks.
    ASSERT_EQ(CollectionChunk(r.iff, QVPF, TYPE), 0);
    ASSERT_EQ(PropChunk(r.iff, QVPF, SPEL), 0);
    ASSERT_EQ(StopOnExit(r.iff, QVPF, ID_FORM), 0);
    // The exit stop reports IFFERR_EOC while the FORM is still the current chunk, which is the
    // last moment its collections and properties can be looked up.
    ASSERT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOC);
    ContextNode *cn = CurrentChunk(r.iff);
    ASSERT_NE(cn, nullptr);
    EXPECT_EQ(cn->cn_ID, ID_FORM);
    EXPECT_EQ(cn->cn_Type, QVPF);
    EXPECT_EQ(cn->cn_Size, 42);
    // 42 is 4 for the type plus 14, 12 and 12 for the padded chunks; cn_Scan equal to cn_Size
    // means the FORM has been gone through completely.
    EXPECT_EQ(cn->cn_Scan, 42);

    CollectionItem *ci = FindCollection(r.iff, QVPF, TYPE);
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(str(ci->ci_Data, ci->ci_Size), "xyz");
    ASSERT_NE(ci->ci_Next, nullptr);
    EXPECT_EQ(str(ci->ci_Next->ci_Data, ci->ci_Next->ci_Size), "abcde");
    EXPECT_EQ(ci->ci_Next->ci_Next, nullptr);
    StoredProperty *sp = FindProp(r.iff, QVPF, SPEL);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(str(sp->sp_Data, sp->sp_Size), std::string("\0\0\0\1", 4));
    // TYPE was declared as a collection, so it is not found as a property although the file has
    // two of them.
    EXPECT_EQ(FindProp(r.iff, QVPF, TYPE), nullptr);

    EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOF);
    EXPECT_EQ(CurrentChunk(r.iff), nullptr);
    EXPECT_EQ(FindCollection(r.iff, QVPF, TYPE), nullptr) << "collections end with their FORM";
    EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOF);
}

TEST_P(IffRoundTrip, StopChunksReadNeverPastTheChunk) {
    Reader r(kPrefsFile, GetParam());
    ASSERT_EQ(StopChunk(r.iff, QVPF, TYPE), 0);
    ASSERT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), 0);
    ContextNode *cn = CurrentChunk(r.iff);
    ASSERT_NE(cn, nullptr);
    EXPECT_EQ(cn->cn_ID, TYPE);
    EXPECT_EQ(cn->cn_Type, QVPF);
    EXPECT_EQ(cn->cn_Size, 5);
    ContextNode *parent = ParentChunk(cn);
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->cn_ID, ID_FORM);
    EXPECT_EQ(ParentChunk(parent), nullptr);

    char buf[100] = {};
    EXPECT_EQ(ReadChunkBytes(r.iff, buf, 2), 2);
    EXPECT_EQ(ReadChunkBytes(r.iff, buf + 2, sizeof buf), 3);
    EXPECT_EQ(std::string(buf), "abcde");
    // At the end of a chunk a read answers 0 rather than an error or bytes of the next chunk: 2
    // and then 3 of the 5 bytes are already taken.
    EXPECT_EQ(ReadChunkBytes(r.iff, buf, sizeof buf), 0);

    ASSERT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), 0) << "the pad byte and SPEL are passed over";
    cn = CurrentChunk(r.iff);
    EXPECT_EQ(cn->cn_Size, 3);
    // Only whole records count: 3 bytes hold one record of 2, so the answer is 1 although 5 were
    // asked for.
    EXPECT_EQ(ReadChunkRecords(r.iff, buf, 2, 5), 1);
    EXPECT_EQ(str(buf, 2), "xy");
    // The "z" left unread does not disturb the scan, which passes over the rest of the chunk by
    // itself.
    EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOF);
    EXPECT_FALSE(r.ms.readBeyond);
}

// Runs the parameterised tests once per stream kind, and the lambda puts the kind into the test's
// name.
INSTANTIATE_TEST_SUITE_P(SeekableAndNot, IffRoundTrip, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Seekable" : "Stream"; });

// LIST ILBM { PROP ILBM { BMHD "P", CMAP "p" }, FORM ILBM { BODY "1" }, FORM ILBM { BMHD "F", CMAP "f", BODY "2" } }
std::string writeList(bool seekable) {
    // The first FORM has no BMHD or CMAP of its own and the second has both, so a reader can tell
    // inherited values from local ones.
    Writer w(seekable);
    EXPECT_EQ(PushChunk(w.iff, ILBM, ID_LIST, IFFSIZE_UNKNOWN), 0);
    EXPECT_EQ(PushChunk(w.iff, ILBM, ID_PROP, IFFSIZE_UNKNOWN), 0);
    w.chunk(BMHD, "P", 1);
    w.chunk(CMAP, "p", IFFSIZE_UNKNOWN);
    EXPECT_EQ(PopChunk(w.iff), 0);
    EXPECT_EQ(PushChunk(w.iff, ILBM, ID_FORM, IFFSIZE_UNKNOWN), 0);
    w.chunk(BODY, "1", 1);
    EXPECT_EQ(PopChunk(w.iff), 0);
    // A declared size must count pad bytes: 4 for the type plus three chunks of 8 header bytes, 1
    // data byte and 1 pad byte make 34.
    EXPECT_EQ(PushChunk(w.iff, ILBM, ID_FORM, 4 + 3 * 10), 0);
    w.chunk(BMHD, "F", 1);
    w.chunk(CMAP, "f", 1);
    w.chunk(BODY, "2", 1);
    EXPECT_EQ(PopChunk(w.iff), 0);
    EXPECT_EQ(PopChunk(w.iff), 0);
    return w.close();
}

TEST(IffParse, PropertiesAndCollectionsFollowTheirScopes) {
    EXPECT_EQ(writeList(true), writeList(false));
    Reader r(writeList(false));
    PropChunk(r.iff, ILBM, BMHD);
    CollectionChunk(r.iff, ILBM, CMAP);
    StopChunk(r.iff, ILBM, BODY);

    // The scan stops at BODY "1", inside the FORM that relies wholly on the PROP.
    ASSERT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), 0);
    StoredProperty *sp = FindProp(r.iff, ILBM, BMHD);
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(str(sp->sp_Data, sp->sp_Size), "P") << "the LIST's PROP applies to its FORMs";
    CollectionItem *ci = FindCollection(r.iff, ILBM, CMAP);
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(str(ci->ci_Data, ci->ci_Size), "p");
    EXPECT_EQ(ci->ci_Next, nullptr);

    ASSERT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), 0);
    sp = FindProp(r.iff, ILBM, BMHD);
    EXPECT_EQ(str(sp->sp_Data, sp->sp_Size), "F") << "a FORM's own property overrides the PROP";
    ci = FindCollection(r.iff, ILBM, CMAP);
    ASSERT_NE(ci, nullptr);
    EXPECT_EQ(str(ci->ci_Data, ci->ci_Size), "f");
    ASSERT_NE(ci->ci_Next, nullptr);
    EXPECT_EQ(str(ci->ci_Next->ci_Data, 1), "p") << "collections continue into the enclosing scope";

    EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOF);
}

// A hook that counts its calls and gives a preset answer. The hook's h_Data points back at the
// object, so a Counter must not be copied or moved once it is built.
struct Counter {
    struct Hook hook {};
    int calls = 0;
    LONG lastCommand = -1;
    APTR lastObject = nullptr;
    LONG answer = 0;
    Counter() {
        hook.h_Entry = [](struct Hook *h, APTR obj, APTR msg) -> IPTR {
            auto *c = static_cast<Counter *>(h->h_Data);
            c->calls++;
            c->lastObject = obj;
            // The message starts with a LONG command, which tells an entry call from an exit call.
            c->lastCommand = *static_cast<LONG *>(msg);
            // Goes through the signed type so that a negative error code keeps its sign when
            // widened to pointer size.
            return IPTR(SIPTR(c->answer));
        };
        hook.h_Data = this;
    }
};

// Turns a scan into text: "+" for a chunk entered (result 0), "-" for one left (IFFERR_EOC), then
// the code that ended it. The limit of 40 calls keeps a parser that never ends from hanging the
// test; such a trace ends in "...".
std::string trace(IFFHandle *iff, LONG mode) {
    std::string out;
    for (int i = 0; i < 40; ++i) {
        LONG r = ParseIFF(iff, mode);
        if (r != 0 && r != IFFERR_EOC) return out + std::to_string(r);
        ContextNode *cn = CurrentChunk(iff);
        out += (r == 0 ? "+" : "-") + idStr(cn->cn_ID) + " ";
    }
    return out + "...";
}

TEST(IffParse, StepAndRawStepReportEveryEntryAndExit) {
    const std::string events =
        "+LIST +PROP +BMHD -BMHD +CMAP -CMAP -PROP +FORM +BODY -BODY -FORM "
        "+FORM +BMHD -BMHD +CMAP -CMAP +BODY -BODY -FORM -LIST -1";
    for (LONG mode : {IFFPARSE_STEP, IFFPARSE_RAWSTEP}) {
        Reader r(writeList(true));
        Counter body;
        body.answer = 0;
        ASSERT_EQ(EntryHandler(r.iff, ILBM, BODY, IFFSLI_ROOT, &body.hook, &body), 0);
        EXPECT_EQ(trace(r.iff, mode), events);
        // The list holds two BODY chunks, hence two entry calls in STEP mode.
        EXPECT_EQ(body.calls, mode == IFFPARSE_STEP ? 2 : 0) << "RAWSTEP calls no handler";
    }
}

// The file has two TYPE chunks. Answer 0 lets the scan go on, so both are seen;
// IFFERR_RETURN2CLIENT makes ParseIFF return 0 after the first; another code ends the scan and is
// returned unchanged.
TEST(IffParse, HandlerAnswersSteerTheScan) {
    struct Case {
        bool exit;
        LONG answer;
        LONG firstResult;
        int calls;   // handler calls by the first result
    } cases[] = {
        {false, 0, IFFERR_EOF, 2},
        {false, IFFERR_RETURN2CLIENT, 0, 1},
        {false, IFFERR_NOMEM, IFFERR_NOMEM, 1},
        {true, 0, IFFERR_EOF, 2},
        {true, IFFERR_RETURN2CLIENT, 0, 1},
        {true, IFFERR_EOC, IFFERR_EOC, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.exit ? "exit " : "entry ") << c.answer);
        Reader r(kPrefsFile);
        Counter h;
        h.answer = c.answer;
        int object = 0;
        LONG rc = c.exit ? ExitHandler(r.iff, QVPF, TYPE, IFFSLI_ROOT, &h.hook, &object)
                         : EntryHandler(r.iff, QVPF, TYPE, IFFSLI_ROOT, &h.hook, &object);
        ASSERT_EQ(rc, 0);
        EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), c.firstResult);
        EXPECT_EQ(h.calls, c.calls);
        // The handler gets the object given at its declaration, here a plain int whose address
        // alone matters.
        EXPECT_EQ(h.lastObject, &object);
        EXPECT_EQ(h.lastCommand, c.exit ? IFFCMD_EXIT : IFFCMD_ENTRY);
        if (c.firstResult == 0) {
            ContextNode *cn = CurrentChunk(r.iff);
            EXPECT_EQ(cn->cn_ID, TYPE);
            // On entry nothing of the chunk has been scanned; on exit its 5 bytes "abcde" have
            // been.
            EXPECT_EQ(cn->cn_Scan, c.exit ? 5 : 0);
            // With the answer back at 0 the second TYPE no longer stops the scan, so the same
            // handle runs on to the end.
            h.answer = 0;
            EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), IFFERR_EOF);
        }
    }
}

std::string be32(ULONG v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}
// Takes exactly four characters of the id and writes the size as given, without regard to what
// follows. That lets the cases below declare sizes their bytes do not match.
std::string hdr(const char *id, ULONG size) { return std::string(id, 4) + be32(size); }

// The codes separate three situations: IFFERR_READ when the bytes run out, IFFERR_MANGLED when
// sizes contradict each other, IFFERR_SYNTAX when an id or its place is not allowed. For example,
// a FORM of 20 has 20 - 4 - 8 = 8 bytes left after its type and a chunk header, so a TYPE of 100
// is mangled.
TEST(IffParse, MalformedFilesGiveTheirCodeAndNeverReadPastTheEnd) {
    struct Case {
        const char *what;
        std::string bytes;
        LONG code;
        bool truncated;   // the parser has to ask for bytes the file does not have
    } cases[] = {
        {"empty file", "", IFFERR_READ, true},
        {"cut in the form type", hdr("FORM", 16) + "QV", IFFERR_READ, true},
        {"cut in a chunk header", hdr("FORM", 30) + "QVPF" + "TYP", IFFERR_READ, true},
        {"cut in collected data of a huge chunk",
         hdr("FORM", 0x7FFFFF00) + "QVPF" + hdr("TYPE", 0x7FFFF000) + "0123456789", IFFERR_READ, true},
        {"cut in a chunk that is passed over", hdr("FORM", 48) + "QVPF" + hdr("XXXX", 28) + "01234", IFFERR_READ, true},
        {"chunk larger than its FORM", hdr("FORM", 20) + "QVPF" + hdr("TYPE", 100) + "01234567", IFFERR_MANGLED, false},
        {"nested FORM larger than its parent",
         hdr("FORM", 24) + "QVRT" + hdr("FORM", 20) + "ILBM" + hdr("BODY", 0), IFFERR_MANGLED, false},
        {"FORM too small for its type", hdr("FORM", 2) + "QV", IFFERR_MANGLED, false},
        {"unknown size left in the file", hdr("FORM", 0xFFFFFFFF) + "QVPF", IFFERR_MANGLED, false},
        {"bytes left that hold no header", hdr("FORM", 7) + "QVPF" + "abc", IFFERR_MANGLED, false},
        {"bad chunk id", hdr("FORM", 12) + "QVPF" + hdr("TY\x01E", 0), IFFERR_SYNTAX, false},
        {"bad form type", hdr("FORM", 4) + "qvpf", IFFERR_SYNTAX, false},
        {"data chunk in a LIST", hdr("LIST", 12) + "ILBM" + hdr("BMHD", 0), IFFERR_SYNTAX, false},
        {"PROP in a FORM", hdr("FORM", 16) + "ILBM" + hdr("PROP", 4) + "ILBM", IFFERR_SYNTAX, false},
        {"not an IFF file", hdr("RIFF", 4) + "WAVE", IFFERR_NOTIFF, false},
    };
    for (const Case &c : cases) {
        for (bool seekable : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.what << (seekable ? " (seekable)" : " (stream)"));
            Reader r(c.bytes, seekable);
            // Collecting TYPE makes the parser take in that chunk's data, which the case with the
            // huge declared size depends on.
            CollectionChunk(r.iff, QVPF, TYPE);
            PropChunk(r.iff, ILBM, BMHD);
            LONG rc = 0;
            // Repeats only while the result is 0, and at most ten times, so that a parser that
            // kept answering 0 could not hang the test.
            for (int i = 0; i < 10 && rc == 0; ++i) rc = ParseIFF(r.iff, IFFPARSE_SCAN);
            EXPECT_EQ(rc, c.code);
            EXPECT_EQ(ParseIFF(r.iff, IFFPARSE_SCAN), c.code) << "the error stays";
            // A cut file forces a read past its end, so only the other cases can demand that none
            // happened.
            if (!c.truncated) {
                EXPECT_FALSE(r.ms.readBeyond);
            }
        }
    }
}

TEST(IffWrite, ErrorsAreReported) {
    {
        Writer w;
        // With no chunk open there is nothing to pop or write into, and both calls answer
        // IFFERR_EOC.
        EXPECT_EQ(PopChunk(w.iff), IFFERR_EOC);
        EXPECT_EQ(WriteChunkBytes(w.iff, "x", 1), IFFERR_EOC);
        EXPECT_EQ(PushChunk(w.iff, 0, TYPE, 4), IFFERR_SYNTAX) << "a data chunk needs a FORM";
        EXPECT_EQ(PushChunk(w.iff, MAKE_ID('q', 'v', 'p', 'f'), ID_FORM, IFFSIZE_UNKNOWN), IFFERR_SYNTAX);
        // The refused pushes above opened nothing and left no lasting error, so this one succeeds
        // on the same handle.
        ASSERT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
        EXPECT_EQ(PushChunk(w.iff, QVPF, ID_PROP, IFFSIZE_UNKNOWN), IFFERR_SYNTAX) << "PROP only in a LIST";
        EXPECT_EQ(PushChunk(w.iff, 0, MAKE_ID('T', ' ', 'P', 'E'), 4), IFFERR_SYNTAX);
        ASSERT_EQ(PushChunk(w.iff, 0, SPEL, 4), 0);
        EXPECT_EQ(WriteChunkBytes(w.iff, "abcdef", 6), 4) << "never past the declared size";
        // The chunk has its 4 declared bytes, so the pop succeeds although two of the six offered
        // were not taken.
        EXPECT_EQ(PopChunk(w.iff), 0);
        ASSERT_EQ(PushChunk(w.iff, 0, SPEL, 4), 0);
        EXPECT_EQ(WriteChunkBytes(w.iff, "ab", 2), 2);
        EXPECT_EQ(PopChunk(w.iff), IFFERR_MANGLED) << "fewer bytes than declared";
    }
    {
        Writer w;
        // output is gathered: a failed stream write shows at the latest when the file's chunk is popped
        w.ms.failWritesFrom = 25;
        ASSERT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
        ASSERT_EQ(PushChunk(w.iff, 0, TYPE, IFFSIZE_UNKNOWN), 0);
        // The file comes to 12 + 8 + 10 = 30 bytes, little enough to stay gathered: this write and
        // the inner pop succeed, and the failure shows only at the outer pop.
        EXPECT_EQ(WriteChunkBytes(w.iff, "0123456789", 10), 10);
        EXPECT_EQ(PopChunk(w.iff), 0);
        EXPECT_EQ(PopChunk(w.iff), IFFERR_WRITE);
        EXPECT_EQ(PushChunk(w.iff, QVPF, ID_FORM, 4), IFFERR_WRITE) << "and stays";
    }
    {
        // a block larger than the gathering goes to the stream at once
        Writer w;
        w.ms.failWritesFrom = 25;
        ASSERT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
        ASSERT_EQ(PushChunk(w.iff, 0, TYPE, IFFSIZE_UNKNOWN), 0);
        const std::string big(100000, 'x');
        EXPECT_EQ(WriteChunkBytes(w.iff, big.data(), LONG(big.size())), IFFERR_WRITE);
        EXPECT_EQ(PopChunk(w.iff), IFFERR_WRITE);
    }
    {
        // A FORM that is never popped does not reach a stream that cannot seek.
        Writer w(false);
        // The FORM's size is unknown and the stream cannot be patched later, so the output waits
        // for its pop, even though the inner chunk is complete.
        ASSERT_EQ(PushChunk(w.iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
        w.chunk(TYPE, "abc", 3);
        EXPECT_EQ(w.close(), "");
    }
    {
        IFFHandle *iff = AllocIFF();
        EXPECT_EQ(OpenIFF(iff, IFFF_READ), IFFERR_NOHOOK);
        FreeIFF(iff);
    }
}

// A good id may hold spaces only at its end. A good type is stricter: lower case, punctuation and
// the container names FORM and CAT are refused. The literal with byte 7f is split because B and C
// are hex digits and would extend the escape.
TEST(IffParse, IdsAndTypes) {
    struct Case {
        const char *id;
        LONG goodId, goodType;
    } cases[] = {
        {"FORM", TRUE, FALSE}, {"QVPF", TRUE, TRUE}, {"CAT ", TRUE, FALSE}, {"DOC ", TRUE, TRUE},
        {"PDF ", TRUE, TRUE},  {" DOC", FALSE, FALSE}, {"D OC", FALSE, FALSE}, {"name", TRUE, FALSE},
        {"A\x7f" "BC", FALSE, FALSE}, {"A-BC", TRUE, FALSE},
    };
    for (const Case &c : cases) {
        LONG id = MAKE_ID(c.id[0], c.id[1], c.id[2], c.id[3]);
        EXPECT_EQ(GoodID(id), c.goodId) << c.id;
        EXPECT_EQ(GoodType(id), c.goodType) << c.id;
        EXPECT_EQ(idStr(id), c.id);
    }
}

// These tests go through OpenLibrary and DOS files rather than a memory stream, so they run on the
// sysroot fixture.
class IffLibrary : public rt_test::SysrootFixture {};

TEST_F(IffLibrary, OpensByNameWithVersion45) {
    struct Library *lib = OpenLibrary("iffparse.library", 45);
    ASSERT_NE(lib, nullptr);
    EXPECT_EQ(lib->lib_Version, 45);
    // The version passed is the least that will do, so 46 is refused by a library of version 45
    // and leaves nothing to close.
    EXPECT_EQ(OpenLibrary("iffparse.library", 46), nullptr);
    CloseLibrary(lib);
}

TEST_F(IffLibrary, DosHandlesWriteAndReadBack) {
    IFFHandle *iff = AllocIFF();
    ASSERT_NE(iff, nullptr);
    BPTR fh = Open("T:prefs.iff", MODE_NEWFILE);
    ASSERT_NE(fh, BPTR(0));
    // The DOS handle goes into iff_Stream, and InitIFFasDOS selects DOS access, before OpenIFF
    // starts using the stream.
    iff->iff_Stream = IPTR(fh);
    InitIFFasDOS(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_WRITE), 0);
    ASSERT_EQ(PushChunk(iff, QVPF, ID_FORM, IFFSIZE_UNKNOWN), 0);
    for (const char *text : {"abcde", "xyz"}) {
        ASSERT_EQ(PushChunk(iff, 0, TYPE, IFFSIZE_UNKNOWN), 0);
        ASSERT_EQ(WriteChunkBytes(iff, text, LONG(strlen(text))), LONG(strlen(text)));
        ASSERT_EQ(PopChunk(iff), 0);
        // True only in the first round, which puts SPEL between the two TYPE chunks, in the order
        // kPrefsFile has them.
        if (text[0] == 'a') {
            ASSERT_EQ(PushChunk(iff, 0, SPEL, 4), 0);
            ASSERT_EQ(WriteChunkBytes(iff, "\0\0\0\1", 4), 4);
            ASSERT_EQ(PopChunk(iff), 0);
        }
    }
    ASSERT_EQ(PopChunk(iff), 0);
    // The IFF side is closed while the DOS handle is still open. The file handle stays the
    // caller's to close, and that is done before the file is read through its host path.
    CloseIFF(iff);
    Close(fh);

    char host[1024];
    ASSERT_TRUE(rt_HostPath("T:prefs.iff", host, sizeof host));
    std::ifstream f(host, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>()), kPrefsFile);

    fh = Open("T:prefs.iff", MODE_OLDFILE);
    ASSERT_NE(fh, BPTR(0));
    // The same IFFHandle is used again: CloseIFF ends one session, and a new stream and OpenIFF
    // begin the next. Only FreeIFF at the end gives up the handle.
    iff->iff_Stream = IPTR(fh);
    InitIFFasDOS(iff);
    ASSERT_EQ(OpenIFF(iff, IFFF_READ), 0);
    CollectionChunk(iff, QVPF, TYPE);
    StopChunk(iff, QVPF, SPEL);
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), 0);
    EXPECT_EQ(CurrentChunk(iff)->cn_ID, SPEL);
    ASSERT_EQ(ParseIFF(iff, IFFPARSE_SCAN), IFFERR_EOF);
    CloseIFF(iff);
    Close(fh);
    FreeIFF(iff);
}

// The fuzz target's seeds (the fuzz target replays them) parse to their end, so that they reach every chunk.
TEST(IffFuzzSeeds, ParseToTheirEnd) {
    auto seeds = ifftest::fuzzSeeds();
    // Keeps the loop from passing on an empty or nearly empty set of seeds.
    ASSERT_GE(seeds.size(), 4u);
    for (auto &[name, bytes] : seeds) {
        SCOPED_TRACE(name);
        // The first byte of a seed is left out of the IFF data, so a seed must hold at least one
        // byte.
        Reader r(std::string(bytes.begin() + 1, bytes.end()));
        std::string t = trace(r.iff, IFFPARSE_RAWSTEP);
        // -1 is IFFERR_EOF. A seed must reach it within trace's 40 calls, so one with 40 or more
        // entries and exits would end in "..." and fail here.
        EXPECT_EQ(t.substr(t.size() - 2), "-1") << t;
    }
}

}  // namespace
