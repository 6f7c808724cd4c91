#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"

namespace rk::game {
class GameObjectClass;
}
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
class ResOrvaniteProject;
}  // namespace rk::ui

namespace app::ui {

// Moves the header to another screen: a main index below 47 and a sub index below 24 are
// taken, larger values leave that line as it is.
class MsgIndexChangeIndex final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8383;
    MsgIndexChangeIndex(uint32_t main, uint32_t sub) : Message(kId), mainIndex(main), subIndex(sub) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    uint32_t mainIndex;
    uint32_t subIndex;
};

// Plays an animation on the header's main line and another on its sub line (null: that line
// is left alone). The names must outlive a posted copy: screens pass literals.
class MsgIndexPlayIndexAnimation final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8384;
    explicit MsgIndexPlayIndexAnimation(const char* main, const char* sub = nullptr)
        : Message(kId), mainAnimation(main), subAnimation(sub) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    const char* mainAnimation;
    const char* subAnimation;
};

// The header at the top of the out-game screens: which screen this is (the main line), the
// mode or page inside it (the sub line, tinted by the kind of play) and, in an online room,
// the room's password. A screen makes it as a child with its indices and moves it by message.
class UIIndex final : public rk::game::GameObject {
public:
    static constexpr uint32_t kMainIndexCount = 47;
    static constexpr uint32_t kSubIndexCount = 24;
    static constexpr uint32_t kKindCount = 4;
    static constexpr int32_t kObjectLayer = 3;
    static constexpr uint8_t kDrawPriority = 41;

    enum Kind : uint32_t { kKindNormal = 0, kKindOnline = 1, kKindTogether = 2, kKindStory = 3 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();

    // The pose of a main index, of a sub index and of a kind; null outside the tables, and
    // "PRM_normal" for any kind past the table.
    [[nodiscard]] static const char* GetMainPose(uint32_t index);
    [[nodiscard]] static const char* GetSubPose(uint32_t index);
    [[nodiscard]] static const char* GetKindPose(uint32_t kind);

    explicit UIIndex(qel::fnd::IAllocator* allocator);

    // Before the header is added: the screen's indices and the room password (empty: none).
    void Setup(uint32_t mainIndex, uint32_t subIndex, uint32_t kind, std::string_view password);
    // Another layout project than "ui_index"; before the header is added.
    void SetProject(rk::ui::ResOrvaniteProject* project) { project_ = project; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    [[nodiscard]] uint32_t GetMainIndex() const { return mainIndex_; }
    [[nodiscard]] uint32_t GetSubIndex() const { return subIndex_; }
    [[nodiscard]] uint32_t GetKind() const { return kind_; }
    [[nodiscard]] const std::string& GetPassword() const { return password_; }
    [[nodiscard]] rk::ui::LayerController* GetMainLayer() const { return main_; }
    [[nodiscard]] rk::ui::LayerController* GetSubLayer() const { return sub_; }

private:
    void ApplyMainIndex();
    void ApplySubIndex();
    void ApplyPassword();
    void SetPasswordVariable(std::string_view password);
    static void PlayUnlessPlaying(rk::ui::LayerController* layer, const char* animation);

    uint32_t mainIndex_ = kMainIndexCount;
    uint32_t subIndex_ = kSubIndexCount;
    uint32_t kind_ = kKindCount;
    std::string password_;
    rk::ui::ResOrvaniteProject* project_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* main_ = nullptr;
    rk::ui::LayerController* sub_ = nullptr;
};

}  // namespace app::ui
