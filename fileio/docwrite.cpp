// The document writer: the settings, lists, used fonts and string lists, then every section with its three
// texts, the objects and the PDF settings, in the order and stored forms the reader takes.
#include "fileio/docwrite.h"
#include "fileio/docread.h"
#include "fileio/fontmarks.h"
#include "fileio/safewrite.h"

#include "app/window.h"
#include "objects/image.h"
#include "objects/objrecord.h"
#include "sections/section.h"
#include "text/te.h"
#include "text/textmodel.h"

#include "plat/stubs/qvshell.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>

// A document save goes through a temporary file that takes the real name only once the whole form
// has been written and its stream closed. Inside the form the property records come first, then
// each section with its texts, then the objects and the PDF settings. The small writers at the top
// turn native structures into stored bytes and wrap them in chunks. Errors travel as one LONG, 0
// for success: the first failure stops further chunks and is handed up to the function that owns
// the temporary.
#define ID(a, b, c, d) MAKE_ID(a, b, c, d)

namespace {

// the records of a document in the property table's order
const int kRecordRows[] = {0, 1, 3, 5, 6, 9, 10, 11, 12, 13, 22, 23, 24, 25, 26, 35, 36, 37, 38, 39, 41, 43, 44, 45,
                           46, 52, 55};
// the lists: paragraph styles, the generated sections' styles, macros, guides, the button panel
const int kListRows[] = {33, 20, 21, 27, 28, 30, 31, 29, 53, 54, 40};

// A length of 0 still writes the chunk, just without data. After a failed push or write the chunk
// is not popped, so the handle is then fit only for closing.
LONG chunk(struct IFFHandle *iff, LONG id, const void *bytes, LONG n) {
    LONG r = PushChunk(iff, ID_QVRT, id, n);
    if (r == 0 && n > 0 && WriteChunkBytes(iff, bytes, n) != n) r = IFFERR_WRITE;
    if (r == 0) r = PopChunk(iff);
    return r;
}

// The length given is both the size to convert to and the chunk's length. It must not exceed the
// 160-byte buffer; the largest record here is the font entry with 144.
LONG put(struct IFFHandle *iff, LONG id, const void *native, const struct IffcvDesc *desc, LONG stored) {
    UBYTE out[160];
    if (iffcv_WriteStruct(nullptr, out, native, desc, stored) <= 0) return IFFERR_WRITE;
    return chunk(iff, id, out, stored);
}

LONG writeInfo(struct IFFHandle *iff, LONG fonts) {
    // The font count takes the last two bytes, high byte first, whatever the machine's order: 300
    // is stored as 1 and 44.
    UBYTE info[8] = {'V', 'L', 'O', 'P', '3', 0, UBYTE(fonts >> 8), UBYTE(fonts)};
    return chunk(iff, ID('D', 'I', 'N', 'F'), info, sizeof info);
}

LONG writeFonts(struct IFFHandle *iff, struct CTAppData *ad) {
    const auto *rec = reinterpret_cast<const struct FontName *>(ad->ad_DocFonts.Data);
    const ULONG n = rec ? ad->ad_DocFonts.DataLength / sizeof(struct FontName) : 0;
    LONG r = 0;
    for (ULONG i = 0; r == 0 && i < n; i++) {
        // The ID is tested as a signed word, so entries from 0x8000 up are left out.
        if (WORD(rec[i].fn_ID) < 0) continue;
        // the names as text: nothing of memory after their NUL goes into the file
        struct FontName clean = rec[i];
        for (char *field : {clean.fn_Name, clean.fn_Path}) {
            const size_t size = field == clean.fn_Name ? sizeof clean.fn_Name : sizeof clean.fn_Path;
            // A field filled to its last byte has no NUL: the length is then the whole size and
            // nothing is cleared.
            const size_t len = strnlen(field, size);
            std::memset(field + len, 0, size - len);
        }
        r = put(iff, ID('F', 'D', 'T', 'A'), &clean, &iffcv_FontName, 144);
    }
    return r;
}

// The texts each with its NUL, then a closing NUL. An empty text would close the list early on reading (and
// put the endnotes out of step with their marks): it is written as one blank.
LONG writeStrings(struct IFFHandle *iff, LONG id, const char *name, const struct PrefList *list) {
    const bool index = id == ID('I', 'D', 'X', 'L');
    // A missing and an empty text both come back as null, so the measuring loop and the copying
    // loop treat them alike.
    auto textOf = [index](const struct Node *n) -> const char * {
        const char *text = n->ln_Name;
        if (index && text) text = *reinterpret_cast<char *const *>(n->ln_Name);   // the entry's text pointer
        return text && *text ? text : nullptr;
    };
    const struct Node *first = list->pl_List.mlh_Head ? reinterpret_cast<const struct Node *>(list->pl_List.mlh_Head) : nullptr;
    // Starts at 1 for the closing NUL. The texts "ab" and "" need 1 + 3 + 2 = 6 bytes. Both loops
    // must count the same way, or the copy would run past the buffer.
    size_t size = 1;
    for (const struct Node *n = first; n && n->ln_Succ; n = n->ln_Succ) {
        const char *text = textOf(n);
        size += (text ? std::strlen(text) : 1) + 1;
    }
    std::unique_ptr<UBYTE[]> out(new (std::nothrow) UBYTE[size]);
    if (!out) return IFFERR_NOMEM;
    size_t at = 0;
    for (const struct Node *n = first; n && n->ln_Succ; n = n->ln_Succ) {
        const char *text = textOf(n);
        if (!text) {
            rt_Debug("[Scribora] %s: an empty text in %s written as a blank\n", "vlio_WriteDoc", name);
            text = " ";
        }
        const size_t len = std::strlen(text) + 1;
        std::memcpy(out.get() + at, text, len);
        at += len;
    }
    out[at++] = 0;
    return chunk(iff, id, out.get(), LONG(at));
}

// The range is symmetric, so -32768 never comes out; 40000 becomes 32767.
LONG clamp16(LONG v) { return std::clamp<LONG>(v, -32767, 32767); }

} // namespace

