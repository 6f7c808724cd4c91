#pragma once
#include <cstdint>

#include "engine/render/base/ref_count_object.h"
#include "engine/render/resource/animation_binding.h"

namespace rk::vadrel {

class NameSymbolEntry;

// The kinds of animation a visual model instance plays, one slot each.
enum class VisualAnimationKind : uint8_t { kMaterial, kTexturePattern, kTexCoord, kVisibility };
inline constexpr uint32_t kVisualAnimationKindCount = 4;

// Several animations of one kind playing on one instance, stepped and asked together: what
// an animation slot plays in place of its single player. Each kind's set answers its own
// question and leaves the others' defaults (nothing answered).
class VisualAnimationSet : public RefCountObject {
public:
    // Advances every animation's clock.
    virtual void Step(float dt) = 0;
    // The animations, for undoing what they did; null for an empty entry.
    [[nodiscard]] virtual uint32_t GetBindingCount() const = 0;
    [[nodiscard]] virtual AnimationBinding* GetBinding(uint32_t index) const = 0;
    // The most records all animations together can give one material (texture patterns and
    // texture coordinates): the room an output needs.
    [[nodiscard]] virtual uint32_t GetRecordCount() const { return 0; }

    virtual bool EvaluateMaterial(const NameSymbolEntry* material, MaterialAnimationBinding::Output* out) {
        (void)material;
        (void)out;
        return false;
    }
    virtual bool EvaluatePattern(uint32_t material, TexturePatternAnimationBinding::Output* out) {
        (void)material;
        (void)out;
        return false;
    }
    virtual bool EvaluateTexCoords(uint32_t material, UvAnimationBinding::Output* out) {
        (void)material;
        (void)out;
        return false;
    }
    virtual bool EvaluateVisibility(const NameSymbolEntry* mesh, uint8_t* visible) {
        (void)mesh;
        (void)visible;
        return false;
    }
};

}  // namespace rk::vadrel
