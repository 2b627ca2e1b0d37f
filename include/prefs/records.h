/* The preference records: the application defaults and every document's copy have these layouts, and the
 * preferences and document files store them. In memory every record is packed (no gaps) and little-endian;
 * the stored, big-endian form is fileio's (fileio/iffcv.h). Lengths are 1/720 inch unless noted.
 * Packed fields are read and written by value; never take a reference to one (some sit at odd offsets). */
#ifndef SB_PREFS_RECORDS_H
#define SB_PREFS_RECORDS_H

#include <stddef.h>
#include "plat/exec.h"

#pragma pack(push, 1)

/* ---- character and paragraph format ---------------------------------------------------------- */

struct FontName {
    char  fn_Name[46];     /* font file name, "Vera Sans.font" */
    UWORD fn_ID;           /* id in the document font table */
    char  fn_Path[96];     /* directory; empty = the standard font directory */
};

struct TypePrefs {
    struct FontName tp_Font;
    UWORD tp_Size;         /* points */
    UWORD tp_Leading;      /* points */
    UWORD tp_Width;        /* per cent */
    WORD  tp_Oblique;      /* slant, per cent: -20..20 */
    UWORD tp_Style;
    UWORD tp_Script;       /* 0 normal, 1 sub, 2 super */
    UWORD tp_Case;         /* 0 as typed, 1 small caps, 2 all caps */
    WORD  tp_Colour;       /* document colour 0..15; -1 unset */
    UWORD tp_NotApplied;   /* the ApplyOptions kinds NOT applied (styles/formats.h); 0: all applied */
    UWORD tp_Reserved[2];
};

struct ParPrefs {
    WORD pp_Left;
    WORD pp_Right;
    WORD pp_First;
    WORD pp_Spacing;       /* 0 single, 1 one and a half, 2 double, 3 variable */
    WORD pp_Align;         /* 0 left, 1 right, 2 centre, 3 full */
    WORD pp_Hyphenate;
    WORD pp_HotZone;
    WORD pp_Reserved;
};

struct TabStop {
    UWORD ts_Kind;         /* 0 empty entry */
    UWORD ts_Leader;
    LONG  ts_Pos;
};

/* ---- document, view, page and printer --------------------------------------------------------- */

#define DOCOPT_DRAGDROP  0x01
#define DOCOPT_SPELLTYPE 0x02
#define DOCOPT_SYSFREQ   0x04
#define DOCOPT_AUTOSAVE  0x08
#define DOCOPT_ANTIALIAS 0x10

struct DocPrefs {
    WORD  dp_TabInterval;
    WORD  dp_Reserved[2];  /* the second one's low byte: page-number format of older files */
    WORD  dp_Decimal;
    WORD  dp_DateFormat;
    WORD  dp_DateOrder;
    WORD  dp_TimeFormat;
    WORD  dp_OptionWord;
    UWORD dp_Options;
    WORD  dp_Formatting;
    WORD  dp_AutoSave;     /* seconds */
    UBYTE dp_NoWarn;
};

struct HyPrefs {
    WORD  hy_On;
    WORD  hy_Memory;
    UBYTE hy_Method;
};

struct SplPrefs {
    WORD sp_Words[4];
    char sp_Language[8];
};

struct AsciiPrefs {
    WORD ap_NewLinePara;
    WORD ap_BlankLinePara;
    WORD ap_NewLineOut;
    WORD ap_BlankLineOut;
};

struct StartPrefs {
    WORD  st_ScreenType;   /* 0 Workbench, 1 own screen, 3 ask */
    WORD  st_Depth;
    ULONG st_ModeFlags;
    ULONG st_ModeID;
};

struct DispPrefs {
    WORD  dsp_Unit;
    WORD  dsp_DpiX;
    WORD  dsp_DpiY;
    WORD  dsp_Shading;
    WORD  dsp_WinBox[4];
    UBYTE dsp_Zoom;        /* 5 % steps, 4..76 */
    UBYTE dsp_Guides;
    WORD  dsp_WBColour;
    UBYTE dsp_RulerStyle;
    UBYTE dsp_Rulers;
    UBYTE dsp_ClickTabs;
    UBYTE dsp_Strip;
    UBYTE dsp_Reserved1;
    UBYTE dsp_CommandStrip;
    UBYTE dsp_Reserved2;
    UBYTE dsp_StripPos;
    UBYTE dsp_InfoStrip;
    UBYTE dsp_CommandShown;
};

struct PalettePlace {
    UBYTE pl_Flags;        /* 0x1 open, 0x2 position saved */
    UBYTE pl_Reserved;
    WORD  pl_Left;
    WORD  pl_Top;
    WORD  pl_Count2;
    WORD  pl_Count1;
    WORD  pl_Width;
    ULONG pl_Reserved2;
};

