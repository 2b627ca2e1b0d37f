// The stored form of every preference record: one constant descriptor per record kind, by chunk id.
#include "fileio/iffcv.h"
#include "prefs/records.h"

#include <cstring>

// Maps the layout of each record in memory to its packed form in a file. An element list gives
// runs of bytes, words, longs, raw bytes or embedded records by their offset in memory, and a
// descriptor joins such a list to two sizes, the one in memory and the stored one. Stored fields
// follow each other without gaps, so padding in memory takes no room in the file. Chunk data goes
// in through iffcv_ConvertChunk and out through iffcv_StoreChunk, which both find the descriptor
// by chunk id and leave the field work to the shared reader and writer. Everything here is
// constant, and changing an element changes the file format.
#define E(code, off, count, sub) {code, UWORD(off), UWORD(count), sub}
#define B(off, n) E(IFFCV_BYTE, off, n, nullptr)
// The count is in items, not bytes: W(144, 11) covers the 22 bytes from 144 to 165.
#define W(off, n) E(IFFCV_U16, off, n, nullptr)
#define L(off, n) E(IFFCV_U32, off, n, nullptr)
#define R(off, n) E(IFFCV_RAW, off, n, nullptr)
// Takes the descriptor itself and keeps its address, so a list may name a descriptor that is
// defined further down, provided it is declared already.
#define S(off, d, n) E(IFFCV_EMBED, off, n, &d)
// A descriptor carries no element count, so its list has to finish with this entry.
#define END E(IFFCV_END, 0, 0, nullptr)
#define OFF(t, f) offsetof(struct t, f)

