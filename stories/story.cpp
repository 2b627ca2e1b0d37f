// "story.dob": the class of a text frame, written on the root's class frame. Creation with a new flow or
// joining one, the attributes, frames following their text, the re-flow of the chain, trailing frames
// removed, linking, disposal, device changes, the settings re-applied and the bounds.
#include "stories/story.h"

#include "../objects/docroot.h"

#include "app/pens.h"
#include "app/window.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/holder.h"
#include "objects/memberindex.h"
#include "objects/objdoc.h"
#include "objects/objundo.h"
#include "objects/pointer.h"
#include "objects/registry.h"
#include "text/mouse.h"
#include "text/te.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

using dob::super;

// fields of the packed settings, by address (they sit at even offsets of the record)
template <class T> T *field(void *base, size_t offset) {
    // The k… offsets count from the start of StoryRecord, while most callers pass the whole
    // StoryFrame as base. That is only right as long as sf_Record is the first member of
    // StoryFrame.
    return reinterpret_cast<T *>(static_cast<UBYTE *>(base) + offset);
}
constexpr size_t kPrefs = offsetof(struct StoryRecord, sr_Prefs);
constexpr size_t kFill = kPrefs + offsetof(struct StoryPrefs, sy_Fill) + offsetof(struct LineFillSpec, lf_Colour);
constexpr size_t kFilled = kPrefs + offsetof(struct StoryPrefs, sy_Fill) + offsetof(struct LineFillSpec, lf_Word2);
constexpr size_t kLine = kPrefs + offsetof(struct StoryPrefs, sy_Line) + offsetof(struct LineFillSpec, lf_Colour);
constexpr size_t kWeight = kPrefs + offsetof(struct StoryPrefs, sy_Line) + offsetof(struct LineFillSpec, lf_Word2);
constexpr size_t kWrap = kPrefs + offsetof(struct StoryPrefs, sy_TextFlow);
constexpr size_t kDistance = kPrefs + offsetof(struct StoryPrefs, sy_FlowDistance);
constexpr size_t kName = kPrefs + offsetof(struct StoryPrefs, sy_Name);
// setOwn clears this many bytes at kName, so it must not exceed the size of sy_Name.
constexpr size_t kNameSize = 34;

struct StoryFrame *frameOf(void *data) { return static_cast<struct StoryFrame *>(data); }

WORD weight(struct StoryFrame *f) { return *field<WORD>(f, kWeight); }

// Goes through the object's attributes instead of writing sr_Rect.h, so the class's own set
// handling follows the change.
void setHeight(struct DocObject *o, LONG h) {
    const struct TagItem tags[] = {{DOBA_Height, IPTR(h)}, {TAG_DONE, 0}};
    SetShellAttrsA(o, tags);
}

// NULL without a render context or while no drag state is attached to it; callers must test the
// result.
struct DragState *dragOf(struct StoryFrame *f) {
    return f->sf_Render ? static_cast<struct DragState *>(f->sf_Render->rc_DragState) : nullptr;
}

// the vertical resolution of the frame's device
LONG yRes(const struct StoryFrame *f) { return f->sf_Render && f->sf_Render->rc_YRes > 0 ? f->sf_Render->rc_YRes : 72; }

void flushCache(struct DocObject *o, void *data, SIPTR level);

// a selected frame's handles toggled in the complement layer (drawn twice: gone)
void toggleHandles(struct StoryFrame *f) {
    struct RenderContext *rc = f->sf_Render;
    struct DocObject *o = f->sf_Owner;
    if (!rc || !rc->rc_XorRP || !(o->do_Flags & DOBF_SELECTED) || (rc->rc_Flags & RC_PRINTING)) return;
    struct dobDrawHandles m = {DOBM_DRAWHANDLES, static_cast<struct DragState *>(rc->rc_DragState), rc->rc_XorRP, {}, {}};
    rc_VisibleRect(rc, &m.dh_Visible);
    rc_ViewOrigin(rc, &m.dh_Origin);
    DoShellMethodA(o, &m);
}

// The record's rectangle is normalised in place, but only a copy is enlarged. With a line weight
// of 10, wrapping on and a distance of 20, the copy grows by 10 and then by 2 * 20 = 40, so by 50
// in all. Call it after any change of rectangle, weight, wrap or distance.
void updateBounds(struct DocObject *o, void *data) {
    struct StoryFrame *f = frameOf(data);
    geo_NormaliseRect(&f->sf_Record.sr_Rect);
    struct Rect32 r = f->sf_Record.sr_Rect;
    geo_InflateRect(&r, weight(f));
    if (*field<WORD>(f, kWrap)) geo_InflateRect(&r, 2 * LONG(*field<WORD>(f, kDistance)));
    dob_SetRect(o, &r);
    dob_SetDevRectFrom(o, &r, 1, 1);
}

// Hands the shared attribute code pointers into this frame's own record, so what it stores lands
// there directly. The pointers are good only while the frame lives, and their order must match the
// members of CommonFields.
struct dob::CommonFields fields(void *data) {
    struct StoryFrame *f = frameOf(data);
    struct Rect32 &r = f->sf_Record.sr_Rect;
    return {&r.x, &r.y, &r.w, &r.h, field<WORD>(f, kWrap), field<WORD>(f, kDistance), field<LONG>(f, kLine),
            field<LONG>(f, kFill)};
}

// The bit by which setOwn asks for a new layout; afterSet tests it once the tags have been taken.
constexpr ULONG kReapply = dob::SET_OWN;

