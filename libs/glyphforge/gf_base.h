// glyphforge internals: the library base and the operations the modules of the library share.
#pragma once

#include "glyphforge/glyphforge.h"

#include "plat/exec.h"
#include "plat/graphics.h"

struct GlyphForgeBase {
    struct Library         gfb_Lib;
    WORD                   gfb_OpenCount;
    struct Library        *gfb_UtilityBase;
    struct Library        *gfb_GfxBase;
    struct Library        *gfb_DOSBase;
    struct List            gfb_Typefaces;   // Typeface nodes, newest first
    struct SignalSemaphore gfb_Lock;        // typeface creation and every engine conversation
    struct List            gfb_Drivers;     // FontDriverNode, in registration order
};

// The base of the loaded library (set by the init hook), for the glyph helpers.
extern struct GlyphForgeBase *gf_Base;

// registry and instances
struct FontDriverNode *gf_AddDriver(CONST_STRPTR path, struct GlyphForgeBase *base);
struct Typeface *gf_OpenTypeface(CONST_STRPTR path);
void gf_CloseTypeface(struct Typeface *tf);
struct SizedFont *gf_OpenSizedFontAngle(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec,
                                        WORD width, WORD angle);
void gf_CloseSizedFont(struct SizedFont *sf);
void gf_FreeDrivers(struct GlyphForgeBase *base);

// font descriptions and glyphs
struct FontInfo *gf_OpenFontInfo(CONST_STRPTR path);
struct FontInfo *gf_OpenEngineFont(CONST_STRPTR path);
void gf_FreeFontInfo(struct FontInfo *fi);
UWORD gf_ReadFontFileId(CONST_STRPTR path);
struct Library *gf_OpenEngineLibrary(const struct TagItem *tags);
struct GlyphImage *gf_ObtainGlyph(struct SizedFont *sf, UBYTE code);
void gf_LockGlyphSlot(struct SizedFont *sf, UBYTE code);
void gf_UnlockGlyphSlot(struct SizedFont *sf, UBYTE code);
void gf_FreeGlyphSlot(struct GlyphSlot *slot);
struct GlyphImage *gf_NewGlyphImage(LONG left, LONG top, LONG right, LONG bottom);
void gf_FreeGlyphImage(struct GlyphImage *gi);

// The tag buffer: the raw tag file, a zeroed guard of at least 8 bytes (a text that starts inside the file
// ends inside the buffer), then the converted list on pointer alignment.
static inline IPTR gf_TagListOffset(ULONG size) { return ((IPTR(size) + 7) & ~IPTR(7)) + 8; }
static inline const struct TagItem *gf_FileTags(const struct FontInfo *fi) {
    return reinterpret_cast<const struct TagItem *>(fi->fi_TagBuffer + gf_TagListOffset(fi->fi_TagSize));
}

#define GF_MAX_TAGFILE (1UL << 20)   // a tag file is a few hundred bytes; larger ones are refused

// Converts and checks a tag file of `size` bytes at the start of a tag buffer into `list` (its place in the
// buffer, room for size / 8 + 1 items). FALSE: not a usable tag file.
BOOL gf_ParseTagFile(UBYTE *buffer, ULONG size, struct TagItem *list);

static inline BOOL gf_IsEngineFont(const struct FontInfo *fi) { return fi && fi->fi_Owner == GF_OWNER_ENGINE; }

// drawing
void gf_DrawText(struct SizedFont *sf, struct RastPort *rp, CONST_STRPTR text, LONG length, WORD *x, WORD *y,
                 WORD spacing, ULONG pen, ULONG rgb, UBYTE flags, WORD antiAlias, ULONG *markPen);
void gf_DrawGlyph(struct SizedFont *sf, struct RastPort *rp, UBYTE c, WORD *x, WORD *y, ULONG pen, ULONG rgb,
                  UBYTE flags, WORD antiAlias, WORD spacing, ULONG *markPen);

// metrics, units, scaling
WORD  gf_CharWidth(struct SizedFont *sf, UBYTE code);
LONG  gf_UnderlinePos(const struct SizedFont *sf);
WORD  gf_FitText(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing, WORD available);
UWORD gf_TextWidth(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing);
STRPTR gf_GetInfoMember(struct SizedFont *sf, WORD member);
LONG  gf_UnitsToPixels(UWORD resolution, WORD value);
LONG  gf_PixelsToUnits(UWORD resolution, WORD pixels);
WORD  gf_Sin(WORD degrees);
WORD  gf_Cos(WORD degrees);
LONG  gf_MulDiv(const LONG *num, LONG n, const LONG *den, LONG m);
CONST_STRPTR gf_FilePart(CONST_STRPTR path);

// 32-bit signed arithmetic of the formulas, wrapping instead of overflowing (the intermediate is 64-bit).
static inline LONG gf_Wrap32(QUAD v) { return static_cast<LONG>(static_cast<ULONG>(static_cast<UQUAD>(v))); }
