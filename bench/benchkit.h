// What every benchmark shares: a runtime directory of its own and the goal-and-verdict lines.
//
// Including this header gives the program a fresh directory under $TMPDIR (or /tmp) before main runs:
// XDG_RUNTIME_DIR, TMPDIR, HOME and XDG_CONFIG_HOME point into it, so the runtime's T:, RAM:, clipboard
// units, ENV: and preferences are the benchmark's own and never a running program's; it is removed when the
// program ends. A benchmark's main declares its goals (AtMost, RatioAtMost; NoGoal where none is set yet)
// and calls sb_bench::Run, which runs the benchmarks and then prints one line per goal: the figure, the goal
// and "met" or "missed", or "goal: none set" with the figure proposed for one.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace sb_bench {

class RunDir {
public:
    RunDir() {
        const char *t = std::getenv("TMPDIR");
        std::string tmpl = std::string(t && *t ? t : "/tmp") + "/sbbench.XXXXXX";
        if (!::mkdtemp(tmpl.data())) {
            std::perror("benchkit: mkdtemp");
            std::exit(1);
        }
        root_ = tmpl;
        namespace fs = std::filesystem;
        std::error_code ec;
        for (const char *sub : {"/run", "/tmp", "/home/.config"}) fs::create_directories(root_ + sub, ec);
        fs::permissions(root_ + "/run", fs::perms::owner_all, ec);
        ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
        ::setenv("TMPDIR", (root_ + "/tmp").c_str(), 1);
        ::setenv("HOME", (root_ + "/home").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (root_ + "/home/.config").c_str(), 1);
    }
    ~RunDir() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    RunDir(const RunDir &) = delete;
    RunDir &operator=(const RunDir &) = delete;
    const std::string &Root() const { return root_; }

private:
    std::string root_;
};

// Made before main (and before any static of the benchmark that boots the runtime), gone after it.
inline RunDir g_runDir;

// A figure of one benchmark (its name as registered, with its arguments: "BM_FullReflow/1"): "real_ms",
// "real_us" and "cpu_ms" (per iteration) or the name of one of its counters; "p99:real_ms" takes the figure of the
// aggregate "p99" of its repetitions. Without a prefix, the median of repetitions when there are several.
struct Goal {
    std::string bench, figure, ref;   // ref: the benchmark whose figure divides this one ("" = absolute)
    double limit = 0;
    std::string unit;
    std::string proposal;             // a goal not set: what could be one
    bool set = true;
    std::string refFigure;            // the reference's figure when it is not the same one
};

struct Goals {
    std::vector<Goal> list;
    std::map<std::string, benchmark::BenchmarkReporter::Run> runs;   // "name" and "name@aggregate"
};

inline Goals &goals() {
    static Goals g;
    return g;
}

// figure(bench) <= limit
inline void AtMost(const std::string &bench, const std::string &figure, double limit, const std::string &unit = "") {
    goals().list.push_back({bench, figure, "", limit, unit, "", true, ""});
}
// figure(bench) / figure(ref) <= limit
inline void RatioAtMost(const std::string &bench, const std::string &ref, const std::string &figure, double limit) {
    goals().list.push_back({bench, figure, ref, limit, "", "", true, ""});
}
// figure(bench) / refFigure(ref) <= limit ("p99_us" of a key against "real_us" of a redraw)
inline void RatioAtMost(const std::string &bench, const std::string &figure, const std::string &ref,
                        const std::string &refFigure, double limit) {
    goals().list.push_back({bench, figure, ref, limit, "", "", true, refFigure});
}
// No goal is set for this figure yet (bench "" for the whole benchmark); `proposal` says what one could be.
// With a ref the line shows the ratio to it.
inline void NoGoal(const std::string &bench, const std::string &figure, const std::string &proposal,
                   const std::string &ref = "") {
    goals().list.push_back({bench, figure, ref, 0, "", proposal, false, ""});
}

inline std::string RunKey(const benchmark::BenchmarkReporter::Run &r) {
    std::string key = r.run_name.function_name;
    if (!r.run_name.args.empty()) key += "/" + r.run_name.args;
    return key;
}

