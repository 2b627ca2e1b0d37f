// The object record both ways (an object's attributes into a GinfRecord and a record read from a file onto a new
// object, by the record's version) and the writer of a run of object chunks.
#include "objects/objrecord.h"

#include "app/window.h"
#include "fileio/iffcv.h"
#include "graphics/geo.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "objects/dob.h"
#include "objects/objdraw.h"
#include "pending/objects.h"
#include "objects/select.h"
#include "objects/settings.h"

#include "plat/calllog.h"
#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

namespace {

// the attributes a record holds, in the order of the slots below
enum Slot {
    // These slots index both kTags and the answer array in gob_ObjectToRecord, so a new attribute
    // goes at the same place in both lists, ahead of S_COUNT, which sizes the arrays.
    S_ID, S_TYPE, S_PAGE, S_FILLED, S_LINKED, S_VARIANT, S_LOCKED, S_CLOSED, S_FILENAME, S_PICW, S_PICH, S_CROPL,
    S_CROPT, S_CROPW, S_CROPH, S_LEFT, S_TOP, S_WIDTH, S_HEIGHT, S_DISPLAY, S_WRAPMODE, S_WRAPDIST, S_WEIGHT,
    S_MEMBERS, S_VIEWPAGE, S_ROTATION, S_LINECOLOUR, S_FILLCOLOUR, S_COUNT
};
// Entry i is the attribute answered into slot i. Too many entries fail to compile, but too few
// would leave zeros at the end, and a zero tag ends a tag list.
const ULONG kTags[S_COUNT] = {
    DOBA_ID, DOBA_Type, DOBA_Page, DOBA_Filled, IMGA_Linked, DOBA_ShapeVariant, DOBA_Locked, DRAWA_Closed,
    IMGA_FileName, IMGA_PictureWidth, IMGA_PictureHeight, IMGA_CropLeft, IMGA_CropTop, IMGA_CropWidth,
    IMGA_CropHeight, DOBA_Left, DOBA_Top, DOBA_Width, DOBA_Height, IMGA_Display, DOBA_WrapMode, DOBA_WrapDistance,
    DOBA_LineWeight, GRPA_MemberCount, VIEWA_PageCode, DOBA_Rotation, DOBA_LineColourName, DOBA_FillColourName};
static_assert(S_COUNT == 28, "a record asks 28 attributes");

// a text the object answered, cut to its field (colour names are kept in 16-byte fields of their own)
void copyText(char *field, size_t size, UQUAD slot, size_t longest) {
    // An attribute nobody answered leaves its slot at zero, which arrives here as a null text: the
    // field then keeps what the caller had in it.
    const auto *text = reinterpret_cast<const char *>(IPTR(slot));
    if (!text) return;
    // The length stops at the smaller of longest and size - 1, so the closing zero always fits: a
    // 20-character name going into a 16-byte field keeps 15 characters.
    const size_t n = strnlen(text, longest < size - 1 ? longest : size - 1);
    std::memcpy(field, text, n);
    field[n] = 0;
}

// Writes one whole chunk of n bytes, its size announced at the push. A short or failed write comes
// back as IFFERR_WRITE, and in that case the chunk is not popped, so the caller has to give up the
// write on any result but 0.
LONG writeChunk(struct IFFHandle *iff, LONG id, const void *bytes, LONG n) {
    LONG r = PushChunk(iff, 0, id, n);
    if (r == 0 && WriteChunkBytes(iff, bytes, n) != n) r = IFFERR_WRITE;
    if (r == 0) r = PopChunk(iff);
    return r;
}


} // namespace

