#pragma once
// What the two-machine online match tests share: two threads that take turns frame by frame,
// and the operation streams a match recorded.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <thread>
#include <vector>

#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_record.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace gumo2p_test {

// Two threads take turns frame by frame, so the two machines see the link in one order on
// every run and the hub (single-threaded) is never entered by both at once.
class TurnTaking {
public:
    void Wait(uint32_t who) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return turn_ == who; });
    }
    void Pass(uint32_t to) {
        std::lock_guard<std::mutex> lock(mutex_);
        turn_ = to;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    uint32_t turn_ = 0;
};

// Runs the two machines' matches on two threads in turns. `start(who)` makes a machine's
// match; `step(who, match)` steps it once, or answers false when that machine is done; once one
// machine is done the other runs on alone. `finish(who, match)` sees the match before it goes.
template <typename Start, typename Step, typename Finish>
void RunMachinesInTurns(Start start, Step step, Finish finish) {
    TurnTaking turns;
    std::atomic<uint32_t> done{0};
    auto run = [&](uint32_t who) {
        turns.Wait(who);
        std::unique_ptr<Gumo::P2P::HeadlessMatch> match = start(who);
        turns.Pass(1 - who);
        while (true) {
            turns.Wait(who);
            if (!step(who, *match)) break;
            turns.Pass(done.load() != 0 ? who : 1 - who);
        }
        finish(who, *match);
        match.reset();
        done.fetch_add(1);
        turns.Pass(1 - who);
    };
    std::thread host(run, 0);
    std::thread guest(run, 1);
    host.join();
    guest.join();
}

// The two seats' operation streams of the match's recording; left empty when it recorded none.
inline bool KeepRecordedStreams(Gumo::P2P::HeadlessMatch* match, std::vector<uint8_t> streams[2]) {
    const Gumo::Replay::Record* recorder = match->GetScene()->GetReplayRecord();
    if (recorder == nullptr || !recorder->HasImage()) return false;
    for (uint32_t p = 0; p < 2; ++p) {
        const std::span<const uint8_t> stream = Gumo::Replay::GetStream(*recorder->GetImage(), 0, p);
        streams[p].assign(stream.begin(), stream.end());
    }
    return true;
}

}  // namespace gumo2p_test
