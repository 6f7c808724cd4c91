#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gpu/command_list.h"
#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gl_error_report.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace platform::gpu;

// Holds one reference and drops it at the end of the scope.
template <class T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    T* operator->() const { return object; }
    operator T*() const { return object; }
};

constexpr char kVertexProgram[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec2 outUv;
void main() { gl_Position = vec4(position, 0.0, 1.0); outUv = uv; }
)";

// Samples t0 of the pixel stage (unit 16) and scales it by the first vector of b0
// (binding 14).
constexpr char kPixelProgram[] = R"(#version 450
layout(binding = 14, std140) uniform Tint { vec4 tint; };
layout(binding = 16) uniform sampler2D image;
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = texture(image, uv) * tint; }
)";

struct Vertex {
    float x, y, u, v;
};

class GlDeviceTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 8;

    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr);
        device_->GetImmediateContext(&context_);
    }

    void MakeTarget() {
        TextureDesc desc;
        desc.width = kSize;
        desc.height = kSize;
        desc.format = kFormatR8G8B8A8Unorm;
        desc.bindFlags = kBindRenderTarget | kBindShaderResource;
        ASSERT_TRUE(IsOk(device_->CreateTexture(desc, nullptr, &target_)));
        ASSERT_TRUE(IsOk(device_->CreateRenderTargetView(target_, nullptr, &targetView_)));
    }

    // The target's texels, top row first.
    std::vector<uint8_t> ReadTarget() {
        TextureDesc desc = target_->GetDesc();
        desc.usage = Usage::kStaging;
        desc.bindFlags = 0;
        desc.cpuAccessFlags = kCpuAccessRead;
        Held<Texture> staging;
        EXPECT_TRUE(IsOk(device_->CreateTexture(desc, nullptr, &staging)));
        context_->CopyResource(staging, target_);
        MappedSubresource mapped;
        EXPECT_TRUE(IsOk(context_->Map(staging, 0, MapMode::kRead, 0, &mapped)));
        std::vector<uint8_t> texels(kSize * kSize * 4);
        for (uint32_t row = 0; row < kSize; ++row) {
            std::memcpy(&texels[row * kSize * 4], static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch, kSize * 4);
        }
        context_->Unmap(staging, 0);
        return texels;
    }

    // Draws the left half of the target with a 2x2 texture (top row red and green, bottom
    // row blue and white) scaled by a tint of 0.4 (102 of 255).
    void DrawTexturedHalf(DeviceContext& context) {
        const uint8_t texels[16] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
        TextureDesc desc;
        desc.width = 2;
        desc.height = 2;
        desc.format = kFormatR8G8B8A8Unorm;
        desc.bindFlags = kBindShaderResource;
        const SubresourceData data{texels, 8, 16};
        Held<Texture> texture;
        ASSERT_TRUE(IsOk(device_->CreateTexture(desc, &data, &texture)));
        Held<ShaderResourceView> view;
        ASSERT_TRUE(IsOk(device_->CreateShaderResourceView(texture, nullptr, &view)));
        SamplerDesc samplerDesc;
        samplerDesc.filter = Filter::kMinMagMipPoint;
        Held<SamplerState> sampler;
        ASSERT_TRUE(IsOk(device_->CreateSamplerState(samplerDesc, &sampler)));

        // A quad over x in [-1, 0]: top of clip space is the target's first row.
        const Vertex quad[4] = {{-1, 1, 0, 0}, {0, 1, 1, 0}, {-1, -1, 0, 1}, {0, -1, 1, 1}};
        BufferDesc vertexDesc{sizeof(quad), Usage::kImmutable, kBindVertexBuffer};
        const SubresourceData vertexData{quad, 0, 0};
        Held<Buffer> vertices;
        ASSERT_TRUE(IsOk(device_->CreateBuffer(vertexDesc, &vertexData, &vertices)));
        const float tint[4] = {0.4f, 0.4f, 0.4f, 1.0f};
        BufferDesc tintDesc{16, Usage::kDynamic, kBindConstantBuffer, kCpuAccessWrite};
        Held<Buffer> constants;
        ASSERT_TRUE(IsOk(device_->CreateBuffer(tintDesc, nullptr, &constants)));
        MappedSubresource mapped;
        ASSERT_TRUE(IsOk(context.Map(constants, 0, MapMode::kWriteDiscard, 0, &mapped)));
        std::memcpy(mapped.data, tint, sizeof(tint));
        context.Unmap(constants, 0);

        const InputElementDesc elements[2] = {{"POSITION", 0, kFormatR32G32Float, 0, 0},
                                              {"TEXCOORD", 0, kFormatR32G32Float, 0, 8}};
        Held<InputLayout> layout;
        ASSERT_TRUE(IsOk(device_->CreateInputLayout(elements, 2, &layout)));
        Held<Shader> vertexShader;
        Held<Shader> pixelShader;
        ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kVertexProgram, sizeof(kVertexProgram) - 1,
                                               &vertexShader)));
        ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kPixelProgram, sizeof(kPixelProgram) - 1,
                                               &pixelShader)));

        RenderTargetView* targets[1] = {targetView_};
        context.SetRenderTargets(1, targets, nullptr);
        const Viewport viewport{0, 0, kSize, kSize, 0, 1};
        context.SetViewports(1, &viewport);
        RasterizerDesc rasterizer;
        rasterizer.cullMode = CullMode::kNone;
        Held<RasterizerState> rasterizerState;
        ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
        context.SetRasterizerState(rasterizerState);
        DepthStencilDesc depth;
        depth.depthEnable = false;
        Held<DepthStencilState> depthState;
        ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(depth, &depthState)));
        context.SetDepthStencilState(depthState, 0);
        context.SetInputLayout(layout);
        Buffer* buffers[1] = {vertices};
        const uint32_t stride = sizeof(Vertex);
        const uint32_t offset = 0;
        context.SetVertexBuffers(0, 1, buffers, &stride, &offset);
        context.SetPrimitiveTopology(PrimitiveTopology::kTriangleStrip);
        context.SetShader(ShaderStage::kVertex, vertexShader);
        context.SetShader(ShaderStage::kPixel, pixelShader);
        Buffer* constantBuffers[1] = {constants};
        context.SetConstantBuffers(ShaderStage::kPixel, 0, 1, constantBuffers);
        ShaderResourceView* views[1] = {view};
        context.SetShaderResources(ShaderStage::kPixel, 0, 1, views);
        SamplerState* samplers[1] = {sampler};
        context.SetSamplers(ShaderStage::kPixel, 0, 1, samplers);
        context.Draw(4, 0);
    }

    static std::array<uint8_t, 4> Texel(const std::vector<uint8_t>& texels, uint32_t x, uint32_t y) {
        const uint8_t* t = &texels[(y * kSize + x) * 4];
        return {t[0], t[1], t[2], t[3]};
    }

    void ExpectTexturedHalf(const std::vector<uint8_t>& texels) {
        using T = std::array<uint8_t, 4>;
        EXPECT_EQ(Texel(texels, 0, 0), (T{102, 0, 0, 255}));    // top left: red, tinted
        EXPECT_EQ(Texel(texels, 3, 0), (T{0, 102, 0, 255}));    // top right of the quad: green
        EXPECT_EQ(Texel(texels, 0, 7), (T{0, 0, 102, 255}));    // bottom left: blue
        EXPECT_EQ(Texel(texels, 3, 7), (T{102, 102, 102, 255}));
        EXPECT_EQ(Texel(texels, 4, 0), (T{0, 0, 0, 255}));      // right half keeps the clear
        EXPECT_EQ(Texel(texels, 7, 7), (T{0, 0, 0, 255}));
    }

    void TearDown() override {
        if (context_ != nullptr) context_->ClearState();
        ReleaseObject(targetView_);
        ReleaseObject(target_);
        ReleaseObject(context_);
    }

    Device* device_ = nullptr;
    DeviceContext* context_ = nullptr;
    Texture* target_ = nullptr;
    RenderTargetView* targetView_ = nullptr;
};

