#include "src/game/match/replay/replay_player.h"

#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include <cstring>
#include <new>

#include "src/game/match/main/main_services.h"
#include "src/game/match/replay/packed_action_log.h"
#include "src/game/match/replay/player_summary_pack.h"
#include "src/system/save/ext_save_data_utility.h"

namespace Gumo::Replay {
namespace {

constexpr float kSpeeds[Player::kSpeedCount] = {0.0f, 0.5f, 0.75f, 1.0f, 1.5f,
                                                2.0f, 2.5f, 3.0f, 5.0f, 10.0f};
constexpr uint8_t kSlowestIndex = 1;
constexpr uint8_t kFastestIndex = 9;
constexpr int32_t kReplayViewing = 3;
constexpr uint8_t kPlayerEntryPresent = 0x08;

}  // namespace

Player* Player::GetCurrent() { return MatchContext::Current().replayPlayer; }

float Player::GetSpeedOfIndex(uint32_t index) { return index < kSpeedCount ? kSpeeds[index] : 1.0f; }

Player::Player(TaskBase* owner) : ReplayBase(owner) {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) savedSetups_[i] = *GetPlayerSetup(&i);
    savedSettings_ = GameState::Get().matchSettings;
    image_.reset(new (std::nothrow) Image());
    MatchContext::Current().replayPlayer = this;
}

Player::~Player() {
    for (uint32_t i = 0; i < kMaxPlayers; ++i) SetPlayerSetup(&i, &savedSetups_[i]);
    GameState::MatchSettings settings = GameState::Get().matchSettings;
    settings.replayFromList = 0;
    settings.replayListOption = 0;
    SetMatchSettings(&settings);
    if (MatchContext::Current().replayPlayer == this) MatchContext::Current().replayPlayer = nullptr;
}

bool Player::Load(std::span<const uint8_t> bytes) {
    loaded_ = false;
    record_ = nullptr;
    if (image_ == nullptr) {
        loadError_ = "replay cannot be loaded: out of memory";
        return false;
    }
    const ImageCheck check = CheckImage(bytes);
    if (!check.IsValid()) {
        loadError_ = DescribeImageCheck(check);
        return false;
    }
    std::memcpy(image_.get(), bytes.data(), sizeof(Image));
    loadError_.clear();
    const Header& header = image_->header;
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        setups_[p] = *GetPlayerSetup(&p);
        if ((header.players[p].slotBits & kPlayerEntryPresent) == 0) continue;
        UnpackPlayerSummary(image_->body.summaries[p], header.players[p], setups_[p]);
    }
    GameState::MatchSettings settings = GameState::Get().matchSettings;
    settings.playContext = static_cast<int8_t>(header.playContext);
    settings.gameKind = header.gameKind;
    settings.playerCount = header.playerCount;
    settings.replayOnlineKind = header.onlineKind;
    settings.link = kReplayViewing;
    settings.localPlayerIndex = 0;
    SetMatchSettings(&settings);
    MatchLink* link = MatchLink::GetCurrent();
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        if ((header.players[p].slotBits & kPlayerEntryPresent) == 0) continue;
        SetPlayerSetup(&p, &setups_[p]);
        if (header.playContext == kContextTournament) {
            const uint32_t slot = header.players[p].slotBits & 7;
            SetPlayerSetup8P(&slot, &setups_[p]);
        }
        if (link != nullptr) link->SetSetCount(p, setups_[p].setsWon);
    }
    if (link != nullptr) link->SetWinsPerSet(header.winsPerSet.Get());
    raw_ = header.gameKind == kKindSkillBattle;
    loaded_ = true;
    return true;
}

bool Player::LoadFromCurrent() {
    const ExtSaveDataUtility* store = ExtSaveDataUtility::GetInstance();
    if (store == nullptr || store->GetLoadedReplay() == nullptr) {
        loaded_ = false;
        loadError_ = "no replay is loaded in the replay store";
        return false;
    }
    return Load({store->GetLoadedReplay(), ExtSaveDataUtility::kReplaySize});
}

void Player::StartPlayback() {
    gameIndex_ = 0;
    paused_ = false;
    stopReading_ = false;
}

uint32_t Player::GetGameCount() const { return loaded_ ? image_->header.gameCount.Get() : 0; }

void Player::BeginGame() {
    record_ = loaded_ ? GetGameRecord(*image_, gameIndex_) : nullptr;
    finishedCount_ = 0;
    finishedMask_ = 0;
    stopReading_ = false;
    timeUp_ = false;
    if (record_ == nullptr) {
        stopFrame_ = 0;
        for (uint32_t p = 0; p < kMaxPlayers; ++p) {
            readers_[p].Reset({}, raw_);
            MarkFinished(p);
        }
        return;
    }
    stopFrame_ = record_->stopFrame.Get();
    for (uint32_t p = 0; p < kMaxPlayers; ++p) {
        readers_[p].Reset(GetStream(*image_, gameIndex_, p), raw_);
        setups_[p].leagueBits = static_cast<uint16_t>((setups_[p].leagueBits & ~7u) | (record_->handicap[p] & 7));
        GameState::PlayerSetup* live = GetPlayerSetup(&p);
        live->leagueBits = static_cast<uint16_t>((live->leagueBits & ~7u) | (record_->handicap[p] & 7));
    }
    if (seekPending_) {
        seekPending_ = false;
        seekState_ = 1;
        if (MatchLink* link = MatchLink::GetCurrent()) link->SetSeekSilence(true);
        SeekStep(0);
    }
}

