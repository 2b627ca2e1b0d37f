// Measures as text and the amount check of requester fields.
#include "gui/measure.h"
#include "gui/modal.h"
#include "gui/msgreq.h"
#include "app/window.h"

#include <cstdio>
#include <cstring>

namespace {

struct Factor {
    long long mul, div;
};

// (value × mul + div / 2) / div is the text's scaled integer in ten-thousandths; div 0: no such unit.
Factor factorOf(WORD unit) {
    switch (unit) {
    case MU_INCH: return {1000, 72};
    case MU_METRIC: return {2540, 72};
    case MU_PICA: return {6000, 72};
    case MU_THOUSANDTHS: return {10, 1};
    default: return {0, 0};
    }
}

// units 0-2: text ten-thousandths -> document units
long long parseFactor(WORD unit) { return unit == MU_INCH ? 1000 : unit == MU_METRIC ? 2540 : 6000; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }

} // namespace

void com_MPtoDStr(LONG value, WORD unit, STRPTR out, WORD comma) {
    if (!out) return;   // also the macro library's entry
    const Factor f = factorOf(unit);
    // The magnitude is rounded and the sign put back, so -360 is "-0.5" as 360 is "0.5".
    const bool negative = value < 0;
    const long long magnitude = negative ? -static_cast<long long>(value) : value;
    const long long q = f.div ? (magnitude * f.mul + f.div / 2) / f.div : 0;
    if (q == 0) {
        std::strcpy(reinterpret_cast<char *>(out), "0");
        return;
    }
    char *o = reinterpret_cast<char *>(out);
    int n = std::snprintf(o, MEASURE_TEXT_SIZE, "%s%lld%c%04lld", negative ? "-" : "", q / 10000,
                          comma ? ',' : '.', q % 10000);
    if (n >= MEASURE_TEXT_SIZE) n = MEASURE_TEXT_SIZE - 1;
    // trailing zeros go, but one decimal stays
    while (n >= 2 && o[n - 1] == '0' && o[n - 2] != '.' && o[n - 2] != ',') o[--n] = 0;
}

CONST_STRPTR com_IsolateDStr(STRPTR dst, CONST_STRPTR src) {
    const char *s = reinterpret_cast<const char *>(src);
    char *d = reinterpret_cast<char *>(dst);
    int n = 0;
    while (*s >= '0' && *s <= '9') {
        if (n < MEASURE_MAX_DIGITS) d[n++] = *s;
        s++;
    }
    d[n] = 0;
    return reinterpret_cast<CONST_STRPTR>(s);
}

namespace {

// The digits of a run com_IsolateDStr copied; false for a run it had to cut.
bool digitRun(CONST_STRPTR from, CONST_STRPTR to, const char *digits, long long *value) {
    if (to - from > MEASURE_MAX_DIGITS) return false;
    long long v = 0;
    for (const char *p = digits; *p; p++) {
        v = v * 10 + (*p - '0');
        if (v > 0x7FFFFFFFLL * 10000) return false;   // beyond any 32-bit result; also keeps v in 64 bits
    }
    *value = v;
    return true;
}

} // namespace

