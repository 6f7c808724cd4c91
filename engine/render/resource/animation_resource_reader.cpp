#include <cmath>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "engine/render/base/blob_object.h"
#include "engine/render/base/name_symbol_table.h"
#include "engine/render/base/render_allocator.h"
#include "engine/render/resource/animation_resources.h"
#include "engine/render/resource/record_view.h"
#include "engine/render/resource/relocatable_data.h"

// The animation blocks are read through their stored offsets (positions counted from the
// block's data), so the block is never written: no resolving, and the texture coordinate
// name lists are split into copies rather than in place.
namespace rk::vadrel {
namespace {

constexpr uint64_t kAnimHeaderField = 0;
constexpr uint64_t kAnimKeyPoolField = 8;
constexpr uint64_t kAnimStringField = 16;
constexpr uint64_t kAnimTextureListField = 24;
constexpr uint64_t kAnimTrackBytes = 12;
constexpr uint64_t kAnimMorphTrackBytes = 16;
constexpr uint64_t kAnimKeyBytes = 8;
constexpr uint64_t kAnimObjectAlignment = 16;
constexpr float kAnimMorphPercent = 0.01f;
constexpr char kAnimNameSeparator = '/';

struct AnimParsedTrack {
    uint32_t channel = 0;
    uint32_t mode = 0;
    uint32_t keyCount = 0;
    uint64_t keysAt = 0;
    const char* name = nullptr;  // morph target
};

struct AnimParsedEntry {
    uint64_t at = 0;
    float rate = 0;
    float start = 0;
    float end = 0;
    const char* name = nullptr;
    std::vector<AnimParsedTrack> tracks;
};

// The bounded reading of one stored block: its data start, its key pool and string table,
// and the totals that bound what the object will hold. Tracks may not share keys beyond
// what the block holds, so a small block cannot ask for a huge object.
class AnimBlockParser {
public:
    AnimBlockParser(const void* block, uint64_t size) : view_(block, size) {}

    bool Begin() {
        RelocatableLayout layout;
        const char* reason = nullptr;
        if (view_.Data() == nullptr) return view_.Fail("the animation block is empty");
        if (!RelocatableData::ReadLayout(view_.Data(), view_.Size(), &layout, &reason)) return view_.Fail(reason);
        if (layout.flaggedHeader) return view_.Fail("the animation block has the wrong header");
        data_ = layout.dataStart;
        version_ = view_.U32(4);
        header_ = DataField(kAnimHeaderField);
        keys_ = DataField(kAnimKeyPoolField);
        strings_ = DataField(kAnimStringField);
        return !view_.Failed();
    }

    [[nodiscard]] const RecordView& View() const { return view_; }
    [[nodiscard]] uint32_t Version() const { return version_; }
    [[nodiscard]] uint64_t Header() const { return header_; }
    [[nodiscard]] bool Fail(const char* reason) const { return view_.Fail(reason); }

