#pragma once
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_layer.h"
#include "src/game/scene_sequence.h"
#include "src/game/state/game_state.h"
#include "src/graphic/draw_list.h"
#include "src/system/input.h"
#include "src/system/task_manager.h"
#include "src/ui/characterselect/character_select_context.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace app::ui::test {

// Button words per pad, written by the test frame by frame; a press lasts one frame.
class PadInput final : public CommonInput {
public:
    [[nodiscard]] uint32_t GetHold(uint32_t pad) override { return pad < kPads ? hold[pad] | trigger[pad] : 0; }
    [[nodiscard]] uint32_t GetRepeat(uint32_t pad) override { return pad < kPads ? trigger[pad] : 0; }
    [[nodiscard]] uint32_t GetTrigger(uint32_t pad) override { return pad < kPads ? trigger[pad] : 0; }
    void Press(uint32_t pad, uint32_t mask) { trigger[pad] |= mask; }
    void EndFrame() { trigger.fill(0); }

    static constexpr uint32_t kPads = 8;
    std::array<uint32_t, kPads> hold{};
    std::array<uint32_t, kPads> trigger{};
};

class RecordingSound final : public CharacterSelectSound {
public:
    void PlayCue(const char* name) override { cues.emplace_back(name); }
    void PlaySeId(uint32_t id) override { cues.push_back("se" + std::to_string(id)); }
    void PlayVoice(uint32_t slot, uint32_t character, uint32_t /*number*/, bool /*alternate*/) override {
        voices.push_back(slot * 100 + character);
    }
    [[nodiscard]] bool IsVoicePlaying(uint32_t slot) const override { return slot == busySlot; }
    [[nodiscard]] size_t Count(const std::string& cue) const {
        size_t n = 0;
        for (const auto& c : cues) n += c == cue ? 1 : 0;
        return n;
    }

    std::vector<std::string> cues;
    std::vector<uint32_t> voices;
    uint32_t busySlot = 0xFFFFFFFFu;
};

// Packages asked for in order; pending while the test says so.
class RecordingPackages final : public ScenePackageLoader {
public:
    void Queue(const char* packagePath) override { queued.emplace_back(packagePath); }
    [[nodiscard]] bool HasPending() const override { return pending; }
    void ReleaseAll() override { ++releases; }

    std::vector<std::string> queued;
    bool pending = false;
    uint32_t releases = 0;
};

// Hears every message of the screen's layer, as the screen's own objects do.
class MessageLog final : public rk::game::GameObject {
public:
    struct Entry {
        uint32_t id;
        uint32_t first;   // the first u32 of the payload (player, input or phase)
        uint32_t second;  // the second field (player of 8277, the u8 value of the others)
    };
    explicit MessageLog(qel::fnd::IAllocator* allocator) : GameObject(allocator) { SetLayer(kCharacterSelectLayer); }
    bool DispatchMessage(rk::fnd::Message& message) override;
    [[nodiscard]] std::vector<Entry> Of(uint32_t id) const {
        std::vector<Entry> found;
        for (const Entry& e : entries) {
            if (e.id == id) found.push_back(e);
        }
        return found;
    }
    [[nodiscard]] std::vector<uint32_t> PlayersOf(uint32_t id) const {
        std::vector<uint32_t> players;
        for (const Entry& e : Of(id)) players.push_back(id == MsgCharacterSelectCancelChara::kId ? e.second : e.first);
        return players;
    }
    std::vector<Entry> entries;
};

template <typename T>
MessageLog::Entry PlayerAndValue(const rk::fnd::Message& message) {
    const auto& p = MessageAs<T>(message).payload;
    return {T::kId, p.player, static_cast<uint32_t>(reinterpret_cast<const uint8_t*>(&p.player)[sizeof(p.player)])};
}

template <typename T>
uint32_t PlayerOf(const rk::fnd::Message& message) {
    return MessageAs<T>(message).payload.player;
}

