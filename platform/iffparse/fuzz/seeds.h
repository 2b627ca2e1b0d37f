// Seed files for the fuzz target, written with our own writer (first byte: the fuzz control byte).
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ifftest {
std::vector<std::pair<std::string, std::vector<uint8_t>>> fuzzSeeds();
}
