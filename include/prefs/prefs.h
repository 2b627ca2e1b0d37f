/* The preferences module: default operations of every record, the preference lists, copying parts into the
 * application defaults, and the preferences file. */
#ifndef SB_PREFS_PREFS_H
#define SB_PREFS_PREFS_H

#include "prefs/area.h"
#include "app/shared.h"
#include "fileio/safewrite.h"

struct WinContext;
struct ShellApp;

PLAT_EXTERN_C_BEGIN

/* ---- defaults of single records ---- */
void prf_defTypePrefs(struct TypePrefs *rec);
void prf_defParPrefs(struct ParPrefs *rec);
void prf_defDocPrefs(struct DocPrefs *rec);
void prf_defHyPrefs(struct HyPrefs *rec);
void prf_defSplPrefs(struct SplPrefs *rec);
void prf_defAsciiPrefs(struct AsciiPrefs *rec);
void prf_defStartPrefs(struct StartPrefs *rec);
void prf_defDispPrefs(struct DispPrefs *rec);
void prf_defDocSavePrefs(struct DocSavePrefs *rec);
/* older: the 176-byte printer record of former files (converted, words little-endian), or NULL */
void prf_defPrtPrefs(struct PrtPrefs *rec, const UBYTE *older);
/* older: the 34-byte page record of former files, or NULL */
void prf_defPgePrefs(struct PgePrefs *rec, const UBYTE *older, const struct PrtPrefs *prt);

void prf_defColorPrefs(struct ColorPrefs *rec);
void prf_defSColPrefs(struct SColPrefs *rec);
void prf_defACPrefs(UWORD *flags, struct PrefList *list);
void prf_defTablePrefs(struct TablePrefs *rec);
void prf_defStoryPrefs(struct StoryPrefs *rec);
void prf_defTBlkPrefs(struct TBlkPrefs *rec);
void prf_defGarPrefs(struct GarPrefs *pict, struct LinePrefs *line, struct GarPrefs *box, struct GarPrefs *oval,
                     struct GarPrefs *shape);
void prf_defHFPrefs(const struct TypePrefs *src, struct HFPrefs *hf);
void prf_defPNPrefs(const struct TypePrefs *src, struct PNPrefs *pn);
void prf_defSectPrefs(struct SectPrefs *rec, const UBYTE *olderPage, const struct DocPrefs *doc);
void prf_defIdxPrefs(struct IdxPrefs *rec);
void prf_defTOCPrefs(struct TOCPrefs *rec);
void prf_defTOIPrefs(struct TOIPrefs *rec);
void prf_defENOPrefs(struct ENOPrefs *rec);
void prf_defBibPrefs(struct BibPrefs *rec);
void prf_defOutlinePrefs(struct OutlinePrefs *rec);
void prf_defGrammarPrefs(struct GrammarPrefs *rec);

/* Paper sizes by PAPER_ kind, width and height tall (the table ends with a zero entry). A constant here, so
 * that the macro library's paper tables are made from it when the program is compiled. */
PLAT_EXTERN_C_END
inline constexpr WORD prf_PaperSizes[8][2] = {
    {6120, 7920}, {6120, 10080}, {5953, 8419}, {4989, 7086}, {6120, 7920}, {8419, 11905}, {4195, 5953}, {0, 0},
};
PLAT_EXTERN_C_BEGIN

/* ---- lists and styles ---- */
void prf_InitPrefList(struct PrefList *list);      /* count 0, empty list (no nodes freed) */
void prf_FreePrefList(struct PrefList *list);      /* frees every node; count 0 */
void prf_InitDefaultStyle(struct NewStyle *style);
void prf_defStylePrefs(struct PrefList *list);
void prf_defIdxStylePrefs(struct PrefList *list);
void prf_defTofCStylePrefs(struct PrefList *list);
void prf_defOLStylePrefs(struct PrefList *list);
void prf_defFNStylePrefs(struct PrefList *list);
void prf_defBibStylePrefs(struct PrefList *list);
void prf_defTofIStylePrefs(struct PrefList *list);
void prf_defMacroPrefs(struct PrefList *list);
void prf_defFontPrefs(struct PrefList *list);
void prf_defRTFFontPrefs(struct PrefList *list);

WORD  prf_PrepLists(struct PrefList *srcHdr, struct PrefList *dstHdr, ULONG recordSize);
/* source count stored big-endian: swapped in place first */
WORD  prf_PrepLists32(UBYTE *srcCountBE, struct PrefList *dstHdr, ULONG recordSize);
UWORD prf_CopyLists(struct PrefList *srcHdr, struct PrefList *dstHdr, ULONG recordSize);
WORD  prf_CopyListHdrs(const struct PrefList *src, struct PrefList *dst);
BOOL  prf_IsEqualListHdrs(const struct PrefList *a, const struct PrefList *b);
BOOL  prf_IsListSane(const struct PrefList *list);
BOOL  prf_IsEqualLists(const struct PrefList *a, const struct PrefList *b);
/* The payload a new node of the list gets: its nodes' (one size per list), at least recordSize. */
ULONG prf_NewNodeSize(const struct PrefList *list, ULONG recordSize);

/* ---- application defaults ---- */
void prf_PresetPrefs(struct AppShared *shared);
void prf_FreePrefs(struct AppShared *shared);      /* frees the lists of the area */
void prf_CopyPrefsToShared(struct AppShared *shared, struct DocPrefsArea *doc, WORD part);
/* 0 when both files were written, else the first failing write's result (also logged) */
LONG prf_SavePrefsToFile(struct AppShared *shared);
/* The same in two steps, so that a slow disk holds up no other window: prf_BeginPrefsSave writes both files'
 * temporaries from the shared settings (under the application lock, which keeps them still);
 * prf_EndPrefsSave, once the lock is let go, syncs each and puts it in place, and answers as
 * prf_SavePrefsToFile does. */
struct PrefsSave {
    struct SafeWrite ps_Write[2];   /* ENV:, ENVARC: */
    LONG             ps_Status[2];
};
void prf_BeginPrefsSave(struct AppShared *shared, struct PrefsSave *save);
LONG prf_EndPrefsSave(struct PrefsSave *save);
LONG prf_SavePrefs(struct WinContext *window, struct ShellApp *app, struct DocPrefsArea *doc, WORD part);

/* ---- the preferences file ---- */
#define PRF_FLAG_USER   0x1
#define PRF_FLAG_STYLES 0x2
#define PRF_FILENAME    "Scribora.prefs"

BOOL prf_IsPrefsFile(CONST_STRPTR path);
LONG prf_OpenPrefsFile(struct AppShared *shared, struct WinContext *window, CONST_STRPTR path, UWORD flags);
LONG prf_InitPrefs(struct AppShared *shared);
LONG prf_SavePrefsFile(struct AppShared *shared, CONST_STRPTR path, UWORD flags);
/* The first step of prf_SavePrefsFile: the file written whole into sw's temporary (swr_Commit puts it in
 * place); on a failure the temporary is gone and the result says why. */
LONG prf_WritePrefsTemp(struct AppShared *shared, CONST_STRPTR path, UWORD flags, struct SafeWrite *sw);
void prf_OpenPrefSet(struct WinContext *window);
void prf_SavePrefSet(struct WinContext *window);

PLAT_EXTERN_C_END

#endif