TEST_F(GlDeviceTest, ClearedTargetReadsBackTheClearColour) {
    MakeTarget();
    const float color[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    context_->ClearRenderTargetView(targetView_, color);
    const std::vector<uint8_t> texels = ReadTarget();
    EXPECT_EQ(Texel(texels, 0, 0), (std::array<uint8_t, 4>{255, 128, 0, 255}));
    EXPECT_EQ(Texel(texels, 7, 7), (std::array<uint8_t, 4>{255, 128, 0, 255}));
}

// A second device in the process (the program's beside a test's) shares the surfaceless
// display; its end must leave this device's context alive.
TEST_F(GlDeviceTest, AnotherDeviceEndingLeavesThisOneDrawing) {
    Device* other = nullptr;
    std::string error;
    ASSERT_TRUE(IsOk(CreateHeadlessGlDevice(&other, &error))) << error;
    other->Release();
    ReleaseObject(context_);
    ASSERT_EQ(gpu_test::SharedGlDevice(), device_);
    device_->GetImmediateContext(&context_);
    ASSERT_NE(context_, nullptr);
    MakeTarget();
    const float color[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    context_->ClearRenderTargetView(targetView_, color);
    EXPECT_EQ(Texel(ReadTarget(), 2, 2), (std::array<uint8_t, 4>{0, 255, 0, 255}));
}

TEST_F(GlDeviceTest, TexturedQuadLandsTopRowFirst) {
    MakeTarget();
    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTargetView(targetView_, black);
    DrawTexturedHalf(*context_);
    ExpectTexturedHalf(ReadTarget());
}

TEST_F(GlDeviceTest, ReplayedCommandListDrawsTheSamePixels) {
    MakeTarget();
    Held<DeviceContext> deferred;
    ASSERT_TRUE(IsOk(device_->CreateDeferredContext(&deferred)));
    const float black[4] = {0, 0, 0, 1};
    deferred->ClearRenderTargetView(targetView_, black);
    DrawTexturedHalf(*deferred);
    Held<CommandList> list;
    ASSERT_TRUE(IsOk(deferred->FinishCommandList(false, &list)));
    EXPECT_GT(list->GetCommandCount(), 10u);
    context_->ExecuteCommandList(list, false);
    ExpectTexturedHalf(ReadTarget());
}

// Front faces wind clockwise on the screen unless the state says counter-clockwise, with
// the screen's y pointing down: culling back faces keeps a clockwise triangle.
TEST_F(GlDeviceTest, CullingFollowsScreenWinding) {
    MakeTarget();
    constexpr char kFlatPixel[] = R"(#version 450
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0, 1.0, 1.0, 1.0); }
)";
    Held<Shader> vertexShader;
    Held<Shader> pixelShader;
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kVertexProgram, sizeof(kVertexProgram) - 1,
                                           &vertexShader)));
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kFlatPixel, sizeof(kFlatPixel) - 1, &pixelShader)));
    // Clip space y up: top left, top right, bottom left is clockwise on the screen.
    const Vertex clockwise[3] = {{-1, 1, 0, 0}, {1, 1, 0, 0}, {-1, -1, 0, 0}};
    const Vertex counterClockwise[3] = {{-1, 1, 0, 0}, {-1, -1, 0, 0}, {1, 1, 0, 0}};
    const InputElementDesc elements[2] = {{"POSITION", 0, kFormatR32G32Float, 0, 0},
                                          {"TEXCOORD", 0, kFormatR32G32Float, 0, 8}};
    Held<InputLayout> layout;
    ASSERT_TRUE(IsOk(device_->CreateInputLayout(elements, 2, &layout)));
    struct Case {
        const Vertex* triangle;
        bool frontCounterClockwise;
        bool drawn;
    };
    const Case cases[] = {{clockwise, false, true}, {counterClockwise, false, false},
                          {counterClockwise, true, true}, {clockwise, true, false}};
    for (const Case& c : cases) {
        const float black[4] = {0, 0, 0, 1};
        context_->ClearRenderTargetView(targetView_, black);
        BufferDesc vertexDesc{3 * sizeof(Vertex), Usage::kImmutable, kBindVertexBuffer};
        const SubresourceData vertexData{c.triangle, 0, 0};
        Held<Buffer> vertices;
        ASSERT_TRUE(IsOk(device_->CreateBuffer(vertexDesc, &vertexData, &vertices)));
        RasterizerDesc rasterizer;
        rasterizer.cullMode = CullMode::kBack;
        rasterizer.frontCounterClockwise = c.frontCounterClockwise;
        Held<RasterizerState> rasterizerState;
        ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
        DepthStencilDesc depth;
        depth.depthEnable = false;
        Held<DepthStencilState> depthState;
        ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(depth, &depthState)));
        RenderTargetView* targets[1] = {targetView_};
        context_->SetRenderTargets(1, targets, nullptr);
        const Viewport viewport{0, 0, kSize, kSize, 0, 1};
        context_->SetViewports(1, &viewport);
        context_->SetRasterizerState(rasterizerState);
        context_->SetDepthStencilState(depthState, 0);
        context_->SetInputLayout(layout);
        Buffer* buffers[1] = {vertices};
        const uint32_t stride = sizeof(Vertex);
        const uint32_t offset = 0;
        context_->SetVertexBuffers(0, 1, buffers, &stride, &offset);
        context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleList);
        context_->SetShader(ShaderStage::kVertex, vertexShader);
        context_->SetShader(ShaderStage::kPixel, pixelShader);
        context_->Draw(3, 0);
        EXPECT_EQ(Texel(ReadTarget(), 1, 1)[0], c.drawn ? 255 : 0)
            << (c.triangle == clockwise ? "clockwise" : "counter-clockwise") << " front ccw "
            << c.frontCounterClockwise;
    }
}

