// The preferences file: the chunk table, the reader of FORM QVPF and the writer of its rows.
#include "fileio/prefsfile.h"
#include "prefs/prefs.h"
#include "app/cmd.h"
#include "pending/proofing.h"
#include "text/fontnames.h"
#include "text/te.h"
#include "gui/strips.h"
#include "plat/stubs/qvshell.h"

#include <cstring>
#include <memory>
#include <new>

// Loads saved settings from collected IFF chunks into native records and writes those records back
// as chunks. A table row ties a chunk id to a slot index, a size and a kind, and the kind picks
// the path: plain record, list, button strips, or an older record converted into the slots of its
// successors. Reading declares the chunk ids, parses to the end of the FORM, then walks the rows
// in table order, so a later row overrides what an earlier one put in the same slot. Writing walks
// the same rows and pushes chunks into a FORM that the caller has open. Nearly everything returns
// 0 for success, and a missing chunk or null slot is skipped without an error.
#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

// The position of a row is its number: slots, the PROW_ row constants and vlio_PrefsSlots index by
// it, so rows must not be moved or inserted in the middle. Order also decides precedence on
// reading: PAGE (row 7) fills the slots of SEC1 and PAG3, which rows 23 and 24 then overwrite if
// the file has them. The size caps the stored bytes taken and is the byte count copied when a
// record is written. Size 0 means the row is not written.
const struct PrefRow vlio_PrefRows[PREF_ROWS] = {
    {ID('H','Y','P','H'), 0, 5, PROW_RECORD},    {ID('A','S','C','I'), 0, 8, PROW_RECORD},
    {ID('D','I','S','P'), 0, 22, PROW_OLD},      {ID('S','P','E','L'), 0, 16, PROW_RECORD},
    {ID('P','R','N','T'), 0, 176, PROW_OLD},     {ID('P','R','G','H'), 0, 16, PROW_RECORD},
    {ID('D','O','C',' '), 0, 23, PROW_RECORD},   {ID('P','A','G','E'), 0, 34, PROW_OLD},
    {ID('G','R','P','H'), 0, 10, PROW_NONE},     {ID('P','I','C','P'), 0, 54, PROW_RECORD},
    {ID('L','I','N','P'), 0, 56, PROW_RECORD},   {ID('B','O','X','P'), 0, 54, PROW_RECORD},
    {ID('O','V','L','P'), 0, 54, PROW_RECORD},   {ID('Q','V','C','L'), 0, 320, PROW_RECORD},
    {ID('S','T','Y','L'), 0, 4298, PROW_NONE},   {ID('S','T','U','P'), 0, 12, PROW_RECORD},
    {ID('T','Y','P','E'), 0, 166, PROW_RECORD},  {ID('Q','V','S','C'), 0, 36, PROW_RECORD},
    {ID('D','I','N','F'), 0, 32, PROW_RECORD},     {ID('M','A','C','R'), 0, 0, PROW_NONE},
    {ID('I','D','X','H'), ID('I','D','X','D'), 280, PROW_LIST}, {ID('T','O','C','H'), ID('T','O','C','D'), 280, PROW_LIST},
    {ID('I','D','X','P'), 0, 28, PROW_RECORD},   {ID('S','E','C','1'), 0, 287, PROW_RECORD},
    {ID('P','A','G','3'), 0, 111, PROW_RECORD},  {ID('P','R','N','3'), 0, 174, PROW_RECORD},
    {ID('T','B','L','K'), 0, 264, PROW_RECORD},
    {ID('O','U','T','H'), ID('O','U','T','D'), 280, PROW_LIST}, {ID('F','N','T','H'), ID('F','N','T','D'), 280, PROW_LIST},
    {ID('M','A','C','H'), ID('M','A','C','D'), 224, PROW_LIST}, {ID('B','I','B','H'), ID('B','I','B','D'), 280, PROW_LIST},
    {ID('T','O','I','H'), ID('T','O','I','D'), 280, PROW_LIST}, {ID('T','S','S','H'), 0, 0, PROW_NONE},
    {ID('P','A','S','H'), ID('P','A','S','D'), 280, PROW_LIST}, {ID('S','A','V','P'), 0, 24, PROW_RECORD},
    {ID('T','O','C','P'), 0, 6, PROW_RECORD},    {ID('O','U','T','P'), 0, 28, PROW_RECORD},
    {ID('B','I','B','P'), 0, 6, PROW_RECORD},    {ID('T','O','I','P'), 0, 4, PROW_RECORD},
    {ID('E','N','D','P'), 0, 8, PROW_RECORD},    {ID('B','P','A','H'), ID('B','P','A','D'), 32, PROW_STRIPS},
    {ID('D','S','P','2'), 0, 30, PROW_RECORD},   {ID('T','U','L','S'), 0, 96, PROW_RECORD},
    {ID('H','F','D','A'), 0, 498, PROW_RECORD},  {ID('P','N','D','A'), 0, 190, PROW_RECORD},
    {ID('S','H','P','P'), 0, 54, PROW_RECORD},   {ID('G','R','M','R'), 0, 542, PROW_RECORD},
    {ID('A','C','M','D'), 0, 2, PROW_RECORD},    {ID('A','C','H','D'), ID('A','C','D','A'), 64, PROW_LIST},
    {ID('F','O','N','H'), ID('F','O','N','D'), 144, PROW_LIST}, {ID('R','F','O','H'), ID('R','F','O','D'), 192, PROW_LIST},
    {ID('T','B','D','A'), 0, 1140, PROW_RECORD}, {ID('S','Y','D','A'), 0, 252, PROW_RECORD},
    {ID('S','G','H','H'), ID('S','G','H','D'), 8, PROW_LIST}, {ID('S','G','V','H'), ID('S','G','V','D'), 8, PROW_LIST},
    {ID('S','T','G','P'), 0, 4, PROW_RECORD},      {ID('F','T','P','S'), 0, 578, PROW_RECORD},
};

