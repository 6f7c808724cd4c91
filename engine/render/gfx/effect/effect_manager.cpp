#include "engine/render/gfx/effect/effect_manager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/effect/effect_frame_jobs.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/gfx/effect/effect_image.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::eff {
namespace {

// The pass record keeps the first of a row's flag bytes.
constexpr size_t kDrawPassFlagByte = 0;
constexpr uint64_t kOpaqueWordOffset = 2428;
constexpr float kSmallestAxis = 1e-6f;

const rk::game::GameServiceClass kManagerClass{"EffectManager", &EffectManager::Create};

}  // namespace

// What effect resources hold is read when effects are made, so a resource coming or going
// needs nothing of the context now.
void EffectResourceListener::OnResourceAdded(rk::fnd::ManagedResource* /*resource*/) {}
void EffectResourceListener::OnResourceRemoved(rk::fnd::ManagedResource* /*resource*/) {}

EffectContext::EffectContext(qel::fnd::IAllocator* allocator) : nameTables(allocator, kNameTableCount) {}

// The frame's last jobs finish before the runtime they work on goes, and the runtime shuts
// down while the objects its effects may name are still held.
EffectContext::~EffectContext() {
    frameJobs.reset();
    ClearNameTables(*this);
    ShutdownRuntime(runtime.get());
    if (resources != nullptr) resources->RemoveListener(&resourceListener, ResEffect::GetTypeInfo());
    runtime.reset();
    FreeBuffer();
}

bool EffectContext::ReserveBuffer(qel::fnd::IAllocator* owner, uint64_t size) {
    FreeBuffer();
    if (owner == nullptr || size == 0) return false;
    void* data = owner->Alloc(size, alignof(std::max_align_t));
    if (data == nullptr) return false;
    buffer = {owner, data, size};
    return true;
}

void EffectContext::FreeBuffer() {
    if (buffer.data != nullptr) buffer.allocator->Free(buffer.data);
    buffer = {};
}

void ClearNameTables(EffectContext& context) { context.nameTables.ReleaseValues(); }

const rk::game::ClassNode EffectManager::kClassNode{&rk::game::GameService::kClassNode};
const rk::game::GameServiceClass* EffectManager::GetStaticClass() { return &kManagerClass; }
const void* EffectManager::GetClass() const { return &kClassNode; }

rk::game::GameService* EffectManager::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) EffectManager(allocator) : nullptr;
}

EffectManager::EffectManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

EffectManager::~EffectManager() {
    LetManagerListenersGo();
    context_.reset();
}

// Each listener is taken out before it hears, so one that asks the manager about its
// listeners sees the others only.
void EffectManager::LetManagerListenersGo() {
    while (!managerListeners_.empty()) {
        EffectManagerListener* listener = managerListeners_.front();
        managerListeners_.erase(managerListeners_.begin());
        if (rk::game::GameManager* game = GetManager()) listener->OnManagerRemovedFromGame(game);
        listener->OnRemovedFromManager(this);
        listener->manager_ = nullptr;
        listener->Release();
    }
}

bool EffectManager::AddManagerListener(EffectManagerListener* listener) {
    if (listener == nullptr || (listener->manager_ != nullptr && listener->manager_ != this)) return false;
    listener->AddRef();
    listener->manager_ = this;
    managerListeners_.push_back(listener);
    return true;
}

void EffectManager::OnAddedToGame() {
    rk::game::GameManager* game = GetManager();
    if (game == nullptr) return;
    game->AddGameStepListener(&stepListener_);
    game->AddUpdateListener(&updateListener_);
    // A copy: a listener may add another.
    const std::vector<EffectManagerListener*> listeners = managerListeners_;
    for (EffectManagerListener* listener : listeners) listener->OnManagerAddedToGame(game);
}