inline bool MessageLog::DispatchMessage(rk::fnd::Message& message) {
    const uint32_t id = message.GetId();
    if (id < MsgCharacterSelectCancelChara::kId || id > MsgCharacterSelectVoiceChange::kId) return false;
    Entry entry{id, 0, 0};
    switch (id) {
        case MsgCharacterSelectCancelChara::kId: {
            const auto& p = MessageAs<MsgCharacterSelectCancelChara>(message).payload;
            entry = {id, p.input, p.player};
            break;
        }
        case MsgCharacterSelectChangeState::kId:
            entry.first = MessageAs<MsgCharacterSelectChangeState>(message).payload.phase;
            break;
        case MsgCharacterSelectFinishTeamSelect::kId: {
            const auto& p = MessageAs<MsgCharacterSelectFinishTeamSelect>(message).payload;
            entry = {id, p.teams[0] | p.teams[1] << 4 | p.teams[2] << 8 | p.teams[3] << 12, p.cancelled};
            break;
        }
        case MsgCharacterSelectForceFinish::kId: break;
        case MsgCharacterSelectDecideAll::kId: {
            const auto& p = MessageAs<MsgCharacterSelectDecideAll>(message).payload;
            entry = {id, p.player, p.apply};
            break;
        }
        case MsgCharacterSelectDecideChara::kId: entry = PlayerAndValue<MsgCharacterSelectDecideChara>(message); break;
        case MsgCharacterSelectDecideTeam::kId: entry = PlayerAndValue<MsgCharacterSelectDecideTeam>(message); break;
        case MsgCharacterSelectSelectChara::kId: entry = PlayerAndValue<MsgCharacterSelectSelectChara>(message); break;
        case MsgCharacterSelectSelectControl::kId: entry = PlayerAndValue<MsgCharacterSelectSelectControl>(message); break;
        case MsgCharacterSelectSelectStyle::kId: entry = PlayerAndValue<MsgCharacterSelectSelectStyle>(message); break;
        case MsgCharacterSelectSelectTeam::kId: entry = PlayerAndValue<MsgCharacterSelectSelectTeam>(message); break;
        case MsgCharacterSelectSetVoiceChange::kId: entry = PlayerAndValue<MsgCharacterSelectSetVoiceChange>(message); break;
        case MsgCharacterSelectStartStyleSelect::kId:
            entry = PlayerAndValue<MsgCharacterSelectStartStyleSelect>(message);
            break;
        case MsgCharacterSelectStartCharaSelect::kId: {
            const auto& p = MessageAs<MsgCharacterSelectStartCharaSelect>(message).payload;
            entry = {id, p.player, p.character};
            break;
        }
        case MsgCharacterSelectCancelControl::kId: entry.first = PlayerOf<MsgCharacterSelectCancelControl>(message); break;
        case MsgCharacterSelectCancelStyle::kId: entry.first = PlayerOf<MsgCharacterSelectCancelStyle>(message); break;
        case MsgCharacterSelectCancelTeam::kId: entry.first = PlayerOf<MsgCharacterSelectCancelTeam>(message); break;
        case MsgCharacterSelectCommandComStrong::kId: entry.first = PlayerOf<MsgCharacterSelectCommandComStrong>(message); break;
        case MsgCharacterSelectDecideAllPlayer::kId: entry.first = PlayerOf<MsgCharacterSelectDecideAllPlayer>(message); break;
        case MsgCharacterSelectDecideControl::kId: entry.first = PlayerOf<MsgCharacterSelectDecideControl>(message); break;
        case MsgCharacterSelectDecideStyle::kId: entry.first = PlayerOf<MsgCharacterSelectDecideStyle>(message); break;
        case MsgCharacterSelectCompleteOnePlayer::kId:
            entry.first = PlayerOf<MsgCharacterSelectCompleteOnePlayer>(message);
            break;
        case MsgCharacterSelectStartControlSelect::kId:
            entry.first = PlayerOf<MsgCharacterSelectStartControlSelect>(message);
            break;
        case MsgCharacterSelectStartRandomSelect::kId:
            entry.first = PlayerOf<MsgCharacterSelectStartRandomSelect>(message);
            break;
        case MsgCharacterSelectVoiceChange::kId: entry.first = PlayerOf<MsgCharacterSelectVoiceChange>(message); break;
        default: break;
    }
    entries.push_back(entry);
    return false;
}

