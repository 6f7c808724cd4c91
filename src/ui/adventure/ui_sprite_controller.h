#pragma once
#include <cstdint>
#include <vector>

namespace rk::ui {
class GOCSprite;
class GOCUIComposition;
class LayerController;
}  // namespace rk::ui

namespace app::ui {

class UIUnlock;

// One way of showing a story notice: a set of layers of the notices' sprite that open, wait
// for the player and close together. The notices object owns one of each kind and shows one
// at a time; the controller fills the texts of the notice it is given.
class UISpriteController {
public:
    virtual ~UISpriteController();

    // Stores the owner and builds the layers, all hidden.
    virtual void Attach(UIUnlock* owner);
    // Whether what the notice shows is built, so it can open.
    [[nodiscard]] virtual bool IsReady() const;
    // The layer that holds the notice's confirm shape.
    [[nodiscard]] virtual rk::ui::LayerController* MainLayer() const { return nullptr; }
    virtual void SetUp(UIUnlock* owner) = 0;
    virtual void SetKind(int32_t kind) { kind_ = kind; }
    virtual void RefreshHelp() {}
    // Every layer shows and plays "in" then "loop".
    virtual void PlayIn();
    // Every layer plays "out".
    virtual void PlayOut();
    virtual void PlayPress() {}
    // Without loop allowed every layer's animation has ended; with it, every layer plays its
    // loop (or has ended).
    [[nodiscard]] virtual bool AnimationsDone(bool loopAllowed) const;

    void Hide();
    [[nodiscard]] int32_t GetKind() const { return kind_; }
    [[nodiscard]] const std::vector<rk::ui::LayerController*>& GetLayers() const { return layers_; }

protected:
    // A hidden layer of the owner's sprite, numbered after the layers made before it.
    rk::ui::LayerController* AddLayer(const char* scene, const char* name);
    rk::ui::LayerController* AddRefCastLayer(rk::ui::LayerController* parent, const char* cast);
    [[nodiscard]] rk::ui::GOCUIComposition* Composition() const;
    [[nodiscard]] bool KeyboardInUse() const;
    // The help line of a card: the operation guide of the device in use.
    void SetHelpText(const char* element) const;

    UIUnlock* owner_ = nullptr;
    rk::ui::GOCSprite* sprite_ = nullptr;
    int32_t kind_ = 0;

private:
    std::vector<rk::ui::LayerController*> layers_;
};

}  // namespace app::ui