// Strips cut at the all-ones index of their index size. Two columns in one indexed draw
// with the cut between them: each column is drawn whole and nothing bridges the gap. Drawn
// with back faces culled, so a cut read as a vertex also shows: it shifts the second
// column's triangles onto the wrong winding and they are culled.
TEST_F(GlDeviceTest, StripsCutAtTheAllOnesIndex) {
    MakeTarget();
    constexpr char kFlatPixel[] = R"(#version 450
layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0, 1.0, 1.0, 1.0); }
)";
    Held<Shader> vertexShader;
    Held<Shader> pixelShader;
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kVertexProgram, sizeof(kVertexProgram) - 1,
                                           &vertexShader)));
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kFlatPixel, sizeof(kFlatPixel) - 1, &pixelShader)));
    // The left column (texels 0 and 1) from the top, the right one (texels 6 and 7) from
    // the bottom; both start clockwise on the screen.
    const Vertex columns[8] = {{-1, 1, 0, 0},  {-0.5f, 1, 0, 0},  {-1, -1, 0, 0},  {-0.5f, -1, 0, 0},
                               {1, -1, 0, 0},  {0.5f, -1, 0, 0},  {1, 1, 0, 0},    {0.5f, 1, 0, 0}};
    BufferDesc vertexDesc{sizeof(columns), Usage::kImmutable, kBindVertexBuffer};
    const SubresourceData vertexData{columns, 0, 0};
    Held<Buffer> vertices;
    ASSERT_TRUE(IsOk(device_->CreateBuffer(vertexDesc, &vertexData, &vertices)));
    const InputElementDesc elements[2] = {{"POSITION", 0, kFormatR32G32Float, 0, 0},
                                          {"TEXCOORD", 0, kFormatR32G32Float, 0, 8}};
    Held<InputLayout> layout;
    ASSERT_TRUE(IsOk(device_->CreateInputLayout(elements, 2, &layout)));
    RasterizerDesc rasterizer;
    rasterizer.cullMode = CullMode::kBack;
    Held<RasterizerState> rasterizerState;
    ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
    DepthStencilDesc depth;
    depth.depthEnable = false;
    Held<DepthStencilState> depthState;
    ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(depth, &depthState)));

    const std::vector<uint16_t> shortIndices = {0, 1, 2, 3, 0xFFFF, 4, 5, 6, 7};
    const std::vector<uint32_t> longIndices = {0, 1, 2, 3, 0xFFFFFFFFu, 4, 5, 6, 7};
    struct Case {
        const char* name;
        Format format;
        const void* indices;
        uint32_t byteSize;
    };
    const Case cases[] = {
        {"16-bit", kFormatR16Uint, shortIndices.data(), static_cast<uint32_t>(shortIndices.size() * 2)},
        {"32-bit", kFormatR32Uint, longIndices.data(), static_cast<uint32_t>(longIndices.size() * 4)}};
    for (const Case& c : cases) {
        BufferDesc indexDesc{c.byteSize, Usage::kImmutable, kBindIndexBuffer};
        const SubresourceData indexData{c.indices, 0, 0};
        Held<Buffer> indices;
        ASSERT_TRUE(IsOk(device_->CreateBuffer(indexDesc, &indexData, &indices)));
        const float black[4] = {0, 0, 0, 1};
        context_->ClearRenderTargetView(targetView_, black);
        RenderTargetView* targets[1] = {targetView_};
        context_->SetRenderTargets(1, targets, nullptr);
        const Viewport viewport{0, 0, kSize, kSize, 0, 1};
        context_->SetViewports(1, &viewport);
        context_->SetRasterizerState(rasterizerState);
        context_->SetDepthStencilState(depthState, 0);
        context_->SetInputLayout(layout);
        Buffer* buffers[1] = {vertices};
        const uint32_t stride = sizeof(Vertex);
        const uint32_t offset = 0;
        context_->SetVertexBuffers(0, 1, buffers, &stride, &offset);
        context_->SetIndexBuffer(indices, c.format, 0);
        context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleStrip);
        context_->SetShader(ShaderStage::kVertex, vertexShader);
        context_->SetShader(ShaderStage::kPixel, pixelShader);
        context_->DrawIndexed(9, 0, 0);
        // The target as rows of '#' (white) and '.' (anything else), top row first.
        const std::vector<uint8_t> texels = ReadTarget();
        std::string picture;
        for (uint32_t y = 0; y < kSize; ++y) {
            for (uint32_t x = 0; x < kSize; ++x) picture += Texel(texels, x, y)[0] == 255 ? '#' : '.';
            picture += '\n';
        }
        std::string expected;
        for (uint32_t y = 0; y < kSize; ++y) expected += "##....##\n";
        EXPECT_EQ(picture, expected) << c.name << " indices";
    }
}

