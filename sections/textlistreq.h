// The edit requesters over a document's list of texts (the bibliography's entries, the endnotes) open alike:
// the list made an empty one when it has never been, the strings of section "T", the requester's own state.
#pragma once

#include "gui/modal.h"
#include "prefs/records.h"

#include "plat/qvshell.h"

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

} // namespace sect