// Asks the object for all its attributes in one OM_GET, then spreads the answers over the record.
// Text fields without an answer are left alone, so the caller clears the record first. The result
// is that of the OM_GET.
IPTR gob_ObjectToRecord(APTR object, struct GinfRecord *rec) {
    // Cleared beforehand because a class need not know every attribute: an unanswered one reads as
    // 0. The slots are 64 bits wide, so they hold a number or a text pointer alike.
    UQUAD slot[S_COUNT] = {};
    struct TagItem tags[S_COUNT + 1];
    for (int i = 0; i < S_COUNT; i++) tags[i] = {kTags[i], IPTR(&slot[i])};
    tags[S_COUNT] = {TAG_DONE, 0};
    struct ShellOpGet get = {OM_GET, tags};
    const IPTR r = DoShellMethodA(object, &get);
    rec->gi_ID = ULONG(slot[S_ID]);
    rec->gi_Type = ULONG(slot[S_TYPE]);
    ULONG flags = 0;
    // Filled and linked are stored inverted, the other three as they are. An object that answers
    // neither therefore gets both GINFF_NOTFILLED and GINFF_EMBEDDED.
    if (!slot[S_FILLED]) flags |= GINFF_NOTFILLED;
    if (!slot[S_LINKED]) flags |= GINFF_EMBEDDED;
    if (slot[S_VARIANT]) flags |= GINFF_VARIANT;
    if (slot[S_LOCKED]) flags |= GINFF_LOCKED;
    if (slot[S_CLOSED]) flags |= GINFF_CLOSED;
    rec->gi_Flags = flags;
    rec->gi_Version = GINF_VERSION;
    rec->gi_Page = ULONG(slot[S_PAGE]);
    copyText(rec->gi_FileName, sizeof rec->gi_FileName, slot[S_FILENAME], sizeof rec->gi_FileName);
    rec->gi_PictureWidth = LONG(slot[S_PICW]);
    rec->gi_PictureHeight = LONG(slot[S_PICH]);
    rec->gi_CropLeft = LONG(slot[S_CROPL]);
    rec->gi_CropTop = LONG(slot[S_CROPT]);
    rec->gi_CropWidth = LONG(slot[S_CROPW]);
    rec->gi_CropHeight = LONG(slot[S_CROPH]);
    rec->gi_Left = LONG(slot[S_LEFT]);
    rec->gi_Top = LONG(slot[S_TOP]);
    rec->gi_Width = LONG(slot[S_WIDTH]);
    rec->gi_Height = LONG(slot[S_HEIGHT]);
    // Only an object that answers with a member list comes in here; the others keep the width and
    // height from their slots. The position stays that of the slots in both cases.
    if (auto *members = reinterpret_cast<struct MinList *>(dob_Get(object, GRPA_Members))) {
        // a container's size is that of the members the file holds: its deleted ones are not written
        struct Rect32 u = {0, 0, 1, 1};
        // The first live member replaces the starting rectangle instead of being joined to it, so
        // the 1 by 1 at the origin does not count. It stands only when no live member is found,
        // giving a size of 1 by 1.
        bool any = false;
        for (struct MinNode *n = members->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
            auto *m = reinterpret_cast<struct DocObject *>(n);
            if (dob_IsDeleted(m)) continue;
            if (any) geo_UnionRect(&u, &m->do_Rect);
            else u = m->do_Rect;
            any = true;
        }
        rec->gi_Width = u.w;
        rec->gi_Height = u.h;
    }
    rec->gi_Display = BYTE(slot[S_DISPLAY]);
    rec->gi_WrapMode = BYTE(slot[S_WRAPMODE]);
    rec->gi_WrapDistance = LONG(slot[S_WRAPDIST]);
    rec->gi_LineWeight = LONG(slot[S_WEIGHT]);
    rec->gi_MemberCount = LONG(slot[S_MEMBERS]);
    rec->gi_ViewPageCode = ULONG(slot[S_VIEWPAGE]);
    rec->gi_Rotation = LONG(slot[S_ROTATION]);
    copyText(rec->gi_LineColourName, sizeof rec->gi_LineColourName, slot[S_LINECOLOUR], 16);
    copyText(rec->gi_FillColourName, sizeof rec->gi_FillColourName, slot[S_FILLCOLOUR], 16);
    return r;
}

