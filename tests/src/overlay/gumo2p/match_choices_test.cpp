// The match scene's per-game choices: skins and music from the players' saved choices, and
// whether the online room can be watched.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/framework/game/game_object_class.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/rules/match_context.h"
#include "src/game/state/game_state.h"
#include "src/game/state/save_blocks.h"
#include "src/network/matching/base_matching.h"
#include "src/network/matching/room_record.h"
#include "src/network/network_manager.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/overlay/gumo2p/watching_list_port_2p.h"
#include "src/sound/sound_front_end.h"
#include "src/ui/outgameobject/watching_list_controller.h"
#include "tests/engine/ui/collision/ui_game_world.h"

namespace match_choices_test {

using Gumo::P2P::cGumo2P;
using Gumo::P2P::HeadlessMatch;

constexpr int kFrameLimit = 600;
constexpr uint8_t kRandomGumoSkin = 1u << 1;
constexpr uint8_t kRandomBlockSkin = 1u << 2;
constexpr uint8_t kRandomBgm = 1u << 3;

class MatchChoicesTest : public ::testing::Test {
protected:
    GameKindSelection& Selection(int32_t gameKind) {
        return record_->slots[0].main.selections[GameKindSelectionIndex(gameKind)];
    }

    std::unique_ptr<HeadlessMatch> Start(int32_t gameKind, int32_t playContext, bool displays) {
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = playContext;
        setup.gameState = record_.get();
        setup.displays = displays;
        return std::make_unique<HeadlessMatch>(setup);
    }

    // Steps until the first game is set up (its skins and music chosen).
    static void StepToFirstGame(HeadlessMatch* match) {
        for (int i = 0; i < kFrameLimit && !match->GetScene()->IsGameSetUp(); ++i) match->Step();
        ASSERT_TRUE(match->GetScene()->IsGameSetUp());
    }

    std::unique_ptr<GameState> record_ = Gumo::MakeMatchRecord();
};

TEST_F(MatchChoicesTest, SkinsComeFromTheKindsSavedChoiceOutsideDemonstrationsAndTheStory) {
    struct Case {
        int32_t gameKind;
        int32_t playContext;
        int32_t expectedBlob;
        int32_t expectedBlock;
    };
    const Case cases[] = {
        {Gumo::kKindNormal, Gumo::kContextVersus, 5, 4},
        {Gumo::kKindGumoVersusKlotan, Gumo::kContextLocalVersus, 5, 4},
        {Gumo::kKindNormal, Gumo::kContextDemo, 0, 0},
        {Gumo::kKindNormal, Gumo::kContextStory, 0, 0},
        // The boss bout keeps no saved choice.
        {Gumo::kKindSkillBattleBoss, Gumo::kContextVersus, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.gameKind) + " context " + std::to_string(c.playContext));
        GameKindSelection& selection = Selection(c.gameKind);
        selection.reserved4 = 5;
        selection.reserved8 = 4;
        std::unique_ptr<HeadlessMatch> match = Start(c.gameKind, c.playContext, false);
        Gumo::MatchContextScope scope(&match->GetContext());
        EXPECT_EQ(match->GetScene()->GetGumoSkinId(), c.expectedBlob);
        EXPECT_EQ(match->GetScene()->GetBlockSkinId(), c.expectedBlock);
    }
}

// A random skin's pending pick is used by one game only; the next game keeps the skin shown.
TEST_F(MatchChoicesTest, APendingRandomSkinIsTakenOnce) {
    GameKindSelection& selection = Selection(Gumo::kKindNormal);
    selection.stageChoice = kRandomGumoSkin | kRandomBlockSkin;
    selection.reserved4 = 1;
    selection.reserved8 = 2;
    selection.chosenGumoSkin = 3;
    selection.chosenKlotanSkin = 6;
    std::unique_ptr<HeadlessMatch> match = Start(Gumo::kKindNormal, Gumo::kContextVersus, false);
    Gumo::MatchContextScope scope(&match->GetContext());
    cGumo2P* scene = match->GetScene();
    EXPECT_EQ(scene->GetGumoSkinId(), 3);
    EXPECT_EQ(scene->GetBlockSkinId(), 6);
    EXPECT_EQ(selection.chosenGumoSkin, GameKindSelection::kNone);
    EXPECT_EQ(selection.chosenKlotanSkin, GameKindSelection::kNone);
    EXPECT_EQ(scene->GetGumoSkinId(), 1) << "nothing shown yet: the fixed skin";
    EXPECT_EQ(scene->GetBlockSkinId(), 2);
}

