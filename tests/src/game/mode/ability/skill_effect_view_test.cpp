#include "src/game/mode/ability/skill_effect_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/klotan/field/klotan_field_classic.h"
#include "src/game/klotan/klotan_mino.h"
#include "src/game/klotan/klotan_playfield.h"
#include "src/game/klotan/player/klotan_player.h"
#include "src/game/klotan/shape_table.h"
#include "src/game/mode/ability/ability_manager.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/param/ability_skill_param.h"
#include "tests/src/game/gumo/support/test_match.h"
#include "tests/src/game/klotan/support/klotan_match.h"

namespace {

using Ability::SkillFieldPoint;
using Ability::SkillSide;

// Every showing as one line, in order: what, its numbers, and the point where it has one.
class RecordedSkillEffects final : public Ability::SkillEffectView, public Klotan::SlideListener {
public:
    std::vector<std::string> shown;
    bool listens = true;

    void ClearColourChanges() override { shown.emplace_back("clear"); }
    void ShowColourChange(uint32_t colour, uint32_t index, SkillFieldPoint at) override {
        Add("colour " + std::to_string(colour) + " #" + std::to_string(index), at);
    }
    void ShowPairPartColour(uint32_t colour, uint32_t part, SkillFieldPoint at) override {
        Add("pair " + std::to_string(colour) + " #" + std::to_string(part), at);
    }
    void ShowObjectErase(uint32_t colour, uint32_t index, SkillFieldPoint at) override {
        Add("erase " + std::to_string(colour) + " #" + std::to_string(index), at);
    }
    void ShowPiece(int32_t kind, SkillFieldPoint at) override { Add("piece " + std::to_string(kind), at); }
    void ShowLockOn(uint32_t rows) override { shown.push_back("lock-on " + std::to_string(rows)); }
    void ShowSupport(uint32_t kind, SkillFieldPoint at) override { Add("support " + std::to_string(kind), at); }
    Klotan::SlideListener* GetAlignmentListener() override { return listens ? this : nullptr; }
    void OnCellMoved(int32_t column, int32_t row) override {
        shown.push_back("moved " + std::to_string(column) + "," + std::to_string(row));
    }
    void ShowGarbageClear() override { shown.emplace_back("garbage clear"); }
    void ShowBuff(uint32_t kind, bool blob, uint32_t colourGroup) override {
        shown.push_back("buff " + std::to_string(kind) + (blob ? " blob" : " four-block") + " group " +
                        std::to_string(colourGroup));
    }

private:
    void Add(const std::string& what, SkillFieldPoint at) {
        std::ostringstream line;
        line << what << " at " << at.x << "," << at.y;
        shown.push_back(line.str());
    }
};

class SkillEffectViewHost : public Ability::GameMode::AbilityManagerHost {
public:
    bool IsPlayPhase() const override { return true; }
    bool IsFieldReadyForSkill(uint8_t) const override { return true; }
    uint32_t GetFrameCounter(uint8_t) const override { return 0; }
    app::rfl::BaseSkillData GetMemberSkill(uint8_t, int32_t) const override { return {}; }
    uint32_t GetSkillWaitFrames(uint8_t) const override { return 0; }
    bool CanSkillTakeEffect(uint8_t, int32_t, const app::rfl::BaseSkillData&) override { return true; }
    void UseSkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void ApplySkill(uint8_t, int32_t, const app::rfl::BaseSkillData&) override {}
    void Notify(const Ability::GameMode::AbilityNotice&) override {}
    void PlaySound(Ability::GameMode::AbilitySound) override {}
};

app::rfl::BaseSkillData SkillEffectRow(int8_t id, int32_t value1) {
    app::rfl::BaseSkillData row;
    row.element = id;
    row.value1 = value1;
    return row;
}

std::unique_ptr<Ability::GameMode::AbilityManager> MakeSkillEffectManager(Ability::GameMode::AbilityManagerHost* host,
                                                                          bool klotan) {
    Ability::GameMode::AbilityManagerConfig config;
    config.klotan = {klotan, klotan};
    auto manager = std::make_unique<Ability::GameMode::AbilityManager>(host, config);
    manager->SetBaseStats(0, {1000, 100, 100, 100, 100});
    manager->SetBaseStats(1, {1000, 100, 100, 100, 100});
    manager->ResetForGame();
    return manager;
}

// One blob seat of a skill battle whose skills show on a recorded display.
struct BlobSkillEffects {
    GumoTest::Match match{2, 6, 12, true};
    SkillEffectViewHost host;
    std::unique_ptr<Ability::GameMode::AbilityManager> manager = MakeSkillEffectManager(&host, false);
    RecordedSkillEffects view;

