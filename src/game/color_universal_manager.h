#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/framework/game/game_object_handle.h"
#include "platform/input/dik_key.h"
#include "src/graphic/draw_list.h"

class FieldFilterIcon;
namespace qel::fnd {
class IAllocator;
}
namespace rk::game {
class GameManager;
}
namespace Tarvenol {
struct ColorAccessibilityBlock;
}

// A display that colours its players' regions by the filter.
class ColorUniversalFilterChangeListener {
public:
    virtual ~ColorUniversalFilterChangeListener() = default;
    virtual void OnColorFilter(uint32_t player, bool filterOn) = 0;
};

// One frame's toggle buttons of the first controller and the keyboard.
struct ColorFilterToggleInput {
    uint32_t padPressed = 0;        // newly pressed this frame
    uint32_t padHeld = 0;
    std::array<bool, 4> keyPressed{};  // the four player keys, newly pressed
};

// The colour-accessibility filter: the user's settings (on, type 1..3, strength 0..10), the
// current screen's context (which mask shapes the filtered regions, whether players may
// toggle it with the controller, whose bit drives it), the players' target bits, and the
// render values handed to the renderer every frame.
class ColorUniversalManager {
public:
    static constexpr uint32_t kPlayerCount = 4;
    static constexpr uint32_t kMaskCount = 6;
    static constexpr int32_t kNoMode = -1;
    static constexpr int32_t kEveryPlayer = -1;
    // The toggle buttons.
    static constexpr uint32_t kLeftShoulder = 0x200;
    static constexpr uint32_t kRightShoulder = 0x100;
    static constexpr uint32_t kLeftTrigger = 0x4000;
    static constexpr uint32_t kRightTrigger = 0x8000;
    // The keys that toggle players 1 to 4 (in single mode the first toggles everyone).
    static constexpr std::array<uint8_t, 4> kToggleKeys = {platform::input::dik::kF8, platform::input::dik::kF9,
                                                           platform::input::dik::kF10, platform::input::dik::kF11};
    static constexpr float kFrameSeconds = 1.0f / 60.0f;
    static constexpr float kHoldSeconds = 0.5f;
    // The strength a saved 0 stands for.
    static constexpr int32_t kFullStrength = 10;

    // Made in, owned by and answered from the screen set this thread reads (a match scene's,
    // else the out-game context's). With a game
    // manager it also adds its indicator there (made from `allocator`, or the resident heap)
    // and takes the menus' mask (mode 0).
    static ColorUniversalManager* Create(rk::game::GameManager* manager = nullptr,
                                         qel::fnd::IAllocator* allocator = nullptr);
    // Kills the indicator and lets go of the masks.
    static void Destroy();
    // Adds the indicator to the game (once) and takes the menus' mask (mode 0).
    void AttachIndicator(rk::game::GameManager* manager, qel::fnd::IAllocator* allocator);
    // The mask texture's name of a context mode, null past the last.
    [[nodiscard]] static const char* GetMaskTextureName(uint32_t mode);
    // Takes the masks of modes 1 to 5 from the loaded resources; a mask not loaded stays
    // empty, and the filter then runs without one.
    void LoadTextures();
    [[nodiscard]] static ColorUniversalManager* GetInstance();

    void SetSettings(bool filterOn, uint32_t type, int32_t strength);
    void Refresh();
    // Takes the settings the primary user saved and recomputes the filter; nothing without a
    // manager or a main record.
    static void ApplySavedSettings();
    void EnableAllTargets() { toggleLocks_ = 0xF; }
    void DisableAllTargets() { toggleLocks_ = 0; }
    void SetForcedOn(uint32_t player);
    void SetForcedOff(uint32_t player);
    void ClearStrengthBits();
    void ClearForcedOffBits();
    void SetHoldFlag(uint8_t flag) { holdFlag_ = flag; }
    [[nodiscard]] uint8_t GetHoldFlag() const { return holdFlag_; }

    // False in play context 7 (lessons) and without a manager.
    [[nodiscard]] static bool IsFilterActive();
    [[nodiscard]] bool IsFilterActiveForPlayer(uint32_t player) const;
    [[nodiscard]] bool IsFilterActiveForAnyPlayer() const;
    [[nodiscard]] bool IsTargetOn(uint32_t player) const;
    [[nodiscard]] bool IsForcedOn(uint32_t player) const;
    [[nodiscard]] uint32_t GetFilterType() const { return param_.type; }