// Keeps each benchmark's run and its aggregates, and passes everything on to the display.
class Collector : public benchmark::BenchmarkReporter {
public:
    explicit Collector(benchmark::BenchmarkReporter *display) : display_(display) {}
    bool ReportContext(const Context &context) override { return display_->ReportContext(context); }
    void ReportRuns(const std::vector<Run> &reports) override {
        for (const Run &r : reports) {
            const std::string key = RunKey(r);
            if (r.run_type == Run::RT_Aggregate) {
                goals().runs[key + "@" + r.aggregate_name] = r;
                if (r.aggregate_name == "median") goals().runs[key] = r;
            } else if (!r.error_occurred) {
                auto it = goals().runs.find(key);
                if (it == goals().runs.end() || it->second.run_type != Run::RT_Aggregate) goals().runs[key] = r;
            }
        }
        display_->ReportRuns(reports);
    }
    void Finalize() override { display_->Finalize(); }

private:
    benchmark::BenchmarkReporter *display_;
};

// The figure of a benchmark; false when it did not run (filtered out or skipped) or has no such counter.
inline bool Figure(const std::string &bench, std::string figure, double &value) {
    std::string key = bench;
    if (const size_t colon = figure.find(':'); colon != std::string::npos) {
        key += "@" + figure.substr(0, colon);
        figure = figure.substr(colon + 1);
    }
    auto it = goals().runs.find(key);
    if (it == goals().runs.end()) return false;
    const benchmark::BenchmarkReporter::Run &r = it->second;
    const double toMs = 1e3 / benchmark::GetTimeUnitMultiplier(r.time_unit);
    if (figure == "real_ms") value = r.GetAdjustedRealTime() * toMs;
    else if (figure == "real_us") value = r.GetAdjustedRealTime() * toMs * 1e3;
    else if (figure == "cpu_ms") value = r.GetAdjustedCPUTime() * toMs;
    else {
        auto c = r.counters.find(figure);
        if (c == r.counters.end()) return false;
        value = c->second.value;
    }
    return true;
}

// The goal lines; a benchmark that did not run says so instead of a verdict.
inline void PrintVerdicts() {
    Goals &g = goals();
    std::printf("\n");
    if (g.list.empty()) std::printf("goal: none set\n");
    for (const Goal &goal : g.list) {
        const std::string refFigure = goal.refFigure.empty() ? goal.figure : goal.refFigure;
        std::string what = goal.bench.empty() ? std::string("this benchmark") : goal.bench + " " + goal.figure;
        if (!goal.ref.empty()) what += " / " + goal.ref + (goal.refFigure.empty() ? "" : " " + goal.refFigure);
        double v = 0, ref = 0;
        const bool have = !goal.bench.empty() && Figure(goal.bench, goal.figure, v) &&
                          (goal.ref.empty() || Figure(goal.ref, refFigure, ref));
        const double figure = goal.ref.empty() ? v : (ref > 0 ? v / ref : 0);
        char shown[64] = "";
        if (have) std::snprintf(shown, sizeof shown, " = %.3g%s", figure, goal.ref.empty() ? goal.unit.c_str() : "");
        if (!goal.set) {
            std::printf("goal: none set for %s%s; proposed: %s\n", what.c_str(), shown, goal.proposal.c_str());
        } else if (!have) {
            std::printf("goal: %s <= %g%s: not measured in this run\n", what.c_str(), goal.limit, goal.unit.c_str());
        } else {
            std::printf("goal: %s%s (goal <= %g%s): %s\n", what.c_str(), shown, goal.limit,
                        goal.ref.empty() ? goal.unit.c_str() : "", figure <= goal.limit ? "met" : "missed");
        }
    }
    std::fflush(stdout);
}

// Initialize, run every benchmark asked for through `display` (the console reporter when NULL), Shutdown,
// `after` (the benchmark's own clean-up), then the goal lines. Answers 1 for unrecognised arguments, else 0.
template <typename After = void (*)()>
inline int Run(int &argc, char **argv, benchmark::BenchmarkReporter *display = nullptr, After after = [] {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::ConsoleReporter console(::isatty(1) ? benchmark::ConsoleReporter::OO_Color
                                                   : benchmark::ConsoleReporter::OO_None);
    Collector collect(display ? display : &console);
    benchmark::RunSpecifiedBenchmarks(&collect);
    benchmark::Shutdown();
    after();
    PrintVerdicts();
    return 0;
}

} // namespace sb_bench
