// The fifteen object kinds: their elements, sizes, drawing, input, script steps, dump lines and attributes.
#include "toolkit/internal.h"
#include "plat/keymap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace qvs::gui {

namespace {

// ---- shared helpers -------------------------------------------------------------------------------------

std::string str(CONST_STRPTR s) { return s ? reinterpret_cast<const char *>(s) : ""; }

std::string stringOf(const Obj &o, LONG index) {
    return str(TableString(*o.req, o.entry.te_StringTable, o.entry.te_Section, index));
}

// The next unused string after the title (automatic labels).
std::string autoLabel(Obj &o) { return str(TableString(*o.req, o.entry.te_StringTable, o.entry.te_Section, o.req->nextLabel++)); }

// The object's own label from W3.
void ownLabel(Obj &o) {
    // Other negative values leave the label empty. An automatic label advances the requester's
    // shared nextLabel, so the order in which objects and their elements are created decides who
    // gets which string; a skipped or extra call shifts all later ones.
    if (o.entry.te_W3 >= 0) o.label = stringOf(o, o.entry.te_W3);
    else if (o.entry.te_W3 == TEL_AUTO) o.label = autoLabel(o);
}

// n element texts: from the LayoutSpec (ls_B the first string; 0 only with LSF_TEXTS), else automatic.
std::vector<std::string> elementTexts(Obj &o, LONG n) {
    std::vector<std::string> out;
    // a spec per element (rows, several specs) names each element's string; one spec names the first
    const bool perElement = o.entry.te_Kind == OBJK_ROW || o.specs.size() > 1;
    // One spec with ls_B 5 gives three elements the strings 5, 6 and 7. Two specs with ls_B 5 and
    // 9 give 5 and 9, and a third element falls back to the first spec's run, 5 + 2 = 7.
    const bool fromSpec = !o.specs.empty() && (o.specs[0].ls_B > 0 || (o.specs[0].ls_Flags & LSF_TEXTS));
    for (LONG i = 0; i < n; i++) {
        // Here an ls_B of 0 is a valid string even without LSF_TEXTS, and a negative one sends
        // this element on to the next two rules.
        if (perElement && LONG(o.specs.size()) > i && o.specs[size_t(i)].ls_B >= 0)
            out.push_back(stringOf(o, o.specs[size_t(i)].ls_B));
        else if (fromSpec)
            out.push_back(stringOf(o, o.specs[0].ls_B + i));
        else
            out.push_back(autoLabel(o));
    }
    return out;
}

// Copies the names, so later changes to the list do not show until it is set again. The loop tests
// ln_Succ because the list's end marker is itself a node without a successor; a null list gives no
// texts.
std::vector<std::string> listTexts(const struct List *l) {
    std::vector<std::string> out;
    if (!l) return out;
    for (struct Node *n = l->lh_Head; n && n->ln_Succ; n = n->ln_Succ) out.push_back(str(n->ln_Name));
    return out;
}

LONG fh(const Obj &o) { return o.req->fontHeight; }
LONG cw(const Obj &o) { return o.req->charWidth; }
LONG tw(const Obj &o, const std::string &s) { return TextWidth(*o.req, s); }

void addElem(Obj &o, const std::string &label) {
    Element e;
    e.label = label;
    o.elems.push_back(e);
}

std::string q(const std::string &s) { return "\"" + s + "\""; }

// ---- drawing ---------------------------------------------------------------------------------------------

void bevel(const Obj &o, struct RastPort *rp, LONG l, LONG t, LONG w, LONG h, bool raised) {
    // Below two pixels the light and dark edges would fall on each other. Draw goes on from the
    // last position, so the calls must keep this order: up the left side and along the top in the
    // first pen, down the right side and back along the bottom in the second.
    if (w < 2 || h < 2) return;
    SetAPen(rp, Pen(*o.req, raised ? STDPEN_SHINE : STDPEN_SHADOW));
    Move(rp, l, t + h - 1);
    Draw(rp, l, t);
    Draw(rp, l + w - 1, t);
    SetAPen(rp, Pen(*o.req, raised ? STDPEN_SHADOW : STDPEN_SHINE));
    Draw(rp, l + w - 1, t + h - 1);
    Draw(rp, l, t + h - 1);
}

// y is the top of the line, while Text draws from the baseline, so the baseline is added; 6 stands
// in when the requester has no font.
void text(const Obj &o, struct RastPort *rp, LONG x, LONG y, const std::string &s, int pen = STDPEN_TEXT) {
    if (s.empty()) return;
    SetAPen(rp, Pen(*o.req, pen));
    SetDrMd(rp, JAM1);
    Move(rp, x, y + (o.req->font ? o.req->font->tf_Baseline : 6));
    Text(rp, reinterpret_cast<CONST_STRPTR>(s.c_str()), ULONG(s.size()));
}

// RectFill takes inclusive corners, so an empty box would hand it corners in reverse order.
// Callers rely on this check: they subtract borders from sizes without testing the result.
void fill(const Obj &o, struct RastPort *rp, LONG l, LONG t, LONG w, LONG h, int pen) {
    if (w <= 0 || h <= 0) return;
    SetAPen(rp, Pen(*o.req, pen));
    RectFill(rp, l, t, l + w - 1, t + h - 1);
}

// Ghosting: a 50 % dither in the shadow pen over the box.
void ghost(const Obj &o, struct RastPort *rp, LONG l, LONG t, LONG w, LONG h) {
    // Two lines with opposite bits, so every second pixel stays visible. SetAfPt takes the height
    // as a power of two, 1 for two lines. The pattern must be taken off again, or each later fill
    // in this RastPort would be dithered.
    static const UWORD pattern[2] = {0x5555, 0xAAAA};
    SetAfPt(rp, pattern, 1);
    fill(o, rp, l, t, w, h, STDPEN_SHADOW);
    SetAfPt(rp, nullptr, 0);
}

// The 8 is the space between label and element. Measuring, placing and drawing all use this
// function, so they agree on where the element starts; without a label it starts at the object's
// left edge.
LONG labelWidth(const Obj &o) { return o.label.empty() ? 0 : tw(o, o.label) + 8; }

// ---- 1 button row ----------------------------------------------------------------------------------------

bool rowCreate(Obj &o) {
    // The larger count wins, so no spec is left without a button when te_W2 is smaller; buttons
    // beyond the specs get their texts by the rules of elementTexts.
    const LONG n = std::max<LONG>(o.entry.te_W2, LONG(o.specs.size()));
    for (const std::string &s : elementTexts(o, n)) addElem(o, s);
    return true;
}

LONG buttonWidth(const Obj &o, const Element &e) { return tw(o, e.label) + 16; }

// te_W1 1 stacks the buttons, any other value sets them side by side. Two buttons of 40 and 60
// pixels need 60 across when stacked and 40 + 60 + 8 = 108 in a row. The 8 is also the smallest
// gap rowPlace allows.
void rowMeasure(Obj &o, LONG &w, LONG &h) {
    const LONG bh = fh(o) + 6;
    LONG sum = 0, widest = 0;
    for (const Element &e : o.elems) {
        sum += buttonWidth(o, e);
        widest = std::max(widest, buttonWidth(o, e));
    }
    if (o.entry.te_W1 == 1) {
        w = widest;
        h = LONG(o.elems.size()) * (bh + 2);
    } else {
        w = sum + LONG(o.elems.size() > 1 ? (o.elems.size() - 1) * 8 : 0);
        h = o.elems.empty() ? 0 : bh;
    }
}

void rowPlace(Obj &o) {
    struct RequesterObject *p = o.pub;
    const LONG n = LONG(o.elems.size());
    if (!n) return;
    const LONG bh = fh(o) + 6;
    if (o.entry.te_W1 == 1) {
        for (LONG i = 0; i < n; i++) {
            Element &e = o.elems[size_t(i)];
            e.left = p->ro_Left, e.top = p->ro_Top + i * (bh + 2), e.width = p->ro_Width, e.height = bh;
        }
        return;
    }
    LONG sum = 0;
    for (const Element &e : o.elems) sum += buttonWidth(o, e);
    // Spare width is spread between the buttons. For widths 40, 60 and 50 in a row of 203 the gap
    // is 53 / 2 = 26, which puts the first two at 0 and 66. The last is set against the right edge
    // at 153, so the remainder of the division does not leave the row ragged.
    const LONG gap = n > 1 ? std::max<LONG>(8, (p->ro_Width - sum) / (n - 1)) : 0;
    LONG x = n == 1 ? p->ro_Left + (p->ro_Width - sum) / 2 : p->ro_Left;
    for (LONG i = 0; i < n; i++) {
        Element &e = o.elems[size_t(i)];
        e.width = buttonWidth(o, e);
        e.height = bh;
        e.left = (i == n - 1 && n > 1) ? p->ro_Left + p->ro_Width - e.width : x;
        e.top = p->ro_Top;
        x += e.width + gap;
    }
}

void rowDraw(Obj &o, struct RastPort *rp) {
    for (size_t i = 0; i < o.elems.size(); i++) {
        const Element &e = o.elems[i];
        bevel(o, rp, e.left, e.top, e.width, e.height, true);
        text(o, rp, e.left + (e.width - tw(o, e.label)) / 2, e.top + 3, e.label);
        if (o.disabled || (o.pub->ro_Gadgets[i].gs_Flags & GSF_DISABLED)) ghost(o, rp, e.left, e.top, e.width, e.height);
    }
}

// A press is only claimed; the button acts on the release, if the pointer is over one then. The
// result of PressButton does not matter here: the click counts as used. A release between or
// beside the buttons returns false.
bool rowClick(Obj &o, LONG x, LONG y, bool down, bool) {
    if (down) return true;
    for (size_t i = 0; i < o.elems.size(); i++) {
        const Element &e = o.elems[i];
        if (x >= e.left && x < e.left + e.width && y >= e.top && y < e.top + e.height)
            return PressButton(o, LONG(i)), true;
    }
    return false;
}

// A minus marks a disabled button: an enabled OK and a disabled Cancel read buttons "OK"
// -"Cancel".
void rowDump(const Obj &o, std::string &out) {
    out += " buttons";
    for (size_t i = 0; i < o.elems.size(); i++)
        out += std::string(" ") + ((o.pub->ro_Gadgets[i].gs_Flags & GSF_DISABLED) ? "-" : "") + q(o.elems[i].label);
}

// ---- 2 fields, 11 text box ---------------------------------------------------------------------------------

bool isChoice(const Obj &o) { return o.entry.te_Kind == OBJK_FIELDS && o.entry.te_W1 == FIELDF_CHOICE; }

// A field's own spec overrides the object's te_W6, and no limit or one beyond kMaxField becomes
// kMaxField. With te_W6 10 and an ls_MaxLen of 30 in the second spec, field 0 takes 10 characters
// and field 1 takes 30.
LONG maxLengthOf(const Obj &o, size_t i) {
    LONG m = o.entry.te_W6 > 0 ? o.entry.te_W6 : 0;
    if (o.specs.size() > i && o.specs[i].ls_MaxLen > 0) m = o.specs[i].ls_MaxLen;
    if (m <= 0 || m > kMaxField) m = kMaxField;
    return m;
}

bool fieldsCreate(Obj &o) {
    ownLabel(o);
    if (isChoice(o)) {
        // At least one choice is made, even if nothing names a count. fieldsDraw depends on that
        // when it clamps the value to the last index.
        const LONG n = !o.specs.empty() && o.specs[0].ls_A > 0 ? o.specs[0].ls_A : std::max<LONG>(1, o.entry.te_W2);
        addElem(o, "");
        // Owned by the object through kindData and freed in fieldsDispose. Only the choice form
        // has it; the other forms must not read kindData.
        auto *choices = new std::vector<std::string>(elementTexts(o, n));
        o.kindData = choices;
        if (o.pub->ro_Value < 0 || o.pub->ro_Value >= n) o.pub->ro_Value = 0;
        return true;
    }
    const LONG n = o.entry.te_Kind == OBJK_TEXTBOX ? 1 : std::max<LONG>(1, o.entry.te_W2);
    for (LONG i = 0; i < n; i++) {
        std::string l;
        // A field without a string of its own stays unlabelled, except the first, which takes the
        // object's label.
        if (size_t(i) < o.specs.size() && o.specs[size_t(i)].ls_B > 0) l = stringOf(o, o.specs[size_t(i)].ls_B);
        else if (i == 0) l = o.label;
        addElem(o, l);
        o.elems.back().maxLength = maxLengthOf(o, size_t(i));
    }
    if (o.entry.te_Kind == OBJK_TEXTBOX) o.elems[0].label = o.label;
    return true;
}

// The width shown, not the limit: te_W4, then the field's own ls_Width over it. With neither it
// follows the length limit, held between 6 and 20: a limit of 3 shows 6 characters, 12 shows 12,
// and no limit shows 20.
LONG fieldChars(const Obj &o, size_t i) {
    LONG c = o.entry.te_W4 > 0 ? o.entry.te_W4 : 0;
    if (o.specs.size() > i && o.specs[i].ls_Width > 0) c = o.specs[i].ls_Width;
    if (c <= 0) c = std::min<LONG>(20, std::max<LONG>(6, maxLengthOf(o, i) < kMaxField ? maxLengthOf(o, i) : 20));
    return c;
}

// The widest label counts for all fields of the object, so their boxes line up in one column.
LONG fieldLabelWidth(const Obj &o) {
    LONG w = 0;
    for (const Element &e : o.elems) w = std::max(w, e.label.empty() ? 0 : tw(o, e.label) + 8);
    return w;
}

void fieldsMeasure(Obj &o, LONG &w, LONG &h) {
    const LONG rowH = fh(o) + 6;
    if (isChoice(o)) {
        LONG widest = 0;
        for (const std::string &c : *static_cast<std::vector<std::string> *>(o.kindData)) widest = std::max(widest, tw(o, c));
        w = labelWidth(o) + widest + 28;
        h = rowH;
        return;
    }
    if (o.entry.te_Kind == OBJK_TEXTBOX) {
        const LONG cols = o.entry.te_W4 > 0 ? o.entry.te_W4 : 32, rows = o.entry.te_W2 > 0 ? o.entry.te_W2 : 6;
        w = labelWidth(o) + cols * cw(o) + 12;
        h = rows * (fh(o) + 1) + 6;
        return;
    }
    LONG widest = 0;
    for (size_t i = 0; i < o.elems.size(); i++) widest = std::max(widest, fieldChars(o, i) * cw(o) + 12);
    w = fieldLabelWidth(o) + widest;
    // Must match the step in fieldsPlace. With a font 8 high a row is 14, so three fields need 3 *
    // 14 + 2 * 2 = 46, and they are placed at 0, 16 and 32.
    h = LONG(o.elems.size()) * rowH + LONG(o.elems.size() - 1) * 2;
}

void fieldsPlace(Obj &o) {
    struct RequesterObject *p = o.pub;
    const LONG rowH = fh(o) + 6;
    // The same choice of label width as in fieldsMeasure: a choice and a text box have the one
    // object label, plain fields a column of their own labels.
    const LONG lw = isChoice(o) || o.entry.te_Kind == OBJK_TEXTBOX ? labelWidth(o) : fieldLabelWidth(o);
    for (size_t i = 0; i < o.elems.size(); i++) {
        Element &e = o.elems[i];
        e.left = p->ro_Left + lw;
        e.top = p->ro_Top + LONG(i) * (rowH + 2);
        e.width = std::max<LONG>(8, p->ro_Width - lw);
        e.height = o.entry.te_Kind == OBJK_TEXTBOX ? p->ro_Height : rowH;
    }
}

void fieldsDraw(Obj &o, struct RastPort *rp) {
    for (size_t i = 0; i < o.elems.size(); i++) {
        const Element &e = o.elems[i];
        const std::string &lab = (isChoice(o) || o.entry.te_Kind == OBJK_TEXTBOX) ? o.label : e.label;
        if (!lab.empty()) text(o, rp, o.pub->ro_Left, e.top + 3, lab);
        fill(o, rp, e.left + 1, e.top + 1, e.width - 2, e.height - 2, STDPEN_BACKGROUND);
        bevel(o, rp, e.left, e.top, e.width, e.height, isChoice(o));
        std::string shown = isChoice(o) ? (*static_cast<std::vector<std::string> *>(o.kindData))[size_t(
                                               std::clamp<LONG>(o.pub->ro_Value, 0,
                                                                LONG(static_cast<std::vector<std::string> *>(o.kindData)->size()) - 1))]
                                        : e.text;
        // Text is added at the end, so the end is what stays in view. A box 88 wide with
        // characters of 8 has room for (88 - 8) / 8 = 10; of 15 characters the last 10 are drawn,
        // and the caret stands behind them.
        const LONG room = std::max<LONG>(0, (e.width - 8) / std::max<LONG>(1, cw(o)));
        if (LONG(shown.size()) > room) shown = shown.substr(shown.size() - size_t(room));
        text(o, rp, e.left + 4, e.top + 3, shown);
        if (o.req->focus == &o && o.req->focusField == int(i)) {
            const LONG cx = e.left + 4 + tw(o, shown);
            fill(o, rp, cx, e.top + 2, 2, e.height - 4, STDPEN_FILL);
        }
    }
    if (o.disabled) ghost(o, rp, o.pub->ro_Left, o.pub->ro_Top, o.pub->ro_Width, o.pub->ro_Height);
}

// One typed character into field i: the length limit, digits only in a digit field.
bool typeChar(Obj &o, size_t i, char c) {
    // Returns false for a character it refuses and leaves the text as it was. A digit field takes
    // a minus sign at any position. The UBYTE cast keeps characters from 0x80 up from comparing as
    // negative and being taken for control codes.
    Element &e = o.elems[i];
    if (LONG(e.text.size()) >= e.maxLength) return false;
    if (o.entry.te_Kind == OBJK_FIELDS && o.entry.te_W1 == FIELDF_DIGITS && !(c >= '0' && c <= '9') && c != '-') return false;
    if (UBYTE(c) < 0x20 && c != '\n') return false;
    e.text.push_back(c);
    return true;
}

// There is no cursor position: typing and Backspace work at the end of the text. A focusField
// below 0 counts as field 0. True is returned even when typeChar refused every character, so the
// key goes no further; a choice returns false and leaves keys to others.
bool fieldsKey(Obj &o, UWORD code, UWORD, const char *chars, LONG n) {
    if (isChoice(o)) return false;
    size_t i = size_t(std::max(0, o.req->focusField));
    if (i >= o.elems.size()) return false;
    if (code == 0x41) {   // Backspace
        if (!o.elems[i].text.empty()) o.elems[i].text.pop_back();
    } else if (code == 0x46) {   // Del: the contents go
        o.elems[i].text.clear();
    } else {
        for (LONG k = 0; k < n; k++) typeChar(o, i, chars[k]);
    }
    DrawObject(o);
    return true;
}

bool fieldsClick(Obj &o, LONG x, LONG y, bool down, bool) {
    if (!down) return true;
    if (isChoice(o)) {
        auto &c = *static_cast<std::vector<std::string> *>(o.kindData);
        // Each press moves to the next choice and wraps: with three choices, 2 + 1 gives 0. The
        // new value goes through UserChange instead of being written here.
        if (!c.empty()) UserChange(o, (o.pub->ro_Value + 1) % LONG(c.size()), 0);
        return true;
    }
    for (size_t i = 0; i < o.elems.size(); i++) {
        const Element &e = o.elems[i];
        // Only points from the box's left edge on count, so a press on a field's label claims the
        // click without moving the focus.
        if (y >= e.top && y < e.top + e.height && x >= e.left) {
            FocusField(*o.req, &o, int(i));
            return true;
        }
    }
    return true;
}

// A field with a limit of 10 reads field 0 "abc" max 10; the limit is left out when it is
// kMaxField.
void fieldsDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
    if (isChoice(o)) {
        out += " labels";
        for (const std::string &c : *static_cast<std::vector<std::string> *>(o.kindData)) out += " " + q(c);
        out += " sel " + std::to_string(o.pub->ro_Value);
        return;
    }
    for (size_t i = 0; i < o.elems.size(); i++) {
        out += " field " + std::to_string(i) + " " + q(o.elems[i].text);
        if (o.elems[i].maxLength < kMaxField) out += " max " + std::to_string(o.elems[i].maxLength);
    }
}

