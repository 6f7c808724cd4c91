#include "engine/ui/orvanite/cast_effect.h"

#include <algorithm>

#include "engine/ui/orvanite/transform.h"

namespace Orvanite {
namespace {

uint32_t BlendOf(uint32_t flags) {
    const uint32_t mode = flags & 0xF;
    return mode >= 1 && mode <= 3 ? mode : 0;
}

constexpr float kMinimumStep = 0.001f;

}  // namespace

TrailEffect::TrailEffect(const TrailRecord& record, uint32_t castRecords, float framesPerSecond)
    : record_(record),
      secondsPerFrame_(framesPerSecond > 0.0f ? 1.0f / framesPerSecond : 1.0f / 60.0f),
      fadeStep_(1.0f / static_cast<float>(record.copies + 1)),
      perCopy_(std::min(castRecords, kEffectRecords)),
      blend_(BlendOf(record.flags)),
      suspension_(record.flags & 0x1000u),
      // A trail needs no more copies than a second of frames can show.
      history_(std::min<uint32_t>(record.copies, 256)),
      output_(history_.size()) {}

void TrailEffect::Reset() {
    for (Entry& entry : history_) {
        entry.valid = false;
    }
    for (Entry& entry : output_) {
        entry.valid = false;
    }
}

uint32_t TrailEffect::CountValidCopies() const {
    return static_cast<uint32_t>(std::count_if(output_.begin(), output_.end(), [](const Entry& e) { return e.valid; }));
}

void TrailEffect::Update(const std::vector<DrawRecord>& records, float seconds, bool changed) {
    if (seconds < kMinimumStep || history_.empty()) {
        return;
    }
    if (IsSuspended()) {
        for (Entry& entry : history_) {
            entry.valid = false;
        }
        return;
    }
    countdown_ -= seconds / secondsPerFrame_;
    if (countdown_ >= kMinimumStep) {
        return;
    }
    const bool any = std::any_of(history_.begin(), history_.end(), [](const Entry& e) { return e.valid; });
    const uint32_t count = std::min<uint32_t>(perCopy_, static_cast<uint32_t>(records.size()));
    if (changed || any) {
        for (size_t k = history_.size() - 1; k >= 1; --k) {
            history_[k] = history_[k - 1];
        }
        Entry& first = history_[0];
        float distance = 0.0f;
        if (count > 0) {
            for (int c = 0; c < 3; ++c) {
                const float d = first.records[0].corners[0][c] - records[0].corners[0][c];
                distance += d * d;
            }
        }
        first.valid = distance >= kMinimumStep;
        if (first.valid) {
            std::copy(records.begin(), records.begin() + count, first.records.begin());
        }
    }
    if (any) {
        float alpha = 1.0f - fadeStep_;
        for (size_t k = 1; k < history_.size(); ++k) {
            alpha = std::max(alpha - fadeStep_, 0.0f);
            output_[k].valid = history_[k].valid;
            if (!history_[k].valid) {
                continue;
            }
            for (uint32_t r = 0; r < count; ++r) {
                DrawRecord out = history_[k].records[r];
                for (int n = 0; n < 4; ++n) {
                    uint32_t color = MultiplyColor(out.vertexColors[n], record_.color);
                    const auto a = static_cast<uint32_t>(static_cast<float>(color >> 24) * alpha);
                    out.SetVertexColor(n, (color & 0x00FFFFFFu) | a << 24);
                }
                out.flags = (out.flags & ~0xFu) | blend_;
                output_[k].records[r] = out;
            }
        }
    }
    countdown_ = static_cast<float>(record_.interval);
}

void TrailEffect::Draw(DrawInterface& draw, void* context, const Cast* cast, bool threeD, const std::vector<TextureList>& lists) {
    (void)cast;
    if (IsSuspended()) {
        return;
    }
    for (size_t k = output_.size(); k-- > 1;) {
        if (!output_[k].valid) {
            continue;
        }
        const auto count = static_cast<int32_t>(perCopy_);
        if (threeD) {
            draw.DrawQuads3D(context, nullptr, output_[k].records.data(), count, lists, blend_);
        } else {
            draw.DrawQuads2D(context, nullptr, output_[k].records.data(), count, lists, blend_);
        }
    }
}

ReflectionEffect::ReflectionEffect(const ReflectionRecord& record, uint32_t castRecords, bool threeD)
    : record_(record),
      threeD_(threeD),
      tint_{static_cast<float>(record.tint & 0xFF) / 255.0f, static_cast<float>((record.tint >> 8) & 0xFF) / 255.0f,
            static_cast<float>((record.tint >> 16) & 0xFF) / 255.0f, static_cast<float>(record.tint >> 24) / 255.0f},
      perCopy_(std::min(castRecords, kEffectRecords)),
      blend_(BlendOf(record.flags)),
      suspension_(record.flags & 0x1000u),
      horizontal_((record.flags & 0x10u) != 0) {
    const float o = record.distance;
    const float end = record.distance + record.length;
    // A 3D layer's y points the other way, so the mirror line's signed values flip.
    parameters_ = {o, threeD ? -o : o, end, threeD ? -end : end};
    if (horizontal_) {
        parameters_[4] = 1.0f, parameters_[5] = record.scale1, parameters_[6] = 1.0f, parameters_[7] = record.scale2;
    } else {
        parameters_[4] = record.scale1, parameters_[5] = 1.0f, parameters_[6] = record.scale2, parameters_[7] = 1.0f;
    }
}

void ReflectionEffect::Draw(DrawInterface& draw, void* context, const std::vector<TextureList>& lists) const {
    if (suspension_ != 0) {
        return;
    }
    draw.SetReflectionParameters(parameters_);
    const auto count = static_cast<int32_t>(perCopy_);
    if (threeD_) {
        draw.DrawReflected3D(context, records_.data(), count, lists);
    } else {
        draw.DrawReflected2D(context, records_.data(), count, lists);
    }
}

void ReflectionEffect::Update(const std::vector<DrawRecord>& records) {
    if (suspension_ != 0) {
        return;
    }
    const uint32_t count = std::min<uint32_t>(perCopy_, static_cast<uint32_t>(records.size()));
    const float o = record_.distance;
    for (uint32_t r = 0; r < count; ++r) {
        DrawRecord out = records[r];
        for (auto& corner : out.corners) {
            if (horizontal_) {
                corner[1] = -corner[1] - 2.0f * o;
            } else {
                corner[0] = 2.0f * o - corner[0];
            }
        }
        for (int n = 0; n < 4; ++n) {
            uint32_t color = 0;
            for (int c = 0; c < 4; ++c) {
                const auto channel = static_cast<float>((out.vertexColors[n] >> (8 * c)) & 0xFF);
                color |= static_cast<uint32_t>(channel * tint_[c]) << (8 * c);
            }
            out.SetVertexColor(n, color);
        }
        out.flags = (out.flags & ~0xFu) | blend_;
        records_[r] = out;
    }
}

}  // namespace Orvanite
