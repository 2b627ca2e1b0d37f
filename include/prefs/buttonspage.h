/* The Buttons page of the Preferences dialog: the document's button strips edited in place, through two
 * panels the page draws itself (the current strip's buttons and every icon of the button image), dragging
 * between them, and an editing group for the selected button. */
#ifndef SB_PREFS_BUTTONSPAGE_H
#define SB_PREFS_BUTTONSPAGE_H

#include "gui/strips.h"

#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct TabPage;
struct RastPort;
struct Menu;

#define BSP_ICONTABLE  176        /* entries of IconDefaultCommands */
#define BSP_BACKGROUND 0xCCCCCC   /* the cells' background colour */
#define BSP_ATTN_NOMEM 0x10       /* the dialog's attention flag: the not-enough-memory message is pending */
#define BSP_ATTN_RETURN 0x20      /* the default button, held back for a Return in the field, comes back */
#define BSP_DATAMAX    165        /* characters of a path or command string in a button */
#define BSP_TEXT_SETTYPE 26       /* "Set Type Specs", the row of a Type Specs button */
#define BSP_LASTCOMMAND 330       /* the highest command number with a display name */

/* The button image as the page copied it from AppShared. */
struct BspImage {
    UWORD        bi_Words;     /* 16-bit words per plane row */
    UWORD        bi_Width;
    UWORD        bi_Height;
    UWORD        bi_Depth;     /* planes, also palette entries */
    LONG         bi_Count;     /* icons */
    const UWORD *bi_Pixels;
    const LONG  *bi_Palette;   /* >= 0: 0x00RRGGBB; < 0: basic pen by the low byte */
};

/* Payload of an icon-panel node. */
struct BspIcon {
    LONG bic_Icon;
    LONG bic_Zero;
};

struct ButtonsPageState {
    struct CTAppData       *bsp_Document;
    struct WinContext      *bsp_Window;       /* the document window (its menu strip feeds the chooser) */
    struct WinContext      *bsp_Dialog;
    struct PenInfo         *bsp_Pens;         /* the requester's basic pen information */
    ButtonStripSet         *bsp_Strips;
    UWORD                   bsp_StripIndex;
    struct ButtonStrip     *bsp_Strip;
    struct PrefList        *bsp_Buttons;      /* the shown strip's button list */
    struct List             bsp_NoButtons;    /* shown when the set has no strip */
    struct List             bsp_Icons;        /* BspIcon nodes, in icon order */
    struct List             bsp_StripNames;
    struct List             bsp_KindLabels;
    UWORD                   bsp_IconsMade, bsp_NamesMade, bsp_LabelsMade, bsp_Ready;
    LONG                    bsp_SelIndex;     /* -1 none */
    struct Node            *bsp_SelNode;
    struct StripButton     *bsp_SelPayload;
    struct Node            *bsp_Pressed;
    LONG                    bsp_PressedRow;   /* -1 none */
    LONG                    bsp_CurrentIcon;  /* -1 none */
    struct Node            *bsp_Replacement;  /* a node of the other size, made before a kind change */
    struct RequesterObject *bsp_StripPanel;
    struct RequesterObject *bsp_IconPanel;
    struct ObjectGroup     *bsp_Group;
    struct BspImage         bsp_Image;
    LONG                    bsp_BackSpec;
    LONG                    bsp_BackPen;
    LONG                   *bsp_PlanePens;    /* one per plane, or NULL */
    APTR                    bsp_DragImage;
    struct RastPort        *bsp_DragRp;       /* the page's copy of the dialog window's RastPort */
    struct Hook             bsp_StripRender, bsp_IconRender, bsp_DragRender;
    struct Hook             bsp_KindCheck;    /* the Type cycle's pre-change hook */
    struct LayoutSpec       bsp_PanelSpecs[2];
    WORD                    bsp_HeldDefault;  /* GUI 56 while a Return in the field holds it back */
};

extern const UWORD IconDefaultCommands[BSP_ICONTABLE];
/* The default command of a new button made from icon n: 0 past the table. */
UWORD bsp_DefaultCommand(LONG icon);

/* The page (init hook of the dialog) and its operations */
ULONG bsp_InitPage(struct TabPage *page);
void  bsp_SelectButton(struct ButtonsPageState *state, struct ObjectGroup *group, LONG row, struct Node *node);
void  bsp_ClearSelection(struct WinContext *dialog);
/* The payload size a kind needs: 16 for a menu command, else 232. */
ULONG bsp_KindSize(UBYTE kind);

/* The panels */
void  bsp_InitHook(struct Hook *hook, HOOKFUNC function, APTR data);
IPTR  bsp_StripPanelHook(struct Hook *hook, APTR panel, APTR message);   /* 1 */
IPTR  bsp_IconPanelHook(struct Hook *hook, APTR panel, APTR message);    /* 1 */
IPTR  bsp_DragImageHook(struct Hook *hook, APTR object, APTR message);   /* 0 */
LONG  bsp_RowTextPen(LONG selected, struct WinContext *dialog);
void  bsp_DrawIcon(struct ButtonsPageState *state, struct RastPort *rp, const UBYTE *pens, const WORD *box,
                   LONG selected, LONG icon);
void  bsp_StartDrag(struct WinContext *dialog, struct ButtonsPageState *state, LONG x, LONG y);
void  bsp_EndDrag(struct ButtonsPageState *state);
LONG  bsp_GetPen(struct PenInfo *info, LONG colour);
void  bsp_ReleasePen(struct PenInfo *info, LONG pen, LONG colour);
void  bsp_ObtainPens(struct WinContext *dialog, struct ButtonsPageState *state);
void  bsp_ReleasePens(struct WinContext *dialog, struct ButtonsPageState *state);

/* New button nodes come from AllocNode, or from this seam (tests make it fail); NULL restores it. */
typedef struct Node *(*BspNodeFunc)(ULONG payload);
void  bsp_SetNodeSeam(BspNodeFunc fn);

PLAT_EXTERN_C_END

#endif
