#include "engine/render/resource/animation_binding.h"

#include <cstring>
#include <string>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"

namespace rk::vadrel {
namespace {

constexpr const char* kEveryMaterialMark = "allmat_";

const NameSymbol kTextureNameParameterKind("vantelres_type_texturename");

template <typename T>
void ReleaseBound(T*& object) {
    if (object != nullptr) object->Release();
    object = nullptr;
}

// A zeroed table of `count` items from the renderer heap; null for none or no memory.
template <typename T>
T* AllocateBindingTable(uint32_t count) {
    if (count == 0) return nullptr;
    void* block = Allocate(uint64_t{count} * sizeof(T));
    if (block != nullptr) std::memset(block, 0, uint64_t{count} * sizeof(T));
    return static_cast<T*>(block);
}

}  // namespace

NameSymbolEntry* GetTextureNameParameterKind() { return kTextureNameParameterKind.GetEntry(); }

MaterialAnimationBinding::MaterialAnimationBinding(MaterialAnimation* animation) : animation_(animation) {
    animation_->AddRef();
    TakeRange(animation->startTime, animation->endTime, animation->frameRate);
    const NameSymbolEntry* name = animation->materialName;
    if (name != nullptr && std::strstr(name->GetText(), kEveryMaterialMark) != nullptr) flags_ |= kFlagEveryMaterial;
}

MaterialAnimationBinding::~MaterialAnimationBinding() {
    ReleaseBound(model_);
    ReleaseBound(animation_);
}

MaterialAnimationBinding* MaterialAnimationBinding::Create(MaterialAnimation* animation) {
    if (animation == nullptr) return nullptr;
    return new MaterialAnimationBinding(animation);
}

bool MaterialAnimationBinding::UsesMaterial(const AnimatedModelData& model) const {
    if (animation_->materialName == nullptr) return false;
    for (uint32_t m = 0; m < model.GetMeshCount(); ++m) {
        for (uint32_t s = 0; s < model.GetSubMeshCount(m); ++s) {
            if (model.GetSubMeshMaterialName(m, s) == animation_->materialName) return true;
        }
    }
    return false;
}

bool MaterialAnimationBinding::Bind(AnimatedModelData* model, const NameSymbolEntry* materialName) {
    Unbind();
    bool bound = (flags_ & kFlagEveryMaterial) != 0;
    if (!bound && materialName != nullptr) {
        bound = materialName == animation_->materialName;
    } else if (!bound && model != nullptr) {
        bound = UsesMaterial(*model);
    }
    if (!bound) return false;
    if (model != nullptr) model->AddRef();
    model_ = model;
    flags_ |= kFlagBound;
    std::memset(outputs_, 0, sizeof(outputs_));
    mask_ = 0;
    return true;
}

void MaterialAnimationBinding::Unbind() {
    ReleaseBound(model_);
    flags_ &= ~kFlagBound;
}

bool MaterialAnimationBinding::Evaluate(const NameSymbolEntry* materialName, Output* out) {
    if (playback_.IsDirty()) {
        mask_ = animation_->Sample(Frame(), outputs_);
        playback_.ClearDirty();
    }
    if ((flags_ & kFlagEveryMaterial) == 0 && materialName != animation_->materialName) return false;
    out->mask = mask_;
    std::memcpy(out->values, outputs_, sizeof(outputs_));
    return true;
}

VisibilityAnimationBinding::VisibilityAnimationBinding(VisibilityAnimation* animation, Record* records)
    : recordCount_(animation->entryCount), records_(records), animation_(animation) {
    animation_->AddRef();
    // The clock runs over the first entry's range, in that entry's frames.
    if (animation->entryCount != 0) {
        const VisibilityAnimation::Entry& first = animation->entries[0];
        TakeRange(first.startTime, first.endTime, first.frameRate);
    }
}

VisibilityAnimationBinding::~VisibilityAnimationBinding() {
    Unbind();
    Free(records_);
    ReleaseBound(animation_);
}

VisibilityAnimationBinding* VisibilityAnimationBinding::Create(VisibilityAnimation* animation) {
    if (animation == nullptr) return nullptr;
    Record* records = AllocateBindingTable<Record>(animation->entryCount);
    if (records == nullptr && animation->entryCount != 0) return nullptr;
    auto* binding = new VisibilityAnimationBinding(animation, records);
    if (binding == nullptr) Free(records);
    return binding;
}

bool VisibilityAnimationBinding::Bind(AnimatedModelData* model) {
    if ((flags_ & kFlagBound) != 0) Unbind();
    if (model == nullptr) return false;
    model->AddRef();
    model_ = model;
    bool any = false;
    for (uint32_t e = 0; e < recordCount_; ++e) {
        const VisibilityAnimation::Entry& entry = animation_->entries[e];
        for (uint32_t m = 0; m < model->GetMeshCount(); ++m) {
            NameSymbolEntry* name = model->GetMeshName(m);
            if (name == nullptr || name != entry.meshName || records_[e].meshName != nullptr) continue;
            name->AddRef();
            records_[e] = {name, entry.startTime, 0};
            any = true;
        }
    }
    if (!any) {
        Unbind();
        return false;
    }
    flags_ |= kFlagBound;
    return true;
}

void VisibilityAnimationBinding::Unbind() {
    ReleaseBound(model_);
    for (uint32_t e = 0; e < recordCount_; ++e) ReleaseBound(records_[e].meshName);
    flags_ &= ~kFlagBound;
}

bool VisibilityAnimationBinding::Evaluate(const NameSymbolEntry* meshName, uint8_t* visible) {
    if ((flags_ & kFlagBound) == 0 || meshName == nullptr) return false;
    // Every bound record is sampled, not only the asked mesh's: the clock is clean
    // afterwards, and the other meshes' records must not keep an older time's value.
    if (playback_.IsDirty()) {
        for (uint32_t e = 0; e < recordCount_; ++e) {
            if (records_[e].meshName == nullptr) continue;
            const VisibilityAnimation::Entry& entry = animation_->entries[e];
            animation_->SampleVisible(e, playback_.GetTime() * entry.frameRate, &records_[e].visible);
        }
        playback_.ClearDirty();
    }
    for (uint32_t e = 0; e < recordCount_; ++e) {
        if (records_[e].meshName == meshName) {
            *visible = records_[e].visible;
            return true;
        }
    }
    return false;
}

TexturePatternAnimationBinding::TexturePatternAnimationBinding(TexturePatternAnimation* animation,
                                                               IRenderResource** textures, Record* records)
    : animation_(animation), textures_(textures), capacity_(animation->entryCount), records_(records) {
    animation_->AddRef();
    TakeRange(animation->startTime, animation->endTime, animation->frameRate);
}

TexturePatternAnimationBinding::~TexturePatternAnimationBinding() {
    Unbind();
    for (uint32_t r = 0; r < recordCount_; ++r) ReleaseBound(records_[r].materialName);
    Free(records_);
    Free(textures_);
    ReleaseBound(animation_);
}

TexturePatternAnimationBinding* TexturePatternAnimationBinding::Create(const Request& request) {
    TexturePatternAnimation* animation = request.animation;
    if (animation == nullptr || request.textureCount != animation->textureCount) return nullptr;
    if (request.textureCount != 0 && request.textures == nullptr) return nullptr;
    auto** textures = AllocateBindingTable<IRenderResource*>(request.textureCount);
    Record* records = AllocateBindingTable<Record>(animation->entryCount);
    const bool tablesMade = (textures != nullptr || request.textureCount == 0) &&
                            (records != nullptr || animation->entryCount == 0);
    auto* binding = tablesMade ? new TexturePatternAnimationBinding(animation, textures, records) : nullptr;
    if (binding == nullptr) {
        Free(textures);
        Free(records);
        return nullptr;
    }
    for (uint32_t t = 0; t < request.textureCount; ++t) {
        textures[t] = request.textures[t];
        if (textures[t] != nullptr) textures[t]->AddRef();
    }
    return binding;
}

bool TexturePatternAnimationBinding::Bind(AnimatedModelData* model) {
    if ((flags_ & kFlagBound) != 0 || model == nullptr || model_ != nullptr) return false;
    model->AddRef();
    model_ = model;
    MaterialParameterHandle found[AnimatedModelData::kMostParameterResults];
    for (uint32_t m = 0; m < model->GetMaterialCount(); ++m) {
        NameSymbolEntry* materialName = model->GetMaterialName(m);
        if (materialName == nullptr || materialName != animation_->materialName) continue;
        for (uint32_t e = 0; e < animation_->entryCount; ++e) {
            const uint32_t count = model->FindParameters(m, GetTextureNameParameterKind(),
                                                         animation_->entries[e].parameterName, found,
                                                         AnimatedModelData::kMostParameterResults);
            for (uint32_t p = 0; p < count && p < AnimatedModelData::kMostParameterResults; ++p) {
                if (found[p] == nullptr || recordCount_ >= capacity_) continue;
                materialName->AddRef();
                records_[recordCount_++] = {materialName, m, found[p], e, {found[p], nullptr}};
            }
        }
    }
    flags_ |= kFlagBound | kFlagBoundPattern;
    return recordCount_ > 0;
}

void TexturePatternAnimationBinding::Unbind() {
    for (uint32_t t = 0; t < animation_->textureCount; ++t) ReleaseBound(textures_[t]);
    ReleaseBound(model_);
    flags_ &= ~kFlagBound;
}

bool TexturePatternAnimationBinding::Evaluate(uint32_t materialIndex, Output* out) {
    if ((flags_ & kFlagBound) == 0) return false;
    if (playback_.IsDirty()) {
        for (uint32_t r = 0; r < recordCount_; ++r) {
            const int32_t index = animation_->SampleIndex(records_[r].entryIndex, Frame());
            if (index >= 0 && static_cast<uint32_t>(index) < animation_->textureCount) {
                records_[r].output = {records_[r].parameter, textures_[index]};
            }
        }
        playback_.ClearDirty();
    }
    for (uint32_t r = 0; r < recordCount_; ++r) {
        if (records_[r].materialIndex == materialIndex) out->assignments[out->count++] = records_[r].output;
    }
    return out->count > 0;
}

UvAnimationBinding::UvAnimationBinding(UvAnimation* animation, Record* records)
    : capacity_(animation->entryCount), records_(records), animation_(animation) {
    animation_->AddRef();
    TakeRange(animation->startTime, animation->endTime, animation->frameRate);
}

UvAnimationBinding::~UvAnimationBinding() {
    Unbind();
    Free(records_);
    ReleaseBound(animation_);
}

UvAnimationBinding* UvAnimationBinding::Create(UvAnimation* animation) {
    if (animation == nullptr) return nullptr;
    Record* records = AllocateBindingTable<Record>(animation->entryCount);
    if (records == nullptr && animation->entryCount != 0) return nullptr;
    auto* binding = new UvAnimationBinding(animation, records);
    if (binding == nullptr) Free(records);
    return binding;
}

// The entry name as looked up for a material given by name: every occurrence of the
// animation's name in it becomes the given name.
void UvAnimationBinding::CollectParameters(const AnimatedModelData& model, const NameSymbolEntry* materialName,
                                           const NameSymbolEntry* entryName, Record* record) const {
    NameSymbolEntry* lookup = nullptr;
    const NameSymbolEntry* own = animation_->animationName;
    if (materialName != nullptr && own != nullptr && entryName != nullptr && *own->GetText() != '\0' &&
        std::strstr(entryName->GetText(), own->GetText()) != nullptr) {
        std::string replaced = entryName->GetText();
        const std::string from = own->GetText();
        const std::string to = materialName->GetText();
        for (size_t at = replaced.find(from); at != std::string::npos; at = replaced.find(from, at + to.size())) {
            replaced.replace(at, from.size(), to);
        }
        if (replaced.size() > kLongestLookupName) replaced.resize(kLongestLookupName);
        lookup = NameSymbolTable::Intern(replaced.c_str());
    }
    MaterialParameterHandle found[AnimatedModelData::kMostParameterResults];
    const uint32_t count = model.FindParameters(record->materialIndex, GetTextureNameParameterKind(),
                                                lookup != nullptr ? lookup : entryName, found,
                                                AnimatedModelData::kMostParameterResults);
    for (uint32_t p = 0; p < count && p < AnimatedModelData::kMostParameterResults; ++p) {
        if (found[p] != nullptr && record->parameterCount < kMostParameters) {
            record->parameters[record->parameterCount++] = found[p];
        }
    }
    if (lookup != nullptr) lookup->Release();
}

bool UvAnimationBinding::Bind(AnimatedModelData* model, const NameSymbolEntry* materialName) {
    if ((flags_ & kFlagBound) != 0 || model_ != nullptr || model == nullptr) return false;
    model->AddRef();
    model_ = model;
    uint32_t counted = 0;
    for (uint32_t m = 0; m < model->GetMaterialCount() && counted < capacity_; ++m) {
        const NameSymbolEntry* name = model->GetMaterialName(m);
        const bool match = materialName != nullptr ? name == materialName : name == animation_->animationName;
        if (name == nullptr || !match) continue;
        for (uint32_t e = 0; e < animation_->entryCount && counted < capacity_; ++e) {
            Record& record = records_[counted];
            record = {};
            record.entryIndex = e;
            record.materialIndex = m;
            for (int32_t& hint : record.hints) hint = -1;
            const UvAnimation::Entry& entry = animation_->entries[e];
            for (uint32_t n = 0; n < entry.nameCount; ++n) CollectParameters(*model, materialName, entry.names[n], &record);
            if (record.parameterCount > 0) ++counted;
        }
    }
    if (counted == 0) {
        ReleaseBound(model_);
        return false;
    }
    recordCount_ = counted;
    flags_ |= kFlagBound;
    return true;
}

void UvAnimationBinding::Unbind() {
    ReleaseBound(model_);
    recordCount_ = 0;
    flags_ &= ~kFlagBound;
}

bool UvAnimationBinding::Evaluate(uint32_t materialIndex, Output* out) {
    if ((flags_ & kFlagBound) == 0) return false;
    if (playback_.IsDirty()) {
        for (uint32_t r = 0; r < recordCount_; ++r) {
            Record& record = records_[r];
            record.output = {record.parameterCount, record.parameters, {}};
            animation_->SampleTransform(record.entryIndex, Frame(), record.output.transform, record.hints,
                                        scaleOffset_);
        }
        playback_.ClearDirty();
    }
    for (uint32_t r = 0; r < recordCount_; ++r) {
        if (records_[r].materialIndex == materialIndex) out->transforms[out->count++] = records_[r].output;
    }
    return out->count > 0;
}

}  // namespace rk::vadrel
