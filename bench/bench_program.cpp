// The program as a user starts it: exec to the first window drawn, and whole `-A` conversion runs. The floor is
// the conversion of a one-byte text to a document (the fixed cost of every conversion); beside it an empty
// document to text, and 100,000 words text to document, document to document and document to text, each as a
// ratio to the floor. Every start gets fresh per-user directories, so it finds no running instance and no
// preferences file; the documents lie in the benchmark's own directory, made by the program itself.
#include "benchkit.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct Start {
    pid_t pid = -1;
    int err = -1;   // the debug output (stderr)
};

std::string g_root;

int g_starts = 0;   // every start of the run gets directories of its own

void freshDirs(int) {
    const std::string d = g_root + "/" + std::to_string(++g_starts);
    for (const char *sub : {"/run", "/tmp", "/home/.config"}) fs::create_directories(d + sub);
    fs::permissions(d + "/run", fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", (d + "/run").c_str(), 1);
    ::setenv("TMPDIR", (d + "/tmp").c_str(), 1);
    ::setenv("HOME", (d + "/home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (d + "/home/.config").c_str(), 1);
}

Start spawn(const std::vector<std::string> &args) {
    int p[2];
    Start s;
    if (::pipe2(p, O_CLOEXEC) != 0) return s;
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, p[1], 2);
    posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> a = {SB_SCRIBORA_BINARY};
    a.insert(a.end(), args.begin(), args.end());
    std::vector<char *> argv;
    for (auto &x : a) argv.push_back(x.data());
    argv.push_back(nullptr);
    if (posix_spawn(&s.pid, argv[0], &fa, nullptr, argv.data(), environ) != 0) s.pid = -1;
    posix_spawn_file_actions_destroy(&fa);
    ::close(p[1]);
    s.err = p[0];
    return s;
}

// Reads the debug output until `line` shows (true) or the program ends.
bool waitForLine(int fd, const char *line) {
    std::string got;
    char buf[4096];
    for (;;) {
        struct pollfd f = {fd, POLLIN, 0};
        if (::poll(&f, 1, 10000) <= 0) return false;
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, size_t(n));
        if (got.find(line) != std::string::npos) return true;
    }
}

void BM_ExecToFirstWindow(benchmark::State &state) {
    ::setenv("SCRIBORA_DEBUG", "1", 1);
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDirs(++n);
        state.ResumeTiming();
        Start s = spawn({"-W"});
        const bool ok = waitForLine(s.err, "ctm_LaunchCode(): window open");
        state.PauseTiming();
        ::kill(s.pid, SIGKILL);
        ::waitpid(s.pid, nullptr, 0);
        ::close(s.err);
        if (!ok) state.SkipWithError("no window");
        state.ResumeTiming();
    }
    ::unsetenv("SCRIBORA_DEBUG");
}
BENCHMARK(BM_ExecToFirstWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

std::string g_docs;   // the documents converted

// One whole `-A target source` run in fresh directories; false unless it ended as a conversion does (status 0).
bool convert(int n, const std::string &target, const std::string &source) {
    freshDirs(n);
    Start s = spawn({"-W", "-A", target, source});
    int st = 0;
    ::waitpid(s.pid, &st, 0);
    ::close(s.err);
    return WIFEXITED(st) && WEXITSTATUS(st) == 0 && fs::exists(target);
}

// The sources, once: a one-byte text, an empty one, 100,000 words of text in 2,000 paragraphs; the documents
// made from them by the program.
bool makeDocs() {
    static int made = 0;
    if (made) return made > 0;
    made = -1;
    g_docs = sb_bench::g_runDir.Root() + "/docs";
    fs::create_directories(g_docs);
    std::ofstream(g_docs + "/one.txt") << "x";
    std::ofstream(g_docs + "/empty.txt");
    {
        static const char *const kWords[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dogs",
                                             "Scribora", "arranges", "paragraphs", "into", "justified", "lines"};
        std::ofstream out(g_docs + "/words.txt");
        for (int w = 0; w < 100000; ++w) out << kWords[(w * 7 + w / 13) % 14] << ((w + 1) % 50 ? " " : "\n");
    }
    if (!convert(0, g_docs + "/empty.sb", g_docs + "/empty.txt") || !convert(0, g_docs + "/words.sb", g_docs + "/words.txt"))
        return false;
    made = 1;
    return true;
}

void conversion(benchmark::State &state, const char *source, const char *target) {
    if (!makeDocs()) {
        state.SkipWithError("the documents could not be made");
        return;
    }
    const std::string from = g_docs + "/" + source, to = g_docs + "/out/" + target;
    fs::create_directories(g_docs + "/out");
    int n = 0;
    double cpuMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove(to);
        freshDirs(++n);
        state.ResumeTiming();
        Start s = spawn({"-W", "-A", to, from});
        int st = 0;
        struct rusage ru {};
        ::wait4(s.pid, &st, 0, &ru);
        ::close(s.err);
        cpuMs += (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0 || !fs::exists(to)) {
            state.SkipWithError("the run did not end as a conversion");
            break;
        }
    }
    // the process's own CPU time, a steadier figure than the wall clock on a shared machine
    state.counters["child_cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
}

// The floor: a one-byte text made a document, the whole process.
void BM_ConversionRun(benchmark::State &state) { conversion(state, "one.txt", "one.sb"); }
BENCHMARK(BM_ConversionRun)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ConvertEmptyDocumentToText(benchmark::State &state) { conversion(state, "empty.sb", "empty.txt"); }
BENCHMARK(BM_ConvertEmptyDocumentToText)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_Convert100kWordsTextToDocument(benchmark::State &state) { conversion(state, "words.txt", "words.sb"); }
BENCHMARK(BM_Convert100kWordsTextToDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Convert100kWordsDocumentToDocument(benchmark::State &state) { conversion(state, "words.sb", "again.sb"); }
BENCHMARK(BM_Convert100kWordsDocumentToDocument)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_Convert100kWordsDocumentToText(benchmark::State &state) { conversion(state, "words.sb", "words.txt"); }
BENCHMARK(BM_Convert100kWordsDocumentToText)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv) {
    g_root = sb_bench::g_runDir.Root() + "/starts";
    sb_bench::AtMost("BM_ExecToFirstWindow", "real_ms", 60, " ms");
    sb_bench::AtMost("BM_ConversionRun", "real_ms", 45, " ms");
    for (const char *b : {"BM_ConvertEmptyDocumentToText", "BM_Convert100kWordsTextToDocument",
                          "BM_Convert100kWordsDocumentToDocument", "BM_Convert100kWordsDocumentToText"})
        sb_bench::NoGoal(b, "real_ms", "a ratio to the floor once the floor meets its goal", "BM_ConversionRun");
    return sb_bench::Run(argc, argv);
}