// One rule chunk, one chunk for each tab stop, then each attribute run directly followed by its
// characters. Characters beyond the last run are not written, so the runs have to cover the text.
LONG vlio_WritePara(struct IFFHandle *iff, const struct TextPara *p) {
    UBYTE rule[24] = {0};
    // The five words fill bytes 0 to 9 of the record, the two single bytes follow at 10 and 11,
    // and the rest stays zero.
    const UWORD w[5] = {UWORD(clamp16(p->tpLeft)), UWORD(clamp16(p->tpRight)), UWORD(clamp16(p->tpFirst)),
                        UWORD(p->tpHotZone), p->tpFlags};
    std::memcpy(rule, w, sizeof w);
    rule[10] = p->tpZero;
    rule[11] = p->tpStyleId;
    LONG r = put(iff, ID('R', 'U', 'L', 'E'), rule, &iffcv_Rule, 24);
    for (LONG i = 0; r == 0 && i < TS_COUNT(p); i++) r = put(iff, ID('T', 'A', 'B', 'S'), TS_ARRAY(p) + i, &iffcv_TabStop, 8);
    LONG at = 0;
    for (LONG i = 0; r == 0 && i < TA_COUNT(p); i++) {
        const struct TextAttr *a = TA_ARRAY(p) + i;
        r = put(iff, ID('A', 'T', 'T', 'R'), a, &iffcv_TextAttr, 22);
        // Run lengths are held to the text that is left: with 10 characters and runs of 6 and 8,
        // the second writes 4. A run cut to 0 still gets its empty character chunk, which keeps
        // the pairs complete.
        const LONG len = std::clamp<LONG>(a->Len, 0, TP_CHARS(p) - at);
        if (r == 0) r = chunk(iff, ID('C', 'H', 'R', 'S'), TP_TEXT(p) + at, len);
        at += len;
    }
    return r;
}

