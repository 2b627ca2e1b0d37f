// The .info file in the classic big-endian layout: the 78-byte disk object (with its 44-byte gadget), the
// drawer data (56 bytes) when its pointer slot is set, the image headers (20 bytes) each with its planes,
// the default tool, the tool types (a count (n+1)*4, then n strings) and the tool window as strings
// {ULONG length with the NUL, bytes}, and the 6-byte drawer extension when the gadget's user data says
// revision 1. Pointer slots are written 0 or 1 and only tested for non-zero on reading. Pure C++: the layer,
// the fuzz target and the tests share it.
#pragma once

#include "plat/types.h"

#include <cstddef>
#include <string>
#include <vector>

namespace rt::icon {

struct InfoImage {
    WORD left = 0, top = 0, width = 0, height = 0, depth = 0;
    UBYTE planePick = 0, planeOnOff = 0;
    bool hasData = false;
    std::vector<UWORD> data;   // depth planes of height rows of (width+15)/16 words
};

struct InfoDrawer {
    WORD left = 0, top = 0, width = 0, height = 0;
    UBYTE detailPen = 0, blockPen = 0;
    ULONG idcmpFlags = 0, flags = 0;
    WORD minWidth = 0, minHeight = 0;
    UWORD maxWidth = 0, maxHeight = 0, type = 0;
    LONG currentX = 0, currentY = 0;
    ULONG ddFlags = 0;         // the extension of revision 1
    UWORD viewModes = 0;
};

struct InfoRecord {
    UWORD magic = 0xE310, version = 1;
    WORD left = 0, top = 0, width = 0, height = 0;   // the gadget
    UWORD gadgetFlags = 0, activation = 0, gadgetType = 0, gadgetId = 0;
    LONG mutualExclude = 0;
    ULONG userData = 1;        // the revision
    UBYTE type = 0;
    LONG currentX = 0, currentY = 0, stackSize = 0;
    bool hasDefaultTool = false, hasToolTypes = false, hasToolWindow = false, hasDrawer = false;
    std::string defaultTool, toolWindow;
    std::vector<std::string> toolTypes;
    InfoDrawer drawer;
    bool hasImage[2] = {false, false};   // GadgetRender, SelectRender
    InfoImage image[2];
};

constexpr UWORD kInfoMagic = 0xE310;
constexpr size_t kMaxInfoSize = 4u << 20;   // larger files are not icons

// Words of one image's planes; 0 for sizes out of range (negative, depth over 8).
size_t ImageWords(WORD width, WORD height, WORD depth);

// False for anything that is not a well-formed .info within the bytes given (trailing bytes are allowed:
// later icon formats add them).
bool DecodeInfo(const UBYTE *data, size_t size, InfoRecord &out);
std::vector<UBYTE> EncodeInfo(const InfoRecord &in);

}  // namespace rt::icon
