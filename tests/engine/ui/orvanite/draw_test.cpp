#include <gtest/gtest.h>

#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

class Recorder final : public DrawInterface {
public:
    void DrawQuads2D(void*, const Cast* cast, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t blend) override {
        calls.push_back({cast, std::vector<DrawRecord>(records, records + count), blend, false});
    }
    void DrawQuads3D(void*, const Cast* cast, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t blend) override {
        calls.push_back({cast, std::vector<DrawRecord>(records, records + count), blend, true});
    }
    struct Call {
        const Cast* cast;
        std::vector<DrawRecord> records;
        uint32_t blend;
        bool threeD;
    };
    std::vector<Call> calls;
};

class Drawn {
public:
    explicit Drawn(layout_writer::LayoutModel model) : file_(layout_writer::WriteLayout(model)) {
        EXPECT_EQ(data_.Load(file_.data(), file_.size()), LoadError::kNone);
        project_ = Project::CreateFromData(data_);
        project_->Update(1.0f / 60.0f);
        project_->Draw(recorder, nullptr);
    }
    Layer& layer() { return *project_->GetScenes()[0]->GetLayers()[0]; }
    Recorder recorder;

private:
    std::vector<uint8_t> file_;
    LayoutData data_;
    std::unique_ptr<Project> project_;
};

using Corners = std::array<std::array<float, 2>, 4>;

Corners XY(const DrawRecord& record) {
    Corners out{};
    for (int i = 0; i < 4; ++i) {
        out[i] = {record.corners[i][0], record.corners[i][1]};
    }
    return out;
}

TEST(CastDrawing, CentredImageCornersIn2DAnd3D) {
    for (const bool threeD : {false, true}) {
        layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("img", 1, 100, 50, 4)});
        model.scenes[0].layers[0].flags = threeD ? kLayer3D : 0;
        Drawn drawn(model);
        ASSERT_EQ(drawn.recorder.calls.size(), 1u);
        EXPECT_EQ(drawn.recorder.calls[0].threeD, threeD);
        const Corners expected = threeD ? Corners{{{-50, 25}, {-50, -25}, {50, 25}, {50, -25}}}
                                        : Corners{{{-50, -25}, {-50, 25}, {50, -25}, {50, 25}}};
        EXPECT_EQ(XY(drawn.recorder.calls[0].records[0]), expected);
    }
}

TEST(CastDrawing, MirroredCropSwapsLeftAndRight) {
    DrawRecord::TextureSlot slot;
    SetSlotCoordinates(&slot, CropRect{0.25f, 0.5f, 0.75f, 1.0f}, 0x10);
    EXPECT_EQ(slot.uv[0], (std::array<float, 2>{0.75f, 0.5f}));
    EXPECT_EQ(slot.uv[2], (std::array<float, 2>{0.25f, 0.5f}));
    SetSlotCoordinates(&slot, CropRect{0.0f, 0.0f, 1.0f, 1.0f}, 0x40);
    EXPECT_EQ(slot.uv[0], (std::array<float, 2>{1.0f, 0.0f}));
}

TEST(CastDrawing, ImageWithTransparentVerticesDrawsNothingAndHiddenParentsKeepTheirChildren) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("parent", 1, 10, 10, 0), test::ImageCast("child", 2, 5, 5, 0)});
    auto& casts = model.scenes[0].layers[0].casts;
    casts[0].firstChild = 1;
    casts[0].flags |= kCastHidden;
    casts[0].transform2D.x = 100.0f;
    Drawn drawn(model);
    ASSERT_EQ(drawn.recorder.calls.size(), 1u);
    EXPECT_EQ(drawn.recorder.calls[0].records[0].corners[0][0], 100.0f);  // the child follows its hidden parent
    layout_writer::LayoutModel clear = test::OneLayer({test::ImageCast("clear", 1, 10, 10, 0)});
    for (uint32_t& color : clear.scenes[0].layers[0].casts[0].image->vertexColors) {
        color = 0x00FFFFFFu;
    }
    Drawn none(clear);
    EXPECT_TRUE(none.recorder.calls.empty());
}

TEST(CastDrawing, ColourInheritanceMultipliesAndSecondColoursAdd) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("parent", 1, 10, 10, 0), test::ImageCast("child", 2, 5, 5, 0)});
    auto& casts = model.scenes[0].layers[0].casts;
    casts[0].firstChild = 1;
    casts[0].transform2D.color = 0x800000FFu;  // R 255, A 128
    casts[0].transform2D.color2 = 0x0000C80Au;
    casts[1].flags |= kCastInheritColor | kCastInheritColor2;
    casts[1].transform2D.color2 = 0x0000640Au;
    Drawn drawn(model);
    const Transform& child = drawn.layer().FindCast("child")->GetTransform();
    EXPECT_EQ(child.worldColor, 0x800000FFu);
    EXPECT_EQ(child.worldColor2, 0x0000FF14u);
}

TEST(CastDrawing, SliceDefaultCellsShareTheRestOfTheSize) {
    layout_writer::CastModel cast;
    cast.name = "grid";
    cast.id = 1;
    cast.flags = kCastKindSlice;
    layout_writer::SliceModel slice;
    slice.width = 300;
    slice.height = 300;
    slice.columns = 3;
    slice.rows = 3;
    slice.fixedColumns = 1;
    slice.fixedRows = 1;
    slice.fixedWidth = 100;
    slice.fixedHeight = 100;
    slice.cells.resize(9);
    for (SliceCellRecord& cell : slice.cells) {
        cell.color = 0xFFFFFFFFu;
        for (uint32_t& c : cell.vertexColors) c = 0xFFFFFFFFu;
    }
    slice.cells[0].flags = 3;  // fixed width and height
    slice.cells[0].fixedWidth = 100;
    slice.cells[0].fixedHeight = 100;
    cast.slice = slice;
    Drawn drawn(test::OneLayer({cast}));
    ASSERT_EQ(drawn.recorder.calls.size(), 1u);
    const auto& records = drawn.recorder.calls[0].records;
    ASSERT_EQ(records.size(), 9u);
    EXPECT_FLOAT_EQ(records[1].corners[2][0] - records[1].corners[0][0], 100.0f);
    EXPECT_FLOAT_EQ(records[4].corners[0][1] - records[4].corners[1][1], 100.0f);
    // Neighbours share their corners exactly.
    EXPECT_EQ(records[1].corners[0], records[0].corners[2]);
    EXPECT_EQ(records[3].corners[2], records[0].corners[3]);
}

}  // namespace
}  // namespace Orvanite
