// The value requester and the program's nine value requests.
#include "gui/valuereq.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "app/loc.h"
#include "fileio/docsave.h"
#include "fileio/filereq.h"
#include "objects/objdoc.h"
#include "pending/objects.h"
#include "text/te.h"
#include "text/textmodel.h"
#include "text/edit.h"
#include "plat/calllog.h"
#include "plat/dos.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// The requester's private data is one pointer, sized by rd_DataSize in vr_Open and written by
// vr_InitHook, so the hooks read and change the caller's own record through it.
struct ValueDesc *descOf(struct WinContext *requester) {
    return requester->wc_Data ? *static_cast<struct ValueDesc **>(requester->wc_Data) : nullptr;
}

// The string field: the one object beside the standard row.
struct RequesterObject *fieldOf(struct WinContext *requester) {
    // Slot 0 belongs to the standard row that InitRequesterGroup makes, and vr_InitHook adds the
    // field after it. A group with fewer than two objects therefore has no field yet, and callers
    // must expect null.
    auto *group = static_cast<struct ObjectGroup *>(requester->wc_GUI.gui_Group);
    return group && group->og_Count > 1 ? group->og_Objects[1] : nullptr;
}

// Copies at most size - 1 characters and always terminates, cutting longer text: a size of 251
// keeps 250 characters. size must be at least 1, because 0 would wrap round in the subtraction,
// and the two buffers must not overlap.
void copyText(char *dst, size_t size, const char *src) {
    const size_t n = strnlen(src, size - 1);
    std::memcpy(dst, src, n);
    dst[n] = 0;
}

// The run at the caret; at an insertion point at the very end of a run that is not the last, the next run.
const struct TextAttr *caretRun(struct CTAppData *ad) {
    struct te *te = ad ? ad->ad_CurTE : nullptr;
    if (!te) return nullptr;
    const struct TextCaret &c = te->te_CaretFrom;
    struct TextPara *para = c.Para;
    if (!para) return nullptr;
    const LONG count = TA_COUNT(para);
    if (c.Attr < 0 || c.Attr >= count) return nullptr;
    const struct TextAttr *runs = TA_ARRAY(para);
    LONG index = c.Attr;
    // With runs of 5 and 3 characters and an offset of 5 in run 0, the answer is run 1. The test
    // against count - 1 keeps the stepped index inside the array.
    if (te->te_CaretMode == TCM_INSERT && index < count - 1 && te_OffsetInRun(para, c.DataOff) == runs[index].Len)
        index++;
    return &runs[index];
}

// The directory for the PostScript file: the one last used for files, else the current directory.
void lastDirName(struct WinContext *wc, char *out, LONG size) {
    out[0] = 0;
    // This lock is released here on both outcomes, whereas the current directory's lock below
    // belongs to the process and is only borrowed.
    BPTR lock = ctf_GetLastDirLock(wc, 0);
    if (lock) {
        if (!GetLockName(lock, reinterpret_cast<STRPTR>(out), size)) out[0] = 0;
        UnLock(lock);
        return;
    }
    // CurrentDir hands back the old lock only by replacing it, so the directory is set to 0 for a
    // moment and put back at once, before anything resolves a relative name.
    BPTR cur = CurrentDir(0);
    CurrentDir(cur);
    if (!cur || !NameFromLock(cur, reinterpret_cast<STRPTR>(out), size)) out[0] = 0;
}

// dir, a "/" unless it ends in ':' or '/', then name within the text's 255 characters
void joinPath(char *text, const char *dir, const char *name) {
    // The directory keeps at most 250 characters, so with the added slash len is at most 251 and
    // at least 4 characters remain for the name. "Work:Docs" and "a" give "Work:Docs/a"; an empty
    // directory gets no slash, which leaves the name alone.
    copyText(text, 251, dir);
    size_t len = std::strlen(text);
    if (len && text[len - 1] != ':' && text[len - 1] != '/') {
        text[len++] = '/';
        text[len] = 0;
    }
    std::strncat(text, name, VD_TEXT_MAX - len);
}

