#pragma once
// Headless stand-ins of the match around the blob rules: a manager holding the players by
// seat with the rule block, the match random state and two colour-buffer slots; a game mode
// with the character tables and settings; a recording effect interface; and an operate object
// that places a pair at a column and rotation and drops it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/game/gumo/effect/effect_base.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/game_mode_interface.h"
#include "src/game/gumo/gumo_manager_interface.h"
#include "src/game/gumo/gumo_score.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/obj/pair_obj.h"
#include "src/game/gumo/ojama_gauge/gumo_ojama_gauge_base.h"
#include "src/game/gumo/operate_interface.h"
#include "src/game/gumo/player/gumo_player.h"

namespace Gumo {
class FeverGauge;
}

namespace GumoTest {

// The rule block of the normal mode's template.
Gumo::RuleBlock NormalRules();

class TestManager : public Gumo::IManager {
public:
    TestManager();
    ~TestManager() override;

    uint32_t GetPlayerCount() const override { return static_cast<uint32_t>(players.size()); }
    // Every seat unless a test sets how many are still in play.
    uint32_t CountAlivePlayers() const override { return alivePlayers != 0 ? alivePlayers : GetPlayerCount(); }
    Gumo::Player::GumoPlayerBase* GetPlayer(uint32_t index, uint32_t) override {
        return index < players.size() ? players[index] : nullptr;
    }
    const Gumo::RuleBlock* GetRuleBlock() const override { return &rules; }
    void SetPlayerStage(uint32_t playerIndex, uint32_t stage) override;
    void SetPlayerStatus(uint32_t playerIndex, uint32_t value) override;
    uint32_t GetTickCount() const override { return ticks; }
    bool IsRecordingReplay() const override { return recordReplay; }
    void AddActionLog(const Gumo::ActionRecord& record) override { actions.push_back(record); }
    void SendMessageToLayer(uint32_t layer, const Gumo::MatchMessage& message) override;
    Gumo::ColorBuf::Base* GetColorBuf(uint32_t index) const override { return index < 2 ? colorBufs[index] : nullptr; }
    bool CanEndNow(uint32_t) override { return canEndNow; }
    bool IsRelayActive() const override { return online; }
    bool IsFrameSynced(uint32_t, uint32_t) override { return synced; }
    bool IsPlaying() const override { return playing; }
    // A match is in progress for the rules while it is played online (or when a test says so).
    bool IsMatchInProgress() const override { return inProgress || online; }
    bool IsSmallGroupMode() const override { return online && smallGroup; }
    float GetSpeed() const override { return speed; }
    bool IsTutorialRunning() const override { return tutorial; }
    void NotifyTutorialEvent(uint32_t event, uint32_t) override { tutorialEvents.push_back(event); }
    void RunTutorialSection(const char* section) override { tutorialSections.push_back(section); }
    bool HasCutIn() const override { return cutIn; }
    void ChooseCutInKind(uint32_t player, uint32_t combo, uint32_t value, uint32_t lines, uint32_t a, uint32_t b,
                         uint32_t c) override {
        cutInKinds.push_back({player, combo, value, lines, a, b, c});
    }
    void RequestKlotanChainVoice(uint32_t player, uint32_t clears, uint32_t level, uint32_t a, uint32_t b) override {
        cutInKinds.push_back({player, clears, level, a, b, 0, 0});
    }

    uint32_t Random(uint32_t n) override;

