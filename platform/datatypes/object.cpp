// NewDTObjectA, DisposeDTObject, the attributes and the method dispatch; the type of a file or block.
#include "datatypes/object.h"

#include "plat/dos.h"
#include "plat/intuition.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace dt {

namespace {

// 512 shifted left by 20 is 536870912, which still fits a signed 32-bit LONG, so the comparison
// with the file's size in readFile cannot wrap.
constexpr LONG kMaxFileBytes = LONG(512) << 20;   // no picture within the limits needs a larger file

// Walks a tag list (TAG_MORE, TAG_IGNORE, TAG_SKIP followed); f(tag, data).
template <typename F> void eachTag(const struct TagItem *t, F f) {
    // The step counter bounds the walk: TAG_MORE links that lead back to an earlier entry would
    // otherwise keep it going forever. A TAG_MORE with null data ends the list through the test of
    // t.
    for (int guard = 0; t && guard < 100000; ++guard) {
        switch (t->ti_Tag) {
        case TAG_DONE: return;
        case TAG_MORE: t = reinterpret_cast<const struct TagItem *>(t->ti_Data); continue;
        case TAG_IGNORE: ++t; continue;
        // The count leaves out the skip entry itself: with ti_Data 2 the walk moves three entries
        // on, past this one and the two after it.
        case TAG_SKIP: t += 1 + t->ti_Data; continue;
        default: f(t->ti_Tag, t->ti_Data); ++t;
        }
    }
}

// The whole file, or NULL (missing, empty, too large, a short read). The block is malloc'd.
uint8_t *readFile(CONST_STRPTR name, size_t &size) {
    BPTR fh = Open(name, MODE_OLDFILE);
    if (!fh) return nullptr;
    struct FileInfoBlock fib;
    uint8_t *bytes = nullptr;
    // An empty file is refused here, so malloc is never asked for zero bytes and a null result
    // always means failure.
    if (ExamineFH(fh, &fib) && fib.fib_Size > 0 && fib.fib_Size <= kMaxFileBytes) {
        bytes = static_cast<uint8_t *>(std::malloc(size_t(fib.fib_Size)));
        // size is written only when the whole file arrived; after a short read the block is freed
        // and the caller's size stays as it was.
        if (bytes && Read(fh, bytes, fib.fib_Size) == fib.fib_Size) {
            size = size_t(fib.fib_Size);
        } else {
            std::free(bytes);
            bytes = nullptr;
        }
    }
    Close(fh);
    return bytes;
}

// Needs o.format set first. The node points at the header inside the same object, so both live
// exactly as long as the object does and it must not be copied or moved afterwards.
void setType(DTObject &o) {
    o.typeHeader.dth_Name = const_cast<STRPTR>(FormatName(o.format));
    o.typeHeader.dth_BaseName = o.typeHeader.dth_Name;
    o.typeHeader.dth_GroupID = GID_PICTURE;
    o.type.dtn_Header = &o.typeHeader;
    o.type.dtn_Node1.ln_Name = o.typeHeader.dth_Name;
}

// The header and palette the object answers, from what the decoder found.
void describe(DTObject &o) {
    const Picture &p = o.pic;
    // A decoder that read a real bitmap header, as DecodeILBM does, has it passed on whole, with
    // its masking, page size and offsets. For the others one is built from the decoded picture.
    if (p.ownHeader) {
        o.bmhd = p.bmhd;
    } else {
        o.bmhd = {};
        o.bmhd.bmh_Width = UWORD(p.width);
        o.bmhd.bmh_Height = UWORD(p.height);
        o.bmhd.bmh_Depth = p.depth;
        // Minus one means no transparent colour, while index 0 is a valid one, hence the test for
        // zero or more.
        if (p.transparent >= 0) {
            o.bmhd.bmh_Masking = mskHasTransparentColor;
            o.bmhd.bmh_Transparent = UWORD(p.transparent);
        }
        o.bmhd.bmh_XAspect = p.xAspect;
        o.bmhd.bmh_YAspect = p.yAspect;
        o.bmhd.bmh_PageWidth = WORD(p.width & 0xFFFF);
        o.bmhd.bmh_PageHeight = WORD(p.height & 0xFFFF);
    }
    for (uint32_t i = 0; i < p.numColors && i < 256; ++i) {
        const uint32_t c = p.palette[i];
        o.cregs[i] = {UBYTE(c >> 16), UBYTE(c >> 8), UBYTE(c)};
        // Multiplying by 0x01010101 repeats the byte through all 32 bits, so 0x80 becomes
        // 0x80808080 and 0xFF becomes full intensity. Entry i takes three consecutive words: red,
        // green, blue.
        o.cregs32[i * 3] = ((c >> 16) & 0xFF) * 0x01010101u;
        o.cregs32[i * 3 + 1] = ((c >> 8) & 0xFF) * 0x01010101u;
        o.cregs32[i * 3 + 2] = (c & 0xFF) * 0x01010101u;
    }
}

} // namespace

