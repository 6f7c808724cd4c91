#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"

// Named actions and axes with their device bindings. A code carries the device kind in its
// bits 16 and up (0x10000 pad, 0x20000 keyboard, 0x40000 mouse) and the control below.
class InputActionMap final : public rk::fnd::ReferencedObject {
public:
    static constexpr float kAxisDeadZone = 0.1f;
    static constexpr float kDefaultRepeatDelay = 0.4f;
    static constexpr float kDefaultRepeatInterval = 0.15f;

    struct ActionBinding {
        uint32_t code;
        uint32_t mask;
    };
    struct AxisBinding {
        uint32_t code;
        float scale;
        float deadZone;
        uint32_t mask;
    };
    struct Action {
        uint8_t group = 0;
        uint8_t flag = 0;  // 1: the action repeats while held
        std::string name;
        std::vector<ActionBinding> bindings;
    };
    struct Axis {
        uint8_t group = 0;
        uint8_t flag = 0;
        std::string name;
        std::vector<AxisBinding> bindings;
    };

    explicit InputActionMap(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    [[nodiscard]] int32_t FindAction(const char* name) const;
    [[nodiscard]] int32_t FindAxis(const char* name) const;
    [[nodiscard]] uint8_t GetActionGroup(int32_t index) const { return actions_[static_cast<size_t>(index)].group; }
    [[nodiscard]] uint8_t GetAxisGroup(int32_t index) const { return axes_[static_cast<size_t>(index)].group; }
    // Creates the action on its first binding, so earlier actions keep their indexes.
    void BindAction(const char* name, uint32_t code, uint32_t mask);
    void BindAxis(const char* name, uint32_t code, float scale, uint32_t mask);
    void SetActionGroup(const char* name, uint8_t group);
    void SetActionFlag(const char* name, uint8_t value);

    [[nodiscard]] const std::vector<Action>& GetActions() const { return actions_; }
    [[nodiscard]] const std::vector<Axis>& GetAxes() const { return axes_; }
    [[nodiscard]] uint32_t GetGroupCount() const { return groupCount_; }
    [[nodiscard]] float GetRepeatDelay() const { return repeatDelay_; }
    [[nodiscard]] float GetRepeatInterval() const { return repeatInterval_; }
    // Counts the action bindings made, so that a reader can tell its view of them is old.
    [[nodiscard]] uint32_t GetRevision() const { return revision_; }

private:
    std::vector<Action> actions_;
    std::vector<Axis> axes_;
    uint32_t groupCount_ = 1;
    uint32_t revision_ = 0;
    float repeatDelay_ = kDefaultRepeatDelay;
    float repeatInterval_ = kDefaultRepeatInterval;
};
