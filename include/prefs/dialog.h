/* The Preferences dialog: one tabbed requester per command, the backup of everything its pages may change,
 * and what happens to the changes by the button that ends it. The pages' init hooks are declared here too. */
#ifndef SB_PREFS_DIALOG_H
#define SB_PREFS_DIALOG_H

#include "app/update.h"
#include "prefs/records.h"
#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct TabPage;

/* PrefMask: what a run backs up, compares, restores and saves */
#define PFM_DOC         0x0001
#define PFM_DISP        0x0002   /* with the tool-window placements */
#define PFM_ASCII       0x0004
#define PFM_SPELL       0x0008
#define PFM_HYPH        0x0010
#define PFM_DOCSAVE     0x0020
#define PFM_START       0x0040
#define PFM_BUTTONS     0x0080
#define PFM_USERMENU    0x0100   /* with the function-key table */
#define PFM_COLORS      0x0200   /* with the screen colours */
#define PFM_AUTOCORRECT 0x0800
#define PFM_FONTS       0x1000
#define PFM_FONTMAP     0x2000
typedef UWORD PrefMask;

#define PFD_FKEYS_SIZE 81

/* One run's copy of the settings as they were (cleared, local to the run). */
struct PrefsBackup {
    struct DocPrefs     doc;
    struct DispPrefs    disp;
    struct PalettePrefs placesBackup;
    struct PalettePrefs placesEdit;     /* the Display page edits this one */
    struct AsciiPrefs   ascii;
    struct SplPrefs     spell;
    struct HyPrefs      hyph;
    struct DocSavePrefs docSave;
    struct StartPrefs   start;
    struct PrefList     strips;
    struct PrefList     macros;
    struct PrefList     fonts;
    struct PrefList     fontMap;
    UBYTE               fkeys[PFD_FKEYS_SIZE];
    struct ColorPrefs   colors;
    struct SColPrefs    screenBackup;
    struct SColPrefs    screenEdit;     /* the Colors page edits this one */
    UWORD               acFlags;
    struct PrefList     acWords;
};

/* What upd_Dispatch gets: word 2 the old value, word 3 the new; part 1 also 4 = 1 and 5 = the HyPrefs. */
typedef struct UpdRecord UpdateMsg;

/* Button results of the dialog (anything else applies to this document only) */
#define PFD_CANCEL  (-1)
#define PFD_SAVE      0
#define PFD_SAVESET   1
#define PFD_OPENSET   2

/* The dialog of a command; -1 when it was cancelled or could not be built. The argument goes to the RTF page. */
WORD pfd_DoPrefs(struct WinContext *window, WORD command, IPTR argument);
BOOL pfd_Backup(struct WinContext *window, struct PrefsBackup *backup, PrefMask mask);
void pfd_Apply(struct WinContext *window, struct PrefsBackup *backup, PrefMask mask);
void pfd_Restore(struct WinContext *window, struct PrefsBackup *backup, PrefMask mask);
void pfd_SaveDefaults(struct WinContext *window, struct PrefsBackup *backup, PrefMask mask);
void pfd_FreeBackup(struct WinContext *window, struct PrefsBackup *backup, PrefMask mask);

/* Page states come from the owner's pool through this seam (tests make it fail); NULL restores it. */
typedef APTR (*PfdAllocFunc)(struct WinContext *owner, IPTR size);
void pfd_SetAllocSeam(PfdAllocFunc fn);
APTR pfd_AllocState(struct TabPage *page, IPTR size);   /* zeroed */
/* The dialog runs through com_DoModal, or through this seam (tests look at the group first); NULL restores. */
struct RequesterDesc;
typedef UWORD (*PfdRunFunc)(struct WinContext *window, const struct RequesterDesc *desc);
void pfd_SetRunSeam(PfdRunFunc fn);
void pfd_FreeState(struct TabPage *page, APTR state);
/* A page's free hook ends with this: its state freed, the page holding no state and no free hook. */
void pfd_EndPage(struct TabPage *page);

/* page init hooks: 1 when the page may be shown, 0 stops the dialog */
ULONG gnprf_InitPage(struct TabPage *page);
ULONG pfd_AsciiInit(struct TabPage *page);
ULONG pfd_HyphInit(struct TabPage *page);
ULONG pfd_DisplayInit(struct TabPage *page);   /* user data: the edited placements */
ULONG pfd_BordersInit(struct TabPage *page);
ULONG pfd_RulersInit(struct TabPage *page);
ULONG clr_InitColorsPage(struct TabPage *page);   /* user data: the edited screen colours */
ULONG acp_InitPage(struct TabPage *page);

/* New auto-correct entries come from AllocNode, or from this seam (tests make it fail); NULL restores it. */
typedef struct Node *(*AcpNodeFunc)(ULONG payload);
void acp_SetNodeSeam(AcpNodeFunc fn);

/* the auto-correct word commands: 1 done, 0 refused (no message, the document is not marked) */
LONG acp_AddAutoCorrectWord(struct WinContext *window, CONST_STRPTR word, CONST_STRPTR replacement);
LONG acp_DelAutoCorrectWord(struct WinContext *window, CONST_STRPTR word);

/* The Colors page's screen-colour record by pen (0..3; any other reads 0 and stores nothing) and its lists. */
struct List;
ULONG clr_GetScreenColor(const struct SColPrefs *record, LONG index);
void clr_SetScreenColor(struct SColPrefs *record, LONG index, ULONG colour);
BOOL clr_BuildDocNames(struct List *list, const struct ColorEntry *palette);
BOOL clr_BuildScreenNames(struct List *list, const struct SColPrefs *record, BOOL shineIsPen1);
/* Pen 17 (the pointer's colour bar), the screen pens and the pointer shape the Colors page and the chooser
 * set are also told to these (tests watch them); NULL stops it. */
struct ViewPort;
typedef void (*ClrPenFunc)(struct ViewPort *viewPort, LONG pen, ULONG rgb);
typedef void (*ClrPointerFunc)(struct WinContext *requester, LONG shape);
void clr_SetSeams(ClrPenFunc pen, ClrPointerFunc pointer);

/* the Text Colour chooser: -1 cancelled, else *colour holds the chosen index */
LONG clr_ChooseTextColor(struct WinContext *window, UWORD *colour);

PLAT_EXTERN_C_END

#endif
