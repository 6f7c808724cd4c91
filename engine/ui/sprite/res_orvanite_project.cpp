#include "engine/ui/sprite/res_orvanite_project.h"

#include <cstring>
#include <string>

#include "engine/render/device/device_resources.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/text/glyph_warm_up.h"

namespace rk::ui {
namespace {

const fnd::ResourceTypeInfo kProjectResourceType{"ResOrvaniteProject", "ResOrvaniteProject", sizeof(ResOrvaniteProject),
                                                 0, &fnd::CreateResourceObject<ResOrvaniteProject>};
// Packs carry layouts under this class name; a loose layout file is known by its extension.
fnd::ResourceTypeRegistration gProjectRegistration{&kProjectResourceType, "swif"};
fnd::ResourceTypeRegistrationEntry gProjectEntry(gProjectRegistration);

// Layout files name a texture by its file ("window.dds"); the texture resource is named by
// the file's stem.
std::string TextureResourceName(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    return std::string(dot == std::string_view::npos ? fileName : fileName.substr(0, dot));
}

// Without a rendering device a texture resource holds no view (at most an empty texture kept
// for a device made later), so a found texture gains one only once a device exists.
bool HasRenderingDevice() {
    const gfx::Graphics* graphics = gfx::Graphics::GetInstance();
    return graphics != nullptr && graphics->GetRenderingDevice() != nullptr;
}

// Looks textures up among everything loaded, for the textures a layout's own pack lacks.
class LoadedResourceResolver final : public fnd::ResourceResolver {
public:
    explicit LoadedResourceResolver(const fnd::ResourceManager& manager) : manager_(manager) {}
    fnd::ManagedResource* GetResource(qel::fnd::IAllocator* /*allocator*/, const char* name,
                                      const fnd::ResourceTypeInfo* type) override {
        return manager_.GetResource(name, type);
    }

private:
    const fnd::ResourceManager& manager_;
};

}  // namespace

void ProjectInstance::SetTables(std::vector<std::unique_ptr<OrvaniteTextureTable>> newTables) {
    tables = std::move(newTables);
    tableList.clear();
    for (const auto& table : tables) tableList.push_back(table.get());
}

OrvaniteTextureTable* ProjectInstance::FindTable(std::string_view listName) const {
    if (project == nullptr) return nullptr;
    const auto& lists = project->GetTextureLists();
    for (size_t i = 0; i < lists.size() && i < tables.size(); ++i) {
        if (lists[i].GetName() == listName) return tables[i].get();
    }
    return nullptr;
}

ResOrvaniteProject::~ResOrvaniteProject() { Clear(); }

const fnd::ResourceTypeInfo* ResOrvaniteProject::GetTypeInfo() { return &kProjectResourceType; }

void ResOrvaniteProject::OnLoad(void* data, uint64_t size, void* /*context*/) {
    LoadImage(static_cast<uint8_t*>(data), size);
}

void ResOrvaniteProject::LoadImage(uint8_t* image, uint64_t size) {
    tables_.clear();
    texturesResolved_ = false;
    texturesFoundUnviewed_ = false;
    fontsReady_ = false;
    data_ = Orvanite::LayoutData();
    loadError_ = image != nullptr ? data_.Load(image, size) : Orvanite::LoadError::kTooSmall;
    if (loadError_ != Orvanite::LoadError::kNone) return;
    // Only the texture lists are read here: the scenes are built per instance.
    const std::unique_ptr<Orvanite::Project> reader = Orvanite::Project::CreateWithoutScenes(data_);
    if (reader == nullptr) return;
    for (const Orvanite::TextureList& list : reader->GetTextureLists()) {
        tables_.push_back(std::make_unique<OrvaniteTextureTable>(list.GetCount()));
    }
}

void ResOrvaniteProject::OnUnload(void* /*data*/, uint64_t /*size*/) { Clear(); }

void ResOrvaniteProject::Clear() {
    tables_.clear();
    data_ = Orvanite::LayoutData();
    dataCopy_.clear();
    dataCopy_.shrink_to_fit();
    texturesResolved_ = false;
    texturesFoundUnviewed_ = false;
    fontsReady_ = false;
}

void ResOrvaniteProject::OnReload(void* data, uint64_t size) {
    Clear();
    if (data == nullptr) return;
    dataCopy_.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    LoadImage(dataCopy_.data(), dataCopy_.size());
}

void ResOrvaniteProject::ResolveDependencies(fnd::ResourceResolver* resolver) {
    if (texturesResolved_ || resolver == nullptr || !data_.IsLoaded()) return;
    const std::unique_ptr<Orvanite::Project> reader = Orvanite::Project::CreateWithoutScenes(data_);
    if (reader == nullptr) return;
    bool allFound = true;
    bool allViewed = true;
    const auto& lists = reader->GetTextureLists();
    for (size_t l = 0; l < lists.size() && l < tables_.size(); ++l) {
        OrvaniteTextureTable& table = *tables_[l];
        for (uint32_t t = 0; t < table.GetCount(); ++t) {
            if (table.GetTexture(t) != nullptr) continue;
            const std::string name = TextureResourceName(lists[l].GetTextureName(t));
            auto* texture = static_cast<gfnd::ResTexture*>(
                resolver->GetResource(GetDataAllocator(), name.c_str(), gfnd::ResTexture::GetTypeInfo()));
            platform::gpu::ShaderResourceView* view = GetTextureView(texture);
            table.SetTexture(t, view, lists[l].GetTextureFlags(t));
            allFound = allFound && texture != nullptr;
            allViewed = allViewed && view != nullptr;
        }
    }
    // A texture that is missing now is looked for again at the next resolve.
    texturesResolved_ = allViewed;
    texturesFoundUnviewed_ = allFound && !allViewed;
}

bool ResOrvaniteProject::AreTexturesWaitingForDevice() const {
    return texturesFoundUnviewed_ && !HasRenderingDevice();
}

void ResOrvaniteProject::WarmUpGlyphs(const std::shared_ptr<UITextInterface>& texts,
                                      std::shared_ptr<Orvanite::DisplaySettings> display) {
    if (fontsReady_ || texts == nullptr || !data_.IsLoaded()) return;
    const std::unique_ptr<Orvanite::Project> reader = Orvanite::Project::CreateFromData(data_);
    if (reader == nullptr) return;
    reader->SetDisplay(std::move(display));
    GlyphWarmUp warmUp;
    warmUp.AddProject(texts, *reader);
    // A font's update runs its queued requests and waits for them; the handles are not kept
    // beyond that, as a font may go before the layout does.
    for (const font::GlyphRequestHandle& request : warmUp.Request()) {
        if (!request.IsReady()) request.font->Update();
    }
    fontsReady_ = true;
}

ResOrvaniteProject* GetProjectResource(const char* name) {
    fnd::ResourceManager* manager = fnd::ResourceManager::GetInstance();
    if (manager == nullptr || name == nullptr) return nullptr;
    auto* project =
        static_cast<ResOrvaniteProject*>(manager->GetRequiredResource(name, ResOrvaniteProject::GetTypeInfo()));
    if (project != nullptr && !project->AreTexturesResolved() && !project->AreTexturesWaitingForDevice()) {
        LoadedResourceResolver resolver(*manager);
        project->ResolveDependencies(&resolver);
    }
    return project;
}

platform::gpu::ShaderResourceView* GetTextureView(const gfnd::ResTexture* texture) {
    const auto* view = texture != nullptr ? dynamic_cast<const vadrel::ImplGpu::TextureViewGpu*>(texture->GetTexture()) : nullptr;
    return view != nullptr ? view->GetBindableView() : nullptr;
}

namespace {

// The table and the list of that name, or of the project's first list for an empty name.
struct BoundList {
    OrvaniteTextureTable* table = nullptr;
    const Orvanite::TextureList* list = nullptr;
};
BoundList FindBoundList(const ProjectInstance& instance, std::string_view listName) {
    if (instance.project == nullptr) return {};
    const auto& lists = instance.project->GetTextureLists();
    if (listName.empty()) {
        if (lists.empty() || instance.tables.empty()) return {};
        return {instance.tables.front().get(), &lists.front()};
    }
    return {instance.FindTable(listName), instance.project->FindTextureList(listName)};
}

}  // namespace

bool SetProjectTextureObject(platform::gpu::ShaderResourceView* texture, ProjectInstance& instance,
                             std::string_view listName, std::string_view textureName) {
    const BoundList bound = FindBoundList(instance, listName);
    if (texture == nullptr || bound.table == nullptr || bound.list == nullptr) return false;
    for (uint32_t t = 0; t < bound.list->GetCount(); ++t) {
        if (bound.list->GetTextureName(t).starts_with(textureName)) {
            bound.table->SetImageTexture(t, texture);
            return true;
        }
    }
    return false;
}

bool SetProjectTexture(const gfnd::ResTexture* texture, ProjectInstance& instance, std::string_view listName,
                       std::string_view textureName) {
    return SetProjectTextureObject(GetTextureView(texture), instance, listName, textureName);
}

bool SetProjectTextureAt(const gfnd::ResTexture* texture, ProjectInstance& instance, std::string_view listName,
                         uint16_t index) {
    const BoundList bound = FindBoundList(instance, listName);
    platform::gpu::ShaderResourceView* view = GetTextureView(texture);
    if (bound.table == nullptr || view == nullptr || index >= bound.table->GetCount()) return false;
    bound.table->SetImageTexture(index, view);
    return true;
}

}  // namespace rk::ui
