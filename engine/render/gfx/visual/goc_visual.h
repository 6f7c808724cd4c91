#pragma once
#include <cstdint>

#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::gfx {

// Base of every component that puts something on screen for its game object: a visible bit
// and the notification through which the base tells the concrete visual what changed.
class GOCVisual : public game::GOComponent {
public:
    // Kinds of OnVisualChanged.
    enum VisualChange : uint32_t {
        kVisibilityChanged = 0,  // data null
        kTransformChanged = 1,   // data: the world matrix
        kBoundsOriginChanged = 2,  // data: a position
    };
    static constexpr uint8_t kVisibleFlag = 0x1;

    static const game::ClassNode kClassNode;
    static const game::GOComponentFamily kFamily;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();

    GOCVisual(qel::fnd::IAllocator* allocator, uint8_t kind);
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }
    void Update(uint32_t phase, const game::StepTiming& timing) override;
    bool ProcessMessage(rk::fnd::Message& message) override;
    void Setup(const void* setupRecord) override;
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;

    // Sets or clears the visible bit and notifies, even when the bit does not change.
    void SetVisible(bool visible);
    [[nodiscard]] bool IsVisible() const { return (visualFlags_ & kVisibleFlag) != 0; }
    [[nodiscard]] uint8_t GetKind() const { return kind_; }

    virtual void OnVisualChanged(uint32_t kind, uint32_t argument, const void* data) = 0;

private:
    uint8_t visualFlags_ = kVisibleFlag;
    uint8_t kind_ = 0;
};

}  // namespace rk::gfx