    Gumo::RuleBlock rules;
    std::vector<Gumo::Player::GumoPlayerBase*> players;
    uint32_t randomState = 12345;
    Gumo::ColorBuf::Base* colorBufs[2] = {nullptr, nullptr};
    uint32_t ticks = 0;
    bool recordReplay = false;
    uint32_t alivePlayers = 0;
    bool canEndNow = true;
    bool online = false;
    bool synced = true;
    bool playing = true;
    bool inProgress = false;
    bool smallGroup = false;
    bool tutorial = false;
    float speed = 1.0f;
    std::vector<uint32_t> tutorialEvents;
    std::vector<std::string> tutorialSections;
    std::vector<Gumo::ActionRecord> actions;
    std::vector<std::pair<uint32_t, Gumo::MatchMessage>> messages;
    std::vector<uint32_t> stages;
    std::vector<uint32_t> statuses;
    bool cutIn = false;
    // Cut-in requests with their arguments in order (missing ones 0).
    std::vector<std::vector<uint32_t>> cutInKinds;
};

class TestMode : public Gumo::GameMode::IMode {
public:
    TestMode();
    ~TestMode() override;
    const uint16_t* GetChainPowerTable(Gumo::Player::GumoPlayerBase* player) override;
    const uint32_t* GetNextShapeTable(Gumo::Player::GumoPlayerBase*) override { return shapes; }
    const Gumo::HandicapEntry* GetHandicapEntry(Gumo::Player::GumoPlayerBase*, uint32_t handicap) override {
        return &handicaps[handicap % 5];
    }
    void MakeComputerPlayer(Gumo::Player::GumoPlayerBase* player) override { brainRequests.push_back(player); }
    void PlaySeForPlayer(uint32_t player, uint32_t sound, uint32_t) override { sounds.push_back({player, sound}); }
    void PlayVoice(uint32_t player, uint32_t voice, uint32_t, uint32_t) override { voices.push_back({player, voice}); }
    void PlayVoiceAfter(uint32_t player, uint32_t voice, uint32_t delay) override {
        delayedVoices.push_back({voice, delay});
        (void)player;
    }
    const uint16_t* GetFeverChainTable(int8_t) override { return feverTable; }
    uint8_t GetFeverTablePercent() const override { return feverPercent; }
    void ShowFeverBonusTime(uint32_t from, uint32_t to, float) override { bonusTimeShown.push_back({from, to}); }
    const uint8_t* GetRuleSettings(int32_t) const override { return ruleSettings; }

    uint32_t shapes[16];
    Gumo::HandicapEntry handicaps[5];
    std::vector<std::pair<uint32_t, uint32_t>> sounds;
    std::vector<std::pair<uint32_t, uint32_t>> voices;
    std::vector<std::pair<uint32_t, uint32_t>> delayedVoices;
    std::vector<std::pair<uint32_t, uint32_t>> bonusTimeShown;
    const uint16_t* chainPowerOverride = nullptr;
    uint16_t feverTable[24] = {};
    uint8_t feverPercent = 100;
    const uint8_t* ruleSettings = nullptr;
    std::vector<Gumo::Player::GumoPlayerBase*> brainRequests;
};

// Records every request by name (and the first numeric argument where there is one).
class RecordingEffect : public Gumo::Effect::Base {
public:
    explicit RecordingEffect(TaskBase* owner) : Base(owner) {}
    struct Call {
        std::string name;
        uint32_t player;
        uint32_t value;
        uint32_t kind = 0;
    };
    std::vector<Call> calls;
    size_t Count(const std::string& name) const;

