#include "src/overlay/replay/objreplaybattlehistory.h"

#include <algorithm>
#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/layer.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "src/game/match/main/main_services.h"
#include "src/game/mode/ability/ability_skill_text.h"
#include "src/overlay/gumo2p/hud/action_log.h"
#include "src/overlay/replay/msg_replay_battle_history.h"
#include "src/sound/sound_front_end.h"
#include "src/system/game/pause_manager.h"
#include "src/system/task_manager.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/mainmenu/menu_layers.h"
#include "src/ui/outgameobject/record_format.h"

namespace Gumo::P2P {
namespace {

namespace layers = app::ui::menu_layers;
using Timeline = BattleHistoryTimeline;

constexpr const char* kHistoryFrameLayer = "battle_history";
constexpr const char* kHistoryScrollLayer = "scroll";
constexpr const char* kHistoryButtonLayer = "btn";
constexpr const char* kHistoryLineLayer = "line";
constexpr uint16_t kHistoryFrameId = 0;
constexpr uint16_t kHistoryScrollId = 1;
constexpr uint16_t kHistoryFirstPooledId = 2;
constexpr const char* kHistoryTitleCast = "sysf_title";
constexpr const char* kHistoryTimeCast = "sysf_time";
constexpr const char* kHistoryEffectCast = "effect_icon";
constexpr const char* kHistoryBlockCast = "pattern_icon_title_klotan_1";
constexpr const char* kHistoryCharacterCast = "pattern_character_icon";
constexpr const char* kHistoryTitleIcons[] = {"pattern_icon_title_1", "pattern_icon_title_2", "pattern_icon_title_3",
                                              "pattern_icon_title_4", "pattern_icon_title_5"};
constexpr const char* kHistoryGarbageCasts[battle_history_icons::kGarbageSlots] = {
    "pattern_icon_ojyama_2", "pattern_icon_ojyama_3", "pattern_icon_ojyama_4",
    "pattern_icon_ojyama_5", "pattern_icon_ojyama_6", "pattern_icon_ojyama_7"};
constexpr const char* kHistoryBlockGarbageCasts[battle_history_icons::kGarbageSlots] = {
    "pattern_icon_ojyama_klotan_2", "pattern_icon_ojyama_klotan_3", "pattern_icon_ojyama_klotan_4",
    "pattern_icon_ojyama_klotan_5", "pattern_icon_ojyama_klotan_6", "pattern_icon_ojyama_klotan_7"};
// Game kinds 0 to 14 that cannot seek (each bit a kind), the swap kind, and the kinds whose
// buttons show no garbage.
constexpr uint32_t kHistoryNoSeekKinds = 0x7C29;
constexpr int32_t kHistoryLastKnownKind = 14;
constexpr int32_t kHistorySwapKind = 2;
constexpr int32_t kHistoryBigBangKind = 1;
constexpr int32_t kHistoryBigDamage = 30;
constexpr double kHistoryBigDamageShare = 0.4;
constexpr uint32_t kHistoryCountFormat = static_cast<uint32_t>(app::ui::RecordKind::kCount99);
// The task groups the history stops while it is up (2 to 7: the modes, players and fields),
// their update table, and the pause level that keeps the overlays' layers running.
constexpr uint16_t kHistoryPausedGroups = 0xFC;
constexpr int32_t kHistoryPauseTable = 0;
constexpr uint32_t kHistoryPauseLevel = 0;
constexpr int32_t kHistoryMessageLayer = 4;
constexpr float kHistoryFramesPerRatio = 100.0f;
// A column this far past either screen edge still counts as on screen (half a column step).
constexpr int32_t kHistoryOnScreenMargin = 175;

enum HistoryIcons : uint8_t {
    kIconEffect0 = 0x1,
    kIconEffect1 = 0x2,
    kIconTitle = 0x4,
    kIconBlock = 0x8,
    kIconCharacter = 0x10,
};

struct HistoryKindLook {
    const char* title;
    const char* type;
    const char* feverType;
    uint8_t icons;
};

constexpr HistoryKindLook kHistoryKinds[Timeline::kKindCount] = {
    {"history_start", "typ_start", nullptr, kIconEffect0},
    {"history_bigbang", "typ_fever", nullptr, kIconEffect1},
    {"history_chain", "typ_gumogumo", "typ_gumogumo_fever", kIconTitle},
    {"history_chain", nullptr, nullptr, 0},
    {"history_offset", "typ_gumogumo", "typ_gumogumo_fever", kIconTitle},
    {"history_counter", "typ_gumogumo", "typ_gumogumo_fever", kIconTitle},
    {"history_damage", "typ_gumogumo_damage", nullptr, kIconTitle},
    {"history_fever", "typ_fever", nullptr, kIconTitle},
    {"history_fever", nullptr, nullptr, 0},
    {"history_allclear", "typ_normal", nullptr, kIconEffect0 | kIconTitle},
    {"history_lines", "typ_klotan", "typ_klotan_fever", kIconBlock},
    {"history_lines", "typ_klotan", "typ_klotan_fever", kIconBlock},
    {"history_lines", nullptr, nullptr, 0},
    {"history_offset", "typ_klotan", "typ_klotan_fever", kIconBlock},
    {"history_counter", "typ_klotan", "typ_klotan_fever", kIconBlock},
    {"history_damage", "typ_klotan_damage", nullptr, kIconBlock},
    {"history_lucky", "typ_lucky", nullptr, kIconBlock},
    {"history_lucky", nullptr, nullptr, 0},
    {"history_perfect", "typ_normal", nullptr, kIconEffect0 | kIconBlock},
    {"history_swap", "typ_fever", nullptr, kIconEffect0},
    {"history_swap", nullptr, nullptr, 0},
    {"ITEM", "typ_normal", nullptr, kIconEffect0},
    {"skill_name_000", "typ_character", nullptr, kIconCharacter},
    {"history_mix", "typ_gumogumo", nullptr, kIconTitle},
    {"history_mix", "typ_klotan", nullptr, kIconBlock},
    {"history_mix", nullptr, nullptr, 0},
    {"history_mix", nullptr, nullptr, 0},
    {"history_mix", nullptr, nullptr, 0},
    {"history_allclear", "typ_normal", nullptr, kIconEffect0},
    {"history_damage", "typ_gumogumo_damage", nullptr, 0},
    {"history_damage", nullptr, nullptr, 0},
};

// Item numbers 0 to 10; later items keep the plain title.
constexpr const char* kHistoryItemKeys[] = {"history_item0", "history_item1", "history_item2", "history_item3",
                                            "history_item4", "history_item5", "history_item10", "history_item6",
                                            "history_item7", "history_item8", "history_item9"};
// The four-block clear titles by the clear's spin kind (0: by its line count).
constexpr const char* kHistorySpinKeys[] = {nullptr, "history_tspins", "history_tspind", "history_tspint",
                                            "history_tspinsm", "history_tspindm", "history_klotan"};
constexpr uint8_t kHistoryFourLines = 4;

const HistoryKindLook& LookOf(uint8_t kind) { return kHistoryKinds[std::min<uint32_t>(kind, Timeline::kKindCount - 1)]; }

bool HasBlockGarbage(uint8_t kind) { return (kind >= 10 && kind <= 18) || kind == 24 || kind == 26; }

bool IsKindIn(uint32_t mask, int32_t kind) {
    return kind >= 0 && kind <= kHistoryLastKnownKind && ((mask >> kind) & 1u) != 0;
}

void SetHistoryCrop(rk::ui::LayerController* layer, const char* cast, int32_t crop) {
    if (layer == nullptr) return;
    if (crop >= 0) layer->SetCastCropIndex(cast, 0, crop);
    layer->SetCastVisible(cast, crop >= 0);
}

std::string HistoryPlayerCast(const char* prefix, uint32_t player) {
    return std::string(prefix) + std::to_string(player + 1) + "p";
}

const rk::game::GameObjectClass kBattleHistoryClass("ObjReplayBattleHistory", sizeof(ObjReplayBattleHistory),
                                                    &ObjReplayBattleHistory::Create);

// The program's pause: the match's task groups and game step stand still, the sound with them
// unless something else paused it first, and the other replay overlays hear of it.
class ProgramHistoryPause final : public ObjReplayBattleHistory::PauseHooks {
public:
    explicit ProgramHistoryPause(ObjReplayBattleHistory& owner) : owner_(owner) {}
    ~ProgramHistoryPause() override { Resume(); }

