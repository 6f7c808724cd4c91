#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "src/system/app_message.h"

class UserEntryManager;

namespace rk::game {
class GameObjectClass;
class GOCInput;
}  // namespace rk::game
namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

// The messages of the active user's name, each with one flag.
template <uint32_t Id>
class MsgActiveUserNameFlag final : public app::fnd::AppMessage {
public:
    static constexpr uint32_t kId = Id;
    explicit MsgActiveUserNameFlag(bool on) : AppMessage(Id), flag(on ? 1 : 0) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    uint8_t flag;
};
// Shows the change-user button lit or dimmed.
using MsgActiveUserNameSetChangeButton = MsgActiveUserNameFlag<8214>;
// Shows or hides the name.
using MsgActiveUserNameSetDisplay = MsgActiveUserNameFlag<8215>;
// Sent by the name to the screens: ignore input while the user picker runs (1) or not (0).
using MsgActiveUserNameExcludeReceiver = MsgActiveUserNameFlag<8216>;
// Makes the name ignore its own input.
using MsgActiveUserNameExcludeThis = MsgActiveUserNameFlag<8217>;

// The platform's user picker as the name uses it.
class ActiveUserPicker {
public:
    // Picker states: 1 running; 0, 3 and 4 closed without a choice; others closed after one.
    static constexpr uint32_t kRunning = 1;
    virtual ~ActiveUserPicker() = default;
    // Opens the picker; false when the platform has none to offer now.
    virtual bool Open() = 0;
    [[nodiscard]] virtual uint32_t GetState() const = 0;
    [[nodiscard]] virtual uint64_t GetCurrentUserId() const = 0;
};

// The active player's name in a corner of the menus, with the button that opens the user
// picker. When another user signs in it hides, takes that user's name and colour-filter
// settings, and shows again. While the picker runs the other screens ignore their input.
class ObjActiveUserName final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 3;
    static constexpr int32_t kScreenLayer = 3;
    static constexpr uint8_t kDrawPriority = 42;
    static constexpr uint32_t kNameBytes = 64;
    enum State : uint32_t {
        kIdle = 0,
        kOpenPicker = 1,
        kPickerRunning = 2,
        kCheckUser = 3,
        kUserChanged = 4,
        kRefresh = 5,
        kWaitShown = 6,
    };
    enum Request : uint32_t { kNoRequest = 0, kChangeUser = 1, kUserChangedRequest = 4 };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit ObjActiveUserName(qel::fnd::IAllocator* allocator);
    ~ObjActiveUserName() override;

    // Before it is added: the users whose events it hears and the picker (null: none).
    void SetUserEntries(UserEntryManager* users) { users_ = users; }
    void SetPicker(ActiveUserPicker* picker) { picker_ = picker; }

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    bool DispatchMessage(rk::fnd::Message& message) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;

    void SetChangeButton(bool on);
    void SetDisplay(bool on);
    // The user-information event that another user became the active one.
    void NotifyActiveUserChanged() { pending_ = kUserChangedRequest; }
    // The frame's input: the change action pressed while no other menu action is active.
    void TakeInput(bool changePressed, bool otherActive);
    // The state machine of one frame.
    void Step();
    // The name of the primary user, into the name text.
    void WriteName();
    // The change button's words for the device in use (1: the keyboard, whose key they name).
    void WriteChangeButton(uint32_t deviceKind);

    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetPendingRequest() const { return pending_; }
    [[nodiscard]] bool IsExcluded() const { return excluded_ != 0; }
    [[nodiscard]] bool IsDisplayed() const { return displayed_ != 0; }
    [[nodiscard]] bool IsChangeButtonShown() const { return changeButton_ != 0; }
    [[nodiscard]] const char* GetName() const { return name_; }
    // The text key the change button shows.
    [[nodiscard]] const std::string& GetChangeButtonKey() const { return changeKey_; }
    [[nodiscard]] rk::ui::LayerController* GetNameLayer() const { return layer_; }

private:
    class UserInfoEventListenerActiveUser;

    void Finish();
    void TellScreens(bool exclude);
    [[nodiscard]] bool IsQueueIdle() const;
    void ApplyUserColorSettings();

    rk::game::GOCInput* input_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    rk::ui::GOCUIComposition* composition_ = nullptr;
    rk::ui::LayerController* layer_ = nullptr;
    uint32_t state_ = kIdle;
    uint32_t pending_ = kNoRequest;
    uint64_t savedUserId_ = 0;
    uint8_t excluded_ = 0;
    uint8_t displayed_ = 0;
    uint8_t savedDisplayed_ = 0;
    uint8_t changeButton_ = 1;
    char name_[kNameBytes] = {};
    std::string changeKey_;
    UserEntryManager* users_ = nullptr;
    ActiveUserPicker* picker_ = nullptr;
    std::unique_ptr<UserInfoEventListenerActiveUser> listener_;
};

}  // namespace app::ui
