#include "src/game/match/replay/replay_links.h"

#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"

namespace Gumo::Replay {

RecordLinks::RecordLinks(Record* record) : record_(record) {
    Main::ReplayLink::SetCurrent(this);
    Operate::SetOperationSink(this);
}

RecordLinks::~RecordLinks() {
    if (Main::ReplayLink::GetCurrent() == this) Main::ReplayLink::SetCurrent(nullptr);
    if (Operate::GetOperationSink() == this) Operate::SetOperationSink(nullptr);
}

void RecordLinks::SetupMatch() { record_->WriteHeader(); }
void RecordLinks::BeginGame() { record_->BeginGame(); }
void RecordLinks::StoreGameSeed(uint32_t seed) { record_->SetGameSeed(seed); }
void RecordLinks::EndGame() { record_->EndGame(); }

void RecordLinks::WritePlayerSummaries() {
    record_->WriteModeRules();
    record_->NoteResultFlags();
    record_->NoteCloseMatch();
    record_->WritePlayerSummaries();
}

void RecordLinks::StartSave(uint32_t /*player*/, bool manual) { (void)record_->RequestSave(manual); }
bool RecordLinks::IsSaving() const { return record_->IsSaving(); }
bool RecordLinks::IsSaved() const { return record_->IsSaved(); }
void RecordLinks::AddOperation(uint32_t playerIndex, uint8_t byte) { record_->AddOperation(playerIndex, byte); }

PlayerLinks::PlayerLinks(Player* player) : player_(player) {
    Main::ReplayLink::SetCurrent(this);
    Operate::SetOperationSource(this);
}

PlayerLinks::~PlayerLinks() {
    if (Main::ReplayLink::GetCurrent() == this) Main::ReplayLink::SetCurrent(nullptr);
    if (Operate::GetOperationSource() == this) Operate::SetOperationSource(nullptr);
}

void PlayerLinks::SetupMatch() { player_->StartPlayback(); }
void PlayerLinks::BeginGame() { player_->BeginGame(); }
uint32_t PlayerLinks::GetGameSeed() const { return player_->GetGameSeed(); }
void PlayerLinks::EndGame() { player_->NextGame(); }
bool PlayerLinks::IsSeeking() const { return player_->IsSeeking(); }
bool PlayerLinks::IsSeekPending() const { return player_->IsSeekPending(); }
bool PlayerLinks::IsReplayFinished() const { return player_->IsReplayFinished(); }
void PlayerLinks::Rewind() { player_->StartPlayback(); }
void PlayerLinks::StartSave(uint32_t /*player*/, bool manual) { (void)player_->RequestSaveLoaded(manual); }
bool PlayerLinks::IsSaving() const { return player_->IsSaving(); }
bool PlayerLinks::IsSaved() const { return player_->IsSaved(); }

bool PlayerLinks::TakeOperation(uint32_t playerIndex, uint8_t* byte) {
    *byte = player_->GetOperation(playerIndex);
    return true;
}

}  // namespace Gumo::Replay
