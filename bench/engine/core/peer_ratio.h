#pragma once
// Prints, after the usual table, the ratio of each engine benchmark's time per iteration to the same benchmark run on its peers (a standard or third-party
// counterpart with the same inputs in the same binary). A ratio below 1 means the engine
// is faster.
//
// A rule names the engine side and its peers by a piece of the benchmark name: every run
// whose name contains `engine` is compared with the run whose name has that piece replaced
// by each peer piece, when such a run exists.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace qel::bench {

struct PeerRule {
    std::string engine;
    std::vector<std::string> peers;
};

class PeerRatioReporter final : public benchmark::ConsoleReporter {
public:
    explicit PeerRatioReporter(std::vector<PeerRule> rules) : rules_(std::move(rules)) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // A benchmark repeated on a noisy machine is compared by its median.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // The time the benchmark is measured by: real time where it asks for it (work
            // spread over threads), otherwise the thread's processor time, which a loaded
            // machine disturbs less.
            const double perIteration = run.run_name.time_type.empty()
                                            ? run.GetAdjustedCPUTime()
                                            : run.GetAdjustedRealTime();
            const double seconds = perIteration / benchmark::GetTimeUnitMultiplier(run.time_unit);
            const std::string name = median ? run.run_name.str() : run.benchmark_name();
            const auto [entry, added] = secondsByName_.emplace(name, seconds);
            if (added) {
                order_.push_back(name);
            } else if (median) {
                entry->second = seconds;
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::printf("\nRatio to peer (engine time / peer time; below 1: engine faster)\n");
        for (const std::string& name : order_) {
            for (const PeerRule& rule : rules_) {
                const size_t at = name.find(rule.engine);
                if (at == std::string::npos) continue;
                for (const std::string& peer : rule.peers) {
                    std::string peerName = name;
                    peerName.replace(at, rule.engine.size(), peer);
                    const auto found = secondsByName_.find(peerName);
                    if (found == secondsByName_.end() || found->second <= 0) continue;
                    std::printf("  %-50s vs %-50s %7.2fx\n", name.c_str(), peerName.c_str(),
                                secondsByName_[name] / found->second);
                }
            }
        }
        std::fflush(stdout);
    }

private:
    std::vector<PeerRule> rules_;
    std::map<std::string, double> secondsByName_;
    std::vector<std::string> order_;
};

// The body of a benchmark program's main that reports ratios by the given rules.
// Another output format asked for on the command line (JSON, CSV) is left as it is.
// An engine benchmark and its peers run their repetitions interleaved unless the command line
// says otherwise: run one after the other, a machine busy with other work for a while
// slows one side only, and their ratio swings far more than either time.
inline int RunBenchmarksWithPeerRatios(int argc, char** argv, std::vector<PeerRule> rules) {
    static constexpr const char kInterleaveFlag[] = "--benchmark_enable_random_interleaving";
    bool console = true;
    bool interleavingGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.rfind("--benchmark_format=", 0) == 0 &&
            argument != "--benchmark_format=console") {
            console = false;
        }
        if (argument.rfind(kInterleaveFlag, 0) == 0) interleavingGiven = true;
    }
    std::string interleave = std::string(kInterleaveFlag) + "=true";
    std::vector<char*> arguments(argv, argv + argc);
    if (!interleavingGiven && argc > 0) arguments.insert(arguments.begin() + 1, interleave.data());
    int argumentCount = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&argumentCount, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(argumentCount, arguments.data())) return 1;
    if (!console) {
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        return 0;
    }
    PeerRatioReporter reporter(std::move(rules));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace qel::bench
