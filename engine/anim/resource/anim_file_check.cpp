#include "engine/anim/resource/anim_file_check.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/anim/resource/anim_file_format.h"

namespace rk::anim {

bool BlockView::Fits(uint64_t address, uint64_t count, uint64_t size, uint64_t alignment) const {
    if (address < begin_ || address > end_ || address % alignment != 0) return false;
    const uint64_t room = end_ - address;
    return count <= room / size;
}

const char* BlockView::String(uint64_t address) const {
    if (address < begin_ || address >= end_) return nullptr;
    const auto* text = reinterpret_cast<const char*>(static_cast<uintptr_t>(address));
    return std::memchr(text, 0, end_ - address) != nullptr ? text : nullptr;
}

namespace {

constexpr uint8_t kTransitionTypeCount = 8;
constexpr uint8_t kCurveCount = 2;
constexpr uint8_t kBlendNodeTypeCount = 8;
constexpr uint8_t kNodeClip = 2;
constexpr uint8_t kNodeLayer = 4;
constexpr uint8_t kNodeBlendSpace = 6;
constexpr int32_t kMaxBones = 0x7FFF;
constexpr int kMaxTreeDepth = 64;

// Walks one state-machine file. Every method returns false with `reason_` set at the first
// fault; nothing is followed before it has been checked.
class AsmChecker {
public:
    AsmChecker(const BlockView& block, const AsmfHeader& header) : block_(block), h_(header) {}

    bool Run() {
        if (h_.clipCount < 0 || h_.stateCount < 0 || h_.transitionTableCount < 0 || h_.variableCount < 0 ||
            h_.layerCount < 0 || h_.boneMaskCount < 0 || h_.eventCount < 0) {
            return Fail("a count is negative");
        }
        clips_ = Table<AsmClip>(h_.clips, h_.clipCount);
        states_ = Table<AsmState>(h_.states, h_.stateCount);
        tables_ = Table<AsmTransitionTable>(h_.transitionTables, h_.transitionTableCount);
        layers_ = Table<AsmLayer>(h_.layers, h_.layerCount);
        masks_ = Table<AsmBoneMask>(h_.boneMasks, h_.boneMaskCount);
        if (failed_) return Fail("a record array lies outside the file");
        if (!Names(h_.variableNames, h_.variableCount) || !Names(h_.eventNames, h_.eventCount)) {
            return Fail("a variable or event name lies outside the file");
        }
        nodeCount_ = block_.Room<AsmBlendNode>(h_.blendNodes);
        nodeMarks_.assign(nodeCount_, 0);
        return Clips() && States() && Tables() && Layers() && Masks() &&
               Transition(h_.defaultTransition, true) && RootNode();
    }
    [[nodiscard]] const char* Reason() const { return reason_; }

private:
    template <class T>
    const T* Table(uint64_t address, int32_t count) {
        if (count == 0) return nullptr;
        const T* table = block_.Array<T>(address, static_cast<uint64_t>(count));
        if (table == nullptr) failed_ = true;
        return table;
    }
    bool Fail(const char* reason) {
        reason_ = reason;
        return false;
    }
    bool Names(uint64_t address, int64_t count) {
        if (count == 0) return true;
        const uint64_t* names = block_.Array<uint64_t>(address, static_cast<uint64_t>(count));
        if (names == nullptr) return false;
        for (int64_t i = 0; i < count; ++i) {
            if (block_.String(names[i]) == nullptr) return false;
        }
        return true;
    }
    // first .. first + count - 1 inside an array whose records run to the end of the block.
    template <class T>
    const T* Range(uint64_t address, int64_t first, int64_t count) {
        if (count == 0) return nullptr;
        if (first < 0 || count < 0) return nullptr;
        const uint64_t room = block_.Room<T>(address);
        if (static_cast<uint64_t>(first) + static_cast<uint64_t>(count) > room) return nullptr;
        return block_.Array<T>(address, room) + first;
    }
    static bool OptionalIndex(int32_t index, int32_t count) { return index == -1 || (index >= 0 && index < count); }

