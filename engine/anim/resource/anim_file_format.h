#pragma once
#include <cstddef>
#include <cstdint>

// Records of the three animation files. Every file is the first data block of a BINA
// container; the fields named "offset" are 64-bit words that the container's offset table
// turns into addresses at load. Numbers are little-endian.
namespace rk::anim {

inline constexpr uint32_t kAsmfMagic = 0x41534D46;      // 'ASMF'
inline constexpr uint32_t kPxAnimMagic = 0x5058414E;    // 'PXAN'
inline constexpr uint32_t kPxSkelMagic = 0x5058534B;    // 'PXSK'
inline constexpr uint32_t kPxdMinimumVersion = 512;

struct AsmTransition {
    uint8_t type;
    uint8_t curve;
    int16_t targetState;
    float duration;
    int16_t durationVariable;
    uint8_t reserved[2];
};
static_assert(sizeof(AsmTransition) == 12);
static_assert(offsetof(AsmTransition, durationVariable) == 8);

struct AsmfHeader {
    uint32_t magic;
    uint32_t reserved04;
    int32_t clipCount;
    uint32_t reserved0C;
    uint64_t clips;
    int32_t stateCount;
    uint32_t reserved1C;
    uint64_t states;
    int32_t blendNodeCount;  // not read by the loader; the writer fills it
    uint32_t reserved2C;
    uint64_t blendNodes;
    int32_t stateEntryCount;  // not read by the loader
    uint32_t reserved3C;
    uint64_t stateEntries;
    int32_t transitionTableCount;
    uint32_t reserved4C;
    uint64_t transitionTables;
    int32_t transitionCount;  // not read by the loader
    uint32_t reserved5C;
    uint64_t transitions;
    AsmTransition defaultTransition;
    uint32_t reserved74;
    uint64_t stateTagIndices;
    uint64_t reserved80;
    uint64_t tags;
    int32_t variableCount;
    uint32_t reserved94;
    uint64_t variableNames;
    int32_t layerCount;
    uint32_t reservedA4;
    uint64_t layers;
    int32_t boneMaskCount;
    uint32_t reservedB4;
    uint64_t boneMasks;
    uint64_t reservedC0;
    uint64_t boneMaskBoneNames;
    uint64_t reservedD0;
    uint64_t triggers;
    int32_t eventCount;
    uint32_t reservedE4;
    uint64_t eventNames;
    uint64_t reservedF0;
    uint64_t triggerParameters;
    int16_t rootNode;
    uint8_t reserved102[6];
    uint64_t blendSpaces;
    uint64_t reserved110;
    uint64_t sequenceClipIndices;
};
static_assert(sizeof(AsmfHeader) == 0x120);
static_assert(offsetof(AsmfHeader, clips) == 0x10);
static_assert(offsetof(AsmfHeader, states) == 0x20);
static_assert(offsetof(AsmfHeader, blendNodes) == 0x30);
static_assert(offsetof(AsmfHeader, stateEntries) == 0x40);
static_assert(offsetof(AsmfHeader, transitionTableCount) == 0x48);
static_assert(offsetof(AsmfHeader, transitions) == 0x60);
static_assert(offsetof(AsmfHeader, defaultTransition) == 0x68);
static_assert(offsetof(AsmfHeader, stateTagIndices) == 0x78);
static_assert(offsetof(AsmfHeader, tags) == 0x88);
static_assert(offsetof(AsmfHeader, variableCount) == 0x90);
static_assert(offsetof(AsmfHeader, layerCount) == 0xA0);
static_assert(offsetof(AsmfHeader, boneMaskCount) == 0xB0);
static_assert(offsetof(AsmfHeader, boneMaskBoneNames) == 0xC8);
static_assert(offsetof(AsmfHeader, triggers) == 0xD8);
static_assert(offsetof(AsmfHeader, eventCount) == 0xE0);
static_assert(offsetof(AsmfHeader, triggerParameters) == 0xF8);
static_assert(offsetof(AsmfHeader, rootNode) == 0x100);
static_assert(offsetof(AsmfHeader, blendSpaces) == 0x108);
static_assert(offsetof(AsmfHeader, sequenceClipIndices) == 0x118);

struct AsmClip {
    static constexpr uint8_t kFlagMirrored = 0x01;
    static constexpr uint8_t kFlagToAnimationEnd = 0x02;
    static constexpr uint8_t kFlagSequence = 0x04;

    uint64_t name;
    uint64_t resourceName;
    float startFrame;
    float endFrame;
    float speed;
    uint8_t flags;
    uint8_t loop;
    uint8_t reserved1E[2];
    int16_t triggerCount;
    int16_t triggerFirst;
    int16_t boneMask;
    int16_t sequenceCount;
    int16_t sequenceFirst;
    uint8_t reserved2A[6];
};
static_assert(sizeof(AsmClip) == 48);
static_assert(offsetof(AsmClip, triggerCount) == 0x20);
static_assert(offsetof(AsmClip, sequenceFirst) == 0x28);

struct AsmState {
    static constexpr int8_t kKindClip = 0;
    static constexpr int8_t kKindBlendTree = 1;
    static constexpr int8_t kKindEmpty = -1;