// The text goes to the first field only and is cut to its limit, but not checked for digits as
// typed characters are. A null text empties the field. Nothing is redrawn here.
bool fieldsSet(Obj &o, ULONG id, IPTR v) {
    switch (id) {
    case GUIA_FieldText:
        if (!o.elems.empty()) {
            std::string t = str(reinterpret_cast<CONST_STRPTR>(v));
            if (LONG(t.size()) > o.elems[0].maxLength) t.resize(size_t(o.elems[0].maxLength));
            o.elems[0].text = t;
        }
        return true;
    case GUIA_FieldLabel: o.label = str(reinterpret_cast<CONST_STRPTR>(v)); return true;
    default: return false;
    }
}

// The pointer returned for GUIA_FieldText leads into the element's own string, so it holds only
// until that text changes or the object goes. The defaults 32 and 6 are those fieldsMeasure uses.
bool fieldsGet(const Obj &o, ULONG id, IPTR *store) {
    switch (id) {
    case GUIA_FieldText:
        if (o.elems.empty()) return false;
        *store = IPTR(o.elems[0].text.c_str());
        return true;
    case GUIA_TextColumns: *store = IPTR(o.entry.te_W4 > 0 ? o.entry.te_W4 : 32); return true;
    case GUIA_TextRows: *store = IPTR(o.entry.te_W2 > 0 ? o.entry.te_W2 : 6); return true;
    default: return false;
    }
}

