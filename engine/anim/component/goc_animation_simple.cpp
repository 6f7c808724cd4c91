#include "engine/anim/component/goc_animation_simple.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "engine/anim/mixer/clip_layer.h"
#include "engine/anim/mixer/layer_mixer.h"
#include "engine/anim/resource/res_animation_pxd.h"
#include "engine/anim/resource/res_skeleton_pxd.h"
#include "engine/core/reflection/rfl_member_record.h"
#include "engine/core/reflection/rfl_member_ref.h"
#include "engine/core/reflection/rfl_object_ref.h"
#include "engine/core/reflection/rfl_type_code.h"
#include "engine/core/reflection/rfl_type_record.h"
#include "engine/core/string/dynamic_string.h"
#include "engine/resource/pack/packfile.h"

namespace rk::anim {

namespace {
constexpr uint16_t kSimpleFlags = 0x2001;

// The spawn parameters as they lie in memory.
struct SimpleAnimationSpawner {
    qel::ut::DynamicString resSkeleton;
    qel::ut::DynamicString resAnimation;
};
static_assert(sizeof(SimpleAnimationSpawner) == 32);

constexpr const char* kSkeletonCaption = "\u30b9\u30b1\u30eb\u30c8\u30f3\u30ea\u30bd\u30fc\u30b9\u540d";
constexpr const char* kAnimationCaption =
    "\u30a2\u30cb\u30e1\u30fc\u30b7\u30e7\u30f3\u30ea\u30bd\u30fc\u30b9\u540d";
const fnd::RflAttribute kSkeletonAttributes[] = {{"Caption", {kSkeletonCaption, nullptr}}};
const fnd::RflAttribute kAnimationAttributes[] = {{"Caption", {kAnimationCaption, nullptr}}};
const fnd::RflAttributeList kSkeletonAttributeList{kSkeletonAttributes, 1};
const fnd::RflAttributeList kAnimationAttributeList{kAnimationAttributes, 1};
const fnd::RflMemberRecord kSpawnerMembers[] = {
    {"resSkeleton", nullptr, nullptr, fnd::RflType::kString, 0, 0, 0,
     static_cast<uint32_t>(offsetof(SimpleAnimationSpawner, resSkeleton)), &kSkeletonAttributeList},
    {"resAnimation", nullptr, nullptr, fnd::RflType::kString, 0, 0, 0,
     static_cast<uint32_t>(offsetof(SimpleAnimationSpawner, resAnimation)), &kAnimationAttributeList},
};
const fnd::RflTypeRecord kSpawnerRecord{"GOCSimpleAnimationSpawner", nullptr, sizeof(SimpleAnimationSpawner), nullptr,
                                        0, kSpawnerMembers, 2, nullptr, nullptr};

bool DerivesFromSpawner(const fnd::RflTypeRecord* record) {
    for (; record != nullptr; record = record->GetParent()) {
        if (record == &kSpawnerRecord) return true;
    }
    return false;
}
}  // namespace

const fnd::RflTypeRecord* GOCAnimationSimple::GetSpawnerRecord() { return &kSpawnerRecord; }

void GOCAnimationSimple::SetupFromSpawnInfo(const SimpleAnimationSpawnInfo& info) {
    const char* name = "";
    if (info.parameters != nullptr && DerivesFromSpawner(info.parameterClass)) {
        const fnd::RflObjectRef parameters(const_cast<void*>(info.parameters), info.parameterClass);
        if (const char* text = parameters.FindMember("resSkeleton").GetText()) name = text;
    }
    AnimationSetupInfo setup;
    if (info.packfile != nullptr) {
        setup.skeleton = static_cast<ResSkeletonPxd*>(info.packfile->GetResource(ResSkeletonPxd::GetTypeInfo(), name));
    }
    Setup(setup);
}

const game::ClassNode GOCAnimationSimple::kClassNode{&GOCAnimationSingle::kClassNode};

const game::GOComponentClass* GOCAnimationSimple::GetStaticClass() {
    static const game::GOComponentClass record("GOCAnimationSimple", &kClassNode, GOCAnimationSingle::GetStaticClass(),
                                               &GOCAnimation::kFamily, sizeof(GOCAnimationSimple), &Create, 16, nullptr);
    return &record;
}

game::GOComponent* GOCAnimationSimple::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) GOCAnimationSimple(allocator);
}

GOCAnimationSimple::GOCAnimationSimple(qel::fnd::IAllocator* allocator) : GOCAnimationSingle(allocator) {
    SetClassRecord(GetStaticClass());
    SetFlags(static_cast<uint16_t>(GetFlags() | kSimpleFlags));
    clips_.reserve(1);
}

