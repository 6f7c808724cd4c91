#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/overlay/academy/guide_frame.h"
#include "src/overlay/academy/guide_mark.h"
#include "src/overlay/academy/guide_text.h"
#include "src/overlay/academy/lesson_play_state.h"
#include "src/overlay/academy/lesson_progress.h"

namespace Academy {

class LessonGuideWindow;

// What the lesson director reaches of the match scene, the input, the screen and the sound.
class AcademyPorts {
public:
    virtual ~AcademyPorts() = default;
    // Input of the local player.
    [[nodiscard]] virtual bool UsesKeyboard() const = 0;
    [[nodiscard]] virtual bool IsKeyHeld(uint8_t keyCode) const = 0;
    [[nodiscard]] virtual uint32_t HeldButtons() const = 0;
    [[nodiscard]] virtual uint32_t RepeatButtons() const = 0;
    // The scene: whether it lives, whether its match is in play, a restart with the guide.
    [[nodiscard]] virtual bool HasScene() const = 0;
    [[nodiscard]] virtual bool IsPlaying() const = 0;
    virtual void RetryWithGuide() = 0;
    // Screen 0's brightness (0 normal) and one step of a fade; true once the target is reached.
    [[nodiscard]] virtual int32_t ScreenBrightness() const = 0;
    virtual bool StepFadeToNormal(uint16_t frames) = 0;
    virtual bool StepFadeToBlack(uint16_t frames) = 0;
    virtual void PlayTextCloseSound() = 0;
    virtual void SetFooterLabel(int32_t label) = 0;
    virtual void EnableReturnButton() = 0;
    // Before a try restarts: the player's control flag 0x800 cleared and the lesson next
    // queue's flag set.
    virtual void PrepareTryRestart() = 0;
    // The screen point of a field cell's centre (column + 0.5, row + 0.5).
    [[nodiscard]] virtual std::array<float, 2> FieldCellCentre(float column, float row) const = 0;
    // The falling piece as the local player's operation object holds it.
    [[nodiscard]] virtual GuidePieceRecord CurrentPieceRecord() const = 0;
    // The score displays give way to the guide text.
    virtual void HideScores() = 0;
    // The field the guides compare with, null while no match runs.
    [[nodiscard]] virtual const GuideFieldReader* Field() const = 0;
    // From now on the local player's field reports its erased cells (OnCellErased).
    virtual void WatchErasedCells() {}
};

// The lesson director: it carries one lesson or try problem from its set-up to the recorded
// result. The lesson script's commands reach it; it keeps the verdict, the text window's
// progress, the try's hint and the guide displays.
class GumoAcademy {
public:
    static constexpr uint32_t kButtonDecide = 0x1;
    static constexpr uint32_t kButtonLeftFace = 0x800;
    static constexpr uint32_t kButtonRightShoulder = 0x100;
    static constexpr uint8_t kHintKey = 0x43;  // the keyboard's hint key
    static constexpr int32_t kHintHoldFrames = 60;
    static constexpr int32_t kAutoCloseFrames = 240;
    static constexpr int32_t kBlinkFrames = 21;
    static constexpr int32_t kFooterLabelNext = 35;
    static constexpr int32_t kFooterLabelAuto = 36;
    static constexpr uint8_t kResultFailed = 1;
    static constexpr uint8_t kResultClearedWithGuide = 3;
    static constexpr uint8_t kResultCleared = 5;
    static constexpr int32_t kTryMarkerCategory = 3;

    enum class Fade : uint8_t { None, In, Out };

    GumoAcademy(AcademyPorts& ports, LessonProgress progress);

    // From the lesson state record: the lesson type and number, and in a try whether the
    // problem hides its guide.
    void Setup(const LessonPlayState& state);
    void SetWindow(LessonGuideWindow* window) { window_ = window; }

    void OnRestart();
    void Update();
    void UpdateFooter();
    bool OnFooterTouch(int32_t code);
    void OnReturnTouched() { returnTouched_ = true; }
    void ExitTutorial();
    void ClearLessonDisplays();
    // An erased cell of the local player's field, for the guide frame's count.
    void OnCellErased(int32_t fieldColumn, int32_t fieldRow);

