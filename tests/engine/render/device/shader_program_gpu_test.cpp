#include "engine/render/device/shader_program_gpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/render/base/name_symbol.h"
#include "tests/engine/render/device/recording_device_fixture.h"
#include "engine/render/device/constant_buffer_fill.h"
#include "tools/shader_chunk/chunk_writer.h"

namespace {

using namespace rk::vadrel;
using namespace rk::vadrel::ImplGpu;
using tools::chunk::ShaderFlag;
using tools::chunk::ShaderReflection;

NameSymbol gTint("spg_tint");
NameSymbol gFogOn("spg_fog_on");
NameSymbol gAlbedo("spg_albedo");
NameSymbol gFog("USE_FOG");

// One constant buffer at register 1 of 32 bytes: a float4 at 0 and a boolean at 16; a
// texture at register 2 and its sampler at register 3.
ShaderReflection ProgramTestReflection() {
    return {
        {kBindingBuffers, 10, 0xFF, 1, 0, 32, "spg_frame"},
        {kBindingConstants, 11, 1, 1, 0, 16, "spg_tint"},
        {kBindingVectors, 13, 1, 1, 0, 16, "spg_tint"},
        {kBindingBooleans, 14, 1, 1, 16, 16, "spg_fog_on"},
        {kBindingTextures, 0, 0xFF, 2, 0, 0, "spg_albedo"},
        {kBindingSamplers, 9, 0xFF, 3, 0, 0, "spg_albedo"},
    };
}

// A parameter set layout of its own arrays: one boolean, one constant float4, a texture
// and its sampler, each present when asked for.
struct ProgramTestLayout {
    NameSymbolEntry* boolNames[1] = {gFogOn.GetEntry()};
    NameSymbolEntry* constantNames[1] = {gTint.GetEntry()};
    NameSymbolEntry* textureNames[1] = {gAlbedo.GetEntry()};
    uint32_t boolDefaults[1] = {0};
    float tint[4] = {1, 2, 3, 4};
    Float4ArraySlot constantDefaults[1] = {{tint, 1, 0}};
    IRenderResource* textureDefaults[1] = {nullptr};
    SamplerDescription samplerDefaults[1] = {{1, 1, 1, 2, 2, 2, 0, 0.0f}};
    NameSymbolEntry* const* names[kParameterKindCount] = {boolNames, nullptr, constantNames, textureNames,
                                                          textureNames};
    const void* defaults[kParameterKindCount] = {boolDefaults, nullptr, constantDefaults, textureDefaults,
                                                 samplerDefaults};
    uint32_t counts[kParameterKindCount] = {};

