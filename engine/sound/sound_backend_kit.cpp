#include "engine/sound/sound_backend_kit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/handle/handle_manager.h"
#include "engine/resource/resource/resource_manager.h"
#include "engine/sound/res_cue_sheet.h"

namespace rk::snd {
namespace {

using platform::audio::PlayerStatus;
using P = SoundPlayback;

constexpr float kAudibleLevel = 0.0001f;
constexpr float kMinMaxDistance = 0.0001f;
constexpr uint32_t kReasonBits[3] = {P::kPausedByCaller, P::kPausedHeld, P::kPausedOnce};

SoundBackendKit* g_backend = nullptr;
SoundBackend* g_anyBackend = nullptr;
fnd::HandleManager* g_soundTable = nullptr;

void CopyVector(float (&to)[3], const qel::math::Vector4* from) {
    to[0] = from->x;
    to[1] = from->y;
    to[2] = from->z;
}

float Distance(const float (&a)[3], const float (&b)[3]) {
    const float dx = a[0] - b[0];
    const float dy = a[1] - b[1];
    const float dz = a[2] - b[2];
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

bool IsSounding(int32_t status) { return status >= P::kStatusReadying && status <= P::kStatusPaused; }

}  // namespace

// --- Process-wide backend -------------------------------------------------------------------

SoundBackend* SoundBackend::GetInstance() { return g_anyBackend; }
fnd::HandleManager* SoundBackend::GetSoundHandleTable() { return g_soundTable; }

void SoundBackend::SetInstance(SoundBackend* backend, fnd::HandleManager* table) {
    g_anyBackend = backend;
    g_soundTable = table;
}

SoundInstance* SoundBackend::Resolve(SoundHandle handle) {
    if (g_soundTable == nullptr || handle.IsNull()) return nullptr;
    return static_cast<SoundInstance*>(g_soundTable->Lookup(handle.value));
}

SoundBackendKit* SoundBackendKit::GetInstance() { return g_backend; }

SoundBackendKit* SoundBackendKit::CreateInstance(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc,
                                                 SoundSystem* system) {
    DestroyInstance();
    if (platform::audio::AudioKit::Get() == nullptr || allocator == nullptr) return nullptr;
    g_backend = new SoundBackendKit(allocator, desc, system);
    SetInstance(g_backend, g_backend->soundTable_);
    return g_backend;
}

void SoundBackendKit::DestroyInstance() {
    SoundBackendKit* old = g_backend;
    g_backend = nullptr;
    if (old != nullptr) SetInstance(nullptr, nullptr);
    delete old;
}

// --- Construction ---------------------------------------------------------------------------

SoundBackendKit::SoundBackendKit(qel::fnd::IAllocator* allocator, const SoundSystemDesc& desc, SoundSystem* system)
    : allocator_(allocator), system_(system), kit_(platform::audio::AudioKit::Get()), maxSounds_(desc.maxSounds) {
    listeners_ = std::make_unique<SoundListenerObject[]>(kListenerCount);
    listenerTable_ = fnd::HandleManager::Create(allocator, kListenerCount);
    if (listenerTable_ != nullptr) listenerTable_->AddRef();
    for (uint32_t i = 0; i < kListenerCount; ++i) {
        listeners_[i].index = i;
        if (listenerTable_ != nullptr) listenerTable_->Add(&listeners_[i]);
        ListenerState& state = listenerStates_[i];
        state.index = i;
        state.kit = kit_->CreateListener();
        state.kit->Reset();
        state.kit->distanceFactor = 1.0f;
        ++state.kit->updates;
    }

    instances_ = std::make_unique<SoundInstance[]>(maxSounds_);
    freeInstances_.Reserve(maxSounds_);
    for (uint32_t i = 0; i < maxSounds_; ++i) {
        instances_[i].poolIndex = static_cast<uint16_t>(i);
        freeInstances_.Push(static_cast<uint16_t>(i));
    }
    active_.reserve(maxSounds_);
    events_.reserve(4);
    delivering_.reserve(4);
    soundTable_ = fnd::HandleManager::Create(allocator, std::max<uint32_t>(maxSounds_, 1));
    if (soundTable_ != nullptr) soundTable_->AddRef();

    kit_->SetDefaultDistances(defaultMin_, defaultMax_);
    SetActiveListenerCount(1);
    kit_->SetSequenceCallback(&SoundBackendKit::OnKitEvent, this);

    sources_.reserve(desc.sources3d);
    freeSources_.Reserve(desc.sources3d);
    for (uint32_t i = 0; i < desc.sources3d; ++i) {
        sources_.push_back(kit_->CreateSource());
        freeSources_.Push(sources_.back());
    }

    uint32_t slotCount = 0;
    playerPools_.resize(static_cast<size_t>(std::max(desc.playerPoolCount, 0)));
    for (size_t p = 0; p < playerPools_.size(); ++p) {
        PlayerPool& pool = playerPools_[p];
        pool.id = desc.playerPools[p].id;
        pool.flag = desc.playerPools[p].flag;
        pool.free.Reserve(desc.playerPools[p].players);
        for (uint32_t i = 0; i < desc.playerPools[p].players; ++i) {
            pool.players.push_back(kit_->CreatePlayer());
            pool.free.Push(pool.players.back());
        }
        slotCount += desc.playerPools[p].players;
    }
    for (int32_t v = 0; v < desc.voicePoolCount; ++v) {
        const VoicePoolDesc& d = desc.voicePools[v];
        voicePools_.push_back(VoicePool{d, kit_->CreateVoicePool(d.identifier, d.voices, d.channels, d.samplingRate,
                                                                 d.streaming != 0)});
    }
    slots_.resize(slotCount);
    freeSlots_.Reserve(slotCount);
    for (PlayerSlot& slot : slots_) freeSlots_.Push(&slot);
}

SoundBackendKit::~SoundBackendKit() {
    // The kit's objects went with the kit when it was finalized first.
    if (platform::audio::AudioKit::Get() != kit_) {
        ReleaseTables();
        return;
    }
    kit_->SetSequenceCallback(nullptr, nullptr);
    for (SoundInstance* instance : active_) {
        if (instance->playback.player != nullptr) instance->playback.player->player->Stop();
    }
    // The last made first: each goes from the end of the kit's player list, so no later player
    // is moved down behind it.
    for (auto pool = playerPools_.rbegin(); pool != playerPools_.rend(); ++pool) {
        for (auto player = pool->players.rbegin(); player != pool->players.rend(); ++player) kit_->DestroyPlayer(*player);
    }
    for (VoicePool& pool : voicePools_) kit_->DestroyVoicePool(pool.kitPool);
    for (platform::audio::KitSource* source : sources_) kit_->DestroySource(source);
    for (ListenerState& state : listenerStates_) kit_->DestroyListener(state.kit);
    ReleaseTables();
}

void SoundBackendKit::ReleaseTables() {
    for (uint32_t i = 0; i < maxSounds_; ++i) {
        if (soundTable_ != nullptr) soundTable_->Remove(&instances_[i]);
    }
    for (uint32_t i = 0; i < kListenerCount; ++i) {
        if (listenerTable_ != nullptr) listenerTable_->Remove(&listeners_[i]);
    }
    if (soundTable_ != nullptr) soundTable_->Release();
    if (listenerTable_ != nullptr) listenerTable_->Release();
    soundTable_ = nullptr;
    listenerTable_ = nullptr;
}

void SoundBackendKit::OnKitEvent(void* object, const platform::audio::SequenceEvent& event) {
    auto* backend = static_cast<SoundBackendKit*>(object);
    if (event.type != 0) return;
    std::lock_guard<std::mutex> guard(backend->eventLock_);
    backend->events_.push_back(SoundEvent{event.position, event.player, event.value, event.playbackId, event.type,
                                          event.secondValue});
}

// --- Lookups --------------------------------------------------------------------------------

SoundInstance* SoundBackendKit::Find(SoundHandle h) const {
    if (soundTable_ == nullptr || h.IsNull()) return nullptr;
    return static_cast<SoundInstance*>(soundTable_->Lookup(h.value));
}

ListenerState* SoundBackendKit::FindListener(SoundListenerHandle l) const {
    if (listenerTable_ == nullptr || (l.value >> 16) == 0) return nullptr;
    auto* object = static_cast<SoundListenerObject*>(listenerTable_->Lookup(l.value));
    return object != nullptr ? const_cast<ListenerState*>(&listenerStates_[object->index]) : nullptr;
}

SoundListenerHandle SoundBackendKit::GetListener(uint32_t index) const {
    return index < kListenerCount ? SoundListenerHandle{listeners_[index].GetHandle()} : SoundListenerHandle{};
}

const SoundPlayback* SoundBackendKit::GetPlayback(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr ? &instance->playback : nullptr;
}

void SoundBackendKit::GetDefaultAttenuation(float* min, float* max) const {
    *min = defaultMin_;
    *max = defaultMax_;
}

// --- Creating and starting ------------------------------------------------------------------

SoundHandle SoundBackendKit::Play(uint32_t category, const char* cue, const SoundPlayParam* param) {
    SoundInstance* instance = CreateSound(category, cue);
    if (instance == nullptr) return {};
    return StartSound(instance, param != nullptr ? *param : SoundPlayParam{});
}

SoundHandle SoundBackendKit::Play3D(uint32_t category, const char* cue, const qel::math::Vector4* position,
                                    const SoundPlayParam* param) {
    SoundInstance* instance = CreateSound(category, cue);
    if (instance == nullptr) return {};
    instance->playback.flags |= P::kFlag3d;
    if (position != nullptr) CopyVector(instance->playback.position, position);
    return StartSound(instance, param != nullptr ? *param : SoundPlayParam{});
}

SoundInstance* SoundBackendKit::CreateSound(uint32_t categoryIndex, const char* cue) {
    if (cue == nullptr || freeInstances_.IsEmpty()) return nullptr;
    SoundCategory* category = system_ != nullptr ? system_->FindCategory(categoryIndex) : nullptr;
    platform::audio::CueInfo info;
    const ResCueSheet* sheet = nullptr;
    if (fnd::ResourceManager* resources = fnd::ResourceManager::GetInstance()) {
        for (fnd::ManagedResource* resource : resources->GetResourceList(ResCueSheet::GetTypeInfo())) {
            const auto* candidate = static_cast<const ResCueSheet*>(resource);
            if (candidate->GetCueInfo(cue, &info)) {
                sheet = candidate;
                break;
            }
        }
    }
    if (sheet == nullptr) return nullptr;
    bool streamed = false;
    (void)sheet->GetWaveformStreamed(cue, &streamed);

    SoundInstance* instance = &instances_[freeInstances_.Pop()];
    SoundPlayback& p = instance->playback;
    p = SoundPlayback{};
    p.category = category;
    p.cueId = info.id;
    p.cueSheet = sheet->GetKitHandle();
    p.minDistance = info.minDistance;
    p.maxDistance = info.maxDistance;
    p.blockCount = info.blockCount;
    p.loops = info.lengthMs == platform::audio::kEndlessLength ? 1 : 0;
    p.streamed = streamed ? 1 : 0;
    p.cueName = info.name;
    std::copy(std::begin(info.categories), std::end(info.categories), std::begin(p.categories));
    if (p.loops != 0) p.flags |= P::kFlagLoops;
    if (kit_->GetAisacControlCount(p.cueSheet, p.cueId) > 0) p.flags |= P::kFlagHasControls;
    instance->cueSheet = p.cueSheet;
    instance->events = SoundEventHandler{};
    if (soundTable_ == nullptr || !soundTable_->Add(instance)) {
        freeInstances_.Push(instance->poolIndex);
        return nullptr;
    }
    return instance;
}

SoundHandle SoundBackendKit::StartSound(SoundInstance* instance, const SoundPlayParam& param) {
    SoundPlayback& p = instance->playback;
    p.state = P::kFailed;
    PlayerSlot* slot = p.cueId >= 0 && p.category != nullptr ? AcquirePlayer(*p.category, p.loops != 0, p.streamed != 0)
                                                             : nullptr;
    if (slot != nullptr) {
        p.player = slot;
        platform::audio::KitPlayer* player = slot->player;
        player->SetCue(p.cueSheet, p.cueId);
        player->SetCategory(p.category->index);
        if (param.selector != nullptr && param.label != nullptr) {
            p.selector = param.selector;
            p.label = param.label;
            player->SetSelectorLabel(param.selector, param.label);
        }
        const bool is3d = (p.flags & P::kFlag3d) != 0;
        player->SetVoicePriority(is3d ? -1 : 0);
        player->Pause(false);
        player->SetStartTime(param.startMs);
        int32_t block = param.firstBlock;
        if (param.startBlockName != nullptr) {
            const int32_t named = kit_->GetBlockIndex(p.cueSheet, p.cueId, param.startBlockName);
            if (named >= 0) block = named;
        }
        if (block != -1 && block >= 0 && block < p.blockCount) {
            p.blockIndex = block;
            player->SetFirstBlock(block);
        }
        p.fade.Reset(0.0f);
        p.fade.SetWithFade(param.fadeIn, 1.0f);
        p.volume = std::clamp(param.volume, 0.0f, 1.0f);
        ApplyLevel(p);
        p.userValue = param.userValue;
        p.listenerGroup = param.listenerGroup;
        if (param.sendLevels != nullptr) {
            for (int32_t r = 0; r < param.sendLevels->rowCount; ++r) {
                for (int32_t s = 0; s < 8; ++s) player->SetSendLevel(static_cast<uint32_t>(r), s, param.sendLevels->rows[r][s]);
            }
        }
        ChooseNearestListener(p);
        if (is3d) {
            if (!freeSources_.IsEmpty()) slot->source = freeSources_.Pop();
            if (p.loops != 0) player->Set3dPositioning(2);
            player->Set3dListener(listenerStates_[std::min(p.nearestListener, kListenerCount - 1)].kit);
            player->Set3dSource(slot->source);
            UpdateSource(p);
        }
        p.playbackId = param.holdReady == 0 ? player->Start() : player->Prepare();
        if (p.playbackId != platform::audio::kNoPlayback) {
            active_.push_back(instance);
            if (param.holdReady == 0) {
                p.state = P::kPlaying;
                p.status = P::kStatusPlaying;
            } else {
                p.state = P::kHeldReady;
                p.status = P::kStatusReadying;
                p.flags |= P::kPausedHeld;
            }
        }
    }
    if (p.state == P::kFailed) {
        if (p.player != nullptr) ReleasePlayer(p);
        ReturnInstance(instance);
        return {};
    }
    return SoundHandle{instance->GetHandle()};
}

PlayerSlot* SoundBackendKit::AcquirePlayer(const SoundCategory& category, bool loops, bool streamed) {
    if (freeSlots_.IsEmpty()) return nullptr;
    PlayerPool* chosen = nullptr;
    for (uint32_t id : category.playerPools) {
        for (PlayerPool& pool : playerPools_) {
            if (pool.id != id) continue;
            if (!pool.free.IsEmpty() && pool.flag == (loops ? 1 : 0)) chosen = &pool;
            break;  // the first pool with that id is the one asked for
        }
        if (chosen != nullptr) break;
    }
    if (chosen == nullptr) {
        for (uint32_t id : category.playerPools) {
            for (PlayerPool& pool : playerPools_) {
                if (pool.id != id) continue;
                if (!pool.free.IsEmpty()) chosen = &pool;
                break;
            }
            if (chosen != nullptr) break;
        }
    }
    if (chosen == nullptr) return nullptr;
    PlayerSlot* slot = freeSlots_.Pop();
    slot->player = chosen->free.Pop();
    slot->pool = chosen;
    slot->source = nullptr;
    chosen->highestInUse = std::max<int32_t>(chosen->highestInUse,
                                            static_cast<int32_t>(chosen->players.size() - chosen->free.Count()));
    slot->player->ResetParameters();

    uint32_t voicePool = category.voicePools.empty() ? 0 : category.voicePools.front();
    for (uint32_t id : category.voicePools) {
        const auto found = std::find_if(voicePools_.begin(), voicePools_.end(),
                                        [id](const VoicePool& pool) { return pool.desc.identifier == id; });
        if (found != voicePools_.end() && (found->desc.streaming != 0) == streamed) {
            voicePool = id;
            break;
        }
    }
    slot->player->SetVoicePool(voicePool);
    return slot;
}

void SoundBackendKit::ReleasePlayer(SoundPlayback& p) {
    PlayerSlot* slot = p.player;
    if (slot == nullptr) return;
    if (slot->player->GetAttachedAisacCount() > 0) slot->player->DetachAllAisacs();
    if (slot->source != nullptr) {
        freeSources_.Push(slot->source);
        slot->source = nullptr;
    }
    slot->player->Set3dSource(nullptr);
    slot->pool->free.Push(slot->player);
    slot->player = nullptr;
    slot->pool = nullptr;
    freeSlots_.Push(slot);
    p.player = nullptr;
    p.flags &= ~(P::kFlagDirty | P::kFlagSourceChanged);
}

void SoundBackendKit::ReturnInstance(SoundInstance* instance) {
    if (soundTable_ != nullptr) soundTable_->Remove(instance);
    instance->playback.state = P::kReleased;
    freeInstances_.Push(instance->poolIndex);
}

void SoundBackendKit::ReleaseActive(uint64_t index) {
    SoundInstance* instance = active_[index];
    ReleasePlayer(instance->playback);
    active_.erase(active_.begin() + static_cast<std::ptrdiff_t>(index));
    ReturnInstance(instance);
}

// --- Level, pause, stop ---------------------------------------------------------------------

void SoundBackendKit::ApplyLevel(SoundPlayback& p) const {
    if (p.player == nullptr) return;
    float level = kSilentLevel;
    if (p.category == nullptr || !p.category->IsPaused()) {
        const float categoryVolume = p.category != nullptr ? p.category->volume : 1.0f;
        level = std::max(kSilentLevel, categoryVolume * p.fade.current * p.volume);
    }
    p.player->player->SetVolume(level);
}

void SoundBackendKit::Pause(SoundPlayback& p, float fade) {
    if (p.state != P::kPlaying && p.state != P::kFadingIn) return;
    if (p.fade.StartFade(fade, 0.0f)) {
        p.state = P::kFadingToPause;
        return;
    }
    p.state = P::kPaused;
    if (p.player != nullptr) p.player->player->Pause(true);
    if (p.status == P::kStatusPlaying) p.status = P::kStatusPaused;
}

void SoundBackendKit::Resume(SoundPlayback& p, float fade) {
    if (p.state != P::kHeldReady && p.state != P::kPaused && p.state != P::kFadingToPause) return;
    if ((p.flags & P::kAnyPause) != 0) return;
    bool ramping = false;
    if (p.state == P::kHeldReady) {
        p.fade.Reset(0.0f);
        ramping = p.fade.SetWithFade(fade, 1.0f);
        if (ramping) {
            ApplyLevel(p);
            if (p.player != nullptr) p.player->player->UpdatePlaybacks();
        }
    } else {
        ramping = p.fade.StartFade(fade, 1.0f);
        if (!ramping) {
            p.fade.Reset(1.0f);
            ApplyLevel(p);
            p.flags |= P::kFlagDirty;
        }
    }
    if ((p.flags & P::kFlagSourceChanged) != 0) UpdateSource(p);
    p.state = ramping ? P::kFadingIn : P::kPlaying;
    if (p.player != nullptr) p.player->player->Pause(false);
    if (p.status == P::kStatusPaused) p.status = P::kStatusPlaying;
}

void SoundBackendKit::StopWithFade(SoundHandle h, float seconds) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr) return;
    SoundPlayback& p = instance->playback;
    if (p.state == P::kStopRequested || p.state == P::kStoppedAtOnce || p.state == P::kFadingToStop) return;
    if (p.fade.StartFade(seconds, 0.0f)) {
        p.state = P::kFadingToStop;
        return;
    }
    p.state = P::kStopRequested;
    if (p.player != nullptr) p.player->player->Stop();
}

