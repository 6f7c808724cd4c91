#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "src/game/rules/match_context.h"
#include "src/ui/mainmenu/common_input.h"
#include "src/ui/outgame_context.h"
#include "src/ui/outgameobject/outgame_input_steps.h"
#include "src/ui/outgameobject/outgame_screen_states.h"
#include "src/ui/outgameobject/screen_input_state.h"

namespace Orvanite {
class Cast;
class Layer;
}  // namespace Orvanite

namespace app::ui {

class OrvaniteScenePlayer;

// One entry of a screen's cursor navigation: the layer the pointer tests, the item reached
// in each direction (negative: no link), whether that link also follows key repeat, and a
// value of the screen's own.
struct TitleItemRecord {
    const char* layerName = nullptr;
    int16_t up = -1;
    int16_t down = -1;
    int16_t left = -1;
    int16_t right = -1;
    uint8_t repeatUp = 0;
    uint8_t repeatDown = 0;
    uint8_t repeatLeft = 0;
    uint8_t repeatRight = 0;
    uint32_t value = 0;
};

struct NavigationTable {
    const TitleItemRecord* items = nullptr;
    int16_t count = 0;
};

// The base of every out-game screen object: the screen's state machine (fade in, input,
// decide, close, leave through the scene sequence), cursor navigation over a table of linked
// items, the pointer's press-and-release protocol, button tests through one input adapter,
// and the screens' common reaction to an accepted online invitation. The input state is the
// one every out-game screen runs (ScreenInputState); the pointer is hit-tested by HitTestItem
// (the pointer codes are PointerCode's) on the pointer values the object screens share.
class OutgameObject : public rk::game::GameObject, public ScreenInputState {
public:
    using State = OutgameScreenState;
    using enum OutgameScreenState;
    using AnimationName = OutgameAnimation;
    using enum OutgameAnimation;
    static constexpr const auto& kAnimationNames = kOutgameAnimationNames;
    static constexpr uint32_t kNoScene = 42;
    static constexpr uint32_t kDefaultDecideMask = 0x9;
    static constexpr uint32_t kDefaultCancelMask = 0x2;
    static constexpr int32_t kPointerCooldownFrames = 10;
    static constexpr uint16_t kFadeFrames = 16;
    static constexpr uint32_t kMusicStopFrames = 16;
    static constexpr int32_t kVirtualWidth = 1920;
    static constexpr int32_t kVirtualHeight = 1080;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    // The pointer values every object screen of this context shares (only one screen runs its
    // input at a time), back to their start.
    static void ResetSharedPointer();

    explicit OutgameObject(qel::fnd::IAllocator* allocator);
    ~OutgameObject() override;

    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    virtual void UpdateScreen(float dt);
    // The action code under the pointer (virtual 1920 x 1080 pixels); 0 for nothing.
    [[nodiscard]] virtual int32_t HitTestItem(uint32_t x, uint32_t y);
    [[nodiscard]] virtual bool CanClose() { return true; }
    virtual void SetItemTable(const NavigationTable* table) { navigation_ = table; }
    void OnDecide(int32_t /*cursor*/) override {}
    virtual void OnExtraHook() {}
    [[nodiscard]] bool IsDecideInput() override;
    [[nodiscard]] virtual bool IsCancelInput();
    [[nodiscard]] virtual bool IsTopButtonInput();
    [[nodiscard]] virtual bool IsLeftButtonInput();
    [[nodiscard]] virtual bool IsLeftShoulderInput();
    [[nodiscard]] virtual bool IsLeftTriggerInput();
    [[nodiscard]] virtual bool IsRightShoulderInput();
    [[nodiscard]] virtual bool IsRightTriggerInput();
    [[nodiscard]] virtual bool IsUpInput();
    [[nodiscard]] virtual bool IsDownInput();
    [[nodiscard]] virtual bool IsLeftInput();
    [[nodiscard]] virtual bool IsRightInput();
    [[nodiscard]] virtual bool CanLeave() { return true; }
    // Not owned; null puts the screen's own adapter back.
    virtual void SetInput(CommonInput* input) { UseInput(input); }
    [[nodiscard]] virtual bool IsNetworkSessionActive() const;
    // An online session of the match settings is running, on a live network.
    [[nodiscard]] static bool IsOnlineSessionActive();

    void PlayLayerAnimationOnce(bool skip, bool lock, const char* layerName, const char* animation, bool force);
    void SetupSceneLayers(const char* sceneName);
    void ClearSceneLayers() { cachedLayers_.clear(); }
    // The item of a navigation-style table under the point, -1 for none; only the first
    // `layerCount` cached layers are searched. Points here are points of the virtual picture
    // (the pointer's), tested against the quads the casts are drawn as.
    [[nodiscard]] int32_t HitTestItems(uint32_t x, uint32_t y, OrvaniteScenePlayer* player, int32_t layerCount,
                                       const TitleItemRecord* items, int32_t itemCount) const;
    [[nodiscard]] bool HitTestCast(const Orvanite::Layer* layer, const float point[2]) const;
    [[nodiscard]] bool HitTestNamedCast(const Orvanite::Layer* layer, const Orvanite::Cast* cast, const float point[2]) const;
    [[nodiscard]] static bool HitTestPlayerCast(const OrvaniteScenePlayer* player, const Orvanite::Layer* layer,
                                                const Orvanite::Cast* cast, const float point[2]);
    // True while an invitation is being accepted: the screen fades to black and goes.
    bool TryClose();
    void ResetReturnState();
    bool UpdatePointer(int32_t* code) override;

    // The screen's scene, owned.
    void SetScenePlayer(std::unique_ptr<OrvaniteScenePlayer> player);
    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return scenePlayer_.get(); }
    void SetHitTestPlayer(OrvaniteScenePlayer* player) { hitTestPlayer_ = player; }
    [[nodiscard]] const NavigationTable* GetItemTable() const { return navigation_; }
    [[nodiscard]] bool IsClosed() const { return closed_; }
    void SetReturnScene(uint32_t scene) { returnScene_ = scene; }
    [[nodiscard]] uint32_t GetReturnScene() const { return returnScene_; }
    void SetPushScene(uint32_t scene) { pushScene_ = scene; }
    void SetDecideMask(uint32_t mask) { decideMask_ = mask; }
    void SetCancelMask(uint32_t mask) { cancelMask_ = mask; }
    void SetStopMusicOnClose(bool stop) { stopMusicOnClose_ = stop; }
    [[nodiscard]] const std::vector<Orvanite::Layer*>& GetCachedLayers() const { return cachedLayers_; }

protected:
    [[nodiscard]] bool GetNavigationLinks(int32_t item, NavigationLinks* links) const override;

private:
    void Leave();
    [[nodiscard]] static ScreenPointer& SharedPointer();

    bool closed_ = false;
    uint32_t returnScene_;
    uint32_t pushScene_ = kNoScene;
    std::unique_ptr<OrvaniteScenePlayer> scenePlayer_;
    OrvaniteScenePlayer* hitTestPlayer_ = nullptr;
    uint32_t decideMask_ = kDefaultDecideMask;
    uint32_t cancelMask_ = kDefaultCancelMask;
    std::vector<Orvanite::Layer*> cachedLayers_;
    const NavigationTable* navigation_ = nullptr;
    uint8_t loadingGuard_ = 0;
    bool stopMusicOnClose_ = false;
};

// The menu layer on top: a white screen fade.
class CommonMenuObject : public OutgameObject {
public:
    explicit CommonMenuObject(qel::fnd::IAllocator* allocator);
    virtual void OnCommonMenuHook() {}
};

}  // namespace app::ui
