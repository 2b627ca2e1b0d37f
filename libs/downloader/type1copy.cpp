// Type 1 fonts that are Type 1 already: tell the kind, then copy binary, Macintosh and plain-text files into
// the PostScript output (text with CR turned into LF, binary data as lines of hex digits).
#include <string.h>

#include "downloader.h"

namespace {

const char kHex[] = "0123456789abcdef";

bool beginsType1(const UBYTE *p, LONG n) {
    return (n >= 11 && memcmp(p, "%!FontType1", 11) == 0) || (n >= 14 && memcmp(p, "%!PS-AdobeFont", 14) == 0);
}

enum SegmentType { SEG_TEXT, SEG_BINARY, SEG_END, SEG_UNKNOWN };

struct Segment {
    SegmentType type;
    ULONG length;   // bytes of data after the header
};

// The 6-byte header of a binary segment (0x80, type, u32 LE length) or of a Macintosh resource record
// (u32 BE length counting the two type bytes, type, 0). False for a header that cannot be one.
bool parseHeader(const UBYTE h[6], bool mac, Segment *seg) {
    UBYTE type;
    if (mac) {
        ULONG len = (ULONG(h[0]) << 24) | (ULONG(h[1]) << 16) | (ULONG(h[2]) << 8) | h[3];
        type = h[4];
        if (type == 3 || type == 5) {
            seg->type = SEG_END;
            seg->length = 0;
            return true;
        }
        if (len < 2) return false;
        seg->length = len - 2;
    } else {
        if (h[0] != 0x80) return false;
        type = h[1];
        if (type == 3) {
            seg->type = SEG_END;
            seg->length = 0;
            return true;
        }
        seg->length = ULONG(h[2]) | (ULONG(h[3]) << 8) | (ULONG(h[4]) << 16) | (ULONG(h[5]) << 24);
    }
    seg->type = type == 1 ? SEG_TEXT : type == 2 ? SEG_BINARY : SEG_UNKNOWN;
    return true;
}

bool isEnd(const UBYTE *h, LONG n, bool mac) {
    if (mac) return n >= 5 && (h[4] == 3 || h[4] == 5);
    return n >= 2 && h[0] == 0x80 && h[1] == 3;
}

enum Check { CHAIN_OK, CHAIN_DAMAGED };

// Walks the segment chain from `start` without writing: every header whole and every segment inside the
// file. A damaged file is refused before anything is written, so the PostScript job never gets half a font
// program. Ending without an end segment exactly at a header boundary counts as the end.
Check checkChain(struct ShellStream *in, LONG start, bool mac) {
    SeekStream(in, 0, STREAM_OFFSET_END);
    LONG size = SeekStream(in, start, STREAM_OFFSET_BEGINNING);
    if (size < start) return CHAIN_DAMAGED;
    QUAD pos = start;
    for (;;) {
        QUAD left = size - pos;
        if (left == 0) return CHAIN_OK;
        UBYTE h[6];
        LONG want = left < 6 ? LONG(left) : 6;
        if (SeekStream(in, LONG(pos), STREAM_OFFSET_BEGINNING) < 0 || ReadStream(in, h, want) != want)
            return CHAIN_DAMAGED;
        if (isEnd(h, want, mac)) return CHAIN_OK;   // an end header may stop short of its length field
        Segment seg;
        if (want < 6 || !parseHeader(h, mac, &seg)) return CHAIN_DAMAGED;
        if (seg.type == SEG_END) return CHAIN_OK;
        if (QUAD(seg.length) > left - 6) return CHAIN_DAMAGED;
        pos += 6 + QUAD(seg.length);
    }
}

struct Copier {
    struct ShellStream *in;
    struct ShellStream *out;
    bool failed;

