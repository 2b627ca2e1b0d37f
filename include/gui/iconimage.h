/* Icon image sets: the button and icon pictures of the program, loaded from its icon image files. */
#ifndef SB_GUI_ICONIMAGE_H
#define SB_GUI_ICONIMAGE_H

#include "plat/exec.h"

/* The picture files, in the program's files directory. */
#define BST_BUTTONS_LACED    "buttlace.b"
#define BST_BUTTONS_NONLACED "buttnonlace.b"
#define BST_ICONS_LACED      "iconlace.b"
#define BST_ICONS_NONLACED   "iconnonlace.b"

/* One set of pictures. Picture n starts at byte n * ImgHeight * ImgPlanes * ImgWords * 2 of the pixels;
 * a row holds its planes 0..ImgPlanes-1, each ImgWords big-endian words, leftmost pixel in the top bit.
 * Plane p is painted in the colour of palette entry p (bit 31: standard pen in the low byte, else
 * 0xRRGGBB). The pixels are ordinary memory, the palette public memory, each freed with its size. */
struct IconImageSet {
    UWORD  ImgWords;        /* 16-bit words in one row of one plane */
    UWORD  ImgWidth;
    UWORD  ImgHeight;
    UWORD  ImgPlanes;       /* also the number of palette entries */
    QUAD   ImgCount;
    UWORD *ImgPixels;       /* as stored in the file */
    ULONG *ImgPalette;      /* host byte order */
    QUAD   ImgPixelBytes;
    QUAD   ImgPaletteBytes;
};

struct PanelImageDesc;

PLAT_EXTERN_C_BEGIN
/* The description a button panel or palette takes of a picture set; the set keeps its blocks. */
void bst_DescribeImages(const struct IconImageSet *set, struct PanelImageDesc *desc);
/* Loads the picture file `name` of the files directory. 1 on success; 0 on failure: a file that cannot be
 * opened is reported through the start-up message, a damaged one silently. The header values are stored
 * whenever the header was read; the blocks and their sizes only on success. */
UWORD bst_LoadIconImage(CONST_STRPTR name, QUAD *count, UWORD *words, UWORD *width, UWORD *height,
                        UWORD *planes, UWORD **pixels, QUAD *pixelBytes, ULONG **palette, QUAD *paletteBytes);
PLAT_EXTERN_C_END

#endif
