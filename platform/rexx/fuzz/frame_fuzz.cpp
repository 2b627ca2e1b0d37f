// The ARexx socket's frame parser: whatever it takes encodes back to the same bytes and holds no NUL;
// every refusal names its reason; replies parse without reading past the input.
#include "rexx/frame.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    namespace rw = qvs::rexxwire;
    std::string line;
    const char *why = nullptr;
    switch (rw::ParseRequest(data, size, line, &why)) {
    case rw::Parse::Ok: {
        std::vector<uint8_t> again = rw::EncodeRequest(line);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
        if (line.size() > rw::kMaxLine || line.find('\0') != std::string::npos) std::abort();
        break;
    }
    case rw::Parse::Refused:
    case rw::Parse::Bad:
        if (!why) std::abort();
        break;
    }
    rw::Reply r;
    if (rw::ParseReply(data, size, r)) {
        std::vector<uint8_t> again = rw::EncodeReply(r);
        if (again.size() != size || std::memcmp(again.data(), data, size) != 0) std::abort();
    }
    return 0;
}
