#include <cstring>

#include "engine/resource/container/pac_format.h"

namespace rk::fnd {

const PacNode* PacNodeTree::GetNode(const PacNodeTree* tree, int32_t index) {
    if (tree == nullptr || index < 0 || index >= tree->nodeCount) {
        return nullptr;
    }
    return PacPointer<const PacNode>(tree->nodes) + index;
}

const PacNode* PacNodeTree::GetDataNode(const PacNodeTree* tree, int32_t index) {
    if (tree == nullptr || index < 0 || index >= tree->dataNodeCount) {
        return nullptr;
    }
    return GetNode(tree, PacPointer<const int32_t>(tree->dataNodeIndices)[index]);
}

const PacNode* PacNodeTree::FindDataNode(const PacNodeTree* tree, const char* name) {
    const PacNode* node = FindNode(tree, name, GetNode(tree, 0), 0);
    return node != nullptr && node->hasData != 0 ? node : nullptr;
}

const PacNode* PacNodeTree::FindNode(const PacNodeTree* tree, const char* name, const PacNode* from,
                                     int32_t position) {
    if (tree == nullptr || name == nullptr || from == nullptr || position < 0) {
        return nullptr;
    }
    const auto length = static_cast<int64_t>(std::strlen(name));
    const auto* nodes = PacPointer<const PacNode>(tree->nodes);
    const PacNode* node = from;
    int64_t at = position;
    while (node->childCount != 0) {
        if (at > length) {
            return nullptr;
        }
        const int64_t rest = length - at;
        const int32_t* children = node->GetChildren();
        const PacNode* taken = nullptr;
        for (uint32_t c = 0; c < node->childCount && taken == nullptr; ++c) {
            const PacNode* child = nodes + children[c];
            if (rest == 0) {
                if (child->hasData != 0) {
                    taken = child;
                }
            } else if (child->hasData == 0 && child->GetName()[0] == name[at]) {
                taken = child;
            }
        }
        if (taken == nullptr) {
            return nullptr;
        }
        const char* fragment = taken->GetName();
        const auto fragmentLength = static_cast<int64_t>(std::strlen(fragment));
        // The name offset says where the fragment stands in the full name; one that
        // disagrees with the descent would compare past the end of the name.
        if (taken->nameOffset != at) {
            return nullptr;
        }
        const bool equal = length > at + fragmentLength
                               ? std::memcmp(fragment, name + at, fragmentLength) == 0
                               : std::strcmp(fragment, name + at) == 0;
        if (!equal) {
            return nullptr;
        }
        at += fragmentLength;
        node = taken;
    }
    return node;
}

bool PacNodeTree::GetFullName(const PacNodeTree* tree, const PacNode* node, int32_t nameOffset,
                              qel::ut::BasicString* out) {
    (void)nameOffset;
    if (tree == nullptr || node == nullptr || out == nullptr) {
        return false;
    }
    // Ancestors are collected first and written front to back: a name holds at most 255
    // characters, so there are at most 256 fragments on the way up.
    constexpr uint32_t kMaxFragments = 256;
    const char* fragments[kMaxFragments];
    uint32_t count = 0;
    const PacNode* current = node;
    while (current->parentIndex != -1) {
        const PacNode* parent = GetNode(tree, current->parentIndex);
        if (parent == nullptr || parent->index == 0) {
            break;
        }
        if (count == kMaxFragments) {
            return false;
        }
        fragments[count++] = parent->GetName();
        if (parent->nameOffset == 0) {
            break;
        }
        current = parent;
    }
    if (count == 0) {
        return true;
    }
    qel::ut::BasicString tail(out->GetAllocator());
    if (!tail.Assign(out->GetCString())) {
        return false;
    }
    out->Clear();
    for (uint32_t i = count; i > 0; --i) {
        if (!out->Append(fragments[i - 1])) {
            return false;
        }
    }
    return out->Append(tail.GetCString());
}

}  // namespace rk::fnd