namespace {
const IffcvElem eFontName[] = {R(0, 46), W(46, 1), R(48, 96), END};
const IffcvElem eTypePrefs[] = {S(0, iffcv_FontName, 1), W(144, 11), END};
const IffcvElem eParPrefs[] = {W(0, 8), END};
const IffcvElem eTabStop[] = {W(0, 2), L(4, 1), END};
const IffcvElem eLineFill[] = {L(0, 1), W(4, 2), L(8, 1), END};
// a cell or frame text format: the two bytes between the paragraph format and the long are not stored
const IffcvElem eCellFormat[] = {S(0, iffcv_TypePrefs, 1), S(166, iffcv_ParPrefs, 1), L(184, 1), END};
const IffcvElem eSectionPrefs[] = {W(0, 9), B(18, 2), W(20, 1), R(22, 9), END};
// The eight tab stops of 8 bytes fill 182 to 245, where the raw run begins. Bytes 274 and 275
// belong to no element, which is why 280 bytes in memory become 278 stored.
const IffcvElem eNewStyle[] = {S(0, iffcv_TypePrefs, 1), S(166, iffcv_ParPrefs, 1), S(182, iffcv_TabStop, 8),
                               R(246, 20), B(266, 6), W(272, 1), L(276, 1), END};
const IffcvElem eRTFFont[] = {R(0, 48), S(48, iffcv_FontName, 1), END};
const IffcvElem eACEntry[] = {R(0, 64), END};
const IffcvElem eOldPrnt[] = {W(0, 16), B(32, 10), W(42, 3), R(48, 128), END};
const IffcvElem eOldPage[] = {W(0, 13), B(26, 2), W(28, 3), END};
const IffcvElem eOldDisp[] = {W(0, 11), END};
const IffcvElem eDocPrefs[] = {W(0, 11), B(22, 1), END};
const IffcvElem eDispPrefs[] = {W(0, 8), B(16, 2), W(18, 1), B(20, 10), END};
const IffcvElem ePrtPrefs[] = {W(0, 5), B(10, 24), R(34, 128), L(162, 1), W(166, 1), B(168, 2), W(170, 2), END};
const IffcvElem ePgePrefs[] = {B(0, 2), W(2, 6), B(14, 2), W(16, 42), B(100, 2), R(102, 9), END};
const IffcvElem eSplPrefs[] = {W(0, 4), R(8, 8), END};
const IffcvElem eHyPrefs[] = {W(0, 2), B(4, 1), END};
const IffcvElem eAsciiPrefs[] = {W(0, 4), END};
const IffcvElem eStartPrefs[] = {W(0, 2), L(4, 2), END};
const IffcvElem eSColPrefs[] = {L(0, 9), END};
const IffcvElem ePlace[] = {B(0, 2), W(2, 5), L(12, 1), END};
// Six of these 16-byte records make up the 96 bytes of the palette record.
const IffcvDesc dPlace = {16, 16, ePlace};
const IffcvElem ePalettePrefs[] = {S(0, dPlace, 6), END};
const IffcvElem eColorEntry[] = {L(0, 1), R(4, 16), END};
const IffcvDesc dColorEntry = {20, 20, eColorEntry};
const IffcvElem eColorPrefs[] = {S(0, dColorEntry, 16), END};
const IffcvElem ePicPrefs[] = {L(0, 2), W(8, 5), B(18, 2), R(20, 34), END};
// Shared by iffcv_LinePrefs and iffcv_GarPrefs, so a change here alters the stored form of both.
const IffcvElem eObjPrefs[] = {L(0, 2), W(8, 6), R(20, 34), END};
const IffcvElem eSectPrefs[] = {S(0, iffcv_SectionPrefs, 9), END};
const IffcvElem eIdxPrefs[] = {L(0, 1), R(4, 24), END};
const IffcvElem eTOCPrefs[] = {L(0, 1), B(4, 2), END};
const IffcvElem eOutlinePrefs[] = {W(0, 2), R(4, 24), END};
const IffcvElem eBibPrefs[] = {L(0, 1), W(4, 1), END};
const IffcvElem eTOIPrefs[] = {L(0, 1), END};
const IffcvElem eENOPrefs[] = {L(0, 2), END};
// The first 54 bytes have fixed offsets; the later fields take theirs from the struct, so padding
// before them is followed by itself. Stored, the parts add up to 54 + 166 + 2 + 38 = 260.
const IffcvElem eTBlkPrefs[] = {L(0, 2), W(8, 6), R(20, 34), S(OFF(TBlkPrefs, tb_Type), iffcv_TypePrefs, 1),
                                W(OFF(TBlkPrefs, tb_Word), 1), R(OFF(TBlkPrefs, tb_Text), 38), END};
const IffcvElem eHFPart[] = {W(0, 4), S(8, iffcv_TypePrefs, 1), R(174, 66), END};
const IffcvDesc dHFPart = {240, 240, eHFPart};
// the third of the trailing bytes is not stored
const IffcvElem eHFPrefs[] = {S(0, dHFPart, 2), W(480, 3), B(486, 2), R(489, 9), END};
// Byte 180 is in no element, so the 190 bytes in memory are stored as 189.
const IffcvElem ePNPrefs[] = {W(0, 4), S(8, iffcv_TypePrefs, 1), W(174, 2), B(178, 2), R(181, 9), END};
const IffcvElem eRuleSet[] = {R(0, 32), W(32, 4), L(40, 1), R(44, 46), END};
const IffcvDesc dRuleSet = {90, 90, eRuleSet};
const IffcvElem eGrammarPrefs[] = {S(0, dRuleSet, 6), W(540, 1), END};
// An embedded record advances by its memory size here and by its stored size in the file: the cell
// format at 24 takes 188 bytes, so the words start at 212, yet it adds only 186 to the stored 24 +
// 186 + 4 + 34 = 248.
const IffcvElem eStoryPrefs[] = {S(0, iffcv_LineFillSpec, 2), S(24, iffcv_CellFormat, 1), W(212, 2), R(216, 34), END};
// Bytes 26 and 27 are skipped so that the line fills start at 28. Five cell formats of 188 bytes
// run from 160 to 1099, but are stored as 5 * 186 = 930, giving 26 + 132 + 930 + 4 + 34 = 1126 in
// all.
const IffcvElem eTablePrefs[] = {L(0, 3), W(12, 7), S(28, iffcv_LineFillSpec, 11), S(160, iffcv_CellFormat, 5),
                                 W(1100, 2), R(1104, 34), END};
const IffcvElem eFTPSPrefs[] = {R(0, 64), R(64, 64), R(128, 128), R(256, 256), R(512, 64), W(576, 1), END};
const IffcvElem eACFlags[] = {W(0, 1), END};
const IffcvElem eDocSavePrefs[] = {W(0, 5), B(10, 2), L(12, 3), END};
// the document's own chunks
const IffcvElem eDocInfo[] = {R(0, 6), W(6, 1), END};
const IffcvElem eGuideFlags[] = {L(0, 1), END};
const IffcvElem eGuide[] = {L(0, 2), END};
// The embedded section record is 31 bytes long and ends at 47; the single byte there brings the
// raw run to 48.
const IffcvElem eSectionHeader[] = {B(0, 2), W(2, 1), L(4, 3), S(16, iffcv_SectionPrefs, 1), B(47, 1), R(48, 32), END};
const IffcvElem eMarker[] = {W(0, 1), END};
const IffcvElem eRule[] = {W(0, 5), B(10, 2), L(12, 3), END};
const IffcvElem eTextAttr[] = {L(0, 1), W(4, 2), B(8, 4), L(12, 1), B(16, 2), W(18, 2), END};
const IffcvElem eDoc2[] = {W(0, 2), END};
// the object record: id, type, flags; two words; page code; file name; twelve numbers; four bytes; five
// numbers; a word; four numbers; the two colour names
const IffcvElem eGinfRecord[] = {L(0, 3), W(12, 2), L(16, 1), R(20, 256), L(276, 10), B(316, 4), L(320, 5), W(340, 1),
                                 L(342, 4), R(358, 64), END};
} // namespace