void SoundBackendKit::Stop(SoundHandle h) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.state == P::kStoppedAtOnce) return;
    instance->playback.state = P::kStoppedAtOnce;
    if (instance->playback.player != nullptr) instance->playback.player->player->StopWithoutRelease();
}

void SoundBackendKit::PauseFor(SoundHandle h, uint32_t reason) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || reason > 2) return;
    instance->playback.flags |= kReasonBits[reason];
    Pause(instance->playback, 0.0f);
}

void SoundBackendKit::SetPause(SoundHandle h, bool pause, float fadeSeconds) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr) return;
    SoundPlayback& p = instance->playback;
    p.flags &= ~(P::kPausedByCaller | P::kPausedHeld);
    if (pause) {
        p.flags |= P::kPausedByCaller;
        Pause(p, fadeSeconds);
    } else {
        Resume(p, fadeSeconds);
    }
}

void SoundBackendKit::Unpause(SoundHandle h, uint32_t reason) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || reason > 2) return;
    instance->playback.flags &= ~kReasonBits[reason];
    Resume(instance->playback, 0.0f);
}

void SoundBackendKit::SetCategoryPause(SoundInstance* instance, bool pause, float fadeSeconds) {
    if (instance == nullptr) return;
    SoundPlayback& p = instance->playback;
    if (pause) {
        p.flags |= P::kPausedByCategory;
        Pause(p, fadeSeconds);
    } else {
        p.flags &= ~P::kPausedByCategory;
        Resume(p, fadeSeconds);
    }
}