UWORD com_DStrToMP(WORD unit, CONST_STRPTR text, WORD comma, LONG *out) {
    if (!text || !out) return 0;   // also the macro library's entry
    const char *s = reinterpret_cast<const char *>(text);
    while (isBlank(*s)) s++;
    bool negative = false;
    if (*s == '-') {
        negative = true;
        s++;
    } else if (*s == '+') {
        s++;
    }
    if (!*s) return 0;   // blanks and a sign are no number
    const char sep = comma == 1 ? ',' : '.';
    char digits[MEASURE_TEXT_SIZE];
    CONST_STRPTR start = reinterpret_cast<CONST_STRPTR>(s);
    CONST_STRPTR rest = com_IsolateDStr(reinterpret_cast<STRPTR>(digits), start);
    long long whole = 0;
    if (!digitRun(start, rest, digits, &whole)) return 0;
    s = reinterpret_cast<const char *>(rest);
    if (*s == sep) s++;
    else if (*s) return 0;

    long long result;
    if (unit != MU_INCH && unit != MU_METRIC && unit != MU_PICA) {
        result = whole;
    } else {
        long long fraction = 0;
        if (*s) {
            start = reinterpret_cast<CONST_STRPTR>(s);
            rest = com_IsolateDStr(reinterpret_cast<STRPTR>(digits), start);
            if (rest - start > MEASURE_MAX_DIGITS) return 0;
            s = reinterpret_cast<const char *>(rest);
            if (*s && !isBlank(*s)) return 0;
            char four[5] = {'0', '0', '0', '0', 0};   // further digits are dropped, not rounded
            for (int i = 0; i < 4 && digits[i]; i++) four[i] = digits[i];
            fraction = (four[0] - '0') * 1000 + (four[1] - '0') * 100 + (four[2] - '0') * 10 + (four[3] - '0');
        }
        // a whole part no measurement reaches is refused before the sums below could overflow
        if (whole > 0x7FFFFFFFLL) return 0;
        const long long factor = parseFactor(unit);
        const long long w = whole * 10000 + fraction;
        result = (w * 72 + factor / 2) / factor;   // the magnitude rounded; the sign goes back below
    }
    if (negative) result = -result;
    if (result > 0x7FFFFFFFLL || result < -0x80000000LL) return 0;
    *out = static_cast<LONG>(result);
    return 1;
}

WORD com_EditAmt(CONST_STRPTR text, WORD minimum, WORD maximum, LONG *value, WORD unit, WORD comma, WORD *error) {
    const char *t = reinterpret_cast<const char *>(text);
    const char *sep = std::strchr(t, comma == 1 ? ',' : '.');
    const size_t wholeChars = sep ? size_t(sep - t) : std::strlen(t);
    const size_t decimals = sep ? std::strlen(sep + 1) : 0;
    LONG v = 0;
    WORD e = 0;
    if (wholeChars > 5) e = 8;
    else if (decimals > 4) e = 15;
    else if (!com_DStrToMP(unit, text, comma, &v)) e = 17;
    else if (v < minimum) e = 7;
    else if (maximum != 0 && v > maximum) e = 8;
    if (e) {
        *error = e;
        return 1;
    }
    if (value) *value = v;
    return 0;
}

WORD com_EditAmtStr(struct RequesterObject *object, WORD field, WORD *value) {
    struct WinContext *req = OBJECT_REQUESTER(object);
    WORD unit = MU_NONE, comma = -1, minimum = 0, maximum = AMOUNT_DEFAULT_MAX;
    WORD first = ERR_INVALID_ENTRY, error = 0;
    STRPTR text = nullptr;
    if (!com_BufferOK(object, field, 1, &text, &error)) {
        if (auto hook = reinterpret_cast<LimitsHookFunc>(req->wc_GUI.gui_LimitsHook))
            hook(object, field, &unit, &comma, &minimum, &maximum);
        if (unit == MU_HOOKJUDGED) {
            if (comma != 0) return 1;
            com_ActivateString(req, object, field);
            return 0;
        }
        struct CTAppData *ad = com_DocData(req);
        // the hook's own unit number only asks for a measurement: the window's unit and mark are used
        if (unit != MU_NONE) unit = ad ? ad_Unit(ad) : MU_INCH;
        if (comma != -1) comma = ad ? ad_DecimalComma(ad) : 0;
        LONG v = 0;
        if (!com_EditAmt(text, minimum, maximum, &v, unit, comma, &error)) {
            if (value) *value = static_cast<WORD>(v);
            return 1;
        }
        first = ERR_INVALID_AMOUNT;
    }
    com_ShowErr(req, first, error);
    com_ActivateString(req, object, field);
    return 0;
}
