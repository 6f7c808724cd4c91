// Writes the particle effect image reader's seeds with the effect image writer: an image
// with blocks, curves, child effects, textures and address pairs, an old-revision image and
// an image of two emitters. Each seed is relocated once first, so that none is refused.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/gfx/effect/effect_image.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace {

using Layout = rk::eff::EffectImageLayout;
using namespace effimagewriter;

EmitterDesc FullEmitter() {
    EmitterDesc emitter;
    emitter.listedChildren = {"ember", "smoke"};
    emitter.referenceFlags = Layout::kReferencesTextures;
    emitter.textures = {"tex_spark", "tex_glow"};
    emitter.model = "shard";
    emitter.childRecords = {{.flags = 1, .times = {0.5f, 0, 0, 0, 0}, .name = "ember"}};
    const BlockDesc block{{{true, {{0, 0.0f, 1.0f}, {20, 1.0f, 0.0f}}}, {false, {}}}};
    for (uint64_t field : {uint64_t{2160}, uint64_t{8144}, uint64_t{Layout::kTextureReferences + 152},
                           uint64_t{Layout::kChildRecords + Layout::kChildBlock}, uint64_t{Layout::kBlockTables}}) {
        emitter.blocks[field] = block;
    }
    emitter.sharedBlockFields = {2296, 13256};
    emitter.sharedBlock = block;
    emitter.addressPairs = {{0, 16}, {144, 0}};
    return emitter;
}

bool SaveEffectSeed(const std::filesystem::path& folder, const char* name, const std::vector<uint8_t>& bytes) {
    std::vector<uint8_t> copy = bytes;
    const char* reason = "";
    if (rk::eff::RelocateEffectImage(copy.data(), copy.size(), &reason) == nullptr) {
        std::fprintf(stderr, "%s: %s\n", name, reason);
        return false;
    }
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: effect_image_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "effect_image";
    std::filesystem::create_directories(folder);
    bool ok = SaveEffectSeed(folder, "full.pemt", WriteEffectImage({.emitters = {FullEmitter()}}));
    ok = SaveEffectSeed(folder, "old.pemt", WriteEffectImage({.version = 10, .revisionDigit = -50, .emitters = {FullEmitter()}})) && ok;
    ok = SaveEffectSeed(folder, "two.pemt", WriteEffectImage({.emitters = {FullEmitter(), {}}})) && ok;
    EmitterDesc moving = FullEmitter();
    moving.hasMotion = true;
    moving.motion = {.rate = 30.0f, .burst = 5, .life = 0.5f, .speed = 1.0f, .startSize = 0.1f, .maxParticles = 64, .pull = {0.0f, -1.0f, 0.0f}};
    moving.blocks[2744 + 96] = {{{true, {{0, 1.0f, 0.0f}, {30, 0.0f, 0.0f}}}}};
    ok = SaveEffectSeed(folder, "moving.pemt", WriteEffectImage({.emitters = {moving}})) && ok;
    return ok ? 0 : 1;
}
