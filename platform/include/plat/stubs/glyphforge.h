/* Slot stubs of glyphforge.library (slots 5-19). They call through the global GlyphForgeBase unless
 * GLYPHFORGE_BASE_VAR names another base before the include. Records: the program's "glyphforge/glyphforge.h". */
#ifndef PLAT_STUBS_GLYPHFORGE_H
#define PLAT_STUBS_GLYPHFORGE_H

#include "plat/graphics.h"
#include "plat/stubs/lvo.h"

/* Lets a program call the library's functions by name: each stub reads a function pointer from its
   slot below the library base, casts it to that slot's signature and passes its own arguments on
   with the base added last. The stubs keep no state and check nothing, so the base must point to
   the opened library before the first call. The SizedFont pointer from OpenSizedFont or
   OpenSizedFontExt feeds the drawing, measuring and info stubs until it is given to
   CloseSizedFont; the unit conversions need only an OutputSpec. */
struct SizedFont;
struct OutputSpec;
struct FontDriverNode;

#ifndef GLYPHFORGE_BASE_VAR
/* Settled at the first include in a source file: the include guard turns a later include with
   another name into nothing. */
#define GLYPHFORGE_BASE_VAR GlyphForgeBase
extern struct Library *GlyphForgeBase;
#endif

/* Each stub expands this twice, once to find the slot and once as the last argument, so the base
   expression must have no side effects. */
#define GF_STUB_BASE (GLYPHFORGE_BASE_VAR)

/* The compiler cannot compare the cast with the function really in the slot: a changed parameter
   must be changed here in both the cast and the call, or the arguments arrive garbled. */
static inline struct SizedFont *OpenSizedFont(CONST_STRPTR path, WORD size, WORD slant, const struct OutputSpec *spec,
                                              WORD width) {
    return RT_LVO(struct SizedFont *(*)(CONST_STRPTR, WORD, WORD, const struct OutputSpec *, WORD, struct Library *),
                  GF_STUB_BASE, 5)(path, size, slant, spec, width, GF_STUB_BASE);
}
static inline void CloseSizedFont(struct SizedFont *sf) {
    RT_LVO(void (*)(struct SizedFont *, struct Library *), GF_STUB_BASE, 6)(sf, GF_STUB_BASE);
}
/* x, y and markPen go by address, so the library can change the caller's variables; keep a copy of
   a start position that is needed again. */
static inline void DrawFontText(struct SizedFont *sf, struct RastPort *rp, CONST_STRPTR text, LONG length, WORD *x,
                                WORD *y, WORD spacing, ULONG pen, ULONG rgb, UBYTE flags, WORD antiAlias,
                                ULONG *markPen, WORD unused) {
    RT_LVO(void (*)(struct SizedFont *, struct RastPort *, CONST_STRPTR, LONG, WORD *, WORD *, WORD, ULONG, ULONG,
                    UBYTE, WORD, ULONG *, WORD, struct Library *),
           GF_STUB_BASE, 7)(sf, rp, text, length, x, y, spacing, pen, rgb, flags, antiAlias, markPen, unused,
                            GF_STUB_BASE);
}
static inline void DrawFontChar(struct SizedFont *sf, struct RastPort *rp, UBYTE c, WORD *x, WORD *y, ULONG pen,
                                ULONG rgb, UBYTE flags, WORD antiAlias, ULONG *markPen, WORD unused) {
    RT_LVO(void (*)(struct SizedFont *, struct RastPort *, UBYTE, WORD *, WORD *, ULONG, ULONG, UBYTE, WORD, ULONG *,
                    WORD, struct Library *),
           GF_STUB_BASE, 8)(sf, rp, c, x, y, pen, rgb, flags, antiAlias, markPen, unused, GF_STUB_BASE);
}
/* The length is a WORD here and in FontTextWidth but a LONG in DrawFontText: a text of 70000
   characters would be passed on as 4464. */