void EffectManager::OnRemovedFromGame() {
    rk::game::GameManager* game = GetManager();
    if (game == nullptr) return;
    const std::vector<EffectManagerListener*> listeners = managerListeners_;
    for (EffectManagerListener* listener : listeners) listener->OnManagerRemovedFromGame(game);
    game->RemoveUpdateListener(&updateListener_);
    game->RemoveGameStepListener(&stepListener_);
}

void EffectManager::StepListener::PreGameStep(rk::game::GameManager* /*game*/, const rk::game::GameStepContext& step) {
    manager_->PreStep(step);
}

void EffectManager::UpdateListener::PostUpdate(rk::game::GameManager* /*game*/, const rk::game::StepTiming& timing) {
    manager_->PostUpdate(timing);
}

void EffectManager::PreStep(const rk::game::GameStepContext& step) {
    if (context_ != nullptr && context_->frameJobs != nullptr) context_->frameJobs->PreStep(step);
}

void EffectManager::PostUpdate(const rk::game::StepTiming& timing) {
    if (context_ != nullptr && context_->frameJobs != nullptr) context_->frameJobs->PostUpdate(timing);
}

void EffectManager::AddCreationListener(EffectCreationListener* listener) {
    if (context_ != nullptr && listener != nullptr) context_->creationListeners.push_back(listener);
}

void EffectManager::RemoveCreationListener(EffectCreationListener* listener) {
    if (context_ != nullptr) std::erase(context_->creationListeners, listener);
}

uint8_t EffectManager::GetEffectPassFlag(const ResEffect* resource) const {
    if (resource == nullptr || resource->GetEffectData() == nullptr || context_ == nullptr) return 0;
    const auto* record = static_cast<const uint8_t*>(resource->GetEffectData()) + EffectImageLayout::kHeaderSize;
    const uint32_t mode = ReadImageValue<uint8_t>(record, EffectImageLayout::kDrawMode);
    const uint32_t opaque = ReadImageValue<uint32_t>(record, kOpaqueWordOffset);
    uint32_t index = mode + 1;
    if (mode == 0) index = opaque != 0 ? 0 : 1;
    if (mode == 1) index = opaque != 0 ? 0 : 2;
    return index < context_->drawPasses.size() ? context_->drawPasses[index].flag : 0;
}

bool EffectManager::InitializeContext(std::unique_ptr<EffectRuntime> runtime, rk::fnd::ResourceManager* resources) {
    if (context_ != nullptr || runtime == nullptr || resources == nullptr) return false;
    auto context = std::make_unique<EffectContext>(GetAllocator());
    context->runtime = std::move(runtime);
    context->frameJobs = std::make_unique<EffectFrameJobs>(context->runtime.get());
    context->resources = resources;
    resources->AddListener(&context->resourceListener, ResEffect::GetTypeInfo());
    context->drawPasses.reserve(kEffectDrawPassTable.size());
    for (const EffectDrawPassDesc& row : kEffectDrawPassTable) {
        context->drawPasses.push_back({static_cast<uint8_t>(row.group), static_cast<uint8_t>(row.priority), row.flags[kDrawPassFlagByte]});
    }
    context_ = std::move(context);
    return true;
}

EffectHandle* EffectManager::CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world,
                                          void* object, int32_t layer, int32_t drawGroup, uint32_t userValue,
                                          float /*value*/, const gfx::GOCVisualModel* model) {
    if (out == nullptr) return nullptr;
    out->MakeNull();
    if (context_ == nullptr) return out;
    const ResEffect* resource = FindEffectResource(context_->resources, name);
    if (resource == nullptr || resource->GetEffectData() == nullptr) return out;
    // Held until the runtime has made the effect; the runtime takes its own hold if it keeps it.
    const vadrel::RefPtr<vadrel::VisualModelInstance> modelInstance(model != nullptr ? model->GetModelInstance()
                                                                                     : nullptr);
    const EffectCreateInfo info = MakeEffectCreateInfo(resource, modelInstance.Get());
    EffectHandle created;
    context_->runtime->CreateInstance(&created, resource->GetEffectData(), info, 0, userValue, 0);
    EffectInstance* instance = created.GetInstance();
    if (instance == nullptr) return out;
    instance->SetTransform(world);
    instance->SetDrawGroup(static_cast<uint32_t>(drawGroup));
    instance->SetLayer(static_cast<uint32_t>(layer));
    instance->OnCreated();
    instance->GetParameterBlock()->values = context_->defaultInstanceParameters;
    created.Start();
    // A copy: a listener may remove itself.
    const std::vector<EffectCreationListener*> listeners = context_->creationListeners;
    for (EffectCreationListener* listener : listeners) listener->OnEffectCreated(object, created);
    *out = created;
    return out;
}

