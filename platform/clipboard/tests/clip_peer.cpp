// A second program instance for the clipboard tests (it boots through the start-up object):
//   clip_peer read          prints "id=<read id> text=<CHRS of the FTXT clip on unit 0>"
//   clip_peer write <text>  puts <text> on unit 0 as FTXT and prints "id=<its clip id>"
#include "plat/clipboard.h"
#include "plat/iffparse.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const LONG ID_FTXT = MAKE_ID('F', 'T', 'X', 'T'), ID_CHRS = MAKE_ID('C', 'H', 'R', 'S');

int readClip() {
    IFFHandle *iff = AllocIFF();
    ClipboardHandle *ch = OpenClipboard(0);
    if (!iff || !ch) return 2;
    iff->iff_Stream = IPTR(ch);
    InitIFFasClip(iff);
    std::string text;
    LONG id = 0;
    if (OpenIFF(iff, IFFF_READ) == 0) {
        StopChunk(iff, ID_FTXT, ID_CHRS);
        while (ParseIFF(iff, IFFPARSE_SCAN) == 0) {
            id = ch->cbh_Req.io_ClipID;
            char buf[256];
            LONG n;
            while ((n = ReadChunkBytes(iff, buf, sizeof buf)) > 0) text.append(buf, size_t(n));
        }
        CloseIFF(iff);
    }
    std::printf("id=%ld text=%s\n", long(id), text.c_str());
    CloseClipboard(ch);
    FreeIFF(iff);
    return 0;
}

int writeClip(const char *text) {
    IFFHandle *iff = AllocIFF();
    ClipboardHandle *ch = OpenClipboard(0);
    if (!iff || !ch) return 2;
    iff->iff_Stream = IPTR(ch);
    InitIFFasClip(iff);
    LONG err = OpenIFF(iff, IFFF_WRITE);
    if (!err) err = PushChunk(iff, ID_FTXT, ID_FORM, IFFSIZE_UNKNOWN);
    if (!err) err = PushChunk(iff, 0, ID_CHRS, IFFSIZE_UNKNOWN);
    if (!err && WriteChunkBytes(iff, text, LONG(std::strlen(text))) != LONG(std::strlen(text))) err = IFFERR_WRITE;
    if (!err) err = PopChunk(iff);
    if (!err) err = PopChunk(iff);
    LONG id = ch->cbh_Req.io_ClipID;
    CloseIFF(iff);
    CloseClipboard(ch);
    FreeIFF(iff);
    std::printf("id=%ld\n", long(id));
    return err ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) return readClip();
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writeClip(argv[2]);
    std::fputs("usage: clip_peer read | write <text>\n", stderr);
    return 3;
}