    bool Clips() {
        for (int32_t i = 0; i < h_.clipCount; ++i) {
            const AsmClip& clip = clips_[i];
            const bool sequence = (clip.flags & AsmClip::kFlagSequence) != 0;
            if (block_.String(clip.name) == nullptr) return Fail("a clip name lies outside the file");
            if (!sequence && block_.String(clip.resourceName) == nullptr) return Fail("a clip names no animation");
            if (!OptionalIndex(clip.boneMask, h_.boneMaskCount)) return Fail("a clip's bone mask does not exist");
            if (clip.triggerCount != 0) {
                const AsmTrigger* triggers = Range<AsmTrigger>(h_.triggers, clip.triggerFirst, clip.triggerCount);
                if (triggers == nullptr) return Fail("a clip's triggers lie outside the file");
                for (int32_t k = 0; k < clip.triggerCount; ++k) {
                    if (!Trigger(triggers[k])) return false;
                }
            }
            if (sequence && !Sequence(clip)) return false;
        }
        return true;
    }
    bool Trigger(const AsmTrigger& trigger) {
        if (trigger.kind > 1) return Fail("a trigger is of an unknown kind");
        if (trigger.event < 0 || trigger.event >= h_.eventCount) return Fail("a trigger's event does not exist");
        if (trigger.parameter != -1) {
            const uint64_t* parameter = Range<uint64_t>(h_.triggerParameters, trigger.parameter, 1);
            if (parameter == nullptr || block_.String(*parameter) == nullptr) {
                return Fail("a trigger's parameter lies outside the file");
            }
        }
        return true;
    }
    bool Sequence(const AsmClip& clip) {
        if (clip.sequenceCount <= 0) return Fail("a sequence clip has no members");
        const int16_t* members = Range<int16_t>(h_.sequenceClipIndices, clip.sequenceFirst, clip.sequenceCount);
        if (members == nullptr) return Fail("a sequence's members lie outside the file");
        for (int32_t k = 0; k < clip.sequenceCount; ++k) {
            if (members[k] < 0 || members[k] >= h_.clipCount) return Fail("a sequence member does not exist");
            // A sequence plays animations; a member that is itself a sequence would nest without end.
            if ((clips_[members[k]].flags & AsmClip::kFlagSequence) != 0) return Fail("a sequence holds a sequence");
        }
        return true;
    }
    bool States() {
        for (int32_t i = 0; i < h_.stateCount; ++i) {
            const AsmState& state = states_[i];
            if (block_.String(state.name) == nullptr) return Fail("a state name lies outside the file");
            if (state.kind < AsmState::kKindEmpty || state.kind > AsmState::kKindBlendTree) {
                return Fail("a state is of an unknown kind");
            }
            if (state.layer < 0 || state.layer >= h_.layerCount) return Fail("a state's layer does not exist");
            if (state.kind == AsmState::kKindClip && (state.content < 0 || state.content >= h_.clipCount)) {
                return Fail("a state's clip does not exist");
            }
            if (state.kind == AsmState::kKindBlendTree && !Node(state.content, 0)) return false;
            if (!OptionalIndex(state.variable, h_.variableCount)) return Fail("a state's variable does not exist");
            if (!OptionalIndex(state.transitionTable, h_.transitionTableCount)) {
                return Fail("a state's transition table does not exist");
            }
            if (state.endTransition.targetState != -1 && !Transition(state.endTransition, false)) return false;
            if (!Entries(state) || !Tags(state)) return false;
        }
        return true;
    }
    bool Entries(const AsmState& state) {
        if (state.entryCount == 0) return true;
        const AsmStateEntry* entries = Range<AsmStateEntry>(h_.stateEntries, state.entryFirst, state.entryCount);
        if (entries == nullptr) return Fail("a state's entries lie outside the file");
        for (int32_t k = 0; k < state.entryCount; ++k) {
            if (block_.String(entries[k].name) == nullptr) return Fail("an entry name lies outside the file");
        }
        return true;
    }
    bool Tags(const AsmState& state) {
        if (state.tagCount == 0) return true;
        const int16_t* indices = Range<int16_t>(h_.stateTagIndices, state.tagFirst, state.tagCount);
        if (indices == nullptr) return Fail("a state's tags lie outside the file");
        for (int32_t k = 0; k < state.tagCount; ++k) {
            const uint64_t* tag = Range<uint64_t>(h_.tags, indices[k], 1);
            if (tag == nullptr || block_.String(*tag) == nullptr) return Fail("a tag lies outside the file");
        }
        return true;
    }
    bool Transition(const AsmTransition& transition, bool targetReplaced) {
        if (transition.type >= kTransitionTypeCount || transition.curve >= kCurveCount) {
            return Fail("a transition is of an unknown type");
        }
        if (!targetReplaced && (transition.targetState < 0 || transition.targetState >= h_.stateCount)) {
            return Fail("a transition leads to no state");
        }
        if (!OptionalIndex(transition.durationVariable, h_.variableCount)) {
            return Fail("a transition's variable does not exist");
        }
        return true;
    }
    bool Tables() {
        for (int32_t i = 0; i < h_.transitionTableCount; ++i) {
            const AsmTransitionTable& table = tables_[i];
            if (table.count == 0) continue;
            const AsmTransition* transitions = Range<AsmTransition>(h_.transitions, table.first, table.count);
            if (transitions == nullptr) return Fail("a transition table lies outside the file");
            for (int32_t k = 0; k < table.count; ++k) {
                if (!Transition(transitions[k], false)) return false;
            }
        }
        return true;
    }
    bool Layers() {
        for (int32_t i = 0; i < h_.layerCount; ++i) {
            if (block_.String(layers_[i].name) == nullptr) return Fail("a layer name lies outside the file");
            if (!OptionalIndex(layers_[i].boneMask, h_.boneMaskCount)) return Fail("a layer's bone mask does not exist");
        }
        return true;
    }
    bool Masks() {
        for (int32_t i = 0; i < h_.boneMaskCount; ++i) {
            const AsmBoneMask& mask = masks_[i];
            if (mask.boneCount == 0) continue;
            const uint64_t* names = Range<uint64_t>(h_.boneMaskBoneNames, mask.boneFirst, mask.boneCount);
            if (names == nullptr) return Fail("a bone mask lies outside the file");
            for (int32_t k = 0; k < mask.boneCount; ++k) {
                if (block_.String(names[k]) == nullptr) return Fail("a masked bone name lies outside the file");
            }
        }
        return true;
    }
    bool RootNode() { return h_.rootNode == -1 || Node(h_.rootNode, 0); }