    ProgramTestLayout(const ProgramTestLayout&) = delete;
    ProgramTestLayout& operator=(const ProgramTestLayout&) = delete;
    ProgramTestLayout(bool boolean, bool constant, bool texture) {
        counts[kParameterBool] = boolean ? 1 : 0;
        counts[kParameterConstants] = constant ? 1 : 0;
        counts[kParameterTexture] = counts[kParameterSampler] = texture ? 1 : 0;
    }
    [[nodiscard]] ParameterLayout Get() const { return {names, defaults, counts}; }
};

class ShaderProgramTest : public device_test::RecordingDeviceFixture {
protected:
    void TearDown() override {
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

    // A shader whose blocks all read as ProgramTestReflection says.
    ShaderObjectGpu* MakeShader(ShaderKind kind, const std::vector<ShaderFlag>& flags,
                                const std::vector<std::string>& blocks) {
        const std::vector<ShaderReflection> reflections(blocks.size(), ProgramTestReflection());
        const std::vector<uint8_t> bytes = tools::chunk::WriteShaderContainer("", flags, blocks, &reflections);
        if (kind == ShaderKind::kVertex) return Keep(device_->CreateVertexShader(bytes.data(), bytes.size()));
        if (kind == ShaderKind::kPixel) return Keep(device_->CreatePixelShader(bytes.data(), bytes.size()));
        return Keep(device_->CreateComputeShader(bytes.data(), bytes.size()));
    }

    // Sets point into their layout's arrays, which live as long as the test.
    ParameterValueSet* MakeSet(bool boolean, bool constant, bool texture) {
        layouts_.emplace_back(boolean, constant, texture);
        return &Keep(ParameterValueSet::Create(layouts_.back().Get(), ParameterValueSet::kHoldsObjects))->Set();
    }

    // One pass over the given stages reading every set in order.
    ShaderProgramGpu* MakeProgram(ShaderObjectGpu* vertex, ShaderObjectGpu* pixel, ShaderObjectGpu* compute,
                                  std::vector<ParameterValueSet*> sets, std::vector<uint32_t> flags,
                                  uint32_t passCount = 1) {
        std::vector<uint16_t> order;
        for (uint16_t i = 0; i < sets.size(); ++i) order.push_back(i);
        ProgramPassDesc pass;
        pass.stages[kStageVertex] = vertex;
        pass.stages[kStagePixel] = pixel;
        pass.stages[kStageCompute] = compute;
        pass.sets = order.data();
        pass.setCount = static_cast<uint32_t>(order.size());
        const std::vector<ProgramPassDesc> passes(passCount, pass);
        ShaderProgramDesc desc;
        desc.passes = passes.data();
        desc.passCount = passCount;
        desc.sets = sets.data();
        desc.setFlags = flags.data();
        desc.setCount = static_cast<uint32_t>(sets.size());
        return Keep(BuildShaderProgram(*device_, desc));
    }

    [[nodiscard]] const uint8_t* Staging(uint32_t stage, uint32_t reg) const {
        return context_->Stream()->stages[stage].staging[reg];
    }

    std::vector<RefCountObject*> held_;
    std::deque<ProgramTestLayout> layouts_;
};

TEST_F(ShaderProgramTest, ReflectionBecomesOneSharedBindingTablePerShader) {
    ShaderObjectGpu* shader = MakeShader(ShaderKind::kPixel, {{"USE_FOG", false}}, {"plain", "fogged"});
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetBlockCount(), 2u);
    EXPECT_EQ(shader->GetBindingTableCount(), 1u);
    const VariantBindingTable* table = shader->GetBindingTable(0);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table, shader->GetBindingTable(1));
    const BindingValue* fog = table->Find(kBindingBooleans, gFogOn.GetEntry());
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->offset, 16);
    EXPECT_EQ(fog->reg, 1);
    EXPECT_EQ(table->Find(kBindingConstants, gFogOn.GetEntry()), nullptr);
    EXPECT_EQ(table->GetBufferRegisterMask(), 1u << 1);
    EXPECT_EQ(shader->GetBindingTable(2), nullptr);
}

TEST_F(ShaderProgramTest, DiagnosticCountersSeeRepeatedCodeOnce) {
    const ShaderVariantCounters before = GetShaderVariantCounters();
    // Four blocks, the last two copies of the first two: two tables read, two skipped.
    ShaderObjectGpu* shader =
        MakeShader(ShaderKind::kPixel, {{"A", false}, {"B", false}}, {"one", "two", "one", "two"});
    ASSERT_NE(shader, nullptr);
    const ShaderVariantCounters after = GetShaderVariantCounters();
    EXPECT_EQ(after.processed - before.processed, 2u);
    EXPECT_EQ(after.duplicates - before.duplicates, 2u);
    const uint64_t destroyedShaders = platform::gpu::GetDestroyedObjectCount(platform::gpu::ObjectKind::kShader);
    held_.erase(std::find(held_.begin(), held_.end(), shader));
    shader->Release();
    EXPECT_EQ(platform::gpu::GetDestroyedObjectCount(platform::gpu::ObjectKind::kShader) - destroyedShaders, 2u);
}

TEST_F(ShaderProgramTest, ReflectionThatRunsPastTheChunkRefusesTheContainer) {
    const std::vector<ShaderReflection> reflections = {ProgramTestReflection()};
    std::vector<uint8_t> bytes = tools::chunk::WriteShaderContainer("", {}, {"code"}, &reflections);
    ASSERT_NE(Keep(device_->CreatePixelShader(bytes.data(), bytes.size())), nullptr);
    // Cut the last entry's name: the reflection no longer fits its chunk.
    for (size_t cut : {size_t{4}, size_t{12}}) {
        EXPECT_EQ(device_->CreatePixelShader(bytes.data(), bytes.size() - cut), nullptr) << cut;
    }
}

