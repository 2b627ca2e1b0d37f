/* Outline font engines and their files: the OT_ tags of .otag files and of the engine calls, the engine
 * handle and the glyph map records. Shared by the engine (ftengine.library), diskfont, mkfontfiles and
 * the program's glyph library. */
#ifndef PLAT_FONTENGINE_H
#define PLAT_FONTENGINE_H

#include "plat/utility.h"

/* ---- tag classes ------------------------------------------------------------------------------ */

#define OT_Level0   TAG_USER                /* engine requests */
#define OT_Level1   (TAG_USER | 0x1000)     /* .otag: needed to choose a font */
#define OT_Level2   (TAG_USER | 0x2000)     /* .otag: needed to render it */
#define OT_Level3   (TAG_USER | 0x3000)
#define OT_Indirect 0x8000                  /* in a file: the value is a byte offset of the data */

/* ---- engine requests (SetInfoA / ObtainInfoA / ReleaseInfoA) --------------------------------- */

#define OT_DeviceDPI     (OT_Level0 | 0x01)   /* (x dpi << 16) | y dpi; default 72 x 72 */
#define OT_DotSize       (OT_Level0 | 0x02)
#define OT_PointHeight   (OT_Level0 | 0x08)   /* 16.16 points; the em is PointHeight / 1.25 */
#define OT_SetFactor     (OT_Level0 | 0x09)   /* 16.16 horizontal factor, 0x10000 = 1 */
#define OT_ShearSin      (OT_Level0 | 0x0A)   /* 16.16 */
#define OT_ShearCos      (OT_Level0 | 0x0B)
#define OT_RotateSin     (OT_Level0 | 0x0C)
#define OT_RotateCos     (OT_Level0 | 0x0D)
#define OT_EmboldenX     (OT_Level0 | 0x0E)   /* 16.16 fraction of the em */
#define OT_EmboldenY     (OT_Level0 | 0x0F)
#define OT_PointSize     (OT_Level0 | 0x10)
#define OT_GlyphCode     (OT_Level0 | 0x11)   /* ISO-8859-1 code */
#define OT_GlyphCode2    (OT_Level0 | 0x12)
#define OT_GlyphWidth    (OT_Level0 | 0x13)
#define OT_OTagPath      (OT_Level0 | OT_Indirect | 0x14)
#define OT_OTagList      (OT_Level0 | OT_Indirect | 0x15)
#define OT_GlyphMap      (OT_Level0 | OT_Indirect | 0x20)   /* 1-bit map */
#define OT_WidthList     (OT_Level0 | OT_Indirect | 0x21)
#define OT_TextKernPair  (OT_Level0 | OT_Indirect | 0x22)
#define OT_DesignKernPair (OT_Level0 | OT_Indirect | 0x23)
#define OT_UnderLined    (OT_Level0 | 0x24)
#define OT_StrikeThrough (OT_Level0 | 0x25)
#define OT_GlyphMap8Bit  (OT_Level0 | OT_Indirect | 0x50)   /* 8-bit coverage map, same header */

/* Font metrics of the set font (ObtainInfoA, data = ULONG *): fractions of the em in 16.16, the layer's
 * own requests (diskfont sizes its bitmap fonts with them). */
#define OT_FontAscender  (OT_Level0 | 0x60)
#define OT_FontDescender (OT_Level0 | 0x61)   /* positive below the baseline */

/* ---- .otag file items ------------------------------------------------------------------------- */

#define OT_FileIdent     (OT_Level1 | 0x01)   /* first item: the file size in bytes */
#define OT_Engine        (OT_Level1 | OT_Indirect | 0x02)   /* engine name without ".library" */
#define OT_Family        (OT_Level1 | OT_Indirect | 0x03)
#define OT_BName         (OT_Level2 | OT_Indirect | 0x05)
#define OT_IName         (OT_Level2 | OT_Indirect | 0x06)
#define OT_BIName        (OT_Level2 | OT_Indirect | 0x07)
#define OT_SymbolSet     (OT_Level1 | 0x10)
#define OT_YSizeFactor   (OT_Level1 | 0x11)
#define OT_SpaceWidth    (OT_Level2 | 0x12)   /* space advance, em fraction x 8192; default 2816 */
#define OT_IsFixed       (OT_Level2 | 0x13)
#define OT_SerifFlag     (OT_Level1 | 0x14)
#define OT_StemWeight    (OT_Level1 | 0x15)
#define OT_SlantStyle    (OT_Level1 | 0x16)
#define OT_HorizStyle    (OT_Level1 | 0x17)
#define OT_SpaceFactor   (OT_Level2 | 0x18)
#define OT_InhibitAlgoStyle (OT_Level2 | 0x19)
#define OT_AvailSizes    (OT_Level1 | OT_Indirect | 0x20)   /* UWORD count, then UWORD sizes */
#define OT_SpecCount     (OT_Level1 | 0x100)
#define OT_Spec          (OT_Level1 | 0x100)
#define OT_Spec1         (OT_Level1 | 0x101)
#define OT_Spec1_FontFile (OT_Spec1 | OT_Indirect)          /* ftengine: host path of the font file */

#define OTE_Bullet       "bullet"
#define OTSUFFIX         ".otag"
#define OFSUFFIX         ".font"
#define OFID_OUTLINE     0x0F03                 /* first word of an outline .font file */
#define OT_DEFAULT_SPACEWIDTH 2816

/* ---- records ---------------------------------------------------------------------------------- */

/* What OpenEngine answers; the engine keeps its own state behind it. */
struct GlyphEngine {
    struct Library *gle_Library;
    char           *gle_Name;
};

/* One rendered glyph. The bitmap has glm_BMRows rows of glm_BMModulo bytes; a 1-bit map has an even modulo
 * and its bits most significant first, an 8-bit map one coverage byte per pixel (0 clear, 255 full).
 * (glm_X0, glm_Y0) is the pen origin inside the bitmap: glm_X0 columns right of the bitmap's left edge,
 * glm_Y0 rows below its top (the rows 0 .. glm_Y0 - 1 lie above the baseline). glm_Width is the advance as a
 * 16.16 fraction of the em (the engine's 88/100 convention). */
struct GlyphMap {
    UWORD  glm_BMModulo;
    UWORD  glm_BMRows;
    UWORD  glm_BlackLeft;
    UWORD  glm_BlackTop;
    UWORD  glm_BlackWidth;
    UWORD  glm_BlackHeight;
    LONG   glm_XOrigin;      /* 16.16, the exact origin */
    LONG   glm_YOrigin;
    WORD   glm_X0;
    WORD   glm_Y0;
    WORD   glm_X1;           /* pen position after the advance, rounded */
    WORD   glm_Y1;
    LONG   glm_Width;
    UBYTE *glm_BitMap;
};

PLAT_STATIC_ASSERT(sizeof(struct GlyphMap) == 40, "GlyphMap layout");

/* The engine library's slots: platform/ftengine/engine.tsv, called through plat/stubs/fontengine.h. */

/* Answers of SetInfoA / ObtainInfoA (0 = success). */
#define OTERR_Success        0
#define OTERR_Failure        (-1)
#define OTERR_UnknownTag     5
#define OTERR_BadTag         6
#define OTERR_NoMemory       7
#define OTERR_NoFace         8
#define OTERR_BadData        9
#define OTERR_NoGlyph        14
#define OTERR_UnknownGlyph   15

#endif
