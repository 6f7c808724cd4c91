#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "src/graphic/layout/orvanite_scene_player.h"
#include "src/system/task_base.h"
#include "src/game/rules/match_context.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/outgame_input_steps.h"
#include "src/ui/outgameobject/outgame_screen_states.h"
#include "src/ui/outgameobject/screen_input_state.h"

// One item of a screen's cursor navigation: its layout layer, the item reached in each
// direction (negative: no link) and whether that link also follows key-repeat pulses.
struct OutgameNavItem {
    enum Direction : uint32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
    const char* layerName = nullptr;
    std::array<int16_t, 4> link{-1, -1, -1, -1};
    std::array<uint8_t, 4> repeat{};
};
struct OutgameNavTable {
    const OutgameNavItem* items = nullptr;
    int16_t count = 0;
};

// The base of out-game screens that are legacy tasks: a per-frame screen state machine with
// fixed meanings for a few states (fade in, input, decide, close, leave through the scene
// sequence), pad navigation over a table of linked items, a mouse click protocol fed by one
// virtual hit test, and the way back to the scene the screen was opened from. While an
// online invitation is being accepted the screen waits; one told to stop on an invitation
// never runs again once it has seen one. The input state is the one every out-game screen
// runs (ScreenInputState); the pointer is hit-tested by HitTestPointer on the pointer values
// the task screens share.
class OutgameTask : public TaskBase, public app::ui::ScreenInputState {
public:
    static constexpr uint16_t kGroup = 1;
    static constexpr uint32_t kNoScene = 42;
    static constexpr uint16_t kFadeFrames = 16;
    static constexpr uint32_t kMusicFadeFrames = 16;

    using State = app::ui::OutgameScreenState;
    using enum app::ui::OutgameScreenState;
    // Codes a hit test answers; any other positive value is the screen's own decide code.
    enum PointerCode : int32_t { kPointerNone = 0, kPointerDecide = 1, kPointerCancel = 2, kPointerLeftButton = 3 };

    using AnimationName = app::ui::OutgameAnimation;
    using enum app::ui::OutgameAnimation;
    static constexpr const auto& kAnimationNames = app::ui::kOutgameAnimationNames;

    explicit OutgameTask(TaskBase* parent);
    ~OutgameTask() override;

    void Update() override;
    // The code under the pointer (whole pixels of the 1920 x 1080 virtual screen).
    [[nodiscard]] virtual int32_t HitTestPointer(uint32_t x, uint32_t y);
    [[nodiscard]] virtual bool CanClose() { return true; }
    virtual void SetNavigationTable(const OutgameNavTable* table) { navigation_ = table; }
    void OnDecide(int32_t cursor) override;
    virtual void OnExtraHook() {}
    [[nodiscard]] bool IsDecideInput() override;
    [[nodiscard]] virtual bool CanLeave() { return true; }
    // Null puts back the built-in adapter.
    virtual void SetInput(app::ui::CommonInput* input);
    [[nodiscard]] virtual bool IsNetworkSessionActive() const;

    void SetStopOnInvitation(bool stop) { stopOnInvitation_ = stop ? 1 : 0; }
    void SetStopMusicOnClose(bool stop) { stopMusicOnClose_ = stop ? 1 : 0; }
    void SetReturnScene(uint32_t scene) { returnScene_ = scene; }
    void SetPushScene(uint32_t scene) { pushScene_ = scene; }
    [[nodiscard]] uint32_t GetReturnScene() const { return returnScene_; }
    [[nodiscard]] uint32_t GetPushScene() const { return pushScene_; }
    [[nodiscard]] const OutgameNavTable* GetNavigationTable() const { return navigation_; }
    [[nodiscard]] bool WasInvitationSeen() const { return invitationSeen_ != 0; }

    static void ClearDrawDepths();
    // Stops every voice when the slot's music changes, then asks for the cue on the slot.
    static void ChangeBgm(uint32_t slot, uint32_t cue);

    // The screen's layout scene; the task owns it.
    void SetScenePlayer(std::unique_ptr<OrvaniteScenePlayer> player) { scenePlayer_ = std::move(player); }
    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return scenePlayer_.get(); }
    // Cast hit tests use this player instead of the scene player when set; not owned.
    void SetHitTestPlayer(OrvaniteScenePlayer* player) { hitTestPlayer_ = player; }

    // Keeps the layers of the named scene of `project`, else (unless `skip`) of the scene
    // player's project; a scene neither has leaves the kept layers as they were.
    void SetupSceneLayers(bool skip, std::string_view sceneName, Orvanite::Project* project);
    void ClearSceneLayers() { cachedLayers_.clear(); }
    [[nodiscard]] const std::vector<Orvanite::Layer*>& GetCachedLayers() const { return cachedLayers_; }

    void PlayLayerAnimationOnce(bool skip, uint8_t lock, std::string_view layer, std::string_view animation,
                                bool force);
    [[nodiscard]] float GetLayerFrame(bool skip, std::string_view layer) const;
    [[nodiscard]] bool IsLayerAnimation(bool skip, std::string_view layer, std::string_view animation) const;
    // Any root cast of the layer, or its children, is drawn under the point (a point of the
    // virtual picture, as the pointer is).
    [[nodiscard]] bool HitTestCast(std::string_view layer, const float point[2]) const;
    [[nodiscard]] bool HitTestNamedCast(std::string_view layer, std::string_view cast, const float point[2]) const;

    // The mouse protocol of state 7: true for a click that ended on the item where it began,
    // with the item's code in `code`.
    bool UpdatePointer(int32_t* code) override;
    // The pointer values all task screens of this context share, back to their start (a new
    // session, a test).
    static void ResetSharedPointer();

protected:
    [[nodiscard]] bool GetNavigationLinks(int32_t item, app::ui::NavigationLinks* links) const override;

private:
    void UpdateLeave();
    [[nodiscard]] OrvaniteScenePlayer* HitTestSource() const;
    [[nodiscard]] static app::ui::ScreenPointer& SharedPointer();

    uint32_t returnScene_;
    uint32_t pushScene_ = kNoScene;
    std::unique_ptr<OrvaniteScenePlayer> scenePlayer_;
    OrvaniteScenePlayer* hitTestPlayer_ = nullptr;
    std::vector<Orvanite::Layer*> cachedLayers_;
    // Cancel is tested with the right face button itself: the task side has no cancel mask.
    uint32_t decideMask_ = 0x9;
    const OutgameNavTable* navigation_ = nullptr;
    uint8_t loadingGuard_ = 0;
    uint8_t stopMusicOnClose_ = 0;
    float drawDepthBase_ = 0.0f;
    uint8_t stopOnInvitation_ = 0;
    uint8_t invitationSeen_ = 0;
};

// The object screens' name for the same music request: the voices stop first when the slot's
// cue changes.
inline void SetBgmIfChanged(uint32_t slot, uint32_t cue) { OutgameTask::ChangeBgm(slot, cue); }
