// Stream internals other shell parts use (the iffparse hook).
#pragma once

#include "plat/qvshell.h"

namespace qvs {

// Buffered write; the length, or -1 when the handle refuses.
LONG StreamWrite(struct ShellStream *stream, const void *data, LONG length);

} // namespace qvs
