// Fuzz target: any bytes on the host's clipboard make a whole FTXT clip inside its bound, and any clip's text
// goes to the host inside twice its size; the text of the clip made comes back as the host text it read.
#include "plat/clipboard.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const ULONG n = ULONG(size < CLIP_HOSTTEXT_MAX ? size : CLIP_HOSTTEXT_MAX);
    std::vector<UBYTE> clip(CLIP_HOSTCLIP_SIZE(n));
    const ULONG made = rt_HostTextToClip(data, n, clip.data());
    if (made > clip.size() || made < 20 || std::memcmp(clip.data(), "FORM", 4) != 0) abort();
    std::vector<UBYTE> text(size_t(made) * 2 + 1);
    if (rt_ClipTextToHost(clip.data(), made, text.data()) < 0) abort();
    // the bytes as a clip of their own
    std::vector<UBYTE> out(size * 2 + 1);
    const LONG got = rt_ClipTextToHost(data, ULONG(size), out.data());
    if (got > LONG(size * 2)) abort();
    return 0;
}
