// The list requester's row format: a caller's text, so nothing but "%s" (with a precision) is honoured.
#include "toolkit/rowformat.h"

#include <cstdlib>
#include <cstring>

namespace qvs::ready {

std::string FormatRow(const char *format, const char *label) {
    if (!label) label = "";
    if (!format) return label;
    std::string out;
    for (const char *p = format; *p; p++) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        if (p[1] == '%') {
            out += '%';
            p++;
            continue;
        }
        // %s or %.Ns
        const char *q = p + 1;
        long precision = -1;
        if (*q == '.') {
            char *end = nullptr;
            precision = std::strtol(q + 1, &end, 10);
            if (end == q + 1 || precision < 0) precision = 0;
            q = end;
        }
        if (*q != 's') {
            out += *p;   // not ours: shown as it is
            continue;
        }
        const size_t n = std::strlen(label);
        out.append(label, precision >= 0 && size_t(precision) < n ? size_t(precision) : n);
        p = q;
    }
    return out;
}

} // namespace qvs::ready
