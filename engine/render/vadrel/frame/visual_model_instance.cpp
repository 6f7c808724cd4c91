#include "engine/render/vadrel/frame/visual_model_instance.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"
#include "engine/render/base/scratch_allocator.h"
#include "engine/render/resource/animation_binding.h"
#include "engine/render/resource/mesh_resource.h"
#include "engine/render/resource/model_data.h"
#include "engine/render/resource/rendering_pass_gatherer.h"
#include "engine/render/vadrel/frame/render_state_key_merge.h"

namespace rk::vadrel {
namespace {

constexpr float kVisualIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kVisualNodeIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
constexpr uint32_t kColorGroups = VisualModelInstance::kColorGroupCount;
constexpr uint32_t kColorMaskBits = 20;
constexpr uint32_t kAmbientBits = 0x70;     // ambient red, green and blue
constexpr uint32_t kAmbientAlphaBit = 0x80;
constexpr uint32_t kFifthGroupFirstBit = 16;
constexpr uint32_t kFifthGroupFloats[4] = {16, 17, 18, 20};
constexpr const char* kColorParameters[kColorGroups] = {
    "diffuse_color", "ambient_color", "specular_color", "emissive_color", "opacity_reflection_refraction_spectype"};
constexpr uint32_t kSettingsLowBits = 0xF;
constexpr uint32_t kSettingsBit28 = 1u << 28;
constexpr uint32_t kSettingsBit29 = 1u << 29;
constexpr uint32_t kSettingsBit30 = 1u << 30;
constexpr uint32_t kSettingsBit31 = 1u << 31;

void SetVisualBit(uint32_t& word, uint32_t bit, bool on) { word = on ? (word | bit) : (word & ~bit); }

struct VisualTexCoordTarget {
    const char* target;
    const char* parameter;
};
constexpr VisualTexCoordTarget kVisualTexCoordTargets[] = {
    {"diffuse", "TexcoordMtx_diffuse"},
    {"diffuse1", "TexcoordMtx_diffuse1"},
    {"diffuse2", "TexcoordMtx_diffuse2"},
    {"diffuse3", "TexcoordMtx_diffuse3"},
    {"normal", "TexcoordMtx_normal"},
    {"normal1", "TexcoordMtx_normal1"},
    {"specular", "TexcoordMtx_specular"},
    {"specular1", "TexcoordMtx_specular1"},
    {"emission", "TexcoordMtx_emission"},
    {"emission1", "TexcoordMtx_emission1"},
    {"transparency", "TexcoordMtx_transparency"},
    {"transparency1", "TexcoordMtx_transparency1"},
    {"reflection", "TexcoordMtx_reflection"},
    {"reflection1", "TexcoordMtx_reflection1"},
};
// Scale 1, no rotation, no translation: the two rows of the texture-coordinate transform.
constexpr float kVisualIdentityTexCoord[8] = {1, 0, 0, 0, 0, 1, 0, 0};
constexpr uint32_t kVisualTexCoordRows = 2;
// Both buffers' data is owned by the instance; the slot's textures are held.
constexpr uint32_t kVisualSlotOwnership = 3;

// The render categories a visual instance's settings may merge.
const NameSymbol kVisualOpaqueCategory("opaque");
const NameSymbol kVisualPunchthroughCategory("punchthrough");
constexpr uint8_t kVisualMatchedRun = 9;
constexpr uint8_t kVisualMatchedRunBit31 = 10;
constexpr uint8_t kVisualHighListRun = 2;
constexpr uint32_t kVisualHighListShift = 31;

GatherListPolicy VisualListPolicy(const ModelInstance& instance, const DrawListDescriptor& list) {
    const uint32_t settings = static_cast<const VisualModelInstance&>(instance).GetSettings();
    GatherListPolicy policy;
    if ((settings & kSettingsLowBits & list.extra) != 0) {
        policy.aliasFrom = reinterpret_cast<uint64_t>(kVisualOpaqueCategory.GetEntry());
        policy.aliasTo = reinterpret_cast<uint64_t>(kVisualPunchthroughCategory.GetEntry());
        policy.runFlags = (settings & kSettingsBit31) != 0 ? kVisualMatchedRunBit31 : kVisualMatchedRun;
    }
    if ((list.extra >> kVisualHighListShift) != 0 && (settings & kSettingsBit31) != 0) {
        policy.runFlags = static_cast<uint8_t>(policy.runFlags | kVisualHighListRun);
    }
    return policy;
}

// The two-bit field at bits 41 and 42 with its marker at 43: value 1, specified.
constexpr uint64_t kVisualAdjustedKeyField = 0xa0000000000ull;
constexpr uint64_t kVisualAdjustedKeyMask = uint64_t{7} << 41;
constexpr uint32_t kVisualAdjustedKindFlag = 1u << 29;
// The instance-data pass needs the passes before it and the one after it.
constexpr uint32_t kVisualInstanceDataLeastPasses = 5;
// What the instance-data pass reads when the instance counts no instances or has no
// per-node data: one instance's entries, zero.
constexpr float kVisualEmptyInstanceData[VisualModelInstance::kInstanceDataEntries][4] = {};

uint64_t VisualRoundUp16(uint64_t bytes) { return (bytes + 15) & ~uint64_t{15}; }

// The first material slot's global-illumination inputs: texture slots (and float4 pairs)
// 7 and 8, and 9 only with the third texture; the switches of the two kinds and of the
// third texture.
constexpr uint32_t kVisualIlluminationFirstSlot = 7;
constexpr uint32_t kVisualIlluminationSlotCount = 3;
constexpr uint32_t kVisualIlluminationOptional = 2;
constexpr uint32_t kVisualTransferBool = 4;
constexpr uint32_t kVisualGaussiansBool = 5;
constexpr uint32_t kVisualThirdTextureBool = 6;

const char* VisualNameText(const void* handle) {
    const auto* name = static_cast<const NameSymbolEntry*>(handle);
    return name != nullptr ? name->GetText() : nullptr;
}

}  // namespace

MotionHistory::~MotionHistory() { ReleaseBuffers(); }

void MotionHistory::ReleaseBuffers() {
    for (BlobObject*& buffer : buffers_) {
        if (buffer != nullptr) buffer->Release();
        buffer = nullptr;
    }
    size_ = 0;
}

void MotionHistory::Reset(const void* initial, uint32_t size, bool copyForward) {
    ReleaseBuffers();
    copyForward_ = copyForward;
    current_ = 0;
    stamps_[0] = stamps_[1] = 0;
    if (size == 0) return;
    for (BlobObject*& buffer : buffers_) {
        buffer = BlobObject::Create(size);
        if (buffer == nullptr) {
            ReleaseBuffers();
            return;
        }
        buffer->AddRef();
        std::memcpy(buffer->Data(), initial, size);
    }
    size_ = size;
}

bool MotionHistory::Write(uint32_t stamp, uint32_t offset, const void* data, uint32_t size) {
    if (uint64_t{offset} + size > size_) return false;
    bool flipped = false;
    if (stamps_[current_] != stamp) {
        const uint32_t old = current_;
        current_ ^= 1u;
        if (copyForward_) std::memcpy(buffers_[current_]->Data(), buffers_[old]->Data(), size_);
        stamps_[current_] = stamp;
        flipped = true;
    }
    std::memcpy(static_cast<uint8_t*>(buffers_[current_]->Data()) + offset, data, size);
    return flipped;
}

uint32_t MaterialColorFloatOfBit(uint32_t bit) {
    return bit < kFifthGroupFirstBit ? bit : kFifthGroupFloats[(bit - kFifthGroupFirstBit) % 4];
}

void FillMaterialColorDefaults(MaterialColorRecord& record) {
    for (uint32_t bit = 0; bit < kColorMaskBits; ++bit) {
        if ((record.mask & (1u << bit)) == 0) record.values[MaterialColorFloatOfBit(bit)] = 1.0f;
    }
    if ((record.mask & kAmbientBits) != 0) {
        record.mask |= kAmbientAlphaBit;
        record.values[MaterialColorFloatOfBit(7)] = 1.0f;
    }
}

// The slot's float4 values of colour group `group`, or null when it lacks the parameter.
float* VisualColorValues(const ParameterValueSet& slot, uint32_t group) {
    NameSymbolEntry* name = NameSymbolTable::Intern(kColorParameters[group]);
    const uint32_t index = slot.FindIndex(name);
    if (name != nullptr) name->Release();
    return index < slot.GetCount(kParameterConstants) ? slot.GetFloat4ArrayData(index) : nullptr;
}

uint32_t ApplyMaterialColorRecord(const MaterialColorRecord& record, ParameterValueSet& slot) {
    uint32_t written = 0;
    for (uint32_t group = 0; group < kColorGroups; ++group) {
        const uint32_t groupMask = (record.mask >> (group * 4)) & 0xFu;
        if (groupMask == 0) continue;
        float* value = VisualColorValues(slot, group);
        if (value == nullptr) continue;
        for (uint32_t c = 0; c < 4; ++c) {
            if ((groupMask & (1u << c)) != 0) value[c] = record.values[MaterialColorFloatOfBit(group * 4 + c)];
        }
        ++written;
    }
    return written;
}

const char* TexCoordParameterOfTarget(const char* target) {
    if (target == nullptr) return nullptr;
    for (const VisualTexCoordTarget& entry : kVisualTexCoordTargets) {
        if (std::strcmp(entry.target, target) == 0) return entry.parameter;
    }
    return nullptr;
}

VisualModelInstance::VisualModelInstance() {
    SetupHistories(0);
    matrixSets = &worldSet_;
    matrixSetCount = 1;
}

void VisualModelInstance::PointMatrixSetAtWorld() {
    worldPointers_[0] = reinterpret_cast<const Matrix44*>(world_.GetCurrent());
}

VisualModelInstance::~VisualModelInstance() {
    SetPerNodeData(nullptr);
    SetMaterialColorPlayer(nullptr);
    SetPatternPlayer(nullptr);
    SetTexCoordPlayer(nullptr);
    SetVisibilityPlayer(nullptr);
    for (VisualAnimationSet*& set : sets_) {
        if (set != nullptr) set->Release();
        set = nullptr;
    }
    // The slot points into the histories' buffers, which go with the instance.
    if (ParameterValueSet* slot = GetFirstSlotParameters()) {
        slot->SetFloat4ArrayData(kWorldCurrentParameter, nullptr, 0);
        slot->SetFloat4ArrayData(kWorldPreviousParameter, nullptr, 0);
        slot->SetFloat4ArrayData(kNodeCurrentParameter, nullptr, 0);
        slot->SetFloat4ArrayData(kNodePreviousParameter, nullptr, 0);
    }
}

bool VisualModelInstance::Setup(ModelData* model, LevelEntry* levels) {
    if (!ModelInstance::Setup(model, levels)) return false;
    // Culled by the first level's box in the model's own space, which the gather places
    // with the world matrix (matrix set 0) each frame; a model without a level has none.
    SetBounds(GetBounds(), false);
    const MeshResource* first = FirstLevel();
    // The gather reads one word per draw item of the model data: never fewer than it has.
    const uint32_t levelItems = first != nullptr ? first->GetDrawItemCount() : 0;
    drawFlags_.assign(std::max<uint32_t>(levelItems, model->GetDrawItemCount()), kVisibleDrawItem);
    drawItemViewMasks = drawFlags_.empty() ? nullptr : drawFlags_.data();
    SetupHistories(first != nullptr ? first->GetNodeCount() : 0);
    const MaterialSlotSet* slots = GetMaterialSlots();
    ownColors_.assign(slots != nullptr ? slots->slots.size() : 0, OwnColors{});
    for (uint32_t s = 0; s < ownColors_.size(); ++s) KeepOwnColors(s);
    ParameterValueSet* slot = GetFirstSlotParameters();
    if (slot == nullptr) return true;
    (void)slot->SetOwnership(kVisualSlotOwnership);
    BindHistory(world_, kWorldCurrentParameter, kWorldPreviousParameter);
    if (IsSkinned()) {
        BindHistory(nodes_, kNodeCurrentParameter, kNodePreviousParameter);
        slot->SetBool(kSkinningBool, true);
    }
    return true;
}

ParameterValueSet* VisualModelInstance::GetFirstSlotParameters() const {
    const MaterialSlotSet::Slot* slot = GetMaterialSlot(0);
    return slot != nullptr && slot->parameters != nullptr ? &slot->parameters->Set() : nullptr;
}

void VisualModelInstance::BindHistory(const MotionHistory& history, uint32_t current, uint32_t previous) const {
    ParameterValueSet* slot = GetFirstSlotParameters();
    if (slot == nullptr || history.GetSize() == 0) return;
    const uint32_t vectors = history.GetSize() / 16;
    // The slot holds the blobs and reads them in place.
    slot->SetFloat4ArrayData(current, static_cast<float*>(history.GetCurrentBlob()->Data()), vectors);
    slot->SetFloat4ArrayData(previous, static_cast<float*>(history.GetPreviousBlob()->Data()), vectors);
}

void VisualModelInstance::RefreshStamps() const {
    ParameterValueSet* slot = GetFirstSlotParameters();
    if (slot == nullptr) return;
    uint32_t stamps[4];
    GetStamps(stamps);
    float raw[4];
    std::memcpy(raw, stamps, sizeof(raw));
    (void)slot->SetFloat4Array(kStampParameter, raw, 1);
}

uint32_t VisualModelInstance::GetDrawFlags(uint32_t item) const {
    return item < drawFlags_.size() ? drawFlags_[item] : 0;
}

void VisualModelInstance::SetMeshIndexVisible(uint32_t mesh, bool visible) {
    const MeshResource* first = FirstLevel();
    const MeshRecord* record = first != nullptr ? first->GetMesh(mesh) : nullptr;
    if (record == nullptr) return;
    const uint64_t end = std::min<uint64_t>(uint64_t{record->firstDrawItem} + record->drawItemCount, drawFlags_.size());
    for (uint64_t item = record->firstDrawItem; item < end; ++item) drawFlags_[item] = visible ? kVisibleDrawItem : 0u;
}

void VisualModelInstance::SetMeshVisible(const NameSymbolEntry* mesh, bool visible) {
    const MeshResource* first = FirstLevel();
    if (first == nullptr || mesh == nullptr) return;
    for (uint32_t m = 0; m < first->GetMeshCount(); ++m) {
        if (first->GetMesh(m)->name == mesh) SetMeshIndexVisible(m, visible);
    }
}

template <typename Player>
void HoldVisualPlayer(Player*& held, Player* player, bool& animated) {
    if (player != nullptr) player->AddRef();
    if (held != nullptr) held->Release();
    held = player;
    if (player != nullptr) animated = true;
}

void VisualModelInstance::SetMaterialColorPlayer(MaterialAnimationBinding* player) {
    HoldVisualPlayer(colorPlayer_, player, animated_);
}
void VisualModelInstance::SetPatternPlayer(TexturePatternAnimationBinding* player) {
    HoldVisualPlayer(patternPlayer_, player, animated_);
}
void VisualModelInstance::SetTexCoordPlayer(UvAnimationBinding* player) {
    HoldVisualPlayer(texCoordPlayer_, player, animated_);
}
void VisualModelInstance::SetVisibilityPlayer(VisibilityAnimationBinding* player) {
    HoldVisualPlayer(visibilityPlayer_, player, animated_);
}
void VisualModelInstance::SetAnimationSet(VisualAnimationKind kind, VisualAnimationSet* set) {
    HoldVisualPlayer(sets_[static_cast<uint32_t>(kind)], set, animated_);
}

ParameterValueSet* VisualModelInstance::SlotParametersOfMaterial(uint32_t material) const {
    const MeshResource* first = FirstLevel();
    if (first == nullptr || material >= first->GetMaterialCount()) return nullptr;
    const MaterialSlotSet::Slot* slot = GetMaterialSlot(FindMaterialIndex(first->GetMaterialName(material)));
    return slot != nullptr && slot->parameters != nullptr ? &slot->parameters->Set() : nullptr;
}

bool VisualModelInstance::StepSlot(VisualAnimationKind kind, AnimationBinding* player, float deltaTime) {
    if (VisualAnimationSet* set = GetAnimationSet(kind)) {
        set->Step(deltaTime);
        return true;
    }
    if (player == nullptr) return false;
    player->Update(deltaTime);
    return true;
}

void VisualModelInstance::Advance(float deltaTime) {
    if (StepSlot(VisualAnimationKind::kMaterial, colorPlayer_, deltaTime) && visible_) ApplyMaterialColors();
    if (StepSlot(VisualAnimationKind::kTexCoord, texCoordPlayer_, deltaTime) && visible_) (void)ApplyTexCoords();
    if (StepSlot(VisualAnimationKind::kTexturePattern, patternPlayer_, deltaTime) && visible_) ApplyPatterns();
    if (StepSlot(VisualAnimationKind::kVisibility, visibilityPlayer_, deltaTime) && visible_) ApplyVisibility();
}

bool VisualModelInstance::EvaluateColors(const NameSymbolEntry* material, MaterialAnimationBinding::Output* out) const {
    if (VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kMaterial)) return set->EvaluateMaterial(material, out);
    return colorPlayer_ != nullptr && colorPlayer_->Evaluate(material, out);
}

