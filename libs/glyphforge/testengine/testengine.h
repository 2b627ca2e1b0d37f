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

/* The engine's and the driver's own slots (testengine/slots.tsv, testdriver/slots.tsv), the base last:
 * TE_LastTag(tag, def, engine), TE_Count(which, engine), TE_Forget(engine); TD_OpenFonts(driver),
 * TD_Attempts(driver). */
#include "glyphforge/stubs/testengine.h"
#include "glyphforge/stubs/testdriver.h"
