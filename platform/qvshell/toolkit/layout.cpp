// Layout from the requester font: objects in no group stack in slot order above the main row; frames and
// grids place their members in rows and columns (columns aligned on the widest member).
#include "toolkit/internal.h"

#include <algorithm>
#include <set>

namespace qvs::gui {

namespace {

// Zero in both fields stands for an object that takes no room; the callers test the height for
// zero to leave out the gap as well.
struct Size {
    LONG w = 0, h = 0;
};

bool isGroup(const Obj &o) { return o.entry.te_Kind == OBJK_FRAME || o.entry.te_Kind == OBJK_GRID; }
// A holder of pages owns its members as a frame or grid does, but lays them over each other
// instead of in rows.
bool owns(const Obj &o) { return isGroup(o) || HoldsPages(o); }

// Answers null for a slot outside the group, so a member number that names no object is passed
// over by the callers.
Obj *at(struct ObjectGroup *g, int slot) {
    return slot >= 0 && slot < g->og_Count ? ObjOf(g->og_Objects[slot]) : nullptr;
}

// Rows of member slots (-1 starts a row); without explicit breaks, W2 columns (W1 1: one column, 2: one row).
std::vector<std::vector<int>> rowsOf(const Obj &o) {
    // Starts with one empty row so that rows.back() is valid from the first member on. Members 3,
    // 4, -1, 5 give the rows {3, 4} and {5}; without the break and with te_W2 = 2, members 3, 4, 5
    // give the same rows.
    std::vector<std::vector<int>> rows(1);
    bool breaks = std::find(o.members.begin(), o.members.end(), LS_NEXTROW) != o.members.end();
    // 1 << 20 columns amounts to a single row without a limit, and a te_W2 of 0 or less is raised
    // to 1.
    LONG cols = o.entry.te_W1 == 1 ? 1 : o.entry.te_W1 == 2 ? 1 << 20 : std::max<LONG>(1, o.entry.te_W2);
    for (int m : o.members) {
        if (m == LS_NEXTROW) {
            // A leading or doubled break adds no empty row.
            if (!rows.back().empty()) rows.emplace_back();
            continue;
        }
        if (!breaks && LONG(rows.back().size()) >= cols) rows.emplace_back();
        rows.back().push_back(m);
    }
    if (rows.back().empty()) rows.pop_back();
    return rows;
}

// measure() finds the natural size from the bottom up and place() hands out positions from the top
// down. Both use the same pads, gap and rowsOf(), so a change to the spacing in one must be made
// in the other too.
struct Layouter {
    Req &r;
    struct ObjectGroup *g;
    LONG gap;

    LONG padLeft(const Obj &o) const { return o.entry.te_Kind == OBJK_FRAME ? 8 : 0; }
    LONG padTop(const Obj &o) const { return o.entry.te_Kind == OBJK_FRAME ? r.fontHeight + 4 : 0; }
    LONG padBottom(const Obj &o) const { return o.entry.te_Kind == OBJK_FRAME ? 6 : 0; }

    // Recurses through groups and pages; the depth limit of 16 ends the descent when groups
    // contain each other. Beyond it a group is measured like a plain object.
    Size measure(Obj &o, int depth = 0) {
        Size s;
        if (o.hidden) return s;
        if (HoldsPages(o) && depth < 16) {   // the pages share one place: the widest and the highest
            for (size_t k = 0; k < o.members.size(); k++)
                if (Obj *p = PageOf(o, LONG(k))) {
                    // The flag is cleared only for the nested call, since measure() answers 0 x 0
                    // for a hidden object, and then gets its old value back.
                    const bool was = p->hidden;
                    p->hidden = false;   // a hidden page still takes its room in the holder
                    Size ps = measure(*p, depth + 1);
                    p->hidden = was;
                    s.w = std::max(s.w, ps.w), s.h = std::max(s.h, ps.h);
                }
            return s;
        }
        if (isGroup(o) && depth < 16) {
            std::vector<LONG> colW;
            LONG h = 0;
            for (auto &row : rowsOf(o)) {
                LONG rowH = 0;
                for (size_t c = 0; c < row.size(); c++) {
                    Obj *m = at(g, row[c]);
                    // A group that lists itself as a member would otherwise recurse into itself.
                    if (!m || m == &o) continue;
                    Size ms = measure(*m, depth + 1);
                    // Rows may differ in length, so the column table grows with the longest one.
                    if (colW.size() <= c) colW.resize(c + 1, 0);
                    colW[c] = std::max(colW[c], ms.w);
                    rowH = std::max(rowH, ms.h);
                }
                // A row whose members are all hidden adds neither height nor gap.
                h += rowH + (rowH ? gap : 0);
            }
            LONG w = 0;
            // Each column adds a gap behind it and the next step takes the last one off: widths 40
            // and 60 with a gap of 4 make 108, then 104.
            for (LONG cw : colW) w += cw + gap;
            // The label sets a lower limit: a frame with 104 of columns and a label 100 wide
            // becomes max(104, 124) + 16 = 140.
            s.w = std::max<LONG>(w > 0 ? w - gap : 0, TextWidth(r, o.label) + 24) + 2 * padLeft(o);
            s.h = (h > 0 ? h - gap : 0) + padTop(o) + padBottom(o);
            return s;
        }
        if (o.ops->measure) o.ops->measure(o, s.w, s.h);
        s.w += o.extraLeft;
        return s;
    }

