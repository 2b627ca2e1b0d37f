// Automatic fields: the texts of date, time and page-number runs, and the one way a field's text is replaced.
#include "text/te.h"

#include "app/macros.h"
#include "sections/sections.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// A date or time field's text in the document's chosen form: the locale's (formatting 2) or the program's.
void fieldText(struct WinContext *wc, struct te *te, UBYTE mode, char *text) {
    struct CTAppData *ad = wc ? static_cast<struct CTAppData *>(wc->wc_Data) : nullptr;
    if (ad && ad->ad_Prefs.dp_DocPrefs.dp_Formatting == 2) {
        dtf_LocaleText(wc->wc_App ? static_cast<struct AppShared *>(wc->wc_App->sa_Shared) : nullptr,
                       reinterpret_cast<STRPTR>(text), mode == TAM_DATE ? 2 : 3);
        return;
    }
    // the 12-hour clock rewrites its record's hour: the text edit's stays as it is
    struct DateTimeRec stamp = te->te_DateStamp;
    if (mode == TAM_DATE) dtf_DateText(reinterpret_cast<STRPTR>(text), &stamp, te->te_DateFormat, te->te_DateOrder);
    else dtf_TimeText(reinterpret_cast<STRPTR>(text), &stamp, te->te_Time24);
}

} // namespace

void tfd_UpdateAllFields(struct te *te) {
    for (struct MinNode *n = te->te_Paras.mlh_Head; n->mln_Succ; n = n->mln_Succ)
        tfd_UpdateParaFields(te->te_Window, te, reinterpret_cast<struct TextPara *>(n));
}

void tfd_UpdateParaFields(struct WinContext *wc, struct te *te, struct TextPara *para) {
    LONG start = 0;
    for (LONG i = 0; i < TA_COUNT(para); ++i) {
        struct TextAttr *run = &TA_ARRAY(para)[i];
        char text[40];
        text[0] = 0;
        bool field = true;
        switch (run->Mode) {
        case TAM_PAGE:
            te->te_HasPageField = 1;
            std::strcpy(text, "#");
            break;
        case TAM_DATE:
        case TAM_TIME:
            fieldText(wc, te, run->Mode, text);
            break;
        default:
            field = false;
            break;
        }
        text[39] = 0;
        // a field never becomes empty: a run of length 0 beside others would break the paragraph
        if (field && text[0]) {
            tfd_SetFieldText(wc, te, para, reinterpret_cast<CONST_STRPTR>(text), run, start);
            run = &TA_ARRAY(para)[i];
        }
        start += run->Len;
    }
}

BOOL tfd_SetFieldText(struct WinContext *wc, struct te *te, struct TextPara *para, CONST_STRPTR text,
                      struct TextAttr *run, LONG runStart) {
    const LONG newLen = LONG(std::strlen(reinterpret_cast<const char *>(text)));
    const LONG delta = newLen - run->Len;
    const LONG tail = TP_CHARS(para) - (runStart + run->Len);
    if (delta > 0) {
        if (!AppendDataStream(&para->tpData, nullptr, ULONG(delta))) {
            ctm_NotEnufMemMsg(wc);
            return FALSE;
        }
    }
    UBYTE *data = TP_TEXT(para);
    if (delta != 0 && tail > 0) CopyBytes(data + runStart + run->Len, data + runStart + newLen, IPTR(tail));
    para->tpData.DataLength = ULONG(LONG(para->tpData.DataLength) + delta);
    if (newLen > 0) CopyBytes(text, data + runStart, IPTR(newLen));
    run->Len += delta;
    tfd_ShiftCarets(te, para, runStart, delta);
    return TRUE;
}

void tfd_ShiftCarets(struct te *te, struct TextPara *para, LONG offset, LONG delta) {
    if (delta == 0) return;
    auto shift = [&](struct TextCaret *c) {
        if (c->Para != para || c->DataOff <= offset) return;
        c->DataOff += delta;
        // a caret inside a field that shrank stays at the field's start at the least, and never past the text
        if (c->DataOff < offset) c->DataOff = offset;
        if (c->DataOff < 0) c->DataOff = 0;
        if (c->DataOff > TP_CHARS(para)) c->DataOff = TP_CHARS(para);
    };
    // both ends move with the text, whatever the caret's mode: an end left behind would lie past its paragraph
    shift(&te->te_CaretFrom);
    shift(&te->te_CaretTo);
}
