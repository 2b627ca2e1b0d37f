// The easy question requester of the whole program (its own file: the fuzz targets link it alone).
#include "gui/msgreq.h"
#include "plat/calllog.h"
#include "plat/intuition.h"
#include "plat/stubs/qvshell.h"
#include "reqtext.h"

#include <cstring>
#include <string>

namespace {

using gui_text::append;
using gui_text::text;

// The texts come from catalogs: they reach the easy requester as format strings only with '%' doubled.
std::string escaped(const char *s) {
    // A catalog text such as "50% done" becomes "50%% done", which the formatter prints as "50%
    // done". A single '%' would make it read an argument, and show passes none.
    std::string out;
    for (; *s; s++) {
        if (*s == '%') out += '%';
        out += *s;
    }
    return out;
}

// While this is null, show calls the system's EasyRequestArgs; a function set here takes its
// place, with the same arguments and the same answer numbering.
EasyRequestFunc g_easyRequest = nullptr;

} // namespace

void rq_SetEasyRequestSeam(EasyRequestFunc fn) { g_easyRequest = fn; }

void rq_AppendText(STRPTR buffer, WORD index, WORD marked, WORD room) {
    if (index != marked || room <= 0) return;
    char *b = reinterpret_cast<char *>(buffer);
    // Room is the longest text allowed without its terminator, so the buffer must have at least
    // room + 1 bytes.
    if (std::strlen(b) < size_t(room)) std::strcat(b, "_");
}

namespace {

// Both public requesters end here. The labels are joined with '|', the separator the easy
// requester expects, and the result is the button's index from the left, starting at 0.
WORD show(struct WinContext *wc, WORD buttons, WORD mark, WORD beep, const char *body, CONST_STRPTR const *table,
          CONST_STRPTR button_section, WORD first_button) {
    struct Window *window = wc ? wc->wc_Window : nullptr;
    if (beep) DisplayBeep(window ? window->WScreen : nullptr);
    char gads[EASY_BUTTONS_SIZE] = {0};
    // With mark 0 the button text opens with an underscore, ahead of the first label; other marks
    // add none.
    rq_AppendText(reinterpret_cast<STRPTR>(gads), WORD(mark), 0, EASY_BUTTONS_SIZE - 1);
    for (WORD i = 0; i < buttons; i++) {
        if (i) append(gads, sizeof gads, "|", 1);
        append(gads, sizeof gads, reinterpret_cast<const char *>(text(table, button_section, first_button + i)),
               EASY_BUTTONS_SIZE - 2);
    }
    // Escaping comes after the size-limited joining, because doubling can lengthen a text past the
    // fixed buffers. Both strings must live until the requester returns, since the structure only
    // points into them.
    const std::string b = escaped(body), g = escaped(gads);
    struct EasyStruct es;
    std::memset(&es, 0, sizeof es);
    es.es_StructSize = 32;
    es.es_Flags = 0;
    es.es_Title = reinterpret_cast<CONST_STRPTR>("Scribora");
    es.es_TextFormat = reinterpret_cast<CONST_STRPTR>(b.c_str());
    es.es_GadgetFormat = reinterpret_cast<CONST_STRPTR>(g.c_str());
    const LONG answer = (g_easyRequest ? g_easyRequest : EasyRequestArgs)(window, &es, nullptr, nullptr);
    if (buttons <= 0) return 0;
    // the system counts the rightmost as 0, the others from 1; one that could not show is cancelled
    if (answer <= 0 || answer >= buttons) return WORD(buttons - 1);
    // With three buttons the system answers 1, 2, 0 from left to right, which become 0, 1, 2.
    return WORD(answer - 1);
}

} // namespace

WORD rq_EasyRequest(struct WinContext *wc, WORD buttons, WORD mark, WORD beep, WORD lines, CONST_STRPTR const *table,
                    CONST_STRPTR button_section, CONST_STRPTR line_section, WORD first_button, WORD first_line) {
    rt_ReportCall("rq_EasyRequest", RT_CALL_STR3, IPTR(wc), IPTR(buttons), IPTR(line_section));
    char body[EASY_BODY_SIZE] = {0};
    for (WORD i = 0; i < lines; i++) {
        // The newline goes between lines, so none trails after the last one.
        if (i) append(body, sizeof body, "\n", 1);
        append(body, sizeof body, reinterpret_cast<const char *>(text(table, line_section, first_line + i)),
               EASY_BODY_SIZE - 2);
    }
    return show(wc, buttons, mark, beep, body, table, button_section, first_button);
}

WORD rq_EasyRequestBody(struct WinContext *wc, WORD buttons, WORD mark, WORD beep, CONST_STRPTR body,
                        CONST_STRPTR const *table, CONST_STRPTR button_section, WORD first_button) {
    rt_ReportCall("rq_EasyRequestBody", RT_CALL_STR3, IPTR(wc), IPTR(buttons), IPTR(body));
    char bounded[EASY_BODY_SIZE] = {0};
    // The body is copied into a buffer of fixed size, so a long one is cut; a null body shows as
    // empty text.
    append(bounded, sizeof bounded, body ? reinterpret_cast<const char *>(body) : "", EASY_BODY_SIZE - 1);
    return show(wc, buttons, mark, beep, bounded, table, button_section, first_button);
}
