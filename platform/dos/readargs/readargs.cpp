// ReadArgs and its companions: the argument template language over one line of input.
//
// The line comes from RDA_Source (up to its length, a "\n" or a NUL) or from Input(). It is copied
// before it is parsed: the caller's buffer is never written. Results are staged and reach the
// caller's array only when the whole line fits the template, so a failure leaves the array as it was.
#include "dos/readargs/readargs.h"

#include "plat/dos.h"
#include "plat/exec.h"
#include "plat/utility.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

namespace rt::readargs {

namespace {

constexpr size_t kMaxConsoleLine = 4096;   // longer console lines fail with ERROR_LINE_TOO_LONG

void setError(LONG code) { SetIoErr(code); }

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLower(static_cast<UBYTE>(a[i])) != ToLower(static_cast<UBYTE>(b[i]))) return false;
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
    return s;
}

// What ReadArgs keeps for the caller; RDA_DAList points at it until FreeArgs.
struct Store {
    bool ownsArgs = false;                  // the RDArgs was allocated by ReadArgs itself
    std::unique_ptr<Store> previous;        // a store the caller did not free before reusing the RDArgs
    std::deque<std::string> strings;        // deque: elements never move
    std::deque<LONG> numbers;
    std::deque<std::vector<IPTR>> arrays;

    Store() = default;
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;
    ~Store() {   // unlink the chain first: a long one must not recurse
        while (previous) previous = std::move(previous->previous);
    }
};

struct Failure {
    LONG code;
};

// ---- one line of input ----------------------------------------------------------------------------

class Line {
public:
    explicit Line(std::string text) : text_(std::move(text)) {}

    size_t size() const { return text_.size(); }
    char at(size_t i) const { return text_[i]; }
    std::string_view view(size_t from, size_t to) const { return std::string_view(text_).substr(from, to - from); }

    size_t skipBlanks(size_t pos) const {
        while (pos < text_.size() && isBlank(text_[pos])) ++pos;
        return pos;
    }

    size_t wordEnd(size_t pos) const {
        while (pos < text_.size() && !isBlank(text_[pos])) ++pos;
        return pos;
    }

    // A quoted item starting at the quote at pos: "*" escapes *" *N *E and **. Answers the position after
    // the closing quote, or npos when the quote is not closed on this line.
    size_t readQuoted(size_t pos, std::string &out) const {
        out.clear();
        for (size_t i = pos + 1; i < text_.size(); ++i) {
            const char c = text_[i];
            if (c == '"') return i + 1;
            if (c == '*' && i + 1 < text_.size()) {
                const char e = text_[i + 1];
                if (e == '"' || e == '*') { out += e; ++i; continue; }
                if (e == 'N' || e == 'n') { out += '\n'; ++i; continue; }
                if (e == 'E' || e == 'e') { out += '\x1B'; ++i; continue; }
            }
            out += c;
        }
        return std::string::npos;
    }

    // One item at pos (after blanks): a quoted string or a word. False at the end of the line.
    bool readItem(size_t &pos, std::string &out) const {
        pos = skipBlanks(pos);
        if (pos >= text_.size()) return false;
        if (text_[pos] == '"') {
            const size_t end = readQuoted(pos, out);
            if (end == std::string::npos) throw Failure{ERROR_UNMATCHED_QUOTES};
            pos = end;
            return true;
        }
        const size_t end = wordEnd(pos);
        out.assign(text_, pos, end - pos);
        pos = end;
        return true;
    }

    // The rest of the line from pos without surrounding blanks; one quoted string that makes up the whole
    // rest is unquoted, anything else is taken as it stands. False when nothing is left.
    bool rest(size_t pos, std::string &out) const {
        const std::string_view r = trim(view(std::min(pos, text_.size()), text_.size()));
        if (r.empty()) return false;
        if (r.front() == '"') {
            const size_t start = static_cast<size_t>(r.data() - text_.data());
            std::string unquoted;
            if (readQuoted(start, unquoted) == start + r.size()) {
                out = std::move(unquoted);
                return true;
            }
        }
        out.assign(r);
        return true;
    }

private:
    std::string text_;
};

// ---- parsing -----------------------------------------------------------------------------------

class Parser {
public:
    Parser(std::vector<Item> items, const Line &line, IPTR *array, Store &store)
        : items_(std::move(items)), line_(line), store_(store), filled_(items_.size(), false),
          results_(array, array + items_.size()), multi_(items_.size()) {}

