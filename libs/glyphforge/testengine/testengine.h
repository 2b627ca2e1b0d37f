// The test kit's outline engine (gftestengine.library) and test driver (gftestdriver.library): names, the
// .otag items the engine reads, and the slots tests use to look inside them.
//
// The engine answers every code with a solid square as wide as its advance, and one constant advance:
// GF_TE_ADVANCE of the .otag (default GF_TE_DEFAULT_ADVANCE, a 16.16 fraction of the em the 88/100 way).
// 29000 gives exactly 60 tenths of a point per character at 12 points (a 6 x 6 square at 72 dpi), 50 at 10
// points and 120 at 24. The em is OT_PointHeight / 1.25 pixels at OT_DeviceDPI, so a horizontal resolution
// below the vertical one narrows the square. X0 is 0 (the square starts at the pen), Y0 its height (it stands
// on the baseline). GF_TE_COVERAGE sets the coverage of the 8-bit map (default 255, the 1-bit map is set
// where it is 128 or more), GF_TE_MISSING + 1 names a code answered with no glyph.
#pragma once

#include "plat/fontengine.h"
#include "plat/stubs/lvo.h"

#define GF_TESTENGINE_NAME  "gftestengine.library"
#define GF_TESTENGINE_OTAG  "gftestengine"          /* the OT_Engine text */
#define GF_TESTDRIVER_NAME  "gftestdriver.library"

#define GF_TE_ADVANCE   (OT_Level1 | 0x180)          /* 16.16 fraction of the em, the engine's 88/100 way */
#define GF_TE_COVERAGE  (OT_Level1 | 0x181)
#define GF_TE_MISSING   (OT_Level1 | 0x182)          /* code + 1 */
#define GF_TE_DEFAULT_ADVANCE 29000

/* Counters of slot 11 */
#define GF_TE_COUNT_HANDLES  0   /* engine handles open */
#define GF_TE_COUNT_MAPS     1   /* maps handed out and not released */
#define GF_TE_COUNT_OBTAINS  2   /* ObtainInfoA calls that rendered */

/* The test driver's texts */
#define GF_TESTDRIVER_TEXT    "Test driver text "
#define GF_TESTDRIVER_PSNAME  "TestDriver-Roman"
#define GF_TESTDRIVER_ULPOS   (-150)
#define GF_TESTDRIVER_ULTHICK 60

#ifdef __cplusplus
/* slot 10: the last value SetInfoA saw for a tag (any handle), or def; slot 11: a counter; slot 12: forget
 * the recorded tags */
static inline IPTR TE_LastTag(struct Library *te, ULONG tag, IPTR def) {
    return rt::LVO<IPTR(ULONG, IPTR, struct Library *)>(te, 10)(tag, def, te);
}
static inline LONG TE_Count(struct Library *te, LONG which) {
    return rt::LVO<LONG(LONG, struct Library *)>(te, 11)(which, te);
}
static inline void TE_Forget(struct Library *te) { rt::LVO<void(struct Library *)>(te, 12)(te); }
static inline LONG TD_OpenFonts(struct Library *td) { return rt::LVO<LONG(struct Library *)>(td, 7)(td); }
static inline LONG TD_Attempts(struct Library *td) { return rt::LVO<LONG(struct Library *)>(td, 8)(td); }
#endif
