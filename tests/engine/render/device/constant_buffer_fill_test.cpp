#include "engine/render/device/constant_buffer_fill.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/base/parameter_value_set.h"

namespace rk::vadrel {
namespace {

NameSymbol gA("cbf_a");
NameSymbol gB("cbf_b");
NameSymbol gC("cbf_c");
NameSymbol gM("cbf_m");
NameSymbol gV("cbf_v");
NameSymbol gOn("cbf_on");

// One set: constant arrays a, b, c (one row each) and m (four rows), a kept vector array v
// of two rows and a boolean.
class FillSet {
public:
    FillSet() {
        object_ = ParameterValueSet::Create({names_, defaults_, counts_}, 0);
        object_->AddRef();
        ParameterValueSet& set = object_->Set();
        const float a[4] = {1, 2, 3, 4};
        const float b[4] = {1, 1, 1, 1};
        const float c[4] = {2, 2, 2, 2};
        float m[16];
        for (int i = 0; i < 16; ++i) m[i] = 10.0f + i;
        (void)set.SetFloat4Array(0, a, 1);
        (void)set.SetFloat4Array(1, b, 1);
        (void)set.SetFloat4Array(2, c, 1);
        (void)set.SetFloat4Array(3, m, 4);
        set.SetBool(0, true);
        sets_[0] = &set;
    }
    ~FillSet() { object_->Release(); }
    [[nodiscard]] FillSources Sources() const { return {sets_, 1}; }

private:
    NameSymbolEntry* boolNames_[1] = {gOn.GetEntry()};
    NameSymbolEntry* vectorNames_[1] = {gV.GetEntry()};
    NameSymbolEntry* constantNames_[4] = {gA.GetEntry(), gB.GetEntry(), gC.GetEntry(), gM.GetEntry()};
    NameSymbolEntry* const* names_[kParameterKindCount] = {boolNames_, vectorNames_, constantNames_};
    uint32_t boolDefaults_[1] = {0};
    float v_[8] = {5, 5, 5, 5, 6, 6, 6, 6};
    Float4ArraySlot vectorDefaults_[1] = {{v_, 2, 0}};
    Float4ArraySlot constantDefaults_[4] = {{nullptr, 1, 0}, {nullptr, 1, 0}, {nullptr, 1, 0}, {nullptr, 4, 0}};
    const void* defaults_[kParameterKindCount] = {boolDefaults_, vectorDefaults_, constantDefaults_};
    uint32_t counts_[kParameterKindCount] = {1, 1, 4, 0, 0, 0, 0};
    ParameterValueSetObject* object_ = nullptr;
    const ParameterValueSet* sets_[1] = {};
};

constexpr uint8_t kEnd = kTokenEnd;
constexpr uint8_t kVal = kTokenOperand;
constexpr uint8_t kOpen = kTokenOpenGroup;
constexpr uint8_t kClose = kTokenCloseGroup;
constexpr uint8_t kAdd = kTokenAdd;
constexpr uint8_t kSub = kTokenSubtract;
constexpr uint8_t kMul = kTokenMultiply;

void PutU16(std::vector<uint8_t>& bytes, uint16_t value) {
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

// Elements of set 0 as operands: 0 a, 1 b, 2 c, 3 m.
std::vector<uint8_t> Expression(const std::vector<uint8_t>& tokens, const std::vector<uint16_t>& elements,
                                uint16_t destination) {
    std::vector<uint8_t> bytes{static_cast<uint8_t>(2 + tokens.size()), static_cast<uint8_t>(elements.size())};
    bytes.insert(bytes.end(), tokens.begin(), tokens.end());
    for (uint16_t element : elements) {
        PutU16(bytes, 0);
        PutU16(bytes, element);
    }
    PutU16(bytes, destination);
    return bytes;
}

struct TemplateParts {
    uint16_t flags = 0;
    uint16_t registers = 0;
    std::vector<FillCommand> copies[3];
    std::vector<uint8_t> expressions;
};

std::vector<uint8_t> BuildTemplate(const TemplateParts& parts) {
    std::vector<uint8_t> data;
    uint16_t starts[4];
    for (uint32_t range = 0; range < 3; ++range) {
        starts[range] = static_cast<uint16_t>(data.size());
        for (const FillCommand& command : parts.copies[range]) {
            PutU16(data, command.set);
            PutU16(data, command.element);
            PutU16(data, command.destination);
        }
    }
    starts[3] = static_cast<uint16_t>(data.size());
    data.insert(data.end(), parts.expressions.begin(), parts.expressions.end());
    const auto end = static_cast<uint16_t>(data.size());
    std::vector<uint8_t> bytes;
    for (uint16_t word : {parts.flags, parts.registers, uint16_t{0}, starts[0], starts[1], starts[2], starts[3], end,
                          end, end}) {
        PutU16(bytes, word);
    }
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

struct ExpressionCase {
    const char* name;
    std::vector<uint8_t> tokens;
    std::vector<uint16_t> operands;
    std::vector<float> expected;  // empty: nothing written
};

class ExpressionTest : public ::testing::TestWithParam<ExpressionCase> {};

TEST_P(ExpressionTest, EvaluatesOrWritesNothing) {
    const ExpressionCase& c = GetParam();
    FillSet set;
    std::vector<float> image(32, -7.0f);
    const std::vector<uint8_t> program = Expression(c.tokens, c.operands, 16);
    const uint32_t used = EvaluateExpression(program.data(), program.size(), reinterpret_cast<uint8_t*>(image.data()),
                                             static_cast<uint32_t>(image.size() * 4), set.Sources());
    EXPECT_EQ(used, program.size());
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(image[i], -7.0f) << "before the destination";
    for (uint32_t i = 0; i < 28; ++i) {
        const float want = i < c.expected.size() ? c.expected[i] : -7.0f;
        EXPECT_EQ(image[4 + i], want) << c.name << " float " << i;
    }
}

std::vector<uint8_t> Nested(uint32_t depth) {
    std::vector<uint8_t> tokens(depth, kOpen);
    tokens.push_back(kVal);
    tokens.insert(tokens.end(), depth, kClose);
    tokens.push_back(kEnd);
    return tokens;
}

std::vector<float> MRows() {
    std::vector<float> rows;
    for (int i = 0; i < 16; ++i) rows.push_back(10.0f + i);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ExpressionTest,
    ::testing::Values(
        ExpressionCase{"a*(b+c)", {kVal, kMul, kOpen, kVal, kAdd, kVal, kClose, kEnd}, {0, 1, 2}, {3, 6, 9, 12}},
        ExpressionCase{"a+b*c", {kVal, kAdd, kVal, kMul, kVal, kEnd}, {0, 1, 2}, {3, 4, 5, 6}},
        ExpressionCase{"a-b-c", {kVal, kSub, kVal, kSub, kVal, kEnd}, {0, 1, 2}, {-2, -1, 0, 1}},
        ExpressionCase{"m*b keeps m", {kVal, kMul, kVal, kEnd}, {3, 1}, MRows()},
        ExpressionCase{"unknown operator keeps a", {kVal, 0x37, kVal, kEnd}, {0, 1}, {1, 2, 3, 4}},
        ExpressionCase{"62 groups deep", Nested(62), {0}, {1, 2, 3, 4}},
        ExpressionCase{"63 groups overflow", Nested(63), {0}, {}},
        ExpressionCase{"unclosed group", {kOpen, kVal, kEnd}, {0}, {}},
        ExpressionCase{"two values in a row", {kVal, kVal, kEnd}, {0, 1}, {}},
        ExpressionCase{"more operands than listed", {kVal, kAdd, kVal, kEnd}, {0}, {}},
        ExpressionCase{"no end token", {kVal, kAdd, kVal}, {0, 1}, {}}));

TEST(ConstantBufferFillTest, RunsEveryRangeIntoItsDestination) {
    FillSet set;
    TemplateParts parts;
    parts.registers = 6;
    parts.copies[0] = {{0, 3, 0}, {0, 9, 64}, {1, 0, 64}, {0, 0, 90}};  // unknown element, set; past the end
    parts.copies[1] = {{0, 0, 64}};
    parts.copies[2] = {{0, 0, 96}, {0, 1, 100}};
    parts.expressions = Expression({kVal, kAdd, kVal, kEnd}, {0, 1}, 80);
    const std::vector<uint8_t> bytes = BuildTemplate(parts);
    std::vector<float> image(26, -7.0f);  // 104 bytes: the last scalar fits, the row at 90 does not
    ASSERT_TRUE(FillConstantBuffer(bytes.data(), bytes.size(), image.data(), 104, set.Sources()));
    for (int i = 0; i < 16; ++i) EXPECT_EQ(image[i], 10.0f + i);
    const std::vector<float> rest(image.begin() + 16, image.end());
    // Floats 16-19 kept vector row 0, 20-23 a+b (row 1 of v overwritten), 24 the boolean.
    EXPECT_EQ(rest[0], 5.0f);
    EXPECT_EQ(rest[4], 2.0f);
    EXPECT_EQ(rest[7], 5.0f);
    uint32_t word = 0;
    std::memcpy(&word, &image[24], 4);
    EXPECT_EQ(word, 0xFFFFFFFFu);
    EXPECT_EQ(image[25], -7.0f);  // boolean element 1 does not exist
}

TEST(ConstantBufferFillTest, RefusesRangesOutsideTheTemplate) {
    FillSet set;
    TemplateParts parts;
    parts.copies[0] = {{0, 0, 0}};
    std::vector<uint8_t> bytes = BuildTemplate(parts);
    float image[4] = {-7, -7, -7, -7};
    // The commands run past the bytes given.
    EXPECT_FALSE(FillConstantBuffer(bytes.data(), bytes.size() - 1, image, 16, set.Sources()));
    // Range 2 starting after range 3.
    bytes[8] = 9;
    EXPECT_FALSE(FillConstantBuffer(bytes.data(), bytes.size(), image, 16, set.Sources()));
    EXPECT_EQ(ComputeFillSize(bytes.data(), bytes.size(), set.Sources()), 0u);
    EXPECT_FALSE(FillConstantBuffer(bytes.data(), 19, image, 16, set.Sources()));
    EXPECT_EQ(image[0], -7.0f);
}

struct SizeCase {
    const char* name;
    TemplateParts parts;
    uint32_t size;
};

class FillSizeTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(FillSizeTest, CountsTheFurthestByteWritten) {
    FillSet set;
    const std::vector<uint8_t> bytes = BuildTemplate(GetParam().parts);
    EXPECT_EQ(ComputeFillSize(bytes.data(), bytes.size(), set.Sources()), GetParam().size) << GetParam().name;
}

TemplateParts SizeParts(uint16_t flags, uint32_t range, FillCommand command) {
    TemplateParts parts;
    parts.flags = flags;
    parts.registers = 3;
    parts.copies[range] = {command};
    return parts;
}

TemplateParts ExpressionParts() {
    TemplateParts parts;
    parts.flags = kFillSizeFromParameters;
    parts.copies[2] = {{0, 0, 8}};
    parts.expressions = Expression({kVal, kEnd}, {0}, 32);
    return parts;
}

INSTANTIATE_TEST_SUITE_P(
    Table, FillSizeTest,
    ::testing::Values(SizeCase{"fixed registers", SizeParts(0, 2, {0, 0, 40}), 48},
                      SizeCase{"scalar at 40", SizeParts(kFillSizeFromParameters, 2, {0, 0, 40}), 44},
                      SizeCase{"four rows at 16", SizeParts(kFillSizeFromParameters, 0, {0, 3, 16}), 80},
                      SizeCase{"kept vectors at 0", SizeParts(kFillSizeFromParameters, 1, {0, 0, 0}), 32},
                      SizeCase{"expression at 32", ExpressionParts(), 96}));

}  // namespace
}  // namespace rk::vadrel
