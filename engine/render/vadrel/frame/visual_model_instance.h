#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/resource/model_instance.h"

namespace rk::vadrel {

class ParameterValueSet;

// Two buffers of one value kept across frames: writes go to the current buffer, and the
// first write of a new frame flips to the other one (carrying the old contents over when
// copying forward), so shaders see this frame's and last frame's values side by side.
class MotionHistory {
public:
    // Both buffers start as `initial` (`size` bytes).
    void Reset(const void* initial, uint32_t size, bool copyForward);
    // Writes `size` bytes at `offset` of the current buffer for frame `stamp`; true when the
    // buffers flipped. A write past the buffer's end is refused (false, nothing written).
    bool Write(uint32_t stamp, uint32_t offset, const void* data, uint32_t size);
    [[nodiscard]] const uint8_t* GetCurrent() const { return buffers_[current_].data(); }
    [[nodiscard]] const uint8_t* GetPrevious() const { return buffers_[current_ ^ 1u].data(); }
    [[nodiscard]] uint32_t GetSize() const { return static_cast<uint32_t>(buffers_[0].size()); }
    [[nodiscard]] uint32_t GetCurrentIndex() const { return current_; }
    [[nodiscard]] uint32_t GetCurrentStamp() const { return stamps_[current_]; }
    [[nodiscard]] uint32_t GetOtherStamp() const { return stamps_[current_ ^ 1u]; }

private:
    bool copyForward_ = false;
    uint32_t current_ = 0;
    uint32_t stamps_[2] = {};
    std::vector<uint8_t> buffers_[2];
};

// A material colour record as the material-colour player gives it: which of the 24 floats
// it animates and their values. Floats 0 to 15 are the diffuse, ambient, specular and
// emissive colours; the fifth group (opacity, reflection, refraction, specular type) lies
// in floats 16, 17, 18 and 20, where the player writes it, under mask bits 16 to 19.
struct MaterialColorRecord {
    static constexpr uint32_t kFloatCount = 24;
    uint32_t mask = 0;
    float values[kFloatCount] = {};
};

// The float each mask bit (0 to 19) governs.
[[nodiscard]] uint32_t MaterialColorFloatOfBit(uint32_t bit);
// Clear components default to 1.0; any ambient colour channel marks ambient alpha, which
// becomes 1.0.
void FillMaterialColorDefaults(MaterialColorRecord& record);
// Writes the animated components into the slot's colour parameters that it has; the
// count of parameters written.
uint32_t ApplyMaterialColorRecord(const MaterialColorRecord& record, ParameterValueSet& slot);

// The model instance of the engine's visual model components: visibility and a view
// mask, settings that become render flags, and two-frame histories of its world and node
// matrices for the shaders that need last frame's position.
class VisualModelInstance : public ModelInstance {
public:
    static constexpr uint32_t kWorldBytes = 64;
    static constexpr uint32_t kNodeBytes = 48;  // three float4 rows a node
    // Render flag bits.
    static constexpr uint16_t kModeFlag = 0x1;
    static constexpr uint16_t kFlagBit1 = 0x2;
    static constexpr uint16_t kFlagBit2 = 0x4;
    static constexpr uint16_t kFlagBit4 = 0x10;
    static constexpr uint16_t kFlagBit5 = 0x20;
    static constexpr uint32_t kMode = 1;

    VisualModelInstance();

    // The histories for a model of `nodeCount` nodes: the world matrix always, the node
    // matrices when the model is skinned (more than one node).
    void SetupHistories(uint32_t nodeCount);
    void SetFrameCounterReference(const uint32_t* counter) { frameCounter_ = counter; }

    void SetVisible(bool visible);
    void SetViewMask(uint32_t mask);
    [[nodiscard]] bool IsVisible() const { return visible_; }
    void SetModePointer(const void* pointer, uint32_t mode);
    void SetFlag30(bool on);
    [[nodiscard]] bool IsFlag30Set() const { return (settings_ & (1u << 30)) != 0; }
    void SetFlag31(bool on);
    void SetSettings(uint32_t settings) { settings_ = settings; }
    [[nodiscard]] uint32_t GetSettings() const { return settings_; }
    void UpdateRenderFlags();

    // Row-vector 4 x 4 matrices. A node outside the model, or a model without skinning,
    // is ignored.
    void SetWorldMatrix(const float matrix[16]);
    void SetNodeMatrix(uint32_t node, const float matrix[16]);
    [[nodiscard]] bool IsSkinned() const { return nodeCount_ > 1; }
    [[nodiscard]] const MotionHistory& GetWorldHistory() const { return world_; }
    [[nodiscard]] const MotionHistory& GetNodeHistory() const { return nodes_; }
    // The shaders' stamp parameter: world current and other stamps, node current and other.
    void GetStamps(uint32_t out[4]) const;

private:
    [[nodiscard]] uint32_t FrameStamp() const { return frameCounter_ != nullptr ? *frameCounter_ : 0; }

    uint32_t settings_ = 0;
    bool visible_ = true;
    uint32_t userViewMask_ = 0xFFFFFFFFu;
    const uint32_t* frameCounter_ = nullptr;
    uint32_t nodeCount_ = 0;
    MotionHistory world_;
    MotionHistory nodes_;
};

}  // namespace rk::vadrel
