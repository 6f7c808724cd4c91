// The device's program cache: a program compiled once is loaded from its binary at the next
// creation, and a cache file that is damaged, stale or refused by the driver is ignored,
// compiled again and written anew, never trusted.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gpu/gl/gl_api.h"
#include "platform/gpu/gl/gl_program_cache.h"
#include "platform/gpu/gl_calls/gl_call_recorder.h"
#include "platform/os/directory.h"
#include "tests/platform/gpu/gl_test_device.h"

namespace {

using namespace platform::gpu;
using platform::gpu::gl::CachedProgramBinary;
using platform::gpu::gl::GlCallRecorder;
using platform::gpu::gl::GlProgramCache;
using platform::gpu::gl::ProgramCacheHeader;

// Writes the colour of b0 (binding 14); a program whose result a test can read back.
constexpr char kFillVertex[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
void main() {
    const vec2 corners[4] = vec2[](vec2(-1, -1), vec2(1, -1), vec2(-1, 1), vec2(1, 1));
    gl_Position = vec4(corners[gl_VertexID], 0.0, 1.0);
}
)";
constexpr char kFillPixel[] = R"(#version 450
layout(binding = 14, std140) uniform Fill { vec4 fill; };
layout(location = 0) out vec4 color;
void main() { color = fill; }
)";

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class GlProgramCacheTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSize = 4;

    void SetUp() override {
        device_ = gpu_test::SharedGlDevice();
        ASSERT_NE(device_, nullptr);
        char folder[512];
        ASSERT_TRUE(platform::os::MakeTemporaryDirectory("program_cache", folder, sizeof(folder)));
        folder_ = folder;
        device_->SetProgramCacheFolder(folder_.string());
        device_->GetImmediateContext(&context_);
        TextureDesc desc;
        desc.width = kSize;
        desc.height = kSize;
        desc.format = kFormatR8G8B8A8Unorm;
        desc.bindFlags = kBindRenderTarget;
        ASSERT_TRUE(IsOk(device_->CreateTexture(desc, nullptr, &target_)));
        ASSERT_TRUE(IsOk(device_->CreateRenderTargetView(target_, nullptr, &targetView_)));
    }

    void TearDown() override {
        // The device is shared by the whole program: no other test keeps programs.
        if (device_ != nullptr) device_->SetProgramCacheFolder("");
        if (context_ != nullptr) context_->ClearState();
        ReleaseObject(targetView_);
        ReleaseObject(target_);
        ReleaseObject(context_);
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    std::vector<std::filesystem::path> CacheFiles() const {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
            if (entry.path().extension() == ".glprog") files.push_back(entry.path());
        }
        std::sort(files.begin(), files.end());
        return files;
    }

    // Makes both programs, fills the target with `fill` through them and reads a texel;
    // `calls` gets the names of the GL calls the programs' creation made.
    std::array<uint8_t, 4> FillWithNewPrograms(const std::array<float, 4>& fill, std::vector<std::string>* calls) {
        Shader* vertex = nullptr;
        Shader* pixel = nullptr;
        GlCallRecorder recorder;
        recorder.Start();
        const bool made =
            IsOk(device_->CreateShader(ShaderStage::kVertex, kFillVertex, sizeof(kFillVertex) - 1, &vertex)) &&
            IsOk(device_->CreateShader(ShaderStage::kPixel, kFillPixel, sizeof(kFillPixel) - 1, &pixel));
        recorder.Stop();
        for (const auto& call : recorder.GetCalls()) calls->emplace_back(GlCallRecorder::EntryName(call.entry));
        std::array<uint8_t, 4> texel{};
        EXPECT_TRUE(made);
        if (made) texel = Fill(vertex, pixel, fill);
        ReleaseObject(vertex);
        ReleaseObject(pixel);
        return texel;
    }

    std::array<uint8_t, 4> Fill(Shader* vertex, Shader* pixel, const std::array<float, 4>& fill) {
        BufferDesc constantsDesc{16, Usage::kDynamic, kBindConstantBuffer, kCpuAccessWrite};
        Buffer* constants = nullptr;
        EXPECT_TRUE(IsOk(device_->CreateBuffer(constantsDesc, nullptr, &constants)));
        MappedSubresource mapped;
        EXPECT_TRUE(IsOk(context_->Map(constants, 0, MapMode::kWriteDiscard, 0, &mapped)));
        std::memcpy(mapped.data, fill.data(), sizeof(fill));
        context_->Unmap(constants, 0);
        RenderTargetView* targets[1] = {targetView_};
        context_->SetRenderTargets(1, targets, nullptr);
        const Viewport viewport{0, 0, kSize, kSize, 0, 1};
        context_->SetViewports(1, &viewport);
        RasterizerDesc rasterizer;
        rasterizer.cullMode = CullMode::kNone;
        RasterizerState* rasterizerState = nullptr;
        EXPECT_TRUE(IsOk(device_->CreateRasterizerState(rasterizer, &rasterizerState)));
        context_->SetRasterizerState(rasterizerState);
        context_->SetInputLayout(nullptr);
        context_->SetPrimitiveTopology(PrimitiveTopology::kTriangleStrip);
        context_->SetShader(ShaderStage::kVertex, vertex);
        context_->SetShader(ShaderStage::kPixel, pixel);
        context_->SetConstantBuffers(ShaderStage::kPixel, 0, 1, &constants);
        context_->Draw(4, 0);
        std::array<uint8_t, 4> texel{};
        glGetTextureSubImage(target_->handle, 0, 1, 1, 0, 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, 4, texel.data());
        context_->ClearState();
        ReleaseObject(rasterizerState);
        ReleaseObject(constants);
        return texel;
    }

    static bool Made(const std::vector<std::string>& calls, const char* name) {
        return std::find(calls.begin(), calls.end(), name) != calls.end();
    }

    Device* device_ = nullptr;
    DeviceContext* context_ = nullptr;
    Texture* target_ = nullptr;
    RenderTargetView* targetView_ = nullptr;
    std::filesystem::path folder_;
};

