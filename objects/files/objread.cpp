// The reader of a run of object chunks: records become objects (or placeholders when their class is not built),
// names and class chunks go to the object they follow, and the objects read are put together into groups and
// views and placed in the document or, from the clipboard, in the current list.
#include "objects/objrecord.h"

#include "app/window.h"
#include "fileio/docread.h"
#include "fileio/iffcv.h"
#include "graphics/render.h"
#include "graphics/picture.h"
#include "objects/create.h"
#include "objects/docobject.h"
#include "objects/image.h"
#include "objects/dob.h"
#include "objects/group.h"
#include "objects/holder.h"
#include "objects/rcontext.h"
#include "objects/registry.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

#include <cstdio>
#include <cstring>

#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

struct ObjectHolder *holderOf(struct CTAppData *ad) {
    return ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
}
struct DocObject *firstOf(struct MinList *l) {
    struct MinNode *n = l->mlh_Head;
    return n->mln_Succ ? reinterpret_cast<struct DocObject *>(n) : nullptr;
}
void dispose(APTR o) {
    struct ShellMsg m = {OM_DISPOSE};
    DoShellMethodA(o, &m);
}
void addTail(APTR o, struct MinList *list) {
    struct dobList add = {DOBM_ADDTAIL, list};
    DoShellMethodA(o, &add);
}

// the class slot of a stored type code, -1 for a code without a class
int slotOfType(ULONG type) {
    switch (type) {
    case OT_LINE: return GOB_LINE;
    case OT_BOX: return GOB_BOX;
    case OT_ELLIPSE: case OT_ELLIPSE6: return GOB_ELLIPSE;
    case OT_TEXTBLOCK: return GOB_TXTBOX;
    case OT_DRAW: return GOB_DRAW;
    case OT_GROUP: return GOB_GROUP;
    case OT_VIEW: return GOB_VIEW;
    case OT_TABLE: return GOB_THING;
    case OT_STORY: return GOB_STORY;
    case OT_IMAGE: return GOB_IMAGE;
    default: return -1;
    }
}

// what a left-out object of a type code is told as
ULONG kindOfType(ULONG type) {
    switch (type) {
    case OT_IMAGE: return DOCOBJ_PICTURES;
    case OT_TABLE: return DOCOBJ_TABLES;
    case OT_STORY: return DOCOBJ_FRAMES;
    default: return DOCOBJ_DRAWINGS;
    }
}

// One object of a kind left out, counted for the read's one message.
void leaveOut(struct DocLeftOut *leftOut, ULONG kind) {
    if (!leftOut) return;
    leftOut->dl_Kinds |= kind;
    for (int bit = 0; bit < 4; bit++)
        if (kind == 1UL << bit) leftOut->dl_Count[bit]++;
}

// A container's stored count is the members it holds.
void recount(APTR container) {
    auto *members = reinterpret_cast<struct MinList *>(dob_Get(container, GRPA_Members));
    if (!members) return;
    LONG n = 0;
    for (struct MinNode *m = members->mlh_Head; m->mln_Succ; m = m->mln_Succ) n++;
    const struct TagItem tags[] = {{GRPA_MemberCount, IPTR(n)}, {TAG_DONE, 0}};
    SetShellAttrsA(container, tags);
}

bool isPlaceholder(APTR o) { return dob_Get(o, DOBA_Type) == 0; }
bool isView(APTR o) { return dob_Get(o, DOBA_Type) == OT_VIEW; }

// Members stored with absolute coordinates: the centre of their union becomes the group's origin.
void toOrigin(APTR group, struct MinList *members) {
    struct Rect32 u;
    if (!dobgroup_MemberBounds(members, &u)) return;
    const LONG cx = u.x + (u.w >> 1), cy = u.y + (u.h >> 1);
    for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        const struct TagItem tags[] = {{DOBA_Left, IPTR(LONG(dob_Get(n, DOBA_Left)) - cx)},
                                       {DOBA_Top, IPTR(LONG(dob_Get(n, DOBA_Top)) - cy)},
                                       {TAG_DONE, 0}};
        SetShellAttrsA(n, tags);
    }
    const struct TagItem origin[] = {{DOBA_Left, IPTR(cx)}, {DOBA_Top, IPTR(cy)}, {TAG_DONE, 0}};
    SetShellAttrsA(group, origin);
}