    void put(UBYTE c) {
        if (!failed && WriteStreamChar(out, c) < 0) failed = true;
    }
    // Text keeps its own lines; only carriage returns become line feeds.
    bool text(ULONG length) {
        for (ULONG i = 0; i < length && !failed; ++i) {
            LONG c = ReadStreamChar(in);
            if (c < 0) return false;
            put(c == 13 ? 10 : UBYTE(c));
        }
        return !failed;
    }
    // Binary data as lowercase hex, a line feed after every 40 bytes, counted afresh in every segment.
    bool binary(ULONG length) {
        for (ULONG i = 0; i < length && !failed; ++i) {
            LONG c = ReadStreamChar(in);
            if (c < 0) return false;
            put(UBYTE(kHex[(c >> 4) & 15]));
            put(UBYTE(kHex[c & 15]));
            if ((i + 1) % 40 == 0) put(10);
        }
        return !failed;
    }
};

LONG copySegments(BPTR output, struct ShellStream *in, bool mac) {
    LONG start = SeekStream(in, 0, STREAM_OFFSET_CURRENT);
    if (start < 0 || checkChain(in, start, mac) != CHAIN_OK) return 1;
    if (SeekStream(in, start, STREAM_OFFSET_BEGINNING) < 0) return 1;
    Copier c{in, OpenBufferedStream(output, 1024), false};
    if (!c.out) return 1;   // nothing written, and that is no success
    LONG result = 0;
    for (;;) {
        UBYTE h[6];
        Segment seg;
        if (ReadStream(in, h, 6) != 6) break;
        if (!parseHeader(h, mac, &seg)) {   // the file changed under us
            result = 1;
            break;
        }
        bool ok = true;
        switch (seg.type) {
        case SEG_END: break;
        case SEG_TEXT: ok = c.text(seg.length); break;
        case SEG_BINARY: ok = c.binary(seg.length); break;
        case SEG_UNKNOWN:
            // skipped by its length, so its data is never taken for headers
            result = 1;
            ok = SeekStream(in, LONG(seg.length), STREAM_OFFSET_CURRENT) >= 0;
            break;
        }
        if (seg.type == SEG_END) break;
        if (!ok) {
            result = 1;
            break;
        }
    }
    if (!FlushStream(c.out)) c.failed = true;
    if (!CloseBufferedStream(c.out)) c.failed = true;
    return c.failed ? 1 : result;
}

} // namespace

LONG dl_DetectFontKind(struct ShellStream *input) {
    UBYTE head[DL_DETECT_SIZE];
    if (ReadStream(input, head, DL_DETECT_SIZE) != DL_DETECT_SIZE) return DL_KIND_NONE;
    if (head[0] == 0x80) {
        SeekStream(input, 0, STREAM_OFFSET_BEGINNING);
        return DL_KIND_PFB;
    }
    if (head[0] == '%' && beginsType1(head, DL_DETECT_SIZE)) {
        SeekStream(input, 0, STREAM_OFFSET_BEGINNING);
        return DL_KIND_PFA;
    }
    if (head[0] == 0) {
        UBYTE text[32];
        bool mac = SeekStream(input, DL_MAC_TEXT, STREAM_OFFSET_BEGINNING) >= 0 &&
                   ReadStream(input, text, sizeof text) == LONG(sizeof text) && beginsType1(text, sizeof text);
        SeekStream(input, DL_MAC_START, STREAM_OFFSET_BEGINNING);
        if (mac) return DL_KIND_MAC;
    }
    SeekStream(input, 0, STREAM_OFFSET_BEGINNING);
    return DL_KIND_OWN;
}

LONG dl_CopyPfbFont(BPTR output, struct ShellStream *input) { return copySegments(output, input, false); }

LONG dl_CopyMacFont(BPTR output, struct ShellStream *input) { return copySegments(output, input, true); }

LONG dl_CopyPfaFont(BPTR output, struct ShellStream *input) {
    UBYTE block[256];
    for (;;) {
        LONG n = ReadStream(input, block, sizeof block);
        if (n == 0) return 0;
        if (n < 0 || Write(output, block, n) != n) return 1;
    }
}