void SoundBackendKit::MarkDirty(SoundInstance* instance) {
    if (instance != nullptr) instance->playback.flags |= P::kFlagDirty;
}

void SoundBackendKit::SetVolume(SoundHandle h, float volume) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr) return;
    instance->playback.volume = std::clamp(volume, 0.0f, 1.0f);
    ApplyLevel(instance->playback);
    instance->playback.flags |= P::kFlagDirty;
}

void SoundBackendKit::StopAll() {
    const std::vector<SoundInstance*> sounds = active_;
    for (SoundInstance* instance : sounds) Stop(SoundHandle{instance->GetHandle()});
}

void SoundBackendKit::ReleaseStoppedSounds() {
    for (uint64_t i = 0; i < active_.size();) {
        SoundPlayback& p = active_[i]->playback;
        RefreshStatus(p);
        if (p.status == P::kStatusStopped && p.state != P::kReleased) {
            ReleaseActive(i);
        } else {
            ++i;
        }
    }
}

// --- Queries --------------------------------------------------------------------------------

int32_t SoundBackendKit::GetCueValue(SoundHandle h, int32_t /*argument*/) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr) return -1;
    platform::audio::CueInfo info;
    return kit_->GetCueInfoById(instance->playback.cueSheet, instance->playback.cueId, &info) ? info.lengthMs : -1;
}

