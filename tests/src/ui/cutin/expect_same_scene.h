#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/orvanite/cast.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/orvanite/project.h"
#include "src/graphic/layout/orvanite_scene_player.h"

namespace cutin_test {

// Two scenes stand alike: each layer of one has its namesake in the other on the same
// animation and frame, and each cast the same place, turn, size, colours, crop and flags.
inline void ExpectSameScene(const OrvaniteScenePlayer& kept, const OrvaniteScenePlayer& made, int frame) {
    ASSERT_NE(kept.GetScene(), nullptr);
    ASSERT_NE(made.GetScene(), nullptr);
    ASSERT_EQ(kept.GetScene()->GetLayers().size(), made.GetScene()->GetLayers().size()) << "frame " << frame;
    EXPECT_EQ(kept.flags, made.flags) << "frame " << frame;
    for (const auto& layer : kept.GetScene()->GetLayers()) {
        const Orvanite::Layer* twin = made.GetScene()->FindLayer(layer->GetName());
        ASSERT_NE(twin, nullptr) << layer->GetName();
        EXPECT_EQ(layer->GetCurrentAnimationIndex(), twin->GetCurrentAnimationIndex()) << "frame " << frame;
        EXPECT_FLOAT_EQ(layer->GetFrame(), twin->GetFrame()) << "frame " << frame;
        EXPECT_EQ(layer->GetFlags(), twin->GetFlags()) << "frame " << frame;
        ASSERT_EQ(layer->GetCasts().size(), twin->GetCasts().size());
        for (size_t i = 0; i < layer->GetCasts().size(); ++i) {
            const Orvanite::Cast& a = *layer->GetCasts()[i];
            const Orvanite::Cast& b = *twin->GetCasts()[i];
            const std::string where = "frame " + std::to_string(frame) + " cast " + std::string(a.GetName());
            EXPECT_EQ(a.GetTransform().position, b.GetTransform().position) << where;
            EXPECT_EQ(a.GetTransform().rotation, b.GetTransform().rotation) << where;
            EXPECT_EQ(a.GetTransform().scale, b.GetTransform().scale) << where;
            EXPECT_EQ(a.GetTransform().color, b.GetTransform().color) << where;
            EXPECT_EQ(a.GetTransform().color2, b.GetTransform().color2) << where;
            EXPECT_EQ(a.GetFlags(), b.GetFlags()) << where;
            EXPECT_FLOAT_EQ(a.GetWidth(), b.GetWidth()) << where;
            EXPECT_FLOAT_EQ(a.GetHeight(), b.GetHeight()) << where;
            EXPECT_EQ(a.GetCropIndex(0), b.GetCropIndex(0)) << where;
            EXPECT_EQ(a.GetCropIndex(1), b.GetCropIndex(1)) << where;
            for (int32_t v = 0; v < 4; ++v) EXPECT_EQ(a.GetVertexColor(v), b.GetVertexColor(v)) << where;
        }
    }
}

}  // namespace cutin_test
