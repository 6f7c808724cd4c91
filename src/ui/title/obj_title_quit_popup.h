#pragma once
#include "src/ui/popup/two_button_popup.h"

namespace app::ui {

// The exit question's flag byte: the two-button pop-up's open request, answered, close
// request and closed bits.
using TitleQuitPopupFlags = uint8_t;

// The title's question whether to end the program: NO is selected first, and a cancel
// answers NO.
class ObjTitleQuitPopup final : public TwoButtonPopup {
public:
    static constexpr uint32_t kNo = 0;
    static constexpr uint32_t kYes = 1;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjTitleQuitPopup(qel::fnd::IAllocator* allocator);

protected:
    void ApplySetup() override;
    void Cancel() override;
};

}  // namespace app::ui
