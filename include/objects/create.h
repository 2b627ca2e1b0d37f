/* Objects the program makes outside the drawing tools: tables from the table settings, pictures from files; and
 * the walk over the titled objects for the table of illustrations. */
#ifndef SB_OBJECTS_CREATE_H
#define SB_OBJECTS_CREATE_H

#include "plat/exec.h"

PLAT_EXTERN_C_BEGIN

struct CTAppData;
struct TablePrefs;
struct WinContext;
struct IllustrationRec;

/* table attributes */
#define TBLA_Settings   0x99000001UL   /* the table settings block */
#define TBLA_Rows       0x99000002UL
#define TBLA_Columns    0x99000003UL
#define TBLA_ColWidth   0x99000004UL
#define TBLA_RowHtMode  0x99000007UL   /* 2: fixed height */
#define TBLA_RowHt      0x99000008UL
#define TBLA_Spacing    0x99000009UL
#define TBLA_Style      0x9900000AUL
#define TBLA_StyleFlags 0x9900000BUL

#define TABLE_CLASS "thing.dob"
#define IMAGE_CLASS "image.dob"

/* A table of the settings at left, top (1/720 inch), the next id; NULL when it cannot be made. */
APTR gob_app_MakeTable(struct CTAppData *ad, const struct TablePrefs *prefs, LONG left, LONG top);
/* A new table inside the visible area, selected and active, its band redrawn; TRUE when it could not be made. */
BOOL gob_app_NewTable(struct CTAppData *ad, const struct TablePrefs *prefs);
/* A picture object loaded from the file; NULL when the file cannot be opened or loaded. */
APTR gob_app_NewImage(struct CTAppData *ad, CONST_STRPTR path);
/* A picture from the file inside the visible area (halved until it fits its width), selected with the pointer
 * tool chosen: 0, or 1 with nothing changed. */
LONG gob_app_InsertPicture(struct WinContext *window, struct CTAppData *ad, CONST_STRPTR path);
/* A text block of the record (its kind's fields, the text and type spec) at the record's place with OSF_ONE, else
 * 72 units right of and 144 below the visible area's corner; selected and active, the pointer tool chosen, one
 * undo step, its band redrawn: 0, or 1 with nothing made. */
struct ObjectSettings;
LONG gob_app_NewTextBlock(struct CTAppData *ad, struct ObjectSettings *settings);
/* The titled objects of every view, one per call: the node after cursor (the first for NULL) with its record
 * copied out; after the last the list is freed and NULL answered. */
APTR gob_app_NextIllustration(struct CTAppData *ad, APTR cursor, struct IllustrationRec *out);
/* Tests: the walk answers through fn instead (the objects' own walk again with NULL). */
typedef APTR (*IllustrationWalkFn)(struct CTAppData *ad, APTR cursor, struct IllustrationRec *out);
void gob_SetIllustrationSeam(IllustrationWalkFn fn);

PLAT_EXTERN_C_END

#endif