    void RequestChainFont(uint8_t p, Gumo::Vec2, uint32_t c) override { calls.push_back({"ChainFont", p, c}); }
    void RequestChainFont2(uint8_t p, Gumo::Vec2, uint32_t c) override { calls.push_back({"ChainFont2", p, c}); }
    void RequestAddChainFont(uint8_t p, Gumo::Vec2, uint32_t c) override { calls.push_back({"AddChainFont", p, c}); }
    Gumo::Vec2 GetCellScreenPosition(uint8_t, Gumo::Vec2 position) override { return position; }
    void RequestTaskChainFont(uint8_t p, Gumo::Vec2, uint32_t v, uint32_t, uint32_t) override {
        calls.push_back({"TaskChainFont", p, v});
    }
    void RequestFireEffect(uint8_t p, uint8_t, Gumo::Vec2, uint32_t c, uint32_t, uint32_t) override {
        calls.push_back({"FireEffect", p, c});
    }
    void RequestAttackGumo(uint8_t p, uint8_t, Gumo::Vec2, uint32_t c, uint32_t, uint32_t) override {
        calls.push_back({"AttackGumo", p, c});
    }
    void RequestFireEffect2(uint8_t p, uint8_t, Gumo::Vec2, uint32_t, uint32_t) override { calls.push_back({"FireEffect2", p, 0}); }
    void ForwardFireEffect(uint8_t p, uint8_t, Gumo::Vec2, uint32_t c, uint32_t, uint32_t) override {
        calls.push_back({"ForwardFireEffect", p, c});
    }
    void RequestFireHit(uint8_t p, uint8_t, uint32_t c, uint32_t, uint32_t) override { calls.push_back({"FireHit", p, c}); }
    void Reserved1() override {}
    void RequestGameStart() override { calls.push_back({"GameStart", 0, 0}); }
    bool IsIdle() override { return true; }
    void RequestInfoBoost() override {}
    void RequestLoseFont(uint8_t p) override { calls.push_back({"LoseFont", p, 0}); }
    void RequestWinFont(uint8_t p) override { calls.push_back({"WinFont", p, 0}); }
    void AddWinStar(uint8_t p) override { calls.push_back({"WinStar", p, 0}); }
    void RequestEraseEffect(uint8_t p, Gumo::Vec2, uint32_t c) override { calls.push_back({"EraseEffect", p, c}); }
    void RequestPopEffect(uint8_t p, Gumo::Vec2, uint32_t k) override { calls.push_back({"PopEffect", p, k}); }
    void RequestPopEffect2(uint8_t p, Gumo::Vec2, uint32_t k) override { calls.push_back({"PopEffect2", p, k}); }
    void RequestOjamaStamp(uint8_t p, Gumo::Vec2) override { calls.push_back({"OjamaStamp", p, 0}); }
    void PlayCharacterAnimation(uint32_t, uint32_t a, uint8_t p) override { calls.push_back({"CharaAnim", p, a}); }
    void RequestAllClearFont(uint8_t p) override { calls.push_back({"AllClearFont", p, 0}); }
    void RequestAllClearFontClassic(uint8_t p) override { calls.push_back({"AllClearFontClassic", p, 0}); }
    void RequestAllClearFontBigRush(uint8_t p, uint32_t v) override { calls.push_back({"AllClearBigRush", p, v}); }
    void RequestAllClearFontSwap(uint8_t p) override { calls.push_back({"AllClearSwap", p, 0}); }
    void Reserved2() override {}
    void RequestFallEffect(uint8_t p, uint32_t c, Gumo::Vec2, uint32_t, uint32_t) override { calls.push_back({"FallEffect", p, c}); }
    void RequestHardOjama(uint8_t p, Gumo::Vec2) override { calls.push_back({"HardOjama", p, 0}); }
    void Reserved3() override {}
    void RequestFireEffect3(uint8_t p, uint8_t, Gumo::Vec2, uint32_t) override { calls.push_back({"FireEffect3", p, 0}); }
    void RequestFireHitGumo(uint8_t p) override { calls.push_back({"FireHitGumo", p, 0}); }
    void RequestFeverTimeAdd(uint8_t p, Gumo::Vec2) override { calls.push_back({"FeverTimeAdd", p, 0}); }
    void ForwardToPartyMode(uint8_t p, Gumo::Vec2) override { calls.push_back({"ToPartyMode", p, 0}); }
    void RequestLoseByAttack(uint8_t p, float) override { calls.push_back({"LoseByAttack", p, 0}); }
    void RequestOjamaFall(uint8_t p, Gumo::Vec2, float) override { calls.push_back({"OjamaFall", p, 0}); }
    void RequestSwapChainFont(uint8_t p, Gumo::Vec2, uint32_t c, uint32_t, uint32_t) override { calls.push_back({"SwapChainFont", p, c}); }
    void RequestLineErase(uint8_t p, Gumo::Vec2, uint32_t c, uint32_t) override { calls.push_back({"LineErase", p, c}); }
    void RequestBlockDrop(uint8_t p, Gumo::Vec2) override { calls.push_back({"BlockDrop", p, 0}); }
    void RequestBlockDrop2(uint8_t p, Gumo::Vec2) override { calls.push_back({"BlockDrop2", p, 0}); }
    void RequestBlockVanishSwap(uint8_t p, uint32_t, uint32_t, uint32_t, uint32_t) override { calls.push_back({"BlockVanishSwap", p, 0}); }
    void RequestGumoBlockVanishSwap(uint8_t p, uint32_t v) override { calls.push_back({"GumoBlockVanishSwap", p, v}); }
    void RequestHardDrop(uint8_t p, uint32_t v, uint32_t) override { calls.push_back({"HardDrop", p, v}); }
    void RequestHardDrop2(uint8_t p, uint32_t v, uint32_t) override { calls.push_back({"HardDrop2", p, v}); }
    void RequestTokotonClear(uint8_t p) override { calls.push_back({"TokotonClear", p, 0}); }
    void RequestPerfectClear(uint8_t p) override { calls.push_back({"PerfectClear", p, 0}); }
    void RequestPerfectClearSwap(uint8_t p) override { calls.push_back({"PerfectClearSwap", p, 0}); }
    void RequestBreakBlock(uint8_t p, uint16_t, float, uint32_t) override { calls.push_back({"BreakBlock", p, 0}); }
    void UpdateBlockEffects(uint8_t) override {}
    void RequestLevelUp(uint8_t p) override { calls.push_back({"LevelUp", p, 0}); }
    void RequestRuffling(uint8_t p, uint32_t v) override { calls.push_back({"Ruffling", p, v}); }
    void RequestUseItem(uint8_t p, uint32_t a, uint32_t, uint32_t) override { calls.push_back({"UseItem", p, a}); }
    void RequestGood(uint8_t p, Gumo::Vec2) override { calls.push_back({"Good", p, 0}); }
    void RequestBad(uint8_t p, Gumo::Vec2) override { calls.push_back({"Bad", p, 0}); }
    void RequestSendItem(uint8_t p, uint32_t v) override { calls.push_back({"SendItem", p, v}); }
    void RequestKlotanFall(uint8_t p, uint16_t, Gumo::Vec2, uint32_t, uint32_t) override { calls.push_back({"KlotanFall", p, 0}); }
    void RequestTimeUp(uint32_t f) override { calls.push_back({"TimeUp", 0, f}); }
    void RequestScore(uint8_t p, uint32_t v) override { calls.push_back({"Score", p, v}); }
    // Each request of a kept clear display is recorded under the display's name.
    class RecordingDisplay : public ClearDisplay {
    public:
        RecordingDisplay(RecordingEffect* owner, const char* name, uint8_t player)
            : owner_(owner), name_(name), player_(player) {}
        void Request(uint32_t kind, uint32_t value) override { owner_->calls.push_back({name_, player_, value, kind}); }

