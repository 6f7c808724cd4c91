#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/resource/resource/managed_resource.h"
#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/render/orvanite_texture_table.h"

namespace Orvanite {
class Project;
struct DisplaySettings;
}

namespace rk::gfnd {
class ResTexture;
}

namespace rk::ui {

class UITextInterface;

// One instance of a layout project with the texture tables it draws with (copies of its
// resource's tables, so that an instance can swap a texture of its own).
struct ProjectInstance {
    std::unique_ptr<Orvanite::Project> project;
    std::vector<std::unique_ptr<OrvaniteTextureTable>> tables;
    // The tables as the renderer takes them, by texture-list index.
    std::vector<const OrvaniteTextureTable*> tableList;

    void SetTables(std::vector<std::unique_ptr<OrvaniteTextureTable>> newTables);
    [[nodiscard]] OrvaniteTextureTable* FindTable(std::string_view listName) const;
};

// A layout file as a resource: its relocated data and one texture table per texture list,
// filled from the texture resources of the same names when it resolves. Instances are made
// from it by the UI manager.
class ResOrvaniteProject final : public fnd::ManagedResource {
public:
    static constexpr std::string_view kProjectTypeName = "OrvaniteProject";

    explicit ResOrvaniteProject(qel::fnd::IAllocator* allocator) : ManagedResource(allocator) {}
    ~ResOrvaniteProject() override;
    [[nodiscard]] static const fnd::ResourceTypeInfo* GetTypeInfo();

    void OnLoad(void* data, uint64_t size, void* context) override;
    void OnUnload(void* data, uint64_t size) override;
    void ResolveReferences(fnd::ResourceResolver* resolver) override { ResolveDependencies(resolver); }
    // A developer reload: the new bytes are copied, so the caller's buffer may go.
    void OnReload(void* data, uint64_t size) override;

    // Looks every still empty texture slot up as a texture resource of the texture's name.
    void ResolveDependencies(fnd::ResourceResolver* resolver);
    // Once per load: builds the glyphs of the layout's text casts (GlyphWarmUp) and waits for
    // them, so that a screen's texts are there for its first draw. Without a text interface
    // it waits for a later call. The texts are sized for the display given (the UI manager's
    // that will draw the layout).
    void WarmUpGlyphs(const std::shared_ptr<UITextInterface>& texts, std::shared_ptr<Orvanite::DisplaySettings> display);
    [[nodiscard]] bool AreFontsReady() const { return fontsReady_; }

    // Null when the bytes were not a layout file.
    [[nodiscard]] const Orvanite::LayoutData* GetLayoutData() const { return data_.IsLoaded() ? &data_ : nullptr; }
    [[nodiscard]] const std::vector<std::unique_ptr<OrvaniteTextureTable>>& GetTextureTables() const { return tables_; }
    [[nodiscard]] OrvaniteTextureTable* GetTextureTable(size_t index) const {
        return index < tables_.size() ? tables_[index].get() : nullptr;
    }
    [[nodiscard]] bool AreTexturesResolved() const { return texturesResolved_; }
    // Every texture resource was found but some have no view, and no rendering device exists
    // to make one: looking them up again finds nothing new until a device is made.
    [[nodiscard]] bool AreTexturesWaitingForDevice() const;
    [[nodiscard]] Orvanite::LoadError GetLoadError() const { return loadError_; }

private:
    void LoadImage(uint8_t* image, uint64_t size);
    void Clear();

    Orvanite::LayoutData data_;
    Orvanite::LoadError loadError_ = Orvanite::LoadError::kNone;
    std::vector<std::unique_ptr<OrvaniteTextureTable>> tables_;
    std::vector<uint8_t> dataCopy_;
    bool texturesResolved_ = false;
    // Every texture was found, but some hold no view (none can without a device).
    bool texturesFoundUnviewed_ = false;
    bool fontsReady_ = false;
};

// The loaded project resource of that name, or null. Every caller needs the project it names,
// so a name that finds nothing is counted among the resource manager's missing names. Textures
// its own pack lacked are looked for again among everything loaded.
[[nodiscard]] ResOrvaniteProject* GetProjectResource(const char* name);

// The texture shader view a texture resource holds, or null.
[[nodiscard]] platform::gpu::ShaderResourceView* GetTextureView(const gfnd::ResTexture* texture);

// Texture replacement in an instance, in the named texture list or, for an empty name, the
// project's first: the first entry whose name begins with `textureName`, or entry `index`.
// False, with nothing changed, when the list, the entry or the texture is missing.
bool SetProjectTexture(const gfnd::ResTexture* texture, ProjectInstance& instance, std::string_view listName,
                       std::string_view textureName);
bool SetProjectTextureObject(platform::gpu::ShaderResourceView* texture, ProjectInstance& instance,
                             std::string_view listName, std::string_view textureName);
bool SetProjectTextureAt(const gfnd::ResTexture* texture, ProjectInstance& instance, std::string_view listName,
                         uint16_t index);

}  // namespace rk::ui
