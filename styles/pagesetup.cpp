// The Page Setup dialog: paper size, orientation, facing pages, the printer kind and the margins of the
// document's page settings. Margins are kept per printer kind and orientation in a working table; a field
// left with a bad value is reported at the dialog's next event.
#include "styles/formats.h"

#include "dlgkit.h"

#include "app/loctables.h"
#include "app/window.h"
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "prefs/prefs.h"
#include "prefs/records.h"

#include "plat/qvshell.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

using stydlg::entry;
using stydlg::members;
using stydlg::quiet;
using stydlg::texts;

// slots (id = slot + 2)
enum : WORD {
    // Each value is the place at which build adds the object, so the enum and the order of the
    // AddGroupObject calls must change together. Slot 0 is already taken when build adds the first
    // object.
    S_PAPER = 1, S_DIMENSIONS, S_ORIENTATION, S_PAGES, S_PAGESIZE, S_MARGINSLR, S_MARGINSTB, S_MARGINS, S_PRINTER,
    S_PRINTAREA, S_GRID, S_DIMFRAME, S_ORIENTFRAME, S_PAGESFRAME   // the frames the shell draws around 2, 3 and 4
};
// section "T" of the page setup table
enum : WORD {
    // The gaps are runs of choices that texts reads from a first index: 1 to 7 are the papers, 12
    // and 13 the orientations, 15 and 16 the pages, 23 to 27 the printer kinds.
    T_TITLE = 0, T_PAPER = 1, T_DIMENSIONS = 8, T_WIDTH = 9, T_HEIGHT = 10, T_ORIENTATION = 11, T_TALL = 12,
    T_PAGES = 14, T_RIGHTONLY = 15, T_PAGESIZE = 17, T_MARGINS = 18, T_LEFT = 19, T_RIGHT = 20, T_TOP = 21,
    T_BOTTOM = 22, T_PRINTER = 23, T_PRINTAREA = 28
};
const WORD kPaperKinds = 7, kPrinterKinds = 5, kFieldChars = 8, kFieldMax = 16;
const WORD kAttnFieldError = 0x0001;   // a field left with a bad value waits for the next event

// The dialog's whole state, held on the stack of pgs_DoPageSetup; the requester's data block
// carries just a pointer to it.
struct PageDialog {
    struct CTAppData *ad;
    // These may lag behind the objects' values for a moment: a change hook needs the old pair to
    // file the fields in the right margin entry before it updates them.
    UBYTE orientation, printer;     // as the dialog last saw them
    WORD customWidth, customHeight;
    struct MarginSet margins[10];   // 0..4 tall by printer kind, 5..9 wide
    // Non-null while an error waits to be reported; fieldLeft records no second one until it is
    // cleared.
    struct RequesterObject *errObject;
    WORD errField, errFirst, errSecond;
    // False until initHook has filled the fields. The change hooks and fieldLeft do nothing before
    // that, so half-built contents are not read back.
    bool ready;
    struct ObjectGroup *group;
    struct LayoutSpec specs[11];
    struct LayoutSpec pairs[3][2];   // the field labels of Dimensions and the two margin columns
};

PageDialog *dialogOf(struct WinContext *req) {
    return req && req->wc_Data ? *static_cast<PageDialog **>(req->wc_Data) : nullptr;
}

// Null when the group is not made yet or the slot is outside it, so the callers can ask for any
// slot.
struct RequesterObject *objectAt(const PageDialog *d, WORD slot) {
    if (!d->group || slot < 0 || slot >= d->group->og_Count) return nullptr;
    return d->group->og_Objects[slot];
}

LONG valueOf(const PageDialog *d, WORD slot) {
    struct RequesterObject *o = objectAt(d, slot);
    return o ? o->ro_Value : 0;
}

// ---- fields -------------------------------------------------------------------------------------------------

// The limits of a measurement field: Width 3 to 17 inches, Height from 1 inch to what the record holds, each
// margin up to 1 inch.
void limitsOf(WORD slot, WORD field, WORD *minimum, WORD *maximum) {
    // The unit is 1/720 inch: 3 inches are 2160 and 17 inches are 12240. Field 0 is Width and
    // field 1 is Height.
    if (slot == S_DIMENSIONS) {
        *minimum = field == 0 ? 2160 : 720;
        *maximum = field == 0 ? 12240 : PF_MAX_UNITS;
        return;
    }
    *minimum = 0;
    *maximum = 720;
}

