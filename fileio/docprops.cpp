// What a document declares to the parser, where its property chunks go in the window, and its string lists.
#include "fileio/docread.h"

#include "app/window.h"
#include "sections/index.h"

#include "plat/stubs/qvshell.h"

#include <cstring>

// Tells the IFF parser which chunks to collect, keep as properties or stop at, and moves the parse
// from one stop to the next. The declarations have to be made before the first scan, because the
// parser gathers chunks only while it passes them. Once that scan halts, the collected chunks are
// unpacked through a table of destinations inside the document's data, and three of them are split
// into string lists. Both steps need the form still open, since its collected chunks go when it is
// left.
#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

// Ids stand end to end, four bytes each, so a padding space counts: "DOC " is entry 7 and takes
// bytes 28 to 31.
const char kCollected[] =
    "HYPHASCIDISPSPELPRNTPRN3PRGHDOC PAGEPAG3GRPHPICPLINPBOXPOVLPQVCLSTYLDINFFDTAMACRPASHPASDMACHMACDTSSHTSSD"
    "IDXHIDXDTOCHTOCDOUTHOUTDFNTHFNTDBIBHBIBDTOIHTOIDIDXPTBLKIDXLSAVPTOCPOUTPSEC1BIBPBIBLTOIPENDPENDLBPAHBPAD"
    "BUTDDSP2HFDAPNDASHPPGRMRSYDASGHHSGHDSGVHSGVDSTGP";
constexpr int kCollectedCount = 64;
static_assert(sizeof(kCollected) - 1 == kCollectedCount * 4, "64 collected ids");

const char kStops[] = "TBDYTHDRTFTRRMSTLMSTRULETABSATTRCHRSGINFGRTXTIFFEPSFDTRWTXOBDRAWTABLTCLSSTRYSCLSCELLCLLE";
constexpr int kStopCount = 22;
static_assert(sizeof(kStops) - 1 == kStopCount * 4, "22 stop ids of the document form");

// Takes exactly four bytes and needs no NUL after them, so it can read from the middle of a packed
// table.
LONG idAt(const char *p) { return MAKE_ID(p[0], p[1], p[2], p[3]); }

} // namespace

LONG vlio_DeclareDocChunks(struct IFFHandle *iff) {
    // The parser takes type and id in turn: entry i sits at 2*i and 2*i+1, and the extra pair
    // after the 64 fills slots 128 and 129.
    LONG pairs[(kCollectedCount + 1) * 2];
    for (int i = 0; i < kCollectedCount; i++) {
        pairs[2 * i] = ID_QVRT;
        pairs[2 * i + 1] = idAt(kCollected + 4 * i);
    }
    // the hyphenation record once more for a preferences form inside a document
    pairs[2 * kCollectedCount] = ID_QVPF;
    pairs[2 * kCollectedCount + 1] = ID('H', 'Y', 'P', 'H');
    LONG r = CollectionChunks(iff, pairs, kCollectedCount + 1);
    if (r != 0) return r;
    const LONG ilbm = ID('I', 'L', 'B', 'M');
    // A property keeps just the latest chunk of its id in scope, which is enough for a picture;
    // repeated chunks such as FDTA need the collection above.
    const LONG props[] = {ilbm, ID('B', 'M', 'H', 'D'), ilbm, ID('C', 'M', 'A', 'P'), ilbm, ID('C', 'A', 'M', 'G')};
    r = PropChunks(iff, props, 3);
    if (r != 0) return r;
    LONG stops[(kStopCount + 4) * 2];
    for (int i = 0; i < kStopCount; i++) {
        stops[2 * i] = ID_QVRT;
        stops[2 * i + 1] = idAt(kStops + 4 * i);
    }
    // These four pairs fill slots 44 to 51 of the 52 in stops. A pair added here needs both counts
    // of kStopCount + 4 raised, or the copy runs past the array.
    const LONG more[] = {ilbm, ID('B', 'O', 'D', 'Y'), ID_QVRT, ID('S', 'H', 'D', '1'), ID_QVRT, ID('P', 'D', 'F', ' '),
                         ID_QVRT, ID('D', 'O', 'C', '2')};
    std::memcpy(stops + 2 * kStopCount, more, sizeof more);
    r = StopChunks(iff, stops, kStopCount + 4);
    // the collected chunks live as long as their form: the walk stops before it is left
    return r == 0 ? StopOnExit(iff, ID_QVRT, ID_FORM) : r;
}

// Returns 0 when the parser stands on a stop chunk, IFFERR_EOC at the end of the outermost form,
// and other parser results unchanged. Leaving a nested QVRT form also reports IFFERR_EOC, but that
// form has a parent, so the scan goes on.
LONG vlio_ScanDoc(struct IFFHandle *iff) {
    for (;;) {
        const LONG r = ParseIFF(iff, IFFPARSE_SCAN);
        if (r != IFFERR_EOC) return r;
        const struct ContextNode *cn = CurrentChunk(iff);
        if (!cn || !ParentChunk(cn)) return IFFERR_EOC;   // the document's own form ends
    }
}