    void run() {
        size_t pos = 0;
        std::string word;
        for (;;) {
            pos = line_.skipBlanks(pos);
            if (pos >= line_.size()) break;
            const size_t start = pos;
            int kw = -1;
            size_t eq = std::string::npos, wordEnd = pos;
            if (line_.at(pos) != '"') {
                wordEnd = line_.wordEnd(pos);
                const std::string_view w = line_.view(pos, wordEnd);
                eq = w.find('=');
                kw = findKeyword(eq == std::string_view::npos ? w : w.substr(0, eq));
                if (eq != std::string::npos) eq += pos;
                if (kw >= 0 && (!filled_[kw] || items_[kw].toggle)) {
                    if (keyword(kw, eq, wordEnd, pos)) break;   // a /F item took the rest of the line
                    continue;
                }
            }
            // A positional /F item, once it is next, takes the rest of the line, keywords included.
            const int next = nextPositional();
            if (next >= 0 && items_[next].rest && !filled_[next]) {
                std::string text;
                line_.rest(start, text);
                setString(next, text);
                break;
            }
            if (kw >= 0) throw Failure{ERROR_TOO_MANY_ARGS};   // its item has a value already
            if (!line_.readItem(pos, word)) break;
            if (next < 0) throw Failure{ERROR_TOO_MANY_ARGS};
            assign(next, word);
        }
        finish();
    }

    void commit(IPTR *array) const {
        for (size_t i = 0; i < items_.size(); ++i) array[i] = results_[i];
    }

private:
    int findKeyword(std::string_view word) const {
        if (word.empty()) return -1;
        for (size_t i = 0; i < items_.size(); ++i)
            for (const auto &n : items_[i].names)
                if (sameName(n, word)) return static_cast<int>(i);
        return -1;
    }

    // The first item that takes words by position: neither /K, /S nor /T, and still open (a /M stays open).
    int nextPositional() const {
        for (size_t i = 0; i < items_.size(); ++i) {
            const Item &it = items_[i];
            if (it.keyword || it.sw || it.toggle) continue;
            if (!filled_[i] || it.multi) return static_cast<int>(i);
        }
        return -1;
    }

    // The keyword of item k at pos (its word ends at wordEnd; eq is the position of "=" or npos).
    // Answers true when the rest of the line has been used.
    bool keyword(int k, size_t eq, size_t wordEnd, size_t &pos) {
        const Item &it = items_[k];
        if (it.sw) {
            if (eq != std::string::npos) throw Failure{ERROR_TOO_MANY_ARGS};
            results_[k] = static_cast<IPTR>(static_cast<SIPTR>(DOSTRUE));
            filled_[k] = true;
            pos = wordEnd;
            return false;
        }
        if (it.toggle) {
            if (eq == std::string::npos) {
                results_[k] = results_[k] ? 0 : static_cast<IPTR>(static_cast<SIPTR>(DOSTRUE));
                pos = wordEnd;
            } else {
                const std::string_view v = line_.view(eq + 1, wordEnd);
                if (sameName(v, "ON") || sameName(v, "YES"))
                    results_[k] = static_cast<IPTR>(static_cast<SIPTR>(DOSTRUE));
                else if (sameName(v, "OFF") || sameName(v, "NO"))
                    results_[k] = 0;
                else
                    throw Failure{ERROR_BAD_NUMBER};
                pos = wordEnd;
            }
            filled_[k] = true;
            return false;
        }
        const size_t valueStart = eq != std::string::npos ? eq + 1 : wordEnd;
        if (it.rest) {
            std::string text;
            if (!line_.rest(valueStart, text)) throw Failure{ERROR_KEY_NEEDS_ARG};
            setString(k, text);
            return true;
        }
        pos = valueStart;
        std::string value;
        if (!line_.readItem(pos, value)) throw Failure{ERROR_KEY_NEEDS_ARG};
        assign(k, value);
        return false;
    }

    void assign(int k, const std::string &value) {
        const Item &it = items_[k];
        if (it.multi) {
            multi_[k].push_back(value);
            filled_[k] = true;
            return;
        }
        if (it.number) {
            results_[k] = reinterpret_cast<IPTR>(number(value));
            filled_[k] = true;
            return;
        }
        setString(k, value);
    }

    void setString(int k, const std::string &value) {
        store_.strings.push_back(value);
        results_[k] = reinterpret_cast<IPTR>(store_.strings.back().data());
        filled_[k] = true;
    }

    LONG *number(const std::string &value) {
        LONG n = 0;
        if (value.empty() || StrToLong(value.c_str(), &n) != static_cast<LONG>(value.size()))
            throw Failure{ERROR_BAD_NUMBER};
        store_.numbers.push_back(n);
        return &store_.numbers.back();
    }

