#include "engine/render/gfx/resource/res_material.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/resource/resource/resource_resolver.h"
#include "engine/resource/resource/resource_type_registry.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace {

using rk::gfnd::ResMaterial;

std::vector<uint8_t> MaterialBlock(const std::string& program) {
    modelwriter::MaterialDesc desc;
    desc.program = program;
    desc.textures = {{"rm_tex", "rm_res", "diffuse", 0, 0, 0}};
    std::string error;
    auto block = modelwriter::WriteMaterial(desc, &error);
    EXPECT_TRUE(block.has_value()) << error;
    return block.value_or(std::vector<uint8_t>{});
}

// A load that holds the material resources it is given, by name.
class MaterialLoad final : public rk::fnd::ResourceResolver {
public:
    void Add(ResMaterial* material) { materials_.push_back(material); }
    rk::fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char* name,
                                          const rk::fnd::ResourceTypeInfo* type) override {
        if (type != ResMaterial::GetTypeInfo()) return nullptr;
        for (ResMaterial* material : materials_) {
            if (std::string(material->GetName()) == name) return material;
        }
        return nullptr;
    }

private:
    std::vector<ResMaterial*> materials_;
};

TEST(ResMaterial, TheTypeIsRegisteredUnderItsClassNameAndExtension) {
    test_support::CountingAllocator heap;
    rk::fnd::ResourceTypeRegistry registry(&heap);
    ASSERT_TRUE(registry.Fill());
    const rk::fnd::ResourceTypeInfo* type = ResMaterial::GetTypeInfo();
    EXPECT_STREQ(type->typeName, "ResMaterial");
    EXPECT_EQ(registry.FindTypeByName("ResVantelMaterial"), type);
    EXPECT_EQ(registry.FindTypeByName("ResMaterial"), nullptr) << "keyed by the class name";
    EXPECT_EQ(registry.FindTypeByExtension("material"), type);
    EXPECT_FALSE(type->IsBina());
}

TEST(ResMaterial, LoadBuildsTheMaterialAndAGoodReloadANewBindingObject) {
    test_support::CountingAllocator heap;
    {
        ResMaterial resource(&heap);
        resource.SetName("rm_skin");
        std::vector<uint8_t> block = MaterialBlock("rm_program");
        const std::vector<uint8_t> original = block;
        const char* reason = nullptr;
        ASSERT_TRUE(resource.Build(block.data(), block.size(), &reason)) << reason;
        EXPECT_EQ(block, original) << "the block is left as it was";
        rk::vadrel::Material* material = resource.GetMaterial();
        rk::vadrel::MaterialRef* binding = resource.GetBinding();
        ASSERT_NE(material, nullptr);
        ASSERT_NE(binding, nullptr);
        EXPECT_EQ(binding->GetReferred(), nullptr) << "bound only at resolution";
        resource.ResolveReferences(nullptr);
        EXPECT_EQ(binding->GetReferred(), material);
        EXPECT_EQ(binding->QueryInterface(rk::vadrel::kTagMaterial), material);

        // Refused bytes keep the material and the binding object there were.
        std::vector<uint8_t> cut(block.begin(), block.begin() + 20);
        resource.OnReload(cut.data(), cut.size());
        EXPECT_EQ(resource.GetMaterial(), material);
        EXPECT_EQ(resource.GetBinding(), binding);
        resource.OnReload(nullptr, 0);
        EXPECT_EQ(resource.GetBinding(), binding);

        // New bytes: a new, empty binding object, bound at the next resolution.
        std::vector<uint8_t> other = MaterialBlock("rm_other_program");
        resource.OnReload(other.data(), other.size());
        ASSERT_NE(resource.GetBinding(), binding);
        EXPECT_EQ(resource.GetBinding()->GetReferred(), nullptr);
        resource.ResolveReferences(nullptr);
        EXPECT_EQ(resource.GetBinding()->GetReferred(), resource.GetMaterial());

        resource.OnUnload(other.data(), other.size());
        EXPECT_EQ(resource.GetMaterial(), nullptr);
        EXPECT_EQ(resource.GetBinding(), nullptr);
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

TEST(ResMaterial, AModelBindsItsMaterialSlotToTheMaterialResourceOfItsName) {
    test_support::CountingAllocator heap;
    {
        // Made as a load makes it: the model's dependency holds a reference of its own.
        auto& material = *static_cast<ResMaterial*>(rk::fnd::CreateResourceObject<ResMaterial>(&heap));
        material.AddRef();
        material.SetTypeInfo(ResMaterial::GetTypeInfo());
        material.SetName("rm_skin");
        std::vector<uint8_t> block = MaterialBlock("rm_program");
        material.Load(block.data(), block.size(), nullptr);
        material.ResolveReferences(nullptr);

        modelwriter::ModelDesc desc;
        modelwriter::Node root;
        root.name = "root";
        desc.nodes = {root};
        modelwriter::Mesh mesh;
        mesh.material = "rm_skin";
        mesh.vertices.resize(3);
        mesh.vertices[1].position = {1, 0, 0};
        mesh.indices = {0, 1, 2};
        modelwriter::MeshGroup group;
        group.name = "rm_body";
        group.opaque = {mesh};
        desc.groups = {group};
        std::string error;
        auto bytes = modelwriter::WriteModel(desc, &error);
        ASSERT_TRUE(bytes.has_value()) << error;
        rk::gfnd::ResModel model(&heap);
        ASSERT_TRUE(model.LoadModel(bytes->data(), bytes->size()));
        ASSERT_EQ(model.GetModelData()->GetMaterial(0), nullptr);

        MaterialLoad load;
        load.Add(&material);
        model.ResolveReferences(&load);
        EXPECT_EQ(model.GetModelData()->GetMaterial(0), material.GetMaterial());
        EXPECT_EQ(model.GetModelData()->GetMaterialObject(0), material.GetBinding());
        ASSERT_EQ(model.GetDependencies().GetCount(), 1u);
        EXPECT_EQ(model.GetDependencies().Get(0), &material);
        material.Release();
    }
    EXPECT_EQ(heap.LiveBlocks(), 0u);
}

}  // namespace