    // The position the data's offset field at `field` names.
    uint64_t DataField(uint64_t field) { return Target(data_ + field); }
    // The position the stored offset at `at` names, counted from the data.
    uint64_t Target(uint64_t at) const {
        const uint64_t target = data_ + uint64_t{view_.U32(at)};
        if (view_.Failed()) return 0;
        if (target >= view_.Size()) {
            view_.Fail("an offset points outside the animation block");
            return 0;
        }
        return target;
    }
    // The name whose offset into the string table is stored at `at`.
    const char* Name(uint64_t at) const {
        const uint64_t offset = view_.U32(at);
        if (view_.Failed()) return "";
        return view_.Text(strings_ + offset);
    }
    // The texture-name list: `count` consecutive names.
    bool TextureNames(uint32_t count, std::vector<const char*>* names) {
        uint64_t at = DataField(kAnimTextureListField);
        if (count > view_.Size()) return Fail("more texture names than the block holds");
        for (uint32_t i = 0; i < count && !view_.Failed(); ++i) {
            const char* text = view_.Text(at);
            names->push_back(text);
            at += std::strlen(text) + 1;
        }
        return !view_.Failed();
    }
    // The `count` entry records whose offsets start at `at`.
    bool EntryPositions(uint64_t at, uint32_t count, std::vector<uint64_t>* entries) {
        if (!view_.CoversArray(at, count, 4)) return false;
        for (uint32_t i = 0; i < count && !view_.Failed(); ++i) entries->push_back(Target(at + 4 * uint64_t{i}));
        return !view_.Failed();
    }
    // `count` track records from `at`; morph tracks are 16 bytes and named.
    bool Tracks(uint64_t at, uint32_t count, bool morph, bool secondByte, std::vector<AnimParsedTrack>* tracks) {
        const uint64_t bytes = morph ? kAnimMorphTrackBytes : kAnimTrackBytes;
        if (!view_.CoversArray(at, count, bytes)) return false;
        trackTotal_ += count;
        if (trackTotal_ > view_.Size() / kAnimTrackBytes) return Fail("more tracks than the block holds");
        for (uint32_t i = 0; i < count && !view_.Failed(); ++i) {
            const uint64_t record = at + i * bytes;
            AnimParsedTrack track;
            if (morph) {
                track.name = Name(record);
                track.keyCount = view_.U32(record + 8);
                track.keysAt = KeysAt(view_.U32(record + 12), track.keyCount);
            } else {
                track.channel = view_.U8(record);
                track.mode = view_.U8(record + (secondByte ? 1 : 2));
                track.keyCount = view_.U32(record + 4);
                track.keysAt = KeysAt(view_.U32(record + 8), track.keyCount);
            }
            tracks->push_back(track);
        }
        return !view_.Failed();
    }
    // The frame rate, start and end of an entry whose rate is at `at`.
    bool Range(uint64_t at, AnimParsedEntry* entry) const {
        entry->rate = view_.Float(at);
        entry->start = view_.Float(at + 4);
        entry->end = view_.Float(at + 8);
        if (view_.Failed()) return false;
        if (!(entry->rate > 0.0f) || !std::isfinite(entry->rate)) return Fail("a frame rate is not above zero");
        return true;
    }
    [[nodiscard]] float Float(uint64_t at) const { return view_.Float(at); }
    [[nodiscard]] uint32_t U32(uint64_t at) const { return view_.U32(at); }
    [[nodiscard]] uint8_t U8(uint64_t at) const { return view_.U8(at); }

private:
    uint64_t KeysAt(uint32_t first, uint32_t count) {
        const uint64_t at = keys_ + uint64_t{first} * kAnimKeyBytes;
        if (!view_.CoversArray(at, count, kAnimKeyBytes)) return 0;
        keyTotal_ += count;
        if (keyTotal_ > view_.Size() / kAnimKeyBytes) {
            view_.Fail("the tracks hold more keys than the block");
            return 0;
        }
        return at;
    }

    RecordView view_;
    uint64_t data_ = 0;
    uint64_t header_ = 0;
    uint64_t keys_ = 0;
    uint64_t strings_ = 0;
    uint32_t version_ = 0;
    uint64_t trackTotal_ = 0;
    uint64_t keyTotal_ = 0;
};

// The bump layout of one object's block: measured with no memory, then filled in the same
// order. Writers check `Writing()` (or a null result) before storing.
class AnimStorage {
public:
    explicit AnimStorage(uint8_t* base) : base_(base) {}

