#include "platform/audio/audio_kit.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/audio/position_steps.h"

namespace platform::audio {
namespace {

constexpr uint32_t kMixChunkFrames = 1024;
constexpr float kMinMaxDistance = 0.0001f;  // below it a source has no distances of its own
// The server never catches up more than this at once (after a stall the sound skips).
constexpr double kMaxCatchUpSeconds = 0.25;
// Below it a double holds every whole number: a frame count converts to it exactly.
constexpr uint64_t kExactFrameLimit = uint64_t{1} << 53;

AudioKit* g_kit = nullptr;
// Cue sheet ids are never reused in a process, so a handle kept past its kit never names
// a sheet of a later kit.
std::atomic<CueSheetId> g_nextSheetId{1};

// Copied without a formatter: every start writes its cue and sheet into the play log.
void CopyText(char* target, uint64_t size, const char* text) {
    if (size == 0) return;
    const size_t length = text != nullptr ? strnlen(text, size - 1) : 0;
    if (length != 0) std::memcpy(target, text, length);
    target[length] = '\0';
}

// Below this a source sits on the listener and has no side to be heard from.
constexpr float kMinPanDistance = 1e-4f;

struct MixVector {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
float Dot(const MixVector& a, const MixVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
float Length(const MixVector& v) { return std::sqrt(Dot(v, v)); }
MixVector Cross(const MixVector& a, const MixVector& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
MixVector Normalized(const MixVector& v) {
    const float length = Length(v);
    return length > 0.0f ? MixVector{v.x / length, v.y / length, v.z / length} : MixVector{};
}
// From the listener to the source.
MixVector Offset(const KitListener& listener, const KitSource& source) {
    return {source.position[0] - listener.position[0], source.position[1] - listener.position[1],
            source.position[2] - listener.position[2]};
}

float Interpolate(const PcmData& pcm, uint64_t frame, uint64_t next, float fraction, uint16_t channel) {
    const float here = pcm.SampleAt(frame, channel);
    return here + (pcm.SampleAt(next, channel) - here) * fraction;
}

void ReportUnreadWave(const char* sheet, const std::string& folder, const std::string& wave, const AudioError& error) {
    const std::string path = folder + wave;
    std::fprintf(stderr, "sound: cue sheet %s: wave %s %s\n", sheet, path.c_str(), error.text);
}

std::string FolderOf(const char* path) {
    const std::string text = path != nullptr ? path : "";
    const size_t slash = text.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : text.substr(0, slash + 1);
}

}  // namespace

AudioKit* AudioKit::Get() { return g_kit; }

bool AudioKit::Initialize(const KitConfig& config, const KitAllocator& allocator, std::unique_ptr<AudioOutput> output,
                          AudioError* error) {
    if (g_kit != nullptr) return Fail(error, "the sound kit is already running");
    if (!(config.serverFrequency > 0.0f) || config.samplingRate == 0) {
        return Fail(error, "server frequency %g and sampling rate %u cannot run", config.serverFrequency, config.samplingRate);
    }
    if (output == nullptr) output = std::make_unique<NullAudioOutput>(config.samplingRate);
    g_kit = new AudioKit(config, allocator, std::move(output));
    return true;
}

void AudioKit::Finalize() {
    delete g_kit;
    g_kit = nullptr;
}

AudioKit::AudioKit(const KitConfig& config, const KitAllocator& allocator, std::unique_ptr<AudioOutput> output)
    : config_(config), allocator_(allocator), output_(std::move(output)) {
    config_.samplingRate = output_->GetSampleRate();
    mixBuffer_.resize(kMixChunkFrames * AudioOutput::kChannels);
    outBuffer_.resize(kMixChunkFrames * AudioOutput::kChannels);
    log_.reserve(config_.playLogCapacity);
    if (config_.threaded) server_ = std::thread([this] { ServerLoop(); });
}

AudioKit::~AudioKit() {
    if (server_.joinable()) {
        {
            std::lock_guard<std::mutex> guard(serverLock_);
            stopServer_ = true;
        }
        serverWake_.notify_all();
        server_.join();
    }
    for (auto& sheet : sheets_) FreeSheet(*sheet);
}

void* AudioKit::Allocate(uint64_t size) const {
    if (size == 0) return nullptr;
    if (allocator_.allocate != nullptr) return allocator_.allocate(allocator_.user, size);
    return ::operator new(size, std::align_val_t{16}, std::nothrow);
}

void AudioKit::FreeBlock(void* block) const {
    if (block == nullptr) return;
    if (allocator_.free != nullptr) {
        allocator_.free(allocator_.user, block);
    } else {
        ::operator delete(block, std::align_val_t{16});
    }
}

void AudioKit::FreeSheet(CueSheet& sheet) const {
    for (Wave& wave : sheet.waves) FreeBlock(wave.bytes);
    sheet.waves.clear();
    FreeBlock(sheet.bytes);
    sheet.bytes = nullptr;
}

// --- Server ---------------------------------------------------------------------------------

void AudioKit::ServerLoop() {
    using Clock = std::chrono::steady_clock;
    const auto period = std::chrono::duration<double>(1.0 / config_.serverFrequency);
    const Clock::time_point start = Clock::now();
    std::unique_lock<std::mutex> guard(serverLock_);
    while (!stopServer_) {
        serverWake_.wait_for(guard, period);
        if (stopServer_) break;
        guard.unlock();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        const auto due = static_cast<uint64_t>(elapsed * config_.samplingRate);
        uint64_t behind = due > mixedFrames_ ? due - mixedFrames_ : 0;
        const auto cap = static_cast<uint64_t>(kMaxCatchUpSeconds * config_.samplingRate);
        if (behind > cap) {
            std::lock_guard<std::mutex> skip(lock_);
            mixedFrames_ += behind - cap;  // skipped: a stalled machine loses sound, not sync
            clock_ = mixedFrames_;
            behind = cap;
        }
        MixFrames(behind);
        guard.lock();
    }
}

void AudioKit::AdvanceServer(double seconds) {
    if (config_.threaded || !(seconds > 0.0)) return;
    pendingFrames_ += seconds * config_.samplingRate;
    const auto frames = static_cast<uint64_t>(pendingFrames_);
    pendingFrames_ -= static_cast<double>(frames);
    MixFrames(frames);
}

double AudioKit::GetTimeSeconds() const {
    std::lock_guard<std::mutex> guard(lock_);
    return static_cast<double>(mixedFrames_) / config_.samplingRate;
}

void AudioKit::MixFrames(uint64_t frames) {
    // An output that only counts frames is given silence: the voices are only stepped on, as
    // mixing would step them, so their positions and ends stay those of a mixed run.
    const bool heard = output_->ReadsSamples();
    while (frames > 0) {
        const auto chunk = static_cast<uint32_t>(std::min<uint64_t>(frames, kMixChunkFrames));
        {
            std::lock_guard<std::mutex> guard(lock_);
            if (heard) {
                std::fill(mixBuffer_.begin(), mixBuffer_.end(), 0.0f);
                MixLocked(mixBuffer_.data(), chunk);
            } else {
                AdvanceLocked(chunk);
            }
            mixedFrames_ += chunk;
            clock_ = mixedFrames_;
        }
        if (heard) {
            for (uint32_t i = 0; i < chunk * AudioOutput::kChannels; ++i) {
                const float clamped = std::clamp(mixBuffer_[i], -1.0f, 1.0f);
                outBuffer_[i] = static_cast<int16_t>(std::lrint(clamped * 32767.0f));
            }
        }
        output_->Write(outBuffer_.data(), chunk);
        frames -= chunk;
    }
}

template <typename Hear>
void AudioKit::PlayVoiceLocked(KitPlayer& p, uint32_t frames, Hear&& hear) {
    const PcmData& pcm = *p.pcm_;
    const double step = static_cast<double>(pcm.sampleRate) / config_.samplingRate;
    for (uint32_t i = 0; i < frames; ++i) {
        auto frame = static_cast<uint64_t>(p.position_);
        if (frame >= pcm.frameCount) {
            if (!p.loops_ || pcm.frameCount == 0) {
                clock_ = mixedFrames_ + i;  // the end is logged at the frame it happened
                p.EndPlaybackLocked(PlayerStatus::kPlayEnd);
                clock_ = mixedFrames_;
                break;
            }
            p.position_ = std::fmod(p.position_, static_cast<double>(pcm.frameCount));
            frame = static_cast<uint64_t>(p.position_);
        }
        hear(i, frame, p.position_);
        p.position_ += step;
        ++p.framesPlayed_;
    }
}

bool AudioKit::IsVoicePlayingLocked(const KitPlayer& p) {
    return p.status_ == PlayerStatus::kPlaying && !p.paused_ && p.pcm_ != nullptr;
}

void AudioKit::MixLocked(float* mix, uint32_t frames) {
    for (auto& owned : players_) {
        KitPlayer& p = *owned;
        if (!IsVoicePlayingLocked(p)) continue;
        const PcmData& pcm = *p.pcm_;
        const float gain = GainLocked(p);
        const StereoPan pan = PanLocked(p);
        const float leftGain = gain * pan.left;
        const float rightGain = gain * pan.right;
        const bool loops = p.loops_;
        PlayVoiceLocked(p, frames, [&](uint32_t i, uint64_t frame, double position) {
            // Linear interpolation between the two neighbouring frames: taking the nearest
            // one alone leaves audible images of the wave's rate in the output.
            const float fraction = static_cast<float>(position - static_cast<double>(frame));
            uint64_t next = frame + 1;
            if (next >= pcm.frameCount) next = loops ? 0 : frame;
            const float left = Interpolate(pcm, frame, next, fraction, 0);
            const float right = pcm.channels > 1 ? Interpolate(pcm, frame, next, fraction, 1) : left;
            mix[2 * i] += left * leftGain;
            mix[2 * i + 1] += right * rightGain;
        });
    }
}

void AudioKit::AdvanceLocked(uint32_t frames) {
    for (auto& owned : players_) {
        KitPlayer& p = *owned;
        if (IsVoicePlayingLocked(p)) AdvanceVoiceLocked(p, frames);
    }
}

void AudioKit::AdvanceVoiceLocked(KitPlayer& p, uint32_t frames) {
    const PcmData& pcm = *p.pcm_;
    const double step = static_cast<double>(pcm.sampleRate) / config_.samplingRate;
    const auto end = static_cast<double>(pcm.frameCount);
    double position = p.position_;
    // Where a position and the frame count compare as the frame reached and the count do, the
    // position is stepped up to the wave's end at once, to where frame by frame takes it.
    if (!(position >= 0.0) || !std::isfinite(position) || !std::isfinite(step) || pcm.frameCount >= kExactFrameLimit) {
        PlayVoiceLocked(p, frames, [](uint32_t, uint64_t, double) {});
        return;
    }
    uint32_t i = 0;
    while (i < frames) {
        const uint64_t made = AddSteps(&position, step, end, frames - i);
        i += static_cast<uint32_t>(made);
        p.framesPlayed_ += made;
        if (i == frames) break;
        if (!p.loops_ || pcm.frameCount == 0) {
            p.position_ = position;
            clock_ = mixedFrames_ + i;  // the end is logged at the frame it happened
            p.EndPlaybackLocked(PlayerStatus::kPlayEnd);
            clock_ = mixedFrames_;
            return;
        }
        position = std::fmod(position, end);
    }
    p.position_ = position;
}

float AudioKit::GainLocked(const KitPlayer& player) const {
    const Category* category = FindCategory(player.category_);
    float gain = player.playbackVolume_ * (category != nullptr ? category->defaultVolume : 1.0f);
    if (player.listener_ != nullptr && player.source_ != nullptr) {
        // Full level up to the minimum distance, silence from the maximum, a straight line
        // between; the listener's distance factor scales what it hears.
        const KitSource& source = *player.source_;
        const KitListener& listener = *player.listener_;
        const bool own = std::fabs(source.maxDistance) > kMinMaxDistance;
        const float minDistance = own ? source.minDistance : defaultMin_;
        const float maxDistance = own ? source.maxDistance : defaultMax_;
        const float distance = Length(Offset(listener, source)) * listener.distanceFactor;
        if (distance >= maxDistance) {
            gain = 0.0f;
        } else if (distance > minDistance && maxDistance > minDistance) {
            gain *= 1.0f - (distance - minDistance) / (maxDistance - minDistance);
        }
    }
    return gain;
}

StereoPan AudioKit::PanLocked(const KitPlayer& player) {
    if (player.listener_ == nullptr || player.source_ == nullptr) return StereoPan{};
    const KitListener& listener = *player.listener_;
    const MixVector offset = Offset(listener, *player.source_);
    const float distance = Length(offset);
    // The listener's right hand: x when it faces z with y up.
    const MixVector right = Normalized(Cross(MixVector{listener.top[0], listener.top[1], listener.top[2]},
                                           MixVector{listener.front[0], listener.front[1], listener.front[2]}));
    if (distance <= kMinPanDistance || Length(right) == 0.0f) return StereoPan{};
    // -1 fully left .. 1 fully right. A balance law: the far side fades while the near side
    // keeps its level, so a centred source sounds as it would without a position.
    const float side = std::clamp(Dot(offset, right) / distance, -1.0f, 1.0f);
    return StereoPan{std::min(1.0f, 1.0f - side), std::min(1.0f, 1.0f + side)};
}

float KitPlayer::GetAudibleGain() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return kit_->GainLocked(*this);
}

StereoPan KitPlayer::GetAudiblePan() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return AudioKit::PanLocked(*this);
}

void AudioKit::ExecuteMain() {
    // Every status change is made by the mixer under the kit's lock as it happens; the main
    // work has nothing left to collect.
}

// --- Settings -------------------------------------------------------------------------------

bool AudioKit::RegisterSettings(const void* data, uint64_t size, AudioError* error) {
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    std::vector<SettingsEntry> entries;
    const char* bus = nullptr;
    if (!ReadSettings(bytes.data(), bytes.size(), &entries, &bus, error)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    settingsBytes_ = std::move(bytes);
    // The texts point into the vector's buffer, which moved along without copying.
    busName_ = bus;
    busAttached_ = false;
    categories_.clear();
    for (const SettingsEntry& entry : entries) categories_.push_back(Category{entry.id, entry.defaultVolume, entry.name, {}});
    return true;
}

void AudioKit::UnregisterSettings() {
    std::lock_guard<std::mutex> guard(lock_);
    categories_.clear();
    settingsBytes_.clear();
    busName_ = nullptr;
    busAttached_ = false;
}

bool AudioKit::AttachBus(const char* name) {
    busAttached_ = name != nullptr && busName_ != nullptr && std::strcmp(name, busName_) == 0;
    return busAttached_;
}

bool AudioKit::GetCategoryInfo(uint32_t index, uint32_t* id, float* defaultVolume, const char** name) const {
    std::lock_guard<std::mutex> guard(lock_);
    if (index >= categories_.size()) return false;
    *id = categories_[index].id;
    *defaultVolume = categories_[index].defaultVolume;
    *name = categories_[index].name;
    return true;
}

uint16_t AudioKit::FindControlId(const char* /*name*/) const { return 0xFFFF; }

AudioKit::Category* AudioKit::FindCategory(uint32_t id) {
    for (Category& category : categories_) {
        if (category.id == id) return &category;
    }
    return nullptr;
}

const AudioKit::Category* AudioKit::FindCategory(uint32_t id) const {
    for (const Category& category : categories_) {
        if (category.id == id) return &category;
    }
    return nullptr;
}

// --- Cue sheets -----------------------------------------------------------------------------

namespace {

// A cue's name as two numbers that order as the name's first 16 bytes do, so that most
// comparisons of a large sheet's names (which share long prefixes) need no string compare.
struct CueNameKey {
    uint64_t head = 0;
    uint64_t tail = 0;
};

constexpr size_t kKeyBytes = 2 * sizeof(uint64_t);

uint64_t BigEndianWord(const unsigned char* bytes) {
    uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap64(word);
}

CueNameKey KeyOf(const char* name) {
    unsigned char bytes[kKeyBytes] = {};
    std::memcpy(bytes, name, strnlen(name, kKeyBytes));
    return {BigEndianWord(bytes), BigEndianWord(bytes + sizeof(uint64_t))};
}

using CueIndices = std::vector<uint32_t>;

// Where each ascending run of the order begins, and the end of the last one.
template <typename Less>
std::vector<size_t> RunStarts(const CueIndices& order, const Less& less) {
    std::vector<size_t> starts = {0};
    for (size_t i = 1; i < order.size(); ++i) {
        if (less(order[i], order[i - 1])) starts.push_back(i);
    }
    starts.push_back(order.size());
    return starts;
}

// Merges neighbouring runs pair by pair until one is left. A sheet's cues mostly come in name
// order already, in a few long runs, so this takes a few passes where a full sort takes many.
template <typename Less>
void MergeRuns(CueIndices* order, std::vector<size_t> starts, const Less& less) {
    if (starts.size() <= 2) return;
    CueIndices merged(order->size());
    while (starts.size() > 2) {
        std::vector<size_t> next;
        next.reserve(starts.size() / 2 + 2);
        const auto at = [order](size_t index) { return order->cbegin() + static_cast<std::ptrdiff_t>(index); };
        const auto to = [&merged](size_t index) { return merged.begin() + static_cast<std::ptrdiff_t>(index); };
        size_t run = 0;
        for (; run + 2 < starts.size(); run += 2) {
            // Stable: among equal names the left run's cues come first.
            std::merge(at(starts[run]), at(starts[run + 1]), at(starts[run + 1]), at(starts[run + 2]),
                       to(starts[run]), less);
            next.push_back(starts[run]);
        }
        if (run + 1 < starts.size()) {
            // An odd run out is carried over as it is.
            std::copy(at(starts[run]), at(starts[run + 1]), to(starts[run]));
            next.push_back(starts[run]);
        }
        next.push_back(order->size());
        order->swap(merged);
        starts = std::move(next);
    }
}

// Cue indices in name order, file order among equal names.
void OrderCuesByName(const std::vector<CueEntry>& cues, CueIndices* byName) {
    std::vector<CueNameKey> keys;
    keys.reserve(cues.size());
    for (const CueEntry& cue : cues) keys.push_back(KeyOf(cue.name));
    const auto less = [&cues, &keys](uint32_t a, uint32_t b) {
        if (keys[a].head != keys[b].head) return keys[a].head < keys[b].head;
        if (keys[a].tail != keys[b].tail) return keys[a].tail < keys[b].tail;
        return std::strcmp(cues[a].name, cues[b].name) < 0;
    };
    byName->resize(cues.size());
    for (uint32_t i = 0; i < byName->size(); ++i) (*byName)[i] = i;
    MergeRuns(byName, RunStarts(*byName, less), less);
}

}  // namespace

CueSheetId AudioKit::LoadCueSheet(const void* data, uint64_t size, const KitBinder* binder, const char* streamPath,
                                  AudioError* error) {
    auto sheet = std::make_unique<CueSheet>();
    sheet->bytes = Allocate(size);
    if (sheet->bytes == nullptr) {
        Fail(error, "no kit memory for a cue sheet of %llu bytes", static_cast<unsigned long long>(size));
        return 0;
    }
    std::memcpy(sheet->bytes, data, size);
    if (!ReadCueSheet(static_cast<const uint8_t*>(sheet->bytes), size, &sheet->name, &sheet->cues, error)) {
        FreeSheet(*sheet);
        return 0;
    }
    OrderCuesByName(sheet->cues, &sheet->byName);
    const std::string folder = FolderOf(streamPath);
    // Many cues share a wave: each wave is read once and found again by its name (the names lie
    // in the sheet's own bytes, which outlive the table). A sheet mostly stores a shared name
    // once, so a cue pointing at a text an earlier cue pointed at takes that cue's wave without
    // hashing the name.
    std::unordered_map<std::string_view, int32_t> waveByName;
    waveByName.reserve(sheet->cues.size());
    std::unordered_map<const char*, uint32_t> firstCueOfText;
    firstCueOfText.reserve(sheet->cues.size());
    const auto waves = std::make_shared<KitFolder>();
    if (binder != nullptr) waves->Open(*binder, folder.c_str());
    for (const CueEntry& cue : sheet->cues) {
        const auto [text, isNewText] =
            firstCueOfText.try_emplace(cue.waveName, static_cast<uint32_t>(sheet->waveOfCue.size()));
        if (!isNewText) {
            sheet->waveOfCue.push_back(sheet->waveOfCue[text->second]);
            continue;
        }
        const auto [entry, isNew] = waveByName.try_emplace(cue.waveName, static_cast<int32_t>(sheet->waves.size()));
        const int32_t found = entry->second;
        if (isNew) {
            Wave wave;
            wave.name = cue.waveName;
            // A wave found through the binder is read now: the binder may be gone by its start.
            const bool readLater =
                binder != nullptr && config_.readWavesOnFirstStart && !KitFolder::NeedsBinder(cue.waveName);
            AudioError waveError;
            if (!readLater && !ReadWaveFile(binder != nullptr ? waves.get() : nullptr, &wave, &waveError)) {
                ReportUnreadWave(sheet->name, folder, wave.name, waveError);
            }
            sheet->waves.push_back(std::move(wave));
        }
        const Wave& wave = sheet->waves[static_cast<size_t>(found)];
        sheet->waveOfCue.push_back(wave.ok || !wave.read ? found : -1);
    }
    if (binder != nullptr && config_.readWavesOnFirstStart) {
        waves->ForgetBinder();
        sheet->waveFolder = waves;
        sheet->waveFolderPath = folder;
    }
    std::lock_guard<std::mutex> guard(lock_);
    sheet->id = g_nextSheetId.fetch_add(1);
    const CueSheetId id = sheet->id;
    sheets_.push_back(std::move(sheet));
    return id;
}

bool AudioKit::ReadWaveFile(const KitFolder* folder, Wave* wave, AudioError* error) const {
    wave->read = true;
    KitFile file;
    if (folder == nullptr || !file.Open(*folder, wave->name.c_str()) || file.GetSize() <= 0) {
        return Fail(error, "was not found");
    }
    wave->bytes = Allocate(static_cast<uint64_t>(file.GetSize()));
    if (wave->bytes == nullptr || file.Read(wave->bytes, file.GetSize()) != file.GetSize()) {
        return Fail(error, "could not be read");
    }
    wave->ok = ReadWav(static_cast<const uint8_t*>(wave->bytes), static_cast<uint64_t>(file.GetSize()), &wave->pcm, error);
    return wave->ok;
}

void AudioKit::ReadWaveBeforeStart(CueSheetId id, int32_t cue) {
    std::shared_ptr<const KitFolder> folder;
    Wave fresh;
    std::string sheetName;
    std::string folderPath;
    int32_t index = -1;
    {
        std::lock_guard<std::mutex> guard(lock_);
        const CueSheet* sheet = FindSheet(id);
        if (sheet == nullptr || cue < 0 || static_cast<size_t>(cue) >= sheet->cues.size()) return;
        index = sheet->waveOfCue[static_cast<size_t>(cue)];
        if (index < 0 || sheet->waves[static_cast<size_t>(index)].read || sheet->waveFolder == nullptr) return;
        folder = sheet->waveFolder;
        fresh.name = sheet->waves[static_cast<size_t>(index)].name;
        sheetName = sheet->name;
        folderPath = sheet->waveFolderPath;
    }
    // The file is read without the lock, so that the mixer does not wait on the disk.
    AudioError error;
    const bool ok = ReadWaveFile(folder.get(), &fresh, &error);
    std::lock_guard<std::mutex> guard(lock_);
    CueSheet* sheet = FindSheet(id);
    Wave* kept = sheet != nullptr ? &sheet->waves[static_cast<size_t>(index)] : nullptr;
    if (kept == nullptr || kept->read) {
        // Released meanwhile, or read by another start first.
        FreeBlock(fresh.bytes);
        return;
    }
    if (!ok) ReportUnreadWave(sheetName.c_str(), folderPath, fresh.name, error);
    *kept = std::move(fresh);
}

void AudioKit::ReleaseCueSheet(CueSheetId id) {
    std::unique_ptr<CueSheet> released;
    {
        std::lock_guard<std::mutex> guard(lock_);
        for (auto& player : players_) {
            if (player->sheet_ == id) {
                if (player->playbackId_ != kNoPlayback) player->EndPlaybackLocked(PlayerStatus::kStop);
                player->sheet_ = 0;
                player->cue_ = -1;
            }
        }
        for (auto it = sheets_.begin(); it != sheets_.end(); ++it) {
            if ((*it)->id == id) {
                released = std::move(*it);
                sheets_.erase(it);
                break;
            }
        }
    }
    if (released != nullptr) FreeSheet(*released);
}

const AudioKit::CueSheet* AudioKit::FindSheet(CueSheetId id) const {
    for (const auto& sheet : sheets_) {
        if (sheet->id == id) return sheet.get();
    }
    return nullptr;
}

AudioKit::CueSheet* AudioKit::FindSheet(CueSheetId id) {
    return const_cast<CueSheet*>(std::as_const(*this).FindSheet(id));
}

void AudioKit::FillCueInfo(const CueSheet& sheet, int32_t index, CueInfo* info) const {
    const CueEntry& cue = sheet.cues[static_cast<size_t>(index)];
    *info = CueInfo{};
    info->id = index;
    info->lengthMs = cue.lengthMs;
    info->blockCount = cue.blockCount;
    std::fill(std::begin(info->categories), std::end(info->categories), kCategoryListEnd);
    for (uint32_t i = 0; i < cue.categoryCount; ++i) info->categories[i] = cue.categories[i];
    info->minDistance = cue.minDistance;
    info->maxDistance = cue.maxDistance;
    info->name = cue.name;
}

bool AudioKit::GetCueInfo(CueSheetId id, const char* name, CueInfo* info) const {
    if (name == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock_);
    const CueSheet* sheet = FindSheet(id);
    const int32_t index = sheet != nullptr ? FindCue(*sheet, name) : -1;
    if (index < 0) return false;
    FillCueInfo(*sheet, index, info);
    return true;
}

int32_t AudioKit::FindCue(const CueSheet& sheet, const char* name) {
    const auto found = std::lower_bound(sheet.byName.begin(), sheet.byName.end(), name,
                                        [&sheet](uint32_t index, const char* key) {
                                            return std::strcmp(sheet.cues[index].name, key) < 0;
                                        });
    if (found == sheet.byName.end() || std::strcmp(sheet.cues[*found].name, name) != 0) return -1;
    return static_cast<int32_t>(*found);
}

bool AudioKit::GetCueInfoById(CueSheetId id, int32_t cueId, CueInfo* info) const {
    std::lock_guard<std::mutex> guard(lock_);
    const CueSheet* sheet = FindSheet(id);
    if (sheet == nullptr || cueId < 0 || static_cast<size_t>(cueId) >= sheet->cues.size()) return false;
    FillCueInfo(*sheet, cueId, info);
    return true;
}

bool AudioKit::IsCueStreamed(CueSheetId id, const char* name, bool* streamed) const {
    CueInfo info;
    if (!GetCueInfo(id, name, &info)) return false;
    std::lock_guard<std::mutex> guard(lock_);
    *streamed = (FindSheet(id)->cues[static_cast<size_t>(info.id)].flags & CueRecord::kFlagStreamed) != 0;
    return true;
}

int32_t AudioKit::GetCueCount(CueSheetId id) const {
    std::lock_guard<std::mutex> guard(lock_);
    const CueSheet* sheet = FindSheet(id);
    return sheet != nullptr ? static_cast<int32_t>(sheet->cues.size()) : -1;
}

const char* AudioKit::GetCueName(CueSheetId id, int32_t cueId) const {
    std::lock_guard<std::mutex> guard(lock_);
    const CueSheet* sheet = FindSheet(id);
    if (sheet == nullptr || cueId < 0 || static_cast<size_t>(cueId) >= sheet->cues.size()) return nullptr;
    return sheet->cues[static_cast<size_t>(cueId)].name;
}

const char* AudioKit::GetCueSheetName(CueSheetId id) const {
    std::lock_guard<std::mutex> guard(lock_);
    const CueSheet* sheet = FindSheet(id);
    return sheet != nullptr ? sheet->name : nullptr;
}

int32_t AudioKit::GetBlockIndex(CueSheetId /*sheet*/, int32_t /*cueId*/, const char* /*blockName*/) const { return -1; }

uint32_t AudioKit::GetAisacControlCount(CueSheetId /*sheet*/, int32_t /*cueId*/) const { return 0; }

// --- Pools, players, 3D objects -------------------------------------------------------------

uint32_t AudioKit::CreateVoicePool(uint32_t identifier, uint32_t /*voices*/, uint32_t /*channels*/,
                                   uint32_t /*samplingRate*/, bool /*streaming*/) {
    std::lock_guard<std::mutex> guard(lock_);
    voicePools_.push_back(identifier);
    return nextVoicePool_++;
}

void AudioKit::DestroyVoicePool(uint32_t /*pool*/) {}

KitPlayer* AudioKit::CreatePlayer() {
    std::lock_guard<std::mutex> guard(lock_);
    players_.push_back(std::unique_ptr<KitPlayer>(new KitPlayer(this)));
    return players_.back().get();
}

void AudioKit::DestroyPlayer(KitPlayer* player) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(players_, [player](const std::unique_ptr<KitPlayer>& p) { return p.get() == player; });
}

KitListener* AudioKit::CreateListener() {
    std::lock_guard<std::mutex> guard(lock_);
    listeners_.push_back(std::make_unique<KitListener>());
    return listeners_.back().get();
}

void AudioKit::DestroyListener(KitListener* listener) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(listeners_, [listener](const std::unique_ptr<KitListener>& l) { return l.get() == listener; });
}

KitSource* AudioKit::CreateSource() {
    std::lock_guard<std::mutex> guard(lock_);
    sources_.push_back(std::make_unique<KitSource>());
    return sources_.back().get();
}

void AudioKit::DestroySource(KitSource* source) {
    std::lock_guard<std::mutex> guard(lock_);
    std::erase_if(sources_, [source](const std::unique_ptr<KitSource>& s) { return s.get() == source; });
}

void AudioKit::SetDefaultDistances(float minDistance, float maxDistance) {
    defaultMin_ = minDistance;
    defaultMax_ = maxDistance;
}

void AudioKit::GetDefaultDistances(float* minDistance, float* maxDistance) const {
    *minDistance = defaultMin_;
    *maxDistance = defaultMax_;
}

bool AudioKit::SetNextBlock(int32_t playbackId, int32_t /*block*/) { return GetPlaybackFrames(playbackId) >= 0; }

int64_t AudioKit::GetPlaybackFrames(int32_t playbackId) const {
    std::lock_guard<std::mutex> guard(lock_);
    for (const auto& player : players_) {
        if (player->playbackId_ == playbackId && playbackId != kNoPlayback) return static_cast<int64_t>(player->framesPlayed_);
    }
    return -1;
}

int64_t AudioKit::GetPlaybackValue(int32_t playbackId) const { return GetPlaybackFrames(playbackId); }

void AudioKit::SetCategoryVolumeById(uint32_t id, float volume) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Category* category = FindCategory(id)) category->defaultVolume = std::clamp(volume, 0.0f, 1.0f);
}

