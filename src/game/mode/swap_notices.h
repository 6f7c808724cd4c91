#pragma once
#include <cstdint>

namespace Gumo::GameMode::Swap {

// The notice displays of a swap match.
enum class Notice : uint8_t { kWarning, kCountdown, kCombo, kShuffleBlob, kShuffleKlotan, kCountEffect };

// How the scene makes one notice display: a scene of a layout project, placed at a cast of a
// placement scene (in a cast group when one is named).
struct NoticeLayout {
    Notice notice = Notice::kWarning;
    // The slot of a per-slot display; 0 for the others.
    uint32_t slot = 0;
    const char* project = nullptr;
    const char* scene = nullptr;
    const char* placementScene = nullptr;
    const char* group = nullptr;
    const char* cast = nullptr;
    // The cast the display writes its text into, or null.
    const char* textCast = nullptr;
    uint32_t priority = 0;
    float scale = 1.0f;
    bool visible = false;
    // Played when the display is made, or null.
    const char* animation = nullptr;
};

// What the swap mode needs of its displays. The scene implements it over the layout system
// and draws; a display the scene could not make ignores the calls and reads as hidden and
// finished.
class NoticeHost {
public:
    virtual ~NoticeHost() = default;
    virtual void CreateNotice(const NoticeLayout& layout) = 0;
    virtual void ReleaseNotices() = 0;
    virtual void SetNoticeVisible(Notice notice, uint32_t slot, bool visible) = 0;
    [[nodiscard]] virtual bool IsNoticeVisible(Notice notice, uint32_t slot) const = 0;
    virtual void PlayNotice(Notice notice, uint32_t slot, const char* animation) = 0;
    [[nodiscard]] virtual bool IsNoticeFinished(Notice notice, uint32_t slot) const = 0;
    // The time of the running animation, in frames.
    [[nodiscard]] virtual float GetNoticeTime(Notice notice, uint32_t slot) const = 0;
    virtual void StepNotice(Notice notice, uint32_t slot) = 0;
    virtual void SetNoticeText(Notice notice, uint32_t slot, const char* font, const char* text) = 0;
    // The pinch warning over one side's field display of a slot.
    virtual void ShowPinch(uint32_t side, uint32_t slot) = 0;
    virtual void StepPinch(uint32_t slot) = 0;
    virtual void ResetPinch(uint32_t slot) = 0;
    virtual void SetStageBackground(uint32_t look) = 0;
};

// The states of the swap notices and which of them show: per slot a warning, a countdown and a
// combo counter, the shuffle notice of each start side and the count effect. Without a host
// every display reads as hidden and finished.
class NoticeDisplays {
public:
    static constexpr uint32_t kSlots = 4;
    enum ComboState : uint32_t { kComboEntering = 0, kComboLooping = 1, kComboLeaving = 2, kComboNeverShown = 3 };

    NoticeDisplays() = default;
    NoticeDisplays(const NoticeDisplays&) = delete;
    NoticeDisplays& operator=(const NoticeDisplays&) = delete;

    // Makes every display once on the host (the layouts of the player count), releasing what
    // an earlier host held.
    void Attach(NoticeHost* host, uint32_t playerCount);
    void Release();
    [[nodiscard]] NoticeHost* GetHost() const { return host_; }

    void ShowWarning(uint32_t slot, bool show);
    // Warning, countdown and combo counter of a slot.
    void HideSlot(uint32_t slot);
    void StartCountdown(uint32_t slotCount);
    // A combo of a slot's position sends an attack: multiplier m (1..5) and the combo's count.
    void ShowCombo(uint32_t slot, uint32_t multiplier, uint32_t count);
    // The combo counter leaves when it is shown (the swap begins).
    void LeaveShownCombo(uint32_t slot);
    // The combo ran out: its counter leaves.
    void EndCombo(uint32_t slot);
    void PlayShuffle(uint32_t side);
    void HideShuffle(uint32_t side);
    [[nodiscard]] bool IsShuffleShown(uint32_t side) const;
    [[nodiscard]] bool IsShuffleFinished(uint32_t side) const;
    [[nodiscard]] float GetShuffleTime(uint32_t side) const;
    // Once per tick: finished notices go, combo counters move on, the count effect follows play.
    void Update(bool playing);

    [[nodiscard]] uint32_t GetComboState(uint32_t slot) const {
        return slot < kSlots ? comboState_[slot] : kComboNeverShown;
    }
    [[nodiscard]] bool IsCountEffectLooping() const { return countEffectLooping_; }

private:
    void CreateLayouts(uint32_t playerCount);
    void UpdateSlot(uint32_t slot);
    [[nodiscard]] bool IsVisible(Notice notice, uint32_t slot) const;
    [[nodiscard]] bool IsFinished(Notice notice, uint32_t slot) const;

    NoticeHost* host_ = nullptr;
    uint32_t comboState_[kSlots] = {kComboNeverShown, kComboNeverShown, kComboNeverShown, kComboNeverShown};
    bool countEffectLooping_ = false;
    bool fewPlayers_ = true;
};

}  // namespace Gumo::GameMode::Swap
