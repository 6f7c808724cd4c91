#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/component/goc_animator.h"
#include "engine/core/dev/debug_drawer.h"
#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "tests/engine/anim/anim_fixtures.h"

namespace devtest {

using animtest::Heap;
using animtest::Loaded;
using animtest::Write;

// Keeps what the tools draw, in call order.
class RecordingDrawer final : public rk::dbg::DebugDrawer {
public:
    struct Line {
        qel::math::Vector4 a;
        qel::math::Vector4 b;
        uint32_t color;
    };
    struct Text {
        qel::math::Vector4 position;
        std::string text;
        uint32_t color;
    };
    void DrawLine(const qel::math::Vector4& a, const qel::math::Vector4& b, uint32_t color, float,
                  const rk::dbg::DebugDrawFilter& filter) override {
        lines.push_back({a, b, color});
        filters.push_back(filter.viewMask);
    }
    void DrawBox(const rk::dbg::DebugDrawMatrix& matrix, float halfX, float, float, uint32_t color, float,
                 const rk::dbg::DebugDrawFilter&) override {
        boxes.push_back({matrix.rows[3], {halfX, 0, 0, 0}, color});
    }
    void DrawText(const qel::math::Vector4& position, const char* text, uint32_t color, float,
                  const rk::dbg::DebugDrawFilter&) override {
        texts.push_back({position, text, color});
    }
    void DrawSphere(const rk::dbg::DebugDrawMatrix&, float, uint32_t, float, const rk::dbg::DebugDrawFilter&) override {}
    void DrawBoxMinMax(const qel::math::Vector4&, const qel::math::Vector4&, uint32_t, float,
                       const rk::dbg::DebugDrawFilter&) override {}
    void DrawCapsule(const rk::dbg::DebugDrawMatrix&, float, float, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawLines2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                     const rk::dbg::DebugDrawFilter&) override {}
    void DrawTriangles2D(std::span<const rk::dbg::DebugScreenPoint>, uint32_t, float,
                         const rk::dbg::DebugDrawFilter&) override {}
    std::vector<Line> lines;
    std::vector<Line> boxes;  // position, half extent, colour
    std::vector<Text> texts;
    std::vector<uint32_t> filters;
};

// Layers "base" and "upper"; "Idle" (tagged "calm" and "ground") and "Move" (a lerp of two
// clips on "speed") on the base layer, "Wave" on the upper one; changes blend for half a
// second on a cubic curve.
inline animwriter::StateMachineDesc ToolMachine() {
    using namespace rk::anim;
    animwriter::StateMachineDesc m;
    m.clips = {{"idle", "turn", animwriter::ClipRecord(0, 30, true)},
               {"walk", "turn", animwriter::ClipRecord(0, 30, true)},
               {"run", "turn", animwriter::ClipRecord(0, 30, true)}};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}, {"upper", AsmLayer{0, {0, 0}, -1, {0}}}};
    m.variables = {"speed", "lean"};
    m.events = {"step"};
    m.states = {{"Idle", animwriter::ClipState(0)}, {"Move", animwriter::ClipState(0)},
                {"Wave", animwriter::ClipState(0, 1)}};
    m.states[0].record.tagCount = 2;
    m.states[0].record.tagFirst = 0;
    m.stateTagIndices = {0, 1};
    m.tags = {"calm", "ground"};
    m.states[1].record.kind = AsmState::kKindBlendTree;
    m.states[1].record.content = 0;
    m.blendNodes = {AsmBlendNode{0, 0, -1, 0, {0, 0}, 0.0f, 2, 1}, AsmBlendNode{2, 0, -1, -1, {0, 0}, 0.0f, 0, 1},
                    AsmBlendNode{2, 0, -1, -1, {0, 0}, 1.0f, 0, 2}};
    m.defaultTransition = {2, 1, -1, 0.5f, -1, {0, 0}};
    return m;
}

// The biped, a turning clip and the tool machine, bound.
struct ToolRigResources {
    ToolRigResources()
        : skeleton(Write(animtest::Biped())),
          turn(Write(animtest::TurningClip(8, {1, 0, 0, 0}, 0.9f))),
          machine(Write(ToolMachine())) {
        binding.Bind(machine.resource, skeleton.resource, [this](std::string_view) { return turn.resource; });
    }
    Loaded<rk::anim::ResSkeletonPxd> skeleton;
    Loaded<rk::anim::ResAnimationPxd> turn;
    Loaded<rk::anim::ResAnimator> machine;
    rk::anim::AnimatorBinding binding;
};

// An object with a visual model and an animator over the rig, outside any game manager.
struct ToolAnimatorRig : ToolRigResources {
    ToolAnimatorRig()
        : object(new (&Heap()) rk::game::GameObject(&Heap())),
          model(new (&Heap()) rk::gfx::GOCVisualModel(&Heap())),
          animator(static_cast<rk::anim::GOCAnimator*>(rk::anim::GOCAnimator::GetStaticClass()->Create(&Heap()))) {
        object->AddRef();
        model->AddRef();
        animator->AddRef();
        model->SetSkeleton(skeleton.resource);
        rk::anim::AnimatorSetupInfo info;
        info.binding = &binding;
        animator->Setup(info);
        object->AddComponent(model);
        object->AddComponent(animator);
    }
    ~ToolAnimatorRig() {
        object->RemoveComponent(animator);
        object->RemoveComponent(model);
        animator->Release();
        model->Release();
        object->Release();
    }
    ToolAnimatorRig(const ToolAnimatorRig&) = delete;
    ToolAnimatorRig& operator=(const ToolAnimatorRig&) = delete;

    [[nodiscard]] rk::anim::AsmInstance* Instance() const { return animator->GetInstance(); }

    rk::game::GameObject* object;
    rk::gfx::GOCVisualModel* model;
    rk::anim::GOCAnimator* animator;
};

}  // namespace devtest
