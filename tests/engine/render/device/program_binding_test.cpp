#include "engine/render/device/program_binding.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "tests/engine/render/device/recording_device_fixture.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
namespace gpu = platform::gpu;

using Pair = std::pair<uint8_t, const void*>;

struct StageRuns {
    uint32_t stage;
    const void* shader;
    std::vector<Pair> buffers;
    std::vector<Pair> resources;
    std::vector<Pair> samplers;
    std::vector<Pair> moreBuffers;
};

// A binding blob in 8-byte aligned storage.
std::vector<uint64_t> Blob(const std::vector<StageRuns>& stages, RenderStateKey state = {}, bool valid = true) {
    std::vector<const void*> values;
    std::vector<uint8_t> slots;
    uint8_t mask = 0;
    for (const StageRuns& s : stages) {
        mask = static_cast<uint8_t>(mask | (1u << s.stage));
        for (const auto* run : {&s.buffers, &s.resources, &s.samplers, &s.moreBuffers}) {
            for (const Pair& p : *run) {
                slots.push_back(p.first);
                values.push_back(p.second);
            }
        }
    }
    const auto stageCount = static_cast<uint32_t>(stages.size());
    const auto valueCount = static_cast<uint32_t>(values.size());
    std::vector<uint64_t> storage((ProgramBindingSize(stageCount, valueCount) + 7) / 8, 0);
    auto* bytes = reinterpret_cast<uint8_t*>(storage.data());
    bytes[0] = valid ? 1 : 0;
    bytes[2] = static_cast<uint8_t>(valueCount);
    for (int i = 0; i < 8; ++i) {
        bytes[8 + i] = static_cast<uint8_t>(state.word[0] >> (8 * i));
        bytes[16 + i] = static_cast<uint8_t>(state.word[1] >> (8 * i));
    }
    bytes[24] = mask;
    bytes[25] = static_cast<uint8_t>(stageCount);
    uint8_t* at = bytes + kBindingHeaderBytes;
    for (const StageRuns& s : stages) {
        std::memcpy(at, &s.shader, 8);
        at += 8;
    }
    for (const StageRuns& s : stages) {
        *at++ = static_cast<uint8_t>(s.buffers.size());
        *at++ = static_cast<uint8_t>(s.resources.size());
        *at++ = static_cast<uint8_t>(s.samplers.size());
        *at++ = static_cast<uint8_t>(s.moreBuffers.size());
    }
    at = bytes + kBindingHeaderBytes + 8 * stageCount + (4 * stageCount + 7) / 8 * 8;
    for (const void* v : values) {
        std::memcpy(at, &v, 8);
        at += 8;
    }
    std::memcpy(at, slots.data(), slots.size());
    return storage;
}

class ProgramBindingTest : public device_test::RecordingDeviceFixture {
protected:
    // Objects of the blobs are identities only: the recording context never reads them.
    const void* Object(int i) { return &tokens_[i]; }
    ProgramBinding Binding(const std::vector<uint64_t>& blob, int layout = -1) {
        return {reinterpret_cast<const uint8_t*>(blob.data()),
                layout < 0 ? nullptr : reinterpret_cast<gpu::InputLayout*>(&tokens_[layout])};
    }
    uint32_t Calls() { return static_cast<uint32_t>(native_->GetCalls().size()); }
    void SetUp() override {
        RecordingDeviceFixture::SetUp();
        context_->Draw(3, 0);  // settle the state key
        native_->ClearCalls();
    }
    StageRuns Vertex() { return {0, Object(0), {{0, Object(10)}, {1, Object(11)}}, {{0, Object(20)}}, {}, {}}; }
    StageRuns Pixel() { return {1, Object(1), {}, {{3, Object(21)}}, {{0, Object(30)}}, {{2, Object(12)}}}; }

    char tokens_[64] = {};
};

TEST_F(ProgramBindingTest, TheSameBlobTwiceReachesTheDeviceOnce) {
    const std::vector<uint64_t> blob = Blob({Vertex(), Pixel()});
    context_->ApplyProgramBinding(Binding(blob, 40));
    EXPECT_EQ(native_->CountCalls("SetShader"), 2u);
    EXPECT_EQ(native_->CountCalls("SetConstantBuffers"), 3u);
    EXPECT_EQ(native_->CountCalls("SetShaderResources"), 2u);
    EXPECT_EQ(native_->CountCalls("SetSamplers"), 1u);
    EXPECT_EQ(native_->CountCalls("SetInputLayout"), 1u);
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBuffers[2], Object(12));
    native_->ClearCalls();
    context_->ApplyProgramBinding(Binding(blob, 40));
    EXPECT_EQ(Calls(), 0u);
}

