// The caret of a built text at its start, through the text engine's function the program installs.
#include "fileio/initcaret.h"

namespace {
CaretStartFunc g_caretStart = nullptr;
}

void ctf_SetCaretStart(CaretStartFunc func) { g_caretStart = func; }

void ctf_InitCaret(struct te *te) {
    if (te && g_caretStart) g_caretStart(te);
}