    // Script command targets.
    void SetText(std::string_view key);
    [[nodiscard]] bool IsTextClosed() const;
    void FadeIn(uint16_t frames) { SetFade(Fade::In, frames); }
    void FadeOut(uint16_t frames) { SetFade(Fade::Out, frames); }
    void SetCleared(bool cleared) { cleared_ = cleared; }
    void SetTryFrame(const std::array<uint8_t, kBlobGuideCells>& cells);
    void SetTryGuide(const cGuideMark::BlobCells& targets);
    void SetKlotanTryGuide(const cGuideMark::BlockCells& pattern);
    void AddKlotanTryGuide(const cGuideMark::BlockCells& pattern);
    void NextGuidePattern();
    void StoreFieldGumo();
    [[nodiscard]] int32_t CheckGuideSames();
    [[nodiscard]] bool CheckFrameSames();
    void SetGuideText();
    void SetGuideTextColors(const std::vector<int32_t>& colours);
    int32_t NextGuideTextColor();
    void ClearGuideText();
    void SetArrow(int32_t column, int32_t row, int32_t direction);
    void SetArrowAt(float x, float y, int32_t direction);
    void ClearArrows();
    // False in a try problem: the key commands then never complete.
    [[nodiscard]] bool AnimateKeyButton(int32_t button) const;
    void ShowDirectionGuide(int32_t direction, std::string_view animation);
    void ShowClickGuide(int32_t button, std::string_view animation);
    void ShowWheelGuide(std::string_view animation);
    void PlayGuideOn(std::string_view animation);
    void PlayButtonAnimation(int32_t layer, std::string_view animation);

    [[nodiscard]] bool IsTry() const { return lessonType_ == kLessonTypeTry; }
    // The lesson or try being played, as the menu chose it.
    [[nodiscard]] const LessonPlayState& GetLessonState() const { return state_; }
    [[nodiscard]] uint8_t LessonType() const { return lessonType_; }
    [[nodiscard]] bool IsCleared() const { return cleared_; }
    [[nodiscard]] bool IsExitRequested() const { return exitRequested_; }
    [[nodiscard]] bool IsReturnTouched() const { return returnTouched_; }
    [[nodiscard]] bool IsBackTouched() const { return backTouched_; }
    // Once the lesson has acted on them.
    void ClearLeaveTouches() {
        backTouched_ = false;
        returnTouched_ = false;
    }
    [[nodiscard]] bool IsAutoAdvance() const { return autoAdvance_; }
    [[nodiscard]] bool HasHiddenGuide() const { return hiddenGuide_; }
    [[nodiscard]] bool IsGuideRevealed() const { return guideRevealed_; }
    [[nodiscard]] bool IsGuideVisible() const { return guideVisible_; }
    [[nodiscard]] Fade FadeKind() const { return fade_; }
    [[nodiscard]] cGuideMark* GuideMark() const { return guideMark_.get(); }
    [[nodiscard]] cGuideFrame* GuideFrame() const { return guideFrame_.get(); }
    [[nodiscard]] cGuideText* GuideText() const { return guideText_.get(); }

private:
    void SetFade(Fade kind, uint16_t frames);
    void StepFade();
    void UpdateGuideText();
    void UpdateHintHold();
    [[nodiscard]] bool IsHintHeld() const;
    void HideTryGuides();
    void RecordTryResult();
    void RecordLessonClear();

    AcademyPorts& ports_;
    LessonProgress progress_;
    LessonGuideWindow* window_ = nullptr;
    LessonPlayState state_;
    uint8_t lessonType_ = 0;
    bool cleared_ = true;
    bool exitRequested_ = false;
    Fade fade_ = Fade::None;
    uint16_t fadeFrames_ = 0;
    bool autoAdvance_ = false;
    int32_t autoCounter_ = 0;
    int32_t blinkCounter_ = 0;
    bool hiddenGuide_ = false;
    bool guideVisible_ = true;
    bool guideRevealed_ = false;
    int32_t hintHold_ = 0;
    std::vector<int32_t> colours_;
    size_t colourPosition_ = 0;
    bool returnTouched_ = false;
    bool backTouched_ = false;
    bool advanceTouched_ = false;
    bool autoTouched_ = false;
    std::unique_ptr<cGuideMark> guideMark_;
    std::unique_ptr<cGuideFrame> guideFrame_;
    std::unique_ptr<cGuideText> guideText_;
};

}  // namespace Academy
