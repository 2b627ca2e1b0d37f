// Requesters run modally over a document window, and the field helpers every dialog shares.
#include "gui/modal.h"
#include "gui/measure.h"
#include "gui/msgreq.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

// Runs requesters over document windows and holds field helpers for dialogs. com_DocWindow climbs
// the parent links from a requester to the first window that is not one; com_DocData and the
// number formatting build on it to reach the document's unit and decimal mark. The result can be
// null, so users of it need a fallback.
struct WinContext *com_DocWindow(struct WinContext *wc) {
    while (wc && wc->wc_GUI.gui_IsRequester) {
        if (!wc->wc_GUI.gui_Parent) return nullptr;   // a requester opened over no window
        wc = wc->wc_GUI.gui_Parent;
    }
    return wc;
}

struct CTAppData *com_DocData(struct WinContext *wc) {
    struct WinContext *doc = com_DocWindow(wc);
    return doc ? static_cast<struct CTAppData *>(doc->wc_Data) : nullptr;
}

UWORD com_DoModal(struct WinContext *wc, const struct RequesterDesc *desc) {
    // A requester as wc gives null here, so its own wc_Data is never taken for document data.
    struct CTAppData *ad = wc && !wc->wc_GUI.gui_IsRequester ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    // A nested call from the document window must leave the bit set while the outer requester still runs.
    const UWORD before = ad ? UWORD(ad->ad_WinState & ADWS_MODAL) : 0;
    if (ad) ad->ad_WinState |= ADWS_MODAL;
    const UWORD result = DoModalRequester(wc, desc);
    // Only the modal bit goes back; other state bits changed while the requester ran are kept.
    if (ad) ad->ad_WinState = (ad->ad_WinState & ~ULONG(ADWS_MODAL)) | before;
    return result;
}

// The value is read back as signed, so 0xFFFFFFFF with flags 0 prints "-1". The out buffer must
// hold MEASURE_TEXT_SIZE characters.
void com_initStrValue(struct WinContext *wc, WORD flags, ULONG value, STRPTR out) {
    if (flags == 0) {
        std::snprintf(reinterpret_cast<char *>(out), MEASURE_TEXT_SIZE, "%ld", long(LONG(value)));
        return;
    }
    struct CTAppData *ad = com_DocData(wc);
    const WORD unit = (flags & ISV_UNIT) ? (ad ? ad_Unit(ad) : MU_INCH) : WORD(-1);
    const WORD comma = (flags & ISV_COMMA) ? (ad ? ad_DecimalComma(ad) : 0) : WORD(-1);
    com_MPtoDStr(LONG(value), unit, out, comma);
}

void com_initStrObjValue(struct RequesterObject *object, WORD field, WORD flags, ULONG value) {
    char text[MEASURE_TEXT_SIZE];
    com_initStrValue(OBJECT_REQUESTER(object), flags, value, reinterpret_cast<STRPTR>(text));
    SetObjectText(object, field, reinterpret_cast<CONST_STRPTR>(text));
}

// Answers 1 for a failure and 0 for success. *error is set only on failure and *text only on
// success; the text is not copied here.
WORD com_BufferOK(struct RequesterObject *object, WORD field, WORD required, STRPTR *text, WORD *error) {
    IPTR got = 0;
    if (!GetGuiAttr(object->ro_Gadgets[field].gs_Element, GUIA_FieldText, &got) || !got) {
        *error = ERR_INVALID_DATA;
        return 1;
    }
    STRPTR t = reinterpret_cast<STRPTR>(got);
    if (required && !t[0]) {
        *error = ERR_ENTER_SOMETHING;
        return 1;
    }
    *text = t;
    return 0;
}

// Records the object and field before ActivateObject, which is told only the object.
void com_ActivateString(struct WinContext *requester, struct RequesterObject *object, WORD field) {
    requester->wc_GUI.gui_ActiveObject = WORD(object->ro_Id);
    requester->wc_GUI.gui_ActiveField = field;
    ActivateObject(object);
}

void com_ExpandSetDefault(struct RequesterObject *object, struct RequesterObject *reference) {
    ResizeObject(object, reference->ro_Width + 16, 0, RSZ_LEFT);
}

void com_MoveObjs(struct WinContext *requester) {
    auto *group = static_cast<struct ObjectGroup *>(requester->wc_GUI.gui_Group);
    if (!group || group->og_Count < 2) return;
    struct RequesterObject *row = group->og_Objects[OBJECT_SLOT(2)];
    struct RequesterObject *beside = group->og_Objects[OBJECT_SLOT(3)];
    if (!row || !beside) return;
    const WORD left = WORD(row->ro_Left + 8);
    // Centres the second object on the row: top 50, height 20 and a 10-high object give 50 + 4 + 2
    // = 56.
    const WORD top = WORD(row->ro_Top + (row->ro_Height - 2 - beside->ro_Height) / 2 + 2);   // C++ divides toward zero
    MoveObject(beside, left, top);
}

UWORD com_InitPUTxtArray(struct List *list, WORD count, CONST_STRPTR const *table, CONST_STRPTR section, WORD first) {
    InitList(list);
    for (WORD i = 0; i < count; i++) {
        CONST_STRPTR s = GetTableString(table, section, first + i);
        // A missing string becomes an empty node, so list positions still match table indexes
        // counted from first.
        if (!s) s = reinterpret_cast<CONST_STRPTR>("");
        const size_t n = std::strlen(reinterpret_cast<const char *>(s));
        struct Node *node = AllocNode(ULONG(n + 1));
        if (!node) {
            // On failure the partial list is freed and initialised again, leaving the caller a
            // valid empty list.
            FreeNodeList(list);
            InitList(list);
            return 0;
        }
        std::memcpy(node->ln_Name, s, n + 1);
        AddTail(list, node);
    }
    return 1;
}

// All four edges count as inside, and a rectangle with minX above maxX contains no point.
BOOL com_PointInRect(WORD x, WORD y, const struct Rect16 *r) {
    return x >= r->minX && x <= r->maxX && y >= r->minY && y <= r->maxY;
}