void fieldsDispose(Obj &o) {
    if (isChoice(o)) delete static_cast<std::vector<std::string> *>(o.kindData);
    o.kindData = nullptr;
}

// ---- 3 check boxes, 9 radio, 4 cycle, 5 pop-up, 12 tabs ------------------------------------------------------

// Labels of a choice-like object: its List when attached, else the element texts.
std::vector<std::string> &choicesOf(Obj &o) { return *static_cast<std::vector<std::string> *>(o.kindData); }
// The vector is made in choiceCreate, or in fieldsCreate for a choice field, and must exist before
// this is called: kindData is not tested.
const std::vector<std::string> &choicesOf(const Obj &o) { return *static_cast<const std::vector<std::string> *>(o.kindData); }

bool choiceCreate(Obj &o) {
    if (o.entry.te_Kind != OBJK_TABS) ownLabel(o);
    if (o.entry.te_Kind == OBJK_TABS && !o.specs.empty() && o.specs[0].ls_Members) {
        const struct LayoutSpec &s = o.specs[0];
        // Without a count the list has to end with LS_END; 128 bounds the walk in that case. A
        // count does not switch LS_END off: the earlier of the two ends the list.
        const LONG n = s.ls_MemberCount ? s.ls_MemberCount : 128;
        for (LONG i = 0; i < n && s.ls_Members[i] != LS_END; i++) o.members.push_back(s.ls_Members[i]);
    }
    LONG n = o.entry.te_W2;
    if (!o.specs.empty() && o.specs[0].ls_A > 0) n = o.specs[0].ls_A;
    auto *c = new std::vector<std::string>();
    o.kindData = c;
    // The first source present wins: an attached list, then the spec's null-terminated array, then
    // the string table. In the first two cases no automatic strings are used up, so later objects
    // keep theirs.
    if (o.items) *c = listTexts(o.items);
    else if (!o.specs.empty() && o.specs[0].ls_Items)
        for (auto **t = static_cast<CONST_STRPTR *>(o.specs[0].ls_Items); *t; t++) c->push_back(str(*t));
    else if (n > 0) *c = elementTexts(o, n);
    // Check boxes and radio buttons have an element per label, at least one even without labels.
    // The other kinds have a single element for the whole control, and drawing and clicks work
    // from the label vector instead.
    const LONG count = o.entry.te_Kind == OBJK_CHECK || o.entry.te_Kind == OBJK_RADIO ? std::max<LONG>(1, LONG(c->size())) : 1;
    for (LONG i = 0; i < count; i++) addElem(o, size_t(i) < c->size() ? (*c)[size_t(i)] : "");
    // For check boxes the value is a bit mask, for the others an index. So an index is held to the
    // number of labels, while a mask is only kept from being negative.
    if (o.entry.te_Kind == OBJK_CHECK) {
        if (o.pub->ro_Value < 0) o.pub->ro_Value = 0;
    } else if (o.pub->ro_Value < 0 || o.pub->ro_Value >= LONG(std::max<size_t>(1, c->size()))) {
        o.pub->ro_Value = 0;
    }
    return true;
}

// Any value but 2 stacks the elements, so an unset te_W1 means a column.
bool vertical(const Obj &o) { return o.entry.te_W1 != 2; }

// The 28 beside each label must stay the same in choicePlace, choiceDraw and choiceClick, or the
// pointer would hit a neighbour. A labelled column of three in a font 8 high needs four lines of
// 12, which is 48.
void choiceMeasure(Obj &o, LONG &w, LONG &h) {
    const auto &c = choicesOf(o);
    LONG widest = 0, sum = 0;
    for (const std::string &s : c) {
        widest = std::max(widest, tw(o, s));
        sum += tw(o, s) + 28;
    }
    const LONG lh = fh(o) + 4;
    switch (o.entry.te_Kind) {
    case OBJK_CHECK: case OBJK_RADIO:
        if (vertical(o)) {
            w = std::max(labelWidth(o), widest + 24);
            h = LONG(c.size()) * lh + (o.label.empty() ? 0 : lh);
        } else {
            w = std::max(labelWidth(o), sum);
            h = lh + (o.label.empty() ? 0 : lh);
        }
        break;
    case OBJK_TABS:
        w = sum + 8;
        h = o.req->wc->wc_GUI.gui_TabRowHeight;
        break;
    default:
        w = labelWidth(o) + widest + 28;
        h = fh(o) + 6;
        break;
    }
}

void choicePlace(Obj &o) {
    struct RequesterObject *p = o.pub;
    const LONG lh = fh(o) + 4;
    // The object's label takes a line of its own above check boxes and radio buttons; for the
    // other kinds it stands to the left and shortens the element instead.
    LONG y = p->ro_Top + ((o.entry.te_Kind == OBJK_CHECK || o.entry.te_Kind == OBJK_RADIO) && !o.label.empty() ? lh : 0);
    LONG x = p->ro_Left;
    for (Element &e : o.elems) {
        if (o.entry.te_Kind == OBJK_CHECK || o.entry.te_Kind == OBJK_RADIO) {
            e.left = x, e.top = y, e.height = lh;
            e.width = vertical(o) ? p->ro_Width : tw(o, e.label) + 28;
            if (vertical(o)) y += lh;
            else x += e.width;
        } else {
            e.left = p->ro_Left + labelWidth(o), e.top = p->ro_Top, e.width = p->ro_Width - labelWidth(o), e.height = p->ro_Height;
        }
    }
}

void choiceDraw(Obj &o, struct RastPort *rp) {
    const auto &c = choicesOf(o);
    struct RequesterObject *p = o.pub;
    switch (o.entry.te_Kind) {
    case OBJK_CHECK: case OBJK_RADIO:
        if (!o.label.empty()) text(o, rp, p->ro_Left, p->ro_Top + 2, o.label);
        for (size_t i = 0; i < o.elems.size(); i++) {
            const Element &e = o.elems[i];
            // Value 5 has bits 0 and 2 set, so the first and third check boxes are on; a radio
            // group with value 2 has only its third button on.
            const bool on = o.entry.te_Kind == OBJK_CHECK ? ((p->ro_Value >> i) & 1) != 0 : p->ro_Value == LONG(i);
            bevel(o, rp, e.left, e.top + 1, 18, e.height - 2, !on);
            if (on) fill(o, rp, e.left + 4, e.top + 4, 10, e.height - 8, STDPEN_TEXT);
            text(o, rp, e.left + 24, e.top + 2, e.label);
            // a box or choice of its own disabled looks it, as a button of a row does
            if (p->ro_Gadgets[i].gs_Flags & GSF_DISABLED) ghost(o, rp, e.left, e.top, e.width, e.height);
        }
        break;
    case OBJK_TABS: {
        if (HoldsPages(o)) break;   // its pages draw themselves, the program its tabs
        LONG x = p->ro_Left;
        for (size_t i = 0; i < c.size(); i++) {
            // Tabs have no elements of their own to hit, so this width is worked out again in
            // choiceClick; both loops must step alike.
            const LONG w = tw(o, c[i]) + 28;
            bevel(o, rp, x, p->ro_Top, w, p->ro_Height, LONG(i) != p->ro_Value);
            text(o, rp, x + 14, p->ro_Top + 3, c[i]);
            x += w;
        }
        break;
    }
    default: {
        if (!o.label.empty()) text(o, rp, p->ro_Left, p->ro_Top + 3, o.label);
        const Element &e = o.elems[0];
        fill(o, rp, e.left + 1, e.top + 1, e.width - 2, e.height - 2, STDPEN_BACKGROUND);
        bevel(o, rp, e.left, e.top, e.width, e.height, true);
        // Without labels the upper bound of the clamp would be -1, below the lower one, so the
        // empty case has to be left out first. The clamp itself covers a value set through
        // GUIA_PopupSelected, which is stored unchecked.
        if (!c.empty()) text(o, rp, e.left + 20, e.top + 3, c[size_t(std::clamp<LONG>(p->ro_Value, 0, LONG(c.size()) - 1))]);
        break;
    }
    }
    if (o.disabled) ghost(o, rp, p->ro_Left, p->ro_Top, p->ro_Width, p->ro_Height);
}

// A person's choice: the pre-change check (cycles), then the value and the hook.
bool choose(Obj &o, LONG index) {
    const auto &c = choicesOf(o);
    // A check box value is a mask, so a single index cannot replace it; clicks and the toggle step
    // change bits instead.
    if (o.entry.te_Kind == OBJK_CHECK) return false;
    if (HoldsPages(o)) {
        // An empty slot counts as no such choice. The page is turned only when UserChange accepts
        // the value; a refusal still returns true, since the index was valid.
        if (index < 0 || index >= LONG(o.members.size()) || !PageOf(o, index)) return false;
        if (UserChange(o, index, index)) ShowPage(o);
        return true;
    }
    // With labels the index must name one of them; with none there is nothing to hold it to, and
    // any index from 0 up goes through.
    if (index < 0 || (index >= LONG(c.size()) && !c.empty())) return false;
    if (o.changeHook && (o.entry.te_Kind == OBJK_CYCLE || o.entry.te_Kind == OBJK_POPUP)) {
        // The hook reads two LONGs in this order, the wanted index and the present one, and
        // returns 0 to refuse. It runs before UserChange, so on a refusal neither the value nor
        // the object's hook is touched.
        struct { LONG now, before; } m = {index, o.pub->ro_Value};
        if (!CallHookPkt(o.changeHook, o.pub, &m)) return true;   // refused: the value stays
    }
    UserChange(o, index, index);
    return true;
}