uint32_t VisualModelInstance::TexCoordRecordCount() const {
    if (VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kTexCoord)) return set->GetRecordCount();
    return texCoordPlayer_ != nullptr ? texCoordPlayer_->GetRecordCount() : 0;
}

uint32_t VisualModelInstance::PatternRecordCount() const {
    if (VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kTexturePattern)) return set->GetRecordCount();
    return patternPlayer_ != nullptr ? patternPlayer_->GetRecordCount() : 0;
}

void VisualModelInstance::KeepOwnColors(uint32_t slot) {
    const MaterialSlotSet::Slot* held = GetMaterialSlot(slot);
    if (slot >= ownColors_.size() || held == nullptr || held->parameters == nullptr) return;
    OwnColors& own = ownColors_[slot];
    if (own.kept && own.source == held->parameters) return;
    own = OwnColors{};
    own.source = held->parameters;
    for (uint32_t group = 0; group < kColorGroups; ++group) {
        const float* values = VisualColorValues(held->parameters->Set(), group);
        if (values == nullptr) continue;
        own.present = static_cast<uint8_t>(own.present | (1u << group));
        std::copy(values, values + 4, own.values[group]);
    }
    // Values without colours keep nothing: the colours of values the slot is given later
    // are kept when an animation first colours them.
    own.kept = own.present != 0;
}

