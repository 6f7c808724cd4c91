#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/ui/orvanite/camera.h"
#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/render/orvanite_shader_set.h"
#include "engine/ui/render/orvanite_vertex.h"

namespace platform::gpu {
class DeviceContext;
}

namespace rk::font {
struct TextVertex;
}

namespace Orvanite {
class LayerMask;
struct CropRef;
}

namespace rk::ui {

class OrvaniteTextureTable;

// Where a renderer draws: the context, its colour target and the target's size.
struct OrvaniteDrawTarget {
    platform::gpu::DeviceContext* context = nullptr;
    platform::gpu::RenderTargetView* view = nullptr;
    uint32_t width = 0;
    uint32_t height = 0;
};

// What one renderer did, for tests and the frame's counters.
struct OrvaniteDrawStats {
    uint32_t drawCalls = 0;
    uint32_t quads = 0;
    // Mask-reading layers nested deeper than the mask stack; each is drawn through the
    // deepest mask the stack holds.
    uint32_t refusedMasks = 0;
    // Clip rectangles nested deeper than the scissor stack; each keeps the deepest one's.
    uint32_t refusedScissors = 0;
};

// The layout renderer: turns the layout runtime's quads into batches on the device, a run
// of one state up to kOrvaniteQuadsPerBatch quads in one draw (128 when the shader set has no
// larger storage to lend), flushing only when a state really changes, writes and reads layer masks and
// gives 3D layers their camera. One renderer serves one project draw on one thread; it
// allocates nothing.
class OrvaniteRenderer final : public Orvanite::DrawInterface {
public:
    static constexpr uint32_t kMaskStackDepth = 8;
    static constexpr uint32_t kScissorStackDepth = 8;
    static constexpr uint32_t kNoBlendMode = 255;
    static constexpr uint32_t kProgramSet2D = 0;
    static constexpr uint32_t kProgramSet3D = 1;
    static constexpr float kDepth2D = 0.5f;

    // `masks` may be null: mask bits of layers are then ignored.
    explicit OrvaniteRenderer(const OrvaniteShaderSet& shaders, const Orvanite::LayerMask* masks = nullptr);
    ~OrvaniteRenderer() override;
    OrvaniteRenderer(const OrvaniteRenderer&) = delete;
    OrvaniteRenderer& operator=(const OrvaniteRenderer&) = delete;

    // The texture table bound to each texture list of the project, by list index; the
    // array must outlive the draw.
    void SetTextureTables(const OrvaniteTextureTable* const* tables, uint32_t count) {
        tables_ = tables;
        tableCount_ = count;
    }
    // The screen the layouts are fitted to (its UI manager's or its project's); while it has
    // no size the target's size is used.
    void SetScreenSize(Orvanite::ScreenSize screen) { screen_ = screen; }
    [[nodiscard]] Orvanite::ScreenSize GetScreenSize() const { return screen_; }
    void SetSizeOverride(uint32_t width, uint32_t height);
    void ClearSizeOverride() { sizeOverride_ = false; }

    // False (and nothing drawn) without a context or a ready shader set.
    bool Begin(const OrvaniteDrawTarget& target);
    void End();

    // Within a scene the quads are in the scene's units, and the scene is fitted to the
    // drawn area (the screen, the override or the mask) with its proportions kept.
    void BeginScene(void* context, const Orvanite::Scene& scene) override;
    void EndScene(void* context, const Orvanite::Scene& scene) override;
    void BeginLayer(void* context, const Orvanite::Layer& layer) override;
    void EndLayer(void* context, const Orvanite::Layer& layer) override;
    void DrawQuads2D(void* context, const Orvanite::Cast* cast, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>& lists, uint32_t blendMode) override;
    void DrawQuads3D(void* context, const Orvanite::Cast* cast, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>& lists, uint32_t blendMode) override;
    // Glyph quads of a text (four vertices each, in the layout's corner order top-left,
    // top-right, bottom-left, bottom-right) from a coverage page, moved by (x, y), their
    // alpha scaled by `alpha` (255 keeps it: a text fades with its cast). Glyphs rasterised
    // for a larger (or smaller) drawn size come in that size's pixels: `unitsPerPixel` brings
    // them back to the scene's units.
    void DrawTextQuads(const font::TextVertex* vertices, uint32_t vertexCount,
                       platform::gpu::ShaderResourceView* page, float x, float y, uint8_t alpha = 255,
                       float unitsPerPixel = 1.0f);

