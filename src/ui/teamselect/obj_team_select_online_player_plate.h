#pragma once
#include <array>
#include <cstdint>

#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui::teamselect {

// What the boss-battle panel gives each of its plates.
struct PlateSetupDesc {
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* holder = nullptr;
    uint8_t player = 0;
    uint8_t slot = 0;  // the plate's place, 0 to 2
    uint16_t referenceBase = 0;
    uint8_t computer = 0;
};

// Another player of the online boss battle on a plate of the boss-battle panel: the player's
// name and, once the team has come over the network, its style, characters, skills and level
// (a loading display until then); its ok mark when the player has decided, with the decide
// voice of the team's first character. A computer's plate takes no request and never shows.
class ObjTeamSelectOnlinePlayerPlate final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kDeciding, kDecided, kUndeciding, kClosing, kClosed };
    static constexpr uint32_t kSlotCount = 3;
    // The plate layer, three loading layers and the ok mark.
    static constexpr uint16_t kReferenceCount = 5;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectOnlinePlayerPlate(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectOnlinePlayerPlate() override;

    void Configure(const PlateSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void Open();
    void Close();
    void Decide();
    void Undecide();
    void Redraw();
    [[nodiscard]] bool IsSettled() const { return settled_; }
    [[nodiscard]] bool IsVoiceFinished() const;

    [[nodiscard]] uint8_t GetPlayer() const { return player_; }
    [[nodiscard]] bool IsComputer() const { return computer_; }
    [[nodiscard]] bool IsLoadingShown() const { return loadingShown_; }
    [[nodiscard]] uint32_t GetLoadingOutCount() const { return loadingOuts_; }
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetDrawCount() const { return draws_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void Draw();
    [[nodiscard]] const char* Group() const;

    uint8_t player_ = 0;
    uint8_t slot_ = 0;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* holder_ = nullptr;
    rk::ui::LayerController* plate_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    std::array<rk::ui::LayerController*, 3> loading_{};
    uint32_t voice_ = 0;
    bool voicePlayed_ = false;
    uint16_t referenceId_ = 0;
    bool openRequested_ = false;
    bool settled_ = true;
    bool decided_ = false;
    bool refreshRequested_ = false;
    bool computer_ = false;
    bool loadingShown_ = false;
    uint32_t loadingOuts_ = 0;
    uint32_t draws_ = 0;
    char group_[24] = {};
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
