// glyphforge.library: the library frame (init, open, close, expunge) and the slots of slots.tsv.
#include "gf_base.h"
#include "glyphforge_slots.h"

#include "plat/library.h"

// gf_OpenTypeface and gf_CloseTypeface get no base argument and find the registry through this
// pointer; while it is null they do nothing.
struct GlyphForgeBase *gf_Base = nullptr;

namespace {

const char gf_Version[] = "$VER: glyphforge.library 40.0 (2.4.2022)";

// The cast relies on gfb_Lib being the first member of the base. The lists and the semaphore must
// be set up here, because the registry uses them without a check. If one of the three libraries
// does not open, its pointer stays null and init still succeeds, which is why gf_ExpungeLib tests
// each pointer.
struct Library *gf_InitLib(struct Library *lib, BPTR, struct ExecBase *) {
    auto *base = reinterpret_cast<struct GlyphForgeBase *>(lib);
    gf_Base = base;
    base->gfb_OpenCount = 0;
    NewList(&base->gfb_Typefaces);
    NewList(&base->gfb_Drivers);
    InitSemaphore(&base->gfb_Lock);
    base->gfb_DOSBase = OpenLibrary("dos.library", 0);
    base->gfb_UtilityBase = OpenLibrary("utility.library", 37);   // without it no engine font opens
    base->gfb_GfxBase = OpenLibrary("graphics.library", 0);
    return lib;
}

} // namespace

