// A frame in a document: its record (STRY), its placement (SCLS) and, with the first frame of its flow that is
// written, the flow's paragraphs between CELL and CLLE. The frames of a flow share a link number in the store
// and carry their place in the chain; the reader joins them again in that order.
#include "stories/story.h"

#include "app/window.h"
#include "fileio/docread.h"
#include "fileio/docwrite.h"
#include "graphics/render.h"
#include "objects/docobject.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/iffparse.h"
#include "plat/stubs/qvshell.h"

#include <cstring>

#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

constexpr LONG kSTRY = ID('S', 'T', 'R', 'Y');
constexpr LONG kSCLS = ID('S', 'C', 'L', 'S');
constexpr LONG kCELL = ID('C', 'E', 'L', 'L');
constexpr LONG kCLLE = ID('C', 'L', 'L', 'E');
constexpr LONG kRULE = ID('R', 'U', 'L', 'E');
constexpr LONG kTABS = ID('T', 'A', 'B', 'S');
constexpr LONG kATTR = ID('A', 'T', 'T', 'R');
constexpr LONG kCHRS = ID('C', 'H', 'R', 'S');
constexpr LONG kRecordSize = 284;
constexpr LONG kPlacementSize = 40;
constexpr LONG kForeign = -8;   // a chunk that is not the frame's before its CLLE

static_assert(sizeof(struct StoryPrefs) == 252, "the settings are stored as they lie in the record");

void putLong(UBYTE *at, ULONG v) {
    for (int i = 0; i < 4; i++) at[i] = UBYTE(v >> (8 * i));
}
ULONG getLong(const UBYTE *at) {
    return ULONG(at[0]) | ULONG(at[1]) << 8 | ULONG(at[2]) << 16 | ULONG(at[3]) << 24;
}

// The record in its stored order: little-endian words; the settings are fixed-width fields packed without
// pointers or padding (their layout is pinned), so their bytes are stored as they lie on this little-endian host.
void encodeRecord(const struct StoryRecord &r, UBYTE *out) {
    putLong(out + 0, r.sr_Reserved);
    putLong(out + 4, ULONG(r.sr_Rect.x));
    putLong(out + 8, ULONG(r.sr_Rect.y));
    putLong(out + 12, ULONG(r.sr_Rect.w));
    putLong(out + 16, ULONG(r.sr_Rect.h));
    putLong(out + 20, r.sr_Link);
    putLong(out + 24, r.sr_Position);
    putLong(out + 28, r.sr_State);
    std::memcpy(out + 32, &r.sr_Prefs, sizeof r.sr_Prefs);
}
void decodeRecord(const UBYTE *in, struct StoryRecord &r) {
    r.sr_Reserved = getLong(in + 0);
    r.sr_Rect.x = LONG(getLong(in + 4));
    r.sr_Rect.y = LONG(getLong(in + 8));
    r.sr_Rect.w = LONG(getLong(in + 12));
    r.sr_Rect.h = LONG(getLong(in + 16));
    r.sr_Link = getLong(in + 20);
    r.sr_Position = getLong(in + 24);
    r.sr_State = getLong(in + 28);
    std::memcpy(&r.sr_Prefs, in + 32, sizeof r.sr_Prefs);
    // a frame name is at most 33 characters, whatever the file holds
    r.sr_Prefs.sy_Name[33] = 0;
    r.sr_Prefs.sy_Name[sizeof r.sr_Prefs.sy_Name - 1] = 0;
}

LONG chunk(struct IFFHandle *iff, LONG id, const void *bytes, LONG n) {
    LONG r = PushChunk(iff, 0, id, n);
    if (r == 0 && n > 0 && WriteChunkBytes(iff, bytes, n) != n) r = IFFERR_WRITE;
    if (r == 0) r = PopChunk(iff);
    return r;
}

// Each live frame of the flow gets the flow's number and its place, once per write pass: true for the first
// frame of the flow written, which carries the text.
bool numberFlow(struct StoryFrame *f) {
    struct te *te = f->sf_TE;
    if (te->te_Flags & TEF_LINKNUMBERS) return false;
    te->te_Flags |= TEF_LINKNUMBERS;
    struct RenderContext *rc = f->sf_Render;
    const ULONG link = rc ? ++rc->rc_StoryLinkCounter : 1;
    ULONG position = 0;
    for (struct StoryFrame *n = story_FirstFrame(f); n; n = story_NextFrame(n)) {
        n->sf_Record.sr_Link = link;
        n->sf_Record.sr_Position = position++;
    }
    return true;
}

// the flow read before with the same link number, or NULL (link 0 is never matched)
struct te *loadedFlow(struct StoryFrame *f) {
    const ULONG link = f->sf_Record.sr_Link;
    struct RenderContext *rc = f->sf_Render;
    if (link == 0 || !rc || !rc->rc_ReadList) return nullptr;
    for (struct MinNode *n = rc->rc_ReadList->mlh_Head; n->mln_Succ; n = n->mln_Succ) {
        struct StoryFrame *other = story_FrameOf(n);
        if (!other || other == f || !other->sf_TE) continue;
        struct storyMatch m = {STORYM_MATCHLINK, link};
        if (DoShellMethodA(n, &m)) return other->sf_TE;
    }
    return nullptr;
}

