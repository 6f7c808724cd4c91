// The program's default headless run (a computer match, levels 9 and 0, seed 1, that paints
// nothing) against the match runner playing the same match. The goal is a run within twice
// the runner's time: both are whole processes, started anew in every iteration, with the
// child's peak memory and page faults beside the time.
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr double kKiBPerMiB = 1024.0;

// The tree's root: the program reads ./image/x64/raw below its working folder.
std::string RootFolder() { return std::filesystem::path(APP_IMAGE_DIR).parent_path().parent_path().parent_path(); }

// A working folder of the bench's own that reaches the tree's image, so that nothing a run
// leaves lands in the tree.
std::filesystem::path MakeWorkingFolder(const std::filesystem::path& folder) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::create_directory_symlink(std::filesystem::path(RootFolder()) / "image", folder / "image");
    return folder;
}

// Runs the program in the working folder with its output dropped; false when it cannot be run
// or fails.
bool RunChild(const std::vector<std::string>& command, const std::vector<std::string>& extraEnvironment,
              const std::string& workingFolder, rusage* usage) {
    std::vector<std::string> environment(extraEnvironment);
    for (char** entry = environ; *entry != nullptr; ++entry) environment.emplace_back(*entry);
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        if (::chdir(workingFolder.c_str()) != 0 || std::freopen("/dev/null", "w", stdout) == nullptr ||
            std::freopen("/dev/null", "w", stderr) == nullptr) {
            ::_exit(126);
        }
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    int status = 0;
    return ::wait4(child, &status, 0, usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// What each timed run of the program has to make anew: nothing, or its save data with the
// replay store in it, as on a fresh machine's first start.
enum class MadeEachRun : uint8_t { kNothing, kSavesAndStore };

// Times whole runs of the command in the working folder. With `saves` given, the program keeps
// its save data there, the replay store in it: an untimed first run makes them, as a player's
// first start does once, and they are made again before the store fills (a full store saves
// nothing, and the run would time less).
// What is made each run is removed, untimed, before every run.
void RunWholeMatches(benchmark::State& state, const std::vector<std::string>& command,
                     const std::vector<std::string>& environment, const std::filesystem::path& work,
                     const std::filesystem::path* saves, MadeEachRun made = MadeEachRun::kNothing) {
    constexpr uint64_t kRunsPerSaveFolder = 64;
    long peakKiB = 0;
    uint64_t runs = 0;
    uint64_t timedRuns = 0;
    uint64_t faults = 0;  // of the timed runs: each costs the kernel a few microseconds
    for (auto _ : state) {
        rusage usage{};
        if (saves != nullptr && runs++ % kRunsPerSaveFolder == 0) {
            state.PauseTiming();
            std::filesystem::remove_all(*saves);
            const bool made = RunChild(command, environment, work, &usage);
            state.ResumeTiming();
            if (!made) {
                state.SkipWithError("the first run did not end with 0");
                break;
            }
        }
        if (made == MadeEachRun::kSavesAndStore && saves != nullptr) {
            state.PauseTiming();
            std::filesystem::remove_all(*saves);
            state.ResumeTiming();
        }
        if (!RunChild(command, environment, work, &usage)) {
            state.SkipWithError("the child did not end with 0");
            break;
        }
        peakKiB = std::max(peakKiB, usage.ru_maxrss);
        faults += static_cast<uint64_t>(usage.ru_minflt + usage.ru_majflt);
        ++timedRuns;
    }
    std::filesystem::remove_all(work);
    if (saves != nullptr) std::filesystem::remove_all(*saves);
    state.counters["peak_MiB"] = static_cast<double>(peakKiB) / kKiBPerMiB;
    if (timedRuns != 0) state.counters["page_faults"] = static_cast<double>(faults) / static_cast<double>(timedRuns);
}

std::filesystem::path BenchFolder(const std::string& what) {
    return std::filesystem::temp_directory_path() /
           ("fallblock-headless-bench-" + std::to_string(::getpid()) + "-" + what);
}

// The program's run in working and save folders of the bench's own, named after `what`.
void RunProgram(benchmark::State& state, const std::string& what, MadeEachRun made) {
    const std::filesystem::path saves = BenchFolder("saves-" + what);
    RunWholeMatches(state, {APP_PROGRAM_PATH},
                    {"FALLBLOCK_HEADLESS=1", "XDG_DATA_HOME=" + saves.string(), "ASAN_OPTIONS=detect_leaks=0"},
                    MakeWorkingFolder(BenchFolder("program-" + what)), &saves, made);
}

void BM_HeadlessRun_Program(benchmark::State& state) { RunProgram(state, "kept", MadeEachRun::kNothing); }
BENCHMARK(BM_HeadlessRun_Program)->Unit(benchmark::kMillisecond)->UseRealTime();

// A machine the program never ran on: the save folder, the save data and the replay store
// are all made by the run.
void BM_HeadlessRun_ProgramOnAFreshMachine(benchmark::State& state) { RunProgram(state, "fresh", MadeEachRun::kSavesAndStore); }
BENCHMARK(BM_HeadlessRun_ProgramOnAFreshMachine)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_HeadlessRun_Runner(benchmark::State& state) {
    RunWholeMatches(state, {MATCH_RUNNER_PATH, "--mode=versus", "--computer=0:9", "--computer=1:0", "--seed=1"},
                    {"ASAN_OPTIONS=detect_leaks=0"}, MakeWorkingFolder(BenchFolder("runner")), nullptr);
}
BENCHMARK(BM_HeadlessRun_Runner)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
