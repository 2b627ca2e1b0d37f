// The scripted-answer queue every requester consults first.
#include "plat/reqscript.h"

#include "boot/bootparts.h"
#include "intuition/scriptwords.h"
#include "plat/exec.h"
#include "plat/utility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace {

// A queued answer: the record of the one-line form, or the steps of the text form.
struct Entry {
    rt_ReqAnswer answer {};
    bool open = false;        // "answer open": for a requester already open
    // Tells a text-form answer that has no step lines from a one-line or pushed answer: the first
    // hands its taker an empty string, the others a null pointer.
    bool hasSteps = false;
    std::string steps;        // one step per line
};

// Guards the queue and the non-interactive flag. It is not recursive, so helpers that run under it
// must not lock it again.
std::mutex g_mutex;
// Searched from the front, and an entry is removed once taken, so equal answers are used up in the
// order they were queued.
std::deque<Entry> g_queue;
bool g_nonInteractive = false;

// The position is the kind number: kindByName stores it in ra_Kind and kindName indexes with it,
// so reordering the names changes which requesters a script matches.
const char *const kKindNames[] = {"any", "easy", "modal", "message", "list", "file", "font", "popup",
                                  "screenmode", "menu", "modeless", "standalone", "polled"};

const char *kindName(ULONG kind) {
    return kind < sizeof kKindNames / sizeof kKindNames[0] ? kKindNames[kind] : "?";
}

// An empty ra_Match accepts each title. Otherwise the whole string must equal the title or the
// key, ignoring case; a partial match does not count.
bool fits(const rt_ReqAnswer &a, ULONG kind, CONST_STRPTR title, CONST_STRPTR key) {
    if (a.ra_Kind != RQK_ANY && a.ra_Kind != kind) return false;
    if (!a.ra_Match[0]) return true;
    return (title && Stricmp(a.ra_Match, title) == 0) || (key && Stricmp(a.ra_Match, key) == 0);
}

// SCRIBORA_REQSCRIPT: kind|match|button|text|value, '#' starts a comment line.
void loadScript(const char *path) {
    // Pushes straight into g_queue without locking, because init already holds g_mutex when it
    // calls this.
    FILE *f = std::fopen(path, "r");
    if (!f) {
        rt_Debug("[REQ] cannot read the answer file %s\n", path);
        return;
    }
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        if (line[0] == '#' || line[0] == '\n') continue;
        line[std::strcspn(line, "\r\n")] = 0;
        std::string fields[5];
        int n = 0;
        // The end of the line closes a field just as a bar does, and fields not reached stay
        // empty. For example "1|Quit|2" gives kind 1, match "Quit" and button 2, with text and
        // value empty, so no action is added.
        for (const char *p = line; n < 5; p++) {
            if (*p == '|' || !*p) {
                n++;
                if (!*p) break;
            } else {
                fields[n] += *p;
            }
        }
        rt_ReqAnswer a {};
        // This form takes the kind as a number, not a name; an empty field converts to 0.
        a.ra_Kind = ULONG(std::strtoul(fields[0].c_str(), nullptr, 10));
        std::snprintf(a.ra_Match, sizeof a.ra_Match, "%s", fields[1].c_str());
        a.ra_Button = fields[2].empty() ? 0 : LONG(std::strtol(fields[2].c_str(), nullptr, 10));
        // Text or value alone is enough to create the single set-field action; the missing one
        // becomes an empty string or 0.
        if (!fields[3].empty() || !fields[4].empty()) {
            a.ra_NumActions = 1;
            rt_ReqAction &act = a.ra_Actions[0];
            act.rqa_Kind = RQA_SETFIELD;
            std::snprintf(act.rqa_Text, sizeof act.rqa_Text, "%s", fields[3].c_str());
            act.rqa_Value = LONG(std::strtol(fields[4].c_str(), nullptr, 10));
        }
        Entry e;
        e.answer = a;
        g_queue.push_back(e);
    }
    std::fclose(f);
}

// Ignores case, and leaves *kind untouched when the name is unknown.
bool kindByName(const std::string &name, ULONG *kind) {
    for (ULONG k = 0; k < sizeof kKindNames / sizeof kKindNames[0]; k++)
        if (Stricmp(reinterpret_cast<CONST_STRPTR>(name.c_str()), kKindNames[k]) == 0) {
            *kind = k;
            return true;
        }
    return false;
}