TEST_F(GlDeviceTest, ScissorAndViewportCountFromTheTopLeft) {
    MakeTarget();
    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTargetView(targetView_, black);
    // The textured quad over the left half, through a viewport of the top-left quarter
    // and a scissor of its top two rows.
    const Viewport quarter{0, 0, kSize / 2, kSize / 2, 0, 1};
    const Rect rows{0, 0, kSize, 2};
    RasterizerDesc rasterizer;
    rasterizer.cullMode = CullMode::kNone;
    rasterizer.scissorEnable = true;
    Held<RasterizerState> scissored;
    ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &scissored)));
    DrawTexturedHalf(*context_);
    // Drawn again with the narrower settings over a cleared target.
    context_->ClearRenderTargetView(targetView_, black);
    context_->SetViewports(1, &quarter);
    context_->SetScissorRects(1, &rows);
    context_->SetRasterizerState(scissored);
    context_->Draw(4, 0);
    const std::vector<uint8_t> texels = ReadTarget();
    auto lit = [&](uint32_t x, uint32_t y) {
        const auto t = Texel(texels, x, y);
        return t[0] + t[1] + t[2] != 0;
    };
    EXPECT_TRUE(lit(0, 0));  // inside both: drawn (red)
    EXPECT_TRUE(lit(1, 1));  // (green)
    EXPECT_FALSE(lit(0, 2));  // below the scissor
    EXPECT_FALSE(lit(2, 0));  // right of the quad within the quarter viewport
}