    template <typename T>
    T* Take(uint64_t count) {
        used_ = (used_ + alignof(T) - 1) / alignof(T) * alignof(T);
        T* at = base_ != nullptr ? reinterpret_cast<T*>(base_ + used_) : nullptr;
        used_ += sizeof(T) * count;
        return count != 0 ? at : nullptr;
    }
    [[nodiscard]] bool Writing() const { return base_ != nullptr; }
    [[nodiscard]] uint64_t Used() const { return used_; }

private:
    uint8_t* base_;
    uint64_t used_ = 0;
};

NameSymbolEntry* AnimIntern(const char* text) {
    return text != nullptr && *text != '\0' ? NameSymbolTable::Intern(text) : nullptr;
}

// Copies the keys of a track behind the tracks, swapping each number to native form.
const AnimationKey* AnimCopyKeys(AnimStorage& storage, const RecordView& view, uint64_t at, uint32_t count,
                                 float scale) {
    AnimationKey* keys = storage.Take<AnimationKey>(count);
    if (keys == nullptr) return nullptr;
    for (uint32_t k = 0; k < count; ++k) {
        keys[k].time = view.Float(at + k * kAnimKeyBytes);
        keys[k].value = view.Float(at + k * kAnimKeyBytes + 4) * scale;
    }
    return keys;
}

AnimationTrack* AnimCopyTracks(AnimStorage& storage, const RecordView& view, const std::vector<AnimParsedTrack>& from,
                               uint32_t* count) {
    AnimationTrack* tracks = storage.Take<AnimationTrack>(from.size());
    *count = static_cast<uint32_t>(from.size());
    for (size_t t = 0; t < from.size(); ++t) {
        const AnimationKey* keys = AnimCopyKeys(storage, view, from[t].keysAt, from[t].keyCount, 1.0f);
        if (tracks == nullptr) continue;
        tracks[t] = {from[t].channel, from[t].mode, from[t].keyCount, 0, keys};
    }
    return tracks;
}

// The object in one zeroed block of the renderer heap, laid out by `fill` (called once to
// measure with a null object, once to fill).
template <typename Object, typename Fill>
Object* AnimBuild(const Fill& fill, const char** reason) {
    AnimStorage measure(nullptr);
    (void)measure.Take<Object>(1);
    fill(measure, static_cast<Object*>(nullptr));
    const uint64_t bytes = measure.Used();
    void* block = AllocateAligned(bytes, kAnimObjectAlignment);
    if (block == nullptr) {
        if (reason != nullptr) *reason = "no memory for the animation";
        return nullptr;
    }
    std::memset(block, 0, bytes);
    AnimStorage storage(static_cast<uint8_t*>(block));
    auto* object = new (storage.Take<Object>(1)) Object();
    fill(storage, object);
    return object;
}

template <typename Object>
Object* AnimRefuse(const AnimBlockParser& parser, const char** reason) {
    if (reason != nullptr) *reason = parser.View().Reason() != nullptr ? parser.View().Reason() : "refused";
    return nullptr;
}

// An entry of the kinds with a frame rate: name (or none), range at +4, tracks at +16.
bool AnimParseRangedEntry(AnimBlockParser& parser, uint64_t at, bool named, AnimParsedEntry* entry) {
    entry->at = at;
    if (named) entry->name = parser.Name(at);
    if (!parser.Range(at + 4, entry)) return false;
    return parser.Tracks(at + 20, parser.U32(at + 16), false, false, &entry->tracks);
}

bool AnimParseEntries(AnimBlockParser& parser, uint64_t countAt, bool named, std::vector<AnimParsedEntry>* entries) {
    std::vector<uint64_t> positions;
    if (!parser.EntryPositions(countAt + 4, parser.U32(countAt), &positions)) return false;
    for (const uint64_t at : positions) {
        AnimParsedEntry entry;
        if (!AnimParseRangedEntry(parser, at, named, &entry)) return false;
        entries->push_back(std::move(entry));
    }
    return true;
}

// The names of a "/"-separated list, empty names left out.
std::vector<std::string> AnimSplitNames(const char* list) {
    std::vector<std::string> names;
    std::string current;
    for (const char* c = list; ; ++c) {
        if (*c == kAnimNameSeparator || *c == '\0') {
            if (!current.empty()) names.push_back(current);
            current.clear();
            if (*c == '\0') break;
        } else {
            current.push_back(*c);
        }
    }
    return names;
}

// Begins a block that comes in two versions: the version, or 0 (the parser failed) when the
// block cannot be read or has neither.
uint32_t AnimBeginVersion(AnimBlockParser& parser, uint32_t first, uint32_t second, const char* unknownReason) {
    if (!parser.Begin()) return 0;
    const uint32_t version = parser.Version();
    if (version == first || version == second) return version;
    (void)parser.Fail(unknownReason);
    return 0;
}

// An animation that plays at its first entry's rate over its first entry's range.
template <class Animation>
void AnimTakeFirstEntryTiming(const std::vector<AnimParsedEntry>& entries, Animation* object) {
    if (entries.empty()) return;
    object->frameRate = entries[0].rate;
    object->startTime = entries[0].start / entries[0].rate;
    object->endTime = entries[0].end / entries[0].rate;
}

}  // namespace

MaterialAnimation* ReadMaterialAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                         const char** reason) {
    AnimBlockParser parser(block, size);
    std::vector<AnimParsedEntry> entries;
    if (!parser.Begin() || !AnimParseEntries(parser, parser.Header() + 4, false, &entries)) {
        return AnimRefuse<MaterialAnimation>(parser, reason);
    }
    const char* name = parser.Name(parser.Header());
    if (parser.View().Failed()) return AnimRefuse<MaterialAnimation>(parser, reason);
    // Each entry replaces the one before: the last one's tracks, range and rate remain.
    const AnimParsedEntry* last = entries.empty() ? nullptr : &entries.back();
    return AnimBuild<MaterialAnimation>(
        [&](AnimStorage& storage, MaterialAnimation* object) {
            if (last == nullptr) {
                if (object != nullptr) object->materialName = AnimIntern(name);
                return;
            }
            uint32_t count = 0;
            AnimationTrack* tracks = AnimCopyTracks(storage, parser.View(), last->tracks, &count);
            if (object == nullptr) return;
            object->trackCount = count;
            object->tracks = tracks;
            object->frameRate = last->rate;
            object->startTime = last->start / last->rate;
            object->endTime = last->end / last->rate;
            object->materialName = AnimIntern(name);
        },
        reason);
}