void VisualModelInstance::RestoreOwnColors(uint32_t slot) {
    const MaterialSlotSet::Slot* held = GetMaterialSlot(slot);
    if (slot >= ownColors_.size() || !ownColors_[slot].kept || held == nullptr ||
        held->parameters != ownColors_[slot].source) {
        return;
    }
    const OwnColors& own = ownColors_[slot];
    for (uint32_t group = 0; group < kColorGroups; ++group) {
        if ((own.present & (1u << group)) == 0) continue;
        if (float* values = VisualColorValues(held->parameters->Set(), group)) {
            std::copy(own.values[group], own.values[group] + 4, values);
        }
    }
}

void VisualModelInstance::RestoreMaterialColors() {
    const MeshResource* first = FirstLevel();
    for (uint32_t m = 0; first != nullptr && m < first->GetMaterialCount(); ++m) {
        RestoreOwnColors(FindMaterialIndex(first->GetMaterialName(m)));
    }
}

void VisualModelInstance::RestoreMaterialColors(const NameSymbolEntry* material) {
    if (material != nullptr) RestoreOwnColors(FindMaterialIndex(material));
}

void VisualModelInstance::ApplyMaterialColors() {
    const MeshResource* first = FirstLevel();
    for (uint32_t m = 0; first != nullptr && m < first->GetMaterialCount(); ++m) {
        ParameterValueSet* slot = SlotParametersOfMaterial(m);
        if (slot == nullptr) continue;
        MaterialAnimationBinding::Output output{};
        if (!EvaluateColors(first->GetMaterialName(m), &output)) continue;
        KeepOwnColors(FindMaterialIndex(first->GetMaterialName(m)));
        MaterialColorRecord record;
        record.mask = output.mask;
        std::copy(std::begin(output.values), std::end(output.values), record.values);
        FillMaterialColorDefaults(record);
        (void)ApplyMaterialColorRecord(record, *slot);
    }
}