    // Draws, covering no pixel, a quad in every state the scene's image and slice casts can
    // draw in (each texture their crops name, hidden casts and layers too; masks read aside).
    // A graphics driver that builds a program for every new pairing of program, texture kind
    // and blend state (a software one does, allocating as it builds) then builds them here,
    // before the scene first shows such a cast. Calls no cast's draw hook.
    void WarmUpScene(const Orvanite::Scene& scene);
    // One quad of four corners in the layout's corner order, drawn with the states set now.
    void EmitQuad(const OrvaniteVertex* corners);
    // A texture's quad at (x, y) of the given size, drawn whole in full colour (a decorated
    // text's image).
    void DrawTextureQuad(platform::gpu::ShaderResourceView* texture, float x, float y, float width, float height);
    // Sets every state again after something else drew on the context between two draws of
    // this renderer. Not while a layer writes a mask.
    void Resume();
    [[nodiscard]] bool IsWritingMask() const { return writing_; }
    [[nodiscard]] const OrvaniteShaderSet& GetShaderSet() const { return shaders_; }
    [[nodiscard]] const OrvaniteDrawTarget& GetTarget() const { return target_; }
    void Flush();
    void SetBlendMode(uint32_t mode);
    void SetTexture(uint32_t slot, platform::gpu::ShaderResourceView* texture);
    void SetSamplerAddress(uint32_t textureFlags, uint32_t slot);
    void SetFilter(bool linear);
    void SetProgram(uint32_t set, uint32_t variant);
    // A cast's own pipeline in place of the built-in program (null goes back to it).
    void SetCustomPipeline(const OrvanitePipeline* pipeline);
    void SetUserParams(const std::array<float, 4>& params);
    // The size in pixels of the area drawn; the quads' units span it, or the current scene
    // fitted into it.
    void SetViewport(uint32_t width, uint32_t height);
    void SetViewProjection(const qel::math::Matrix44& matrix);
    void SetTransform(const qel::math::Matrix44& matrix);
    void SetAlphaValue(float value);

    // Clips what follows to a rectangle of the current scene's units (origin top left), as
    // fitted to the drawn area, within any clip already set; PopScissor takes it off again.
    // Nested deeper than the stack, the deepest rectangle stays.
    void PushScissor(float left, float top, float right, float bottom);
    // Clipping off (the UI manager's switch), casts that clip draw their children whole.
    void SetClipping(bool on) { clipping_ = on; }
    [[nodiscard]] bool IsClipping() const { return clipping_; }
    void PopScissor();
    [[nodiscard]] uint32_t GetScissorDepth() const { return scissorDepth_; }
    // The clip in the target's pixels; meaningful while the depth is above 0.
    [[nodiscard]] platform::gpu::Rect GetScissorRect() const;

    [[nodiscard]] const OrvaniteDrawStats& GetStats() const { return stats_; }
    [[nodiscard]] uint32_t GetMaskStackDepth() const { return maskDepth_; }
    [[nodiscard]] uint32_t GetBlendMode() const { return blendMode_; }
    [[nodiscard]] uint32_t GetCleanMaskBits() const { return cleanMasks_; }
    [[nodiscard]] uint32_t GetProgramVariant() const { return programVariant_; }
    [[nodiscard]] uint32_t GetProgramSet() const { return programSet_; }