TEST_F(MatchChoicesTest, ADrawnGameLoadsTheChosenSkinsAndAMatchLeavesNoPendingPickBehind) {
    GameKindSelection& selection = Selection(Gumo::kKindNormal);
    selection.stageChoice = kRandomGumoSkin | kRandomBlockSkin;
    selection.chosenGumoSkin = 2;
    selection.chosenKlotanSkin = 3;
    Selection(Gumo::kKindSwap).chosenBgm = 7;
    {
        std::unique_ptr<HeadlessMatch> match = Start(Gumo::kKindNormal, Gumo::kContextVersus, true);
        StepToFirstGame(match.get());
        Gumo::MatchContextScope scope(&match->GetContext());
        EXPECT_EQ(match->GetScene()->GetSkinState().GetSkin(), 2);
        EXPECT_EQ(match->GetScene()->GetLoadedBlockSkin(), 3);
        EXPECT_NE(match->GetScene()->GetBlockSkinTexture(), nullptr);
        EXPECT_EQ(match->GetScene()->GetGumoSkinId(), 2) << "a later game keeps the skin shown";
    }
    for (const GameKindSelection& each : record_->slots[0].main.selections) {
        EXPECT_EQ(each.chosenStage, GameKindSelection::kNone);
        EXPECT_EQ(each.chosenGumoSkin, GameKindSelection::kNone);
        EXPECT_EQ(each.chosenKlotanSkin, GameKindSelection::kNone);
        EXPECT_EQ(each.chosenBgm, -1);
    }
}

// Music of a match played now: the saved tune, a pending random pick once, or none at all; the
// second and third cues of swap and big bang take their defaults.
TEST_F(MatchChoicesTest, MusicComesFromTheKindsSavedChoice) {
    struct Case {
        const char* name;
        int32_t gameKind;
        int32_t playContext;
        uint8_t flags;
        uint32_t fixedCue;
        int32_t pendingCue;
        uint8_t musicOn;
        bool selected;
        int32_t slot0;
        int32_t slot4;
        int32_t third;
    };
    const Case cases[] = {
        {"fixed tune", Gumo::kKindNormal, Gumo::kContextVersus, 0, 30, -1, 1, true, 30, -1, 9},
        {"random with a pick", Gumo::kKindNormal, Gumo::kContextVersus, kRandomBgm, 30, 25, 1, true, 25, -1, 9},
        {"no tune saved", Gumo::kKindParty, Gumo::kContextVersus, 0, 0xFFFFFFFFu, -1, 1, true,
         GameKindToDefaultBgm(Gumo::kKindParty), -1, 9},
        {"music off", Gumo::kKindNormal, Gumo::kContextVersus, 0, 30, -1, 0, false, 30, -1, 9},
        {"swap", Gumo::kKindSwap, Gumo::kContextVersus, 0, 7, -1, 1, true, 7, 8, 9},
        {"big bang", Gumo::kKindBigBang, Gumo::kContextVersus, 0, 9, -1, 1, true, 9, 10, 9},
        {"tournament", Gumo::kKindNormal, Gumo::kContextTournament, 0, 30, -1, 0, true, 37, -1, 9},
        {"demonstration", Gumo::kKindNormal, Gumo::kContextDemo, 0, 30, -1, 0, true,
         GameKindToDefaultBgm(Gumo::kKindNormal), -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameKindSelection& selection = Selection(c.gameKind);
        selection.stageChoice = c.flags;
        selection.defaultBgm = c.fixedCue;
        selection.chosenBgm = c.pendingCue;
        selection.byte20 = c.musicOn;
        std::unique_ptr<HeadlessMatch> match = Start(c.gameKind, c.playContext, false);
        Gumo::MatchContextScope scope(&match->GetContext());
        int32_t slot0 = 0;
        int32_t slot4 = 0;
        int32_t third = 0;
        EXPECT_EQ(match->GetScene()->GetBgmSelection(&slot0, &slot4, &third), c.selected);
        EXPECT_EQ(slot0, c.slot0);
        EXPECT_EQ(slot4, c.slot4);
        EXPECT_EQ(third, c.third);
        if (c.pendingCue >= 0 && c.playContext == Gumo::kContextVersus) {
            EXPECT_EQ(selection.chosenBgm, -1) << "the pick is used once";
            EXPECT_TRUE(match->GetScene()->GetBgmSelection(&slot0, &slot4, &third));
            EXPECT_EQ(slot0, GameKindToDefaultBgm(c.gameKind)) << "no list to draw a new one from";
        }
    }
}

TEST_F(MatchChoicesTest, AViewedReplayWithoutATunePlaysItsKindsFallback) {
    struct Case {
        int32_t gameKind;
        bool selected;
        int32_t slot0;
        int32_t slot4;
        int32_t third;
    };
    const Case cases[] = {
        {Gumo::kKindFever, true, 13, -1, 9},   {Gumo::kKindSmall, true, 13, -1, 9},
        {Gumo::kKindNormal, true, 13, -1, 9},  {Gumo::kKindGumoVersusKlotan, true, 6, -1, 9},
        {Gumo::kKindSwap, true, 7, 8, 9},      {Gumo::kKindBigBang, true, 9, 10, 9},
        {Gumo::kKindParty, true, 11, -1, 9},   {Gumo::kKindSkillBattle, true, 15, -1, 9},
        {Gumo::kKindMixedActive, true, 12, -1, 9}, {Gumo::kKindMarathon, true, 14, -1, 9},
        {Gumo::kKindTimeAttack, true, 14, -1, 9},  {Gumo::kKindMixed7, false, -1, -1, 9},
        {Gumo::kKindSkillBattleBoss, false, -1, -1, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.gameKind));
        const cGumo2P::BgmChoice choice = cGumo2P::GetReplayFallbackBgm(c.gameKind);
        EXPECT_EQ(choice.selected, c.selected);
        EXPECT_EQ(choice.slot0, c.slot0);
        EXPECT_EQ(choice.slot4, c.slot4);
        EXPECT_EQ(choice.third, c.third);
    }
}

