// A second program instance for the clipboard tests (it boots through the start-up object):
//   clip_peer read          prints "id=<read id> text=<CHRS of the FTXT clip on unit 0>"
//   clip_peer write <text>  puts <text> on unit 0 as FTXT and prints "id=<its clip id>"
//   clip_peer churn <n>     puts n clips on unit 0, clip k being "k:" and ChurnLength(k) letters 'a' + k % 26
#include "plat/clipboard.h"
#include "plat/iffparse.h"

#include <cstdio>
#include <cstdlib>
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

size_t churnLength(long k) { return size_t(k * 997 % 20000); }

int writeClip(const char *text, bool quiet = false) {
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
    if (!quiet) std::printf("id=%ld\n", long(id));
    return err ? 1 : 0;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "read") == 0) return readClip();
    if (argc == 3 && std::strcmp(argv[1], "write") == 0) return writeClip(argv[2]);
    if (argc == 3 && std::strcmp(argv[1], "churn") == 0) {
        for (long k = 1, n = std::atol(argv[2]); k <= n; ++k) {
            std::string text = std::to_string(k) + ":" + std::string(churnLength(k), char('a' + k % 26));
            if (int rc = writeClip(text.c_str(), true)) return rc;
        }
        return 0;
    }
    std::fputs("usage: clip_peer read | write <text>\n", stderr);
    return 3;
}