bool choiceClick(Obj &o, LONG x, LONG y, bool down, bool) {
    if (!down) return true;
    const LONG n = LONG(choicesOf(o).size());
    switch (o.entry.te_Kind) {
    case OBJK_CHECK: case OBJK_RADIO:
        for (size_t i = 0; i < o.elems.size(); i++) {
            const Element &e = o.elems[i];
            if (x >= e.left && x < e.left + e.width && y >= e.top && y < e.top + e.height) {
                if (o.pub->ro_Gadgets[i].gs_Flags & GSF_DISABLED) return true;
                // Flips one bit and leaves the others: value 5 with a press on box 0 gives 4. The
                // whole new mask goes to UserChange, with the box as the second number.
                if (o.entry.te_Kind == OBJK_CHECK) UserChange(o, o.pub->ro_Value ^ (1L << i), LONG(i));
                else choose(o, LONG(i));
            }
        }
        return true;
    case OBJK_TABS: {
        LONG left = o.pub->ro_Left;
        const auto &c = choicesOf(o);
        for (size_t i = 0; i < c.size(); i++) {
            const LONG w = tw(o, c[i]) + 28;
            if (x >= left && x < left + w) return choose(o, LONG(i)), true;
            left += w;
        }
        return true;
    }
    default:
        // Cycles and pop-ups step to the next label and wrap at the end. The test for labels also
        // keeps the remainder from dividing by zero.
        if (n > 0) choose(o, (o.pub->ro_Value + 1) % n);
        return true;
    }
}

// Steps take the same path as clicks, so hooks see no difference. A choice refused by the changing
// hook still counts as done, since choose returns true for it; only an index it cannot use fails
// the step.
StepResult choiceStep(Obj &o, const Step &s, std::string &why) {
    if (s.verb == "choose" && s.args.size() >= 2) {
        if (!choose(o, std::atol(s.args[1].c_str()))) return why = "no such choice", STEP_FAILED;
        return STEP_DONE;
    }
    if (s.verb == "toggle" && o.entry.te_Kind == OBJK_CHECK && s.args.size() >= 3) {
        const LONG box = std::atol(s.args[1].c_str());
        if (box < 0 || box >= LONG(o.elems.size())) return why = "no such box", STEP_FAILED;
        if (o.pub->ro_Gadgets[box].gs_Flags & GSF_DISABLED) return why = "the box is disabled", STEP_FAILED;
        const bool on = s.args[2] == "on";
        // Unlike a click, the step names the state wanted: with value 5, box 1 on gives 7, and box
        // 0 on changes nothing, so no hook is called. Any word but "on" means off.
        const LONG v = on ? (o.pub->ro_Value | (1L << box)) : (o.pub->ro_Value & ~(1L << box));
        if (v != o.pub->ro_Value) UserChange(o, v, box);
        return STEP_DONE;
    }
    return STEP_UNKNOWN;
}

void choiceDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
    const auto &c = choicesOf(o);
    if (o.entry.te_Kind == OBJK_CHECK) {
        out += " boxes";
        // Each box shows its state before its label: value 1 with labels A and B reads boxes +"A"
        // -"B".
        for (size_t i = 0; i < c.size(); i++) out += std::string(" ") + (((o.pub->ro_Value >> i) & 1) ? "+" : "-") + q(c[i]);
        return;
    }
    if (o.entry.te_Kind == OBJK_TABS) {
        out += " pages " + std::to_string(HoldsPages(o) ? o.members.size() : c.size()) + " current " +
               std::to_string(o.pub->ro_Value);
        return;
    }
    out += " labels";
    for (const std::string &s : c) out += " " + q(s);
    out += " sel " + std::to_string(o.pub->ro_Value);
}

// Stores without checking and without drawing. New labels replace the whole vector, but the number
// of elements stays as choiceCreate made it. The program's list is kept by pointer as well, since
// GUIA_PopupLabels hands it back.
bool choiceSet(Obj &o, ULONG id, IPTR v) {
    switch (id) {
    case GUIA_PopupLabels:
        o.items = reinterpret_cast<struct List *>(v);
        choicesOf(o) = listTexts(o.items);
        if (o.entry.te_Kind == OBJK_RADIO || o.entry.te_Kind == OBJK_CHECK) {
            // the elements follow the labels only while they fit the slots made
            for (size_t i = 0; i < o.elems.size() && i < choicesOf(o).size(); i++) o.elems[i].label = choicesOf(o)[i];
        }
        return true;
    case GUIA_PopupSelected: o.pub->ro_Value = LONG(v); return true;
    case GUIA_CycleChanging: o.changeHook = reinterpret_cast<struct Hook *>(v); return true;
    default: return false;
    }
}

// For labels that came from the spec or the string table there is no list, and GUIA_PopupLabels
// gives null.
bool choiceGet(const Obj &o, ULONG id, IPTR *store) {
    if (id == GUIA_PopupSelected) return *store = IPTR(o.pub->ro_Value), true;
    if (id == GUIA_PopupLabels) return *store = IPTR(o.items), true;
    return false;
}

void choiceDispose(Obj &o) {
    delete static_cast<std::vector<std::string> *>(o.kindData);
    o.kindData = nullptr;
}

// ---- 6 slider, 10 gauge --------------------------------------------------------------------------------------

bool sliderCreate(Obj &o) {
    ownLabel(o);
    addElem(o, "");
    // A negative te_Aux1 means no minimum given, a te_Aux2 of 0 or less no maximum; then a slider
    // runs from 0 to 10 and a gauge to 100. A gauge starts at 0 whatever te_Aux1 says.
    o.minimum = o.entry.te_Aux1 >= 0 ? o.entry.te_Aux1 : 0;
    o.maximum = o.entry.te_Aux2 > 0 ? o.entry.te_Aux2 : (o.entry.te_Kind == OBJK_GAUGE ? 100 : 10);
    if (o.entry.te_Kind == OBJK_GAUGE) {
        o.minimum = 0;
        o.pub->ro_Value = std::clamp<LONG>(std::max<LONG>(0, o.pub->ro_Value), 0, std::max<LONG>(0, o.maximum));
    } else {
        // Taking the larger of the two limits as the upper one keeps std::clamp valid when the
        // maximum lies below the minimum; the value is then the minimum.
        o.pub->ro_Value = std::clamp<LONG>(o.pub->ro_Value, o.minimum, std::max(o.minimum, o.maximum));
    }
    return true;
}

void sliderMeasure(Obj &o, LONG &w, LONG &h) {
    const LONG units = o.entry.te_W4 > 0 ? o.entry.te_W4 : 20;
    // te_W6 reserves room at the right for the level as a number. With 20 units of 8 pixels and
    // te_W6 3 the width is 160 + 24 + 8 = 192, and sliderPlace takes the same 32 off again to get
    // the track.
    w = labelWidth(o) + units * cw(o) + (o.entry.te_W6 > 0 ? o.entry.te_W6 * cw(o) + 8 : 0);
    h = o.entry.te_Kind == OBJK_SLIDER && o.entry.te_W2 > 0 ? o.entry.te_W2 : fh(o) + (o.entry.te_Kind == OBJK_GAUGE ? 6 : 4);
}

void sliderPlace(Obj &o) {
    Element &e = o.elems[0];
    e.left = o.pub->ro_Left + labelWidth(o);
    e.top = o.pub->ro_Top;
    e.width = o.pub->ro_Width - labelWidth(o) - (o.entry.te_W6 > 0 ? o.entry.te_W6 * cw(o) + 8 : 0);
    e.height = o.pub->ro_Height;
}

void sliderDraw(Obj &o, struct RastPort *rp) {
    const Element &e = o.elems[0];
    if (!o.label.empty()) text(o, rp, o.pub->ro_Left, o.pub->ro_Top + 2, o.label);
    fill(o, rp, e.left + 1, e.top + 1, e.width - 2, e.height - 2, STDPEN_BACKGROUND);
    bevel(o, rp, e.left, e.top, e.width, e.height, false);
    const LONG span = o.maximum - o.minimum;
    if (o.entry.te_Kind == OBJK_GAUGE) {
        if (o.maximum > 0) {
            // The product is formed in 64 bits so a large value cannot overflow it. A gauge 104
            // wide at 30 of 100 fills 100 * 30 / 100 = 30 pixels.
            const LONG w = LONG((long long)(e.width - 4) * o.pub->ro_Value / o.maximum);
            fill(o, rp, e.left + 2, e.top + 2, w, e.height - 4, STDPEN_FILL);
        }
    } else {
        // The knob takes one level's share of the track, but at least 8 pixels and, above that, at
        // most half. For a track 114 wide and levels 0 to 10 it is 110 / 11 = 10, and level 5 puts
        // it at 100 * 5 / 10 = 50. A range of one level stays at 0 without dividing.
        const LONG knob = std::max<LONG>(8, (e.width - 4) / std::max<LONG>(2, span + 1));
        const LONG x = span > 0 ? LONG((long long)(e.width - 4 - knob) * (o.pub->ro_Value - o.minimum) / span) : 0;
        fill(o, rp, e.left + 2 + x, e.top + 2, knob, e.height - 4, STDPEN_FILL);
        if (o.entry.te_W6 > 0) text(o, rp, e.left + e.width + 8, e.top + 1, std::to_string(o.pub->ro_Value));
    }
    if (o.disabled) ghost(o, rp, o.pub->ro_Left, o.pub->ro_Top, o.pub->ro_Width, o.pub->ro_Height);
}

bool sliderClick(Obj &o, LONG x, LONG, bool down, bool) {
    if (!down || o.entry.te_Kind == OBJK_GAUGE) return true;
    const Element &e = o.elems[0];
    // The side of the track's middle decides the direction, not the side of the knob. At either
    // end the clamp gives the old value back and no change is reported.
    const LONG v = std::clamp<LONG>(o.pub->ro_Value + (x < e.left + e.width / 2 ? -1 : 1), o.minimum, o.maximum);
    if (v != o.pub->ro_Value) UserChange(o, v, 0);
    return true;
}

