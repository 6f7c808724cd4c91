#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "src/graphic/tarvenol/render_bridge.h"

class Display;
class ResTex;

namespace rk::fw {
class Window;
}
namespace Tarvenol {
class FrameworkWindowPort;
class WindowFitter;
}  // namespace Tarvenol

// The immediate-mode drawing interface of the legacy displays: begin, vertices, end, on a
// 1,920 x 1,080 virtual screen with y growing upwards; the rectangle operations take
// screen positions with y growing downwards. Only draws inside a draw object's Render
// (between BeginBatch and EndBatch) reach the screen.
class Graphic_if {
public:
    virtual ~Graphic_if() = default;

    virtual void BindTexture(ResTex* texture) = 0;
    virtual void SetBlendMode(uint32_t mode) = 0;
    virtual void Begin(uint32_t type) = 0;
    virtual void End() = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual void SetColor(float r, float g, float b) = 0;
    virtual void Vertex3(float x, float y, float z) = 0;
    virtual void TexCoord(float u, float v) = 0;
    virtual void DrawRect(float x, float y, float z, float w, float h) = 0;
    virtual void DrawTexRect(float x, float y, float z, float u, float v, float w, float h) = 0;
};

class Graphic final : public Graphic_if {
public:
    static constexpr float kVirtualWidth = 1920.0f;
    static constexpr float kVirtualHeight = 1080.0f;
    static constexpr uint32_t kBatchTypeQuads = 2;
    static constexpr uint32_t kReservedElements = 2048;
    static constexpr uint32_t kDefaultConstantColourMode = 14;

    // Primitive modes of a batch.
    static constexpr uint32_t kTriangleStrip = 0;
    static constexpr uint32_t kTriangleList = 1;

    // Change flags.
    static constexpr uint32_t kChangedPrimitive = 1u << 2;
    static constexpr uint32_t kChangedMatrix = 1u << 4;

    using Matrix = float[16];

    // The process-wide instance: made once with the main display of the given size. With a
    // framework window it keeps the window at 16:9 while it lives, and its making applies the
    // stored window settings (Tarvenol::GetWindowConfigStore) to the window.
    static Graphic* Create(uint32_t width, uint32_t height, rk::fw::Window* window = nullptr);
    static void Destroy();
    [[nodiscard]] static Graphic* GetInstance();

    Graphic(uint32_t width, uint32_t height, rk::fw::Window* window = nullptr);
    ~Graphic() override;
    Graphic(const Graphic&) = delete;
    Graphic& operator=(const Graphic&) = delete;

    // --- Frame and displays ----------------------------------------------------------
    // Gives the processor away for a millisecond, for loops that wait on other threads.
    static void Idle();
    void BeginFrame();
    [[nodiscard]] bool IsFrameBegun() const { return frameBegun_ != 0; }
    void DiscardVertices();
    void SetMainDisplay(uint32_t index, uint32_t flag);
    void SetCustomDisplay(Display* display);
    [[nodiscard]] uint32_t GetDisplaySelector() const { return displaySelector_; }
    [[nodiscard]] Display* GetDisplay(uint32_t index) const;
    [[nodiscard]] Display* GetCurrentDisplay() const { return currentDisplay_; }
    void Lock() { lock_.lock(); }
    void Unlock() { lock_.unlock(); }

    // The render context of the draw object now drawing; draws outside it do nothing.
    // Batches of equal states stay pending across draw objects and are drawn as one when
    // something else has to be drawn, the context changes or Flush is called.
    void BeginBatch(void* context);
    void EndBatch();
    void Flush();
    [[nodiscard]] void* GetBatchTarget() const { return batchTarget_; }

    // --- Render states ----------------------------------------------------------------
    void BindTexture(ResTex* texture) override;
    [[nodiscard]] ResTex* GetBoundTexture() const { return boundTexture_; }
    void EnableBlend(bool enable);
    [[nodiscard]] bool IsBlendEnabled() const { return blendMode_ != 0; }
    void SetBlendMode(uint32_t mode) override;
    [[nodiscard]] uint32_t GetBlendMode() const { return blendMode_; }
    void SetAlphaTest(bool enable, uint32_t reference);
    void SetDepthState(bool test, bool write, uint32_t comparison);
    void EnableStencil(bool enable);
    [[nodiscard]] bool IsStencilEnabled() const { return stencilFlag_ != 0; }
    void SetStencilState(uint32_t comparison, uint32_t reference, uint32_t readMask, uint32_t writeMask, uint32_t fail,
                         uint32_t depthFail, uint32_t pass);
    void SetColorMask(bool a, bool b, bool c, bool d);
    void SetConstantColorMode(uint32_t mode);
    [[nodiscard]] uint32_t GetConstantColorMode() const { return constantColourMode_; }
    void SetScreenOffset(float x, float y);
    [[nodiscard]] const Tarvenol::BatchStates& GetStates() const { return states_; }

