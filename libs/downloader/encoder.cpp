// The output encoder: plain text, eexec and charstring encryption, hex lines and the output buffer.
#include <stdarg.h>

#include "downloader.h"

namespace {

const char kHex[] = "0123456789abcdef";

// The Type 1 cipher: the key's high byte masks the plain byte, and the cipher byte then feeds the
// next key, so bytes must pass in output order and once each. With the key 55665 (0xD971) a plain
// 0 becomes 0xD9.
UBYTE encrypt(UWORD *key, UBYTE plain) {
    UBYTE cipher = UBYTE(plain ^ (*key >> 8));
    *key = UWORD((ULONG(cipher) + *key) * 52845u + 22719u);
    return cipher;
}

bool writeAll(struct DLEncoder *en, const UBYTE *data, LONG length) {
    if (length <= 0) return true;
    if (Write(en->en_File, data, length) == length) return true;
    en->en_Error = TRUE;
    return false;
}

// The fill is cleared before the write, so a failed write drops the waiting bytes and they are not
// tried again.
bool flushPending(struct DLEncoder *en) {
    LONG n = LONG(en->en_OutFill);
    en->en_OutFill = 0;
    return writeAll(en, en->en_OutBuf, n);
}

struct DecimalBuf {
    char text[16];
    ULONG len;
};

void putDigit(UBYTE c, APTR data) {
    auto *d = static_cast<DecimalBuf *>(data);
    if (d->len < sizeof d->text - 1) d->text[d->len++] = char(c);
}

void formatDecimal(DecimalBuf *d, CONST_STRPTR format, ...) {
    va_list ap;
    va_start(ap, format);
    NewRawDoFmt(format, putDigit, d, ap);
    va_end(ap);
    d->text[d->len < sizeof d->text ? d->len : sizeof d->text - 1] = 0;
}

} // namespace

struct DLEncoder *dl_NewEncoder(struct DLFont *, struct MemPool *pool) {
    auto *en = static_cast<struct DLEncoder *>(dl_PoolAlloc(pool, sizeof(struct DLEncoder)));
    if (!en) return nullptr;
    en->en_Pool = pool;
    en->en_CharBuf = static_cast<UBYTE *>(dl_PoolAlloc(pool, DL_CHARSTRING_MAX));
    if (!en->en_CharBuf) {
        FreePoolMem(pool, en);
        return nullptr;
    }
    en->en_Column = 0;
    dl_ResetEncoder(en);
    return en;
}

void dl_FreeEncoder(struct DLEncoder *en) {
    if (!en) return;
    FreePoolMem(en->en_Pool, en->en_CharBuf);
    FreePoolMem(en->en_Pool, en);
}

// Leaves en_Error, en_OutFill and en_Column alone: waiting output and an earlier write failure
// outlast a reset.
void dl_ResetEncoder(struct DLEncoder *en) {
    en->en_EexecKey = DL_EEXEC_KEY;
    en->en_CharKey = DL_CHARSTRING_KEY;
    en->en_CharPos = 0;
    en->en_Overflow = FALSE;
    en->en_Mode = DL_MODE_PLAIN;
}

UBYTE dl_EexecByte(struct DLEncoder *en, UBYTE plain) { return encrypt(&en->en_EexecKey, plain); }

UBYTE dl_CharStringByte(struct DLEncoder *en, UBYTE plain) { return encrypt(&en->en_CharKey, plain); }

void dl_PutChar(struct DLEncoder *en, UBYTE c) {
    if (en->en_Mode == DL_MODE_PLAIN) {
        dl_WriteByte(en, c);
        return;
    }
    // Charstring bytes are encrypted twice, first with the charstring key and then with the eexec
    // key, since they lie inside the eexec part.
    if (en->en_Mode == DL_MODE_CHARSTRING) c = dl_CharStringByte(en, c);
    c = dl_EexecByte(en, c);
    // The line break bypasses both ciphers, so it changes no key; it comes after 80 digits, which
    // are 40 bytes.
    if (en->en_Column >= 80) {
        dl_WriteByte(en, '\n');
        en->en_Column = 0;
    }
    dl_WriteByte(en, UBYTE(kHex[c >> 4]));
    dl_WriteByte(en, UBYTE(kHex[c & 15]));
    en->en_Column += 2;
}

void dl_PutText(struct DLEncoder *en, CONST_STRPTR text) {
    for (; *text; ++text) dl_PutChar(en, UBYTE(*text));
}

void dl_PutDecimal(struct DLEncoder *en, LONG value) {
    DecimalBuf d{};
    formatDecimal(&d, "%ld", value);
    dl_PutText(en, d.text);
}

LONG dl_WriteByte(struct DLEncoder *en, UBYTE c) {
    if (en->en_Error) return -1;
    if (en->en_OutFill >= DL_OUTBUF_SIZE - 1 && !flushPending(en)) return -1;
    en->en_OutBuf[en->en_OutFill++] = c;
    return c;
}

// Stores the bytes as they are, whatever the mode, and touches no key. A null data pointer writes
// out what is waiting; output has to end with such a call, as dl_FreeEncoder does not write the
// buffer.
void dl_WriteBlock(struct DLEncoder *en, CONST_APTR data, LONG length) {
    if (en->en_Error) return;
    if (!data) {
        flushPending(en);
        return;
    }
    if (length <= 0) return;
    if (en->en_OutFill + ULONG(length) < DL_OUTBUF_SIZE) {
        CopyMem(data, en->en_OutBuf + en->en_OutFill, ULONG(length));
        en->en_OutFill += ULONG(length);
        return;
    }
    // Waiting bytes go first to keep the order: with 1000 waiting and 100 new, the 1000 are
    // written and the 100 start the buffer afresh.
    if (!flushPending(en)) return;
    if (length < DL_OUTBUF_SIZE) {
        CopyMem(data, en->en_OutBuf, ULONG(length));
        en->en_OutFill = ULONG(length);
    } else {
        writeAll(en, static_cast<const UBYTE *>(data), length);
    }
}