    // Layer flag fields.
    [[nodiscard]] static uint32_t MaskWriteMode(uint32_t layerFlags);
    [[nodiscard]] static bool WritesMask(uint32_t layerFlags) { return ((layerFlags >> 4) & 0xF) != 0; }
    [[nodiscard]] static uint32_t MaskWriteIndex(uint32_t layerFlags) { return (layerFlags >> 24) & 0x1F; }
    // The lowest mask the layer reads; -1 when it reads none.
    [[nodiscard]] static int32_t MaskReadIndex(uint32_t layerFlags);
    // The pixel program of a record: its combine value's variant, or the multiply row's.
    [[nodiscard]] static uint32_t ProgramVariantOf(uint32_t combine, uint32_t blendMode);

private:
    void DrawQuads(const Orvanite::Cast* cast, const Orvanite::DrawRecord* records, int32_t count, uint32_t blendMode,
                   uint32_t set);
    [[nodiscard]] static bool IsTextured(const Orvanite::DrawRecord& record);
    // Sets the blend, filter, textures and program the record is drawn with; returns the
    // texture combination its quad is written for.
    uint32_t ApplyRecordStates(const Orvanite::Cast* cast, const Orvanite::DrawRecord& record, uint32_t blendMode,
                               uint32_t set);
    void WarmUpLayer(const Orvanite::Layer& layer);
    void WarmUpCast(const Orvanite::Cast& cast);
    // Quads of the record with each crop in turn in `slot`.
    void WarmUpCrops(const Orvanite::Cast& cast, Orvanite::DrawRecord record, int32_t slot,
                     const Orvanite::CropRef* crops, uint32_t count);
    uint32_t BindRecordTextures(const Orvanite::DrawRecord& record, uint32_t combine);
    void WriteQuad(const Orvanite::DrawRecord& record, uint32_t combine, bool textured, uint32_t set);
    void CountQuad();
    // The states every text quad is drawn with: the text blend, linear filtering, the texture
    // in slot 0 clamped at its edges, and the 2D pixel program given.
    void SetBatchMode(platform::gpu::ShaderResourceView* texture, uint32_t pixelProgram);
    void EmitTextQuads(const font::TextVertex* vertices, uint32_t vertexCount, float x, float y, uint8_t alpha,
                       float unitsPerPixel);
    void ApplyCastShader(const Orvanite::Cast* cast, uint32_t set);
    void DrawBlurWindow(platform::gpu::ShaderResourceView* blurred, const Orvanite::DrawRecord* records, int32_t count,
                        uint32_t blendMode, uint32_t set);
    void ApplyConstants();
    void ApplyShaders();
    void BindVertexBuffer(platform::gpu::Buffer* buffer);
    void BindMaskForReading();
    void ApplyScissor();
    void SetLayerCamera(const Orvanite::Layer& layer, uint32_t width, uint32_t height);
    // Flushes and sets one of the vertex constants' matrices when it differs.
    void SetMatrix(float* constants, const qel::math::Matrix44& matrix);
    [[nodiscard]] platform::gpu::ShaderResourceView* LookUpTexture(int16_t list, int16_t texture,
                                                                   uint32_t* flags) const;

    const OrvaniteShaderSet& shaders_;
    const Orvanite::LayerMask* masks_;
    const OrvaniteTextureTable* const* tables_ = nullptr;
    uint32_t tableCount_ = 0;
    OrvaniteDrawTarget target_;

    std::array<OrvaniteVertex, kOrvaniteVerticesPerDraw> vertices_{};
    // Where the batch gathers: the shader set's lent storage from Begin to End, or the above.
    OrvaniteVertex* lentStorage_ = nullptr;
    OrvaniteVertex* batch_ = vertices_.data();
    uint32_t batchCapacity_ = kOrvaniteQuadsPerDraw;
    uint32_t quadCount_ = 0;
    platform::gpu::Buffer* boundVertexBuffer_ = nullptr;

    uint32_t blendMode_ = kNoBlendMode;
    uint32_t programSet_ = 0xFFFFFFFFu;
    uint32_t programVariant_ = 0xFFFFFFFFu;
    uint32_t filter_ = 0xFFFFFFFFu;
    std::array<uint32_t, 2> address_{0xFFFFFFFFu, 0xFFFFFFFFu};
    std::array<platform::gpu::ShaderResourceView*, 2> textures_{};
    const OrvanitePipeline* customPipeline_ = nullptr;
    platform::gpu::Shader* boundVertex_ = nullptr;
    platform::gpu::Shader* boundPixel_ = nullptr;
    OrvaniteVertexConstants vertexConstants_{};
    OrvanitePixelConstants pixelConstants_{};
    bool constantsDirty_ = true;
    float alphaValue_ = 0.0f;
    static constexpr uint32_t kUnknownSize = 0xFFFFFFFFu;
    uint32_t viewportWidth_ = kUnknownSize;
    uint32_t viewportHeight_ = kUnknownSize;
    // The current scene's size in its own units; 0 outside a scene.
    float sceneWidth_ = 0.0f;
    float sceneHeight_ = 0.0f;
    // The scene size the viewport was last fitted for.
    float fittedSceneWidth_ = 0.0f;
    float fittedSceneHeight_ = 0.0f;

    Orvanite::ScreenSize screen_;
    uint32_t sizeOverrideWidth_ = 0;
    uint32_t sizeOverrideHeight_ = 0;
    bool sizeOverride_ = false;

    // Masks: whether a layer draws into a mask, the stack of masks read.
    bool writing_ = false;
    std::array<const platform::gpu::ShaderResourceView*, kMaskStackDepth> maskStack_{};
    uint32_t maskDepth_ = 0;
    uint32_t refusedDepth_ = 0;
    uint32_t cleanMasks_ = 0xFF;

    // Clip rectangles in target pixels, each within the one below.
    std::array<platform::gpu::Rect, kScissorStackDepth> scissorStack_{};
    uint32_t scissorDepth_ = 0;
    uint32_t refusedScissors_ = 0;
    bool clipping_ = true;

    OrvaniteDrawStats stats_;
};

}  // namespace rk::ui