float AudioKit::GetCategoryVolumeById(uint32_t id) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Category* category = FindCategory(id);
    return category != nullptr ? category->defaultVolume : 0.0f;
}

bool AudioKit::AttachCategoryAisac(uint32_t id, const char* name) {
    std::lock_guard<std::mutex> guard(lock_);
    Category* category = FindCategory(id);
    if (category == nullptr || name == nullptr) return false;
    if (std::find(category->aisacs.begin(), category->aisacs.end(), name) == category->aisacs.end()) {
        category->aisacs.emplace_back(name);
    }
    return true;
}

bool AudioKit::DetachCategoryAisac(uint32_t id, const char* name) {
    std::lock_guard<std::mutex> guard(lock_);
    Category* category = FindCategory(id);
    if (category == nullptr || name == nullptr) return false;
    return std::erase(category->aisacs, std::string(name)) != 0;
}

void AudioKit::DetachAllCategoryAisacs(uint32_t id) {
    std::lock_guard<std::mutex> guard(lock_);
    if (Category* category = FindCategory(id)) category->aisacs.clear();
}

void AudioKit::SetCategoryAisacControl(const char* /*categoryName*/, const char* /*controlName*/, float /*value*/) {
    // The kit's settings define no controls, so no control changes what is heard.
}

uint32_t AudioKit::GetCategoryAisacCount(uint32_t id) const {
    std::lock_guard<std::mutex> guard(lock_);
    const Category* category = FindCategory(id);
    return category != nullptr ? static_cast<uint32_t>(category->aisacs.size()) : 0;
}

