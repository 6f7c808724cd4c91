// Copies of a layer: each takes the unique name of its id, sits right after its original,
// plays on by itself and goes again when removed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/sprite/layer_duplicate.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace rk::ui {
namespace {

std::vector<std::string> LayerNames(const Orvanite::Scene& scene) {
    std::vector<std::string> names;
    for (const auto& layer : scene.GetLayers()) names.emplace_back(layer->GetName());
    return names;
}

TEST(LayerDuplicate, CopiesAreNamedByIdAndDrawnRightAfterTheirOriginal) {
    layout_writer::LayoutModel model = Orvanite::test::OneLayer({Orvanite::test::ImageCast("face", 1, 8, 8, 0)});
    model.scenes[0].layers[0].name = "icon";
    layout_writer::LayerModel back;
    back.name = "back";
    model.scenes[0].layers.push_back(back);
    std::vector<uint8_t> file = layout_writer::WriteLayout(model);
    Orvanite::LayoutData data;
    ASSERT_EQ(data.Load(file.data(), file.size()), Orvanite::LoadError::kNone);
    const std::unique_ptr<Orvanite::Project> project = Orvanite::Project::CreateFromData(data);
    ASSERT_NE(project, nullptr);
    Orvanite::Scene& scene = *project->GetScenes()[0];
    Orvanite::Layer* icon = scene.FindLayer("icon");

    Orvanite::Layer* three = DuplicateLayer(icon, 3);
    Orvanite::Layer* seven = DuplicateLayer(icon, 7);
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(LayerNames(scene), (std::vector<std::string>{"icon", "icon__UID_7", "icon__UID_3", "back"}));
    EXPECT_EQ(scene.FindLayer("icon__UID_3"), three);
    EXPECT_EQ(scene.FindLayer("icon"), icon) << "the original keeps its name";
    // A copy is a layer of its own: hiding it leaves the original shown.
    three->SetHidden(true);
    EXPECT_FALSE(icon->IsHidden());

    RemoveDuplicatedLayer(seven);
    RemoveDuplicatedLayer(three);
    EXPECT_EQ(LayerNames(scene), (std::vector<std::string>{"icon", "back"}));
    EXPECT_EQ(DuplicateLayer(nullptr, 1), nullptr);
}

TEST(LayerDuplicate, LongNamesAreCutToTheLongestName) {
    const std::string name(300, 'n');
    const std::string copy = MakeDuplicatedLayerName(name, 65535);
    EXPECT_EQ(copy.size(), kDuplicatedLayerNameMax);
    EXPECT_EQ(MakeDuplicatedLayerName("card", 12), "card__UID_12");
}

}  // namespace
}  // namespace rk::ui
