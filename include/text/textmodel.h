/* The text model: paragraphs with their character, run and tab-stop streams, laid-out lines and caret ends.
 * Shared with the document and clipboard readers and the import filters, so every fixed layout is pinned. */
#ifndef SCRIBORA_TEXT_TEXTMODEL_H
#define SCRIBORA_TEXT_TEXTMODEL_H

#include "plat/exec.h"
#include "plat/qvshell.h"
#include "prefs/records.h"   /* TabStop, FontName */

PLAT_EXTERN_C_BEGIN

/* tpFlags */
#define TPF_LEFT      0x0001
#define TPF_RIGHT     0x0002
#define TPF_CENTER    0x0004
#define TPF_JUSTIFY   0x0008
#define TPF_ALIGNMASK 0x000F
#define TPF_KEEP10    0x0010
#define TPF_PAGEBREAK 0x0020
#define TPF_VARIABLE  0x0040
#define TPF_ONEHALF   0x0080
#define TPF_DOUBLE    0x0100
#define TPF_SINGLE    0x0200
#define TPF_SPACEMASK 0x03C0
#define TPF_KEEP400   0x0400
#define TPF_KEEP800   0x0800
#define TPF_KEEP1000  0x1000
#define TPF_EDITED    0x2000
#define TPF_DEFERRED  0x4000
#define TPF_RESTYLE   TPF_DEFERRED   /* the paragraph's style changed: re-applied by the styles */
#define TPF_HYPHEN    0x8000
#define TPF_SPLITMASK 0x8fcf   /* what a split-off paragraph inherits */

struct TextPara {
    struct MinNode    tp_Node;
    LONG              tpLeft;
    LONG              tpRight;
    LONG              tpFirst;
    WORD              tpHotZone;
    UWORD             tpFlags;
    UBYTE             tpZero;
    UBYTE             tpStyleId;
    struct DataStream tpData;
    struct DataStream tpAttrs;
    struct DataStream tpTabs;
};
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpLeft) == 16, "tpLeft at 16");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpHotZone) == 28, "tpHotZone at 28");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpFlags) == 30, "tpFlags at 30");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpStyleId) == 33, "tpStyleId at 33");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpData) == 40, "tpData at 40");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpAttrs) == 64, "tpAttrs at 64");
PLAT_STATIC_ASSERT(offsetof(struct TextPara, tpTabs) == 88, "tpTabs at 88");
PLAT_STATIC_ASSERT(sizeof(struct TextPara) == 112, "TextPara is 112 bytes");

/* Style bits */
#define TAS_LINEMASK     0x07
#define TAS_UNDERLINE    0x01
#define TAS_DOUBLEULINE  0x02
#define TAS_STRIKE       0x04
#define TAS_BOLD         0x08
#define TAS_ITALIC       0x10
#define ULINE_SPELLED    0x20
#define ULINE_SPELL      0x40
#define TAS_EDITMASK     0x1F   /* editing clears the speller bits */

/* Mode: run kinds */
#define TAM_TEXT   0
#define TAM_TAB    1
#define TAM_DATE   2
#define TAM_TIME   3
#define TAM_PAGE   4
#define TAM_MERGE  16
#define TAM_NUMBER 17

#define TA_SCRIPT(a) ((a)->ScriptCase & 0x0F)
#define TA_CASE(a)   (((a)->ScriptCase >> 4) & 0x0F)

struct __attribute__((packed, aligned(2))) TextAttr {
    LONG  Len;
    UWORD FontID;
    UWORD FSize;
    UBYTE Color;
    UBYTE Style;
    UBYTE ScriptCase;
    UBYTE Mode;
    LONG  Offset;
    UBYTE Oblique;
    UBYTE Reserved;
    UWORD Width;
    UWORD Leading;
};
PLAT_STATIC_ASSERT(sizeof(struct TextAttr) == 22, "TextAttr is 22 bytes");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, FontID) == 4, "FontID at 4");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, FSize) == 6, "FSize at 6");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Color) == 8, "Color at 8");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Style) == 9, "Style at 9");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, ScriptCase) == 10, "ScriptCase at 10");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Mode) == 11, "Mode at 11");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Offset) == 12, "Offset at 12");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Oblique) == 16, "Oblique at 16");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Width) == 18, "Width at 18");
PLAT_STATIC_ASSERT(offsetof(struct TextAttr, Leading) == 20, "Leading at 20");