namespace {

// Four characters per id, without separators, so "DOC " needs its trailing blank. Only chunks
// declared here are collected from a preferences file; a new row needs its header id and its data
// id added, and the count raised.
const char kCollected[] =
    "HYPHASCIDISPSPELPRNTPRN3PRGHDOC PAGEPAG3PICPLINPBOXPOVLPQVCLSTYLSTUPTYPEQVSCMACRPASHPASDMACHMACDTSSHTSSD"
    "IDXHIDXDBIBHBIBDTOIHTOIDTOCHTOCDOUTHOUTDFNTHFNTDIDXPSEC1TBLKSAVPTOCPOUTPBIBPTOIPENDPBPAHBPADBUTDDSP2TULS"
    "HFDAPNDASHPPGRMRACMDACHDACDAFONHFONDRFOHRFODTBDASYDAFTPS";
constexpr int kCollectedCount = 66;
static_assert(sizeof(kCollected) - 1 == kCollectedCount * 4, "66 collected ids");

// The list header is stored as a big-endian count and 32 zero bytes; older writers made it 32 bytes in all.
constexpr LONG kListHeaderSize = 34;

// How the entries of one list are converted, chosen by the header id of the list.
struct ListKind {
    const IffcvDesc *desc;   // nullptr: the macro entry
    // Native size of an entry, given to prf_PrepLists32 when the nodes are prepared.
    ULONG recordSize;
};

// Ids without a case are taken as style lists of 280-byte records. A list row with another record
// type needs its own case here, for the reader and writeList both ask this function.
ListKind listKind(LONG headerId) {
    switch (headerId) {
    case ID('M','A','C','H'): return {nullptr, 224};
    case ID('F','O','N','H'): return {&iffcv_FontName, 144};
    case ID('R','F','O','H'): return {&iffcv_RTFFont, 192};
    case ID('A','C','H','D'): return {&iffcv_ACEntry, 64};
    case ID('S','G','H','H'):
    case ID('S','G','V','H'): return {&iffcv_Guide, 8};
    default: return {&iffcv_NewStyle, 280};
    }
}

// A font with a path keeps its name; an empty path marks a name that goes through the built-in
// font mapping.
void mapFont(struct TypePrefs *t) {
    if (t->tp_Font.fn_Path[0] == 0) tf_MapBuiltinFont(t->tp_Font.fn_Name, 46);
}
// The offset must be that of a TypePrefs inside the record, since the bytes there are simply
// viewed as one.
void mapFontAt(APTR rec, size_t off) { mapFont(reinterpret_cast<struct TypePrefs *>(static_cast<UBYTE *>(rec) + off)); }

// ---- the macro entry of the user menu: a 20-byte head, then its texts ----

constexpr size_t kMacroData = 24, kMacroDataSize = 166, kMacroName = 190, kMacroNameSize = 34;
// Stored bytes: 2 + 2*2 + 2 + 3*4 = 20, which is where the texts begin in the chunk. The native
// data field starts at 24 and the name at 24 + 166 = 190; 190 + 34 gives the 224 bytes of the
// entry.
const IffcvElem eMacroHead[] = {{IFFCV_BYTE, 0, 2, nullptr}, {IFFCV_U16, 2, 2, nullptr}, {IFFCV_BYTE, 6, 2, nullptr},
                                {IFFCV_U32, 8, 3, nullptr}, {IFFCV_END, 0, 0, nullptr}};
const IffcvDesc dMacroHead = {224, 20, eMacroHead};

// a NUL-terminated text from the stored bytes into a fixed field; the position moves past it
void takeText(const UBYTE *data, LONG size, LONG &pos, char *field, size_t fieldSize) {
    // A position already at or past the end gives an empty text and leaves pos at size, so callers
    // can take one text after another from a truncated chunk without checking in between.
    LONG end = pos;
    while (end < size && data[end]) end++;
    size_t n = size_t(end - pos);
    // Too long a text is cut to leave room for the NUL, but pos still passes the whole stored
    // text: 40 characters into a 34-byte field keep 33, and pos moves on by 41.
    if (n >= fieldSize) n = fieldSize - 1;
    std::memset(field, 0, fieldSize);
    if (n) std::memcpy(field, data + pos, n);
    pos = end < size ? end + 1 : size;
}

// Fills a payload that unpackList has already zeroed. Kind 4 stores the name first and then a
// format record up to the end of the chunk; the other kinds store the data text first and the name
// second. writeMacro must keep the same two orders.
void readMacro(UBYTE *payload, ULONG payloadSize, const UBYTE *data, LONG size) {
    if (payloadSize < 224) return;
    iffcv_ReadStruct(nullptr, payload, data, &dMacroHead, size);
    LONG pos = 20;
    auto *name = reinterpret_cast<char *>(payload + kMacroName);
    if (payload[0] == 4) {
        takeText(data, size, pos, name, kMacroNameSize);
        // Without bytes after the name the format record stays zero.
        if (pos < size) iffcv_ReadStruct(nullptr, payload + kMacroData, data + pos, &iffcv_TypePrefs, size - pos);
        mapFontAt(payload, kMacroData);
    } else {
        takeText(data, size, pos, reinterpret_cast<char *>(payload + kMacroData), kMacroDataSize);
        takeText(data, size, pos, name, kMacroNameSize);
    }
}

// Returns the number of bytes written, or 0 if something does not fit; writeList turns 0 into a
// write error.
LONG writeMacro(const UBYTE *payload, UBYTE *out, LONG capacity) {
    LONG n = iffcv_WriteStruct(nullptr, out, payload, &dMacroHead, capacity);
    if (!n) return 0;
    auto putText = [&](const UBYTE *field, size_t size) {
        // The search stops one short of the field size, so a field without a NUL still gives a
        // bounded text, to which the NUL is added on its own. The room test therefore counts len +
        // 1.
        size_t len = strnlen(reinterpret_cast<const char *>(field), size - 1);
        if (LONG(len + 1) > capacity - n) return false;
        std::memcpy(out + n, field, len);
        out[n + LONG(len)] = 0;
        n += LONG(len + 1);
        return true;
    };
    if (payload[0] == 4) {
        if (!putText(payload + kMacroName, kMacroNameSize)) return 0;
        LONG t = iffcv_WriteStruct(nullptr, out + n, payload + kMacroData, &iffcv_TypePrefs, capacity - n);
        if (!t) return 0;
        n += t;
    } else if (!putText(payload + kMacroData, kMacroDataSize) || !putText(payload + kMacroName, kMacroNameSize)) {
        return 0;
    }
    return n;
}

// ---- lists ----

struct Entry {
    // Points into the collected chunk and is not owned, so an entry is of use only while the
    // collection exists.
    const UBYTE *data;
    LONG size;
};

// Rebuilds a list from its header and data chunks: one data chunk per entry, or (older writers) one chunk
// holding the records back to back. The count is never taken beyond the entries the file holds.
LONG unpackList(struct IFFHandle *iff, LONG form, const struct CollectionItem *hdr, struct PrefList *list,
                const PrefRow &row) {
    // A header too short for the count leaves the list as it was and is not an error.
    if (hdr->ci_Size < 2) return 0;
    const UBYTE *h = static_cast<const UBYTE *>(hdr->ci_Data);
    ULONG count = ULONG(h[0] << 8 | h[1]);
    ListKind kind = listKind(row.id);

    // The entries in list order (the collection holds the chunks newest first). Sized before they are
    // taken, without anything that throws: this runs under C callers, and no memory is reported as -4.
    ULONG chunks = 0;
    const CollectionItem *only = nullptr;
    for (const CollectionItem *ci = FindCollection(iff, form, row.dataId); ci; ci = ci->ci_Next)
        if (ci->ci_Data && ci->ci_Size > 0) {
            chunks++;
            only = ci;
        }
    const LONG stored = kind.desc ? kind.desc->stored : 0;
    // One chunk stands for several records only if the header promises more than one and the chunk
    // is long enough for all of them: with a count of 3 it must hold 3 * stored bytes. Macro
    // entries have no fixed length and are never split this way.
    const bool packed = kind.desc && chunks == 1 && count > 1 && only->ci_Size >= LONG(count) * stored;
    const ULONG taken = packed ? count : chunks;
    // At least one element is allocated, so an empty list takes the same path as a full one.
    std::unique_ptr<Entry[]> entries(new (std::nothrow) Entry[taken ? taken : 1]);
    if (!entries) return -4;
    if (packed) {
        const UBYTE *d = static_cast<const UBYTE *>(only->ci_Data);
        for (ULONG i = 0; i < count; i++) entries[i] = {d + i * stored, stored};
    } else {
        // The second walk meets the same chunks as the count above and fills from the back: with
        // three chunks the newest goes to index 2 and the oldest to index 0, which restores the
        // order in which they were written.
        ULONG at = chunks;
        for (const CollectionItem *ci = FindCollection(iff, form, row.dataId); ci; ci = ci->ci_Next)
            if (ci->ci_Data && ci->ci_Size > 0) entries[--at] = {static_cast<const UBYTE *>(ci->ci_Data), ci->ci_Size};
    }
    // A header count of 5 with three chunks gives 3. A count of 2 with three chunks stays 2, and
    // the newest chunk is left out.
    if (count > taken) count = taken;

    // prf_PrepLists32 takes the count in its stored form, so the reduced count is put back into
    // two big-endian bytes.
    UBYTE be[2] = {UBYTE(count >> 8), UBYTE(count)};
    WORD r = prf_PrepLists32(be, list, kind.recordSize);
    if (r != 0) return r;
    ULONG i = 0;
    for (struct Node *n = reinterpret_cast<struct Node *>(list->pl_List.mlh_Head); n && n->ln_Succ && i < count;
         n = n->ln_Succ, i++) {
        auto *payload = reinterpret_cast<UBYTE *>(n->ln_Name);
        ULONG psize = SHELLNODE_PAYLOAD_SIZE(n);
        // Cleared before the size checks, so an entry that is skipped below is an all-zero record
        // and not leftover memory.
        std::memset(payload, 0, psize);
        const Entry &e = entries[i];
        if (!kind.desc) {
            readMacro(payload, psize, e.data, e.size);
            continue;
        }
        if (psize < kind.desc->size) continue;
        iffcv_ReadStruct(nullptr, payload, e.data, kind.desc, e.size);
        LONG n2 = LONG(psize < kind.desc->size ? psize : kind.desc->size);
        if (kind.desc == &iffcv_NewStyle) {
            unpack_NewStyle(payload, n2);
            mapFontAt(payload, 0);
        } else if (kind.desc == &iffcv_FontName) {
            // The name is at 0 and the path at 48; an empty path leads to the same mapping as in
            // mapFont.
            if (payload[48] == 0) tf_MapBuiltinFont(reinterpret_cast<char *>(payload), 46);
        } else if (kind.desc == &iffcv_RTFFont) {
            // Here the font name begins at 48, which puts its path at 48 + 48 = 96.
            if (payload[48 + 48] == 0) tf_MapBuiltinFont(reinterpret_cast<char *>(payload + 48), 46);
        }
    }
    return 0;
}

// ---- the button panel: a header (the strips' count), a BPAD per strip, a BUTD per button, both in reverse ----

constexpr LONG kStripStored = 54, kButtonStored = 226;

// A strip set from the header's count, the BPAD items (newest first: the first strip first) and the BUTD items
// (newest first: the first strip's buttons in order, then the next strip's). The set is replaced only when
// every count agrees; else it stays. 0, or 1 out of memory.
LONG unpackStrips(struct IFFHandle *iff, LONG form, const struct CollectionItem *hdr, ButtonStripSet *set,
                  const PrefRow &row) {
    if (hdr->ci_Size < 2) return 0;
    const UBYTE *h = static_cast<const UBYTE *>(hdr->ci_Data);
    const ULONG count = ULONG(h[0] << 8 | h[1]);
    // The strips are built in a list of their own, so that a failure halfway can be dropped
    // without touching the caller's set.
    ButtonStripSet fresh;
    prf_InitPrefList(&fresh);
    ULONG strips = 0, wanted = 0, taken = 0;
    bool failed = false;
    // This cursor is shared by all strips and is not reset between them: if the first strip claims
    // 3 buttons, the second starts at the fourth BUTD item. The button counts in the BPAD chunks
    // are the only thing that divides them.
    const CollectionItem *button = FindCollection(iff, form, ID('B','U','T','D'));
    for (const CollectionItem *ci = FindCollection(iff, form, row.dataId); ci && !failed; ci = ci->ci_Next) {
        if (!ci->ci_Data || ci->ci_Size < kStripStored) continue;
        const UBYTE *d = static_cast<const UBYTE *>(ci->ci_Data);
        struct Node *n = AllocNode(sizeof(struct ButtonStrip));
        if (!n) { failed = true; break; }
        auto *st = reinterpret_cast<struct ButtonStrip *>(n->ln_Name);
        prf_InitPrefList(&st->bs_Buttons);
        // Stored strip: button count at 0, the reserved word at 14, the id at 18 and 32 bytes of
        // name at 22, which ends at 54. writeStrips uses the same offsets.
        const ULONG buttons = ULONG(d[0] << 8 | d[1]);
        st->bs_Reserved = ULONG(d[14]) << 24 | ULONG(d[15]) << 16 | ULONG(d[16]) << 8 | d[17];
        st->bs_Id = ULONG(d[18]) << 24 | ULONG(d[19]) << 16 | ULONG(d[20]) << 8 | d[21];
        std::memcpy(st->bs_Name, d + 22, sizeof st->bs_Name);
        st->bs_Name[sizeof st->bs_Name - 1] = 0;
        // The strip joins the list before its buttons are read, so bst_FreeStrips also reaches a
        // strip that is only partly filled.
        AddTail(reinterpret_cast<struct List *>(&fresh.pl_List), n);
        fresh.pl_Count++;
        strips++;
        wanted += buttons;
        for (ULONG b = 0; b < buttons && button; b++, button = button->ci_Next) {
            const LONG size = button->ci_Size < kButtonStored ? button->ci_Size : kButtonStored;
            // The 12 bytes reach to the end of the command word. A shorter item uses up its turn
            // but is not counted in taken, so the final comparison rejects the whole set.
            if (!button->ci_Data || size < 12) continue;
            const UBYTE *bd = static_cast<const UBYTE *>(button->ci_Data);
            const bool menu = bd[8] == UA_MENU;
            struct Node *bn = AllocNode(menu ? SB_MENUBUTTONSIZE : sizeof(struct StripButton));
            if (!bn) { failed = true; break; }
            UBYTE native[sizeof(struct StripButton)] = {0};
            // The stored layout adds up to the full chunk: 8 + 2 + 2 + 4 skipped + 12 + 198 = 226.
            // The last 198 bytes, with the action's data, are copied without conversion.
            static const IffcvElem eButton[] = {{IFFCV_U32, 0, 2, nullptr}, {IFFCV_BYTE, 8, 2, nullptr},
                                                {IFFCV_U16, 10, 1, nullptr}, {IFFCV_SKIP, 0, 4, nullptr},
                                                {IFFCV_U32, 16, 3, nullptr},
                                                {IFFCV_RAW, 28, 198, nullptr}, {IFFCV_END, 0, 0, nullptr}};
            static const IffcvDesc dButton = {sizeof(struct StripButton), kButtonStored, eButton};
            iffcv_ReadStruct(nullptr, native, bd, &dButton, size);
            auto *sb = reinterpret_cast<struct StripButton *>(native);
            // the action's flags come from its kind: character settings carry a format record
            sb->sb_Action.ua_Flags = sb->sb_Action.ua_Kind == UA_TYPESPECS ? 1 : 0;
            if (sb->sb_Action.ua_Kind == UA_TYPESPECS) {
                UBYTE stored[166];
                // The format record came over raw and still has its stored layout. It is moved
                // aside so that the conversion can write into the place it came from; if the chunk
                // ends before 32 + 166 bytes, the record stays zero.
                std::memcpy(stored, sb->sb_Action.ua_Data, sizeof stored);
                std::memset(sb->sb_Action.ua_Data, 0, sizeof sb->sb_Action.ua_Data);
                if (size >= 32 + 166) iffcv_ReadStruct(nullptr, sb->sb_Action.ua_Data, stored, &iffcv_TypePrefs, 166);
                mapFontAt(sb->sb_Action.ua_Data, 0);
            }
            // The button is built at full size and cut to the node here, because a menu button's
            // node has a size of its own.
            std::memcpy(bn->ln_Name, native, SHELLNODE_PAYLOAD_SIZE(bn));
            AddTail(reinterpret_cast<struct List *>(&st->bs_Buttons.pl_List), bn);
            st->bs_Buttons.pl_Count++;
            taken++;
        }
    }
    // Any disagreement drops the new strips and returns 0, so loading goes on with the present
    // panel; only lack of memory is passed up and ends the load.
    if (failed || strips != count || taken != wanted || strips > BST_MAXSTRIPS) {
        bst_FreeStrips(&fresh);
        return failed ? 1 : 0;
    }
    bst_FreeStrips(set);
    // The nodes at both ends of an Exec list point back into its header, so the header cannot just
    // be copied by assignment. The old strips are freed first, while the set still holds them.
    bst_MoveList(&set->pl_List, &fresh.pl_List);
    set->pl_Count = fresh.pl_Count;
    return 0;
}

// Declared ahead for writeStrips; the body is in the second unnamed namespace below, which is the
// same namespace.
LONG writeChunk(struct IFFHandle *iff, LONG form, LONG id, const UBYTE *bytes, LONG n);

// The mirror of the reader: the header, the strips from the last to the first, then every button from the
// last strip's last to the first strip's first.
LONG writeStrips(struct IFFHandle *iff, LONG form, const PrefRow &row, const ButtonStripSet *set) {
    UBYTE hdr[kListHeaderSize] = {0};
    hdr[0] = UBYTE(set->pl_Count >> 8);
    hdr[1] = UBYTE(set->pl_Count);
    LONG r = writeChunk(iff, form, row.id, hdr, kListHeaderSize);
    // A null head means the list was never initialised; the header is then the whole output.
    if (!set->pl_List.mlh_Head) return r;
    auto *tailPred = reinterpret_cast<struct Node *>(set->pl_List.mlh_TailPred);
    // Walking by ln_Pred ends at the list header, whose ln_Pred is null. In an empty initialised
    // list the tail pointer is that header already, so the loop does not run.
    for (struct Node *n = tailPred; r == 0 && n && n->ln_Pred; n = n->ln_Pred) {
        const auto *st = reinterpret_cast<const struct ButtonStrip *>(n->ln_Name);
        UBYTE out[kStripStored] = {0};
        out[0] = UBYTE(st->bs_Buttons.pl_Count >> 8);
        out[1] = UBYTE(st->bs_Buttons.pl_Count);
        for (int i = 0; i < 4; i++) {
            out[14 + i] = UBYTE(st->bs_Reserved >> (24 - 8 * i));
            out[18 + i] = UBYTE(st->bs_Id >> (24 - 8 * i));
        }
        std::memcpy(out + 22, st->bs_Name, 32);
        r = writeChunk(iff, form, row.dataId, out, kStripStored);
    }
    // A second pass, as all strips come before the first button. Both passes must run in the same
    // direction, for the reader matches buttons to strips by order alone.
    for (struct Node *n = tailPred; r == 0 && n && n->ln_Pred; n = n->ln_Pred) {
        const auto *st = reinterpret_cast<const struct ButtonStrip *>(n->ln_Name);
        if (!st->bs_Buttons.pl_List.mlh_Head) continue;
        for (struct Node *b = reinterpret_cast<struct Node *>(st->bs_Buttons.pl_List.mlh_TailPred); r == 0 && b && b->ln_Pred;
             b = b->ln_Pred) {
            struct StripButton sb;
            std::memset(&sb, 0, sizeof sb);
            const ULONG psize = SHELLNODE_PAYLOAD_SIZE(b);
            // The payload of a menu button can be shorter than the structure; the rest of the copy
            // stays zero.
            std::memcpy(&sb, b->ln_Name, psize < sizeof sb ? psize : sizeof sb);
            UBYTE out[kButtonStored] = {0};
            for (int i = 0; i < 4; i++) {
                out[i] = UBYTE(ULONG(sb.sb_Icon) >> (24 - 8 * i));
                out[4 + i] = UBYTE(ULONG(sb.sb_Flags) >> (24 - 8 * i));
            }
            out[8] = sb.sb_Action.ua_Kind;
            out[9] = sb.sb_Action.ua_Pad0;
            out[10] = UBYTE(sb.sb_Action.ua_Command >> 8);
            out[11] = UBYTE(sb.sb_Action.ua_Command);
            const auto *res = sb.sb_Action.ua_Reserved;
            // i ^ 3 turns the bytes round within each group of four: 0 takes byte 3, 1 takes byte
            // 2, and 4 takes byte 7.
            for (int i = 0; i < 12; i++) out[16 + i] = res[i ^ 3];   // three u32, big-endian
            std::memcpy(out + 28, reinterpret_cast<const UBYTE *>(&sb) + 28, kButtonStored - 28);
            // Replaces the raw copy of the format record with its converted form. It has to follow
            // the memcpy, which would otherwise overwrite it.
            if (sb.sb_Action.ua_Kind == UA_TYPESPECS)
                iffcv_WriteStruct(nullptr, out + 32, sb.sb_Action.ua_Data, &iffcv_TypePrefs, 166);
            r = writeChunk(iff, form, ID('B','U','T','D'), out, kButtonStored);
        }
    }
    return r;
}

// The oldest object defaults (five words) over the picture, line, box, ellipse and drawing defaults, where a
// document gives them: the later records of each kind still win.
void takeOldObjects(struct IFFHandle *iff, LONG form, struct PrefSlotTable *slots) {
    APTR *s = slots->slot;
    // prf_defGarPrefs is handed all five records, so one missing slot means none is changed.
    if (!s[9] || !s[10] || !s[11] || !s[12] || !s[45]) return;
    const CollectionItem *item = FindCollection(iff, form, ID('G','R','P','H'));
    if (!item || !item->ci_Data || item->ci_Size < 10) return;
    const UBYTE *d = static_cast<const UBYTE *>(item->ci_Data);
    // Big-endian and signed: the bytes FF FE give -2.
    auto word = [&](int i) { return WORD(d[2 * i] << 8 | d[2 * i + 1]); };
    prf_defGarPrefs(static_cast<GarPrefs *>(s[9]), static_cast<LinePrefs *>(s[10]), static_cast<GarPrefs *>(s[11]),
                    static_cast<GarPrefs *>(s[12]), static_cast<GarPrefs *>(s[45]));
    struct ObjHead &h = static_cast<GarPrefs *>(s[9])->gp_Head;
    h.oh_TextFlow = word(0);
    h.oh_Fill = word(1);
    h.oh_FlowDistance = word(2);
    h.oh_LineWeight = word(3);
    h.oh_Linked = UBYTE(word(4));
}

// An empty text and exactly "none" both mean that no language is set.
bool validLanguage(const char *lang) { return lang[0] && std::strncmp(lang, "none", 8) != 0; }

} // namespace