    void Pause() override {
        if (taskPause_ != nullptr) return;
        taskPause_.reset(new TaskManager::Pause(nullptr, kHistoryPausedGroups, kHistoryPauseTable));
        if (app::PauseManager* pauses = Pauses()) pauses->PushPause(kHistoryPauseLevel);
        const Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
        soundPaused_ = sound != nullptr && !sound->IsSeAndVoicePaused();
        if (soundPaused_) Sound::PauseAll(true);
    }
    void Resume() override {
        if (taskPause_ == nullptr) return;
        if (soundPaused_) Sound::PauseAll(false);
        soundPaused_ = false;
        if (app::PauseManager* pauses = Pauses()) pauses->PopPause(kHistoryPauseLevel);
        taskPause_.reset();
    }
    void PlayCue(const char* cue) override { Main::Services::Get().PlaySeByName(cue); }
    void SendOpened(bool opened) override {
        rk::game::GameManager* manager = owner_.GetManager();
        if (manager == nullptr) return;
        app::game::MsgReplayBattleHistory message(opened ? 1 : 0);
        manager->SendMessageToLayer(kHistoryMessageLayer, message);
    }

private:
    app::PauseManager* Pauses() const {
        rk::game::GameManager* manager = owner_.GetManager();
        return manager != nullptr ? static_cast<app::PauseManager*>(
                                        manager->GetService(app::PauseManager::GetClassRecordStatic()))
                                  : nullptr;
    }

    ObjReplayBattleHistory& owner_;
    std::unique_ptr<TaskManager::Pause> taskPause_;
    bool soundPaused_ = false;
};

}  // namespace

rk::game::GameObject* ObjReplayBattleHistory::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) ObjReplayBattleHistory(allocator);
}

const rk::game::GameObjectClass* ObjReplayBattleHistory::GetStaticClass() { return &kBattleHistoryClass; }

