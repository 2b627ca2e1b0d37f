// The macro library's table of program entry points and the paper tables it reads.
#include "app/macrotable.h"

#include "app/docstatus.h"
#include "app/stddir.h"
#include "fileio/docfonts.h"
#include "gui/measure.h"
#include "gui/valuereq.h"
#include "objects/objmacros.h"
#include "objects/settings.h"
#include "prefs/prefs.h"
#include "styles/styles.h"
#include "stories/storycmds.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "sections/sections.h"
#include "objects/tblcmd.h"
#include "pending/tables.h"
#include "app/winface.h"
#include "text/edit.h"
#include "text/te.h"

extern "C" {

// the page settings' paper table, as the two columns the macro library reads
static_assert(MFT_PAPER_SIZES == sizeof prf_PaperSizes / sizeof prf_PaperSizes[0], "one entry per paper kind");
// Spells out all eight rows by hand, since an array initialiser can't loop. If MFT_PAPER_SIZES and
// prf_PaperSizes grow together, the assertion above still holds, but the rows not listed here
// would be filled with zero, so a new paper kind needs its own term in this macro.
#define PAPER_COLUMN(c)                                                                                            \
    {prf_PaperSizes[0][c], prf_PaperSizes[1][c], prf_PaperSizes[2][c], prf_PaperSizes[3][c],                       \
     prf_PaperSizes[4][c], prf_PaperSizes[5][c], prf_PaperSizes[6][c], prf_PaperSizes[7][c]}
// Column 0 of each row is the width and column 1 the height. Both arrays keep the row order of
// prf_PaperSizes, so one index names the same paper in both.
const WORD mft_PaperWidths[MFT_PAPER_SIZES] = PAPER_COLUMN(0);
const WORD mft_PaperHeights[MFT_PAPER_SIZES] = PAPER_COLUMN(1);
#undef PAPER_COLUMN

// The initialisers are matched to the struct's members by position alone. Swapping two entries of
// the same type still compiles and makes callers reach the wrong function, and an entry left off
// the end becomes null. The two paper arrays go in as pointers to their first elements.
const struct MacroFunctionTable MacroFunctionTable = {
    ctm_DocStatus,          ctm_SizePrepare,     mft_GetPageSize,     ctf_SetFontFromPath, tcb_InsertString,
    com_DStrToMP,           com_MPtoDStr,        vr_Open,             m_GetStdDirPath,     mft_FindStyle,
    tf_GetAttr,             sect_PageRange,      sect_NumberPages,    mft_GetObjectParams, mft_SetObjectParams,
    mft_GetTablePrefs,      mft_SetTablePrefs,   gob_app_ActiveRotation, mft_DrawLine,     mft_DrawBox,
    mft_DrawOval,           mft_DrawTextBlock,   mft_InsertImage,     mft_CreateTable,     mft_SelectObject,
    mft_GetCurrentObject,   mft_ObjectToFront,   mft_ObjectToBack,    mft_FirstObject,     mft_NextObject,
    mft_SetObjectTitle,     mft_StartPath,       mft_PathLineTo,      mft_PathCurveTo,     mft_EndPath,
    mft_GetTableSize,       mft_TableInsert,     mft_GetColumnWidth,  mft_SetColumnWidth,  mft_GetActiveCell,
    mft_SetActiveCell,      mft_NewFrame,        mft_AttachNewFrame,  mft_MakeFrameActive, mft_PaperWidths,
    mft_PaperHeights,       tblcmd_EnterCellTE,  tblcmd_LeaveCellTE,
};

} // extern "C"