UvAnimation* ReadUvAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size, const char** reason) {
    constexpr uint32_t kSharedListVersion = 2;
    constexpr uint32_t kEntryListVersion = 3;
    AnimBlockParser parser(block, size);
    const uint32_t version = AnimBeginVersion(parser, kSharedListVersion, kEntryListVersion,
                                              "the texture coordinate animation has an unknown version");
    if (version == 0) return AnimRefuse<UvAnimation>(parser, reason);
    const uint64_t header = parser.Header();
    std::vector<AnimParsedEntry> entries;
    if (!AnimParseEntries(parser, header + 8, version == kEntryListVersion, &entries)) {
        return AnimRefuse<UvAnimation>(parser, reason);
    }
    const char* animationName = parser.Name(header);
    const char* shared = version == kSharedListVersion ? parser.Name(header + 4) : "";
    if (parser.View().Failed()) return AnimRefuse<UvAnimation>(parser, reason);
    std::vector<std::vector<std::string>> lists;
    for (const AnimParsedEntry& entry : entries) {
        lists.push_back(AnimSplitNames(version == kSharedListVersion ? shared : entry.name));
    }
    return AnimBuild<UvAnimation>(
        [&](AnimStorage& storage, UvAnimation* object) {
            UvAnimation::Entry* out = storage.Take<UvAnimation::Entry>(entries.size());
            for (size_t e = 0; e < entries.size(); ++e) {
                uint32_t count = 0;
                AnimationTrack* tracks = AnimCopyTracks(storage, parser.View(), entries[e].tracks, &count);
                NameSymbolEntry** names = storage.Take<NameSymbolEntry*>(lists[e].size());
                if (out == nullptr) continue;
                out[e].trackCount = count;
                out[e].tracks = tracks;
                out[e].nameCount = static_cast<uint32_t>(lists[e].size());
                out[e].names = names;
                for (size_t n = 0; n < lists[e].size(); ++n) names[n] = AnimIntern(lists[e][n].c_str());
            }
            if (object == nullptr) return;
            object->animationName = AnimIntern(animationName);
            object->entryCount = static_cast<uint32_t>(entries.size());
            object->entries = out;
            AnimTakeFirstEntryTiming(entries, object);
        },
        reason);
}