void SoundBackendKit::SetBlock(SoundHandle h, int32_t index) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr) return;
    SoundPlayback& p = instance->playback;
    if (index >= 0 && index < p.blockCount && p.playbackId != platform::audio::kNoPlayback) {
        p.blockIndex = index;
        kit_->SetNextBlock(p.playbackId, index);
    }
}

void SoundBackendKit::SetBlockByName(SoundHandle h, const char* name) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr) return;
    SetBlock(h, kit_->GetBlockIndex(instance->playback.cueSheet, instance->playback.cueId, name));
}

int32_t SoundBackendKit::GetPlaybackValue(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.playbackId == platform::audio::kNoPlayback) return -1;
    return static_cast<int32_t>(kit_->GetPlaybackValue(instance->playback.playbackId));
}

uint16_t SoundBackendKit::GetBlockCount(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr ? instance->playback.blockCount : 0;
}

void SoundBackendKit::SetSelectorLabel(SoundHandle h, const char* selector, const char* label) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || selector == nullptr || label == nullptr) return;
    instance->playback.selector = selector;
    instance->playback.label = label;
    if (instance->playback.player != nullptr) instance->playback.player->player->SetSelectorLabel(selector, label);
    instance->playback.flags |= P::kFlagDirty;
}

int32_t SoundBackendKit::GetStatus(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr ? instance->playback.status : P::kStatusStopped;
}

