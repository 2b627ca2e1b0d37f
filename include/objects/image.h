/* "image.dob": an imported picture in its box, scaled and cropped, with a border, run-around by its box or its
 * opaque pixels, cropping drags and undo. The picture itself is a PictureInstance (graphics/picture.h). */
#ifndef SB_OBJECTS_IMAGE_H
#define SB_OBJECTS_IMAGE_H

#include "plat/exec.h"
#include "plat/qvshell.h"

#include <stddef.h>

PLAT_EXTERN_C_BEGIN

struct PictureInstance;

#define IMAGE_CLASS_NAME "image.dob"

struct ImageData {
    LONG   id_X, id_Y, id_Width, id_Height;      /* the box, 1/720 inch */
    LONG   id_PictureWidth, id_PictureHeight;    /* the picture's size, 1/720 inch */
    LONG   id_CropLeft, id_CropTop, id_CropWidth, id_CropHeight;
    WORD   id_Weight;                            /* the border, 1/10 point; 0 none */
    UBYTE  id_Display;                           /* 0 preview, 1 cross box, 2 full */
    UBYTE  id_Linked;                            /* only the file name is stored */
    UWORD  id_Flags;                             /* bit 0 locked */
    WORD   id_LineColour;
    ULONG  id_Filled;                            /* 0: transparent pixels show what lies beneath */
    WORD   id_WrapMode;
    WORD   id_WrapDistance;
    /* not in the undo state */
    STRPTR id_FileName;                          /* pool copy, or NULL */
    ULONG  id_FileNameSize;
    struct PictureInstance *id_Picture;
    UWORD *id_Border;                            /* the border path, or NULL */
    LONG   id_BorderSize;                        /* its bytes */
    UBYTE  id_DragMode;                          /* 0 the root's drag, 4 cropping, 5 resizing by whole pixels */
    UBYTE  id_Pad[3];
};
PLAT_STATIC_ASSERT(offsetof(struct ImageData, id_FileName) == 56, "the undo state is the first 56 bytes");

struct ShellClass *image_MakeClass(struct QvShellBase *base);
IPTR image_DoMethod(struct Hook *hook, APTR object, APTR message);
/* The object's picture (NULL for another object). */
struct PictureInstance *image_Picture(APTR object);
struct CTAppData;
/* A document save has committed to path: it is where the pictures not read yet are found from now on, by the
 * ids the save gave their records. */
void gob_app_PicturesSaved(struct CTAppData *ad, CONST_STRPTR path);

PLAT_EXTERN_C_END

#endif