// The sound front end gets the cues a drawn game starts with, and the pinch tune its slot; the
// game's start plays the first. A match without music clears every slot.
TEST_F(MatchChoicesTest, ADrawnGameHandsItsMusicToTheSoundFrontEnd) {
    Sound::Initialize();
    Sound::SoundFrontEnd* sound = Sound::GetFrontEnd();
    ASSERT_NE(sound, nullptr);
    GameKindSelection& swap = Selection(Gumo::kKindSwap);
    swap.defaultBgm = 30;
    swap.byte20 = 1;
    {
        std::unique_ptr<HeadlessMatch> match = Start(Gumo::kKindSwap, Gumo::kContextVersus, true);
        StepToFirstGame(match.get());
        Gumo::MatchContextScope scope(&match->GetContext());
        EXPECT_EQ(sound->GetMusicSlot(0)->requested, 30u);
        EXPECT_EQ(sound->GetMusicSlot(4)->requested, 8u);
        EXPECT_EQ(sound->GetMusicSlot(1)->requested, 9u);
        EXPECT_EQ(sound->GetMusicSlot(cGumo2P::kBgmSlotRestart)->requested, static_cast<uint32_t>(cGumo2P::kRestartBgm));
        EXPECT_EQ(match->GetScene()->GetManager()->GetBgmSelection(), 1);
        for (int i = 0; i < kFrameLimit && match->GetScene()->GetState() < Gumo::Main::kStateBeforePlay; ++i) {
            match->Step();
        }
        EXPECT_EQ(sound->GetMusicSlot(0)->current, 30u) << "the game starts its tune";
    }
    swap.byte20 = 0;
    {
        std::unique_ptr<HeadlessMatch> match = Start(Gumo::kKindSwap, Gumo::kContextVersus, true);
        StepToFirstGame(match.get());
        Gumo::MatchContextScope scope(&match->GetContext());
        for (uint32_t slot = 0; slot < 5; ++slot) EXPECT_EQ(sound->GetMusicSlot(slot)->requested, Sound::kNone) << slot;
        EXPECT_EQ(match->GetScene()->GetManager()->GetBgmSelection(), 0);
    }
    Sound::Terminate();
}

