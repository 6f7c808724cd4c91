#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/anim/asm/animator_binding.h"
#include "engine/anim/asm/asm_instance.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_animator.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/anim/source/skeleton_mirror.h"
#include "engine/resource/container/bina_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Loads the resource over the block and, when it took the file, uses what it read.
template <class T>
T* LoadAs(void* block, uint64_t size) {
    auto* resource = static_cast<T*>(rk::fnd::ManagedResource::CreateSimple(T::GetTypeInfo(), "fuzz", fuzz::Heap()));
    resource->AddRef();
    resource->OnLoad(block, size, nullptr);
    return resource;
}

// Drives every state of an accepted file once, without animations bound.
void RunMachine(rk::anim::ResAnimator* animator, const std::vector<const char*>& states) {
    auto* skeleton = LoadAs<rk::anim::ResSkeletonPxd>(nullptr, 0);
    skeleton->CreateBones(1);
    rk::anim::AnimatorBinding binding;
    binding.Bind(animator, skeleton, [](std::string_view) { return nullptr; });
    rk::anim::LayerMixer* mixer = rk::anim::LayerMixer::Create(fuzz::Heap(), skeleton);
    {
        rk::anim::AsmInstance machine(fuzz::Heap(), &binding, mixer);
        machine.SetVariable("speed", 1.0f);
        for (const char* state : states) {
            machine.ChangeState(state);
            machine.Update(0.1f);
            machine.JumpToState(state);
            machine.Update(0.7f);
        }
    }
    mixer->Release();
    skeleton->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto buffer = fuzz::Copy(data, size);
    const rk::fnd::BinaFile file(buffer->Data(), size);
    void* block = file.GetDataBlock(-1);
    const uint64_t blockSize = block != nullptr ? file.GetDataSize(-1) : 0;

    auto* animator = LoadAs<rk::anim::ResAnimator>(buffer->Data(), size);
    std::vector<const char*> names;
    animator->GetStateNames(&names);
    std::vector<const char*> tags;
    for (const char* name : names) animator->GetStateTags(name, &tags);
    (void)animator->FindTransition(0, 0);
    if (animator->GetHeader() != nullptr) RunMachine(animator, names);
    animator->Release();
    if (block == nullptr) return 0;

    auto* skeleton = LoadAs<rk::anim::ResSkeletonPxd>(block, blockSize);
    (void)skeleton->FindBone("Leg_R");
    std::vector<uint8_t> mask(static_cast<size_t>(skeleton->GetBoneCount()));
    if (!mask.empty()) skeleton->GetSubtreeMask(0, mask.data());
    if (skeleton->GetBoneCount() > 0) {
        if (rk::anim::SkeletonMirror* mirror = skeleton->GetMirror()) mirror->Release();
    }

    auto* clip = LoadAs<rk::anim::ResAnimationPxd>(block, blockSize);
    std::vector<rk::math::Transform> pose;
    for (const float time : {-1.0f, 0.0f, 0.37f, 10.0f}) clip->Sample(time, &pose);
    clip->OnUnload(nullptr, 0);
    clip->Release();
    skeleton->OnUnload(nullptr, 0);
    skeleton->Release();
    return 0;
}
