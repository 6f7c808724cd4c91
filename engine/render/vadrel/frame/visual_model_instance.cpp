#include "engine/render/vadrel/frame/visual_model_instance.h"

#include <cstring>
#include <iterator>

#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/parameter_value_set.h"

namespace rk::vadrel {
namespace {

constexpr float kVisualIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr float kVisualNodeIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
constexpr uint32_t kColorGroups = 5;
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

}  // namespace

void MotionHistory::Reset(const void* initial, uint32_t size, bool copyForward) {
    copyForward_ = copyForward;
    current_ = 0;
    stamps_[0] = stamps_[1] = 0;
    for (std::vector<uint8_t>& buffer : buffers_) {
        const auto* bytes = static_cast<const uint8_t*>(initial);
        buffer.assign(bytes, bytes + size);
    }
}

bool MotionHistory::Write(uint32_t stamp, uint32_t offset, const void* data, uint32_t size) {
    if (uint64_t{offset} + size > buffers_[current_].size()) return false;
    bool flipped = false;
    if (stamps_[current_] != stamp) {
        const uint32_t old = current_;
        current_ ^= 1u;
        if (copyForward_) buffers_[current_] = buffers_[old];
        stamps_[current_] = stamp;
        flipped = true;
    }
    std::memcpy(buffers_[current_].data() + offset, data, size);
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

uint32_t ApplyMaterialColorRecord(const MaterialColorRecord& record, ParameterValueSet& slot) {
    uint32_t written = 0;
    for (uint32_t group = 0; group < kColorGroups; ++group) {
        const uint32_t groupMask = (record.mask >> (group * 4)) & 0xFu;
        if (groupMask == 0) continue;
        NameSymbolEntry* name = NameSymbolTable::Intern(kColorParameters[group]);
        const uint32_t index = slot.FindIndex(name);
        if (name != nullptr) name->Release();
        float* value = index < slot.GetCount(kParameterConstants) ? slot.GetFloat4ArrayData(index) : nullptr;
        if (value == nullptr) continue;
        for (uint32_t c = 0; c < 4; ++c) {
            if ((groupMask & (1u << c)) != 0) value[c] = record.values[MaterialColorFloatOfBit(group * 4 + c)];
        }
        ++written;
    }
    return written;
}

VisualModelInstance::VisualModelInstance() { SetupHistories(0); }

void VisualModelInstance::SetupHistories(uint32_t nodeCount) {
    nodeCount_ = nodeCount;
    world_.Reset(kVisualIdentity, kWorldBytes, false);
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

void VisualModelInstance::SetFlag30(bool on) { SetVisualBit(settings_, kSettingsBit30, on); }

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
    (void)world_.Write(FrameStamp(), 0, matrix, kWorldBytes);
}

void VisualModelInstance::SetNodeMatrix(uint32_t node, const float matrix[16]) {
    if (!IsSkinned() || node >= nodeCount_) return;
    // The node's three columns as three rows.
    float rows[12];
    for (uint32_t c = 0; c < 3; ++c) {
        for (uint32_t r = 0; r < 4; ++r) rows[c * 4 + r] = matrix[r * 4 + c];
    }
    (void)nodes_.Write(FrameStamp(), node * kNodeBytes, rows, kNodeBytes);
}

void VisualModelInstance::GetStamps(uint32_t out[4]) const {
    out[0] = world_.GetCurrentStamp();
    out[1] = world_.GetOtherStamp();
    out[2] = nodes_.GetCurrentStamp();
    out[3] = nodes_.GetOtherStamp();
}

}  // namespace rk::vadrel