uint32_t VisualModelInstance::ApplyTexCoords() {
    const MeshResource* first = FirstLevel();
    uint32_t set = 0;
    // Room for every record the player has, so no material can ask for more.
    std::vector<UvAnimationBinding::Transform> transforms(std::max(TexCoordRecordCount(), 1u));
    VisualAnimationSet* animations = GetAnimationSet(VisualAnimationKind::kTexCoord);
    for (uint32_t m = 0; first != nullptr && m < first->GetMaterialCount(); ++m) {
        ParameterValueSet* slot = SlotParametersOfMaterial(m);
        if (slot == nullptr) continue;
        UvAnimationBinding::Output output{0, transforms.data()};
        const bool answered = animations != nullptr ? animations->EvaluateTexCoords(m, &output)
                                             : texCoordPlayer_ != nullptr && texCoordPlayer_->Evaluate(m, &output);
        if (!answered) continue;
        for (uint32_t t = 0; t < std::min(output.count, kMostTexCoordRecords); ++t) {
            const UvAnimationBinding::Transform& transform = transforms[t];
            for (uint32_t p = 0; p < transform.parameterCount && transform.parameters != nullptr; ++p) {
                const char* target = VisualNameText(transform.parameters[p]);
                const char* parameter = TexCoordParameterOfTarget(target);
                if (parameter == nullptr) {
                    (void)std::snprintf(diagnostic_, sizeof(diagnostic_), "Unsupported UV animation. Target = %s.\n",
                                        target != nullptr ? target : "");
                    continue;
                }
                if (slot->SetFloat4ArrayByName(parameter, transform.transform, kVisualTexCoordRows)) ++set;
            }
        }
    }
    return set;
}

