// Charstrings and the encoder, called directly: number encoding, the two encryptions, hex lines, the
// compiler's choice of commands, covered hints, the buffer limit and the output buffer's write errors.
#include <string>
#include <vector>

#include "helpers.h"

namespace dl_test {
namespace {

// Checks the charstring encoder, the covered-hint pass and the glyph name lookups by calling their
// functions directly on a fresh font and encoder for each test. The fixture builds outlines with
// Outline and Add, turns them into bytes with Compile and reads the encoder's buffer through
// CharString. Output tests first call Attach to give the encoder a file, then Written to flush it
// and read it back. Keys, mode, hex column and error state live in the encoder and carry over
// between calls, so a test resets it where it needs a fresh start.
class Encoder : public Downloader {
protected:
    void SetUp() override {
        Downloader::SetUp();
        font_ = dl_NewFont();
        ASSERT_NE(font_, nullptr);
        en_ = dl_NewEncoder(font_, &font_->ft_Pool);
        ASSERT_NE(en_, nullptr);
    }
    void TearDown() override {
        if (file_) Close(file_);
        dl_FreeEncoder(en_);
        // The font goes after the encoder, which was created with a pointer to the font's pool.
        dl_FreeFont(font_);
        Downloader::TearDown();
    }
    void Attach(const char *path = "SYS:enc.out") {
        file_ = Open(path, MODE_NEWFILE);
        ASSERT_NE(file_, BPTR(0));
        en_->en_File = file_;
    }
    // The empty block acts as a flush; without it, bytes still buffered in the encoder would be
    // missing from the result. The path is fixed, so this works for a file attached under the
    // default name.
    std::string Written() {
        dl_WriteBlock(en_, nullptr, 0);
        return ReadFile(Host("enc.out"));
    }
    Bytes CharString() const { return Bytes(en_->en_CharBuf, en_->en_CharBuf + en_->en_CharPos); }
    Bytes Compile(struct DLOutline *o) {
        // Rewound first, so that the result holds this outline's bytes alone.
        en_->en_CharPos = 0;
        dl_BuildCharString(en_, o);
        return CharString();
    }
    struct DLOutline *Outline(int width = 0) {
        struct DLOutline *o = dl_NewOutline(font_);
        o->ol_Width = WORD(width);
        return o;
    }
    void Add(struct DLOutline *o, WORD kind, std::vector<int> args) {
        // Arguments are allocated in pairs and an odd number rounds up: the five of a composite
        // ask for three pairs. An empty list asks for zero, which addElement raises to one.
        struct DLElement *e = dl_AddPathElement(o, kind, LONG((args.size() + 1) / 2));
        ASSERT_NE(e, nullptr);
        for (size_t i = 0; i < args.size(); ++i) e->pe_Args[i] = WORD(args[i]);
    }
    struct DLFont *font_ = nullptr;
    struct DLEncoder *en_ = nullptr;
    BPTR file_ = 0;
};

// The cases sit on the edges of each form. From -107 to 107 a number is one byte, value plus 139.
// Up to 1131 either way it takes two: 500 - 108 = 392 = 256 + 136, hence 247 + 1 and 136. Beyond
// that come 255 and four bytes, high byte first: 1132 = 4 * 256 + 108.
TEST_F(Encoder, NumbersEncodeAsTheFormatSays) {
    const struct {
        LONG value;
        Bytes bytes;
    } cases[] = {
        {0, {139}},           {-107, {32}},           {107, {246}},
        {108, {247, 0}},      {1131, {250, 255}},     {-108, {251, 0}},
        {-1131, {254, 255}},  {1132, {255, 0, 0, 4, 108}}, {-1132, {255, 255, 255, 251, 148}},
        {500, {248, 136}},
    };
    for (const auto &c : cases) {
        en_->en_CharPos = 0;
        dl_PutNumber(en_, c.value);
        EXPECT_EQ(CharString(), c.bytes) << c.value;
    }
}

TEST_F(Encoder, EncryptionVectors) {
    Bytes eexec;
    for (int i = 0; i < 4; ++i) eexec.push_back(dl_EexecByte(en_, 0));
    EXPECT_EQ(eexec, (Bytes{0xd9, 0xd6, 0x6f, 0x63}));
    // Each byte moves the keys on, so the second vector needs them back at their start values.
    dl_ResetEncoder(en_);
    EXPECT_EQ(dl_CharStringByte(en_, 'x'), 0x68);
    // The eexec stream starts with 0xd9, as the first zero byte above shows, and 0x68 ^ 0xd9 =
    // 0xb1.
    EXPECT_EQ(dl_EexecByte(en_, 0x68), 0xb1);

    dl_ResetEncoder(en_);
    Attach();
    dl_PutText(en_, "plain ");
    // In this mode a byte passes through both encryptions and comes out in hex: 'x' becomes 0x68,
    // then 0xb1. The plain text before it must leave the keys untouched, or the pair would differ.
    en_->en_Mode = DL_MODE_CHARSTRING;
    dl_PutChar(en_, 'x');
    EXPECT_EQ(Written(), "plain b1");
}

TEST_F(Encoder, HexLinesBreakBeforeThe41stPairAcrossModeChanges) {
    Attach();
    struct DLEncoder ref{};
    // A second encoder with the same start key supplies the expected cipher. It never sees the
    // plain 'P', so the two stay in step only if plain output does not advance the key.
    ref.en_EexecKey = DL_EEXEC_KEY;
    std::string cipher;
    en_->en_Mode = DL_MODE_EEXEC;
    for (int i = 0; i < 41; ++i) {
        if (i == 20) {   // a plain byte in between does not restart the column count
            en_->en_Mode = DL_MODE_PLAIN;
            dl_PutChar(en_, 'P');
            en_->en_Mode = DL_MODE_EEXEC;
        }
        dl_PutChar(en_, UBYTE(i));
        cipher += char(dl_EexecByte(&ref, UBYTE(i)));
    }
    const std::string hex = Hex(cipher);
    // Twenty pairs are 40 digits, so the 'P' falls after digit 40 and the newline after digit 80.
    // The break is written when the 41st pair arrives, not when the 40th is complete.
    EXPECT_EQ(Written(), hex.substr(0, 40) + "P" + hex.substr(40, 40) + "\n" + hex.substr(80));
}

TEST_F(Encoder, DecimalsAndPlainText) {
    Attach();
    // The lowest value is written as a subtraction because 2147483648 does not fit a 32-bit int,
    // and the braced list needs one common type.
    for (LONG v : {0, -100, 50, 2147483647, -2147483647 - 1}) {
        dl_PutDecimal(en_, v);
        dl_PutChar(en_, ' ');
    }
    EXPECT_EQ(Written(), "0 -100 50 2147483647 -2147483648 ");
}

TEST_F(Encoder, CompilerPicksTheShortForms) {
    struct Case {
        const char *what;
        std::vector<std::pair<WORD, std::vector<int>>> path;
        Bytes expect;
    };
    const Case cases[] = {
        {"move to the current x: vmoveto", {{DL_MOVETO, {0, 50}}}, {189, 4}},
        {"move to the same y: hmoveto", {{DL_MOVETO, {50, 0}}}, {189, 22}},
        {"move to the current point: hmoveto 0", {{DL_MOVETO, {0, 0}}}, {139, 22}},
        {"move by both", {{DL_MOVETO, {10, 10}}, {DL_MOVEBY, {5, -5}}}, {149, 149, 21, 144, 134, 21}},
        {"lines: h, v, r", {{DL_LINETO, {10, 0}}, {DL_LINETO, {10, 20}}, {DL_LINEBY, {1, 2}}},
         {149, 6, 159, 7, 140, 141, 5}},
        {"curve with cx = x1 and y3 = y2: vhcurveto", {{DL_CURVETO, {0, 10, 20, 30, 40, 30}}},
         {149, 159, 159, 159, 30}},
        {"curve with cy = y1 and x3 = x2: hvcurveto", {{DL_CURVETO, {10, 0, 20, 30, 20, 40}}},
         {149, 149, 169, 149, 31}},
        {"other curves: rrcurveto", {{DL_CURVETO, {1, 2, 3, 4, 5, 6}}}, {140, 141, 141, 141, 141, 141, 8}},
        {"curve by with dx1 = 0 and dy3 = 0", {{DL_CURVEBY, {0, 1, 2, 3, 4, 0}}}, {140, 141, 142, 143, 30}},
        {"curve by with dy1 = 0 and dx3 = 0", {{DL_CURVEBY, {1, 0, 2, 3, 0, 4}}}, {140, 141, 142, 143, 31}},
        {"curve by, others", {{DL_CURVEBY, {1, 1, 1, 1, 1, 1}}}, {140, 140, 140, 140, 140, 140, 8}},
        {"closepath, callsubr, endchar", {{DL_CLOSEPATH, {}}, {DL_CALLSUBR, {3}}, {DL_ENDCHAR, {}}},
         {9, 142, 10, 14}},
        {"composite: 0 adx ady and standard codes; unknown 0",
         {{DL_COMPOSITE, {300, 0, 101, 754, 0}}, {DL_COMPOSITE, {0, 0, 9999, 758, 0}}},
         {139, 247, 192, 139, 204, 247, 86, 12, 6, 139, 139, 139, 139, 247, 135, 12, 6}},
    };
    for (const Case &c : cases) {
        // The width stays 0, and the expected bytes then begin without hsbw. Each path starts from
        // the point 0, 0, so the first absolute coordinates equal the distances written: a move to
        // 0, 50 gives 50 + 139 = 189 and vmoveto (4).
        struct DLOutline *o = Outline();
        for (const auto &[kind, args] : c.path) Add(o, kind, args);
        EXPECT_EQ(Compile(o), c.expect) << c.what;
        dl_FreeOutline(o);
    }
    // a width is hsbw with side bearing 0; stems follow, covered ones left out
    struct DLOutline *o = Outline(500);
    // Stems are written as start and width: 100 to 150 becomes 239, 189 with vstem (3), and 100 to
    // 160 becomes 239, 199 with hstem (1).
    for (int i = 0; i < 2; ++i) {
        struct DLElement *h = dl_AddHintElement(o, i ? DL_HSTEM : DL_VSTEM, 2);
        h->pe_Args[0] = WORD(100);
        h->pe_Args[1] = WORD(150 + 10 * i);
    }
    Add(o, DL_ENDCHAR, {});
    EXPECT_EQ(Compile(o), (Bytes{139, 248, 136, 13, 239, 189, 3, 239, 199, 1, 14}));
    dl_FreeOutline(o);
}

TEST_F(Encoder, CoveredHints) {
    struct Case {
        const char *what;
        std::vector<std::pair<WORD, std::pair<int, int>>> hints;
        std::vector<bool> covered;
    };
    // The edges may come in either order: 150, 60 counts as 60 to 150, which shares the high edge
    // with 100 to 150 and contains it.
    const Case cases[] = {
        {"same low edge, containing: dropped", {{DL_VSTEM, {100, 150}}, {DL_VSTEM, {100, 180}}}, {false, true}},
        {"same high edge, containing: dropped", {{DL_VSTEM, {100, 150}}, {DL_VSTEM, {150, 60}}}, {false, true}},
        {"shares an edge, inside: kept", {{DL_VSTEM, {100, 150}}, {DL_VSTEM, {120, 150}}}, {false, false}},
        {"another kind stops the scan",
         {{DL_VSTEM, {100, 150}}, {DL_HSTEM, {100, 180}}, {DL_VSTEM, {100, 180}}}, {false, false, false}},
        {"each later hint is compared with the first", {{DL_HSTEM, {0, 10}}, {DL_HSTEM, {0, 20}}, {DL_HSTEM, {0, 30}}},
         {false, true, true}},
    };
    for (const Case &c : cases) {
        struct DLOutline *o = Outline();
        std::vector<struct DLElement *> es;
        for (const auto &[kind, edges] : c.hints) {
            es.push_back(dl_AddHintElement(o, kind, 2));
            es.back()->pe_Args[0] = WORD(edges.first);
            es.back()->pe_Args[1] = WORD(edges.second);
        }
        dl_DropCoveredHints(o);
        // The pointers collected above are still valid, as covered hints are flagged and not
        // unlinked.
        for (size_t i = 0; i < es.size(); ++i)
            EXPECT_EQ((es[i]->pe_Flags & DLEF_COVERED) != 0, c.covered[i]) << c.what << " hint " << i;
        dl_FreeOutline(o);
    }
}

// A font file can make a glyph of any length: the buffer is never passed, the encoder says so.
TEST_F(Encoder, CharStringBufferIsNeverPassed) {
    // Each 100000 takes five bytes, so 5000 are asked for. The position must stop exactly at the
    // limit, which shows that the buffer is filled to its last byte and no further.
    for (int i = 0; i < 1000; ++i) dl_PutNumber(en_, 100000);
    EXPECT_EQ(en_->en_CharPos, ULONG(DL_CHARSTRING_MAX));
    EXPECT_TRUE(en_->en_Overflow);
    dl_ResetEncoder(en_);
    EXPECT_FALSE(en_->en_Overflow);
    EXPECT_EQ(en_->en_CharPos, 0u);
}

TEST_F(Encoder, AShortWriteStopsAllLaterOutput) {
    BPTR full = Open("Host:dev/full", MODE_NEWFILE);
    ASSERT_NE(full, BPTR(0));
    en_->en_File = full;
    // Three bytes only reach the buffer, so the failure of the full device cannot show before the
    // flush below.
    dl_WriteBlock(en_, "abc", 3);
    EXPECT_FALSE(en_->en_Error);
    dl_WriteBlock(en_, nullptr, 0);
    EXPECT_TRUE(en_->en_Error);
    EXPECT_EQ(dl_WriteByte(en_, 'x'), -1);
    Close(full);

    // after an error the encoder drops everything, even on a good file
    Attach();
    // Attaching another file does not clear the error. The short text and the 2000-byte block
    // check that small and large writes are both dropped.
    dl_PutText(en_, "lost");
    dl_WriteBlock(en_, std::string(2000, 'y').data(), 2000);
    EXPECT_EQ(Written(), "");
}

TEST_F(Encoder, BlocksAndBytesKeepTheirOrder) {
    Attach();
    std::string expect;
    // Each round mixes 700 bytes in a block, 600 single bytes and a block of 1500. Pending bytes
    // must go out before a later block, and the letters change with each round, so swapped or
    // repeated data shows up in the comparison.
    for (int round = 0; round < 3; ++round) {
        const std::string big(1500, char('a' + round)), mid(700, char('k' + round));
        dl_WriteBlock(en_, mid.data(), LONG(mid.size()));
        expect += mid;
        for (int i = 0; i < 600; ++i) {
            dl_WriteByte(en_, UBYTE('0' + i % 10));
            expect += char('0' + i % 10);
        }
        dl_WriteBlock(en_, big.data(), LONG(big.size()));
        expect += big;
    }
    EXPECT_EQ(Written(), expect);
    EXPECT_FALSE(en_->en_Error);
}

TEST_F(Encoder, NameTablesFirstRowWins) {
    const struct {
        WORD code;
        const char *name;
        int position;
    } names[] = {
        {0, ".notdef", 0},       {101, "A", 65},          {301, "a", 97},        {-1, "space", 32},
        {713, "ocircumflex", 244}, {752, "idieresis", 239}, {758, "oacute", 243}, {759, "tilde", 148},
        {760, "ograve", 242},    {1016, "bullet", 183},   {603, "bullet", 183},  {714, "macron", 175},
    };
    for (const auto &n : names) {
        const struct DLNameRow *row = dl_FindGlyphName(n.code);
        ASSERT_NE(row, nullptr) << n.code;
        EXPECT_STREQ(row->nr_Name, n.name) << n.code;
        EXPECT_EQ(row->nr_Position, n.position) << n.code;
    }
    // The code tested is 100, just below the first letter and in no row.
    EXPECT_EQ(dl_FindGlyphName(102 - 2), nullptr);
    // composites look in their own table first
    EXPECT_EQ(dl_FindSeacGlyph(758)->nr_Position, 243);
    // Both tables give 758 the position 243, as oacute and as breve, so the name is what proves
    // which table answered.
    EXPECT_STREQ(dl_FindSeacGlyph(758)->nr_Name, "breve");
    EXPECT_EQ(dl_FindSeacGlyph(708)->nr_Position, 198);
    EXPECT_EQ(dl_FindSeacGlyph(101)->nr_Position, 65);
    EXPECT_EQ(dl_FindSeacGlyph(9999), nullptr);
    // The last rows are read by index because a lookup of 759 stops at an earlier tilde row. This
    // ties both row constants to the real ends of the tables.
    EXPECT_EQ(dl_NameTable[DL_NAME_ROWS - 1].nr_Code, 759);
    EXPECT_STREQ(dl_CompositeTable[DL_COMPOSITE_ROWS - 1].nr_Name, "tilde");
}

} // namespace
} // namespace dl_test
