// The GL context issues only what differs from the state GL holds, as the GL calls recorded
// at the library boundary show; and a recorded frame replayed raw draws the same pixels.
#include "platform/gpu/gl_calls/gl_call_recorder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gpu/gl/gl_api.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace {

using namespace platform::gpu;
using platform::gpu::gl::GlCallRecorder;

constexpr uint32_t kSize = 4;

// A triangle over the whole target, coloured by the first vector of pixel b0 (binding 14).
constexpr char kVertexProgram[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
void main() { gl_Position = vec4(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0, 0.0, 1.0); }
)";
constexpr char kPixelProgram[] = R"(#version 450
layout(binding = 14, std140) uniform Colour { vec4 colour; };
layout(location = 0) out vec4 result;
void main() { result = colour; }
)";

template <class T>
struct Held {
    T* object = nullptr;
    ~Held() {
        if (object != nullptr) object->Release();
    }
    T** operator&() { return &object; }
    operator T*() const { return object; }
    T* operator->() const { return object; }
};

class GlCallRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr);
        device_->GetImmediateContext(&context_);
        TextureDesc desc;
        desc.width = kSize;
        desc.height = kSize;
        desc.format = kFormatR8G8B8A8Unorm;
        desc.bindFlags = kBindRenderTarget | kBindShaderResource;
        ASSERT_TRUE(IsOk(device_->CreateTexture(desc, nullptr, &target_)));
        ASSERT_TRUE(IsOk(device_->CreateRenderTargetView(target_, nullptr, &targetView_)));
        ASSERT_TRUE(IsOk(device_->CreateShaderResourceView(target_, nullptr, &targetResource_)));
        ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kVertex, kVertexProgram, sizeof(kVertexProgram) - 1,
                                               &vertexShader_)));
        ASSERT_TRUE(IsOk(device_->CreateShader(ShaderStage::kPixel, kPixelProgram, sizeof(kPixelProgram) - 1,
                                               &pixelShader_)));
        const BufferDesc colourDesc{16, Usage::kDefault, kBindConstantBuffer};
        ASSERT_TRUE(IsOk(device_->CreateBuffer(colourDesc, nullptr, &colour_)));
        ASSERT_TRUE(IsOk(device_->CreateSamplerState(SamplerDesc{}, &sampler_)));
        BlendDesc blend;
        blend.renderTarget[0].blendEnable = true;
        blend.renderTarget[0].srcBlend = Blend::kSrcAlpha;
        blend.renderTarget[0].destBlend = Blend::kInvSrcAlpha;
        ASSERT_TRUE(IsOk(device_->CreateBlendState(blend, &blend_)));
        ASSERT_TRUE(IsOk(device_->CreateDepthStencilState(DepthStencilDesc{}, &depth_)));
        RasterizerDesc rasterizer;
        rasterizer.cullMode = CullMode::kNone;
        rasterizer.scissorEnable = true;
        ASSERT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizer_)));
    }

    void TearDown() override {
        if (context_ != nullptr) context_->ClearState();
        if (context_ != nullptr) context_->Release();
    }

    void SetColour(const std::array<float, 4>& colour) {
        const Box all{0, 0, 0, 16, 1, 1};
        context_->UpdateSubresource(colour_, 0, &all, colour.data(), 0, 0);
    }

    // Fills the target with the colour buffer's colour.
    void DrawFill() {
        RenderTargetView* targets[1] = {targetView_};
        context_->SetRenderTargets(1, targets, nullptr);
        const Viewport viewport{0, 0, kSize, kSize, 0, 1};
        context_->SetViewports(1, &viewport);
        const Rect scissor{0, 0, kSize, kSize};
        context_->SetScissorRects(1, &scissor);
        context_->SetRasterizerState(rasterizer_);
        context_->SetDepthStencilState(nullptr, 0);
        context_->SetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
        context_->SetInputLayout(nullptr);
        context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleList);
        context_->SetShader(ShaderStage::kVertex, vertexShader_);
        context_->SetShader(ShaderStage::kPixel, pixelShader_);
        Buffer* buffers[1] = {colour_};
        context_->SetConstantBuffers(ShaderStage::kPixel, 0, 1, buffers);
        context_->Draw(3, 0);
    }

    std::array<uint8_t, 4> ReadCorner() const {
        std::array<uint8_t, 4> texel{};
        glGetTextureSubImage(target_->handle, 0, 0, 0, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, texel.data());
        return texel;
    }

    // The names of the calls recorded while `step` ran.
    static std::vector<std::string> CallsOf(const std::function<void()>& step) {
        GlCallRecorder recorder;
        recorder.Start();
        step();
        recorder.Stop();
        std::vector<std::string> names;
        for (const auto& call : recorder.GetCalls()) names.emplace_back(GlCallRecorder::EntryName(call.entry));
        return names;
    }

    Device* device_ = nullptr;
    DeviceContext* context_ = nullptr;
    Held<Texture> target_;
    Held<RenderTargetView> targetView_;
    Held<ShaderResourceView> targetResource_;
    Held<Shader> vertexShader_;
    Held<Shader> pixelShader_;
    Held<Buffer> colour_;
    Held<SamplerState> sampler_;
    Held<BlendState> blend_;
    Held<DepthStencilState> depth_;
    Held<RasterizerState> rasterizer_;
};

