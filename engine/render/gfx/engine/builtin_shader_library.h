#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace rk::vadrel {
class RenderManagerBase;
}

namespace rk::gfx {

// The renderer's built-in shader containers ("simple_vs", "copy_rect", ...) read from the
// folder the build writes them to, one "<name>.shader" file each. The library keeps the
// bytes: it must outlive the render manager it registers them with.
class BuiltinShaderLibrary {
public:
    static constexpr const char* kExtension = ".shader";
    // A container file larger than this is not a shader container: it is skipped.
    static constexpr uint64_t kMaxContainerBytes = 16ull << 20;

    // Reads every container of the folder, in name order, replacing what was read before.
    // Returns the number read; 0 (with a message on standard error) when the folder
    // cannot be read or holds none.
    uint32_t LoadDirectory(const std::string& directory);
    // Hands every container to the manager under its name.
    void RegisterWith(vadrel::RenderManagerBase& manager) const;

    [[nodiscard]] uint32_t GetCount() const { return static_cast<uint32_t>(containers_.size()); }
    [[nodiscard]] const std::string& GetName(uint32_t i) const { return containers_[i].name; }

private:
    struct Container {
        std::string name;
        std::vector<char> bytes;
    };
    std::vector<Container> containers_;
};

}  // namespace rk::gfx
