// Helpers of the ready-made requesters.
#include "toolkit/ready.h"

#include <cstdlib>
#include <cstring>

namespace qvs::ready {

// Builds the template entries and the modal description that ready-made requesters are made of,
// and runs the result. All texts go into a Texts object first; entries then refer to them by index
// through its table and section. The entries and the description hold borrowed pointers to the
// table, the button specs and the run record, so these must stay alive and unmoved until RunReady
// returns.
std::string TableText(CONST_STRPTR const *table, CONST_STRPTR section, LONG index, struct QvShellBase *base) {
    if (!table || !section || index < 0) return "";
    CONST_STRPTR s = qvs_GetTableString(table, section, index, base);
    return s ? reinterpret_cast<const char *>(s) : "";
}

std::string ProgName(struct WinContext *wc) {
    // The limit of 16 windows ends the walk even if the parents form a loop.
    for (int depth = 0; wc && depth < 16; depth++) {
        // strnlen stops at the field's size, so a name filling it without a terminator is still
        // read correctly.
        if (wc->wc_App) return std::string(wc->wc_App->sa_ProgName, strnlen(wc->wc_App->sa_ProgName, sizeof wc->wc_App->sa_ProgName));
        wc = wc->wc_GUI.gui_Parent;
    }
    return "";
}

struct TemplateEntry RowEntry(const std::vector<LONG> &labels, std::vector<struct LayoutSpec> &specs,
                              CONST_STRPTR const *table) {
    specs.assign(labels.size(), LayoutSpec {});
    // Labels {4, 7} give the pairs (0, 4) and (1, 7): button position, then text index.
    for (size_t i = 0; i < labels.size(); i++) {
        specs[i].ls_A = WORD(i);
        specs[i].ls_B = WORD(labels[i]);
    }
    struct TemplateEntry e {};
    e.te_Kind = OBJK_ROW;
    e.te_W1 = 2;
    e.te_W2 = UWORD(labels.size());
    e.te_W3 = TEL_NONE;
    e.te_W4 = -1;
    e.te_W5 = TEF_MAINROW;
    e.te_W6 = -1;
    e.te_StringTable = table;
    e.te_Section = Texts::kSection;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    // Taken after the vector has its final size; resizing specs later would leave this pointer
    // dangling.
    e.te_Spec = specs.data();
    return e;
}

struct TemplateEntry DisplayEntry(CONST_STRPTR const *table, LONG chars) {
    struct TemplateEntry e {};
    e.te_Kind = OBJK_DISPLAY;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = TEL_NONE;
    // Held between 1 and 200: 0 becomes 1 and 500 becomes 200.
    e.te_W4 = WORD(std::min<LONG>(std::max<LONG>(chars, 1), 200));
    e.te_W6 = -1;
    e.te_StringTable = table;
    e.te_Section = Texts::kSection;
    e.te_Value = -1;
    e.te_Aux1 = e.te_Aux2 = -1;
    return e;
}

struct TemplateEntry ListEntry(CONST_STRPTR const *table, LONG chars, LONG rows) {
    struct TemplateEntry e {};
    e.te_Kind = OBJK_LIST;
    e.te_W1 = 1;
    e.te_W2 = 1;
    e.te_W3 = TEL_NONE;
    e.te_W4 = WORD(chars);
    e.te_W6 = -1;
    e.te_StringTable = table;
    e.te_Section = Texts::kSection;
    e.te_Value = -1;
    e.te_Aux1 = WORD(rows);
    e.te_Aux2 = 0;
    return e;
}

struct RequesterDesc ModalDesc(Texts &texts, LONG titleIndex, APTR run) {
    struct RequesterDesc rd;
    // Fields not set below, the hooks among them, start as zero.
    std::memset(&rd, 0, sizeof rd);
    rd.rd_Kind = RDK_MODAL;
    rd.rd_StringTable = texts.table();
    rd.rd_Section = Texts::kSection;
    rd.rd_TitleIndex = UWORD(titleIndex);
    // The data is just the pointer to the run record, not a copy of it.
    rd.rd_DataSize = sizeof(APTR);
    rd.rd_UserData = run;
    return rd;
}

UWORD RunReady(struct WinContext *parent, const struct RequesterDesc &rd, ULONG scriptKind,
               decltype(qvs::gui::ReadyMade::step) step, APTR run, struct QvShellBase *base) {
    qvs::gui::ReadyMade ready;
    ready.scriptKind = scriptKind;
    ready.step = step;
    ready.data = run;
    return qvs::gui::RunModal(parent, &rd, &ready, base);
}

} // namespace qvs::ready
