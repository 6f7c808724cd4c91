#include "engine/core/reflection/rfl_type_code.h"

namespace rk::fnd {
namespace {

constexpr RflTypeCodeRow kTypeTable[RflType::kCount] = {
    {0, "void", -1, -1},
    {1, "bool", 1, 1},
    {2, "sint8", 1, 1},
    {3, "uint8", 1, 1},
    {4, "sint16", 2, 2},
    {5, "uint16", 2, 2},
    {6, "sint32", 4, 4},
    {7, "uint32", 4, 4},
    {8, "sint64", 8, 8},
    {9, "uint64", 8, 8},
    {10, "float", 4, 4},
    {11, "vector2", 8, 4},
    {12, "vector3", 16, 16},
    {13, "vector4", 16, 16},
    {14, "quaternion", 16, 16},
    {15, "matrix34", 64, 16},
    {16, "matrix44", 64, 16},
    {17, "pointer", 8, 8},
    {18, "array", 32, -1},
    {19, "oldarray", 24, -1},
    {20, "simplearray", 16, -1},
    {21, "enum", -1, -1},
    {22, "struct", -1, -1},
    {23, "flags", -1, -1},
    // A pointer, but the table has always said 4: kept, since records are laid out by it.
    {24, "cstring", 8, 4},
    {25, "string", 16, 8},
    {26, "csetobjectid", 4, 4},
    {27, "position", 12, 4},
    {28, "color8", 4, 4},
    {29, "colorF", 16, 16},
};

}  // namespace

const RflTypeCodeRow& RflTypeCodeInfo(uint32_t code) {
    return kTypeTable[code < RflType::kCount ? code : uint32_t{RflType::kVoid}];
}

}  // namespace rk::fnd
