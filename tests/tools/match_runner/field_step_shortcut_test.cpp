#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klogumo/obj/klorimino.h"
#include "src/game/match/manager/gumo_manager.h"
#include "tools/match_runner/match_session.h"

namespace MatchRunner {
namespace {

// Every field of a match, every tick, set to take its step's shortcuts or the full path, and
// a digest of everything each field and each of its objects shows or keeps after the tick.
class FieldWatch {
public:
    explicit FieldWatch(bool shortcuts) : shortcuts_(shortcuts) {}

    static void OnTick(void* self, Gumo::Manager& manager) { static_cast<FieldWatch*>(self)->Watch(manager); }

    [[nodiscard]] const std::vector<uint64_t>& Digests() const { return digests_; }
    [[nodiscard]] uint64_t ObjectsSeen() const { return objectsSeen_; }

private:
    void Watch(Gumo::Manager& manager) {
        digest_ = kOffset;
        for (uint32_t seat = 0; seat < manager.GetPlayerCount(); ++seat) {
            Gumo::Player::GumoPlayerBase* player = manager.GetPlayer(seat, 2);
            Gumo::Field::GumoFieldBase* field = player != nullptr ? player->GetField() : nullptr;
            if (field == nullptr) continue;
            field->SetStepShortcuts(shortcuts_);
            AddField(*field);
        }
        digests_.push_back(digest_);
    }

    void AddField(const Gumo::Field::GumoFieldBase& field) {
        Add(field.GetState(), field.GetPhase(), field.GetTurnStage(), field.GetBlobCount(), field.HasBusyObject(),
            field.HasErasingObject(), field.GetFlyingOffCount(), field.GetChainCount(), field.GetActiveOjamaCount());
        for (uint32_t column = 0; column < field.GetColumnCount(); ++column) {
            Add(column, field.GetColumnObjectCount(static_cast<int32_t>(column)), field.GetColumnBlobCount(column));
            for (const Gumo::Obj::GumoObjBase* obj = field.GetColumnHead(static_cast<int32_t>(column)); obj != nullptr;
                 obj = obj->GetNextInColumn()) {
                AddObject(*obj);
                ++objectsSeen_;
            }
        }
    }

    void AddObject(const Gumo::Obj::GumoObjBase& obj) {
        Add(obj.GetKind(), obj.GetState(), obj.GetPrevState(), obj.GetColumn(), obj.GetRow(), obj.GetCellIndex(),
            obj.GetLinkFlags(), obj.GetMark(), obj.IsErasePreview(), obj.IsVisible(), obj.IsSettled(), obj.GetAlpha(),
            obj.GetAngle(), obj.GetSpriteCell(), obj.GetNoLink(), obj.GetLandingCue(), obj.GetPhase(),
            obj.GetSpinSpeed());
        AddVec(obj.GetPosition());
        AddVec(obj.GetDrawPosition());
        AddVec(obj.GetScale());
        AddVec(obj.GetDrawScale());
        AddVec(obj.GetPivot());
        AddVec(obj.GetVelocity());
        AddFloats(obj.GetStackSquash(), obj.GetWobbleAmp(), obj.GetStretch(), obj.GetStretchFloor(), obj.GetBounce(),
                  obj.GetTimer(), obj.GetDelay(), obj.GetFallSpeed(), obj.GetFallAccel(), obj.GetAnimCounter(),
                  obj.GetFallGlow(), obj.GetFallStartY(), obj.GetSpinAngle());
        if (obj.GetKind() == KloGumo::Obj::Klorimino::kKind && !obj.IsPiece()) {
            const auto& block = static_cast<const KloGumo::Obj::Klorimino&>(obj);
            Add(block.GetBlockValue(), block.IsGroupFalling(), block.GetFallWait(), block.IsHardDropped(),
                block.GetCrushedCount(), block.StepsInBlockScan());
        }
    }