extern "C" {
// In each descriptor the size in memory comes first, then the stored size, which has to equal the
// sum of the list's elements: here 46 + 2 + 96 = 144.
const IffcvDesc iffcv_FontName = {144, 144, eFontName};
const IffcvDesc iffcv_TypePrefs = {166, 166, eTypePrefs};
const IffcvDesc iffcv_ParPrefs = {16, 16, eParPrefs};
const IffcvDesc iffcv_TabStop = {8, 8, eTabStop};
const IffcvDesc iffcv_LineFillSpec = {12, 12, eLineFill};
const IffcvDesc iffcv_CellFormat = {188, 186, eCellFormat};
const IffcvDesc iffcv_SectionPrefs = {31, 31, eSectionPrefs};
const IffcvDesc iffcv_NewStyle = {280, 278, eNewStyle};
const IffcvDesc iffcv_RTFFont = {192, 192, eRTFFont};
const IffcvDesc iffcv_ACEntry = {64, 64, eACEntry};
const IffcvDesc iffcv_OldPrnt = {PRF_OLDPRNT_SIZE, 176, eOldPrnt};
const IffcvDesc iffcv_OldPage = {PRF_OLDPAGE_SIZE, 34, eOldPage};
// Only the first 22 bytes, eleven words, have a stored form; the other 8 exist in memory alone.
const IffcvDesc iffcv_OldDisp = {30, 22, eOldDisp};
const IffcvDesc iffcv_DocPrefs = {23, 23, eDocPrefs};
const IffcvDesc iffcv_DispPrefs = {30, 30, eDispPrefs};
const IffcvDesc iffcv_PrtPrefs = {174, 174, ePrtPrefs};
const IffcvDesc iffcv_PgePrefs = {111, 111, ePgePrefs};
const IffcvDesc iffcv_SplPrefs = {16, 16, eSplPrefs};
const IffcvDesc iffcv_HyPrefs = {5, 5, eHyPrefs};
const IffcvDesc iffcv_AsciiPrefs = {8, 8, eAsciiPrefs};
const IffcvDesc iffcv_StartPrefs = {12, 12, eStartPrefs};
const IffcvDesc iffcv_SColPrefs = {36, 36, eSColPrefs};
const IffcvDesc iffcv_PalettePrefs = {96, 96, ePalettePrefs};
const IffcvDesc iffcv_ColorPrefs = {320, 320, eColorPrefs};
const IffcvDesc iffcv_PicPrefs = {54, 54, ePicPrefs};
// Two bytes longer in memory than iffcv_GarPrefs, though the stored 54 bytes have the same layout.
const IffcvDesc iffcv_LinePrefs = {56, 54, eObjPrefs};
const IffcvDesc iffcv_GarPrefs = {54, 54, eObjPrefs};
// Nine section records of 31 bytes make 279; the last 8 bytes in memory are not stored.
const IffcvDesc iffcv_SectPrefs = {287, 279, eSectPrefs};
const IffcvDesc iffcv_IdxPrefs = {28, 28, eIdxPrefs};
const IffcvDesc iffcv_TOCPrefs = {6, 6, eTOCPrefs};
const IffcvDesc iffcv_OutlinePrefs = {28, 28, eOutlinePrefs};
const IffcvDesc iffcv_BibPrefs = {6, 6, eBibPrefs};
const IffcvDesc iffcv_TOIPrefs = {4, 4, eTOIPrefs};
const IffcvDesc iffcv_ENOPrefs = {8, 8, eENOPrefs};
const IffcvDesc iffcv_TBlkPrefs = {264, 260, eTBlkPrefs};
const IffcvDesc iffcv_HFPrefs = {498, 497, eHFPrefs};
const IffcvDesc iffcv_PNPrefs = {190, 189, ePNPrefs};
const IffcvDesc iffcv_GrammarPrefs = {542, 542, eGrammarPrefs};
const IffcvDesc iffcv_StoryPrefs = {252, 248, eStoryPrefs};
const IffcvDesc iffcv_TablePrefs = {1140, 1126, eTablePrefs};
const IffcvDesc iffcv_FTPSPrefs = {578, 578, eFTPSPrefs};
const IffcvDesc iffcv_ACFlags = {2, 2, eACFlags};
const IffcvDesc iffcv_DocSavePrefs = {24, 24, eDocSavePrefs};
// Stored as 6 raw bytes and one word; the remaining 24 bytes of the record in memory have no
// element.
const IffcvDesc iffcv_DocInfo = {32, 8, eDocInfo};
const IffcvDesc iffcv_GuideFlags = {4, 4, eGuideFlags};
const IffcvDesc iffcv_Guide = {8, 8, eGuide};
const IffcvDesc iffcv_SectionHeader = {80, 80, eSectionHeader};
const IffcvDesc iffcv_Marker = {2, 2, eMarker};
const IffcvDesc iffcv_Rule = {24, 24, eRule};
const IffcvDesc iffcv_TextAttr = {22, 22, eTextAttr};
const IffcvDesc iffcv_Doc2 = {4, 4, eDoc2};
// The four longs at 342 are not on a multiple of four, so the struct has to be packed to two-byte
// alignment for these offsets to hold.
const IffcvDesc iffcv_GinfRecord = {422, 422, eGinfRecord};
}