// Takes one tag and returns the bits for afterSet. create passes this function to dob::setAttrs as
// well, where the result is checked for SET_FAILED only.
ULONG setOwn(struct DocObject *, void *data, const struct TagItem *t) {
    struct StoryFrame *f = frameOf(data);
    switch (t->ti_Tag) {
    case DOBA_Name: {
        // a name from a file may be longer than the field: at most 33 characters and the NUL
        char *name = field<char>(f, kName);
        // Clearing the whole field first supplies the NUL that strncpy leaves out for a long name,
        // and turns a null name into an empty one.
        std::memset(name, 0, kNameSize);
        if (t->ti_Data) std::strncpy(name, reinterpret_cast<const char *>(t->ti_Data), kNameSize - 1);
        return 0;
    }
    case DOBA_LineWeight:
        *field<WORD>(f, kWeight) = WORD(t->ti_Data);
        // A frame still marked new has not had its first layout, so there is nothing to re-apply;
        // create or the reading code lays it out later with the value just stored.
        return (f->sf_Flags & SFF_NEW) ? 0 : kReapply;
    // The fill does not move any text, so no layout is asked for; story_SetBackPen reads the value
    // the next time the frame is set.
    case DOBA_Filled: *field<WORD>(f, kFilled) = WORD(t->ti_Data); return 0;
    case STORYA_Settings:
        if (!t->ti_Data) return 0;
        // The caller's block must hold at least STORY_SETTINGSSIZE bytes.
        std::memcpy(&f->sf_Record.sr_Prefs, reinterpret_cast<const void *>(t->ti_Data), STORY_SETTINGSSIZE);
        return (f->sf_Flags & SFF_NEW) ? 0 : kReapply;
    // Only remembered here: create looks at it after all tags are taken, to decide whether to
    // build the text area at once.
    case STORYA_NewText: f->sf_NewText = ULONG(t->ti_Data); return 0;
    default: return 0;
    }
}

// store is input as well as output for two tags: STORYA_Settings finds the address of the caller's
// buffer in it, STORYA_IsLastFrame a frame number. False means that the tag is not one of these.
bool getOwn(struct DocObject *, void *data, ULONG tag, UQUAD *store) {
    struct StoryFrame *f = frameOf(data);
    switch (tag) {
    case DOBA_Name: *store = UQUAD(IPTR(field<char>(f, kName))); return true;
    case DOBA_LineWeight: *store = UQUAD(QUAD(weight(f))); return true;
    case DOBA_Filled: *store = UQUAD(QUAD(*field<WORD>(f, kFilled))); return true;
    case DOBA_Rotation: *store = 0; return true;
    case DOBA_SettingsKind: *store = SK_STORY; return true;
    case DOBA_Type: *store = OT_STORY; return true;
    case DOBA_Editing:
    case STORYA_Editing: *store = (f->sf_Flags & SFF_EDITING) ? 1 : 0; return true;
    case STORYA_Settings:
        std::memcpy(reinterpret_cast<void *>(IPTR(*store)), &f->sf_Record.sr_Prefs, STORY_SETTINGSSIZE);
        return true;
    case STORYA_TextEdit: *store = UQUAD(IPTR(f->sf_TE)); return true;
    // The number in store is replaced by the answer; a number without a live frame gives 0.
    case STORYA_IsLastFrame: {
        struct StoryFrame *n = story_LiveFrame(f, LONG(*store));
        *store = n && !story_NextFrame(n) ? 1 : 0;
        return true;
    }
    // With no next frame the answer is the overflow bit itself, so test it for nonzero and not for
    // 1.
    case STORYA_Continues: *store = f->sf_Next ? 1 : (f->sf_Record.sr_State & SFS_OVERFLOW); return true;
    case STORYA_LinkClick: *store = (f->sf_Flags & SFF_LINKCLICK) ? 1 : 0; return true;
    default: return false;
    }
}

// Re-applying the settings after the line weight or settings changed: placement, insets, the area's height,
// the owner's height, all paragraphs laid out again from this frame.
void applySettings(struct StoryFrame *f) {
    struct FramePlacement &p = f->sf_Place;
    p.fp_Height = f->sf_Record.sr_Rect.h;
    p.fp_Width = f->sf_Record.sr_Rect.w;
    story_CalcInsets(f);
    // Without an area or a flow, as for a frame still being read, the new insets and size are kept
    // and nothing is laid out.
    if (!p.fp_Area || !f->sf_TE) return;
    const LONG ry = yRes(f);
    // The area gets the frame's height less the top and bottom insets, which are in device dots
    // and are turned into 720ths of an inch. At 72 dots an inch, insets of 3 and 3 make 6 * 720 /
    // 72 = 60, so a frame 1440 high leaves 1380.
    ta_SetHeight(p.fp_Area, p.fp_Height - geo_MulDivRound(p.fp_Inset[1] + p.fp_Inset[3], 720, ry));
    // This sets an attribute from inside attribute handling. It does not run in circles, because
    // setOwn does not answer a height with kReapply.
    setHeight(f->sf_Owner, p.fp_Height);
    const LONG n = story_FrameNumber(f);
    // The frames of a flow share one te, so the current frame has to be this one before the layout
    // starts. A frame without a number counts as frame 0.
    f->sf_TE->te_CurFrame = UWORD(n < 0 ? 0 : n);
    struct Rect32 r;
    story_AreaRect(f, &r);
    ta_Reformat(p.fp_Area, &r, p.fp_Inset);
    // A flag left set would make a later rewrapDamage treat this layout as growth still to be
    // dealt with.
    f->sf_TE->te_Flags &= ~TEF_GREW;
}

void afterSet(struct DocObject *o, void *data, ULONG bits) {
    // The settings come first because they can change the height, and the bounds below are
    // computed from the result.
    if (bits & kReapply) applySettings(frameOf(data));
    flushCache(o, data, 4);
    updateBounds(o, data);
}

