#include "tools/vibration_writer/vibration_writer.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "tools/pactool/byte_sink.h"

namespace vibtool {
namespace {

// Sizes and field positions of the stored records.
constexpr uint64_t kRootSize = 24;
constexpr uint64_t kRootCount = 8;
constexpr uint64_t kRootRecords = 16;
constexpr uint64_t kRecordSize = 24;
constexpr uint64_t kRecordPriority = 8;
constexpr uint64_t kRecordTrackCount = 9;
constexpr uint64_t kRecordLoop = 10;
constexpr uint64_t kRecordMix = 11;
constexpr uint64_t kRecordTracks = 16;
constexpr uint64_t kTrackSize = 16;
constexpr uint64_t kTrackKeyCount = 4;
constexpr uint64_t kTrackKeys = 8;
constexpr uint64_t kKeySize = 28;
constexpr uint64_t kPointerSize = 8;

class Writer {
public:
    Writer() : sink_(false) {}

    uint64_t Reserve(uint64_t size, uint64_t alignment) {
        sink_.Align(alignment);
        const uint64_t at = sink_.Size();
        sink_.Reserve(at + size);
        return at;
    }
    void Pointer(uint64_t at, uint64_t target) {
        sink_.Put64(at, target);
        offsets_.push_back(at);
    }
    void PutFloat(uint64_t at, float value) { sink_.Put32(at, std::bit_cast<uint32_t>(value)); }
    pactool::ByteSink& Sink() { return sink_; }
    std::vector<uint64_t>& Offsets() { return offsets_; }

private:
    pactool::ByteSink sink_;
    std::vector<uint64_t> offsets_;
};

uint64_t WriteKeys(Writer& out, const std::vector<KeySource>& keys) {
    const uint64_t pointers = out.Reserve(kPointerSize * keys.size(), kPointerSize);
    for (size_t k = 0; k < keys.size(); ++k) {
        const KeySource& key = keys[k];
        const uint64_t at = out.Reserve(kKeySize, 4);
        out.PutFloat(at, key.time);
        out.PutFloat(at + 4, key.value);
        out.Sink().Put8(at + 9, key.interpolation);
        out.PutFloat(at + 12, key.inTangentTime);
        out.PutFloat(at + 16, key.inTangentValue);
        out.PutFloat(at + 20, key.outTangentTime);
        out.PutFloat(at + 24, key.outTangentValue);
        out.Pointer(pointers + kPointerSize * k, at);
    }
    return pointers;
}

uint64_t WriteTracks(Writer& out, const std::vector<TrackSource>& tracks) {
    const uint64_t pointers = out.Reserve(kPointerSize * tracks.size(), kPointerSize);
    for (size_t t = 0; t < tracks.size(); ++t) {
        const TrackSource& track = tracks[t];
        const uint64_t at = out.Reserve(kTrackSize, kPointerSize);
        out.Sink().Put8(at, track.channel);
        out.Sink().Put8(at + 1, track.tangentMode);
        out.Sink().Put8(at + 2, track.beforeFirstMode);
        out.Sink().Put8(at + 3, track.afterLastMode);
        out.Sink().Put32(at + kTrackKeyCount, static_cast<uint32_t>(track.keys.size()));
        out.Pointer(pointers + kPointerSize * t, at);
        if (!track.keys.empty()) out.Pointer(at + kTrackKeys, WriteKeys(out, track.keys));
    }
    return pointers;
}

}  // namespace

bool WriteVibrationBlock(const std::vector<VibrationSource>& vibrations, pactool::BinaBlock* block,
                         std::string* error) {
    if (vibrations.size() > static_cast<size_t>(std::numeric_limits<int16_t>::max())) {
        *error = "too many vibrations for one file";
        return false;
    }
    for (const VibrationSource& vibration : vibrations) {
        if (vibration.name.empty() || vibration.name.find('\0') != std::string::npos) {
            *error = "a vibration needs a name without terminators";
            return false;
        }
        if (vibration.tracks.size() > static_cast<size_t>(std::numeric_limits<int8_t>::max())) {
            *error = "vibration " + vibration.name + " has too many tracks";
            return false;
        }
        for (const TrackSource& track : vibration.tracks) {
            if (track.keys.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
                *error = "vibration " + vibration.name + " has too many keys";
                return false;
            }
        }
    }
    Writer out;
    const uint64_t root = out.Reserve(kRootSize, kPointerSize);
    out.Sink().Put16(root + kRootCount, static_cast<uint16_t>(vibrations.size()));
    const uint64_t pointers = out.Reserve(kPointerSize * vibrations.size(), kPointerSize);
    out.Pointer(root + kRootRecords, pointers);
    for (size_t v = 0; v < vibrations.size(); ++v) {
        const VibrationSource& vibration = vibrations[v];
        const uint64_t at = out.Reserve(kRecordSize, kPointerSize);
        out.Sink().Put8(at + kRecordPriority, vibration.priority);
        out.Sink().Put8(at + kRecordTrackCount, static_cast<uint8_t>(vibration.tracks.size()));
        out.Sink().Put8(at + kRecordLoop, vibration.loop);
        out.Sink().Put8(at + kRecordMix, vibration.mix);
        out.Pointer(pointers + kPointerSize * v, at);
        if (!vibration.tracks.empty()) out.Pointer(at + kRecordTracks, WriteTracks(out, vibration.tracks));
        out.Sink().Align(kPointerSize);
        out.Pointer(at, out.Sink().AppendText(vibration.name));
    }
    out.Sink().Align(kPointerSize);
    std::sort(out.Offsets().begin(), out.Offsets().end());
    block->data = out.Sink().Data();
    block->offsets = out.Offsets();
    return true;
}

}  // namespace vibtool