TexturePatternAnimation* ReadTexturePatternAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                                     const char** reason) {
    constexpr uint32_t kSharedNameVersion = 1;
    constexpr uint32_t kEntryNameVersion = 2;
    AnimBlockParser parser(block, size);
    const uint32_t version = AnimBeginVersion(parser, kSharedNameVersion, kEntryNameVersion,
                                              "the texture pattern animation has an unknown version");
    if (version == 0) return AnimRefuse<TexturePatternAnimation>(parser, reason);
    const uint64_t header = parser.Header();
    std::vector<AnimParsedEntry> entries;
    if (!AnimParseEntries(parser, header + 8, version == kEntryNameVersion, &entries)) {
        return AnimRefuse<TexturePatternAnimation>(parser, reason);
    }
    const char* materialName = parser.Name(header);
    const char* shared = version == kSharedNameVersion ? parser.Name(header + 4) : "";
    // The texture count follows the first entry's tracks.
    const uint32_t textureCount =
        entries.empty() ? 0 : parser.U32(entries[0].at + 20 + entries[0].tracks.size() * kAnimTrackBytes);
    std::vector<const char*> textures;
    if (parser.View().Failed() || !parser.TextureNames(textureCount, &textures)) {
        return AnimRefuse<TexturePatternAnimation>(parser, reason);
    }
    return AnimBuild<TexturePatternAnimation>(
        [&](AnimStorage& storage, TexturePatternAnimation* object) {
            NameSymbolEntry** names = storage.Take<NameSymbolEntry*>(textures.size());
            TexturePatternAnimation::Entry* out = storage.Take<TexturePatternAnimation::Entry>(entries.size());
            for (size_t e = 0; e < entries.size(); ++e) {
                uint32_t count = 0;
                AnimationTrack* tracks = AnimCopyTracks(storage, parser.View(), entries[e].tracks, &count);
                if (out == nullptr) continue;
                out[e] = {count, tracks, AnimIntern(version == kSharedNameVersion ? shared : entries[e].name)};
            }
            if (object == nullptr) return;
            for (size_t t = 0; t < textures.size(); ++t) names[t] = AnimIntern(textures[t]);
            object->materialName = AnimIntern(materialName);
            object->textureCount = static_cast<uint32_t>(textures.size());
            object->textureNames = names;
            object->entryCount = static_cast<uint32_t>(entries.size());
            object->entries = out;
            AnimTakeFirstEntryTiming(entries, object);
        },
        reason);
}

VisibilityAnimation* ReadVisibilityAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                             const char** reason) {
    AnimBlockParser parser(block, size);
    std::vector<AnimParsedEntry> entries;
    if (!parser.Begin() || !AnimParseEntries(parser, parser.Header() + 8, true, &entries)) {
        return AnimRefuse<VisibilityAnimation>(parser, reason);
    }
    return AnimBuild<VisibilityAnimation>(
        [&](AnimStorage& storage, VisibilityAnimation* object) {
            VisibilityAnimation::Entry* out = storage.Take<VisibilityAnimation::Entry>(entries.size());
            for (size_t e = 0; e < entries.size(); ++e) {
                uint32_t count = 0;
                AnimationTrack* tracks = AnimCopyTracks(storage, parser.View(), entries[e].tracks, &count);
                if (out == nullptr) continue;
                const AnimParsedEntry& from = entries[e];
                out[e] = {from.start / from.rate, from.end / from.rate, from.rate, count, tracks, AnimIntern(from.name)};
            }
            if (object == nullptr) return;
            object->entryCount = static_cast<uint32_t>(entries.size());
            object->entries = out;
        },
        reason);
}

