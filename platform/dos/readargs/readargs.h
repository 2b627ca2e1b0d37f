// The template language of ReadArgs, parsed; shared with the fuzz target.
#pragma once

#include "plat/types.h"

#include <string>
#include <vector>

namespace rt::readargs {

struct Item {
    std::vector<std::string> names;   // the keyword and its aliases ("Name=N")
    bool required = false;            // /A
    bool keyword = false;             // /K: only after its keyword
    bool sw = false;                  // /S
    bool toggle = false;              // /T
    bool number = false;              // /N
    bool multi = false;               // /M
    bool rest = false;                // /F
};

// False for a template ReadArgs refuses with ERROR_BAD_TEMPLATE. An empty template has no items.
bool parseTemplate(CONST_STRPTR tmpl, std::vector<Item> &items);

} // namespace rt::readargs
