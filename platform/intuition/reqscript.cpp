// The scripted-answer queue every requester consults first.
#include "plat/reqscript.h"

#include "boot/bootparts.h"
#include "plat/exec.h"
#include "plat/utility.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace {

std::mutex g_mutex;
std::deque<rt_ReqAnswer> g_queue;

const char *kindName(ULONG kind) {
    static const char *const names[] = {"any", "easy", "modal", "message", "list", "file", "font", "popup",
                                        "screenmode", "menu"};
    return kind < sizeof names / sizeof names[0] ? names[kind] : "?";
}

bool fits(const rt_ReqAnswer &a, ULONG kind, CONST_STRPTR title, CONST_STRPTR key) {
    if (a.ra_Kind != RQK_ANY && a.ra_Kind != kind) return false;
    if (!a.ra_Match[0]) return true;
    return (title && Stricmp(a.ra_Match, title) == 0) || (key && Stricmp(a.ra_Match, key) == 0);
}

// SCRIBORA_REQSCRIPT: kind|match|button|text|value, '#' starts a comment line.
void loadScript(const char *path) {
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
        for (const char *p = line; n < 5; p++) {
            if (*p == '|' || !*p) {
                n++;
                if (!*p) break;
            } else {
                fields[n] += *p;
            }
        }
        rt_ReqAnswer a {};
        a.ra_Kind = ULONG(std::strtoul(fields[0].c_str(), nullptr, 10));
        std::snprintf(a.ra_Match, sizeof a.ra_Match, "%s", fields[1].c_str());
        a.ra_Button = fields[2].empty() ? 0 : LONG(std::strtol(fields[2].c_str(), nullptr, 10));
        if (!fields[3].empty() || !fields[4].empty()) {
            a.ra_NumActions = 1;
            rt_ReqAction &act = a.ra_Actions[0];
            act.rqa_Kind = RQA_SETFIELD;
            std::snprintf(act.rqa_Text, sizeof act.rqa_Text, "%s", fields[3].c_str());
            act.rqa_Value = LONG(std::strtol(fields[4].c_str(), nullptr, 10));
        }
        g_queue.push_back(a);
    }
    std::fclose(f);
}

bool init(int, char **) {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.clear();
    if (const char *p = std::getenv("SCRIBORA_REQSCRIPT"); p && *p) loadScript(p);
    return true;
}

void shutdown() {
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.clear();
}

} // namespace

RT_BOOT_PART(reqscript, rt::BOOT_INTUITION, init, shutdown);

extern "C" void rt_ReqScriptPush(const struct rt_ReqAnswer *answer) {
    if (!answer) return;
    std::lock_guard<std::mutex> g(g_mutex);
    g_queue.push_back(*answer);
}

extern "C" BOOL rt_ReqScriptTake(ULONG kind, CONST_STRPTR title, CONST_STRPTR key, struct rt_ReqAnswer *answer) {
    {
        std::lock_guard<std::mutex> g(g_mutex);
        for (auto it = g_queue.begin(); it != g_queue.end(); ++it) {
            if (!fits(*it, kind, title, key)) continue;
            if (answer) *answer = *it;
            g_queue.erase(it);
            return TRUE;
        }
    }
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

extern "C" BOOL rt_TestMode(void) {
    const char *t = std::getenv("SCRIBORA_TEST");
    return t && *t && std::strcmp(t, "0") != 0 ? TRUE : FALSE;
}

extern "C" void rt_ReqLog(ULONG kind, CONST_STRPTR title, CONST_STRPTR buttons) {
    rt_Debug("[REQ] %s \"%s\" %s\n", kindName(kind), title ? title : "", buttons ? buttons : "");
}