ObjReplayBattleHistory::ObjReplayBattleHistory(qel::fnd::IAllocator* allocator) : GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(app::ui::kMenuUpdatePhase);
}

ObjReplayBattleHistory::~ObjReplayBattleHistory() {
    if (paused_) EndOverlay();
}

BattleHistorySource& ObjReplayBattleHistory::Source() const { return *source_; }

void ObjReplayBattleHistory::OnAddedToGame(rk::game::GameManager* manager) {
    GameObject::OnAddedToGame(manager);
    if (source_ == nullptr) {
        ownSource_ = std::make_unique<ReplayBattleHistorySource>();
        source_ = ownSource_.get();
    }
    if (hooks_ == nullptr) {
        ownHooks_ = std::make_unique<ProgramHistoryPause>(*this);
        hooks_ = ownHooks_.get();
    }
    gameKind_ = Source().GetGameKind();
    noSeek_ = IsKindIn(kHistoryNoSeekKinds, gameKind_);
    swapKind_ = gameKind_ == kHistorySwapKind;
    noGarbageIcons_ = gameKind_ == 0 || (gameKind_ >= 10 && gameKind_ <= kHistoryLastKnownKind);
    playerCount_ = std::min(Source().GetPlayerCount(), Timeline::kMaxPlayers);
    BuildLayers();
    EnterState(State::kIdle);
}

// The sprite and its layers have gone with the object's components by now: the pooled layers
// are only forgotten, never touched.
void ObjReplayBattleHistory::OnRemovedFromGame(rk::game::GameManager* manager) {
    if (paused_) EndOverlay();
    bound_.clear();
    slots_.clear();
    buttonPool_ = BattleHistoryLayerPool{};
    linePool_ = BattleHistoryLayerPool{};
    frame_ = nullptr;
    scroll_ = nullptr;
    sprite_ = nullptr;
    composition_ = nullptr;
    GameObject::OnRemovedFromGame(manager);
}

void ObjReplayBattleHistory::BuildLayers() {
    sprite_ = layers::MakeSprite(this, kProject, kDrawPriority);
    frame_ = layers::MakeLayer(sprite_, kProject, kHistoryFrameLayer, kHistoryFrameId, false);
    scroll_ = layers::MakeLayer(sprite_, kProject, kHistoryScrollLayer, kHistoryScrollId, false);
    layers::Play(frame_, "loop");
    layers::ApplyPattern(frame_, HistoryPlayerCast("typ_play_", std::max(playerCount_, 1u) - 1));
    layers::Play(scroll_, "loop");
    // Playing shows a layer: the frame and the bar wait hidden until the history opens.
    layers::SetVisible(frame_, false);
    layers::SetVisible(scroll_, false);
    rk::ui::LayerController* firstButton =
        layers::MakeLayer(sprite_, kProject, kHistoryButtonLayer, kHistoryFirstPooledId, false);
    rk::ui::LayerController* firstLine =
        layers::MakeLayer(sprite_, kProject, kHistoryLineLayer, kHistoryFirstPooledId + kPoolSize, false);
    for (uint32_t i = 0; i < kPoolSize; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "btn%02u", i);
        buttonNames_[i] = name;
        rk::ui::LayerController* button =
            i == 0 || firstButton == nullptr
                ? firstButton
                : sprite_->DuplicateLayerOf(firstButton, static_cast<uint16_t>(kHistoryFirstPooledId + i));
        if (button != nullptr && button->GetLayer() != nullptr) button->GetLayer()->SetName(buttonNames_[i]);
        rk::ui::LayerController* line =
            i == 0 || firstLine == nullptr
                ? firstLine
                : sprite_->DuplicateLayerOf(firstLine, static_cast<uint16_t>(kHistoryFirstPooledId + kPoolSize + i));
        layers::SetVisible(button, false);
        layers::SetVisible(line, false);
        (void)buttonPool_.Give(button);
        (void)linePool_.Give(line);
    }
    composition_ = sprite_ != nullptr ? layers::MakeComposition(this, sprite_) : nullptr;
    if (composition_ != nullptr) composition_->StartElements();
}

void ObjReplayBattleHistory::AddListener(ReplayBattleHistoryListener* listener) {
    if (listener != nullptr && std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end()) {
        listeners_.push_back(listener);
    }
}

void ObjReplayBattleHistory::RemoveListener(ReplayBattleHistoryListener* listener) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

// The current game's log read again; without a log the timeline holds the start entries only.
void ObjReplayBattleHistory::Rebuild() {
    ResetView();
    std::vector<BattleHistoryEvent> events;
    if (source_ != nullptr && !Source().ReadEvents(&events)) events.clear();
    timeline_.Build(playerCount_, events, swapKind_);
    slots_.assign(timeline_.GetEntries().size(), Slot{});
    selected_ = -1;
    previous_ = -1;
}

