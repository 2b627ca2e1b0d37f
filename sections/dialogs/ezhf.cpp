// The easy header and footer and the easy page number: two small dialogs whose choices are written into the
// current section's master pages (ezhfbuild.cpp) and kept in the document, and with Save as the
// application's defaults.
#include "sections/secdlg.h"

#include "secdlgint.h"

#include "app/dispatch.h"
#include "app/doclife.h"
#include "app/loctables.h"
#include "app/shared.h"
#include "app/window.h"
#include "gui/modal.h"
#include "styles/formats.h"
#include "prefs/prefs.h"
#include "sections/section.h"
#include "text/edit.h"
#include "text/tdraw.h"
#include "text/te.h"

#include "plat/intuition.h"
#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// Easy Header/Footer: per part its three items, "Define...", its text and its frame.
enum : WORD { P_INSIDE = 0, P_CENTRE, P_OUTSIDE, P_DEFINE, P_TEXT, P_FRAME, P_SLOTS };
const WORD kHeaderFirst = 1, kFooterFirst = 1 + P_SLOTS;
enum : WORD {
    HT_TITLE = 0, HT_HEADER = 1, HT_INSIDE = 2, HT_CENTRE = 3, HT_OUTSIDE = 4, HT_TYPESPEC = 5, HT_DEFINE = 6,
    HT_TEXT = 7, HT_FOOTER = 8, HT_NOTHING = 9
};
const WORD kItemChoices = 4;   // nothing, date, page number, text
// Easy Page Number
enum : WORD { S_INSERT = 1, S_POSITION, S_DEFINE, S_DISPLAY };
enum : WORD {
    PT_TITLE = 0, PT_INSERT = 1, PT_HEADER = 2, PT_POSITION = 4, PT_LEFT = 5, PT_TYPESPEC = 8, PT_DEFINE = 9,
    PT_DISPLAY = 10, PT_ALLPAGES = 11
};
const WORD kTextChars = 65;

struct EasyState {
    struct CTAppData *ad;
    ULONG command;
    struct HFPrefs hf;
    struct PNPrefs pn;
    struct ObjectGroup *group;
    struct LayoutSpec specs[16];
    WORD members[2][P_SLOTS];
};

EasyState *stateOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<EasyState **>(req->wc_Data) : nullptr;
}

struct RequesterObject *object(EasyState *st, WORD slot) {
    if (!st->group || slot < 0 || slot >= st->group->og_Count) return nullptr;
    return st->group->og_Objects[slot];
}

LONG offered(LONG value, LONG count) { return value >= 0 && value < count ? value : 0; }

void entry(struct TemplateEntry &e, UWORD kind, UWORD form, UWORD count, WORD label) {
    std::memset(&e, 0, sizeof e);
    e.te_Kind = kind;
    e.te_W1 = form;
    e.te_W2 = count;
    e.te_W3 = label;
    e.te_W4 = -1;
    e.te_W6 = -1;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
}

bool cycle(EasyState *st, WORD spec, WORD label, WORD first, WORD count, LONG value) {
    struct TemplateEntry e;
    entry(e, OBJK_CYCLE, 0, 0, label);
    struct LayoutSpec &s = st->specs[spec];
    std::memset(&s, 0, sizeof s);
    s.ls_A = count;
    s.ls_B = first;
    s.ls_Flags = LSF_TEXTS;
    e.te_Spec = &s;
    e.te_Value = offered(value, count);
    return AddGroupObject(st->group, &e) != nullptr;
}

bool defineButton(EasyState *st, WORD spec, WORD label, WORD text, ObjectHookFunc hook) {
    struct TemplateEntry e;
    entry(e, OBJK_ROW, 1, 1, label);
    SetLayoutSpec(&st->specs[spec], 0, text, 0);
    e.te_Spec = &st->specs[spec];
    e.te_Hook = hook;
    return AddGroupObject(st->group, &e) != nullptr;
}

// ---- the character formats' "Define..." --------------------------------------------------------------------

IPTR ezhf_DefineHeader(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    EasyState *st = stateOf(OBJECT_REQUESTER(o));
    if (st) cf_DoTypeSpecsDialog(OBJECT_REQUESTER(o), &st->hf.hf_Header.hf_Format, 0);
    return 0;
}
IPTR ezhf_DefineFooter(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    EasyState *st = stateOf(OBJECT_REQUESTER(o));
    if (st) cf_DoTypeSpecsDialog(OBJECT_REQUESTER(o), &st->hf.hf_Footer.hf_Format, 0);
    return 0;
}
IPTR ezhf_DefineNumber(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    EasyState *st = stateOf(OBJECT_REQUESTER(o));
    if (st) cf_DoTypeSpecsDialog(OBJECT_REQUESTER(o), &st->pn.pn_Format, 0);
    return 0;
}

// ---- Easy Header/Footer ---------------------------------------------------------------------------------------