    // --- Matrices ---------------------------------------------------------------------
    void ResetMatrixCounters();
    void LoadIdentity();
    void StoreMatrix(uint32_t n);
    void LoadMatrix(uint32_t n);
    void PushMatrix();
    void PopMatrix(uint32_t n);
    void Scale(float x, float y, float z);
    void Translate(float x, float y, float z);
    void RotateX(float radians);
    void RotateY(float radians);
    void RotateZ(float radians);
    [[nodiscard]] const float* GetMatrix() const { return matrix_; }
    [[nodiscard]] uint32_t GetPushCount() const { return pushCount_; }
    // The point {x, y, z, w} by the current matrix, y negated.
    void TransformByCurrentMatrix(float point[4]) const;

    // --- Vertices ---------------------------------------------------------------------
    void Begin(uint32_t type) override;
    void End() override;
    void BeginQuads();
    void SetAlpha(float alpha) override;
    void SetColor(float r, float g, float b) override;
    void Vertex3(float x, float y, float z) override;
    void Vertex2(float x, float y);
    void TexCoordTexels(float u, float v);
    void TexCoord(float u, float v) override;
    void AddQuadVertex(float x, float y, float z, float u, float v);
    void DrawRect(float x, float y, float z, float w, float h) override;
    void DrawTexRect(float x, float y, float z, float u, float v, float w, float h) override;
    void DrawTexBox(float x1, float y1, float x2, float y2, float z, float u, float v, float w, float h);
    void DrawTexBoxNormalized(float x1, float y1, float x2, float y2, float z, float u, float v, float w, float h);
    [[nodiscard]] float GetDepthValue() const { return depthValue_; }
    void SetScissor(int32_t a, int32_t b, int32_t c, int32_t d);
    void ResetScissor();
    void CopyMemory(const void* source, void* destination, uint32_t size);
    void SetAuxFlag() { auxFlag_ = 1; }
    void ClearFlags() { flags_ = 0; }
    void AddChangeFlags(uint32_t bits) { changeFlags_ |= bits; }
    [[nodiscard]] uint32_t GetChangeFlags() const { return changeFlags_; }
    void ResetState();

    // The batch now being collected, as a test or a display reads it.
    [[nodiscard]] const std::vector<Tarvenol::PlainVertex>& GetPlainVertices() const { return plain_; }
    [[nodiscard]] const std::vector<Tarvenol::TexturedVertex>& GetTexturedVertices() const { return textured_; }
    [[nodiscard]] const std::vector<uint16_t>& GetIndices() const { return indices_; }
    [[nodiscard]] uint32_t GetPrimitiveMode() const { return primitiveMode_; }
    [[nodiscard]] const uint8_t* GetCurrentColour() const { return colour_; }
    // Draws handed to the bridge since the counter was last cleared.
    [[nodiscard]] uint32_t GetDrawCount() const { return drawCount_; }
    void ClearDrawCount() { drawCount_ = 0; }

    // --- Window and mouse -------------------------------------------------------------
    void MapMousePosition(float renderX, float renderY, uint32_t viewWidth, uint32_t viewHeight);
    [[nodiscard]] const float* GetMousePosition() const { return mouse_; }
    void GetMousePositionPixels(int32_t* x, int32_t* y) const;
    [[nodiscard]] bool IsMouseInside() const;
    void SetWindowHandle(void* handle) { windowHandle_ = handle; }
    [[nodiscard]] void* GetWindowHandle() const { return windowHandle_; }
    void SetModeChangeInProgress(bool on) { modeChange_ = on ? 1 : 0; }
    [[nodiscard]] bool IsModeChangeInProgress() const { return modeChange_ != 0; }
    // The window fit of the framework window given at construction; null without one.
    [[nodiscard]] Tarvenol::WindowFitter* GetWindowFitter() const { return windowFitter_.get(); }

private:
    void StartBatch(uint32_t type);
    void AppendFullVertex(float x, float y, float z, float u, float v, bool normalised);
    void EmitQuadVertex(float x, float y, float z, float u, float v);
    void MultiplyInFront(const Matrix m);
    void ApplyBlend(uint32_t mode);
    void ClearArrays();
    void SubmitCollected();
    [[nodiscard]] bool PendingAccepts(void* texture, bool textured, uint32_t vertexCount) const;
    [[nodiscard]] float LastZ() const;

