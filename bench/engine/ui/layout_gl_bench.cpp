// The screen of 500 casts and 2,000 characters drawn on the GL device two ways: through the
// layout renderer, and as the same quads handed to GL directly (one buffer update and one
// indexed draw per texture run, a fixed program and no state tracking). The direct path is
// the floor the renderer's own CPU work is measured against. The GPU's work (llvmpipe is a
// CPU rasteriser here) is finished outside the timed part of every frame. The whole frame,
// the driver's work included, is also measured against the raw-GL replay of its GL calls.
#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

#include "bench/engine/render/device/gl_frame_peer.h"
#include "bench/engine/ui/screen_model.h"
#include "engine/ui/orvanite/project.h"
#include "engine/ui/render/orvanite_renderer.h"
#include "engine/ui/render/orvanite_texture_table.h"
#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gpu_device.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t kScreenWidth = 1280;
constexpr uint32_t kScreenHeight = 720;
constexpr float kFrameTime = 1.0f / 60.0f;

struct PlainVertex {
    float x;
    float y;
    uint32_t color;
    float u;
    float v;
};
static_assert(sizeof(PlainVertex) == 20);

struct TextureRun {
    int16_t texture;
    uint32_t firstQuad;
    uint32_t quadCount;
};

// Takes the runtime's quads as they are, grouped into runs of one texture.
class QuadCollector final : public Orvanite::DrawInterface {
public:
    void Clear() {
        vertices.clear();
        runs.clear();
    }
    void DrawQuads2D(void*, const Orvanite::Cast*, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>&, uint32_t) override {
        Collect(records, count);
    }
    void DrawQuads3D(void*, const Orvanite::Cast*, const Orvanite::DrawRecord* records, int32_t count,
                     const std::vector<Orvanite::TextureList>&, uint32_t) override {
        Collect(records, count);
    }

    std::vector<PlainVertex> vertices;
    std::vector<TextureRun> runs;

private:
    void Collect(const Orvanite::DrawRecord* records, int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const Orvanite::DrawRecord& record = records[i];
            if (record.visibleMask == 0) continue;
            const int16_t texture = record.slots[0].texture;
            const auto quad = static_cast<uint32_t>(vertices.size() / 4);
            if (runs.empty() || runs.back().texture != texture) runs.push_back({texture, quad, 0});
            ++runs.back().quadCount;
            for (size_t n = 0; n < 4; ++n) {
                vertices.push_back({record.corners[n][0], record.corners[n][1], record.vertexColors[n],
                                    record.slots[0].uv[n][0], record.slots[0].uv[n][1]});
            }
        }
    }
};

constexpr const char* kVertexShader = R"(#version 450 core
layout(location = 0) in vec2 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 uv;
uniform vec2 screen;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = vec4(position / screen * vec2(2.0, -2.0) + vec2(-1.0, 1.0), 0.0, 1.0);
    vColor = color;
    vUv = uv;
})";

constexpr const char* kFragmentShader = R"(#version 450 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D page;
out vec4 result;
void main() { result = texture(page, vUv) * vColor; })";

