#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/ui/orvanite/draw_interface.h"
#include "engine/ui/orvanite/layout_format.h"

namespace Orvanite {

// Effects keep at most this many records per copy: one image or a slice of up to nine
// cells. A cast with more records has only its first nine copied.
inline constexpr uint32_t kEffectRecords = 9;

// Delayed, fading copies of a cast that follow it as it moves.
class TrailEffect {
public:
    TrailEffect(const TrailRecord& record, uint32_t castRecords, float framesPerSecond);

    void SetSuspended(bool suspended) { suspension_ = suspended ? (suspension_ | 2u) : (suspension_ & ~2u); }
    [[nodiscard]] bool IsSuspended() const { return suspension_ != 0; }
    void Update(const std::vector<DrawRecord>& records, float seconds, bool changed);
    void Draw(DrawInterface& draw, void* context, const Cast* cast, bool threeD, const std::vector<TextureList>& lists);
    void Reset();
    [[nodiscard]] uint32_t GetRecordsPerCopy() const { return perCopy_; }
    [[nodiscard]] uint32_t CountValidCopies() const;

private:
    struct Entry {
        std::array<DrawRecord, kEffectRecords> records{};
        bool valid = false;
    };

    TrailRecord record_;
    float secondsPerFrame_;
    float countdown_ = 0.0f;
    float fadeStep_;
    uint32_t perCopy_;
    uint32_t blend_;
    uint32_t suspension_;
    std::vector<Entry> history_;
    std::vector<Entry> output_;
};

// A mirrored, tinted copy of a cast.
class ReflectionEffect {
public:
    ReflectionEffect(const ReflectionRecord& record, uint32_t castRecords, bool threeD);

    void SetSuspended(bool suspended) { suspension_ = suspended ? (suspension_ | 2u) : (suspension_ & ~2u); }
    void Update(const std::vector<DrawRecord>& records);
    [[nodiscard]] const std::array<DrawRecord, kEffectRecords>& GetRecords() const { return records_; }
    [[nodiscard]] uint32_t GetRecordsPerCopy() const { return perCopy_; }
    // Mirror distance, its signed copy, the line's end and its signed copy, then the two
    // scales along the mirror's axis.
    [[nodiscard]] const std::array<float, 8>& GetParameters() const { return parameters_; }
    void Draw(DrawInterface& draw, void* context, const std::vector<TextureList>& lists) const;

private:
    ReflectionRecord record_;
    std::array<float, 8> parameters_{};
    bool threeD_;
    float tint_[4];
    uint32_t perCopy_;
    uint32_t blend_;
    uint32_t suspension_;
    bool horizontal_;
    std::array<DrawRecord, kEffectRecords> records_{};
};

}  // namespace Orvanite
