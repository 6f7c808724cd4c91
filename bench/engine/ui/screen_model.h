#pragma once
#include <cstdint>
#include <string>

#include "engine/ui/orvanite/layout_format.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gpu_device.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tools/layout_writer/layout_writer.h"

namespace bench_ui {

inline constexpr uint32_t kSprites = 480;
inline constexpr uint32_t kTextCasts = 20;
inline constexpr uint32_t kCharactersPerCast = 100;
inline constexpr int32_t kFrames = 120;

inline layout_writer::TrackModel MoveTrack() {
    return Orvanite::test::FloatTrack(0, Orvanite::kInterpolationLinear, {{0, 0.0f}, {kFrames, 300.0f}});
}

// A screen of 500 casts: 480 moving sprites of two textures and 20 text casts holding 2,000
// characters of a layout font between them.
inline layout_writer::LayoutModel ScreenModel() {
    layout_writer::LayoutModel model;
    model.projectName = "screen";
    layout_writer::TextureListModel art{"art", {}};
    for (const char* name : {"sprites", "glyphs"}) {
        layout_writer::TextureModel texture{name, name, 256, 256, 0, {}};
        for (int i = 0; i < 16; ++i) {
            const float step = 1.0f / 16.0f;
            texture.crops.push_back({step * static_cast<float>(i), 0.0f, step * static_cast<float>(i + 1), step});
        }
        art.textures.push_back(texture);
    }
    model.textureLists.push_back(art);
    layout_writer::SceneModel scene;
    scene.name = "screen";
    layout_writer::LayerModel layer;
    layer.name = "screen";
    layout_writer::AnimationModel animation;
    animation.name = "loop";
    animation.frameCount = kFrames;
    animation.loop = 1;
    layout_writer::FontModel font;
    for (uint16_t c = 0; c < 16; ++c) font.glyphs.push_back({static_cast<uint16_t>(u'a' + c), 0, 1, static_cast<int16_t>(c)});
    const uint32_t total = kSprites + kTextCasts;
    for (uint32_t i = 0; i < total; ++i) {
        layout_writer::CastModel cast;
        cast.name = "c" + std::to_string(i);
        cast.id = i + 1;
        cast.flags = Orvanite::kCastKindImage;
        cast.nextSibling = i + 1 < total ? static_cast<int16_t>(i + 1) : -1;
        cast.image = layout_writer::ImageModel{};
        cast.image->width = 24;
        cast.image->height = 24;
        cast.transform2D.x = static_cast<float>(i % 40) * 30.0f;
        cast.transform2D.y = static_cast<float>(i / 40) * 30.0f;
        if (i < kSprites) {
            cast.image->crops[0] = {{0, 0, static_cast<int16_t>(i % 16)}};
            animation.links.push_back({static_cast<uint16_t>(i + 1), {MoveTrack()}});
        } else {
            cast.image->width = 1700;
            cast.image->height = 400;
            cast.image->flags |= 0x100;  // shows its text
            layout_writer::TextModel text;
            for (uint32_t c = 0; c < kCharactersPerCast; ++c) text.text += static_cast<char>('a' + (c * 7 + i) % 16);
            text.lineHeight = 16;
            text.scaleX = 1.0f;
            text.scaleY = 1.0f;
            text.font = font;
            cast.image->text = text;
        }
        layer.casts.push_back(std::move(cast));
    }
    layer.animations.push_back(animation);
    scene.layers.push_back(std::move(layer));
    model.scenes.push_back(std::move(scene));
    return model;
}

// The screen's two 256 x 256 textures, made on the device and set in the table.
inline void FillScreenTextures(platform::gpu::Device& device, rk::ui::OrvaniteTextureTable* table) {
    namespace gpu = platform::gpu;
    gpu::TextureDesc desc;
    desc.width = 256;
    desc.height = 256;
    desc.format = gpu::kFormatR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindShaderResource;
    for (uint32_t i = 0; i < 2; ++i) {
        gpu::Texture* texture = nullptr;
        gpu::ShaderResourceView* view = nullptr;
        (void)device.CreateTexture(desc, nullptr, &texture);
        (void)device.CreateShaderResourceView(texture, nullptr, &view);
        table->SetTexture(i, view, 0);
        view->Release();
        texture->Release();
    }
}

}  // namespace bench_ui
