#pragma once
// Model files made by the model writer for the tests that load visual models, and a resolver
// answering one material for every name such a model asks for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/resource/mesh_resource.h"
#include "tools/model_writer/model_writer.h"

namespace picture_test {

// The file of `model`; a model the writer refuses fails the calling test and gives no bytes.
inline std::vector<uint8_t> WrittenModel(const modelwriter::ModelDesc& model) {
    std::string error;
    auto bytes = modelwriter::WriteModel(model, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<uint8_t>{});
}

// The file of `model` with one mesh group, `groupName`, drawing `mesh` opaque.
inline std::vector<uint8_t> WrittenOpaqueModel(modelwriter::ModelDesc model, const std::string& groupName,
                                               modelwriter::Mesh mesh) {
    modelwriter::MeshGroup group;
    group.name = groupName;
    group.opaque = {std::move(mesh)};
    model.groups = {std::move(group)};
    return WrittenModel(model);
}

// A triangle of `material` at (0, 0, 0), (1, 0, 0) and (0, 1, 0).
inline modelwriter::Mesh TriangleMesh(const std::string& material) {
    modelwriter::Mesh mesh;
    mesh.material = material;
    mesh.vertices.resize(3);
    mesh.vertices[1].position = {1, 0, 0};
    mesh.vertices[2].position = {0, 1, 0};
    mesh.indices = {0, 1, 2};
    return mesh;
}

// Hands every material the model asks for the one material it holds.
class OneMaterialResolver final : public rk::vadrel::IObjectResolver {
public:
    explicit OneMaterialResolver(rk::vadrel::IRenderResource* material) : material_(material) {}
    rk::vadrel::IRenderResource* Resolve(uint64_t tag, const rk::vadrel::NameSymbolEntry*) override {
        return tag == rk::vadrel::kTagMaterial ? material_ : nullptr;
    }

private:
    rk::vadrel::IRenderResource* material_;
};

}  // namespace picture_test
