#pragma once
#include <array>
#include <cstdint>
#include <vector>

namespace Orvanite {

class Cast;
class Layer;
class Scene;
struct TextureList;

// One quad. Vertex order: 0 top-left, 1 bottom-left, 2 top-right, 3 bottom-right.
struct DrawRecord {
    struct TextureSlot {
        int16_t list = -1;
        int16_t texture = -1;
        std::array<std::array<float, 2>, 4> uv{};
    };

    uint32_t flags = 0;
    std::array<uint32_t, 4> vertexColors{};
    TextureSlot slots[2];
    uint32_t color2 = 0;
    std::array<std::array<float, 4>, 4> corners{};
    uint32_t visibleMask = 0;

    // Stores colour n; bit n of the mask follows its alpha.
    void SetVertexColor(int32_t n, uint32_t color);
};

// What the runtime hands its quads to; the engine implements it.
class DrawInterface {
public:
    virtual ~DrawInterface() = default;
    virtual void BeginScene(void* context, const Scene& scene) { (void)context, (void)scene; }
    virtual void EndScene(void* context, const Scene& scene) { (void)context, (void)scene; }
    virtual void BeginLayer(void* context, const Layer& layer) { (void)context, (void)layer; }
    virtual void EndLayer(void* context, const Layer& layer) { (void)context, (void)layer; }
    // Reflections: the mirror's parameter block, then the mirrored records. A renderer that
    // leaves these empty computes reflections without drawing them.
    virtual void SetReflectionParameters(const std::array<float, 8>& parameters) { (void)parameters; }
    virtual void DrawReflected2D(void* context, const DrawRecord* records, int32_t count,
                                 const std::vector<TextureList>& lists) {
        (void)context, (void)records, (void)count, (void)lists;
    }
    virtual void DrawReflected3D(void* context, const DrawRecord* records, int32_t count,
                                 const std::vector<TextureList>& lists) {
        (void)context, (void)records, (void)count, (void)lists;
    }
    virtual void DrawQuads2D(void* context, const Cast* cast, const DrawRecord* records, int32_t count,
                             const std::vector<TextureList>& lists, uint32_t blendMode) = 0;
    virtual void DrawQuads3D(void* context, const Cast* cast, const DrawRecord* records, int32_t count,
                             const std::vector<TextureList>& lists, uint32_t blendMode) = 0;
};

// An object the UI layer hangs in a cast's effect slot (a custom shader, a blur window);
// the renderer looks at it when it draws the cast's quads.
class CastExtension {
public:
    virtual ~CastExtension() = default;
};

// What the UI layer may install on a cast to act around its drawing; every call gets the
// cast, the draw interface and the context.
class CastDrawHook {
public:
    virtual ~CastDrawHook() = default;
    virtual void BeforeDraw(const Cast& cast, DrawInterface& draw, void* context) { (void)cast, (void)draw, (void)context; }
    // Image and slice casts only.
    virtual void AfterDraw(const Cast& cast, DrawInterface& draw, void* context) { (void)cast, (void)draw, (void)context; }
    virtual void BeforeChildren(const Cast& cast, DrawInterface& draw, void* context) { (void)cast, (void)draw, (void)context; }
    virtual void AfterChildren(const Cast& cast, DrawInterface& draw, void* context) { (void)cast, (void)draw, (void)context; }
    // The draw interface's implementation reports each quad it receives from the cast.
    virtual void OnNotify(const Cast& cast, DrawInterface& draw, void* context) { (void)cast, (void)draw, (void)context; }
};

}  // namespace Orvanite