// Installed as the requester's limits hook. It takes its range from limitsOf, as judge does, so a
// silent check and a reported one agree on the limits.
void limits(struct RequesterObject *o, WORD field, WORD *unit, WORD *comma, WORD *minimum, WORD *maximum) {
    *unit = MU_INCH;
    *comma = 0;
    limitsOf(WORD(OBJECT_SLOT(o->ro_Id)), field, minimum, maximum);
}

// A field's amount without a word to the user: 1 and the value, or 0 and the two error lines.
bool judge(PageDialog *d, struct RequesterObject *o, WORD field, WORD *value, WORD *first, WORD *second) {
    // com_BufferOK and com_EditAmt return nonzero for a failure, the reverse of com_EditAmtStr
    // used elsewhere here. On failure *value stays untouched, which readSize relies on to keep its
    // given sizes.
    STRPTR text = nullptr;
    WORD error = 0;
    if (com_BufferOK(o, field, 1, &text, &error)) {
        *first = ERR_INVALID_ENTRY;
        *second = error;
        return false;
    }
    WORD lo = 0, hi = 0;
    limitsOf(WORD(OBJECT_SLOT(o->ro_Id)), field, &lo, &hi);
    LONG v = 0;
    if (com_EditAmt(text, lo, hi, &v, ad_Unit(d->ad), ad_DecimalComma(d->ad), &error)) {
        *first = ERR_INVALID_AMOUNT;
        *second = error;
        return false;
    }
    *value = WORD(v);
    return true;
}

// A null object is skipped, so the result of objectAt can be passed straight in.
void showAmount(struct RequesterObject *o, WORD field, WORD value) {
    if (o) com_initStrObjValue(o, field, ISV_MEASURE, ULONG(LONG(value)));
}

void showSize(PageDialog *d, WORD width, WORD height) {
    showAmount(objectAt(d, S_DIMENSIONS), 0, width);
    showAmount(objectAt(d, S_DIMENSIONS), 1, height);
}

// Width and Height as typed; a field that does not read keeps the value given.
void readSize(PageDialog *d, WORD *width, WORD *height) {
    struct RequesterObject *o = objectAt(d, S_DIMENSIONS);
    WORD v = 0, first = 0, second = 0;
    // The two fields are judged apart: a bad Width does not keep a good Height from being taken.
    if (o && judge(d, o, 0, &v, &first, &second)) *width = v;
    if (o && judge(d, o, 1, &v, &first, &second)) *height = v;
}

// ---- the margin table -----------------------------------------------------------------------------------------

WORD entryOf(UBYTE printer, UBYTE orientation) { return WORD(printer + (orientation ? 5 : 0)); }

// the other orientation's margins of the same printer: the page turned a quarter
struct MarginSet rotated(const struct MarginSet &m, UBYTE fromOrientation) {
    // MarginSet runs top, bottom, left, right. Tall margins 1, 2, 3, 4 become 4, 3, 1, 2 when
    // wide, and the second return turns those back into 1, 2, 3, 4. The two cases must stay exact
    // inverses, or margins would drift with each change of orientation.
    if (!fromOrientation) return MarginSet{m.ms_Right, m.ms_Left, m.ms_Top, m.ms_Bottom};   // tall to wide
    return MarginSet{m.ms_Left, m.ms_Right, m.ms_Bottom, m.ms_Top};                         // wide to tall
}

// Reads the table and writes the fields; what was typed before is lost unless storeMargins ran
// first.
void showMargins(PageDialog *d, UBYTE printer, UBYTE orientation) {
    const struct MarginSet m = d->margins[entryOf(printer, orientation)];
    showAmount(objectAt(d, S_MARGINSLR), 0, m.ms_Left);
    showAmount(objectAt(d, S_MARGINSLR), 1, m.ms_Right);
    showAmount(objectAt(d, S_MARGINSTB), 0, m.ms_Top);
    showAmount(objectAt(d, S_MARGINSTB), 1, m.ms_Bottom);
}

