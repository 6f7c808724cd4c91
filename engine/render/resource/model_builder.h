#pragma once
#include <cstdint>

#include "engine/render/base/name_symbol.h"

namespace rk::vadrel {

// The node (bone) table of one level while a model is built, in arrays the caller provides:
// names (the builder's level tables hold their references), 4 x 4 matrices, and per node its
// index in the merged table.
struct ModelNodeTable {
    NameSymbolEntry** names = nullptr;
    float (*matrices)[16] = nullptr;
    uint16_t* remap = nullptr;
    uint32_t count = 0;
    uint32_t capacity = 0;  // of names and matrices
};

// Builds mesh resources from a model file's levels, materials, draws and nodes.
class ModelBuilder {
public:
    // Maps every source node onto the destination: the node of the same name; else, with
    // `affixes`, the node whose name has the same rest once a listed prefix and "_" are cut
    // from both (the name with the earlier-listed prefix stays); else the same with a
    // listed suffix after "_"; else the node is appended with its matrix. Each source
    // node's remap entry receives its destination index. False when an append would pass
    // the destination's capacity (the nodes before it are merged).
    static bool MergeNodeNames(ModelNodeTable& destination, ModelNodeTable& source, const char* const* affixes,
                               uint32_t affixCount);
};

}  // namespace rk::vadrel