void ObjReplayBattleHistory::SetVisible(bool show) {
    if (show) {
        if (requested_) return;
        ResetView();
        // Opening before any rebuild reads the log first, so that there are columns to open at.
        if (timeline_.GetEntries().empty()) Rebuild();
        selected_ = timeline_.NearestColumn(Source().GetLocalFrame());
        previous_ = selected_;
        scrollX_ = selected_ >= 0 ? timeline_.GetColumns()[static_cast<size_t>(selected_)].x : 0;
        up_ = true;
        openRequested_ = true;
        requested_ = true;
        return;
    }
    if (!requested_) return;
    openRequested_ = false;
    requested_ = false;
}

void ObjReplayBattleHistory::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    GameObject::Update(timing, phase);
    UpdateState();
}

void ObjReplayBattleHistory::EnterState(State state) {
    if (state_ == State::kClosing && state != State::kClosing) EndOverlay();
    if ((state_ == State::kShown || state_ == State::kScrolling) && state != state_) acceptsSelection_ = false;
    state_ = state;
    switch (state) {
        case State::kIdle: ready_ = true; break;
        case State::kOpening: EnterOpening(); break;
        case State::kShown:
            ready_ = true;
            acceptsSelection_ = true;
            break;
        case State::kScrolling:
            ready_ = false;
            acceptsSelection_ = true;
            scrolling_ = false;
            break;
        case State::kClosing:
            layers::SetVisible(frame_, true);
            layers::Play(frame_, "out");
            layers::SetVisible(scroll_, !timeline_.GetEntries().empty());
            layers::Play(scroll_, "out");
            PlayShownEntries("out_on", "out_off");
            break;
    }
}

void ObjReplayBattleHistory::UpdateState() {
    switch (state_) {
        case State::kIdle:
            if (openRequested_) EnterState(State::kOpening);
            break;
        case State::kOpening:
            if (!layers::IsEnded(frame_)) break;
            layers::Play(frame_, "loop");
            layers::Play(scroll_, "loop");
            PlayShownEntries("loop_on", "loop_off");
            EnterState(State::kShown);
            break;
        case State::kShown:
            if (openRequested_ && scrolling_) {
                EnterState(State::kScrolling);
            } else if (!openRequested_) {
                EnterState(State::kClosing);
            }
            break;
        case State::kScrolling:
            ScrollStep();
            if (remaining_ == 0) {
                previous_ = selected_;
                EnterState(State::kShown);
            }
            break;
        case State::kClosing:
            if (!layers::IsEnded(frame_)) break;
            up_ = false;
            if (seekRequested_) {
                seekRequested_ = false;
                if (selected_ >= 0) Source().SeekToFrame(timeline_.SeekFrame(selected_));
            }
            ResetView();
            layers::SetVisible(frame_, false);
            layers::SetVisible(scroll_, false);
            EnterState(State::kIdle);
            break;
    }
}

void ObjReplayBattleHistory::EnterOpening() {
    const bool hasEntries = !timeline_.GetEntries().empty();
    if (hasEntries) {
        for (ReplayBattleHistoryListener* listener : listeners_) listener->OnHistoryOpened(selected_);
        previous_ = selected_;
    }
    Refresh();
    layers::SetVisible(frame_, true);
    layers::Play(frame_, "in");
    layers::SetVisible(scroll_, hasEntries);
    layers::Play(scroll_, "in");
    if (hasEntries) {
        Layout();
        PlayShownEntries("in_on", "in_off");
    }
    if (!paused_) {
        paused_ = true;
        hooks_->Pause();
        hooks_->SendOpened(true);
    }
    hooks_->PlayCue(app::ui::kCueDecide);
}

void ObjReplayBattleHistory::EndOverlay() {
    if (!paused_) return;
    paused_ = false;
    if (hooks_ == nullptr) return;
    hooks_->Resume();
    hooks_->SendOpened(false);
}

void ObjReplayBattleHistory::Decide() {
    if (!up_ || !ready_ || selected_ < 0) return;
    if (noSeek_) {
        hooks_->PlayCue(app::ui::kCueRefuse);
        return;
    }
    hooks_->PlayCue(app::ui::kCueDecide);
    seekRequested_ = true;
    openRequested_ = false;
}

void ObjReplayBattleHistory::ResetView() {
    for (uint32_t column : bound_) ReleaseColumn(column);
    bound_.clear();
    for (Slot& slot : slots_) {
        slot.x = 0;
        slot.onScreen = false;
        slot.pinned = false;
    }
    shownFirst_ = -1;
    shownEnd_ = -1;
    scrollX_ = 0;
    remaining_ = 0;
    step_ = 0;
    selected_ = -1;
    previous_ = -1;
    acceptsSelection_ = false;
    openRequested_ = false;
    scrolling_ = false;
}

bool ObjReplayBattleHistory::IsSelectedColumn(uint32_t entry) const {
    return timeline_.GetEntries()[entry].column == selected_;
}

template <typename F>
void ObjReplayBattleHistory::ForEachShownEntry(F&& f) const {
    for (uint32_t column : bound_) {
        const auto& columns = timeline_.GetColumns();
        const auto& entries = timeline_.GetEntries();
        for (uint32_t e = columns[column].firstEntry; e < entries.size() && entries[e].column == static_cast<int32_t>(column); ++e) {
            f(e);
        }
    }
}