bool SoundBackendKit::IsPaused(SoundHandle h) const { return GetStatus(h) == P::kStatusPaused && Find(h) != nullptr; }

bool SoundBackendKit::IsPlaying(SoundHandle h) const { return Find(h) != nullptr && IsSounding(GetStatus(h)); }

bool SoundBackendKit::IsLoop(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr && instance->playback.loops != 0;
}

float SoundBackendKit::GetTime(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr) return 0.0f;
    const int64_t ms = instance->playback.player->player->GetTimeMs();
    return ms < 0 ? 0.0f : static_cast<float>(ms) * 0.001f;
}

int64_t SoundBackendKit::GetPlaybackValue2(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.playbackId == platform::audio::kNoPlayback) return 0;
    return kit_->GetPlaybackFrames(instance->playback.playbackId);
}

float SoundBackendKit::GetCueLength(SoundHandle h) const {
    const int32_t ms = GetCueValue(h, 0);
    return ms < 0 ? 0.0f : static_cast<float>(ms) * 0.001f;
}

const char* SoundBackendKit::GetCueName(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr ? instance->playback.cueName : nullptr;
}

uint32_t SoundBackendKit::GetCategoryMask(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr) return 0;
    uint32_t mask = 0;
    for (uint16_t category : instance->playback.categories) {
        if (category == platform::audio::kCategoryListEnd) break;
        if (category < 32) mask |= 1u << category;
    }
    return mask;
}

uint32_t SoundBackendKit::GetInfo(SoundHandle h, SoundInfo* out, uint32_t flags) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr || out == nullptr) return 0;
    const SoundPlayback& p = instance->playback;
    uint32_t filled = 0;
    if ((flags & SoundInfo::kControls) != 0) {
        out->controlMask = 0;  // cues of this kit carry no controls
        out->controlCount = 0;
        filled |= SoundInfo::kControls;
    }
    if ((flags & SoundInfo::kCueWord) != 0) {
        out->cueWord = p.categories[0];
        filled |= SoundInfo::kCueWord;
    }
    if ((flags & SoundInfo::kDistances) != 0 && (p.flags & P::kFlag3d) != 0) {
        const bool own = std::fabs(p.maxDistance) > kMinMaxDistance;
        out->minDistance = own ? p.minDistance : defaultMin_;
        out->maxDistance = own ? p.maxDistance : defaultMax_;
        out->listenerDistance = DistanceTo(p, listenerStates_[std::min(p.nearestListener, kListenerCount - 1)]);
        filled |= SoundInfo::kDistances;
    }
    return filled;
}

bool SoundBackendKit::HasAisacControls(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    return instance != nullptr && (instance->playback.flags & P::kFlagHasControls) != 0;
}

void SoundBackendKit::SetAisacControl(SoundHandle h, const char* name, float value) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr) return;
    if ((instance->playback.flags & (P::kFlagHasControls | P::kFlagGlobalAisac)) == 0) return;
    instance->playback.player->player->SetAisacControl(name, value);
    instance->playback.flags |= P::kFlagDirty;
}

bool SoundBackendKit::AttachGlobalAisac(SoundHandle h, const char* name, float value) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr) return false;
    platform::audio::KitPlayer* player = instance->playback.player->player;
    const uint32_t before = player->GetAttachedAisacCount();
    if (player->AttachAisac(name) <= before) return false;
    instance->playback.flags |= P::kFlagGlobalAisac | P::kFlagDirty;
    player->SetAisacControl(name, value);
    return true;
}

bool SoundBackendKit::DetachGlobalAisac(SoundHandle h, const char* name) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr) return false;
    platform::audio::KitPlayer* player = instance->playback.player->player;
    const uint32_t before = player->GetAttachedAisacCount();
    const uint32_t after = player->DetachAisac(name);
    if (after >= before) return false;
    if (after == 0) instance->playback.flags &= ~P::kFlagGlobalAisac;
    instance->playback.flags |= P::kFlagDirty;
    return true;
}

bool SoundBackendKit::DetachAllAisacs(SoundHandle h) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr) return false;
    platform::audio::KitPlayer* player = instance->playback.player->player;
    if (player->GetAttachedAisacCount() == 0) return false;
    player->DetachAllAisacs();
    instance->playback.flags = (instance->playback.flags & ~P::kFlagGlobalAisac) | P::kFlagDirty;
    return true;
}

void SoundBackendKit::SetSendLevel(SoundHandle h, uint32_t channel, int32_t speaker, float level) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || instance->playback.player == nullptr || speaker < 0 || speaker > 7) return;
    instance->playback.player->player->SetSendLevel(channel, speaker, level);
    instance->playback.flags |= P::kFlagDirty;
}

void SoundBackendKit::SetEventHandler(SoundHandle h, const SoundEventHandler& handler) {
    if (SoundInstance* instance = Find(h)) instance->events = handler;
}

bool SoundBackendKit::HasControlName(const char* name) const {
    return name != nullptr && kit_->FindControlId(name) != 0xFFFF;
}

// --- 3D -------------------------------------------------------------------------------------

float SoundBackendKit::DistanceTo(const SoundPlayback& p, const ListenerState& listener) const {
    return Distance(p.position, listener.effective);
}

void SoundBackendKit::ChooseNearestListener(SoundPlayback& p) const {
    p.nearestListener = 0;
    if ((p.flags & P::kFlag3d) == 0 || activeListeners_ == 0) return;
    float best = 0.0f;
    bool found = false;
    for (uint32_t i = 0; i < activeListeners_; ++i) {
        const ListenerState& listener = listenerStates_[i];
        if (listener.group != p.listenerGroup) continue;
        const float distance = DistanceTo(p, listener);
        if (!found || distance < best) {
            best = distance;
            p.nearestListener = i;
            found = true;
        }
    }
}

