/* The settings record of an object (the Object Settings dialog's, the macros' and the document defaults'), read
 * from the active object and applied to the selection; the table settings; the new-object defaults. */
#ifndef SB_OBJECTS_SETTINGS_H
#define SB_OBJECTS_SETTINGS_H

#include "graphics/geo.h"
#include "prefs/records.h"
#include "plat/exec.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct RenderContext;

/* os_Flags */
#define OSF_ONE      0x01   /* filled from a selection of one object: the position fields hold */
#define OSF_POSITION 0x04   /* apply only the position */
#define OSF_EPS      0x08   /* an EPS picture (no contour flow) */
#define OSF_ALL      0x10   /* every picture of the document takes this display mode */

#define OS_TITLE_MAX 36
#define OS_TEXT_MAX  40
#define OS_TEXT_TAKEN 39    /* characters of the text an object takes */

/* From os_LineColour to os_Text it is the document's default record of its kind (a TBlkPrefs for text blocks). */
struct ObjectSettings {
    UWORD            os_Flags;
    WORD             os_Kind;          /* settings kind */
    LONG             os_LineColour, os_FillColour;
    WORD             os_TextFlow;      /* 0 left, 1 left contour, 2 right, 3 right contour, 4 none */
    WORD             os_FlowDistance;
    WORD             os_LineWeight;    /* 1/10 point */
    WORD             os_Reserved;
    WORD             os_Fill;          /* 100 solid, 0 none; pictures: 0 solid background, 1 transparent */
    UBYTE            os_Display;       /* pictures: 1 cross box, 2 preview, 3 full (0 read as 2) */
    UBYTE            os_Link;
    char             os_Title[OS_TITLE_MAX];
    struct TypePrefs os_Type;          /* text blocks */
    WORD             os_Word;
    char             os_Text[OS_TEXT_MAX];
    LONG             os_Left, os_Top, os_Width, os_Height;
};
PLAT_STATIC_ASSERT(sizeof(struct ObjectSettings) == 284, "the settings record is 284 bytes");
PLAT_STATIC_ASSERT(offsetof(struct ObjectSettings, os_Type) == 60, "the type spec at 60");
PLAT_STATIC_ASSERT(offsetof(struct ObjectSettings, os_Text) == 228, "the text at 228");
PLAT_STATIC_ASSERT(offsetof(struct ObjectSettings, os_Left) == 268, "the rectangle at 268");
PLAT_STATIC_ASSERT(offsetof(struct ObjectSettings, os_Type) - offsetof(struct ObjectSettings, os_LineColour) ==
                       offsetof(struct TBlkPrefs, tb_Type),
                   "from the line colour on a default record");
PLAT_STATIC_ASSERT(offsetof(struct ObjectSettings, os_Text) - offsetof(struct ObjectSettings, os_LineColour) ==
                       offsetof(struct TBlkPrefs, tb_Text),
                   "from the line colour on a default record");

/* The active object's settings (title emptied first); OSF_ONE when it is the only one selected, and then its
 * rectangle. FALSE, nothing but the title touched, without an active object. */
BOOL mft_GetObjectParams(struct CTAppData *ad, struct ObjectSettings *os);
/* With OSF_ONE the active object takes the record's rectangle, resized then moved by the pointer tool's drag
 * (the selection along, the drag state's damage grown by what changed; the caller opens the undo step before and
 * redraws the damage after). Then the record applied to the active object (its title as the name when given)
 * and every other selected object, unless OSF_POSITION. FALSE without an active object. */
BOOL mft_SetObjectParams(struct CTAppData *ad, struct ObjectSettings *os);
/* The record's style fields as the object's attributes (text flow and display codes mapped). */
void gob_app_ApplyObjectSettings(APTR object, const struct ObjectSettings *os);
/* A new object: the next id, the document's defaults of its settings kind, appended to the current list. */
void rc_ApplyDefaults(struct RenderContext *rc, APTR object, LONG unused);

/* The active (or first selected) table's settings into prefs, its rectangle into rect when given; FALSE, the
 * record untouched, when no table is there. */
BOOL mft_GetTablePrefs(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *rect);
/* The record applied to every selected table, their rectangles before and after joined to the damage. */
BOOL mft_SetTablePrefs(struct CTAppData *ad, struct TablePrefs *prefs, struct Rect32 *rect);

PLAT_EXTERN_C_END

#endif