    private:
        RecordingEffect* owner_;
        const char* name_;
        uint8_t player_;
    };
    ClearDisplay* MakeDisplay(const char* name, uint8_t p) {
        calls.push_back({std::string(name) + "Made", p, 0});
        displays.push_back(std::make_unique<RecordingDisplay>(this, name, p));
        return displays.back().get();
    }
    ClearDisplay* RequestBackToBack(uint8_t p) override { return MakeDisplay("BackToBack", p); }
    ClearDisplay* RequestTSpin(uint8_t p) override { return MakeDisplay("TSpin", p); }
    ClearDisplay* RequestRen(uint8_t p) override { return MakeDisplay("Ren", p); }
    std::vector<std::unique_ptr<RecordingDisplay>> displays;
    Gumo::Effect::BaseChargeWarningEffTask* RequestChargeWarning(uint8_t p) override {
        calls.push_back({"ChargeWarning", p, 0});
        return nullptr;
    }
    uint32_t GetPlayerWord(uint8_t) override { return 0; }
    uint8_t CountDownA(uint8_t) override { return 0; }
    uint8_t CountDownB(uint8_t) override { return 0; }
    uint8_t CountDownIndexed(uint8_t, int32_t) override { return 0; }
    void RequestAllClearFontStar(uint8_t p) override { calls.push_back({"AllClearStar", p, 0}); }
    uint8_t GetAnimatorSide(bool) override { return 0; }
    void SetFourFlags() override {}
    void RequestFireHitSwap(uint8_t p, uint8_t, Gumo::Vec2, uint32_t, uint32_t) override { calls.push_back({"FireHitSwap", p, 0}); }
    void RequestFireBigBangKlot(void*) override {}
    void RequestFireHitGumo2(uint8_t p, Gumo::Vec2, uint32_t, int32_t) override { calls.push_back({"FireHitGumo2", p, 0}); }
    void RequestFireBigBangGumo(void*) override {}
};

// Places a pair at a column and rotation and drops it when the field asks for the control.
class TestOperate : public Gumo::Operate::IOperate {
public:
    explicit TestOperate(Gumo::Field::GumoFieldBase* field);
    ~TestOperate() override;

    // The next pair to drop: the axis part in `column`, its partner above (0), right (1),
    // below (2) or left (3).
    void Queue(int32_t column, uint32_t rotation, uint32_t axisColour, uint32_t partnerColour);
    // The same, with the axis part let go at a visible row position (as a pair that has come
    // down to the stack) instead of above the field.
    void QueueAt(int32_t column, uint32_t rotation, uint32_t axisColour, uint32_t partnerColour, float axisY);