TEST_F(ShaderProgramTest, StagesOfAPassFollowItsShaders) {
    ShaderObjectGpu* compute = MakeShader(ShaderKind::kCompute, {}, {"cs"});
    ShaderProgramGpu* program = MakeProgram(nullptr, nullptr, compute, {}, {});
    ASSERT_NE(program, nullptr);
    const ProgramPass* pass = program->GetPass(0);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->stageMask, 4u);
    EXPECT_EQ(pass->stageCount, 1u);
    EXPECT_EQ(program->GetStage(*pass, kStageVertex), nullptr);
    EXPECT_NE(program->GetStage(*pass, kStageCompute), nullptr);
    EXPECT_EQ(program->GetPass(1), nullptr);
}

TEST_F(ShaderProgramTest, IdenticalFillTemplatesAreSharedAcrossPassesAndStages) {
    ShaderObjectGpu* vertex = MakeShader(ShaderKind::kVertex, {}, {"vs"});
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* frame = MakeSet(true, true, false);
    ShaderProgramGpu* program = MakeProgram(vertex, pixel, nullptr, {frame}, {kSetAsItStands}, 2);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->GetPassCount(), 2u);
    EXPECT_EQ(program->GetTemplateCount(), 1u);
    const ProgramStage* stage = program->GetStage(*program->GetPass(1), kStagePixel);
    ASSERT_NE(stage, nullptr);
    ASSERT_EQ(stage->variants.size(), 1u);
    ASSERT_EQ(stage->variants[0].constantBuffers.size(), 1u);
    EXPECT_EQ(stage->variants[0].constantBuffers[0], (0u << 16) | 1u);
}

// Flags: a static set's boolean fixes a flag to its value, a texture of the flag's name
// fixes it on, a per-draw boolean leaves it free with that boolean as its source.
TEST_F(ShaderProgramTest, FlagsAreFixedOrSwitchedByTheSetsThatNameThem) {
    NameSymbolEntry* fogNames[1] = {gFog.GetEntry()};
    struct Case {
        const char* what;
        uint32_t kind;
        uint32_t setClass;
        uint32_t value;
        uint16_t fixedMask;
        uint16_t fixedValues;
        size_t permutations;
        size_t sources;
    };
    const Case cases[] = {
        {"static boolean on", kParameterBool, kSetStatic, 1, 1, 1, 1, 0},
        {"static boolean off", kParameterBool, kSetStatic, 0, 1, 0, 1, 0},
        {"texture of the name", kParameterTexture, kSetPerDraw, 0, 1, 1, 1, 0},
        {"per-draw boolean", kParameterBool, kSetPerDraw, 1, 0, 0, 2, 1},
        {"per-instance boolean", kParameterBool, kSetPerInstance, 1, 0, 0, 2, 1},
    };
    // The layout arrays of each case, alive as long as the sets that point into them.
    struct FlagLayout {
        uint32_t boolDefault[1] = {};
        IRenderResource* textureDefault[1] = {nullptr};
        SamplerDescription samplerDefault[1] = {};
        NameSymbolEntry* const* names[kParameterKindCount] = {};
        const void* defaults[kParameterKindCount] = {};
        uint32_t counts[kParameterKindCount] = {};
    };
    std::deque<FlagLayout> flagLayouts;
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {{"USE_FOG", false}}, {"plain", "fogged"});
    for (const Case& c : cases) {
        FlagLayout& l = flagLayouts.emplace_back();
        l.boolDefault[0] = c.value;
        l.names[c.kind] = fogNames;
        l.counts[c.kind] = 1;
        l.defaults[c.kind] = c.kind == kParameterBool ? static_cast<const void*>(l.boolDefault) : l.textureDefault;
        if (c.kind == kParameterTexture) {
            l.names[kParameterSampler] = fogNames;
            l.defaults[kParameterSampler] = l.samplerDefault;
            l.counts[kParameterSampler] = 1;
        }
        ParameterValueSetObject* object = ParameterValueSet::Create({l.names, l.defaults, l.counts}, 0);
        ASSERT_NE(object, nullptr);
        object->AddRef();
        ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {&object->Set()}, {c.setClass});
        ASSERT_NE(program, nullptr) << c.what;
        const ProgramStage* stage = program->GetStage(*program->GetPass(0), kStagePixel);
        ASSERT_NE(stage, nullptr) << c.what;
        EXPECT_EQ(stage->fixedMask, c.fixedMask) << c.what;
        EXPECT_EQ(stage->fixedValues, c.fixedValues) << c.what;
        EXPECT_EQ(stage->permutations.size(), c.permutations) << c.what;
        EXPECT_EQ(stage->dynamicSources.size(), c.sources) << c.what;
        object->Release();
    }
}