EffectHandle* EffectManager::CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world,
                                          int32_t drawGroup) {
    return CreateEffect(out, name, world, nullptr, 0, drawGroup, kNoUserValue, 0.0f);
}

void EffectManager::SetDrawGroupPlacement(uint32_t group, const qel::math::Matrix44& view,
                                          const qel::math::Matrix44& projection, uint8_t sortKey) {
    if (context_ == nullptr || context_->runtime == nullptr) return;
    context_->runtime->SetListCamera(group, view, projection);
    context_->runtime->SetListSortKey(group, sortKey);
}

int32_t EffectManager::FindDrawPass(uint32_t group, uint32_t priority) const {
    if (context_ == nullptr) return -1;
    int32_t best = -1;
    int32_t bestDifference = 0;
    for (size_t i = 0; i < context_->drawPasses.size(); ++i) {
        const EffectDrawPass& pass = context_->drawPasses[i];
        if (pass.group != group) continue;
        const int32_t difference = static_cast<int32_t>(pass.priority) - static_cast<int32_t>(priority);
        if (difference <= 0) continue;
        if (best < 0 || difference < bestDifference) {
            best = static_cast<int32_t>(i);
            bestDifference = difference;
        }
    }
    return best;
}

rk::fnd::ManagedResource* EffectManager::ResolveResource(qel::fnd::IAllocator* /*allocator*/, const char* name,
                                                         const rk::fnd::ResourceTypeInfo* type) const {
    if (context_ == nullptr || context_->resources == nullptr) return nullptr;
    if (type == ResEffect::GetTypeInfo()) {
        return const_cast<ResEffect*>(FindEffectResource(context_->resources, name));
    }
    return context_->resources->GetResource(name, type);
}

const ResEffect* FindEffectResource(const rk::fnd::ResourceManager* resources, const char* name) {
    if (resources == nullptr) return nullptr;
    const rk::fnd::ManagedResource* found = resources->GetResource(name, ResEffect::GetTypeInfo());
    if (found == nullptr || found->GetTypeInfo() != ResEffect::GetTypeInfo()) return nullptr;
    return static_cast<const ResEffect*>(found);
}

void ShutdownRuntime(EffectRuntime* runtime) {
    if (runtime != nullptr) runtime->Shutdown(0);
}

void DecomposeScaleRotation(const qel::math::Matrix44& matrix, qel::math::Vector4* scale, qel::math::Matrix44* rotation) {
    float lengths[3] = {};
    qel::math::Matrix44 rows = qel::math::IdentityMatrix();
    for (int row = 0; row < 3; ++row) {
        const float x = matrix.m[row][0];
        const float y = matrix.m[row][1];
        const float z = matrix.m[row][2];
        lengths[row] = std::sqrt(x * x + y * y + z * z);
        const bool usable = lengths[row] > kSmallestAxis;
        rows.m[row][0] = usable ? x / lengths[row] : 0.0f;
        rows.m[row][1] = usable ? y / lengths[row] : 0.0f;
        rows.m[row][2] = usable ? z / lengths[row] : 0.0f;
        rows.m[row][3] = 0.0f;
    }
    if (scale != nullptr) *scale = {lengths[0], lengths[1], lengths[2], 0.0f};
    if (rotation != nullptr) *rotation = rows;
}

}  // namespace rk::eff