    uint64_t name;
    int8_t kind;
    uint8_t restartable;
    uint8_t stateFlags;
    int8_t layer;
    int16_t content;
    int16_t maxCycles;
    float speed;
    int16_t variable;
    int16_t entryCount;
    int16_t entryFirst;
    int16_t transitionTable;
    AsmTransition endTransition;
    int16_t tagCount;
    int16_t tagFirst;
    uint8_t reserved2C[4];
};
static_assert(sizeof(AsmState) == 48);
static_assert(offsetof(AsmState, content) == 0x0C);
static_assert(offsetof(AsmState, speed) == 0x10);
static_assert(offsetof(AsmState, transitionTable) == 0x1A);
static_assert(offsetof(AsmState, endTransition) == 0x1C);
static_assert(offsetof(AsmState, tagCount) == 0x28);

struct AsmBlendNode {
    uint8_t type;
    uint8_t reserved01;
    int16_t blendSpace;
    int16_t variable;
    uint8_t reserved06[2];
    float axisPosition;
    int16_t childCount;
    int16_t firstChild;
};
static_assert(sizeof(AsmBlendNode) == 16);
static_assert(offsetof(AsmBlendNode, axisPosition) == 8);

struct AsmStateEntry {
    uint64_t name;
    uint8_t reserved[16];
};
static_assert(sizeof(AsmStateEntry) == 24);

struct AsmTransitionTable {
    int32_t count;
    int32_t first;
};
static_assert(sizeof(AsmTransitionTable) == 8);

struct AsmLayer {
    uint64_t name;
    uint8_t reserved08[2];
    int16_t boneMask;
    uint8_t reserved0C[4];
};
static_assert(sizeof(AsmLayer) == 16);

struct AsmBoneMask {
    uint8_t reserved00[8];
    int16_t boneCount;
    int16_t boneFirst;
    uint8_t reserved0C[4];
};
static_assert(sizeof(AsmBoneMask) == 16);

struct AsmTrigger {
    uint8_t kind;
    uint8_t reserved01[3];
    float frame;
    float length;
    int16_t event;
    int16_t parameter;
    uint64_t value;
};
static_assert(sizeof(AsmTrigger) == 24);
static_assert(offsetof(AsmTrigger, value) == 0x10);

struct AsmBlendSpace {
    uint16_t xVariable;
    uint16_t yVariable;
    uint8_t reserved04[16];
    int16_t pointCount;
    int16_t triangleCount;
    uint64_t points;
    uint64_t reserved20;
    uint64_t triangles;
};
static_assert(sizeof(AsmBlendSpace) == 48);
static_assert(offsetof(AsmBlendSpace, points) == 0x18);
static_assert(offsetof(AsmBlendSpace, triangles) == 0x28);

// The clip file's header. Byte 0x08 carries the clip's blend type (0 normal, 1 additive):
// the layer mixer blends additive clips on top of the normal ones.
struct PxdAnimationHeader {
    static constexpr uint8_t kBlendNormal = 0;
    static constexpr uint8_t kBlendAdditive = 1;

    uint32_t magic;
    uint32_t version;
    uint8_t blendType;
    uint8_t noSource;
    uint8_t reserved0A[6];
    uint64_t clip;
};
static_assert(sizeof(PxdAnimationHeader) == 24);
static_assert(offsetof(PxdAnimationHeader, blendType) == 8);
static_assert(offsetof(PxdAnimationHeader, clip) == 0x10);

struct PxdChannel {
    int32_t keyCount;
    uint32_t reserved;
    uint64_t keyFrames;  // i16 per key, ascending
    uint64_t keyValues;  // four f32 per key
};
static_assert(sizeof(PxdChannel) == 24);

struct PxdTrack {
    PxdChannel translation;
    PxdChannel rotation;
    PxdChannel scale;
};
static_assert(sizeof(PxdTrack) == 72);

struct PxdClip {
    float duration;
    int32_t frameCount;
    uint32_t trackCount;
    uint32_t reserved;
    uint64_t tracks;
    uint64_t rootTrack;  // 0: no root motion
};
static_assert(sizeof(PxdClip) == 32);

// One array of the skeleton file: offset, element count, two words the reader ignores.
struct PxdArray {
    uint64_t data;
    uint64_t count;
    uint64_t capacity;
    uint64_t allocator;
};
static_assert(sizeof(PxdArray) == 32);

struct PxdSkeletonHeader {
    uint32_t magic;
    uint32_t version;
    PxdArray parents;        // i16 per bone
    PxdArray names;          // {offset of the name, 8 unread bytes} per bone
    PxdArray referencePose;  // 48 bytes per bone
};
static_assert(sizeof(PxdSkeletonHeader) == 104);
static_assert(offsetof(PxdSkeletonHeader, parents) == 0x08);
static_assert(offsetof(PxdSkeletonHeader, names) == 0x28);
static_assert(offsetof(PxdSkeletonHeader, referencePose) == 0x48);

struct PxdBoneName {
    uint64_t name;
    uint64_t reserved;
};
static_assert(sizeof(PxdBoneName) == 16);

}  // namespace rk::anim