// Sets a stored record on an object, converting older versions on the way. The version steps
// overlap: a box of version 102 gets the changes for below 200, its colour names, and the inset
// for below 103. The result is that of the first attribute call; those of the later two are
// dropped.
IPTR gob_RecordToObject(APTR object, const struct GinfRecord *stored) {
    // places and sizes from a file are kept where the classes' sums of two cannot overflow
    struct GinfRecord clamped = *stored;
    // From here on the clamped copy is read. Rotation, member count and the flags pass through it
    // unchanged.
    const struct GinfRecord *rec = &clamped;
    auto within = [](LONG v) { return v < -GINF_MAXCOORD ? -GINF_MAXCOORD : v > GINF_MAXCOORD ? GINF_MAXCOORD : v; };
    clamped.gi_PictureWidth = within(stored->gi_PictureWidth);
    clamped.gi_PictureHeight = within(stored->gi_PictureHeight);
    clamped.gi_CropLeft = within(stored->gi_CropLeft);
    clamped.gi_CropTop = within(stored->gi_CropTop);
    clamped.gi_CropWidth = within(stored->gi_CropWidth);
    clamped.gi_CropHeight = within(stored->gi_CropHeight);
    clamped.gi_Left = within(stored->gi_Left);
    clamped.gi_Top = within(stored->gi_Top);
    clamped.gi_Width = within(stored->gi_Width);
    clamped.gi_Height = within(stored->gi_Height);
    clamped.gi_WrapDistance = within(stored->gi_WrapDistance);
    clamped.gi_LineWeight = within(stored->gi_LineWeight);
    const UWORD v = rec->gi_Version;
    const ULONG flags = rec->gi_Flags;
    LONG wrapMode = rec->gi_WrapMode;
    LONG members = rec->gi_MemberCount;
    LONG x = rec->gi_Left, y = rec->gi_Top;
    if (v < 200) {
        if (wrapMode & 0x8) wrapMode = 0;
        // members stored with absolute coordinates: the hierarchy's build moves them under the group's origin
        members = members == LONG(0x80000000) ? LONG(0x7FFFFFFF) : -members;
        if (rec->gi_Type == OT_TEXTBLOCK) {
            // the stored corner was the block's top left; the origin is on its first baseline
            struct GeoPoint p = {0, LONG(QUAD(rec->gi_Height) * 45 / 64)};
            // The offset to the baseline runs down the block, so it has to turn with it. A height
            // of 640 gives 640 * 45 / 64 = 450: unrotated, only y moves, by 450; at other angles x
            // moves too. The product is taken in 64 bits before dividing.
            const LONG angle = rec->gi_Rotation;
            const struct GeoRotation rot = {0, 0, geo_Cos(angle), geo_Sin(angle)};
            geo_RotatePointsCS(&p, 1, &rot, 12);
            x += p.x;
            y += p.y;
        }
    }
    // The name in a file may fill its field with no closing zero, so it is copied and cut at the
    // last byte. The copy lives on this stack frame and is gone once the function returns.
    char fileName[sizeof rec->gi_FileName];
    std::memcpy(fileName, rec->gi_FileName, sizeof fileName);
    fileName[sizeof fileName - 1] = 0;
    // Identity, type, page and view page code are not set from the record here. Filled and linked
    // are turned back from their inverted flags.
    const struct TagItem tags[] = {
        {DOBA_Left, IPTR(x)},
        {DOBA_Top, IPTR(y)},
        {DOBA_Width, IPTR(rec->gi_Width)},
        {DOBA_Height, IPTR(rec->gi_Height)},
        {DOBA_WrapMode, IPTR(wrapMode)},
        {DOBA_WrapDistance, IPTR(rec->gi_WrapDistance)},
        {DOBA_LineWeight, IPTR(rec->gi_LineWeight)},
        {DOBA_Filled, (flags & GINFF_NOTFILLED) ? 0u : 1u},
        {DOBA_ShapeVariant, (flags & GINFF_VARIANT) ? 1u : 0u},
        {DOBA_Rotation, IPTR(rec->gi_Rotation)},
        {DOBA_Locked, (flags & GINFF_LOCKED) ? 1u : 0u},
        {IMGA_FileName, IPTR(fileName)},
        {IMGA_PictureWidth, IPTR(rec->gi_PictureWidth)},
        {IMGA_PictureHeight, IPTR(rec->gi_PictureHeight)},
        {IMGA_CropLeft, IPTR(rec->gi_CropLeft)},
        {IMGA_CropTop, IPTR(rec->gi_CropTop)},
        {IMGA_CropWidth, IPTR(rec->gi_CropWidth)},
        {IMGA_CropHeight, IPTR(rec->gi_CropHeight)},
        {IMGA_Display, IPTR(LONG(rec->gi_Display))},
        {IMGA_Linked, (flags & GINFF_EMBEDDED) ? 0u : 1u},
        {GRPA_MemberCount, IPTR(members)},
        {DRAWA_Closed, (flags & GINFF_CLOSED) ? 1u : 0u},
        {TAG_DONE, 0}};
    const IPTR r = IPTR(SetShellAttrsA(object, tags));
    // Records up to version 101 get no colour names set, so whatever the object has stays. Later
    // ones have both names closed with a zero before use, like the file name.
    if (v > 101) {
        char line[sizeof rec->gi_LineColourName], fill[sizeof rec->gi_FillColourName];
        std::memcpy(line, rec->gi_LineColourName, sizeof line);
        std::memcpy(fill, rec->gi_FillColourName, sizeof fill);
        line[sizeof line - 1] = fill[sizeof fill - 1] = 0;
        const struct TagItem colours[] = {{DOBA_LineColourName, IPTR(line)}, {DOBA_FillColourName, IPTR(fill)},
                                          {TAG_DONE, 0}};
        SetShellAttrsA(object, colours);
    }
    // This has to follow the first attribute call, since it replaces the place and size set there.
    if (v < 103 && (rec->gi_Type == OT_BOX || rec->gi_Type == OT_ELLIPSE)) {
        // the stored rectangle enclosed the whole line: the shape's own lies half a weight inside it
        const LONG w = rec->gi_LineWeight;
        // With a weight of 15, a box at 100 and 200 wide moves to 107 and becomes 185 wide: the
        // shift halves downwards, and the odd unit falls on the far side.
        const struct TagItem inner[] = {{DOBA_Top, IPTR(y + (w >> 1))},
                                        {DOBA_Left, IPTR(x + (w >> 1))},
                                        {DOBA_Width, IPTR(rec->gi_Width - w)},
                                        {DOBA_Height, IPTR(rec->gi_Height - w)},
                                        {TAG_DONE, 0}};
        SetShellAttrsA(object, inner);
    }
    return r;
}

