#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "src/system/trophy_system.h"

class GameState;
class MatchRecorder;
class SaveMatchRecorder;
class Stats;

namespace app {

// Keeps a played match's results in the save file: the match's recorder counts them into the
// primary user's play records of the match's record (games played per mode, wins, erasures,
// trophies, the platform statistics), and each SaveChanged after that carries them into the
// program's record and writes the save's main block, which holds them, through the save layer.
// Nothing is written while the records are as they were last written.
class PlayRecordSaver {
public:
    PlayRecordSaver();
    ~PlayRecordSaver();
    PlayRecordSaver(const PlayRecordSaver&) = delete;
    PlayRecordSaver& operator=(const PlayRecordSaver&) = delete;

    // What the match tells of its start, sessions and result.
    [[nodiscard]] MatchRecorder* GetRecorder();

    enum class Outcome : uint8_t { kUnchanged, kSaved, kFailed };
    // Writes the main block when the play records changed since they were last written. Records
    // whose write failed stay unwritten and are tried again once they change again, or when
    // `retryFailed` asks (kFailed only for a new failure, so a caller can say it once).
    Outcome SaveChanged(bool retryFailed = false);
    // Why the last write failed.
    [[nodiscard]] const std::string& GetError() const { return error_; }

private:
    using Records = std::array<uint8_t, TrophySystem::kRecordSize>;
    [[nodiscard]] static Records ReadRecords(const GameState& state);
    bool Write();

    std::unique_ptr<Stats> stats_;
    std::unique_ptr<SaveMatchRecorder> recorder_;
    Records written_;
    Records failed_{};
    bool hasFailed_ = false;
    std::string error_;
};

}  // namespace app
