// Shader resources made into the renderer's shader objects on the rendering device, and
// found by the dependency resolver for the materials that name them.
#include "engine/render/gfx/resource/res_vantel_shader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/render/gfx/resource/resource_dependency_resolver.h"
#include "engine/resource/resource/resource_resolver.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace {

using namespace rk;

std::vector<uint8_t> ShaderContainerFile(const std::string& name) {
    std::ifstream file(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A load holding the shader resources it is given, by name.
class ShaderLoad final : public fnd::ResourceResolver {
public:
    void Add(gfnd::ResVantelShader* shader) { shaders_.push_back(shader); }
    fnd::ManagedResource* GetResource(qel::fnd::IAllocator*, const char* name, const fnd::ResourceTypeInfo* type) override {
        for (gfnd::ResVantelShader* shader : shaders_) {
            if (shader->GetTypeInfo() == type && std::string(shader->GetName()) == name) return shader;
        }
        return nullptr;
    }

private:
    std::vector<gfnd::ResVantelShader*> shaders_;
};

class ResVantelShaderTest : public ::testing::Test {
protected:
    void StartGraphics() {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = 16;
        desc.windowHeight = 16;
        graphics_->Initialize(desc);
    }
    void TearDown() override {
        if (graphics_ == nullptr) return;
        (void)picture_test::ReadTargetTexels(*engine_, engine_->GetPresentedImage());
        graphics_->Shutdown();
        graphics_->Destroy();
        gfnd::GraphicsContext::Destroy();
    }
    template <class Shader>
    Shader* Make(const char* name) {
        auto* shader = static_cast<Shader*>(fnd::CreateResourceObject<Shader>(&allocator_));
        shader->AddRef();
        shader->SetTypeInfo(Shader::GetTypeInfo());
        shader->SetName(name);
        return shader;
    }

    test_support::CountingAllocator allocator_{16};
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
};

TEST_F(ResVantelShaderTest, ContainersBecomeShaderObjectsOnlyWithADevice) {
    std::vector<uint8_t> vertex = ShaderContainerFile("simple_vs");
    ASSERT_FALSE(vertex.empty());
    auto* early = Make<gfnd::ResVantelVertexShader>("rs_early");
    std::vector<uint8_t> earlyBytes = vertex;
    early->Load(earlyBytes.data(), earlyBytes.size(), nullptr);
    EXPECT_EQ(early->GetShader(), nullptr) << "no graphics object yet";
    auto* earlyUnloaded = Make<gfnd::ResVantelVertexShader>("rs_early_unloaded");
    earlyUnloaded->Load(vertex.data(), vertex.size(), nullptr);
    earlyUnloaded->OnUnload(vertex.data(), vertex.size());
    // The bytes of the load need not outlive it.
    std::fill(earlyBytes.begin(), earlyBytes.end(), uint8_t{0});

    StartGraphics();
    // A file loaded before the device is made into its shader object once the device is there.
    EXPECT_NE(early->GetShader(), nullptr);
    EXPECT_EQ(earlyUnloaded->GetShader(), nullptr) << "unloaded before the device came";
    early->Release();
    earlyUnloaded->Release();
    auto* shader = Make<gfnd::ResVantelVertexShader>("rs_vs");
    shader->Load(vertex.data(), vertex.size(), nullptr);
    ASSERT_NE(shader->GetShader(), nullptr);
    EXPECT_EQ(shader->GetStage(), gfnd::ResVantelShader::Stage::Vertex);

    // Bytes that are no container leave none, and so does an unload.
    std::vector<uint8_t> cut(vertex.begin(), vertex.begin() + 24);
    auto* refused = Make<gfnd::ResVantelPixelShader>("rs_refused");
    refused->Load(cut.data(), cut.size(), nullptr);
    EXPECT_EQ(refused->GetShader(), nullptr);
    refused->Load(nullptr, 0, nullptr);
    EXPECT_EQ(refused->GetShader(), nullptr);

    // The resolver hands out the shader of the name and keeps its resource.
    ShaderLoad load;
    load.Add(shader);
    load.Add(refused);
    gfnd::ResourceDependencies dependencies;
    gfnd::ResourceDependencyResolver resolver(&load, &dependencies);
    EXPECT_EQ(resolver.Resolve(gfnd::kVertexShaderTag, "rs_vs"), shader->GetShader());
    EXPECT_EQ(resolver.Resolve(gfnd::kPixelShaderTag, "rs_vs"), nullptr) << "a vertex shader is no pixel shader";
    EXPECT_EQ(resolver.Resolve(gfnd::kPixelShaderTag, "rs_missing"), nullptr);
    ASSERT_EQ(dependencies.GetCount(), 1u);
    EXPECT_EQ(dependencies.Get(0), shader);
    dependencies.Clear();

    shader->OnUnload(vertex.data(), vertex.size());
    EXPECT_EQ(shader->GetShader(), nullptr);
    shader->Release();
    refused->Release();
}

}  // namespace
