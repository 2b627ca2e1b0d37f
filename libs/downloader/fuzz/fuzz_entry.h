// The own-format reader and the Type 1 writer over arbitrary bytes (the file image), shared by the libFuzzer
// target and the replay test. dl_Base must hold an open shell.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

int dl_FuzzOwnFont(const uint8_t *data, size_t size);

// Fonts from the test writer that reach every path code, stems, composites and the name modes.
std::vector<std::vector<uint8_t>> dl_FuzzSeeds();
