// Start-up of the game as a player's process: `zorel-cubes --headless --script` of a lone `quit`, from
// the exec to the process's end (content read, first scene loaded, quit step), on a preferences file of
// its own that the first, untimed run makes, as a player's second launch finds it. With ZOREL_BASELINE_GAME
// naming another build's binary, that one runs beside it, in turn, for a side-by-side figure.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Scratch {
    fs::path dir = fs::temp_directory_path() / ("zorel_startup_bench_" + std::to_string(::getpid()));
    Scratch() {
        fs::create_directories(dir);
        std::ofstream(dir / "quit.txt") << "quit\n";
    }
    ~Scratch() { fs::remove_all(dir); }
};

// Seconds from spawn to exit; negative when the run failed.
double RunOnce(const std::string& game, const Scratch& scratch) {
    std::string prefs = (scratch.dir / "prefs.db").string(), script = (scratch.dir / "quit.txt").string();
    std::vector<std::string> args = {game, "--headless", "--prefs", prefs, "--script", script};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, game.c_str(), &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return -1.0;
    int status = 0;
    waitpid(pid, &status, 0);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? seconds : -1.0;
}

void StartupToQuit(benchmark::State& state, std::string game) {
    Scratch scratch;
    if (RunOnce(game, scratch) < 0.0)
        state.SkipWithError(("the game did not run to its quit: " + game).c_str());
    for (auto _ : state) {
        double seconds = RunOnce(game, scratch);
        if (seconds < 0.0) {
            state.SkipWithError(("the game did not run to its quit: " + game).c_str());
            break;
        }
        state.SetIterationTime(seconds);
    }
}

const bool registered = [] {
    auto add = [](const char* name, std::string game) {
        benchmark::RegisterBenchmark(name, StartupToQuit, std::move(game))
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(20);
    };
    add("BM_HeadlessStartupToQuit/game", ZOREL_GAME_BINARY);
    if (const char* baseline = std::getenv("ZOREL_BASELINE_GAME"))
        add("BM_HeadlessStartupToQuit/baseline", baseline);
    return true;
}();

}  // namespace
