#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/overlay/mydata/key_config_pad_preset.h"
#include "src/overlay/mydata/mydata_shop_popup.h"
#include "src/overlay/mydata/mydata_shop_tab.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The shop: five tabs of goods bought with the points earned in play (blob skins, four-block
// skins, voices and two pages of player icons), the points left, the info panel of the item
// under the cursor and the pop-up that asks before buying. Purchases are written to the save
// when the shop is left.
class MydataShopObject final : public TopMenuScreen, public MydataView {
public:
    static constexpr uint32_t kMenuId = 10;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataShopObject(qel::fnd::IAllocator* allocator);
    ~MydataShopObject() override;

    // The main save record the shop reads and spends, and how it is written (the primary
    // user's record through the save blocks when not set).
    void SetRecord(SaveMainBlock* record, MydataOptionTab::KeyConfigPadPreset::MainRecordWriter write) {
        record_ = record;
        write_ = write;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const ShopScreenState& GetState() const { return state_; }
    [[nodiscard]] const MydataShop_Tab& GetTab() const { return *tab_; }
    [[nodiscard]] const MydataShop_Popup& GetPopup() const { return *popup_; }
    [[nodiscard]] bool IsLeaving() const { return leaving_; }

    void SetText(const char* element, const char* key) override;
    void SetLiteral(const char* element, std::string_view text) override;
    void SetTextVariable(const char* element, const char* variable, std::string_view value) override;
    void SetTextVariableKey(const char* element, const char* variable, const char* key) override;
    void SetCastVisible(const char* layer, const char* cast, bool visible) override;
    void SetCastPattern(const char* layer, const char* cast, int32_t pattern) override;
    void SetLayerVisible(const char* layer, bool visible) override;
    void Play(const char* layer, const char* animation) override;
    void Cue(const char* cue) override;

private:
    [[nodiscard]] rk::ui::LayerController* FindLayer(const char* name) const;

    void StepTabRow(const Keys& keys, uint32_t pressedSlots);
    void StepItems(const Keys& keys, uint32_t pressedSlots);
    void StepPopup(const Keys& keys, uint32_t pressedSlots);
    void SwitchTab(int32_t step);
    void OpenPopup(int32_t kind);
    void ClosePopup();
    void ShowPoints();
    void Leave();

    ShopScreenState state_;
    SaveMainBlock* record_ = nullptr;
    // Without a user's record the shop shows an empty one, with no points, and writes nothing.
    std::unique_ptr<SaveMainBlock> emptyRecord_;
    MydataOptionTab::KeyConfigPadPreset::MainRecordWriter write_ = nullptr;
    std::unique_ptr<MydataShop_Tab> tab_;
    std::unique_ptr<MydataShop_Popup> popup_;
    bool leaving_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 10;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the shop with the main-menu sequence for its own id.
void RegisterShopScreen();

}  // namespace app::ui