GLuint CompileProgram() {
    const GLuint program = glCreateProgram();
    for (const auto& [kind, source] : {std::pair{GL_VERTEX_SHADER, kVertexShader}, {GL_FRAGMENT_SHADER, kFragmentShader}}) {
        const GLuint shader = glCreateShader(kind);
        glShaderSource(shader, 1, &source, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked != 0 ? program : 0;
}

// The plain GL objects: a program, a vertex and an index buffer, two textures and a target.
struct PlainGl {
    static constexpr uint32_t kMaxQuads = 4096;

    bool Create() {
        program = CompileProgram();
        if (program == 0) return false;
        screenUniform = glGetUniformLocation(program, "screen");
        glCreateBuffers(1, &vertexBuffer);
        glNamedBufferData(vertexBuffer, kMaxQuads * 4 * sizeof(PlainVertex), nullptr, GL_STREAM_DRAW);
        std::vector<uint32_t> indices;
        for (uint32_t b = 0; b < kMaxQuads * 4; b += 4) {
            for (const uint32_t i : {b, b + 1, b + 2, b + 2, b + 1, b + 3}) indices.push_back(i);
        }
        glCreateBuffers(1, &indexBuffer);
        glNamedBufferStorage(indexBuffer, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                             0);
        glCreateVertexArrays(1, &vertexArray);
        glVertexArrayVertexBuffer(vertexArray, 0, vertexBuffer, 0, sizeof(PlainVertex));
        glVertexArrayElementBuffer(vertexArray, indexBuffer);
        glEnableVertexArrayAttrib(vertexArray, 0);
        glVertexArrayAttribFormat(vertexArray, 0, 2, GL_FLOAT, GL_FALSE, 0);
        glEnableVertexArrayAttrib(vertexArray, 1);
        glVertexArrayAttribFormat(vertexArray, 1, 4, GL_UNSIGNED_BYTE, GL_TRUE, 8);
        glEnableVertexArrayAttrib(vertexArray, 2);
        glVertexArrayAttribFormat(vertexArray, 2, 2, GL_FLOAT, GL_FALSE, 12);
        for (GLuint attribute = 0; attribute < 3; ++attribute) glVertexArrayAttribBinding(vertexArray, attribute, 0);
        glCreateTextures(GL_TEXTURE_2D, 2, textures.data());
        for (const GLuint texture : textures) glTextureStorage2D(texture, 1, GL_RGBA8, 256, 256);
        glCreateTextures(GL_TEXTURE_2D, 1, &colorTarget);
        glTextureStorage2D(colorTarget, 1, GL_RGBA8, kScreenWidth, kScreenHeight);
        glCreateFramebuffers(1, &framebuffer);
        glNamedFramebufferTexture(framebuffer, GL_COLOR_ATTACHMENT0, colorTarget, 0);
        return glCheckNamedFramebufferStatus(framebuffer, GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }

    void Destroy() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colorTarget);
        glDeleteTextures(2, textures.data());
        glDeleteVertexArrays(1, &vertexArray);
        glDeleteBuffers(1, &indexBuffer);
        glDeleteBuffers(1, &vertexBuffer);
        glDeleteProgram(program);
    }

    // Returns the draws issued; a screen of more quads than the buffer holds draws nothing.
    uint32_t Draw(const QuadCollector& quads) const {
        if (quads.vertices.size() > size_t{kMaxQuads} * 4) return 0;
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kScreenWidth, kScreenHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(program);
        glUniform2f(screenUniform, kScreenWidth, kScreenHeight);
        glBindVertexArray(vertexArray);
        const auto bytes = static_cast<GLsizeiptr>(quads.vertices.size() * sizeof(PlainVertex));
        // The buffer is orphaned every frame so that the update never waits for the last draw.
        glNamedBufferData(vertexBuffer, kMaxQuads * 4 * sizeof(PlainVertex), nullptr, GL_STREAM_DRAW);
        glNamedBufferSubData(vertexBuffer, 0, bytes, quads.vertices.data());
        uint32_t draws = 0;
        for (const TextureRun& run : quads.runs) {
            glBindTextureUnit(0, textures[run.texture == 1 ? 1 : 0]);
            const auto offset = static_cast<uintptr_t>(run.firstQuad) * 6 * sizeof(uint32_t);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.quadCount * 6), GL_UNSIGNED_INT,
                           reinterpret_cast<const void*>(offset));
            ++draws;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return draws;
    }

    GLuint program = 0;
    GLint screenUniform = -1;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint vertexArray = 0;
    std::array<GLuint, 2> textures{};
    GLuint colorTarget = 0;
    GLuint framebuffer = 0;
};

struct Screen {
    std::vector<uint8_t> file = layout_writer::WriteLayout(bench_ui::ScreenModel());
    Orvanite::LayoutData data;
    std::unique_ptr<Orvanite::Project> project;

    bool Load() {
        if (data.Load(file.data(), file.size()) != Orvanite::LoadError::kNone) return false;
        project = Orvanite::Project::CreateFromData(data);
        if (project == nullptr) return false;
        project->GetScenes()[0]->GetLayers()[0]->SetLoop(true);
        return true;
    }
};

// Leaves the GPU's work out of the frame's time.
void FinishOutsideTiming(benchmark::State& state) {
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
}