// A direct binding still waiting for a commit does not put its shaders back over a later
// binding's.
TEST_F(ProgramBindingTest, ALaterBindingWinsOverAPendingDirectOne) {
    const ProgramShadersBinding direct{reinterpret_cast<gpu::Shader*>(&tokens_[50]), nullptr, nullptr};
    context_->BindProgramShaders(&direct);
    const std::vector<uint64_t> blob = Blob({Vertex(), Pixel()});
    context_->ApplyProgramBinding(Binding(blob));
    context_->Draw(3, 0);
    EXPECT_EQ(context_->States()->stages[kStageVertex].shader, Object(0));
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, Object(1));
}

TEST_F(ProgramBindingTest, AStageTheProgramLacksIsUnboundOnce) {
    const std::vector<uint64_t> both = Blob({Vertex(), Pixel()});
    const std::vector<uint64_t> vertexOnly = Blob({Vertex()});
    context_->ApplyProgramBinding(Binding(both));
    native_->ClearCalls();
    context_->ApplyProgramBinding(Binding(vertexOnly));
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, nullptr);
    native_->ClearCalls();
    context_->ApplyProgramBinding(Binding(vertexOnly));
    EXPECT_EQ(Calls(), 0u);
}

TEST_F(ProgramBindingTest, OptionsLeaveTheirPartsAlone) {
    RenderStateKey state;
    (void)state.Set(RenderStateKey::kCull, 2);
    const std::vector<uint64_t> blob = Blob({Vertex()}, state);
    const ProgramBinding binding = Binding(blob, 40);
    context_->ApplyProgramBindingWithOptions({&binding, nullptr, kBindingKeepStages});
    EXPECT_EQ(native_->CountCalls("SetShader"), 0u);
    EXPECT_EQ(native_->CountCalls("SetConstantBuffers"), 0u);
    EXPECT_EQ(native_->CountCalls("SetInputLayout"), 1u);
    EXPECT_EQ(native_->CountCalls("SetRasterizerState"), 1u);
    EXPECT_EQ(context_->States()->applied.Get(RenderStateKey::kCull), 2u);
    native_->ClearCalls();
    context_->ApplyProgramBindingWithOptions({&binding, nullptr, kBindingKeepRenderState | kBindingKeepInputLayout});
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);
    EXPECT_EQ(native_->CountCalls("SetInputLayout"), 0u);
    EXPECT_EQ(native_->CountCalls("SetRasterizerState"), 0u);
}

TEST_F(ProgramBindingTest, OverrideShadersTakeTheProgramsPlace) {
    ProgramShadersBinding overrides;
    overrides.vertexShader = reinterpret_cast<gpu::Shader*>(&tokens_[50]);
    context_->SetOverrideShaders(&overrides);
    const std::vector<uint64_t> blob = Blob({Vertex(), Pixel()});
    context_->ApplyProgramBinding(Binding(blob));
    const DeviceRenderingStates* states = context_->States();
    EXPECT_EQ(states->stages[kStageVertex].shader, overrides.vertexShader);
    EXPECT_EQ(states->stages[kStageVertex].constantBuffers[1], Object(11));
    // Without an override pixel shader the pixel stage is not applied, and it was never set.
    EXPECT_EQ(states->stages[kStagePixel].shader, nullptr);
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);
    context_->SetOverrideShaders(nullptr);
    context_->ApplyProgramBinding(Binding(blob));
    EXPECT_EQ(states->stages[kStageVertex].shader, Object(0));
}

TEST_F(ProgramBindingTest, InvalidBlobsAndSlotsPastTheCachesAreIgnored) {
    const std::vector<uint64_t> invalid = Blob({Vertex()}, {}, false);
    context_->ApplyProgramBinding(Binding(invalid, 40));
    context_->ApplyProgramBindingWithOptions({nullptr, nullptr, 0});
    EXPECT_EQ(Calls(), 0u);
    const std::vector<uint64_t> wide = Blob({{0, Object(0), {{200, Object(10)}}, {{16, Object(20)}}, {{16, Object(30)}}, {}}});
    context_->ApplyProgramBinding(Binding(wide));
    EXPECT_EQ(native_->CountCalls("SetConstantBuffers"), 0u);
    EXPECT_EQ(native_->CountCalls("SetShaderResources"), 0u);
    EXPECT_EQ(native_->CountCalls("SetSamplers"), 0u);
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);
}

}  // namespace
