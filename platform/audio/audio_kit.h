#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_error.h"
#include "platform/audio/audio_output.h"
#include "platform/audio/cue_sheet_reader.h"
#include "platform/audio/kit_binder.h"
#include "platform/audio/wav_reader.h"

// The sound kit: cue sheets that name PCM from WAV files, players that play their cues,
// categories, 3D listeners and sources, and a mixer that runs on a server thread of its own
// (or, for tests, when the caller advances it) and writes to an output.
namespace platform::audio {

class KitPlayer;

using CueSheetId = uint32_t;  // 0: no cue sheet
inline constexpr int32_t kNoPlayback = -1;
inline constexpr uint16_t kCategoryListEnd = 0xFFFF;
inline constexpr uint32_t kMaxCategoriesPerCue = 16;

// The kit's memory comes from these hooks: cue-sheet copies and the PCM of their waves.
struct KitAllocator {
    void* (*allocate)(void* user, uint64_t size) = nullptr;  // 16-byte aligned; null for 0
    void (*free)(void* user, void* block) = nullptr;
    void* user = nullptr;
};

struct KitConfig {
    float serverFrequency = 60.0f;  // mixer passes per second on the server thread
    uint32_t samplingRate = 48000;
    bool threaded = true;           // false: AdvanceServer runs the mixer
    uint32_t playLogCapacity = 1024;
    // A sheet's waves are read when a cue of theirs first starts instead of when the sheet
    // loads: for sheets of many waves of which a run plays few. A wave that cannot be read is
    // then reported at that start.
    bool readWavesOnFirstStart = false;
};

enum class PlayerStatus : int32_t { kStop = 0, kPrep = 1, kPlaying = 2, kPlayEnd = 3, kError = 4 };

struct CueInfo {
    int32_t id = -1;
    int32_t lengthMs = 0;  // -1: endless
    uint16_t blockCount = 0;
    uint16_t categories[kMaxCategoriesPerCue] = {};  // ended by kCategoryListEnd
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    const char* name = nullptr;
};

// One start of a cue, as the kit played it: the cue, the category its player was in, the
// level it started at and when it started and ended on the kit's clock (endSeconds < 0
// while it plays).
struct PlayRecord {
    char cue[64] = {};
    char sheet[32] = {};
    uint32_t category = 0;
    float volume = 0.0f;
    double startSeconds = 0.0;
    double endSeconds = -1.0;
};

// An event of a cue's sequence as the kit reports it on its own thread.
struct SequenceEvent {
    uint64_t position = 0;
    KitPlayer* player = nullptr;
    uint64_t value = 0;
    uint32_t playbackId = 0;
    uint32_t type = 0;
    uint64_t secondValue = 0;
};
using SequenceCallback = void (*)(void* object, const SequenceEvent& event);

// The level of each output channel for a positioned source, 0..1, before its gain.
struct StereoPan {
    float left = 1.0f;
    float right = 1.0f;
};

struct KitListener {
    float position[3] = {};
    float velocity[3] = {};
    float front[3] = {0.0f, 0.0f, 1.0f};
    float top[3] = {0.0f, 1.0f, 0.0f};
    float distanceFactor = 1.0f;
    float focusPoint[3] = {};
    float distanceFocus = 0.0f;
    float directionFocus = 0.0f;
    uint32_t updates = 0;

    void Reset() { *this = KitListener{}; }
};

struct KitSource {
    float position[3] = {};
    float velocity[3] = {};
    float minDistance = 0.0f;
    float maxDistance = 0.0f;
    uint32_t updates = 0;

    void Reset() { *this = KitSource{}; }
};

class AudioKit {
public:
    // The process's kit, null outside Initialize .. Finalize.
    [[nodiscard]] static AudioKit* Get();
    // Starts the kit over the output (a null output when none is given). False when a kit
    // already runs or the configuration is unusable.
    static bool Initialize(const KitConfig& config, const KitAllocator& allocator,
                           std::unique_ptr<AudioOutput> output, AudioError* error);
    static void Finalize();

    ~AudioKit();
    AudioKit(const AudioKit&) = delete;
    AudioKit& operator=(const AudioKit&) = delete;

