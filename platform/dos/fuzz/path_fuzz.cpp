// Fuzz target: the path grammar and the name conversion must take any bytes, and names must round-trip.
#include "dos/names.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string in(reinterpret_cast<const char *>(data), size);
    // a host name (any bytes but '/' and NUL) comes back unchanged through the platform form
    std::string host;
    for (char c : in)
        if (c != '/' && c != 0) host += c;
    if (rt::dos::Latin1ToHost(rt::dos::HostToLatin1(host)) != host) abort();

    std::string path = in.substr(0, in.find('\0'));
    rt::dos::ParsedPath pp;
    if (rt::dos::ParsePath(path, pp) == 0) {
        for (auto &s : pp.steps) {
            if (s.parent) continue;
            if (s.name.empty() || s.name.find('/') != std::string::npos || s.name.find(':') != std::string::npos)
                abort();
            rt::dos::FoldName(s.name);
        }
    }
    return 0;
}
