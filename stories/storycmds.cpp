// The story commands and helpers: new flows and frames, the text engine's frame questions through a te's
// story object, the Frame settings of the selection, page-number fields in frames.
#include "stories/storycmds.h"

#include "stories/story.h"

#include "app/window.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/drag.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/rcontext.h"
#include "objects/select.h"
#include "sections/fields.h"
#include "sections/sections.h"
#include "text/te.h"

#include "plat/calllog.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}

// Gives the story object only when TEF_STORY is set, so a te without the flag counts as having no
// story whatever te_Story holds. The stg_ calls built on it then fall back to fixed answers: last
// frame, no frame found (-1), page 0.
APTR storyOf(struct te *te) { return te && (te->te_Flags & TEF_STORY) ? te->te_Story : nullptr; }

// Sends a method that takes one argument. The method ID has to come first in the message, since
// the receiver dispatches on it.
IPTR send1(APTR o, ULONG method, IPTR a) {
    struct { ULONG MethodID; IPTR a; } msg = {method, a};
    return DoShellMethodA(o, &msg);
}

// every live story frame of the current list
template <typename F> void eachFrame(struct CTAppData *ad, F f) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !h->doh_currentlist) return;
    for (struct MinNode *n = h->doh_currentlist->mlh_Head; n->mln_Succ;) {
        // The successor is read before the callback runs, so the callback may unlink its own
        // object without breaking the walk.
        struct MinNode *next = n->mln_Succ;
        auto *o = reinterpret_cast<struct DocObject *>(n);
        // An object marked deleted can still be linked in the list, so it is passed over here;
        // story_FrameOf then drops everything that is not a story.
        if (!dob_IsDeleted(o))
            if (struct StoryFrame *s = story_FrameOf(o)) f(o, s);
        n = next;
    }
}

// across the current text edit's columns
void columns(struct CTAppData *ad, LONG *x, LONG *width) {
    struct te *te = ad->ad_CurTE;
    if (!te) {
        *x = 0;
        *width = 720;
        return;
    }
    // The last column's index is kept within the arrays: 3 columns give 2, 0 or less gives 0, and
    // more than TE_MAXCOLUMNS gives the final entry. With a left edge of 720 and a last right edge
    // of 5400 the width is 4680, gaps between columns included.
    const LONG last = te->teColumns > 0 ? (te->teColumns <= TE_MAXCOLUMNS ? te->teColumns : TE_MAXCOLUMNS) - 1 : 0;
    *x = te->te_ColLeft[0];
    *width = te->te_ColRight[last] - *x;
}

// Scroll position turned from pixels into document units (720 for every rc_YRes pixels), plus a
// margin of 144. Scrolled 96 pixels at a resolution of 96, the result is 720 + 144 = 864; without
// a usable resolution it is 144.
LONG defaultTop(struct CTAppData *ad) {
    struct RenderContext *rc = ad->ad_Render;
    return (rc && rc->rc_YRes > 0 ? geo_MulDivRound(rc_ScrollY(rc), 720, rc->rc_YRes) : 0) + 144;
}

// ID of the frame made by the latest stg_NewFlow or stg_AddFrame. Both clear it on entry and set
// it only on success, so 0 means the latest call failed. There is one value for all documents.
ULONG gLastNewFrame = 0;

} // namespace

// Creation and applying differ for flows outside 1, 3 and 4: flow 2 gives wrap 1 here but wrap 0
// in stg_FlowToWrapOnApply.
WORD stg_FlowToWrapOnCreate(WORD flow) {
    switch (flow) {
    case 3: return 2;
    case 4: return 0;
    default: return 1;
    }
}
WORD stg_FlowToWrapOnApply(WORD flow) { return flow == 1 ? 1 : flow == 3 ? 2 : 0; }
// Bit 0 wins over bit 1, so wrap 3 reads back as flow 1. Flows 1, 3 and 4 survive the round trip
// through wraps 1, 2 and 0.
WORD stg_WrapToFlow(WORD wrap) { return (wrap & 1) ? 1 : (wrap & 2) ? 3 : 4; }

