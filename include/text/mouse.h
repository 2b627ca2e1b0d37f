/* Mouse input in a text: presses, multi-clicks, Shift extension, drag selection with auto-scrolling, the drag
 * move of a selection, the pointer's colour register, and the re-wrap of lines an object moved over. The state
 * is one per document window (in its window data) and shared with the object tools. */
#ifndef SCRIBORA_TEXT_MOUSE_H
#define SCRIBORA_TEXT_MOUSE_H

#include "text/textmodel.h"

PLAT_EXTERN_C_BEGIN

struct te;
struct CTAppData;
struct WinContext;
struct Gadget;
struct IntuiMessage;

/* MouseInputState flags */
#define MIS_RESTOREPEN   0x0100   /* the pointer colour is put back at release */
#define MIS_RESTOREIDCMP 0x0200   /* the window's IDCMP flags are put back at release */
#define MIS_TICKS        0x0400   /* timer ticks are asked for (auto-scroll) */
#define MIS_HELD         0x0800   /* the button is held */
#define MIS_KEEPHELD     0x1000   /* a release keeps MIS_HELD */
#define MIS_RECORDTIME   0x2000   /* releases record the click time */

/* click kinds */
#define MCK_NONE 0
#define MCK_ALT  4   /* Alt+click */
#define MCK_TOOL 5   /* a click while a drawing tool is chosen */
#define MCK_TEXT 6   /* a text press */
#define MCK_DRAG 7   /* dragging selected text */

/* te_Flags of a mouse selection */
#define TEF_MOUSESEL  0x10000   /* a text press started a mouse selection (cleared at release) */
#define TEF_MOUSELINE 0x20000   /* the insertion line of a zero-width mouse selection is on screen */

struct MouseInputState {
    UWORD            mis_Flags;
    UBYTE            mis_ClickKind;
    UBYTE            mis_ClickCount;     /* te_ClickCount at the press */
    ULONG            mis_PointerX, mis_PointerY;   /* document units, filled by the view before each call */
    ULONG            mis_View[2];        /* filled by the view; not used by the text */
    struct te       *mis_TE;             /* the text edit the press went to */
    LONG             mis_LastX, mis_LastY;         /* window position at the press and every move */
    LONG             mis_ScrollX, mis_ScrollY;     /* auto-scroll: pixels a tick across, lines a tick down */
    struct TextCaret mis_Anchor;         /* te_CaretFrom after the press */
    struct TextCaret mis_Current;        /* the moving end, or the drop position while dragging text */
    ULONG            mis_PointerColour;  /* 12-bit RGB of register 18 before the press changed it */
};

/* The edit gadget as the window's gadget list holds it: an Intuition gadget followed by the shell's extension
 * words (the window context, the kind 14, 0); the route below knows the edit gadget by that kind. The shell
 * takes a gadget of the window's context whose next word is a hook as a gadget of its own (ShellGadget): that
 * word stays NULL, so the window's own handlers get the edit gadget's messages. */
#define EDITGADGET_KIND 14
struct EditGadgetExt {
    struct WinContext *ege_Window;
    APTR               ege_ShellHook;   /* NULL */
    UWORD              ege_Kind;
    UWORD              ege_Zero;
};

/* What the view hands over with each event of its edit gadget (built per event). */
struct EditInput {
    struct CTAppData       *ei_AppData;
    struct MouseInputState *ei_State;
    struct Gadget          *ei_Gadget;
};

LONG tms_HandleInput(struct EditInput *in, struct IntuiMessage *msg);   /* -2 */
void tms_Click(struct EditInput *in, struct IntuiMessage *msg, UBYTE kind);
WORD tms_ShiftClick(struct IntuiMessage *msg, struct te *te);
WORD tms_MultiClick(struct IntuiMessage *msg, struct te *te, struct CTAppData *ad);
WORD tms_StartDragDrop(struct IntuiMessage *msg, struct te *te, struct WinContext *wc, struct CTAppData *ad,
                       struct MouseInputState *state);
WORD tms_InSelection(const struct TextCaret *c, const struct TextCaret *from, const struct TextCaret *to);
void tms_DragTrack(struct EditInput *in, struct IntuiMessage *msg, struct MouseInputState *state);
void tms_DragExtend(struct MouseInputState *state, struct te *te, LONG x, LONG y);
LONG tms_AutoScroll(struct MouseInputState *state, struct te *te);
LONG tms_EdgeSpeed(LONG *v, LONG low, LONG high, LONG shift, LONG limit);
void tms_ButtonUp(struct EditInput *in, struct IntuiMessage *msg, struct MouseInputState *state);
/* kind 0 read (the register's 12-bit colour), 1 a palette index (0..15; above: black), 2 a 12-bit colour */
ULONG tms_SetPenRGB(struct WinContext *wc, WORD kind, WORD reg, LONG index, ULONG rgb);
LONG tms_RewrapBand(struct te *te, LONG top, LONG bottom, WORD redraw, LONG left);

/* The route of the edit gadget's events to the text until the document view takes them over: a handler in the
 * window's handler list that passes a press on the edit gadget, and while the button is held the pointer's
 * moves, ticks, releases and the window's going inactive, to tms_HandleInput with the pointer's document
 * position; it answers -1 for them (the event goes no further), 0 for any other. The window set-up adds it. */
struct WinHandler;
struct WinHandlerMsg;
#define TMS_HANDLER_PRI 50
LONG tms_EditHandler(struct WinHandler *handler, struct WinHandlerMsg *msg);
/* The edit gadget's input for the text: a press on it, and while the text holds the button its moves, ticks and
 * releases, go to tms_HandleInput (its result the dispatch result) and answer -1; anything else 0. */
struct IntuiMessage;
LONG tms_RouteEditEvent(struct WinContext *wc, struct WinHandlerMsg *msg, struct IntuiMessage *im);
LONG tms_AddEditHandler(struct WinContext *wc);   /* 1, or 0 without a handler list or memory */

PLAT_EXTERN_C_END

#endif
