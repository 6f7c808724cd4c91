#include "src/app/play_record_saver.h"

#include <cstring>

#include "src/game/save_data.h"
#include "src/game/state/game_state.h"
#include "src/game/state/match_records.h"
#include "src/game/state/save_blocks.h"
#include "src/system/rich_presence.h"
#include "src/system/stats.h"
#include "src/system/win/input_win.h"

namespace app {
namespace {

constexpr uint32_t kMainBlock = 0;
// The primary user's save slot of the game state.
constexpr uint32_t kPrimarySlot = 0;

}  // namespace

PlayRecordSaver::PlayRecordSaver() : written_(ReadRecords(GameState::Process())) {
    const Input::InputPf* input = Input::InputPf::GetPlatformInstance();
    const UserEntryManager* users = input != nullptr ? input->GetUserEntryManager() : nullptr;
    stats_ = std::make_unique<Stats>(nullptr, users);
    RichPresence::GetInstance().SetUsers(users);
    recorder_ = std::make_unique<SaveMatchRecorder>(stats_.get());
}

// The presence must not keep the users of a machine that goes.
PlayRecordSaver::~PlayRecordSaver() { RichPresence::GetInstance().SetUsers(nullptr); }

MatchRecorder* PlayRecordSaver::GetRecorder() { return recorder_.get(); }

PlayRecordSaver::Records PlayRecordSaver::ReadRecords(const GameState& state) {
    Records records{};
    std::memcpy(records.data(), state.slots[kPrimarySlot].main.playStatistics, records.size());
    return records;
}

PlayRecordSaver::Outcome PlayRecordSaver::SaveChanged(bool retryFailed) {
    // A running match counts into its own record, which goes with it: what it counted is
    // carried into the program's record, whose main block the save holds.
    const Records now = ReadRecords(GameState::Get());
    if (now == written_) return Outcome::kUnchanged;
    SaveMainBlock& kept = GameState::MutableProcess().slots[kPrimarySlot].main;
    std::memcpy(kept.playStatistics, now.data(), now.size());
    const bool failedBefore = hasFailed_ && now == failed_;
    if (failedBefore && !retryFailed) return Outcome::kUnchanged;
    if (!Write()) {
        failed_ = now;
        hasFailed_ = true;
        return failedBefore ? Outcome::kUnchanged : Outcome::kFailed;
    }
    written_ = now;
    hasFailed_ = false;
    error_.clear();
    return Outcome::kSaved;
}

bool PlayRecordSaver::Write() {
    if (!SaveData::HasSelectedUser() || SaveData::GetImage() == nullptr) {
        error_ = "no save data is open";
        return false;
    }
    SaveMainBlock& block = GameState::MutableProcess().slots[kPrimarySlot].main;
    if (SaveData::WriteBlock(kMainBlock, &block, sizeof block, true) != SaveData::kOk) {
        error_ = "the save file could not be written";
        return false;
    }
    return true;
}

}  // namespace app
