#pragma once
#include <cstdint>

#include "src/ui/popup/two_button_popup.h"

namespace app::ui {

// Asks whether to go on to the online menu; the top main menu keeps it and opens it again.
class ObjConnectInternetPopup final : public TwoButtonPopup {
public:
    static constexpr uint32_t kModeConnect = 0;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjConnectInternetPopup(qel::fnd::IAllocator* allocator);

    // The question the next set-up asks.
    void StoreSetupU32(uint32_t mode) { mode_ = mode; }

protected:
    void ApplySetup() override;

private:
    uint32_t mode_ = kModeConnect;
};

// Offers the two kinds of local multiplayer; its help text follows the selection.
class ObjMinnadePopupNx final : public TwoButtonPopup {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjMinnadePopupNx(qel::fnd::IAllocator* allocator);

    void SetLanFlag(bool lan) { lan_ = lan; }
    void SetSelection(uint32_t index) override;

protected:
    void ApplySetup() override;
    // A click decides with the selection the pointer left.
    void ClickButton(uint32_t index) override;

private:
    bool lan_ = false;
};

}  // namespace app::ui
