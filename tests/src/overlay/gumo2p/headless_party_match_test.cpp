#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/match/replay/replay_image_check.h"
#include "src/game/match/replay/replay_player.h"
#include "src/game/match/replay/replay_record.h"
#include "src/game/mode/mode_context.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/match/operate/gumo_operate_base.h"
#include "src/game/mode/party_field_items.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/next/next_normal.h"
#include "src/game/mode/party_gumo_field.h"
#include "src/game/mode/party_klotan_field.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_player.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo8p/headless_match.h"

namespace {

using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kPartySeed = 17;
constexpr uint32_t kPartyFrameLimit = 20000;
constexpr uint32_t kPartySeats = 2;
constexpr uint32_t kPartyShortestGame = 7200;
constexpr uint16_t kFourBlockBit = 0x4000;

struct PartyOutcome {
    bool ended = false;
    int32_t winner = -1;
    uint32_t endTick = 0;
    uint32_t score[kPartySeats] = {};
    uint32_t knockouts[kPartySeats] = {};
    uint32_t frames[kPartySeats] = {};
    // Frames in which a good or a bad item effect was running on the seat.
    uint32_t goodFrames[kPartySeats] = {};
    uint32_t badFrames[kPartySeats] = {};
    // The most items that lay in the seat's field at once.
    uint32_t mostItems[kPartySeats] = {};

    bool operator==(const PartyOutcome&) const = default;
};

// `replayTimeUp` tells whether a playback's replay player was told the time ran out.
PartyOutcome RunPartyGame(HeadlessMatch* match, bool* replayTimeUp = nullptr) {
    PartyOutcome out;
    Gumo::P2P::cGumo2P* scene = match->GetScene();
    while (!match->HasLeft() && match->GetFrames() < kPartyFrameLimit) {
        const Gumo::Replay::Player* replay = scene->GetReplayPlayer();
        if (replayTimeUp && replay && replay->IsTimeUp()) *replayTimeUp = true;
        const uint32_t before = scene->GetState();
        Gumo::Manager* manager = scene->GetManager();
        // Read before the step that may take the players away.
        const Gumo::GameMode::PartyMode* mode = Gumo::GameMode::PartyMode::GetCurrent();
        for (uint32_t p = 0; p < kPartySeats && manager && mode && !out.ended; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player == nullptr) continue;
            out.score[p] = player->GetScore() ? player->GetScore()->GetScore() : 0;
            out.knockouts[p] = mode->GetKnockouts(p);
            out.frames[p] = player->GetFrameCount();
            if (const auto* items = Gumo::GameMode::Party::PartyItemsOf(const_cast<Gumo::Player::GumoPlayerBase*>(player))) {
                out.goodFrames[p] += items->IsGoodEffectActive() ? 1 : 0;
                out.badFrames[p] += items->IsBadEffectActive() ? 1 : 0;
            }
            if (const auto* hooks = dynamic_cast<const Gumo::GameMode::Party::PartyItemFieldHooks*>(player->GetField())) {
                out.mostItems[p] = std::max(out.mostItems[p], hooks->CountItems());
            }
        }
        match->Step();
        manager = scene->GetManager();
        if (manager == nullptr) continue;
        const uint32_t now = scene->GetState();
        if ((now == Gumo::Main::kStatePlay || now == Gumo::Main::kStateEndOfPlay) && manager->IsFinished()) {
            manager->SetEndRequest();
        }
        if (before == Gumo::Main::kStateEndOfPlay && now != before && !out.ended) {
            out.ended = true;
            out.winner = manager->GetWinner();
            out.endTick = manager->GetTickCount();
        }
    }
    return out;
}

class HeadlessPartyMatchTest : public ::testing::Test {
protected:
    HeadlessPartyMatchTest() {
        modes.thinkMakers.makeBlob = [](Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                        uint32_t seed, void*) { return Gumo::Think::MakeBlobBrain(player, params, seed); };
        modes.thinkMakers.makeKlotan = [](Gumo::Player::GumoPlayerBase* player,
                                          const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
            return Gumo::Think::MakeKlotanBrain(player, params, seed);
        };
        modes.partyRules.timeIndex = 0;
        MakeSeats();
    }

