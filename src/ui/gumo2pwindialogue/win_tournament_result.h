#pragma once
#include <array>
#include <cstdint>

#include "src/overlay/gumo2p/gumo2p_result_manager.h"
#include "src/ui/gumo2pwindialogue/result_window_layout.h"
#include "src/ui/gumo2pwindialogue/simple_state_machine.h"

namespace Gumo::P2P {
struct MatchPartMakers;
}

namespace app::ui {

// The result window of a tournament match: the winner's picture three times, the title, the
// winner's name, and in a set match the two players' plates with their game wins, whose
// changed digits turn over before the window takes a decide. Its layers' animations are
// reported to it as they end; without a layout to play them they end on the next frame.
class WinTournamentResult final : public Gumo::P2P::ResultTournamentWindow {
public:
    using Record = Gumo::P2P::TournamentResultRecord;
    static constexpr uint32_t kStateSlots = 5;
    static constexpr const char* kProject = "ui_result_06";
    enum Layer : uint32_t { kBg, kCharacter, kUserName, kSystemFont, kSetWindow, kLayerCount };
    enum Digit : uint32_t { kOnes, kTens, kHundreds, kDigitCount };
    static constexpr uint32_t kPlatePositions = 2;
    static constexpr int32_t kCountUpSound = 29;

    explicit WinTournamentResult(const Record& record, rk::game::GameManager* game = nullptr);

    // The result flows of the matches given these makers make their tournament result as this window.
    static void AddTo(Gumo::P2P::MatchPartMakers& makers);

    [[nodiscard]] bool IsAdded() const override { return layout_.IsAdded(); }
    [[nodiscard]] const ResultWindowLayout& GetLayout() const { return layout_; }
    void EnterState1() override { machine_.ChangeState(1); }
    void EnterState3() override { machine_.ChangeState(3); }
    [[nodiscard]] bool IsWaitingInState2() const override { return GetState() == 2 && wait_ == 0; }
    [[nodiscard]] uint32_t GetState() const override;
    void Update() override;

    // The digits (bit 0 ones, 1 tens, 2 hundreds) in which two win counts differ.
    [[nodiscard]] static uint32_t ChangedDigits(uint32_t saved, uint32_t now);
    // The background layer has ended its animation.
    void OnMotionEnded();
    // Two or more games to win and the winner's title: the plates and their count-up show.
    [[nodiscard]] bool IsSetMatch() const { return setMatch_; }
    [[nodiscard]] uint16_t GetWait() const { return wait_; }
    // The digit a count-up last turned over, by plate position (-1: none).
    [[nodiscard]] int32_t GetLastTurnedDigit() const { return lastTurned_; }
    [[nodiscard]] rk::ui::LayerController* GetLayer(Layer layer) const {
        return layer < kLayerCount ? layers_[layer] : nullptr;
    }
    [[nodiscard]] rk::ui::LayerController* GetDigitLayer(uint32_t position, Digit digit) const {
        return position < kPlatePositions && digit < kDigitCount ? digits_[position][digit] : nullptr;
    }

private:
    void Build();
    void BuildTitle();
    void BuildWinnerIcon();
    void BuildPlate(uint32_t player);
    void EnterOpening();
    void PerFrameWait();
    void EnterClosing();
    void EnterClosed();
    void StartMotion(const char* animation);
    void PlayTypePattern();
    void StartCountUp();
    [[nodiscard]] uint32_t DisplayPosition(uint32_t player) const;

    Record record_;
    ResultWindowLayout layout_;
    SimpleStateMachine<WinTournamentResult, kStateSlots> machine_;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
    std::array<std::array<rk::ui::LayerController*, kDigitCount>, kPlatePositions> digits_{};
    uint16_t wait_ = 0;
    int32_t lastTurned_ = -1;
    bool setMatch_ = false;
    bool built_ = false;
    bool pendingEnd_ = false;
    bool motion_ = false;
};

}  // namespace app::ui