// Disposal's level -1: the area freed, the frame unlinked (the flow handed on) or the flow freed alone.
void flushCache(struct DocObject *o, void *data, SIPTR level) {
    // The cast makes the disposal level -1 a very large number, so disposal flushes the root's
    // cache too, just as level 4 does.
    if (ULONG(level) > 3) docobject_FlushCache(o, 4);
    if (level != -1) return;
    struct StoryFrame *f = frameOf(data);
    ta_Dispose(f->sf_Pool, f->sf_Place.fp_Area);
    f->sf_Place.fp_Area = nullptr;
    struct te *te = f->sf_TE;
    if (f->sf_Next || f->sf_Prev) {
        // The previous frame is preferred as heir; the next one serves only when the head of the
        // chain goes.
        struct StoryFrame *heir = f->sf_Prev ? f->sf_Prev : f->sf_Next;
        // The flow's three scroll pointers lead into the array of one frame. If that is this frame
        // they would dangle after disposal, so they move to the heir. Testing one is enough
        // because they are set together. The heir's own values apply from then on; this frame's
        // are not carried over.
        if (te && te->teTopValPtr == &f->sf_Scroll[1]) {
            te->teLftValPtr = &heir->sf_Scroll[0];
            te->teTopValPtr = &heir->sf_Scroll[1];
            te->teTotWdPtr = &heir->sf_Scroll[2];
        }
        // te_Story names the object at the head of the chain. sf_Next cannot be null here, since
        // one of the two neighbours exists and it is not the previous one.
        if (!f->sf_Prev && te) te->te_Story = f->sf_Next->sf_Owner;
        if (f->sf_Prev) f->sf_Prev->sf_Next = f->sf_Next;
        if (f->sf_Next) f->sf_Next->sf_Prev = f->sf_Prev;
        f->sf_Next = f->sf_Prev = nullptr;
    } else if (te) {
        // No neighbours are left, so this frame is the last user of the flow and frees it. A frame
        // that merely borrows a te must clear sf_TE before it gets here, as the failure path of
        // create does.
        ta_FreeSharedTE(te);
    }
    f->sf_TE = nullptr;
}

// The text area of a frame: placement from the frame, the first paragraph from its format when the flow has none.
bool createTextArea(struct StoryFrame *f) {
    // Needs sf_TE, sf_Window and sf_Pool to be set. The placement is cleared first, so an area
    // already held would be lost; story_FinishRead checks for one before calling.
    struct FramePlacement &p = f->sf_Place;
    std::memset(&p, 0, sizeof p);
    story_CalcInsets(f);
    p.fp_Width = f->sf_Record.sr_Rect.w;
    // The starting height holds just the insets and one dot: insets of 3 and 3 at 72 dots an inch
    // give 7 * 720 / 72 = 70. The callers raise it to the frame's real height afterwards.
    p.fp_Height = geo_MulDivRound(p.fp_Inset[1] + 1 + p.fp_Inset[3], 720, yRes(f));
    struct CellFormat format = f->sf_Record.sr_Prefs.sy_Text;
    p.fp_Area = ta_Create(f->sf_Window, f->sf_TE, f->sf_Pool, f->sf_Render, &format, TA_ONLYIFEMPTY);
    return p.fp_Area != nullptr;
}

// Makes this frame the holder of the flow's scroll values. It is done for the frame that starts a
// flow or becomes its head; a frame that joins further on only zeroes its own array. sf_TE must be
// set.
void pointScroll(struct StoryFrame *f) {
    f->sf_Scroll[0] = f->sf_Scroll[1] = f->sf_Scroll[2] = 0;
    f->sf_TE->teLftValPtr = &f->sf_Scroll[0];
    f->sf_TE->teTopValPtr = &f->sf_Scroll[1];
    f->sf_TE->teTotWdPtr = &f->sf_Scroll[2];
}

// The message runs through the object's class, so the unlinking and the clearing of references in
// dispose take place. The object must not be touched afterwards.
void disposeObject(struct DocObject *o) {
    struct ShellMsg dispose = {OM_DISPOSE};
    DoShellMethodA(o, &dispose);
}

