/* glyphforge.library: the records it shares with its callers and its driver plug-ins. Offsets that callers or
 * drivers rely on are pinned below; measures are tenths of a point (1/720 inch) unless said otherwise. */
#ifndef SCRIBORA_GLYPHFORGE_H
#define SCRIBORA_GLYPHFORGE_H

#include "plat/exec.h"
#include "plat/graphics.h"
#include "plat/fontengine.h"

PLAT_EXTERN_C_BEGIN

#define GLYPHFORGE_NAME    "glyphforge.library"
#define GLYPHFORGE_VERSION 40

/* Device resolution in tenths of a dot per inch (720 = 72 dpi). */
struct OutputSpec {
    UWORD os_XRes;
    UWORD os_YRes;
};
PLAT_STATIC_ASSERT(sizeof(struct OutputSpec) == 4, "OutputSpec is 4 bytes");

/* One character's picture: a one-plane bitmap placed by left (columns from the pen) and rise (rows above the
 * pen row), the advance, and a copy of the engine's 8-bit map with its coverage bytes when there was one.
 * The BitMap is the layer's 72-byte record, so the record is sizeof(struct GlyphImage), not a fixed size. */
struct GlyphImage {
    struct BitMap   gi_BitMap;
    WORD            gi_Advance;     /* -1 until set */
    WORD            gi_Left;
    WORD            gi_Rise;
    WORD            gi_Width;
    WORD            gi_Height;
    struct GlyphMap gi_Map8;        /* header of the 8-bit map (gi_Map8.glm_BitMap is not used) */
    UBYTE          *gi_Coverage;    /* modulo x rows bytes, or NULL: draw as 1-bit */
};

/* gs_Measured is 0 until the glyph's advance is known, then 0x10000 | the advance (a 16-bit value): stored once
 * with release order, so a width is read without a lock; the glyph itself may be freed and built again. */
struct GlyphSlot {
    WORD               gs_LockCount;
    LONG               gs_Measured;
    struct GlyphImage *gs_Glyph;    /* NULL until first needed */
};
PLAT_STATIC_ASSERT(sizeof(struct GlyphSlot) == 16, "GlyphSlot is 16 bytes");
PLAT_STATIC_ASSERT(offsetof(struct GlyphSlot, gs_Glyph) == 8, "GlyphSlot glyph");

struct Typeface;

/* A size instance: shared by every open with the same key, freed by the last close. */
struct SizedFont {
    struct MinNode    sf_Node;
    struct Typeface  *sf_Typeface;
    WORD              sf_Size;       /* tenths of a point */
    WORD              sf_Width;      /* horizontal scale in percent */
    WORD              sf_Angle;      /* degrees counter-clockwise */
    LONG              sf_Keys[4];
    struct OutputSpec sf_Spec;
    WORD              sf_OpenCount;
    struct GlyphSlot  sf_Slots[256];
};
PLAT_STATIC_ASSERT(offsetof(struct SizedFont, sf_Keys) == 32, "SizedFont key words");
PLAT_STATIC_ASSERT(offsetof(struct SizedFont, sf_Slots) == 56, "SizedFont slots");
PLAT_STATIC_ASSERT(sizeof(struct SizedFont) == 4152, "SizedFont is 4152 bytes");

#define GF_KEY_LENGTH 32   /* key text with its terminating zero */

/* One per distinct font file name (the upper-cased file part of its path). */
struct Typeface {
    struct Node      ty_Node;        /* ln_Name = ty_Key */
    struct FontInfo *ty_FontInfo;
    struct MinList   ty_Instances;   /* SizedFont */
    WORD             ty_OpenCount;
    char             ty_Key[GF_KEY_LENGTH];
};
PLAT_STATIC_ASSERT(sizeof(struct Typeface) == 104, "Typeface is 104 bytes");

/* A registered driver plug-in; its path is stored right behind the node. */
struct FontDriverNode {
    struct Node fd_Node;             /* ln_Name = the path */
};

/* The font description exchanged with driver plug-ins (which allocate and fill it for their fonts). */
#define GF_INFO_TEXTS    7
#define GF_INFO_TEXTLEN  80
#define GF_INFO_PSNAME   5           /* text 5: the PostScript font name */
#define GF_OWNER_ENGINE  ((APTR)(IPTR)1)

struct FontInfo {
    char   fi_Text[GF_INFO_TEXTS][GF_INFO_TEXTLEN];
    UBYTE  fi_Reserved1[12];
    WORD   fi_UnderlinePos;          /* thousandths of the size, negative below the baseline */
    WORD   fi_UnderlineThick;        /* thousandths of the size */
    UBYTE  fi_Reserved2[16];
    APTR   fi_Owner;                 /* GF_OWNER_ENGINE, or the driver's library base */
    struct Library *fi_EngineBase;
    struct GlyphEngine *fi_Engine;
    STRPTR fi_TagPath;               /* owned */
    UBYTE *fi_TagBuffer;             /* owned: the raw tag file, then the converted tag list */
    ULONG  fi_TagSize;
    ULONG  fi_Reserved3;
};
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_UnderlinePos) == 572, "FontInfo underline position");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_UnderlineThick) == 574, "FontInfo underline thickness");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_Owner) == 592, "FontInfo owner");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_EngineBase) == 600, "FontInfo engine base");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_Engine) == 608, "FontInfo engine handle");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_TagPath) == 616, "FontInfo tag path");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_TagBuffer) == 624, "FontInfo tag buffer");
PLAT_STATIC_ASSERT(offsetof(struct FontInfo, fi_TagSize) == 632, "FontInfo tag size");
PLAT_STATIC_ASSERT(sizeof(struct FontInfo) == 640, "FontInfo is 640 bytes");

/* Driver plug-in slots: libs/glyphforge/driver.tsv. */

/* Decoration flags of DrawFontText / DrawFontChar */
#define GFDECO_UNDERLINE  0x01
#define GFDECO_DOUBLE     0x02
#define GFDECO_STRIKE     0x04
#define GFDECO_ZIGZAG     0x40   /* proofing mark (red), needs a mark pen */
#define GFDECO_DOTTED     0x80   /* dotted mark, needs a mark pen */

/* FontTextWidth's answer when the sum does not fit (also a legitimate width). */
#define GF_WIDTH_OVERFLOW 3200

PLAT_EXTERN_C_END

#endif
