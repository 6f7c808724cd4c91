// The model information window's two views, filled from a small model resource.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/devtools/gfx/model_info_window.h"
#include "engine/devtools/gfx/model_material_list_view.h"
#include "engine/devtools/gfx/model_node_tree_view.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/material_reader.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/relocatable_data.h"
#include "tests/support/counting_allocator.h"
#include "tools/model_writer/material_writer.h"
#include "tools/model_writer/model_writer.h"

namespace {

using rk::gfx::ModelMaterialListView;
using rk::gfx::ModelNodeTreeView;
using rk::gfnd::ResModel;

// Nodes by name and parent index (modelwriter::kNoParent for a top node); one triangle per
// material name, in that order.
std::vector<uint8_t> WriteTestModel(const std::vector<std::pair<std::string, uint32_t>>& nodes,
                                    const std::vector<std::string>& materials) {
    modelwriter::ModelDesc model;
    for (const auto& [name, parent] : nodes) {
        modelwriter::Node node;
        node.name = name;
        node.parent = parent;
        model.nodes.push_back(node);
    }
    modelwriter::MeshGroup group;
    group.name = "body";
    for (const std::string& material : materials) {
        modelwriter::Mesh mesh;
        mesh.material = material;
        mesh.vertices.resize(3);
        mesh.vertices[1].position = {1, 0, 0};
        mesh.vertices[2].position = {0, 1, 0};
        mesh.indices = {0, 1, 2};
        group.opaque.push_back(mesh);
    }
    model.groups = {group};
    std::string error;
    std::optional<std::vector<uint8_t>> bytes = modelwriter::WriteModel(model, &error);
    EXPECT_TRUE(bytes.has_value()) << error;
    return bytes.value_or(std::vector<uint8_t>{});
}

// A material using `textureCount` textures named "<prefix>0", "<prefix>1", ...
rk::vadrel::Material* BuildTexturedMaterial(uint32_t textureCount, const std::string& prefix) {
    modelwriter::MaterialDesc desc;
    desc.program = "view_program";
    for (uint32_t i = 0; i < textureCount; ++i) {
        desc.textures.push_back({prefix + "entry" + std::to_string(i), prefix + std::to_string(i), "diffuse", 0, 0, 0});
    }
    std::string error;
    std::optional<std::vector<uint8_t>> block = modelwriter::WriteMaterial(desc, &error);
    EXPECT_TRUE(block.has_value()) << error;
    if (!block.has_value()) return nullptr;
    EXPECT_TRUE(rk::vadrel::RelocatableData::ResolveOffsets(block->data(), block->size()).done);
    rk::vadrel::Material* material = nullptr;
    const char* reason = nullptr;
    EXPECT_TRUE(rk::vadrel::BuildMaterial(rk::vadrel::RecordView(block->data(), block->size()), 0, false, &material,
                                          &reason))
        << reason;
    return material;
}

// Hands the model the materials it names; a name it lacks stays unbound.
class NamedMaterials final : public rk::vadrel::IObjectResolver {
public:
    ~NamedMaterials() {
        for (auto& [name, material] : materials_) material->Release();
    }
    void Add(const std::string& name, rk::vadrel::Material* material) { materials_[name] = material; }
    rk::vadrel::IRenderResource* Resolve(uint64_t tag, const rk::vadrel::NameSymbolEntry* name) override {
        if (tag != rk::vadrel::kTagMaterial || name == nullptr) return nullptr;
        auto found = materials_.find(name->GetText());
        return found != materials_.end() ? found->second : nullptr;
    }

private:
    std::map<std::string, rk::vadrel::Material*> materials_;
};

std::vector<std::string> ChildTexts(const panekol::TreeNode& node) {
    std::vector<std::string> texts;
    for (const auto& child : node.GetChildren()) texts.push_back(child->GetText());
    return texts;
}

std::vector<std::string> RowCells(const panekol::ListViewItem& row) {
    std::vector<std::string> cells;
    for (uint32_t i = 0; i < row.GetCellCount(); ++i) cells.push_back(row.GetText(i));
    return cells;
}

constexpr uint32_t kTop = modelwriter::kNoParent;

TEST(ModelNodeTreeView, NodesHangUnderTheirParentsInNodeOrder) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    auto bytes = WriteTestModel({{"root", kTop}, {"spine", 0}, {"arm", 1}, {"leg", 0}, {"extra", kTop}, {"hand", 2}},
                                {"skin"});
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    ModelNodeTreeView view;
    view.SetModel(&model);
    panekol::TreeNode* root = view.GetRoot();
    EXPECT_TRUE(root->IsExpanded());
    ASSERT_EQ(ChildTexts(*root), (std::vector<std::string>{"root", "extra"}));
    const panekol::TreeNode& top = *root->GetChildren()[0];
    ASSERT_EQ(ChildTexts(top), (std::vector<std::string>{"spine", "leg"}));
    ASSERT_EQ(ChildTexts(*top.GetChildren()[0]), (std::vector<std::string>{"arm"}));
    EXPECT_EQ(ChildTexts(*top.GetChildren()[0]->GetChildren()[0]), (std::vector<std::string>{"hand"}));
    EXPECT_EQ(view.GetVisibleRowCount(), 2u) << "the laid-out rows are the expanded root's children";