struct DocObject *stg_NewStoryObject(struct CTAppData *ad, struct StoryPrefs *prefs, struct te *te, LONG x, LONG y,
                                     LONG width) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !ad->ad_Render || !prefs) return nullptr;
    const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)},
                                   {DOBA_Page, rc_CurrentPage(ad->ad_Render)},
                                   {DOBA_ID, h->doh_LastID + 1},
                                   {DOBA_Left, IPTR(x)},
                                   {DOBA_Top, IPTR(y)},
                                   {DOBA_Width, IPTR(width)},
                                   {DOBA_Height, STORY_MINHEIGHT},
                                   {DOBA_WrapMode, IPTR(stg_FlowToWrapOnCreate(prefs->sy_TextFlow))},
                                   {DOBA_WrapDistance, IPTR(prefs->sy_FlowDistance)},
                                   {STORYA_Settings, IPTR(prefs)},
                                   {STORYA_NewText, 1},
                                   {STORYA_TextEdit, IPTR(te)},
                                   {TAG_DONE, 0}};
    auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, reinterpret_cast<CONST_STRPTR>(STORY_CLASS), tags));
    // The ID counter moves only once the object exists, so a failed creation uses up no ID.
    if (o) ++h->doh_LastID;
    return o;
}

// Returns 0 on success and 1 on refusal. A value of -1 for x, y or width asks for the default
// place. The caller's prefs are written to: their text settings are replaced with the document's
// current ones.
LONG stg_NewFlow(struct CTAppData *ad, struct StoryPrefs *prefs, LONG x, LONG y, LONG width, WORD tool) {
    rt_ReportCall("stg_NewFlow", 0, IPTR(x), IPTR(y), IPTR(width));
    gLastNewFrame = 0;
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !prefs || !ad->ad_Render || !h->doh_currentlist) return 1;
    // Noted before x is replaced, because it decides at the end whether the band is redrawn.
    const bool defaultX = x == -1;
    LONG cx, cw;
    columns(ad, &cx, &cw);
    if (x == -1) x = cx;
    // The default width runs from x to the right edge of the last column: with columns at 720,
    // 4680 wide, and x at 1440, it is 3960. An x beyond that edge gives a negative width, which
    // the size check refuses.
    if (width == -1) width = cx + cw - x;
    if (y == -1) y = defaultTop(ad);
    // a frame narrower than the smallest height is refused: nothing made, nothing changed
    if (width < STORY_MINHEIGHT) return 1;
    gob_app_DeselectAll(ad);
    prefs->sy_Text.cf_Type = ad->ad_Prefs.dp_TypePrefs;
    prefs->sy_Text.cf_Para = ad->ad_Prefs.dp_ParPrefs;
    prefs->sy_Text.cf_Long = 0;
    struct DocObject *o = stg_NewStoryObject(ad, prefs, nullptr, x, y, width);
    if (!o) return 1;
    // The object joins the current list before it is selected or activated, as the walks over
    // frames only see what is in that list.
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
    gob_app_SelectObject(ad, o, 0);
    gundo_BeginObjectStep(ad);
    if (ad->ad_ObjectMode != tool) gob_app_SetTool(ad->ad_Render, tool);
    if (tool == 0) {
        struct dobActivate a = {DOBM_ACTIVATE, nullptr, nullptr};
        DoShellMethodA(o, &a);
    }
    if (defaultX) rc_RedrawBand(ad->ad_Render, o->do_Rect.y, o->do_Rect.y + o->do_Rect.h, 1, o->do_Rect.x);
    gLastNewFrame = o->do_ID;
    return 0;
}