extern "C" {

struct Library *gf_OpenLib(ULONG version, struct GlyphForgeBase *base) {
    base->gfb_OpenCount++;
    return rt_LibOpen(version, &base->gfb_Lib);
}

// A delayed expunge runs from here, through slot 3.
BPTR gf_CloseLib(struct GlyphForgeBase *base) {
    // Counted down before rt_LibClose, because an expunge started inside that call refuses while
    // gfb_OpenCount is not 0.
    base->gfb_OpenCount--;
    return rt_LibClose(&base->gfb_Lib);
}

// Typefaces and instances are freed by their last close, never here.
BPTR gf_ExpungeLib(struct GlyphForgeBase *base) {
    // While either count is nonzero the request is only noted in LIBF_DELEXP, and the 0 says that
    // nothing was unloaded.
    if (base->gfb_OpenCount != 0 || base->gfb_Lib.lib_OpenCnt != 0) {
        base->gfb_Lib.lib_Flags |= LIBF_DELEXP;
        return 0;
    }
    gf_FreeDrivers(base);
    if (base->gfb_GfxBase) CloseLibrary(base->gfb_GfxBase);
    if (base->gfb_UtilityBase) CloseLibrary(base->gfb_UtilityBase);
    if (base->gfb_DOSBase) CloseLibrary(base->gfb_DOSBase);
    base->gfb_GfxBase = base->gfb_UtilityBase = base->gfb_DOSBase = nullptr;
    if (gf_Base == base) gf_Base = nullptr;
    // Comes last, after everything that still reads the base.
    return rt_LibExpunge(&base->gfb_Lib);
}

// ---- slots ---------------------------------------------------------------------------------------------------

struct SizedFont *gf_SlotOpenSizedFont(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec,
                                       WORD width, struct GlyphForgeBase *) {
    // The angle is fixed at 0 here; gf_SlotOpenSizedFontExt takes it from the caller.
    return gf_OpenSizedFontAngle(path, size, slant, spec, width, 0);
}

void gf_SlotCloseSizedFont(struct SizedFont *sf, struct GlyphForgeBase *) { gf_CloseSizedFont(sf); }

void gf_SlotDrawFontText(struct SizedFont *sf, struct RastPort *rp, CONST_STRPTR text, LONG length, WORD *x,
                         WORD *y, WORD spacing, ULONG pen, ULONG rgb, UBYTE flags, WORD antiAlias, ULONG *markPen,
                         WORD, struct GlyphForgeBase *) {
    // x and y must be real pointers, while markPen is passed on unchecked. The unnamed WORD
    // argument is ignored.
    if (!sf || !rp || !rp->BitMap || !text || !x || !y) return;
    gf_DrawText(sf, rp, text, length, x, y, spacing, pen, rgb, flags, antiAlias, markPen);
}

void gf_SlotDrawFontChar(struct SizedFont *sf, struct RastPort *rp, UBYTE c, WORD *x, WORD *y, ULONG pen, ULONG rgb,
                         UBYTE flags, WORD antiAlias, ULONG *markPen, WORD, struct GlyphForgeBase *) {
    if (!sf || !rp || !rp->BitMap || !x || !y) return;
    // The 0 is the spacing: a single character adds none to its advance.
    gf_DrawGlyph(sf, rp, c, x, y, pen, rgb, flags, antiAlias, 0, markPen);
}

WORD gf_SlotFitFontText(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing, WORD available,
                        struct GlyphForgeBase *) {
    // Needs no guard, since gf_FitText answers 0 for a null instance or text.
    return gf_FitText(sf, text, length, spacing, available);
}

UWORD gf_SlotFontTextWidth(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing,
                           struct GlyphForgeBase *) {
    // Null text gives 0. A null instance still measures, because gf_CharWidth then answers 1 for
    // each character: 5 characters with spacing 2 give 15.
    return gf_TextWidth(sf, text, length, spacing);
}

WORD gf_SlotFontCharWidth(struct SizedFont *sf, UBYTE c, struct GlyphForgeBase *) { return gf_CharWidth(sf, c); }

STRPTR gf_SlotGetFontInfoMember(struct SizedFont *sf, WORD member, struct GlyphForgeBase *) {
    // The text belongs to the font description, so it is valid only while the typeface stays open.
    // A member outside 0 to GF_INFO_TEXTS - 1 answers null.
    return gf_GetInfoMember(sf, member);
}

// Resolutions count tenths of a dpi: at 720, 100 units give 100 * 720 / 7200 = 10 pixels.
// Fractions are cut toward zero.
LONG gf_SlotUnitsToPixelsX(const struct OutputSpec *spec, WORD v, struct GlyphForgeBase *) {
    return spec ? gf_UnitsToPixels(spec->os_XRes, v) : 0;
}
LONG gf_SlotUnitsToPixelsY(const struct OutputSpec *spec, WORD v, struct GlyphForgeBase *) {
    return spec ? gf_UnitsToPixels(spec->os_YRes, v) : 0;
}
// The inverse: at 720, 10 pixels give 10 * 7200 / 720 = 100 units. A resolution of 0 answers 0
// instead of dividing.
LONG gf_SlotPixelsToUnitsX(const struct OutputSpec *spec, WORD p, struct GlyphForgeBase *) {
    return spec ? gf_PixelsToUnits(spec->os_XRes, p) : 0;
}
LONG gf_SlotPixelsToUnitsY(const struct OutputSpec *spec, WORD p, struct GlyphForgeBase *) {
    return spec ? gf_PixelsToUnits(spec->os_YRes, p) : 0;
}

struct FontDriverNode *gf_SlotAddFontDriver(CONST_STRPTR path, struct GlyphForgeBase *base) {
    return gf_AddDriver(path, base);
}

struct SizedFont *gf_SlotOpenSizedFontExt(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec,
                                          WORD width, WORD angle, struct GlyphForgeBase *) {
    return gf_OpenSizedFontAngle(path, size, slant, spec, width, angle);
}

// The null test belongs here because gf_UnderlinePos reads the instance at once.
LONG gf_SlotFontUnderlinePos(struct SizedFont *sf, struct GlyphForgeBase *) { return sf ? gf_UnderlinePos(sf) : 0; }

} // extern "C"

// The + 6 skips the "$VER: " prefix, so the id text starts at the library name.
RT_LIBRARY(GLYPHFORGE_NAME, GLYPHFORGE_VERSION, 0, gf_Version + 6, struct GlyphForgeBase, gf_FunctionTable, gf_InitLib);
