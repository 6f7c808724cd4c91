#pragma once
#include <memory>
#include <vector>

#include "engine/ui/orvanite/layout_data.h"
#include "engine/ui/orvanite/project.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace scene_player_test {

constexpr float kSceneWidth = 640.0f;
constexpr float kSceneHeight = 360.0f;
constexpr uint32_t kMoveFrames = 30;
constexpr uint32_t kBlinkFrames = 10;
// Colours as the layout stores them: R, G, B, A bytes in memory.
constexpr uint32_t kPanel = 0xFFEAF1F4u;
constexpr uint32_t kBlobRed = 0xFF3C45E8u;
constexpr uint32_t kAccent = 0xFF27B6FFu;

inline layout_writer::CastModel Block(const char* name, uint32_t id, float x, float y, float w, float h,
                                      uint32_t colour) {
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, w, h, 0);
    cast.transform2D.x = x;
    cast.transform2D.y = y;
    // Takes the layer's colour, as casts of a fading screen do.
    cast.flags |= Orvanite::kCastInheritColor;
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    return cast;
}

inline layout_writer::AnimationModel MoveX(const char* name, uint32_t frames, uint16_t castId, float from, float to) {
    layout_writer::AnimationModel animation;
    animation.name = name;
    animation.frameCount = frames;
    animation.links.push_back(
        {castId, {Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear,
                                             {{0, from}, {static_cast<int32_t>(frames), to}})}});
    return animation;
}

// Scene "main" (640 x 360): layer "panel" with a still panel and a marker that slides on
// "idle", layer "blobs" with a red blob that slides on "move" and an accent blob with a
// small child that shakes on "blink".
inline layout_writer::LayoutModel PlayerModel() {
    layout_writer::LayoutModel model;
    model.projectName = "player";
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = kSceneWidth;
    scene.height = kSceneHeight;

    layout_writer::LayerModel panel;
    panel.name = "panel";
    panel.casts = {Block("panel", 1, 40, 40, 560, 280, kPanel), Block("marker", 2, 60, 280, 40, 20, kAccent)};
    panel.casts[0].nextSibling = 1;
    panel.animations = {MoveX("idle", kBlinkFrames, 2, 60, 120)};
    scene.layers.push_back(panel);

    layout_writer::LayerModel blobs;
    blobs.name = "blobs";
    blobs.casts = {Block("red", 1, 80, 120, 64, 64, kBlobRed), Block("accent", 2, 300, 160, 48, 48, kAccent),
                   Block("spot", 3, 8, 8, 16, 16, kBlobRed)};
    blobs.casts[0].nextSibling = 1;
    blobs.casts[1].firstChild = 2;
    blobs.animations = {MoveX("move", kMoveFrames, 1, 80, 420), MoveX("blink", kBlinkFrames, 2, 300, 340)};
    scene.layers.push_back(blobs);
    model.scenes.push_back(scene);
    return model;
}

// The fixture's layout loaded into a project.
struct LoadedLayout {
    std::vector<uint8_t> file = layout_writer::WriteLayout(PlayerModel());
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;

    bool Load() {
        if (data.Load(file.data(), file.size()) != Orvanite::LoadError::kNone) return false;
        project = Orvanite::Project::CreateFromData(data);
        return project != nullptr;
    }
};

}  // namespace scene_player_test
