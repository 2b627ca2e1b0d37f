// The blank page every tabbed dialog starts its pages on.
#include "gui/tabblank.h"

#include <cstring>

const struct TemplateEntry *tpg_BlankTemplate(void) {
    // A static's first use is made once, also when two window processes meet here.
    static struct TemplateEntry e[2];
    static const bool made = [] {
        std::memset(e, 0, sizeof e);
        e[0].te_Kind = OBJK_PLACEHOLDER;
        e[1].te_Kind = OBJK_DISPLAY;
        e[1].te_W1 = 1;
        e[1].te_W2 = 1;
        e[1].te_W3 = TEL_NONE;
        e[1].te_W4 = 30;
        e[1].te_W6 = -1;
        e[1].te_Value = -1;
        e[1].te_Aux1 = e[1].te_Aux2 = -1;
        return true;
    }();
    (void)made;
    return e;
}

void tpg_BlankPages(struct TabbedPages *tp, WORD count) {
    if (!tp) return;
    for (WORD i = 0; i < count && i < tp->tpg_Count; i++) {
        struct TabPage *page = &tp->tpg_Pages[i];
        page->tp_Template = tpg_BlankTemplate();
        page->tp_Count = 2;
        page->tp_First = 1;
        page->tp_Main = 1;
    }
}
