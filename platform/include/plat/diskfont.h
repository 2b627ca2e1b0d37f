/* diskfont: bitmap fonts rendered from outline fonts (".font" + ".otag" through the outline engine), the
 * built-in "topaz.font", and the font lists of the font requester. */
#ifndef PLAT_DISKFONT_H
#define PLAT_DISKFONT_H

#include "plat/graphics.h"

#define DISKFONTNAME "diskfont.library"

/* First word of a .font file. */
#define FCH_ID  0x0F00   /* bitmap font contents (not shipped, refused) */
#define TFCH_ID 0x0F02
#define OFCH_ID 0x0F03   /* outline font: the sizes it offers */

#define MAXFONTPATH 256

/* One size a .font file offers. */
struct FontContents {
    char  fc_FileName[MAXFONTPATH];   /* "Name/size" */
    UWORD fc_YSize;
    UBYTE fc_Style;
    UBYTE fc_Flags;
};

/* NewFontContents answers this header followed by fch_NumEntries FontContents. */
struct FontContentsHeader {
    UWORD fch_FileID;
    UWORD fch_NumEntries;
};

/* AvailFonts: the buffer receives an AvailFontsHeader, afh_NumEntries AvailFonts, and the names they point at. */
/* The entries follow the header at (struct AvailFonts *)(header + 1); names lie at the buffer's end. */
#define AFF_MEMORY 0x0001
#define AFF_DISK   0x0002
#define AFF_SCALED 0x0004
#define AFF_BITMAP 0x0008
#define AFF_TAGGED 0x10000   /* accepted; the entries are AvailFonts all the same */

struct AvailFontsHeader {
    UWORD afh_NumEntries;
    UWORD afh_pad[3];          /* the entries that follow (afh + 1) are pointer-aligned */
};

struct AvailFonts {
    UWORD           af_Type;   /* AFF_MEMORY or AFF_DISK (| AFF_SCALED for outline sizes) */
    struct FontAttr af_Attr;
};

PLAT_STATIC_ASSERT(sizeof(struct AvailFontsHeader) == 8, "AvailFontsHeader keeps entries aligned");

PLAT_EXTERN_C_BEGIN

/* "name.font" in FONTS: (or at the path the name gives), rendered at ta_YSize pixels (ascender + descender,
 * tf_Baseline the baseline row) in the ta_Style bold/italic asked for. "topaz.font" needs no file. Fonts
 * are cached by path, size and style; each call counts tf_Accessors, CloseFont counts down. NULL when the
 * file is missing or is not an outline font. */
struct TextFont *OpenDiskFont(const struct FontAttr *ta);

/* The same for "dir" + ta_Name (dir with or without a trailing "/" or ":"); dir NULL or "" is OpenDiskFont.
 * The shell's OpenFontInDir. */
struct TextFont *rt_OpenFontInDir(CONST_STRPTR dir, const struct FontAttr *ta);

/* Fonts in memory and/or in FONTS:; answers 0 when everything fit, else the number of bytes missing. */
LONG AvailFonts(STRPTR buffer, LONG bufBytes, ULONG flags);

/* The sizes "fontName" (in the directory of fontsLock) offers; NULL when it is no font file. */
struct FontContentsHeader *NewFontContents(BPTR fontsLock, CONST_STRPTR fontName);
void DisposeFontContents(struct FontContentsHeader *fch);

PLAT_EXTERN_C_END

#endif