// Each public call taking an object passes through here, so a null pointer or a wrong magic
// becomes a plain failure. The magic is read through the pointer, which must therefore point to
// readable memory.
DTObject *ObjectOf(::Object *o) { return o && o->magic == kObjectMagic ? o : nullptr; }

} // namespace dt

using namespace dt;

extern "C" {

Object *NewDTObjectA(APTR name, const struct TagItem *tags) {
    ULONG sourceType = DTST_FILE, group = 0;
    const uint8_t *address = nullptr;
    IPTR sourceSize = 0;
    const char *baseName = nullptr;
    bool remap = true;
    struct Screen *screen = nullptr;
    // The tags are all gathered before any is acted on, so their order does not matter; when one
    // is repeated the last wins.
    eachTag(tags, [&](Tag tag, IPTR data) {
        switch (tag) {
        case DTA_SourceType: sourceType = ULONG(data); break;
        case DTA_SourceAddress: address = reinterpret_cast<const uint8_t *>(data); break;
        case DTA_SourceSize: sourceSize = data; break;
        case DTA_GroupID: group = ULONG(data); break;
        case DTA_BaseName: baseName = reinterpret_cast<const char *>(data); break;
        case PDTA_Remap: remap = data != 0; break;
        case PDTA_Screen: screen = reinterpret_cast<struct Screen *>(data); break;
        default: break;   // PDTA_DestMode, PDTA_FreeSourceBitMap, the pen precision tag and the rest
        }
    });
    if (group != 0 && group != GID_PICTURE) return nullptr;

    auto *o = new (std::nothrow) DTObject;
    if (!o) return nullptr;
    o->remap = remap;
    o->screen = screen;
    bool ok = false;
    if (sourceType == DTST_RAM) {
        // the one writable kind: an empty JPEG picture whose header the caller fills
        if (baseName && std::strcmp(baseName, "jpeg") == 0) {
            o->format = Format::JPEG;
            o->writable = true;
            // These are only starting values: PDTA_BitMapHeader later replaces the whole header,
            // depth and aspect included.
            o->bmhd.bmh_Depth = 24;
            o->bmhd.bmh_XAspect = o->bmhd.bmh_YAspect = 1;
            ok = true;
        }
    } else if (sourceType == DTST_MEMORY) {
        // borrowed: read where it lies, never past its size
        if (address && sourceSize > 0) {
            o->format = Detect(address, size_t(sourceSize));
            ok = Decode(o->format, address, size_t(sourceSize), o->pic);
        }
    } else if (sourceType == DTST_FILE && name) {
        size_t size = 0;
        o->fileBytes = readFile(static_cast<CONST_STRPTR>(name), size);
        if (o->fileBytes) {
            o->format = Detect(o->fileBytes, size);
            ok = Decode(o->format, o->fileBytes, size, o->pic);
        }
        // the decoded picture is all that is needed from now on
        std::free(o->fileBytes);
        // Cleared because DisposeDTObject frees this pointer again.
        o->fileBytes = nullptr;
    }
    if (!ok) {
        // No layout has run yet and the file block is already gone, so there are no bitmaps or
        // pens to give back first.
        delete o;
        return nullptr;
    }
    // A writable object has no decoded picture, and describing it would wipe the header set above.
    if (!o->writable) describe(*o);
    setType(*o);
    return o;
}

// FreeLayout releases the pens through the colour map remembered at layout, so an object laid out
// for a palette screen must be disposed of while that map still exists.
void DisposeDTObject(Object *obj) {
    DTObject *o = ObjectOf(obj);
    if (!o) return;
    FreeLayout(*o);
    FreeRows(*o);
    std::free(o->fileBytes);
    o->magic = 0;
    delete o;
}

// Each tag's data is the address of an IPTR to fill. Unknown tags leave theirs untouched and are
// not counted. Pointers answered here belong to the object and end with it.
ULONG GetDTAttrsA(Object *obj, const struct TagItem *tags) {
    DTObject *o = ObjectOf(obj);
    if (!o) return 0;
    ULONG filled = 0;
    eachTag(tags, [&](Tag tag, IPTR data) {
        auto *out = reinterpret_cast<IPTR *>(data);
        if (!out) return;
        bool known = true;
        switch (tag) {
        // A writable object has no picture to measure, so its size is whatever header the caller
        // has set.
        case DTA_NominalHoriz: *out = o->writable ? o->bmhd.bmh_Width : o->pic.width; break;
        case DTA_NominalVert: *out = o->writable ? o->bmhd.bmh_Height : o->pic.height; break;
        case DTA_DataType: *out = IPTR(&o->type); break;
        case DTA_ObjName: *out = 0; break;
        case PDTA_ModeID: *out = o->pic.modeId; break;
        case PDTA_BitMapHeader: *out = IPTR(&o->bmhd); break;
        // Null until DTM_PROCLAYOUT has run without remapping or without a screen, and still null
        // then for a deep picture; a remapped layout fills PDTA_DestBitMap instead.
        case PDTA_BitMap: *out = IPTR(o->bitmap); break;
        case PDTA_DestBitMap: *out = IPTR(o->destBitmap); break;
        case PDTA_ColorRegisters: *out = IPTR(o->cregs); break;
        case PDTA_CRegs: *out = IPTR(o->cregs32); break;
        case PDTA_NumColors: *out = o->pic.deep ? 0 : o->pic.numColors; break;
        case PDTA_MaskPlane: *out = IPTR(o->maskPlane); break;
        case PDTA_AlphaChannel: *out = o->pic.alpha ? TRUE : FALSE; break;
        case PDTA_Remap: *out = o->remap ? TRUE : FALSE; break;
        case PDTA_Screen: *out = IPTR(o->screen); break;
        default: known = false; break;
        }
        if (known) ++filled;
    });
    return filled;
}

ULONG SetDTAttrsA(Object *obj, struct Window *, struct Requester *, const struct TagItem *tags) {
    DTObject *o = ObjectOf(obj);
    if (!o) return 0;
    ULONG taken = 0;
    eachTag(tags, [&](Tag tag, IPTR data) {
        switch (tag) {
        case PDTA_BitMapHeader:
            // The header of a decoded picture cannot be replaced; the tag is then passed over and
            // not counted.
            if (o->writable && data) {
                std::memcpy(&o->bmhd, reinterpret_cast<const void *>(data), sizeof o->bmhd);
                ++taken;
            }
            break;
        // This and the screen are only recorded; they take effect at the next DTM_PROCLAYOUT.
        case PDTA_Remap: o->remap = data != 0; ++taken; break;
        case PDTA_Screen: o->screen = reinterpret_cast<struct Screen *>(data); ++taken; break;
        default: break;
        }
    });
    return taken;
}

IPTR DoDTMethodA(Object *obj, struct Window *, struct Requester *, Msg msg) {
    DTObject *o = ObjectOf(obj);
    if (!o || !msg) return 0;
    switch (msg->MethodID) {
    // Layout first frees the previous result, so bitmaps and mask planes fetched before a second
    // layout are no longer valid after it.
    case DTM_PROCLAYOUT: return !o->writable && Layout(*o) ? TRUE : FALSE;
    case PDTM_READPIXELARRAY: return ReadPixels(*o, *reinterpret_cast<const struct pdtBlitPixelArray *>(msg));
    case PDTM_WRITEPIXELARRAY: return WritePixels(*o, *reinterpret_cast<const struct pdtBlitPixelArray *>(msg));
    case DTM_WRITE: return WriteObject(*o, *reinterpret_cast<const struct dtWrite *>(msg));
    default: return 0;
    }
}

// Recognises the format from the first bytes alone, without decoding. The node handed back lies
// inside a DTObject made just to hold it, and ReleaseDataType deletes that.
struct DataType *ObtainDataTypeA(ULONG type, APTR handle, const struct TagItem *attrs) {
    uint8_t head[64];
    size_t got = 0;
    if (type == DTST_FILE && handle) {
        char path[1024];
        // For a file the handle is a lock, not a name as in NewDTObjectA, so it is turned into a
        // path first. The lock stays the caller's.
        if (!NameFromLock(reinterpret_cast<BPTR>(handle), path, sizeof path)) return nullptr;
        BPTR fh = Open(path, MODE_OLDFILE);
        if (!fh) return nullptr;
        const LONG n = Read(fh, head, sizeof head);
        Close(fh);
        if (n <= 0) return nullptr;
        got = size_t(n);
    } else if (type == DTST_MEMORY) {
        const auto *address = reinterpret_cast<const uint8_t *>(GetTagData(DTA_SourceAddress, 0, attrs));
        const IPTR size = GetTagData(DTA_SourceSize, 0, attrs);
        if (!address || size == 0) return nullptr;
        // A 20-byte block gives 20 bytes and a 5000-byte one gives 64, so neither the source nor
        // head is overrun.
        got = size < sizeof head ? size_t(size) : sizeof head;
        std::memcpy(head, address, got);
    } else {
        return nullptr;
    }
    const Format f = Detect(head, got);
    if (f == Format::None) return nullptr;
    auto *d = new (std::nothrow) DTObject;
    if (!d) return nullptr;
    d->format = f;
    setType(*d);
    return &d->type;
}

void ReleaseDataType(struct DataType *type) {
    if (!type) return;
    // Steps back from the node to the DTObject around it. Only nodes from ObtainDataTypeA belong
    // here: the one answered for DTA_DataType sits in a live picture object, which would be
    // deleted with it.
    auto *d = reinterpret_cast<DTObject *>(reinterpret_cast<uint8_t *>(type) - offsetof(DTObject, type));
    if (d->magic != kObjectMagic) return;
    d->magic = 0;
    delete d;
}

} // extern "C"