    void AddDisplay(ColorUniversalFilterChangeListener* display);
    void RemoveDisplay(ColorUniversalFilterChangeListener* display);
    void ApplyToDisplays();
    void Apply() { ApplyToDisplays(); }

    void SetNeutralContext();
    void SetOffContext();
    void SetOptionContext();
    void SetContext(int32_t mode, uint8_t toggleAllowed, uint8_t singleMode);
    void SetPlayerContext(int32_t player);
    void SetMatchContext(int32_t mode);
    void SetFirstPlayerContext();
    void SetTypeAndStrength(uint8_t toggleAllowed, uint8_t singleMode);
    // The mask texture of a context mode (not owned).
    void SetMaskTexture(uint32_t mode, void* texture);

    // Toggles from this frame's input, the indicator, the context's enable bit, and the
    // render values handed to the renderer.
    void Update(const ColorFilterToggleInput& input);
    // Shows or hides the indicator for the current context, settings and hint.
    void UpdateIcons();
    // True when the input changed a target bit.
    bool TestToggleInput(const ColorFilterToggleInput& input);
    // This frame's toggle buttons of the first controller and the toggle keys; none while the
    // program's input is not running.
    [[nodiscard]] static ColorFilterToggleInput ReadToggleInput();
    [[nodiscard]] ColorFilterValues GetRenderValues() const;

    [[nodiscard]] bool IsEnabled() const { return enabled_ != 0; }
    [[nodiscard]] bool AreIconsOn() const { return iconsOn_ != 0; }
    [[nodiscard]] int32_t GetContextMode() const { return contextMode_; }
    [[nodiscard]] uint16_t GetSettingsWord() const { return settings_; }
    [[nodiscard]] const DrawParam& GetDrawParam() const { return param_; }
    [[nodiscard]] FieldFilterIcon* GetIndicator() const;
    [[nodiscard]] int32_t GetIconLayout() const { return iconLayout_; }

private:
    struct Context {
        uint8_t enabled;
        uint8_t iconsOn;
        uint8_t toggleAllowed;
        uint8_t singleMode;
        int32_t drivingPlayer;
        int32_t iconLayout;
        int32_t mode;
    };
    void SetContextFields(const Context& context);
    void ApplyContext();
    void ToggleTarget(uint32_t player, bool respectLock);
    void ToggleAll();
    bool ActOnRecordedButtons();
    void ClearHold();
    void LoadMask(uint32_t mode);
    void PlayIconStates();
    [[nodiscard]] bool IsOn() const { return enabled_ != 0 && filterOn_ != 0; }

    uint8_t enabled_ = 0;
    uint8_t filterOn_ = 0;
    uint8_t contextDirty_ = 0;
    uint8_t holdFlag_ = 0;
    DrawParam param_;
    uint8_t iconsOn_ = 0;
    uint8_t toggleAllowed_ = 0;
    uint8_t singleMode_ = 0;
    uint8_t refreshing_ = 0;
    uint16_t settings_ = 0;
    uint8_t heldButtons_ = 0;
    float holdTimer_ = 0.0f;
    uint8_t allToggled_ = 0;
    int32_t drivingPlayer_ = kEveryPlayer;
    int32_t iconLayout_ = 0;
    uint8_t indicatorDirty_ = 0;
    int32_t contextMode_ = kNoMode;
    std::array<void*, kMaskCount> masks_{};
    std::vector<ColorUniversalFilterChangeListener*> displays_;
    uint8_t toggleLocks_ = 0;
    rk::game::GameObjectHandle indicator_;
};

// The filter's render values in the renderer's record: on when the intensity is above 0, the
// type's coefficients in the record's order (the three colour-vision factors, then the
// strength, brightness and contrast), the second scale and the four region weights as the
// mask's intensities.
[[nodiscard]] Tarvenol::ColorAccessibilityBlock MakeColorAccessibilityBlock(const ColorFilterValues& values);
// Hands one frame's render values and their mask texture to the renderer.
void SubmitRenderView(const ColorFilterValues& values);

// The menus' mask mode for the current match settings: 0 in tournaments, 1 for three players,
// 2 for four, else 0.
[[nodiscard]] int32_t GetColorFilterModeIndex();
// Whether menus offer the toggle for the current match settings.
[[nodiscard]] bool IsColorFilterAllowed();
// The match's context mode for the current match settings.
[[nodiscard]] int32_t GetMatchColorFilterMode();
[[nodiscard]] int32_t GetColorFilterIconLayout(int32_t playerCount);