struct PalettePrefs {
    struct PalettePlace pal_Place[6];
};

struct MarginSet {
    WORD ms_Top, ms_Bottom, ms_Left, ms_Right;
};

#define PAPER_LETTER 0
#define PAPER_LEGAL  1
#define PAPER_A4     2
#define PAPER_B5     3
#define PAPER_CUSTOM 4
#define PAPER_A3     5
#define PAPER_A5     6

#define PRTKIND_LASER      0
#define PRTKIND_DESKJET    1
#define PRTKIND_SHEETFED   2
#define PRTKIND_CONTINUOUS 3
#define PRTKIND_OTHER      4

struct PgePrefs {
    UBYTE pg_Orientation;  /* 0 tall, 1 wide */
    UBYTE pg_Paper;
    WORD  pg_Width;
    WORD  pg_Height;
    struct MarginSet pg_Margins;
    UBYTE pg_Pages;
    UBYTE pg_PrinterKind;
    struct MarginSet pg_Presets[10];   /* 0..4 tall per printer kind, 5..9 wide */
    WORD  pg_FirstPage;
    WORD  pg_Numbering;
    UBYTE pg_PageText;
    UBYTE pg_NumberFormat;
    char  pg_Prefix[9];
};

struct PrtPrefs {
    WORD  pr_LeftMargin;
    WORD  pr_RightMargin;
    WORD  pr_TopMargin;
    WORD  pr_BottomMargin;
    WORD  pr_FirstColumn;
    UBYTE pr_LinesPerPage;
    UBYTE pr_Order;
    UBYTE pr_ColourCorrect;
    UBYTE pr_Dithering;
    UBYTE pr_Feed;         /* 0 continuous, 1 single sheets */
    UBYTE pr_Density;
    UBYTE pr_Threshold;
    UBYTE pr_Shading;
    UBYTE pr_Pitch;
    UBYTE pr_Spacing;
    UBYTE pr_Quality;
    UBYTE pr_PageSelection;
    UBYTE pr_Sideways;
    UBYTE pr_PrintTo;
    UBYTE pr_ThumbnailCount;
    UBYTE pr_Thumbnails;
    UBYTE pr_Download;
    UBYTE pr_Port;
    UBYTE pr_PSShade;
    UBYTE pr_Lpi;
    UBYTE pr_Scale;
    UBYTE pr_Halftone;
    UBYTE pr_Spot;
    UBYTE pr_CropMarks;
    char  pr_PSFile[128];
    UBYTE pr_Reserved[4];
    WORD  pr_Angle;
    UBYTE pr_PSPaper;
    UBYTE pr_PSOrientation;
    WORD  pr_PSWidth;
    WORD  pr_PSHeight;
};

#define LOADGRP_STRIPS  0x1
#define LOADGRP_DOC     0x2
#define LOADGRP_MACROS  0x4
#define LOADGRP_GENSTYL 0x8

struct DocSavePrefs {
    WORD  ds_Words[5];
    UBYTE ds_Bytes[2];
    ULONG ds_Long1;
    ULONG ds_Long2;        /* 8 */
    ULONG ds_LoadGroups;   /* 8: generated-section styles */
};

/* the older records of former files, kept as converted scratch images (words little-endian in place) */
#define PRF_OLDPRNT_SIZE 176
#define PRF_OLDPAGE_SIZE 34

/* ---- lists and styles ------------------------------------------------------------------------- */

/* A preference list: the count always equals the number of nodes. Each node is a shell node whose payload
 * (ln_Name) holds one record; nodes made here carry record size + 2 bytes. */
#pragma pack(pop)
struct PrefList {
    UWORD          pl_Count;
    struct MinList pl_List;
};
#pragma pack(push, 1)

#define STYLEPART_PARA    0x01
#define STYLEPART_TABS    0x02
#define STYLEPART_CHAR    0x04
#define STYLEPART_TOC     0x08
#define STYLEPART_FKEY    0x10
#define STYLEPART_OUTLINE 0x20

struct NewStyle {
    struct TypePrefs ns_Type;
    struct ParPrefs  ns_Para;
    struct TabStop   ns_Tabs[8];
    char  ns_Name[20];
    UBYTE ns_Number;
    UBYTE ns_TocStyle;
    UBYTE ns_OutlineStyle;
    UBYTE ns_Parts;
    UBYTE ns_BasedOn;
    UBYTE ns_Next;         /* the next paragraph's style: 0 the same, 1 none, n >= 2 the style numbered n - 1 */
    WORD  ns_FKey;         /* function-key slot, -1 none */
    UBYTE ns_Reserved[2];
    ULONG ns_ChangeMask;
};
#define NEWSTYLE_NODE_PAYLOAD (sizeof(struct NewStyle) + 2)

