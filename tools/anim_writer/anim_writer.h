#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/resource/anim_file_format.h"
#include "tools/pactool/byte_sink.h"

// Each writer lays its file out as one BINA data block: the header, then the record arrays,
// then the names (inside the block, so a reader can bound every name by the block). The
// words a reader does not read are written as 0, except the counts of the state-machine
// arrays that the header reaches only by index, which hold their true counts.
namespace animwriter {

using pactool::Bytes;
using Value = std::array<float, 4>;

struct SkeletonDesc {
    struct Bone {
        std::string name;
        int16_t parent = -1;
        Value position = {0, 0, 0, 0};
        Value rotation = {0, 0, 0, 1};
        Value scale = {1, 1, 1, 0};
    };
    std::vector<Bone> bones;
    uint32_t version = rk::anim::kPxdMinimumVersion;
};

struct AnimationDesc {
    struct Channel {
        std::vector<int16_t> frames;
        std::vector<Value> values;
    };
    struct Track {
        Channel translation;
        Channel rotation;
        Channel scale;
    };
    float duration = 1.0f;
    int32_t frameCount = 2;
    // Written to header byte 0x08: 0 a normal clip, 1 an additive one (blended on top).
    uint8_t blendType = rk::anim::PxdAnimationHeader::kBlendNormal;
    uint8_t noSource = 0;
    uint32_t version = rk::anim::kPxdMinimumVersion;
    std::vector<Track> tracks;
    std::optional<Track> root;
};

// Records are written as given; the writer fills in only their name addresses.
struct StateMachineDesc {
    struct Clip {
        std::string name;
        std::string resource;
        rk::anim::AsmClip record{};
    };
    struct State {
        std::string name;
        rk::anim::AsmState record{};
    };
    struct Layer {
        std::string name;
        rk::anim::AsmLayer record{};
    };
    std::vector<Clip> clips;
    std::vector<State> states;
    std::vector<rk::anim::AsmBlendNode> blendNodes;
    std::vector<std::string> stateEntries;
    std::vector<rk::anim::AsmTransitionTable> transitionTables;
    std::vector<rk::anim::AsmTransition> transitions;
    rk::anim::AsmTransition defaultTransition{2, 0, -1, 0.0f, -1, {0, 0}};
    std::vector<int16_t> stateTagIndices;
    std::vector<std::string> tags;
    std::vector<std::string> variables;
    std::vector<Layer> layers;
    std::vector<rk::anim::AsmBoneMask> boneMasks;
    std::vector<std::string> boneMaskBoneNames;
    std::vector<rk::anim::AsmTrigger> triggers;
    std::vector<std::string> events;
    std::vector<std::string> triggerParameters;
    int16_t rootNode = -1;
    std::vector<int16_t> sequenceClipIndices;
};

// A state record with the usual defaults: one clip, no variable, entries, tags or table.
rk::anim::AsmState ClipState(int16_t clip, int8_t layer = 0);
rk::anim::AsmClip ClipRecord(float startFrame, float endFrame, bool loop);

// Each returns false with a reason when the description cannot be written.
bool WriteSkeletonFile(const SkeletonDesc& skeleton, Bytes* out, std::string* error);
bool WriteAnimationFile(const AnimationDesc& animation, Bytes* out, std::string* error);
bool WriteStateMachineFile(const StateMachineDesc& machine, Bytes* out, std::string* error);

}  // namespace animwriter
