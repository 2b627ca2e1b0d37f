// The chain of a story's frames: live frames, their numbers, the frame's rectangles and insets, the frame
// under a point, the lone empty frame.
#include "stories/story.h"

#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/registry.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

BOOL story_IsLive(const struct StoryFrame *f) {
    return f && f->sf_Owner && !dob_IsDeleted(f->sf_Owner);
}

struct StoryFrame *story_FrameOf(APTR object) {
    struct ShellClass *cl = gob_Classes[GOB_STORY];
    if (!object || !cl || dob_Get(object, DOBA_Type) != OT_STORY) return nullptr;
    return static_cast<struct StoryFrame *>(SHELL_INST_DATA(cl, object));
}

struct StoryFrame *story_FirstFrame(struct StoryFrame *f) {
    if (!f) return nullptr;
    while (f->sf_Prev) f = f->sf_Prev;
    while (f && !story_IsLive(f)) f = f->sf_Next;
    return f;
}

struct StoryFrame *story_NextFrame(struct StoryFrame *f) {
    for (f = f ? f->sf_Next : nullptr; f && !story_IsLive(f); f = f->sf_Next) {}
    return f;
}

struct StoryFrame *story_PrevFrame(struct StoryFrame *f) {
    for (f = f ? f->sf_Prev : nullptr; f && !story_IsLive(f); f = f->sf_Prev) {}
    return f;
}

LONG story_FrameNumber(struct StoryFrame *f) {
    LONG n = 0;
    for (struct StoryFrame *p = story_PrevFrame(f); p; p = story_PrevFrame(p)) ++n;
    return n;
}

struct StoryFrame *story_LiveFrame(struct StoryFrame *f, LONG n) {
    if (n < 0) return nullptr;
    struct StoryFrame *x = story_FirstFrame(f);
    while (x && n-- > 0) x = story_NextFrame(x);
    return x;
}

// half the line weight in device pixels, plus one: across at the x resolution, down at the y resolution
void story_CalcInsets(struct StoryFrame *f) {
    const LONG w = *reinterpret_cast<const WORD *>(reinterpret_cast<const UBYTE *>(&f->sf_Record.sr_Prefs) +
                                                    offsetof(struct StoryPrefs, sy_Line) +
                                                    offsetof(struct LineFillSpec, lf_Word2));
    const LONG xr = f->sf_Render && f->sf_Render->rc_XRes > 0 ? f->sf_Render->rc_XRes : 72;
    const LONG yr = f->sf_Render && f->sf_Render->rc_YRes > 0 ? f->sf_Render->rc_YRes : 72;
    const LONG wx = geo_MulDivRound(w, xr, 720) / 2 + 1, wy = geo_MulDivRound(w, yr, 720) / 2 + 1;
    f->sf_Place.fp_Inset[0] = f->sf_Place.fp_Inset[2] = wx;
    f->sf_Place.fp_Inset[1] = f->sf_Place.fp_Inset[3] = wy;
}

void story_AreaRect(const struct StoryFrame *f, struct Rect32 *r) {
    r->x = f->sf_Record.sr_Rect.x;
    r->y = f->sf_Record.sr_Rect.y;
    r->w = f->sf_Place.fp_Width ? f->sf_Place.fp_Width : f->sf_Record.sr_Rect.w;
    r->h = f->sf_Place.fp_Height ? f->sf_Place.fp_Height : f->sf_Record.sr_Rect.h;
}

BOOL story_IsLoneEmpty(struct StoryFrame *f) {
    if (!story_IsLive(f) || story_PrevFrame(f) || story_NextFrame(f) || !f->sf_TE) return FALSE;
    struct MinList &paras = f->sf_TE->te_Paras;
    if (!paras.mlh_Head->mln_Succ || paras.mlh_Head->mln_Succ->mln_Succ) return FALSE;
    return TP_CHARS(reinterpret_cast<struct TextPara *>(paras.mlh_Head)) == 0;
}

