/* Objects in the program's files: the object record (chunk GINF) and its name (chunk GRTX), the writer of a run
 * of object chunks (every view with its members in a document, the selected objects on the clipboard) and the
 * reader that turns such a run back into objects, groups and views. */
#ifndef SB_OBJECTS_OBJRECORD_H
#define SB_OBJECTS_OBJRECORD_H

#include "plat/exec.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct IFFHandle;
struct CTAppData;
struct RenderContext;

#define ID_GINF MAKE_ID('G', 'I', 'N', 'F')
#define ID_GRTX MAKE_ID('G', 'R', 'T', 'X')

#define GINF_SIZE    422
#define GINF_VERSION 201   /* the version written */
#define GINF_MAXNAME 255   /* the longest object name kept from a file */
#define GINF_MAXCOORD 0x10000000   /* places and sizes read are kept within +-this (1/720 inch) */

/* GinfRecord.gi_Flags */
#define GINFF_NOTFILLED 0x0020
#define GINFF_EMBEDDED  0x0080   /* the picture's data travels in the file */
#define GINFF_VARIANT   0x0100
#define GINFF_LOCKED    0x0200
#define GINFF_CLOSED    0x0800   /* a closed figure */

/* The stored record, field for field at its stored offsets (numbers in the machine's order; the descriptor
 * iffcv_GinfRecord converts to and from the file's big-endian form). */
#pragma pack(push, 1)
struct GinfRecord {
    ULONG gi_ID;
    ULONG gi_Type;              /* OT_ */
    ULONG gi_Flags;             /* GINFF_ */
    UWORD gi_Zero12;
    UWORD gi_Version;
    ULONG gi_Page;
    char  gi_FileName[256];     /* a picture's file */
    LONG  gi_PictureWidth, gi_PictureHeight;
    LONG  gi_CropLeft, gi_CropTop, gi_CropWidth, gi_CropHeight;
    LONG  gi_Left, gi_Top, gi_Width, gi_Height;   /* 1/720 inch; a group's origin */
    UBYTE gi_Zero316, gi_Zero317;
    BYTE  gi_Display;
    BYTE  gi_WrapMode;
    LONG  gi_WrapDistance;
    ULONG gi_Zero324;
    LONG  gi_LineWeight;
    ULONG gi_Zero332, gi_Zero336;
    UWORD gi_Zero340;
    LONG  gi_MemberCount;       /* how many of the following records are this container's members */
    ULONG gi_ViewPageCode;
    LONG  gi_Rotation;
    ULONG gi_Zero354;
    char  gi_LineColourName[32];
    char  gi_FillColourName[32];
};
#pragma pack(pop)
PLAT_STATIC_ASSERT(sizeof(struct GinfRecord) == GINF_SIZE, "the object record is 422 bytes");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Version) == 14, "version at 14");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Page) == 16, "page code at 16");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_FileName) == 20, "file name at 20");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_PictureWidth) == 276, "picture size at 276");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_CropHeight) == 296, "crop at 284..296");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Left) == 300, "rectangle at 300");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Display) == 318, "display at 318");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_WrapMode) == 319, "wrap mode at 319");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_WrapDistance) == 320, "wrap distance at 320");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_LineWeight) == 328, "line weight at 328");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Zero340) == 340, "zero word at 340");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_MemberCount) == 342, "member count at 342");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_ViewPageCode) == 346, "view page code at 346");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_Rotation) == 350, "rotation at 350");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_LineColourName) == 358, "line colour at 358");
PLAT_STATIC_ASSERT(offsetof(struct GinfRecord, gi_FillColourName) == 390, "fill colour at 390");

/* ---- writing ----------------------------------------------------------------------------------- */

/* Chunk GINF with the object's record (its id the one given), then GRTX with its name when it has one:
 * 0 or the parser's code. The root class's DOBM_WRITE calls it. */
LONG gob_app_WriteGinf(struct IFFHandle *iff, APTR object, ULONG storedId);
/* Fills a cleared record from the object's attributes (one OM_GET; what it does not answer stays 0);
 * version 201. The OM_GET's result. */
IPTR gob_ObjectToRecord(APTR object, struct GinfRecord *record);
/* The object chunks of a document (its views with their members, stored ids 1, 2, 3 ...) or, during a
 * clipboard transfer, of the selected objects of the current list: 0 or the first error. */
LONG gob_app_WriteAllObjects(struct IFFHandle *iff, struct CTAppData *ad);
/* The objects of a list that are not deleted (on the clipboard the selected ones), then their stories' links
 * cleared: 0 or the first error. */
LONG gob_app_WriteObjects(struct IFFHandle *iff, struct RenderContext *rc, struct MinList *list);

/* ---- reading ----------------------------------------------------------------------------------- */

/* Reads the run of object chunks at the parser's current chunk into the document: in a document its views
 * with their members, from the clipboard into the current list, selected. Stops at the first chunk that is not
 * part of the run and leaves it current: 0 there, IFFERR_EOF or IFFERR_EOC at the end of the file or form,
 * else the error (IFFERR_NOMEM, IFFERR_READ, IFFERR_MANGLED or the parser's). Objects whose class is not
 * built are left out with their chunks; their kinds and numbers are added to *leftOut when it is given. */
struct DocLeftOut;
LONG gob_app_ReadDocGOBs(struct IFFHandle *iff, struct CTAppData *ad, struct DocLeftOut *leftOut);
/* Reads the GINF chunk at hand into a new object, the holder's active object: 0 or the error. An object whose
 * class is not built becomes a placeholder that answers no type code. */
LONG gob_app_ReadObject(struct IFFHandle *iff, struct CTAppData *ad);
/* Applies a record read from a file to the object made for it, by the record's version. */
IPTR gob_RecordToObject(APTR object, const struct GinfRecord *record);
/* Moves up to count objects from the head of src to the tail of dest, each container first taking its members
 * (the next |member count| objects) from src the same way. Placeholders take their place in a count and are
 * disposed; a container's count becomes the number of members it holds. Containers nest at most
 * GOB_MAXNESTING deep: below that, members join the deepest container's list. */
#define GOB_MAXNESTING 64
void gob_app_BuildHierarchy(struct MinList *dest, struct MinList *src, LONG count);

PLAT_EXTERN_C_END

#endif