/* TabStop (prefs/records.h): ts_Kind 1 left, 2 right, 4 centred, 8 decimal; ts_Leader; ts_Pos */
#define TABK_LEFT    1
#define TABK_RIGHT   2
#define TABK_CENTER  4
#define TABK_DECIMAL 8
PLAT_STATIC_ASSERT(sizeof(struct TabStop) == 8, "TabStop is 8 bytes");
PLAT_STATIC_ASSERT(offsetof(struct TabStop, ts_Pos) == 4, "TabStop Pos at 4");
PLAT_STATIC_ASSERT(sizeof(struct FontName) == 144, "FontName is 144 bytes");
PLAT_STATIC_ASSERT(offsetof(struct FontName, fn_ID) == 46, "FontName id at 46");
PLAT_STATIC_ASSERT(offsetof(struct FontName, fn_Path) == 48, "FontName path at 48");

struct TextLine {
    struct MinNode   tl_Node;
    struct TextPara *tlPara;
    LONG             tlDataOff;
    LONG             tlYOff;
    UWORD            tlColumn;
    UWORD            tlXOff;
    WORD             tlXOff2;
    WORD             tlBytes;
    WORD             tlMps;
    WORD             tlLineHt;
    WORD             tlBaseLine;
    WORD             tlSpaces;
    WORD             tlHyMps;
    WORD             tlSpMps;
    WORD             tlHyChrs;
    WORD             tlSpChrs;
    UBYTE            tlHyKind;
    UBYTE            tlHyChar;
    UWORD            tlFrame;
    WORD             tlSpellDirty;
};

struct TextCaret {
    struct TextPara *Para;
    struct TextLine *Line;
    struct TextAttr *AttrPtr;
    WORD             Attr;
    LONG             DataOff;
    LONG             cx;
    LONG             cy1;
    LONG             cy2;
    APTR             cvals;
};

#define TA_COUNT(p) ((LONG)((p)->tpAttrs.DataLength / sizeof(struct TextAttr)))
#define TA_ARRAY(p) ((struct TextAttr *)(p)->tpAttrs.Data)
#define TS_COUNT(p) ((LONG)((p)->tpTabs.DataLength / sizeof(struct TabStop)))
#define TS_ARRAY(p) ((struct TabStop *)(p)->tpTabs.Data)
#define TP_CHARS(p) ((LONG)(p)->tpData.DataLength)
#define TP_TEXT(p)  ((UBYTE *)(p)->tpData.Data)

struct te;

/* model helpers */
LONG te_InsMidStream(struct DataStream *stream, LONG index, LONG size, LONG count);
/* A paragraph's tab stops (text/tabstops.cpp), kept in ascending positions with none equal (the first of equal
 * ones kept; a stop of kind 0 ends the list). te_SetTabStops puts copies of count stops of src in place of the
 * paragraph's (a new stream in the paragraph stream's pool, swapped in only when made: FALSE leaves the old
 * stops); te_NormaliseTabs puts the paragraph's own stops in order in place and answers their count;
 * te_InsertTabStop adds one stop: 0 inserted, 1 a stop at that position already (nothing changed), -1 no memory
 * (nothing changed). */
BOOL te_SetTabStops(struct TextPara *para, const struct TabStop *src, LONG count);
LONG te_NormaliseTabs(struct TextPara *para);
WORD te_HasTabStop(const struct TextPara *para, LONG position);
WORD te_InsertTabStop(struct TextPara *para, UWORD kind, UWORD leader, LONG position);
void te_InitParaStreams(struct MemPool *pool, struct TextPara *para);
void tei_FreePara(struct MemPool *pool, struct TextPara *para);
void tei_FreeParaList(struct te *te, struct List *list);
BOOL te_AttrsEqual(const struct TextAttr *a, const struct TextAttr *b);
/* caret rule: a boundary belongs to the run on its left */
WORD tmv_AttrIndexAt(struct TextPara *para, LONG offset);
struct TextAttr *tcr_AttrRunAt(struct TextPara *para, LONG offset, WORD *index);
LONG te_OffsetInRun(struct TextPara *para, LONG offset);
BOOL tcr_IsWordChar(UBYTE c, WORD cls);
BOOL tcr_IsLatin1Letter(UBYTE c);

PLAT_EXTERN_C_END

#endif