void VisualModelInstance::ApplyPatterns() {
    const MeshResource* first = FirstLevel();
    std::vector<TexturePatternAnimationBinding::Assignment> assignments(std::max(PatternRecordCount(), 1u));
    VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kTexturePattern);
    for (uint32_t m = 0; first != nullptr && m < first->GetMaterialCount(); ++m) {
        ParameterValueSet* slot = SlotParametersOfMaterial(m);
        if (slot == nullptr) continue;
        TexturePatternAnimationBinding::Output output{0, assignments.data()};
        const bool answered = set != nullptr ? set->EvaluatePattern(m, &output)
                                             : patternPlayer_ != nullptr && patternPlayer_->Evaluate(m, &output);
        if (!answered) continue;
        for (uint32_t a = 0; a < output.count; ++a) {
            const auto* name = static_cast<const NameSymbolEntry*>(assignments[a].parameter);
            if (assignments[a].texture != nullptr && name != nullptr) (void)slot->SetTextureById(name, assignments[a].texture);
        }
    }
}

void VisualModelInstance::ApplyVisibility() {
    const MeshResource* first = FirstLevel();
    for (uint32_t m = 0; first != nullptr && m < first->GetMeshCount(); ++m) {
        uint8_t visible = 1;
        const NameSymbolEntry* name = first->GetMesh(m)->name;
        VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kVisibility);
        const bool answered = set != nullptr ? set->EvaluateVisibility(name, &visible)
                                             : visibilityPlayer_ != nullptr && visibilityPlayer_->Evaluate(name, &visible);
        if (answered) SetMeshIndexVisible(m, visible != 0);
    }
}