// 0x4E and 0x4F are the raw codes of cursor right and left. The key is used up even at the end of
// the range, where nothing changes.
bool sliderKey(Obj &o, UWORD code, UWORD, const char *, LONG) {
    if (code != 0x4E && code != 0x4F) return false;
    const LONG v = std::clamp<LONG>(o.pub->ro_Value + (code == 0x4E ? 1 : -1), o.minimum, o.maximum);
    if (v != o.pub->ro_Value) UserChange(o, v, 0);
    return true;
}

StepResult sliderStep(Obj &o, const Step &s, std::string &why) {
    // Gauges do not answer this step. A level outside the range fails it, where a click or a key
    // would stop at the end.
    if (s.verb != "slide" || s.args.size() < 2 || o.entry.te_Kind != OBJK_SLIDER) return STEP_UNKNOWN;
    const LONG want = std::atol(s.args[1].c_str());
    if (want < o.minimum || want > o.maximum) return why = "level out of range", STEP_FAILED;
    // one move per level, as a person's knob passes them
    while (o.pub->ro_Value != want) UserChange(o, o.pub->ro_Value + (want > o.pub->ro_Value ? 1 : -1), 0);
    return STEP_DONE;
}

void sliderDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
    if (o.entry.te_Kind == OBJK_GAUGE) out += " value " + std::to_string(o.pub->ro_Value) + " max " + std::to_string(o.maximum);
    else out += " level " + std::to_string(o.pub->ro_Value) + " range " + std::to_string(o.minimum) + ".." + std::to_string(o.maximum);
}

// Each change of a limit or the value clamps the value at once, so the order of attributes counts:
// on a slider up to 10, setting 50 and then the maximum 100 leaves 10, the other way round 50. The
// move function touches no number and returns before that.
bool sliderSet(Obj &o, ULONG id, IPTR v) {
    const LONG n = LONG(v);
    switch (id) {
    case GUIA_SliderMin: o.minimum = n; break;
    case GUIA_SliderMax: o.maximum = n; break;
    case GUIA_Top: o.pub->ro_Value = n; break;
    case GUIA_SliderMoveFunc: o.moveFunc = reinterpret_cast<APTR>(v); return true;
    case GUIA_GaugeMax: o.maximum = n; break;
    case GUIA_GaugeValue: o.pub->ro_Value = n; break;
    default: return false;
    }
    if (o.entry.te_Kind == OBJK_GAUGE) o.pub->ro_Value = o.maximum > 0 ? std::clamp<LONG>(o.pub->ro_Value, 0, o.maximum) : 0;
    else o.pub->ro_Value = std::clamp<LONG>(o.pub->ro_Value, o.minimum, std::max(o.minimum, o.maximum));
    return true;
}

bool sliderGet(const Obj &o, ULONG id, IPTR *store) {
    switch (id) {
    case GUIA_SliderMin: *store = IPTR(o.minimum); return true;
    case GUIA_SliderMax: case GUIA_GaugeMax: *store = IPTR(o.maximum); return true;
    case GUIA_Top: case GUIA_GaugeValue: *store = IPTR(o.pub->ro_Value); return true;
    default: return false;
    }
}

// ---- 7 display, 8 frame, 13 grid -----------------------------------------------------------------------------

bool displayCreate(Obj &o) {
    // Only an explicit string number is honoured: unlike ownLabel this takes no automatic string,
    // so a display does not move nextLabel on.
    if (o.entry.te_W3 >= 0) o.label = stringOf(o, o.entry.te_W3);
    addElem(o, "");
    return true;
}

void displayMeasure(Obj &o, LONG &w, LONG &h) {
    // The number of characters comes from te_W6, else te_W4, else 10. te_W1 2 makes a text page of
    // te_W2 lines; otherwise te_W2 has no effect on the height.
    const LONG chars = o.entry.te_W6 > 0 ? o.entry.te_W6 : (o.entry.te_W4 > 0 ? o.entry.te_W4 : 10);
    w = labelWidth(o) + chars * cw(o) + 8;
    const LONG lines = o.entry.te_W1 == 2 ? std::max<LONG>(1, o.entry.te_W2) : 1;
    h = lines * (fh(o) + 1) + 4;
}

void displayDraw(Obj &o, struct RastPort *rp) {
    struct RequesterObject *p = o.pub;
    if (!o.label.empty()) text(o, rp, p->ro_Left, p->ro_Top + 2, o.label);
    // Clears the old text first, since text draws only the letters' own pixels and a shorter new
    // one would leave the old end standing.
    fill(o, rp, p->ro_Left + labelWidth(o), p->ro_Top, p->ro_Width - labelWidth(o), p->ro_Height, STDPEN_BACKGROUND);
    if (o.entry.te_W1 != 2) return text(o, rp, p->ro_Left + labelWidth(o) + 2, p->ro_Top + 2, o.display);
    // a text page: one line per "\n"
    size_t from = 0;
    for (LONG y = p->ro_Top + 2; from <= o.display.size(); y += fh(o) + 1) {
        // Without a further break find gives npos and min turns it into the text's length, so from
        // ends one past it and the loop stops. "ab\ncd" yields "ab" with from 3, then "cd" with
        // from 6. The <= lets a break at the very end give a last, empty line.
        const size_t end = std::min(o.display.find('\n', from), o.display.size());
        text(o, rp, p->ro_Left + labelWidth(o) + 2, y, o.display.substr(from, end - from));
        from = end + 1;
    }
}

void displayDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
    std::string shown;   // a text page's line breaks as \n, so the dump stays one line per object
    for (char ch : o.display) shown += ch == '\n' ? std::string("\\n") : std::string(1, ch);
    out += " text " + q(shown);
}

bool groupCreate(Obj &o) {
    if (o.entry.te_Kind == OBJK_FRAME) ownLabel(o);
    // The members of all specs are joined into one list in spec order. As with tabs, LS_END or the
    // count ends each spec's part, and 128 bounds a part that gives no count.
    for (const struct LayoutSpec &s : o.specs) {
        if (!s.ls_Members) continue;
        const LONG n = s.ls_MemberCount ? s.ls_MemberCount : 128;
        for (LONG i = 0; i < n && s.ls_Members[i] != LS_END; i++) o.members.push_back(s.ls_Members[i]);
    }
    addElem(o, o.label);
    return true;
}

void groupDraw(Obj &o, struct RastPort *rp) {
    if (o.entry.te_Kind != OBJK_FRAME) return;
    struct RequesterObject *p = o.pub;
    const LONG half = fh(o) / 2;
    // The box starts half a line down so that its top edge runs through the middle of the label.
    // The background is then filled behind the label, which breaks the edge there; that has to
    // come after the bevel and before the text.
    bevel(o, rp, p->ro_Left, p->ro_Top + half, p->ro_Width, p->ro_Height - half, false);
    if (!o.label.empty()) {
        fill(o, rp, p->ro_Left + 8, p->ro_Top, tw(o, o.label) + 8, fh(o), STDPEN_BACKGROUND);
        text(o, rp, p->ro_Left + 12, p->ro_Top, o.label);
    }
}

void groupDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
}

// ---- 14 list, 15 panel list ----------------------------------------------------------------------------------

LONG rowCount(const Obj &o) {
    // Counted afresh on each call, so nodes the program adds or removes count at once, at the
    // price of a walk through the whole list.
    LONG n = 0;
    if (o.items)
        for (struct Node *nd = o.items->lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ) n++;
    return n;
}

// A value of -1, no selection, gives null like an index past the end, so callers can pass ro_Value
// without a test.
struct Node *nodeAt(const Obj &o, LONG index) {
    if (!o.items || index < 0) return nullptr;
    LONG i = 0;
    for (struct Node *nd = o.items->lh_Head; nd && nd->ln_Succ; nd = nd->ln_Succ, i++)
        if (i == index) return nd;
    return nullptr;
}

LONG visibleRows(const Obj &o) { return o.visible > 0 ? o.visible : 5; }

// A panel list without its hook is not one here: it is measured, drawn and clicked as a plain text
// list. panelSend and panelPointer call rowHook untested, so they may be used only where this
// holds.
bool isPanel(const Obj &o) { return o.entry.te_Kind == OBJK_PANELLIST && o.rowHook; }

// A panel list's render hook: the item's size and width, its rows, its presses.
IPTR panelSend(const Obj &o, ULONG type, LONG row, struct Node *node, LONG l, LONG t, LONG r, LONG b, bool selected,
               struct PanelListMsg *out = nullptr) {
    // Cleared first, so fields a message type does not use read as zero. The hook answers size
    // questions by writing into the same message; out gets the copy with those answers.
    struct PanelListMsg m;
    std::memset(&m, 0, sizeof m);
    m.plm_Type = type;
    m.plm_Row = row;
    m.plm_Node = node;
    m.plm_Box[0] = WORD(l), m.plm_Box[1] = WORD(t), m.plm_Box[2] = WORD(r), m.plm_Box[3] = WORD(b);
    // Both pointers can be null, the first while there is no window, so a hook asked for sizes
    // cannot count on a RastPort.
    m.plm_RastPort = o.req->wc->wc_Window ? o.req->wc->wc_Window->RPort : nullptr;
    m.plm_Pens = o.req->wc->wc_DrawInfo ? o.req->wc->wc_DrawInfo->pi_StdPens : nullptr;
    m.plm_Selected = selected ? 1 : 0;
    const IPTR res = CallHookPkt(o.rowHook, o.pub, &m);
    if (out) *out = m;
    return res;
}

// A press, drag or release message: the row pressed, the pointer and the message behind it.
void panelPointer(const Obj &o, ULONG type, LONG row, LONG x, LONG y, const struct IntuiMessage *im) {
    struct PanelListMsg m;
    std::memset(&m, 0, sizeof m);
    m.plm_Type = type;
    m.plm_Row = row;
    // Row -2, inside the list but on no row, and -1 both come with a null node and plm_Selected 0.
    m.plm_Node = row >= 0 ? nodeAt(o, row) : nullptr;
    m.plm_RastPort = o.req->wc->wc_Window ? o.req->wc->wc_Window->RPort : nullptr;
    m.plm_Pens = o.req->wc->wc_DrawInfo ? o.req->wc->wc_DrawInfo->pi_StdPens : nullptr;
    m.plm_Selected = row >= 0 && row == o.pub->ro_Value ? 1 : 0;
    m.plm_MouseX = WORD(x), m.plm_MouseY = WORD(y);
    m.plm_Message = const_cast<struct IntuiMessage *>(im);
    CallHookPkt(o.rowHook, o.pub, &m);
}

