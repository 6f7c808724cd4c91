#include "engine/render/device/parameter_builder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "engine/render/device/program_binding.h"
#include "engine/render/device/shader_program_instance_gpu.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
using tools::chunk::ShaderReflection;

NameSymbol gBuildColor("pb_color");
NameSymbol gBuildFog("PB_FOG");

// One constant buffer (register 0, 16 bytes) holding one float4.
ShaderReflection BuilderTestReflection() {
    return {{kBindingBuffers, 10, 0xFF, 0, 0, 16, "pb_frame"},
            {kBindingConstants, 11, 0, 0, 0, 16, "pb_color"},
            {kBindingVectors, 13, 0, 0, 0, 16, "pb_color"}};
}

// A set with the colour constant and the fog boolean.
struct BuilderTestLayout {
    NameSymbolEntry* boolNames[1] = {gBuildFog.GetEntry()};
    NameSymbolEntry* constantNames[1] = {gBuildColor.GetEntry()};
    uint32_t boolDefaults[1] = {0};
    float color[4] = {0.25f, 0.5f, 0.75f, 1.0f};
    Float4ArraySlot constantDefaults[1] = {{color, 1, 0}};
    NameSymbolEntry* const* names[kParameterKindCount] = {boolNames, nullptr, constantNames};
    const void* defaults[kParameterKindCount] = {boolDefaults, nullptr, constantDefaults};
    uint32_t counts[kParameterKindCount] = {1, 0, 1, 0, 0, 0, 0};
    BuilderTestLayout() = default;
    BuilderTestLayout(const BuilderTestLayout&) = delete;
};

struct BlockStage {
    platform::gpu::Shader* shader;
    std::vector<const void*> values;
};

// The stages of a command block.
std::vector<BlockStage> ReadBlockStages(const uint8_t* block) {
    const ProgramBindingView view = ReadProgramBinding(block);
    std::vector<BlockStage> stages;
    uint32_t value = 0;
    for (uint32_t s = 0; s < view.stageCount; ++s) {
        BlockStage stage{};
        std::memcpy(&stage.shader, view.shaders + 8 * s, sizeof(void*));
        for (uint32_t run = 0; run < 4; ++run) {
            for (uint32_t i = 0; i < view.counts[4 * s + run]; ++i, ++value) {
                const void* object = nullptr;
                std::memcpy(&object, view.values + 8 * value, sizeof(void*));
                stage.values.push_back(object);
            }
        }
        stages.push_back(stage);
    }
    return stages;
}

class ParameterBuilderTest : public device_test::RecordingDeviceFixture {
protected:
    void TearDown() override {
        context_->FlushUploads(uploads_);
        device_->GetDeviceObject()->Uploads().ReturnUploads(uploads_);
        device_->GetDeviceObject()->Uploads().ReleaseUploads();
        for (RefCountObject* object : held_) object->Release();
        held_.clear();
        RecordingDeviceFixture::TearDown();
    }
    template <class T>
    T* Keep(T* object) {
        if (object != nullptr) {
            object->AddRef();
            held_.push_back(object);
        }
        return object;
    }
    ParameterValueSet* MakeBuilderSet() {
        BuilderTestLayout& layout = layouts_.emplace_back();
        return &Keep(ParameterValueSet::Create({layout.names, layout.defaults, layout.counts}, 0))->Set();
    }
    ShaderObjectGpu* MakeBuilderShader(bool vertex, bool withFlag) {
        const std::vector<ShaderReflection> reflections(withFlag ? 2 : 1, BuilderTestReflection());
        std::vector<tools::chunk::ShaderFlag> flags;
        std::vector<std::string> blocks = {"plain"};
        if (withFlag) {
            flags.push_back({"PB_FOG", false});
            blocks.push_back("fogged");
        }
        const std::vector<uint8_t> bytes = tools::chunk::WriteShaderContainer("", flags, blocks, &reflections);
        return Keep(vertex ? device_->CreateVertexShader(bytes.data(), bytes.size())
                           : device_->CreatePixelShader(bytes.data(), bytes.size()));
    }
    ShaderProgramGpu* MakeBuilderProgram(ShaderObjectGpu* vertex, ShaderObjectGpu* pixel, ParameterValueSet* set,
                                         uint32_t setClass, RenderStateKey passState = {}) {
        const uint16_t order[1] = {0};
        ProgramPassDesc pass;
        pass.stages[kStageVertex] = vertex;
        pass.stages[kStagePixel] = pixel;
        pass.state = passState;
        pass.sets = order;
        pass.setCount = 1;
        ParameterValueSet* sets[1] = {set};
        const uint32_t flags[1] = {setClass};
        ShaderProgramDesc desc;
        desc.passes = &pass;
        desc.passCount = 1;
        desc.sets = sets;
        desc.setFlags = flags;
        desc.setCount = 1;
        return Keep(BuildShaderProgram(*device_, desc));
    }

