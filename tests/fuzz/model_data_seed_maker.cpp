// Writes the seeds of the model data readers' fuzz targets with the model writers: loose
// material and model blocks, resource archives of LOD groups, materials and a texture, and
// effect containers, and the renderer's animation blocks.
#include <bit>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/model_writer/animation_writer.h"
#include "tools/model_writer/archive_writer.h"
#include "tools/model_writer/effect_writer.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

void WriteSeed(const std::filesystem::path& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::filesystem::create_directories(folder);
    std::ofstream file(folder / name, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// One block of each animation kind, each with two tracks of a few keys.
void WriteAnimationSeeds(const std::filesystem::path& folder) {
    using modelwriter::AnimationKind;
    modelwriter::AnimationTrackDesc track;
    track.target = "seed_target";
    track.keys = {{0, 0}, {10, 1}, {10, 2}, {20, 3}};
    modelwriter::AnimationEntryDesc entry;
    entry.name = "seed_a/seed_b";
    entry.settings.assign(28, 1.0f);
    entry.tracks = {track, track};
    entry.tracks[1].channel = 2;
    entry.tracks[1].interpolation = 1;
    const struct {
        AnimationKind kind;
        uint32_t version;
        const char* name;
    } kinds[] = {{AnimationKind::Material, 0, "material"}, {AnimationKind::Uv, 2, "uv_shared"},
                 {AnimationKind::Uv, 3, "uv"},           {AnimationKind::TexturePattern, 2, "pattern"},
                 {AnimationKind::Visibility, 0, "visibility"}, {AnimationKind::Camera, 0, "camera"},
                 {AnimationKind::Light, 0, "light"},     {AnimationKind::Morph, 0, "morph"}};
    for (const auto& kind : kinds) {
        modelwriter::AnimationDesc desc;
        desc.kind = kind.kind;
        desc.version = kind.version;
        desc.name = "seed_anim";
        desc.shared = "seed_c/seed_d";
        desc.textures = {"seed_texture_0", "seed_texture_1"};
        desc.entries = {entry, entry};
        desc.entries[1].kind = 1;
        WriteSeed(folder, kind.name, modelwriter::WriteAnimation(desc));
    }
}

modelwriter::MaterialDesc SeedMaterial(bool attributes) {
    modelwriter::MaterialDesc desc;
    desc.program = "seed_program";
    desc.alphaThreshold = 64;
    desc.blend = 1;
    desc.floats = {{"diffuse", {{std::bit_cast<uint32_t>(1.0f), 0, 0, 0}}}};
    desc.integers = {{"seed_int", {{1, 2, 3, 4}}}};
    desc.booleans = {{"seed_bool", {{1, 0, 0, 0}}}};
    desc.textures = {{"seed_tex", "seed_res", "diffuse", 0, 1, 2}, {"seed_tex2", "seed_res2", "diffuse", 1, 0, 0}};
    if (attributes) {
        desc.attributes = {{"RenderCa", 2, ""}, {"UsePrior", 1, ""}, {"TrnsPrio", 5, ""},
                           {"TrnsType", 1, ""}, {"Property", 3, "seed_prop"}, {"MaxAniso", 4, ""}};
    }
    return desc;
}

modelwriter::ModelDesc SeedModel(uint32_t meshes) {
    modelwriter::ModelDesc model;
    model.nodes = {{"seed_root", modelwriter::kNoParent, {}}, {"seed_child", 0, {}}};
    modelwriter::MeshGroup group;
    group.name = "seed_group";
    for (uint32_t m = 0; m < meshes; ++m) {
        modelwriter::Mesh mesh;
        mesh.material = "seed_material";
        mesh.vertices.resize(4);
        mesh.vertices[3].position = {1, 2, static_cast<float>(m)};
        mesh.indices = {0, 1, modelwriter::kStripRestart, 2, 3};
        (m % 2 == 0 ? group.opaque : group.transparent).push_back(mesh);
    }
    model.groups = {group};
    return model;
}

std::vector<uint8_t> Dds() {
    std::vector<uint8_t> bytes(128 + 64, 0x33);
    std::fill(bytes.begin(), bytes.begin() + 128, 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    bytes[0] = 'D', bytes[1] = 'D', bytes[2] = 'S', bytes[3] = ' ';
    put(4, 124), put(8, 0x1007), put(12, 4), put(16, 4), put(76, 32), put(80, 0x41), put(88, 32);
    put(92, 0xFF), put(96, 0xFF00), put(100, 0xFF0000), put(104, 0xFF000000);
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 1;
    const std::filesystem::path root = argv[1];
    std::string error;
    WriteSeed(root / "material_block", "plain", modelwriter::WriteMaterial(SeedMaterial(false), &error).value());
    WriteSeed(root / "material_block", "nodes", modelwriter::WriteMaterial(SeedMaterial(true), &error).value());
    WriteSeed(root / "model_block", "one", modelwriter::WriteModel(SeedModel(1), &error).value());
    WriteSeed(root / "model_block", "three", modelwriter::WriteModel(SeedModel(3), &error).value());
    modelwriter::ModelDesc nodes = SeedModel(2);
    nodes.nodeForm = true;
    nodes.topology = 3;
    nodes.version = 5;
    nodes.groups[0].opaque[0].bones = {1, 0};
    nodes.nodeAttributes = {{1, {{"RenderCa", 1, ""}, {"Property", 2, "seed_prop"}}}};
    WriteSeed(root / "model_block", "nodes", modelwriter::WriteModel(nodes, &error).value());

    std::vector<modelwriter::ArchiveEntry> entries = {
        {"VDRMATV5", "seed_m", modelwriter::WriteMaterial(SeedMaterial(true), &error, true).value()},
        {"VDRLDIV1", "seed_lod", modelwriter::WriteLodInfo(1, {{1, 1.0f, 0}, {2, 2.0f, 1}})},
        {"VDRMDLV5", "seed_l0", modelwriter::WriteModel(SeedModel(2), &error, true).value()},
        {"VDRTEXV1", "seed_t", Dds()},
        {"VDRMDLV5", "seed_l1", modelwriter::WriteModel(SeedModel(1), &error, true).value()},
    };
    WriteSeed(root / "resource_archive", "group", modelwriter::WriteArchive(entries, "seed"));
    entries.resize(1);
    WriteSeed(root / "resource_archive", "material", modelwriter::WriteArchive(entries));

    modelwriter::EffectDesc effect;
    effect.vertexShaders = {{"seed_vs", "main", tools::chunk::WriteShaderContainer("seed_vs", {}, {"vs"})}};
    effect.pixelShaders = {{"seed_ps", "main", tools::chunk::WriteShaderContainer("seed_ps", {}, {"ps"})}};
    modelwriter::EffectPassDesc pass;
    pass.name = "seed_pass";
    pass.vertexShader = 0;
    pass.pixelShader = 0;
    pass.resources = {{"seed_texture", {1, 2}}};
    pass.constants = {{"seed_constant", {std::bit_cast<uint32_t>(0.5f)}}};
    effect.techniques = {{"seed_a", "seed_b", {pass, pass}}};
    WriteSeed(root / "effect_resource", "two_passes", modelwriter::WriteEffect(effect));
    WriteAnimationSeeds(root / "animation_block");
    return 0;
}
