// The test binary's clipboard: doubles of the selection's copy and of the paste (their owner is not built; the
// stand-ins refuse), the paste reading what the copy kept. Refuses as the stand-ins do until a test turns it on.
#pragma once

#include <string>

namespace clip_double {
extern bool on;            // false: copy and paste fail, as without a clipboard
extern std::string held;   // the text on the clipboard, paragraphs ended by CR
} // namespace clip_double