void SoundBackendKit::UpdateSource(SoundPlayback& p) const {
    if (p.player == nullptr || p.player->source == nullptr) return;
    platform::audio::KitSource& source = *p.player->source;
    source.Reset();
    std::copy(std::begin(p.position), std::end(p.position), source.position);
    std::copy(std::begin(p.velocity), std::end(p.velocity), source.velocity);
    const bool own = std::fabs(p.maxDistance) > kMinMaxDistance;
    source.minDistance = own ? p.minDistance : defaultMin_;
    source.maxDistance = own ? p.maxDistance : defaultMax_;
    ++source.updates;
    p.flags &= ~P::kFlagSourceChanged;
}

qel::math::Vector4 SoundBackendKit::GetPosition(SoundHandle h) const {
    const SoundInstance* instance = Find(h);
    if (instance == nullptr || (instance->playback.flags & P::kFlag3d) == 0) return {};
    const SoundPlayback& p = instance->playback;
    return qel::math::Vector4{p.position[0], p.position[1], p.position[2], 0.0f};
}

void SoundBackendKit::SetPosition(SoundHandle h, const qel::math::Vector4* position) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || position == nullptr || (instance->playback.flags & P::kFlag3d) == 0) return;
    CopyVector(instance->playback.position, position);
    if (instance->playback.player != nullptr && instance->playback.player->source != nullptr) {
        CopyVector(instance->playback.player->source->position, position);
    }
    instance->playback.flags |= P::kFlagSourceChanged;
}

void SoundBackendKit::SetVelocity(SoundHandle h, const qel::math::Vector4* velocity) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || velocity == nullptr || (instance->playback.flags & P::kFlag3d) == 0) return;
    CopyVector(instance->playback.velocity, velocity);
    instance->playback.flags |= P::kFlagSourceChanged;
}

void SoundBackendKit::SetDefaultAttenuation(float min, float max) {
    defaultMin_ = min;
    defaultMax_ = max;
    kit_->SetDefaultDistances(min, max);
}

void SoundBackendKit::SetMinDistance(SoundHandle h, float distance) {
    if (SoundInstance* instance = Find(h)) SetDistances(h, distance, instance->playback.maxDistance);
}

void SoundBackendKit::SetMaxDistance(SoundHandle h, float distance) {
    if (SoundInstance* instance = Find(h)) SetDistances(h, instance->playback.minDistance, distance);
}

void SoundBackendKit::SetDistances(SoundHandle h, float min, float max) {
    SoundInstance* instance = Find(h);
    if (instance == nullptr || (instance->playback.flags & P::kFlag3d) == 0) return;
    SoundPlayback& p = instance->playback;
    p.minDistance = min;
    p.maxDistance = max;
    if (p.player != nullptr && p.player->source != nullptr) {
        p.player->source->minDistance = min;
        p.player->source->maxDistance = max;
        p.flags |= P::kFlagSourceChanged;
    }
}

float SoundBackendKit::GetListenerDistance(SoundHandle h, SoundListenerHandle l) const {
    const SoundInstance* instance = Find(h);
    const ListenerState* listener = FindListener(l);
    if (instance == nullptr || listener == nullptr || (instance->playback.flags & P::kFlag3d) == 0) return -1.0f;
    return DistanceTo(instance->playback, *listener);
}

// --- Listeners ------------------------------------------------------------------------------

void SoundBackendKit::SetActiveListenerCount(uint32_t count) {
    count = std::min(count, kListenerCount);
    if (count != activeListeners_) {
        activeListeners_ = count;
        for (uint32_t i = 0; i < count; ++i) ResetListener(GetListener(i));
    }
    const uint32_t ids[5] = {0, 1, 2, 3, 4};
    SetListenerIds(ids);
}

void SoundBackendKit::SetListenerIds(const uint32_t (&ids)[5]) {
    for (uint32_t i = 0; i < kListenerCount; ++i) listenerStates_[i].id = ids[i];
}

void SoundBackendKit::ResetListener(SoundListenerHandle l) {
    ListenerState* state = FindListener(l);
    if (state == nullptr) return;
    state->kit->Reset();
    state->kit->distanceFactor = 1.0f;
    ++state->kit->updates;
}

uint32_t SoundBackendKit::GetListenerIndex(SoundListenerHandle l) const {
    const ListenerState* state = FindListener(l);
    return state != nullptr ? state->index : 0;
}

uint32_t SoundBackendKit::GetListenerId(SoundListenerHandle l) const {
    const ListenerState* state = FindListener(l);
    return state != nullptr ? state->id : 0;
}

qel::math::Vector4 SoundBackendKit::GetListenerPosition(SoundListenerHandle l) const {
    const ListenerState* state = FindListener(l);
    if (state == nullptr) return {};
    return qel::math::Vector4{state->position[0], state->position[1], state->position[2], 0.0f};
}

void SoundBackendKit::SetListenerPosition(SoundListenerHandle l, const qel::math::Vector4* position) {
    ListenerState* state = FindListener(l);
    if (state == nullptr || position == nullptr) return;
    CopyVector(state->position, position);
    CopyVector(state->kit->position, position);
    state->changed |= 1;
}

void SoundBackendKit::SetListenerVelocity(SoundListenerHandle l, const qel::math::Vector4* velocity) {
    ListenerState* state = FindListener(l);
    if (state == nullptr || velocity == nullptr) return;
    CopyVector(state->kit->velocity, velocity);
    state->changed |= 1;
}

void SoundBackendKit::SetListenerOrientation(SoundListenerHandle l, const qel::math::Vector4* front,
                                             const qel::math::Vector4* top) {
    ListenerState* state = FindListener(l);
    if (state == nullptr || front == nullptr || top == nullptr) return;
    CopyVector(state->kit->front, front);
    CopyVector(state->kit->top, top);
    state->changed |= 1;
}

void SoundBackendKit::SetListenerDistanceScale(SoundListenerHandle l, float scale) {
    ListenerState* state = FindListener(l);
    if (state == nullptr) return;
    state->kit->distanceFactor = scale > FadeState::kInstant ? 1.0f / scale : 1.0f;
    state->changed |= 1;
}