// OM_NEW: the root's object, then the frame's flow, its tags, its text area and first layout.
IPTR create(struct ShellClass *cl, APTR object, struct ShellOpSet *msg) {
    const IPTR made = super(cl, object, msg);
    if (!made) return 0;
    auto *o = reinterpret_cast<struct DocObject *>(made);
    struct StoryFrame *f = frameOf(SHELL_INST_DATA(cl, o));
    struct CTAppData *ad = o->do_Document;
    struct ObjectHolder *holder = dob_Holder(o);
    struct RenderContext *rc = dob_Render(o);
    o->do_Flags = UWORD((o->do_Flags & ~DOBF_TURNS) | DOBF_EDITING | DOBF_NOGROUP);
    f->sf_Window = holder ? holder->doh_Window : nullptr;
    f->sf_Pool = f->sf_Window ? &f->sf_Window->wc_GUI.gui_Pool : nullptr;
    f->sf_Render = rc;
    f->sf_Owner = o;
    // Set before any tag is taken, so that setOwn does not ask for a layout of a frame that has no
    // text area yet.
    f->sf_Flags = SFF_NEW;
    f->sf_NewText = 0;
    // The document's defaults go in before the tags, so that the tags can override them.
    if (ad) std::memcpy(&f->sf_Record.sr_Prefs, &ad->ad_Prefs.dp_StoryPrefs, sizeof(struct StoryPrefs));
    f->sf_Record.sr_Rect = o->do_Rect;
    // A flow given here is shared, not linked: sf_Prev and sf_Next stay as they are until
    // STORYM_LINKFRAME, which insists that both frames already have the same te.
    auto *join = reinterpret_cast<struct te *>(GetTagValue(STORYA_TextEdit, 0, msg->ops_AttrList));
    const bool loading = rc && (rc->rc_Flags & RC_LOADING);
    auto fail = [&]() -> IPTR {
        // A joined flow belongs to the frames already in it. This frame has no neighbours yet, so
        // with sf_TE still set flushCache would take it for the last user and free the flow under
        // the others.
        if (join) f->sf_TE = nullptr;
        if (holder && holder->doh_ActiveObject == o) holder->doh_ActiveObject = nullptr;
        disposeObject(o);
        return 0;
    };
    // A frame being read gets only its tags and bounds here and remains new. story_AttachRead
    // gives it a flow later, and story_FinishRead its text area.
    if (!join && loading) {
        dob::setAttrs(o, fields(f), msg->ops_AttrList, setOwn, f);
        updateBounds(o, f);
        return made;
    }
    if (join) {
        f->sf_TE = join;
    } else {
        f->sf_TE = f->sf_Window && ad ? ta_NewSharedTE(f->sf_Window, ad, TEF_STORY) : nullptr;
        if (!f->sf_TE) return fail();
        f->sf_TE->te_Story = o;
    }
    if (!join) pointScroll(f);
    else f->sf_Scroll[0] = f->sf_Scroll[1] = f->sf_Scroll[2] = 0;
    if (dob::setAttrs(o, fields(f), msg->ops_AttrList, setOwn, f) & dob::SET_FAILED) return fail();
    // After the tags, because they may have changed the settings and the size.
    story_CalcInsets(f);
    if (holder) holder->doh_ActiveObject = o;
    // Without STORYA_NewText the frame is returned with its flow but no text area, and SFF_NEW
    // stays set.
    if (f->sf_NewText) {
        if (!createTextArea(f)) return fail();
        if (!join) {
            // The current section's text edit becomes the owner; framePage takes the page height
            // from it and story_SetBackPen the fallback pen.
            f->sf_TE->te_Owner = ad ? ad->ad_CurTE : nullptr;
            struct Rect32 r;
            story_AreaRect(f, &r);
            // Only a new flow is laid out here. A joining frame is not in the chain yet, and
            // linkFrame starts the layout once it is.
            if (!ta_Relayout(f->sf_Place.fp_Area, &r, f->sf_Place.fp_Inset)) return fail();
            f->sf_TE->te_Flags &= ~TEF_GREW;
        }
        // The larger of the wanted height and the height the placement needs: with 70 needed, a
        // rectangle of 500 stays 500 and one of 40 becomes 70. The area and the record below are
        // then brought to the same figure.
        f->sf_Place.fp_Height = f->sf_Record.sr_Rect.h < f->sf_Place.fp_Height ? f->sf_Place.fp_Height
                                                                               : f->sf_Record.sr_Rect.h;
        ta_SetHeight(f->sf_Place.fp_Area, f->sf_Place.fp_Height -
                                              geo_MulDivRound(f->sf_Place.fp_Inset[1] + f->sf_Place.fp_Inset[3], 720, yRes(f)));
        f->sf_Record.sr_Rect.h = f->sf_Place.fp_Height;
        // From here on a change of weight or settings lays the text out again.
        f->sf_Flags &= ~SFF_NEW;
    }
    flushCache(o, f, 4);
    updateBounds(o, f);
    return made;
}

IPTR dispose(struct ShellClass *cl, struct DocObject *o, struct StoryFrame *f, APTR msg) {
    // The render context and the holder may both still point at this object; they are cleared
    // before its memory goes.
    if (f->sf_Render && f->sf_Render->rc_DisposeObject == o) f->sf_Render->rc_DisposeObject = nullptr;
    struct ObjectHolder *h = dob_Holder(o);
    if (h && h->doh_ActiveObject == o) h->doh_ActiveObject = nullptr;
    // the class disposes trailing and lone empty frames itself: no undo step may name them afterwards
    if (o->do_Document) gundo_ForgetObject(o->do_Document, o);
    // Has to precede the root's disposal, which ends the life of the instance data that f points
    // to.
    flushCache(o, f, -1);
    return super(cl, o, msg);
}

IPTR setDevice(struct ShellClass *cl, struct DocObject *o, struct StoryFrame *f, struct dobSetDevice *msg) {
    super(cl, o, msg);
    // The te is shared, so each frame of the flow stores the same resolution in it again. The os_
    // fields hold ten times the figure: 72 is kept as 720.
    if (struct te *te = f->sf_TE) {
        te->te_XDpi = WORD(msg->ds_XDpi);
        te->te_YDpi = WORD(msg->ds_YDpi);
        te->te_DPI.os_XRes = UWORD(msg->ds_XDpi * 10);
        te->te_DPI.os_YRes = UWORD(msg->ds_YDpi * 10);
    }
    story_CalcInsets(f);
    // A layout put off by STORYM_SETFLAG400 is made up here, once, with the new resolution already
    // in the te.
    if (f->sf_Flags & SFF_RELAYOUT) {
        applySettings(f);
        f->sf_Flags &= ~SFF_RELAYOUT;
    }
    flushCache(o, f, 4);
    updateBounds(o, f);
    return 0;
}

// STORYM_TEXTCHANGED: the current frame grows or shrinks with its text (an overflowing frame does not grow).
IPTR textChanged(struct StoryFrame *f, struct storyTextChanged *msg) {
    if (!f->sf_TE) return 0;
    // The frame that changes is the flow's current one, not necessarily the one that received the
    // message.
    struct StoryFrame *cur = story_LiveFrame(f, f->sf_TE->te_CurFrame);
    if (!cur) return 0;
    const LONG delta = LONG(msg->st_Delta);
    // Only growth is refused; a negative delta still gets through, so an overflowing frame can
    // shrink.
    if (delta > 0 && (cur->sf_Record.sr_State & SFS_OVERFLOW)) return 0;
    // The change really made, which differs from the delta when the minimum height stops it.
    return IPTR(SIPTR(story_ResizeToText(cur, delta)));
}

