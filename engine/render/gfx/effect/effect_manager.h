#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/core/object/referenced_object.h"
#include "engine/framework/game/class_node.h"
#include "engine/framework/game/game_listeners.h"
#include "engine/framework/game/game_service.h"
#include "engine/render/gfx/effect/effect_handle.h"
#include "engine/render/gfx/effect/effect_name_tables.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_resolver.h"
#include "platform/os/critical_section.h"

namespace rk::game {
class GameManager;
class GameServiceClass;
}

namespace rk::gfx {
class GOCVisualModel;
}

namespace rk::eff {

class EffectFrameJobs;
class EffectManager;
class EffectRuntime;
class ResEffect;

// Hears of its effect manager joining and leaving a game, and of being taken from the
// manager when the manager goes. The manager holds one reference to each listener.
class EffectManagerListener : public rk::fnd::ReferencedObject {
public:
    using rk::fnd::ReferencedObject::ReferencedObject;
    virtual void OnManagerAddedToGame(rk::game::GameManager* game) { (void)game; }
    virtual void OnManagerRemovedFromGame(rk::game::GameManager* game) { (void)game; }
    virtual void OnRemovedFromManager(EffectManager* manager) { (void)manager; }
    // The manager that holds the listener, null once it let it go.
    [[nodiscard]] EffectManager* GetEffectManager() const { return manager_; }

private:
    friend class EffectManager;
    EffectManager* manager_ = nullptr;
};

// Told after each effect the manager makes, with the object the maker passed.
class EffectCreationListener {
public:
    virtual ~EffectCreationListener() = default;
    virtual void OnEffectCreated(void* object, const EffectHandle& handle) = 0;
};

// One row of the effect draw-pass table: the render group and priority an effect pass is
// drawn at, and its flag bytes.
struct EffectDrawPassDesc {
    const char* name;
    uint32_t group;
    uint32_t priority;
    std::array<uint8_t, 8> flags;
};

// The pass record the effect system keeps per table row.
struct EffectDrawPass {
    uint8_t group = 0;
    uint8_t priority = 0;
    uint8_t flag = 0;
};

inline constexpr std::array<EffectDrawPassDesc, 4> kEffectDrawPassTable{{
    {"EffectOpaque", 3, 255, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"EffectTransparentLowRes", 4, 254, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"EffectTransparent", 4, 255, {0, 0, 0, 0, 0, 0, 0, 0}},
    {"EffectAfterPostEffect", 5, 0, {1, 0, 1, 0, 0, 0, 0, 0}},
}};

// Registered with the resource manager for effect resources while a context lives.
class EffectResourceListener final : public rk::fnd::ResourceManager::ResourceListener {
public:
    void OnResourceAdded(rk::fnd::ManagedResource* resource) override;
    void OnResourceRemoved(rk::fnd::ManagedResource* resource) override;
};

// A block of memory the effect system keeps for its runtime, with the allocator that owns it.
struct EffectContextBuffer {
    qel::fnd::IAllocator* allocator = nullptr;
    void* data = nullptr;
    uint64_t size = 0;
};

// The running effect system of one game world: the runtime, the draw passes, the values
// every new effect starts with, and where effects are looked up by name.
struct EffectContext {
    static constexpr uint32_t kNameTableCount = 1;

    explicit EffectContext(qel::fnd::IAllocator* allocator);
    ~EffectContext();
    EffectContext(const EffectContext&) = delete;
    EffectContext& operator=(const EffectContext&) = delete;

    // Takes a buffer of `size` bytes from the allocator, letting the one it had go. False,
    // without a buffer, when the allocator gives none.
    bool ReserveBuffer(qel::fnd::IAllocator* owner, uint64_t size);
    void FreeBuffer();

    std::unique_ptr<EffectRuntime> runtime;
    // The frame's schedule of the runtime's work; made with the context.
    std::unique_ptr<EffectFrameJobs> frameJobs;
    std::vector<EffectCreationListener*> creationListeners;
    std::vector<EffectDrawPass> drawPasses;
    std::array<uint32_t, 4> defaultInstanceParameters{};
    rk::fnd::ResourceManager* resources = nullptr;
    EffectResourceListener resourceListener;
    EffectContextBuffer buffer;
    EffectNameTables nameTables;
    platform::os::CriticalSection lock;
};

// Releases the objects of every name table; the tables stay, empty.
void ClearNameTables(EffectContext& context);

// The game service through which effects are made. Until the context is initialised it
// makes nothing: every creation answers the null handle and no draw pass is found.
class EffectManager final : public rk::game::GameService, public rk::fnd::ResourceResolver {
public:
    static const rk::game::ClassNode kClassNode;
    [[nodiscard]] static const rk::game::GameServiceClass* GetStaticClass();
    [[nodiscard]] static rk::game::GameService* Create(qel::fnd::IAllocator* allocator);