// ---- one record ----

struct ReadInfo {
    ULONG type = 0;          // the record's type code
    bool placeholder = false;
    bool classRead = false;  // its class chunk was read through the class
};

LONG readObject(struct IFFHandle *iff, struct CTAppData *ad, ReadInfo *info) {
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc) return IFFERR_NOMEM;
    h->doh_ActiveObject = nullptr;
    struct ContextNode *cn = CurrentChunk(iff);
    if (!cn) return IFFERR_MANGLED;
    // at most the record's own bytes: what a longer chunk holds past them is passed over
    UBYTE stored[GINF_SIZE] = {};
    const LONG want = cn->cn_Size < GINF_SIZE ? (cn->cn_Size > 0 ? cn->cn_Size : 0) : GINF_SIZE;
    const LONG got = want ? ReadChunkBytes(iff, stored, want) : 0;
    if (got < 0) return got;
    if (got < want) return IFFERR_READ;
    struct GinfRecord rec;
    std::memset(&rec, 0, sizeof rec);
    iffcv_ReadStruct(nullptr, &rec, stored, &iffcv_GinfRecord, got);
    rec.gi_FileName[sizeof rec.gi_FileName - 1] = 0;
    rec.gi_LineColourName[sizeof rec.gi_LineColourName - 1] = 0;
    rec.gi_FillColourName[sizeof rec.gi_FillColourName - 1] = 0;

    const bool clip = (rc->rc_Flags & RC_CLIPTRANSFER) != 0;
    ULONG id, page;
    if (clip) {
        page = rc_CurrentPage(rc);
        id = ++h->doh_LastID;
    } else {
        page = rec.gi_Page;
        if (rec.gi_Version < 103) {
            // only a layer was stored: a master page of Main section 0
            if (page == 1 || page == 2) page = DOB_LAYER_RIGHT;
            page |= 0x05000000;
        }
        if (rec.gi_Version < GINF_VERSION) rc->rc_Flags |= RC_READING;
        // an id the document cannot keep (none, taken, or no room left above it) gets the next free one
        id = rec.gi_ID;
        if (id == 0 || id > 0x7FFFFFFFUL || idh_Lookup(h->doh_ID_ht, id)) id = ++h->doh_LastID;
        else if (id > h->doh_LastID) h->doh_LastID = id;
    }
    info->type = rec.gi_Type;
    const int slot = slotOfType(rec.gi_Type);
    // views are the document's own: the clipboard never brings one
    const bool known = slot >= 0 && gob_Classes[slot] && !(clip && rec.gi_Type == OT_VIEW);
    APTR o = nullptr;
    if (!known) {
        // a placeholder keeps the record's place among its container's members and answers no type code
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {TAG_DONE, 0}};
        o = NewShellObjectA(nullptr, DOCOBJECT_CLASS, tags);
        if (!o) return IFFERR_NOMEM;
        info->placeholder = true;
        h->doh_ActiveObject = static_cast<struct DocObject *>(o);
        return 0;
    }
    if (rec.gi_Type == OT_VIEW) o = ht_Lookup(h->doh_view_ht, rec.gi_ViewPageCode);
    if (o) {
        // a layer's view read twice is one view
        dob_ListRemove(static_cast<struct DocObject *>(o));
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_ID, id}, {DOBA_Page, page}, {TAG_DONE, 0}};
        SetShellAttrsA(o, tags);
    } else {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_ID, id}, {DOBA_Page, page},
                                       {VIEWA_PageCode, rec.gi_ViewPageCode}, {TAG_DONE, 0}};
        o = NewShellObjectA(nullptr, gob_ClassOfType(rec.gi_Type), tags);
        if (!o) return IFFERR_NOMEM;
    }
    gob_RecordToObject(o, &rec);
    // a picture read later is found in the file by the id its record has there
    if (struct PictureInstance *pic = rec.gi_Type == OT_IMAGE && !clip ? image_Picture(o) : nullptr)
        pic->pi_ReloadId = rec.gi_ID;
    h->doh_ActiveObject = static_cast<struct DocObject *>(o);
    return 0;
}