struct ACEntry {
    char ac_Word[32];
    char ac_Replacement[32];
};

/* font substitution of the RTF filter */
struct RTFFontEntry {
    char            rf_RTFName[48];
    struct FontName rf_Font;
};

/* ---- colours ---------------------------------------------------------------------------------- */

struct ColorEntry {
    ULONG ce_RGB;          /* 0x00RRGGBB */
    char  ce_Name[16];
};

struct ColorPrefs {
    struct ColorEntry cp_Colors[16];
};

struct SColPrefs {
    ULONG sc_Reserved;
    ULONG sc_Pen[4];       /* 0x00RRGGBB */
    UBYTE sc_More[16];
};

/* ---- objects, tables, frames ------------------------------------------------------------------ */

struct ObjHead {
    ULONG oh_LineColour;
    ULONG oh_FillColour;
    WORD  oh_TextFlow;     /* 0..3 around the object, 4 not at all */
    WORD  oh_FlowDistance;
    WORD  oh_LineWeight;   /* tenths of a point */
    WORD  oh_Reserved;
    WORD  oh_Fill;
    UBYTE oh_Display;      /* graphics: 1 box, 2 preview, 3 full; others: with oh_Linked an i16 */
    UBYTE oh_Linked;
    UBYTE oh_Reserved2;
};

struct GarPrefs {
    struct ObjHead gp_Head;
    UBYTE gp_More[33];
};

struct LinePrefs {
    struct ObjHead lp_Head;
    UBYTE lp_More[35];
};

struct LineFillSpec {
    LONG  lf_Colour;
    WORD  lf_Word1;
    WORD  lf_Word2;        /* fills: 100; lines: weight in tenths of a point */
    LONG  lf_Long;
};

struct CellFormat {
    struct TypePrefs cf_Type;
    struct ParPrefs  cf_Para;
    UBYTE cf_Reserved[2];
    ULONG cf_Long;
};

struct TablePrefs {
    LONG  tp_Columns;
    LONG  tp_Rows;
    LONG  tp_ColumnWidth;
    UWORD tp_Style;
    UWORD tp_StyleFlags;
    UWORD tp_TextFlow;
    WORD  tp_FlowDist;
    UWORD tp_RowHtMethod;
    UWORD tp_RowHt;
    UWORD tp_SpaceBtwn;
    UBYTE tp_Reserved[2];
    struct LineFillSpec tp_Fills[5];
    struct LineFillSpec tp_Lines[6];
    struct CellFormat   tp_Cells[5];
    WORD  tp_Flow;         /* the text flow a new table takes */
    WORD  tp_FlowDistance;
    char  tp_Name[36];
};

struct StoryPrefs {
    struct LineFillSpec sy_Fill;
    struct LineFillSpec sy_Line;
    struct CellFormat   sy_Text;
    WORD  sy_TextFlow;
    WORD  sy_FlowDistance;
    char  sy_Name[36];
};

struct TBlkPrefs {
    struct ObjHead tb_Head;
    UBYTE tb_More[35];
    struct TypePrefs tb_Type;
    WORD  tb_Word;
    char  tb_Text[40];
};

/* ---- headers, footers, page numbers, sections ------------------------------------------------- */

struct HFPart {
    WORD  hf_Items[3];     /* inside, centre, outside: 0 nothing, 1 date, 2 page number, 3 text, 4 section */
    WORD  hf_Height;
    struct TypePrefs hf_Format;
    char  hf_Text[66];
};

struct HFPrefs {
    struct HFPart hf_Header;
    struct HFPart hf_Footer;
    WORD  hf_Words[3];
    UBYTE hf_Bytes[3];
    UBYTE hf_More[9];
};

struct PNPrefs {
    WORD  pn_InsertIn;     /* 0 header, 1 footer */
    WORD  pn_Position;     /* 0 left, 1 centre, 2 right */
    WORD  pn_Height;
    WORD  pn_DisplayOn;
    struct TypePrefs pn_Format;
    WORD  pn_Words[2];
    UBYTE pn_Bytes[3];
    UBYTE pn_More[9];
};

struct SectionPrefs {
    WORD  se_Top;
    WORD  se_Bottom;
    WORD  se_Inside;
    WORD  se_Outside;
    WORD  se_Header;
    WORD  se_Footer;
    WORD  se_Columns;
    WORD  se_Gutter;
    WORD  se_FirstPage;
    UBYTE se_PageText;
    UBYTE se_NumberFormat;
    WORD  se_FirstPageMode;
    char  se_Prefix[9];
};