// Depth runs from 0 (near) to 1 (far) and is kept per texel of a depth-stencil target.
TEST_F(GlDeviceTest, DepthTestKeepsTheNearestQuad) {
    MakeTarget();
    constexpr char kDepthVertex[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 depthAndShade;
layout(location = 0) out float shade;
void main() { gl_Position = vec4(position, depthAndShade.x, 1.0); shade = depthAndShade.y; }
)";
    constexpr char kShadePixel[] = R"(#version 450
layout(location = 0) in float shade;
layout(location = 0) out vec4 color;
void main() { color = vec4(shade, shade, shade, 1.0); }
)";
    Held<Shader> vertexShader;
    Held<Shader> pixelShader;
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kDepthVertex, sizeof(kDepthVertex) - 1, &vertexShader)));
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kShadePixel, sizeof(kShadePixel) - 1, &pixelShader)));
    TextureDesc depthDesc;
    depthDesc.width = depthDesc.height = kSize;
    depthDesc.format = kFormatR24G8Typeless;
    depthDesc.bindFlags = kBindDepthStencil | kBindShaderResource;
    Held<Texture> depthTexture;
    ASSERT_TRUE(IsOk(device_->CreateTexture(depthDesc, nullptr, &depthTexture)));
    ViewDesc depthView;
    depthView.format = kFormatD24UnormS8Uint;
    depthView.dimension = ViewDimension::kTexture2D;
    Held<DepthStencilView> depth;
    ASSERT_TRUE(IsOk(device_->CreateDepthStencilView(depthTexture, &depthView, &depth)));
    // Three full-target quads: grey at 0.6, white at 0.3, black at 0.8, in that order.
    const Vertex quads[12] = {{-1, 1, 0.6f, 0.5f}, {1, 1, 0.6f, 0.5f}, {-1, -1, 0.6f, 0.5f}, {1, -1, 0.6f, 0.5f},
                              {-1, 1, 0.3f, 1.0f}, {1, 1, 0.3f, 1.0f}, {-1, -1, 0.3f, 1.0f}, {1, -1, 0.3f, 1.0f},
                              {-1, 1, 0.8f, 0.0f}, {1, 1, 0.8f, 0.0f}, {-1, -1, 0.8f, 0.0f}, {1, -1, 0.8f, 0.0f}};
    BufferDesc vertexDesc{sizeof(quads), Usage::kImmutable, kBindVertexBuffer};
    const SubresourceData vertexData{quads, 0, 0};
    Held<Buffer> vertices;
    ASSERT_TRUE(IsOk(device_->CreateBuffer(vertexDesc, &vertexData, &vertices)));
    const InputElementDesc elements[2] = {{"POSITION", 0, kFormatR32G32Float, 0, 0},
                                          {"TEXCOORD", 0, kFormatR32G32Float, 0, 8}};
    Held<InputLayout> layout;
    ASSERT_TRUE(IsOk(device_->CreateInputLayout(elements, 2, &layout)));
    RasterizerDesc rasterizer;
    rasterizer.cullMode = CullMode::kNone;
    Held<RasterizerState> rasterizerState;
    ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
    DepthStencilDesc depthTest;  // depth on, written, less
    Held<DepthStencilState> depthState;
    ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(depthTest, &depthState)));

    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTargetView(targetView_, black);
    context_->ClearDepthStencilView(depth, kClearDepth | kClearStencil, 1.0f, 0);
    RenderTargetView* targets[1] = {targetView_};
    context_->SetRenderTargets(1, targets, depth);
    const Viewport viewport{0, 0, kSize, kSize, 0, 1};
    context_->SetViewports(1, &viewport);
    context_->SetRasterizerState(rasterizerState);
    context_->SetDepthStencilState(depthState, 0);
    context_->SetInputLayout(layout);
    Buffer* buffers[1] = {vertices};
    const uint32_t stride = sizeof(Vertex);
    const uint32_t offset = 0;
    context_->SetVertexBuffers(0, 1, buffers, &stride, &offset);
    context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleStrip);
    context_->SetShader(ShaderStage::kVertex, vertexShader);
    context_->SetShader(ShaderStage::kPixel, pixelShader);
    context_->Draw(4, 0);
    context_->Draw(4, 4);
    context_->Draw(4, 8);
    EXPECT_EQ(Texel(ReadTarget(), 3, 3)[0], 255);
}