void ObjReplayBattleHistory::PlayShownEntries(const char* selectedAnimation, const char* otherAnimation) {
    ForEachShownEntry([&](uint32_t e) {
        const char* animation = IsSelectedColumn(e) ? selectedAnimation : otherAnimation;
        layers::Play(slots_[e].button, animation);
        layers::Play(slots_[e].line, animation);
    });
}

// The rows, the window of columns around the selection, what of it shows, and the pooled
// layers following the shown columns.
void ObjReplayBattleHistory::Refresh() {
    for (uint32_t p = 0; p < playerCount_; ++p) {
        rk::ui::LayerController::Vector3 at{};
        if (frame_ != nullptr && frame_->GetCastWorldPosition(HistoryPlayerCast("null_", p), &at)) rowY_[p] = at[1];
    }
    if (timeline_.GetEntries().empty() || selected_ < 0) return;
    int32_t low = 0;
    int32_t high = 0;
    ComputeWindow(&low, &high);
    Place(low, high);
    shownFirst_ = -1;
    shownEnd_ = -1;
    std::vector<uint32_t> shown;
    for (int32_t c = low; c < high; ++c) {
        if (!IsColumnShown(c)) continue;
        if (shownFirst_ < 0) shownFirst_ = c;
        shownEnd_ = c + 1;
        shown.push_back(static_cast<uint32_t>(c));
    }
    std::vector<uint32_t> kept;
    for (uint32_t column : bound_) {
        if (std::find(shown.begin(), shown.end(), column) != shown.end()) {
            kept.push_back(column);
        } else {
            ReleaseColumn(column);
        }
    }
    for (uint32_t column : shown) {
        if (std::find(kept.begin(), kept.end(), column) != kept.end()) continue;
        kept.push_back(column);
        BindColumn(column);
    }
    bound_ = std::move(kept);
    ForEachShownEntry([&](uint32_t e) { ApplyVisuals(e); });
}

void ObjReplayBattleHistory::ComputeWindow(int32_t* lowOut, int32_t* highOut) const {
    const auto& entries = timeline_.GetEntries();
    const auto& columns = timeline_.GetColumns();
    const auto count = static_cast<int32_t>(columns.size());
    const int32_t move = selected_ - previous_;
    int32_t low = selected_ - kWindowBefore;
    int32_t high = selected_ + kWindowAfter;
    if (move > 0) low -= move;
    if (move < 0) high -= move;
    low = std::max(low, 0);
    high = std::min(high, count);
    auto columnEntries = [&](int32_t c, auto&& f) {
        for (uint32_t e = columns[static_cast<size_t>(c)].firstEntry; e < entries.size() && entries[e].column == c; ++e) f(e);
    };
    std::array<int32_t, Timeline::kMaxPlayers> noted;
    noted.fill(-1);
    uint32_t missing = playerCount_;
    for (int32_t c = low; c < high && missing > 0; ++c) {
        columnEntries(c, [&](uint32_t e) {
            const uint8_t p = entries[e].event.player;
            if (p < noted.size() && noted[p] < 0) { noted[p] = static_cast<int32_t>(e); --missing; }
        });
    }
    for (int32_t c = low - 1; c >= 0 && missing > 0; --c) {
        columnEntries(c, [&](uint32_t e) {
            const uint8_t p = entries[e].event.player;
            if (p < noted.size() && noted[p] < 0) { noted[p] = static_cast<int32_t>(e); --missing; }
        });
    }
    for (int32_t e : noted) {
        if (e >= 0 && entries[static_cast<size_t>(e)].lineToNext) low = std::min(low, entries[static_cast<size_t>(e)].column);
    }
    for (int32_t c = low; c < high; ++c) {
        columnEntries(c, [&](uint32_t e) {
            const BattleHistoryEntry& entry = entries[e];
            if (entry.playerPrev >= 0 && entries[static_cast<size_t>(entry.playerPrev)].lineToNext) {
                low = std::min(low, entries[static_cast<size_t>(entry.playerPrev)].column);
            }
            if (entry.lineToNext && entry.playerNext >= 0) {
                high = std::max(high, std::min(entries[static_cast<size_t>(entry.playerNext)].column + 1, count));
            }
        });
    }
    *lowOut = low;
    *highOut = high;
}

void ObjReplayBattleHistory::Place(int32_t low, int32_t high) {
    const auto& entries = timeline_.GetEntries();
    const auto& columns = timeline_.GetColumns();
    for (Slot& slot : slots_) slot.onScreen = false;
    for (int32_t c = low; c < high; ++c) {
        const int32_t x = columns[static_cast<size_t>(c)].x - scrollX_ + kScreenCentre;
        const bool onScreen = x >= -kHistoryOnScreenMargin && x < kScreenWidth + kHistoryOnScreenMargin;
        for (uint32_t e = columns[static_cast<size_t>(c)].firstEntry; e < entries.size() && entries[e].column == c; ++e) {
            slots_[e].x = x;
            slots_[e].onScreen = onScreen;
        }
    }
    for (int32_t c = low; c < high; ++c) {
        for (uint32_t e = columns[static_cast<size_t>(c)].firstEntry; e < entries.size() && entries[e].column == c; ++e) {
            const BattleHistoryEntry& entry = entries[e];
            if (!entry.lineToNext || entry.playerNext < 0 || slots_[e].onScreen) continue;
            const auto next = static_cast<size_t>(entry.playerNext);
            if (slots_[next].onScreen) continue;
            if (selected_ > entry.column && selected_ < entries[next].column && !slots_[e].pinned) {
                slots_[e].pinned = true;
                slots_[e].visualDirty = true;
            }
        }
    }
}