void AudioKit::SetSequenceCallback(SequenceCallback callback, void* object) {
    std::lock_guard<std::mutex> guard(lock_);
    sequenceCallback_ = callback;
    sequenceObject_ = object;
}

// --- Play log -------------------------------------------------------------------------------

int64_t AudioKit::LogStart(const char* cue, const char* sheet, uint32_t category, float volume) {
    if (config_.playLogCapacity == 0) return -1;
    if (log_.size() == config_.playLogCapacity) {
        log_.erase(log_.begin());
        ++logFirstSerial_;
    }
    PlayRecord record;
    CopyText(record.cue, sizeof(record.cue), cue);
    CopyText(record.sheet, sizeof(record.sheet), sheet);
    record.category = category;
    record.volume = volume;
    record.startSeconds = static_cast<double>(clock_) / config_.samplingRate;
    log_.push_back(record);
    return logFirstSerial_ + static_cast<int64_t>(log_.size()) - 1;
}

void AudioKit::LogEnd(int64_t serial) {
    if (serial < logFirstSerial_) return;
    const auto index = static_cast<uint64_t>(serial - logFirstSerial_);
    if (index < log_.size() && log_[index].endSeconds < 0.0) {
        log_[index].endSeconds = static_cast<double>(clock_) / config_.samplingRate;
    }
}