    // Trees are checked once per node; a node met again while its own subtree is being
    // checked makes a cycle, which evaluation would follow forever.
    bool Node(int32_t index, int depth) {
        constexpr uint8_t kChecking = 1;
        constexpr uint8_t kChecked = 2;
        if (depth > kMaxTreeDepth) return Fail("a blend tree is too deep");
        if (index < 0 || static_cast<uint64_t>(index) >= nodeCount_) return Fail("a blend node does not exist");
        if (nodeMarks_[index] == kChecked) return true;
        if (nodeMarks_[index] == kChecking) return Fail("a blend tree contains a cycle");
        nodeMarks_[index] = kChecking;
        const AsmBlendNode& node = block_.Array<AsmBlendNode>(h_.blendNodes, nodeCount_)[index];
        if (node.type >= kBlendNodeTypeCount) return Fail("a blend node is of an unknown type");
        if (!OptionalIndex(node.variable, h_.variableCount)) return Fail("a blend node's variable does not exist");
        if (node.type == kNodeClip) {
            if (node.firstChild < 0 || node.firstChild >= h_.clipCount) return Fail("a clip node's clip does not exist");
        } else if (node.type == kNodeLayer && node.childCount == 0) {
            if (node.firstChild < 0 || node.firstChild >= h_.layerCount) return Fail("a layer node's layer does not exist");
        } else if (node.type == kNodeBlendSpace) {
            if (!BlendSpace(node.blendSpace)) return false;
        }
        if (node.type != kNodeClip && node.childCount != 0) {
            if (node.childCount < 0 || node.firstChild < 0 ||
                static_cast<uint64_t>(node.firstChild) + static_cast<uint64_t>(node.childCount) > nodeCount_) {
                return Fail("a blend node's children do not exist");
            }
            for (int32_t k = 0; k < node.childCount; ++k) {
                if (!Node(node.firstChild + k, depth + 1)) return false;
            }
        }
        nodeMarks_[index] = kChecked;
        return true;
    }
    bool BlendSpace(int32_t index) {
        const AsmBlendSpace* space = Range<AsmBlendSpace>(h_.blendSpaces, index, 1);
        if (space == nullptr) return Fail("a blend space does not exist");
        if (space->xVariable >= h_.variableCount || space->yVariable >= h_.variableCount) {
            return Fail("a blend space's variable does not exist");
        }
        if (space->pointCount < 0 || space->triangleCount < 0) return Fail("a blend space's count is negative");
        if (space->pointCount > 0 && block_.Array<float>(space->points, space->pointCount * 2ull) == nullptr) {
            return Fail("a blend space's points lie outside the file");
        }
        if (space->triangleCount > 0) {
            const int16_t* triangles = block_.Array<int16_t>(space->triangles, space->triangleCount * 4ull);
            if (triangles == nullptr) return Fail("a blend space's triangles lie outside the file");
            for (int32_t k = 0; k < space->triangleCount; ++k) {
                for (int32_t corner = 0; corner < 3; ++corner) {
                    const int16_t point = triangles[k * 4 + corner];
                    if (point < 0 || point >= space->pointCount) return Fail("a triangle's point does not exist");
                }
            }
        }
        return true;
    }

