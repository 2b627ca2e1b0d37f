// Where a lock was taken, for the lock-order report. std::source_location needs a compiler builtin that
// the fuzz tree's clang does not have; the older builtins below exist in every compiler we build with.
#pragma once

namespace rt {

struct SourceLoc {
    const char *file_ = "";
    unsigned line_ = 0;
    const char *func_ = "";

    static constexpr SourceLoc current(const char *file = __builtin_FILE(), unsigned line = __builtin_LINE(),
                                       const char *func = __builtin_FUNCTION()) {
        SourceLoc at;
        at.file_ = file;
        at.line_ = line;
        at.func_ = func;
        return at;
    }
    constexpr const char *file_name() const { return file_; }
    constexpr unsigned line() const { return line_; }
    constexpr const char *function_name() const { return func_; }
};

}  // namespace rt