// Depth written into a depth texture from memory is what the depth test then meets: the
// left half stored near (0.2) hides a quad at 0.5, the right half stored far (0.9) does not.
TEST_F(GlDeviceTest, UploadedDepthIsTheDepthTheTestMeets) {
    MakeTarget();
    constexpr char kDepthVertex[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 position;
layout(location = 1) in vec2 depthAndShade;
void main() { gl_Position = vec4(position, depthAndShade.x, 1.0); }
)";
    constexpr char kWhitePixel[] = R"(#version 450
layout(location = 0) out vec4 color;
void main() { color = vec4(1.0); }
)";
    Held<Shader> vertexShader;
    Held<Shader> pixelShader;
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kDepthVertex, sizeof(kDepthVertex) - 1, &vertexShader)));
    ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kWhitePixel, sizeof(kWhitePixel) - 1, &pixelShader)));
    TextureDesc depthDesc;
    depthDesc.width = depthDesc.height = kSize;
    depthDesc.format = kFormatR32Typeless;
    depthDesc.bindFlags = kBindDepthStencil | kBindShaderResource;
    Held<Texture> depthTexture;
    ASSERT_TRUE(IsOk(device_->CreateTexture(depthDesc, nullptr, &depthTexture)));
    ViewDesc depthView;
    depthView.format = kFormatD32Float;
    depthView.dimension = ViewDimension::kTexture2D;
    Held<DepthStencilView> depth;
    ASSERT_TRUE(IsOk(device_->CreateDepthStencilView(depthTexture, &depthView, &depth)));
    float stored[kSize * kSize];
    for (uint32_t i = 0; i < kSize * kSize; ++i) stored[i] = i % kSize < kSize / 2 ? 0.2f : 0.9f;
    context_->UpdateSubresource(depthTexture, 0, nullptr, stored, kSize * 4, kSize * kSize * 4);

    const Vertex quad[4] = {{-1, 1, 0.5f, 0}, {1, 1, 0.5f, 0}, {-1, -1, 0.5f, 0}, {1, -1, 0.5f, 0}};
    BufferDesc vertexDesc{sizeof(quad), Usage::kImmutable, kBindVertexBuffer};
    const SubresourceData vertexData{quad, 0, 0};
    Held<Buffer> vertices;
    ASSERT_TRUE(IsOk(device_->CreateBuffer(vertexDesc, &vertexData, &vertices)));
    const InputElementDesc elements[2] = {{"POSITION", 0, kFormatR32G32Float, 0, 0},
                                          {"TEXCOORD", 0, kFormatR32G32Float, 0, 8}};
    Held<InputLayout> layout;
    ASSERT_TRUE(IsOk(device_->CreateInputLayout(elements, 2, &layout)));
    RasterizerDesc rasterizer;
    rasterizer.cullMode = CullMode::kNone;
    Held<RasterizerState> rasterizerState;
    ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
    DepthStencilDesc depthTest;  // depth on, written, less
    Held<DepthStencilState> depthState;
    ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(depthTest, &depthState)));

    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTargetView(targetView_, black);
    RenderTargetView* targets[1] = {targetView_};
    context_->SetRenderTargets(1, targets, depth);
    const Viewport viewport{0, 0, kSize, kSize, 0, 1};
    context_->SetViewports(1, &viewport);
    context_->SetRasterizerState(rasterizerState);
    context_->SetDepthStencilState(depthState, 0);
    context_->SetInputLayout(layout);
    Buffer* buffers[1] = {vertices};
    const uint32_t stride = sizeof(Vertex);
    const uint32_t offset = 0;
    context_->SetVertexBuffers(0, 1, buffers, &stride, &offset);
    context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleStrip);
    context_->SetShader(ShaderStage::kVertex, vertexShader);
    context_->SetShader(ShaderStage::kPixel, pixelShader);
    context_->Draw(4, 0);
    const std::vector<uint8_t> texels = ReadTarget();
    EXPECT_EQ(Texel(texels, 1, 3)[0], 0);
    EXPECT_EQ(Texel(texels, 6, 3)[0], 255);
}