// ---- the run ----

bool paragraphChunk(LONG id) {
    return id == ID('R', 'U', 'L', 'E') || id == ID('T', 'A', 'B', 'S') || id == ID('A', 'T', 'T', 'R') ||
           id == ID('C', 'H', 'R', 'S');
}

// The class chunks that follow a record: each read through its object's class, or left out (the object a
// placeholder, counted in the one message) while its format is not read yet, so that no save loses it.
enum class ChunkRead { Class, Placeholder };
struct ClassChunkRow {
    LONG id;
    ChunkRead read;
    bool picture;
};
const ClassChunkRow kClassChunks[] = {
    {ID('T', 'X', 'O', 'B'), ChunkRead::Class, false},
    {ID('D', 'R', 'A', 'W'), ChunkRead::Class, false},
    {ID('T', 'A', 'B', 'L'), ChunkRead::Class, false},
    {ID('S', 'T', 'R', 'Y'), ChunkRead::Class, false},
    {ID('B', 'O', 'D', 'Y'), ChunkRead::Class, true},         // a raster picture as FORM ILBM
    {ID('D', 'T', 'R', 'W'), ChunkRead::Class, true},         // a raster picture's file bytes
    {ID('T', 'I', 'F', 'F'), ChunkRead::Class, true},         // a TIFF picture's file bytes
    {ID('E', 'P', 'S', 'F'), ChunkRead::Placeholder, true},   // EPS pictures are not read yet
};

const ClassChunkRow *classChunk(LONG id) {
    for (const ClassChunkRow &row : kClassChunks)
        if (row.id == id) return &row;
    return nullptr;
}

struct Run {
    struct IFFHandle *iff;
    struct CTAppData *ad;
    struct ObjectHolder *h;
    struct RenderContext *rc;
    struct MinList *list;        // the objects read, in file order
    struct DocLeftOut *leftOut;
    bool clip;
    struct DocObject *pending = nullptr;
    ReadInfo info;
    bool inText = false;         // between CELL and CLLE: a left-out table's or frame's paragraphs
    bool story = false;