void Player::NextGame() {
    record_ = nullptr;
    if (!seekPending_) ++gameIndex_;
}

uint32_t Player::GetGameSeed() const { return record_ ? record_->seed.Get() : 0; }
uint32_t Player::GetKlotanValue() const { return record_ ? record_->klotanValue.Get() : 0; }
uint32_t Player::GetGameEndFrame() const { return record_ ? record_->frameCount.Get() : 0; }
uint32_t Player::GetStageValue() const { return loaded_ ? image_->body.stageValue.Get() : 0; }

const GameState::PlayerSetup& Player::GetSetup(uint32_t player) const {
    return setups_[player < kMaxPlayers ? player : 0];
}

void Player::MarkFinished(uint32_t player) {
    const uint32_t bit = 1u << player;
    if ((finishedMask_ & bit) != 0) return;
    finishedMask_ |= bit;
    ++finishedCount_;
}

bool Player::IsStreamFinished(uint32_t player) const {
    return player < kMaxPlayers && (finishedMask_ & (1u << player)) != 0;
}

uint8_t Player::GetOperation(uint32_t player) {
    if (record_ == nullptr || player >= kMaxPlayers || IsStreamFinished(player)) return 0;
    OperationStreamReader& reader = readers_[player];
    if (stopReading_ && reader.GetRepeatsLeft() == 0) return 0;
    const uint8_t operation = reader.Next();
    if (reader.IsFinished()) MarkFinished(player);
    return operation;
}

void Player::CheckStopFrame(uint32_t frame) {
    if (stopFrame_ == 0 || frame < stopFrame_) return;
    stopFrame_ = 0;
    if (MatchLink* link = MatchLink::GetCurrent()) link->RetireComputersNow();
}

std::span<const uint8_t> Player::CurrentLogSection() const {
    return record_ ? GetLogSection(*image_, gameIndex_) : std::span<const uint8_t>{};
}

uint32_t Player::GetActionLogCount() const { return record_ ? GetLogEntryCount(*image_, gameIndex_) : 0; }

bool Player::GetActionLog(uint32_t index, ActionRecord* event, uint32_t* frameOffset) const {
    const std::span<const uint8_t> section = CurrentLogSection();
    if (index >= GetActionLogCount() || event == nullptr || frameOffset == nullptr) return false;
    const size_t at = section.size() - kLogCountSlotSize - kLogEntrySize * (size_t{index} + 1);
    UnpackActionLog(LoadActionLog(section.data() + at), event, frameOffset);
    return true;
}

uint32_t Player::GetActionLogPlayer(uint32_t index) const {
    ActionRecord event;
    uint32_t offset = 0;
    return GetActionLog(index, &event, &offset) ? event.playerIndex : 0;
}

void Player::GetSideEntry(uint32_t side, uint8_t* first, uint8_t* second) const {
    const bool has = loaded_ && side < 2;
    *first = has ? image_->body.sides[side].fallLevels[0] : 0;
    *second = has ? image_->body.sides[side].fallLevels[1] : 0;
}

bool Player::IsPostable(const Header& header) {
    return header.ownerClass == 0 && header.version >= 8 && header.version <= 19 &&
           header.version != 10;
}

bool Player::IsEightPlayerReplay() const { return loaded_ && image_->header.playContext == kContextTournament; }
bool Player::IsSpectatorReplay() const { return loaded_ && image_->body.spectator == 1; }

void Player::StartSeek(uint32_t target, uint32_t fixedSpeed) {
    seekTarget_ = target < 1 ? 1 : target;
    seekFixedSpeed_ = fixedSpeed;
    seekPending_ = true;
    overlayShown_ = false;
    if (MatchLink* link = MatchLink::GetCurrent()) {
        link->SetSpeed(0.0f);
        link->StopBgmForPause(true);
    }
}

void Player::ApplySpeed() {
    if (MatchLink* link = MatchLink::GetCurrent()) link->SetSpeed(kSpeeds[GetSpeedIndex()]);
}

void Player::SetSpeedIndex(uint8_t index) {
    speedIndex_ = index < kSlowestIndex ? kSlowestIndex : (index > kFastestIndex ? kFastestIndex : index);
}

