#pragma once
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/ui/popup/two_button_popup.h"

namespace app::ui {

// Asks a player of an endless game whether the new record replaces the stored one: "no" is
// selected first, and a cancel answers "no".
class ObjNewRecordUpdatePopup final : public TwoButtonPopup {
public:
    static constexpr uint32_t kNo = 0;
    static constexpr uint32_t kYes = 1;
    static constexpr uint32_t kMostPlayers = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjNewRecordUpdatePopup(qel::fnd::IAllocator* allocator);

    // The player whose record is at stake (0 to 3), set before the pop-up is added.
    void StoreSetupU32(uint32_t player) { player_ = player; }

protected:
    void ApplySetup() override;
    void Cancel() override;

private:
    uint32_t player_ = 0;
};

// The question in the game (the program's one when null), as the match polls it; null when
// it cannot be made.
[[nodiscard]] std::unique_ptr<Gumo::P2P::RecordQuestionPort> MakeNewRecordQuestion(rk::game::GameManager* game,
                                                                                   uint32_t player);

}  // namespace app::ui
