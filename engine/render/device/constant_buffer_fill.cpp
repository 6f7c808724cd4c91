#include "engine/render/device/constant_buffer_fill.h"

#include <algorithm>
#include <cstring>

#include "engine/render/base/parameter_value_set.h"

namespace rk::vadrel {
namespace {

constexpr uint32_t kFloat4Bytes = 16;
constexpr uint32_t kMaxValueRows = 4;
constexpr uint32_t kExpressionFillBytes = 64;
constexpr uint32_t kRangeCount = 4;

uint16_t ReadU16(const uint8_t* bytes) { return static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)); }

FillCommand ReadCommand(const uint8_t* bytes) { return {ReadU16(bytes), ReadU16(bytes + 2), ReadU16(bytes + 4)}; }

// The template's data area split into its four ranges, checked against its length.
struct TemplateRanges {
    const uint8_t* data = nullptr;
    uint32_t begin[kRangeCount] = {};
    uint32_t end[kRangeCount] = {};
    uint16_t flags = 0;
    uint16_t registerCount = 0;
};

bool ReadRanges(const void* fillTemplate, uint64_t length, TemplateRanges* out) {
    if (fillTemplate == nullptr || length < sizeof(FillTemplateHeader)) return false;
    const auto* bytes = static_cast<const uint8_t*>(fillTemplate);
    const uint16_t flags = ReadU16(bytes);
    const uint16_t registers = ReadU16(bytes + 2);
    uint32_t bounds[kRangeCount + 1];
    for (uint32_t i = 0; i <= kRangeCount; ++i) bounds[i] = ReadU16(bytes + 6 + 2 * i);
    for (uint32_t i = 0; i < kRangeCount; ++i) {
        if (bounds[i] > bounds[i + 1]) return false;
    }
    if (sizeof(FillTemplateHeader) + uint64_t{bounds[kRangeCount]} > length) return false;
    out->data = bytes + sizeof(FillTemplateHeader);
    for (uint32_t i = 0; i < kRangeCount; ++i) {
        out->begin[i] = bounds[i];
        out->end[i] = bounds[i + 1];
    }
    out->flags = flags;
    out->registerCount = registers;
    return true;
}

const ParameterValueSet* SourceSet(const FillSources& sources, uint16_t index) {
    return index < sources.count && sources.sets != nullptr ? sources.sets[index] : nullptr;
}

const Float4ArraySlot* SourceVectors(const FillSources& sources, uint16_t set, uint16_t element, uint32_t kind) {
    const ParameterValueSet* values = SourceSet(sources, set);
    const Float4ArraySlot* slot = values != nullptr ? values->GetVectors(kind, element) : nullptr;
    return slot != nullptr && slot->data != nullptr ? slot : nullptr;
}

void WriteBytes(uint8_t* image, uint32_t imageSize, uint32_t destination, const void* source, uint64_t bytes) {
    if (destination + bytes <= imageSize) std::memcpy(image + destination, source, bytes);
}

void RunCopies(const TemplateRanges& ranges, uint32_t range, uint8_t* image, uint32_t imageSize,
               const FillSources& sources) {
    for (uint32_t at = ranges.begin[range]; at + sizeof(FillCommand) <= ranges.end[range]; at += sizeof(FillCommand)) {
        const FillCommand command = ReadCommand(ranges.data + at);
        if (range == 2) {
            const ParameterValueSet* values = SourceSet(sources, command.set);
            if (values == nullptr || command.element >= values->GetCount(kParameterBool)) continue;
            const uint32_t word = values->GetBool(command.element);
            WriteBytes(image, imageSize, command.destination, &word, sizeof(word));
            continue;
        }
        const uint32_t kind = range == 0 ? kParameterConstants : kParameterVectors;
        if (const Float4ArraySlot* slot = SourceVectors(sources, command.set, command.element, kind)) {
            WriteBytes(image, imageSize, command.destination, slot->data, uint64_t{kFloat4Bytes} * slot->count);
        }
    }
}

// One stack item: a token, or a value of float4 rows (token kTokenOperand). A value
// points at its source's rows until an operation gives it rows of its own.
struct StackItem {
    uint8_t token;
    uint32_t rows;
    const float* data;
    float own[kMaxValueRows * 4];
};

uint32_t Precedence(uint8_t token) { return token >> 4; }

bool IsValue(const StackItem& item) { return item.token == kTokenOperand; }

void Apply(uint8_t op, StackItem& left, const StackItem& right) {
    if (left.rows != right.rows || left.rows > kMaxValueRows) return;
    if (op != kTokenAdd && op != kTokenSubtract && op != kTokenMultiply && op != kTokenDivide) return;
    float result[kMaxValueRows * 4];
    for (uint32_t i = 0; i < left.rows * 4; ++i) {
        const float a = left.data[i];
        const float b = right.data[i];
        result[i] = op == kTokenAdd ? a + b : op == kTokenSubtract ? a - b : op == kTokenMultiply ? a * b : a / b;
    }
    std::memcpy(left.own, result, sizeof(float) * 4 * left.rows);
    left.data = left.own;
}

