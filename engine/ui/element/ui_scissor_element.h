#pragma once
#include <string_view>

#include "engine/ui/element/ui_element.h"
#include "engine/ui/render/orvanite_clip_hook.h"

namespace rk::ui {

// The element of a "mask_" cast: while enabled, the cast's children are drawn clipped to the
// cast's own area. Never selectable.
class UIScissorElement final : public UIElement {
public:
    static constexpr std::string_view kTypeName = "UIScissorElement";
    static constexpr std::string_view kPrefix = "mask_";

    UIScissorElement(qel::fnd::IAllocator* allocator, Orvanite::Cast* cast, rk::game::GOComponent* owner);
    ~UIScissorElement() override;

    [[nodiscard]] bool IsSelectable() const override { return false; }
    void FireFirstDelegate() override;
    [[nodiscard]] bool IsClipping() const;

private:
    void InstallHook();

    OrvaniteClipHook hook_ = OrvaniteClipHook::ForCast();
};

}  // namespace rk::ui