// Walks the rows in table order and stops at the first list or strip set that reports an error;
// rows done before it keep their new values. The form argument selects the collected chunks, so
// the same routine can serve a FORM type other than QVPF. A change of spelling language is held
// back until all rows are in.
LONG vlio_UnpackProps(struct IFFHandle *iff, LONG form, struct PrefSlotTable *slots, struct WinContext *window,
                      struct AppShared *shared) {
    struct Hook hook;
    iffcv_InitMemHook(&hook);
    // One byte more than the eight that are copied, so the text is terminated even when all eight
    // are used.
    char language[9] = {0};
    for (int rowNo = 0; rowNo < PREF_ROWS; rowNo++) {
        const PrefRow &row = vlio_PrefRows[rowNo];
        APTR dest = slots->slot[rowNo];
        // Handled before the slot test, because this row writes to the slots of rows 9 to 12 and
        // 45 and not to its own.
        if (rowNo == PROW_GRPH) {
            takeOldObjects(iff, form, slots);
            continue;
        }
        // Old rows go on without a slot of their own, since their target is the slot of a newer
        // row.
        if (!dest && row.kind != PROW_OLD) continue;
        const CollectionItem *item = FindCollection(iff, form, row.id);
        if (!item || !item->ci_Data) continue;
        // A shorter chunk from another writer is taken as far as it goes, and a longer one is cut
        // to the size of the row.
        LONG n = item->ci_Size < LONG(row.size) ? item->ci_Size : LONG(row.size);
        if (n < 0) n = 0;

        switch (row.kind) {
        case PROW_NONE:
            continue;
        case PROW_STRIPS: {
            LONG r = unpackStrips(iff, form, item, static_cast<ButtonStripSet *>(dest), row);
            if (r != 0) return r;
            continue;
        }
        case PROW_OLD:
            if (rowNo == PROW_DISP) {
                if (slots->slot[PROW_DSP2]) iffcv_ReadStruct(&hook, slots->slot[PROW_DSP2], item->ci_Data, &iffcv_OldDisp, n);
            } else if (rowNo == PROW_PRNT) {
                UBYTE old[PRF_OLDPRNT_SIZE] = {0};
                iffcv_ReadStruct(&hook, old, item->ci_Data, &iffcv_OldPrnt, n);
                if (slots->slot[PROW_PRN3]) prf_defPrtPrefs(static_cast<PrtPrefs *>(slots->slot[PROW_PRN3]), old);
            } else {
                UBYTE old[PRF_OLDPAGE_SIZE] = {0};
                iffcv_ReadStruct(&hook, old, item->ci_Data, &iffcv_OldPage, n);
                if (n < PRF_OLDPAGE_SIZE) old[32] = 1;   // first page number
                // The page defaults also take the printer record and the section defaults the
                // document record. PRNT (row 4) and DOC (row 6) come before PAGE (row 7), so both
                // already hold the file's values here.
                if (slots->slot[PROW_PAG3] && slots->slot[PROW_PRN3])
                    prf_defPgePrefs(static_cast<PgePrefs *>(slots->slot[PROW_PAG3]), old,
                                    static_cast<PrtPrefs *>(slots->slot[PROW_PRN3]));
                if (slots->slot[PROW_DOC] && slots->slot[PROW_SEC1])
                    prf_defSectPrefs(static_cast<SectPrefs *>(slots->slot[PROW_SEC1]), old,
                                     static_cast<DocPrefs *>(slots->slot[PROW_DOC]));
            }
            continue;
        case PROW_LIST: {
            LONG r = unpackList(iff, form, item, static_cast<PrefList *>(dest), row);
            if (r != 0) return r;
            continue;
        }
        default:
            break;
        }

        iffcv_ConvertChunk(&hook, row.id, item, dest, n);
        // over the whole native record: a text field is either taken whole or kept as preset
        iffcv_Unpack(row.id, dest, row.size);
        switch (rowNo) {
        case PROW_SPEL: {
            auto *spl = static_cast<SplPrefs *>(dest);
            // A record too short to hold the language, or one with an empty language, counts as
            // having none. The literal is padded to eight bytes to fill the field.
            if (n < 16 || spl->sp_Language[0] == 0) std::memcpy(spl->sp_Language, "none\0\0\0\0", 8);
            std::memcpy(language, spl->sp_Language, 8);
            break;
        }
        case PROW_DOC: {
            auto *doc = static_cast<DocPrefs *>(dest);
            WORD s = doc->dp_AutoSave;
            // Values outside this set fall back to 300; 900, for example, becomes 300.
            if (s != 60 && s != 180 && s != 300 && s != 600 && s != 1500 && s != 1800) doc->dp_AutoSave = 300;
            break;
        }
        case PROW_DSP2: {
            auto *d = static_cast<DispPrefs *>(dest);
            if (d->dsp_Zoom < 4) d->dsp_Zoom = 20;
            if (d->dsp_ClickTabs == 2) d->dsp_ClickTabs = 5;
            break;
        }
        case PROW_TYPE: mapFontAt(dest, 0); break;
        case PROW_TBLK: mapFontAt(dest, offsetof(TBlkPrefs, tb_Type)); break;
        case PROW_SYDA: mapFontAt(dest, offsetof(StoryPrefs, sy_Text)); break;
        case PROW_HFDA:
            mapFontAt(dest, offsetof(HFPrefs, hf_Header) + offsetof(HFPart, hf_Format));
            mapFontAt(dest, offsetof(HFPrefs, hf_Footer) + offsetof(HFPart, hf_Format));
            break;
        case PROW_PNDA: mapFontAt(dest, offsetof(PNPrefs, pn_Format)); break;
        case PROW_STGP: *static_cast<ULONG *>(dest) &= 3; break;   // snap and show; the rest is transient
        case PROW_TBDA:
            // Each of the five cell formats begins with its type record, so the start of the cell
            // is the offset to map.
            for (int c = 0; c < 5; c++) mapFontAt(dest, offsetof(TablePrefs, tp_Cells) + size_t(c) * sizeof(CellFormat));
            break;
        default: break;
        }
    }

    if (shared && window && validLanguage(language) &&
        std::strncmp(language, shared->as_SpellLanguage, 8) != 0) {
        // The user is asked only if a language is already in use; with none set, the saved one is
        // taken as if the answer were 1. Any answer but 1 or 2 leaves the language alone.
        LONG answer = validLanguage(shared->as_SpellLanguage) ? sp_ask_language_change(shared, window, language) : 1;
        if (answer == 1) {
            // A language without a command of its own falls back to command 130, the one that
            // answer 2 uses.
            LONG cmd = sp_get_language_command(language);
            cmd_Defer(window, cmd ? cmd : 130, 0, 0, 0);
        } else if (answer == 2) {
            cmd_Defer(window, 130, 0, 0, 0);
        }
    }
    return 0;
}