// A room watched by spectators: the network's matching object with more places than players.
class RoomWithPlaces final : public app::net::BaseMatching {
public:
    RoomWithPlaces(uint32_t members, uint32_t players, int32_t own = 0) : members_(members), players_(players), own_(own) {}
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    [[nodiscard]] bool IsInternet() const override { return true; }
    [[nodiscard]] int32_t GetOwnPlayerNo() const override { return own_; }
    [[nodiscard]] int32_t GetHostPlayerNo() const override { return 0; }
    [[nodiscard]] bool IsHost() const override { return true; }
    [[nodiscard]] bool IsInLobby() const override { return false; }
    // Member 5 watches under the name "Ada"; member 0 plays.
    [[nodiscard]] bool GetMemberData(int32_t number, app::net::UserRecord* out) const override {
        if (number != 0 && number != kWatcher) return false;
        *out = {};
        const char16_t* name = number == kWatcher ? u"Ada" : u"Kai";
        for (uint32_t i = 0; name[i] != u'\0'; ++i) out->bytes[2 * i] = static_cast<uint8_t>(name[i]);
        out->bytes[app::net::user::kSpectator] = number == kWatcher ? 1 : 0;
        return true;
    }
    static constexpr int32_t kWatcher = 5;
    [[nodiscard]] uint64_t GetMemberPlatformId(int32_t) const override { return 0; }
    [[nodiscard]] uint32_t GetMaxMembers() const override { return members_; }
    [[nodiscard]] uint32_t GetMaxPlayers() const override { return players_; }
    bool SendReliable(int32_t, const uint8_t*, uint32_t) override { return true; }
    bool SendUnreliable(int32_t, const uint8_t*, uint32_t) override { return true; }

private:
    uint32_t members_;
    uint32_t players_;
    int32_t own_;
};

class IdleObject final : public app::net::NetworkObject {
public:
    [[nodiscard]] bool IsBusy() const override { return false; }
    [[nodiscard]] uint8_t GetStatusFlag() const override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Update() override {}
};

struct RoomFactory final : app::net::INetworkObjectFactory {
    RoomFactory(uint32_t members, uint32_t players, int32_t own = 0, uint8_t spectatorMode = 0)
        : members(members), players(players), own(own), spectatorMode(spectatorMode) {}
    std::unique_ptr<app::net::NetworkObject> Create(app::net::NetworkRole role) override {
        if (role == app::net::NetworkRole::kMatching) {
            auto room = std::make_unique<RoomWithPlaces>(members, players, own);
            room->SetSpectatorMode(spectatorMode);
            return room;
        }
        return std::make_unique<IdleObject>();
    }
    uint32_t members;
    uint32_t players;
    int32_t own;
    uint8_t spectatorMode;
};

TEST_F(MatchChoicesTest, ARoomCanBeWatchedOnlyWhileTheSessionRunsWithPlacesForSpectators) {
    std::unique_ptr<HeadlessMatch> match = Start(Gumo::kKindNormal, Gumo::kContextVersus, false);
    Gumo::MatchContextScope scope(&match->GetContext());
    EXPECT_FALSE(match->GetScene()->IsSpectatableSession()) << "no network";
    struct Case {
        uint32_t members;
        uint32_t players;
        bool watchable;
    };
    for (const Case c : {Case{6, 4, true}, Case{4, 4, false}}) {
        SCOPED_TRACE(std::to_string(c.members) + " places for " + std::to_string(c.players) + " players");
        RoomFactory factory(c.members, c.players);
        app::net::NetworkManager network(&factory, nullptr);
        network.Start(app::net::NetworkManager::kModeInternet);
        EXPECT_FALSE(match->GetScene()->IsSpectatableSession()) << "still starting";
        for (int i = 0; i < 20 && network.GetState() != app::net::NetworkManager::State::kRunning; ++i) network.Update();
        ASSERT_EQ(network.GetState(), app::net::NetworkManager::State::kRunning);
        EXPECT_EQ(match->GetScene()->IsSpectatableSession(), c.watchable);
        network.StopAndWait();
    }
}

// The players of a drawn match in such a room get the list of who watches; it goes with the
// scene.
class SpectatorListSceneTest : public rk::ui::test::UiGameWorld {
protected:
    void SetUp() override {
        UiGameWorld::SetUp();
        GameState::Reset();
    }
    std::unique_ptr<HeadlessMatch> StartDrawn(bool displays) {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.displays = displays;
        setup.partMakers.uiGame = game_;
        auto match = std::make_unique<HeadlessMatch>(setup);
        for (int i = 0; i < kFrameLimit && match->GetScene()->GetManager() == nullptr; ++i) match->Step();
        EXPECT_NE(match->GetScene()->GetManager(), nullptr);
        return match;
    }
};