    // one object of a kind left out
    void leave(ULONG kind) { leaveOut(leftOut, kind); }
    // the pending object joins the objects read
    void finish() {
        if (!pending) return;
        struct DocObject *o = pending;
        pending = nullptr;
        h->doh_ActiveObject = nullptr;
        if (!info.placeholder && info.type == OT_STORY && !info.classRead) {
            // a frame stored without its record and text (a clip's) is left out, never a frame without its text
            dispose(o);
            leave(DOCOBJ_FRAMES);
            return;
        }
        if (info.placeholder) {
            leave(kindOfType(info.type));
        } else {
            o->do_Flags = UWORD(o->do_Flags | DOBF_FROMFILE);
            if (clip) gob_app_SelectObject(ad, o, 1);
        }
        addTail(o, list);
    }
    void name() {
        struct ContextNode *cn = CurrentChunk(iff);
        if (!pending || info.placeholder || !cn) return;
        char text[GINF_MAXNAME + 1];
        const LONG want = cn->cn_Size < GINF_MAXNAME ? (cn->cn_Size > 0 ? cn->cn_Size : 0) : GINF_MAXNAME;
        if (ReadChunkBytes(iff, text, want) != want) return;   // a name not all there is none
        text[want] = 0;
        const struct TagItem tags[] = {{DOBA_Name, IPTR(text)}, {TAG_DONE, 0}};
        SetShellAttrsA(pending, tags);
    }
    // a class chunk: read by the pending object's class; 0, or the error of a table or frame that failed
    LONG classData(const ClassChunkRow &row) {
        const LONG id = row.id;
        if (!pending) {
            if (row.picture && row.read == ChunkRead::Class) barePicture();
            else leave(DOCOBJ_PICTURES);   // a picture without a record whose format is not read yet
            return 0;
        }
        if (row.read == ChunkRead::Placeholder && !info.placeholder) {
            // the object stays a placeholder in its place: its record and chunk are left out, not lost
            const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {TAG_DONE, 0}};
            APTR stand = NewShellObjectA(nullptr, DOCOBJECT_CLASS, tags);
            dispose(pending);
            pending = static_cast<struct DocObject *>(stand);
            h->doh_ActiveObject = pending;
            info.placeholder = true;
            if (!pending) return IFFERR_NOMEM;
        }
        if (info.placeholder) {
            finish();
            return 0;
        }
        const struct TagItem linked[] = {{IMGA_Linked, 0}, {TAG_DONE, 0}};
        SetShellAttrsA(pending, linked);
        if (!clip && row.picture) {
            pending->do_Flags = UWORD(pending->do_Flags | DOBF_NOTLOADED);   // fetched from the file when shown
        } else {
            struct dobRead read = {DOBM_READ, iff};
            const LONG r = LONG(DoShellMethodA(pending, &read));
            const bool vital = id == ID('T', 'A', 'B', 'L') || id == ID('S', 'T', 'R', 'Y');
            if (r != 0 && vital) {
                struct DocObject *o = pending;
                pending = nullptr;
                h->doh_ActiveObject = nullptr;
                dispose(o);
                return r;
            }
            if (id == ID('S', 'T', 'R', 'Y')) story = true;
            info.classRead = true;
        }
        finish();
        return 0;
    }
    // A picture chunk without a record (a plain FORM ILBM clip among them): a picture of its own, read at once,
    // at its natural size and no wider than the view; one that cannot be read is not made (and told as left out).
    void barePicture() {
        const struct TagItem tags[] = {{DOBA_Document, IPTR(ad)}, {DOBA_Page, rc_CurrentPage(rc)}, {TAG_DONE, 0}};
        auto *o = static_cast<struct DocObject *>(NewShellObjectA(nullptr, IMAGE_CLASS, tags));
        if (!o) return;
        struct PictureInstance *pic = image_Picture(o);
        struct dobRead read = {DOBM_READ, iff};
        if (!pic || DoShellMethodA(o, &read) != 0 || !pic->pi_Header) {
            dispose(o);
            leave(DOCOBJ_PICTURES);   // told as left out: the document was not read whole
            return;
        }
        pic_SetDisplaySize(pic);
        LONG w = LONG(dob_Get(o, IMGA_PictureWidth)), ht = LONG(dob_Get(o, IMGA_PictureHeight));
        const LONG visible = rc_DisplayWidthDoc(rc);
        if (w > 0 && visible > 0 && visible < w) {
            ht = LONG(QUAD(ht) * visible / w);
            w = visible;
        }
        const struct Rect32 box = {0, 0, w, ht};
        const struct TagItem place[] = {{DOBA_Rect, IPTR(&box)}, {TAG_DONE, 0}};
        SetShellAttrsA(o, place);
        ULONG id = ++h->doh_LastID;
        const struct TagItem idTag[] = {{DOBA_ID, id}, {TAG_DONE, 0}};
        SetShellAttrsA(o, idTag);
        o->do_Flags = UWORD(o->do_Flags | DOBF_FROMFILE);
        if (clip) gob_app_SelectObject(ad, o, 1);
        addTail(o, list);
    }
};

// The parser on to the next stop chunk: 0 there, IFFERR_EOC when the outermost form ends, else its code.
LONG parseOn(struct IFFHandle *iff) {
    for (;;) {
        const LONG r = ParseIFF(iff, IFFPARSE_SCAN);
        if (r != IFFERR_EOC) return r;
        const struct ContextNode *cn = CurrentChunk(iff);
        if (!cn || !ParentChunk(cn)) return IFFERR_EOC;
    }
}

