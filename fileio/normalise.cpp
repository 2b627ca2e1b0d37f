// Normalisers of records whose text fields must come out as clean NUL-padded strings. The descriptors
// convert straight into the working records, so no field moves here; only the first n bytes are touched.
#include "fileio/iffcv.h"
#include "prefs/records.h"

#include <cstring>

namespace {

// the bytes up to the first NUL stay, every later byte of the field becomes 0
void cleanText(UBYTE *rec, LONG n, LONG off, LONG size) {
    // The range is cut to the n bytes given: a field at 20 of size 34 in a 40-byte record is
    // cleaned only up to byte 39, and one that starts at or past n is not touched. A field without
    // a NUL stays as it is, unended.
    LONG end = off + size < n ? off + size : n;
    bool nul = false;
    for (LONG i = off; i < end; i++) {
        if (nul) rec[i] = 0;
        else if (rec[i] == 0) nul = true;
    }
}

void zero(UBYTE *rec, LONG n, LONG off, LONG size) {
    for (LONG i = off; i < off + size && i < n; i++) rec[i] = 0;
}

void logCall(const char *who, APTR rec, LONG n) {
    rt_Debug("[Scribora] %s(%p, %d bytes)\n", who, rec, int(n));
}

// The name first loses its leftovers after the NUL; then byte 33, the last of its 34, is forced to
// 0 so that a full field still ends. A record too short to hold that byte skips the write.
void story(APTR r, LONG n) {
    auto *p = static_cast<UBYTE *>(r);
    cleanText(p, n, offsetof(StoryPrefs, sy_Name), 34);
    if (n > LONG(offsetof(StoryPrefs, sy_Name)) + 33) p[offsetof(StoryPrefs, sy_Name) + 33] = 0;   // always ended
    zero(p, n, offsetof(StoryPrefs, sy_Name) + 34, 2);   // not stored
    zero(p, n, offsetof(StoryPrefs, sy_Text) + offsetof(CellFormat, cf_Reserved), 2);
}

// The caller passes its own name as who, so the log tells packing from unpacking. The key is read
// for the log alone, and shows as 0 when its two bytes do not both lie within n.
void style(const char *who, APTR r, LONG n) {
    auto *p = static_cast<UBYTE *>(r);
    cleanText(p, n, offsetof(NewStyle, ns_Name), 20);
    UWORD key = 0;
    if (n >= LONG(offsetof(NewStyle, ns_FKey)) + 2) std::memcpy(&key, p + offsetof(NewStyle, ns_FKey), 2);
    rt_Debug("[Scribora] %s() key: 0x%x\n", who, unsigned(key));
}

void hf(APTR r, LONG n) {
    auto *p = static_cast<UBYTE *>(r);
    cleanText(p, n, offsetof(HFPrefs, hf_Header) + offsetof(HFPart, hf_Text), 66);
    cleanText(p, n, offsetof(HFPrefs, hf_Footer) + offsetof(HFPart, hf_Text), 66);
}

// Cleans bytes 20 to 53 by plain numbers, not offsetof, so a change of the record's layout must be
// carried over here and in tblk by hand.
void line(APTR r, LONG n) { cleanText(static_cast<UBYTE *>(r), n, 20, 34); }

void tblk(APTR r, LONG n) {
    auto *p = static_cast<UBYTE *>(r);
    cleanText(p, n, 20, 34);
    cleanText(p, n, offsetof(TBlkPrefs, tb_Text), 38);
}

void table(APTR r, LONG n) { cleanText(static_cast<UBYTE *>(r), n, offsetof(TablePrefs, tp_Name), 34); }

} // namespace

// Entry points that only log leave the record as it is. The others share one helper between unpack
// and pack, so running both, or one twice, changes nothing further.
void unpack_ScrColorPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void unpack_PalettePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void unpack_TablePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); table(rec, n); }
void unpack_StoryPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); story(rec, n); }
void unpack_NewStyle(APTR rec, LONG n) { logCall(__func__, rec, n); style(__func__, rec, n); }
void unpack_HFPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); hf(rec, n); }
void unpack_PNPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void unpack_LinePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); line(rec, n); }
void unpack_TBlkPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); tblk(rec, n); }
void pack_ScrColorPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void pack_PalettePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void pack_TablePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); table(rec, n); }
void pack_StoryPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); story(rec, n); }
void pack_NewStyle(APTR rec, LONG n) { logCall(__func__, rec, n); style(__func__, rec, n); }
void pack_HFPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); hf(rec, n); }
void pack_PNPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); }
void pack_LinePrefs(APTR rec, LONG n) { logCall(__func__, rec, n); line(rec, n); }
void pack_TBlkPrefs(APTR rec, LONG n) { logCall(__func__, rec, n); tblk(rec, n); }

namespace {
struct Norm {
    LONG id;
    void (*unpack)(APTR, LONG);
    void (*pack)(APTR, LONG);
};
// A record type needs a row here to be reached through iffcv_Unpack and iffcv_Pack. The ids must
// stay distinct, since both loops run every row that matches.
const Norm kNorms[] = {
    {MAKE_ID('Q', 'V', 'S', 'C'), unpack_ScrColorPrefs, pack_ScrColorPrefs},
    {MAKE_ID('T', 'U', 'L', 'S'), unpack_PalettePrefs, pack_PalettePrefs},
    {MAKE_ID('T', 'B', 'D', 'A'), unpack_TablePrefs, pack_TablePrefs},
    {MAKE_ID('S', 'Y', 'D', 'A'), unpack_StoryPrefs, pack_StoryPrefs},
    {MAKE_ID('H', 'F', 'D', 'A'), unpack_HFPrefs, pack_HFPrefs},
    {MAKE_ID('P', 'N', 'D', 'A'), unpack_PNPrefs, pack_PNPrefs},
    {MAKE_ID('L', 'I', 'N', 'P'), unpack_LinePrefs, pack_LinePrefs},
    {MAKE_ID('T', 'B', 'L', 'K'), unpack_TBlkPrefs, pack_TBlkPrefs},
};
} // namespace

// An id without a row is no error: the record stays as it is and nothing is logged. n must not
// exceed the bytes that rec really has.
void iffcv_Unpack(LONG id, APTR rec, LONG n) {
    for (const Norm &m : kNorms)
        if (m.id == id) m.unpack(rec, n);
}

void iffcv_Pack(LONG id, APTR rec, LONG n) {
    for (const Norm &m : kNorms)
        if (m.id == id) m.pack(rec, n);
}