    // The per-frame main work: records the ends the mixer found.
    void ExecuteMain();
    // Mixes the given time now (kits made with threaded = false only).
    void AdvanceServer(double seconds);
    [[nodiscard]] double GetTimeSeconds() const;
    [[nodiscard]] const AudioOutput& GetOutput() const { return *output_; }
    [[nodiscard]] bool IsThreaded() const { return config_.threaded; }

    // Global settings: categories and the bus configuration.
    bool RegisterSettings(const void* data, uint64_t size, AudioError* error);
    void UnregisterSettings();
    [[nodiscard]] bool HasSettings() const { return !settingsBytes_.empty(); }
    [[nodiscard]] const char* GetBusName() const { return busName_; }
    bool AttachBus(const char* name);
    void DetachBus() { busAttached_ = false; }
    [[nodiscard]] bool IsBusAttached() const { return busAttached_; }
    [[nodiscard]] uint32_t GetCategoryCount() const { return static_cast<uint32_t>(categories_.size()); }
    bool GetCategoryInfo(uint32_t index, uint32_t* id, float* defaultVolume, const char** name) const;
    // The kit's settings define no controls: every name answers 0xFFFF.
    [[nodiscard]] uint16_t FindControlId(const char* name) const;

    // Cue sheets. Loading copies the bytes and reads every wave the cues name, through the
    // binder, from the folder of `streamPath` (or only finds that folder, with
    // readWavesOnFirstStart); a wave that cannot be read is reported and its cues do not
    // start. 0 when the cue sheet itself is refused.
    CueSheetId LoadCueSheet(const void* data, uint64_t size, const KitBinder* binder, const char* streamPath,
                            AudioError* error);
    // Stops every playback of the sheet first.
    void ReleaseCueSheet(CueSheetId sheet);
    bool GetCueInfo(CueSheetId sheet, const char* name, CueInfo* info) const;
    bool GetCueInfoById(CueSheetId sheet, int32_t id, CueInfo* info) const;
    bool IsCueStreamed(CueSheetId sheet, const char* name, bool* streamed) const;
    [[nodiscard]] int32_t GetCueCount(CueSheetId sheet) const;  // -1 for an unknown sheet
    [[nodiscard]] const char* GetCueName(CueSheetId sheet, int32_t id) const;
    [[nodiscard]] const char* GetCueSheetName(CueSheetId sheet) const;
    // Cues of this kit have one block and no named blocks: always -1.
    [[nodiscard]] int32_t GetBlockIndex(CueSheetId sheet, int32_t cueId, const char* blockName) const;
    // Cues of this kit carry no AISAC controls.
    [[nodiscard]] uint32_t GetAisacControlCount(CueSheetId sheet, int32_t cueId) const;

    // Voice pools only reserve their description here.
    uint32_t CreateVoicePool(uint32_t identifier, uint32_t voices, uint32_t channels, uint32_t samplingRate,
                             bool streaming);
    void DestroyVoicePool(uint32_t pool);

    [[nodiscard]] KitPlayer* CreatePlayer();
    void DestroyPlayer(KitPlayer* player);
    [[nodiscard]] KitListener* CreateListener();
    void DestroyListener(KitListener* listener);
    [[nodiscard]] KitSource* CreateSource();
    void DestroySource(KitSource* source);
    void SetDefaultDistances(float minDistance, float maxDistance);
    void GetDefaultDistances(float* minDistance, float* maxDistance) const;

    // Playbacks by id, under the kit's lock.
    bool SetNextBlock(int32_t playbackId, int32_t block);
    // Frames the playback has played, -1 when the kit does not know it.
    [[nodiscard]] int64_t GetPlaybackFrames(int32_t playbackId) const;
    [[nodiscard]] int64_t GetPlaybackValue(int32_t playbackId) const;

    // Categories by id.
    void SetCategoryVolumeById(uint32_t id, float volume);
    [[nodiscard]] float GetCategoryVolumeById(uint32_t id) const;
    bool AttachCategoryAisac(uint32_t id, const char* name);
    bool DetachCategoryAisac(uint32_t id, const char* name);
    void DetachAllCategoryAisacs(uint32_t id);
    void SetCategoryAisacControl(const char* categoryName, const char* controlName, float value);
    [[nodiscard]] uint32_t GetCategoryAisacCount(uint32_t id) const;