IPTR checkFit(struct StoryFrame *f, struct storyLine *msg) {
    if (!f->sf_TE || !msg->sl_Line) return 0;
    struct StoryFrame *cur = story_LiveFrame(f, msg->sl_Line->tlFrame);
    if (!cur) return 0;
    // A line whose bottom just touches the limit fits: offset 100 and height 12 against a bottom
    // of 112. The overflow state is only ever cleared here, not set.
    if (msg->sl_Line->tlYOff + msg->sl_Line->tlLineHt <= f->sf_TE->teBodyBot) cur->sf_Record.sr_State &= ~SFS_OVERFLOW;
    return 1;
}

IPTR reflowAll(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    if (!te) return 1;
    struct StoryFrame *first = story_FirstFrame(f);
    struct StoryFrame *target = f;
    // TEF_REFLOW belongs to the whole flow and is cleared after the layout, so sending the message
    // to several frames lays the text out once. Without the flag, only the receiver's new mark and
    // the growth flag are cleared.
    if ((te->te_Flags & TEF_REFLOW) && first) {
        te->te_CurFrame = 0;
        story_SetBackPen(first);
        struct Rect32 r;
        story_AreaRect(first, &r);
        // A first frame still marked new has not been laid out before and takes the full first
        // layout; otherwise the existing paragraphs are reformatted.
        if (first->sf_Flags & SFF_NEW) ta_Relayout(first->sf_Place.fp_Area, &r, first->sf_Place.fp_Inset);
        else ta_Reformat(first->sf_Place.fp_Area, &r, first->sf_Place.fp_Inset);
        te->te_Flags &= ~TEF_REFLOW;
        target = first;
    }
    target->sf_Flags &= ~SFF_NEW;
    te->te_Flags &= ~TEF_GREW;
    return 1;
}

void rewrapDamage(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    struct DragState *drag = dragOf(f);
    struct CTAppData *ad = f->sf_Owner ? f->sf_Owner->do_Document : nullptr;
    if (!te || !(te->te_Flags & TEF_GREW)) return;
    // Cleared even if there turns out to be nothing to rewrap, so that one growth is handled once.
    te->te_Flags &= ~TEF_GREW;
    if (drag && ad && ad->ad_CurTE && (drag->ds_Flags & DSF_DAMAGE)) {
        // The damaged area is a band of the section's text, not of this flow: damage at y 1000
        // with height 200 rewraps 1000 to 1200. Clearing the flag afterwards keeps the same band
        // from being done again.
        tms_RewrapBand(ad->ad_CurTE, drag->ds_Damage.y, drag->ds_Damage.y + drag->ds_Damage.h, 1, drag->ds_Damage.x);
        drag->ds_Flags &= ~DSF_DAMAGE;
    }
}

IPTR activateFirst(struct StoryFrame *f) {
    struct StoryFrame *first = story_FirstFrame(f);
    if (!first) return 1;
    // TRUE means that the frame being edited was among those removed, so editing is taken up again
    // in the first frame. The removal also sets TEF_GREW, which lets rewrapDamage below do its
    // work.
    if (story_RemoveTrailingFrames(first)) {
        struct dobActivate a = {DOBM_ACTIVATE, nullptr, nullptr};
        DoShellMethodA(first->sf_Owner, &a);
    }
    rewrapDamage(first);
    return 1;
}

// STORYM_LINKFRAME: the new frame spliced after the anchor (the receiver, or its previous live frame for mode 1).
IPTR linkFrame(struct StoryFrame *f, struct storyLink *msg) {
    struct StoryFrame *n = story_FrameOf(msg->sl_Object);
    // The new frame must have been created with this flow's te, and must not be in the chain yet,
    // because its links are overwritten below.
    if (!n || n == f || n->sf_TE != f->sf_TE) return 0;
    struct StoryFrame *anchor = msg->sl_Mode == 1 ? story_PrevFrame(f) : f;
    if (!anchor) return 0;   // nothing before the first frame
    // The new frame takes over the anchor's old successor before anchor->sf_Next is replaced; in
    // the other order the rest of the chain would be lost.
    n->sf_Prev = anchor;
    n->sf_Next = anchor->sf_Next;
    if (anchor->sf_Next) anchor->sf_Next->sf_Prev = n;
    anchor->sf_Next = n;
    // The anchor's text now has a frame to run on into.
    anchor->sf_Record.sr_State &= ~SFS_OVERFLOW;
    // Both are needed, in this order: the first sets TEF_REFLOW, without which the second would
    // not lay anything out.
    struct ShellMsg inval = {STORYM_INVALIDATE}, reflow = {STORYM_REFLOWALL};
    DoShellMethodA(anchor->sf_Owner, &inval);
    DoShellMethodA(anchor->sf_Owner, &reflow);
    // A new frame at the end stays even when empty, because the call does nothing for a frame
    // without a successor. In the middle of a chain the frames behind the text's end go, possibly
    // n or f among them, so neither is used after this.
    story_RemoveTrailingFrames(n);
    return 1;
}

IPTR framePage(struct StoryFrame *f, struct storyFrameNo *msg) {
    struct StoryFrame *n = story_LiveFrame(f, LONG(msg->sn_Frame));
    struct te *section = f->sf_TE ? f->sf_TE->te_Owner : nullptr;
    if (!n || !section || section->te_PageHeight <= 0) return 0;
    // Whole pages above the frame's top: with a page height of 7920, y 7919 is page 0 and y 8000
    // is page 1. An unknown frame or section also gives 0.
    return IPTR(SIPTR(n->sf_Record.sr_Rect.y / section->te_PageHeight));
}