bool addPart(EasyState *st, WORD first, const struct HFPart &part, WORD frameLabel, ObjectHookFunc define, WORD n) {
    for (WORD i = 0; i < 3; i++)
        if (!cycle(st, WORD(n * 8 + i), WORD(HT_INSIDE + i), HT_NOTHING, kItemChoices, part.hf_Items[i])) return false;
    if (!defineButton(st, WORD(n * 8 + 3), HT_TYPESPEC, HT_DEFINE, define)) return false;
    struct TemplateEntry e;
    entry(e, OBJK_FIELDS, FIELDF_TEXT, 1, HT_TEXT);
    e.te_W4 = 24;
    e.te_W6 = kTextChars;
    struct RequesterObject *text = AddGroupObject(st->group, &e);
    if (!text) return false;
    char shown[kTextChars + 1];
    const size_t len = strnlen(part.hf_Text, size_t(kTextChars));
    std::memcpy(shown, part.hf_Text, len);
    shown[len] = 0;
    SetObjectText(text, 0, reinterpret_cast<CONST_STRPTR>(shown));
    WORD *m = st->members[n];
    for (WORD i = 0; i < P_FRAME; i++) m[i] = WORD(first + i);
    m[P_FRAME] = LS_END;
    entry(e, OBJK_FRAME, 1, 1, frameLabel);
    struct LayoutSpec &s = st->specs[n * 8 + 4];
    std::memset(&s, 0, sizeof s);
    s.ls_Flags = LSF_MEMBERS;
    s.ls_MemberCount = P_FRAME;
    s.ls_Members = m;
    e.te_Spec = &s;
    return AddGroupObject(st->group, &e) != nullptr;
}