GOCAnimationSimple::~GOCAnimationSimple() { ReleaseClips(); }

void GOCAnimationSimple::AddClip(std::string_view name, ResAnimationPxd* animation, uint8_t kind) {
    if (animation == nullptr) return;
    SimpleClip clip;
    clip.kind = kind;
    const size_t length = std::min(name.size(), SimpleClip::kNameSize - 1);
    std::memcpy(clip.name.data(), name.data(), length);
    clip.layer = ClipLayer::Create(GetAllocator(), animation, kind == SimpleClip::kLoop);
    if (clip.layer == nullptr) return;
    clips_.push_back(clip);
}

int32_t GOCAnimationSimple::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips_.size(); ++i) {
        if (name == std::string_view(clips_[i].name.data())) return static_cast<int32_t>(i);
    }
    return -1;
}

void GOCAnimationSimple::NotifyClipChanged() {
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnClipChanged(this);
}

void GOCAnimationSimple::Start(int32_t index) {
    LayerMixer* mixer = GetMixer();
    if (current_ >= 0) mixer->RemoveLayer(clips_[current_].layer);
    current_ = index;
    SimpleClip& clip = clips_[index];
    mixer->AddLayer(clip.layer);
    const bool backwards = clip.kind == SimpleClip::kPlayOnce && clip.speed < 0.0f;
    clip.layer->SetTime(backwards ? clip.layer->GetAnimation()->GetDuration() : 0.0f);
    clip.layer->SetSpeed(clip.speed);
    NotifyClipChanged();
}

bool GOCAnimationSimple::Play(std::string_view name) {
    const int32_t index = FindClip(name);
    if (index < 0) return false;
    if (GetModel() == nullptr || GetMixer() == nullptr) {
        pending_ = index;
        return true;
    }
    Start(index);
    return true;
}

void GOCAnimationSimple::Stop() {
    if (current_ < 0) return;
    if (GetMixer() != nullptr) GetMixer()->RemoveLayer(clips_[current_].layer);
    current_ = -1;
    NotifyClipChanged();
}

float GOCAnimationSimple::GetCurrentTime() const { return current_ >= 0 ? clips_[current_].layer->GetTime() : 0.0f; }

float GOCAnimationSimple::GetCurrentSpeed() const { return current_ >= 0 ? clips_[current_].speed : 0.0f; }

void GOCAnimationSimple::SetCurrentSpeed(float speed) {
    if (current_ < 0) return;
    clips_[current_].speed = speed;
    clips_[current_].layer->SetSpeed(speed);
}

float GOCAnimationSimple::GetClipDuration(int32_t clip) const {
    if (clip < 0 || clip >= GetClipCount()) return 0.0f;
    return clips_[clip].layer->GetAnimation()->GetDuration();
}

void GOCAnimationSimple::RemoveListener(SimpleAnimationListener* listener) {
    if (const auto found = std::find(listeners_.begin(), listeners_.end(), listener); found != listeners_.end()) {
        listeners_.erase(found);
    }
}

void GOCAnimationSimple::ReleaseClips() {
    if (current_ >= 0 && GetMixer() != nullptr) GetMixer()->RemoveLayer(clips_[current_].layer);
    current_ = -1;
    while (!clips_.empty()) {
        clips_.back().layer->Release();
        clips_.pop_back();
    }
}

void GOCAnimationSimple::OnGOCEvent(uint32_t event, game::GameObject* object, void* argument) {
    if (event == kEventDetached) ReleaseClips();
    GOCAnimationSingle::OnGOCEvent(event, object, argument);
    // A clip asked for before the model came starts once it is there.
    if (pending_ >= 0 && GetModel() != nullptr && GetMixer() != nullptr && pending_ < GetClipCount()) {
        const int32_t pending = pending_;
        pending_ = -1;
        Start(pending);
    }
}

void GOCAnimationSimple::OnModelBound() {}

void GOCAnimationSimple::OnModelUnbound() {
    if (current_ < 0) return;
    if (GetMixer() != nullptr) GetMixer()->RemoveLayer(clips_[current_].layer);
    current_ = -1;
}

bool GOCAnimationSimple::Advance(float deltaTime) {
    if (GetMixer() != nullptr) GetMixer()->AdvanceLayers(deltaTime);
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnAdvance(this, deltaTime);
    return false;
}

}  // namespace rk::anim