    void finish() {
        // Required positional items after a /M item take the last words of the /M item.
        for (size_t m = 0; m < items_.size(); ++m) {
            if (!items_[m].multi) continue;
            for (size_t i = items_.size(); i-- > m + 1;) {
                const Item &it = items_[i];
                if (!it.required || filled_[i] || it.keyword || it.sw || it.toggle) continue;
                if (multi_[m].empty()) break;
                std::string last = std::move(multi_[m].back());
                multi_[m].pop_back();
                assign(static_cast<int>(i), last);
            }
            filled_[m] = !multi_[m].empty();
        }
        for (size_t i = 0; i < items_.size(); ++i)
            if (items_[i].required && !filled_[i]) throw Failure{ERROR_REQUIRED_ARG_MISSING};
        for (size_t m = 0; m < items_.size(); ++m) {
            if (!items_[m].multi || multi_[m].empty()) continue;
            std::vector<IPTR> &out = store_.arrays.emplace_back();
            for (const auto &v : multi_[m]) {
                if (items_[m].number) {
                    out.push_back(reinterpret_cast<IPTR>(number(v)));
                } else {
                    store_.strings.push_back(v);
                    out.push_back(reinterpret_cast<IPTR>(store_.strings.back().data()));
                }
            }
            out.push_back(0);
            results_[m] = reinterpret_cast<IPTR>(out.data());
        }
    }

    std::vector<Item> items_;
    const Line &line_;
    Store &store_;
    std::vector<bool> filled_;
    std::vector<IPTR> results_;
    std::vector<std::vector<std::string>> multi_;
};

// ---- input -------------------------------------------------------------------------------------

std::string sourceLine(CSource &src) {
    const LONG length = src.CS_Length > 0 ? src.CS_Length : 0;
    LONG pos = src.CS_CurChr > 0 ? src.CS_CurChr : 0;
    std::string line;
    while (pos < length) {
        const char c = src.CS_Buffer[pos++];
        if (c == '\n' || c == '\0') break;
        line += c;
    }
    src.CS_CurChr = pos;
    return line;
}

std::string consoleLine() {
    std::string line;
    const BPTR in = Input();
    if (!in) return line;
    bool tooLong = false;
    for (;;) {
        const LONG c = FGetC(in);
        if (c < 0 || c == '\n') break;
        if (line.size() < kMaxConsoleLine)
            line += static_cast<char>(c);
        else
            tooLong = true;
    }
    if (tooLong) throw Failure{ERROR_LINE_TOO_LONG};
    return line;
}

void prompt(CONST_STRPTR tmpl) {
    const BPTR out = Output();
    if (!out) return;
    FPuts(out, tmpl);
    FPuts(out, ": ");
    Flush(out);
}

RDArgs *readArgs(CONST_STRPTR tmpl, IPTR *array, RDArgs *args) {
    std::vector<Item> items;
    if (!parseTemplate(tmpl, items)) throw Failure{ERROR_BAD_TEMPLATE};
    if (!array && !items.empty()) throw Failure{ERROR_BAD_TEMPLATE};

    const bool fromSource = args && args->RDA_Source.CS_Buffer;
    std::string text = fromSource ? sourceLine(args->RDA_Source) : consoleLine();
    // "?" alone asks for the template, unless the caller said never to prompt.
    if ((!args || !(args->RDA_Flags & RDAF_NOPROMPT)) && trim(text) == "?") {
        prompt(tmpl);
        text = consoleLine();
    }
    const Line line(std::move(text));

    auto store = std::make_unique<Store>();
    Parser parser(std::move(items), line, array, *store);
    parser.run();

    RDArgs *result = args;
    if (!result) {
        result = static_cast<RDArgs *>(AllocVec(sizeof(RDArgs), MEMF_PUBLIC | MEMF_CLEAR));
        if (!result) throw Failure{ERROR_NO_FREE_STORE};
        store->ownsArgs = true;
    } else if (result->RDA_DAList) {
        store->previous.reset(reinterpret_cast<Store *>(result->RDA_DAList));
    }
    parser.commit(array);
    result->RDA_DAList = reinterpret_cast<IPTR>(store.release());
    return result;
}

} // namespace

