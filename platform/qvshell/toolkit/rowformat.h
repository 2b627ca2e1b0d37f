// The row text a list requester's row format makes of a label: only "%s", with an optional precision, is
// honoured ("%%" is one "%"); every other character, "%" ones too, is shown as it is. Needs nothing of the
// shell (the tests build it in).
#pragma once

#include <string>

namespace qvs::ready {

std::string FormatRow(const char *format, const char *label);

} // namespace qvs::ready