void vlio_PrefsDestTable(struct CTAppData *ad, struct PrefSlotTable *slots, UWORD groups) {
    // Rows left null have no destination for this load. A caller's own slots must be set after
    // this call, which would wipe them.
    std::memset(slots, 0, sizeof *slots);
    struct DocPrefsArea &p = ad->ad_Prefs;
    APTR *s = slots->slot;
    s[PROW_SPEL] = &p.dp_SplPrefs;
    s[33] = &p.dp_StylePrefs;
    if (groups & DOCLOAD_STRIPS) s[PROW_BPAH] = &p.dp_ButtonStrips;
    if (groups & DOCLOAD_SETTINGS) {
        s[PROW_HYPH] = &p.dp_HyPrefs;       s[PROW_ASCI] = &p.dp_AsciiPrefs;   s[PROW_PRGH] = &p.dp_ParPrefs;
        s[PROW_DOC] = &p.dp_DocPrefs;       s[9] = &p.dp_PicPrefs;             s[10] = &p.dp_LinePrefs;
        s[11] = &p.dp_BoxPrefs;             s[12] = &p.dp_OvalPrefs;           s[13] = &p.dp_ColorPrefs;
        s[22] = &p.dp_IdxPrefs;             s[PROW_SEC1] = &p.dp_SectPrefs;    s[PROW_PAG3] = &p.dp_PgePrefs;
        s[PROW_PRN3] = &p.dp_PrtPrefs;      s[PROW_TBLK] = &p.dp_TBlkPrefs;    s[35] = &p.dp_TOCPrefs;
        s[36] = &p.dp_OutlinePrefs;         s[37] = &p.dp_BibPrefs;            s[38] = &p.dp_TOIPrefs;
        s[39] = &p.dp_ENOPrefs;             s[PROW_DSP2] = &p.dp_DispPrefs;    s[PROW_HFDA] = &p.dp_HFPrefs;
        s[PROW_PNDA] = &p.dp_PNPrefs;       s[45] = &p.dp_ShapePrefs;          s[46] = &p.dp_GrammarPrefs;
        s[PROW_SYDA] = &p.dp_StoryPrefs;    s[PROW_SGHH] = &ad->ad_GuideLists[0];
        s[PROW_SGVH] = &ad->ad_GuideLists[1];
        s[PROW_STGP] = &ad->ad_GuideFlags;   // snap and show only
    }
    if (groups & DOCLOAD_MACROS) s[29] = &p.dp_MacroPrefs;
    if (groups & DOCLOAD_STYLES) {
        s[20] = &p.dp_IdxStylePrefs;  s[21] = &p.dp_TofCStylePrefs; s[27] = &p.dp_OLStylePrefs;
        s[28] = &p.dp_FNStylePrefs;   s[30] = &p.dp_BibStylePrefs;  s[31] = &p.dp_TofIStylePrefs;
    }
}

namespace {

// A text of the bibliography or endnote list: the node's payload is the text and its NUL.
struct Node *newTextNode(const UBYTE *text, LONG len) {
    struct Node *n = AllocNode(ULONG(len) + 1);
    if (!n) return nullptr;
    auto *payload = reinterpret_cast<UBYTE *>(n->ln_Name);
    std::memcpy(payload, text, size_t(len));
    payload[len] = 0;
    return n;
}

} // namespace

// A missing or empty chunk returns 0 before the list is touched; -4 means a node could not be
// allocated.
LONG vlio_ReadStringList(struct IFFHandle *iff, struct CTAppData *ad, LONG id) {
    const struct CollectionItem *item = FindCollection(iff, ID_QVRT, id);
    if (!item || !item->ci_Data || item->ci_Size <= 0) return 0;
    struct PrefList *list = id == ID('I', 'D', 'X', 'L') ? &ad->ad_IndexLists[0]
                            : id == ID('E', 'N', 'D', 'L') ? &ad->ad_IndexLists[1]
                                                          : &ad->ad_IndexLists[2];
    const ULONG cap = id == ID('E', 'N', 'D', 'L') ? DOCLIST_MAXENDNOTES : DOCLIST_MAXENTRIES;
    // A zeroed header is not yet a valid Exec list, and it must be one before its nodes are walked
    // and freed.
    if (!list->pl_List.mlh_Head) NewList(reinterpret_cast<struct List *>(&list->pl_List));
    FreeNodeList(reinterpret_cast<struct List *>(&list->pl_List));
    list->pl_Count = 0;
    const auto *data = static_cast<const UBYTE *>(item->ci_Data);
    const LONG size = item->ci_Size;
    ULONG count = 0;
    // texts one after another, each ended by a NUL; an empty text (or the chunk's end) closes the list
    for (LONG pos = 0; pos < size && data[pos] && count < cap;) {
        // For the bytes a b NUL c NUL NUL, the first text ends at 2 and the next starts at 3; that
        // one ends at 4, and the NUL at 5 stops the loop. A last text without a NUL ends at size,
        // which puts pos beyond it.
        LONG end = pos;
        while (end < size && data[end]) end++;
        if (id == ID('I', 'D', 'X', 'L')) {
            // the index is sorted and holds each text once (without case): the Index's letters are found so
            if (idx_AddEntry(list, reinterpret_cast<CONST_STRPTR>(data + pos), end - pos) >= 0) count++;
            // Moves on even when the entry was not counted, otherwise the same text would be tried
            // forever.
            pos = end + 1;
            continue;
        }
        struct Node *n = newTextNode(data + pos, end - pos);
        if (!n) return -4;
        AddTail(reinterpret_cast<struct List *>(&list->pl_List), n);
        count++;
        pos = end + 1;
    }
    list->pl_Count = UWORD(count);
    return 0;
}