void SoundBackendKit::SetListenerFocusPoint(SoundListenerHandle l, const qel::math::Vector4* point) {
    ListenerState* state = FindListener(l);
    if (state == nullptr || point == nullptr) return;
    CopyVector(state->focusPoint, point);
    CopyVector(state->kit->focusPoint, point);
    state->changed |= 1;
}

void SoundBackendKit::SetListenerFocusLevel(SoundListenerHandle l, float level) {
    ListenerState* state = FindListener(l);
    if (state == nullptr) return;
    state->focusLevel = level;
    state->kit->distanceFocus = level;
    state->changed |= 1;
}

void SoundBackendKit::SetListenerDirectionFocusLevel(SoundListenerHandle l, float level) {
    ListenerState* state = FindListener(l);
    if (state == nullptr) return;
    state->kit->directionFocus = level;
    state->changed |= 1;
}

void SoundBackendKit::SetListenerGroup(SoundListenerHandle l, uint32_t group) {
    if (ListenerState* state = FindListener(l)) state->group = group;
}

void SoundBackendKit::UpdateListeners() {
    for (uint32_t i = 0; i < activeListeners_; ++i) {
        ListenerState& state = listenerStates_[i];
        if ((state.changed & 1) == 0) continue;
        for (int axis = 0; axis < 3; ++axis) {
            state.effective[axis] = state.position[axis] + (state.focusPoint[axis] - state.position[axis]) * state.focusLevel;
        }
        ++state.kit->updates;
        state.changed &= ~1u;
    }
}

// --- Categories -----------------------------------------------------------------------------

void SoundBackendKit::SetCategoryVolume(uint32_t index, float volume) {
    SoundCategory* category = system_ != nullptr ? system_->FindCategory(index) : nullptr;
    if (category == nullptr) return;
    category->volume = std::clamp(volume, 0.0f, 1.0f);
    for (SoundInstance* instance : active_) {
        if (instance->playback.category != category) continue;
        ApplyLevel(instance->playback);
        instance->playback.flags |= P::kFlagDirty;
    }
}

float SoundBackendKit::GetCategoryVolume(uint32_t index) const {
    const SoundCategory* category = system_ != nullptr ? system_->FindCategory(index) : nullptr;
    return category != nullptr ? category->volume : 0.0f;
}

void SoundBackendKit::PauseCategory(uint32_t index, bool pause) {
    SoundCategory* category = system_ != nullptr ? system_->FindCategory(index) : nullptr;
    if (category == nullptr) return;
    category->flags = pause ? (category->flags | SoundCategory::kFlagPaused) : (category->flags & ~SoundCategory::kFlagPaused);
    for (SoundInstance* instance : active_) {
        if (instance->playback.category != category) continue;
        ApplyLevel(instance->playback);
        instance->playback.flags |= P::kFlagDirty;
    }
}

bool SoundBackendKit::IsCategoryPaused(uint32_t index) const {
    const SoundCategory* category = system_ != nullptr ? system_->FindCategory(index) : nullptr;
    return category != nullptr && category->IsPaused();
}

CategoryControlList* SoundBackendKit::FindControlList(uint32_t id) {
    const auto found = std::lower_bound(controlLists_.begin(), controlLists_.end(), id,
                                        [](const CategoryControlList& list, uint32_t key) { return list.id < key; });
    return found != controlLists_.end() && found->id == id ? &*found : nullptr;
}

const char* SoundBackendKit::KitCategoryName(uint32_t id) const {
    uint32_t kitId = 0;
    float volume = 0.0f;
    const char* name = "";
    return kit_->GetCategoryInfo(id, &kitId, &volume, &name) ? name : "";
}

void SoundBackendKit::SetCategoryControl(uint32_t mask, const char* name, float value, bool flag) {
    if (name == nullptr) return;
    char stored[CategoryControl::kNameSize];
    std::snprintf(stored, sizeof(stored), "%s", name);
    const uint32_t flags = CategoryControl::kFlagPush | (flag ? CategoryControl::kFlagExtra : 0);
    for (uint32_t id = 0; id < 32; ++id) {
        if ((mask & (1u << id)) == 0) continue;
        CategoryControlList* list = FindControlList(id);
        if (list == nullptr) continue;
        auto same = std::find_if(list->controls.begin(), list->controls.end(),
                                 [&](const CategoryControl& c) { return std::strcmp(c.name, stored) == 0; });
        if (same != list->controls.end()) {
            same->value.Reset(std::clamp(value, 0.0f, 1.0f));
            same->flags = flags;
        } else if (list->controls.size() < CategoryControlList::kCapacity) {
            CategoryControl control;
            control.value.Reset(std::clamp(value, 0.0f, 1.0f));
            std::memcpy(control.name, stored, sizeof(stored));
            control.flags = flags;
            list->controls.push_back(control);
        }
    }
    for (uint32_t id = 0; id < 32; ++id) {
        if ((mask & (1u << id)) != 0 && FindControlList(id) != nullptr) kit_->AttachCategoryAisac(id, stored);
    }
}

void SoundBackendKit::RemoveCategoryControl(uint32_t mask, const char* name) {
    for (uint32_t id = 0; id < 32; ++id) {
        if ((mask & (1u << id)) == 0) continue;
        CategoryControlList* list = FindControlList(id);
        if (list == nullptr) continue;
        if (name == nullptr) {
            list->controls.clear();
            continue;
        }
        for (size_t i = 0; i < list->controls.size(); ++i) {
            if (std::strncmp(list->controls[i].name, name, CategoryControl::kNameSize - 1) == 0) {
                list->controls[i] = list->controls.back();
                list->controls.pop_back();
                break;
            }
        }
        kit_->DetachCategoryAisac(id, name);
    }
}

void SoundBackendKit::ClearCategoryControls(uint32_t mask) {
    RemoveCategoryControl(mask, nullptr);
    for (uint32_t id = 0; id < 32; ++id) {
        if ((mask & (1u << id)) != 0) kit_->DetachAllCategoryAisacs(id);
    }
}

