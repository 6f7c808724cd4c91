#pragma once
#include <cstdint>

#include "src/ui/popup/two_button_popup.h"

namespace rk::game {
class GameObjectClass;
}

namespace app::ui {

// Asks whether to stop making the room: NO first (index 0), YES second (index 1). Each
// opening starts on NO again.
class InternetRoomMakingCancelPopup final : public TwoButtonPopup {
public:
    static constexpr uint32_t kNo = 0;
    static constexpr uint32_t kYes = 1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetRoomMakingCancelPopup(qel::fnd::IAllocator* allocator);

protected:
    void ApplySetup() override;
};

}  // namespace app::ui