// The four fields into the entry last seen (a field that fails says so and keeps its value), and the same
// margins turned into the other orientation's entry.
void storeMargins(PageDialog *d) {
    // Files under d->printer and d->orientation, so callers must run this before they change
    // either. For printer 2 and tall it writes entry 2 and, turned, entry 7. Starting from the
    // stored entry is what lets a bad field keep its old margin.
    struct MarginSet m = d->margins[entryOf(d->printer, d->orientation)];
    struct RequesterObject *lr = objectAt(d, S_MARGINSLR), *tb = objectAt(d, S_MARGINSTB);
    WORD v = 0;
    if (tb && com_EditAmtStr(tb, 0, &v)) m.ms_Top = v;
    if (tb && com_EditAmtStr(tb, 1, &v)) m.ms_Bottom = v;
    if (lr && com_EditAmtStr(lr, 0, &v)) m.ms_Left = v;
    if (lr && com_EditAmtStr(lr, 1, &v)) m.ms_Right = v;
    d->margins[entryOf(d->printer, d->orientation)] = m;
    // The other orientation's earlier margins are replaced: the two entries of a printer always
    // follow the last one stored.
    d->margins[entryOf(d->printer, d->orientation ? 0 : 1)] = rotated(m, d->orientation);
}

// ---- the choices -------------------------------------------------------------------------------------------

void showPaper(PageDialog *d, LONG paper) {
    // The custom case must return before the table is read. For other papers the caller has
    // checked that the number is within the table.
    struct RequesterObject *dims = objectAt(d, S_DIMENSIONS);
    if (paper == PAPER_CUSTOM) {
        showSize(d, d->customWidth, d->customHeight);
        if (dims) EnableObject(dims);
        return;
    }
    const WORD w = prf_PaperSizes[paper][0], h = prf_PaperSizes[paper][1];
    // The table's pair is shown as it stands for tall and swapped for wide. A custom size is not
    // swapped here, since orientationChanged has already turned it.
    if (valueOf(d, S_ORIENTATION)) showSize(d, h, w);
    else showSize(d, w, h);
    if (dims) DisableObject(dims);
}

IPTR paperChanged(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    PageDialog *d = dialogOf(OBJECT_REQUESTER(o));
    // The range test guards the index into prf_PaperSizes.
    if (d && d->ready && o->ro_Value >= 0 && o->ro_Value < kPaperKinds) showPaper(d, o->ro_Value);
    return 0;
}

// Turns the size and the margins when the choice really changes; choosing the same orientation
// again must not swap them.
IPTR orientationChanged(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    PageDialog *d = dialogOf(OBJECT_REQUESTER(o));
    const UBYTE now = o->ro_Value ? 1 : 0;
    if (!d || !d->ready || now == d->orientation) return 0;
    // The custom size is the fallback for a field that does not read. Fields showing 6120 by 7920
    // become 7920 by 6120, and that turned size is also kept as the custom one.
    WORD w = d->customWidth, h = d->customHeight;
    readSize(d, &w, &h);
    d->customWidth = h;
    d->customHeight = w;
    showSize(d, h, w);
    // Must come before d->orientation changes: it files the fields under the old orientation and
    // writes the turned entry that showMargins displays next.
    storeMargins(d);
    showMargins(d, d->printer, now);
    d->orientation = now;
    return 0;
}

// The typed margins are stored under the old printer kind before d->printer moves on; in the other
// order they would overwrite the new kind's entry.
IPTR printerChanged(struct RequesterObject *o, IPTR, IPTR, IPTR) {
    PageDialog *d = dialogOf(OBJECT_REQUESTER(o));
    if (!d || !d->ready || o->ro_Value < 0 || o->ro_Value >= kPrinterKinds || o->ro_Value == d->printer) return 0;
    storeMargins(d);
    d->printer = UBYTE(o->ro_Value);
    showMargins(d, d->printer, d->orientation);
    return 0;
}


