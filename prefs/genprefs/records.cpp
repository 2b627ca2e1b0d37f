// Defaults of the character, paragraph, document, view, page and printer records.
#include "prefs/internal.h"
#include "plat/intuition.h"

using prf::OldWord;

// Fills preference records with their built-in starting values, one routine per record, writing
// into storage the caller owns. Many of them assign field by field and leave some bytes as they
// were, so a record that must be fully determined has to be cleared beforehand. The printer and
// page routines also accept an older record: given one, they decode its little-endian words at
// fixed byte offsets, otherwise they use constants and the system's settings. The page routine
// reads the feed from a printer record, so that record must be filled first.
void prf_defTypePrefs(struct TypePrefs *rec) {
    PRF_LOG_FN();
    // the name and path are written as strings; the rest of their buffers and the id stay as they are
    std::strcpy(rec->tp_Font.fn_Name, "Vera Sans.font");
    std::strcpy(rec->tp_Font.fn_Path, "FONTS:");
    rec->tp_Size = 12;
    rec->tp_Leading = 14;
    rec->tp_Width = 100;
    rec->tp_Oblique = rec->tp_Style = rec->tp_Script = rec->tp_Case = 0;
    rec->tp_Colour = rec->tp_NotApplied = 0;
    rec->tp_Reserved[0] = rec->tp_Reserved[1] = 0;
}

void prf_defParPrefs(struct ParPrefs *rec) {
    PRF_LOG_FN();
    *rec = ParPrefs{0, 0, 0, 0, 0, 1, 180, 0};
}

void prf_defDocPrefs(struct DocPrefs *rec) {
    PRF_LOG_FN();
    rec->dp_TabInterval = 360;   // dp_Reserved[0] stays
    rec->dp_Reserved[1] = 0;
    rec->dp_Decimal = 0;
    rec->dp_DateFormat = 2;
    rec->dp_DateOrder = 0;
    rec->dp_TimeFormat = 0;
    rec->dp_OptionWord = 0;
    rec->dp_Options = DOCOPT_DRAGDROP | DOCOPT_ANTIALIAS;
    rec->dp_Formatting = 2;
    rec->dp_AutoSave = 300;
    rec->dp_NoWarn = 0;
}

void prf_defHyPrefs(struct HyPrefs *rec) {
    PRF_LOG_FN();
    *rec = HyPrefs{1, 0, 0};
}

void prf_defSplPrefs(struct SplPrefs *rec) {
    PRF_LOG_FN();
    for (int i = 0; i < 4; i++) rec->sp_Words[i] = 0;
    // Four letters and four NULs: exactly eight bytes are written, and the literal's own
    // terminator is not among them.
    std::memcpy(rec->sp_Language, "none\0\0\0\0", 8);
}

void prf_defAsciiPrefs(struct AsciiPrefs *rec) {
    PRF_LOG_FN();
    *rec = AsciiPrefs{1, 0, 1, 0};
}

void prf_defStartPrefs(struct StartPrefs *rec) {
    PRF_LOG_FN();
    rec->st_ScreenType = 3;   // the mode id stays
    rec->st_Depth = 3;
    rec->st_ModeFlags = 0;
}

void prf_defDispPrefs(struct DispPrefs *rec) {
    PRF_LOG_FN();
    rec->dsp_Unit = 0;
    rec->dsp_DpiX = rec->dsp_DpiY = 72;
    rec->dsp_Shading = 2;
    for (int i = 0; i < 4; i++) rec->dsp_WinBox[i] = -1;
    rec->dsp_Zoom = 20;
    rec->dsp_Guides = 2;
    rec->dsp_WBColour = 1;
    rec->dsp_RulerStyle = 1;
    rec->dsp_Rulers = 1;
    rec->dsp_ClickTabs = 5;
    rec->dsp_Strip = 1;          // bytes 24 and 26 stay
    rec->dsp_CommandStrip = 2;
    rec->dsp_StripPos = 2;
    rec->dsp_InfoStrip = 1;
    rec->dsp_CommandShown = 1;
}

void prf_defDocSavePrefs(struct DocSavePrefs *rec) {
    PRF_LOG_FN();
    // Cleared first, so every byte is determined, padding included; the two non-zero fields must
    // be set after this.
    std::memset(rec, 0, sizeof *rec);
    rec->ds_Long2 = 8;
    rec->ds_LoadGroups = LOADGRP_GENSTYL;
}

