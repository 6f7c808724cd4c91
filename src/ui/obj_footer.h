#pragma once
#include <cstdint>
#include <string>

#include "engine/framework/game/game_object.h"

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class GOCUICollider;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// The help footer of the menu screens: a bar with the current screen's operation guide
// (which buttons do what), changed by message, in the words of the device last used.
class ObjFooter final : public rk::game::GameObject {
public:
    static constexpr int32_t kLabelCount = 49;
    static constexpr int32_t kNoLabel = -1;
    static constexpr int32_t kLayer = 3;
    enum DeviceKind : uint32_t { kDevicePad = 0, kDeviceKeyboard = 1 };

    struct Labels {
        uint8_t dialogueVariant = 0;
        uint8_t whiteBoxVisible = 0;
        uint8_t menuVisible = 1;
        uint8_t keepShapes = 0;
        uint8_t deviceFollow = 1;
        int32_t label = kLabelCount;
        int32_t drawPriority = 9;
    };

    // The operation guide's text key of a label; null outside 0..48.
    [[nodiscard]] static const char* GetLabelKey(int32_t label);
    // The key shown for a label on a device: keyboards take the "_steam" wording when the
    // texts have one. Empty outside 0..48.
    [[nodiscard]] static std::string GetHelpTextKey(int32_t label, uint32_t deviceKind);

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    explicit ObjFooter(qel::fnd::IAllocator* allocator);

    void SetLabels(const Labels& labels);
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    [[nodiscard]] int32_t GetLabel() const { return labels_.label; }
    [[nodiscard]] bool IsDeviceFollow() const { return labels_.deviceFollow != 0; }
    [[nodiscard]] const std::string& GetHelpKey() const { return helpKey_; }
    [[nodiscard]] uint32_t GetTextWriteCount() const { return textWrites_; }

private:
    void ChangeLabel(int32_t label, bool deviceFollow);
    void WriteHelpText(uint32_t deviceKind);
    [[nodiscard]] static uint32_t CurrentDeviceKind();

    Labels labels_;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::GOCUICollider* collider_ = nullptr;
    rk::ui::LayerController* menu_ = nullptr;
    rk::ui::LayerController* whiteBox_ = nullptr;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    std::string helpKey_;
    uint32_t textWrites_ = 0;
};

}  // namespace app::ui