TEST_F(ShaderProgramTest, PermutationsWithoutABlockSelectNoVariant) {
    const std::vector<ShaderReflection> reflections = {ProgramTestReflection()};
    // Combination 1 names block 5, which does not exist.
    const std::vector<uint8_t> bytes =
        tools::chunk::WriteShaderContainerWithTable("", {{"USE_FOG", false}}, {0, 5}, {"only"}, &reflections);
    ShaderObjectGpu* pixel = Keep(device_->CreatePixelShader(bytes.data(), bytes.size()));
    ASSERT_NE(pixel, nullptr);
    ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {}, {});
    ASSERT_NE(program, nullptr);
    const ProgramStage* stage = program->GetStage(*program->GetPass(0), kStagePixel);
    ASSERT_EQ(stage->permutations.size(), 2u);
    EXPECT_EQ(stage->permutations[0], 0u);
    EXPECT_EQ(stage->permutations[1], kNoVariant);
}

TEST_F(ShaderProgramTest, StaticBuffersAreBuiltOnceAndBoundWhole) {
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* fixed = MakeSet(true, true, false);
    ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {fixed}, {kSetStatic});
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->GetTemplateCount(), 1u);
    const ProgramTemplate* fill = program->GetTemplate(0);
    ASSERT_NE(fill->built, nullptr);
    platform::gpu::Buffer* built = fill->built->GetBuffer();
    float tint[4];
    std::memcpy(tint, built->bytes.data(), sizeof(tint));
    EXPECT_EQ(tint[2], 3.0f);

    ASSERT_TRUE(context_->SetShaderProgram(program, nullptr, 0, 0));
    native_->ClearCalls();
    context_->Draw(3, 0);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("UpdateSubresource"), 0u);
    EXPECT_EQ(context_->States()->stages[kStagePixel].constantBuffers[1], built);
}

TEST_F(ShaderProgramTest, DrawsFillUploadAndBindWhatTheSetsHold) {
    ShaderObjectGpu* vertex = MakeShader(ShaderKind::kVertex, {}, {"vs"});
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* frame = MakeSet(true, true, false);
    ParameterValueSet* material = MakeSet(false, false, true);
    TextureDesc textureDesc;
    textureDesc.surfaceFormat = 1;
    textureDesc.width = textureDesc.height = 4;
    textureDesc.bindFlags = kEngineBindShaderResource;
    TextureViewGpu* texture = device_->CreateTexture(textureDesc);
    ASSERT_NE(texture, nullptr);
    material->SetTexture(0, texture);
    ShaderProgramGpu* program = MakeProgram(vertex, pixel, nullptr, {frame, material}, {kSetAsItStands, kSetPerDraw});
    ASSERT_NE(program, nullptr);
    const ParameterValueSet* perDraw[1] = {material};
    ASSERT_TRUE(context_->SetShaderProgram(program, perDraw, 1, 0));
    native_->ClearCalls();
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetShader"), 2u);
    const float* staged = reinterpret_cast<const float*>(Staging(kStagePixel, 1));
    EXPECT_EQ(staged[3], 4.0f);
    const StageBindings& pixelBindings = context_->States()->stages[kStagePixel];
    EXPECT_NE(pixelBindings.resources[2], nullptr);
    EXPECT_NE(pixelBindings.samplers[3], nullptr);
    ASSERT_NE(pixelBindings.constantBuffers[1], nullptr);
    EXPECT_EQ(std::memcmp(pixelBindings.constantBuffers[1]->bytes.data(), Staging(kStagePixel, 1), 16), 0);

    // The draw's own value wins over the set's for that draw; the shaders stay.
    native_->ClearCalls();
    const float own[4] = {9, 9, 9, 9};
    context_->SetParameterVectors(gTint.GetEntry(), own, 1);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetShader"), 0u);
    EXPECT_EQ(reinterpret_cast<const float*>(pixelBindings.constantBuffers[1]->bytes.data())[0], 9.0f);
}