TEST_F(GlCallRecorderTest, SettingWhatGlAlreadyHoldsCallsNothing) {
    const float factor[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    const Viewport viewport{0, 0, 2, 2, 0, 1};
    const Rect scissor{0, 0, 1, 1};
    struct Case {
        const char* name;
        std::function<void()> set;
    };
    const Case cases[] = {
        {"blend", [&] { context_->SetBlendState(blend_, factor, 0xFFFFFFFFu); }},
        {"depth-stencil", [&] { context_->SetDepthStencilState(depth_, 3); }},
        {"rasterizer", [&] { context_->SetRasterizerState(rasterizer_); }},
        {"viewport", [&] { context_->SetViewports(1, &viewport); }},
        {"scissor", [&] { context_->SetScissorRects(1, &scissor); }},
        {"shader", [&] { context_->SetShader(ShaderStage::kPixel, pixelShader_); }},
        {"texture", [&] {
             ShaderResourceView* views[2] = {targetResource_, nullptr};
             context_->SetShaderResources(ShaderStage::kPixel, 0, 2, views);
         }},
        {"sampler", [&] {
             SamplerState* samplers[1] = {sampler_};
             context_->SetSamplers(ShaderStage::kPixel, 3, 1, samplers);
         }},
        {"constant buffer", [&] {
             Buffer* buffers[1] = {colour_};
             context_->SetConstantBuffers(ShaderStage::kVertex, 1, 1, buffers);
         }},
        {"a whole draw's state", [&] { DrawFill(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.set();
        const std::vector<std::string> again = CallsOf(c.set);
        if (std::string(c.name) == "a whole draw's state") {
            EXPECT_EQ(again, (std::vector<std::string>{"glDrawArrays"}));
        } else {
            EXPECT_TRUE(again.empty()) << again.front();
        }
    }
}

TEST_F(GlCallRecorderTest, ABlendStateAllTargetsShareIsSetOnceForAll) {
    context_->SetBlendState(nullptr, nullptr, 0xFFFFFFFFu);
    const std::vector<std::string> calls = CallsOf([&] { context_->SetBlendState(blend_, nullptr, 0xFFFFFFFFu); });
    EXPECT_EQ(calls, (std::vector<std::string>{"glEnable", "glBlendFuncSeparate", "glBlendEquationSeparate",
                                               "glColorMask"}));
}

// A clear reaches every texel past a scissor and a closed colour mask, touches only what
// would stop it, and leaves both as they were.
TEST_F(GlCallRecorderTest, AClearGetsPastTheScissorAndTheMaskAndRestoresThem) {
    const std::array<float, 4> red{1.0f, 0.0f, 0.0f, 1.0f};
    const float green[4] = {0.0f, 1.0f, 0.0f, 1.0f};
    SetColour(red);
    DrawFill();
    const Rect none{0, 0, 0, 0};
    context_->SetScissorRects(1, &none);  // the rasterizer of the fill has the scissor on
    BlendDesc closed;
    closed.renderTarget[0].writeMask = 0;
    Held<BlendState> closedState;
    ASSERT_TRUE(IsOk(device_->CreateBlendState(closed, &closedState)));
    context_->SetBlendState(closedState, nullptr, 0xFFFFFFFFu);

    const std::vector<std::string> calls = CallsOf([&] { context_->ClearRenderTargetView(targetView_, green); });
    EXPECT_EQ(calls, (std::vector<std::string>{"glDisable", "glColorMaski", "glClearNamedFramebufferfv", "glEnable",
                                               "glColorMaski"}));
    EXPECT_EQ(ReadCorner(), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    GLboolean mask[4] = {};
    glGetBooleani_v(GL_COLOR_WRITEMASK, 0, mask);
    EXPECT_EQ(mask[0] | mask[1] | mask[2] | mask[3], GL_FALSE);
    EXPECT_EQ(glIsEnabled(GL_SCISSOR_TEST), GL_TRUE);
}

TEST_F(GlCallRecorderTest, AReplayedFrameDrawsWhatTheRecordedOneDrew) {
    const std::array<float, 4> recorded{1.0f, 0.0f, 1.0f, 1.0f};
    const std::array<float, 4> later{0.0f, 1.0f, 0.0f, 1.0f};
    DrawFill();  // the first draw makes what later draws reuse
    GlCallRecorder recorder;
    recorder.Start();
    SetColour(recorded);
    DrawFill();
    recorder.Stop();
    EXPECT_EQ(recorder.GetCounts().draws, 1u);
    EXPECT_EQ(recorder.GetCounts().uploadedBytes, 16u);
    EXPECT_EQ(recorder.GetCounts().unreplayable, 0u);
    EXPECT_EQ(ReadCorner(), (std::array<uint8_t, 4>{255, 0, 255, 255}));

    // The buffer now holds another colour: the replay writes the recorded one back first.
    SetColour(later);
    DrawFill();
    ASSERT_EQ(ReadCorner(), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    recorder.Replay();
    EXPECT_EQ(ReadCorner(), (std::array<uint8_t, 4>{255, 0, 255, 255}));
}

}  // namespace