namespace {
// Ties a four-character chunk id to the descriptor of its contents.
struct ChunkDesc {
    LONG id;
    const IffcvDesc *desc;
};
// The ids are all different, so the order of the entries does not matter. BOXP, OVLP and SHPP
// share one descriptor. Records that have no entry here, such as tab stops or font names, are
// reached by the name of their descriptor instead.
const ChunkDesc kChunks[] = {
    {MAKE_ID('H', 'Y', 'P', 'H'), &iffcv_HyPrefs},     {MAKE_ID('A', 'S', 'C', 'I'), &iffcv_AsciiPrefs},
    {MAKE_ID('S', 'P', 'E', 'L'), &iffcv_SplPrefs},    {MAKE_ID('P', 'R', 'G', 'H'), &iffcv_ParPrefs},
    {MAKE_ID('D', 'O', 'C', ' '), &iffcv_DocPrefs},    {MAKE_ID('P', 'I', 'C', 'P'), &iffcv_PicPrefs},
    {MAKE_ID('L', 'I', 'N', 'P'), &iffcv_LinePrefs},   {MAKE_ID('B', 'O', 'X', 'P'), &iffcv_GarPrefs},
    {MAKE_ID('O', 'V', 'L', 'P'), &iffcv_GarPrefs},    {MAKE_ID('S', 'H', 'P', 'P'), &iffcv_GarPrefs},
    {MAKE_ID('Q', 'V', 'C', 'L'), &iffcv_ColorPrefs},  {MAKE_ID('S', 'T', 'U', 'P'), &iffcv_StartPrefs},
    {MAKE_ID('T', 'Y', 'P', 'E'), &iffcv_TypePrefs},   {MAKE_ID('Q', 'V', 'S', 'C'), &iffcv_SColPrefs},
    {MAKE_ID('I', 'D', 'X', 'P'), &iffcv_IdxPrefs},    {MAKE_ID('S', 'E', 'C', '1'), &iffcv_SectPrefs},
    {MAKE_ID('P', 'A', 'G', '3'), &iffcv_PgePrefs},    {MAKE_ID('P', 'R', 'N', '3'), &iffcv_PrtPrefs},
    {MAKE_ID('T', 'B', 'L', 'K'), &iffcv_TBlkPrefs},   {MAKE_ID('S', 'A', 'V', 'P'), &iffcv_DocSavePrefs},
    {MAKE_ID('T', 'O', 'C', 'P'), &iffcv_TOCPrefs},    {MAKE_ID('O', 'U', 'T', 'P'), &iffcv_OutlinePrefs},
    {MAKE_ID('B', 'I', 'B', 'P'), &iffcv_BibPrefs},    {MAKE_ID('T', 'O', 'I', 'P'), &iffcv_TOIPrefs},
    {MAKE_ID('E', 'N', 'D', 'P'), &iffcv_ENOPrefs},    {MAKE_ID('D', 'S', 'P', '2'), &iffcv_DispPrefs},
    {MAKE_ID('T', 'U', 'L', 'S'), &iffcv_PalettePrefs}, {MAKE_ID('H', 'F', 'D', 'A'), &iffcv_HFPrefs},
    {MAKE_ID('P', 'N', 'D', 'A'), &iffcv_PNPrefs},     {MAKE_ID('G', 'R', 'M', 'R'), &iffcv_GrammarPrefs},
    {MAKE_ID('A', 'C', 'M', 'D'), &iffcv_ACFlags},     {MAKE_ID('T', 'B', 'D', 'A'), &iffcv_TablePrefs},
    {MAKE_ID('S', 'Y', 'D', 'A'), &iffcv_StoryPrefs},  {MAKE_ID('F', 'T', 'P', 'S'), &iffcv_FTPSPrefs},
    {MAKE_ID('D', 'I', 'N', 'F'), &iffcv_DocInfo},     {MAKE_ID('S', 'T', 'G', 'P'), &iffcv_GuideFlags},
};
} // namespace