std::vector<PlayRecord> AudioKit::GetPlayLog() const {
    std::lock_guard<std::mutex> guard(lock_);
    return log_;
}

void AudioKit::ClearPlayLog() {
    std::lock_guard<std::mutex> guard(lock_);
    logFirstSerial_ += static_cast<int64_t>(log_.size());
    log_.clear();
}

// --- Player ---------------------------------------------------------------------------------

void KitPlayer::ResetParameters() {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    sheet_ = 0;
    cue_ = -1;
    volume_ = 1.0f;
    category_ = 0;
    startMs_ = 0;
    pauseParameter_ = false;
    listener_ = nullptr;
    source_ = nullptr;
}

void KitPlayer::SetVoicePool(uint32_t identifier) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    voicePool_ = identifier;
}

void KitPlayer::SetCue(CueSheetId sheet, int32_t cueId) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    sheet_ = sheet;
    cue_ = cueId;
}

void KitPlayer::SetSelectorLabel(const char* /*selector*/, const char* /*label*/) {}
void KitPlayer::SetVoicePriority(int32_t /*priority*/) {}
void KitPlayer::Set3dPositioning(int32_t /*option*/) {}
void KitPlayer::SetFirstBlock(int32_t /*block*/) {}
void KitPlayer::SetSendLevel(uint32_t /*channel*/, int32_t /*speaker*/, float /*level*/) {}