    void SetSequenceCallback(SequenceCallback callback, void* object);
    // The file system's one further setting.
    void SetFileSystemOption(int32_t value) { fileSystemOption_ = value; }

    [[nodiscard]] std::vector<PlayRecord> GetPlayLog() const;
    void ClearPlayLog();

private:
    friend class KitPlayer;

    struct Wave {
        std::string name;
        void* bytes = nullptr;
        PcmData pcm;
        bool ok = false;
        bool read = false;  // false until its first start, with readWavesOnFirstStart
    };
    struct CueSheet {
        CueSheetId id = 0;
        void* bytes = nullptr;
        const char* name = "";
        std::vector<CueEntry> cues;
        std::vector<uint32_t> byName;    // cue indices sorted by name, file order among equals
        std::vector<int32_t> waveOfCue;  // index into waves, -1 when unreadable
        std::vector<Wave> waves;
        // Where the waves not read yet lie, held apart from the sheet so that a read outside
        // the kit's lock survives the sheet's release.
        std::string waveFolderPath;
        std::shared_ptr<const KitFolder> waveFolder;
    };
    struct Category {
        uint32_t id = 0;
        float defaultVolume = 1.0f;
        const char* name = "";
        std::vector<std::string> aisacs;
    };

    AudioKit(const KitConfig& config, const KitAllocator& allocator, std::unique_ptr<AudioOutput> output);
    void ServerLoop();
    void MixFrames(uint64_t frames);
    void MixLocked(float* mix, uint32_t frames);
    // Steps every playing voice on as MixLocked does, without computing a sample.
    void AdvanceLocked(uint32_t frames);
    void AdvanceVoiceLocked(KitPlayer& player, uint32_t frames);
    // One voice through up to `frames` output frames: its position, loop and end, with
    // `hear(frameIndex, waveFrame, position)` called for each frame it plays.
    template <typename Hear>
    void PlayVoiceLocked(KitPlayer& player, uint32_t frames, Hear&& hear);
    [[nodiscard]] static bool IsVoicePlayingLocked(const KitPlayer& player);
    [[nodiscard]] float GainLocked(const KitPlayer& player) const;
    // Where a player with a 3D listener and source is heard from, along the listener's
    // left-right axis (from its front and top); centred otherwise.
    [[nodiscard]] static StereoPan PanLocked(const KitPlayer& player);
    void* Allocate(uint64_t size) const;
    void FreeBlock(void* block) const;
    void FreeSheet(CueSheet& sheet) const;
    // Reads the wave's file from the folder (none: it is not found) into kit memory; false
    // with the reason.
    bool ReadWaveFile(const KitFolder* folder, Wave* wave, AudioError* error) const;
    // Reads the wave of the sheet's cue when it has not been read yet, outside the kit's lock.
    void ReadWaveBeforeStart(CueSheetId sheet, int32_t cue);
    [[nodiscard]] const CueSheet* FindSheet(CueSheetId id) const;
    [[nodiscard]] CueSheet* FindSheet(CueSheetId id);
    // The index of the first cue of that name, or -1.
    [[nodiscard]] static int32_t FindCue(const CueSheet& sheet, const char* name);
    [[nodiscard]] Category* FindCategory(uint32_t id);
    [[nodiscard]] const Category* FindCategory(uint32_t id) const;
    void FillCueInfo(const CueSheet& sheet, int32_t index, CueInfo* info) const;
    // The log entry of a start; its index, or -1 when the log keeps none.
    int64_t LogStart(const char* cue, const char* sheet, uint32_t category, float volume);
    void LogEnd(int64_t serial);

    KitConfig config_;
    KitAllocator allocator_;
    std::unique_ptr<AudioOutput> output_;

    mutable std::mutex lock_;
    std::vector<std::unique_ptr<CueSheet>> sheets_;
    std::vector<std::unique_ptr<KitPlayer>> players_;
    std::vector<std::unique_ptr<KitListener>> listeners_;
    std::vector<std::unique_ptr<KitSource>> sources_;
    std::vector<Category> categories_;
    std::vector<uint32_t> voicePools_;
    std::vector<uint8_t> settingsBytes_;
    const char* busName_ = nullptr;
    bool busAttached_ = false;
    float defaultMin_ = 1.0f;
    float defaultMax_ = 20.0f;
    int32_t nextPlaybackId_ = 1;
    uint32_t nextVoicePool_ = 1;
    int32_t fileSystemOption_ = 0;
    SequenceCallback sequenceCallback_ = nullptr;
    void* sequenceObject_ = nullptr;

