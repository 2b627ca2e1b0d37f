// Pure helpers of dos: the path grammar, ISO-8859-1 <-> host (UTF-8) names and the Latin-1 case fold.
// No state and no host calls, so that the fuzz target can drive them alone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt::dos {

// The escape that makes host names which Latin-1 cannot carry reversible:
//   DEL + two hex digits      one host byte (an invalid UTF-8 byte, ':' or DEL itself)
//   DEL + "{" hex "}"         one code point above U+00FF
// DEL is chosen because no one types it into a file name.
constexpr char kEscape = '\x7f';

// A host name (UTF-8 bytes, possibly invalid) as a platform name (ISO-8859-1).
std::string HostToLatin1(std::string_view host);
// A platform name component as a host name (UTF-8). HostToLatin1 then Latin1ToHost gives back the host bytes.
std::string Latin1ToHost(std::string_view latin1);

unsigned char FoldLatin1(unsigned char c);   // to lower case through the Latin-1 table
std::string FoldName(std::string_view latin1);
bool SameNameNoCase(std::string_view a, std::string_view b);

struct PathStep {
    bool parent;          // "/" step
    std::string name;     // the component (Latin-1) when !parent
};

struct ParsedPath {
    enum Start { Relative, Volume, RootOfCurrent } start = Relative;
    std::string volume;   // without the colon, for Start::Volume
    std::vector<PathStep> steps;
};

constexpr size_t kMaxPathLength = 4096;
constexpr size_t kMaxComponentLength = 255;   // host bytes of one converted component

// Parses "VOL:a/b", ":a", "/a", "//a", "a/", "a//b". Answers 0 or an error code of dos.h.
int ParsePath(std::string_view path, ParsedPath &out);

} // namespace rt::dos
