#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/message/message.h"
#include "engine/core/object/referenced_object.h"
#include "engine/ui/collision/ui_collision_world.h"

namespace rk::fnd {
class Message;
}

namespace Orvanite {
class Cast;
}

namespace rk::ui {

class ButtonSequenceMessenger;
class CastQuadShape;
class GOCUICollider;
class LayerController;
class UIElement;

// The five animation sequences of a button.
enum class UIButtonSequence : uint32_t { kAppear = 0, kDisappear = 1, kHighlight = 2, kUnhighlight = 3, kPress = 4, kCount = 5 };

// A button's sequence, to the button's game object: from its ButtonSequenceMessenger at once
// when the sequence starts, and posted by its animator once the sequence has settled.
class UIButtonSequenceMessage final : public rk::fnd::Message {
public:
    static constexpr uint32_t kId = 1544;
    UIButtonSequenceMessage(const void* source, uint32_t sequence) : Message(kId), source_(source), sequence_(sequence) {}
    [[nodiscard]] rk::fnd::MessageAsyncHandler* Clone(qel::fnd::IAllocator* allocator) const override {
        return rk::fnd::CloneMessage(*this, allocator);
    }
    // The messenger or the animator that sent it. Only to compare with: a posted message may
    // arrive after its animator is gone.
    [[nodiscard]] const void* GetSource() const { return source_; }
    [[nodiscard]] uint32_t GetSequence() const { return sequence_; }

private:
    const void* source_;
    uint32_t sequence_;
};

struct UIButtonAnimatorDesc {
    LayerController* controller = nullptr;
    uint32_t kindId = 0;
    // Per sequence, up to two names played in order; null entries are skipped.
    std::array<std::array<const char*, 2>, static_cast<size_t>(UIButtonSequence::kCount)> names{};
    // When set (with a collider), the animator makes its own hit shape on this cast.
    Orvanite::Cast* shapeCast = nullptr;
    GOCUICollider* collider = nullptr;
    // Told the number of every sequence that starts; the animator holds a reference.
    ButtonSequenceMessenger* listener = nullptr;
};

// Plays a button's appear, disappear, highlight, unhighlight and press sequences on its
// layer. While the press sequence plays, the collision world is locked so no other element
// takes the pointer, and a decided button ignores further presses until it has settled.
class UIButtonAnimator final : public rk::fnd::ReferencedObject {
public:
    enum State : uint8_t { kIdle = 1, kDecided = 2, kGone = 3, kPlaying = 4 };
    static constexpr uint32_t kNoSequence = 0xFFFFFFFFu;

    UIButtonAnimator(qel::fnd::IAllocator* allocator, UIElement* button, UICollisionWorld* world);
    ~UIButtonAnimator() override;

    void Setup(const UIButtonAnimatorDesc& desc);
    void Appear();
    void Disappear();
    void Highlight();
    void Unhighlight();
    void Press();
    void PlaySequence(UIButtonSequence sequence);
    // Once a frame: a settled sequence reports itself to the button's object.
    void Update();
    // Pointer messages for the animator's own shape.
    bool OnMessage(const rk::fnd::Message& message);

    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] bool IsHighlighted() const { return highlighted_; }
    [[nodiscard]] uint32_t GetCurrentSequence() const { return current_; }
    [[nodiscard]] const std::vector<std::string>& GetSequenceNames(UIButtonSequence sequence) const {
        return sequences_[static_cast<size_t>(sequence)];
    }
    [[nodiscard]] CastQuadShape* GetShape() const { return shape_; }
    [[nodiscard]] ButtonSequenceMessenger* GetListener() const { return listener_; }

private:
    void Start(UIButtonSequence sequence);
    void SetShapeEnabled(bool enabled);

    UIElement* button_;
    UICollisionWorld* world_;
    uint32_t current_ = kNoSequence;
    LayerController* controller_ = nullptr;
    CastQuadShape* shape_ = nullptr;
    GOCUICollider* collider_ = nullptr;
    State state_ = kIdle;
    std::array<std::vector<std::string>, static_cast<size_t>(UIButtonSequence::kCount)> sequences_;
    ButtonSequenceMessenger* listener_ = nullptr;
    bool highlighted_ = false;
    UIObjectDataRef lock_;
};

}  // namespace rk::ui