void VisualModelInstance::ShowMeshesOf(const VisibilityAnimationBinding& player) {
    for (uint32_t r = 0; const VisibilityAnimationBinding::Record* record = player.GetRecord(r); ++r) {
        SetMeshVisible(record->meshName, true);
    }
}

// A kind's set stands for all its animations, so undoing goes through each of them.
void VisualModelInstance::ResetVisibility() {
    if (VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kVisibility)) {
        for (uint32_t i = 0; i < set->GetBindingCount(); ++i) {
            if (const AnimationBinding* binding = set->GetBinding(i)) {
                ShowMeshesOf(*static_cast<const VisibilityAnimationBinding*>(binding));
            }
        }
        return;
    }
    if (visibilityPlayer_ != nullptr) ShowMeshesOf(*visibilityPlayer_);
}

void VisualModelInstance::ResetTexCoordAnimation() {
    if (VisualAnimationSet* set = GetAnimationSet(VisualAnimationKind::kTexCoord)) {
        for (uint32_t i = 0; i < set->GetBindingCount(); ++i) {
            if (AnimationBinding* binding = set->GetBinding(i)) ResetTexCoordAnimation(*static_cast<UvAnimationBinding*>(binding));
        }
        return;
    }
    if (texCoordPlayer_ != nullptr) ResetTexCoordAnimation(*texCoordPlayer_);
}

void VisualModelInstance::ResetTexCoordAnimation(UvAnimationBinding& player) {
    const MeshResource* first = FirstLevel();
    if (first == nullptr) return;
    std::vector<UvAnimationBinding::Transform> transforms(std::max(player.GetRecordCount(), 1u));
    for (uint32_t m = 0; m < first->GetMaterialCount(); ++m) {
        ParameterValueSet* slot = SlotParametersOfMaterial(m);
        UvAnimationBinding::Output output{0, transforms.data()};
        if (slot == nullptr || !player.Evaluate(m, &output)) continue;
        for (uint32_t t = 0; t < output.count; ++t) {
            for (uint32_t p = 0; p < transforms[t].parameterCount && transforms[t].parameters != nullptr; ++p) {
                if (const char* parameter = TexCoordParameterOfTarget(VisualNameText(transforms[t].parameters[p]))) {
                    (void)slot->SetFloat4ArrayByName(parameter, kVisualIdentityTexCoord, kVisualTexCoordRows);
                }
            }
        }
    }
}

void VisualModelInstance::CullSelf(GatherInstanceRecord& record, GatherCullingContext& context) {
    GatherEmitInstance(context, record, &VisualListPolicy);
}

void VisualModelInstance::OnGatherSlot(GatherCullingContext& context, void* slotRecord) {
    if (slotRecord != nullptr) AdjustDraw(context, *static_cast<VisualListKindRecord*>(slotRecord));
}

