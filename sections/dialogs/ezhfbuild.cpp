// The master pages the easy header and page-number dialogs write: a header paragraph, empty spacer
// paragraphs down to the footer and a footer paragraph on both masters, the items placed by tab stops and
// mirrored between the left and right pages. A build that runs out of memory puts both masters back.
#include "secdlgint.h"

#include "app/window.h"
#include "fileio/initcaret.h"
#include "fileio/plaintext.h"
#include "gui/guistate.h"
#include "stories/storycmds.h"
#include "sections/datetime.h"
#include "sections/generate.h"
#include "sections/section.h"
#include "sections/sections.h"
#include "text/te.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <initializer_list>

namespace secdlg {

namespace {

LONG g_parasLeft = -1;   // the tests' failure: paragraphs that may still be made (-1 any)

enum : WORD { I_NOTHING = 0, I_DATE = 1, I_PAGE = 2, I_TEXT = 3, I_SECTION = 4 };
const UWORD kLineFlags = 0x201;     // left aligned, single spacing
const UWORD kSpacerFlags = 0x41;    // left aligned, variable spacing
const LONG kLargestSpacer = 255;    // points
const LONG kSmallestSize = 4;       // the smallest size the text engine lays out
const UWORD kLeader = 1;

// The three places of a line, left to right, and what each holds on this master.
struct Places {
    WORD item[3];
};

Places placesOf(const struct HFPart &part, bool rightPage) {
    auto known = [](WORD item) { return item >= I_NOTHING && item <= I_SECTION ? item : WORD(I_NOTHING); };
    const WORD inside = known(part.hf_Items[0]), centre = known(part.hf_Items[1]), outside = known(part.hf_Items[2]);
    return rightPage ? Places{{inside, centre, outside}} : Places{{outside, centre, inside}};
}

struct Builder {
    struct DataStream chars, runs;
    bool ok = true;
    void add(const struct TextAttr &base, UBYTE mode, const char *text, LONG length) {
        struct TextAttr a = base;
        a.Len = length;
        a.Mode = mode;
        a.Offset = 0;
        ok = ok && (length == 0 || AppendDataStream(&chars, text, ULONG(length))) && AppendDataStream(&runs, &a, sizeof a);
    }
};

// A paragraph of the flags appended to the master: the runs given, or one empty run of the base.
struct TextPara *newPara(struct te *te, const struct TextAttr &base, UWORD flags, Builder *b) {
    if (g_parasLeft == 0) return nullptr;
    if (g_parasLeft > 0) --g_parasLeft;
    Builder empty;
    InitDataStream(te_Pool(te), &empty.chars);
    InitDataStream(te_Pool(te), &empty.runs);
    if (!b || b->runs.DataLength == 0) {
        empty.add(base, TAM_TEXT, nullptr, 0);
        b = &empty;
    }
    struct TextPara *p = b->ok ? asc_NewPara(te, reinterpret_cast<CONST_STRPTR>(b->chars.Data),
                                             LONG(b->chars.DataLength), &b->runs)
                               : nullptr;
    FreeDataStream(&empty.chars);
    FreeDataStream(&empty.runs);
    if (p) p->tpFlags = flags;
    return p;
}

// A header or footer line of one master: a tab stop for every place that holds an item, then the items
// in order, the centre and right ones after a tab.
bool addLine(struct te *te, const struct TextAttr &base, const struct HFPart &part, bool rightPage,
             const struct Section *sec) {
    const Places at = placesOf(part, rightPage);
    Builder b;
    InitDataStream(te_Pool(te), &b.chars);
    InitDataStream(te_Pool(te), &b.runs);
    for (int place = 0; place < 3; place++) {
        const WORD item = at.item[place];
        if (item == I_NOTHING) continue;
        if (place > 0) b.add(base, TAM_TAB, "\t", 1);
        switch (item) {
        case I_DATE: {
            struct DateTimeRec now = {};
            dtf_GetNow(&now, DTF_DATE);
            char text[DTF_TEXTSIZE];
            dtf_DateText(reinterpret_cast<STRPTR>(text), &now, te->te_DateFormat, te->te_DateOrder);
            b.add(base, TAM_DATE, text, LONG(std::strlen(text)));
            break;
        }
        case I_PAGE: b.add(base, TAM_PAGE, "#", 1); break;
        case I_TEXT: {
            const LONG n = LONG(strnlen(part.hf_Text, sizeof part.hf_Text - 1));
            if (n) b.add(base, TAM_TEXT, part.hf_Text, n);
            break;
        }
        default: {
            const LONG n = sec ? LONG(strnlen(sec->sec_Name, sizeof sec->sec_Name - 1)) : 0;
            if (n) b.add(base, TAM_TEXT, sec->sec_Name, n);
            break;
        }
        }
    }
    struct TextPara *p = newPara(te, base, kLineFlags, &b);
    FreeDataStream(&b.chars);
    FreeDataStream(&b.runs);
    if (!p) return false;
    const LONG width = LONG(te->te_PageWidth) - te->te_LeftMargin - te->te_RightMargin;
    const UWORD kinds[3] = {TABK_LEFT, TABK_CENTER, TABK_RIGHT};
    const LONG positions[3] = {0, width / 2, width};
    for (int place = 0; place < 3; place++)
        if (at.item[place] != I_NOTHING && gen_InsertTabStop(p, kinds[place], kLeader, positions[place]) < 0) return false;
    return true;
}

bool hasItem(const struct HFPart &part) {
    for (WORD item : part.hf_Items)
        if (item > I_NOTHING && item <= I_SECTION) return true;
    return false;
}

bool build(struct CTAppData *ad, struct Section *sec, const struct HFPrefs &hf) {
    struct te *right = sec->sec_rmast, *left = sec->sec_lmast;
    struct TextAttr head, foot;
    asc_TypeRun(ad, &hf.hf_Header.hf_Format, &head);
    asc_TypeRun(ad, &hf.hf_Footer.hf_Format, &foot);
    if (!addLine(left, head, hf.hf_Header, false, sec) || !addLine(right, head, hf.hf_Header, true, sec)) return false;
    if (!hasItem(hf.hf_Footer)) return true;
    const LONG free = right->te_PageHeight - right->teTopMargin - right->teBotMargin - (LONG(head.FSize) + foot.FSize) * 12;
    LONG points = free / 10;
    while (points >= kSmallestSize) {
        const LONG size = points < kLargestSpacer ? points : kLargestSpacer;
        struct TextAttr spacer = foot;
        spacer.FSize = UWORD(size);
        // a line of variable spacing is as high as its leading: the spacer's height is its size
        spacer.Leading = UWORD(size);
        if (!newPara(right, spacer, kSpacerFlags, nullptr) || !newPara(left, spacer, kSpacerFlags, nullptr)) return false;
        points -= size;
    }
    return addLine(right, foot, hf.hf_Footer, true, sec) && addLine(left, foot, hf.hf_Footer, false, sec);
}

void emptyText(struct te *te) {
    NewList(reinterpret_cast<struct List *>(&te->te_Paras));
    NewList(reinterpret_cast<struct List *>(&te->te_Lines));
    if (te->teTopValPtr) *te->teTopValPtr = 0;
    te->te_SavedTop = 0;
}

} // namespace

void SetMasterParaFailure(LONG after) { g_parasLeft = after; }

bool BuildMasters(struct WinContext *wc, struct CTAppData *ad, struct Section *sec, const struct HFPrefs &hf) {
    if (!sec || !sec->sec_rmast || !sec->sec_lmast || !sec->sec_main) return false;
    struct te *right = sec->sec_rmast, *left = sec->sec_lmast, *body = sec->sec_main;
    struct MPSavedState savedRight, savedLeft;
    com_SaveMPVals(right, &savedRight);
    com_SaveMPVals(left, &savedLeft);
    const LONG bodyTop = body->teTopValPtr ? *body->teTopValPtr : 0, bodySaved = body->te_SavedTop;
    emptyText(right);
    emptyText(left);
    bool ok = build(ad, sec, hf) && tei_Rebuild(right) && tei_Rebuild(left);
    if (!ok) {
        com_RestMPVals(right, &savedRight);
        com_RestMPVals(left, &savedLeft);
        return false;
    }
    struct te *current = ad->ad_CurTE;
    for (struct te *master : {right, left}) {
        ad->ad_CurTE = master;
        ctf_InitCaret(master);
        dtf_HasPageNumberField(master);
        stg_RefreshPageFields(ad, master);
    }
    ad->ad_CurTE = current;
    (void)wc;
    if (body->teTopValPtr) *body->teTopValPtr = bodyTop;
    body->te_SavedTop = bodySaved;
    sec->sec_Prefs.se_Header = hf.hf_Header.hf_Height;
    sec->sec_Prefs.se_Footer = hf.hf_Footer.hf_Height;
    com_FreeMPSaved(right, &savedRight);
    com_FreeMPSaved(left, &savedLeft);
    return true;
}

} // namespace secdlg