void KitPlayer::Pause(bool pause) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    pauseParameter_ = pause;
    if (playbackId_ == kNoPlayback) return;
    paused_ = pause;
    if (!pause && status_ == PlayerStatus::kPrep) status_ = PlayerStatus::kPlaying;
}

void KitPlayer::SetStartTime(int64_t milliseconds) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    startMs_ = std::max<int64_t>(milliseconds, 0);
}

void KitPlayer::SetVolume(float volume) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    volume_ = volume;
}

void KitPlayer::SetCategory(uint32_t category) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    category_ = category;
}

void KitPlayer::Set3dListener(KitListener* listener) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    listener_ = listener;
}

void KitPlayer::Set3dSource(KitSource* source) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    source_ = source;
}

int32_t KitPlayer::Start() {
    ReadWaveOfCue();
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return StartLocked(false);
}

int32_t KitPlayer::Prepare() {
    ReadWaveOfCue();
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return StartLocked(true);
}

void KitPlayer::ReadWaveOfCue() {
    if (!kit_->config_.readWavesOnFirstStart) return;
    CueSheetId sheet = 0;
    int32_t cue = -1;
    {
        std::lock_guard<std::mutex> guard(kit_->lock_);
        sheet = sheet_;
        cue = cue_;
    }
    kit_->ReadWaveBeforeStart(sheet, cue);
}

