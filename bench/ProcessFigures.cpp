// Whole-process figures, each printed as one line "figure NAME VALUE UNIT":
//
//   bench_process cold-start GAME MINIMAL [RUNS]
//     The time from starting `torvanta` to its first frame of the home screen, and the same for
//     a minimal SDL2 program that shows a window of the same size; medians of RUNS starts of
//     each, taken in turns after one start of each that warms the file cache; their ratio.
//   bench_process memory GAME LEVELS [--headless]
//     The peak memory of `torvanta` over a scripted play of LEVELS levels. It must be this
//     process's only child, as the peak is read from the children's resource usage.
#include "tests/crash/ScriptedPlay.h"
#include "tests/support/Subprocess.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

void figure(const std::string& name, double value, const std::string& unit) {
    std::printf("figure %s %.3f %s\n", name.c_str(), value, unit.c_str());
    std::fflush(stdout);
}

fs::path makeScratch() { return testsupport::makeTempDir("torvanta-bench"); }

struct Start {
    double ms = 0;   // from the spawn to "first frame" on standard error
    long peakKb = 0; // the program's peak resident memory when it was stopped
};

// Starts `argv` with `extraEnv` set, waits for "first frame" on its standard error, stops it.
std::optional<Start> timeToFirstFrame(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv) {
    int err[2];
    if (::pipe(err) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], 2);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    std::vector<std::string> envStore = extraEnv;
    for (char** e = environ; *e; ++e) envStore.emplace_back(*e);
    std::vector<char*> args, env;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    for (const auto& e : envStore) env.push_back(const_cast<char*>(e.c_str()));
    args.push_back(nullptr);
    env.push_back(nullptr);

    pid_t pid = -1;
    const auto begun = Clock::now();
    const int spawned = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(err[1]);
    if (spawned != 0) {
        ::close(err[0]);
        return std::nullopt;
    }
    std::string text;
    std::optional<double> ms;
    for (;;) {
        pollfd p{err[0], POLLIN, 0};
        if (::poll(&p, 1, 30'000) <= 0) break;
        char buffer[4096];
        const ssize_t n = ::read(err[0], buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (text.find("first frame") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - begun).count();
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::close(err[0]);
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    if (!ms) {
        std::cerr << argv[0] << " showed no first frame:\n" << text << "\n";
        return std::nullopt;
    }
    return Start{*ms, usage.ru_maxrss};
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int coldStart(const std::string& game, const std::string& minimal, int runs) {
    const fs::path dataDir = makeScratch();
    // A player who has played before: seeded progress, the home screen first (the first
    // launch ever opens the puzzle at once).
    testsupport::runProgram(game, {"--headless", "--script", "-", "--data-dir", dataDir.string()}, "background\n");

    const std::vector<std::string> gameArgs{game, "--data-dir", dataDir.string(), "--device", "tall", "--lang", "en"};
    const std::vector<std::string> minimalArgs{minimal, "320", "568"};
    const std::vector<std::string> report{"TORVANTA_REPORT_FIRST_FRAME=1"};
    std::vector<double> gameMs, minimalMs;
    long gamePeak = 0, minimalPeak = 0;
    for (int run = 0; run <= runs; ++run) {
        const auto g = timeToFirstFrame(gameArgs, report);
        const auto m = timeToFirstFrame(minimalArgs, {});
        if (!g || !m) return 1;
        if (run == 0) continue; // warms the file cache
        gameMs.push_back(g->ms);
        minimalMs.push_back(m->ms);
        gamePeak = std::max(gamePeak, g->peakKb);
        minimalPeak = std::max(minimalPeak, m->peakKb);
    }
    fs::remove_all(dataDir);
    const double gameMedian = median(gameMs), minimalMedian = median(minimalMs);
    figure("cold_start_game", gameMedian, "ms");
    figure("cold_start_minimal", minimalMedian, "ms");
    figure("cold_start_ratio", gameMedian / minimalMedian, "x");
    figure("first_frame_memory_game", static_cast<double>(gamePeak) / 1024, "MB");
    figure("first_frame_memory_minimal", static_cast<double>(minimalPeak) / 1024, "MB");
    return 0;
}

int memory(const std::string& game, int levels, bool headless) {
    const fs::path dataDir = makeScratch();
    std::vector<std::string> args{"--script", "-", "--data-dir", dataDir.string(), "--device", "tall", "--lang", "en"};
    if (headless) args.insert(args.begin(), "--headless");
    int played = 0;
    {
        testsupport::RunningProgram program(game, args);
        scriptedplay::Player player(scriptedplay::sendTo(program), dataDir / "preferences.json", "allquestionsarray_qmo");
        while (played < levels && player.solveLevel()) ++played;
        const auto ended = program.finish();
        if (ended.exitStatus != 0) std::cerr << ended.err;
    }
    fs::remove_all(dataDir);
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const std::string mode = headless ? "_headless" : "";
    figure("peak_memory_play" + mode, static_cast<double>(usage.ru_maxrss) / 1024, "MB");
    figure("levels_played" + mode, played, "levels");
    return played == levels ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    try {
        if (args.size() >= 3 && args[0] == "cold-start")
            return coldStart(args[1], args[2], args.size() > 3 ? std::stoi(args[3]) : 10);
        if (args.size() >= 3 && args[0] == "memory")
            return memory(args[1], std::stoi(args[2]), args.size() > 3 && args[3] == "--headless");
    } catch (const std::exception& e) {
        std::cerr << "bench_process: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: bench_process cold-start GAME MINIMAL [RUNS] | memory GAME LEVELS [--headless]\n";
    return 2;
}