namespace {

constexpr UWORD kHalftoneDithering = 0x200;   // PrintFlags

// Translates the system's printer settings into the record's own small codes. It leaves the top
// and bottom margins, first column, page selection, output and port alone, so the caller's values
// for them survive; pr_Sideways, which the caller zeroes, is replaced here.
void fromSystem(struct PrtPrefs *rec, const struct Preferences &sys) {
    rec->pr_LeftMargin = WORD(sys.PrintLeftMargin);
    rec->pr_RightMargin = WORD(sys.PrintRightMargin);
    rec->pr_LinesPerPage = UBYTE(sys.PaperLength);
    rec->pr_ColourCorrect = UBYTE(sys.PrintFlags & 7);
    rec->pr_Dithering = (sys.PrintFlags & kHalftoneDithering) ? 1 : 0;
    rec->pr_Feed = sys.PaperType != FANFOLD ? 1 : 0;
    // Densities above 4 move down by one and all others become 3: 7 gives 6, 5 gives 4, while 4
    // and 1 both give 3.
    rec->pr_Density = UBYTE(sys.PrintDensity > 4 ? sys.PrintDensity - 1 : 3);
    // Turns a count from one into a count from zero: 1 is stored as 0, 15 as 14.
    rec->pr_Threshold = UBYTE(sys.PrintThreshold - 1);
    rec->pr_Shading = UBYTE(sys.PrintShade);
    // FINE is tested before ELITE and wins if both bits are set; with neither the pitch is 0.
    rec->pr_Pitch = (sys.PrintPitch & FINE) ? 2 : (sys.PrintPitch & ELITE) ? 1 : 0;
    rec->pr_Spacing = (sys.PrintSpacing & EIGHT_LPI) ? 1 : 0;
    rec->pr_Quality = (sys.PrintQuality & LETTER) ? 1 : 0;
    rec->pr_Sideways = sys.PrintAspect == ASPECT_VERT ? 1 : 0;
}

} // namespace

// A null older record selects the constants and system settings. Otherwise the buffer must reach
// at least 48 bytes plus the size of pr_PSFile, because the fields are read from fixed offsets
// with no length check.
void prf_defPrtPrefs(struct PrtPrefs *rec, const UBYTE *older) {
    PRF_LOG_FN();
    if (!older) {
        rec->pr_TopMargin = rec->pr_BottomMargin = 6;
        rec->pr_FirstColumn = 1;
        rec->pr_PageSelection = rec->pr_Sideways = rec->pr_PrintTo = rec->pr_Port = rec->pr_PSShade = 0;
        std::memset(rec->pr_PSFile, 0, sizeof rec->pr_PSFile);
        struct Preferences sys;
        // GetPrefs may be asked for less than the whole structure, so whatever it does not fill
        // has to read as zero.
        std::memset(&sys, 0, sizeof sys);
        // The size is capped at 232 bytes, or at the structure's own size if smaller, so the copy
        // cannot run past sys. When the call yields nothing, the fields fromSystem would set are
        // left as they were, apart from pr_Sideways, already 0.
        if (GetPrefs(&sys, sizeof sys < 232 ? LONG(sizeof sys) : 232)) fromSystem(rec, sys);
        rec->pr_Order = 0;   // download stays
    } else {
        // byte fields take the low byte of the older record's word
        rec->pr_LeftMargin = WORD(OldWord(older, 16));
        rec->pr_RightMargin = WORD(OldWord(older, 18));
        rec->pr_TopMargin = WORD(OldWord(older, 26));
        rec->pr_BottomMargin = WORD(OldWord(older, 28));
        rec->pr_FirstColumn = WORD(OldWord(older, 30));
        // Bytes 42 00 (hex) at offset 14 form the word 0x0042, stored as 66 lines.
        rec->pr_LinesPerPage = UBYTE(OldWord(older, 14));
        rec->pr_Order = UBYTE(OldWord(older, 0));
        rec->pr_ColourCorrect = UBYTE(OldWord(older, 2));
        rec->pr_Dithering = UBYTE(OldWord(older, 4));
        rec->pr_Feed = UBYTE(OldWord(older, 6));
        rec->pr_Density = UBYTE(OldWord(older, 8));
        rec->pr_Threshold = UBYTE(OldWord(older, 10));
        rec->pr_Shading = UBYTE(OldWord(older, 12));
        rec->pr_Pitch = UBYTE(OldWord(older, 20));
        rec->pr_Spacing = UBYTE(OldWord(older, 22));
        rec->pr_Quality = UBYTE(OldWord(older, 24));
        // These three are single bytes at odd offsets, not words, so they bypass OldWord.
        rec->pr_PageSelection = older[35];
        rec->pr_Sideways = older[33];
        rec->pr_PrintTo = older[37];
        // the older record's three words after its ten bytes
        rec->pr_Download = UBYTE(OldWord(older, 42));
        rec->pr_Port = UBYTE(OldWord(older, 44));
        rec->pr_PSShade = UBYTE(OldWord(older, 46));
        // Copies the full field width without adding a terminator; the older record has to supply
        // it.
        std::memcpy(rec->pr_PSFile, older + 48, sizeof rec->pr_PSFile);
    }
    // Both paths end here: the older record provides none of the fields below.
    rec->pr_ThumbnailCount = 4;
    rec->pr_Thumbnails = 0;
    rec->pr_CropMarks = 0;
    rec->pr_Lpi = 60;
    rec->pr_Angle = 45;
    rec->pr_Scale = 100;
    rec->pr_Halftone = 0;
    rec->pr_Spot = 0;
    rec->pr_PSPaper = PAPER_LETTER;   // the orientation (byte 169) stays
    rec->pr_PSWidth = prf_PaperSizes[PAPER_LETTER][0];
    rec->pr_PSHeight = prf_PaperSizes[PAPER_LETTER][1];
}