// Reads at most `size` bytes of the current chunk into buf (the rest of buf as it was): 0 or the parser's code.
LONG readBounded(struct IFFHandle *iff, struct ContextNode *cn, UBYTE *buf, LONG size) {
    const LONG want = cn->cn_Size < size ? (cn->cn_Size > 0 ? cn->cn_Size : 0) : size;
    if (want == 0) return 0;
    const LONG got = ReadChunkBytes(iff, buf, want);
    if (got < 0) return got;
    return got < want ? IFFERR_READ : 0;
}

} // namespace

LONG story_Write(struct StoryFrame *f, struct IFFHandle *iff, IPTR mode) {
    // the clipboard's form of a frame (its font and style tables) is not written yet: a copy holds the record only
    if (mode != DOBWRITE_DOCUMENT || !f->sf_TE) return 0;
    const bool text = numberFlow(f);
    UBYTE record[kRecordSize] = {};
    encodeRecord(f->sf_Record, record);
    LONG r = chunk(iff, kSTRY, record, kRecordSize);
    UBYTE place[kPlacementSize] = {};
    for (int i = 0; i < 4; i++) putLong(place + 4 * i, ULONG(f->sf_Place.fp_Inset[i]));
    putLong(place + 20, ULONG(f->sf_Place.fp_Width));
    putLong(place + 24, ULONG(f->sf_Place.fp_Height));
    if (r == 0) r = chunk(iff, kSCLS, place, kPlacementSize);
    if (r == 0) r = chunk(iff, kCELL, nullptr, 0);
    if (text)
        for (struct MinNode *n = f->sf_TE->te_Paras.mlh_Head; r == 0 && n->mln_Succ; n = n->mln_Succ)
            r = vlio_WritePara(iff, reinterpret_cast<const struct TextPara *>(n));
    if (r == 0) r = chunk(iff, kCLLE, nullptr, 0);
    return r;
}

LONG story_Read(struct StoryFrame *f, struct IFFHandle *iff) {
    struct ContextNode *cn = CurrentChunk(iff);
    if (!cn || cn->cn_ID != kSTRY) return 0;
    struct ContextNode *parent = ParentChunk(cn);
    if (!parent || parent->cn_ID != ID_FORM) return 0;
    struct WinContext *wc = f->sf_Window;
    if (!wc) return -4;
    if (f->sf_TE) return kForeign;   // a second record for one frame
    // a shorter record leaves the rest as the frame was made, a longer one is read no further than its size
    UBYTE record[kRecordSize];
    encodeRecord(f->sf_Record, record);
    LONG r = readBounded(iff, cn, record, kRecordSize);
    if (r != 0) return r;
    decodeRecord(record, f->sf_Record);
    f->sf_Record.sr_Reserved = 0;
    f->sf_Owner->do_Rect = f->sf_Record.sr_Rect;

    struct MemPool *pool = &wc->wc_GUI.gui_Pool;
    struct TextPara *pending = nullptr;
    struct TextAttr last = {};
    bool inText = false;
    auto flush = [&]() -> LONG {
        const LONG fr = vlio_FlushPara(wc, f->sf_TE, pending);
        pending = nullptr;
        return fr;
    };
    for (;;) {
        r = ParseIFF(iff, IFFPARSE_SCAN);
        if (r != 0) break;
        cn = CurrentChunk(iff);
        if (!cn) {
            r = IFFERR_MANGLED;
            break;
        }
        const LONG id = cn->cn_ID;
        if (id == kSCLS && !inText) {
            // the placement follows from the record: read (bounded) and passed over
            UBYTE place[kPlacementSize];
            r = readBounded(iff, cn, place, kPlacementSize);
        } else if (id == kCELL && !inText) {
            inText = true;
            if (!story_AttachRead(f, loadedFlow(f))) r = -4;
        } else if (id == kCLLE && inText) {
            r = flush();
            if (r == 0 && !story_FinishRead(f)) r = -4;
            return r;
        } else if (inText && id == kRULE) {
            r = flush();
            if (r != 0) break;
            pending = static_cast<struct TextPara *>(AllocPoolMem(pool, sizeof(struct TextPara)));
            if (!pending) {
                r = -4;
                break;
            }
            std::memset(pending, 0, sizeof *pending);
            te_InitParaStreams(pool, pending);
            std::memset(&last, 0, sizeof last);
            r = vlio_ReadRule(iff, cn, pending);
        } else if (inText && id == kTABS) {
            r = pending ? vlio_ReadTabs(iff, cn, pending) : 0;
        } else if (inText && id == kATTR) {
            r = pending ? vlio_ReadAttrs(iff, cn, pending, &last) : 0;
        } else if (inText && id == kCHRS) {
            r = pending ? vlio_ReadChars(iff, cn, pending, &last) : 0;
        } else {
            r = kForeign;
        }
        if (r != 0) break;
    }
    if (pending) tei_FreePara(pool, pending);
    if (r == IFFERR_EOC || r == IFFERR_EOF) r = kForeign;   // the frame's chunks end before its CLLE
    return r;
}
