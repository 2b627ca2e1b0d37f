/* The handlers that families of commands share: character attributes and their presets (the functions the
 * text engine's undo steps re-apply through), paragraph alignment, spacing and hyphenation, zoom, sections,
 * the Styles dialogs by kind and the rotation presets; and ctm_ChangeFSS, where every attribute change ends. */
#ifndef SB_APP_ATTRCMDS_H
#define SB_APP_ATTRCMDS_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct WinContext;
struct CTAppData;
struct CommandMsg;

/* Attribute handlers, (window, data, value, apply): the value is taken as a signed 16-bit word; apply 0 only
 * shows the caret's format where the attribute has a tool-bar button. Each answers 1. */
LONG cmd_Font(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);
LONG cmd_SetAttrValue(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);   /* size */
LONG cmd_SetStyleFlags(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);  /* underline */
LONG cmd_SetAttrKind3(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);   /* script */
LONG cmd_Leading(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);
LONG cmd_Width(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);
LONG cmd_SetAttrKind7(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);   /* case */
LONG cmd_Oblique(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);
LONG cmd_FontColor(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);
LONG cmd_SetBoldItalic(struct WinContext *wc, struct CTAppData *ad, LONG value, LONG apply);

/* Paragraph handlers, (window, data, show only, unused): with 0 the window's value goes to the paragraphs. */
LONG cmd_Justify(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG unused);
LONG cmd_Spacing(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG unused);
LONG cmd_Hyphen(struct WinContext *wc, struct CTAppData *ad, LONG showOnly, LONG unused);

/* Message handlers */
LONG cmd_FontSizePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_LeadingPreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_WidthPreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_ObliquePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_Zoom(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_Section(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_StylePreset(struct WinContext *wc, struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_RotateTo(struct CTAppData *ad, struct CommandMsg *msg);
LONG cmd_RotateBy(struct CTAppData *ad, struct CommandMsg *msg);

/* ctm_ChangeFSS modes beyond the attribute kinds */
#define FSS_SOURCE 30   /* the parts of the text edit's format attribute that the value's mask selects */

void ctm_ChangeFSS(struct WinContext *wc, struct CTAppData *ad, WORD mode, WORD value);

/* The preset tables: the value of a command of the table, 0 for another number. */
enum { PRESET_SIZE, PRESET_LEADING, PRESET_WIDTH, PRESET_OBLIQUE, PRESET_ROTATETO, PRESET_ROTATEBY };
WORD cmd_PresetValue(WORD table, ULONG command);
/* The zoom byte (5 % steps) a zoom command sets; 0 leaves the zoom as it is. */
UBYTE cmd_ZoomByte(ULONG command, IPTR a1);

PLAT_EXTERN_C_END

#endif