// Three sources in order of preference: the file name kept in the print preferences, the
// document's own path with ".PS" added, then an untitled name in the last used directory. Without
// ad the text stays as the caller prepared it.
void psPreset(struct WinContext *wc, struct CTAppData *ad, char *text) {
    if (!ad) return;
    const char *ps = ad->ad_Prefs.dp_PrtPrefs.pr_PSFile;
    if (ps[0]) {
        copyText(text, VD_TEXT_SIZE, ps);   // within its own 128 bytes
        return;
    }
    if (ad->DocDir[0]) {
        // One byte larger than DocName, so that a name filling its whole array is still copied
        // complete and gains a terminator.
        char name[sizeof ad->DocName + 1];
        copyText(name, sizeof name, ad->DocName);
        joinPath(text, ad->DocDir, name);
        // At the limit of 250 the suffix makes 253 characters, within the 255 allowed. A longer
        // path is offered without the suffix.
        if (std::strlen(text) <= 250) std::strcat(text, ".PS");
        return;
    }
    char dir[251];
    lastDirName(wc, dir, sizeof dir);
    CONST_STRPTR untitled = GetTableString(const_cast<CONST_STRPTR const *>(AppStrings),
                                           reinterpret_cast<CONST_STRPTR>("APPLTEXT"), 8);
    joinPath(text, dir, untitled ? reinterpret_cast<const char *>(untitled) : "Untitled.PS");
}

} // namespace

void vr_InitLabels(struct AppShared *shared) {
    // the table is filled with every other table when the catalogs are opened; this fills it once otherwise
    if (!ValueReqStrings[0]) loc_OpenCatalogs(shared, nullptr);
}

// One hook serves every numeric request because the limits come from the record. If no record is
// attached, the four outputs keep what the caller put in them.
void vr_LimitsHook(struct RequesterObject *object, WORD, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    const struct ValueDesc *vd = descOf(OBJECT_REQUESTER(object));
    if (!vd) return;
    *unit = vd->vd_Unit;
    *comma = vd->vd_Comma;
    *minimum = vd->vd_Min;
    *maximum = vd->vd_Max;
}

// Moves the field's content into the record. The answer is 1 only when com_EditAmtStr does not
// accept a number; the record is then unchanged, as it also is when the field or its text cannot
// be fetched, though that answers 0.
UWORD vr_OkHook(struct EndCheckMsg *msg) {
    struct WinContext *req = msg->ecm_Requester;
    struct ValueDesc *vd = descOf(req);
    struct RequesterObject *field = fieldOf(req);
    if (!vd || !field) return 0;
    IPTR got = 0;
    if (!GetGuiAttr(field->ro_Gadgets[0].gs_Element, GUIA_FieldText, &got) || !got) return 0;
    const char *t = reinterpret_cast<const char *>(got);
    if (vd->vd_Flags & VDF_TEXT) {
        copyText(vd->vd_Text, VD_TEXT_SIZE, t);   // at most 255, whatever maximum the record gave
        return 0;
    }
    WORD v = 0;
    // Conversion comes before either store, so vd_Text and vd_Value change together or not at all.
    // The result passes through a WORD, which confines vd_Value to the signed 16-bit range.
    if (!com_EditAmtStr(field, 0, &v)) return 1;
    copyText(vd->vd_Text, VD_TEXT_SIZE, t);
    vd->vd_Value = LONG(v);
    return 0;
}