    // The public box is written before PlaceObject() runs, so that call finds the new position in
    // the object.
    void setBox(Obj &o, LONG x, LONG y, LONG w, LONG h) {
        o.pub->ro_Left = x, o.pub->ro_Top = y, o.pub->ro_Width = w, o.pub->ro_Height = h;
        PlaceObject(o);
    }

    // Places o at (x, y) in a cell of width w; answers its height.
    LONG place(Obj &o, LONG x, LONG y, LONG w, int depth = 0) {
        Size s = measure(o, depth);
        // A hidden object still gets a position, with an empty box; the answer 0 tells the caller
        // to add no gap.
        if (o.hidden) {
            setBox(o, x, y, 0, 0);
            return 0;
        }
        // These kinds fill the width of their cell; the others keep their natural width at its
        // left edge.
        const bool stretch = o.entry.te_Kind == OBJK_FIELDS || o.entry.te_Kind == OBJK_LIST ||
                             o.entry.te_Kind == OBJK_SLIDER || o.entry.te_Kind == OBJK_GAUGE ||
                             o.entry.te_Kind == OBJK_TEXTBOX || o.entry.te_Kind == OBJK_ROW || isGroup(o) ||
                             o.entry.te_Kind == OBJK_PANELLIST;
        // A stretched object is never made narrower than it measured: a cell of 80 around a
        // natural width of 100 gives 100.
        const LONG width = stretch ? std::max(w, s.w) : s.w;
        if (HoldsPages(o) && depth < 16) {
            for (size_t k = 0; k < o.members.size(); k++)
                if (Obj *p = PageOf(o, LONG(k))) {
                    const bool was = p->hidden;
                    p->hidden = false;   // placed like the shown one: showing it later needs no layout
                    place(*p, x, y, width, depth + 1);
                    p->hidden = was;
                }
            setBox(o, x, y, width, s.h);
            FillPageSlots(o);
            return s.h;
        }
        if (isGroup(o) && depth < 16) {
            // All rows are measured before the first member is placed, because a wide member in a
            // later row moves the columns of the earlier ones.
            std::vector<LONG> colW;
            auto rows = rowsOf(o);
            for (auto &row : rows)
                for (size_t c = 0; c < row.size(); c++)
                    if (Obj *m = at(g, row[c]); m && m != &o) {
                        if (colW.size() <= c) colW.resize(c + 1, 0);
                        colW[c] = std::max(colW[c], measure(*m, depth + 1).w);
                    }
            // a single column takes the group's whole inner width
            if (colW.size() == 1) colW[0] = std::max(colW[0], width - 2 * padLeft(o));
            LONG cy = y + padTop(o);
            for (auto &row : rows) {
                LONG cx = x + padLeft(o), rowH = 0;
                for (size_t c = 0; c < row.size(); c++) {
                    Obj *m = at(g, row[c]);
                    if (!m || m == &o) continue;
                    // Members of a row share their top edge, and the tallest one sets where the
                    // next row starts.
                    rowH = std::max(rowH, place(*m, cx, cy, colW[c], depth + 1));
                    // Steps by the column's width, not the member's, which keeps the columns
                    // aligned from row to row.
                    cx += colW[c] + gap;
                }
                cy += rowH + (rowH ? gap : 0);
            }
            setBox(o, x, y, width, s.h);
            return s.h;
        }
        setBox(o, x, y, width, s.h);
        return s.h;
    }
};

} // namespace

// Finds the objects that stand in no group, takes the widest as content width, stacks them from
// the top, and then reports the size to the group, the requester and the layout record.
void LayoutGroup(Req &r, struct ObjectGroup *g, struct RequesterLayout *layout) {
    if (!g) return;
    Layouter L {r, g, std::max<LONG>(2, r.vGap)};
    // Collected in a pass of its own because an owner may sit in a later slot than its members.
    // Owned slots are placed by their owner and skipped below.
    std::set<int> owned;
    for (int i = 0; i < g->og_Count; i++)
        if (Obj *o = at(g, i); o && owns(*o))
            for (int m : o->members)
                if (m >= 0 && m != i) owned.insert(m);
    const LONG margin = std::max<LONG>(4, r.hGap);
    struct Window *w = r.wc->wc_Window;
    const LONG ox = w ? w->BorderLeft : 0, oy = w ? w->BorderTop : 0;   // window coordinates
    // the content width: the widest object in no group, and the main row
    LONG width = 0;
    for (int i = 0; i < g->og_Count; i++) {
        Obj *o = at(g, i);
        if (!o || owned.count(i)) continue;
        width = std::max(width, L.measure(*o).w);
    }
    LONG y = oy + margin;
    Obj *row = nullptr;
    for (int i = 0; i < g->og_Count; i++) {
        Obj *o = at(g, i);
        if (!o || owned.count(i)) continue;
        // Only slot 0 can be the main row; it is held back and placed last, beneath the rest.
        if (i == 0 && o->entry.te_Kind == OBJK_ROW) {
            row = o;
            continue;
        }
        const LONG h = L.place(*o, ox + margin, y, width);
        if (h) y += h + L.gap;
    }
    if (row) {
        Size s = L.measure(*row);
        if (s.h) y += 2;
        L.place(*row, ox + margin, y, width);
        y += s.h + (s.h ? L.gap : 0);
    }
    // y stands one gap below the last object. With oy 0, margin 4, gap 2 and one object 20 high, y
    // is 26, the inner height 26 - 2 + 4 = 28 and og_Height 20. An empty group still gets two
    // margins.
    LONG innerW = width + 2 * margin, innerH = std::max<LONG>(y - oy - L.gap + margin, 2 * margin);
    g->og_Width = UWORD(width);
    g->og_Height = UWORD(std::max<LONG>(0, y - oy - margin - L.gap));
    if (layout && (layout->rl_Flags & RLF_SIZEGIVEN)) {
        // A given size of 0 in one direction keeps the computed one.
        if (layout->rl_Width) innerW = layout->rl_Width;
        if (layout->rl_Height) innerH = layout->rl_Height;
    }
    // The inner size only grows here, so after several groups are laid out it fits the largest.
    r.innerWidth = std::max(r.innerWidth, innerW);
    r.innerHeight = std::max(r.innerHeight, innerH);
    if (layout) {
        layout->rl_Group = g;
        // Reports the content size without margins, and leaves a size given by the caller
        // untouched.
        if (!(layout->rl_Flags & RLF_SIZEGIVEN)) {
            layout->rl_Width = UWORD(g->og_Width);
            layout->rl_Height = UWORD(g->og_Height);
        }
    }
}

} // namespace qvs::gui