    const BlockView& block_;
    const AsmfHeader& h_;
    const AsmClip* clips_ = nullptr;
    const AsmState* states_ = nullptr;
    const AsmTransitionTable* tables_ = nullptr;
    const AsmLayer* layers_ = nullptr;
    const AsmBoneMask* masks_ = nullptr;
    uint64_t nodeCount_ = 0;
    std::vector<uint8_t> nodeMarks_;
    bool failed_ = false;
    const char* reason_ = "";
};

bool CheckChannel(const BlockView& block, const PxdChannel& channel, const char** reason) {
    if (channel.keyCount < 0) {
        *reason = "a channel's key count is negative";
        return false;
    }
    if (channel.keyCount == 0) return true;
    const auto count = static_cast<uint64_t>(channel.keyCount);
    const int16_t* frames = block.Array<int16_t>(channel.keyFrames, count);
    const float* values = block.Array<float>(channel.keyValues, count * 4);
    if (frames == nullptr || values == nullptr) {
        *reason = "a channel's keys lie outside the file";
        return false;
    }
    for (uint64_t k = 1; k < count; ++k) {
        if (frames[k] < frames[k - 1]) {
            *reason = "a channel's key frames are out of order";
            return false;
        }
    }
    return true;
}

bool CheckTrack(const BlockView& block, const PxdTrack& track, const char** reason) {
    return CheckChannel(block, track.translation, reason) && CheckChannel(block, track.rotation, reason) &&
           CheckChannel(block, track.scale, reason);
}

}  // namespace

bool CheckStateMachineFile(const void* data, uint64_t size, const char** reason) {
    const BlockView block(data, size);
    const AsmfHeader* header = block.Array<AsmfHeader>(reinterpret_cast<uintptr_t>(data), 1);
    if (header == nullptr || header->magic != kAsmfMagic) {
        *reason = "not a state-machine block";
        return false;
    }
    AsmChecker checker(block, *header);
    const bool valid = checker.Run();
    if (!valid) *reason = checker.Reason();
    return valid;
}

bool CheckAnimationFile(const void* data, uint64_t size, const char** reason) {
    const BlockView block(data, size);
    const PxdAnimationHeader* header = block.Array<PxdAnimationHeader>(reinterpret_cast<uintptr_t>(data), 1);
    if (header == nullptr || header->magic != kPxAnimMagic || header->version < kPxdMinimumVersion) {
        *reason = "not an animation block";
        return false;
    }
    if (header->blendType > PxdAnimationHeader::kBlendAdditive) {
        *reason = "the animation's blend type is unknown";
        return false;
    }
    const PxdClip* clip = block.Array<PxdClip>(header->clip, 1);
    if (clip == nullptr) {
        *reason = "the clip record lies outside the file";
        return false;
    }
    if (clip->frameCount < 1 || !std::isfinite(clip->duration) || clip->duration < 0.0f) {
        *reason = "the clip's length is not usable";
        return false;
    }
    const PxdTrack* tracks = clip->trackCount == 0 ? nullptr : block.Array<PxdTrack>(clip->tracks, clip->trackCount);
    if (clip->trackCount != 0 && tracks == nullptr) {
        *reason = "the clip's tracks lie outside the file";
        return false;
    }
    for (uint32_t i = 0; i < clip->trackCount; ++i) {
        if (!CheckTrack(block, tracks[i], reason)) return false;
    }
    if (clip->rootTrack != 0) {
        const PxdTrack* root = block.Array<PxdTrack>(clip->rootTrack, 1);
        if (root == nullptr) {
            *reason = "the root track lies outside the file";
            return false;
        }
        if (!CheckTrack(block, *root, reason)) return false;
    }
    return true;
}

bool CheckSkeletonFile(const void* data, uint64_t size, const char** reason) {
    const BlockView block(data, size);
    const PxdSkeletonHeader* header = block.Array<PxdSkeletonHeader>(reinterpret_cast<uintptr_t>(data), 1);
    if (header == nullptr || header->magic != kPxSkelMagic || header->version < kPxdMinimumVersion) {
        *reason = "not a skeleton block";
        return false;
    }
    const uint64_t bones = header->names.count;
    if (bones > static_cast<uint64_t>(kMaxBones) || header->parents.count != bones ||
        header->referencePose.count != bones) {
        *reason = "the skeleton's bone counts disagree";
        return false;
    }
    if (bones == 0) return true;
    const int16_t* parents = block.Array<int16_t>(header->parents.data, bones);
    const PxdBoneName* names = block.Array<PxdBoneName>(header->names.data, bones);
    const float* pose = block.Array<float>(header->referencePose.data, bones * 12);
    if (parents == nullptr || names == nullptr || pose == nullptr) {
        *reason = "a skeleton array lies outside the file";
        return false;
    }
    for (uint64_t i = 0; i < bones; ++i) {
        if (parents[i] < -1 || parents[i] >= static_cast<int64_t>(i)) {
            *reason = "a bone's parent does not come before it";
            return false;
        }
        if (block.String(names[i].name) == nullptr) {
            *reason = "a bone name lies outside the file";
            return false;
        }
    }
    return true;
}

}  // namespace rk::anim