    uint32_t pushCount_ = 0;
    Display* mainDisplay_;
    Display* currentDisplay_;
    uint32_t displaySelector_ = 0;
    uint32_t changeFlags_ = 0;
    ResTex* boundTexture_ = nullptr;
    float inverseSize_[2] = {1.0f, 1.0f};
    uint8_t colour_[4] = {255, 255, 255, 255};
    uint32_t batchType_ = 0;
    uint32_t blendMode_ = 1;
    float depthValue_ = 0.0f;
    uint8_t flags_ = 0;
    uint32_t constantColourMode_ = kDefaultConstantColourMode;
    uint8_t frameBegun_ = 0;
    uint8_t auxFlag_ = 0;
    std::recursive_mutex lock_;
    uint8_t stencilFlag_ = 0;
    uint8_t blendLocked_ = 0;
    uint8_t modeChange_ = 0;
    uint32_t primitiveMode_ = kTriangleStrip;
    void* batchTarget_ = nullptr;
    std::vector<Tarvenol::PlainVertex> plain_;
    std::vector<Tarvenol::TexturedVertex> textured_;
    std::vector<uint16_t> indices_;
    Matrix matrix_;
    std::vector<float> stack_;  // 16 floats per pushed matrix
    float mouse_[2] = {0.5f, 0.5f};
    void* windowHandle_ = nullptr;
    std::unique_ptr<Tarvenol::FrameworkWindowPort> windowPort_;
    std::unique_ptr<Tarvenol::WindowFitter> windowFitter_;
    float screenOffset_[2] = {};
    Tarvenol::BatchStates states_;

    // Vertex and texture-coordinate counters of the batch and the last three quad corners.
    uint32_t vertexCounter_ = 0;
    uint32_t texCoordCounter_ = 0;
    Tarvenol::TexturedVertex quadCache_[3] = {};

    // Collected batches not drawn yet: triangle lists in virtual-screen space.
    struct Pending {
        void* target = nullptr;
        void* texture = nullptr;
        bool textured = false;
        Tarvenol::BatchStates states;
        std::vector<Tarvenol::PlainVertex> plain;
        std::vector<Tarvenol::TexturedVertex> textured_vertices;
        std::vector<uint16_t> indices;
    } pending_;
    uint32_t drawCount_ = 0;
};

// The free functions most displays call; each forwards to the process-wide graphic and does
// nothing without one.
void GfxBegin(uint32_t type);
void GfxEnd();
void GfxColorRgb888(uint32_t rgb);
void GfxColor555(uint16_t rgb555);
uint32_t GfxSetAlpha8(uint8_t alpha);
void GfxSetAlpha31(uint8_t alpha);
void GfxVertex3(float x, float y, float z);
void GfxVertex2(float x, float y);
void GfxTexCoord(float u, float v);
void GfxBindTexture(ResTex* texture);
void GfxDrawRect(float x, float y, float z, float w, float h);
void GfxDrawTexRect(float x, float y, float z, float u, float v, float w, float h);
void GfxDrawTexRectv(float x, float y, float z, const float uvwh[4]);
void GfxDrawTexBox(float x1, float y1, float x2, float y2, float z, float u, float v, float w, float h);
void GfxDrawTexBoxv(float x1, float y1, float x2, float y2, float z, const float uvwh[4]);
void GfxLoadIdentity();
void GfxPushMatrix();
void GfxPopMatrix(uint32_t n);
void GfxTranslate(float x, float y, float z);
void GfxTranslate2D(float x, float y);
void GfxScale(float x, float y, float z);
void GfxScale2D(float x, float y);
void GfxRotateZ16(uint16_t angle);