TEST_F(ShaderProgramTest, ADrawFlagSwitchesTheVariantOnlyWhenItChangesTheMask) {
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {{"USE_FOG", false}}, {"plain", "fogged"});
    ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {}, {});
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(context_->SetShaderProgram(program, nullptr, 0, 0));
    context_->Draw(3, 0);
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, pixel->GetShader(0));
    native_->ClearCalls();
    context_->SetParameterFlag(gFog.GetEntry(), true);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, pixel->GetShader(1));
    native_->ClearCalls();
    context_->SetParameterFlag(gFog.GetEntry(), true);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetShader"), 0u);
    // Unbinding everything keeps the program, which binds its stages again at the next draw.
    context_->UnbindAll();
    context_->SetParameterFlag(gFog.GetEntry(), true);
    context_->Draw(3, 0);
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, pixel->GetShader(1));
    native_->ClearCalls();
    // A flag the shader does not have changes nothing.
    context_->SetParameterFlag(gTint.GetEntry(), true);
    context_->Draw(3, 0);
    EXPECT_EQ(native_->CountCalls("SetShader"), 1u);  // back to the default, without fog
}

TEST_F(ShaderProgramTest, ProgramRecordBindsTheDefaultShadersWithoutParameters) {
    ShaderObjectGpu* vertex = MakeShader(ShaderKind::kVertex, {}, {"vs"});
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {{"USE_FOG", true}}, {"plain", "fogged"});
    ShaderProgramGpu* program = MakeProgram(vertex, pixel, nullptr, {}, {});
    ShaderObjectGpu* other = MakeShader(ShaderKind::kPixel, {}, {"other"});
    ShaderProgramGpu* second = MakeProgram(nullptr, other, nullptr, {}, {});
    ASSERT_NE(program, nullptr);
    ASSERT_NE(second, nullptr);
    // A program set for parameter draws is cleared by the direct binding.
    ASSERT_TRUE(context_->SetShaderProgram(second, nullptr, 0, 0));
    context_->Draw(3, 0);
    native_->ClearCalls();
    ProgramShadersRecord record;
    record.kind = ProgramShadersRecord::kKindProgram;
    record.program = program;
    context_->BindProgramShaders(&record);
    EXPECT_EQ(context_->GetShaderProgram(), nullptr);
    EXPECT_EQ(context_->States()->stages[kStageVertex].shader, vertex->GetShader(0));
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, pixel->GetShader(1));  // the default: fogged
    EXPECT_EQ(context_->GetProgramShadersRecord()->program, program);
    EXPECT_EQ(context_->States()->dirty, 0u);  // the stream is empty after the binding
    // The same record again sets no shader: they are bound already.
    native_->ClearCalls();
    context_->BindProgramShaders(&record);
    EXPECT_EQ(native_->CountCalls("SetShader"), 0u);
    // Drawing keeps the direct shaders.
    context_->Draw(3, 0);
    EXPECT_EQ(context_->States()->stages[kStagePixel].shader, pixel->GetShader(1));
    // No record (or kind 0) forgets what the record set.
    context_->BindProgramShaders(static_cast<const ProgramShadersRecord*>(nullptr));
    EXPECT_EQ(context_->GetProgramShadersRecord()->kind, ProgramShadersRecord::kKindNone);
    EXPECT_EQ(context_->GetProgramShadersBinding()->vertexShader, nullptr);
}

TEST_F(ShaderProgramTest, RefreshModeLeavesPerDrawSetsAlone) {
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* perDrawSet = MakeSet(false, true, false);
    ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {perDrawSet}, {kSetPerDraw});
    ASSERT_NE(program, nullptr);
    const ParameterValueSet* supplied[1] = {perDrawSet};
    ASSERT_TRUE(context_->SetShaderProgram(program, supplied, 1, 0));
    context_->Draw(3, 0);
    const float changed[4] = {7, 7, 7, 7};
    perDrawSet->SetFloat4Array(0, changed, 1);
    ASSERT_TRUE(context_->SetShaderProgram(nullptr, nullptr, 0, -1));
    context_->Draw(3, 0);
    EXPECT_EQ(reinterpret_cast<const float*>(Staging(kStagePixel, 1))[0], 1.0f);
    context_->SetParameterVectors(gFogOn.GetEntry(), changed, 1);  // any named value: a full refresh
    context_->Draw(3, 0);
    EXPECT_EQ(reinterpret_cast<const float*>(Staging(kStagePixel, 1))[0], 7.0f);
}

