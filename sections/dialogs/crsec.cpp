// The Create Section dialog: a list of section types (Title Page and Preface only while the document has
// none), the new section's title, its place beside the current main section, and "Settings..." for the
// type's defaults. Cancel puts the document's records back, and the application defaults this run saved.
#include "sections/secdlg.h"

#include "secdlgint.h"

#include "app/loctables.h"
#include "app/shared.h"
#include "app/update.h"
#include "app/window.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "prefs/prefs.h"
#include "sections/sections.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

enum : WORD { S_LIST = 1, S_TITLE, S_PLACE, S_SETTINGS, S_COUNT };
enum : WORD { T_TITLE = 0, T_TYPES = 1, T_DEFAULT = 2, T_SETTINGS = 3, T_NAME = 4, T_INSERT = 5, T_BEFORE = 6 };
const WORD kRowTypes[9] = {SECT_MAIN, SECT_OUTLINE, SECT_TITLE, SECT_PREFACE, SECT_TOC, SECT_TOI,
                           SECT_ENDNOTE, SECT_BIB, SECT_INDEX};
const WORD kTitleChars = 31;

struct CreateSectionState {
    struct CTAppData *ad;
    struct SectionRequest *result;
    struct List rows;
    WORD selected;
    ULONG lastSeconds, lastMicros;
    WORD rowType[9];
    WORD rowCount;
    secdlg::RecordSet docSaved;       // the document's records as the dialog opened
    secdlg::AppSaves appSaves;        // the application defaults Settings... saved in this run
    struct ObjectGroup *group;
};

CreateSectionState *stateOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<CreateSectionState **>(req->wc_Data) : nullptr;
}

CONST_STRPTR text(CONST_STRPTR section, WORD index) {
    CONST_STRPTR s = GetTableString(CreateSectionStrings, section, index);
    return s ? s : reinterpret_cast<CONST_STRPTR>("");
}
CONST_STRPTR key(const char *k) { return reinterpret_cast<CONST_STRPTR>(k); }

struct RequesterObject *object(CreateSectionState *st, WORD slot) {
    if (!st->group || slot < 0 || slot >= st->group->og_Count) return nullptr;
    return st->group->og_Objects[slot];
}

// The rows shown, with the type of each; FALSE (the list empty) when a node cannot be had.
bool buildRows(CreateSectionState *st) {
    InitList(&st->rows);
    st->rowCount = 0;
    for (WORD r = 0; r < 9; r++) {
        const WORD type = kRowTypes[r];
        if ((type == SECT_TITLE || type == SECT_PREFACE) && sect_Find(st->ad, type, -1, -1, nullptr, nullptr))
            continue;
        CONST_STRPTR label = text(key("N"), r);
        const size_t n = strnlen(reinterpret_cast<const char *>(label), size_t(kTitleChars));
        struct Node *node = AllocNode(ULONG(n + 1));
        if (!node) {
            FreeNodeList(&st->rows);
            InitList(&st->rows);
            return false;
        }
        std::memcpy(node->ln_Name, label, n);
        node->ln_Name[n] = 0;
        AddTail(&st->rows, node);
        st->rowType[st->rowCount++] = type;
    }
    return true;
}

CONST_STRPTR rowLabel(CreateSectionState *st, WORD row) {
    WORD i = 0;
    for (struct Node *n = st->rows.lh_Head; n && n->ln_Succ; n = n->ln_Succ, i++)
        if (i == row) return reinterpret_cast<CONST_STRPTR>(n->ln_Name);
    return key("");
}

void activateTitle(struct WinContext *req, CreateSectionState *st) {
    if (struct RequesterObject *o = object(st, S_TITLE)) com_ActivateString(req, o, 0);
}

// The OK check: an empty title is refused; otherwise the request is filled.
bool accept(struct WinContext *req, CreateSectionState *st) {
    struct RequesterObject *title = object(st, S_TITLE);
    STRPTR typed = nullptr;
    WORD error = 0;
    if (!title || com_BufferOK(title, 0, 1, &typed, &error)) {
        com_ShowErr(req, 16, 14);
        if (title) activateTitle(req, st);
        return false;
    }
    struct SectionRequest *r = st->result;
    std::memset(r, 0, sizeof *r);
    const WORD row = st->selected >= 0 && st->selected < st->rowCount ? st->selected : 0;
    LONG place = 0;
    if (row == 0)
        if (struct RequesterObject *cycle = object(st, S_PLACE)) place = cycle->ro_Value;
    r->sr_Placement = row == 0 ? WORD(place ? 1 : 0) : WORD(-1);
    std::memcpy(r->sr_Name, typed, strnlen(reinterpret_cast<const char *>(typed), sizeof r->sr_Name - 1));
    r->sr_Type = UBYTE(st->rowType[row]);
    return true;
}

IPTR crsec_SelectRow(struct RequesterObject *list, IPTR now, IPTR, IPTR) {
    struct WinContext *req = OBJECT_REQUESTER(list);
    CreateSectionState *st = stateOf(req);
    if (!st) return 0;
    const LONG row = LONG(now);
    if (row < 0 || row >= st->rowCount) return 0;
    ULONG secs = 0, micros = 0;
    CurrentTime(&secs, &micros);
    if (row != st->selected) {
        st->selected = WORD(row);
        st->lastSeconds = st->lastMicros = 0;
        if (struct RequesterObject *title = object(st, S_TITLE)) SetObjectText(title, 0, rowLabel(st, WORD(row)));
        if (struct RequesterObject *cycle = object(st, S_PLACE)) {
            if (row == 0) EnableObject(cycle);
            else DisableObject(cycle);
        }
    } else if ((st->lastSeconds || st->lastMicros) && DoubleClick(st->lastSeconds, st->lastMicros, secs, micros)) {
        st->lastSeconds = st->lastMicros = 0;
        if (accept(req, st)) {
            req->wc_GUI.gui_Result = 0;
            req->wc_GUI.gui_EndFlag = 1;
        }
        return 0;
    }
    st->lastSeconds = secs;
    st->lastMicros = micros;
    return 0;
}