// Builds the group, adds the field, sets the hooks, finishes the layout and then fills in the
// preset. It answers 0 if the group or the field cannot be made, and 1 otherwise.
UWORD vr_InitHook(struct WinContext *requester, struct RequesterLayout *layout, APTR hook_data) {
    auto *vd = static_cast<struct ValueDesc *>(layout->rl_UserData);
    struct TemplateEntry entry;
    std::memset(&entry, 0, sizeof entry);
    struct ObjectGroup *group =
        InitRequesterGroup(requester, &entry, 2, 0, -1, vd->vd_Layout == -1 ? 1 : vd->vd_Layout);
    if (!group) return 0;
    const bool isText = (vd->vd_Flags & VDF_TEXT) != 0;
    WORD maxLen = vd->vd_MaxLen;
    // Only text requests are limited here: a length of 0 or 300 becomes 255, to fit vd_Text.
    // Numeric lengths pass through unchanged.
    if (isText && (maxLen <= 0 || maxLen > VD_TEXT_MAX)) maxLen = VD_TEXT_MAX;
    struct LayoutSpec spec;
    SetLayoutSpecSized(&spec, 0, 0, 1, vd->vd_Width, maxLen);
    // The entry already served for the group, so it is cleared again to keep leftovers out of the
    // field's description.
    std::memset(&entry, 0, sizeof entry);
    entry.te_Kind = OBJK_FIELDS;
    entry.te_W1 = FIELDF_TEXT;
    entry.te_W2 = 1;
    entry.te_W3 = -1;
    entry.te_W4 = -1;
    entry.te_W5 = 0;
    entry.te_W6 = -1;
    entry.te_Section = vd->vd_Section;
    entry.te_Value = -1;
    entry.te_Spec = &spec;
    struct RequesterObject *field = AddGroupObject(group, &entry);
    if (!field) return 0;
    requester->wc_GUI.gui_ObjectsReady = 1;
    requester->wc_GUI.gui_ActiveObject = WORD(field->ro_Id);
    requester->wc_GUI.gui_ActiveField = 0;
    requester->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(vr_OkHook);
    requester->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(vr_LimitsHook);
    if (!isText) requester->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(com_EditAmtStr);
    // The record's pointer is stored in wc_Data after this call but before the preset is set, so
    // descOf can already find the record if a hook runs while the field is being filled.
    FinishRequesterLayout(requester, layout, hook_data);
    *static_cast<struct ValueDesc **>(requester->wc_Data) = vd;
    if (vd->vd_Flags & VDF_PRESET) {
        if (isText) {
            char preset[VD_TEXT_SIZE];
            copyText(preset, sizeof preset, vd->vd_Text);
            SetObjectText(field, 0, reinterpret_cast<CONST_STRPTR>(preset));
        } else {
            com_initStrObjValue(field, 0, vd->vd_Format, ULONG(vd->vd_Value));
        }
    }
    return 1;
}

// The record is both input and output: vr_OkHook writes the answer into it while the modal
// requester runs, so it must stay valid until this returns.
UWORD vr_Open(struct WinContext *wc, struct ValueDesc *vd) {
    if (!vd) return REQ_CANCEL;   // also the macro library's entry
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = vd->vd_Table;
    d.rd_Section = vd->vd_Section;
    d.rd_TitleIndex = 0;
    d.rd_InitHook = reinterpret_cast<APTR>(vr_InitHook);
    d.rd_DataSize = sizeof(struct ValueDesc *);
    d.rd_UserData = vd;
    return com_DoModal(wc, &d);
}

