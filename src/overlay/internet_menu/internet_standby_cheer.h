#pragma once
#include <cstdint>

#include "src/overlay/internet_menu/internet_standby_selector.h"

namespace app::ui {

// The spectators' cheer selector: the fifteen stamps on one page.
class InternetStandbyCheer final : public InternetStandbySelector {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit InternetStandbyCheer(qel::fnd::IAllocator* allocator) : InternetStandbySelector(allocator) {}

    // The stamp decided (the cursor's when it was pressed).
    [[nodiscard]] int32_t GetSelectedStamp() const { return chosen_; }

private:
    [[nodiscard]] GreetingNavEntry Neighbours(int32_t item) const override;
    [[nodiscard]] int32_t EntryCount() const override { return kSlots; }
    [[nodiscard]] bool MayChoose() const override { return true; }
    void TakeChoice() override { chosen_ = cursor_; }
    void RefreshSlots() override;

    int32_t chosen_ = 0;
};

}  // namespace app::ui
