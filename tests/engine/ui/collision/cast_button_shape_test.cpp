// The button shape that lets the pointer through where its cast's picture is transparent:
// a 2 x 2 picture stretched over an image cast, probed in each of its four texels.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_service_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/recording/recording_device.h"
#include "tests/engine/ui/collision/ui_game_world.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/engine/ui/render/ui_picture_target.h"
#include "tests/support/counting_allocator.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

namespace gpu = platform::gpu;

// Texels, RGBA: top-left opaque white, top-right clear, bottom-left red without alpha,
// bottom-right half-transparent black.
constexpr std::array<uint8_t, 16> kPicture = {255, 255, 255, 255, 0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 128};
// The cast covers the top-left tenth of the screen each way; the centres of its texels.
constexpr UIPoint kTopLeft{0.025f, 0.025f};
constexpr UIPoint kTopRight{0.075f, 0.025f};
constexpr UIPoint kBottomLeft{0.025f, 0.075f};
constexpr UIPoint kBottomRight{0.075f, 0.075f};
constexpr UIPoint kOutside{0.15f, 0.05f};
constexpr uint32_t kBothCropSlots = 0x1800u;

layout_writer::LayoutModel PictureLayout(uint32_t imageFlags, bool withCrop) {
    layout_writer::CastModel button = Orvanite::test::ImageCast("button", 1, 192.0f, 108.0f, 0);
    button.image->flags |= imageFlags;
    if (withCrop) {
        button.image->crops[0].push_back(Orvanite::CropRef{0, 0, 0});
        button.image->crops[1].push_back(Orvanite::CropRef{0, 0, 0});
    }
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({button});
    layout_writer::TextureModel texture;
    texture.label = "picture";
    texture.fileName = "picture.dds";
    texture.width = 2;
    texture.height = 2;
    texture.crops.push_back(Orvanite::CropRect{0.0f, 0.0f, 1.0f, 1.0f});
    model.textureLists.push_back({"pictures", {texture}});
    return model;
}

// The layout's project, its one image cast and the picture's texture in a texture table.
class PictureCast {
public:
    explicit PictureCast(gpu::Device& device, uint32_t imageFlags = 0, bool withCrop = true,
                         gpu::Format format = gpu::kFormatR8G8B8A8Unorm) {
        file_ = layout_writer::WriteLayout(PictureLayout(imageFlags, withCrop));
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), Orvanite::LoadError::kNone);
        project_ = Orvanite::Project::CreateFromData(data_);
        cast = project_->GetScenes()[0]->GetLayers()[0]->FindCast("button");
        project_->Update(0.0f);

        gpu::TextureDesc desc;
        desc.width = 2;
        desc.height = 2;
        desc.format = format;
        desc.bindFlags = gpu::kBindShaderResource;
        gpu::SubresourceData initial{kPicture.data(), 8, 16};
        EXPECT_TRUE(gpu::IsOk(device.CreateTexture(desc, &initial, &texture_)));
        EXPECT_TRUE(gpu::IsOk(device.CreateShaderResourceView(texture_, nullptr, &view_)));
        table_.SetTexture(0, view_, 0);
        tables.push_back(&table_);
    }

    Orvanite::Cast* cast = nullptr;
    std::vector<const OrvaniteTextureTable*> tables;

private:
    std::vector<uint8_t> file_;
    Orvanite::LayoutData data_;
    std::unique_ptr<Orvanite::Project> project_;
    test::UiHeld<gpu::Texture> texture_;
    test::UiHeld<gpu::ShaderResourceView> view_;
    OrvaniteTextureTable table_{1};
};

struct ProbeCase {
    const char* what;
    uint32_t imageFlags;
    UIPoint probe;
    bool hit;
};

class CastButtonShapeProbe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(CastButtonShapeProbe, HitsWhereThePictureShowsOneSampleLate) {
    const ProbeCase& c = GetParam();
    gpu::RecordingDevice device;
    device.SetLogging(false);
    PictureCast picture(device, c.imageFlags);
    ASSERT_NE(picture.cast, nullptr);
    UIPixelSampleShader reader;
    CastButtonShape shape(nullptr, 0);
    shape.SetTextureTables(&picture.tables);
    shape.SetCast(&reader, picture.cast);
    ASSERT_NE(shape.GetTexture(), nullptr);

    EXPECT_FALSE(shape.HitTest(c.probe)) << c.what << ": the first sample after a reset never hits";
    EXPECT_EQ(shape.HitTest(c.probe), c.hit) << c.what;
    shape.Reset();
    EXPECT_FALSE(shape.HitTest(c.probe)) << c.what << ": a reset forgets the last sample";
}

