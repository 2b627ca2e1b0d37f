// DownloadFont: open the font file, tell its kind, hand it to its converter.
#include "downloader.h"
#include "downloader_slots.h"

struct DownloaderBase *dl_Base;

extern "C" LONG dl_DownloadFont(BPTR output, CONST_STRPTR path, struct DownloaderBase *base) {
    dl_Base = base;
    if (!base || !base->db_QvShellBase || !output || !path) return 1;
    struct ShellStream *input = OpenStream(path, MODE_OLDFILE);
    if (!input) return 1;
    LONG result = 1;
    switch (dl_DetectFontKind(input)) {
    case DL_KIND_PFB: result = dl_CopyPfbFont(output, input); break;
    case DL_KIND_MAC: result = dl_CopyMacFont(output, input); break;
    case DL_KIND_PFA: result = dl_CopyPfaFont(output, input); break;
    case DL_KIND_OWN: dl_DownloadOwnFont(output, input); break;   // the result stays 1
    default: break;
    }
    CloseStream(input);
    return result;
}
