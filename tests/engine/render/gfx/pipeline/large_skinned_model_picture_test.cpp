// A skinned model of more than 256 nodes is drawn posed by its own last nodes: a square of
// a 300-node model, every vertex bound to node 299, drawn by the whole main pipeline on the
// GL device after that node moved it aside. The palette the skinned fill reads holds all of
// the model's nodes, so the square is seen where the node put it, not where it was made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/goc_visual_model.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/model_pose.h"
#include "engine/render/gfx/pipeline/engine_model_cell_drawer.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/res_model.h"
#include "engine/render/gfx/visual/visual_model_instance.h"
#include "engine/render/resource/material.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/vadrel/frame/visual_model_instance.h"
#include "engine/render/vadrel/scene/default_scene_components.h"
#include "engine/render/vadrel/scene/render_scene.h"
#include "tests/engine/framework/game/game_test_support.h"
#include "tests/engine/render/gfx/graphics_world_test.h"
#include "tests/engine/render/gfx/picture_probe.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/render/gfx/written_model.h"
#include "tools/model_writer/model_writer.h"

namespace {

using namespace rk;

constexpr uint32_t kLargeWidth = 64;
constexpr uint32_t kLargeHeight = 48;
constexpr uint32_t kLargeNodeCount = 300;
constexpr uint32_t kLargeLastNode = kLargeNodeCount - 1;
// How far the last node carries the square along x.
constexpr float kLargeMove = 1.5f;
constexpr float kLargeColour[4] = {0.9f, 0.45f, 0.1f, 1.0f};

// A square of half size 0.5 in the plane z = 0, facing +z, whose vertices all follow the
// last of the model's 300 nodes (each node a child of the root); its vertices' blend
// indices are 16-bit, so that they can name a node past 255 once the mesh's bone list is
// applied.
std::vector<uint8_t> LargeSkinnedSquare() {
    modelwriter::ModelDesc model;
    for (uint32_t n = 0; n < kLargeNodeCount; ++n) {
        modelwriter::Node node;
        node.name = "large_node_" + std::to_string(n);
        if (n != 0) node.parent = 0;
        model.nodes.push_back(node);
    }
    modelwriter::Mesh mesh;
    mesh.material = "large_square";
    mesh.bones = {0, static_cast<uint16_t>(kLargeLastNode)};
    mesh.blended = true;
    mesh.wideIndices = true;  // the vertices name the model's nodes in 16 bits
    const float corners[4][2] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
    for (const auto& corner : corners) {
        modelwriter::Vertex v;
        v.position = {corner[0], corner[1], 0.0f};
        v.normal = {0, 0, 1};
        v.blendIndices = {1, 0, 0, 0};  // the mesh's second bone: node 299
        v.blendWeights = {255, 0, 0, 0};
        mesh.vertices.push_back(v);
    }
    mesh.indices = {0, 1, 3, 2};
    return picture_test::WrittenOpaqueModel(model, "large_body", mesh);
}

class LargeSkinnedModelPicture : public picture_test::GraphicsWorldTest {
protected:
    void SetUp() override {
        SetUpGraphicsWorld(kLargeWidth, kLargeHeight);
        if (HasFatalFailure()) return;
        LoadModel(LargeSkinnedSquare());
        if (HasFatalFailure()) return;
        material_ = picture_test::MakeBaseColourMaterial(kLargeColour);
        ASSERT_NE(material_, nullptr);
        BindOneMaterial(material_);
        if (HasFatalFailure()) return;
        object_ = MakeObject("large_square");
        object_->AddRef();
        gfx::VisualModelDescription description;
        description.model = model_;
        description.renderFlags = gfx::VisualModelInstance::kShadowCastGiven;
        ASSERT_NO_FATAL_FAILURE(AddVisualModel(*object_, description, &visual_));
        AimCameraAndLight();
    }
    void TearDown() override {
        if (object_ != nullptr) {
            if (visual_ != nullptr) object_->RemoveComponent(visual_);
            object_->Release();
        }
        if (material_ != nullptr) material_->Release();
        GraphicsWorldTest::TearDown();
    }

