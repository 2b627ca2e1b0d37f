// Fitting the section text edits to the edit area.
#include "gui/layout.h"
#include "app/window.h"
#include "text/te.h"
#include "sections/section.h"

// Gives the text edits of the document's sections the rectangle of the edit area. com_ResizeTEs
// walks the section list and calls com_AdjustTE for the main text and the two master texts, where
// they exist. That moves the columns by the change of the left edge, stores the new visible size
// and pulls back scroll offsets that now lie too far.
void com_AdjustTE(const struct WinBox *box, struct te *te) {
    const WORD oldLeft = te->teRect[0];
    te->teRect[0] = box->wb_Left;
    te->teRect[1] = box->wb_Top;
    te->teRect[2] = box->wb_Right;
    te->teRect[3] = box->wb_Bottom;
    const WORD d = WORD(box->wb_Left - oldLeft);
    if (d) {
        const WORD n = te->teColumns < TE_MAXCOLUMNS ? te->teColumns : TE_MAXCOLUMNS;
        for (WORD i = 0; i < n; i++) {
            te->te_ColLeftPix[i] = WORD(te->te_ColLeftPix[i] + d);
            te->te_ColRightPix[i] = WORD(te->te_ColRightPix[i] + d);
        }
    }
    const LONG visW = box->wb_Right - box->wb_Left + 1, visH = box->wb_Bottom - box->wb_Top + 1;
    if (te->teDspWdPtr) *te->teDspWdPtr = visW;
    if (te->teDspHtPtr) *te->teDspHtPtr = visH;
    if (te->teLftValPtr && te->teTotWdPtr) {
        // With a total of 1000 and 400 visible the largest offset is 600, so 700 becomes 600; a
        // text that fits entirely gets 0.
        const LONG max = *te->teTotWdPtr - visW > 0 ? *te->teTotWdPtr - visW : 0;
        if (*te->teLftValPtr > max) *te->teLftValPtr = max;
    }
    if (te->teTopValPtr && te->teTotHtPtr) {
        const LONG max = *te->teTotHtPtr - visH > 0 ? *te->teTotHtPtr - visH : 0;
        if (*te->teTopValPtr > max) *te->teTopValPtr = max;
    }
}

void com_ResizeTEs(struct CTAppData *ad) {
    for (struct Node *n = ad->ad_Sections.lh_Head; n && n->ln_Succ; n = n->ln_Succ) {
        // The list links the sec_Node members, so the member's offset is subtracted to reach the
        // section itself.
        auto *sec = reinterpret_cast<struct Section *>(reinterpret_cast<char *>(n) - offsetof(struct Section, sec_Node));
        struct te *tes[3] = {sec->sec_main, sec->sec_rmast, sec->sec_lmast};
        for (struct te *te : tes)
            if (te) com_AdjustTE(&ad->ad_Layout.dl_EditBox, te);
    }
}