    UploadList uploads_;
    std::vector<RefCountObject*> held_;
    std::deque<BuilderTestLayout> layouts_;
};

TEST_F(ParameterBuilderTest, AVertexOnlyPassWritesOneStageWithItsFilledBuffer) {
    ShaderObjectGpu* vertex = MakeBuilderShader(true, false);
    ShaderProgramGpu* program = MakeBuilderProgram(vertex, nullptr, MakeBuilderSet(), kSetAsItStands);
    ASSERT_NE(program, nullptr);
    ParameterBuildContext context(*device_->GetDeviceObject());
    ParameterBuildInstance instance;
    ParameterBuildJob job{&context, &instance, 1, &uploads_};
    ParameterBuilder builder(job);
    builder.BeginBuild(*program);
    EXPECT_TRUE(builder.SelectPass(0));
    EXPECT_FALSE(builder.SelectPass(0));
    EXPECT_FALSE(builder.SelectPass(1));
    const uint8_t* block = builder.GetPassCommand(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(builder.GetPassCommand(0), block);
    EXPECT_EQ(builder.GetPassCommand(1), nullptr);
    const ProgramBindingView view = ReadProgramBinding(block);
    EXPECT_EQ(view.stageMask, 1u);
    const std::vector<BlockStage> stages = ReadBlockStages(block);
    ASSERT_EQ(stages.size(), 1u);
    EXPECT_EQ(stages[0].shader, vertex->GetShader(0));
    ASSERT_EQ(stages[0].values.size(), 1u);
    ASSERT_NE(stages[0].values[0], nullptr);
    // The buffer was filled from the set: its upload copy holds the colour.
    auto* node = reinterpret_cast<UploadNode*>(platform::os::FirstEntrySList(&uploads_.head));
    ASSERT_NE(node, nullptr);
    float color[4];
    std::memcpy(color, node->Data(), sizeof(color));
    EXPECT_EQ(color[1], 0.5f);
}

TEST_F(ParameterBuilderTest, PerDrawBuffersWithEqualInputsAreFilledOnceForAllJobs) {
    ShaderObjectGpu* pixel = MakeBuilderShader(false, false);
    ParameterValueSet* shared = MakeBuilderSet();
    ParameterValueSet* other = MakeBuilderSet();
    ShaderProgramGpu* program = MakeBuilderProgram(nullptr, pixel, shared, kSetPerDraw);
    ASSERT_NE(program, nullptr);
    ParameterBuildContext context(*device_->GetDeviceObject());
    ParameterBuildInstance instances[3];
    instances[0].perDrawSets[0] = shared;
    instances[1].perDrawSets[0] = shared;
    instances[2].perDrawSets[0] = other;
    ParameterBuildJob first{&context, &instances[0], 1, &uploads_};
    ParameterBuildJob second{&context, &instances[1], 2, &uploads_};
    const uint8_t* blocks[3] = {};
    {
        ParameterBuilder a(first);
        a.BeginBuild(*program);
        a.SelectPass(0);
        blocks[0] = a.GetPassCommand(0);
        ParameterBuilder b(second);
        b.BeginBuild(*program);
        b.SelectPass(0);
        blocks[1] = b.GetPassCommand(0);
        b.SelectPass(1);
        blocks[2] = b.GetPassCommand(0);
        EXPECT_EQ(ReadBlockStages(blocks[0])[0].values[0], nullptr);  // waits for the flush
    }
    EXPECT_EQ(context.CountPending(), 3u);
    FlushParameterBuild(context, uploads_, 0, 1);
    EXPECT_EQ(context.CountPending(), 0u);
    const void* filled[3];
    for (int i = 0; i < 3; ++i) filled[i] = ReadBlockStages(blocks[i])[0].values[0];
    EXPECT_NE(filled[0], nullptr);
    EXPECT_EQ(filled[0], filled[1]);
    EXPECT_NE(filled[2], nullptr);
    EXPECT_NE(filled[2], filled[0]);
}

TEST_F(ParameterBuilderTest, FlushJobsShareTheListsAndIgnoreBadIndices) {
    ShaderObjectGpu* pixel = MakeBuilderShader(false, false);
    ParameterBuildContext context(*device_->GetDeviceObject());
    ShaderProgramGpu* program = MakeBuilderProgram(nullptr, pixel, MakeBuilderSet(), kSetPerDraw);
    ASSERT_NE(program, nullptr);
    // Many distinct per-draw sets spread requests over the lists.
    std::vector<ParameterBuildInstance> instances(64);
    for (ParameterBuildInstance& instance : instances) instance.perDrawSets[0] = MakeBuilderSet();
    ParameterBuildJob job{&context, instances.data(), 64, &uploads_};
    {
        ParameterBuilder builder(job);
        builder.BeginBuild(*program);
        for (uint32_t i = 0; i < 64; ++i) {
            builder.SelectPass(i);
            ASSERT_NE(builder.GetPassCommand(0), nullptr);
        }
    }
    const uint32_t pending = context.CountPending();
    ASSERT_EQ(pending, 64u);
    FlushParameterBuild(context, uploads_, 3, 3);
    FlushParameterBuild(context, uploads_, 0, 0);
    EXPECT_EQ(context.CountPending(), pending);
    for (uint32_t j = 0; j < 3; ++j) FlushParameterBuild(context, uploads_, j, 3);
    EXPECT_EQ(context.CountPending(), 0u);
}

TEST_F(ParameterBuilderTest, InstanceBooleansChooseTheVariantAndStatesMerge) {
    ShaderObjectGpu* pixel = MakeBuilderShader(false, true);
    ParameterValueSet* set = MakeBuilderSet();
    RenderStateKey passState;
    passState.word[1] = 0x1234567800000000ull;
    ShaderProgramGpu* program = MakeBuilderProgram(nullptr, pixel, set, kSetPerDraw, passState);
    ASSERT_NE(program, nullptr);
    ParameterBuildContext context(*device_->GetDeviceObject());
    ParameterBuildInstance instances[2];
    instances[0].perDrawSets[0] = set;
    instances[1].perDrawSets[0] = set;
    instances[1].booleans[0] = 1;  // the fog boolean on
    ParameterBuildJob job{&context, instances, 2, &uploads_};
    ParameterBuilder builder(job);
    builder.BeginBuild(*program);
    builder.SelectPass(0);
    const uint8_t* plain = builder.GetPassCommand(0);
    builder.SelectPass(1);
    const uint8_t* fogged = builder.GetPassCommand(0);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(fogged, nullptr);
    const int32_t fog = pixel->FindFlagBit("PB_FOG");
    EXPECT_EQ(ReadBlockStages(plain)[0].shader, pixel->GetShader(0));
    EXPECT_EQ(ReadBlockStages(fogged)[0].shader, pixel->GetShader(1u << fog));
    // Without bit 8 of the draw's word 0 the pass's word 1 stands.
    EXPECT_EQ(ReadProgramBinding(plain).state.word[1], passState.word[1]);
}

TEST_F(ParameterBuilderTest, BakingAnInstanceSetBuildsItsBufferAndUnbakingDropsIt) {
    ShaderObjectGpu* vertex = MakeBuilderShader(true, false);
    ParameterValueSet* set = MakeBuilderSet();
    ShaderProgramGpu* program = MakeBuilderProgram(vertex, nullptr, set, kSetPerInstance);
    ASSERT_NE(program, nullptr);
    ShaderProgramInstanceGpu* instance = Keep(ShaderProgramInstanceGpu::Create(*program));
    ASSERT_NE(instance, nullptr);
    ParameterValueSet* own = instance->GetOwnSet(0);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own, set);
    const float mine[4] = {8, 8, 8, 8};
    ASSERT_TRUE(own->SetFloat4Array(0, mine, 1));
    EXPECT_EQ(set->GetFloat4ArrayData(0)[0], 0.25f);  // the program's set is untouched

    EXPECT_EQ(instance->SetParameterSetBaked(*device_, 3, true), 0u);
    EXPECT_EQ(instance->SetParameterSetBaked(*device_, 0, false), 0u);
    EXPECT_EQ(instance->SetParameterSetBaked(*device_, 0, true), 1u);
    EXPECT_EQ(instance->SetParameterSetBaked(*device_, 0, true), 0u);
    BufferObjectGpu* baked = instance->GetBakedBuffer(0);
    ASSERT_NE(baked, nullptr);
    EXPECT_EQ(reinterpret_cast<const float*>(baked->GetBuffer()->bytes.data())[0], 8.0f);

    ParameterBuildContext context(*device_->GetDeviceObject());
    ParameterBuildInstance draw;
    ParameterBuildJob job{&context, &draw, 1, &uploads_, instance};
    ParameterBuilder builder(job);
    builder.BeginBuild(*program);
    builder.SelectPass(0);
    const uint8_t* block = builder.GetPassCommand(0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(ReadBlockStages(block)[0].values[0], baked->GetBuffer());

    EXPECT_EQ(instance->SetParameterSetBaked(*device_, 0, false), 1u);
    EXPECT_EQ(instance->GetBakedBuffer(0), nullptr);
}

}  // namespace