    PartyOutcome PlayAndReplay(bool fourBlockSecond, PartyOutcome* played) {
        MakeSeats(fourBlockSecond);
        std::vector<uint8_t> image;
        PartyOutcome recorded;
        {
            HeadlessMatch match(PartySetup());
            recorded = RunPartyGame(&match);
            Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
            if (recorder == nullptr || !recorder->HasImage()) return recorded;
            const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
            image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
        }
        MakeSeats(fourBlockSecond);
        HeadlessMatch::Setup viewing = PartySetup();
        viewing.replay = image;
        HeadlessMatch match(viewing);
        *played = RunPartyGame(&match);
        return recorded;
    }

    // Seat 0 is a strong computer player, seat 1 a weak one (of the four-block rules when asked).
    void MakeSeats(bool fourBlockSecond = false) {
        record = Gumo::MakeMatchRecord();
        static constexpr uint16_t kLevels[kPartySeats] = {9, 0};
        for (uint32_t p = 0; p < kPartySeats; ++p) {
            GameState::PlayerSetup* setup = &record->playerSetups[p];
            setup->control = static_cast<uint16_t>((setup->control & ~0x78u) | ((p + 1) << 3));
            setup->gumoLevel = static_cast<uint16_t>((setup->gumoLevel & 3u) | (kLevels[p] << 2));
            if (fourBlockSecond && p == 1) setup->klotLevel = static_cast<uint16_t>(setup->klotLevel | kFourBlockBit);
        }
    }

    HeadlessMatch::Setup PartySetup() {
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindParty;
        setup.seed = kPartySeed;
        setup.gameState = record.get();
        setup.modeSettings = &modes;
        return setup;
    }

    std::unique_ptr<GameState> record;
    Gumo::ModeContext modes;
};

TEST_F(HeadlessPartyMatchTest, ComputerPlayersPlayTheWholeTimeAndTheReplayEndsTheSame) {
    std::vector<uint8_t> image;
    PartyOutcome recorded;
    {
        HeadlessMatch match(PartySetup());
        ASSERT_NE(match.GetScene()->GetReplayRecord(), nullptr);
        recorded = RunPartyGame(&match);
        Gumo::Replay::Record* recorder = match.GetScene()->GetReplayRecord();
        ASSERT_TRUE(recorder->HasImage());
        const auto* bytes = reinterpret_cast<const uint8_t*>(recorder->GetImage());
        image.assign(bytes, bytes + sizeof(Gumo::Replay::Image));
    }
    ASSERT_TRUE(recorded.ended);
    // Nobody is eliminated: the game runs its whole time, then the best score wins.
    EXPECT_GE(recorded.frames[0], kPartyShortestGame);
    EXPECT_GE(recorded.frames[1], kPartyShortestGame);
    EXPECT_GT(recorded.score[0], recorded.score[1]);
    EXPECT_EQ(recorded.winner, 0);
    // Items drop, get used and take effect on both sides.
    EXPECT_GT(recorded.goodFrames[0] + recorded.goodFrames[1], 0u);
    EXPECT_GT(recorded.badFrames[0] + recorded.badFrames[1], 0u);

    ASSERT_TRUE(Gumo::Replay::CheckImage(image).IsValid());
    MakeSeats();
    HeadlessMatch::Setup viewing = PartySetup();
    viewing.replay = image;
    HeadlessMatch match(viewing);
    ASSERT_TRUE(match.GetReplayError().empty()) << match.GetReplayError();
    bool replayTimeUp = false;
    const PartyOutcome played = RunPartyGame(&match, &replayTimeUp);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
    EXPECT_TRUE(replayTimeUp);
}

// A four-block field that tops out is emptied like a blob field: it is knocked out once per
// top-out, not on every frame it would still read as full.
TEST_F(HeadlessPartyMatchTest, AKnockedOutFourBlockFieldIsEmptiedAndPlaysOn) {
    PartyOutcome played;
    const PartyOutcome recorded = PlayAndReplay(true, &played);
    ASSERT_TRUE(recorded.ended);
    EXPECT_GE(recorded.frames[1], kPartyShortestGame);
    EXPECT_GT(recorded.knockouts[1], 0u);
    EXPECT_LT(recorded.knockouts[1], 60u);
    // Item blocks fall into the four-block field and come to rest there.
    EXPECT_GT(recorded.mostItems[1], 0u);
    EXPECT_TRUE(played == recorded) << "recorded end " << recorded.endTick << ", played end " << played.endTick;
}

