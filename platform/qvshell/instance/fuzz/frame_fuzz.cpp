// The instance socket's request parser: whatever it accepts encodes back to the same bytes, and its path is
// absolute and canonical.
#include "instance/wire.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    namespace wire = qvs::wire;
    wire::Request r;
    const char *why = nullptr;
    if (wire::ParseRequest(data, size, r, &why)) {
        std::vector<uint8_t> again = wire::EncodeRequest(r);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
        if (!r.path.empty() && (r.path[0] != '/' || r.path.find("/../") != std::string::npos)) std::abort();
    } else if (!why) {
        std::abort();   // every refusal names its reason for the log
    }
    int64_t result;
    wire::ParseReply(data, size, result);
    return 0;
}
