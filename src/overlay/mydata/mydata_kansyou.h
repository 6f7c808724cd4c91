#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/overlay/mydata/mydata_kansyou_bgm_adv_tab.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The gallery: its sound test page of music, sound effects and voices. Decide or down on the
// tab row enters the rows, left and right step a row's value, decide plays it, back leaves
// the rows and, on the tab row, the screen.
class MydataKansyouObject final : public TopMenuScreen, public MydataView {
public:
    static constexpr uint32_t kMenuId = 13;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataKansyouObject(qel::fnd::IAllocator* allocator);
    ~MydataKansyouObject() override;

    // What the sound test plays through (the program's sound front end when not set).
    void SetSound(GallerySound* sound) { sound_ = sound; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const GalleryScreenState& GetState() const { return state_; }
    [[nodiscard]] const MydataKansyou_BGM_ADV_Tab& GetTab() const { return *tab_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }

    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override;
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void Cue(const char* cue) override;

private:
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;
    void Leave();

    GalleryScreenState state_;
    ProgramGallerySound programSound_;
    GallerySound* sound_ = nullptr;
    std::unique_ptr<MydataKansyou_BGM_ADV_Tab> tab_;
    bool leaving_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 4;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the gallery with the main-menu sequence for its own id.
void RegisterGalleryScreen();

}  // namespace app::ui