void prf_defPgePrefs(struct PgePrefs *rec, const UBYTE *older, const struct PrtPrefs *prt) {
    PRF_LOG_FN();
    static const MarginSet tall[5] = {
        {450, 450, 180, 180}, {135, 270, 180, 180}, {720, 720, 180, 180}, {0, 0, 180, 180}, {450, 450, 180, 180},
    };
    rec->pg_Orientation = 0;
    rec->pg_PrinterKind = PRTKIND_OTHER;
    for (int k = 0; k < 5; k++) {
        MarginSet t = tall[k];
        // The PRTKIND_OTHER row of the table counts only when a printer record is given and its
        // feed is 1; a null prt is treated like any other feed.
        if (k == PRTKIND_OTHER && !(prt && prt->pr_Feed == 1)) t = MarginSet{0, 0, 180, 180};
        rec->pg_Presets[k] = t;
        // Slots 0 to 4 serve orientation 0 and slots 5 to 9 the turned page, with the side margins
        // moved into the first two members. The + 5 must match the lookup of pg_Margins below.
        rec->pg_Presets[k + 5] = MarginSet{t.ms_Right, t.ms_Left, t.ms_Top, t.ms_Bottom};
    }
    if (older) {
        UWORD kind = OldWord(older, 0);
        // a kind beyond the table (damaged file) is taken as custom, with the record's own size
        if (kind > PAPER_A5) kind = PAPER_CUSTOM;
        rec->pg_Paper = UBYTE(kind);
        if (kind == PAPER_CUSTOM) {
            rec->pg_Width = WORD(OldWord(older, 2));
            rec->pg_Height = WORD(OldWord(older, 4));
        } else {
            // The kind was limited to PAPER_A5 above, so it can index the size table; for a listed
            // paper the older record's own size words are ignored.
            rec->pg_Width = prf_PaperSizes[kind][0];
            rec->pg_Height = prf_PaperSizes[kind][1];
        }
        rec->pg_Margins = MarginSet{WORD(OldWord(older, 6)), WORD(OldWord(older, 8)), WORD(OldWord(older, 10)),
                                    WORD(OldWord(older, 12))};
        rec->pg_Pages = older[26];
        rec->pg_FirstPage = WORD(OldWord(older, 32));
    } else {
        rec->pg_Paper = PAPER_LETTER;
        rec->pg_Width = prf_PaperSizes[PAPER_CUSTOM][0];
        rec->pg_Height = prf_PaperSizes[PAPER_CUSTOM][1];
        rec->pg_Pages = 0;
        // Needs the presets, orientation and printer kind set above. Here it picks the upright
        // PRTKIND_OTHER preset, so the default margins follow the printer's feed.
        rec->pg_Margins = rec->pg_Presets[rec->pg_PrinterKind + (rec->pg_Orientation ? 5 : 0)];
        rec->pg_FirstPage = 1;
    }
    rec->pg_Numbering = 0;
    rec->pg_PageText = 0;   // the number style (byte 101) stays
    std::memset(rec->pg_Prefix, 0, sizeof rec->pg_Prefix);
}