void Player::SeekStep(uint32_t currentFrame) {
    MatchLink* link = MatchLink::GetCurrent();
    if (link == nullptr) return;
    if (currentFrame >= seekTarget_) {
        link->SetSpeed(0.0f);
        seekState_ = 2;
        return;
    }
    uint32_t speed = seekFixedSpeed_;
    if (speed == 0) {
        const int64_t ahead = int64_t{seekTarget_} - currentFrame - kSeekLeadFrames;
        speed = ahead > 0 ? static_cast<uint32_t>(ahead) : 1;
    }
    if (speed > kMaxSeekTicks) speed = kMaxSeekTicks;
    link->SetSpeed(static_cast<float>(speed));
}

// The pad's buttons and the keyboard's keys of the controls.
namespace {
constexpr uint32_t kPlaybackPadDecide = 0x1;
constexpr uint32_t kPlaybackPadCancel = 0x2;
constexpr uint32_t kPlaybackPadRight = 0x10;
constexpr uint32_t kPlaybackPadLeft = 0x20;
constexpr uint32_t kPlaybackPadShoulders = 0x300;
constexpr uint32_t kPlaybackKeyCancel = 0x2E;
constexpr uint32_t kPlaybackKeyOverlayA = 0x1E;
constexpr uint32_t kPlaybackKeyOverlayB = 0x22;
constexpr uint32_t kPlaybackKeyPause = 0x39;
constexpr uint32_t kPlaybackKeyRight = 205;
constexpr uint32_t kPlaybackKeyLeft = 203;
}  // namespace

PlaybackInput Player::ReadInput(const Main::Services& services, uint32_t* previousHold) {
    PlaybackInput input;
    input.pauseMenuOpen = services.IsPauseMenuOpen();
    if (!services.TakesPadInput()) return input;
    const uint32_t pad = services.GetCurrentPointerPad();
    const uint32_t hold = services.GetPadHold(pad);
    const uint32_t pressed = hold & ~*previousHold;
    *previousHold = hold;
    input.cancel = (pressed & kPlaybackPadCancel) != 0 || services.IsKeyPressed(kPlaybackKeyCancel);
    input.overlay = (pressed & kPlaybackPadShoulders) != 0 || services.IsKeyPressed(kPlaybackKeyOverlayA) ||
                    services.IsKeyPressed(kPlaybackKeyOverlayB);
    input.togglePause = (pressed & kPlaybackPadDecide) != 0 || services.IsKeyPressed(kPlaybackKeyPause);
    input.faster = services.IsPadRepeat(pad, kPlaybackPadRight) || services.IsKeyPressed(kPlaybackKeyRight);
    input.slower = services.IsPadRepeat(pad, kPlaybackPadLeft) || services.IsKeyPressed(kPlaybackKeyLeft);
    return input;
}

void Player::Exec() { Step(ReadInput(Main::Services::Get(), &previousHold_)); }

void Player::Step(const PlaybackInput& input) {
    if (!loaded_) return;  // the scene shows the load error notice instead
    MatchLink* link = MatchLink::GetCurrent();
    if (link == nullptr) {
        StepSave();
        return;
    }
    if (input.pauseMenuOpen) {
        link->SetSpeed(0.0f);
        StepSave();
        return;
    }
    if (seekState_ == 1 && following_ && !link->IsPlaying() && link->IsFinished()) {
        link->SetSpeed(0.0f);
        seekState_ = 2;  // the game ended before the target was reached
    }
    const bool seeking = seekState_ != 0 || seekPending_;
    if (!seeking && !controlsSuspended_) {
        if (overlayShown_) {
            if (input.cancel) {
                overlayShown_ = false;
                ApplySpeed();
            } else {
                link->SetSpeed(0.0f);
            }
        } else if (input.overlay) {
            overlayShown_ = true;
            link->SetSpeed(0.0f);
        } else {
            if (input.togglePause) paused_ = !paused_;
            if (input.faster && speedIndex_ < kFastestIndex) ++speedIndex_;
            if (input.slower && speedIndex_ > kSlowestIndex) --speedIndex_;
            ApplySpeed();
        }
    }
    if (!seeking && !overlayShown_ && !paused_ && link->GetSpeed() == 0.0f) ApplySpeed();
    if (seekState_ == 1 && !seekPending_) {
        uint32_t frame = 0;
        if (link->GetSeatFrame(GameState::Get().matchSettings.localPlayerIndex, &frame)) {
            following_ = true;
            SeekStep(frame);
        }
    } else if (seekState_ == 2) {
        if (link->StepScreenFadeToNormal()) {
            following_ = false;
            link->SetSeekSilence(false);
            seekState_ = 0;
            ApplySpeed();
        }
    }
    StepSave();
}

bool Player::RequestSaveLoaded(bool askFirst) {
    if (!loaded_) return false;
    if (saveImage_ == nullptr) saveImage_.reset(new (std::nothrow) Image());
    if (saveImage_ == nullptr) return false;
    std::memcpy(saveImage_.get(), image_.get(), sizeof(Image));
    return StartSave(saveImage_.get(), askFirst);
}

}  // namespace Gumo::Replay