int32_t KitPlayer::StartLocked(bool held) {
    if (playbackId_ != kNoPlayback) EndPlaybackLocked(PlayerStatus::kStop);
    const AudioKit::CueSheet* sheet = kit_->FindSheet(sheet_);
    if (sheet == nullptr || cue_ < 0 || static_cast<size_t>(cue_) >= sheet->cues.size()) return kNoPlayback;
    const int32_t wave = sheet->waveOfCue[static_cast<size_t>(cue_)];
    if (wave < 0 || !sheet->waves[static_cast<size_t>(wave)].ok) {
        status_ = PlayerStatus::kError;
        return kNoPlayback;
    }
    const CueEntry& cue = sheet->cues[static_cast<size_t>(cue_)];
    pcm_ = &sheet->waves[static_cast<size_t>(wave)].pcm;
    loops_ = cue.lengthMs == kEndlessLength;
    position_ = static_cast<double>(startMs_) * pcm_->sampleRate / 1000.0;
    framesPlayed_ = 0;
    playbackVolume_ = volume_;
    paused_ = pauseParameter_;
    status_ = held ? PlayerStatus::kPrep : PlayerStatus::kPlaying;
    if (held) paused_ = true;
    playbackId_ = kit_->nextPlaybackId_++;
    if (kit_->nextPlaybackId_ < 0) kit_->nextPlaybackId_ = 1;
    logSerial_ = kit_->LogStart(cue.name, sheet->name, category_, playbackVolume_);
    return playbackId_;
}

