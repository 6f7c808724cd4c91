#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace Orvanite {
namespace {

class DrawRecorder final : public DrawInterface {
public:
    void DrawQuads2D(void*, const Cast* cast, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t blend) override {
        calls.push_back({cast, std::vector<DrawRecord>(records, records + count), blend, false});
    }
    void DrawQuads3D(void*, const Cast* cast, const DrawRecord* records, int32_t count, const std::vector<TextureList>&,
                     uint32_t blend) override {
        calls.push_back({cast, std::vector<DrawRecord>(records, records + count), blend, true});
    }
    void SetReflectionParameters(const std::array<float, 8>& block) override { parameters = block; }
    void DrawReflected2D(void*, const DrawRecord* records, int32_t count, const std::vector<TextureList>&) override {
        reflected.assign(records, records + count);
        reflectedThreeD = false;
    }
    void DrawReflected3D(void*, const DrawRecord* records, int32_t count, const std::vector<TextureList>&) override {
        reflected.assign(records, records + count);
        reflectedThreeD = true;
    }
    std::array<float, 8> parameters{};
    std::vector<DrawRecord> reflected;
    bool reflectedThreeD = false;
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
    void Redraw() {
        recorder.calls.clear();
        project_->Draw(recorder, nullptr);
    }
    DrawRecorder recorder;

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

// A slice grid with no columns or no rows holds no cells: the cast draws nothing.
TEST(CastDrawing, SliceWithoutCellsDrawsNothing) {
    struct Grid {
        uint32_t columns;
        uint32_t rows;
    };
    for (const Grid grid : {Grid{0, 3}, Grid{3, 0}, Grid{0, 0}}) {
        layout_writer::CastModel cast;
        cast.name = "empty";
        cast.id = 1;
        cast.flags = kCastKindSlice;
        layout_writer::SliceModel slice;
        slice.width = 90;
        slice.height = 90;
        slice.columns = grid.columns;
        slice.rows = grid.rows;
        cast.slice = slice;
        Drawn drawn(test::OneLayer({cast}));
        EXPECT_TRUE(drawn.recorder.calls.empty()) << grid.columns << "x" << grid.rows;
    }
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

// Writes down when it is called, against the quads drawn so far.
class LoggingHook final : public CastDrawHook {
public:
    explicit LoggingHook(const DrawRecorder& recorder) : recorder_(recorder) {}
    void BeforeDraw(const Cast& cast, DrawInterface&, void*) override { Note("draw<", cast); }
    void AfterDraw(const Cast& cast, DrawInterface&, void*) override { Note("draw>", cast); }
    void BeforeChildren(const Cast& cast, DrawInterface&, void*) override { Note("kids<", cast); }
    void AfterChildren(const Cast& cast, DrawInterface&, void*) override { Note("kids>", cast); }
    void OnNotify(const Cast& cast, DrawInterface&, void*) override { Note("quad", cast); }
    std::string log;

private:
    void Note(const char* what, const Cast& cast) {
        log += std::string(what) + std::string(cast.GetName()) + std::to_string(recorder_.calls.size()) + " ";
    }
    const DrawRecorder& recorder_;
};

TEST(CastDrawing, HooksWrapTheCastsQuadsAndItsChildren) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("parent", 1, 10, 10, 0), test::ImageCast("child", 2, 5, 5, 0)});
    model.scenes[0].layers[0].casts[0].firstChild = 1;
    Drawn drawn(model);
    LoggingHook hook(drawn.recorder);
    Cast& parent = *drawn.layer().FindCast("parent");
    Cast& child = *drawn.layer().FindCast("child");
    parent.SetDrawHook(&hook);
    child.SetDrawHook(&hook);
    drawn.Redraw();
    child.NotifyHook(drawn.recorder, nullptr);
    EXPECT_EQ(hook.log, "draw<parent0 draw>parent1 kids<parent1 draw<child1 draw>child2 kids>parent2 quadchild2 ");
    // A hidden cast calls no draw hooks of its own but still wraps its children.
    hook.log.clear();
    parent.SetHidden(true);
    drawn.Redraw();
    EXPECT_EQ(hook.log, "kids<parent0 draw<child0 draw>child1 kids>parent1 ");
    parent.SetDrawHook(nullptr);
    child.SetDrawHook(nullptr);
}