void BM_GlFrameThroughLayoutRenderer(benchmark::State& state) {
    gpu::Device* device = gpu_test::SharedGlDevice();
    Screen screen;
    rk::ui::OrvaniteShaderSet shaders;
    if (device == nullptr || !screen.Load() || !shaders.Create(device)) {
        state.SkipWithError("no GL device or set-up");
        return;
    }
    gpu::DeviceContext* context = nullptr;
    device->GetImmediateContext(&context);
    rk::ui::OrvaniteTextureTable table(2);
    bench_ui::FillScreenTextures(*device, &table);
    const rk::ui::OrvaniteTextureTable* tables[1] = {&table};
    gpu::TextureDesc desc;
    desc.width = kScreenWidth;
    desc.height = kScreenHeight;
    desc.format = gpu::kFormatR8G8B8A8Unorm;
    desc.bindFlags = gpu::kBindRenderTarget;
    gpu::Texture* target = nullptr;
    gpu::RenderTargetView* view = nullptr;
    (void)device->CreateTexture(desc, nullptr, &target);
    (void)device->CreateRenderTargetView(target, nullptr, &view);

    rk::ui::OrvaniteDrawStats stats;
    for (auto _ : state) {
        screen.project->Update(kFrameTime);
        rk::ui::OrvaniteRenderer renderer(shaders);
        renderer.SetTextureTables(tables, 1);
        (void)renderer.Begin({context, view, kScreenWidth, kScreenHeight});
        screen.project->Draw(renderer, nullptr);
        renderer.End();
        stats = renderer.GetStats();
        FinishOutsideTiming(state);
    }
    state.counters["draws_per_frame"] = stats.drawCalls;
    state.counters["quads_per_frame"] = stats.quads;
    view->Release();
    target->Release();
    context->Release();
}
BENCHMARK(BM_GlFrameThroughLayoutRenderer)->Unit(benchmark::kMicrosecond);

// The layout renderer's frame with its target and tables, for the whole-frame pair below.
struct LayoutFrame {
    gpu::Device* device = gpu_test::SharedGlDevice();
    Screen screen;
    rk::ui::OrvaniteShaderSet shaders;
    rk::ui::OrvaniteTextureTable table{2};
    const rk::ui::OrvaniteTextureTable* tables[1] = {&table};
    gpu::DeviceContext* context = nullptr;
    gpu::Texture* target = nullptr;
    gpu::RenderTargetView* view = nullptr;

    bool Create() {
        if (device == nullptr || !screen.Load() || !shaders.Create(device)) return false;
        device->GetImmediateContext(&context);
        bench_ui::FillScreenTextures(*device, &table);
        gpu::TextureDesc desc;
        desc.width = kScreenWidth;
        desc.height = kScreenHeight;
        desc.format = gpu::kFormatR8G8B8A8Unorm;
        desc.bindFlags = gpu::kBindRenderTarget;
        return gpu::IsOk(device->CreateTexture(desc, nullptr, &target)) &&
               gpu::IsOk(device->CreateRenderTargetView(target, nullptr, &view));
    }
    ~LayoutFrame() {
        gpu::ReleaseObject(view);
        gpu::ReleaseObject(target);
        gpu::ReleaseObject(context);
    }
    void Draw() {
        screen.project->Update(kFrameTime);
        rk::ui::OrvaniteRenderer renderer(shaders);
        renderer.SetTextureTables(tables, 1);
        (void)renderer.Begin({context, view, kScreenWidth, kScreenHeight});
        screen.project->Draw(renderer, nullptr);
        renderer.End();
    }
};

void BM_LayoutGlFrame(benchmark::State& state, bench_gl::Side side) {
    LayoutFrame frame;
    if (!frame.Create()) {
        state.SkipWithError("no GL device or set-up");
        return;
    }
    frame.Draw();
    bench_gl::RunSide(state, side, [&frame] { frame.Draw(); });
}
BENCHMARK_CAPTURE(BM_LayoutGlFrame, Engine, bench_gl::Side::kEngine)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_LayoutGlFrame, RawReplay, bench_gl::Side::kRawReplay)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Last: it binds GL objects of its own behind the device's back, which the device's record of
// what GL holds cannot know of.
void BM_GlFrameOfTheSameQuadsDirect(benchmark::State& state) {
    Screen screen;
    PlainGl gl;
    if (gpu_test::SharedGlDevice() == nullptr || !screen.Load() || !gl.Create()) {
        state.SkipWithError("no GL device or set-up");
        return;
    }
    QuadCollector quads;
    uint32_t draws = 0;
    for (auto _ : state) {
        screen.project->Update(kFrameTime);
        quads.Clear();
        screen.project->Draw(quads, nullptr);
        draws = gl.Draw(quads);
        FinishOutsideTiming(state);
    }
    state.counters["draws_per_frame"] = draws;
    state.counters["quads_per_frame"] = static_cast<double>(quads.vertices.size() / 4);
    gl.Destroy();
}
BENCHMARK(BM_GlFrameOfTheSameQuadsDirect)->Unit(benchmark::kMicrosecond);

}  // namespace