// Writes the object's GINF chunk and, when it has a name, a GRTX chunk after it. The record
// carries storedId in place of the object's own ID.
LONG gob_app_WriteGinf(struct IFFHandle *iff, APTR object, ULONG storedId) {
    rt_ReportCall("gob_app_WriteGinf", 0, IPTR(iff), IPTR(object), IPTR(storedId));
    struct GinfRecord rec;
    // Keeps stack contents out of the file: texts that are missing, and the bytes after a short
    // one, are written as zeros.
    std::memset(&rec, 0, sizeof rec);
    gob_ObjectToRecord(object, &rec);
    rec.gi_ID = storedId;
    UBYTE stored[GINF_SIZE];
    if (iffcv_WriteStruct(nullptr, stored, &rec, &iffcv_GinfRecord, GINF_SIZE) != GINF_SIZE) return IFFERR_WRITE;
    LONG r = writeChunk(iff, ID_GINF, stored, GINF_SIZE);
    if (r != 0) return r;
    const auto *name = reinterpret_cast<const char *>(dob_Get(object, DOBA_Name));
    // The closing zero is part of the chunk, so a name of 3 characters takes 4 bytes. An empty
    // name writes nothing and still succeeds.
    if (name && name[0]) r = writeChunk(iff, ID_GRTX, name, LONG(std::strlen(name) + 1));
    return r;
}

// Sends DOBM_WRITE to the list's objects in order until one fails, and returns that first error. A
// missing context or list counts as nothing to write. The ID counter is not reset here, so the
// numbers run on from the caller's.
LONG gob_app_WriteObjects(struct IFFHandle *iff, struct RenderContext *rc, struct MinList *list) {
    if (!rc || !list) return 0;
    const bool clip = (rc->rc_Flags & RC_CLIPTRANSFER) != 0;
    // Both passes use this one test, so the reset also reaches objects that the first pass never
    // got to after an error. For the clipboard an object must be selected as well as not deleted.
    auto written = [clip](const struct DocObject *o) { return !dob_IsDeleted(o) && (!clip || (o->do_Flags & DOBF_SELECTED)); };
    LONG r = 0;
    // One message serves the whole run, and through it every object gets a pointer to the same
    // counter.
    struct dobWrite write = {DOBM_WRITE, iff, IPTR(clip ? DOBWRITE_CLIP : DOBWRITE_DOCUMENT), &rc->rc_IdCounter};
    for (struct MinNode *n = list->mlh_Head; r == 0 && n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (written(o)) r = LONG(DoShellMethodA(o, &write));
    }
    // the stories forget the link numbers they gave out, whatever the first pass did
    for (struct MinNode *n = list->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        auto *o = reinterpret_cast<struct DocObject *>(n);
        if (!written(o)) continue;
        if (clip) {
            struct ShellMsg reset = {STORYM_RESETLINKS};
            DoShellMethodA(o, &reset);
        } else {
            // For a document the reset travels inside a broadcast message; for the clipboard it
            // goes to the object directly. Neither result changes r.
            struct dobBroadcast b = {};
            b.MethodID = DOBM_BROADCAST;
            b.db_MethodID = STORYM_RESETLINKS;
            DoShellMethodA(o, &b);
        }
    }
    return r;
}

// Starts the numbering afresh and picks the list: the current one for a clipboard transfer, the
// top one for a document.
LONG gob_app_WriteAllObjects(struct IFFHandle *iff, struct CTAppData *ad) {
    struct RenderContext *rc = ad ? ad->ad_Render : nullptr;
    auto *h = ad ? static_cast<struct ObjectHolder *>(ad->ad_ObjectHolder) : nullptr;
    if (!rc || !h) return 0;   // a document without an object layer has no objects
    rc->rc_IdCounter = 0;
    rc->rc_StoryLinkCounter = 0;
    rc->rc_PicturesNotStored = 0;
    rc->rc_PictureNames[0] = 0;
    if (rc->rc_Flags & RC_CLIPTRANSFER) return gob_app_WriteObjects(iff, rc, h->doh_currentlist);
    // Only a document write switches printing off; a clipboard transfer leaves that state as it
    // is.
    gob_app_SetPrinting(ad, FALSE);
    return gob_app_WriteObjects(iff, rc, &h->doh_top_object_list);
}
