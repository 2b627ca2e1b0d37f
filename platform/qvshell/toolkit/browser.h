// The one file browser of the shell: "filereqclass", asl.library's file and font requesters use it.
#pragma once

#include "toolkit/ready.h"

#include <string>
#include <vector>

namespace qvs::browser {

struct Entry {
    std::string name;
    bool drawer = false;
};

// A drawer's entries as the browser lists them: drawers first, then files, each in case-blind order; ".info"
// files hidden when icons are rejected; files only when they match the pattern.
struct Drawer {
    std::string path;                 // "Home:docs"; empty: the volume list
    std::vector<Entry> entries;
    bool Read(const std::string &path, const std::string &pattern, bool rejectIcons, bool drawersOnly);
    void Volumes();
};

// "#?" and "*" any run, "?" one character, case-blind; an empty pattern matches everything.
bool MatchPattern(const std::string &pattern, const std::string &name);
// "Home:docs" + "a.sb" -> "Home:docs/a.sb" (no "/" after a ":" or a "/").
std::string Join(const std::string &drawer, const std::string &name);
// The drawer a path's parent is ("Home:docs/x" -> "Home:docs", "Home:docs" -> "Home:", "Home:" -> "").
std::string ParentOf(const std::string &path);
// The whole name of a lock ("" without one), whatever its length.
std::string LockName(BPTR lock);

struct Options {
    std::string title, positive, negative, drawer, file, pattern;
    bool saveMode = false, rejectIcons = true, doPatterns = false, drawersOnly = false;
    // formats: a button that opens a list of them
    std::string formatText, formatTitle;
    std::vector<std::string> formats;
    LONG format = 0;
    struct Window *sleep = nullptr;          // made busy while it runs
    struct Hook *parentMsgHook = nullptr;    // msgWindow's messages meanwhile
    struct Window *msgWindow = nullptr;
    LONG left = -1, top = -1, width = -1, height = -1;
};

struct Result {
    bool chosen = false;
    std::string drawer, file;
    LONG format = 0;
    LONG left = 0, top = 0, width = 0, height = 0;
};

// Runs the browser modally over parent (NULL: the default screen). Kind "file" in the answer queue: the
// step `file "<path>" [format <n>]` chooses, `cancel` cancels.
Result Browse(struct WinContext *parent, const Options &options, struct QvShellBase *base);

// The font requester: a list of the fonts in FONTS: and a size field; kind "font" in the answer queue
// (`font "<name>" <size>`, `cancel`).
struct FontResult {
    bool chosen = false;
    std::string name;   // "Vera Sans.font"
    LONG size = 0;
};
FontResult ChooseFont(struct WinContext *parent, const std::string &title, const std::string &positive,
                      const std::string &initialName, LONG initialSize, struct Window *sleep,
                      struct QvShellBase *base);

} // namespace qvs::browser