void SoundBackendKit::OnSettingsRegistered() {
    acfCategories_.clear();
    const uint32_t count = kit_->GetCategoryCount();
    for (uint32_t index = 0; index < count; ++index) {
        uint32_t id = 0;
        float volume = 1.0f;
        const char* name = "";
        if (!kit_->GetCategoryInfo(index, &id, &volume, &name)) continue;
        if (acfCategories_.size() < kMaxSettingsCategories) {
            AcfCategory category;
            category.level.Reset(1.0f);
            category.defaultVolume = volume;
            category.id = id;
            acfCategories_.push_back(category);
        }
        if (controlLists_.size() < kMaxSettingsCategories) {
            CategoryControlList list;
            list.id = id;
            list.controls.reserve(CategoryControlList::kCapacity);
            controlLists_.push_back(std::move(list));
        }
    }
    std::stable_sort(acfCategories_.begin(), acfCategories_.end(),
                     [](const AcfCategory& a, const AcfCategory& b) { return a.id < b.id; });
    std::stable_sort(controlLists_.begin(), controlLists_.end(),
                     [](const CategoryControlList& a, const CategoryControlList& b) { return a.id < b.id; });
}

void SoundBackendKit::OnSettingsUnregistered() {
    acfCategories_.clear();
    controlLists_.clear();
    controlLists_.shrink_to_fit();
}

bool SoundBackendKit::CueInCategories(uint32_t mask, const uint16_t* categories) const {
    if (categories == nullptr) return false;
    for (uint32_t i = 0; i < platform::audio::kMaxCategoriesPerCue && categories[i] != platform::audio::kCategoryListEnd; ++i) {
        uint32_t kitId = 0;
        float volume = 0.0f;
        const char* name = "";
        if (kit_->GetCategoryInfo(categories[i], &kitId, &volume, &name) && kitId < 32 && (mask & (1u << kitId)) != 0) {
            return true;
        }
        for (const AcfCategory& category : acfCategories_) {
            if (category.id == categories[i] && category.id < 32 && (mask & (1u << category.id)) != 0) return true;
        }
    }
    return false;
}

void SoundBackendKit::PushControls() {
    for (const CategoryControlList& list : controlLists_) {
        for (const CategoryControl& control : list.controls) {
            if ((control.flags & CategoryControl::kFlagPush) != 0) {
                kit_->SetCategoryAisacControl(KitCategoryName(list.id), control.name, control.value.current);
            }
        }
    }
}

void SoundBackendKit::StepControls(float seconds) {
    for (AcfCategory& category : acfCategories_) category.level.Step(seconds);
    for (CategoryControlList& list : controlLists_) {
        for (CategoryControl& control : list.controls) {
            control.value.Step(seconds);
            if ((control.flags & CategoryControl::kFlagPush) != 0 && control.value.active == 0) {
                control.flags &= ~CategoryControl::kFlagPush;
            }
        }
    }
}

// --- Update ---------------------------------------------------------------------------------

void SoundBackendKit::RefreshStatus(SoundPlayback& p) const {
    if (p.player == nullptr) {
        p.status = P::kStatusStopped;
        return;
    }
    switch (p.player->player->GetStatus()) {
        case PlayerStatus::kStop: p.status = P::kStatusStopped; break;
        case PlayerStatus::kPrep: p.status = P::kStatusReadying; break;
        case PlayerStatus::kPlaying: p.status = p.player->player->IsPaused() ? P::kStatusPaused : P::kStatusPlaying; break;
        case PlayerStatus::kPlayEnd: p.status = P::kStatusStopped; break;
        case PlayerStatus::kError: p.status = P::kStatusError; break;
    }
}

void SoundBackendKit::Update(float seconds) {
    UpdateListeners();
    PushControls();

    {
        std::lock_guard<std::mutex> guard(eventLock_);
        delivering_.swap(events_);
        events_.clear();
    }
    for (const SoundEvent& event : delivering_) {
        for (SoundInstance* instance : active_) {
            const SoundPlayback& p = instance->playback;
            if (p.player == nullptr || p.player->player != event.player ||
                p.playbackId != static_cast<int32_t>(event.playbackId)) {
                continue;
            }
            if (instance->events.function != nullptr) {
                instance->events.function(instance->events.user, SoundHandle{instance->GetHandle()}, event);
            }
        }
    }
    delivering_.clear();

    for (uint64_t i = 0; i < active_.size();) {
        SoundPlayback& p = active_[i]->playback;
        if ((p.flags & P::kPausedOnce) != 0) {
            p.flags &= ~P::kPausedOnce;
            if ((p.flags & (P::kPausedByCaller | P::kPausedByCategory | P::kPausedHeld)) == 0) Resume(p, p.fade.remaining);
        }
        RefreshStatus(p);
        if (p.status == P::kStatusPlaying || p.status == P::kStatusPaused) {
            if (p.state == P::kFadingToPause && p.status == P::kStatusPlaying && std::fabs(p.fade.current) <= kAudibleLevel) {
                p.state = P::kPaused;
                p.player->player->Pause(true);
            } else if (p.state == P::kFadingToStop && std::fabs(p.fade.current) <= kAudibleLevel) {
                p.state = P::kStopRequested;
                p.player->player->Stop();
                RefreshStatus(p);
            } else if (p.fade.active != 0) {
                p.fade.Step(seconds);
                ApplyLevel(p);
                p.flags |= P::kFlagDirty;
                if (p.fade.active == 0 && p.state == P::kFadingIn) p.state = P::kPlaying;
            }
        }
        if (IsSounding(p.status)) {
            if ((p.flags & P::kFlag3d) != 0) {
                ChooseNearestListener(p);
                if ((p.flags & P::kFlagSourceChanged) != 0) UpdateSource(p);
            }
            if ((p.flags & P::kFlagDirty) != 0 && p.playbackId != platform::audio::kNoPlayback) {
                if ((p.flags & P::kFlag3d) != 0) p.player->player->Set3dListener(listenerStates_[p.nearestListener].kit);
                p.player->player->UpdatePlaybacks();
                p.flags &= ~P::kFlagDirty;
            }
        }
        if (p.status == P::kStatusStopped && p.state != P::kReleased) {
            ReleaseActive(i);
            continue;
        }
        ++i;
    }

    StepControls(seconds);
}

}  // namespace rk::snd