TEST_F(SpectatorListSceneTest, ADrawnMatchInARoomWithPlacesForSpectatorsListsThem) {
    RoomFactory withPlaces(6, 4);
    app::net::NetworkManager network(&withPlaces, nullptr);
    network.Start(app::net::NetworkManager::kModeInternet);
    for (int i = 0; i < 20 && network.GetState() != app::net::NetworkManager::State::kRunning; ++i) network.Update();
    rk::game::GameObjectHandle list;
    {
        std::unique_ptr<HeadlessMatch> match = StartDrawn(true);
        Gumo::MatchContextScope scope(&match->GetContext());
        ASSERT_NE(match->GetScene()->GetSpectatorList(), nullptr);
        list = rk::game::GameObjectHandle(match->GetScene()->GetSpectatorList());
        Gumo::P2P::SpectatorListPort2P port(*match->GetScene());
        app::ui::SpectatorListView view;
        EXPECT_TRUE(port.ReadSpectators(&view));
        ASSERT_EQ(view.entries.size(), 1u) << "the players are not listed";
        EXPECT_EQ(view.entries[0].name, "Ada");
        EXPECT_EQ(view.entries[0].slot, RoomWithPlaces::kWatcher);
        EXPECT_EQ(view.playerSeats, 4);
    }
    game_->RemoveKilledObjects();
    EXPECT_EQ(list.Get(), nullptr) << "killed with the scene";
    EXPECT_EQ(StartDrawn(false)->GetScene()->GetSpectatorList(), nullptr) << "nobody sees it";
    network.StopAndWait();

    RoomFactory noPlaces(4, 4);
    app::net::NetworkManager full(&noPlaces, nullptr);
    full.Start(app::net::NetworkManager::kModeInternet);
    for (int i = 0; i < 20 && full.GetState() != app::net::NetworkManager::State::kRunning; ++i) full.Update();
    EXPECT_EQ(StartDrawn(true)->GetScene()->GetSpectatorList(), nullptr);
    full.StopAndWait();
}

// Counts the objects the scene makes of each watching class.
template <int kWhich>
class CountedObject final : public rk::game::GameObject {
public:
    explicit CountedObject(qel::fnd::IAllocator* allocator) : GameObject(allocator) {}
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator) {
        ++made;
        return new (allocator) CountedObject(allocator);
    }
    static inline int made = 0;
};
using WatchingStatus = CountedObject<0>;
using LeavePrompt = CountedObject<1>;
using ButtonGuide = CountedObject<2>;
const rk::game::GameObjectClass kWatchingStatus{"SpectatorDisp2P", sizeof(WatchingStatus), &WatchingStatus::Create};
const rk::game::GameObjectClass kLeavePrompt{"SpectatorLeaver", sizeof(LeavePrompt), &LeavePrompt::Create};
const rk::game::GameObjectClass kButtonGuide{"SpectatorBtnInfo", sizeof(ButtonGuide), &ButtonGuide::Create};

// The watching machine gets the prompt to stop watching, and the watching status in a room
// that shows its spectators; every machine of a room with places gets the list's guide.
TEST_F(SpectatorListSceneTest, AWatchedRoomGivesEachMachineItsWatchingObjects) {
    struct Case {
        uint32_t members;
        int32_t own;
        uint8_t spectatorMode;
        int status;
        int prompt;
        int guide;
    };
    const Case cases[] = {
        {6, RoomWithPlaces::kWatcher, 1, 1, 1, 1},  // a spectator of a room showing its spectators
        {6, RoomWithPlaces::kWatcher, 0, 0, 1, 1},  // the room does not show them
        {6, 0, 1, 0, 0, 1},                         // a player of the room
        {4, RoomWithPlaces::kWatcher, 1, 0, 1, 0},  // no places for spectators
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.members << " places, own " << c.own << ", mode " << int{c.spectatorMode});
        WatchingStatus::made = LeavePrompt::made = ButtonGuide::made = 0;
        RoomFactory factory(c.members, 4, c.own, c.spectatorMode);
        app::net::NetworkManager network(&factory, nullptr);
        network.Start(app::net::NetworkManager::kModeInternet);
        for (int i = 0; i < 20 && network.GetState() != app::net::NetworkManager::State::kRunning; ++i) network.Update();
        {
            HeadlessMatch::Setup setup;
            setup.gameKind = Gumo::kKindNormal;
            setup.displays = true;
            setup.partMakers.uiGame = game_;
            setup.partMakers.spectatorDisplay = &kWatchingStatus;
            setup.partMakers.spectatorLeaver = &kLeavePrompt;
            setup.partMakers.spectatorButtonInfo = &kButtonGuide;
            HeadlessMatch match(setup);
            for (int i = 0; i < kFrameLimit && match.GetScene()->GetManager() == nullptr; ++i) match.Step();
            ASSERT_NE(match.GetScene()->GetManager(), nullptr);
        }
        EXPECT_EQ(WatchingStatus::made, c.status);
        EXPECT_EQ(LeavePrompt::made, c.prompt);
        EXPECT_EQ(ButtonGuide::made, c.guide);
        network.StopAndWait();
    }
}

}  // namespace match_choices_test
