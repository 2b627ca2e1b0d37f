// Lists of the sections for the user: the go-to and delete chooser, and the print dialog's name list.
#include "sections/sections.h"
#include "sections/secintern.h"

#include "app/loc.h"
#include "app/loctables.h"
#include "app/window.h"

#include "plat/graphics.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

constexpr WORD kNameWidth = 141;   // pixels of a name in the print dialog's list

// A node of its own holding a copy of the text's first n characters.
struct Node *textNode(CONST_STRPTR text, ULONG n) {
    struct Node *node = AllocNode(n + 1);
    if (!node) return nullptr;
    std::memcpy(node->ln_Name, text, n);
    node->ln_Name[n] = 0;
    return node;
}

ULONG fitted(struct WinContext *wc, CONST_STRPTR text) {
    ULONG n = ULONG(std::strlen(reinterpret_cast<const char *>(text)));
    struct RastPort *rp = wc && wc->wc_Window ? wc->wc_Window->RPort : nullptr;
    if (!rp) return n;
    while (n > 0 && TextLength(rp, text, n) > kNameWidth) --n;
    return n;
}

} // namespace

extern "C" LONG sect_ChooserDialog(struct WinContext *wc, WORD mode, WORD *index) {
    auto *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (!ad || !ad->ad_Sections.lh_Head) return 0;
    struct List rows;
    NewList(&rows);
    for (struct Node *n = ad->ad_Sections.lh_Head; n->ln_Succ; n = n->ln_Succ) {
        struct Section *sec = sect_OfNode(n);
        // the only main section cannot be deleted, so the delete chooser does not offer it
        if (mode == 54 && sec->sec_Type == SECT_MAIN && ad->ad_TextSectionCount == 1) continue;
        struct Node *row = AllocNode(0);
        if (!row) break;   // the rows made so far are offered
        row->ln_Name = sec->sec_Name;
        AddTail(&rows, row);
    }
    struct ListRequestDesc d;
    std::memset(&d, 0, sizeof d);
    d.lq_Table = SectionChooserStrings;
    d.lq_Section = reinterpret_cast<CONST_STRPTR>("T");
    d.lq_TitleIndex = mode == 54 ? 1 : 0;
    d.lq_PromptIndex = 2;
    d.lq_Width = 30;
    d.lq_RowFormat = reinterpret_cast<CONST_STRPTR>("%.78s");
    d.lq_List = &rows;
    d.lq_Selected = -1;
    LONG selected = -1;
    const LONG r = DoListRequester(wc, &d, &selected);
    while (struct Node *row = RemHead(&rows)) FreeNode(row);
    if (r != 0 || selected < 0) return 0;
    if (index) *index = WORD(selected);
    return 1;
}

extern "C" LONG sect_ChooseDialog(struct WinContext *wc, WORD *index) { return sect_ChooserDialog(wc, 43, index); }

extern "C" LONG sect_BuildNameList(struct WinContext *wc, struct CTAppData *ad, struct List *list, WORD first) {
    if (!list) return 0;
    NewList(list);
    if (first) {
        // the section strings' entry, from the catalog when the table is not filled yet
        static const LONG ids[11] = {894, 72, 683, 1091, 739, 1006, 455, 573, 323, 114, 475};
        CONST_STRPTR text = GetTableString(SectionStrings, reinterpret_cast<CONST_STRPTR>("T"), first - 1);
        auto *shared = wc && wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr;
        if ((!text || !*text) && first >= 1 && first <= 11) text = loc_GetString(shared, LOC_MAIN, ids[first - 1]);
        if (!text) text = reinterpret_cast<CONST_STRPTR>("");
        struct Node *n = textNode(text, fitted(wc, text));
        if (!n) return 0;
        AddTail(list, n);
    }
    if (!ad || !ad->ad_Sections.lh_Head) return 1;
    for (struct Node *s = ad->ad_Sections.lh_Head; s->ln_Succ; s = s->ln_Succ) {
        CONST_STRPTR name = reinterpret_cast<CONST_STRPTR>(sect_OfNode(s)->sec_Name);
        struct Node *n = textNode(name, fitted(wc, name));
        if (!n) return 0;
        AddTail(list, n);
    }
    return 1;
}
