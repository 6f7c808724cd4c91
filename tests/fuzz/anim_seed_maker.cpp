// Writes the animation readers' seeds with the animation writer: a skeleton with left and
// right legs, clips with keys and root motion, and a state machine that uses every table.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/anim/resource/anim_file_check.h"
#include "engine/resource/container/bina_file.h"
#include "tools/anim_writer/anim_writer.h"
#include "tools/pactool/pack_reader.h"

namespace {

using namespace rk::anim;

using Check = bool (*)(const void*, uint64_t, const char**);

// A seed the readers refuse would only exercise their refusals; each is checked first.
bool Readable(const pactool::Bytes& bytes, Check check, std::string* failure) {
    pactool::AlignedBuffer buffer(bytes.size());
    std::memcpy(buffer.Data(), bytes.data(), bytes.size());
    const rk::fnd::BinaFile file(buffer.Data(), bytes.size());
    const char* reason = "no data block";
    if (file.GetDataBlock(-1) != nullptr && check(file.GetDataBlock(-1), file.GetDataSize(-1), &reason)) return true;
    *failure = reason;
    return false;
}

bool Save(const std::filesystem::path& folder, const char* name, bool written, const pactool::Bytes& bytes,
          const std::string& error, Check check) {
    std::string failure = error;
    if (written && !Readable(bytes, check, &failure)) written = false;
    if (!written || !pactool::WriteWholeFile((folder / name).string(), bytes, &failure)) {
        std::fprintf(stderr, "%s: %s\n", name, failure.c_str());
        return false;
    }
    return true;
}

animwriter::SkeletonDesc Skeleton() {
    animwriter::SkeletonDesc skeleton;
    skeleton.bones = {{"Root", -1}, {"Hips", 0, {0, 1, 0, 0}}, {"Leg_L", 1, {0.2f, 0, 0, 0}},
                      {"Foot_L", 2, {0, -0.9f, 0, 0}}, {"Leg_R", 1, {-0.2f, 0, 0, 0}}, {"Foot_R", 4, {0, -0.9f, 0, 0}}};
    return skeleton;
}

animwriter::AnimationDesc Clip(bool root) {
    animwriter::AnimationDesc clip;
    clip.duration = 0.5f;
    clip.frameCount = 16;
    for (int bone = 0; bone < 6; ++bone) {
        animwriter::AnimationDesc::Track track;
        track.translation.frames = {0, 7, 15};
        track.translation.values = {{0, 0, 0, 0}, {0, 0.1f, 0, 0}, {0, 0, 0, 0}};
        track.rotation.frames = {0, 15};
        track.rotation.values = {{0, 0, 0, 1}, {0, 0.7071068f, 0, 0.7071068f}};
        track.scale.frames = {4};
        track.scale.values = {{1, 1, 1, 0}};
        clip.tracks.push_back(track);
    }
    if (root) clip.root = clip.tracks[0];
    return clip;
}

animwriter::StateMachineDesc Machine() {
    animwriter::StateMachineDesc m;
    m.clips = {{"idle", "idle", animwriter::ClipRecord(0, 15, true)}, {"walk", "walk", animwriter::ClipRecord(0, 15, true)},
               {"combo", "", animwriter::ClipRecord(0, 0, false)}};
    m.clips[1].record.triggerCount = 2;
    m.clips[2].record.flags = AsmClip::kFlagSequence;
    m.clips[2].record.sequenceCount = 2;
    m.sequenceClipIndices = {0, 1};
    m.triggers = {AsmTrigger{0, {0, 0, 0}, 3, 0, 0, 0, 1}, AsmTrigger{1, {0, 0, 0}, 5, 4, 1, -1, 2}};
    m.events = {"step", "swing"};
    m.triggerParameters = {"left"};
    m.variables = {"speed"};
    m.layers = {{"base", AsmLayer{0, {0, 0}, -1, {0}}}, {"upper", AsmLayer{0, {0, 0}, 0, {0}}}};
    m.boneMasks = {AsmBoneMask{{0}, 1, 0, {0}}};
    m.boneMaskBoneNames = {"Hips"};
    m.blendNodes = {AsmBlendNode{0, 0, -1, 0, {0, 0}, 0, 2, 1}, AsmBlendNode{2, 0, -1, -1, {0, 0}, 0, 0, 0},
                    AsmBlendNode{2, 0, -1, -1, {0, 0}, 1, 0, 1}, AsmBlendNode{4, 0, -1, -1, {0, 0}, 0, 0, 0}};
    m.rootNode = 3;
    m.states = {{"Idle", animwriter::ClipState(0)}, {"Move", animwriter::ClipState(0)}, {"Combo", animwriter::ClipState(2, 1)}};
    m.states[1].record.kind = AsmState::kKindBlendTree;
    m.states[0].record.transitionTable = 0;
    m.states[0].record.entryCount = 1;
    m.states[0].record.tagCount = 1;
    m.stateEntries = {"enter"};
    m.stateTagIndices = {0};
    m.tags = {"calm"};
    m.transitionTables = {{2, 0}};
    m.transitions = {{2, 1, 1, 0.2f, 0, {0, 0}}, {6, 0, 2, 0.1f, -1, {0, 0}}};
    return m;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: anim_seed_maker FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = std::filesystem::path(argv[1]) / "anim";
    std::filesystem::create_directories(folder);
    pactool::Bytes bytes;
    std::string error;
    bool ok = Save(folder, "biped.skl.pxd", animwriter::WriteSkeletonFile(Skeleton(), &bytes, &error), bytes, error,
                    &CheckSkeletonFile);
    ok = Save(folder, "walk.anm.pxd", animwriter::WriteAnimationFile(Clip(true), &bytes, &error), bytes, error,
                    &CheckAnimationFile) && ok;
    ok = Save(folder, "idle.anm.pxd", animwriter::WriteAnimationFile(Clip(false), &bytes, &error), bytes, error,
                    &CheckAnimationFile) && ok;
    ok = Save(folder, "player.asm", animwriter::WriteStateMachineFile(Machine(), &bytes, &error), bytes, error,
                    &CheckStateMachineFile) && ok;
    return ok ? 0 : 1;
}