INSTANTIATE_TEST_SUITE_P(
    Table, CastButtonShapeProbe,
    ::testing::Values(ProbeCase{"opaque texel", 0, kTopLeft, true},
                      ProbeCase{"transparent texel inside the quad", 0, kTopRight, false},
                      ProbeCase{"red texel without alpha", 0, kBottomLeft, false},
                      ProbeCase{"half-transparent texel", 0, kBottomRight, true},
                      ProbeCase{"outside the quad", 0, kOutside, false},
                      ProbeCase{"red mask: red texel", kBothCropSlots, kBottomLeft, true},
                      ProbeCase{"red mask: white texel", kBothCropSlots, kTopLeft, true},
                      ProbeCase{"red mask: black texel with alpha", kBothCropSlots, kBottomRight, false}));

TEST(CastButtonShape, AnswersLagOneSampleBehindThePointer) {
    gpu::RecordingDevice device;
    device.SetLogging(false);
    PictureCast picture(device);
    UIPixelSampleShader reader;
    CastButtonShape shape(nullptr, 0);
    shape.SetTextureTables(&picture.tables);
    shape.SetCast(&reader, picture.cast);
    EXPECT_FALSE(shape.HitTest(kTopRight));
    EXPECT_FALSE(shape.HitTest(kTopLeft)) << "answers the transparent texel sampled before";
    EXPECT_TRUE(shape.HitTest(kTopRight)) << "answers the opaque texel sampled before";
}

TEST(CastButtonShape, WithoutReadablePixelsTheWholeRectangleCounts) {
    gpu::RecordingDevice device;
    device.SetLogging(false);
    UIPixelSampleShader reader;
    {
        PictureCast noCrop(device, 0, false);
        CastButtonShape shape(nullptr, 0);
        shape.SetTextureTables(&noCrop.tables);
        shape.SetCast(&reader, noCrop.cast);
        EXPECT_EQ(shape.GetTexture(), nullptr);
        EXPECT_TRUE(shape.HitTest(kTopRight)) << "a cast without a texture";
        EXPECT_FALSE(shape.HitTest(kOutside));
    }
    {
        PictureCast floats(device, 0, true, gpu::kFormatR32Float);
        CastButtonShape shape(nullptr, 0);
        shape.SetTextureTables(&floats.tables);
        shape.SetCast(&reader, floats.cast);
        EXPECT_NE(shape.GetTexture(), nullptr);
        EXPECT_TRUE(shape.HitTest(kTopRight)) << "a texture of a format the reader does not read";
    }
    {
        PictureCast picture(device);
        CastButtonShape shape(nullptr, 0);
        shape.SetCast(&reader, picture.cast);
        EXPECT_TRUE(shape.HitTest(kTopRight)) << "no texture tables to find the texture in";
        shape.SetCast(&reader, nullptr);
        EXPECT_TRUE(shape.GetBounds().empty);
        EXPECT_FALSE(shape.HitTest(kTopLeft)) << "a shape without a cast covers nothing";
    }
}

class CastButtonColliderTest : public test::UiGameWorld {};

TEST_F(CastButtonColliderTest, TheColliderGivesItsShapeTheWorldsReader) {
    auto* world = static_cast<UICollisionWorld*>(
        rk::game::GameServiceClass::Instantiate(UICollisionWorld::GetStaticClass(), &heap_));
    ASSERT_NE(world, nullptr);
    game_->AddService(world);
    gpu::RecordingDevice device;
    device.SetLogging(false);
    PictureCast picture(device);
    auto* object = new (&heap_) rk::game::GameObject(&heap_);
    game_->AddGameObject(object);
    auto* collider = static_cast<GOCUICollider*>(GOCUICollider::Create(&heap_));
    ASSERT_TRUE(object->AddComponent(collider));
    ASSERT_EQ(collider->GetWorld(), world);

    CastButtonShape* shape = collider->AddCastButtonShape(2, picture.cast);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->GetPriority(), 2u);
    ASSERT_EQ(world->GetShapes().size(), 1u);
    EXPECT_EQ(world->GetShapes()[0], shape);
    shape->SetTextureTables(&picture.tables);
    collider->UpdateShapes();
    ASSERT_NE(shape->GetTexture(), nullptr);
    (void)shape->HitTest(kTopLeft);
    EXPECT_TRUE(shape->HitTest(kTopRight)) << "the opaque texel, read through the world";
    EXPECT_FALSE(shape->HitTest(kTopRight)) << "the transparent texel, read through the world";

    collider->RemoveShape(shape);
    EXPECT_TRUE(world->GetShapes().empty());
    game_->KillAllGameObjects();
    game_->RemoveKilledObjects();
    game_->RemoveService(world);
}

}  // namespace
}  // namespace rk::ui