    SkillSide Side(uint32_t userColour, bool shown = true) {
        SkillSide side;
        side.manager = manager.get();
        side.player = match[0].player;
        side.userColour = userColour;
        side.random = [](uint32_t) { return 0u; };
        side.view = shown ? &view : nullptr;
        return side;
    }
    // The middle of the bottom row, which is the last shown row, in field cells.
    float BottomRowMiddle() {
        const Gumo::Field::GumoFieldBase& field = *match[0].field;
        return static_cast<float>(static_cast<int32_t>(field.GetRowCount()) - 2 - field.GetFirstVisibleRow()) + 0.5f;
    }
    std::string Row(int32_t fromBottom) {
        const Gumo::Field::GumoFieldBase& field = *match[0].field;
        std::string row;
        for (int32_t c = 1; c + 1 < static_cast<int32_t>(field.GetColumnCount()); ++c) {
            const Gumo::Field::Cell* cell = field.GetCell(c, static_cast<int32_t>(field.GetRowCount()) - 2 - fromBottom);
            row += cell && cell->object ? static_cast<char>('0' + cell->kind) : '.';
        }
        return row;
    }
};

// One four-block seat of a skill battle whose skills show on a recorded display.
struct KlotanSkillEffects {
    static KlotanTest::MatchOptions Options() {
        KlotanTest::MatchOptions options;
        options.gameKind = 5;
        return options;
    }
    KlotanTest::Match match{Options()};
    SkillEffectViewHost host;
    std::unique_ptr<Ability::GameMode::AbilityManager> manager = MakeSkillEffectManager(&host, true);
    RecordedSkillEffects view;