    static constexpr uint32_t kNoUserValue = 0xFFFFFFFFu;

    explicit EffectManager(qel::fnd::IAllocator* allocator);
    ~EffectManager() override;
    [[nodiscard]] const void* GetClass() const override;
    // Registers and unregisters the frame work around the game's steps.
    void OnAddedToGame() override;
    void OnRemovedFromGame() override;

    // Makes the context: one draw pass per row of the table, the runtime (owned from now on)
    // and the resource manager effects are found in. False, changing nothing, when a context
    // exists or either is missing.
    bool InitializeContext(std::unique_ptr<EffectRuntime> runtime, rk::fnd::ResourceManager* resources);
    [[nodiscard]] EffectContext* GetContext() const { return context_.get(); }

    // The effect of that name placed at `world`; `object` is not read. The runtime is told
    // of the model instance of `model`, when it has one. The null handle when there is no
    // context, no loaded effect of the name or the runtime makes none.
    EffectHandle* CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world, void* object,
                               int32_t layer, int32_t drawGroup, uint32_t userValue, float value,
                               const gfx::GOCVisualModel* model = nullptr);
    EffectHandle* CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world, int32_t drawGroup);

    // Creation listeners are not owned; each stays until removed.
    void AddCreationListener(EffectCreationListener* listener);
    void RemoveCreationListener(EffectCreationListener* listener);
    // Holds the listener (a reference) until the manager goes; it hears of every later
    // entry into and exit from a game. False for null or a listener of another manager.
    bool AddManagerListener(EffectManagerListener* listener);
    [[nodiscard]] size_t GetManagerListenerCount() const { return managerListeners_.size(); }

    // What effect resources resolve their references through: an effect resource by name
    // (null when the name's resource is of another type), any other type as the resource
    // manager answers. Null without a context. The allocator is not used.
    [[nodiscard]] rk::fnd::ManagedResource* ResolveResource(qel::fnd::IAllocator* allocator, const char* name,
                                                            const rk::fnd::ResourceTypeInfo* type) const;
    [[nodiscard]] rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator* allocator, const char* name,
                                                        const rk::fnd::ResourceTypeInfo* type) override {
        return ResolveResource(allocator, name, type);
    }

    // The flag byte of the draw pass the effect's draw mode selects; 0 without effect data
    // or when the mode selects no pass.
    [[nodiscard]] uint8_t GetEffectPassFlag(const ResEffect* resource) const;

    // The frame work (normally called by the game's step and update listeners).
    void PreStep(const rk::game::GameStepContext& step);
    void PostUpdate(const rk::game::StepTiming& timing);

    // Effects drawn in render group `group` stand in the space the camera gives and are drawn
    // at sort key `sortKey` among the group's renderables (see EffectRuntime::SetListCamera
    // and SetListSortKey). Nothing without a context.
    void SetDrawGroupPlacement(uint32_t group, const qel::math::Matrix44& view, const qel::math::Matrix44& projection,
                               uint8_t sortKey);

    // The index of the pass of `group` whose priority is above `priority` by the smallest
    // amount (the first such pass on a tie), or -1.
    [[nodiscard]] int32_t FindDrawPass(uint32_t group, uint32_t priority) const;

private:
    class StepListener final : public rk::game::GameStepListener {
    public:
        explicit StepListener(EffectManager* manager) : manager_(manager) {}
        void PreGameStep(rk::game::GameManager* game, const rk::game::GameStepContext& step) override;

    private:
        EffectManager* manager_;
    };
    class UpdateListener final : public rk::game::GameUpdateListener {
    public:
        explicit UpdateListener(EffectManager* manager) : manager_(manager) {}
        void PostUpdate(rk::game::GameManager* game, const rk::game::StepTiming& timing) override;

    private:
        EffectManager* manager_;
    };

    void LetManagerListenersGo();

    StepListener stepListener_{this};
    UpdateListener updateListener_{this};
    std::unique_ptr<EffectContext> context_;
    std::vector<EffectManagerListener*> managerListeners_;  // counted
};

// The loaded effect of that name, or null.
[[nodiscard]] const ResEffect* FindEffectResource(const rk::fnd::ResourceManager* resources, const char* name);
// Shuts the runtime down: every handle of its effects is dead afterwards.
void ShutdownRuntime(EffectRuntime* runtime);
// The scale of each of the matrix's first three rows (their lengths) and those rows made unit
// length (a row not longer than 1e-6 becomes zero); either output may be null.
void DecomposeScaleRotation(const qel::math::Matrix44& matrix, qel::math::Vector4* scale, qel::math::Matrix44* rotation);

}  // namespace rk::eff