// Leaving a measurement field: the first bad one of Width and Height (for a custom size), then Top, Bottom,
// Left, Right is remembered; the next event reports it. The field itself may be left.
WORD fieldLeft(struct RequesterObject *o, WORD, WORD *) {
    struct WinContext *req = OBJECT_REQUESTER(o);
    PageDialog *d = dialogOf(req);
    // An error already waiting is kept, so the first one found is the one the user sees.
    if (!d || !d->ready || d->errObject) return 1;
    struct Check {
        WORD slot, field;
    };
    static const Check kOrder[] = {{S_DIMENSIONS, 0}, {S_DIMENSIONS, 1}, {S_MARGINSTB, 0}, {S_MARGINSTB, 1},
                                   {S_MARGINSLR, 0},  {S_MARGINSLR, 1}};
    // Goes through all the measurement fields, not just the one being left, so the order of this
    // table decides which bad field is named.
    for (const Check &c : kOrder) {
        // Width and Height are disabled for a listed paper and show the table's values, so they
        // are not judged.
        if (c.slot == S_DIMENSIONS && valueOf(d, S_PAPER) != PAPER_CUSTOM) continue;
        struct RequesterObject *f = objectAt(d, c.slot);
        WORD v = 0, first = 0, second = 0;
        if (!f || judge(d, f, c.field, &v, &first, &second)) continue;
        d->errObject = f;
        d->errField = c.field;
        d->errFirst = first;
        d->errSecond = second;
        // Nothing is shown from here; the bit leaves the report to eventHook, which answers the
        // attention event.
        req->wc_Attention |= kAttnFieldError;
        break;
    }
    // 1 lets the user leave the field, even when an error was just recorded.
    return 1;
}

IPTR eventHook(struct Hook *, APTR object, APTR message) {
    auto *req = static_cast<struct WinContext *>(object);
    auto *ev = static_cast<struct WinEvent *>(message);
    PageDialog *d = dialogOf(req);
    if (ev->we_Type == WEV_ATTENTION) {
        if ((req->wc_Attention & kAttnFieldError) && d && d->errObject) {
            req->wc_Attention &= ~ULONG(kAttnFieldError);
            struct RequesterObject *f = d->errObject;
            // The bit and the pointer are cleared before the message appears, so the error is
            // reported once and fieldLeft can record the next one. f keeps the object for
            // reactivating the field afterwards.
            d->errObject = nullptr;
            com_ShowErr(req, d->errFirst, d->errSecond);
            com_ActivateString(req, f, d->errField);
        }
        return 0;
    }
    // Everything but attention events takes the shell's normal path.
    return DefaultRequesterEvent(req, ev);
}

// ---- building ------------------------------------------------------------------------------------------------


bool fields(PageDialog *d, WORD label, WORD first, struct LayoutSpec *specs) {
    // Adds one object of two measurement fields, whose labels are the strings first and first + 1:
    // T_LEFT gives Left and Right. The caller supplies room for two specs.
    struct TemplateEntry e;
    entry(e, OBJK_FIELDS, FIELDF_TEXT, 2, label);
    // These two must follow entry, which sets both to -1.
    e.te_W4 = kFieldChars;
    e.te_W6 = kFieldMax;
    SetLayoutSpec(&specs[0], 0, first, 0);
    SetLayoutSpec(&specs[1], 1, WORD(first + 1), 0);
    e.te_Spec = specs;
    return AddGroupObject(d->group, &e) != nullptr;
}