namespace PartyItems = Gumo::GameMode::Party;

// Steps a party match until both seats' fields are in play.
bool StepIntoPlay(HeadlessMatch* match) {
    for (uint32_t frame = 0; frame < 3000; ++frame) {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        const Gumo::Player::GumoPlayerBase* first = manager ? manager->GetPlayerRaw(0) : nullptr;
        const Gumo::Player::GumoPlayerBase* second = manager ? manager->GetPlayerRaw(1) : nullptr;
        if (first && second && first->GetField()->GetState() == Gumo::Field::kStateInPlay &&
            second->GetField()->GetState() == Gumo::Field::kStateInPlay && first->GetFrameCount() > 60) {
            return true;
        }
        match->Step();
    }
    return false;
}

void StepFrames(HeadlessMatch* match, uint32_t frames) {
    for (uint32_t i = 0; i < frames; ++i) match->Step();
}

// Each item applied to the blob seat takes the effect it names, the timed ones for their
// time; the items of the other rule set change nothing.
TEST_F(HeadlessPartyMatchTest, AppliedItemsTakeTheirEffects) {
    using Check = bool (*)(Gumo::Player::GumoPlayerBase*, PartyItems::PartyFieldItems*);
    struct Case {
        uint32_t item;
        Check check;
    };
    const Case cases[] = {
        {PartyItems::kItemPowerUp,
         [](Gumo::Player::GumoPlayerBase* p, PartyItems::PartyFieldItems* items) {
             // The attack rate drops from the rule block's 130 by 60: attacks grow.
             return static_cast<PartyItems::GumoPartyPlayer*>(p)->IsPowerUp() && items->GetPowerUpEnd() != 0 &&
                    p->GetCurrentOjamaRate() == 70;
         }},
        {PartyItems::kItemReflect,
         [](Gumo::Player::GumoPlayerBase* p, PartyItems::PartyFieldItems* items) {
             return p->GetOjamaGauge(0)->IsBlocking() && items->GetReflectEnd() != 0;
         }},
        {PartyItems::kItemSpeedUp,
         [](Gumo::Player::GumoPlayerBase*, PartyItems::PartyFieldItems* items) { return items->GetSpeedEnd() != 0; }},
        {PartyItems::kItemDarkness,
         [](Gumo::Player::GumoPlayerBase*, PartyItems::PartyFieldItems* items) { return items->GetDarknessEnd() != 0; }},
        {PartyItems::kItemKeyLock,
         [](Gumo::Player::GumoPlayerBase* p, PartyItems::PartyFieldItems* items) {
             const auto* operate = dynamic_cast<Gumo::Operate::GumoOperateBase*>(p->GetOperate());
             return items->GetKeyLockEnd() != 0 && operate && operate->IsRotationLocked();
         }},
        {PartyItems::kItemFreeze,
         [](Gumo::Player::GumoPlayerBase* p, PartyItems::PartyFieldItems*) {
             const auto* field = static_cast<PartyItems::PartyGumoField*>(p->GetField());
             return field->IsFreezeRequested() || field->IsFreezing();
         }},
        {PartyItems::kItemSingleColor,
         [](Gumo::Player::GumoPlayerBase* p, PartyItems::PartyFieldItems* items) {
             return static_cast<PartyItems::PartyGumoField*>(p->GetField())->GetSingleColorLeft() > 0 &&
                    items->IsGoodEffectActive();
         }},
        {PartyItems::kItemRepeatPiece,
         [](Gumo::Player::GumoPlayerBase*, PartyItems::PartyFieldItems* items) { return !items->IsBadEffectActive(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        MakeSeats();
        HeadlessMatch match(PartySetup());
        ASSERT_TRUE(StepIntoPlay(&match));
        Gumo::Player::GumoPlayerBase* player = match.GetScene()->GetManager()->GetPlayerRaw(0);
        PartyItems::PartyFieldItems* items = PartyItems::PartyItemsOf(player);
        ASSERT_NE(items, nullptr);
        ASSERT_TRUE(items->QueueItem(c.item, player->GetFrameCount()));
        StepFrames(&match, 2);
        EXPECT_TRUE(c.check(player, items));
    }
}

TEST_F(HeadlessPartyMatchTest, TimedEffectsEndAfterTheirTime) {
    HeadlessMatch match(PartySetup());
    ASSERT_TRUE(StepIntoPlay(&match));
    Gumo::Player::GumoPlayerBase* player = match.GetScene()->GetManager()->GetPlayerRaw(0);
    PartyItems::PartyFieldItems* items = PartyItems::PartyItemsOf(player);
    ASSERT_TRUE(items->QueueItem(PartyItems::kItemPowerUp, player->GetFrameCount()));
    ASSERT_TRUE(items->QueueItem(PartyItems::kItemReflect, player->GetFrameCount()));
    StepFrames(&match, 2);
    auto* party = static_cast<PartyItems::GumoPartyPlayer*>(player);
    ASSERT_TRUE(party->IsPowerUp());
    StepFrames(&match, PartyItems::kReflectFrames + 2);
    EXPECT_EQ(items->GetReflectEnd(), 0u);
    EXPECT_FALSE(player->GetOjamaGauge(0)->IsBlocking());
    EXPECT_TRUE(party->IsPowerUp());
    StepFrames(&match, PartyItems::kPowerUpFrames - PartyItems::kReflectFrames);
    EXPECT_FALSE(party->IsPowerUp());
    EXPECT_FALSE(items->IsGoodEffectActive());
}

// A bad item goes to every opponent 30 frames after the use, a good one to the user.
TEST_F(HeadlessPartyMatchTest, UsedItemsGoToTheirTargets) {
    HeadlessMatch match(PartySetup());
    ASSERT_TRUE(StepIntoPlay(&match));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    PartyItems::PartyFieldItems* user = PartyItems::PartyItemsOf(manager->GetPlayerRaw(0));
    PartyItems::PartyFieldItems* opponent = PartyItems::PartyItemsOf(manager->GetPlayerRaw(1));
    const uint8_t userBefore = user->GetEffectQueue().Count();
    const uint8_t opponentBefore = opponent->GetEffectQueue().Count();
    user->UseItem(PartyItems::kItemDarkness);
    EXPECT_EQ(user->GetEffectQueue().Count(), userBefore);
    ASSERT_EQ(opponent->GetEffectQueue().Count(), opponentBefore + 1);
    EXPECT_EQ(opponent->GetEffectQueue().At(opponentBefore).due,
              manager->GetPlayerRaw(0)->GetFrameCount() + PartyItems::kItemDelayFrames);
    user->UseItem(PartyItems::kItemReflect);
    EXPECT_EQ(user->GetEffectQueue().Count(), userBefore + 1);
    EXPECT_EQ(opponent->GetEffectQueue().Count(), opponentBefore + 1);
}

// Offline, the steal takes the table's points but never more than the opponent has.
TEST_F(HeadlessPartyMatchTest, AScoreStealTakesAtMostWhatTheOpponentHas) {
    HeadlessMatch match(PartySetup());
    ASSERT_TRUE(StepIntoPlay(&match));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    Gumo::Player::GumoPlayerBase* thief = manager->GetPlayerRaw(0);
    Gumo::Player::GumoPlayerBase* robbed = manager->GetPlayerRaw(1);
    thief->GetScore()->SetScore(100);
    robbed->GetScore()->SetScore(700);
    Gumo::GameMode::PartyMode::GetCurrent()->StealScore(0);
    EXPECT_EQ(thief->GetScore()->GetScore(), 800u);
    EXPECT_EQ(robbed->GetScore()->GetScore(), 0u);
}

// A four-block seat's playfield made of garbage rows with item blocks in them.
class PartyKlotanItemTest : public HeadlessPartyMatchTest {
protected:
    static constexpr int32_t kGarbage = 9;
    static constexpr uint32_t kSettleScans = 600;

    void SetUp() override {
        MakeSeats(true);
        match = std::make_unique<HeadlessMatch>(PartySetup());
        ASSERT_TRUE(StepIntoPlay(match.get()));
        Gumo::Manager* manager = match->GetScene()->GetManager();
        field = dynamic_cast<PartyItems::PartyKlotanField*>(manager->GetPlayerRaw(1)->GetField());
        ASSERT_NE(field, nullptr);
        self = PartyItems::PartyItemsOf(manager->GetPlayerRaw(1));
        opponent = PartyItems::PartyItemsOf(manager->GetPlayerRaw(0));
        playfield = field->GetPlayfield();
        // No block in the playfield, none falling.
        playfield->Clear();
        field->ClearGrid();
        field->RemoveItemDisplays();
    }

    // Lets the dropped item blocks fall until they rest in the playfield; false when some
    // never settle.
    bool SettleDrops() {
        for (uint32_t scan = 0; scan < kSettleScans; ++scan) {
            field->ScanGrid();
            if (!field->HasBusyObject() && field->GetBlobCount() == 0) return true;
        }
        return false;
    }

    void FillRow(int32_t row) {
        for (int32_t c = 0; c < playfield->GetWidth(); ++c) playfield->SetCell(c, row, kGarbage);
    }
    // An item block with its upper-left cell at (column, row).
    void PutBlock(uint32_t item, int32_t column, int32_t row) {
        const int32_t code = PartyItems::ItemToCellCode(item);
        playfield->SetCell(column, row, code);
        playfield->SetCell(column + 1, row, code + 1);
        playfield->SetCell(column, row - 1, code + 2);
        playfield->SetCell(column + 1, row - 1, code + 3);
    }

    std::unique_ptr<HeadlessMatch> match;
    PartyItems::PartyKlotanField* field = nullptr;
    PartyItems::PartyFieldItems* self = nullptr;
    PartyItems::PartyFieldItems* opponent = nullptr;
    Klotan::KlotanPlayfield* playfield = nullptr;
};

// Clearing the lower row of a block takes its lower cells with the line and empties the upper
// ones; the kind is used once however many of its blocks the clear touches.
TEST_F(PartyKlotanItemTest, AClearedRowUsesTheItemBlocksInIt) {
    FillRow(0);
    PutBlock(PartyItems::kItemReflect, 2, 1);
    PutBlock(PartyItems::kItemReflect, 6, 1);
    PutBlock(PartyItems::kItemDarkness, 0, 1);  // the right half sits in column 1
    const uint8_t ownBefore = self->GetEffectQueue().Count();
    const uint8_t theirsBefore = opponent->GetEffectQueue().Count();
    ASSERT_TRUE(field->MarkFullRows(false, nullptr));
    EXPECT_EQ(field->GetAnchorCount(), 3u);
    for (int32_t c : {0, 1, 2, 3, 6, 7}) EXPECT_EQ(playfield->GetCell(c, 1), Klotan::kCellEmpty) << c;
    EXPECT_EQ(playfield->GetCell(4, 0), Klotan::kCellRemoved);
    EXPECT_EQ(self->GetEffectQueue().Count(), ownBefore + 1);         // one reflect
    EXPECT_EQ(opponent->GetEffectQueue().Count(), theirsBefore + 1);  // one darkness
    EXPECT_EQ(self->GetObtainedFlags(), 3);
}

TEST_F(PartyKlotanItemTest, ABlockAboveTheClearedRowsStays) {
    FillRow(0);
    PutBlock(PartyItems::kItemPowerUp, 4, 3);
    ASSERT_TRUE(field->MarkFullRows(false, nullptr));
    EXPECT_EQ(field->GetAnchorCount(), 0u);
    const int32_t code = PartyItems::ItemToCellCode(PartyItems::kItemPowerUp);
    EXPECT_EQ(playfield->GetCell(4, 3), code);
    EXPECT_EQ(playfield->GetCell(5, 2), code + 3);
}

// The drop lands on flat ground that no block completes a row on, spreads the items of one
// phase over columns apart, and gives up (losing the item) when no column takes a block.
TEST_F(PartyKlotanItemTest, ItemDropsFindAPlaceOrEnd) {
    field->DropItem(PartyItems::kItemPowerUp);
    field->DropItem(PartyItems::kItemReflect);
    ASSERT_TRUE(SettleDrops());
    EXPECT_EQ(field->CountItems(), 2u);
    for (int32_t r = 0; r < 19; ++r) {
        for (int32_t c = 0; c < playfield->GetWidth(); ++c) playfield->SetCell(c, r, kGarbage);
    }
    const uint32_t before = field->CountItems();
    field->DropItem(PartyItems::kItemSpeedUp);
    ASSERT_TRUE(SettleDrops());
    EXPECT_EQ(field->CountItems(), before);
}

// The one block the field tracks, or null.
const PartyItems::PartyKlotanField::ItemBlockEntry* OnlyItemBlock(const PartyItems::PartyKlotanField& field) {
    const PartyItems::PartyKlotanField::ItemBlockEntry* found = nullptr;
    for (const auto& entry : field.GetItemBlocks()) {
        if (!entry.active) continue;
        if (found) return nullptr;
        found = &entry;
    }
    return found;
}

// A dropped block falls onto the stack under either of its columns.
TEST_F(PartyKlotanItemTest, ADroppedBlockRestsOnTheHigherColumn) {
    const int32_t code = PartyItems::ItemToCellCode(PartyItems::kItemKeyLock);
    FillRow(0);
    for (int32_t c = 0; c < playfield->GetWidth(); c += 2) playfield->SetCell(c, 1, kGarbage);
    playfield->SetCell(9, 0, Klotan::kCellEmpty);
    field->DropItem(PartyItems::kItemKeyLock);
    ASSERT_TRUE(SettleDrops());
    const auto* entry = OnlyItemBlock(*field);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->row, 19 - 3);
    EXPECT_EQ(playfield->GetCell(entry->column, 3), code);
    EXPECT_EQ(playfield->GetCell(entry->column + 1, 2), code + 3);
}

// Every block lying in the playfield has an entry at the display row of its upper cells:
// garbage rows lift it at once, a clear below lowers it at the next step, and collecting the
// block ends it.
TEST_F(PartyKlotanItemTest, ItemBlockEntriesFollowTheirBlocks) {
    constexpr int32_t kFloorRow = 18;  // upper cells in playfield row 1
    field->DropItem(PartyItems::kItemPowerUp);
    // The block falls as an object first and only then becomes cells.
    EXPECT_EQ(field->CountItems(), 0u);
    ASSERT_TRUE(SettleDrops());
    ASSERT_EQ(field->CountItems(), 1u);
    const auto* entry = OnlyItemBlock(*field);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->row, kFloorRow);
    EXPECT_EQ(playfield->GetCell(entry->column, 1), PartyItems::ItemToCellCode(PartyItems::kItemPowerUp));

    field->PushGarbageRows(2);
    EXPECT_EQ(entry->row, kFloorRow - 2);

    // The two garbage rows clear: the block moves down two rows at the next step.
    FillRow(0);
    FillRow(1);
    ASSERT_TRUE(field->MarkFullRows(false, nullptr));
    EXPECT_EQ(entry->row, kFloorRow - 2);
    EXPECT_EQ(entry->pendingShift, 2);
    match->Step();
    EXPECT_EQ(entry->row, kFloorRow);
    EXPECT_EQ(entry->pendingShift, 0);
}

TEST_F(PartyKlotanItemTest, ACollectedBlockLeavesTheTable) {
    field->DropItem(PartyItems::kItemReflect);
    ASSERT_TRUE(SettleDrops());
    ASSERT_NE(OnlyItemBlock(*field), nullptr);
    for (int32_t c = 0; c < playfield->GetWidth(); ++c) {
        if (playfield->GetCell(c, 0) == Klotan::kCellEmpty) playfield->SetCell(c, 0, kGarbage);
    }
    ASSERT_TRUE(field->MarkFullRows(false, nullptr));
    EXPECT_EQ(field->GetAnchorCount(), 1u);
    EXPECT_EQ(field->CountItems(), 0u);
}

// A collected field clear hides the garbage cells until the next fall end.
TEST_F(PartyKlotanItemTest, AFieldClearHidesTheGarbageUntilTheFallEnd) {
    FillRow(0);
    PutBlock(PartyItems::kItemFieldClear, 2, 1);
    for (int32_t c = 0; c + 1 < playfield->GetWidth(); ++c) playfield->SetCell(c, 2, kGarbage);
    ASSERT_TRUE(field->MarkFullRows(false, nullptr));
    ASSERT_TRUE(field->IsFieldClearPending());
    bool hidden = false;
    for (uint32_t frame = 0; frame < 2000 && field->IsFieldClearPending(); ++frame) {
        match->Step();
        hidden = hidden || field->GetGarbageAlpha() == 0;
    }
    EXPECT_TRUE(hidden);
    EXPECT_FALSE(field->IsFieldClearPending());
    EXPECT_EQ(field->GetGarbageAlpha(), 255);
}

// After a knock-out the field's entry rows are those of the party's four-block field.
TEST_F(PartyKlotanItemTest, TheEntryAnimationEndsAtThePartyRows) {
    field->Lose();
    for (uint32_t frame = 0; frame < 600 && field->GetState() != Gumo::Field::kStateInPlay; ++frame) match->Step();
    ASSERT_EQ(field->GetState(), Gumo::Field::kStateInPlay);
    EXPECT_FLOAT_EQ(field->GetLayoutSize().x, 5.0f);
    EXPECT_FLOAT_EQ(field->GetLayoutSize().y, 10.0f);
}

// Items 7 and 10 change the upcoming pieces; ending the bad effect gives the old ones back.
TEST_F(PartyKlotanItemTest, NextPieceItemsChangeTheUpcomingPieces) {
    auto* next = dynamic_cast<Klotan::Next::Normal*>(match->GetScene()->GetManager()->GetPlayerRaw(1)->GetNext());
    ASSERT_NE(next, nullptr);
    int32_t before[5];
    for (int32_t i = 0; i < 5; ++i) before[i] = next->GetUpcomingType(i);
    ASSERT_TRUE(field->ApplyRuleSetItem(PartyItems::kItemRepeatPiece));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(next->GetUpcomingType(i), before[0]);
    EXPECT_TRUE(field->HasBadRuleSetEffect());
    field->EndNextEffect();
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(next->GetUpcomingType(i), before[i]);

    ASSERT_TRUE(field->ApplyRuleSetItem(PartyItems::kItemSpecialPieces));
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(next->GetUpcomingType(i), PartyItems::KlotanPartyPlayer::kSpecialPieceType);
    EXPECT_TRUE(field->HasGoodRuleSetEffect());
    // The blob-only items do nothing here.
    EXPECT_FALSE(field->ApplyRuleSetItem(PartyItems::kItemFreeze));
    EXPECT_FALSE(field->ApplyRuleSetItem(PartyItems::kItemSingleColor));
}

// A shaking column does not hold a blob party field's turn end back; moving blobs do.
TEST_F(HeadlessPartyMatchTest, OnlyMovingBlobsHoldTheTurnEnd) {
    HeadlessMatch match(PartySetup());
    ASSERT_TRUE(StepIntoPlay(&match));
    auto* field = dynamic_cast<PartyItems::PartyGumoField*>(match.GetScene()->GetManager()->GetPlayerRaw(0)->GetField());
    ASSERT_NE(field, nullptr);
    field->StartColumnShake(3, 30);
    ASSERT_FALSE(field->IsShakeIdle());
    ASSERT_FALSE(field->HasBusyObject());
    EXPECT_TRUE(field->PhaseTurnEndCheck());
}

// A knock-out within the time empties the field, gives it new items and books the bonus for
// the opponent 25 frames later instead of adding it at once.
TEST_F(HeadlessPartyMatchTest, AKnockOutBooksTheBonusForLater) {
    HeadlessMatch match(PartySetup());
    ASSERT_TRUE(StepIntoPlay(&match));
    Gumo::Manager* manager = match.GetScene()->GetManager();
    Gumo::GameMode::PartyMode* mode = Gumo::GameMode::PartyMode::GetCurrent();
    Gumo::Player::GumoPlayerBase* knocked = manager->GetPlayerRaw(1);
    Gumo::Player::GumoPlayerBase* opponent = manager->GetPlayerRaw(0);
    const uint32_t bonus = PartyItems::GetKnockoutBonusBase(2, mode->GetItemRank(1)) *
                           PartyItems::GetKnockoutHandicapFactor(Gumo::GameMode::PartyMode::GetHandicapOf(0)) / 100;
    ASSERT_GT(bonus, 0u);
    const uint32_t before = opponent->GetScore()->GetScore();
    knocked->GetField()->Lose();
    EXPECT_EQ(mode->GetKnockouts(1), 1u);
    EXPECT_FALSE(knocked->IsFieldOver());
    EXPECT_EQ(opponent->GetScore()->GetScore(), before);
    EXPECT_GE(mode->GetQueuedItemCount(1), mode->GetItemsPerGrant());
    StepFrames(&match, 30);
    EXPECT_GE(opponent->GetScore()->GetScore(), before + bonus);
}

}  // namespace
