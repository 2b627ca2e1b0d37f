// The words of a line of scripted answers: the answer queue parses with it, and the shell's requester engine
// splits an answer's steps with it, so both read a quoted word the same way.
#pragma once

#include <string>
#include <vector>

namespace rt {

// Blanks separate, double quotes group (a backslash takes the next character), '#' starts a comment.
std::vector<std::string> scriptWords(const std::string &line);

} // namespace rt