namespace {

void AnimReadFloats(const AnimBlockParser& parser, uint64_t at, float* out, uint32_t count) {
    for (uint32_t i = 0; i < count; ++i) out[i] = parser.Float(at + 4 * uint64_t{i});
}

struct AnimParsedSetting {
    uint64_t at = 0;
    const char* name = nullptr;
    std::vector<AnimParsedTrack> tracks;
};

// The camera and light entries: name at +0, tracks counted at +20 and stored at
// `tracksAt`, everything else read while filling.
bool AnimParseSettings(AnimBlockParser& parser, uint64_t tracksAt, bool secondByte,
                       std::vector<AnimParsedSetting>* entries) {
    std::vector<uint64_t> positions;
    const uint64_t header = parser.Header();
    if (!parser.EntryPositions(header + 4, parser.U32(header), &positions)) return false;
    for (const uint64_t at : positions) {
        AnimParsedSetting entry;
        entry.at = at;
        entry.name = parser.Name(at);
        // The last setting float must lie inside the block too.
        (void)parser.View().Covers(at, tracksAt);
        if (!parser.Tracks(at + tracksAt, parser.U32(at + 20), false, secondByte, &entry.tracks)) return false;
        entries->push_back(std::move(entry));
    }
    return !parser.View().Failed();
}

// Builds a camera or a light animation from its parsed entries: every entry's name, kind, flag,
// position and tracks are read alike; `fillRest` reads what only that kind of entry holds.
template <class Animation, class FillRest>
Animation* AnimBuildSettings(AnimBlockParser& parser, const std::vector<AnimParsedSetting>& entries, FillRest fillRest,
                             const char** reason) {
    using Entry = typename Animation::Entry;
    return AnimBuild<Animation>(
        [&](AnimStorage& storage, Animation* object) {
            Entry* out = storage.Take<Entry>(entries.size());
            for (size_t e = 0; e < entries.size(); ++e) {
                uint32_t count = 0;
                AnimationTrack* tracks = AnimCopyTracks(storage, parser.View(), entries[e].tracks, &count);
                if (out == nullptr) continue;
                const uint64_t at = entries[e].at;
                Entry& entry = out[e];
                entry.name = AnimIntern(entries[e].name);
                entry.kind = parser.U8(at + 4);
                entry.flag = parser.U8(at + 5);
                AnimReadFloats(parser, at + 8, entry.first, 3);
                fillRest(entry, at);
                entry.trackCount = count;
                entry.tracks = tracks;
            }
            if (object == nullptr) return;
            object->entryCount = static_cast<uint32_t>(entries.size());
            object->entries = out;
        },
        reason);
}

}  // namespace

CameraAnimation* ReadCameraAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                     const char** reason) {
    constexpr uint64_t kCameraTracksAt = 80;
    constexpr uint32_t kTargetKind = 0;
    constexpr uint32_t kRotationKind = 1;
    AnimBlockParser parser(block, size);
    std::vector<AnimParsedSetting> entries;
    if (!parser.Begin() || !AnimParseSettings(parser, kCameraTracksAt, true, &entries)) {
        return AnimRefuse<CameraAnimation>(parser, reason);
    }
    return AnimBuildSettings<CameraAnimation>(
        parser, entries,
        [&](CameraAnimation::Entry& entry, uint64_t at) {
            AnimReadFloats(parser, at + 24, entry.second, 3);
            if (entry.kind == kRotationKind) AnimReadFloats(parser, at + 48, entry.quadruple, 4);
            if (entry.kind == kTargetKind) AnimReadFloats(parser, at + 36, entry.triple, 3);
            entry.form = entry.kind == kRotationKind ? 3 : entry.kind == kTargetKind ? 2 : 0;
            AnimReadFloats(parser, at + 64, entry.last, 4);
            entry.one = 1;
        },
        reason);
}