void VisualModelInstance::AdjustDraw(GatherCullingContext& context, VisualListKindRecord& record) {
    if ((settings_ & kSettingsBit28) != 0) {
        record.flags |= kVisualAdjustedKindFlag;
        RenderStateKey override;
        override.word[0] = kVisualAdjustedKeyField;
        MergeRenderStateKeys(record.stateKey, record.stateKey, override);
        record.keyMask = ~kVisualAdjustedKeyMask;
    }
    CopyInstanceDataBinding(context, record);
    drawAdjusted_ = true;
}

// The copies live in the culling side's memory, which lasts the frame: the parameter build
// reads them after the culling is over. The builder's own binding stays as it was, so
// other instances of the kind keep reading their own data.
void VisualModelInstance::CopyInstanceDataBinding(GatherCullingContext& context,
                                                  VisualListKindRecord& record) const {
    if (record.passCount < kVisualInstanceDataLeastPasses || record.passList == nullptr ||
        record.passEntries == nullptr || context.cullingSide == nullptr) {
        return;
    }
    const VisualPassEntry& entry = record.passEntries[kInstanceDataPass];
    const VisualPassBinding* binding = record.passList[kInstanceDataPass];
    if (entry.kind != kInstanceDataPassKind || entry.bindingCount != 1 || binding == nullptr) return;
    const uint64_t listBytes = uint64_t{record.passCount} * sizeof(record.passList[0]);
    auto* copy = static_cast<VisualPassBinding*>(context.cullingSide->Allocate(VisualRoundUp16(sizeof(VisualPassBinding))));
    auto* list = static_cast<const VisualPassBinding**>(context.cullingSide->Allocate(VisualRoundUp16(listBytes)));
    if (copy == nullptr || list == nullptr) return;
    std::memcpy(copy, binding, sizeof(VisualPassBinding));
    if (instanceCount != 0 && perNodeData_ != nullptr) {
        copy->constants = {perNodeData_->Data(), uint64_t{instanceCount} * kInstanceDataEntries};
    } else {
        copy->constants = {kVisualEmptyInstanceData, kInstanceDataEntries};
    }
    std::memcpy(list, record.passList, listBytes);
    list[kInstanceDataPass] = copy;
    record.passList = list;
}

void VisualModelInstance::SetPerNodeData(BlobObject* block) {
    if (block != nullptr) block->AddRef();
    if (perNodeData_ != nullptr) perNodeData_->Release();
    perNodeData_ = block;
}

void VisualModelInstance::SetBounds(const float* box, bool world) {
    bounds = box;
    flags = static_cast<uint16_t>(world ? flags | kBoundsInViewSpace : flags & ~kBoundsInViewSpace);
}

void VisualModelInstance::SetBoolParameter2(bool on) {
    if (ParameterValueSet* slot = GetFirstSlotParameters()) slot->SetBool(kBoolParameter2, on);
}

bool VisualModelInstance::GetBoundingBox(float out[8]) const {
    std::fill(out, out + 8, 0.0f);
    const MeshResource* first = FirstLevel();
    const float* box = first != nullptr ? first->GetBoundingBox() : nullptr;
    if (box == nullptr) return false;
    std::copy(box, box + 3, out);
    std::copy(box + 3, box + 6, out + 4);
    return true;
}

void VisualModelInstance::SetupHistories(uint32_t nodeCount) {
    nodeCount_ = nodeCount;
    world_.Reset(kVisualIdentity, kWorldBytes, false);
    PointMatrixSetAtWorld();
    std::vector<uint8_t> nodes(uint64_t{nodeCount > 1 ? nodeCount : 0} * kNodeBytes);
    for (uint32_t n = 0; nodeCount > 1 && n < nodeCount; ++n) {
        std::memcpy(nodes.data() + uint64_t{n} * kNodeBytes, kVisualNodeIdentity, kNodeBytes);
    }
    nodes_.Reset(nodes.data(), static_cast<uint32_t>(nodes.size()), true);
}

void VisualModelInstance::SetVisible(bool visible) {
    visible_ = visible;
    viewMask = visible_ ? userViewMask_ : 0u;
}

void VisualModelInstance::SetViewMask(uint32_t mask) {
    userViewMask_ = mask;
    viewMask = visible_ ? userViewMask_ : 0u;
}

void VisualModelInstance::SetModePointer(const void* pointer, uint32_t mode) {
    const bool on = pointer != nullptr && mode == kMode;
    flags = static_cast<uint16_t>(on ? (flags | kModeFlag) : (flags & ~kModeFlag));
}

void VisualModelInstance::SetFlag30(bool on) {
    SetVisualBit(settings_, kSettingsBit30, on);
    UpdateSettingsBit30(on);
}

