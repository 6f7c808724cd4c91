#include "engine/render/gfx/resource/res_model.h"

#include <cstring>

#include "engine/render/gfx/graphics.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_reader.h"
#include "engine/render/resource/model_set.h"
#include "engine/render/resource/relocatable_data.h"
#include "engine/render/resource/resource_archive.h"
#include "engine/resource/resource/resource_type_info.h"
#include "engine/resource/resource/resource_type_registry.h"

namespace rk::gfnd {
namespace {

const fnd::ResourceTypeInfo kResModelType{"ResModel", "ResModel", sizeof(ResModel), 0,
                                          &fnd::CreateResourceObject<ResModel>};
fnd::ResourceTypeRegistration g_resModelRegistration{&kResModelType, "model"};
fnd::ResourceTypeRegistrationEntry g_resModelEntry(g_resModelRegistration);

const fnd::ResourceTypeInfo kResTerrainModelType{"ResTerrainModel", "ResVantelTerrainModel", sizeof(ResTerrainModel), 0,
                                                 &fnd::CreateResourceObject<ResTerrainModel>};
fnd::ResourceTypeRegistration g_resTerrainModelRegistration{&kResTerrainModelType, "terrain-model"};
fnd::ResourceTypeRegistrationEntry g_resTerrainModelEntry(g_resTerrainModelRegistration);

// Materials are bound to the resources the load holds, through their references.
constexpr uint32_t kModelBindingFlags = vadrel::MeshResource::kUseDefault | vadrel::MeshResource::kBindReferences;

vadrel::ImplGpu::RenderingDeviceGpu* ModelRenderingDevice() {
    gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    return graphics != nullptr ? graphics->GetRenderingDevice() : nullptr;
}

// The renderer's binding asks by tag and interned name; the load is searched by text.
class ModelObjectResolver final : public vadrel::IObjectResolver {
public:
    explicit ModelObjectResolver(ResourceDependencyResolver& resolver) : resolver_(resolver) {}
    vadrel::IRenderResource* Resolve(uint64_t tag, const vadrel::NameSymbolEntry* name) override {
        return name != nullptr ? resolver_.Resolve(tag, name->GetText()) : nullptr;
    }

private:
    ResourceDependencyResolver& resolver_;
};

}  // namespace

const fnd::ResourceTypeInfo* ResModel::GetTypeInfo() { return &kResModelType; }
const fnd::ResourceTypeInfo* ResTerrainModel::GetTypeInfo() { return &kResTerrainModelType; }

ResModel::~ResModel() {
    ReplaceModel(nullptr);
    if (merged_ != nullptr) merged_->Release();
    if (lodSet_ != nullptr) lodSet_->Release();
}

void ResModel::OnLoad(void* data, uint64_t size, void* context) {
    (void)context;
    (void)LoadModel(data, size);
}

void ResModel::OnUnload(void* data, uint64_t size) {
    (void)data;
    (void)size;
    ReplaceModel(nullptr);
}

void ResModel::OnReload(void* data, uint64_t size) {
    // A model with a level-of-detail set keeps the model the set was made from.
    if (mode_ == Mode::Model && lodSet_ != nullptr) return;
    (void)LoadModel(data, size);
}

bool ResModel::LoadModel(void* data, uint64_t size, const char** reason) {
    vadrel::ImplGpu::RenderingDeviceGpu* device = ModelRenderingDevice();
    const bool terrain = mode_ == Mode::Terrain;
    vadrel::MeshResource* made = nullptr;
    const char* why = nullptr;
    if (vadrel::IsResourceArchive(data, size, nullptr, nullptr)) {
        if (!vadrel::LoadModelFromArchive(device, data, size, terrain, &made, &why)) made = nullptr;
    } else {
        const vadrel::RelocationResult resolved = vadrel::RelocatableData::ResolveOffsets(data, size);
        if (!resolved.done) {
            if (reason != nullptr) *reason = resolved.reason;
            return false;
        }
        const vadrel::ModelLevelSource level{0, static_cast<const uint8_t*>(data), size};
        made = terrain ? vadrel::BuildTerrainModel(device, &level, 1, &why) : vadrel::BuildModel(device, &level, 1, &why);
        (void)vadrel::RelocatableData::UnresolveOffsets(data, size);
    }
    if (made == nullptr) {
        if (reason != nullptr) *reason = why != nullptr ? why : "the renderer refused the model";
        return false;
    }
    ReplaceModel(made);
    made->Release();  // the build's reference; ReplaceModel took its own
    model_->SetDebugName(GetName());
    if (!terrain) RebuildBindPoses();
    return true;
}

void ResModel::ReplaceModel(vadrel::MeshResource* model) {
    if (model != nullptr) model->AddRef();
    if (model_ != nullptr) model_->Release();
    model_ = model;
    if (model_ == nullptr) bindPoses_.clear();
}

void ResModel::RebuildBindPoses() {
    const uint32_t count = model_ != nullptr ? model_->GetNodeCount() : 0;
    bindPoses_.resize(count);
    for (uint32_t i = 0; i < count; ++i) {
        qel::math::Matrix44 node;
        std::memcpy(node.m, model_->GetNodeMatrix(i), sizeof(node.m));
        bindPoses_[i] = qel::math::Matrix44FromAffine(node);
    }
}

vadrel::MeshResource* ResModel::EnsureMergedModel() {
    if (lodSet_ == nullptr) return nullptr;
    if (merged_ != nullptr) return merged_;
    vadrel::MeshResource* levels[vadrel::ModelSet::kSlotCount] = {};
    const uint32_t count = lodSet_->List(levels, nullptr, nullptr);
    bool sameNodeCount = false;
    merged_ = count != 0 ? vadrel::MeshResource::Combine(levels, count, 0, nullptr, lodSet_, &sameNodeCount) : nullptr;
    if (merged_ != nullptr) merged_->AddRef();
    return merged_;
}

const vadrel::MeshResource* ResModel::MaterialModel() const { return lodSet_ != nullptr ? merged_ : model_; }

vadrel::MeshResource* ResModel::GetModelData() { return lodSet_ != nullptr ? EnsureMergedModel() : model_; }

uint32_t ResModel::GetNodeCount() {
    const vadrel::MeshResource* model = GetModelData();
    return model != nullptr ? model->GetNodeCount() : 0;
}

const char* ResModel::GetNodeName(uint32_t index) {
    const vadrel::MeshResource* model = GetModelData();
    return model != nullptr ? model->GetNodeName(index) : nullptr;
}

uint32_t ResModel::GetNodeParent(uint32_t index) const {
    const uint16_t parent = model_ != nullptr ? model_->GetNodeParent(index) : vadrel::MeshResource::kNoParent;
    return parent == vadrel::MeshResource::kNoParent ? kNoParent : parent;
}

const qel::math::Matrix44* ResModel::GetBindPoseMatrices(uint32_t* count) const {
    if (count != nullptr) *count = static_cast<uint32_t>(bindPoses_.size());
    return bindPoses_.empty() ? nullptr : bindPoses_.data();
}

bool ResModel::HasMaterial(const char* name) const {
    const vadrel::MeshResource* model = MaterialModel();
    if (model == nullptr || name == nullptr) return false;
    for (uint32_t i = 0; i < model->GetMaterialCount(); ++i) {
        const vadrel::NameSymbolEntry* entry = model->GetMaterialName(i);
        if (entry != nullptr && std::strcmp(entry->GetText(), name) == 0) return true;
    }
    return false;
}

void ResModel::CollectMaterialNames(std::vector<const char*>* names) const {
    const vadrel::MeshResource* model = MaterialModel();
    if (model == nullptr || names == nullptr) return;
    for (uint32_t i = 0; i < model->GetMaterialCount(); ++i) {
        const vadrel::NameSymbolEntry* entry = model->GetMaterialName(i);
        if (entry != nullptr && entry->GetText() != nullptr && entry->GetText()[0] != '\0') {
            names->push_back(entry->GetText());
        }
    }
}

uint32_t ResModel::GetLodCount() const { return lodSet_ != nullptr ? lodSet_->GetCount() : 1; }

void ResModel::SetLodCount(uint32_t count) {
    if (count < 2 || lodSet_ != nullptr) return;
    lodSet_ = vadrel::ModelSet::Create();
    if (lodSet_ == nullptr) return;
    lodSet_->AddRef();
    if (model_ != nullptr) (void)lodSet_->Put(0, model_, 0);
}

void ResModel::SetLodModel(uint32_t index, ResModel* other) {
    if (lodSet_ == nullptr || other == nullptr) return;
    vadrel::MeshResource* model = other->GetModelData();
    if (model == nullptr) return;
    if (lodSet_->Put(index, model, 0) && merged_ != nullptr) {
        // A new level makes the merged model stale.
        merged_->Release();
        merged_ = nullptr;
    }
}

void ResModel::ResolveReferences(fnd::ResourceResolver* resolver) {
    ResourceDependencyResolver dependencies(resolver, &dependencies_);
    ModelObjectResolver objects(dependencies);
    if (vadrel::MeshResource* merged = EnsureMergedModel()) (void)merged->BindMaterials(objects, kModelBindingFlags);
    if (model_ != nullptr) (void)model_->BindMaterials(objects, kModelBindingFlags);
}

}  // namespace rk::gfnd
