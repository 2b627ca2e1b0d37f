// The decoded picture every decoder fills and the object class reads: the file's own values (palette indices
// with the file's palette, HAM codes as stored) or deep ARGB pixels, with the header facts. Needs only the C
// library, so the fuzz targets compile the decoders in alone.
#pragma once

#include "plat/datatypes.h"

#include <cstddef>
#include <cstdint>

namespace dt {

enum class Format { None, PNG, JPEG, GIF, BMP, PNM, ILBM };

// The file's own name of a format ("png", ...), "" for None.
const char *FormatName(Format f);
// The format of a block, from its first bytes.
Format Detect(const uint8_t *data, size_t size);

// CAMG bits the decoders act on.
constexpr uint32_t kCamgHam = 0x800;
constexpr uint32_t kCamgEhb = 0x80;

struct Picture {
    uint32_t width = 0, height = 0;
    bool deep = false;           // argb holds the pixels; else index does
    uint8_t depth = 0;           // colour planes: 1..8, or 24 for a deep picture
    uint8_t *index = nullptr;    // width x height values (palette indices, grey levels, HAM codes)
    uint32_t *argb = nullptr;    // width x height 0xAARRGGBB
    uint8_t *mask = nullptr;     // ILBM masking 1: width x height, 1 = opaque
    uint32_t palette[256] = {};  // 0x00RRGGBB
    uint32_t numColors = 0;      // the file's palette length
    bool alpha = false;          // a deep picture carrying alpha
    int32_t transparent = -1;    // the single fully transparent index (masking 2)
    uint32_t modeId = 0;         // the ILBM CAMG
    bool ownHeader = false;      // bmhd is the file's (ILBM)
    struct BitMapHeader bmhd = {};
    uint8_t xAspect = 1, yAspect = 1;

    Picture() = default;
    Picture(const Picture &) = delete;
    Picture &operator=(const Picture &) = delete;
    ~Picture();
    void Clear();

    // Buffers of the picture's size, within the limits (false: over the limits or no memory). Cleared.
    bool AllocIndex(uint32_t w, uint32_t h, uint8_t planes);
    bool AllocDeep(uint32_t w, uint32_t h);
    bool AllocMask();
};

// Whether w x h pixels of the given bytes each (plus extra bytes per pixel) stay within the limits.
bool WithinLimits(uint64_t w, uint64_t h, uint64_t bytesPerPixel);
// The pixel shape a x : y (pixels per unit of the two directions) as a reduced aspect of at most 255.
void AspectFromDensity(uint32_t xPerUnit, uint32_t yPerUnit, Picture &pic);

// Row y as 0xAARRGGBB: palette colours (black past the palette), HAM and extra half-bright decoded, alpha 0 for
// the transparent index and masked pixels, 255 where the file has none.
void RowARGB(const Picture &pic, uint32_t y, uint32_t *out);

// The decoders: true with the picture filled, false (the picture cleared) for anything damaged, truncated or
// over the limits. Nothing is read outside [data, data + size).
bool DecodePNG(const uint8_t *data, size_t size, Picture &pic);
bool DecodeJPEG(const uint8_t *data, size_t size, Picture &pic);
bool DecodeGIF(const uint8_t *data, size_t size, Picture &pic);
bool DecodeBMP(const uint8_t *data, size_t size, Picture &pic);
bool DecodePNM(const uint8_t *data, size_t size, Picture &pic);
bool DecodeILBM(const uint8_t *data, size_t size, Picture &pic);
bool Decode(Format f, const uint8_t *data, size_t size, Picture &pic);

// JPEG writing: width x height 0xAARRGGBB pixels at the quality into a block of malloc'd memory (*out, *outSize;
// the caller frees it). False when the library refuses.
bool EncodeJPEG(const uint32_t *argb, uint32_t width, uint32_t height, int quality, unsigned char **out,
                unsigned long *outSize);

} // namespace dt