bool ObjReplayBattleHistory::IsColumnShown(int32_t column) const {
    const auto& entries = timeline_.GetEntries();
    const auto& columns = timeline_.GetColumns();
    for (uint32_t e = columns[static_cast<size_t>(column)].firstEntry; e < entries.size() && entries[e].column == column; ++e) {
        const BattleHistoryEntry& entry = entries[e];
        if (slots_[e].onScreen || slots_[e].pinned) return true;
        if (entry.lineToNext && entry.playerNext >= 0 && slots_[static_cast<size_t>(entry.playerNext)].onScreen) return true;
        if (entry.playerPrev >= 0 && entries[static_cast<size_t>(entry.playerPrev)].lineToNext &&
            slots_[static_cast<size_t>(entry.playerPrev)].onScreen) {
            return true;
        }
    }
    return false;
}

void ObjReplayBattleHistory::BindColumn(uint32_t column) {
    const auto& entries = timeline_.GetEntries();
    for (uint32_t e = timeline_.GetColumns()[column].firstEntry; e < entries.size() && entries[e].column == static_cast<int32_t>(column); ++e) {
        BindEntry(e);
    }
}

void ObjReplayBattleHistory::ReleaseColumn(uint32_t column) {
    const auto& entries = timeline_.GetEntries();
    for (uint32_t e = timeline_.GetColumns()[column].firstEntry; e < entries.size() && entries[e].column == static_cast<int32_t>(column); ++e) {
        ReleaseEntry(e);
    }
}

// An empty pool leaves the entry undrawn: more shown entries than layers show the first 52.
void ObjReplayBattleHistory::BindEntry(uint32_t e) {
    Slot& slot = slots_[e];
    if (slot.button == nullptr) {
        slot.button = buttonPool_.Take();
        slot.visualDirty = true;
        slot.textDirty = true;
    }
    if (slot.line == nullptr) slot.line = linePool_.Take();
    const uint8_t player = timeline_.GetEntries()[e].event.player;
    if (slot.button != nullptr) {
        layers::SetVisible(slot.button, true);
        layers::ApplyPattern(slot.button, HistoryPlayerCast("typ_useicon_", player));
        layers::ApplyPattern(slot.button, IsSelectedColumn(e) ? "on_pause" : "off_pause");
        slot.name.clear();
        for (uint32_t i = 0; i < kPoolSize && slot.button->GetLayer() != nullptr; ++i) {
            if (buttonNames_[i] == slot.button->GetLayer()->GetName()) slot.name = buttonNames_[i];
        }
        SetCompositionTextKey(composition_, slot.name, HistoryPlayerCast("sysf_usericon_", player), PlayerLabelKey(player));
    }
    layers::SetVisible(slot.line, slot.line != nullptr);
}

void ObjReplayBattleHistory::ReleaseEntry(uint32_t e) {
    Slot& slot = slots_[e];
    layers::SetVisible(slot.button, false);
    layers::SetVisible(slot.line, false);
    if (slot.button != nullptr) (void)buttonPool_.Give(slot.button);
    if (slot.line != nullptr) (void)linePool_.Give(slot.line);
    slot.button = nullptr;
    slot.line = nullptr;
    slot.name.clear();
}

rk::ui::LayerController* ObjReplayBattleHistory::GetButton(uint32_t entry) const {
    return entry < slots_.size() ? slots_[entry].button : nullptr;
}

std::string ObjReplayBattleHistory::PlayerLabelKey(uint32_t player) const {
    uint32_t people = 0;
    for (uint32_t p = 0; p < playerCount_; ++p) people += Source().IsComputer(p) ? 0 : 1;
    people = std::max(people, 1u);
    char key[32];
    if (player < people) {
        std::snprintf(key, sizeof key, "player_num%02u", player);
    } else {
        std::snprintf(key, sizeof key, "com_num%02u", player - people);
    }
    return key;
}