#define SECT_OUTLINE 0
#define SECT_TITLE   1
#define SECT_PREFACE 2
#define SECT_TOC     3
#define SECT_TOI     4
#define SECT_MAIN    5
#define SECT_ENDNOTE 6
#define SECT_BIB     7
#define SECT_INDEX   8

struct SectPrefs {
    struct SectionPrefs sp_Sect[9];
    UBYTE sp_More[8];
};

/* ---- generated sections, grammar -------------------------------------------------------------- */

struct IdxPrefs     { ULONG ix_Flags; UBYTE ix_More[24]; };
struct TOCPrefs     { ULONG tc_Flags; UBYTE tc_PageNumFrom; UBYTE tc_Byte; };
struct TOIPrefs     { ULONG ti_Flags; };
struct ENOPrefs     { ULONG en_Flags; ULONG en_Indent; };
struct BibPrefs     { ULONG bb_Flags; WORD bb_Indent; };
struct OutlinePrefs { WORD ol_Flags; WORD ol_Indent; UBYTE ol_More[24]; };

struct GrammarRuleSet {
    char  gr_Name[32];
    WORD  gr_Levels[3];
    WORD  gr_Reserved;
    ULONG gr_RuleCount;    /* 46 */
    UBYTE gr_Rules[46];
};

struct GrammarPrefs {
    struct GrammarRuleSet gm_Sets[6];
    WORD  gm_Current;
};

/* PDF network output settings; the password never goes into a preferences file */
struct FTPSPrefs {
    char  ft_Server[64];
    char  ft_Login[64];
    char  ft_Password[128];
    char  ft_Dir[256];
    char  ft_More[64];
    UWORD ft_Port;
};

#pragma pack(pop)

#define PRF_CHECK_SIZE(t, n) PLAT_STATIC_ASSERT(sizeof(struct t) == (n), #t " is " #n " bytes")
#define PRF_CHECK_OFF(t, f, n) PLAT_STATIC_ASSERT(offsetof(struct t, f) == (n), #t "." #f " at " #n)