    SkillSide Side(uint32_t userColour = 1) {
        SkillSide side;
        side.manager = manager.get();
        side.player = match[0].player;
        side.fourBlock = true;
        side.userColour = userColour;
        side.view = &view;
        return side;
    }
    bool Use(const app::rfl::BaseSkillData& skill) {
        SkillSide side = Side();
        Ability::UseSkill(side, skill);
        return Ability::ApplySkill(side, skill);
    }
};

// The row change clears the colour changes still shown, then shows one on every target in
// the order they will change, at the target's cell, in the colour it will take.
TEST(SkillEffectViewTest, ARowChangeShowsEachTargetAtItsCellInItsNewColour) {
    BlobSkillEffects f;
    f.match.LoadRows(0, {"GBRPR.", ".Y.R..", "GG...."});
    SkillSide side = f.Side(1);
    Ability::UseSkill(side, SkillEffectRow(0, 2));
    const float bottom = f.BottomRowMiddle();
    const auto at = [&](float x, float y) {
        std::ostringstream point;
        point << x << "," << y;
        return point.str();
    };
    ASSERT_EQ(f.view.shown.size(), 5u);
    EXPECT_EQ(f.view.shown[0], "clear");
    EXPECT_EQ(f.view.shown[1].substr(0, 10), "colour 1 #");
    std::vector<std::string> points;
    for (size_t i = 1; i < f.view.shown.size(); ++i) {
        EXPECT_EQ(f.view.shown[i].substr(0, 11), "colour 1 #" + std::to_string(i - 1)) << f.view.shown[i];
        points.push_back(f.view.shown[i].substr(f.view.shown[i].find(" at ") + 4));
    }
    // The targets: G, B and P of the bottom row and the second row's Y.
    std::vector<std::string> expected = {at(0.5f, bottom), at(1.5f, bottom), at(3.5f, bottom), at(1.5f, bottom - 1.0f)};
    std::sort(points.begin(), points.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(points, expected);
}

// The garbage change shows its kept garbage without clearing what the colour changes show;
// the colour skills clear first.
TEST(SkillEffectViewTest, OnlyTheColourSkillsClearTheShownChangesFirst) {
    struct Case {
        int8_t id;
        std::vector<std::string> rows;
        bool clears;
        size_t changes;
    };
    const Case cases[] = {{3, {"OOO..."}, false, 3}, {4, {"RRBB.."}, true, 2}, {5, {"RRBG.."}, true, 2},
                          {1, {"RB...."}, true, 1}};
    for (const Case& c : cases) {
        BlobSkillEffects f;
        f.match.LoadRows(0, c.rows);
        SkillSide side = f.Side(1);
        Ability::UseSkill(side, SkillEffectRow(c.id, 5));
        ASSERT_FALSE(f.view.shown.empty()) << "skill " << int{c.id};
        EXPECT_EQ(f.view.shown.front() == "clear", c.clears) << "skill " << int{c.id};
        EXPECT_EQ(f.view.shown.size(), c.changes + (c.clears ? 1 : 0)) << "skill " << int{c.id};
    }
}

// Showing the effects changes nothing the skills do: the same field with and without a
// display ends the same.
TEST(SkillEffectViewTest, ShowingASkillLeavesItsEffectAsItWas) {
    for (const int8_t id : {0, 3, 4, 5}) {
        std::string rows[2];
        for (const bool shown : {false, true}) {
            BlobSkillEffects f;
            f.match.LoadRows(0, {"GBROO.", "OY.R..", "GGP..."});
            SkillSide side = f.Side(1, shown);
            Ability::UseSkill(side, SkillEffectRow(id, 2));
            Ability::ApplySkill(side, SkillEffectRow(id, 2));
            rows[shown ? 1 : 0] = f.Row(0) + "/" + f.Row(1) + "/" + f.Row(2);
        }
        EXPECT_EQ(rows[1], rows[0]) << "skill " << int{id};
    }
}

// The badges of the buff skills, of both styles: the two-sided skills show a buff of the user
// and a debuff of the opponent; the user's colour group is its blob colour less one.
TEST(SkillEffectViewTest, BuffSkillsShowTheirBadgesInTheUsersGroup) {
    struct Case {
        int8_t id;
        std::vector<std::string> blob;
    };
    const Case cases[] = {
        {25, {"buff 25 blob group 2"}},
        {29, {"buff 29 blob group 2"}},
        {31, {"buff 31 blob group 2"}},
        {34, {"buff 25 blob group 2", "buff 29 blob group 2"}},
        {35, {"buff 26 blob group 2", "buff 28 blob group 2"}},
        {36, {"buff 36 blob group 2"}},
        {22, {}},
        {21, {"garbage clear"}},
    };
    for (const Case& c : cases) {
        BlobSkillEffects blob;
        SkillSide side = blob.Side(3);
        Ability::UseSkill(side, SkillEffectRow(c.id, 10));
        EXPECT_EQ(blob.view.shown, c.blob) << "skill " << int{c.id};

        KlotanSkillEffects klotan;
        SkillSide klotanSide = klotan.Side(3);
        Ability::UseSkill(klotanSide, SkillEffectRow(c.id, 10));
        std::vector<std::string> fourBlock = c.blob;
        for (std::string& line : fourBlock) {
            if (line.find(" blob") != std::string::npos) line.replace(line.find(" blob"), 5, " four-block");
        }
        EXPECT_EQ(klotan.view.shown, fourBlock) << "skill " << int{c.id};
    }
}

// The line skills lock on as many rows as they clear; the bases show their support at the
// playfield's middle, on top of the stack (one row high here).
TEST(SkillEffectViewTest, FourBlockLineAndBaseSkillsShowTheirRowsAndSupport) {
    const struct {
        int8_t id;
        const char* shown;
    } cases[] = {{8, "lock-on 2"}, {9, "lock-on 4"}, {10, "lock-on 6"}, {11, "lock-on 8"},
                 {12, "support 12 at 5,19"}, {15, "support 15 at 5,19"}};
    for (const auto& c : cases) {
        KlotanSkillEffects f;
        f.match.LoadRows(0, {"1111.11111"});
        SkillSide side = f.Side();
        Ability::UseSkill(side, SkillEffectRow(c.id, 2));
        EXPECT_EQ(f.view.shown, std::vector<std::string>{c.shown}) << "skill " << int{c.id};
    }
}

// The alignment's start tells the display each cell the slide will move, at the cell it moves
// to, and leaves the rows alone until the skill applies.
TEST(SkillEffectViewTest, AnAlignmentShowsTheCellsItWillMoveBeforeItMovesThem) {
    KlotanSkillEffects f;
    f.match.LoadRows(0, {"1.2.......", "3........."});
    SkillSide side = f.Side();
    Ability::UseSkill(side, SkillEffectRow(16, 1));
    EXPECT_EQ(f.view.shown, (std::vector<std::string>{"moved 9,0", "moved 8,0"}));
    EXPECT_EQ(f.match.Row(0, 0), "1.2.......");
    EXPECT_TRUE(Ability::ApplySkill(side, SkillEffectRow(16, 1)));
    EXPECT_EQ(f.match.Row(0, 0), "........12");

    KlotanSkillEffects quiet;
    quiet.view.listens = false;
    quiet.match.LoadRows(0, {"1.2......."});
    SkillSide quietSide = quiet.Side();
    Ability::UseSkill(quietSide, SkillEffectRow(16, 1));
    EXPECT_TRUE(quiet.view.shown.empty());
    EXPECT_EQ(quiet.match.Row(0, 0), "1.2.......");
}

// The piece change shows the kind the falling piece becomes over it; the last-piece skill
// shows the placed piece where it lies (a square in the two right columns of the floor rows).
TEST(SkillEffectViewTest, PieceSkillsShowTheirPieceWhereItIs) {
    KlotanSkillEffects f;
    f.match.RunUntilControl(0);
    ASSERT_NE(f.match[0].field->GetCurrentPiece(), nullptr);
    SkillSide side = f.Side();
    Ability::UseSkill(side, SkillEffectRow(19, 0));
    ASSERT_EQ(f.view.shown.size(), 1u);
    EXPECT_EQ(f.view.shown[0].substr(0, 8), "piece 6 ") << "the cycle's first kind";

    KlotanSkillEffects last;
    last.match.RunUntilControl(0);
    last.match.Place(0, [](Klotan::Field::KlotanFieldClassic& field) {
        field.SpawnPiece({Klotan::kPieceO, -1}, true);
        field.GetCurrentPiece()->SetPosition(8, 0);
        field.LockInPlace();
    });
    ASSERT_NE(last.match[0].field->GetLastPlacedPiece(), nullptr);
    SkillSide lastSide = last.Side();
    Ability::UseSkill(lastSide, SkillEffectRow(20, 0));
    EXPECT_EQ(last.view.shown, std::vector<std::string>{"piece 5 at 9,19"});
}

// The pair skills show the falling pair's parts in their new colours, first half then second;
// the last-pair skill shows the objects of the pair that landed last, each in its own colour.
TEST(SkillEffectViewTest, PairSkillsShowTheFallingPairAndTheLastLandedPair) {
    BlobSkillEffects f;
    GumoTest::TestOperate operate(f.match[0].field);
    f.match[0].player->SetOperate(&operate);
    operate.QueueAt(2, 0, 1, 2, 6.0f);
    operate.StartControl();
    ASSERT_TRUE(operate.IsPieceActive());
    SkillSide side = f.Side(1);
    side.palette = {1, 2, 3, 4};
    // The separate mode's second pair is (palette[1], palette[0]).
    Ability::UseSkill(side, SkillEffectRow(7, 0));
    f.view.shown.clear();
    Ability::UseSkill(side, SkillEffectRow(7, 0));
    ASSERT_EQ(f.view.shown.size(), 2u);
    std::ostringstream axis;
    axis << "pair 2 #0 at " << operate.GetPart(0)->GetPosition().x + 0.5f << ","
         << operate.GetPart(0)->GetPosition().y + 0.5f;
    EXPECT_EQ(f.view.shown[0], axis.str());
    EXPECT_EQ(f.view.shown[1].substr(0, 13), "pair 1 #1 at ");
    operate.SetPieceActive(false);
    f.view.shown.clear();
    Ability::UseSkill(side, SkillEffectRow(6, 0));
    EXPECT_TRUE(f.view.shown.empty()) << "no pair falls";

    for (int i = 0; i < 4000 && !f.match[0].field->HasLandedObjects(); ++i) {
        operate.SetPieceActive(true);
        f.match.Tick();
    }
    ASSERT_TRUE(f.match[0].field->HasLandedObjects());
    f.view.shown.clear();
    Ability::UseSkill(side, SkillEffectRow(20, 0));
    ASSERT_FALSE(f.view.shown.empty());
    for (uint32_t i = 0; i < f.view.shown.size(); ++i) {
        const Gumo::Obj::GumoObjBase* object = f.match[0].field->GetLandedObject(i);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(f.view.shown[i].substr(0, 10), "erase " + std::to_string(object->GetKind()) + " #" + std::to_string(i));
    }
}

}  // namespace
