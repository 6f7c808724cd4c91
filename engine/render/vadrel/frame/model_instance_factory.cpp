#include "engine/render/vadrel/frame/model_instance_factory.h"

#include <memory>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/resource/built_model_cache.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_draw_item_builder.h"
#include "engine/render/vadrel/frame/hooked_draw_item_builder.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kFactorySwitchOn = 0xFFFFFFFFu;
constexpr const char* kShadowReceiveKey = "ShadowRe";
// The code under which the instance's layouts enter the draw items' parameters.
constexpr uint32_t kFactoryLayoutCode = 1;
// The third GI resource is the split shadows' texture.
constexpr uint32_t kFactorySplitShadowResource = 2;

// The positions of the model layout's switches the factory sets.
enum FactorySwitch : uint32_t {
    kFactorySwitchGi = 0,
    kFactorySwitchBones = 1,
    kFactorySwitchShadowMap = 2,
    kFactorySwitchGiPrt = 4,
    kFactorySwitchGiSg = 5,
    kFactorySwitchGiSgShadow = 6,
    kFactorySwitchTexSrt = 7,
};
// Named always; named only where the instance weighs shadow receiving; never named.
constexpr uint32_t kFactoryAlwaysNamed[] = {0, 1, 4, 5, 6, 7};
constexpr uint32_t kFactoryNamedWithShadows[] = {2, 3, 8, 9, 11, 12};

uint32_t FactorySwitchValue(bool on) { return on ? kFactorySwitchOn : 0; }

ByteStringEntry* FactoryIntern(const void* bytes, uint64_t length) {
    return NameSymbolTable::InternWithLength(bytes, length);
}

}  // namespace

InstanceParameterLayouts::~InstanceParameterLayouts() { ReleaseBlobs(); }

void InstanceParameterLayouts::ReleaseBlobs() {
    for (ByteStringEntry*& blob : blobs_) {
        if (blob != nullptr) blob->Release();
        blob = nullptr;
    }
    layouts_[kSwitchLayout] = nullptr;
}

uint32_t InstanceParameterLayouts::GetSwitch(uint32_t i) const {
    if (blobs_[kValues] == nullptr || i >= kSwitchCount) return 0;
    return static_cast<const uint32_t*>(blobs_[kValues]->GetBytes())[i];
}

const NameSymbolEntry* InstanceParameterLayouts::GetSwitchName(uint32_t i) const {
    if (blobs_[kNames] == nullptr || i >= kSwitchCount) return nullptr;
    return static_cast<NameSymbolEntry* const*>(blobs_[kNames]->GetBytes())[i];
}

InstanceLayoutRegistry::~InstanceLayoutRegistry() {
    for (ByteStringEntry* blob : blobs_) blob->Release();
}

void InstanceLayoutRegistry::Keep(const InstanceParameterLayouts& layouts) {
    const ParameterLayout* switches = layouts.GetSwitches();
    if (switches == nullptr) return;
    for (const ParameterLayout* kept : layouts_) {
        if (kept == switches) return;
    }
    layouts_.push_back(switches);
    for (ByteStringEntry* blob : layouts.blobs_) {
        blob->AddRef();
        blobs_.push_back(blob);
    }
}

bool ComputeShadowReceive(uint32_t flags, const ModelKeyTable* keys) {
    if ((flags & InstanceFactoryFlags::kAlwaysReceiveShadows) != 0) return true;
    if ((flags & InstanceFactoryFlags::kNeverReceiveShadows) != 0) return false;
    return keys != nullptr && keys->IsKeySet(kShadowReceiveKey);
}