// The frame whose text rectangle {left, top, text width, text height} holds the point (document units, right
// and bottom edges outside).
LONG story_FindFrame(struct StoryFrame *f, LONG x, LONG y) {
    LONG n = 0;
    for (struct StoryFrame *x0 = story_FirstFrame(f); x0; x0 = story_NextFrame(x0), ++n) {
        struct Rect32 r;
        story_AreaRect(x0, &r);
        if (x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h) return n;
    }
    return -1;
}

// The last line of frame n from start on (NULL: the flow's first line). With a limit above 0 a line of frame n
// reaching below it marks f overflowing and ends the walk; lines that fit clear the mark.
struct TextLine *story_LastLineInFrame(struct StoryFrame *f, LONG n, struct TextLine *start, LONG limit) {
    struct te *te = f->sf_TE;
    if (!te) return nullptr;
    struct MinNode *node = start ? &start->tl_Node : te->te_Lines.mlh_Head;
    struct TextLine *last = nullptr;
    for (; node->mln_Succ; node = node->mln_Succ) {
        auto *l = reinterpret_cast<struct TextLine *>(node);
        if (LONG(l->tlFrame) > n) break;
        if (LONG(l->tlFrame) < n) continue;
        if (limit > 0 && limit < l->tlYOff + l->tlLineHt) {
            f->sf_Record.sr_State |= SFS_OVERFLOW;
            return last;
        }
        if (limit > 0) f->sf_Record.sr_State &= ~SFS_OVERFLOW;
        last = l;
    }
    return last;
}

// After a frame was resized by a drag: the flow laid out again with the new size, each frame from it on as high
// as its lines (the last one overflowing when they do not fit), and the frames no text reaches removed.
void story_ResizeLayout(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    if (!te || !f->sf_Place.fp_Area) return;
    const LONG yr = f->sf_Render && f->sf_Render->rc_YRes > 0 ? f->sf_Render->rc_YRes : 72;
    const LONG insets = geo_MulDivRound(f->sf_Place.fp_Inset[1] + f->sf_Place.fp_Inset[3], 720, yr);
    const LONG height = f->sf_Record.sr_Rect.h;
    f->sf_Place.fp_Width = f->sf_Record.sr_Rect.w;
    f->sf_Place.fp_Height = height;
    ta_SetHeight(f->sf_Place.fp_Area, height - insets);
    if (struct StoryFrame *first = story_FirstFrame(f)) {
        te->te_CurFrame = 0;
        struct Rect32 r;
        story_AreaRect(first, &r);
        ta_Reformat(first->sf_Place.fp_Area, &r, first->sf_Place.fp_Inset);
        te->te_Flags &= ~TEF_GREW;
    }
    struct TextLine *sofar = nullptr;
    for (struct StoryFrame *g = f; g; g = story_NextFrame(g)) {
        LONG limit = -1;
        if (g == f && !f->sf_Next) limit = height - insets;
        else if (!g->sf_Next && (g->sf_Record.sr_State & SFS_OVERFLOW)) limit = g->sf_Record.sr_Rect.h - insets;
        struct TextLine *last = story_LastLineInFrame(g, story_FrameNumber(g), sofar, limit);
        const LONG bottom = last ? last->tlYOff + last->tlLineHt : STORY_MINHEIGHT;
        if (last) sofar = last;
        g->sf_Place.fp_Height = bottom + insets;
        if (g->sf_Place.fp_Area) ta_SetHeight(g->sf_Place.fp_Area, bottom);
        const struct TagItem tags[] = {{DOBA_Height, IPTR(g->sf_Place.fp_Height)}, {TAG_DONE, 0}};
        SetShellAttrsA(g->sf_Owner, tags);
        te->te_Flags &= ~TEF_GREW;
    }
    story_RemoveTrailingFrames(story_FirstFrame(f));
}
