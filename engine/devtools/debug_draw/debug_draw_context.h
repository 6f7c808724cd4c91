#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/math/matrix.h"
#include "engine/render/gfx/debug/debug_draw_interfaces.h"
#include "engine/render/resource/primitive_renderer.h"

namespace rk::vadrel {
class IRenderResource;
class PrimitivePrograms;
}  // namespace rk::vadrel

namespace rk::gfx {

// The fixed-function states a debug drawing keeps in two blocks: three switches (0, 1),
// three modes (0 to 3), a byte and a word.
struct DebugRenderState {
    uint8_t switches[3] = {0, 0, 0};
    uint8_t modes[3] = {0, 0, 0};
    uint8_t byteValue = 0;
    uint32_t wordValue = 0;
};

// Draws debug geometry on the renderer's built-in primitive shapes: boxes, capsules,
// cylinders, discs and caller vertex arrays, in the world or on the screen. Made per use;
// colours are 0xRRGGBBAA.
class DebugDrawContext : public IDebugDrawContext {
public:
    // The built-in shapes the operations below use.
    enum Shape : uint32_t {
        kShapeCapsuleSides = 0,
        kShapeHalfCircle = 1,
        kShapeCircle = 3,
        kShapeCylinder = 4,
        kShapeBox = 5,
    };
    static constexpr uint32_t kStateBlockCount = 2;

    explicit DebugDrawContext(vadrel::PrimitiveRenderer* renderer) : renderer_(renderer), batch_(renderer) {}
    ~DebugDrawContext() override = default;

    // The programs every draw goes through: each draw binds the plain program (the textured
    // one for caller vertices with texture coordinates) with its world matrix, the camera's
    // matrices and its colour. Without them a draw only reaches the primitive renderer, and
    // shows whatever program the context has bound.
    void SetPrograms(const vadrel::PrimitivePrograms* programs) { programs_ = programs; }
    // The set's programs, as SetPrograms.
    void SetPipelineSet(const DebugPipelineSet* set) override;

    // The frame's rendering context the drawing goes to; 2-D mode off.
    void Attach(vadrel::ImplGpu::RenderingContextGpu* context) override;
    // Unbinds what the drawing bound (the targets stay) and forgets the context.
    void Detach() override;
    [[nodiscard]] bool IsAttached() const { return context_ != nullptr; }

    // Drawing in the world through the camera's matrices; both state blocks back to defaults.
    // Blending by source alpha and the engine's depth comparison.
    void BeginWorld(const qel::math::Matrix44& view, const qel::math::Matrix44& projection) override;
    // Drawing on a view of the size in pixels: an orthographic set-up with the origin at the
    // top left.
    void BeginScreen(uint32_t width, uint32_t height) override;
    // The primitive renderer draws at once: nothing waits.
    void Flush() override {}
    [[nodiscard]] bool IsScreenMode() const { return screenMode_; }

    // Caller vertices, read during the call, drawn with `texture` (sampled at their texture
    // coordinates and tinted by their colour; none draws them black); the topologies 0 to 3
    // are a point list, a line list, a triangle list and a triangle strip (anything else: a
    // line list).
    bool DrawVertices(uint32_t topology, vadrel::IRenderResource* texture, const DebugTexturedVertex* vertices,
                      uint32_t count) override;
    bool DrawIndexedVertices(uint32_t topology, const vadrel::PrimitiveVertex* vertices, uint32_t vertexCount,
                             const uint16_t* indices, uint32_t indexCount);

    void DrawCapsule(const qel::math::Matrix44& matrix, float radius, float halfHeight, uint32_t color) override;
    // The capsule, and the same a quarter turn about its axis.
    void DrawCapsuleCross(const qel::math::Matrix44& matrix, float radius, float halfHeight, uint32_t color) override;
    void DrawBoxMinMax(const qel::math::Vector4& min, const qel::math::Vector4& max, uint32_t color) override;
    void DrawBox(const qel::math::Matrix44& matrix, const qel::math::Vector4& halfExtents, uint32_t color) override;
    void DrawDisc(const qel::math::Matrix44& matrix, float radius, uint32_t color) override;
    void DrawCylinder(const qel::math::Matrix44& matrix, float radius, float height, uint32_t color) override;
    // The shape as it is, turned a quarter about X and a quarter about Z: a sphere's outline
    // from one circle.
    void DrawShapeThreeWays(const qel::math::Matrix44& matrix, uint32_t color, uint32_t shape) override;
    // One built-in shape under the matrix.
    void DrawShape(const qel::math::Matrix44& matrix, uint32_t color, uint32_t shape) override;

    // Sets a field of a state block: fields 0 to 2 take 0 or 1, 3 to 5 take 0 to 3, 6 a byte
    // and 7 a word; 8 sets fields 0 to 2 together and 9 fields 3 to 5. Values out of range,
    // or an unknown block or field, change nothing.
    void SetState(uint32_t block, uint32_t field, uint32_t value) override;
    [[nodiscard]] const DebugRenderState& GetState(uint32_t block) const { return states_[block % kStateBlockCount]; }

    // Binds the plain program for one draw of the caller's own through the batch (the debug
    // meshes draw so), with its world matrix and a colour in the primitive renderer's form;
    // true when there are no programs to bind.
    bool BindPlainProgram(const qel::math::Matrix44& world, uint32_t argb);

    [[nodiscard]] vadrel::PrimitiveBatch& GetBatch() { return batch_; }
    [[nodiscard]] vadrel::PrimitiveRenderer* GetRenderer() const { return renderer_; }

private:
    // Alpha blending and the engine's depth comparison on the attached context.
    void SetDrawingStates();
    // Binds `program` for one draw; true when there are no programs to bind.
    bool BindProgram(uint32_t program, const qel::math::Matrix44& world, uint32_t argb);

    vadrel::PrimitiveRenderer* renderer_;
    const vadrel::PrimitivePrograms* programs_ = nullptr;
    qel::math::Matrix44 view_ = qel::math::IdentityMatrix();
    qel::math::Matrix44 projection_ = qel::math::IdentityMatrix();
    vadrel::PrimitiveBatch batch_;
    vadrel::ImplGpu::RenderingContextGpu* context_ = nullptr;
    bool screenMode_ = false;
    DebugRenderState states_[kStateBlockCount];
    std::vector<vadrel::TexturedPrimitiveVertex> scratch_;
};

// 0xRRGGBBAA as the primitive renderer takes colours: 0xAARRGGBB.
[[nodiscard]] uint32_t ToPrimitiveArgb(uint32_t rgba);
// Topologies of debug callers (0 to 3) as the rendering context's.
[[nodiscard]] uint32_t ToContextTopology(uint32_t topology);

}  // namespace rk::gfx