// Adds the objects in the order of the S_ slots and stops at the first failure, upon which
// initHook gives up the dialog.
bool build(PageDialog *d, const struct PgePrefs &pg) {
    // The member lists are static because the specs keep their addresses after build returns. They
    // may name slots added further down, as S_DIMFRAME here.
    static const WORD kPageSize[] = {S_PAPER, S_DIMFRAME, LS_END};
    static const WORD kMargins[] = {S_MARGINSLR, S_MARGINSTB, LS_END};
    static const WORD kPrintArea[] = {S_PRINTER, S_MARGINS, LS_END};
    static const WORD kGrid[] = {S_PAGESIZE, LS_NEXTROW, S_ORIENTFRAME, S_PAGESFRAME, LS_NEXTROW, S_PRINTAREA, LS_END};
    static const WORD kDims[] = {S_DIMENSIONS, LS_END}, kOrient[] = {S_ORIENTATION, LS_END}, kPages[] = {S_PAGES, LS_END};
    struct TemplateEntry e;
    entry(e, OBJK_CYCLE, 0, 0, TEL_NONE, paperChanged);
    texts(e, d->specs[0], T_PAPER, kPaperKinds);
    // A stored paper outside the seven choices is offered as custom, so the size in the record can
    // still be edited.
    e.te_Value = pg.pg_Paper < kPaperKinds ? pg.pg_Paper : PAPER_CUSTOM;
    if (!AddGroupObject(d->group, &e)) return false;
    if (!fields(d, TEL_NONE, T_WIDTH, d->pairs[0])) return false;
    entry(e, OBJK_RADIO, 1, 2, TEL_NONE, orientationChanged);
    texts(e, d->specs[1], T_TALL, 2);
    e.te_Value = pg.pg_Orientation ? 1 : 0;
    if (!AddGroupObject(d->group, &e)) return false;
    // No hook of its own: facing pages affect no other field, so endCheck just reads the value at
    // OK.
    entry(e, OBJK_RADIO, 1, 2, TEL_NONE);
    texts(e, d->specs[2], T_RIGHTONLY, 2);
    e.te_Value = pg.pg_Pages ? 1 : 0;
    if (!AddGroupObject(d->group, &e)) return false;
    entry(e, OBJK_FRAME, 2, 2, T_PAGESIZE);
    members(e, d->specs[3], kPageSize);
    if (!AddGroupObject(d->group, &e)) return false;
    if (!fields(d, TEL_NONE, T_LEFT, d->pairs[1]) || !fields(d, TEL_NONE, T_TOP, d->pairs[2])) return false;
    entry(e, OBJK_FRAME, 2, 2, T_MARGINS);
    members(e, d->specs[4], kMargins);
    if (!AddGroupObject(d->group, &e)) return false;
    entry(e, OBJK_CYCLE, 0, 0, TEL_NONE, printerChanged);
    texts(e, d->specs[5], T_PRINTER, kPrinterKinds);
    e.te_Value = d->printer;
    if (!AddGroupObject(d->group, &e)) return false;
    entry(e, OBJK_FRAME, 2, 2, T_PRINTAREA);
    members(e, d->specs[6], kPrintArea);
    if (!AddGroupObject(d->group, &e)) return false;
    entry(e, OBJK_GRID, 1, 1, TEL_NONE);
    members(e, d->specs[7], kGrid);
    if (!AddGroupObject(d->group, &e)) return false;
    const struct {
        WORD label;
        const WORD *members;
    } frames[] = {{T_DIMENSIONS, kDims}, {T_ORIENTATION, kOrient}, {T_PAGES, kPages}};
    for (WORD i = 0; i < 3; i++) {
        entry(e, OBJK_FRAME, 1, 1, frames[i].label);
        // The first eight specs are in use, so the three frames take 8, 9 and 10, the last of the
        // array's eleven.
        members(e, d->specs[8 + i], frames[i].members);
        if (!AddGroupObject(d->group, &e)) return false;
    }
    return true;
}

UWORD endCheck(struct EndCheckMsg *msg);

// Returning 0 reports that the dialog could not be set up. The pointer goes into the requester's
// data first, since the hooks reach the dialog's state through it.
UWORD initHook(struct WinContext *req, struct RequesterLayout *layout, APTR hookData) {
    auto *d = static_cast<PageDialog *>(layout->rl_UserData);
    if (!d || !req->wc_Data) return 0;
    *static_cast<PageDialog **>(req->wc_Data) = d;
    const struct PgePrefs &pg = d->ad->ad_Prefs.dp_PgePrefs;
    struct TemplateEntry buffer;
    d->group = InitRequesterGroup(req, &buffer, 2, 0, -1, ROWSTYLE_OK_CANCEL);
    if (!d->group || !build(d, pg)) return 0;
    // Shows the record's own size, which for a listed paper is not looked up again until the paper
    // or the orientation changes.
    showSize(d, pg.pg_Width, pg.pg_Height);
    if (valueOf(d, S_PAPER) != PAPER_CUSTOM) DisableObject(objectAt(d, S_DIMENSIONS));
    showMargins(d, d->printer, d->orientation);
    // Set after the fields hold their starting values; from here on the hooks may store what they
    // read.
    d->ready = true;
    req->wc_GUI.gui_ObjectsReady = 1;
    req->wc_GUI.gui_LimitsHook = reinterpret_cast<APTR>(limits);
    req->wc_GUI.gui_StringCheck = reinterpret_cast<APTR>(fieldLeft);
    req->wc_GUI.gui_EndHook = reinterpret_cast<APTR>(endCheck);
    return FinishRequesterLayout(req, layout, hookData) ? 1 : 0;
}