    template <typename... Values>
    void Add(Values... values) {
        ((digest_ = (digest_ ^ static_cast<uint64_t>(values)) * kPrime), ...);
    }
    template <typename... Values>
    void AddFloats(Values... values) {
        Add(std::bit_cast<uint32_t>(values)...);
    }
    void AddVec(Gumo::Vec2 v) { AddFloats(v.x, v.y); }

    static constexpr uint64_t kOffset = 0xCBF29CE484222325ull;
    static constexpr uint64_t kPrime = 0x100000001B3ull;
    bool shortcuts_;
    uint64_t digest_ = kOffset;
    uint64_t objectsSeen_ = 0;
    std::vector<uint64_t> digests_;
};

struct ShortcutCase {
    const char* name;
    int32_t gameKind;
    std::vector<bool> klotanSeats;
    std::vector<int32_t> levels;
    uint32_t seed;
};

void PrintTo(const ShortcutCase& c, std::ostream* out) { *out << c.name; }

class FieldStepShortcutTest : public ::testing::TestWithParam<ShortcutCase> {};

struct WatchedRun {
    bool ran = false;
    std::string error;
    MatchResult result;
    std::vector<uint8_t> image;
};

WatchedRun Play(const ShortcutCase& c, FieldWatch* watch) {
    MatchConfig config;
    config.gameKind = c.gameKind;
    config.seed = c.seed;
    config.maxFrames = 60 * 60 * 2;
    for (size_t i = 0; i < c.klotanSeats.size(); ++i) {
        SeatConfig seat;
        seat.klotan = c.klotanSeats[i];
        seat.computerLevel = c.levels[i];
        config.seats.push_back(seat);
    }
    config.tickWatcher = &FieldWatch::OnTick;
    config.tickWatcherContext = watch;
    WatchedRun run;
    run.ran = RunRecorded(config, &run.result, &run.image, &run.error);
    return run;
}

// The same seeded match of computers played twice, once with the fields' step shortcuts and
// once on the full path: every field and every object in it is the same after every tick,
// and so are the outcome and the recording.
TEST_P(FieldStepShortcutTest, EveryObjectIsTheSameAfterEveryTickAsOnTheFullPath) {
    const ShortcutCase& c = GetParam();
    FieldWatch fast(true);
    FieldWatch full(false);
    const WatchedRun withShortcuts = Play(c, &fast);
    const WatchedRun fullPath = Play(c, &full);
    ASSERT_TRUE(withShortcuts.ran) << withShortcuts.error;
    ASSERT_TRUE(fullPath.ran) << fullPath.error;
    EXPECT_GT(fast.ObjectsSeen(), 10000u) << "the match should fill its fields";
    ASSERT_EQ(fast.Digests().size(), full.Digests().size());
    for (size_t tick = 0; tick < fast.Digests().size(); ++tick) {
        ASSERT_EQ(fast.Digests()[tick], full.Digests()[tick]) << "the fields differ after tick " << tick;
    }
    EXPECT_TRUE(withShortcuts.result.SameOutcome(fullPath.result));
    EXPECT_EQ(withShortcuts.image, fullPath.image);
}

INSTANTIATE_TEST_SUITE_P(
    Matches, FieldStepShortcutTest,
    ::testing::Values(ShortcutCase{"BlobComputers", 11, {false, false}, {9, 6}, 11},
                      ShortcutCase{"BlobComputersOtherSeed", 11, {false, false}, {9, 9}, 3},
                      ShortcutCase{"FeverComputers", 0, {false, false}, {9, 4}, 5},
                      ShortcutCase{"BlobAgainstFourBlock", 1, {false, true}, {9, 9}, 7},
                      ShortcutCase{"FourPlayers", 1, {false, true, false, true}, {9, 9, 5, 5}, 11},
                      ShortcutCase{"MixedComputers", 9, {false, false}, {9, 6}, 11},
                      ShortcutCase{"MixedComputersOtherSeed", 9, {false, false}, {9, 9}, 4}),
    [](const ::testing::TestParamInfo<ShortcutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace MatchRunner
