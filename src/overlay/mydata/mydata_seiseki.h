#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/overlay/mydata/mydata_seiseki_tab.h"
#include "src/overlay/mydata/mydata_seiseki_trophy_tab.h"
#include "src/ui/topmenu/top_menu_screen.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The records screen: a row of four tabs (the records, then the completion, blob-game and
// four-block-game trophies), the current tab's items and the info panel, which shows the
// record or trophy under the cursor. Left and right on the tab row switch tabs, decide or
// down enter the items, back leaves the items and, on the tab row, the screen. Nothing is
// written.
class MydataSeisekiObj final : public TopMenuScreen, public MydataView {
public:
    static constexpr uint32_t kMenuId = 11;
    static constexpr uint32_t kTabCount = 4;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit MydataSeisekiObj(qel::fnd::IAllocator* allocator);
    ~MydataSeisekiObj() override;

    // Where the records and trophies are read (the program's own when not set).
    void SetSources(RecordsSource* records, TrophySource* trophies) {
        records_ = records;
        trophies_ = trophies;
    }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    // One frame with the actions pressed in it (bit n for slot n).
    void Step(uint32_t pressedSlots);
    void HandlePointer(uint32_t messageId, uint32_t shape) override;

    [[nodiscard]] const SeisekiScreenState& GetState() const { return state_; }
    [[nodiscard]] uint32_t GetCurrentTabIndex() const { return current_; }
    [[nodiscard]] Mydata_TabBase& GetCurrentTab() const { return *tabs_[current_]; }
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

    void BuildTabs();
    void StepTabRow(const Keys& keys, uint32_t pressedSlots);
    void StepItems(const Keys& keys, uint32_t pressedSlots);
    void SwitchTab(int32_t step);
    void ReturnToTabRow();
    void Leave();

    SeisekiScreenState state_;
    ProgramRecordsSource programRecords_;
    ProgramTrophySource programTrophies_;
    RecordsSource* records_ = nullptr;
    TrophySource* trophies_ = nullptr;
    std::array<std::unique_ptr<Mydata_TabBase>, kTabCount> tabs_{};
    uint32_t current_ = 0;
    bool leaving_ = false;
    bool trophiesLoaded_ = false;
    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    static constexpr uint32_t kLayerCount = 7;
    std::array<rk::ui::LayerController*, kLayerCount> layers_{};
};

// Registers the records screen with the main-menu sequence for its own id.
void RegisterRecordsScreen();

}  // namespace app::ui