using namespace qvs::gui;

extern "C" BOOL qvs_FinishRequesterLayout(struct WinContext *wc, struct RequesterLayout *layout, APTR,
                                          struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r || !CurrentGroup(*r)) return FALSE;
    LayoutGroup(*r, CurrentGroup(*r), layout ? layout : r->layout);
    r->laidOut = true;
    return TRUE;
}

// The tabbed form: the window takes the size given in the layout record; the layout hook places the objects.
extern "C" BOOL qvs_FinishPageLayout(APTR, struct RequesterLayout *layout, struct WinContext *wc,
                                     struct QvShellBase *) {
    Req *r = ReqOf(wc);
    if (!r || !layout) return FALSE;
    // The record is not passed on: LayoutGroup() could write the content size into it, and the
    // lines below would then read that instead of the caller's size.
    if (struct ObjectGroup *g = CurrentGroup(*r)) LayoutGroup(*r, g, nullptr);
    if (layout->rl_Width) r->innerWidth = layout->rl_Width;
    if (layout->rl_Height) r->innerHeight = layout->rl_Height;
    r->laidOut = true;
    return TRUE;
}

extern "C" void qvs_ResetRequesterLayout(struct WinContext *wc, struct QvShellBase *) {
    if (Req *r = ReqOf(wc)) r->cursorY = 0;
}
