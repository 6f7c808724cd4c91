#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "src/overlay/academy/gumo_academy.h"
#include "src/overlay/academy/lesson_guide_window.h"

namespace academy_test {

// The match, input and screen as a lesson director test sets them.
class FakeAcademyPorts : public Academy::AcademyPorts {
public:
    bool UsesKeyboard() const override { return keyboard; }
    bool IsKeyHeld(uint8_t code) const override { return keyHeld && code == Academy::GumoAcademy::kHintKey; }
    uint32_t HeldButtons() const override { return held; }
    uint32_t RepeatButtons() const override { return repeat; }
    bool HasScene() const override { return scene; }
    bool IsPlaying() const override { return playing; }
    void RetryWithGuide() override { ++retries; }
    int32_t ScreenBrightness() const override { return brightness; }
    bool StepFadeToNormal(uint16_t frames) override {
        fadeSteps.push_back(frames);
        return fadeDone;
    }
    bool StepFadeToBlack(uint16_t frames) override {
        fadeSteps.push_back(-frames);
        return fadeDone;
    }
    void PlayTextCloseSound() override { ++closeSounds; }
    void SetFooterLabel(int32_t label) override { footerLabels.push_back(label); }
    void EnableReturnButton() override { ++returnEnabled; }
    void PrepareTryRestart() override { ++tryRestarts; }
    std::array<float, 2> FieldCellCentre(float column, float row) const override { return {column * 10, row * 100}; }
    Academy::GuidePieceRecord CurrentPieceRecord() const override { return piece; }
    void HideScores() override { ++scoresHidden; }
    const Academy::GuideFieldReader* Field() const override { return field; }

    bool keyboard = false;
    bool keyHeld = false;
    uint32_t held = 0;
    uint32_t repeat = 0;
    bool scene = true;
    bool playing = true;
    int retries = 0;
    int32_t brightness = 0;
    bool fadeDone = false;
    std::vector<int32_t> fadeSteps;
    int closeSounds = 0;
    std::vector<int32_t> footerLabels;
    int returnEnabled = 0;
    int tryRestarts = 0;
    Academy::GuidePieceRecord piece{};
    int scoresHidden = 0;
    const Academy::GuideFieldReader* field = nullptr;
};

// The in-match lesson display: records what the director asked; the feed runs while
// `feeding` is set.
class FakeGuideWindow : public Academy::LessonGuideWindow {
public:
    void SetGuideText(std::string_view key) override {
        text = key;
        closed = false;
        feeding = true;
    }
    bool IsGuideTextReady() const override { return ready; }
    bool HasGuideTextObject() const override { return true; }
    bool IsGuideTextFeedDone() const override { return !feeding; }
    void CompleteGuideTextFeed() override { feeding = false; }
    void RestartGuideBlink() override { ++blinks; }
    bool IsClosed() const override { return closed; }
    void CloseTextWindow() override { closed = true; }
    bool IsTextWindowVisible() const override { return !closed; }
    void ApplyTextWindowPattern(std::string_view pattern) override { patterns.emplace_back(pattern); }
    void ShowGuideWindow(bool show) override { guideWindow.push_back(show); }
    void ShowDirectionGuide(int32_t direction, std::string_view animation) override {
        calls.push_back("direction " + std::to_string(direction) + " " + std::string(animation));
    }
    void ShowClickGuide(int32_t button, std::string_view animation) override {
        calls.push_back("click " + std::to_string(button) + " " + std::string(animation));
    }
    void ShowWheelGuide(std::string_view animation) override { calls.push_back("wheel " + std::string(animation)); }
    void PlayGuideOn(std::string_view animation) override { calls.push_back("guide on " + std::string(animation)); }
    void PlayButtonAnimation(int32_t layer, std::string_view animation) override {
        calls.push_back("button " + std::to_string(layer) + " " + std::string(animation));
    }
    void SetupArrow(float x, float y, int32_t direction) override { arrows.push_back({x, y, float(direction)}); }
    void DestroyArrows() override { arrows.clear(); }

    bool ready = true;
    bool feeding = false;
    bool closed = true;
    int blinks = 0;
    std::string text;
    std::vector<std::string> patterns;
    std::vector<bool> guideWindow;
    std::vector<std::string> calls;
    std::vector<std::array<float, 3>> arrows;
};

}  // namespace academy_test