TEST_F(ShaderProgramTest, BindingsThatCannotBeMetAreRefused) {
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* perDrawSet = MakeSet(false, true, false);
    ShaderProgramGpu* program = MakeProgram(nullptr, pixel, nullptr, {perDrawSet}, {kSetPerDraw});
    ASSERT_NE(program, nullptr);
    const ParameterValueSet* five[5] = {perDrawSet, perDrawSet, perDrawSet, perDrawSet, perDrawSet};
    EXPECT_FALSE(context_->SetShaderProgram(program, five, 5, 0));
    EXPECT_FALSE(context_->SetShaderProgram(program, nullptr, 0, 0));  // its per-draw set is missing
    EXPECT_EQ(context_->GetShaderProgram(), nullptr);
    // A pass naming a set the program does not have.
    const uint16_t badOrder[1] = {3};
    ProgramPassDesc pass;
    pass.stages[kStagePixel] = pixel;
    pass.sets = badOrder;
    pass.setCount = 1;
    ShaderProgramDesc desc;
    desc.passes = &pass;
    desc.passCount = 1;
    EXPECT_EQ(BuildShaderProgram(*device_, desc), nullptr);
}

// Three constants for the computed member; static so that it outlives the sets.
struct ExpressionOperandLayout {
    NameSymbol a{"spg_ex_a"};
    NameSymbol b{"spg_ex_b"};
    NameSymbol c{"spg_ex_c"};
    NameSymbolEntry* constantNames[3] = {a.GetEntry(), b.GetEntry(), c.GetEntry()};
    float values[3][4] = {{2, 2, 2, 2}, {1, 1, 1, 1}, {3, 3, 3, 3}};
    Float4ArraySlot constants[3] = {{values[0], 1, 0}, {values[1], 1, 0}, {values[2], 1, 0}};
    NameSymbolEntry* const* names[kParameterKindCount] = {nullptr, nullptr, constantNames};
    const void* defaults[kParameterKindCount] = {nullptr, nullptr, constants};
    uint32_t counts[kParameterKindCount] = {0, 0, 3, 0, 0, 0, 0};
};

TEST_F(ShaderProgramTest, ComputedMembersEvaluateTheirExpressionAtEachFill) {
    static ExpressionOperandLayout layout;
    ShaderObjectGpu* pixel = MakeShader(ShaderKind::kPixel, {}, {"ps"});
    ParameterValueSet* operands = &Keep(ParameterValueSet::Create({layout.names, layout.defaults, layout.counts}, 0))->Set();
    NameSymbol missing("spg_ex_missing");
    const uint8_t tokens[] = {kTokenOperand, kTokenMultiply, kTokenOpenGroup, kTokenOperand, kTokenAdd,
                              kTokenOperand, kTokenCloseGroup, kTokenEnd};
    const NameSymbolEntry* complete[3] = {layout.a.GetEntry(), layout.b.GetEntry(), layout.c.GetEntry()};
    const NameSymbolEntry* incomplete[3] = {layout.a.GetEntry(), missing.GetEntry(), layout.c.GetEntry()};
    struct Case {
        const NameSymbolEntry* const* operands;
        float expected;
    };
    for (const Case& c : {Case{complete, 8.0f}, Case{incomplete, 0.0f}}) {
        ProgramExpressionDesc expression;
        expression.target = gTint.GetEntry();
        expression.tokens = tokens;
        expression.tokenCount = sizeof(tokens);
        expression.operands = c.operands;
        expression.operandCount = 3;
        const uint16_t order[1] = {0};
        ProgramPassDesc pass;
        pass.stages[kStagePixel] = pixel;
        pass.sets = order;
        pass.setCount = 1;
        pass.expressions = &expression;
        pass.expressionCount = 1;
        ParameterValueSet* sets[1] = {operands};
        const uint32_t flags[1] = {kSetAsItStands};
        ShaderProgramDesc desc;
        desc.passes = &pass;
        desc.passCount = 1;
        desc.sets = sets;
        desc.setFlags = flags;
        desc.setCount = 1;
        ShaderProgramGpu* program = Keep(BuildShaderProgram(*device_, desc));
        ASSERT_NE(program, nullptr);
        // A dropped expression leaves the buffer reading no set at all.
        ASSERT_EQ(program->GetTemplateCount(), 1u);
        EXPECT_EQ(program->GetTemplate(0)->sets.size(), c.expected != 0.0f ? 1u : 0u);
        if (c.expected == 0.0f) continue;
        ASSERT_TRUE(context_->SetShaderProgram(program, nullptr, 0, 0));
        context_->Draw(3, 0);
        EXPECT_EQ(reinterpret_cast<const float*>(Staging(kStagePixel, 1))[2], c.expected);
    }
}

}  // namespace
