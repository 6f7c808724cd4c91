#include "engine/hid/vibration_controller.h"

#include <algorithm>

#include "engine/hid/device_manager.h"
#include "engine/hid/gamepad.h"
#include "engine/hid/gamepad_feature.h"
#include "engine/hid/vibration_system.h"

namespace rk::hid {
namespace {

VibrationSystem* GetSystem() {
    DeviceManager* manager = DeviceManager::GetGlobal();
    return manager != nullptr ? manager->GetVibrationSystem() : nullptr;
}

}  // namespace

VibrationController::VibrationController(Gamepad* owner) : owner_(owner) {
    constexpr size_t kPlayerReserve = 16;
    players_.reserve(kPlayerReserve);
}

VibrationController::~VibrationController() {
    for (auto& player : players_) player->RequestStop();
    Update(0.0f);
    players_.clear();
}

void VibrationController::Play(const char* name, int32_t mode, VibrationHandle* out) {
    VibrationSystem* system = GetSystem();
    if (system == nullptr || !system->IsEnabled() || enabled_ == 0) {
        if (out != nullptr) *out = {};
        return;
    }
    const VibrationRecord* record = system->FindVibration(name);
    if (record == nullptr) return;
    const bool loop = mode == 1 || (mode == 2 && record->loop != 0);
    ++idCounter_;
    if (idCounter_ > kMaxId) idCounter_ = 0;
    auto player = std::make_unique<VibrationPlayer>();
    player->Setup(record, idCounter_, loop);
    player->BuildTracks();
    players_.push_back(std::move(player));
    if (out != nullptr) *out = {this, idCounter_};
}

bool VibrationController::IsPlaying(uint32_t id) const {
    return std::any_of(players_.begin(), players_.end(), [&](const auto& p) { return p->GetId() == id; });
}

void VibrationController::PauseAll(bool pause) {
    for (auto& player : players_) player->RequestPause(pause);
}

void VibrationController::StopAll(bool now) {
    for (auto& player : players_) player->RequestStop();
    if (now) Update(0.0f);
}

void VibrationController::Update(float deltaTime) {
    Vibration* motors = owner_ != nullptr ? DeviceCast<Vibration>(owner_->FindFeature(device_types::Vibration()))
                                          : nullptr;
    if (motors == nullptr || players_.empty()) return;
    for (auto& player : players_) player->Update(deltaTime);
    std::erase_if(players_, [](const auto& p) { return p->GetState() == VibrationPlayer::State::kStopped; });
    Mix();
    if (winner_ == nullptr) {
        motors->Stop();
    } else if (winner_->GetState() == VibrationPlayer::State::kPaused) {
        motors->SetPaused(true);
    } else {
        float levels[Vibration::kLevelCount] = {};
        for (const VibrationTrackState& track : output_.tracks) {
            if (track.channel < kMotorChannelCount) levels[track.channel] = track.value;
        }
        motors->SetMotorLevels(levels);
    }
}

void VibrationController::EmptyOutput() {
    output_.active = false;
    output_.tracks.clear();
    winner_ = nullptr;
}

void VibrationController::Mix() {
    if (players_.empty()) {
        EmptyOutput();
        return;
    }
    constexpr int32_t kNeverPlays = 255;
    int32_t best = kNeverPlays;
    VibrationPlayer* pick = nullptr;
    VibrationPlayer* pausedPick = nullptr;
    for (auto& player : players_) {
        const int32_t priority = player->GetPriority();
        if (priority >= kNeverPlays || priority > best) continue;
        best = priority;
        if (player->GetState() == VibrationPlayer::State::kPlaying) pick = player.get();
        else if (player->GetState() == VibrationPlayer::State::kPaused) pausedPick = player.get();
    }
    VibrationPlayer* winner = pick != nullptr ? pick : pausedPick;
    if (winner == nullptr) {
        EmptyOutput();
        return;
    }
    std::vector<VibrationPlayer*> mixSet;
    for (auto& player : players_) {
        if (player->GetId() != winner->GetId() && player->IsMix() && player->GetPriority() == winner->GetPriority()) {
            mixSet.push_back(player.get());
        }
    }
    mixSet.push_back(winner);
    for (VibrationPlayer* player : mixSet) player->Evaluate();

    output_.record = winner->GetRecord();
    output_.id = winner->GetId();
    output_.time = winner->GetTime();
    output_.state = winner->GetState();
    output_.loop = winner->IsLoop();
    output_.mix = winner->GetRecord()->mix;
    output_.tracks.clear();
    for (const VibrationPlayer* player : mixSet) {
        for (const VibrationTrackState& track : player->GetTrackStates()) {
            auto same = std::find_if(output_.tracks.begin(), output_.tracks.end(),
                                     [&](const VibrationTrackState& t) { return t.channel == track.channel; });
            if (same == output_.tracks.end()) output_.tracks.push_back(track);
            else same->value = std::max(same->value, track.value);
        }
    }
    output_.active = true;
    winner_ = winner;
}

namespace {

template <class Action>
void ForEachPortController(Action action) {
    DeviceManager* manager = DeviceManager::GetGlobal();
    if (manager == nullptr) return;
    for (uint32_t port = 0; port < manager->GetMaxPads(); ++port) {
        Gamepad* pad = manager->GetGamepadByPort(port);
        if (pad != nullptr && pad->GetVibrationController() != nullptr) action(*pad->GetVibrationController());
    }
}

}  // namespace

void StopAllPadVibrations(bool now) {
    ForEachPortController([&](VibrationController& controller) { controller.StopAll(now); });
}

void PauseAllPadVibrations(bool pause) {
    ForEachPortController([&](VibrationController& controller) { controller.PauseAll(pause); });
}

}  // namespace rk::hid