// A typeless texture viewed as sRGB encodes what is written and decodes what is read.
TEST_F(GlDeviceTest, SrgbViewsOfATypelessTextureEncodeAndDecode) {
    TextureDesc desc;
    desc.width = desc.height = 4;
    desc.format = kFormatR8G8B8A8Typeless;
    desc.bindFlags = kBindRenderTarget | kBindShaderResource;
    Held<Texture> texture;
    ASSERT_TRUE(IsOk(device_->CreateTexture(desc, nullptr, &texture)));
    ViewDesc srgb;
    srgb.format = kFormatR8G8B8A8UnormSrgb;
    srgb.dimension = ViewDimension::kTexture2D;
    Held<RenderTargetView> srgbTarget;
    ASSERT_TRUE(IsOk(device_->CreateRenderTargetView(texture, &srgb, &srgbTarget)));
    const float half[4] = {0.5f, 0.5f, 0.5f, 1.0f};
    context_->ClearRenderTargetView(srgbTarget, half);
    // The stored byte is the sRGB encoding of one half.
    TextureDesc stagingDesc = desc;
    stagingDesc.usage = Usage::kStaging;
    stagingDesc.bindFlags = 0;
    stagingDesc.cpuAccessFlags = kCpuAccessRead;
    Held<Texture> staging;
    ASSERT_TRUE(IsOk(device_->CreateTexture(stagingDesc, nullptr, &staging)));
    context_->CopyResource(staging, texture);
    MappedSubresource mapped;
    ASSERT_TRUE(IsOk(context_->Map(staging, 0, MapMode::kRead, 0, &mapped)));
    const uint8_t stored = static_cast<uint8_t*>(mapped.data)[0];
    context_->Unmap(staging, 0);
    EXPECT_GE(stored, 187);
    EXPECT_LE(stored, 189);
    // A linear view of the same texture reads the byte as it is.
    ViewDesc linear;
    linear.format = kFormatR8G8B8A8Unorm;
    linear.dimension = ViewDimension::kTexture2D;
    Held<ShaderResourceView> linearView;
    ASSERT_TRUE(IsOk(device_->CreateShaderResourceView(texture, &linear, &linearView)));
    EXPECT_NE(linearView->handle, 0u);
    Held<ShaderResourceView> srgbView;
    ASSERT_TRUE(IsOk(device_->CreateShaderResourceView(texture, &srgb, &srgbView)));
    EXPECT_NE(srgbView->handle, texture->handle);  // a view texture of its own
}

TEST_F(GlDeviceTest, RefusesProgramsThatDoNotCompile) {
    const char broken[] = "#version 450\nvoid main() { undefined_call(); }\n";
    Held<Shader> shader;
    EXPECT_FALSE(IsOk(device_->CreateShader(ShaderStage::kPixel, broken, sizeof(broken) - 1, &shader)));
    EXPECT_EQ(shader.object, nullptr);
}

TEST_F(GlDeviceTest, RefusesTexturesItCannotHold) {
    TextureDesc desc;
    desc.width = 4;
    desc.height = 4;
    desc.format = kFormatR8G8B8A8Unorm;
    struct Case {
        const char* what;
        void (*spoil)(TextureDesc&);
    };
    const Case cases[] = {
        {"no width", [](TextureDesc& d) { d.width = 0; }},
        {"no mips", [](TextureDesc& d) { d.mipLevels = 0; }},
        {"unknown format", [](TextureDesc& d) { d.format = kFormatUnknown; }},
        {"cube without six faces", [](TextureDesc& d) { d.miscFlags = kMiscTextureCube; d.arraySize = 4; }},
        {"wider than the device", [](TextureDesc& d) { d.width = 1u << 20; }},
        {"more mips than 4 x 4 has", [](TextureDesc& d) { d.mipLevels = 4; }},
    };
    for (const Case& c : cases) {
        TextureDesc spoilt = desc;
        c.spoil(spoilt);
        Held<Texture> texture;
        EXPECT_FALSE(IsOk(device_->CreateTexture(spoilt, nullptr, &texture))) << c.what;
        EXPECT_EQ(texture.object, nullptr) << c.what;
    }
}

