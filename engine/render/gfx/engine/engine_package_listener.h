#pragma once
#include <cstdint>
#include <string>

#include "engine/core/object/referenced_object.h"
#include "engine/resource/resource/resource_manager.h"

namespace rk::fnd {
class Packfile;
}
namespace rk::vadrel {
class RenderManager;
}

namespace rk::gfx {

class ShaderListTables;

// Hears the resource manager about packfiles and acts when the one of the watched name
// (the graphics context's resource package, "shader" by default) is added: what it does is
// the handler it was made with. A reloaded package is handled again.
class EnginePackageListener final : public fnd::ReferencedObject, public fnd::ResourceManager::ResourceListener {
public:
    using PackageHandler = void (*)(void* owner, fnd::Packfile& package);

    // The name is copied: the listener never reads the caller's text again.
    EnginePackageListener(qel::fnd::IAllocator* allocator, void* owner, const char* watchedName,
                          PackageHandler handler);

    // Exact byte comparison of the names: a package differing only in case is ignored.
    void OnResourceAdded(fnd::ManagedResource* resource) override;
    void OnResourceRemoved(fnd::ManagedResource* resource) override { (void)resource; }

    [[nodiscard]] const char* GetWatchedName() const { return watchedName_.c_str(); }

private:
    void* owner_;
    std::string watchedName_;
    PackageHandler handler_;
};

// The names the engine's handler binds and where each goes.
enum class EngineDefaultTexture : uint32_t {
    kEnvironmentBrdf,       // "env_brdf": the render manager's registry, texture type
    kColorGradingDefault,   // "ColorGradingLUT_default": colour-grading slot 0
    kColorGradingWhite,     // "ColorGradingLUT_wb": colour-grading slot 1
    kMipColor,              // "mip_color": the render manager's mip colour texture
    kCommonCdrf,            // "Common_CDRF": the render manager's CDRF texture
    kNoiseLowFrequency,     // "noise_low_freq": atmosphere
    kNoiseHighFrequency,    // "noise_hi_freq": atmosphere
    kNoiseCurl,             // "noise_curl": atmosphere
    kWeatherStorm,          // "weather_storm": the atmosphere's default (storm) weather
    kMoon,                  // "moon": atmosphere
    kCount,
};
inline constexpr uint32_t kEngineDefaultTextureCount = static_cast<uint32_t>(EngineDefaultTexture::kCount);
// The texture name of each entry, in the enumeration's order.
[[nodiscard]] const char* GetEngineDefaultTextureName(EngineDefaultTexture texture);

// The engine's package work: binds the default textures of the package's texture
// resources (in the package's order; names outside the table are ignored), then fills
// `tables` afresh with the package's shader lists and hands them to the render manager.
void BindEnginePackage(fnd::Packfile& package, vadrel::RenderManager& manager, ShaderListTables* tables);

}  // namespace rk::gfx