LONG rowHeight(const Obj &o) {
    if (isPanel(o)) {
        struct PanelListMsg m;
        panelSend(o, PLMSG_ITEMSIZE, -1, nullptr, 0, 0, 0, 0, false, &m);
        // The box is inclusive: an answer of top 0 and bottom 11 makes rows 12 high. A hook that
        // leaves the box at zero gets the font height plus one. The hook is asked on each call, so
        // its answer must not vary during one drawing.
        if (m.plm_Box[3] > m.plm_Box[1]) return m.plm_Box[3] - m.plm_Box[1] + 1;
    }
    return fh(o) + 1;
}

// The text of a row: the row-text hook, else the node's name; a row format honours only %s with a precision.
std::string rowText(const Obj &o, struct Node *nd) {
    if (!nd) return "";
    // Only a plain list's hook fills a text buffer; a panel list's rowHook expects a PanelListMsg.
    // The hook gets the node as its object and 256 bytes to write in, the last of which is forced
    // to zero.
    if (o.rowHook && o.entry.te_Kind == OBJK_LIST) {
        char buf[256] = {0};
        CallHookPkt(o.rowHook, nd, buf);
        buf[sizeof buf - 1] = 0;
        return buf;
    }
    std::string name = str(nd->ln_Name);
    // A name longer than te_W6 is cut only when the first spec exists and gives no items of its
    // own.
    if (!o.specs.empty() && o.specs[0].ls_Items == nullptr && o.entry.te_W6 > 0 && LONG(name.size()) > o.entry.te_W6)
        name.resize(size_t(o.entry.te_W6));
    return name;
}

// The scroller at the list's right while it has more rows than it shows: its track and knob.
constexpr LONG kScrollerWidth = 10;
struct ListScroller {
    LONG x, y, w, h, knobY, knobH;
};
// Panel lists have none, since their hook draws the rows up to the right edge.
bool hasScroller(const Obj &o) { return !o.elems.empty() && !isPanel(o) && rowCount(o) > visibleRows(o); }
ListScroller scrollerOf(const Obj &o) {
    const Element &e = o.elems[0];
    ListScroller b;
    b.w = kScrollerWidth;
    b.x = e.left + e.width - 2 - b.w;
    b.y = e.top + 2;
    b.h = std::max<LONG>(e.height - 4, 1);
    const LONG n = rowCount(o), v = visibleRows(o), range = n - v;
    // The knob's share of the track is that of the rows shown, at least 6 pixels and no more than
    // the track. With a track of 80, 20 rows and 5 shown it is 20 high; top 5 of the 15 possible
    // puts it 60 * 5 / 15 = 20 down.
    b.knobH = std::min(b.h, std::max<LONG>(6, b.h * v / std::max<LONG>(n, 1)));
    b.knobY = b.y + (range > 0 ? (b.h - b.knobH) * std::clamp<LONG>(o.top, 0, range) / range : 0);
    return b;
}
void scrollTo(Obj &o, LONG top) {
    // The last possible top shows a full page: 20 rows with 5 visible stop at 15, and a list that
    // fits stays at 0. An unchanged top returns before the redraw, which matters while the knob is
    // dragged.
    top = std::clamp<LONG>(top, 0, std::max<LONG>(0, rowCount(o) - visibleRows(o)));
    if (top == o.top) return;
    o.top = top;
    DrawObject(o);
}

bool listCreate(Obj &o) {
    ownLabel(o);
    addElem(o, o.label);
    o.visible = o.entry.te_Aux1 > 0 ? o.entry.te_Aux1 : 5;
    o.top = std::max<LONG>(0, o.entry.te_Aux2);
    // With LSF_MEMBERS set ls_Items is not taken as a list, so the object starts without rows.
    if (!o.specs.empty() && o.specs[0].ls_Items && !(o.specs[0].ls_Flags & LSF_MEMBERS))
        o.items = static_cast<struct List *>(o.specs[0].ls_Items);
    if (!o.specs.empty() && o.specs[0].ls_Hook) o.rowHook = o.specs[0].ls_Hook;
    // -1 is the one value for no selection, so anything lower is brought up to it.
    if (o.pub->ro_Value < -1) o.pub->ro_Value = -1;
    return true;
}

void listMeasure(Obj &o, LONG &w, LONG &h) {
    LONG units = o.entry.te_W4 > 0 ? o.entry.te_W4 : 20;
    if (!o.specs.empty() && o.specs[0].ls_Width > 0) units = o.specs[0].ls_Width;
    // Three ways to a size: a panel asks its hook unless the spec gives pixels, a pixel spec
    // states width and height itself, and the rest count characters. An item from 0 to 99 is 100
    // wide and makes the list 112.
    if (isPanel(o) && !(!o.specs.empty() && (o.specs[0].ls_Flags & LSF_PIXELS))) {
        struct PanelListMsg m;
        panelSend(o, PLMSG_ITEMWIDTH, -1, nullptr, 0, 0, 0, 0, false, &m);
        w = std::max<LONG>(m.plm_Box[2] - m.plm_Box[0] + 1, 16) + 12;
        h = visibleRows(o) * rowHeight(o) + 8;
    } else if (!o.specs.empty() && (o.specs[0].ls_Flags & LSF_PIXELS) && o.specs[0].ls_Width > 0) {
        w = o.specs[0].ls_Width;
        h = o.specs[0].ls_MaxLen > 0 ? o.specs[0].ls_MaxLen : visibleRows(o) * rowHeight(o) + 8;
    } else {
        w = units * cw(o) + 27;
        // The 8 is 4 pixels above the first row and 4 below the last; listDraw, rowAt, listClick
        // and rowPoint all start the rows 4 below the box's top.
        h = visibleRows(o) * rowHeight(o) + 8;
    }
    if (!o.label.empty()) h += fh(o) + 2;
}

void listPlace(Obj &o) {
    Element &e = o.elems[0];
    // The label's line is taken off the box here exactly as listMeasure added it, so the element
    // holds the rows alone.
    const LONG lh = o.label.empty() ? 0 : fh(o) + 2;
    e.left = o.pub->ro_Left, e.top = o.pub->ro_Top + lh, e.width = o.pub->ro_Width, e.height = o.pub->ro_Height - lh;
}

void listDraw(Obj &o, struct RastPort *rp) {
    const Element &e = o.elems[0];
    if (!o.label.empty()) text(o, rp, o.pub->ro_Left, o.pub->ro_Top, o.label);
    fill(o, rp, e.left + 1, e.top + 1, e.width - 2, e.height - 2, STDPEN_BACKGROUND);
    bevel(o, rp, e.left, e.top, e.width, e.height, false);
    // GUIA_ListTop may set a top past the last row. The difference is then negative, and the inner
    // max turns it into no rows at all.
    const LONG rows = std::min(visibleRows(o), std::max<LONG>(0, rowCount(o) - o.top));
    struct Node *nd = nodeAt(o, o.top);
    for (LONG i = 0; i < rows && nd && nd->ln_Succ; i++, nd = nd->ln_Succ) {
        const LONG y = e.top + 4 + i * rowHeight(o);
        const bool sel = o.top + i == o.pub->ro_Value;
        if (isPanel(o)) {
            // The box is inclusive and lies inside the border: 2 pixels in on the left and, with
            // the - 3, as many on the right. The hook paints the whole row, selection included.
            panelSend(o, PLMSG_DRAWROW, o.top + i, nd, e.left + 2, y, e.left + e.width - 3, y + rowHeight(o) - 1, sel);
            continue;
        }
        if (sel) fill(o, rp, e.left + 2, y, e.width - 4, rowHeight(o), STDPEN_FILL);
        text(o, rp, e.left + 4, y, rowText(o, nd), sel ? STDPEN_FILLTEXT : STDPEN_TEXT);
    }
    // Drawn last, because the selection bar and long texts reach under it.
    if (hasScroller(o)) {
        // over the rows' right ends: the track recessed, the knob raised at the rows shown
        const ListScroller b = scrollerOf(o);
        fill(o, rp, b.x, b.y, b.w, b.h, STDPEN_BACKGROUND);
        bevel(o, rp, b.x, b.y, b.w, b.h, false);
        fill(o, rp, b.x + 1, b.knobY + 1, b.w - 2, b.knobH - 2, STDPEN_FILL);
        bevel(o, rp, b.x, b.knobY, b.w, b.knobH, true);
    }
    if (o.disabled) ghost(o, rp, o.pub->ro_Left, o.pub->ro_Top, o.pub->ro_Width, o.pub->ro_Height);
}

// A person selects a row: the validity check may refuse it.
bool selectRow(Obj &o, LONG row) {
    if (row < -1 || row >= rowCount(o)) return false;
    // Selecting the present row again succeeds without a call to UserChange, so hooks hear of real
    // changes only. Row -1 is allowed and clears the selection. ShowListRow has to run before the
    // drawing, since it only moves top.
    if (row == o.pub->ro_Value) return true;
    if (!UserChange(o, row, row)) return false;
    ShowListRow(o, row);
    DrawObject(o);
    return true;
}

// The row under window point (x, y): -1 outside the list's box, -2 inside on no row.
LONG rowAt(const Obj &o, LONG x, LONG y) {
    if (o.elems.empty()) return -1;
    const Element &e = o.elems[0];
    if (x < e.left || y < e.top || x >= e.left + e.width || y >= e.top + e.height) return -1;
    // Tested apart because a division rounds towards zero: a point 2 pixels into the top margin
    // gives -2 / 9 = 0 and would name the first row shown. With rows 9 high, a point 23 below the
    // box's top gives 19 / 9 = 2, the third row shown.
    if (y < e.top + 4) return -2;
    const LONG row = o.top + (y - e.top - 4) / rowHeight(o);
    return row < o.top + visibleRows(o) && row < rowCount(o) ? row : -2;
}

