// One ReadArgs run on an outside input: "template\narguments...". Aborts on a broken promise
// (source changed, a result that is not what its item kind says); sanitizers catch the rest.
#pragma once

#include <cstddef>
#include <cstdint>

int rt_FuzzReadArgs(const uint8_t *data, size_t size);