void BuildInstanceParameterLayouts(InstanceParameterLayouts* out, const InstanceDescription& description,
                                   const SceneParameterLayoutSet& set, const MeshResource* model,
                                   const ModelKeyTable* keys) {
    out->ReleaseBlobs();
    for (uint32_t i = 0; i < SceneParameterLayoutSet::kLayoutCount; ++i) {
        out->layouts_[i] = set.layouts != nullptr && i < set.count ? set.layouts[i] : nullptr;
    }
    out->set_ = set;
    out->set_.layouts = out->layouts_;
    out->set_.count = SceneParameterLayoutSet::kLayoutCount;

    const uint32_t flags = description.flags;
    const bool shadowsWeighed = (flags & InstanceFactoryFlags::kShadowReceiveConsidered) != 0;
    uint32_t values[InstanceParameterLayouts::kSwitchCount] = {};
    values[kFactorySwitchGi] = FactorySwitchValue((flags & InstanceFactoryFlags::kGlobalIllumination) != 0);
    values[kFactorySwitchBones] = FactorySwitchValue(model != nullptr && model->GetNodeCount() >= 2);
    values[kFactorySwitchShadowMap] = FactorySwitchValue(shadowsWeighed && ComputeShadowReceive(flags, keys));
    values[kFactorySwitchGiPrt] = FactorySwitchValue((flags & InstanceFactoryFlags::kGiRadianceTransfer) != 0);
    values[kFactorySwitchGiSg] = FactorySwitchValue((flags & InstanceFactoryFlags::kGiSphericalGaussians) != 0);
    values[kFactorySwitchGiSgShadow] =
        FactorySwitchValue(description.gi != nullptr && description.gi[kFactorySplitShadowResource] != nullptr);
    values[kFactorySwitchTexSrt] = FactorySwitchValue((flags & InstanceFactoryFlags::kTextureSrtAnimation) != 0);

    NameSymbolEntry* names[InstanceParameterLayouts::kSwitchCount] = {};
    const ParameterLayout* modelLayout = out->layouts_[SceneParameterLayoutSet::kModelLayout];
    if (modelLayout != nullptr && modelLayout->counts[kParameterBool] >= InstanceParameterLayouts::kSwitchCount) {
        NameSymbolEntry* const* modelNames = modelLayout->names[kParameterBool];
        for (uint32_t i : kFactoryAlwaysNamed) names[i] = modelNames[i];
        if (shadowsWeighed) {
            for (uint32_t i : kFactoryNamedWithShadows) names[i] = modelNames[i];
        }
    }
    // An unnamed switch never reaches a shader, so it stays off.
    for (uint32_t i = 0; i < InstanceParameterLayouts::kSwitchCount; ++i) {
        if (names[i] == nullptr) values[i] = 0;
    }

    ByteStringEntry** blobs = out->blobs_;
    blobs[InstanceParameterLayouts::kValues] = FactoryIntern(values, sizeof(values));
    blobs[InstanceParameterLayouts::kNames] = FactoryIntern(names, sizeof(names));
    uint32_t counts[kParameterKindCount] = {InstanceParameterLayouts::kSwitchCount};
    blobs[InstanceParameterLayouts::kCounts] = FactoryIntern(counts, sizeof(counts));
    for (uint32_t b = 0; b < InstanceParameterLayouts::kNameBlock; ++b) {
        if (blobs[b] == nullptr) return out->ReleaseBlobs();
    }
    const void* nameBlock[kParameterKindCount] = {blobs[InstanceParameterLayouts::kNames]->GetBytes()};
    const void* defaultBlock[kParameterKindCount] = {blobs[InstanceParameterLayouts::kValues]->GetBytes()};
    blobs[InstanceParameterLayouts::kNameBlock] = FactoryIntern(nameBlock, sizeof(nameBlock));
    blobs[InstanceParameterLayouts::kDefaultBlock] = FactoryIntern(defaultBlock, sizeof(defaultBlock));
    if (blobs[InstanceParameterLayouts::kNameBlock] == nullptr ||
        blobs[InstanceParameterLayouts::kDefaultBlock] == nullptr) {
        return out->ReleaseBlobs();
    }
    // The layout itself is interned too: equal switches give the very same layout object.
    const ParameterLayout layout{
        static_cast<NameSymbolEntry* const* const*>(blobs[InstanceParameterLayouts::kNameBlock]->GetBytes()),
        static_cast<const void* const*>(blobs[InstanceParameterLayouts::kDefaultBlock]->GetBytes()),
        static_cast<const uint32_t*>(blobs[InstanceParameterLayouts::kCounts]->GetBytes())};
    blobs[InstanceParameterLayouts::kLayout] = FactoryIntern(&layout, sizeof(layout));
    if (blobs[InstanceParameterLayouts::kLayout] == nullptr) return out->ReleaseBlobs();
    out->layouts_[InstanceParameterLayouts::kSwitchLayout] =
        static_cast<const ParameterLayout*>(blobs[InstanceParameterLayouts::kLayout]->GetBytes());
}

bool CreateModelInstanceData(ModelInstanceRenderer& renderer, ModelData** out, const ModelInstanceDataRequest& request) {
    *out = nullptr;
    if (request.description == nullptr || request.model == nullptr) return false;
    const InstanceDescription& description = *request.description;
    std::unique_ptr<ModelDrawItemBuilder> own;
    ModelDrawItemBuilder* builder = request.builder;
    if (builder == nullptr) {
        own = std::make_unique<ModelDrawItemBuilder>();
        builder = own.get();
    }
    const uint32_t variant = (description.flags & InstanceFactoryFlags::kGlobalIllumination) != 0
                                 ? kSceneParameterVariantWithGi
                                 : kSceneParameterVariantWithoutGi;
    InstanceParameterLayouts layouts;
    BuildInstanceParameterLayouts(&layouts, description, GetSceneParameterNames(variant), request.model,
                                  request.keys);
    if (request.layouts != nullptr) request.layouts->Keep(layouts);
    DrawItemBuildDescription& built = builder->GetDescription();
    built = DrawItemBuildDescription{};
    for (uint32_t i = 0; i < SceneParameterLayoutSet::kLayoutCount; ++i) {
        if (const ParameterLayout* layout = layouts.GetSet().layouts[i]) {
            built.AddGlobal(reinterpret_cast<uint64_t>(layout), kFactoryLayoutCode);
        }
    }
    if ((description.flags & InstanceFactoryFlags::kTextureSrtAnimation) != 0) built.flags = 1;
    if (!builder->Build(request.model, request.overrides)) return false;
    if (description.descriptionOverride != 0) {
        builder->SetResultPointer(reinterpret_cast<const void*>(description.descriptionOverride));
    }
    BuiltModelCache* cache = renderer.GetModelCache();
    if (request.privateData || cache == nullptr) {
        ModelData* model = BuildModelData(renderer, request.device, builder->GetResult());
        if (model != nullptr) model->AddRef();
        *out = model;
        return model != nullptr;
    }
    return GetOrBuildModelData(*cache, renderer, request.device, builder->GetResult(), out);
}

}  // namespace rk::vadrel