// Placement 0 takes x and width from the current columns and y from the scroll position; 1 takes x
// and width from the section's columns but keeps the caller's y; 2 uses all three as passed and
// needs an active frame that reports STORYA_Continues. Returns 0 on success, 1 otherwise.
LONG stg_AddFrame(struct CTAppData *ad, LONG x, LONG y, LONG width, WORD link, WORD placement) {
    rt_ReportCall("stg_AddFrame", 0, IPTR(ad), IPTR(link), IPTR(placement));
    gLastNewFrame = 0;
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !ad->ad_Render || !h->doh_currentlist) return 1;
    struct DocObject *active = h->doh_ActiveObject;
    struct StoryFrame *af = story_FrameOf(active);
    if (!af || !af->sf_TE || dob_IsDeleted(active)) return 1;
    if (placement == 2 && !dob_Get(active, STORYA_Continues)) return 1;
    struct te *te = af->sf_TE;
    // placement 1 takes its columns from the section te of the active frame's page
    struct te *section = te->te_Owner ? te->te_Owner : ad->ad_CurTE;
    gob_app_DeselectAll(ad);
    if (placement != 2) {
        struct te *saved = ad->ad_CurTE;
        // columns() reads ad_CurTE, so the section te stands in for it during that one call and
        // the real one is put back straight after.
        if (placement == 1) ad->ad_CurTE = section;
        LONG cx, cw;
        columns(ad, &cx, &cw);
        ad->ad_CurTE = saved;
        x = cx;
        width = cw;
        if (placement == 0) y = defaultTop(ad);
    }
    if (width < STORY_MINHEIGHT) return 1;
    struct StoryPrefs prefs;
    // A copy, so the changes below leave the active frame's own record alone. Wrap and distance
    // are asked from the object instead of its record, and the name is cleared so that the new
    // frame does not inherit it.
    std::memcpy(&prefs, &af->sf_Record.sr_Prefs, sizeof prefs);
    prefs.sy_TextFlow = stg_WrapToFlow(WORD(dob_Get(active, DOBA_WrapMode)));
    prefs.sy_FlowDistance = WORD(dob_Get(active, DOBA_WrapDistance));
    std::memset(prefs.sy_Name, 0, sizeof prefs.sy_Name);
    // Passing the active frame's te makes the new frame show the same flow; stg_NewFlow passes
    // null there.
    struct DocObject *o = stg_NewStoryObject(ad, &prefs, te, x, y, width);
    if (!o) return 1;
    struct dobList add = {DOBM_ADDTAIL, h->doh_currentlist};
    DoShellMethodA(o, &add);
    // the band is kept before linking: a frame no text reaches is disposed at once by the link
    const struct Rect32 band = o->do_Rect;
    const ULONG id = o->do_ID;
    // the head of the chain outlives the link (frames go only after the one the text ends in); the active
    // frame itself may go with the frames no text reaches
    struct StoryFrame *head = story_FirstFrame(af);
    struct storyLink lm = {STORYM_LINKFRAME, o, link};
    if (!DoShellMethodA(active, &lm)) {
        // not linked (nothing before the first frame): the frame goes without taking the flow with it
        if (struct StoryFrame *nf = story_FrameOf(o)) nf->sf_TE = nullptr;
        // Unlinked first, then disposed: the other order would leave the list pointing at a freed
        // node.
        struct ShellMsg remove = {DOBM_REMOVE}, dispose = {OM_DISPOSE};
        DoShellMethodA(o, &remove);
        DoShellMethodA(o, &dispose);
        return 1;
    }
    bool survived = false;
    // The new object may already be gone, so its pointer is only compared with the owners in the
    // chain and never followed until it has been found there.
    for (struct StoryFrame *n = head; n; n = story_NextFrame(n))
        if (n->sf_Owner == o) survived = true;
    if (!survived) {
        // Uses the rectangle saved before the link, since the object can no longer be read.
        if (placement != 2) rc_RedrawBand(ad->ad_Render, band.y, band.y + band.h, 1, band.x);
        te->te_Flags &= ~TEF_GREW;
        return 1;
    }
    gob_app_SelectObject(ad, o, 0);
    gundo_BeginObjectStep(ad);
    gob_app_SetTool(ad->ad_Render, 1);
    if (placement != 2) rc_RedrawBand(ad->ad_Render, o->do_Rect.y, o->do_Rect.y + o->do_Rect.h, 1, o->do_Rect.x);
    te->te_Flags &= ~TEF_GREW;
    gLastNewFrame = id;
    return 0;
}

ULONG stg_LastNewFrame(struct CTAppData *) { return gLastNewFrame; }