// Reduces after a token of value 0 or at least 19 was pushed. False abandons the expression.
bool Reduce(StackItem* stack, uint32_t& depth) {
    while (depth >= 3) {
        const uint8_t top = stack[depth - 1].token;
        if (top >= kTokenOperand && top <= kTokenOpenGroup) return true;
        if (!IsValue(stack[depth - 2])) return false;
        StackItem& pending = stack[depth - 3];
        if (Precedence(pending.token) < Precedence(top)) return true;
        if (pending.token == kTokenOpenGroup) {
            // "( value )" becomes the value; the closing token goes.
            pending = stack[depth - 2];
            if (pending.data == stack[depth - 2].own) pending.data = pending.own;
            depth -= 2;
            continue;
        }
        if (depth < 4 || !IsValue(stack[depth - 4])) return false;
        Apply(pending.token, stack[depth - 4], stack[depth - 2]);
        pending.token = top;
        depth -= 2;
    }
    return true;
}

}  // namespace

uint32_t EvaluateExpression(const uint8_t* program, uint64_t available, uint8_t* image, uint32_t imageSize,
                            const FillSources& sources) {
    if (available < 2) return 0;
    const uint32_t listOffset = program[0];
    const uint32_t operandCount = program[1];
    if (listOffset < 2) return 0;
    const uint64_t length = uint64_t{listOffset} + 4ull * operandCount + 2;
    if (length > available) return 0;
    const uint8_t* operands = program + listOffset;

    StackItem stack[kExpressionStackDepth];
    uint32_t depth = 0;
    uint32_t nextOperand = 0;
    bool ended = false;
    for (uint32_t at = 2; at < listOffset && !ended; ++at) {
        const uint8_t token = program[at];
        if (depth == kExpressionStackDepth) return static_cast<uint32_t>(length);
        StackItem& item = stack[depth++];
        item.token = token;
        item.rows = 0;
        item.data = nullptr;
        if (token == kTokenOperand) {
            if (nextOperand == operandCount) return static_cast<uint32_t>(length);
            const uint8_t* operand = operands + 4 * nextOperand++;
            if (const Float4ArraySlot* slot =
                    SourceVectors(sources, ReadU16(operand), ReadU16(operand + 2), kParameterConstants)) {
                item.rows = slot->count;
                item.data = slot->data;
            }
            continue;
        }
        if (token != kTokenEnd && token < kTokenCloseGroup) continue;
        if (!Reduce(stack, depth)) return static_cast<uint32_t>(length);
        ended = token == kTokenEnd;
    }
    if (!ended || depth != 2 || !IsValue(stack[0]) || stack[1].token != kTokenEnd) {
        return static_cast<uint32_t>(length);
    }
    const uint16_t destination = ReadU16(operands + 4 * operandCount);
    if (stack[0].rows != 0) {
        WriteBytes(image, imageSize, destination, stack[0].data, uint64_t{kFloat4Bytes} * stack[0].rows);
    }
    return static_cast<uint32_t>(length);
}

bool FillConstantBuffer(const void* fillTemplate, uint64_t templateLength, void* image, uint32_t imageSize,
                        const FillSources& sources) {
    TemplateRanges ranges;
    if (!ReadRanges(fillTemplate, templateLength, &ranges)) return false;
    auto* bytes = static_cast<uint8_t*>(image);
    for (uint32_t range = 0; range < 3; ++range) RunCopies(ranges, range, bytes, imageSize, sources);
    for (uint32_t at = ranges.begin[3]; at < ranges.end[3];) {
        const uint32_t used = EvaluateExpression(ranges.data + at, ranges.end[3] - at, bytes, imageSize, sources);
        if (used == 0) break;
        at += used;
    }
    return true;
}

uint32_t ComputeFillSize(const void* fillTemplate, uint64_t templateLength, const FillSources& sources) {
    TemplateRanges ranges;
    if (!ReadRanges(fillTemplate, templateLength, &ranges)) return 0;
    if ((ranges.flags & kFillSizeFromParameters) == 0) return uint32_t{ranges.registerCount} * kFloat4Bytes;
    uint32_t size = 0;
    for (uint32_t range = 0; range < 3; ++range) {
        for (uint32_t at = ranges.begin[range]; at + sizeof(FillCommand) <= ranges.end[range];
             at += sizeof(FillCommand)) {
            const FillCommand command = ReadCommand(ranges.data + at);
            uint32_t bytes = sizeof(uint32_t);
            if (range != 2) {
                const uint32_t kind = range == 0 ? kParameterConstants : kParameterVectors;
                const Float4ArraySlot* slot = SourceVectors(sources, command.set, command.element, kind);
                bytes = slot != nullptr ? kFloat4Bytes * slot->count : 0;
            }
            size = std::max(size, command.destination + bytes);
        }
    }
    for (uint32_t at = ranges.begin[3]; at + 2 <= ranges.end[3];) {
        const uint32_t listOffset = ranges.data[at];
        const uint32_t operandCount = ranges.data[at + 1];
        const uint64_t length = uint64_t{listOffset} + 4ull * operandCount + 2;
        if (listOffset < 2 || at + length > ranges.end[3]) break;
        const uint16_t destination = ReadU16(ranges.data + at + listOffset + 4 * operandCount);
        size = std::max(size, destination + kExpressionFillBytes);
        at += static_cast<uint32_t>(length);
    }
    return size;
}

}  // namespace rk::vadrel