    void AimCameraAndLight() {
        gfnd::RenderViewInfo* view = gfnd::GraphicsContext::GetInstance()->GetView(0);
        view->view = qel::math::MakeLookAtMatrix({0.75f, 0.0f, 4.0f, 1.0f}, {0, 1, 0, 0}, {0.75f, 0.0f, 0.0f, 1.0f});
        // Reversed depth: the near plane at 1, the far plane at 0.
        view->projection = qel::math::MakePerspectiveMatrix(0.9f, static_cast<float>(kLargeWidth) / kLargeHeight,
                                                            50.0f, 0.1f);
        vadrel::RenderScene* scene = engine_->GetRenderManager().FindScene(nullptr);
        auto* light = scene != nullptr ? scene->Find<vadrel::SCGlobalLight>() : nullptr;
        ASSERT_NE(light, nullptr);
        light->SetLightParameters({{1.0f, 1.0f, 1.0f, 3.14159265f}, {}, {0.0f, 0.3f, 1.0f, 0.0f}, {}});
    }

    // The last node moved along x in the model's pose, and the skinning matrices made anew.
    void MoveLastNode() {
        gfx::PoseInterface* pose = visual_->GetPose();
        ASSERT_NE(pose, nullptr);
        math::Transform node;
        pose->GetModelTransform(&node, kLargeLastNode);
        node.position.x += kLargeMove;
        pose->SetModelTransform(kLargeLastNode, node);
        visual_->SetPoseDirty();
        visual_->UpdateSkinningMatrices();
    }

    picture_test::Image Render() {
        for (int frame = 0; frame < 2; ++frame) graphics_->Draw();
        return picture_test::ReadPresentedImage(*engine_, kLargeWidth, kLargeHeight);
    }

    // Whether the square is seen at a world point: its texel differs from the background's,
    // the picture's top left corner, which the square never reaches.
    static bool SquareSeenAt(const picture_test::Image& image, float x) {
        const uint8_t* texel = picture_test::ChannelsSeenAt(image, {x, 0.0f, 0.0f, 1.0f}, kLargeWidth, kLargeHeight);
        return texel != nullptr && picture_test::StandsOutFromCorner(image, texel);
    }

    vadrel::Material* material_ = nullptr;
    game::GameObject* object_ = nullptr;
    gfx::GOCVisualModel* visual_ = nullptr;
};

TEST_F(LargeSkinnedModelPicture, TheSquareFollowsTheModelsLastNode) {
    vadrel::VisualModelInstance* instance = visual_->GetModelInstance();
    ASSERT_TRUE(instance->IsSkinned());
    const picture_test::Image rest = Render();
    ASSERT_EQ(rest.texels.size(), size_t{kLargeWidth} * kLargeHeight * 4);
    EXPECT_TRUE(SquareSeenAt(rest, 0.0f)) << "made at the origin";
    EXPECT_FALSE(SquareSeenAt(rest, kLargeMove));

    MoveLastNode();
    auto palette = std::make_unique<gfx::EngineSkinningPalette>();
    ASSERT_EQ(gfx::FillEngineSkinningPalette(*instance, palette.get()), kLargeNodeCount);
    EXPECT_FLOAT_EQ(palette->rows[kLargeLastNode * 3][3], kLargeMove) << "node 299's move is in the palette";
    const picture_test::Image moved = Render();
    ASSERT_EQ(moved.texels.size(), size_t{kLargeWidth} * kLargeHeight * 4);
    EXPECT_TRUE(SquareSeenAt(moved, kLargeMove)) << "drawn where node 299 put it";
    EXPECT_FALSE(SquareSeenAt(moved, 0.0f)) << "not left where it was made";
}

}  // namespace