LightAnimation* ReadLightAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                   const char** reason) {
    constexpr uint64_t kLightTracksAt = 136;
    AnimBlockParser parser(block, size);
    std::vector<AnimParsedSetting> entries;
    if (!parser.Begin() || !AnimParseSettings(parser, kLightTracksAt, false, &entries)) {
        return AnimRefuse<LightAnimation>(parser, reason);
    }
    return AnimBuildSettings<LightAnimation>(
        parser, entries,
        [&](LightAnimation::Entry& entry, uint64_t at) {
            AnimReadFloats(parser, at + 24, entry.settings, LightAnimation::kSettingCount);
        },
        reason);
}

MorphAnimation* ReadMorphAnimation(ImplGpu::RenderingDeviceGpu*, const void* block, uint64_t size,
                                   const char** reason) {
    AnimBlockParser parser(block, size);
    if (!parser.Begin()) return AnimRefuse<MorphAnimation>(parser, reason);
    const uint64_t record = parser.Target(parser.Header() + 4);
    AnimParsedEntry entry;
    if (parser.View().Failed() || !parser.Range(record + 4, &entry) ||
        !parser.Tracks(record + 20, parser.U32(record + 16), true, false, &entry.tracks)) {
        return AnimRefuse<MorphAnimation>(parser, reason);
    }
    return AnimBuild<MorphAnimation>(
        [&](AnimStorage& storage, MorphAnimation* object) {
            MorphAnimation::Track* tracks = storage.Take<MorphAnimation::Track>(entry.tracks.size());
            for (size_t t = 0; t < entry.tracks.size(); ++t) {
                const AnimParsedTrack& from = entry.tracks[t];
                const AnimationKey* keys =
                    AnimCopyKeys(storage, parser.View(), from.keysAt, from.keyCount, kAnimMorphPercent);
                if (tracks != nullptr) tracks[t] = {AnimIntern(from.name), from.keyCount, keys};
            }
            if (object == nullptr) return;
            object->trackCount = static_cast<uint32_t>(entry.tracks.size());
            object->tracks = tracks;
            object->frameRate = entry.rate;
            object->startTime = entry.start / entry.rate;
            object->endTime = entry.end / entry.rate;
        },
        reason);
}

namespace {

template <typename Object>
Object* AnimReadBlob(Object* (*read)(ImplGpu::RenderingDeviceGpu*, const void*, uint64_t, const char**),
                     ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    if (blob == nullptr) {
        if (reason != nullptr) *reason = "no animation data";
        return nullptr;
    }
    return read(device, blob->Data(), blob->Size(), reason);
}

}  // namespace

MaterialAnimation* ReadMaterialAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    return AnimReadBlob<MaterialAnimation>(&ReadMaterialAnimation, device, blob, reason);
}
UvAnimation* ReadUvAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    return AnimReadBlob<UvAnimation>(&ReadUvAnimation, device, blob, reason);
}
TexturePatternAnimation* ReadTexturePatternAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                                     const char** reason) {
    return AnimReadBlob<TexturePatternAnimation>(&ReadTexturePatternAnimation, device, blob, reason);
}
VisibilityAnimation* ReadVisibilityAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob,
                                             const char** reason) {
    return AnimReadBlob<VisibilityAnimation>(&ReadVisibilityAnimation, device, blob, reason);
}
CameraAnimation* ReadCameraAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    return AnimReadBlob<CameraAnimation>(&ReadCameraAnimation, device, blob, reason);
}
LightAnimation* ReadLightAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    return AnimReadBlob<LightAnimation>(&ReadLightAnimation, device, blob, reason);
}
MorphAnimation* ReadMorphAnimation(ImplGpu::RenderingDeviceGpu* device, BlobObject* blob, const char** reason) {
    return AnimReadBlob<MorphAnimation>(&ReadMorphAnimation, device, blob, reason);
}

}  // namespace rk::vadrel
