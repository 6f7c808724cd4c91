#pragma once
#include <cstdint>
#include <string_view>

namespace rk::ui {
class LayerController;
}

namespace app::ui {

// The league-complete mark of a ranking screen's player window: shown with one of six icons,
// and when the screen moves to an entry with another icon it leaves ("out") and comes back
// with the new one. It drives one layer through the small interface below, which a layer
// controller of the screen's sprite fills (LeagueMarkLayerOf).
class UILeagueComplete {
public:
    class Layer {
    public:
        virtual ~Layer() = default;
        virtual void Show() = 0;
        virtual void ClearQueue() = 0;
        virtual void Queue(std::string_view animation) = 0;
        virtual void PlayQueue() = 0;
        // Plays the queue and calls the mark's OnAnimationEnd once it has played.
        virtual void PlayQueueThenNotify(UILeagueComplete* mark) = 0;
        virtual void ApplyPattern(std::string_view pattern) = 0;
    };

    enum class State : uint8_t { kClosed = 0, kOpen = 1, kClosing = 2 };
    static constexpr uint32_t kIconCount = 6;

    UILeagueComplete() = default;
    UILeagueComplete(const UILeagueComplete&) = delete;
    UILeagueComplete& operator=(const UILeagueComplete&) = delete;

    // The layer the mark shows on (null: none); the caller keeps it alive while it is set.
    void SetLayer(Layer* layer) { layer_ = layer; }
    void PlayAnimation(uint32_t icon);
    void Close();
    void OnAnimationEnd();

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] uint32_t GetIcon() const { return icon_; }
    [[nodiscard]] bool IsReopenPending() const { return reopenPending_; }
    // The pattern of an icon ("typ_icon1" to "typ_icon6"; any other index the first).
    [[nodiscard]] static std::string_view IconPattern(uint32_t icon);

private:
    void PlayIn();
    void PlayOut();

    Layer* layer_ = nullptr;
    uint32_t icon_ = 0;
    State state_ = State::kClosed;
    bool reopenPending_ = false;
};

// The mark's layer over a layer controller, which it holds a reference on while it lives.
class LeagueMarkLayer final : public UILeagueComplete::Layer {
public:
    explicit LeagueMarkLayer(rk::ui::LayerController* layer);
    ~LeagueMarkLayer() override;
    LeagueMarkLayer(const LeagueMarkLayer&) = delete;
    LeagueMarkLayer& operator=(const LeagueMarkLayer&) = delete;

    void Show() override;
    void ClearQueue() override;
    void Queue(std::string_view animation) override;
    void PlayQueue() override;
    void PlayQueueThenNotify(UILeagueComplete* mark) override;
    void ApplyPattern(std::string_view pattern) override;

private:
    rk::ui::LayerController* layer_;
};

}  // namespace app::ui
