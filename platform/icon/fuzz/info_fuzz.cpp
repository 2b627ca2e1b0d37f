// libFuzzer target: the .info reader on arbitrary bytes. What it accepts must write back and read back the
// same.
#include "icon/info_file.h"

#include <cstdint>
#include <cstdlib>

using rt::icon::InfoRecord;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    InfoRecord r;
    if (!rt::icon::DecodeInfo(data, size, r)) return 0;
    for (int i = 0; i < 2; ++i)
        if (r.hasImage[i] && r.image[i].hasData &&
            r.image[i].data.size() != rt::icon::ImageWords(r.image[i].width, r.image[i].height, r.image[i].depth))
            std::abort();
    std::vector<UBYTE> again = rt::icon::EncodeInfo(r);
    InfoRecord back;
    if (!rt::icon::DecodeInfo(again.data(), again.size(), back) || back.toolTypes != r.toolTypes ||
        back.defaultTool != r.defaultTool || back.stackSize != r.stackSize)
        std::abort();
    return 0;
}
