#pragma once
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

struct EntrantPlateSetupDesc {
    rk::ui::GOCUIComposition* composition = nullptr;
    rk::ui::LayerController* holder = nullptr;
    uint8_t player = 0;
    uint8_t computerNumber = 0;
    uint16_t referenceBase = 0;
    uint8_t computer = 0;
    uint8_t present = 1;
};

// A tournament entrant's plate on the tournament panel: the entrant's label (a person's
// number or a computer's) and the decided mark; a slot without an entrant shows nothing.
class ObjTeamSelectPlayerPlate final : public rk::game::GameObject {
public:
    enum class State : uint8_t { kHidden, kOpening, kShown, kDeciding, kDecided, kUndeciding, kClosing, kClosed };
    static constexpr uint32_t kPlates = 8;
    static constexpr uint16_t kReferenceCount = 2;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjTeamSelectPlayerPlate(qel::fnd::IAllocator* allocator);
    ~ObjTeamSelectPlayerPlate() override;

    void Configure(const EntrantPlateSetupDesc& desc);
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step();

    void Open() { openRequested_ = true; }
    void Close() { openRequested_ = false; }
    void Decide();
    void Undecide();
    [[nodiscard]] bool IsSettled() const { return settled_; }
    [[nodiscard]] bool IsDecided() const { return decided_; }
    [[nodiscard]] uint8_t GetPlayer() const { return player_; }
    [[nodiscard]] State GetState() const { return state_; }
    // The text key the plate's label shows ("" for an absent plate).
    [[nodiscard]] const char* GetLabelKey() const { return label_; }

private:
    void Enter(State state);
    void Request(State state) { next_ = state; }
    void Draw();

    uint8_t player_ = 0;
    uint8_t computerNumber_ = 0;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* holder_ = nullptr;
    rk::ui::LayerController* plate_ = nullptr;
    rk::ui::LayerController* okMark_ = nullptr;
    uint16_t referenceId_ = 0;
    bool openRequested_ = false;
    bool settled_ = true;
    bool decided_ = false;
    bool computer_ = false;
    bool present_ = true;
    char label_[16] = {};
    State state_ = State::kHidden;
    State next_ = State::kHidden;
};

}  // namespace app::ui::teamselect