LONG readRun(Run &run) {
    for (bool first = true;; first = false) {
        struct ContextNode *cn = CurrentChunk(run.iff);
        if (!cn) return IFFERR_EOF;
        struct ContextNode *parent = ParentChunk(cn);
        const bool nested = parent && ParentChunk(parent);
        const bool inForm = !parent || parent->cn_ID == ID_FORM;
        const LONG id = cn->cn_ID;
        LONG r = 0;
        if (!inForm) {
            // passed over
        } else if (id == ID_GINF) {
            run.finish();
            run.info = ReadInfo{};
            r = readObject(run.iff, run.ad, &run.info);
            if (r != 0) return r;
            run.pending = run.h->doh_ActiveObject;
        } else if (id == ID_GRTX) {
            run.name();
        } else if (const ClassChunkRow *row = classChunk(id)) {
            if (id == ID('T', 'A', 'B', 'L') || id == ID('S', 'T', 'R', 'Y')) run.inText = false;
            r = run.classData(*row);
            if (r != 0) return r;
        } else if (id == ID('T', 'C', 'L', 'S') || id == ID('S', 'C', 'L', 'S')) {
            // a table's cells (not read yet); a frame's placement is read by the frame, with its STRY
        } else if (id == ID('C', 'E', 'L', 'L')) {
            run.inText = true;
        } else if (id == ID('C', 'L', 'L', 'E')) {
            run.inText = false;
        } else if (!nested && !(run.inText && paragraphChunk(id)) && !first) {
            return 0;   // the chunk after the run stays for the caller
        }
        r = parseOn(run.iff);
        if (r != 0) return r;
    }
}

// A document's objects: views to the top list, anything else to the view of its page code.
LONG placeInViews(struct CTAppData *ad, struct ObjectHolder *h, struct MinList *placed, struct DocLeftOut *leftOut) {
    LONG r = 0;
    while (struct DocObject *o = firstOf(placed)) {
        dob_ListRemove(static_cast<struct DocObject *>(o));
        if (isView(o)) {
            addTail(o, &h->doh_top_object_list);
            continue;
        }
        if (dob_IsDeleted(o)) {
            // stored deleted outside a view: it has no page to go to, and is told as left out
            leaveOut(leftOut, kindOfType(ULONG(dob_Get(o, DOBA_Type))));
            dispose(o);
            continue;
        }
        APTR view = view_New(ad, o->do_Page);
        if (!view) {
            dispose(o);
            r = IFFERR_NOMEM;
            continue;
        }
        struct dobMember add = {DOBM_ADDMEMBER, o};
        DoShellMethodA(view, &add);
        recount(view);
    }
    return r;
}

} // namespace

namespace {

// The objects of src in file order into dest: a container takes as many as its stored count from those after it.
// A member stored deleted (a container's member is never written so) is left out and counted in *leftOut: not
// shown, not lost without a word.
void buildHierarchy(struct MinList *dest, struct MinList *src, LONG count, struct DocLeftOut *leftOut);

} // namespace

void gob_app_BuildHierarchy(struct MinList *dest, struct MinList *src, LONG count) {
    buildHierarchy(dest, src, count, nullptr);
}