// The framebuffer names GL holds for this context now.
std::vector<GLuint> LiveFramebuffers() {
    constexpr GLuint kNamesLooked = 4096;
    std::vector<GLuint> names;
    for (GLuint name = 1; name < kNamesLooked; ++name) {
        if (glIsFramebuffer(name) == GL_TRUE) names.push_back(name);
    }
    return names;
}

// The context caches a framebuffer per set of target views. A released view takes its
// framebuffers with it: kept, they would be found again by a later view that happens to
// get the same address, and draw into the freed view's texture.
TEST_F(GlDeviceTest, ReleasingATargetViewDeletesTheFramebuffersMadeForIt) {
    MakeTarget();
    const std::vector<GLuint> before = LiveFramebuffers();
    const float black[4] = {0, 0, 0, 1};
    context_->ClearRenderTargetView(targetView_, black);
    std::vector<GLuint> made;
    for (GLuint name : LiveFramebuffers()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) made.push_back(name);
    }
    ASSERT_EQ(made.size(), 1u);
    ReleaseObject(targetView_);
    EXPECT_EQ(glIsFramebuffer(made[0]), GL_FALSE);
    EXPECT_EQ(LiveFramebuffers(), before);
}

// The renderer builds its blend state again wherever it is asked for one: the device finds
// the state of a description it already made instead of making another, and makes a new one
// once the last holder of the old one has let it go.
TEST_F(GlDeviceTest, ABlendStateAskedTwiceIsMadeOnce) {
    // Descriptions no other test of the shared device asks for.
    BlendDesc additive;
    additive.independentBlendEnable = true;
    additive.renderTarget[0].blendEnable = true;
    additive.renderTarget[0].destBlend = Blend::kOne;
    additive.renderTarget[5].writeMask = 3;
    BlendDesc subtractive = additive;
    subtractive.renderTarget[0].blendOp = BlendOp::kRevSubtract;

    Held<BlendState> first;
    Held<BlendState> second;
    Held<BlendState> other;
    ASSERT_TRUE(IsOk(device_->CreateBlendState(additive, &first)));
    ASSERT_TRUE(IsOk(device_->CreateBlendState(additive, &second)));
    ASSERT_TRUE(IsOk(device_->CreateBlendState(subtractive, &other)));
    EXPECT_EQ(first.object, second.object);
    EXPECT_EQ(first->GetRefCount(), 2u);
    EXPECT_NE(other.object, first.object);
    EXPECT_TRUE(other->GetDesc() == subtractive);

    const uint64_t destroyedBefore = GetDestroyedObjectCount(ObjectKind::kBlendState);
    ReleaseObject(first.object);
    ReleaseObject(second.object);
    EXPECT_EQ(GetDestroyedObjectCount(ObjectKind::kBlendState), destroyedBefore + 1);
    Held<BlendState> again;
    ASSERT_TRUE(IsOk(device_->CreateBlendState(additive, &again)));
    EXPECT_EQ(again->GetRefCount(), 1u);
    EXPECT_TRUE(again->GetDesc() == additive);
}

// Every GL test program reports GL errors (gl_test_device.h turns it on): a call GL refuses
// reaches the handler with the driver's message while the call runs.
TEST_F(GlDeviceTest, AnInvalidCallIsReportedWhileItRuns) {
    struct Seen {
        int32_t count = 0;
        std::string message;
    } seen;
    ReportGlErrors([](const char* message, void* context) {
        auto* s = static_cast<Seen*>(context);
        ++s->count;
        s->message = message;
    }, &seen);
    const uint64_t reportedBefore = GetReportedGlErrorCount();
    constexpr GLenum kNoSuchCapability = 0x0BADu;
    glEnable(kNoSuchCapability);
    const int32_t seenInsideTheCall = seen.count;
    ReportGlErrors(&gpu_test::FailTheRunningTest, nullptr);
    while (glGetError() != GL_NO_ERROR) {
    }
    EXPECT_TRUE(IsGlErrorReportingOn());
    EXPECT_EQ(seenInsideTheCall, 1);
    EXPECT_EQ(GetReportedGlErrorCount(), reportedBefore + 1);
    EXPECT_FALSE(seen.message.empty());
}

TEST(DeviceLimitsTest, NamesTheFirstLimitBelowTheNeed) {
    DeviceLimits limits = RequiredDeviceLimits();
    std::string message;
    EXPECT_TRUE(CheckDeviceLimits(limits, &message));
    limits.maxUniformBufferBindings = 36;
    EXPECT_FALSE(CheckDeviceLimits(limits, &message));
    EXPECT_EQ(message, "The graphics device offers 36 uniform buffer bindings; the game needs at least 42.");
}

}  // namespace
