/* The value requester: one labelled string field with OK and Cancel, preset with the current value, for the
 * commands that need one value and for the macro library's text requests. */
#ifndef SB_GUI_VALUEREQ_H
#define SB_GUI_VALUEREQ_H

#include "app/shared.h"
#include "plat/qvshell.h"

PLAT_EXTERN_C_BEGIN

struct EndCheckMsg;
struct RequesterLayout;
struct RequesterObject;

/* vd_Flags */
#define VDF_TEXT    0x1   /* a text value: no amount check, the text is the result */
#define VDF_PRESET  0x2   /* a preset value is shown */
#define VDF_BYVALUE 0x4   /* set by vr_ValueRequest */

#define VD_TEXT_SIZE 256
#define VD_TEXT_MAX  255  /* a text value keeps its terminator */

/* The macro library's record too: every offset is fixed. */
struct ValueDesc {
    CONST_STRPTR const *vd_Table;     /* 0: holds the section */
    CONST_STRPTR        vd_Section;   /* 8: string 0 the title, 1 the label */
    ULONG               vd_Flags;     /* 16: VDF_ */
    WORD                vd_Layout;    /* 20: standard-row style; -1 means 1 */
    WORD                vd_Width;     /* 22: field width in characters */
    WORD                vd_MaxLen;    /* 24 */
    WORD                vd_Format;    /* 26: com_initStrValue flags of the preset */
    WORD                vd_Unit;      /* 28: what the limits hook answers */
    WORD                vd_Comma;     /* 30 */
    WORD                vd_Min;       /* 32 */
    WORD                vd_Max;       /* 34: 0 no upper limit */
    LONG                vd_Value;     /* 36: the preset, the accepted value */
    char                vd_Text[VD_TEXT_SIZE];   /* 40: the preset, the accepted text */
};
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Table) == 0, "vd_Table at 0");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Section) == 8, "vd_Section at 8");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Flags) == 16, "vd_Flags at 16");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Layout) == 20, "vd_Layout at 20");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Width) == 22, "vd_Width at 22");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_MaxLen) == 24, "vd_MaxLen at 24");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Format) == 26, "vd_Format at 26");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Unit) == 28, "vd_Unit at 28");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Comma) == 30, "vd_Comma at 30");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Min) == 32, "vd_Min at 32");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Max) == 34, "vd_Max at 34");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Value) == 36, "vd_Value at 36");
PLAT_STATIC_ASSERT(offsetof(struct ValueDesc, vd_Text) == 40, "vd_Text at 40");
PLAT_STATIC_ASSERT(sizeof(struct ValueDesc) == 296, "ValueDesc is 296 bytes");

/* requests */
#define VR_FONTSIZE    1
#define VR_LEADING     4
#define VR_WIDTH       6
#define VR_OBLIQUE     8
#define VR_ROTATETO    10
#define VR_ROTATEBY    11
#define VR_GOTOPAGE    100
#define VR_STRINGCMD   101
#define VR_PSFILE      102

/* Asks for a request's value and stores it (ad_AskedValue, ad_GotoPage, the caller's text of 101, the
 * PostScript file name of 102); REQ_CANCEL stores nothing. text: 101's preset and result (256 bytes). */
UWORD vr_ValueRequest(struct WinContext *wc, WORD request, STRPTR text);
UWORD vr_AskValue(struct WinContext *wc, WORD request);
/* Runs the value requester for any ValueDesc (the macro library's slot 7). */
UWORD vr_Open(struct WinContext *wc, struct ValueDesc *vd);
void vr_InitLabels(struct AppShared *shared);
UWORD vr_InitHook(struct WinContext *requester, struct RequesterLayout *layout, APTR hook_data);
void vr_LimitsHook(struct RequesterObject *object, WORD field, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum);
UWORD vr_OkHook(struct EndCheckMsg *msg);

PLAT_EXTERN_C_END

#endif