namespace {

// The marker is written even when there is no text, so every section carries its three markers in
// the same order.
LONG writeText(struct IFFHandle *iff, LONG marker, const struct te *te) {
    const UBYTE zero[2] = {0, 0};
    LONG r = chunk(iff, marker, zero, 2);
    if (!te) return r;
    for (const struct MinNode *n = te->te_Paras.mlh_Head; r == 0 && n && n->mln_Succ; n = n->mln_Succ)
        r = vlio_WritePara(iff, reinterpret_cast<const struct TextPara *>(n));
    return r;
}

LONG writeSection(struct IFFHandle *iff, const struct Section *sec) {
    UBYTE hdr[80] = {0};
    hdr[0] = sec->sec_Type;
    const UWORD number = UWORD(sec->sec_Number);
    std::memcpy(hdr + 2, &number, 2);
    // The settings have bytes 16 to 47 to themselves; if the structure grew beyond 32 bytes, the
    // name copied next would overwrite its end.
    std::memcpy(hdr + 16, &sec->sec_Prefs, sizeof sec->sec_Prefs);
    std::memcpy(hdr + 48, sec->sec_Name, 32);
    // A name using all 32 bytes loses its last character to the NUL.
    hdr[79] = 0;
    LONG r = put(iff, ID('S', 'H', 'D', '1'), hdr, &iffcv_SectionHeader, 80);
    if (r == 0) r = writeText(iff, ID('T', 'B', 'D', 'Y'), sec->sec_main);
    if (r == 0) r = writeText(iff, ID('R', 'M', 'S', 'T'), sec->sec_rmast);
    if (r == 0) r = writeText(iff, ID('L', 'M', 'S', 'T'), sec->sec_lmast);
    return r;
}

LONG writeBody(struct IFFHandle *iff, struct CTAppData *ad) {
    LONG r = 0;
    // The list links a node inside the section, so the section's start is found by subtracting
    // that node's offset.
    for (struct Node *n = ad->ad_Sections.lh_Head; r == 0 && n && n->ln_Succ; n = n->ln_Succ)
        r = writeSection(iff, reinterpret_cast<struct Section *>(reinterpret_cast<UBYTE *>(n) - offsetof(struct Section, sec_Node)));
    return r;
}

LONG writeProps(struct IFFHandle *iff, struct CTAppData *ad) {
    // Fonts are marked before anything is written because the first chunk already holds their
    // count.
    const LONG used = vlio_MarkUsedFonts(ad);
    LONG r = writeInfo(iff, used);
    struct PrefSlotTable slots;
    vlio_PrefsDestTable(ad, &slots, DOCLOAD_STRIPS | DOCLOAD_SETTINGS | DOCLOAD_MACROS | DOCLOAD_STYLES);
    // no speller language is stored as the reader takes it, "none", so a second save writes the same bytes
    struct SplPrefs spl = ad->ad_Prefs.dp_SplPrefs;
    if (!spl.sp_Language[0]) std::memcpy(spl.sp_Language, "none\0\0\0\0", sizeof spl.sp_Language);
    // The slot points at the local copy, so the document's own settings keep their empty language.
    slots.slot[PROW_SPEL] = &spl;
    for (int row : kRecordRows)
        if (r == 0) r = vlio_WritePrefsRow(iff, ID_QVRT, row, slots.slot[row]);
    for (int row : kListRows)
        if (r == 0) r = vlio_WritePrefsRow(iff, ID_QVRT, row, slots.slot[row]);
    if (r == 0) r = writeFonts(iff, ad);
    // Runs after a failure too, so the marks do not outlive the save.
    vlio_ResetFontMarks(ad);
    if (r == 0) r = writeStrings(iff, ID('I', 'D', 'X', 'L'), "IDXL", &ad->ad_IndexLists[0]);
    // The file order differs from the array order: list 2 goes out before list 1.
    if (r == 0) r = writeStrings(iff, ID('B', 'I', 'B', 'L'), "BIBL", &ad->ad_IndexLists[2]);
    if (r == 0) r = writeStrings(iff, ID('E', 'N', 'D', 'L'), "ENDL", &ad->ad_IndexLists[1]);
    return r;
}

// Returns 0, an IFF error, or -4 for no handle and -5 for no stream, which fromWriter turns into
// the out-of-memory and not-writable results.
LONG writeFile(struct CTAppData *ad, CONST_STRPTR path) {
    struct IFFHandle *iff = AllocIFF();
    if (!iff) return -4;
    struct ShellStream *s = OpenStream(path, MODE_NEWFILE);
    if (!s) {
        FreeIFF(iff);
        return -5;
    }
    iff->iff_Stream = IPTR(s);
    InitIFFasStream(iff);
    LONG r = OpenIFF(iff, IFFF_WRITE);
    if (r == 0) {
        r = vlio_WriteDocForm(iff, ad);
        CloseIFF(iff);
    }
    // The stream is closed in either case. A failed close counts as a write error, since buffered
    // data may be lost there, but an earlier error is kept.
    if (!CloseStream(s) && r == 0) r = IFFERR_WRITE;
    FreeIFF(iff);
    return r;
}

} // namespace

LONG vlio_WriteDocForm(struct IFFHandle *iff, struct CTAppData *ad) {
    // The size is not known yet; the final pop fills it in. On an error the form stays open and
    // the caller's CloseIFF ends it.
    LONG r = PushChunk(iff, ID_QVRT, ID_FORM, IFFSIZE_UNKNOWN);
    if (r != 0) return r;
    r = writeProps(iff, ad);
    if (r == 0) r = writeBody(iff, ad);
    if (r == 0) r = gob_app_WriteAllObjects(iff, ad);
    // Written straight from memory without conversion, so any change to this structure's layout
    // changes the file format.
    if (r == 0) r = chunk(iff, ID('P', 'D', 'F', ' '), &ad->ad_PDFPrefs, LONG(sizeof ad->ad_PDFPrefs));
    if (r == 0) r = PopChunk(iff);
    return r;
}

LONG vlio_WriteDoc(struct WinContext *wc, struct CTAppData *ad, CONST_STRPTR path) {
    rt_Debug("[Scribora] %s(): %s\n", __func__, path ? reinterpret_cast<const char *>(path) : "");
    struct SafeWrite w;
    if (swr_BeginFor(wc, &w, path) != SWR_OK) return -5;
    LONG r = writeFile(ad, reinterpret_cast<CONST_STRPTR>(w.sw_Temp));
    if (r != 0) {
        // The file already at the path stays as it was.
        swr_Abort(&w);
        return r;
    }
    if (swr_Commit(&w) != SWR_OK) return IFFERR_WRITE;
    gob_app_PicturesSaved(ad, path);   // only a committed save moves where the pictures are read from
    return 0;
}