namespace {

LONG writeChunk(struct IFFHandle *iff, LONG form, LONG id, const UBYTE *bytes, LONG n) {
    LONG r = PushChunk(iff, form, id, n);
    // A short write counts as a failure, and the chunk is then not popped. With n of 0 an empty
    // chunk is written.
    if (r == 0 && n > 0 && WriteChunkBytes(iff, bytes, n) != n) r = IFFERR_WRITE;
    if (r == 0) r = PopChunk(iff);
    return r;
}

// Writes the header and then one data chunk per node from head to tail, the order that unpackList
// restores. An empty list still gets its header, so reading it back clears the list instead of
// leaving the old one.
LONG writeList(struct IFFHandle *iff, LONG form, const PrefRow &row, const struct PrefList *list) {
    UBYTE hdr[kListHeaderSize] = {0};
    hdr[0] = UBYTE(list->pl_Count >> 8);
    hdr[1] = UBYTE(list->pl_Count);
    LONG r = writeChunk(iff, form, row.id, hdr, kListHeaderSize);
    ListKind kind = listKind(row.id);
    UBYTE out[512];
    UBYTE scratch[512];
    for (struct Node *n = reinterpret_cast<struct Node *>(list->pl_List.mlh_Head); r == 0 && n && n->ln_Succ;
         n = n->ln_Succ) {
        ULONG psize = SHELLNODE_PAYLOAD_SIZE(n);
        if (psize > sizeof scratch) psize = sizeof scratch;
        std::memset(scratch, 0, sizeof scratch);
        // Packing changes the record in place, so it works on a zeroed copy and the live list
        // stays in native form.
        std::memcpy(scratch, n->ln_Name, psize);
        LONG len;
        if (!kind.desc) {
            len = writeMacro(scratch, out, sizeof out);
        } else {
            if (kind.desc == &iffcv_NewStyle) pack_NewStyle(scratch, LONG(sizeof(NewStyle)));
            len = iffcv_WriteStruct(nullptr, out, scratch, kind.desc, sizeof out);
        }
        if (len <= 0) return IFFERR_WRITE;
        r = writeChunk(iff, form, row.dataId, out, len);
    }
    return r;
}

} // namespace

