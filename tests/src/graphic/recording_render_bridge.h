#pragma once
#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "src/graphic/tarvenol/render_bridge.h"

namespace graphic_test {

// A render bridge without a GPU: keeps every draw, renderable and texture so that tests can
// read what the legacy layer handed over, and renders the renderables in the HUD group's
// order (by order byte, newest first among equal ones).
class RecordingRenderBridge final : public Tarvenol::RenderBridge {
public:
    struct DrawRecord {
        void* context;
        void* texture;
        bool textured;
        Tarvenol::BatchStates states;
        std::vector<Tarvenol::PlainVertex> plain;
        std::vector<Tarvenol::TexturedVertex> texturedVertices;
        std::vector<uint16_t> indices;
    };
    struct Renderable {
        void* owner;
        Tarvenol::RenderCallback render;
        uint8_t order;
        uint64_t sequence;
    };
    struct Texture {
        uint32_t width;
        uint32_t height;
        bool released = false;
    };

    RecordingRenderBridge() { Tarvenol::SetRenderBridge(this); }
    ~RecordingRenderBridge() override { Tarvenol::SetRenderBridge(nullptr); }

    void* CreateRenderable(void* owner, Tarvenol::RenderCallback render, uint8_t order) override {
        renderables.push_back(std::make_unique<Renderable>(Renderable{owner, render, order, ++sequence_}));
        return renderables.back().get();
    }
    void SetRenderableOrder(void* renderable, uint8_t order) override {
        auto* held = static_cast<Renderable*>(renderable);
        held->order = order;
        held->sequence = ++sequence_;
        ++orderChanges;
    }
    void ReleaseRenderable(void* renderable) override {
        std::erase_if(renderables, [&](const auto& held) { return held.get() == renderable; });
    }
    bool Draw(void* context, const Tarvenol::DrawBatch& batch) override {
        DrawRecord record{context, batch.texture, batch.textured, *batch.states, {}, {}, {}};
        if (batch.textured) {
            const auto* v = static_cast<const Tarvenol::TexturedVertex*>(batch.vertices);
            record.texturedVertices.assign(v, v + batch.vertexCount);
        } else {
            const auto* v = static_cast<const Tarvenol::PlainVertex*>(batch.vertices);
            record.plain.assign(v, v + batch.vertexCount);
        }
        record.indices.assign(batch.indices, batch.indices + batch.indexCount);
        draws.push_back(std::move(record));
        return true;
    }
    // DDS bytes: the height and width words of the header; anything else is refused.
    void* CreateTexture(const uint8_t* data, uint32_t size, uint32_t* width, uint32_t* height) override {
        if (data == nullptr || size < 20 || std::memcmp(data, "DDS ", 4) != 0) return nullptr;
        std::memcpy(height, data + 12, 4);
        std::memcpy(width, data + 16, 4);
        textures.push_back(std::make_unique<Texture>(Texture{*width, *height}));
        return textures.back().get();
    }
    void ReleaseTexture(void* texture) override { static_cast<Texture*>(texture)->released = true; }
    void SetScreenColor(const float colour[4]) override { std::copy(colour, colour + 4, screenColour); }
    void GetMainViewSize(uint32_t* width, uint32_t* height) override {
        *width = 1920;
        *height = 1080;
    }
    void SetRenderSize(uint32_t width, uint32_t height) override {
        renderSize[0] = width;
        renderSize[1] = height;
    }

    // Calls every renderable as the HUD group would, on `context`.
    void RenderGroup(void* context) {
        std::vector<Renderable*> order;
        for (const auto& held : renderables) order.push_back(held.get());
        std::stable_sort(order.begin(), order.end(), [](const Renderable* a, const Renderable* b) {
            return a->order != b->order ? a->order < b->order : a->sequence > b->sequence;
        });
        for (Renderable* renderable : order) renderable->render(renderable->owner, context);
    }

    std::vector<std::unique_ptr<Renderable>> renderables;
    std::vector<DrawRecord> draws;
    std::vector<std::unique_ptr<Texture>> textures;
    float screenColour[4] = {};
    uint32_t renderSize[2] = {};
    int orderChanges = 0;

private:
    uint64_t sequence_ = 0;
};

}  // namespace graphic_test