void ObjReplayBattleHistory::ApplyVisuals(uint32_t e) {
    Slot& slot = slots_[e];
    rk::ui::LayerController* button = slot.button;
    const BattleHistoryEntry& entry = timeline_.GetEntries()[e];
    if (slot.visualDirty && button != nullptr) {
        slot.visualDirty = false;
        const float groupLine = static_cast<float>(GroupLineLength(e, DrawX(e))) / kScreenWidth * kHistoryFramesPerRatio;
        (void)button->ApplyAnimationAtFrame("length_groupline", groupLine);
        if (slot.line != nullptr) (void)slot.line->ApplyAnimationAtFrame("length_groupline", groupLine);
        const HistoryKindLook& look = LookOf(entry.event.kind);
        const char* type = entry.inFever && look.feverType != nullptr ? look.feverType : look.type;
        if (type != nullptr) layers::ApplyPattern(button, type);
        for (uint32_t i = 0; i < std::size(kHistoryTitleIcons); ++i) {
            button->SetCastVisible(kHistoryTitleIcons[i], (look.icons & kIconTitle) != 0 && ((entry.event.patternBits >> i) & 1u) != 0);
        }
        SetHistoryCrop(button, kHistoryBlockCast,
                       (look.icons & kIconBlock) != 0 ? static_cast<int32_t>(battle_history_icons::BlockIconCrop(entry.event.blockAttribute)) : -1);
        SetHistoryCrop(button, kHistoryEffectCast, (look.icons & kIconEffect1) != 0 ? 1 : (look.icons & kIconEffect0) != 0 ? 0 : -1);
        const int32_t face = static_cast<int32_t>(
            ActionLog::CharacterIconIndex(entry.event.character, Source().IsAlternateCostume(entry.event.player)));
        SetHistoryCrop(button, kHistoryCharacterCast, (look.icons & kIconCharacter) != 0 ? face : -1);
        const bool noIcons = noGarbageIcons_ || entry.event.kind == Timeline::kRoundValue;
        const auto crops = battle_history_icons::GarbageIconCrops(entry.event.a, noIcons, gameKind_ == kHistoryBigBangKind);
        const bool block = HasBlockGarbage(entry.event.kind);
        for (uint32_t i = 0; i < battle_history_icons::kGarbageSlots; ++i) {
            SetHistoryCrop(button, kHistoryGarbageCasts[i], block ? -1 : crops[i]);
            SetHistoryCrop(button, kHistoryBlockGarbageCasts[i], block ? crops[i] : -1);
        }
        const char* loop = IsSelectedColumn(e) ? "loop_on" : "loop_off";
        layers::Play(button, loop);
        layers::Play(slot.line, loop);
    }
    if (slot.textDirty && button != nullptr) {
        slot.textDirty = false;
        WriteTexts(e);
    }
}

ObjReplayBattleHistory::Title ObjReplayBattleHistory::TitleOf(const BattleHistoryEntry& entry) const {
    const BattleHistoryEvent& ev = entry.event;
    Title title;
    title.key = LookOf(ev.kind).title;
    switch (ev.kind) {
        case Timeline::kChain:
        case Timeline::kChainEnd: title.variable = "history_chain"; title.value = ev.b; break;
        case Timeline::kDamage:
        case Timeline::kLinesDamage:
            if (ev.a >= kHistoryBigDamage) title.key = "history_bigdamage";
            break;
        case Timeline::kLines:
        case Timeline::kLinesMore:
            if (ev.spinKind == 0) {
                if (ev.kind == Timeline::kLinesMore) {
                    title.key = "history_ren";
                    title.variable = "history_ren";
                    title.value = ev.b - 1;
                } else if (ev.lineCount == kHistoryFourLines) {
                    title.key = "history_klotan";
                } else {
                    title.variable = "history_lines";
                    title.value = ev.lineCount;
                }
            } else if (ev.spinKind < std::size(kHistorySpinKeys)) {
                title.key = kHistorySpinKeys[ev.spinKind];
            }
            break;
        case Timeline::kSwap: title.variable = "history_swapcombo"; title.value = ev.b; break;
        case Timeline::kItem:
            if (ev.item < std::size(kHistoryItemKeys)) title.key = kHistoryItemKeys[ev.item];
            break;
        case Timeline::kMix:
        case Timeline::kMixLines:
        case 25:
        case 26:
        case Timeline::kMixEnd: title.variable = "history_chain"; title.value = ev.b; break;
        case Timeline::kRoundValue:
            if (ev.b >= 1 && static_cast<double>(ev.a) / ev.b >= kHistoryBigDamageShare) title.key = "history_bigdamage";
            break;
        default: break;
    }
    return title;
}

void ObjReplayBattleHistory::WriteTexts(uint32_t e) {
    const Slot& slot = slots_[e];
    const BattleHistoryEntry& entry = timeline_.GetEntries()[e];
    if (rk::ui::UITextElement* time = FindTextCast(composition_, slot.name, kHistoryTimeCast)) {
        std::string minutes;
        std::string seconds;
        std::string hundredths;
        app::ui::FormatFrameTime(&minutes, &seconds, &hundredths, static_cast<uint32_t>(std::max(entry.event.frame, 0)));
        time->SetVariable("replay_TIME_m", minutes);
        time->SetVariable("replay_TIME_s", seconds);
        time->SetVariable("replay_TIME_ms", hundredths);
        time->SetText("replay_time");
    }
    rk::ui::UITextElement* title = FindTextCast(composition_, slot.name, kHistoryTitleCast);
    if (title == nullptr) return;
    std::string skillKey;
    if (entry.event.kind == Timeline::kSkill && Ability::FormatSkillNameKey(&skillKey, entry.event.skill)) {
        title->SetText(skillKey);
        return;
    }
    const Title shown = TitleOf(entry);
    std::string value;
    if (!shown.variable.empty() && app::ui::FormatRecordValue(&value, kHistoryCountFormat, shown.value, false)) {
        title->SetVariable(shown.variable, value);
    }
    if (entry.event.kind >= Timeline::kMix && entry.event.kind <= Timeline::kMixEnd) {
        std::string lines;
        if (app::ui::FormatRecordValue(&lines, kHistoryCountFormat, entry.event.c, false)) title->SetVariable("history_lines", lines);
    }
    title->SetText(shown.key);
}