IPTR resetLinks(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    // The flag is kept in the shared te, so only the first frame asked walks the chain; the others
    // return at once.
    if (!te || !(te->te_Flags & TEF_LINKNUMBERS)) return 1;
    te->te_Flags &= ~TEF_LINKNUMBERS;
    for (struct StoryFrame *n = story_FirstFrame(f); n; n = story_NextFrame(n)) n->sf_Record.sr_Link = 0;
    return 1;
}

IPTR clearMarks(struct StoryFrame *f) {
    if (!(f->sf_Flags & SFF_MARKS)) return 1;
    struct StoryFrame *head = f;
    while (head->sf_Prev) head = head->sf_Prev;
    // All marks go in one walk, so the other frames of the chain return at the first test when the
    // message reaches them.
    for (struct StoryFrame *n = head; n; n = n->sf_Next) n->sf_Flags &= ~SFF_MARKS;
    return 1;
}

IPTR trimFrames(struct StoryFrame *f) {
    // One frame being edited anywhere in the flow keeps all of them, since the trailing frame may
    // be the one just about to be typed in.
    for (struct StoryFrame *n = story_FirstFrame(f); n; n = story_NextFrame(n))
        if (n->sf_Flags & SFF_EDITING) return 1;
    if (struct StoryFrame *first = story_FirstFrame(f)) story_RemoveTrailingFrames(first);
    return 1;
}

IPTR bindSection(struct StoryFrame *f, struct DocObject *o) {
    if (f->sf_TE && o->do_Document) f->sf_TE->te_Owner = gob_app_SectionTE(o->do_Document, o->do_Page);
    return 1;
}

// Until frames draw their border and fill, a frame draws its text: a redraw keeps what was typed.
IPTR draw(struct StoryFrame *f, struct dobDraw *msg) {
    if (!f->sf_TE || !f->sf_Place.fp_Area || !story_IsLive(f)) return 1;
    const LONG n = story_FrameNumber(f);
    if (n < 0) return 1;
    struct te *te = f->sf_TE;
    // Drawing makes this frame the current one of the shared te. The earlier one is put back
    // below, or the next typing would go by the placement of whichever frame was drawn last.
    const UWORD saved = te->te_CurFrame;
    story_SetFrame(f, UWORD(n));
    struct Rect32 r;
    story_AreaRect(f, &r);
    ta_RenderText(f->sf_Place.fp_Area, msg->dd_RPort, 0, &r, f->sf_Place.fp_Inset, &msg->dd_Area, &msg->dd_Dest);
    if (saved != te->te_CurFrame) {
        if (struct StoryFrame *back = story_LiveFrame(f, saved)) story_SetFrame(back, saved);
    }
    return 1;
}

bool pointerTool(struct DocObject *o) { return o->do_Document && o->do_Document->ad_ObjectMode == 1; }

// The restricted drags: only with the pointer tool and no link gesture; a resize only for the active object.
bool dragAllowed(struct StoryFrame *f, struct DocObject *o, struct DragState *drag) {
    if (!pointerTool(o) || (f->sf_Flags & SFF_POINTERACTIVE)) return false;
    // A message without a drag state is treated like a move.
    if (!drag || drag->ds_Transform.mode == DTM_MOVE) return true;
    struct ObjectHolder *h = dob_Holder(o);
    return h && h->doh_ActiveObject == o;
}

IPTR usesFont(struct StoryFrame *f, struct dobUsesFont *msg) {
    return f->sf_Place.fp_Area ? IPTR(ta_UsesFont(f->sf_Place.fp_Area, reinterpret_cast<const struct FontName *>(msg->du_Font)))
                               : 0;
}

// The functions dob::runFrame calls for the messages all document objects share. The entries go by
// position, so their order must follow ClassFrame.
const struct dob::ClassFrame kFrame = {false, fields, setOwn, getOwn, afterSet, flushCache, updateBounds, nullptr, 0};

} // namespace

// Returns the change really made, 0 if none. From 500 with a delta of 120 the frame becomes 620
// and the damage reaches 120 further down; on shrinking, the old rectangle already covers
// everything.
LONG story_ResizeToText(struct StoryFrame *f, LONG delta) {
    struct DocObject *o = f->sf_Owner;
    struct FramePlacement &p = f->sf_Place;
    const LONG old = p.fp_Height;
    LONG now = old + delta;
    if (now < STORY_MINHEIGHT) now = STORY_MINHEIGHT;
    if (now == old) return 0;
    // Copied before setHeight changes the object.
    struct Rect32 damage = o->do_Rect;
    p.fp_Height = now;
    if (p.fp_Area) ta_SetHeight(p.fp_Area, now - geo_MulDivRound(p.fp_Inset[1] + p.fp_Inset[3], 720, yRes(f)));
    // the handles move with the frame's bottom: off at the old place, on at the new one
    toggleHandles(f);
    // The record moves by the difference instead of being set to the new placement height, so any
    // difference between the two heights is kept.
    setHeight(o, f->sf_Record.sr_Rect.h + (now - old));
    toggleHandles(f);
    if (now > old) damage.h += now - old;
    if (struct DragState *drag = dragOf(f)) ptr_AddDamage(drag, &damage);
    return now - old;
}