PRF_CHECK_SIZE(FontName, 144);
PRF_CHECK_OFF(FontName, fn_ID, 46);
PRF_CHECK_OFF(FontName, fn_Path, 48);
PRF_CHECK_SIZE(TypePrefs, 166);
PRF_CHECK_OFF(TypePrefs, tp_Size, 144);
PRF_CHECK_SIZE(ParPrefs, 16);
PRF_CHECK_SIZE(TabStop, 8);
PRF_CHECK_SIZE(DocPrefs, 23);
PRF_CHECK_OFF(DocPrefs, dp_Options, 16);
PRF_CHECK_OFF(DocPrefs, dp_AutoSave, 20);
PRF_CHECK_SIZE(HyPrefs, 5);
PRF_CHECK_SIZE(SplPrefs, 16);
PRF_CHECK_OFF(SplPrefs, sp_Language, 8);
PRF_CHECK_SIZE(AsciiPrefs, 8);
PRF_CHECK_SIZE(StartPrefs, 12);
PRF_CHECK_SIZE(DispPrefs, 30);
PRF_CHECK_OFF(DispPrefs, dsp_Zoom, 16);
PRF_CHECK_OFF(DispPrefs, dsp_Guides, 17);
PRF_CHECK_OFF(DispPrefs, dsp_WBColour, 18);
PRF_CHECK_OFF(DispPrefs, dsp_ClickTabs, 22);
PRF_CHECK_OFF(DispPrefs, dsp_Strip, 23);
PRF_CHECK_OFF(DispPrefs, dsp_CommandStrip, 25);
PRF_CHECK_OFF(DispPrefs, dsp_StripPos, 27);
PRF_CHECK_OFF(DispPrefs, dsp_CommandShown, 29);
PRF_CHECK_SIZE(PalettePlace, 16);
PRF_CHECK_SIZE(PalettePrefs, 96);
PRF_CHECK_SIZE(PgePrefs, 111);
PRF_CHECK_OFF(PgePrefs, pg_Margins, 6);
PRF_CHECK_OFF(PgePrefs, pg_Pages, 14);
PRF_CHECK_OFF(PgePrefs, pg_Presets, 16);
PRF_CHECK_OFF(PgePrefs, pg_FirstPage, 96);
PRF_CHECK_OFF(PgePrefs, pg_NumberFormat, 101);
PRF_CHECK_OFF(PgePrefs, pg_Prefix, 102);
PRF_CHECK_SIZE(PrtPrefs, 174);
PRF_CHECK_OFF(PrtPrefs, pr_LinesPerPage, 10);
PRF_CHECK_OFF(PrtPrefs, pr_PrintTo, 23);
PRF_CHECK_OFF(PrtPrefs, pr_CropMarks, 33);
PRF_CHECK_OFF(PrtPrefs, pr_PSFile, 34);
PRF_CHECK_OFF(PrtPrefs, pr_Angle, 166);
PRF_CHECK_OFF(PrtPrefs, pr_PSOrientation, 169);
PRF_CHECK_OFF(PrtPrefs, pr_PSHeight, 172);
PRF_CHECK_SIZE(DocSavePrefs, 24);
PRF_CHECK_OFF(DocSavePrefs, ds_LoadGroups, 20);
PRF_CHECK_SIZE(PrefList, 32);
PRF_CHECK_SIZE(NewStyle, 280);
PRF_CHECK_OFF(NewStyle, ns_Tabs, 182);
PRF_CHECK_OFF(NewStyle, ns_Name, 246);
PRF_CHECK_OFF(NewStyle, ns_Number, 266);
PRF_CHECK_OFF(NewStyle, ns_FKey, 272);
PRF_CHECK_OFF(NewStyle, ns_ChangeMask, 276);
PRF_CHECK_SIZE(ACEntry, 64);
PRF_CHECK_SIZE(RTFFontEntry, 192);
PRF_CHECK_SIZE(ColorPrefs, 320);
PRF_CHECK_SIZE(SColPrefs, 36);
PRF_CHECK_SIZE(ObjHead, 21);
PRF_CHECK_OFF(ObjHead, oh_LineWeight, 12);
PRF_CHECK_OFF(ObjHead, oh_Fill, 16);
PRF_CHECK_OFF(ObjHead, oh_Display, 18);
PRF_CHECK_SIZE(GarPrefs, 54);
PRF_CHECK_SIZE(LinePrefs, 56);
PRF_CHECK_SIZE(LineFillSpec, 12);
PRF_CHECK_SIZE(CellFormat, 188);
PRF_CHECK_SIZE(TablePrefs, 1140);
PRF_CHECK_OFF(TablePrefs, tp_Fills, 28);
PRF_CHECK_OFF(TablePrefs, tp_Lines, 88);
PRF_CHECK_OFF(TablePrefs, tp_Cells, 160);
PRF_CHECK_OFF(TablePrefs, tp_Flow, 1100);
PRF_CHECK_OFF(TablePrefs, tp_Name, 1104);
PRF_CHECK_SIZE(StoryPrefs, 252);
PRF_CHECK_OFF(StoryPrefs, sy_Text, 24);
PRF_CHECK_OFF(StoryPrefs, sy_TextFlow, 212);
PRF_CHECK_OFF(StoryPrefs, sy_Name, 216);
PRF_CHECK_SIZE(TBlkPrefs, 264);
PRF_CHECK_OFF(TBlkPrefs, tb_Type, 56);
PRF_CHECK_OFF(TBlkPrefs, tb_Text, 224);
PRF_CHECK_SIZE(HFPart, 240);
PRF_CHECK_OFF(HFPart, hf_Format, 8);
PRF_CHECK_OFF(HFPart, hf_Text, 174);
PRF_CHECK_SIZE(HFPrefs, 498);
PRF_CHECK_OFF(HFPrefs, hf_Words, 480);
PRF_CHECK_SIZE(PNPrefs, 190);
PRF_CHECK_OFF(PNPrefs, pn_Words, 174);
PRF_CHECK_OFF(PNPrefs, pn_Bytes, 178);
PRF_CHECK_SIZE(SectionPrefs, 31);
PRF_CHECK_OFF(SectionPrefs, se_PageText, 18);
PRF_CHECK_OFF(SectionPrefs, se_FirstPageMode, 20);
PRF_CHECK_OFF(SectionPrefs, se_Prefix, 22);
PRF_CHECK_SIZE(SectPrefs, 287);
PRF_CHECK_SIZE(IdxPrefs, 28);
PRF_CHECK_SIZE(TOCPrefs, 6);
PRF_CHECK_SIZE(TOIPrefs, 4);
PRF_CHECK_SIZE(ENOPrefs, 8);
PRF_CHECK_SIZE(BibPrefs, 6);
PRF_CHECK_SIZE(OutlinePrefs, 28);
PRF_CHECK_SIZE(GrammarRuleSet, 90);
PRF_CHECK_SIZE(GrammarPrefs, 542);
PRF_CHECK_SIZE(FTPSPrefs, 578);

#endif