bool listClick(Obj &o, LONG x, LONG y, bool down, bool twice) {
    if (!down) return true;
    const Element &e = o.elems[0];
    if (hasScroller(o) && x >= scrollerOf(o).x) {
        // beside the knob a page of rows; on it the knob follows the pointer until the release
        const ListScroller b = scrollerOf(o);
        if (y < b.knobY) scrollTo(o, o.top - visibleRows(o));
        else if (y >= b.knobY + b.knobH) scrollTo(o, o.top + visibleRows(o));
        else {
            // Remembers where on the knob the pointer took it, so the knob does not jump to the
            // pointer at the first move. listTrack reads a value from 0 up as a running knob drag.
            o.knobGrab = y - b.knobY;
            HoldMouse(o);
        }
        return true;
    }
    const LONG row = y >= e.top + 4 ? o.top + (y - e.top - 4) / rowHeight(o) : -1;
    // A press in the top margin gives row -1, which is below any top and so ends up here with
    // presses under the last row.
    if (row < o.top || row >= rowCount(o)) {
        if (isPanel(o)) panelSend(o, PLMSG_PRESS, -2, nullptr, 0, 0, 0, 0, false);   // inside, on no row
        return true;
    }
    selectRow(o, row);
    if (isPanel(o)) {
        // every press on a row begins a drag, also one that never moves: the release decides what it was
        o.pressedRow = row;
        HoldMouse(o);
        const struct IntuiMessage *im = InputMessage();
        panelPointer(o, PLMSG_PRESS, row, x, y, im);
        // The hook may have ended the hold while it handled the press; the drag begins only if
        // this list still has the mouse.
        if (o.req->held == &o) panelPointer(o, PLMSG_DRAGBEGIN, row, x, y, im);
        return true;
    }
    // The validity check may have refused the row, so a double click counts only when the row
    // really is the selected one.
    if (twice && o.pub->ro_Value == row) {
        CallObjectHook(o, IPTR(row), IPTR(row), 1);
        if (o.req->doubleClickOK) PressDefault(*o.req);
    }
    return true;
}

// 0x4C and 0x4D are the raw codes of cursor up and down. With nothing selected either key takes
// the first row. At the ends the clamp returns the present row, and selectRow then does nothing.
bool listKey(Obj &o, UWORD code, UWORD, const char *, LONG) {
    if (code != 0x4C && code != 0x4D) return false;
    const LONG n = rowCount(o);
    if (!n) return true;
    LONG row = o.pub->ro_Value < 0 ? 0 : o.pub->ro_Value + (code == 0x4D ? 1 : -1);
    selectRow(o, std::clamp<LONG>(row, 0, n - 1));
    return true;
}

// The middle of a shown row in window coordinates; false when it is not shown. A row at or past the last
// one names the free place where it would be (a drop there appends).
bool rowPoint(const Obj &o, LONG row, LONG &x, LONG &y) {
    if (o.elems.empty() || row < o.top || row >= o.top + visibleRows(o)) return false;
    const Element &e = o.elems[0];
    // The reverse of rowAt: with the box at 20, rows 9 high and top 0, row 2 has its middle at 24
    // + 18 + 4 = 46. The next test refuses a row whose middle falls outside a box too low for it.
    const LONG yy = e.top + 4 + (row - o.top) * rowHeight(o) + rowHeight(o) / 2;
    if (yy >= e.top + e.height - 1) return false;
    x = e.left + e.width / 2, y = yy;
    return true;
}

// panel <id> drag <row> to <id2> <row|out>: the press, one move and the release a person's mouse makes.
StepResult panelDragStep(Obj &o, const Step &s, std::string &why) {
    if (!isPanel(o)) return why = "not a panel list", STEP_FAILED;
    Req &r = *o.req;
    const LONG from = std::atol(s.args[2].c_str());
    if (from < 0 || from >= rowCount(o)) return why = "no such row", STEP_FAILED;
    Obj *to = ObjectById(r, std::atol(s.args[4].c_str()));
    if (!to || !to->ops || to->elems.empty()) return why = "no object " + s.args[4], STEP_FAILED;
    // Brings a hidden row near the middle: with 5 rows shown, row 12 sets top to 12 - 2 = 10. It
    // has to be redrawn and placed before rowPoint is asked, which refuses rows not in view.
    if (from < o.top || from >= o.top + visibleRows(o)) o.top = std::max<LONG>(0, from - visibleRows(o) / 2), DrawObject(o);
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!rowPoint(o, from, x0, y0)) return why = "row not shown", STEP_FAILED;
    if (s.args[5] == "out") {
        const Element &e = to->elems[0];
        // A point beside the target list, one pixel to its left, or just past its right edge when
        // there is no room on the left.
        x1 = e.left > 0 ? e.left - 1 : e.left + e.width, y1 = e.top + e.height / 2;
    } else if (!rowPoint(*to, std::atol(s.args[5].c_str()), x1, y1)) {
        return why = "row " + s.args[5] + " of " + s.args[4] + " not shown", STEP_FAILED;
    }
    // through the event hook, as a person's mouse comes (the program's page may look at it first)
    ScriptedMouse(r, IDCMP_MOUSEBUTTONS, SELECTDOWN, x0, y0);
    if (r.held != &o) return STEP_DONE;   // refused (a field kept the focus)
    ScriptedMouse(r, IDCMP_MOUSEMOVE, IECODE_NOBUTTON, x1, y1);
    // The hook may let go of the mouse during the move, and then no release is sent. It may also
    // end the requester, which the last line reports as a state of its own.
    if (r.held == &o) ScriptedMouse(r, IDCMP_MOUSEBUTTONS, SELECTUP, x1, y1);
    return Ended(r) ? STEP_ENDED : STEP_DONE;
}

void listTrack(Obj &o, const struct IntuiMessage *im) {
    // The knob and a panel's rows share the one mouse hold; knobGrab tells them apart and is
    // looked at first.
    if (o.knobGrab >= 0) {
        if (im && im->Class == IDCMP_MOUSEMOVE && hasScroller(o)) {
            const ListScroller b = scrollerOf(o);
            const LONG room = b.h - b.knobH, range = rowCount(o) - visibleRows(o);
            // Turns the pointer back into a top row, the inverse of knobY in scrollerOf. With 60
            // pixels of room and 15 tops, 22 pixels down gives (22 * 15 + 30) / 60 = 6; half the
            // room is added to round to the nearest row.
            const LONG at = std::clamp<LONG>(im->MouseY - o.knobGrab - b.y, 0, room);
            scrollTo(o, room > 0 ? (at * range + room / 2) / room : 0);
        } else if (!im || im->Class != IDCMP_MOUSEMOVE) {
            o.knobGrab = -1;
        }
        return;
    }
    if (!isPanel(o)) return;
    const LONG x = im ? im->MouseX : 0, y = im ? im->MouseY : 0;
    if (im && im->Class == IDCMP_MOUSEMOVE) {
        panelPointer(o, PLMSG_DRAGMOVE, o.pressedRow, x, y, im);
        return;
    }
    const LONG row = o.pressedRow;
    // Cleared before the hook is called, so the list no longer counts the row as pressed if the
    // hook comes back to it. Without a message the release is reported at 0, 0.
    o.pressedRow = -1;
    panelPointer(o, PLMSG_RELEASE, row, x, y, im);
}

StepResult listStep(Obj &o, const Step &s, std::string &why) {
    if ((s.verb == "click" || s.verb == "double") && s.args.size() >= 2) {
        const LONG row = std::atol(s.args[1].c_str());
        if (row < 0 || row >= rowCount(o)) return why = "no such row", STEP_FAILED;
        selectRow(o, row);
        // As with the mouse, a refused row is not double-clicked. The step itself still counts as
        // done, since only a row that does not exist fails it.
        if (s.verb == "double" && o.pub->ro_Value == row) {
            CallObjectHook(o, IPTR(row), IPTR(row), 1);
            if (o.req->doubleClickOK) PressDefault(*o.req);
        }
        return STEP_DONE;
    }
    if (s.verb == "drag" && s.args.size() >= 3) {
        const LONG from = std::atol(s.args[1].c_str()), to = std::atol(s.args[2].c_str());
        if (from < 0 || from >= rowCount(o) || to < 0 || to >= rowCount(o)) return why = "no such row", STEP_FAILED;
        selectRow(o, from);
        // Sends the hook the row dragged and the row it goes to, with 2 where a double click sends
        // 1. The list itself is not reordered here.
        CallObjectHook(o, IPTR(from), IPTR(to), 2);
        return STEP_DONE;
    }
    if (s.verb == "panel" && s.args.size() >= 6 && s.args[1] == "drag" && s.args[3] == "to")
        return panelDragStep(o, s, why);
    if (s.verb == "panel" && s.args.size() >= 3 && s.args[1] == "press") {
        const LONG row = std::atol(s.args[2].c_str());
        if (row < 0 || row >= rowCount(o)) return why = "no such row", STEP_FAILED;
        selectRow(o, row);
        // Only the press message is sent, without a hold, a drag or a release; the drag step goes
        // the full way of the mouse.
        if (isPanel(o)) panelSend(o, PLMSG_PRESS, row, nodeAt(o, row), 0, 0, 0, 0, true);
        return STEP_DONE;
    }
    return STEP_UNKNOWN;
}

void listDump(const Obj &o, std::string &out) {
    if (!o.label.empty()) out += " label " + q(o.label);
    out += " rows " + std::to_string(rowCount(o)) + " top " + std::to_string(o.top) + " sel " + std::to_string(o.pub->ro_Value);
}

bool listSet(Obj &o, ULONG id, IPTR v) {
    switch (id) {
    case GUIA_ListItems:
        // Both null and -1 leave the object without a list. rowCount is then 0, so the test below
        // clears any selection. Top goes back to 0 because it counted rows of the old list.
        o.items = LONG(v) == -1 ? nullptr : reinterpret_cast<struct List *>(v);
        o.top = 0;
        if (o.pub->ro_Value >= rowCount(o)) o.pub->ro_Value = -1;
        return true;
    // In an empty list the upper bound is also -1, so the result is no selection. This writes the
    // value straight, without the validity check, and leaves drawing to the caller.
    case GUIA_ListSelected: o.pub->ro_Value = std::clamp<LONG>(LONG(v), -1, rowCount(o) - 1); return true;
    case GUIA_ListTop: o.top = std::max<LONG>(0, LONG(v)); return true;
    case GUIA_ListVisible: o.visible = std::max<LONG>(1, LONG(v)); return true;
    case GUIA_ListSelectHook: o.selectHook = reinterpret_cast<struct Hook *>(v); return true;
    case GUIA_ListValidHook: o.validHook = reinterpret_cast<struct Hook *>(v); return true;
    case GUIA_ListRowHook: o.rowHook = reinterpret_cast<struct Hook *>(v); return true;
    default: return false;
    }
}