IPTR crsec_Settings(struct RequesterObject *button, IPTR, IPTR, IPTR) {
    struct WinContext *req = OBJECT_REQUESTER(button);
    CreateSectionState *st = stateOf(req);
    if (!st) return 0;
    const WORD row = st->selected >= 0 && st->selected < st->rowCount ? st->selected : 0;
    const WORD type = st->rowType[row];
    struct ShellApp *app = com_DocWindow(req) ? com_DocWindow(req)->wc_App : nullptr;
    secdlg::BeforeNestedSave(app, &st->appSaves);
    secdlg_SectionDialog(req, st->ad, type, text(key("SN"), secdlg::TitleIndex(type)));
    secdlg::AfterNestedSave(app, &st->appSaves);
    activateTitle(req, st);
    return 0;
}

UWORD crsec_EndCheck(struct EndCheckMsg *msg) {
    struct WinContext *req = msg ? msg->ecm_Requester : nullptr;
    CreateSectionState *st = stateOf(req);
    if (!st) return 0;
    return accept(req, st) ? 0 : 1;
}

UWORD crsec_Init(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *st = static_cast<CreateSectionState *>(layout->rl_UserData);
    if (!st || !req->wc_Data) return 0;
    *static_cast<CreateSectionState **>(req->wc_Data) = st;
    struct TemplateEntry buffer;
    st->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!st->group) return 0;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(crsec_EndCheck);

    struct TemplateEntry e;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_LIST;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = T_TYPES;
    e.te_W4 = 22;
    e.te_W5 = TEF_LABELABOVE | TEF_FRAMED;
    e.te_W6 = kTitleChars;
    e.te_Aux1 = st->rowCount;
    e.te_Aux2 = 0;
    e.te_Hook = crsec_SelectRow;
    struct LayoutSpec listSpec;
    SetLayoutSpecSized(&listSpec, 0, 0, 0, 200, 0);
    listSpec.ls_Flags |= LSF_PIXELS;
    e.te_Spec = &listSpec;
    if (!SetupListObject(req, &e, &st->rows, st->rowCount, 0)) return 0;

    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_FIELDS;
    e.te_W1 = 5;
    e.te_W2 = 1;
    e.te_W3 = T_NAME;
    e.te_W4 = 20;
    e.te_W6 = kTitleChars;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    if (!AddGroupObject(st->group, &e)) return 0;

    struct LayoutSpec cycleSpec;
    std::memset(&cycleSpec, 0, sizeof cycleSpec);
    cycleSpec.ls_A = 2;
    cycleSpec.ls_B = T_BEFORE;
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_CYCLE;
    e.te_W3 = T_INSERT;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = 0;
    e.te_Aux1 = e.te_Aux2 = -1;
    e.te_Spec = &cycleSpec;
    if (!AddGroupObject(st->group, &e)) return 0;

    struct LayoutSpec buttonSpec;
    SetLayoutSpec(&buttonSpec, 0, T_SETTINGS, 0);
    std::memset(&e, 0, sizeof e);
    e.te_Kind = OBJK_ROW;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = T_DEFAULT;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    e.te_Hook = crsec_Settings;
    e.te_Spec = &buttonSpec;
    if (!AddGroupObject(st->group, &e)) return 0;

    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_ActiveObject = S_TITLE + 2;
    req->wc_GUI.gui_ActiveField = 0;
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

} // namespace

extern "C" LONG crsec_CreateSectionDialog(struct WinContext *window, struct SectionRequest *request) {
    struct WinContext *docWin = com_DocWindow(window);
    struct CTAppData *ad = com_DocData(window);
    if (!docWin || !ad || !request) return -1;
    CreateSectionState st;
    std::memset(&st, 0, sizeof st);
    st.ad = ad;
    st.result = request;
    st.selected = 0;
    secdlg::TakeRecords(&ad->ad_Prefs, &st.docSaved);
    if (!buildRows(&st)) return 0;

    struct RequesterDesc d;
    InitRequesterDesc(&d, RDK_MODAL);
    d.rd_StringTable = CreateSectionStrings;
    d.rd_Section = key("TSN");
    d.rd_TitleIndex = T_TITLE;
    d.rd_InitHook = reinterpret_cast<APTR>(crsec_Init);
    d.rd_DataSize = sizeof(CreateSectionState *);
    d.rd_UserData = &st;
    const UWORD r = com_DoModal(window, &d);
    FreeNodeList(&st.rows);

    if (r == REQ_CANCEL) {
        if (docWin->wc_Window) SetBusyPointer(docWin->wc_Window);
        secdlg::PutRecords(&ad->ad_Prefs, &st.docSaved);
        secdlg::PutBackNestedSaves(docWin->wc_App, &st.appSaves);
        if (docWin->wc_Window) ClearBusyPointer(docWin->wc_Window);
        return -1;
    }
    if (std::memcmp(&ad->ad_Prefs.dp_PgePrefs, &st.docSaved.pge, sizeof st.docSaved.pge)) {
        struct UpdRecord u = {};
        u.ur_Words[0] = PP_PAGE;
        upd_Dispatch(docWin, PP_PAGE, 1, &u);
    }
    return LONG(r);
}
