// The program as a user starts it: exec to the first window drawn (goal under 150 ms), and a whole `-A x` run,
// the fixed cost of every conversion (goal under 200 ms). Every start gets fresh per-user directories, so it
// finds no running instance and no preferences file.
#include <benchmark/benchmark.h>

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <string>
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

void freshDirs(int n) {
    const std::string d = g_root + "/" + std::to_string(n);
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

void BM_ConversionRun(benchmark::State &state) {
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        freshDirs(++n);
        state.ResumeTiming();
        Start s = spawn({"-W", "-A", "T:bench.txt"});
        int st = 0;
        ::waitpid(s.pid, &st, 0);
        ::close(s.err);
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 10) state.SkipWithError("the run did not end as a conversion");
    }
}
BENCHMARK(BM_ConversionRun)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char **argv) {
    char tmpl[] = "/tmp/sbbench.XXXXXX";
    if (!::mkdtemp(tmpl)) return 1;
    g_root = tmpl;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fs::remove_all(g_root);
    return 0;
}