// A game with one character-select screen on a game state of its own.
class CharacterSelectFixture : public rk::ui::test::UiGameWorld {
protected:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    void SetUp() override {
        UiGameWorld::SetUp();
        state_ = std::make_unique<GameState>();
        GameState::SetThreadRecord(state_.get());
        GameState::Reset();
        ScreenFade::SetBrightness(0, 0.0f);
        TaskManager::Init();
        log_ = new (&heap_) MessageLog(&heap_);
        game_->AddGameObject(log_);
    }
    void TearDown() override {
        // The screens' views go first: what they hold came from the game's heap.
        TaskManager::KillAll();
        TaskManager::CollectDeadTasks();
        TaskManager::DeleteDeadTasks();
        UiGameWorld::TearDown();
        GameState::SetThreadRecord(nullptr);
    }

    // Players 0..n-1; `computers` marks which of them a computer plays.
    void SetMatch(int32_t playContext, int32_t gameKind, std::vector<bool> computers) {
        GameState::MatchSettings settings = *GetGameState();
        settings.playContext = playContext;
        settings.gameKind = gameKind;
        settings.link = 0;
        settings.localPlayerIndex = 0;
        settings.playerCount = static_cast<uint8_t>(computers.size());
        SetMatchSettings(&settings);
        SetPlayerCount(static_cast<uint8_t>(computers.size()));
        for (uint32_t i = 0; i < computers.size(); ++i) {
            GameState::PlayerSetup setup = *GetPlayerSetup(&i);
            setup.control = static_cast<uint16_t>(computers[i] ? (i + 1) << 3 : 0);
            setup.characterId = static_cast<uint8_t>(i);
            setup.klotLevel = 0;
            SetPlayerSetup(&i, &setup);
        }
    }

    UICharacterSelect* AddScreen(CharacterSelectSession* session = nullptr) {
        screen_ = static_cast<UICharacterSelect*>(UICharacterSelect::Create(&heap_));
        screen_->SetInput(&input_);
        screen_->SetSound(&sound_);
        screen_->SetPackageLoader(&packages_);
        if (session != nullptr) screen_->SetSession(session);
        game_->AddGameObject(screen_);
        return screen_;
    }

    // One step of every object of the screen's layer, in the layer's order.
    void Frame() {
        const auto& objects = game_->GetLayer(kCharacterSelectLayer)->GetObjects();
        rk::game::StepTiming timing;
        timing.deltaTime = kFrameSeconds;
        for (uint64_t i = 0; i < objects.Count(); ++i) {
            if (!objects[i]->IsKilled()) objects[i]->Update(timing, 0);
        }
        input_.EndFrame();
    }
    void Frames(uint32_t count) {
        for (uint32_t i = 0; i < count; ++i) Frame();
    }
    void Press(uint32_t pad, uint32_t mask) {
        input_.Press(pad, mask);
        Frame();
        Frames(3);
    }
    void RunUntilSelecting() {
        for (int i = 0; i < 10 && screen_->GetState() != UICharacterSelect::StateSelect; ++i) Frame();
        ASSERT_EQ(screen_->GetState(), UICharacterSelect::StateSelect);
        Frames(2);
    }

    std::unique_ptr<GameState> state_;
    PadInput input_;
    RecordingSound sound_;
    RecordingPackages packages_;
    MessageLog* log_ = nullptr;
    UICharacterSelect* screen_ = nullptr;
};

}  // namespace app::ui::test
