#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace rk::vadrel {
class IRenderResource;
class MeshResource;
}  // namespace rk::vadrel

namespace rk::gfx {

// The named properties of a model description: a value is true when it is not zero.
using ModelPropertyMap = std::map<std::string, uint32_t, std::less<>>;

// The render flag mask a new model takes from its description's properties. An absent
// property sets nothing; a present shadow property always sets one of its two bits, so a
// missing one and a false one differ.
[[nodiscard]] uint32_t BuildModelRenderFlags(const ModelPropertyMap& properties);

// What model creation is handed: the instance's three global-illumination textures, the
// model, a word handed through and the named render properties.
struct ModelDescription {
    static constexpr uint32_t kGiTextures = 3;
    vadrel::IRenderResource* giTextures[kGiTextures] = {};
    vadrel::MeshResource* model = nullptr;
    uint64_t word = 0;
    ModelPropertyMap properties;
};

}  // namespace rk::gfx