// OK: every measurement must read (the first that does not says so and keeps the dialog open); then the page
// settings take the fields, the choices and the margin table at once.
UWORD endCheck(struct EndCheckMsg *msg) {
    // 1 keeps the dialog open and 0 lets it close.
    PageDialog *d = msg ? dialogOf(msg->ecm_Requester) : nullptr;
    if (!d) return 0;
    // Drops an error still waiting from fieldLeft, so the user does not get it on top of the
    // message from the checks below.
    d->errObject = nullptr;
    msg->ecm_Requester->wc_Attention &= ~ULONG(kAttnFieldError);
    struct RequesterObject *dims = objectAt(d, S_DIMENSIONS), *lr = objectAt(d, S_MARGINSLR),
                           *tb = objectAt(d, S_MARGINSTB);
    WORD width = 0, height = 0, top = 0, bottom = 0, left = 0, right = 0;
    // The chain stops at the first field that fails, so one message appears. The amounts go into
    // locals, and the record stays as it was until all six have read.
    if (!dims || !lr || !tb || !com_EditAmtStr(dims, 0, &width) || !com_EditAmtStr(dims, 1, &height) ||
        !com_EditAmtStr(tb, 0, &top) || !com_EditAmtStr(tb, 1, &bottom) || !com_EditAmtStr(lr, 0, &left) ||
        !com_EditAmtStr(lr, 1, &right))
        return 1;
    struct PgePrefs &pg = d->ad->ad_Prefs.dp_PgePrefs;
    pg.pg_Width = width;
    pg.pg_Height = height;
    pg.pg_Margins = MarginSet{top, bottom, left, right};
    pg.pg_Paper = UBYTE(valueOf(d, S_PAPER));
    pg.pg_Pages = UBYTE(valueOf(d, S_PAGES));
    pg.pg_Orientation = UBYTE(valueOf(d, S_ORIENTATION) ? 1 : 0);
    pg.pg_PrinterKind = UBYTE(valueOf(d, S_PRINTER));
    // The table must take the final fields before it is copied. d->printer and d->orientation
    // match the choices by now, because their hooks followed each change.
    storeMargins(d);
    // Copied by size here and back in pgs_DoPageSetup, so pg_Presets and margins must keep the
    // same layout and length.
    std::memcpy(pg.pg_Presets, d->margins, sizeof pg.pg_Presets);
    return 0;
}

} // namespace

// Returns -1 without document data or on Cancel, otherwise 0. The record is written by endCheck
// alone, so Cancel leaves the settings as they were.
LONG pgs_DoPageSetup(struct WinContext *wc) {
    PageDialog d;
    // The zeroes matter: ready is false, and errObject and group are null, when the first hook
    // runs.
    std::memset(&d, 0, sizeof d);
    d.ad = com_DocData(wc);
    if (!d.ad) return -1;
    const struct PgePrefs &pg = d.ad->ad_Prefs.dp_PgePrefs;
    d.orientation = pg.pg_Orientation ? 1 : 0;
    // An unknown printer kind must be replaced, since this number indexes the margin table.
    d.printer = pg.pg_PrinterKind < kPrinterKinds ? pg.pg_PrinterKind : PRTKIND_OTHER;
    d.customWidth = pg.pg_Width;
    d.customHeight = pg.pg_Height;
    std::memcpy(d.margins, pg.pg_Presets, sizeof d.margins);
    struct RequesterDesc desc;
    InitRequesterDesc(&desc, RDK_MODAL);
    desc.rd_StringTable = PageSetupStrings;
    desc.rd_Section = reinterpret_cast<CONST_STRPTR>("T");
    desc.rd_TitleIndex = T_TITLE;
    desc.rd_EventEntry = eventHook;
    desc.rd_InitHook = reinterpret_cast<APTR>(initHook);
    // The requester's data block holds one pointer, which initHook sets to d.
    desc.rd_DataSize = sizeof(PageDialog *);
    desc.rd_UserData = &d;
    return com_DoModal(wc, &desc) == REQ_CANCEL ? -1 : 0;
}