bool listGet(const Obj &o, ULONG id, IPTR *store) {
    switch (id) {
    case GUIA_ListItems: *store = IPTR(o.items); return true;
    case GUIA_ListSelected: *store = IPTR(o.pub->ro_Value); return true;
    case GUIA_ListTop: *store = IPTR(o.top); return true;
    case GUIA_ListVisible: *store = IPTR(visibleRows(o)); return true;
    case GUIA_ListRows: *store = IPTR(rowCount(o)); return true;
    case GUIA_ListInnerWidth: *store = IPTR(std::max<LONG>(0, o.pub->ro_Width - 8)); return true;
    default: return false;
    }
}

IPTR listMethod(Obj &o, const IPTR *msg) {
    switch (ULONG(msg[0])) {
    case RQM_LISTBEEP: DisplayBeep(o.req->wc->wc_Window ? o.req->wc->wc_Window->WScreen : nullptr); return 1;
    case RQM_LISTSELECT:
        // A selection made by the program: unlike selectRow it asks no hook and reports nothing,
        // it only clamps, scrolls and draws.
        o.pub->ro_Value = std::clamp<LONG>(LONG(msg[1]), -1, rowCount(o) - 1);
        ShowListRow(o, o.pub->ro_Value);
        DrawObject(o);
        return 1;
    case RQM_LISTNONE: o.pub->ro_Value = -1; DrawObject(o); return 1;
    // The negative results of rowAt pass through IPTR, so the caller has to read the answer as a
    // signed number.
    case PNLM_ROWAT: return IPTR(rowAt(o, LONG(msg[1]), LONG(msg[2])));
    default: return 0;
    }
}

// ---- the table -----------------------------------------------------------------------------------------------

const KindOps kRow = {"row", rowCreate, rowMeasure, rowPlace, rowDraw, rowClick, nullptr, nullptr, rowDump,
                      nullptr, nullptr, nullptr, nullptr, false};
const KindOps kFields = {"fields", fieldsCreate, fieldsMeasure, fieldsPlace, fieldsDraw, fieldsClick, fieldsKey,
                         choiceStep, fieldsDump, fieldsSet, fieldsGet, nullptr, fieldsDispose, true};
// Shares the functions of the fields; they look at te_Kind to tell a text box apart. It has no
// script step of its own.
const KindOps kTextBox = {"textbox", fieldsCreate, fieldsMeasure, fieldsPlace, fieldsDraw, fieldsClick, fieldsKey,
                          nullptr, fieldsDump, fieldsSet, fieldsGet, nullptr, fieldsDispose, true};
// This and the next four tables differ in name only: the choice functions branch on te_Kind, so a
// change in one of them must be checked for all five kinds.
const KindOps kCheck = {"check", choiceCreate, choiceMeasure, choicePlace, choiceDraw, choiceClick, nullptr,
                        choiceStep, choiceDump, choiceSet, choiceGet, nullptr, choiceDispose, false};
const KindOps kCycle = {"cycle", choiceCreate, choiceMeasure, choicePlace, choiceDraw, choiceClick, nullptr,
                        choiceStep, choiceDump, choiceSet, choiceGet, nullptr, choiceDispose, false};
const KindOps kPopup = {"popup", choiceCreate, choiceMeasure, choicePlace, choiceDraw, choiceClick, nullptr,
                        choiceStep, choiceDump, choiceSet, choiceGet, nullptr, choiceDispose, false};
const KindOps kRadio = {"radio", choiceCreate, choiceMeasure, choicePlace, choiceDraw, choiceClick, nullptr,
                        choiceStep, choiceDump, choiceSet, choiceGet, nullptr, choiceDispose, false};
const KindOps kTabs = {"tabs", choiceCreate, choiceMeasure, choicePlace, choiceDraw, choiceClick, nullptr,
                       choiceStep, choiceDump, choiceSet, choiceGet, nullptr, choiceDispose, false};
const KindOps kSlider = {"slider", sliderCreate, sliderMeasure, sliderPlace, sliderDraw, sliderClick, sliderKey,
                         sliderStep, sliderDump, sliderSet, sliderGet, nullptr, nullptr, false};
const KindOps kGauge = {"gauge", sliderCreate, sliderMeasure, sliderPlace, sliderDraw, nullptr, nullptr, nullptr,
                        sliderDump, sliderSet, sliderGet, nullptr, nullptr, false};
const KindOps kDisplay = {"display", displayCreate, displayMeasure, nullptr, displayDraw, nullptr, nullptr, nullptr,
                          displayDump, nullptr, nullptr, nullptr, nullptr, false};
const KindOps kFrame = {"frame", groupCreate, nullptr, nullptr, groupDraw, nullptr, nullptr, nullptr, groupDump,
                        nullptr, nullptr, nullptr, nullptr, false};
const KindOps kGrid = {"grid", groupCreate, nullptr, nullptr, groupDraw, nullptr, nullptr, nullptr, groupDump,
                       nullptr, nullptr, nullptr, nullptr, false};
const KindOps kList = {"list", listCreate, listMeasure, listPlace, listDraw, listClick, listKey, listStep, listDump,
                       listSet, listGet, listMethod, nullptr, false, listTrack};
// The same functions as the plain list; isPanel decides inside them, by the kind and by whether a
// row hook is set.
const KindOps kPanelList = {"panel", listCreate, listMeasure, listPlace, listDraw, listClick, listKey, listStep,
                            listDump, listSet, listGet, listMethod, nullptr, false, listTrack};

} // namespace

void ScrollListBy(Obj &o, LONG rows) { scrollTo(o, o.top + rows); }

bool IsListKind(const Obj &o) { return o.entry.te_Kind == OBJK_LIST || o.entry.te_Kind == OBJK_PANELLIST; }

// Moves top by as little as brings the row into view: with 5 rows shown from 0, row 7 gives top 3.
// Row -1 changes nothing. It does not draw, so callers do that afterwards.
void ShowListRow(Obj &o, LONG row) {
    if (row >= 0 && row < o.top) o.top = row;
    if (row >= o.top + visibleRows(o)) o.top = row - visibleRows(o) + 1;
}

// Null for a number that is no kind, so the caller must test it. The tables are constant and
// shared by all objects of a kind; what belongs to one object has to live in its Obj.
const KindOps *KindFor(UWORD kind) {
    switch (kind) {
    case OBJK_ROW: return &kRow;
    case OBJK_FIELDS: return &kFields;
    case OBJK_CHECK: return &kCheck;
    case OBJK_CYCLE: return &kCycle;
    case OBJK_POPUP: return &kPopup;
    case OBJK_SLIDER: return &kSlider;
    case OBJK_DISPLAY: return &kDisplay;
    case OBJK_FRAME: return &kFrame;
    case OBJK_RADIO: return &kRadio;
    case OBJK_GAUGE: return &kGauge;
    case OBJK_TEXTBOX: return &kTextBox;
    case OBJK_TABS: return &kTabs;
    case OBJK_GRID: return &kGrid;
    case OBJK_LIST: return &kList;
    case OBJK_PANELLIST: return &kPanelList;
    default: return nullptr;
    }
}

// Types over a field's contents, through the same path as a person's keys (limit, digits).
void TypeInto(Obj &o, int field, const std::string &t) {
    // An index outside the elements is ignored. Characters typeChar refuses are dropped one by
    // one, so "12a3" in a digit field leaves "123".
    if (field < 0 || size_t(field) >= o.elems.size()) return;
    o.elems[size_t(field)].text.clear();
    for (char c : t) typeChar(o, size_t(field), c);
    DrawObject(o);
}

void SetDisplay(Obj &o, const std::string &t, LONG chars) {
    // A negative chars means no limit; 0 shows an empty text.
    o.display = chars >= 0 && LONG(t.size()) > chars ? t.substr(0, size_t(chars)) : t;
    DrawObject(o);
}

struct Node *SelectedNode(Obj &o) { return nodeAt(o, o.pub->ro_Value); }

bool HoldsPages(const Obj &o) { return o.entry.te_Kind == OBJK_TABS && !o.members.empty(); }

Obj *PageOf(const Obj &o, LONG page) {
    if (!HoldsPages(o) || page < 0 || page >= LONG(o.members.size())) return nullptr;
    const int slot = o.members[size_t(page)];
    // A slot number equal to the holder's own counts as empty, or the tabs object would hide
    // itself when it turns pages.
    if (slot < 0 || !o.group || slot >= o.group->og_Count || slot == o.slot) return nullptr;
    return ObjOf(o.group->og_Objects[slot]);
}

void FillPageSlots(Obj &o) {
    for (size_t k = 0; k < o.members.size(); k++) {
        struct GadgetSlot &gs = o.pub->ro_Gadgets[k];
        // The flags are written anew each time, so the one bit the program owns has to be carried
        // over. An empty slot loses it as well.
        const ULONG keep = gs.gs_Flags & GSF_WIDETAB;   // the program's
        if (Obj *page = PageOf(o, LONG(k))) {
            gs.gs_Element = page->pub;
            gs.gs_Kind = page->entry.te_Kind;
            gs.gs_Flags = keep | GSF_SUBOBJECT | (page->hidden ? GSF_HIDDEN : 0);
        } else {
            gs.gs_Element = nullptr, gs.gs_Kind = 0, gs.gs_Flags = 0;   // an empty slot: no page
        }
    }
}

void ShowPage(Obj &o) {
    auto hide = [](Obj &p, bool hidden) {
        // The state is kept twice, in the object and in the flag of each of its gadget slots, and
        // both must change together.
        p.hidden = hidden;
        for (size_t i = 0; i < p.elems.size(); i++) {
            if (hidden) p.pub->ro_Gadgets[i].gs_Flags |= GSF_HIDDEN;
            else p.pub->ro_Gadgets[i].gs_Flags &= ~ULONG(GSF_HIDDEN);
        }
        // Otherwise keys would go on into a field that can no longer be seen.
        if (hidden && p.req->focus == &p) p.req->focus = nullptr;
    };
    for (size_t k = 0; k < o.members.size(); k++)   // the others first: they may share the place
        if (Obj *p = PageOf(o, LONG(k)); p && LONG(k) != o.pub->ro_Value && !p->hidden) hide(*p, true), DrawObject(*p);
    if (Obj *p = PageOf(o, o.pub->ro_Value)) hide(*p, false), DrawObject(*p);
    // Comes last because the slots copy each page's hidden state, which has only now settled.
    FillPageSlots(o);
}

} // namespace qvs::gui
