#include "src/overlay/academy/gumo_academy.h"

#include <utility>

#include "src/overlay/academy/lesson_guide_window.h"
#include "src/overlay/academy/try_problem_tables.h"

namespace Academy {

namespace {

constexpr int32_t kFooterBack = 0;
constexpr int32_t kFooterAutoA = 29;
constexpr int32_t kFooterAutoB = 31;
constexpr int32_t kFooterAdvanceA = 30;
constexpr int32_t kFooterAdvanceB = 41;
constexpr float kArrowCellShift = 1.0f;
// A lesson's key commands light the pad's buttons through these guides.
constexpr int32_t kLessonLastKeyButton = 8;

}  // namespace

GumoAcademy::GumoAcademy(AcademyPorts& ports, LessonProgress progress)
    : ports_(ports), progress_(std::move(progress)) {}

void GumoAcademy::Setup(const LessonPlayState& state) {
    state_ = state;
    lessonType_ = state.lessonType;
    hiddenGuide_ = IsTry() && TryProblemLevel(state.family, state.number) >= kHiddenGuideLevel;
    guideVisible_ = !hiddenGuide_;
}

void GumoAcademy::OnRestart() {
    cleared_ = true;
    exitRequested_ = false;
    fade_ = Fade::None;
    fadeFrames_ = 0;
    if (!IsTry()) {
        ports_.EnableReturnButton();
        return;
    }
    if (hiddenGuide_ && guideRevealed_) {
        guideVisible_ = true;
        if (window_ != nullptr) window_->ShowGuideWindow(false);
    }
    ports_.PrepareTryRestart();
    HideTryGuides();
}

void GumoAcademy::HideTryGuides() {
    if (guideMark_) guideMark_->SetVisible(false);
    if (guideFrame_) guideFrame_->SetVisible(false);
}

void GumoAcademy::SetFade(Fade kind, uint16_t frames) {
    fade_ = kind;
    fadeFrames_ = frames;
}

void GumoAcademy::StepFade() {
    if (fade_ == Fade::In && ports_.StepFadeToNormal(fadeFrames_)) fade_ = Fade::None;
    if (fade_ == Fade::Out && ports_.StepFadeToBlack(fadeFrames_)) fade_ = Fade::None;
}

void GumoAcademy::Update() {
    StepFade();
    // Texts and the hint wait while anything fades or flashes the screen.
    if (ports_.ScreenBrightness() != 0) return;
    UpdateGuideText();
    UpdateHintHold();
}

bool GumoAcademy::IsHintHeld() const {
    // Only the device the player uses counts: a keyboard player's pad does not.
    if (ports_.UsesKeyboard()) return ports_.IsKeyHeld(kHintKey);
    return (ports_.HeldButtons() & kButtonRightShoulder) != 0;
}

void GumoAcademy::UpdateHintHold() {
    if (!IsTry() || !hiddenGuide_ || guideRevealed_ || !ports_.HasScene() || !ports_.IsPlaying()) return;
    hintHold_ = IsHintHeld() ? hintHold_ + 1 : 0;
    if (hintHold_ < kHintHoldFrames) return;
    hintHold_ = 0;
    guideRevealed_ = true;
    ports_.RetryWithGuide();
}

void GumoAcademy::UpdateGuideText() {
    if (IsTry() || window_ == nullptr || !window_->IsGuideTextReady()) return;
    const bool pressed = (ports_.RepeatButtons() & kButtonDecide) != 0 || advanceTouched_;
    const bool scrolling = !window_->IsGuideTextFeedDone();
    if (scrolling) {
        if (++blinkCounter_ > kBlinkFrames) {
            blinkCounter_ = 0;
            window_->RestartGuideBlink();
        }
        if (window_->HasGuideTextObject()) {
            // A press while the letters still come shows the whole text; the next one closes.
            if (pressed) {
                window_->CompleteGuideTextFeed();
                advanceTouched_ = false;
            }
            return;
        }
    }
    if (window_->IsClosed()) return;
    blinkCounter_ = 0;
    if (autoAdvance_) ++autoCounter_;
    if (!pressed && !(autoAdvance_ && autoCounter_ >= kAutoCloseFrames)) return;
    autoCounter_ = 0;
    window_->CloseTextWindow();
    if (!autoAdvance_) ports_.PlayTextCloseSound();
    advanceTouched_ = false;
}

void GumoAcademy::UpdateFooter() {
    const bool toggle = (ports_.RepeatButtons() & kButtonLeftFace) != 0 || autoTouched_;
    autoTouched_ = false;
    if (!toggle) return;
    autoAdvance_ = !autoAdvance_;
    autoCounter_ = 0;
    if (window_ == nullptr || !window_->IsTextWindowVisible()) return;
    ports_.SetFooterLabel(autoAdvance_ ? kFooterLabelAuto : kFooterLabelNext);
    window_->ApplyTextWindowPattern(autoAdvance_ ? "PRM_auto" : "PRM_next");
}

bool GumoAcademy::OnFooterTouch(int32_t code) {
    switch (code) {
        case kFooterBack: backTouched_ = true; return true;
        case kFooterAutoA: case kFooterAutoB: autoTouched_ = true; return true;
        case kFooterAdvanceA: case kFooterAdvanceB: advanceTouched_ = true; return true;
        default: return false;
    }
}

void GumoAcademy::ExitTutorial() {
    exitRequested_ = true;
    if (IsTry()) {
        RecordTryResult();
    } else if (cleared_) {
        RecordLessonClear();
    }
}

void GumoAcademy::RecordTryResult() {
    uint8_t result = cleared_ ? kResultCleared : kResultFailed;
    if (cleared_ && hiddenGuide_ && guideRevealed_) result = kResultClearedWithGuide;
    state_.result = result;
    WriteLessonPlayState(state_);
    if (progress_.RaiseLessonRank(result, state_.number)) progress_.SaveMainRecordNow();
    if (progress_.AreAllLessonsAtRank5() && progress_.SetNoticePair(kTryMarkerCategory, 0)) {
        progress_.SaveMainRecordNow();
    }
    if (cleared_) HideTryGuides();
}

void GumoAcademy::RecordLessonClear() {
    if (progress_.SetNoticePair(lessonType_, state_.number)) progress_.SaveMainRecordNow();
}

void GumoAcademy::ClearLessonDisplays() {
    ClearArrows();
    ClearGuideText();
}

void GumoAcademy::OnCellErased(int32_t fieldColumn, int32_t fieldRow) {
    if (guideFrame_) guideFrame_->OnCellErased(fieldColumn, fieldRow);
}

void GumoAcademy::SetText(std::string_view key) {
    if (window_ != nullptr) window_->SetGuideText(key);
}

// Without a text window there is no text to wait for.
bool GumoAcademy::IsTextClosed() const { return window_ == nullptr || window_->IsClosed(); }

void GumoAcademy::SetTryFrame(const std::array<uint8_t, kBlobGuideCells>& cells) {
    if (!guideFrame_) guideFrame_ = std::make_unique<cGuideFrame>();
    guideFrame_->Fill(cells);
    guideFrame_->SetVisible(true);
    ports_.WatchErasedCells();
}

void GumoAcademy::SetTryGuide(const cGuideMark::BlobCells& targets) {
    if (!guideMark_) guideMark_ = std::make_unique<cGuideMark>(state_.family);
    guideMark_->Fill(targets, !hiddenGuide_ || guideRevealed_);
    guideMark_->SetVisible(guideVisible_);
}

void GumoAcademy::SetKlotanTryGuide(const cGuideMark::BlockCells& pattern) {
    guideMark_ = std::make_unique<cGuideMark>(state_.family);
    guideMark_->AddFirstPattern(pattern, !hiddenGuide_ || guideRevealed_);
    guideMark_->SetVisible(guideVisible_);
}

void GumoAcademy::AddKlotanTryGuide(const cGuideMark::BlockCells& pattern) {
    if (guideMark_) guideMark_->AddPattern(pattern);
}

void GumoAcademy::NextGuidePattern() {
    if (guideMark_) guideMark_->NextPattern();
}

void GumoAcademy::StoreFieldGumo() {
    const GuideFieldReader* field = ports_.Field();
    if (guideMark_ && field != nullptr) guideMark_->StoreField(*field);
}

int32_t GumoAcademy::CheckGuideSames() {
    const GuideFieldReader* field = ports_.Field();
    if (!guideMark_ || field == nullptr) return cGuideMark::kNotActive;
    return guideMark_->CheckSames(*field);
}

bool GumoAcademy::CheckFrameSames() { return guideFrame_ && guideFrame_->CheckSames(); }

void GumoAcademy::SetGuideText() {
    if (!guideText_) guideText_ = std::make_unique<cGuideText>();
    guideText_->Fill(ports_.CurrentPieceRecord(), [this] { return NextGuideTextColor(); });
    guideText_->SetVisible(guideVisible_);
    if (state_.family == kFamilyBlob || state_.family == kFamilyBlock) ports_.HideScores();
}

void GumoAcademy::SetGuideTextColors(const std::vector<int32_t>& colours) {
    colours_ = colours;
    colourPosition_ = 0;
}

int32_t GumoAcademy::NextGuideTextColor() {
    const size_t position = colourPosition_++;
    return position < colours_.size() ? colours_[position] : 0;
}

void GumoAcademy::ClearGuideText() {
    if (guideText_) guideText_->Clear();
}

void GumoAcademy::SetArrow(int32_t column, int32_t row, int32_t direction) {
    const std::array<float, 2> centre =
        ports_.FieldCellCentre(static_cast<float>(column) + 0.5f, static_cast<float>(row) + 0.5f);
    SetArrowAt(centre[0] + kArrowCellShift, centre[1], direction);
}

void GumoAcademy::SetArrowAt(float x, float y, int32_t direction) {
    if (window_ != nullptr) window_->SetupArrow(x, y, direction);
}

void GumoAcademy::ClearArrows() {
    if (window_ != nullptr) window_->DestroyArrows();
}

bool GumoAcademy::AnimateKeyButton(int32_t button) const {
    return !IsTry() && button >= 0 && button <= kLessonLastKeyButton;
}

void GumoAcademy::ShowDirectionGuide(int32_t direction, std::string_view animation) {
    if (window_ != nullptr) window_->ShowDirectionGuide(direction, animation);
}

void GumoAcademy::ShowClickGuide(int32_t button, std::string_view animation) {
    if (window_ != nullptr) window_->ShowClickGuide(button, animation);
}

void GumoAcademy::ShowWheelGuide(std::string_view animation) {
    if (window_ != nullptr) window_->ShowWheelGuide(animation);
}

void GumoAcademy::PlayGuideOn(std::string_view animation) {
    if (window_ != nullptr) window_->PlayGuideOn(animation);
}

void GumoAcademy::PlayButtonAnimation(int32_t layer, std::string_view animation) {
    if (window_ != nullptr) window_->PlayButtonAnimation(layer, animation);
}

}  // namespace Academy
