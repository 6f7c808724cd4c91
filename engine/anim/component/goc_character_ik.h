#pragma once
#include <cstdint>
#include <vector>

#include "engine/anim/ik/ik_solver.h"
#include "engine/framework/game/go_component.h"
#include "engine/framework/game/go_component_class.h"

namespace rk::anim {

class AnimationManager;
class GOCAnimationSingle;
class GOCCharacterIk;

// Hears of every IK step before the solvers run, and answers the foot solver's ground
// questions per leg.
class CharacterIkListener : public FootGroundProvider {
public:
    virtual void OnPreUpdate(GOCCharacterIk* component, float deltaTime) = 0;
};

// Corrects the pose of its object's animation component once per frame, after the
// animation components have evaluated it: every solver runs for every parameter set, then
// the animation component's pose callback sees the corrected pose.
class GOCCharacterIk final : public game::GOComponent {
public:
    static constexpr int8_t kPhasePriority = -126;  // 130 as the framework's unsigned byte
    static const game::ClassNode kClassNode;
    static const game::GOComponentFamily kFamily;
    [[nodiscard]] static const game::GOComponentClass* GetStaticClass();
    static game::GOComponent* Create(qel::fnd::IAllocator* allocator);

    explicit GOCCharacterIk(qel::fnd::IAllocator* allocator);
    ~GOCCharacterIk() override;
    [[nodiscard]] const game::ClassNode* GetClass() const override { return &kClassNode; }

    void ScheduleUpdate(uint32_t phase, const game::StepTiming& timing, game::GameUpdatePass& pass) override;
    void OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) override;
    // The per-frame work of update phase 1.
    void RunPhase(uint32_t phase, float deltaTime);

    // A foot (0), hand (1) or look-at (2) solver with one reference for the caller; null
    // for any other kind.
    [[nodiscard]] IkSolver* CreateSolver(uint8_t kind);
    // Takes a reference; the solver is set up when an animation component is known.
    void AddSolver(IkSolver* solver);
    // The parameter sets the solvers run over (not owned); set them before the component is
    // attached or call it again to set the solvers up anew.
    void SetParameterSets(const std::vector<const IkParameterSet*>& sets);
    void SetListener(CharacterIkListener* listener) { listener_ = listener; }
    void SetGroundQuery(IkGroundQuery* ground) { ground_ = ground; }
    void SetTargetNameId(uint32_t id) { targetNameId_ = id; }
    void SetEnabled(bool on) { enabled_ = on; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }

    bool SetFootWeight(int32_t chain, float weight) { return SetWeight(IkKind::kFoot, chain, weight); }
    bool SetHandWeight(int32_t chain, float weight) { return SetWeight(IkKind::kHand, chain, weight); }
    bool SetLookAtWeight(float weight) { return SetWeight(IkKind::kLookAt, 0, weight); }
    [[nodiscard]] float GetFootWeight(int32_t chain) const { return GetWeight(IkKind::kFoot, chain); }
    [[nodiscard]] float GetHandWeight(int32_t chain) const { return GetWeight(IkKind::kHand, chain); }
    [[nodiscard]] float GetLookAtWeight() const { return GetWeight(IkKind::kLookAt, 0); }

    [[nodiscard]] GOCAnimationSingle* GetAnimationComponent() const { return animation_; }
    [[nodiscard]] int32_t GetSolverCount() const { return static_cast<int32_t>(solvers_.size()); }
    [[nodiscard]] IkSolver* GetSolver(int32_t index) const { return solvers_[static_cast<size_t>(index)]; }
    [[nodiscard]] const std::vector<const IkParameterSet*>& GetParameterSets() const { return sets_; }
    // The first parameter set of the kind; null.
    [[nodiscard]] const IkParameterSet* FindParameterSet(IkKind kind) const;

private:
    bool SetWeight(IkKind kind, int32_t chain, float weight);
    [[nodiscard]] float GetWeight(IkKind kind, int32_t chain) const;
    [[nodiscard]] bool IsWanted(game::GOComponent* component) const;
    void SetupSolvers();
    void EnterIkList(int32_t layer);
    void LeaveIkList();

    AnimationManager* manager_ = nullptr;
    int32_t managerLayer_ = -1;
    bool enabled_ = true;
    std::vector<const IkParameterSet*> sets_;
    CharacterIkListener* listener_ = nullptr;
    IkGroundQuery* ground_ = nullptr;
    std::vector<IkSolver*> solvers_;
    GOCAnimationSingle* animation_ = nullptr;
    uint32_t targetNameId_ = 0;
};

}  // namespace rk::anim
