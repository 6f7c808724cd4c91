#include "engine/ui/orvanite/track.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "engine/ui/orvanite/layout_data.h"

namespace Orvanite {
namespace {

// One key as read from the image, whatever its layout.
struct Key {
    int32_t frame = 0;
    uint8_t value[8] = {};  // four bytes, or the f64
    float slopeIn = 0.0f;
    float slopeOut = 0.0f;
    uint32_t interpolation = 0;
};

class KeyReader {
public:
    KeyReader(const uint8_t* keys, uint32_t interpolation, uint32_t type)
        : keys_(keys), interpolation_(interpolation), wide_(type == static_cast<uint32_t>(ValueType::kDouble)),
          size_(KeySize(interpolation, type)) {}

    [[nodiscard]] int32_t Frame(uint32_t index) const {
        int32_t frame = 0;
        std::memcpy(&frame, keys_ + static_cast<size_t>(index) * size_, sizeof(frame));
        return frame;
    }

    [[nodiscard]] Key At(uint32_t index) const {
        const uint8_t* at = keys_ + static_cast<size_t>(index) * size_;
        Key key;
        std::memcpy(&key.frame, at, 4);
        const uint32_t valueAt = wide_ ? 8 : 4;
        const uint32_t valueSize = wide_ ? 8 : 4;
        std::memcpy(key.value, at + valueAt, valueSize);
        if (interpolation_ == kInterpolationHermite || interpolation_ == kInterpolationPerKey) {
            std::memcpy(&key.slopeIn, at + valueAt + valueSize, 4);
            std::memcpy(&key.slopeOut, at + valueAt + valueSize + 4, 4);
        }
        if (interpolation_ == kInterpolationPerKey) {
            std::memcpy(&key.interpolation, at + valueAt + valueSize + 8, 4);
        }
        return key;
    }

private:
    const uint8_t* keys_;
    uint32_t interpolation_;
    bool wide_;
    uint32_t size_;
};

template <class T>
T As(const Key& key) {
    T value;
    std::memcpy(&value, key.value, sizeof(T));
    return value;
}

void TakeKey(const Key& key, ValueType type, TrackSample* out) {
    out->has = true;
    switch (type) {
        case ValueType::kFloat: out->f = As<float>(key); break;
        case ValueType::kInt:
        case ValueType::kIntLinear: out->i = As<int32_t>(key); break;
        case ValueType::kUnsigned: out->u = As<uint32_t>(key); break;
        case ValueType::kDouble: out->d = As<double>(key); break;
        case ValueType::kColor: std::memcpy(out->bytes, key.value, 4); break;
        case ValueType::kBool:
        case ValueType::kByte: out->bytes[0] = key.value[0]; break;
        default: out->has = false; break;
    }
}

uint8_t LerpChannel(uint8_t a, uint8_t b, float t) {
    if (a == b) {
        return a;
    }
    return static_cast<uint8_t>(static_cast<int32_t>((static_cast<float>(b) - static_cast<float>(a)) * t + static_cast<float>(a)));
}

int32_t TruncateToInt(float value) {
    if (!(std::fabs(value) < 2147483520.0f)) {
        return value < 0.0f ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

uint32_t TruncateToUnsigned(float value) {
    if (!(value >= 0.0f)) {
        return 0;
    }
    return value < 4294967040.0f ? static_cast<uint32_t>(value) : std::numeric_limits<uint32_t>::max();
}

void Linear(const Key& a, const Key& b, float t, ValueType type, TrackSample* out) {
    out->has = true;
    switch (type) {
        case ValueType::kFloat: out->f = (1.0f - t) * As<float>(a) + t * As<float>(b); break;
        case ValueType::kIntLinear:
            out->i = TruncateToInt(static_cast<float>(As<int32_t>(a)) * (1.0f - t) + static_cast<float>(As<int32_t>(b)) * t);
            break;
        case ValueType::kColor:
            for (int c = 0; c < 4; ++c) {
                out->bytes[c] = LerpChannel(a.value[c], b.value[c], t);
            }
            break;
        case ValueType::kInt:
        case ValueType::kBool: TakeKey(a, type, out); break;
        default: out->has = false; break;
    }
}

void HermiteValue(const Key& a, const Key& b, float t, float d, ValueType type, TrackSample* out) {
    out->has = true;
    switch (type) {
        case ValueType::kFloat: {
            const float va = As<float>(a);
            out->f = Hermite(t, d, As<float>(b) - va, a.slopeOut, b.slopeIn, va);
            break;
        }
        case ValueType::kInt:
        case ValueType::kIntLinear: {
            const int32_t va = As<int32_t>(a);
            const auto v = static_cast<float>(static_cast<int64_t>(As<int32_t>(b)) - va);
            out->i = TruncateToInt(Hermite(t, d, v, a.slopeOut, b.slopeIn, static_cast<float>(va)));
            break;
        }
        case ValueType::kUnsigned: {
            const uint32_t va = As<uint32_t>(a);
            const auto v = static_cast<float>(static_cast<int64_t>(As<uint32_t>(b)) - va);
            out->u = TruncateToUnsigned(Hermite(t, d, v, a.slopeOut, b.slopeIn, static_cast<float>(va)));
            break;
        }
        case ValueType::kDouble: {
            const double va = As<double>(a);
            const auto v = static_cast<float>(As<double>(b) - va);
            out->d = va + static_cast<double>(Hermite(t, d, v, a.slopeOut, b.slopeIn, 0.0f));
            break;
        }
        default: out->has = false; break;
    }
}

void PerKey(const Key& a, const Key& b, float t, float d, ValueType type, TrackSample* out) {
    if (type != ValueType::kFloat && type != ValueType::kInt && type != ValueType::kIntLinear &&
        type != ValueType::kUnsigned && type != ValueType::kDouble) {
        out->has = false;
        return;
    }
    if (a.interpolation == kInterpolationStep) {
        TakeKey(a, type, out);
    } else if (a.interpolation == kInterpolationHermite) {
        HermiteValue(a, b, t, d, type, out);
    } else {
        out->has = true;
        switch (type) {
            case ValueType::kFloat: out->f = (1.0f - t) * As<float>(a) + t * As<float>(b); break;
            case ValueType::kUnsigned:
                out->u = TruncateToUnsigned(static_cast<float>(As<uint32_t>(a)) * (1.0f - t) +
                                            static_cast<float>(As<uint32_t>(b)) * t);
                break;
            case ValueType::kDouble: out->d = (1.0 - t) * As<double>(a) + static_cast<double>(t) * As<double>(b); break;
            default:
                out->i = TruncateToInt(static_cast<float>(As<int32_t>(a)) * (1.0f - t) + static_cast<float>(As<int32_t>(b)) * t);
                break;
        }
    }
}

}  // namespace

float Hermite(float t, float d, float v, float m0, float m1, float va) {
    return ((((m1 + m0) * d - 2.0f * v) * t + (3.0f * v - (2.0f * m0 + m1) * d)) * t + m0 * d) * t + va;
}

bool Track::IsActive(const TrackRecord& track, float frame, float previous, bool reverse) {
    if (!reverse) {
        const auto last = static_cast<float>(track.lastFrame);
        return (track.flags & kRepeatMask) == kRepeat || !(last <= previous && last <= frame);
    }
    const auto first = static_cast<float>(track.firstFrame);
    return !(first >= previous && first >= frame);
}

float Track::MapFrame(const TrackRecord& track, float frame) {
    if ((track.flags & kRepeatMask) != kRepeat) {
        return frame;
    }
    const auto a = static_cast<float>(track.firstFrame);
    const auto b = static_cast<float>(track.lastFrame);
    if (!(frame < a || frame >= b)) {
        return frame;
    }
    const float length = b - a;
    if (length == 0.0f) {
        return frame;  // nothing to repeat over
    }
    const float q = (frame - a) / length;
    const float n = std::floor(q);
    return frame - n * length;
}

bool Track::Evaluate(const LayoutData& data, const TrackRecord& track, float frame, TrackSample* out) {
    const uint32_t interpolation = track.flags & kInterpolationMask;
    const uint32_t typeCode = track.flags & kValueTypeMask;
    const uint32_t keySize = KeySize(interpolation, typeCode);
    if (track.keyCount == 0) {
        return false;
    }
    *out = TrackSample{};
    if (typeCode == 0 || typeCode > static_cast<uint32_t>(ValueType::kByte) || keySize == 0) {
        return true;  // no value in this mode
    }
    const auto* keys = data.Get<uint8_t>(track.keys, static_cast<uint64_t>(keySize) * track.keyCount);
    if (keys == nullptr || reinterpret_cast<uintptr_t>(keys) % 4 != 0) {
        return false;
    }
    const auto type = static_cast<ValueType>(typeCode);
    const float f = MapFrame(track, frame);
    const KeyReader reader(keys, interpolation, typeCode);
    const uint32_t n = track.keyCount;
    if (n == 1 || f <= static_cast<float>(reader.Frame(0))) {
        TakeKey(reader.At(0), type, out);
        return true;
    }
    if (f >= static_cast<float>(reader.Frame(n - 1))) {
        TakeKey(reader.At(n - 1), type, out);
        return true;
    }
    uint32_t low = 0;
    uint32_t high = n - 1;
    while (high - low > 1) {
        const uint32_t mid = low + (high - low) / 2;
        if (static_cast<float>(reader.Frame(mid)) <= f) {
            low = mid;
        } else {
            high = mid;
        }
    }
    const Key a = reader.At(low);
    const Key b = reader.At(high);
    const auto span = static_cast<float>(static_cast<int64_t>(b.frame) - a.frame);
    const float t = span != 0.0f ? (f - static_cast<float>(a.frame)) / span : 0.0f;
    switch (interpolation) {
        case kInterpolationStep: TakeKey(a, type, out); break;
        case kInterpolationLinear: Linear(a, b, t, type, out); break;
        case kInterpolationHermite:
            if (type == ValueType::kBool || type == ValueType::kColor || type == ValueType::kByte) {
                out->has = false;
            } else {
                HermiteValue(a, b, t, span, type, out);
            }
            break;
        default: PerKey(a, b, t, span, type, out); break;
    }
    return true;
}

}  // namespace Orvanite