WORD stg_IsLastFrame(struct te *te, UWORD frame) {
    APTR o = storyOf(te);
    if (!o) return 1;
    // One variable carries both ways: the frame number goes in as the question and the get
    // replaces it with the answer.
    UQUAD n = frame;
    const struct TagItem tags[] = {{STORYA_IsLastFrame, IPTR(&n)}, {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
    return n ? 1 : 0;
}

void stg_SetFrame(struct te *te, UWORD frame) {
    rt_ReportCall("stg_SetFrame", 0, IPTR(te), IPTR(frame), 0);
    APTR o = storyOf(te);
    // Setting the current frame again sends nothing. Otherwise the story hears of the change while
    // te_CurFrame still holds the old number, which is updated only afterwards.
    if (!o || te->te_CurFrame == frame) return;
    send1(o, STORYM_SETFRAME, frame);
    te->te_CurFrame = frame;
}

LONG stg_FindFrame(struct te *te, LONG x, LONG y) {
    APTR o = storyOf(te);
    if (!o) return -1;
    struct storyPoint msg = {STORYM_FINDFRAME, x, y};
    // Goes through a signed type so that a -1 for no frame stays negative; 0 is a valid frame
    // number.
    return LONG(SIPTR(DoShellMethodA(o, &msg)));
}

LONG stg_FramePage(struct te *te, UWORD frame) {
    APTR o = storyOf(te);
    return o ? LONG(SIPTR(send1(o, STORYM_FRAMEPAGE, frame))) : 0;
}

void stg_CheckFit(struct te *te, struct TextLine *last) {
    rt_ReportCall("stg_CheckFit", 0, IPTR(te), IPTR(last), 0);
    if (APTR o = storyOf(te)) send1(o, STORYM_CHECKFIT, IPTR(last));
}

// Counts the selected story frames of the current list, so the result can be above 1.
LONG stg_SelectionHasStory(struct CTAppData *ad) {
    LONG n = 0;
    eachFrame(ad, [&](struct DocObject *o, struct StoryFrame *) {
        if (o->do_Flags & DOBF_SELECTED) ++n;
    });
    return n;
}

void stg_GetStoryParams(struct CTAppData *ad, struct StoryPrefs *prefs, struct Rect32 *rect) {
    struct ObjectHolder *h = holderOf(ad);
    if (!h || !prefs) return;
    // An active story frame comes first, then the first selected one in list order. With neither,
    // prefs and rect are left as they were.
    struct DocObject *o = story_FrameOf(h->doh_ActiveObject) ? h->doh_ActiveObject : nullptr;
    if (!o)
        eachFrame(ad, [&](struct DocObject *x, struct StoryFrame *) {
            if (!o && (x->do_Flags & DOBF_SELECTED)) o = x;
        });
    if (!o) return;
    if (rect) {
        const struct TagItem tags[] = {{DOBA_Rect, IPTR(rect)}, {TAG_DONE, 0}};
        struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
        DoShellMethodA(o, &get);
    }
    // Three of these receive values, but settings goes in holding the address of prefs, as the
    // place for the settings.
    UQUAD wrap = 0, distance = 0, name = 0, settings = UQUAD(IPTR(prefs));
    const struct TagItem tags[] = {{DOBA_WrapMode, IPTR(&wrap)},   {DOBA_WrapDistance, IPTR(&distance)},
                                   {DOBA_Name, IPTR(&name)},       {STORYA_Settings, IPTR(&settings)},
                                   {TAG_DONE, 0}};
    struct ShellOpGet get = {OM_GET, const_cast<struct TagItem *>(tags)};
    DoShellMethodA(o, &get);
    // Flow, distance and name are filled in after the get, so the object's own attributes win over
    // what the settings put in prefs.
    prefs->sy_TextFlow = stg_WrapToFlow(WORD(wrap));
    prefs->sy_FlowDistance = WORD(distance);
    std::memset(prefs->sy_Name, 0, sizeof prefs->sy_Name);
    if (name) std::strncpy(prefs->sy_Name, reinterpret_cast<const char *>(IPTR(name)), 33);
}

void stg_SetStoryParams(struct CTAppData *ad, const struct StoryPrefs *prefs, const struct Rect32 *rect) {
    rt_ReportCall("stg_SetStoryParams", 0, IPTR(ad), IPTR(prefs), IPTR(rect));
    if (!ad || !prefs || !ad->ad_Render) return;
    auto *drag = static_cast<struct DragState *>(ad->ad_Render->rc_DragState);
    // The drag state's flags are cleared before the loop, so the damage gathered below starts
    // afresh.
    if (drag) drag->ds_Flags = 0;
    eachFrame(ad, [&](struct DocObject *o, struct StoryFrame *) {
        if (!(o->do_Flags & DOBF_SELECTED)) return;
        // Damage is added before and again after the change, so the redraw covers both the old and
        // the new rectangle.
        if (drag) ptr_AddDamage(drag, &o->do_Rect);
        // The name is set only together with a rectangle. With several frames selected, each gets
        // the same rectangle and name.
        if (rect) {
            const struct TagItem place[] = {{DOBA_Rect, IPTR(rect)}, {DOBA_Name, IPTR(prefs->sy_Name)}, {TAG_DONE, 0}};
            SetShellAttrsA(o, place);
        }
        const struct TagItem tags[] = {{DOBA_WrapMode, IPTR(stg_FlowToWrapOnApply(prefs->sy_TextFlow))},
                                       {DOBA_WrapDistance, IPTR(prefs->sy_FlowDistance)},
                                       {STORYA_Settings, IPTR(prefs)},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(o, tags);
        if (drag) ptr_AddDamage(drag, &o->do_Rect);
    });
}

WORD stg_ActiveStoryAttr3(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    // Asks the active object whatever its type, and gives 0 when there is none.
    return h && h->doh_ActiveObject ? WORD(dob_Get(h->doh_ActiveObject, STORYA_Editing)) : 0;
}

void stg_ActivateFirstFrame(struct CTAppData *ad) {
    struct ObjectHolder *h = holderOf(ad);
    if (h && h->doh_ActiveObject) {
        struct ShellMsg msg = {STORYM_ACTIVATEFIRST};
        DoShellMethodA(h->doh_ActiveObject, &msg);
    }
}

void stg_SetAllFlag400(struct CTAppData *ad) {
    rt_ReportCall("stg_SetAllFlag400", 0, IPTR(ad), 0, 0);
    struct ObjectHolder *h = holderOf(ad);
    if (!h) return;
    // A message inside a message: each top-level object gets the broadcast, which names
    // STORYM_SETFLAG400 as the method to pass on. The walk covers the holder's top list, not the
    // current list that eachFrame uses.
    struct dobBroadcast b = {};
    b.MethodID = DOBM_BROADCAST;
    b.db_MethodID = STORYM_SETFLAG400;
    for (struct MinNode *n = h->doh_top_object_list.mlh_Head; n->mln_Succ; n = n->mln_Succ) DoShellMethodA(n, &b);
}

// A frame whose flow has page-number fields marks the section te of its page.
void stg_RefreshPageFields(struct CTAppData *ad, struct te *te) {
    rt_ReportCall("stg_RefreshPageFields", 0, IPTR(ad), IPTR(te), 0);
    if (!te) return;
    eachFrame(ad, [&](struct DocObject *, struct StoryFrame *f) {
        if (!f->sf_TE || f->sf_TE->te_Owner != te) return;
        // Called for its effect on te_HasPageField, which is read on the next line. The section's
        // mark is only ever set here, never cleared.
        dtf_HasPageNumberField(f->sf_TE);
        if (f->sf_TE->te_HasPageField) te->te_HasPageField = 1;
    });
}

// The page-number fields of the flows of frames on te's page: each shows its own frame's page (page < 0), or page.
void stg_SetPageFields(struct te *te, LONG page) {
    struct CTAppData *ad = te ? te_AppData(te) : nullptr;
    if (!ad) return;
    eachFrame(ad, [&](struct DocObject *o, struct StoryFrame *f) {
        // Relies on te_HasPageField being up to date, as stg_RefreshPageFields leaves it.
        if (!f->sf_TE || f->sf_TE->te_Owner != te || !f->sf_TE->te_HasPageField) return;
        // Frames of one chain share a te, so only the first live frame does the work: a flow over
        // three frames is updated once.
        if (story_FirstFrame(f) != f) return;
        // Page 0 counts as a given number; only a negative page asks the story for the page of its
        // frame 0.
        const LONG shown = page >= 0 ? page : LONG(SIPTR(send1(o, STORYM_FRAMEPAGE, 0)));
        dtf_PageNumberText(f->sf_TE, shown);
    });
}