// Linear search through the table; the result points to constant data that the caller must not
// free.
const struct IffcvDesc *iffcv_ChunkDesc(LONG id) {
    for (const ChunkDesc &c : kChunks)
        if (c.id == id) return c.desc;
    // Null is the answer for an id without an entry, and both functions below test for it.
    return nullptr;
}

// Fills a record in memory from a chunk's stored bytes.
void iffcv_ConvertChunk(struct Hook *hook, LONG id, const struct CollectionItem *item, APTR native, LONG size) {
    const IffcvDesc *d = iffcv_ChunkDesc(id);
    // With an unknown id, no item, no data or a size of zero or less, the native record keeps what
    // it held, so defaults set beforehand survive.
    if (!d || !item || !item->ci_Data || size <= 0) return;
    // The smaller length wins: a 20-byte chunk read with a size of 24 passes 20, so the reader is
    // not told of more bytes than the chunk has.
    LONG n = item->ci_Size < size ? item->ci_Size : size;
    if (n > 0) iffcv_ReadStruct(hook, native, item->ci_Data, d, n);
}

// The reverse of iffcv_ConvertChunk: packs the native record into the caller's buffer, with the
// capacity handed on to the writer.
LONG iffcv_StoreChunk(struct Hook *hook, LONG id, CONST_APTR native, APTR out, LONG capacity) {
    const IffcvDesc *d = iffcv_ChunkDesc(id);
    // An unknown id gives 0 and leaves the buffer untouched; otherwise the writer's own result is
    // returned.
    return d ? iffcv_WriteStruct(hook, out, native, d, capacity) : 0;
}
