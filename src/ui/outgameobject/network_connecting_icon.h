#pragma once
#include <cstdint>
#include <memory>

#include "engine/core/message/message.h"
#include "engine/framework/game/game_object.h"
#include "src/ui/outgameobject/popup_controller.h"

namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game

namespace app::ui {

// The online layer's word that it starts and ends a wait on the network.
class MsgNetworkConnectionOpen final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8419;
    MsgNetworkConnectionOpen() : Message(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};
class MsgNetworkConnectionClose final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 8420;
    MsgNetworkConnectionClose() : Message(kId) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
};

// Tell the connecting icon of the manager (the process's when null) that a wait starts or ends.
void SendNetworkConnectionOpen(rk::game::GameManager* manager = nullptr);
void SendNetworkConnectionClose(rk::game::GameManager* manager = nullptr);
[[nodiscard]] bool HasNetworkConnectingIcon(rk::game::GameManager* manager = nullptr);
// No connecting icon, or one that is hidden.
[[nodiscard]] bool IsNetworkConnectingIconHidden(rk::game::GameManager* manager = nullptr);

// The spinning logo shown while the program waits on the network, with its looping sound;
// made once at start-up and kept for the whole run.
class TNetworkConnectingIcon final : public rk::game::GameObject {
public:
    static constexpr int32_t kObjectLayer = 3;
    static constexpr const char* kObjectName = "TNetworkConnectingIcon";
    static constexpr const char* kProject = "ui_int_loading_logo";
    static constexpr const char* kLayer = "loading_logo";
    static constexpr uint32_t kLoopSound = 91;
    enum State : uint32_t { kHidden = 0, kShown = 1, kClosing = 2 };

    // The icon's pop-up: "in" on opening, "loop" with the sound once open, "out" on closing.
    class ConnectingIcon final : public PopupController {
    public:
        static constexpr uint32_t kNoSound = 0xFFFFFFFFu;
        explicit ConnectingIcon(std::unique_ptr<OrvaniteScenePlayer> player);
        ~ConnectingIcon() override;
        void PlayWindowAnimation(bool open) override;
        void OnOpened() override;
        void OnClose() override;
        [[nodiscard]] uint32_t GetSound() const { return sound_; }

    private:
        void StopSound();
        uint32_t sound_ = kNoSound;
    };

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    static const rk::game::GameObjectClass* GetStaticClass();
    explicit TNetworkConnectingIcon(qel::fnd::IAllocator* allocator);
    ~TNetworkConnectingIcon() override;

    void OnAddedToGame(rk::game::GameManager* manager) override;
    void OnRemovedFromGame(rk::game::GameManager* manager) override;
    void Update(const rk::game::StepTiming& timing, uint32_t phase) override;
    bool DispatchMessage(rk::fnd::Message& message) override;

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] ConnectingIcon* GetIcon() const { return icon_.get(); }

private:
    State state_ = kHidden;
    std::unique_ptr<ConnectingIcon> icon_;
};

}  // namespace app::ui
