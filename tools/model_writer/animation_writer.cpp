#include "tools/model_writer/animation_writer.h"

#include <map>

#include "tools/model_writer/relocatable_writer.h"

namespace modelwriter {
namespace {

constexpr uint32_t kAnimDataFields = 4;  // header, keys, strings, texture names: 8 bytes each
constexpr uint32_t kAnimFieldStride = 8;
constexpr uint32_t kAnimTrackBytes = 12;
constexpr uint32_t kAnimMorphTrackBytes = 16;
constexpr uint32_t kCameraTracksAt = 80;
constexpr uint32_t kLightTracksAt = 136;
constexpr uint32_t kRangedTracksAt = 20;
constexpr uint32_t kSettingsAt = 24;

// Lays the block out: names go into one string table at the end and are stored as offsets
// into it; keys go into one pool, each track's consecutive.
class AnimationLayout {
public:
    explicit AnimationLayout(const AnimationDesc& desc) : desc_(desc) {}

    pactool::Bytes Write() {
        out_.Reserve(kAnimDataFields * kAnimFieldStride);
        const uint32_t header = WriteHeader();
        out_.Offset(0, header);
        const uint32_t keys = out_.Position();
        for (const auto& [time, value] : keys_) {
            const uint32_t at = out_.Reserve(8);
            out_.PutFloat(at, time);
            out_.PutFloat(at + 4, value);
        }
        out_.Offset(kAnimFieldStride, keys);
        const uint32_t strings = out_.Position();
        out_.Sink().AppendText("");  // offset 0 is the empty name
        std::map<std::string, uint32_t> placed;
        for (const auto& [field, name] : names_) {
            auto found = placed.find(name);
            if (found == placed.end()) {
                found = placed.emplace(name, static_cast<uint32_t>(out_.Sink().AppendText(name)) - strings).first;
            }
            out_.Put32(field, found->second);
        }
        out_.Offset(2 * kAnimFieldStride, strings);
        const uint32_t textures = out_.Position();
        for (const std::string& texture : desc_.textures) out_.Sink().AppendText(texture);
        out_.Sink().AppendText("");
        out_.Offset(3 * kAnimFieldStride, textures);
        out_.Sink().Align(4);
        BlockForm form;
        form.version = desc_.version;
        return FinishBlock(out_, form);
    }

private:
    void Name(uint32_t field, const std::string& name) {
        if (!name.empty()) names_.push_back({field, name});
    }
    // Entry offsets from `at`, then the entries.
    void Entries(uint32_t countAt, uint32_t tracksAt) {
        out_.Put32(countAt, static_cast<uint32_t>(desc_.entries.size()));
        const uint32_t table = countAt + 4;
        for (size_t e = 0; e < desc_.entries.size(); ++e) {
            out_.Offset(table + 4 * static_cast<uint32_t>(e), Entry(desc_.entries[e], tracksAt, e == 0));
        }
    }
    uint32_t Entry(const AnimationEntryDesc& entry, uint32_t tracksAt, bool first) {
        const bool settings = tracksAt != kRangedTracksAt;
        const uint32_t trackBytes = kAnimTrackBytes * static_cast<uint32_t>(entry.tracks.size());
        const bool textureCount = desc_.kind == AnimationKind::TexturePattern && first;
        const uint32_t at = out_.Reserve(tracksAt + trackBytes + (textureCount ? 4 : 0));
        Name(at, entry.name);
        if (settings) {
            out_.Put8(at + 4, entry.kind);
            out_.Put8(at + 5, entry.flag);
            for (uint32_t i = 0; i < 3; ++i) out_.PutFloat(at + 8 + 4 * i, entry.first[i]);
            for (size_t i = 0; i < entry.settings.size() && kSettingsAt + 4 * i < tracksAt; ++i) {
                out_.PutFloat(at + kSettingsAt + 4 * static_cast<uint32_t>(i), entry.settings[i]);
            }
        } else {
            Range(at, entry);
        }
        out_.Put32(at + (settings ? 20 : 16), static_cast<uint32_t>(entry.tracks.size()));
        for (size_t t = 0; t < entry.tracks.size(); ++t) Track(at + tracksAt + kAnimTrackBytes * t, entry.tracks[t]);
        if (textureCount) out_.Put32(at + tracksAt + trackBytes, static_cast<uint32_t>(desc_.textures.size()));
        return at;
    }
    void Range(uint32_t at, const AnimationEntryDesc& entry) {
        out_.PutFloat(at + 4, entry.frameRate);
        out_.PutFloat(at + 8, entry.startFrame);
        out_.PutFloat(at + 12, entry.endFrame);
    }
    void Track(uint64_t at, const AnimationTrackDesc& track) {
        const uint32_t record = static_cast<uint32_t>(at);
        out_.Put8(record, track.channel);
        out_.Put8(record + 1, track.second);
        out_.Put8(record + 2, track.interpolation);
        out_.Put32(record + 4, static_cast<uint32_t>(track.keys.size()));
        out_.Put32(record + 8, PoolKeys(track));
    }
    uint32_t PoolKeys(const AnimationTrackDesc& track) {
        const uint32_t first = static_cast<uint32_t>(keys_.size());
        keys_.insert(keys_.end(), track.keys.begin(), track.keys.end());
        return first;
    }
    uint32_t WriteHeader() {
        switch (desc_.kind) {
            case AnimationKind::Material: {
                const uint32_t at = out_.Reserve(8 + 4 * static_cast<uint32_t>(desc_.entries.size()));
                Name(at, desc_.name);
                Entries(at + 4, kRangedTracksAt);
                return at;
            }
            case AnimationKind::Uv:
            case AnimationKind::TexturePattern:
            case AnimationKind::Visibility: {
                const uint32_t at = out_.Reserve(12 + 4 * static_cast<uint32_t>(desc_.entries.size()));
                Name(at, desc_.name);
                Name(at + 4, desc_.shared);
                Entries(at + 8, kRangedTracksAt);
                return at;
            }
            case AnimationKind::Camera:
            case AnimationKind::Light: {
                const uint32_t at = out_.Reserve(4 + 4 * static_cast<uint32_t>(desc_.entries.size()));
                Entries(at, desc_.kind == AnimationKind::Camera ? kCameraTracksAt : kLightTracksAt);
                return at;
            }
            case AnimationKind::Morph:
                break;
        }
        const uint32_t at = out_.Reserve(8);
        const AnimationEntryDesc empty;
        const AnimationEntryDesc& entry = desc_.entries.empty() ? empty : desc_.entries.front();
        const uint32_t record = out_.Reserve(20 + kAnimMorphTrackBytes * static_cast<uint32_t>(entry.tracks.size()));
        out_.Offset(at + 4, record);
        Range(record, entry);
        out_.Put32(record + 16, static_cast<uint32_t>(entry.tracks.size()));
        for (size_t t = 0; t < entry.tracks.size(); ++t) {
            const uint32_t track = record + 20 + kAnimMorphTrackBytes * static_cast<uint32_t>(t);
            Name(track, entry.tracks[t].target);
            out_.Put32(track + 8, static_cast<uint32_t>(entry.tracks[t].keys.size()));
            out_.Put32(track + 12, PoolKeys(entry.tracks[t]));
        }
        return at;
    }

    const AnimationDesc& desc_;
    RelocatableWriter out_;
    std::vector<std::pair<uint32_t, std::string>> names_;
    std::vector<std::pair<float, float>> keys_;
};

}  // namespace

pactool::Bytes WriteAnimation(const AnimationDesc& animation) { return AnimationLayout(animation).Write(); }

}  // namespace modelwriter