TEST(CastDrawing, ReflectionsHandTheirParametersAndMirroredQuadsToTheInterface) {
    for (const bool threeD : {false, true}) {
        for (const bool horizontal : {false, true}) {
            SCOPED_TRACE(testing::Message() << "3D " << threeD << " horizontal " << horizontal);
            layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("img", 1, 10, 10, 0)});
            model.scenes[0].layers[0].flags = threeD ? kLayer3D : 0;
            ReflectionRecord reflection{};
            reflection.distance = 20.0f;
            reflection.length = 5.0f;
            reflection.scale1 = 0.5f;
            reflection.scale2 = 0.25f;
            reflection.flags = horizontal ? 0x10u : 0u;
            reflection.tint = 0xFFFFFFFFu;
            auto& image = *model.scenes[0].layers[0].casts[0].image;
            image.effect = layout_writer::EffectModel{2, std::vector<uint8_t>(sizeof(reflection))};
            std::memcpy(image.effect->record.data(), &reflection, sizeof(reflection));
            Drawn drawn(model);
            const float sign = threeD ? -1.0f : 1.0f;
            const std::array<float, 8> expected =
                horizontal ? std::array<float, 8>{20.0f, 20.0f * sign, 25.0f, 25.0f * sign, 1.0f, 0.5f, 1.0f, 0.25f}
                           : std::array<float, 8>{20.0f, 20.0f * sign, 25.0f, 25.0f * sign, 0.5f, 1.0f, 0.25f, 1.0f};
            EXPECT_EQ(drawn.recorder.parameters, expected);
            ASSERT_EQ(drawn.recorder.reflected.size(), 1u);
            EXPECT_EQ(drawn.recorder.reflectedThreeD, threeD);
            const auto& original = drawn.recorder.calls.at(0).records[0].corners[2];
            const auto& mirrored = drawn.recorder.reflected[0].corners[2];
            if (horizontal) {
                EXPECT_EQ(mirrored[1], -original[1] - 40.0f);
            } else {
                EXPECT_EQ(mirrored[0], 40.0f - original[0]);
            }
        }
    }
}

TEST(CastDrawing, CornerQueriesBuildAnUnbuiltCastAndGiveASlicesOuterCorners) {
    layout_writer::LayoutModel model = test::OneLayer({test::ImageCast("img", 1, 100, 50, 4)});
    model.scenes[0].layers[0].casts[0].transform2D.x = 10.0f;
    layout_writer::CastModel grid;
    grid.name = "grid";
    grid.id = 2;
    grid.flags = kCastKindSlice;
    layout_writer::SliceModel slice;
    slice.width = 30;
    slice.height = 20;
    slice.columns = 3;
    slice.rows = 2;
    slice.cells.resize(6);
    for (SliceCellRecord& cell : slice.cells) {
        cell.color = 0xFFFFFFFFu;
        for (uint32_t& c : cell.vertexColors) c = 0xFFFFFFFFu;
    }
    grid.slice = slice;
    model.scenes[0].layers[0].casts[0].nextSibling = 1;
    model.scenes[0].layers[0].casts.push_back(grid);
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), LoadError::kNone);
    std::unique_ptr<Project> project = Project::CreateFromData(data);
    Layer& layer = *project->GetScenes()[0]->GetLayers()[0];
    std::array<std::array<float, 4>, 4> corners{};
    ASSERT_TRUE(layer.FindCast("img")->GetCorners(&corners));  // never updated: built on demand
    EXPECT_EQ(corners[0][0], -40.0f);
    EXPECT_EQ(corners[0][1], -25.0f);
    EXPECT_EQ(corners[3][0], 60.0f);
    EXPECT_EQ(corners[3][1], 25.0f);
    ASSERT_TRUE(layer.FindCast("grid")->GetCorners(&corners));
    const std::array<std::array<float, 2>, 4> outer{{{0, 0}, {0, -20}, {30, 0}, {30, -20}}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(corners[i][0], outer[i][0]) << i;
        EXPECT_EQ(corners[i][1], outer[i][1]) << i;
    }
}

}  // namespace
}  // namespace Orvanite
