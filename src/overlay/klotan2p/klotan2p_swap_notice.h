#pragma once
#include <array>
#include <cstdint>

#include "src/game/mode/swap_notices.h"
#include "src/ui/outgameobject/legacy_layout.h"

class TaskBase;

namespace Gumo::GameMode {
class SwapMode;
}

namespace Klotan::P2P {

// The swap mode's notice displays as a match scene with the four-block displays shows them:
// each slot's combo counter, a scene of the notices' project placed at the slot's cast of the
// swap placing scene and stepped by the mode. The warning, countdown, shuffle and count-effect
// notices belong to the swap mode's own display, which is not built: they read as hidden and
// finished, exactly as without a host, so a drawn match waits on nothing an undrawn one would
// not wait on.
class SwapNoticeHost final : public Gumo::GameMode::Swap::NoticeHost {
public:
    using Notice = Gumo::GameMode::Swap::Notice;
    static constexpr uint32_t kSlots = Gumo::GameMode::Swap::NoticeDisplays::kSlots;

    // The owner task carries the notices' scene players.
    explicit SwapNoticeHost(TaskBase* owner) : owner_(owner) {}
    ~SwapNoticeHost() override;
    SwapNoticeHost(const SwapNoticeHost&) = delete;
    SwapNoticeHost& operator=(const SwapNoticeHost&) = delete;

    // Serves the current swap mode, once per mode; nothing outside a swap match.
    void AttachToCurrentMode();
    [[nodiscard]] bool IsAttached() const { return mode_ != nullptr; }
    // The combo counter's scene player of a slot (null when it could not be made).
    [[nodiscard]] OrvaniteScenePlayer* GetComboPlayer(uint32_t slot) const;

    void CreateNotice(const Gumo::GameMode::Swap::NoticeLayout& layout) override;
    void ReleaseNotices() override;
    void SetNoticeVisible(Notice notice, uint32_t slot, bool visible) override;
    [[nodiscard]] bool IsNoticeVisible(Notice notice, uint32_t slot) const override;
    void PlayNotice(Notice notice, uint32_t slot, const char* animation) override;
    [[nodiscard]] bool IsNoticeFinished(Notice notice, uint32_t slot) const override;
    [[nodiscard]] float GetNoticeTime(Notice notice, uint32_t slot) const override;
    void StepNotice(Notice notice, uint32_t slot) override;
    void SetNoticeText(Notice notice, uint32_t slot, const char* font, const char* text) override;
    // The pinch warnings and the stage background are the swap display's.
    void ShowPinch(uint32_t /*side*/, uint32_t /*slot*/) override {}
    void StepPinch(uint32_t /*slot*/) override {}
    void ResetPinch(uint32_t /*slot*/) override {}
    void SetStageBackground(uint32_t /*look*/) override {}

private:
    struct Combo {
        app::ui::LegacyLayout layout;
        const char* scene = nullptr;
        float time = 0.0f;
    };
    // The combo of a slot when the notice is one and its player exists.
    [[nodiscard]] Combo* Find(Notice notice, uint32_t slot);
    [[nodiscard]] const Combo* Find(Notice notice, uint32_t slot) const;

    TaskBase* owner_;
    Gumo::GameMode::SwapMode* mode_ = nullptr;
    std::array<Combo, kSlots> combos_;
};

}  // namespace Klotan::P2P
