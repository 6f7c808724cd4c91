#include "tools/anim_writer/anim_writer.h"

#include <algorithm>
#include <cstring>

#include "tools/pactool/bina_writer.h"

namespace animwriter {

using namespace rk::anim;

namespace {

constexpr size_t kRecordAlignment = 16;

// One data block under construction; addresses are kept relative to its start and listed
// for the container's offset table.
class Block {
public:
    size_t Reserve(size_t size, size_t alignment = kRecordAlignment) {
        bytes_.resize((bytes_.size() + alignment - 1) / alignment * alignment);
        const size_t at = bytes_.size();
        bytes_.resize(at + size, 0);
        return at;
    }
    template <class T>
    void Put(size_t at, const T& value) {
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    template <class T>
    size_t Array(const std::vector<T>& values) {
        if (values.empty()) return 0;
        const size_t at = Reserve(values.size() * sizeof(T));
        std::memcpy(bytes_.data() + at, values.data(), values.size() * sizeof(T));
        return at;
    }
    // The word at `at` will hold the address of `target`; position 0 (nothing) stays 0.
    void Link(size_t at, size_t target) {
        if (target == 0) return;
        Put<uint64_t>(at, target);
        links_.push_back(at);
    }
    // Names are placed once the records are: a name is linked from several places.
    void LinkName(size_t at, const std::string& text) { names_.push_back({at, text}); }
    // An array of addresses of names.
    size_t NameArray(const std::vector<std::string>& texts) {
        if (texts.empty()) return 0;
        const size_t at = Reserve(texts.size() * sizeof(uint64_t));
        for (size_t i = 0; i < texts.size(); ++i) LinkName(at + i * sizeof(uint64_t), texts[i]);
        return at;
    }
    bool Finish(Bytes* out, std::string* error) {
        for (const auto& [at, text] : names_) {
            const size_t where = Reserve(text.size() + 1, 1);
            std::memcpy(bytes_.data() + where, text.data(), text.size());
            Link(at, where);
        }
        pactool::BinaBlock block;
        block.data = bytes_;
        std::sort(links_.begin(), links_.end());
        block.offsets.assign(links_.begin(), links_.end());
        return pactool::WriteBina({block}, pactool::BinaOptions{}, out, error);
    }

private:
    struct PendingName {
        size_t at;
        std::string text;
    };
    Bytes bytes_;
    std::vector<uint64_t> links_;
    std::vector<PendingName> names_;
};

size_t WriteChannel(Block* block, const AnimationDesc::Channel& channel, size_t at) {
    PxdChannel record{};
    record.keyCount = static_cast<int32_t>(channel.frames.size());
    block->Put(at, record);
    block->Link(at + offsetof(PxdChannel, keyFrames), block->Array(channel.frames));
    block->Link(at + offsetof(PxdChannel, keyValues), block->Array(channel.values));
    return at;
}

void WriteTrack(Block* block, const AnimationDesc::Track& track, size_t at) {
    WriteChannel(block, track.translation, at + offsetof(PxdTrack, translation));
    WriteChannel(block, track.rotation, at + offsetof(PxdTrack, rotation));
    WriteChannel(block, track.scale, at + offsetof(PxdTrack, scale));
}

bool ChannelsMatch(const AnimationDesc::Track& track) {
    return track.translation.frames.size() == track.translation.values.size() &&
           track.rotation.frames.size() == track.rotation.values.size() &&
           track.scale.frames.size() == track.scale.values.size();
}

}  // namespace

AsmState ClipState(int16_t clip, int8_t layer) {
    AsmState state{};
    state.kind = AsmState::kKindClip;
    state.restartable = 1;
    state.layer = layer;
    state.content = clip;
    state.speed = 1.0f;
    state.variable = -1;
    state.transitionTable = -1;
    state.endTransition = {0, 0, -1, 0.0f, -1, {0, 0}};
    return state;
}

AsmClip ClipRecord(float startFrame, float endFrame, bool loop) {
    AsmClip clip{};
    clip.startFrame = startFrame;
    clip.endFrame = endFrame;
    clip.speed = 1.0f;
    clip.loop = loop ? 1 : 0;
    clip.boneMask = -1;
    return clip;
}

bool WriteSkeletonFile(const SkeletonDesc& skeleton, Bytes* out, std::string* error) {
    Block block;
    const size_t header = block.Reserve(sizeof(PxdSkeletonHeader));
    PxdSkeletonHeader record{};
    record.magic = kPxSkelMagic;
    record.version = skeleton.version;
    record.parents.count = record.names.count = record.referencePose.count = skeleton.bones.size();
    block.Put(header, record);
    std::vector<int16_t> parents;
    std::vector<Value> pose;
    for (const auto& bone : skeleton.bones) {
        parents.push_back(bone.parent);
        pose.insert(pose.end(), {bone.position, bone.rotation, bone.scale});
    }
    block.Link(header + offsetof(PxdSkeletonHeader, parents), block.Array(parents));
    block.Link(header + offsetof(PxdSkeletonHeader, referencePose), block.Array(pose));
    if (!skeleton.bones.empty()) {
        const size_t names = block.Reserve(skeleton.bones.size() * sizeof(PxdBoneName));
        for (size_t i = 0; i < skeleton.bones.size(); ++i) {
            block.LinkName(names + i * sizeof(PxdBoneName), skeleton.bones[i].name);
        }
        block.Link(header + offsetof(PxdSkeletonHeader, names), names);
    }
    return block.Finish(out, error);
}

bool WriteAnimationFile(const AnimationDesc& animation, Bytes* out, std::string* error) {
    for (const auto& track : animation.tracks) {
        if (!ChannelsMatch(track)) {
            *error = "a channel has a different number of frames and values";
            return false;
        }
    }
    Block block;
    const size_t header = block.Reserve(sizeof(PxdAnimationHeader));
    PxdAnimationHeader record{};
    record.magic = kPxAnimMagic;
    record.version = animation.version;
    record.blendType = animation.blendType;
    record.noSource = animation.noSource;
    block.Put(header, record);
    const size_t clip = block.Reserve(sizeof(PxdClip));
    PxdClip clipRecord{};
    clipRecord.duration = animation.duration;
    clipRecord.frameCount = animation.frameCount;
    clipRecord.trackCount = static_cast<uint32_t>(animation.tracks.size());
    block.Put(clip, clipRecord);
    block.Link(header + offsetof(PxdAnimationHeader, clip), clip);
    if (!animation.tracks.empty()) {
        const size_t tracks = block.Reserve(animation.tracks.size() * sizeof(PxdTrack));
        for (size_t i = 0; i < animation.tracks.size(); ++i) WriteTrack(&block, animation.tracks[i], tracks + i * sizeof(PxdTrack));
        block.Link(clip + offsetof(PxdClip, tracks), tracks);
    }
    if (animation.root) {
        const size_t root = block.Reserve(sizeof(PxdTrack));
        WriteTrack(&block, *animation.root, root);
        block.Link(clip + offsetof(PxdClip, rootTrack), root);
    }
    return block.Finish(out, error);
}

bool WriteStateMachineFile(const StateMachineDesc& machine, Bytes* out, std::string* error) {
    Block block;
    const size_t header = block.Reserve(sizeof(AsmfHeader));
    AsmfHeader h{};
    h.magic = kAsmfMagic;
    h.clipCount = static_cast<int32_t>(machine.clips.size());
    h.stateCount = static_cast<int32_t>(machine.states.size());
    h.blendNodeCount = static_cast<int32_t>(machine.blendNodes.size());
    h.stateEntryCount = static_cast<int32_t>(machine.stateEntries.size());
    h.transitionTableCount = static_cast<int32_t>(machine.transitionTables.size());
    h.transitionCount = static_cast<int32_t>(machine.transitions.size());
    h.defaultTransition = machine.defaultTransition;
    h.variableCount = static_cast<int32_t>(machine.variables.size());
    h.layerCount = static_cast<int32_t>(machine.layers.size());
    h.boneMaskCount = static_cast<int32_t>(machine.boneMasks.size());
    h.eventCount = static_cast<int32_t>(machine.events.size());
    h.rootNode = machine.rootNode;
    block.Put(header, h);
    const auto link = [&](size_t field, size_t target) { block.Link(header + field, target); };

    std::vector<AsmClip> clips;
    for (const auto& clip : machine.clips) clips.push_back(clip.record);
    const size_t clipsAt = block.Array(clips);
    for (size_t i = 0; i < machine.clips.size(); ++i) {
        block.LinkName(clipsAt + i * sizeof(AsmClip) + offsetof(AsmClip, name), machine.clips[i].name);
        if (!machine.clips[i].resource.empty()) {
            block.LinkName(clipsAt + i * sizeof(AsmClip) + offsetof(AsmClip, resourceName), machine.clips[i].resource);
        }
    }
    link(offsetof(AsmfHeader, clips), clipsAt);

    std::vector<AsmState> states;
    for (const auto& state : machine.states) states.push_back(state.record);
    const size_t statesAt = block.Array(states);
    for (size_t i = 0; i < machine.states.size(); ++i) {
        block.LinkName(statesAt + i * sizeof(AsmState) + offsetof(AsmState, name), machine.states[i].name);
    }
    link(offsetof(AsmfHeader, states), statesAt);

    link(offsetof(AsmfHeader, blendNodes), block.Array(machine.blendNodes));
    if (!machine.stateEntries.empty()) {
        const size_t entries = block.Reserve(machine.stateEntries.size() * sizeof(AsmStateEntry));
        for (size_t i = 0; i < machine.stateEntries.size(); ++i) {
            block.LinkName(entries + i * sizeof(AsmStateEntry), machine.stateEntries[i]);
        }
        link(offsetof(AsmfHeader, stateEntries), entries);
    }
    link(offsetof(AsmfHeader, transitionTables), block.Array(machine.transitionTables));
    link(offsetof(AsmfHeader, transitions), block.Array(machine.transitions));
    link(offsetof(AsmfHeader, stateTagIndices), block.Array(machine.stateTagIndices));
    link(offsetof(AsmfHeader, tags), block.NameArray(machine.tags));
    link(offsetof(AsmfHeader, variableNames), block.NameArray(machine.variables));

    std::vector<AsmLayer> layers;
    for (const auto& layer : machine.layers) layers.push_back(layer.record);
    const size_t layersAt = block.Array(layers);
    for (size_t i = 0; i < machine.layers.size(); ++i) {
        block.LinkName(layersAt + i * sizeof(AsmLayer) + offsetof(AsmLayer, name), machine.layers[i].name);
    }
    link(offsetof(AsmfHeader, layers), layersAt);

    link(offsetof(AsmfHeader, boneMasks), block.Array(machine.boneMasks));
    link(offsetof(AsmfHeader, boneMaskBoneNames), block.NameArray(machine.boneMaskBoneNames));
    link(offsetof(AsmfHeader, triggers), block.Array(machine.triggers));
    link(offsetof(AsmfHeader, eventNames), block.NameArray(machine.events));
    link(offsetof(AsmfHeader, triggerParameters), block.NameArray(machine.triggerParameters));
    link(offsetof(AsmfHeader, sequenceClipIndices), block.Array(machine.sequenceClipIndices));
    return block.Finish(out, error);
}

}  // namespace animwriter