// Where an entry is drawn: at its own x, or held at the left edge while its group line still
// reaches into the screen.
int32_t ObjReplayBattleHistory::DrawX(uint32_t e) const {
    const int32_t x = slots_[e].x;
    if (x + kButtonHalfWidth >= 0) return x;
    int32_t base = x + kButtonHalfWidth;
    const BattleHistoryEntry& entry = timeline_.GetEntries()[e];
    if (entry.playerNext >= 0) {
        const int32_t nx = slots_[static_cast<size_t>(entry.playerNext)].x;
        const bool inView = nx + kButtonHalfWidth >= 0 && (x - kButtonHalfWidth < kScreenWidth || nx - kButtonHalfWidth < kScreenWidth);
        if (inView && nx - x - 2 * kButtonHalfWidth > kScreenWidth && nx - kButtonHalfWidth > 0) {
            base = nx - kButtonHalfWidth >= kScreenWidth ? 0 : nx - kButtonHalfWidth - kScreenWidth;
        }
    }
    return std::max(base, -kScreenCentre) - kButtonHalfWidth;
}

int32_t ObjReplayBattleHistory::GroupLineLength(uint32_t e, int32_t drawX) const {
    const BattleHistoryEntry& entry = timeline_.GetEntries()[e];
    if (!entry.lineToNext || entry.playerNext < 0) return 0;
    const int32_t nx = slots_[static_cast<size_t>(entry.playerNext)].x;
    const bool leftIn = drawX + kButtonHalfWidth >= 0 || nx + kButtonHalfWidth >= 0;
    const bool rightIn = drawX - kButtonHalfWidth < kScreenWidth || nx - kButtonHalfWidth < kScreenWidth;
    return leftIn && rightIn ? std::max(nx - drawX - 2 * kButtonHalfWidth, 0) : 0;
}

void ObjReplayBattleHistory::Layout() {
    ForEachShownEntry([&](uint32_t e) {
        const Slot& slot = slots_[e];
        const int32_t t = DrawX(e);
        const uint8_t player = timeline_.GetEntries()[e].event.player;
        const rk::ui::LayerController::Vector3 at{static_cast<float>(t) * kLayoutScale,
                                                  rowY_[std::min<uint32_t>(player, Timeline::kMaxPlayers - 1)], 0.0f};
        const float groupLine = static_cast<float>(GroupLineLength(e, t)) / kScreenWidth * kHistoryFramesPerRatio;
        for (rk::ui::LayerController* layer : {slot.button, slot.line}) {
            if (layer == nullptr) continue;
            layer->SetLayerPosition(at);
            (void)layer->ApplyAnimationAtFrame("length_groupline", groupLine);
        }
    });
    LayoutScrollBar();
}

// With one column the bar spans the whole track and stands still.
void ObjReplayBattleHistory::LayoutScrollBar() {
    const auto& columns = timeline_.GetColumns();
    if (scroll_ == nullptr || columns.empty()) return;
    const int32_t span = columns.back().x - columns.front().x;
    const float length = span > 0 ? std::min(1.0f, static_cast<float>(kScreenWidth) / static_cast<float>(span)) : 1.0f;
    (void)scroll_->ApplyAnimationAtFrame("length", length * kHistoryFramesPerRatio);
    const float position = columns.size() > 1 && selected_ >= 0
                               ? static_cast<float>(selected_) / static_cast<float>(columns.size() - 1) * (1.0f - length)
                               : 0.0f;
    (void)scroll_->ApplyAnimationAtFrame("position", position * kHistoryFramesPerRatio);
}

void ObjReplayBattleHistory::SelectColumn(int32_t column, bool animate) {
    if (selected_ < 0 || !acceptsSelection_ || column == selected_) return;
    if (column < 0 || column >= GetColumnCount()) return;
    previous_ = selected_;
    selected_ = column;
    ForEachShownEntry([&](uint32_t e) {
        const bool on = IsSelectedColumn(e);
        layers::ApplyPattern(slots_[e].button, on ? "on_pause" : "off_pause");
        layers::Play(slots_[e].button, on ? "loop_on" : "loop_off");
        layers::Play(slots_[e].line, on ? "loop_on" : "loop_off");
    });
    const int32_t target = timeline_.GetColumns()[static_cast<size_t>(column)].x;
    if (animate) {
        remaining_ = target - scrollX_;
        scrolling_ = true;
        step_ = Timeline::ScrollStep(remaining_);
    } else {
        scrollX_ = target;
        remaining_ = 0;
        step_ = 0;
        ScrollStep();
    }
    hooks_->PlayCue(app::ui::kCueCursor);
}

void ObjReplayBattleHistory::ScrollStep() {
    const int32_t rest = Timeline::ScrollRest(remaining_, step_);
    scrollX_ += remaining_ - rest;
    remaining_ = rest;
    Refresh();
    Layout();
}

}  // namespace Gumo::P2P