constexpr std::array<float, 4> kOrange{1.0f, 0.6f, 0.0f, 1.0f};
constexpr std::array<uint8_t, 4> kOrangeTexel{255, 153, 0, 255};

TEST_F(GlProgramCacheTest, AProgramCompiledOnceIsLoadedAfterwardsAndDrawsTheSame) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "the driver keeps no program binaries";

    std::vector<std::string> first;
    EXPECT_EQ(FillWithNewPrograms(kOrange, &first), kOrangeTexel);
    EXPECT_TRUE(Made(first, "glCreateShaderProgramv"));
    ASSERT_EQ(CacheFiles().size(), 2u);

    std::vector<std::string> second;
    EXPECT_EQ(FillWithNewPrograms(kOrange, &second), kOrangeTexel);
    EXPECT_FALSE(Made(second, "glCreateShaderProgramv"));
    EXPECT_TRUE(Made(second, "glProgramBinary"));
}

// Every way a cache file can go wrong: each is ignored, the program is compiled from its
// source and draws, and the file is replaced by one that loads next time.
TEST_F(GlProgramCacheTest, ABadCacheFileIsCompiledAgainAndReplaced) {
    GLint formats = 0;
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    if (formats == 0) GTEST_SKIP() << "the driver keeps no program binaries";

    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> spoil;
    };
    const auto withByte = [](size_t offset, char value) {
        return [=](const std::string& file) {
            std::string spoilt = file;
            spoilt[offset] = value;
            return spoilt;
        };
    };
    // A binary the driver never made, with a header that checks out: the driver refuses it.
    const auto foreignBinary = [](const std::string& file) {
        uint64_t sourceHash = 0;
        uint64_t driverHash = 0;
        uint32_t stage = 0;
        std::memcpy(&sourceHash, file.data() + offsetof(ProgramCacheHeader, sourceHash), 8);
        std::memcpy(&driverHash, file.data() + offsetof(ProgramCacheHeader, driverHash), 8);
        std::memcpy(&stage, file.data() + offsetof(ProgramCacheHeader, stage), 4);
        CachedProgramBinary binary;
        std::memcpy(&binary.format, file.data() + offsetof(ProgramCacheHeader, binaryFormat), 4);
        binary.bytes.assign(64, 0x5A);
        return GlProgramCache::Encode(sourceHash, driverHash, stage, binary);
    };
    const Case cases[] = {
        {"empty", [](const std::string&) { return std::string(); }},
        {"cut inside the header", [](const std::string& file) { return file.substr(0, 20); }},
        {"cut inside the binary", [](const std::string& file) { return file.substr(0, file.size() - 7); }},
        {"a byte more", [](const std::string& file) { return file + '\0'; }},
        {"a flipped binary byte", withByte(sizeof(ProgramCacheHeader) + 9, '\x7F')},
        {"another magic", withByte(0, 'X')},
        {"another version", withByte(offsetof(ProgramCacheHeader, version), 9)},
        {"another source", withByte(offsetof(ProgramCacheHeader, sourceHash), 1)},
        {"another driver", withByte(offsetof(ProgramCacheHeader, driverHash) + 3, 1)},
        {"another stage", withByte(offsetof(ProgramCacheHeader, stage), 2)},
        {"a binary the driver refuses", foreignBinary},
    };

    std::vector<std::string> ignored;
    ASSERT_EQ(FillWithNewPrograms(kOrange, &ignored), kOrangeTexel);
    const std::vector<std::filesystem::path> files = CacheFiles();
    ASSERT_EQ(files.size(), 2u);
    const std::string good = ReadFile(files[1]);
    for (const Case& c : cases) {
        WriteFile(files[1], c.spoil(good));
        std::vector<std::string> calls;
        EXPECT_EQ(FillWithNewPrograms(kOrange, &calls), kOrangeTexel) << c.what;
        EXPECT_TRUE(Made(calls, "glCreateShaderProgramv")) << c.what;
        EXPECT_EQ(CacheFiles().size(), 2u) << c.what;

        std::vector<std::string> next;
        EXPECT_EQ(FillWithNewPrograms(kOrange, &next), kOrangeTexel) << c.what;
        EXPECT_FALSE(Made(next, "glCreateShaderProgramv")) << c.what << ": the file was not written again";
    }
}

TEST_F(GlProgramCacheTest, WithoutAFolderNothingIsKept) {
    device_->SetProgramCacheFolder("");
    std::vector<std::string> calls;
    EXPECT_EQ(FillWithNewPrograms(kOrange, &calls), kOrangeTexel);
    EXPECT_TRUE(CacheFiles().empty());
}

}  // namespace
