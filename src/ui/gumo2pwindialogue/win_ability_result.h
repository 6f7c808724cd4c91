#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/gumo2pwindialogue/simple_state_machine.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui {

// The window after the dialogue of a skill battle: what the battle earned (experience, how
// many members rose a level, the cards won) and per party member its level, the experience
// to the next one, its stat gains and badges for a new level, skill or skill rank. A first
// decide turns the stat page into the next-level page, the next one closes the window. Its
// layer's animations are reported to it as they end; without a layout to play them they end
// on the next frame.
class WinAbilityResult final : public Gumo::P2P::ResultPartyWindow {
public:
    using Record = Gumo::P2P::AbilityResultRecord;
    static constexpr uint32_t kStateSlots = 8;
    static constexpr const char* kProject = "ui_result_02";
    static constexpr const char* kWindowLayer = "adv_window";
    // The unlock sound joins the opening at this frame.
    static constexpr float kUnlockSoundFrame = 15.0f;

    explicit WinAbilityResult(const Record& record, rk::game::GameManager* game = nullptr);

    // The result flows of the matches given these makers make their party result as this window.
    static void AddTo(Gumo::P2P::MatchPartMakers& makers);

    [[nodiscard]] bool IsAdded() const override { return layout_.IsAdded(); }
    [[nodiscard]] const ResultWindowLayout& GetLayout() const { return layout_; }
    bool SetupTeamImages() override;
    void EnterState1() override { machine_.ChangeState(1); }
    void EnterState2() override { machine_.ChangeState(2); }
    bool SetupStatus(bool automatic) override;
    void OnDecide(bool automatic) override;
    [[nodiscard]] uint32_t GetState() const override;
    void Update() override;

    // The window's layer has ended its animation.
    void OnMotionEnded();
    [[nodiscard]] const Record& GetRecord() const { return record_; }
    // The member shows its experience to the next level (its stat gains are gone or none).
    [[nodiscard]] bool IsNextExpShown(uint32_t member) const { return member < kMembers && nextExpShown_[member]; }
    [[nodiscard]] bool IsUnlockSoundPending() const { return unlockSoundPending_; }
    [[nodiscard]] rk::ui::LayerController* GetWindowLayer() const { return window_; }
    [[nodiscard]] rk::ui::LayerController* GetMemberLayer(uint32_t member) const {
        return member < kMembers ? members_[member] : nullptr;
    }

private:
    static constexpr uint32_t kMembers = Record::kMembers;

    void Build();
    void BuildMember(uint32_t member);
    void BuildCards();
    void EnterOpening();
    void EnterOpened();
    void PerFrameOpening();
    void EnterClosing();
    void EnterClosed();
    void StartMotion(const char* animation, bool atEnd);
    void PlaySound(const char* cue, bool automatic) const;

    Record record_;
    ResultWindowLayout layout_;
    SimpleStateMachine<WinAbilityResult, kStateSlots> machine_;
    rk::ui::LayerController* window_ = nullptr;
    std::array<rk::ui::LayerController*, kMembers> members_{};
    std::array<bool, kMembers> nextExpShown_{};
    bool built_ = false;
    bool unlockSoundPending_ = false;
    // Frames of the opening counted without a layout.
    float openingFrame_ = 0.0f;
    // An animation started without a layout, ended on the next frame.
    bool pendingEnd_ = false;
    // An animation of the layer is running and reported when it ends.
    bool motion_ = false;
};

// Makes the window of a skill battle's result, a copy of the record, on the game manager that
// runs it (the window adds itself there as its layout loads).
[[nodiscard]] std::unique_ptr<WinAbilityResult> CreateWinAbilityResult(rk::game::GameManager* game,
                                                                       const WinAbilityResult::Record& record);

}  // namespace app::ui
