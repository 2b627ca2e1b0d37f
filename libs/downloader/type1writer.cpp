// The Type 1 font program written from an own outline font: plain header, eexec-encrypted Private and
// CharStrings, then the zeros and cleartomark. Texts from the font file are made safe for PostScript first.
#include "downloader.h"

namespace {

// PostScript name characters: printable, no white space, no delimiter.
bool nameChar(UBYTE c) {
    // The bounds drop control characters, the space and codes above 126. The caller passes the
    // character as UBYTE, so codes from 128 up fail the upper bound instead of arriving negative.
    if (c < 33 || c > 126) return false;
    switch (c) {
    case '(': case ')': case '<': case '>': case '[': case ']': case '{': case '}': case '/': case '%': return false;
    default: return true;
    }
}

// Compacts the name in place. The write pointer never gets ahead of the read pointer, so no second
// buffer is needed: "My (Font)" becomes "MyFont". A name without a usable character ends up empty.
void keepNameChars(char *name) {
    char *to = name;
    for (const char *from = name; *from; ++from)
        if (nameChar(UBYTE(*from))) *to++ = *from;
    *to = 0;
}

// Text inside a PostScript string: only '(', ')' and '\' could end or bend it.
void putString(struct DLEncoder *en, const char *text) {
    for (; *text; ++text) {
        // The backslash goes out before the character it protects, so a(b is written as a\(b and
        // the string stays open until the caller's own closing parenthesis.
        if (*text == '(' || *text == ')' || *text == '\\') dl_PutChar(en, '\\');
        dl_PutChar(en, UBYTE(*text));
    }
}

// The glyph count, the Encoding entries and the CharStrings loop share this test. Change it for
// one of them alone and the announced dictionary size no longer matches what follows.
bool hasGlyph(const struct DLGlyphSlot *slot) { return slot->gs_Row && slot->gs_Outline; }

// Gives slot 0 a fresh outline that has a width and an end but no path, replacing whatever outline
// was there. It has to run before the glyphs are counted, because slot 0 counts like the others.
void dl_AddNotdef(struct DLFont *font) {
    struct DLGlyphSlot *slot = &font->ft_Glyphs[0];
    slot->gs_Row = dl_FindGlyphName(0);
    dl_FreeOutline(slot->gs_Outline);
    slot->gs_Outline = dl_NewOutline(font);
    if (!slot->gs_Outline) return;
    slot->gs_Outline->ol_Width = dl_Word(font->ft_Image + DL_OFF_NOTDEFW);
    // An outline without its ENDCHAR is not kept. The slot goes back to null, which the later
    // loops skip.
    if (!dl_AddPathElement(slot->gs_Outline, DL_ENDCHAR, 1)) {
        dl_FreeOutline(slot->gs_Outline);
        slot->gs_Outline = nullptr;
    }
}

// Builds one charstring into en_CharBuf and leaves its length in en_CharPos. Both fields are reset
// first, otherwise the length or overflow of the previous glyph would be taken for this one's. The
// next call overwrites the buffer.
void compile(struct DLEncoder *en, struct DLOutline *o) {
    en->en_CharPos = 0;
    en->en_Overflow = FALSE;
    dl_BuildCharString(en, o);
}

// Glyphs whose charstring does not fit the buffer (or is empty) are left out before the header counts them,
// so Encoding, the CharStrings count and the CharStrings themselves agree.
void dl_DropUnwritable(struct DLFont *font, struct DLEncoder *en) {
    for (int p = 0; p < 256; ++p) {
        struct DLGlyphSlot *slot = &font->ft_Glyphs[p];
        if (!slot->gs_Outline) continue;
        // A trial run: only the length and the overflow flag are looked at here.
        // dl_WriteCharStrings compiles the outline again when the bytes are needed.
        compile(en, slot->gs_Outline);
        if (en->en_Overflow || en->en_CharPos == 0) {
            dl_FreeOutline(slot->gs_Outline);
            slot->gs_Outline = nullptr;
        }
    }
    en->en_CharPos = 0;
    en->en_Overflow = FALSE;
}

// Writes the union of the outline boxes. The first outline sets all four bounds through the any
// flag, so glyphs spanning x 50 to 700 give 50 as the left edge and not the initial 0.
void dl_WriteFontBBox(struct DLFont *font, struct DLEncoder *en) {
    bool any = false;
    LONG x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    for (int p = 0; p < 256; ++p) {
        const struct DLOutline *o = font->ft_Glyphs[p].gs_Outline;
        if (!o) continue;
        if (!any || o->ol_XMin < x0) x0 = o->ol_XMin;
        if (!any || o->ol_YMin < y0) y0 = o->ol_YMin;
        if (!any || o->ol_XMax > x1) x1 = o->ol_XMax;
        if (!any || o->ol_YMax > y1) y1 = o->ol_YMax;
        any = true;
    }
    if (!any) {
        dl_PutText(en, "/FontBBox [ -180 -293 1090 1010 ] readonly def\n");
        return;
    }
    dl_PutText(en, "/FontBBox [ ");
    dl_PutDecimal(en, x0);
    dl_PutText(en, " ");
    dl_PutDecimal(en, y0);
    dl_PutText(en, " ");
    dl_PutDecimal(en, x1);
    dl_PutText(en, " ");
    dl_PutDecimal(en, y1);
    dl_PutText(en, " ] readonly def\n");
}

// Writes everything up to the opening of the CharStrings dictionary. The glyphs are counted up
// front because the dictionary size goes out before its entries, so no outline may be added or
// dropped between this call and dl_WriteCharStrings.
void dl_WriteHeader(struct DLFont *font, struct DLEncoder *en) {
    char name[DL_NAME_MAX + 1], family[DL_NAME_MAX + 1], weight[DL_NAME_MAX + 1];
    dl_FontName(font, name);
    // The name also goes out bare, after /FontName and in the first line, where escaping would not
    // help, so unusable characters are removed. Family and weight appear only inside strings, and
    // putString is enough for them.
    keepNameChars(name);
    dl_FontField(font, DL_OFF_FAMILY, family);
    dl_FontField(font, DL_OFF_WEIGHT, weight);
    LONG glyphs = 0;
    for (int p = 0; p < 256; ++p) glyphs += hasGlyph(&font->ft_Glyphs[p]);

    en->en_Mode = DL_MODE_PLAIN;
    dl_PutText(en, "%!FontType1-1.0: ");
    dl_PutText(en, name);
    dl_PutText(en, " 001.001\n11 dict begin\n/FontInfo 8 dict dup begin\n /version (001.001) readonly def\n"
                   " /FullName (");
    putString(en, name);
    dl_PutText(en, ") def\n /FamilyName (");
    putString(en, family);
    dl_PutText(en, ") def\n /Weight (");
    putString(en, weight);
    dl_PutText(en, ") def\n /ItalicAngle 0 def\n /isFixedPitch false def\n /UnderlinePosition ");
    dl_PutDecimal(en, dl_Word(font->ft_Image + DL_OFF_ULPOS));
    dl_PutText(en, " def\n /UnderlineThickness ");
    dl_PutDecimal(en, dl_Word(font->ft_Image + DL_OFF_ULTHICK));
    dl_PutText(en, " def\nend readonly def\n/FontName /");
    dl_PutText(en, name);
    dl_PutText(en, " def\n/PaintType 0 def\n/FontType 1 def\n/FontMatrix [ 0.001 0 0 0.001 0 0 ] readonly def\n"
                   "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n");
    // Starts at 1 because the PostScript loop just written has already set all 256 codes to
    // /.notdef, including code 0.
    for (int p = 1; p < 256; ++p) {
        const struct DLGlyphSlot *slot = &font->ft_Glyphs[p];
        if (!hasGlyph(slot)) continue;
        dl_PutText(en, "dup ");
        dl_PutDecimal(en, p);
        dl_PutText(en, " /");
        dl_PutText(en, slot->gs_Row->nr_Name);
        dl_PutText(en, " put\n");
    }
    dl_PutText(en, "readonly def\n");
    dl_WriteFontBBox(font, en);
    dl_PutText(en, "currentdict end\ncurrentfile eexec\n");

    // The switch belongs directly after the eexec line: the interpreter must read that line as
    // plain text and decrypts what follows it.
    en->en_Mode = DL_MODE_EEXEC;
    // Eexec decryption discards the first four bytes, so these are filler. Without them the start
    // of the userdict line would be lost.
    dl_PutText(en, "xxxx");
    // RD, ND and NP must be defined before their first use below. RD takes the byte count in front
    // of it and reads exactly that many bytes from the file.
    dl_PutText(en, "userdict/RD{string currentfile exch readstring pop}executeonly put\n"
                   "userdict/ND{noaccess def}executeonly put\nuserdict/NP{noaccess put}executeonly put\n"
                   "dup/Private 8 dict dup begin\n /BlueValues []ND\n /MinFeature {16 16} def\n /password 8362 def\n"
                   "end NP\ndup /CharStrings ");
    dl_PutDecimal(en, glyphs);
    dl_PutText(en, " dict dup begin\n");
}

void dl_WriteCharStrings(struct DLFont *font, struct DLEncoder *en) {
    for (int p = 0; p < 256; ++p) {
        const struct DLGlyphSlot *slot = &font->ft_Glyphs[p];
        if (!hasGlyph(slot)) continue;
        compile(en, slot->gs_Outline);
        ULONG length = en->en_CharPos;
        if (length == 0 || en->en_Overflow) continue;
        dl_PutText(en, "/");
        dl_PutText(en, slot->gs_Row->nr_Name);
        dl_PutText(en, " ");
        // The count includes the four filler bytes written below, so a charstring of 96 bytes is
        // announced as 100. A wrong count would make RD stop inside the data or swallow the ND.
        dl_PutDecimal(en, LONG(length + 4));
        dl_PutText(en, " RD ");
        // The mode changes only after the space behind RD, which is still program text. The key
        // starts afresh for each glyph because the interpreter decrypts every charstring on its
        // own.
        en->en_Mode = DL_MODE_CHARSTRING;
        en->en_CharKey = DL_CHARSTRING_KEY;
        dl_PutText(en, "xxxx");
        for (ULONG i = 0; i < length; ++i) dl_PutChar(en, en->en_CharBuf[i]);
        // ND is program text again and must not be encrypted as charstring data.
        en->en_Mode = DL_MODE_EEXEC;
        dl_PutText(en, " ND\n");
    }
}

} // namespace

