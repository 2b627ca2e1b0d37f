/* The application defaults (the preference area of AppShared), each document's copies, and the numbers of
 * the preference parts that are copied from a document into the defaults. */
#ifndef SB_PREFS_AREA_H
#define SB_PREFS_AREA_H

#include "prefs/records.h"

/* The application-wide preference area, in the order of the defaults table. Records are packed; the area
 * itself is naturally aligned. */
struct PrefArea {
    WORD                as_Loaded;          /* 1 when the last preferences file read ended without error */
    struct AsciiPrefs   as_AsciiPrefs;
    struct StartPrefs   as_StartPrefs;
    struct PgePrefs     as_PgePrefs;
    struct DispPrefs    as_DispPrefs;
    struct DocPrefs     as_DocPrefs;
    struct ParPrefs     as_ParPrefs;
    struct PrtPrefs     as_PrtPrefs;
    struct SplPrefs     as_SplPrefs;
    struct HyPrefs      as_HyPrefs;
    struct TypePrefs    as_TypePrefs;
    struct ColorPrefs   as_ColorPrefs;
    struct GarPrefs     as_PicPrefs;
    struct LinePrefs    as_LinePrefs;
    struct GarPrefs     as_BoxPrefs;
    struct GarPrefs     as_OvalPrefs;
    struct PalettePrefs as_PalettePrefs;    /* tool-window placements: only here */
    struct PrefList     as_StylePrefs;
    struct PrefList     as_IdxStylePrefs;
    struct PrefList     as_TofCStylePrefs;
    struct PrefList     as_OLStylePrefs;
    struct PrefList     as_FNStylePrefs;
    struct PrefList     as_BibStylePrefs;
    struct PrefList     as_TofIStylePrefs;
    struct PrefList     as_MacroPrefs;
    struct PrefList     as_FontPrefs;
    struct PrefList     as_RTFFontPrefs;
    struct PrefList     as_ButtonStrips;    /* the button strip set, in its owner's form */
    struct SColPrefs    as_SColPrefs;       /* the saved screen colours */
    struct SColPrefs    as_ScreenColors;    /* the screen colours in use; never stored */
    struct IdxPrefs     as_IdxPrefs;
    struct TOCPrefs     as_TOCPrefs;
    struct TOIPrefs     as_TOIPrefs;
    struct ENOPrefs     as_ENOPrefs;
    struct BibPrefs     as_BibPrefs;
    struct OutlinePrefs as_OutlinePrefs;
    struct DocSavePrefs as_DocSavePrefs;
    struct SectPrefs    as_SectPrefs;
    struct TBlkPrefs    as_TBlkPrefs;
    struct HFPrefs      as_HFPrefs;
    struct PNPrefs      as_PNPrefs;
    struct GarPrefs     as_ShapePrefs;
    struct GrammarPrefs as_GrammarPrefs;
    UWORD               as_ACFlags;
    struct PrefList     as_ACList;
    struct TablePrefs   as_TablePrefs;
    struct StoryPrefs   as_StoryPrefs;
    struct FTPSPrefs    as_FTPSPrefs;       /* PDF network output settings: only here */
};

/* A document's own copies of the records that have one (CTAppData embeds this). */
struct DocPrefsArea {
    struct AsciiPrefs   dp_AsciiPrefs;
    struct StartPrefs   dp_StartPrefs;
    struct PgePrefs     dp_PgePrefs;
    struct DispPrefs    dp_DispPrefs;
    struct DocPrefs     dp_DocPrefs;
    struct ParPrefs     dp_ParPrefs;
    struct PrtPrefs     dp_PrtPrefs;
    struct SplPrefs     dp_SplPrefs;
    struct HyPrefs      dp_HyPrefs;
    struct TypePrefs    dp_TypePrefs;
    struct ColorPrefs   dp_ColorPrefs;
    struct GarPrefs     dp_PicPrefs;
    struct LinePrefs    dp_LinePrefs;
    struct GarPrefs     dp_BoxPrefs;
    struct GarPrefs     dp_OvalPrefs;
    struct PrefList     dp_StylePrefs;
    struct PrefList     dp_IdxStylePrefs;
    struct PrefList     dp_TofCStylePrefs;
    struct PrefList     dp_OLStylePrefs;
    struct PrefList     dp_FNStylePrefs;
    struct PrefList     dp_BibStylePrefs;
    struct PrefList     dp_TofIStylePrefs;
    struct PrefList     dp_MacroPrefs;
    struct PrefList     dp_FontPrefs;
    struct PrefList     dp_RTFFontPrefs;
    struct PrefList     dp_ButtonStrips;
    struct IdxPrefs     dp_IdxPrefs;
    struct TOCPrefs     dp_TOCPrefs;
    struct TOIPrefs     dp_TOIPrefs;
    struct ENOPrefs     dp_ENOPrefs;
    struct BibPrefs     dp_BibPrefs;
    struct OutlinePrefs dp_OutlinePrefs;
    struct DocSavePrefs dp_DocSavePrefs;
    struct SectPrefs    dp_SectPrefs;
    struct TBlkPrefs    dp_TBlkPrefs;
    struct HFPrefs      dp_HFPrefs;
    struct PNPrefs      dp_PNPrefs;
    struct GarPrefs     dp_ShapePrefs;
    struct GrammarPrefs dp_GrammarPrefs;
    UWORD               dp_ACFlags;
    struct PrefList     dp_ACList;
    struct TablePrefs   dp_TablePrefs;
    struct StoryPrefs   dp_StoryPrefs;
};

/* AppShared (app/shared.h) begins with the PrefArea as as_Prefs. */
struct AppShared;

/* PrefPart: also the index of the 46-slot update table of the application core */
enum {
    PP_START = 0, PP_DOC = 1, PP_ASCII = 2, PP_PAGE = 3, PP_PARA = 4, PP_NONE5 = 5, PP_DISPLAY = 6,
    PP_PRINT = 7, PP_SPELL = 8, PP_HYPH = 9, PP_TYPE = 10, PP_COLORS = 11, PP_PICT = 12, PP_LINE = 13,
    PP_BOX = 14, PP_OVAL = 15, PP_STYLES = 16, PP_SCREENCOLORS = 17, PP_MACROS = 18, PP_IDXSTYLES = 19,
    PP_TOCSTYLES = 20, PP_OUTLINE = 21, PP_INDEX = 22, PP_SECTPAGE = 23, PP_TEXTBLOCK = 24, PP_OLSTYLES = 25,
    PP_FNSTYLES = 26, PP_BIBSTYLES = 27, PP_TOISTYLES = 28, PP_NONE29 = 29, PP_DOCSAVE = 30, PP_TOC = 31,
    PP_BIB = 32, PP_TOI = 33, PP_ENDNOTES = 34, PP_STRIPS = 35, PP_TOOLWINDOWS = 36, PP_HEADFOOT = 37,
    PP_PAGENUM = 38, PP_SHAPE = 39, PP_GRAMMAR = 40, PP_AUTOCORRECT = 41, PP_TABLE = 42, PP_FONTS = 43,
    PP_RTFFONTS = 44, PP_FRAME = 45,
    PP_COUNT = 46
};

#endif