BOOL story_RemoveTrailingFrames(struct StoryFrame *f) {
    struct te *te = f ? f->sf_TE : nullptr;
    if (!te || !f->sf_Next) return FALSE;
    auto *last = reinterpret_cast<struct TextLine *>(te->te_Lines.mlh_TailPred);
    // In an empty list the tail pointer does not lead to a line, so it is not read and frame 0 is
    // the one kept.
    const LONG n = te->te_Lines.mlh_Head->mln_Succ ? last->tlFrame : 0;
    struct StoryFrame *keep = story_LiveFrame(f, n);
    if (!keep) return FALSE;
    BOOL edited = FALSE;
    // live frames only: a deleted frame belongs to its undo step, which disposes it
    for (struct StoryFrame *next = story_NextFrame(keep); next; next = story_NextFrame(keep)) {
        te->te_Flags |= TEF_GREW;
        // Read before the removal, since DOBM_REMOVE ends the editing.
        if (next->sf_Flags & SFF_EDITING) edited = TRUE;
        struct DocObject *o = next->sf_Owner;
        if (struct DragState *drag = dragOf(next)) ptr_AddDamage(drag, &o->do_Rect);
        struct ShellMsg remove = {DOBM_REMOVE};
        DoShellMethodA(o, &remove);
        // Disposal unlinks the frame, so the loop asks again for the successor of keep. The flow
        // itself survives, because keep is still in the chain.
        disposeObject(o);
    }
    return edited;
}

void story_SetBackPen(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    if (!te) return;
    const LONG colour = *field<LONG>(f, kFill);
    LONG pen = -1;
    // The pen is looked up only for a filled frame with a colour from 0 to 15; otherwise -1 stays
    // and leads to the fallback.
    if (*field<WORD>(f, kFilled) && colour >= 0 && colour < 16 && f->sf_Window) pen = ctm_GetPen(f->sf_Window, colour);
    // a colour outside the palette, or a pen that cannot be had, keeps the section's back pen
    if (pen < 0) pen = te->te_Owner ? te->te_Owner->te_BackPen : te->te_BackPen;
    te->te_BackPen = WORD(pen);
}

void story_SetFrame(struct StoryFrame *f, UWORD n) {
    struct StoryFrame *target = story_LiveFrame(f, n);
    if (!target) {
        // past the chain: the last live frame, none without one
        for (struct StoryFrame *x = story_FirstFrame(f); x; x = story_NextFrame(x)) target = x;
        if (!target) return;
    }
    // Without an area nothing is installed and the flow keeps its current frame.
    if (!target->sf_Place.fp_Area || !target->sf_TE) return;
    story_SetBackPen(target);
    struct Rect32 r;
    story_AreaRect(target, &r);
    ta_Install(target->sf_Place.fp_Area, 1, &r, target->sf_Place.fp_Inset);
}

// A frame read from a file joins the flow read before it (in the order of the stored positions) or starts one.
BOOL story_AttachRead(struct StoryFrame *f, struct te *join) {
    struct DocObject *o = f->sf_Owner;
    struct CTAppData *ad = o->do_Document;
    // A frame that already has its flow is left alone, so a repeated call does no harm.
    if (f->sf_TE) return TRUE;
    if (!join) {
        f->sf_TE = f->sf_Window && ad ? ta_NewSharedTE(f->sf_Window, ad, TEF_STORY) : nullptr;
        if (!f->sf_TE) return FALSE;
        f->sf_TE->te_Story = o;
        f->sf_TE->te_Owner = ad->ad_CurTE;
        pointScroll(f);
    } else {
        struct StoryFrame *head = story_FrameOf(join->te_Story);
        if (!head) return FALSE;
        while (head->sf_Prev) head = head->sf_Prev;
        f->sf_TE = join;
        f->sf_Scroll[0] = f->sf_Scroll[1] = f->sf_Scroll[2] = 0;
        struct StoryFrame *before = nullptr, *after = nullptr;
        for (struct StoryFrame *n = head; n; n = n->sf_Next) {
            // Frames with equal positions stay in the order read. Into a chain at 1 and 3,
            // position 2 goes between them, and another 3 goes behind the first.
            if (n->sf_Record.sr_Position > f->sf_Record.sr_Position) {
                before = n;
                break;
            }
            after = n;
        }
        f->sf_Prev = after;
        f->sf_Next = before;
        if (after) after->sf_Next = f;
        if (before) before->sf_Prev = f;
        if (!after) {
            // the lowest position read so far heads the chain and is the flow's object
            join->te_Story = o;
            pointScroll(f);
        }
    }
    story_CalcInsets(f);
    return TRUE;
}

// The text area of a frame read (its flow's paragraphs already there), its height the stored one.
BOOL story_FinishRead(struct StoryFrame *f) {
    // A second call changes nothing and only reports whether there is a flow.
    if (!f->sf_TE || f->sf_Place.fp_Area) return f->sf_TE != nullptr;
    if (!createTextArea(f)) return FALSE;
    f->sf_Place.fp_Height = f->sf_Record.sr_Rect.h < f->sf_Place.fp_Height ? f->sf_Place.fp_Height
                                                                           : f->sf_Record.sr_Rect.h;
    ta_SetHeight(f->sf_Place.fp_Area, f->sf_Place.fp_Height -
                                          geo_MulDivRound(f->sf_Place.fp_Inset[1] + f->sf_Place.fp_Inset[3], 720, yRes(f)));
    f->sf_Record.sr_Rect.h = f->sf_Place.fp_Height;
    // laid out once the run is read (STORYM_REFLOWALL): the frame stays new until then
    f->sf_TE->te_Flags |= TEF_REFLOW;
    flushCache(f->sf_Owner, f, 4);
    updateBounds(f->sf_Owner, f);
    return TRUE;
}

struct ShellClass *story_MakeClass(struct QvShellBase *base) {
    return gob_MakeClass(STORY_CLASS, DOCOBJECT_CLASS, sizeof(struct StoryFrame), story_Dispatch, base);
}