bool parseTemplate(CONST_STRPTR tmpl, std::vector<Item> &items) {
    items.clear();
    if (!tmpl) return false;
    const std::string_view all(tmpl);
    if (trim(all).empty()) return true;
    bool haveMulti = false, haveRest = false;
    size_t from = 0;
    for (;;) {
        const size_t comma = all.find(',', from);
        const std::string_view text = all.substr(from, comma == std::string_view::npos ? all.npos : comma - from);
        Item it;
        const size_t slash = text.find('/');
        const std::string_view names = text.substr(0, slash);
        for (size_t n = 0;;) {
            const size_t eq = names.find('=', n);
            const std::string_view name = trim(names.substr(n, eq == std::string_view::npos ? names.npos : eq - n));
            if (name.empty()) return false;
            it.names.emplace_back(name);
            if (eq == std::string_view::npos) break;
            n = eq + 1;
        }
        for (size_t s = slash; s != std::string_view::npos;) {
            const size_t nextSlash = text.find('/', s + 1);
            const std::string_view mod =
                trim(text.substr(s + 1, nextSlash == std::string_view::npos ? text.npos : nextSlash - s - 1));
            if (mod.size() != 1) return false;
            switch (ToUpper(static_cast<UBYTE>(mod[0]))) {
            case 'A': it.required = true; break;
            case 'K': it.keyword = true; break;
            case 'S': it.sw = true; break;
            case 'T': it.toggle = true; break;
            case 'N': it.number = true; break;
            case 'M': it.multi = true; break;
            case 'F': it.rest = true; break;
            default: return false;
            }
            s = nextSlash;
        }
        if ((it.sw || it.toggle) && (it.number || it.multi || it.rest)) return false;
        if (it.sw && it.toggle) return false;
        if (it.multi && it.rest) return false;
        if ((it.multi && haveMulti) || (it.rest && haveRest)) return false;
        haveMulti |= it.multi;
        haveRest |= it.rest;
        items.push_back(std::move(it));
        if (comma == std::string_view::npos) break;
        from = comma + 1;
    }
    return true;
}

} // namespace rt::readargs

using rt::readargs::Store;

extern "C" struct RDArgs *ReadArgs(CONST_STRPTR arg_template, IPTR *array, struct RDArgs *args) {
    try {
        RDArgs *r = rt::readargs::readArgs(arg_template, array, args);
        rt::readargs::setError(0);
        return r;
    } catch (const rt::readargs::Failure &f) {
        rt::readargs::setError(f.code);
    } catch (...) {   // out of memory
        rt::readargs::setError(ERROR_NO_FREE_STORE);
    }
    return nullptr;
}

extern "C" void FreeArgs(struct RDArgs *args) {
    if (!args || !args->RDA_DAList) return;
    std::unique_ptr<Store> store(reinterpret_cast<Store *>(args->RDA_DAList));
    args->RDA_DAList = 0;
    if (store->ownsArgs) FreeVec(args);
}

extern "C" LONG FindArg(CONST_STRPTR arg_template, CONST_STRPTR keyword) {
    if (!arg_template || !keyword) return -1;
    const std::string_view kw(keyword);
    LONG index = 0;
    const char *p = arg_template;
    while (*p) {
        // one name: up to "=", "/" or ","
        const char *end = p;
        while (*end && *end != '=' && *end != '/' && *end != ',') ++end;
        if (rt::readargs::sameName(rt::readargs::trim(std::string_view(p, static_cast<size_t>(end - p))), kw))
            return index;
        if (*end == '/')
            while (*end && *end != ',') ++end;
        if (*end == ',') ++index;
        p = *end ? end + 1 : end;
    }
    return -1;
}

// Leading blanks, an optional sign, then decimal digits. Answers the characters used, or -1 when there
// are no digits or the number does not fit 32 bits (*value is then left alone).
extern "C" LONG StrToLong(CONST_STRPTR string, LONG *value) {
    if (!string) return -1;
    const char *p = string;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return -1;
    int64_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        if (n > static_cast<int64_t>(INT32_MAX) + 1) return -1;
    }
    if (negative) n = -n;
    if (n > INT32_MAX) return -1;
    if (value) *value = static_cast<LONG>(n);
    return static_cast<LONG>(p - string);
}

extern "C" APTR AllocDosObject(ULONG type, const struct TagItem *) {
    switch (type) {
    case DOS_RDARGS: return AllocVec(sizeof(RDArgs), MEMF_PUBLIC | MEMF_CLEAR);
    case DOS_FIB: return AllocVec(sizeof(FileInfoBlock), MEMF_PUBLIC | MEMF_CLEAR);
    default:
        rt::readargs::setError(ERROR_BAD_NUMBER);
        return nullptr;
    }
}

extern "C" void FreeDosObject(ULONG type, APTR ptr) {
    if (!ptr) return;
    switch (type) {
    case DOS_RDARGS: {
        auto *args = static_cast<RDArgs *>(ptr);
        if (args->RDA_DAList) {   // strings the caller did not free; the record itself goes below
            delete reinterpret_cast<Store *>(args->RDA_DAList);
            args->RDA_DAList = 0;
        }
        FreeVec(args);
        break;
    }
    case DOS_FIB: FreeVec(ptr); break;
    default: break;
    }
}