// The text form: answers with their steps; nothing is queued when a line does not parse.
bool parseText(const std::string &text, std::deque<Entry> &out, std::string &why) {
    // Collects one answer until the next "answer", an "end" or the end of the text pushes it to
    // the output.
    Entry cur;
    bool inAnswer = false;
    size_t pos = 0;
    int lineNo = 0;
    // A last line without a newline is parsed too: nl then equals text.size(), and the checks on
    // it end the loop. Empty text makes one pass and succeeds with no entries.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos) nl = text.size();
        std::string line = text.substr(pos, nl - pos);
        pos = nl + 1;
        // Blank and comment lines count as well, so the number in an error matches the line in the
        // text.
        lineNo++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = rt::scriptWords(line);
        if (w.empty()) {
            if (nl >= text.size()) break;
            continue;
        }
        if (w[0] == "answer") {
            // A new answer closes the one before it, so "end" is optional between answers.
            if (inAnswer) out.push_back(cur);
            cur = Entry();
            cur.hasSteps = true;
            size_t k = 1;
            // Example: answer open file "Save as" sets open, moves k to 2, finds kind 5 and takes
            // "Save as" as the match. Without a match word the answer fits each title of its kind.
            if (k < w.size() && w[k] == "open") {
                cur.open = true;
                k++;
            }
            if (k >= w.size() || !kindByName(w[k], &cur.answer.ra_Kind)) {
                why = "line " + std::to_string(lineNo) + ": answer needs a kind";
                return false;
            }
            std::snprintf(cur.answer.ra_Match, sizeof cur.answer.ra_Match, "%s", k + 1 < w.size() ? w[k + 1].c_str() : "");
            cur.answer.ra_Button = -1;
            inAnswer = true;
        } else if (w[0] == "end") {
            if (inAnswer) out.push_back(cur);
            inAnswer = false;
        } else {
            if (!inAnswer) {
                why = "line " + std::to_string(lineNo) + ": a step outside an answer";
                return false;
            }
            // The line has at least one word, so a non-blank character exists. The step is stored
            // unsplit, quotes included, and only its indentation is dropped.
            size_t b = line.find_first_not_of(" \t");
            cur.steps += line.substr(b) + "\n";
        }
        if (nl >= text.size()) break;
    }
    if (inAnswer) out.push_back(cur);
    return true;
}

bool init(int, char **) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.clear();
    g_nonInteractive = false;
    // a file that answers requesters (an overwrite question too) is for test runs only
    const char *p = rt_TestMode() ? std::getenv("SCRIBORA_REQSCRIPT") : nullptr;
    if (p && *p) {
        // the text form when a line starts with "answer", else the one-line form
        std::string text;
        // The file is read here only to tell its form. If it cannot be opened, text stays empty
        // and loadScript runs, which then reports the failure.
        if (FILE *f = std::fopen(p, "r")) {
            char buf[4096];
            size_t n;
            while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
            std::fclose(f);
        }
        bool textForm = false;
        for (size_t i = 0; i < text.size();) {
            size_t b = text.find_first_not_of(" \t", i);
            // The search stops at a newline, so it looks only at the start of the current line.
            // The space after the word is part of the test: "answers" does not select the text
            // form.
            if (b != std::string::npos && text.compare(b, 7, "answer ") == 0) textForm = true;
            size_t nl = text.find('\n', i);
            if (nl == std::string::npos) break;
            i = nl + 1;
        }
        if (!textForm) {
            loadScript(p);
        } else {
            // Parsed into a separate queue first, so a bad line late in the file does not leave
            // the earlier answers queued.
            std::deque<Entry> parsed;
            std::string why;
            if (parseText(text, parsed, why)) g_queue.insert(g_queue.end(), parsed.begin(), parsed.end());
            else rt_Debug("[REQ] failed the answer file %s: %s\n", p, why.c_str());
        }
    }
    return true;
}

void shutdown() {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.clear();
    g_nonInteractive = false;
}

} // namespace

RT_BOOT_PART(reqscript, rt::BOOT_INTUITION, init, shutdown);

// Copies the record to the back of the queue. Such an entry has no steps and is not an "open"
// answer.
extern "C" void rt_ReqScriptPush(const struct rt_ReqAnswer *answer) {
    if (!answer) return;
    std::lock_guard<std::mutex> g(g_mutex);
    Entry e;
    e.answer = *answer;
    g_queue.push_back(e);
}

// Passes no flags, so "open" answers are never taken here. Steps belonging to a taken answer are
// dropped with it.
extern "C" BOOL rt_ReqScriptTake(ULONG kind, CONST_STRPTR title, CONST_STRPTR key, struct rt_ReqAnswer *answer) {
    return rt_ReqScriptTakeSteps(kind, title, key, 0, answer, nullptr);
}