    bool IsPieceActive() const override { return active_; }
    void SetPieceActive(bool active) override { active_ = active; }
    uint32_t GetPartCount() const override { return 2; }
    Gumo::Obj::GumoObjBase* GetPart(uint32_t index) override { return index < 2 ? parts_[index].get() : nullptr; }
    uint32_t GetRotation() const override { return rotation_; }
    bool Update() override;
    void StartControl() override { active_ = hasQueued_; }
    uint32_t GetDrops() const { return drops_; }

private:
    Gumo::Field::GumoFieldBase* field_;
    std::unique_ptr<Gumo::Obj::PairObj> parts_[2];
    bool active_ = false;
    bool hasQueued_ = false;
    int32_t column_ = 3;
    uint32_t rotation_ = 0;
    uint32_t colours_[2] = {1, 1};
    float axisY_ = -1.0f;
    uint32_t drops_ = 0;
};

class TestNext : public Gumo::Next::IBase {
public:
    void Reset() override {}
    void Update() override {}
    void StartShift(bool) override { ++shifts; }
    bool IsShifting() const override { return false; }
    float GetShiftProgress() const override { return 0.0f; }
    void SetColorCount(uint8_t count) override { colorCount = count; }
    uint8_t GetColorCount() const override { return colorCount; }
    const Gumo::Next::Piece* GetNextPiece(int32_t) const override { return &piece; }
    void SetReadPosition(uint16_t, uint8_t) override {}
    void SetColorBuf(Gumo::ColorBuf::Base*) override {}
    const Gumo::Next::Piece* GetCurrentPiece() const override { return &piece; }
    Gumo::ColorBuf::Base* GetColorBuf() const override { return nullptr; }
    void SetShapeRing(const uint32_t*) override {}
    uint8_t colorCount = 4;
    uint32_t shifts = 0;
    Gumo::Next::Piece piece;
};

// One seat's player with its field and parts.
struct Seat {
    Gumo::Player::GumoPlayer* player = nullptr;
    Gumo::Field::GumoFieldBase* field = nullptr;
    Gumo::Score::Base* score = nullptr;
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge = nullptr;
    std::unique_ptr<TestOperate> operate;
    std::unique_ptr<TestNext> next;
    Gumo::OjamaGauge::GumoOjamaGaugeBase* gauge2 = nullptr;
    Gumo::FeverGauge* fever = nullptr;
};

// A match of 1..8 seats on the stand-ins; destroys everything it made.
class Match {
public:
    enum class FieldKind { kBase, kClassic, kRush, kFever, kIce };

    explicit Match(uint32_t seats = 1, uint32_t width = 6, uint32_t height = 12, bool classic = false);
    // Seats of one field kind: the fever kind gives fever players with a fever gauge, the rush
    // and fever kinds a second garbage gauge, the ice kind ice of strength 5.
    // A game kind of 0 or more replaces the fresh game state's kind before the seats are made.
    Match(uint32_t seats, uint32_t width, uint32_t height, FieldKind kind, int32_t gameKind = -1);
    ~Match();
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // One logic tick: every player steps in seat order, then dead tasks are collected.
    void Tick();
    void Ticks(uint32_t n);
    Seat& operator[](uint32_t seat) { return seats_[seat]; }
    // Loads rows of the visible field from the bottom up: "RGBYP" letters, '.' empty, 'O' garbage.
    void LoadRows(uint32_t seat, const std::vector<std::string>& rowsBottomUp);
    // The same into any field, such as one a test hands the player in place of the seat's.
    static void LoadRows(Gumo::Field::GumoFieldBase& field, const std::vector<std::string>& rowsBottomUp);
    // Idle blobs from the bottom row up, each made by the field's own cell replacement (so linked
    // and counted as play makes them): '1' to '5' a colour, anything else nothing.
    static void PlaceIdleBlobs(Gumo::Field::GumoFieldBase& field, const std::vector<std::string>& rowsBottomUp);
    // Steps until the field's phases have stopped (the turn ended) or the limit is reached.
    uint32_t RunUntilTurnEnd(uint32_t seat, uint32_t limit = 4000);

    TestManager manager;
    TestMode mode;
    RecordingEffect* effect = nullptr;

private:
    TaskBase* root_ = nullptr;
    std::vector<Seat> seats_;
};

}  // namespace GumoTest