void VisualModelInstance::SetFlag31(bool on) {
    SetVisualBit(settings_, kSettingsBit31, on);
    UpdateRenderFlags();
}

void VisualModelInstance::UpdateRenderFlags() {
    uint16_t bits = static_cast<uint16_t>(flags & ~(kFlagBit1 | kFlagBit2 | kFlagBit5));
    if ((settings_ & (kSettingsLowBits | kSettingsBit31)) != 0) bits |= kFlagBit2 | kFlagBit4;
    const bool bit28 = (settings_ & kSettingsBit28) != 0;
    const bool bit29 = (settings_ & kSettingsBit29) != 0;
    if (instanceCount < 2 && !bit29) {
        if (bit28) bits |= kFlagBit1;
    } else {
        bits |= kFlagBit5;
        if (bit29 || bit28) bits |= kFlagBit1;
    }
    flags = bits;
}

void VisualModelInstance::SetWorldMatrix(const float matrix[16]) {
    if (!world_.Write(FrameStamp(), 0, matrix, kWorldBytes)) return;
    PointMatrixSetAtWorld();
    BindHistory(world_, kWorldCurrentParameter, kWorldPreviousParameter);
    RefreshStamps();
}

void VisualModelInstance::SetNodeMatrix(uint32_t node, const float matrix[16]) {
    if (!IsSkinned() || node >= nodeCount_) return;
    // The node's three columns as three rows.
    float rows[12];
    for (uint32_t c = 0; c < 3; ++c) {
        for (uint32_t r = 0; r < 4; ++r) rows[c * 4 + r] = matrix[r * 4 + c];
    }
    if (!nodes_.Write(FrameStamp(), node * kNodeBytes, rows, kNodeBytes)) return;
    BindHistory(nodes_, kNodeCurrentParameter, kNodePreviousParameter);
    RefreshStamps();
}

const float* VisualModelInstance::GetSkinningPalette(uint32_t* nodeCount) const {
    const uint8_t* rows = IsSkinned() ? nodes_.GetCurrent() : nullptr;
    *nodeCount = rows != nullptr ? nodeCount_ : 0;
    return reinterpret_cast<const float*>(rows);
}

void VisualModelInstance::GetStamps(uint32_t out[4]) const {
    out[0] = world_.GetCurrentStamp();
    out[1] = world_.GetOtherStamp();
    out[2] = nodes_.GetCurrentStamp();
    out[3] = nodes_.GetOtherStamp();
}

void VisualModelInstance::ApplyCreation(const VisualInstanceCreation& creation) {
    ParameterValueSet* slot = GetFirstSlotParameters();
    const VisualIlluminationTextures* illumination = creation.illumination;
    if (slot == nullptr || illumination == nullptr || (creation.flags & VisualInstanceCreation::kUseIllumination) == 0) {
        return;
    }
    // Each size three times, as the raw words the shaders read.
    const uint32_t sizes[8] = {illumination->width,  illumination->width,  illumination->width, illumination->height,
                               illumination->height, illumination->height, 0,                   0};
    float pair[8];
    std::memcpy(pair, sizes, sizeof(pair));
    for (uint32_t t = 0; t < kVisualIlluminationSlotCount; ++t) {
        if (t == kVisualIlluminationOptional && illumination->textures[t] == nullptr) break;
        slot->SetTexture(kVisualIlluminationFirstSlot + t, illumination->textures[t]);
        (void)slot->SetFloat4Array(kVisualIlluminationFirstSlot + t, pair, 2);
    }
    if (illumination->textures[kVisualIlluminationOptional] != nullptr) slot->SetBool(kVisualThirdTextureBool, true);
    if ((creation.flags & VisualInstanceCreation::kUseSphericalGaussians) != 0) slot->SetBool(kVisualGaussiansBool, true);
    if ((creation.flags & VisualInstanceCreation::kUseRadianceTransfer) != 0) slot->SetBool(kVisualTransferBool, true);
}

VisualModelInstance* CreateVisualModelInstance(ModelData* model, const uint32_t* frameCounter,
                                               const VisualInstanceCreation& creation) {
    if (model == nullptr) return nullptr;
    auto* instance = new VisualModelInstance();
    if (instance == nullptr) return nullptr;
    instance->AddRef();
    instance->SetFrameCounterReference(frameCounter);
    if (!instance->Setup(model, nullptr)) {
        instance->Release();
        return nullptr;
    }
    instance->ApplyCreation(creation);
    return instance;
}

}  // namespace rk::vadrel