    // One top node holding every other node; a second call starts from scratch.
    ResModel flat(&heap);
    bytes = WriteTestModel({{"hips", kTop}, {"a", 0}, {"b", 0}, {"c", 0}}, {"skin"});
    ASSERT_TRUE(flat.LoadModel(bytes.data(), bytes.size()));
    view.SetModel(&flat);
    ASSERT_EQ(ChildTexts(*root), (std::vector<std::string>{"hips"}));
    EXPECT_EQ(ChildTexts(*root->GetChildren()[0]), (std::vector<std::string>{"a", "b", "c"}));

    view.SetModel(nullptr);
    EXPECT_EQ(view.GetRoot(), root) << "the root stays";
    EXPECT_TRUE(root->GetChildren().empty());
}

TEST(ModelNodeTreeView, NodesWhoseParentsLoopAreShownAtTheTop) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    auto bytes = WriteTestModel({{"root", kTop}, {"a", 0}, {"b", 1}, {"c", 2}, {"self", 0}}, {"skin"});
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    // A damaged table: a and c each other's ancestors, a node its own parent.
    rk::vadrel::MeshResource* data = model.GetModelData();
    data->SetNodeParent(1, 3);
    data->SetNodeParent(4, 4);
    ModelNodeTreeView view;
    view.SetModel(&model);
    const panekol::TreeNode& root = *view.GetRoot();
    EXPECT_EQ(ChildTexts(root), (std::vector<std::string>{"root", "a", "b", "c", "self"}));
    EXPECT_TRUE(root.GetChildren()[0]->GetChildren().empty());
}