LONG vlio_ReadPrefsFile(struct IFFHandle *iff, struct PrefSlotTable *slots, struct WinContext *window,
                        struct AppShared *shared) {
    rt_Debug("[Scribora] %s()\n", __func__);
    LONG pairs[kCollectedCount * 2];
    for (int i = 0; i < kCollectedCount; i++) {
        const char *p = kCollected + 4 * i;
        pairs[2 * i] = ID_QVPF;
        pairs[2 * i + 1] = MAKE_ID(p[0], p[1], p[2], p[3]);
    }
    // The ids have to be declared before ParseIFF runs, since the parser stores only what it was
    // told to collect.
    LONG r = CollectionChunks(iff, pairs, kCollectedCount);
    if (r != 0) return r;
    r = StopOnExit(iff, ID_QVPF, ID_FORM);
    if (r != 0) return r;
    r = ParseIFF(iff, IFFPARSE_SCAN);
    // IFFERR_EOC is the expected result: it is how StopOnExit reports the end of the FORM.
    // Anything else, such as the end of a file without this FORM, is returned before a single
    // setting is touched.
    if (r != IFFERR_EOC) return r;
    return vlio_UnpackProps(iff, ID_QVPF, slots, window, shared);
}

// Returns 0 both for a row that was written and for one that has nothing to write: a null source,
// size 0, or an old or unused kind. rowNo must be a valid index into the table.
LONG vlio_WritePrefsRow(struct IFFHandle *iff, LONG form, int rowNo, CONST_APTR src) {
    const PrefRow &row = vlio_PrefRows[rowNo];
    if (!src || row.size == 0) return 0;
    if (row.kind == PROW_LIST) return writeList(iff, form, row, static_cast<const PrefList *>(src));
    if (row.kind == PROW_STRIPS) return writeStrips(iff, form, row, static_cast<const ButtonStripSet *>(src));
    if (row.kind != PROW_RECORD) return 0;
    struct Hook hook;
    iffcv_InitMemHook(&hook);
    // Must hold the largest plain record, at present TBDA with 1140 bytes; a bigger row needs
    // bigger buffers.
    UBYTE scratch[1200], out[1200];
    std::memcpy(scratch, src, row.size);
    // Works on the copy, so the caller's settings are not altered by packing or by the clearing
    // that follows.
    iffcv_Pack(row.id, scratch, row.size);
    if (rowNo == PROW_FTPS)   // the password never goes into a file
        std::memset(scratch + offsetof(FTPSPrefs, ft_Password), 0, sizeof(FTPSPrefs::ft_Password));
    if (rowNo == PROW_STGP) *reinterpret_cast<ULONG *>(scratch) &= 3;   // snap and show; the rest is transient
    LONG n = iffcv_StoreChunk(&hook, row.id, scratch, out, sizeof out);
    if (n <= 0) return IFFERR_WRITE;
    return writeChunk(iff, form, row.id, out, n);
}

