#pragma once
#include <cstdint>

namespace rk::vadrel {

class ParameterValueSet;

// A constant-buffer fill template: how one constant-buffer register of a shader variant
// is filled from a draw's parameter value sets. The header is followed by four command
// ranges (offsets counted from the end of the header), then the indices of the sets the
// template reads. Ranges 1 to 3 hold FillCommand records: range 1 copies a constant array
// (kind 2), range 2 a kept vector array (kind 1), range 3 a boolean. Range 4 holds
// expression programs over constant arrays.
struct FillTemplateHeader {
    uint16_t flags;            // bits 0-3: update classes read; bit 6: size from the parameters
    uint16_t registerCount;    // size in 16-byte registers
    uint16_t setCount;         // set indices listed after the commands
    uint16_t rangeStart[4];
    uint16_t rangeEnd[3];      // the end of range 4, three times
};
static_assert(sizeof(FillTemplateHeader) == 20);

struct FillCommand {
    uint16_t set;
    uint16_t element;
    uint16_t destination;  // byte offset in the buffer
};
static_assert(sizeof(FillCommand) == 6);

inline constexpr uint16_t kFillSizeFromParameters = 0x40;
// Expression tokens. Operators carry their precedence in the high four bits.
inline constexpr uint8_t kTokenEnd = 0;
inline constexpr uint8_t kTokenOperand = 1;
inline constexpr uint8_t kTokenOpenGroup = 0x12;
inline constexpr uint8_t kTokenCloseGroup = 0x13;
inline constexpr uint8_t kTokenAdd = 0x23;
inline constexpr uint8_t kTokenSubtract = 0x24;
inline constexpr uint8_t kTokenMultiply = 0x35;
inline constexpr uint8_t kTokenDivide = 0x36;
inline constexpr uint32_t kExpressionStackDepth = 64;

// The parameter value sets a template reads, by set index.
struct FillSources {
    const ParameterValueSet* const* sets = nullptr;
    uint32_t count = 0;
};

// Runs the template's four ranges into a buffer image. Commands naming a set, element or
// destination outside what exists are skipped; a malformed header (ranges out of order or
// past the template) fills nothing and returns false.
bool FillConstantBuffer(const void* fillTemplate, uint64_t templateLength, void* image, uint32_t imageSize,
                        const FillSources& sources);

// The bytes the template fills: its register count x 16, or, with the size-from-parameters
// flag, the furthest byte any command writes (an expression counts 64). 0 when malformed.
[[nodiscard]] uint32_t ComputeFillSize(const void* fillTemplate, uint64_t templateLength, const FillSources& sources);

// Evaluates one expression program (operand-list offset, operand count, tokens, operand
// list, destination) and writes its value into the image. Returns the program's length in
// bytes, or 0 when it runs past `available`. An expression that does not reduce to one
// value, takes more operands than listed or overflows the stack writes nothing.
uint32_t EvaluateExpression(const uint8_t* program, uint64_t available, uint8_t* image, uint32_t imageSize,
                            const FillSources& sources);

}  // namespace rk::vadrel