TEST(ModelMaterialListView, RowsNameEachMaterialAndItsTexturesWideningTheHeader) {
    test_support::CountingAllocator heap;
    ModelMaterialListView view;
    ASSERT_EQ(view.GetColumns().size(), 2u);
    EXPECT_EQ(view.GetColumns()[0].title, "マテリアル名");
    EXPECT_EQ(view.GetColumns()[1].title, "テクスチャ名");
    EXPECT_EQ(view.GetColumns()[1].width, 120);

    ResModel model(&heap);
    auto bytes = WriteTestModel({{"root", kTop}}, {"unbound", "five", "one"});
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    NamedMaterials materials;
    materials.Add("five", BuildTexturedMaterial(5, "five_"));
    materials.Add("one", BuildTexturedMaterial(1, "one_"));
    (void)model.GetModelData()->BindMaterials(materials, 0);

    view.SetModel(&model);
    ASSERT_EQ(view.GetItemCount(), 3u);
    std::map<std::string, std::vector<std::string>> rows;
    for (uint64_t i = 0; i < view.GetItemCount(); ++i) rows[view.GetItem(i)->GetText(0)] = RowCells(*view.GetItem(i));
    EXPECT_EQ(rows["unbound"], (std::vector<std::string>{"unbound"})) << "no material object, no textures";
    EXPECT_EQ(rows["five"], (std::vector<std::string>{"five", "five_0", "five_1", "five_2", "five_3", "five_4"}));
    EXPECT_EQ(rows["one"], (std::vector<std::string>{"one", "one_0"}));
    ASSERT_EQ(view.GetColumns().size(), 6u);
    for (uint64_t c = 1; c < 6; ++c) EXPECT_EQ(view.GetColumns()[c].title, "テクスチャ名");

    // A model with fewer textures keeps the wider header; null empties the rows.
    ResModel narrow(&heap);
    bytes = WriteTestModel({{"root", kTop}}, {"one"});
    ASSERT_TRUE(narrow.LoadModel(bytes.data(), bytes.size()));
    (void)narrow.GetModelData()->BindMaterials(materials, 0);
    view.SetModel(&narrow);
    ASSERT_EQ(view.GetItemCount(), 1u);
    EXPECT_EQ(RowCells(*view.GetItem(0)), (std::vector<std::string>{"one", "one_0"}));
    EXPECT_EQ(view.GetColumns().size(), 6u);
    view.SetModel(nullptr);
    EXPECT_EQ(view.GetItemCount(), 0u);
    EXPECT_EQ(view.GetColumns().size(), 6u);
}

TEST(ModelMaterialListView, AMaterialShowsAtMostThirtyTwoTextures) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    auto bytes = WriteTestModel({{"root", kTop}}, {"many"});
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    NamedMaterials materials;
    materials.Add("many", BuildTexturedMaterial(40, "t"));
    (void)model.GetModelData()->BindMaterials(materials, 0);
    ModelMaterialListView view;
    view.SetModel(&model);
    ASSERT_EQ(view.GetItemCount(), 1u);
    const panekol::ListViewItem& row = *view.GetItem(0);
    ASSERT_EQ(row.GetCellCount(), 33u);
    EXPECT_EQ(row.GetText(32), "t31");
    EXPECT_EQ(view.GetColumns().size(), 33u);
}

TEST(ModelInfoWindow, TheTreeTakesTheLeftAndTheListTheRestBothShowingTheModel) {
    test_support::CountingAllocator heap;
    ResModel model(&heap);
    auto bytes = WriteTestModel({{"root", kTop}, {"tip", 0}}, {"skin"});
    ASSERT_TRUE(model.LoadModel(bytes.data(), bytes.size()));
    rk::gfx::ModelInfoWindow window;
    window.SetSize(800, 600);
    const panekol::Rect& tree = window.GetNodeTree().GetBounds();
    const panekol::Rect& list = window.GetMaterialList().GetBounds();
    EXPECT_EQ(tree.x, 0);
    EXPECT_EQ(tree.width, 240);
    EXPECT_EQ(tree.height, 600);
    EXPECT_EQ(list.x, 240);
    EXPECT_EQ(list.width, 560);

    window.SetModel(&model);
    EXPECT_EQ(ChildTexts(*window.GetNodeTree().GetRoot()), (std::vector<std::string>{"root"}));
    ASSERT_EQ(window.GetMaterialList().GetItemCount(), 1u);
    EXPECT_EQ(window.GetMaterialList().GetItem(0)->GetText(0), "skin");
    window.SetModel(nullptr);
    EXPECT_TRUE(window.GetNodeTree().GetRoot()->GetChildren().empty());
    EXPECT_EQ(window.GetMaterialList().GetItemCount(), 0u);
}

}  // namespace