extern "C" BOOL rt_ReqScriptTakeSteps(ULONG kind, CONST_STRPTR title, CONST_STRPTR key, ULONG flags,
                                      struct rt_ReqAnswer *answer, STRPTR *steps) {
    // Cleared before the search, so the caller sees null when nothing fits or the answer carries
    // no steps.
    if (steps) *steps = nullptr;
    const bool open = (flags & RQTF_OPEN) != 0;
    {
        std::lock_guard<std::mutex> g(g_mutex);
        for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
            // Entries that do not fit stay queued and do not block later ones. "Open" answers and
            // ordinary ones are kept apart even when kind and title agree.
            if (it->open != open || !fits(it->answer, kind, title, key)) continue;
            if (answer) *answer = it->answer;
            if (steps && it->hasSteps) {
                // The entry is erased below, so the steps need their own copy. It comes from
                // malloc and belongs to the caller, who returns it through rt_ReqScriptFreeSteps.
                auto *copy = static_cast<char *>(std::malloc(it->steps.size() + 1));
                if (copy) std::memcpy(copy, it->steps.c_str(), it->steps.size() + 1);
                *steps = copy;
            }
            g_queue.erase(it);
            return TRUE;
        }
    }
    // Finding nothing is reported only for an ordinary request, and by now the block above has
    // released the mutex.
    if (open || (flags & RQTF_QUIET)) return FALSE;
    if (rt_TestMode())
        rt_Debug("[REQ] unscripted %s \"%s\"%s%s\n", kindName(kind), title ? title : "", key ? " key " : "",
                 key ? key : "");
    return FALSE;
}

extern "C" void rt_ReqScriptClear(void) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.clear();
}

extern "C" ULONG rt_ReqScriptPending(void) {
    std::lock_guard<std::mutex> g(g_mutex);
    return ULONG(g_queue.size());
}

// The environment is read on each call. An unset or empty variable and exactly "0" mean off; other
// values mean on.
extern "C" BOOL rt_TestMode(void) {
    const char *t = std::getenv("SCRIBORA_TEST");
    return t && *t && std::strcmp(t, "0") != 0 ? TRUE : FALSE;
}

extern "C" void rt_ReqLog(ULONG kind, CONST_STRPTR title, CONST_STRPTR buttons) {
    rt_Debug("[REQ] %s \"%s\" %s\n", kindName(kind), title ? title : "", buttons ? buttons : "");
}

// All or nothing: one bad line queues no answers. Null counts as empty text, which succeeds and
// adds nothing. Parsing is done before the lock is taken.
extern "C" BOOL rt_ReqScriptLoad(CONST_STRPTR text) {
    std::deque<Entry> parsed;
    std::string why;
    if (!parseText(text ? reinterpret_cast<const char *>(text) : "", parsed, why)) {
        rt_Debug("[REQ] failed the script: %s\n", why.c_str());
        return FALSE;
    }
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.insert(g_queue.end(), parsed.begin(), parsed.end());
    return TRUE;
}

extern "C" void rt_ReqScriptFreeSteps(STRPTR steps) { std::free(steps); }

extern "C" void rt_ReqFailed(CONST_STRPTR what, CONST_STRPTR title) {
    rt_Debug("[REQ] failed %s \"%s\"\n", what ? what : "", title ? title : "");
}

extern "C" CONST_STRPTR rt_ReqKindName(ULONG kind) { return kindName(kind); }

extern "C" void rt_SetNonInteractive(BOOL on) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_nonInteractive = on != FALSE;
}

extern "C" BOOL rt_NonInteractive(void) {
    std::lock_guard<std::mutex> g(g_mutex);
    return g_nonInteractive ? TRUE : FALSE;
}

// Gathers the whole message before writing it with one call. Null lines are skipped, and a null
// array prints just the title.
extern "C" void rt_ReqSayOnConsole(CONST_STRPTR title, CONST_STRPTR const *lines, ULONG count) {
    std::string out;
    if (title && *title) out += std::string(reinterpret_cast<const char *>(title)) + "\n";
    for (ULONG i = 0; i < count; i++)
        if (lines && lines[i]) out += std::string(reinterpret_cast<const char *>(lines[i])) + "\n";
    std::fputs(out.c_str(), stdout);
    std::fflush(stdout);
}

// Splits at spaces and tabs, with double quotes holding a word together. A '#' starts a comment
// only where a word would begin, so a#b stays one word. A quoted empty string yields an empty
// word.
std::vector<std::string> rt::scriptWords(const std::string &line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) i++;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            for (i++; i < line.size() && line[i] != '"'; i++) {
                // Inside quotes a backslash takes the next character literally: \" gives a quote
                // and \n gives the letter n.
                if (line[i] == '\\' && i + 1 < line.size()) i++;
                w += line[i];
            }
            // Steps over the closing quote. When it is missing, i passes the end of the line,
            // which the loop conditions tolerate.
            i++;
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') w += line[i++];
        }
        out.push_back(w);
    }
    return out;
}
