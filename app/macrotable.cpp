// The macro library's table of program entry points and the paper tables it reads.
#include "app/macrotable.h"

#include "app/docstatus.h"
#include "app/stddir.h"
#include "fileio/docfonts.h"
#include "gui/measure.h"
#include "gui/valuereq.h"
#include "objects/objmacros.h"
#include "objects/settings.h"
#include "pending/macrotable.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "sections/sections.h"
#include "pending/tables.h"
#include "app/winface.h"
#include "text/edit.h"
#include "text/te.h"

extern "C" {

const WORD mft_PaperWidths[MFT_PAPER_SIZES] = {6120, 6120, 5953, 4989, 6120, 8419, 4195, 0};
const WORD mft_PaperHeights[MFT_PAPER_SIZES] = {7920, 10080, 8419, 7086, 7920, 11905, 5953, 0};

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