namespace {

void buildHierarchy(struct MinList *dest, struct MinList *src, LONG count, struct DocLeftOut *leftOut) {
    struct Frame {
        struct MinList *dest;   // where the objects taken go
        LONG left;              // how many more this frame takes
        APTR container;         // whose members they are (NULL at the top)
        bool absolute;          // members stored with absolute coordinates
    };
    struct Frame frames[GOB_MAXNESTING + 1];
    int depth = 0;
    frames[0] = {dest, count, nullptr, false};
    // an object into the list of frame `at`: a deleted one among a container's members is left out
    auto place = [&](APTR o, int at) {
        if (at > 0 && dob_IsDeleted(static_cast<struct DocObject *>(o))) {
            leaveOut(leftOut, kindOfType(ULONG(dob_Get(o, DOBA_Type))));
            dispose(o);
            return;
        }
        addTail(o, frames[at].dest);
    };
    for (;;) {
        struct Frame &f = frames[depth];
        struct DocObject *o = f.left > 0 ? firstOf(src) : nullptr;
        if (!o) {
            if (depth == 0) return;
            // a container has taken its members: it follows them into its own list
            APTR c = f.container;
            const bool absolute = f.absolute;
            depth--;
            auto *members = reinterpret_cast<struct MinList *>(dob_Get(c, GRPA_Members));
            if (absolute && members) toOrigin(c, members);
            recount(c);
            place(c, depth);
            continue;
        }
        dob_ListRemove(static_cast<struct DocObject *>(o));
        f.left--;
        if (isPlaceholder(o)) {
            dispose(o);   // its place in the count is taken, the object is not kept
            continue;
        }
        if (depth > 0 && isView(o)) {
            // a view is never a member: it joins the top, the records it claimed stay where they are
            recount(o);
            addTail(o, frames[0].dest);
            continue;
        }
        auto *members = reinterpret_cast<struct MinList *>(dob_Get(o, GRPA_Members));
        const LONG stored = LONG(dob_Get(o, GRPA_MemberCount));
        if (!members || stored == 0) {
            // a layer's view read again keeps the members it has, whatever its second record counted
            if (members) recount(o);
            place(o, depth);
            continue;
        }
        const LONG n = stored < 0 ? (stored == LONG(0x80000000) ? 0x7FFFFFFF : -stored) : stored;
        if (depth < GOB_MAXNESTING) {
            frames[++depth] = {members, n, o, stored < 0};
        } else {
            // nested too deep: the container holds nothing and its members stay beside it
            recount(o);
            place(o, depth);
        }
    }
}

} // namespace

LONG gob_app_ReadObject(struct IFFHandle *iff, struct CTAppData *ad) {
    ReadInfo info;
    return readObject(iff, ad, &info);
}

LONG gob_app_ReadDocGOBs(struct IFFHandle *iff, struct CTAppData *ad, struct DocLeftOut *leftOut) {
    struct ObjectHolder *h = holderOf(ad);
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    if (!h || !rc) return IFFERR_NOMEM;
    rc->rc_Flags |= RC_LOADING;
    struct MinList read;
    NewList(reinterpret_cast<struct List *>(&read));
    rc->rc_ReadList = &read;
    std::snprintf(rc->rc_DocPath, sizeof rc->rc_DocPath, "%s", ad->DocPath);
    Run run{iff, ad, h, rc, &read, leftOut, (rc->rc_Flags & RC_CLIPTRANSFER) != 0, nullptr, ReadInfo{}, false, false};
    LONG r = readRun(run);
    run.finish();   // read whole: objects before an error are placed too
    if (run.story)
        for (struct MinNode *n = read.mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            struct ShellMsg reflow = {STORYM_REFLOWALL};
            DoShellMethodA(n, &reflow);
        }
    if (run.clip) {
        gob_app_BuildHierarchy(h->doh_currentlist, &read, 0x7FFFFFFF);
        APTR view = ht_Lookup(h->doh_view_ht, h->doh_ActivePage);
        if (view && reinterpret_cast<struct MinList *>(dob_Get(view, GRPA_Members)) == h->doh_currentlist) recount(view);
    } else {
        if (rc->rc_Flags & RC_READING) {
            // stored without views: every object's layer gets its view, in the order the objects came
            for (struct MinNode *n = read.mlh_Head; n->mln_Succ; n = n->mln_Succ)
                if (!isPlaceholder(n) && !isView(n) && !view_New(ad, reinterpret_cast<struct DocObject *>(n)->do_Page))
                    r = r ? r : IFFERR_NOMEM;
            rc->rc_Flags &= ~ULONG(RC_READING);
        }
        struct MinList placed;
        NewList(reinterpret_cast<struct List *>(&placed));
        buildHierarchy(&placed, &read, 0x7FFFFFFF, leftOut);
        const LONG p = placeInViews(ad, h, &placed, leftOut);
        if (r == 0 || r == IFFERR_EOF || r == IFFERR_EOC) r = p ? p : r;
        h->doh_ActiveObject = nullptr;
    }
    // nothing is left over: whatever the build did not take goes
    while (struct DocObject *o = firstOf(&read)) {
        dob_ListRemove(static_cast<struct DocObject *>(o));
        dispose(o);
    }
    rc->rc_ReadList = nullptr;
    rc->rc_Flags &= ~ULONG(RC_LOADING);
    return r;
}