// The order of the steps matters: slot 0 is filled, then unwritable glyphs are dropped, and only
// then does the header fix the count that the CharStrings must meet.
LONG dl_WriteType1(struct DLFont *font, BPTR output) {
    struct DLEncoder *en = dl_NewEncoder(font, &font->ft_Pool);
    if (!en) return 0;
    en->en_File = output;
    dl_AddNotdef(font);
    dl_DropUnwritable(font, en);
    dl_WriteHeader(font, en);
    dl_WriteCharStrings(font, en);
    // closefile ends the encrypted part, so it has to be the last thing written in eexec mode. The
    // mark pushed before it stays on the stack for cleartomark.
    dl_PutText(en, "end\nreadonly put\ndup/FontName get exch definefont pop\nmark currentfile closefile\n");
    en->en_Mode = DL_MODE_PLAIN;
    dl_PutText(en, "\n");
    // The zeros go out in plain mode. Whatever the interpreter reads of them as numbers lands
    // above the mark, and cleartomark removes it together with the mark.
    for (int i = 0; i < 8; ++i) dl_PutText(en, "0000000000000000000000000000000000000000000000000000000000000000\n");
    dl_PutText(en, "cleartomark\n");
    dl_WriteBlock(en, nullptr, 0);
    en->en_File = 0;
    dl_FreeEncoder(en);
    return 0;
}

// Loads the whole font before anything is written, so input that dl_LoadFont rejects leads to no
// call of the writer. The font is freed on both paths.
LONG dl_DownloadOwnFont(BPTR output, struct ShellStream *input) {
    struct DLFont *font = dl_NewFont();
    if (!font) return 1;
    if (dl_LoadFont(font, input)) {
        dl_BuildGlyphs(font);
        dl_WriteType1(font, output);
    }
    dl_FreeFont(font);
    return 1;
}