IPTR story_Dispatch(struct Hook *hook, APTR object, APTR message) {
    struct ShellClass *cl = SHELLCLASS_FROM_HOOK(hook);
    const ULONG id = static_cast<struct ShellMsg *>(message)->MethodID;
    // Handled before anything else: until the root has made the object there is no instance data
    // for f to point to.
    if (id == OM_NEW) return create(cl, object, static_cast<struct ShellOpSet *>(message));
    auto *o = static_cast<struct DocObject *>(object);
    struct StoryFrame *f = frameOf(SHELL_INST_DATA(cl, object));
    switch (id) {
    // These two are taken before runFrame, because they do their own work around the call of the
    // root class.
    case OM_DISPOSE: return dispose(cl, o, f, message);
    case DOBM_SETDEVICE: return setDevice(cl, o, f, static_cast<struct dobSetDevice *>(message));
    default: break;
    }
    IPTR result;
    if (dob::runFrame(kFrame, cl, object, message, &result)) return result;
    switch (id) {
    case DOBM_REMOVE:
        // removing an edited frame runs the whole end of editing
        if ((f->sf_Flags & SFF_EDITING) && f->sf_Handler) {
            struct dobActivate end = {DOBM_DEACTIVATE, f->sf_Handler, nullptr};
            DoShellMethodA(o, &end);
        }
        return super(cl, object, message);
    case DOBM_READ: return IPTR(SIPTR(story_Read(f, static_cast<struct dobRead *>(message)->dr_IFF)));
    case DOBM_WRITE: {
        // The root writes its part first; a nonzero result from it ends the writing and is passed
        // on.
        if (const IPTR r = super(cl, object, message)) return r;
        auto *w = static_cast<struct dobWrite *>(message);
        return IPTR(SIPTR(story_Write(f, w->dw_IFF, w->dw_Mode)));
    }
    case DOBM_DRAW: return draw(f, static_cast<struct dobDraw *>(message));
    case DOBM_PRINTPS:
    case DOBM_PRINTPDF: return 0;
    case DOBM_ACTIVATE: return story_Activate(cl, f, static_cast<struct dobActivate *>(message));
    case DOBM_HANDLEINPUT: return story_HandleInput(cl, f, static_cast<struct dobActivate *>(message));
    case DOBM_DEACTIVATE: return story_Deactivate(cl, f, static_cast<struct dobActivate *>(message));
    case DOBM_DRAGSTART:
        return dragAllowed(f, o, static_cast<struct dobDragStart *>(message)->ds_Drag) ? super(cl, object, message) : 0;
    case DOBM_DRAGMOVE:
        return dragAllowed(f, o, static_cast<struct dobDrag *>(message)->dd_Drag) ? super(cl, object, message) : 0;
    case DOBM_DRAGEND: {
        if (!dragAllowed(f, o, static_cast<struct dobDrag *>(message)->dd_Drag)) return 0;
        auto *drag = static_cast<struct dobDrag *>(message)->dd_Drag;
        // Noted before the root ends the drag, while the mode is still that of the gesture. The
        // text is laid out only afterwards, when the new rectangle is in place.
        const bool resized = drag && drag->ds_Transform.mode == DTM_RESIZE;
        const IPTR r = super(cl, object, message);
        if (resized) story_ResizeLayout(f);
        return r;
    }
    case DOBM_DRAWDRAG:
        return pointerTool(o) ? super(cl, object, message) : 0;
    case DOBM_ENDEDIT:
        if ((f->sf_Flags & SFF_EDITING) && f->sf_Handler) {
            struct dobActivate end = {DOBM_DEACTIVATE, f->sf_Handler, nullptr};
            DoShellMethodA(o, &end);
        }
        return 0;
    case DOBM_USESFONT: return usesFont(f, static_cast<struct dobUsesFont *>(message));
    case DOBM_ENTERTEXT: return IPTR(story_EnterText(f));
    case DOBM_LEAVETEXT: story_LeaveText(f); return 0;
    case DOBM_BINDSECTION: return bindSection(f, o);
    case DOBM_DRAWTEXTRECT: return story_DrawTextRect(f, static_cast<struct dobTextRect *>(message));
    case STORYM_TEXTCHANGED: return textChanged(f, static_cast<struct storyTextChanged *>(message));
    case STORYM_LINKFRAME: return linkFrame(f, static_cast<struct storyLink *>(message));
    case STORYM_SETFRAME: story_SetFrame(f, UWORD(static_cast<struct storyFrameNo *>(message)->sn_Frame)); return 1;
    case STORYM_INVALIDATE:
        // Only marks the flow; the layout waits for STORYM_REFLOWALL, so several changes can share
        // one.
        if (f->sf_TE) f->sf_TE->te_Flags |= TEF_REFLOW;
        return 1;
    case STORYM_REFLOWALL: return reflowAll(f);
    case STORYM_CLEARMARKS: return clearMarks(f);
    case STORYM_FINDFRAME: {
        auto *m = static_cast<struct storyPoint *>(message);
        return IPTR(SIPTR(story_FindFrame(f, LONG(m->sp_X), LONG(m->sp_Y))));
    }
    case STORYM_RESETLINKS: return resetLinks(f);
    case STORYM_MATCHLINK:
        // Answers with the object itself, so whoever asks the frames in turn can stop at the first
        // nonzero result.
        return f->sf_Record.sr_Link == ULONG(static_cast<struct storyMatch *>(message)->sm_Link) ? IPTR(o) : 0;
    case STORYM_CLEARTEFLAG:
        if (f->sf_TE) f->sf_TE->te_Flags &= ~TEF_WALKED;
        return 1;
    case STORYM_FRAMEPAGE: return framePage(f, static_cast<struct storyFrameNo *>(message));
    case STORYM_CHECKFIT: return checkFit(f, static_cast<struct storyLine *>(message));
    case STORYM_ACTIVATEFIRST: return activateFirst(f);
    case STORYM_TRIMFRAMES: return trimFrames(f);
    // Nothing is laid out yet; setDevice does it at the next device change.
    case STORYM_SETFLAG400: f->sf_Flags |= SFF_RELAYOUT; return 1;
    default: return super(cl, object, message);
    }
}