UWORD ezhf_HFInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *st = static_cast<EasyState *>(layout->rl_UserData);
    if (!st || !req->wc_Data) return 0;
    *static_cast<EasyState **>(req->wc_Data) = st;
    struct TemplateEntry buffer;
    st->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_SAVE_USE_CANCEL);
    if (!st->group) return 0;
    if (!addPart(st, kHeaderFirst, st->hf.hf_Header, HT_HEADER, ezhf_DefineHeader, 0) ||
        !addPart(st, kFooterFirst, st->hf.hf_Footer, HT_FOOTER, ezhf_DefineFooter, 1))
        return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_DefaultButton = 0;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(secdlg::EasyEndCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

void readPart(EasyState *st, WORD first, struct HFPart &part) {
    bool any = false;
    for (WORD i = 0; i < 3; i++) {
        struct RequesterObject *o = object(st, WORD(first + P_INSIDE + i));
        part.hf_Items[i] = WORD(o ? o->ro_Value : 0);
        any = any || part.hf_Items[i] != 0;
    }
    part.hf_Height = any ? WORD(secdlg::LineHeight(part.hf_Format)) : 0;
    STRPTR typed = nullptr;
    WORD error = 0;
    struct RequesterObject *text = object(st, WORD(first + P_TEXT));
    if (text && !com_BufferOK(text, 0, 0, &typed, &error)) {
        std::memset(part.hf_Text, 0, sizeof part.hf_Text);
        std::memcpy(part.hf_Text, typed, strnlen(reinterpret_cast<const char *>(typed), size_t(kTextChars)));
    }
}

// ---- Easy Page Number -----------------------------------------------------------------------------------------

UWORD ezhf_PNInit(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *st = static_cast<EasyState *>(layout->rl_UserData);
    if (!st || !req->wc_Data) return 0;
    *static_cast<EasyState **>(req->wc_Data) = st;
    struct TemplateEntry buffer;
    st->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_SAVE_USE_CANCEL);
    if (!st->group) return 0;
    const struct PNPrefs &pn = st->pn;
    if (!cycle(st, 0, PT_INSERT, PT_HEADER, 2, pn.pn_InsertIn) ||
        !cycle(st, 1, PT_POSITION, PT_LEFT, 3, pn.pn_Position) ||
        !defineButton(st, 2, PT_TYPESPEC, PT_DEFINE, ezhf_DefineNumber) ||
        !cycle(st, 3, PT_DISPLAY, PT_ALLPAGES, 3, pn.pn_DisplayOn))
        return 0;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_DefaultButton = 0;
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(secdlg::EasyEndCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

// The page-number line as a header or footer definition: the page number at its place, the other part
// cleared.
void numberToParts(const struct PNPrefs &pn, struct HFPrefs &hf) {
    struct HFPart &on = pn.pn_InsertIn == 0 ? hf.hf_Header : hf.hf_Footer;
    struct HFPart &off = pn.pn_InsertIn == 0 ? hf.hf_Footer : hf.hf_Header;
    for (WORD &item : on.hf_Items) item = 0;
    const WORD place = pn.pn_Position >= 0 && pn.pn_Position <= 2 ? pn.pn_Position : 1;
    on.hf_Items[place] = 2;
    on.hf_Format = pn.pn_Format;
    on.hf_Height = pn.pn_Height;
    std::memset(on.hf_Text, 0, sizeof on.hf_Text);
    for (WORD &item : off.hf_Items) item = 0;
    off.hf_Height = 0;
    std::memset(off.hf_Text, 0, sizeof off.hf_Text);
}

// The body takes the section's header, footer and master-page choice and is laid out again.
void updateBody(struct WinContext *docWin, struct CTAppData *ad, struct Section *sec) {
    struct te *body = sec->sec_main;
    const struct SectionPrefs &sp = sec->sec_Prefs;
    body->te_FirstPageMode = UBYTE(sp.se_FirstPageMode);
    tei_SetPageMargins(body, sp.se_Top, sp.se_Bottom, sp.se_Header, sp.se_Footer, sp.se_Inside, sp.se_Outside,
                       ad->ad_Prefs.dp_PgePrefs.pg_Pages);
    tei_CalcColumns(body);
    dw_UpdateView(ad, body, reinterpret_cast<struct TextPara *>(body->te_Paras.mlh_Head), nullptr, 0, 0);
    if (body->teTotHtPtr) *body->teTotHtPtr = te_TotalHeight(body);
    if (docWin->wc_Window) UpdateWindowScrollers(docWin);
}

} // namespace

namespace secdlg {

LONG LineHeight(const struct TypePrefs &tp) {
    const LONG size = tp.tp_Size >= 4 && tp.tp_Size <= 360 ? tp.tp_Size : 12;
    return size * 12 + 90;
}

UWORD EasyEndCheck(struct EndCheckMsg *msg) {
    EasyState *st = msg ? stateOf(msg->ecm_Requester) : nullptr;
    if (!st) return 0;
    if (st->command == CMD_EASYPAGENUMBER) {
        st->pn.pn_InsertIn = WORD(object(st, S_INSERT) ? object(st, S_INSERT)->ro_Value : 1);
        st->pn.pn_Position = WORD(object(st, S_POSITION) ? object(st, S_POSITION)->ro_Value : 1);
        st->pn.pn_DisplayOn = WORD(object(st, S_DISPLAY) ? object(st, S_DISPLAY)->ro_Value : 0);
        st->pn.pn_Height = WORD(LineHeight(st->pn.pn_Format));
        return 0;
    }
    readPart(st, kHeaderFirst, st->hf.hf_Header);
    readPart(st, kFooterFirst, st->hf.hf_Footer);
    return 0;
}

} // namespace secdlg

extern "C" LONG ezhf_EasyDialog(struct WinContext *window, struct CTAppData *ad, ULONG command) {
    struct WinContext *docWin = com_DocWindow(window);
    struct Section *sec = ad ? ad->ad_CurSection : nullptr;
    if (!docWin || !sec || (command != CMD_EASYHEADERFOOTER && command != CMD_EASYPAGENUMBER)) return -1;
    EasyState st;
    std::memset(&st, 0, sizeof st);
    st.ad = ad;
    st.command = command;
    st.hf = ad->ad_Prefs.dp_HFPrefs;
    st.pn = ad->ad_Prefs.dp_PNPrefs;
    const WORD header = sec->sec_Prefs.se_Header, footer = sec->sec_Prefs.se_Footer;
    const WORD mode = sec->sec_Prefs.se_FirstPageMode;

    const bool numbers = command == CMD_EASYPAGENUMBER;
    struct RequesterDesc d;
    InitRequesterDesc(&d, RDK_MODAL);
    d.rd_StringTable = numbers ? EasyPageNumberStrings : EasyHeaderFooterStrings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = 0;
    d.rd_InitHook = reinterpret_cast<APTR>(numbers ? ezhf_PNInit : ezhf_HFInit);
    d.rd_DataSize = sizeof(EasyState *);
    d.rd_UserData = &st;
    const UWORD r = com_DoModal(window, &d);
    if (r == REQ_CANCEL) return -1;

    if (numbers) numberToParts(st.pn, st.hf);
    if (docWin->wc_Window) SetBusyPointer(docWin->wc_Window);
    if (secdlg::BuildMasters(docWin, ad, sec, st.hf)) {
        if (numbers) {
            ad->ad_Prefs.dp_PNPrefs = st.pn;
            sec->sec_Prefs.se_FirstPageMode = st.pn.pn_DisplayOn;
        } else {
            ad->ad_Prefs.dp_HFPrefs = st.hf;
        }
        struct te *body = sec->sec_main;
        if (sec->sec_Prefs.se_Header != header || sec->sec_Prefs.se_Footer != footer ||
            sec->sec_Prefs.se_FirstPageMode != mode)
            updateBody(docWin, ad, sec);
        if (body->te_DirtyHook) body->te_DirtyHook(docWin);
        tei_Redraw(body);
        if (body->te_CaretMode != TCM_SELECT) tg_DrawCaretLine(body);
    }
    if (docWin->wc_Window) ClearBusyPointer(docWin->wc_Window);
    if (r == 0) prf_SavePrefs(docWin, docWin->wc_App, &ad->ad_Prefs, numbers ? PP_PAGENUM : PP_HEADFOOT);
    return LONG(r);
}