// Expects the FORM to be open already and leaves closing it to the caller. The first error ends
// the walk, with the earlier chunks already written.
LONG vlio_WritePrefsRows(struct IFFHandle *iff, const struct PrefSlotTable *slots) {
    for (int rowNo = 0; rowNo < PREF_ROWS; rowNo++) {
        const LONG r = vlio_WritePrefsRow(iff, ID_QVPF, rowNo, slots->slot[rowNo]);
        if (r != 0) return r;
    }
    return 0;
}

// Builds the slot table for the groups named in flags. The slots point into the area and own
// nothing, so the area must outlive the table. Slots not set here stay null and are neither loaded
// nor saved as themselves, among them 18 and 53 to 55.
void vlio_PrefsSlots(struct PrefSlotTable *slots, struct PrefArea *a, UWORD flags) {
    std::memset(slots, 0, sizeof *slots);
    if (flags & PRF_FLAG_USER) {
        APTR *s = slots->slot;
        s[0] = &a->as_HyPrefs;       s[1] = &a->as_AsciiPrefs;   s[3] = &a->as_SplPrefs;
        s[5] = &a->as_ParPrefs;      s[6] = &a->as_DocPrefs;     s[9] = &a->as_PicPrefs;
        s[10] = &a->as_LinePrefs;    s[11] = &a->as_BoxPrefs;    s[12] = &a->as_OvalPrefs;
        s[13] = &a->as_ColorPrefs;   s[15] = &a->as_StartPrefs;  s[16] = &a->as_TypePrefs;
        s[17] = &a->as_SColPrefs;    s[19] = &a->as_MacroPrefs;  s[22] = &a->as_IdxPrefs;
        // Slots 19 and 29 share the macro list, but row 19 has size 0 and kind PROW_NONE, so the
        // list is read and written once, through row 29.
        s[23] = &a->as_SectPrefs;    s[24] = &a->as_PgePrefs;    s[25] = &a->as_PrtPrefs;
        s[26] = &a->as_TBlkPrefs;    s[29] = &a->as_MacroPrefs;  s[34] = &a->as_DocSavePrefs;
        s[35] = &a->as_TOCPrefs;     s[36] = &a->as_OutlinePrefs; s[37] = &a->as_BibPrefs;
        s[38] = &a->as_TOIPrefs;     s[39] = &a->as_ENOPrefs;    s[40] = &a->as_ButtonStrips;
        s[41] = &a->as_DispPrefs;    s[42] = &a->as_PalettePrefs; s[43] = &a->as_HFPrefs;
        s[44] = &a->as_PNPrefs;      s[45] = &a->as_ShapePrefs;  s[46] = &a->as_GrammarPrefs;
        s[47] = &a->as_ACFlags;      s[48] = &a->as_ACList;      s[49] = &a->as_FontPrefs;
        s[50] = &a->as_RTFFontPrefs;
        s[51] = &a->as_TablePrefs;   // saved table defaults are kept like the others
        s[52] = &a->as_StoryPrefs;   s[56] = &a->as_FTPSPrefs;
    }
    // Independent of the user group: with this flag alone, just the seven style lists are loaded
    // or saved.
    if (flags & PRF_FLAG_STYLES) {
        APTR *s = slots->slot;
        s[20] = &a->as_IdxStylePrefs; s[21] = &a->as_TofCStylePrefs; s[27] = &a->as_OLStylePrefs;
        s[28] = &a->as_FNStylePrefs;  s[30] = &a->as_BibStylePrefs;  s[31] = &a->as_TofIStylePrefs;
        s[33] = &a->as_StylePrefs;
    }
}