    uint64_t mixedFrames_ = 0;
    uint64_t clock_ = 0;  // the log's time: mixedFrames_, or the frame being mixed
    double pendingFrames_ = 0.0;
    std::vector<float> mixBuffer_;
    std::vector<int16_t> outBuffer_;

    std::vector<PlayRecord> log_;
    int64_t logFirstSerial_ = 0;  // serial of log_[0]

    std::thread server_;
    std::mutex serverLock_;
    std::condition_variable serverWake_;
    bool stopServer_ = false;
};

// A player of the kit: it is given a cue and its parameters, then started. It plays one
// playback at a time; starting again replaces the earlier one.
class KitPlayer {
public:
    void ResetParameters();
    void SetVoicePool(uint32_t identifier);
    void SetCue(CueSheetId sheet, int32_t cueId);
    void SetSelectorLabel(const char* selector, const char* label);
    void SetVoicePriority(int32_t priority);
    void Set3dPositioning(int32_t option);
    // Before a start: the playback starts paused. During one: pauses or resumes it now.
    void Pause(bool pause);
    void SetStartTime(int64_t milliseconds);
    void SetFirstBlock(int32_t block);
    void SetSendLevel(uint32_t channel, int32_t speaker, float level);
    // Taken by the next start or UpdatePlaybacks.
    void SetVolume(float volume);
    // The category the player's playbacks are counted in (the play log records it).
    void SetCategory(uint32_t category);
    void Set3dListener(KitListener* listener);
    void Set3dSource(KitSource* source);

    // The playback id, or kNoPlayback when the cue cannot play.
    int32_t Start();
    // As Start, but the playback waits ready until the player is un-paused.
    int32_t Prepare();
    // Stop releases at once here: this kit has no release envelopes.
    void Stop();
    void StopWithoutRelease();
    [[nodiscard]] PlayerStatus GetStatus() const;
    [[nodiscard]] bool IsPaused() const;
    [[nodiscard]] int64_t GetTimeMs() const;  // -1 without a playback
    void UpdatePlaybacks();

    uint32_t AttachAisac(const char* name);
    uint32_t DetachAisac(const char* name);
    void DetachAllAisacs();
    [[nodiscard]] uint32_t GetAttachedAisacCount() const;
    void SetAisacControl(const char* name, float value);

    [[nodiscard]] float GetVolume() const;
    [[nodiscard]] float GetPlaybackVolume() const;
    // The level the mixer applies: the playback's volume, its category's, and for a player
    // with a 3D listener and source the fall-off over the source's distances.
    [[nodiscard]] float GetAudibleGain() const;
    // How the mixer shares that level between the left and right output channels.
    [[nodiscard]] StereoPan GetAudiblePan() const;
    [[nodiscard]] KitListener* Get3dListener() const;
    [[nodiscard]] KitSource* Get3dSource() const;
    [[nodiscard]] uint32_t GetVoicePool() const;

private:
    friend class AudioKit;
    explicit KitPlayer(AudioKit* kit) : kit_(kit) {}
    int32_t StartLocked(bool held);
    // Reads the wave of the player's cue first, when the kit reads waves at their first start.
    void ReadWaveOfCue();
    void EndPlaybackLocked(PlayerStatus status);

    AudioKit* kit_;
    // Parameters.
    uint32_t voicePool_ = 0;
    CueSheetId sheet_ = 0;
    int32_t cue_ = -1;
    float volume_ = 1.0f;
    uint32_t category_ = 0;
    int64_t startMs_ = 0;
    bool pauseParameter_ = false;
    KitListener* listener_ = nullptr;
    KitSource* source_ = nullptr;
    std::vector<std::string> aisacs_;
    // The playback.
    PlayerStatus status_ = PlayerStatus::kStop;
    int32_t playbackId_ = kNoPlayback;
    const PcmData* pcm_ = nullptr;
    bool loops_ = false;
    bool paused_ = false;
    double position_ = 0.0;
    uint64_t framesPlayed_ = 0;
    float playbackVolume_ = 1.0f;
    int64_t logSerial_ = -1;
};

}  // namespace platform::audio