// Fills a record for the request, runs it and files the answer by request number. text is used by
// VR_STRINGCMD alone, as preset and as result, and must then have room for VD_TEXT_SIZE bytes.
UWORD vr_ValueRequest(struct WinContext *wc, WORD request, STRPTR text) {
    struct WinContext *doc = com_DocWindow(wc);
    struct CTAppData *ad = doc ? static_cast<struct CTAppData *>(doc->wc_Data) : nullptr;
    struct ShellApp *app = doc ? doc->wc_App : (wc ? wc->wc_App : nullptr);
    vr_InitLabels(app ? static_cast<struct AppShared *>(app->sa_Shared) : nullptr);

    struct ValueDesc vd;
    std::memset(&vd, 0, sizeof vd);
    vd.vd_Table = const_cast<CONST_STRPTR const *>(ValueReqStrings);
    vd.vd_Flags = VDF_PRESET | VDF_BYVALUE;
    vd.vd_Layout = -1;
    vd.vd_Width = 12;
    vd.vd_MaxLen = 32;
    vd.vd_Unit = -1;
    vd.vd_Comma = -1;
    const char *key = "GOTO";
    switch (request) {
    case VR_FONTSIZE: key = "FSIZE"; vd.vd_Min = 4; vd.vd_Max = 360; break;
    case VR_LEADING: key = "FLEAD"; vd.vd_Min = 4; vd.vd_Max = 255; break;
    case VR_WIDTH: key = "FWID"; vd.vd_Min = 4; vd.vd_Max = 255; break;
    case VR_OBLIQUE: key = "FOBL"; vd.vd_Min = -20; vd.vd_Max = 20; break;
    case VR_ROTATETO:
        key = "ROTGTO";
        // vd_Min keeps the 0 from the memset, so the range is 0 to 360, while VR_ROTATEBY also
        // takes negative turns.
        vd.vd_Max = 360;
        vd.vd_Value = gob_app_ActiveRotation(ad);
        break;
    case VR_ROTATEBY: key = "ROTG"; vd.vd_Min = -360; vd.vd_Max = 360; break;
    case VR_GOTOPAGE:
        key = "GOTO";
        vd.vd_Width = 14;
        // Four characters hold at most 9999, which fits the WORD in ad_GotoPage.
        vd.vd_MaxLen = 4;
        if (ad) vd.vd_Value = ad->ad_GotoPage;
        break;
    case VR_STRINGCMD:
        key = "SCOM";
        vd.vd_Flags |= VDF_TEXT;
        vd.vd_Width = 60;
        vd.vd_MaxLen = VD_TEXT_MAX;
        if (text) copyText(vd.vd_Text, VD_TEXT_SIZE, reinterpret_cast<const char *>(text));
        break;
    case VR_PSFILE:
        key = "PSFILE";
        vd.vd_Flags |= VDF_TEXT;
        vd.vd_Width = 40;
        vd.vd_MaxLen = VD_TEXT_MAX;
        vd.vd_Layout = ROWSTYLE_OK_SELECT;
        psPreset(wc, ad, vd.vd_Text);
        break;
    default: break;
    }
    vd.vd_Section = reinterpret_cast<CONST_STRPTR>(key);
    // Selects the numeric requests. The four attribute requests start from the run at the caret,
    // or from 0 when there is none; rotation and page requests fall to the default and keep the
    // values set above.
    if ((vd.vd_Flags & (VDF_PRESET | VDF_TEXT)) == VDF_PRESET) {
        if (const struct TextAttr *run = caretRun(ad)) {
            switch (request) {
            case VR_FONTSIZE: vd.vd_Value = run->FSize; break;
            case VR_LEADING: vd.vd_Value = run->Leading; break;
            case VR_WIDTH: vd.vd_Value = run->Width; break;
            // The cast restores the sign of a slant held in a byte: 236 becomes -20, the lowest
            // value the request allows.
            case VR_OBLIQUE: vd.vd_Value = static_cast<BYTE>(run->Oblique); break;
            default: break;
            }
        }
    }
    const UWORD result = vr_Open(wc, &vd);
    // Leaving here on cancel keeps the preferences, the caller's text and the window's stored
    // values as they were.
    if (result == REQ_CANCEL) return result;
    switch (request) {
    case VR_PSFILE:
        // The target is smaller than vd_Text, so the size passed is the target's own and a longer
        // path is cut to fit.
        if (ad) copyText(ad->ad_Prefs.dp_PrtPrefs.pr_PSFile, sizeof ad->ad_Prefs.dp_PrtPrefs.pr_PSFile, vd.vd_Text);
        break;
    case VR_STRINGCMD:
        if (text) copyText(reinterpret_cast<char *>(text), VD_TEXT_SIZE, vd.vd_Text);
        break;
    case VR_GOTOPAGE:
        if (ad) ad->ad_GotoPage = WORD(vd.vd_Value);
        break;
    // These six share one slot, so the next request overwrites it and the caller must take the
    // value first. Nothing is applied to the text or objects here.
    case VR_FONTSIZE: case VR_LEADING: case VR_WIDTH: case VR_OBLIQUE: case VR_ROTATETO: case VR_ROTATEBY:
        if (ad) ad->ad_AskedValue = WORD(vd.vd_Value);
        break;
    default: break;
    }
    return result;
}

// Suits requests whose answer lands in the window's data. With a null text, VR_STRINGCMD starts
// empty and its typed string is not handed back.
UWORD vr_AskValue(struct WinContext *wc, WORD request) {
    rt_ReportCall("vr_AskValue", 0, IPTR(wc), IPTR(request), 0);
    return vr_ValueRequest(wc, request, nullptr);
}
