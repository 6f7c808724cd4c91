#pragma once
#include <cstdint>
#include <memory>

#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/manager_link.h"
#include "src/overlay/gumo2p/manager_port_2p.h"

namespace Gumo {
class Manager;
class NetPlay;
namespace GameMode {
class Base;
}
namespace Replay {
class Record;
class Player;
class RecordLinks;
class PlayerLinks;
class ManagerMatchLink;
}  // namespace Replay
}  // namespace Gumo

namespace Gumo::P2P {

class Effect2P;

// The match scene: it creates the match (the effect manager, the blob match manager and the
// game mode of the game kind), the replay recorder of a recorded match or the replay player
// of a viewed one, and runs the match sequence every frame. The field displays,
// backgrounds, cut-ins and result windows come with the displays; headless the scene builds
// only what the rules and the sequence need.
class cGumo2P : public Main::Base, private ManagerLink {
public:
    cGumo2P(TaskBase* parent, rk::game::GameManager* gameManager);
    ~cGumo2P() override;

    // The current scene (the current main task), null outside a match.
    [[nodiscard]] static cGumo2P* GetInstance();

    void Exec() override;
    void CreateMatch() override;

    [[nodiscard]] Manager* GetManager() const { return port_.GetManager(); }
    [[nodiscard]] Effect2P* GetEffect() const { return effect_; }
    [[nodiscard]] GameMode::Base* GetMode() const { return mode_; }
    // The recorder of this match (null when the match is not recorded) and the player of the
    // viewed replay (null outside replay viewing). Both live as long as the scene.
    [[nodiscard]] Replay::Record* GetReplayRecord() const { return record_; }
    [[nodiscard]] Replay::Player* GetReplayPlayer() const { return player_; }
    // The online relay of an internet match (a work of the scene), else null.
    [[nodiscard]] NetPlay* GetRelay() const { return relay_; }
    // The match screen has been left (the sequence asked the scene sequence for the next one).
    [[nodiscard]] bool HasLeft() const { return GetState() == Main::kStateLeft; }

private:
    // What the manager asks of the match around it.
    GameState::PlayerSetup* GetPlayerSetup(uint32_t index) override;
    bool IsPauseMenuOpen() const override;
    bool IsMainTaskPlaying() const override { return IsPlaying(); }
    // The set counter and the win-star displays belong to the screens above the match.
    bool HasSetCounter() const override;
    uint16_t GetSavedSetCount(uint32_t index) const override;
    void ResetSetCounter() override;
    void ResetStarsForRound(bool fourPlayer) override;
    // Replays, answered from the scene's recorder or player.
    bool IsReplayPlayback() const override;
    uint8_t GetPlaybackVersion() const override;
    void CheckStopFrame(uint32_t playerIndex, uint32_t frame) override;
    bool IsRecordingReplay() const override;
    void AddActionLog(const ActionRecord& record) override;
    void SetOwnerValue(uint32_t value) override;

    void CreateReplayObjects();

    ManagerPort2P port_;
    Effect2P* effect_ = nullptr;
    GameMode::Base* mode_ = nullptr;
    // Works on the scene: deleted with it, after the links below have let go of them.
    Replay::Record* record_ = nullptr;
    Replay::Player* player_ = nullptr;
    NetPlay* relay_ = nullptr;
    std::unique_ptr<Replay::RecordLinks> recordLinks_;
    std::unique_ptr<Replay::PlayerLinks> playerLinks_;
    std::unique_ptr<Replay::ManagerMatchLink> matchLink_;
};

}  // namespace Gumo::P2P
