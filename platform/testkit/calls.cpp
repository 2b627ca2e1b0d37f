// The test kit's call log: what the fixture installs behind rt_ReportCall.
#include "testkit/fixture.h"

namespace rt_test {

// Runs on the reporting caller's thread with the seam's mutex held, so nothing in here may report
// a call or install a log: that would lock the same mutex twice.
void CallLog::record(const char *callee, ULONG strings, IPTR a1, IPTR a2, IPTR a3, void *data) {
    auto *self = static_cast<CallLog *>(data);
    Call c;
    c.callee = callee ? callee : "";
    const IPTR words[3] = {a1, a2, a3};
    for (int i = 0; i < 3; ++i) {
        c.args[i] = words[i];
        // Bit i marks word i as a C string: strings = 5 (binary 101) copies a1 and a3; a NULL one
        // keeps its empty text.
        if ((strings >> i & 1) && words[i]) c.text[i] = reinterpret_cast<const char *>(words[i]);
    }
    std::lock_guard<std::mutex> g(self->mutex_);
    self->calls_.push_back(std::move(c));
}

void CallLog::Start() { rt_SetCallLog(&CallLog::record, this); }
// Waits for a record still running, so no report touches this object afterwards; the calls stay
// readable.
void CallLog::Stop() { rt_SetCallLog(nullptr, nullptr); }

std::vector<Call> CallLog::All() const {
    std::lock_guard<std::mutex> g(mutex_);
    return calls_;
}

std::vector<Call> CallLog::Of(std::string_view callee) const {
    std::lock_guard<std::mutex> g(mutex_);
    std::vector<Call> out;
    for (const Call &c : calls_)
        if (c.callee == callee) out.push_back(c);
    return out;
}

size_t CallLog::Count(std::string_view callee) const {
    std::lock_guard<std::mutex> g(mutex_);
    size_t n = 0;
    for (const Call &c : calls_) n += c.callee == callee;
    return n;
}

size_t CallLog::Size() const {
    std::lock_guard<std::mutex> g(mutex_);
    return calls_.size();
}

// Leaves the log installed, so the next reported call becomes entry 0.
void CallLog::Clear() {
    std::lock_guard<std::mutex> g(mutex_);
    calls_.clear();
}

} // namespace rt_test
