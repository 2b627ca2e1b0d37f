/* The document window's menus: the strip's table, the state before each display, the user items and their
 * function-key labels, relabelling one item. */
#ifndef SB_APP_MENUS_H
#define SB_APP_MENUS_H

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "app/macros.h"   /* UserMenuEntry */

PLAT_EXTERN_C_BEGIN

struct AppShared;
struct WinContext;
struct CTAppData;
struct te;

#define MNU_TABLE_ENTRIES 183          /* 182 entries and the end */
#define MNU_ANGLES        14
#define MNU_LIT_ANGLE     7            /* the angle suffix in MenuLiterals */
#define MNU_USER_MAX      61           /* user items 2..62 */
#define MNU_FKEY_LABEL    24

/* The table a strip is built from, with the texts it points at (a window's stack holds it while it opens). */
struct MenuTableBuf {
    struct NewMenu mt_Entries[MNU_TABLE_ENTRIES];
    char           mt_Keys[2 * MNU_TABLE_ENTRIES];
    char           mt_Angles[MNU_ANGLES][12];
};
void mnu_FillMenuTable(struct AppShared *shared, struct MenuTableBuf *buf);

/* What the menu state depends on, filled from the window (mnu_ReadState) or by a test. */
struct MenuState {
    WORD  ms_EditPart;                 /* 0 body, 1 right master, 2 left master */
    BOOL  ms_TextTool;
    BOOL  ms_HasTE;
    WORD  ms_CaretMode;                /* of the current text edit; -1 without one */
    ULONG ms_TEFlags;                  /* 0x20 table cell, 0x40 story frame */
    BOOL  ms_SelMultiPara;             /* the selection's ends lie in different paragraphs */
    BOOL  ms_SelMergeField;            /* mnu_SelectionIsMergeField */
    BOOL  ms_ParaHasStyle;
    WORD  ms_SectionCount, ms_TextSectionCount, ms_SectionType;
    LONG  ms_StyleCounts[7];           /* paragraph, index, contents, outline, endnote, bibliography, illustration */
    BOOL  ms_LeftRightPages;
    UBYTE ms_SnapFlags;
    BOOL  ms_SpellerOpen, ms_HasArexx;
    LONG  ms_ActiveKind;               /* gob_app_ActiveSettingsKind */
    BOOL  ms_ActiveEditing, ms_TableActive, ms_TableAttr10, ms_TableSelection, ms_TableAttrC, ms_TableAttrD;
    BOOL  ms_SelFlag8000, ms_CanUndo;
};

/* The rules' outcome: items switched on or off (in rule order), and the three masked groups. */
#define MNU_MAX_CHANGES 96
struct MenuChange {
    UWORD mc_Number;                   /* FULLMENUNUM */
    UBYTE mc_On;
};
struct MenuStateOut {
    UWORD             mo_Count;
    struct MenuChange mo_Changes[MNU_MAX_CHANGES];
    ULONG             mo_EditPartMarks;   /* from View / Edit Body, three items */
    ULONG             mo_ObjectsEnabled;  /* from Objects / Import..., eleven items, mask 0x7FC */
    ULONG             mo_SnapMarks;       /* from Objects / Use Snap-To Guides, two items */
};
#define MNU_EDITPART_FIRST 0xF842
#define MNU_OBJECTS_FIRST  0xF805
#define MNU_OBJECTS_MASK   0x7FC
#define MNU_SNAP_FIRST     0xF985
#define MNU_USER_FIRST     0xF828

void mnu_ComputeState(const struct MenuState *state, struct MenuStateOut *out);
void mnu_ReadState(struct WinContext *wc, struct MenuState *state);
void mnu_ApplyState(struct WinContext *wc, const struct MenuStateOut *out);
void mnu_UpdateMenus(struct WinContext *wc, struct IntuiMessage *message);

WORD mnu_SelectionIsMergeField(struct te *te);
void mnu_SetFKeyItems(struct WinContext *wc, struct CTAppData *ad, ULONG menuNumber);
void mnu_RelabelItem(struct WinContext *wc, struct CTAppData *ad, CONST_STRPTR label, CONST_STRPTR key,
                     ULONG userData, ULONG menu, ULONG item, ULONG sub);
void mnu_AddBar(struct MenuHandle *handle, ULONG menuNumber);
void mnu_FormatFKey(struct NewMenu *entry, char *buffer, WORD slot);


/* The function-key slots: key 0..9 plus 10 per qualifier group (Alt 1, Shift 2, Control 4). */
WORD  ctm_FKeyOffset(LONG key, UWORD qualifier);
UWORD ctm_GetFKeyOffsetQualifier(WORD slot);

PLAT_EXTERN_C_END

#endif