void KitPlayer::EndPlaybackLocked(PlayerStatus status) {
    kit_->LogEnd(logSerial_);
    logSerial_ = -1;
    status_ = status;
    pcm_ = nullptr;
    paused_ = false;
    if (status != PlayerStatus::kPlayEnd) playbackId_ = kNoPlayback;
}

void KitPlayer::Stop() {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    EndPlaybackLocked(PlayerStatus::kStop);
}

void KitPlayer::StopWithoutRelease() { Stop(); }

PlayerStatus KitPlayer::GetStatus() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return status_;
}

bool KitPlayer::IsPaused() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return paused_;
}

int64_t KitPlayer::GetTimeMs() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    if (playbackId_ == kNoPlayback) return -1;
    return startMs_ + static_cast<int64_t>(framesPlayed_ * 1000 / kit_->config_.samplingRate);
}

void KitPlayer::UpdatePlaybacks() {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    playbackVolume_ = volume_;
}

uint32_t KitPlayer::AttachAisac(const char* name) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    if (name != nullptr && std::find(aisacs_.begin(), aisacs_.end(), name) == aisacs_.end()) aisacs_.emplace_back(name);
    return static_cast<uint32_t>(aisacs_.size());
}

uint32_t KitPlayer::DetachAisac(const char* name) {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    if (name != nullptr) std::erase(aisacs_, std::string(name));
    return static_cast<uint32_t>(aisacs_.size());
}

void KitPlayer::DetachAllAisacs() {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    aisacs_.clear();
}

uint32_t KitPlayer::GetAttachedAisacCount() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return static_cast<uint32_t>(aisacs_.size());
}

void KitPlayer::SetAisacControl(const char* /*name*/, float /*value*/) {}

float KitPlayer::GetVolume() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return volume_;
}

float KitPlayer::GetPlaybackVolume() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return playbackVolume_;
}

KitListener* KitPlayer::Get3dListener() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return listener_;
}

KitSource* KitPlayer::Get3dSource() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return source_;
}

uint32_t KitPlayer::GetVoicePool() const {
    std::lock_guard<std::mutex> guard(kit_->lock_);
    return voicePool_;
}

}  // namespace platform::audio
