#include "engine/render/gfx/effect/effect_manager.h"

#include "engine/framework/game/game_service_class.h"
#include "engine/render/gfx/effect/effect_instance.h"
#include "engine/render/gfx/effect/effect_runtime.h"
#include "engine/render/gfx/effect/res_effect.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::eff {
namespace {

// The pass record keeps the first of a row's flag bytes.
constexpr size_t kDrawPassFlagByte = 0;

const rk::game::GameServiceClass kManagerClass{"EffectManager", &EffectManager::Create};

}  // namespace

EffectContext::EffectContext() = default;
EffectContext::~EffectContext() = default;

const rk::game::ClassNode EffectManager::kClassNode{&rk::game::GameService::kClassNode};
const rk::game::GameServiceClass* EffectManager::GetStaticClass() { return &kManagerClass; }
const void* EffectManager::GetClass() const { return &kClassNode; }

rk::game::GameService* EffectManager::Create(qel::fnd::IAllocator* allocator) {
    return allocator != nullptr ? new (allocator) EffectManager(allocator) : nullptr;
}

EffectManager::EffectManager(qel::fnd::IAllocator* allocator) : GameService(allocator) {}

EffectManager::~EffectManager() {
    if (context_ != nullptr) ShutdownRuntime(context_->runtime.get());
}

bool EffectManager::InitializeContext(std::unique_ptr<EffectRuntime> runtime, rk::fnd::ResourceManager* resources) {
    if (context_ != nullptr || runtime == nullptr || resources == nullptr) return false;
    auto context = std::make_unique<EffectContext>();
    context->runtime = std::move(runtime);
    context->resources = resources;
    context->drawPasses.reserve(kEffectDrawPassTable.size());
    for (const EffectDrawPassDesc& row : kEffectDrawPassTable) {
        context->drawPasses.push_back({static_cast<uint8_t>(row.group), static_cast<uint8_t>(row.priority), row.flags[kDrawPassFlagByte]});
    }
    context_ = std::move(context);
    return true;
}

EffectHandle* EffectManager::CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world,
                                          void* /*object*/, int32_t layer, int32_t drawGroup, uint32_t userValue,
                                          float /*value*/) {
    if (out == nullptr) return nullptr;
    out->MakeNull();
    if (context_ == nullptr) return out;
    const ResEffect* resource = FindEffectResource(context_->resources, name);
    if (resource == nullptr || resource->GetEffectData() == nullptr) return out;
    EffectCreateInfo info;
    info.resource = resource;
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
    *out = created;
    return out;
}

EffectHandle* EffectManager::CreateEffect(EffectHandle* out, const char* name, const qel::math::Matrix44& world,
                                          int32_t drawGroup) {
    return CreateEffect(out, name, world, nullptr, 0, drawGroup, kNoUserValue, 0.0f);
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

const ResEffect* FindEffectResource(const rk::fnd::ResourceManager* resources, const char* name) {
    if (resources == nullptr) return nullptr;
    const rk::fnd::ManagedResource* found = resources->GetResource(name, ResEffect::GetTypeInfo());
    if (found == nullptr || found->GetTypeInfo() != ResEffect::GetTypeInfo()) return nullptr;
    return static_cast<const ResEffect*>(found);
}

void ShutdownRuntime(EffectRuntime* runtime) {
    if (runtime != nullptr) runtime->Shutdown(0);
}

}  // namespace rk::eff
