// The edit requesters over a document's list of texts (the bibliography's entries, the endnotes) open alike:
// the list made an empty one when it has never been, the strings of section "T", the requester's own state.
#pragma once

#include "gui/modal.h"
#include "prefs/dialog/pagekit.h"
#include "prefs/records.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace sect {

// Runs the requester over the list: 0 after OK, -1 after Cancel.
inline LONG EditTextList(struct WinContext *wc, struct PrefList *list, CONST_STRPTR const *strings, UWORD title,
                         APTR initHook, APTR endHook, UQUAD stateSize) {
    if (!list->pl_List.mlh_Head) NewList(reinterpret_cast<struct List *>(&list->pl_List));
    struct RequesterDesc d;
    std::memset(&d, 0, sizeof d);
    d.rd_StringTable = strings;
    d.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.rd_TitleIndex = title;
    d.rd_InitHook = initHook;
    d.rd_EndHook = endHook;
    d.rd_DataSize = stateSize;
    d.rd_UserData = list;
    return com_DoModal(wc, &d) == REQ_CANCEL ? -1 : 0;
}

// The objects of such a requester: the list of the working texts (`listChars` of each shown), the text box of
// the chosen one, a row of `buttons` buttons (labels from `firstButton` on, laid out in `row`, which must
// outlive the requester). The text box; NULL when any object cannot be made.
struct TextListObjects {
    APTR           acceptHook;
    ObjectHookFunc selectHook, textHook, actionHook;
    WORD  listWidth, listChars, boxWidth, boxRows, buttons;
    UWORD tList, tEntry, firstButton, tActions;
};
inline struct RequesterObject *BuildTextList(struct WinContext *req, struct List *working, const TextListObjects &o,
                                             struct LayoutSpec *row, struct ObjectGroup **group) {
    struct TemplateEntry buffer;
    struct ObjectGroup *g = InitRequesterGroup(req, &buffer, 2, 0, -1, 1);
    if (!g) return nullptr;
    *group = g;
    req->wc_GUI.gui_EndHook = o.acceptHook;
    struct TemplateEntry e;
    pfk::Entry(e, OBJK_LIST, 1, 1, WORD(o.tList), o.selectHook);
    e.te_W4 = o.listWidth;
    e.te_W5 = TEF_LABELABOVE;
    e.te_W6 = o.listChars;
    e.te_Aux1 = 9;
    e.te_Aux2 = 0;
    if (!SetupListObject(req, &e, working, 9, -1)) return nullptr;
    pfk::Entry(e, OBJK_TEXTBOX, 0, 6, WORD(o.tEntry), o.textHook);
    e.te_W4 = o.boxWidth;
    e.te_W5 = TEF_LABELABOVE;
    struct RequesterObject *box = AddGroupObject(g, &e);
    if (!box) return nullptr;
    const struct TagItem sizes[] = {{GUIA_TextColumns, IPTR(o.boxWidth)}, {GUIA_TextRows, IPTR(o.boxRows)}, {TAG_DONE, 0}};
    SetGuiAttrsA(box, sizes);
    for (WORD b = 0; b < o.buttons; b++) SetLayoutSpec(&row[b], b, WORD(o.firstButton + b), 0);
    pfk::Entry(e, OBJK_ROW, 2, UWORD(o.buttons), WORD(o.tActions), o.actionHook);
    e.te_Spec = row;
    if (!AddGroupObject(g, &e)) return nullptr;
    return box;
}

// The objects are ready, the text box holds the focus.
inline void TextListReady(struct WinContext *req, struct RequesterObject *box) {
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_ActiveObject = WORD(box->ro_Id);
    req->wc_GUI.gui_ActiveField = 0;
}

} // namespace sect