static inline WORD FitFontText(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing, WORD available) {
    return RT_LVO(WORD (*)(struct SizedFont *, CONST_STRPTR, WORD, WORD, WORD, struct Library *), GF_STUB_BASE, 9)(
        sf, text, length, spacing, available, GF_STUB_BASE);
}
/* The result is unsigned, while FitFontText takes its available width as a signed WORD: 40000
   handed on from here would become -25536. */
static inline UWORD FontTextWidth(struct SizedFont *sf, CONST_STRPTR text, WORD length, WORD spacing) {
    return RT_LVO(UWORD (*)(struct SizedFont *, CONST_STRPTR, WORD, WORD, struct Library *), GF_STUB_BASE, 10)(
        sf, text, length, spacing, GF_STUB_BASE);
}
/* The UBYTE parameter brings a negative plain char back into range: -23 arrives as 233. */
static inline WORD FontCharWidth(struct SizedFont *sf, UBYTE c) {
    return RT_LVO(WORD (*)(struct SizedFont *, UBYTE, struct Library *), GF_STUB_BASE, 11)(sf, c, GF_STUB_BASE);
}
static inline STRPTR GetFontInfoMember(struct SizedFont *sf, WORD member) {
    return RT_LVO(STRPTR (*)(struct SizedFont *, WORD, struct Library *), GF_STUB_BASE, 12)(sf, member,
                                                                                           GF_STUB_BASE);
}
static inline LONG UnitsToPixelsX(const struct OutputSpec *spec, WORD value) {
    return RT_LVO(LONG (*)(const struct OutputSpec *, WORD, struct Library *), GF_STUB_BASE, 13)(spec, value,
                                                                                                GF_STUB_BASE);
}
static inline LONG UnitsToPixelsY(const struct OutputSpec *spec, WORD value) {
    return RT_LVO(LONG (*)(const struct OutputSpec *, WORD, struct Library *), GF_STUB_BASE, 14)(spec, value,
                                                                                                GF_STUB_BASE);
}
/* Answers a LONG, but UnitsToPixelsX takes a WORD, so a value converted back must lie within
   -32768 to 32767. */
static inline LONG PixelsToUnitsX(const struct OutputSpec *spec, WORD pixels) {
    return RT_LVO(LONG (*)(const struct OutputSpec *, WORD, struct Library *), GF_STUB_BASE, 15)(spec, pixels,
                                                                                                GF_STUB_BASE);
}
static inline LONG PixelsToUnitsY(const struct OutputSpec *spec, WORD pixels) {
    return RT_LVO(LONG (*)(const struct OutputSpec *, WORD, struct Library *), GF_STUB_BASE, 16)(spec, pixels,
                                                                                                GF_STUB_BASE);
}
static inline struct FontDriverNode *AddFontDriver(CONST_STRPTR path) {
    return RT_LVO(struct FontDriverNode *(*)(CONST_STRPTR, struct Library *), GF_STUB_BASE, 17)(path, GF_STUB_BASE);
}
/* Has a slot of its own; the angle goes between the width and the base, the other arguments stand
   as in OpenSizedFont. */
static inline struct SizedFont *OpenSizedFontExt(CONST_STRPTR path, WORD size, WORD slant,
                                                 const struct OutputSpec *spec, WORD width, WORD angle) {
    return RT_LVO(struct SizedFont *(*)(CONST_STRPTR, WORD, WORD, const struct OutputSpec *, WORD, WORD,
                                        struct Library *),
                  GF_STUB_BASE, 18)(path, size, slant, spec, width, angle, GF_STUB_BASE);
}
static inline LONG FontUnderlinePos(struct SizedFont *sf) {
    return RT_LVO(LONG (*)(struct SizedFont *, struct Library *), GF_STUB_BASE, 19)(sf, GF_STUB_BASE);
}

#undef GF_STUB_BASE

#endif
