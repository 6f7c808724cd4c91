#pragma once
#include <array>
#include <cstdint>

#include "src/game/gumo/gumo_types.h"
#include "src/game/mode/party_mode.h"
#include "src/game/mode/party_scene_display.h"
#include "src/graphic/draw_list.h"
#include "src/system/task_base.h"
#include "src/system/task_ref.h"
#include "src/ui/outgameobject/legacy_layout.h"

#include <string>
#include <string_view>

class ResTex;

namespace Gumo::P2P {
class cGumo2P;
class Field2PBase;
struct MatchPartMakers;
}  // namespace Gumo::P2P

namespace Party::P2P {

using Gumo::Vec2;

// One digit of the party countdown, at its x in the timer's frame.
struct TimerDigit {
    uint32_t digit = 0;
    float x = 0.0f;
};

struct TimerDigitRow {
    static constexpr uint32_t kMaxDigits = 3;
    uint32_t count = 0;
    std::array<TimerDigit, kMaxDigits> digits{};
};

// The seconds the countdown shows: a part of a second counts as a whole one, never above the
// limit, and never more than three digits hold (a longer limit shows 999 until it is below).
[[nodiscard]] uint32_t PartyCountdownSeconds(int32_t framesLeft, uint32_t limit);
// The digits of a shown value, centred by their count: the first at -48, -96 or -144, then
// one every 95 pixels.
[[nodiscard]] TimerDigitRow PlacePartyTimerDigits(uint32_t seconds);
// {u, v, width, height} of a digit of the party number sheet.
[[nodiscard]] std::array<float, 4> PartyTimerDigitRect(uint32_t digit);

class PartyMode2P;

// How an item-name banner looks at a time since it appeared (frames): it stretches up to 1.5
// high by frame 7.2 and settles at 1.0 by 14.4; from frame 36 it slides up by its own height,
// fading out over the last 18 frames, and it is gone at 72.
struct ItemNameLook {
    bool shown = false;
    float verticalScale = 1.0f;
    float alpha = 1.0f;
    // How far the banner stands above its place (pixels, y down).
    float rise = 0.0f;
};
[[nodiscard]] ItemNameLook ItemNameLookAt(float time);
// {u, v, width, height} of an item's name on the item-name sheet (item 11: points taken); the
// Japanese names stand in the sheet's right half.
[[nodiscard]] std::array<float, 4> ItemNameRect(uint32_t item, bool japanese);

// An item-name banner: the name of the item a player has just obtained, over the middle of the
// player's field. The rules run the banner's queue and time; this draws it.
class cItemNameDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 78;
    cItemNameDraw(TaskBase* owner, uint8_t screen, PartyMode2P* mode, uint32_t player);
    void Draw(void* context) override;
    void Show(uint32_t item, Vec2 position);
    void Hide() { shown_ = false; }
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] uint32_t GetItem() const { return item_; }
    [[nodiscard]] const Vec2& GetPosition() const { return position_; }

private:
    PartyMode2P* mode_;
    uint32_t player_;
    uint32_t item_ = 0;
    Vec2 position_;
    bool shown_ = false;
};

class cItemNameObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 8;
    cItemNameObj(PartyMode2P* mode, uint8_t screen, uint32_t player);
    void Update() override {}
    [[nodiscard]] cItemNameDraw* GetDraw() const { return draw_; }

private:
    cItemNameDraw* draw_;
};

// Where and how large the countdown stands: the digits' row, their cells on the number sheet
// and the countdown's place on the screen.
struct TimerLook {
    Vec2 position;
    uint8_t priority = 0;
    float scale = 1.0f;
    TimerDigitRow (*place)(uint32_t seconds) = nullptr;
    std::array<float, 4> (*digitRect)(uint32_t digit) = nullptr;
};

class cTimerDraw final : public DrawList::Obj {
public:
    static constexpr uint8_t kPriority = 35;
    static constexpr Vec2 kPosition{960.0f, 120.0f};
    cTimerDraw(TaskBase* owner, PartyMode2P* mode);
    cTimerDraw(TaskBase* owner, PartyMode2P* mode, const TimerLook& look);
    void Draw(void* context) override;
    [[nodiscard]] const TimerLook& GetLook() const { return look_; }

private:
    PartyMode2P* mode_;
    TimerLook look_;
};

// The countdown of the game's remaining time, over the middle of the screen.
class cTimerObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    explicit cTimerObj(PartyMode2P* mode);
    cTimerObj(PartyMode2P* mode, const TimerLook& look);
    void Update() override {}
    [[nodiscard]] const cTimerDraw* GetDraw() const { return draw_; }

private:
    cTimerDraw* draw_;
};

// Where a slot's five reflect icons stand against its field display's position and how far
// apart, by the rule set its player plays.
struct ReflectLook {
    float blobSpacing = 95.0f;
    float klotanSpacing = 85.0f;
    Vec2 blobOffset{0.0f, -30.0f};
    Vec2 klotanOffset{0.0f, -30.0f};
    float scale = 1.0f;
};

// The reflect icons' course: "in" (or "hit") plays once and goes on into "loop" until an "out"
// has played, which hides the icons. While "in" still plays only "in" (again) or "out" starts;
// an "out" for hidden icons starts nothing.
class ReflectCourse {
public:
    // Whether a newly asked animation starts now (else the icons go on as they are).
    [[nodiscard]] bool Accepts(std::string_view name, bool playing) const;
    void Start(std::string_view name);
    // The icons' animation has ended: the next one to play, or empty when they hide.
    [[nodiscard]] std::string_view Next() const;
    void Hide() { current_.clear(); shown_ = false; }
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] const std::string& GetCurrent() const { return current_; }

private:
    std::string current_;
    bool shown_ = false;
};

// A slot's five reflect icons, shown over its field while its player's garbage comes back.
class cReflectObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    static constexpr uint32_t kIcons = 5;
    static constexpr uint8_t kPriority = 78;
    cReflectObj(PartyMode2P* mode, uint32_t displaySlot, rk::game::GameManager* game);
    ~cReflectObj() override;
    void Update() override;
    // Plays an animation of the icons, placed over the field display of the slot's player.
    void PlayAnimation(std::string_view name, const ReflectLook& look);
    void Reset();
    [[nodiscard]] const ReflectCourse& GetCourse() const { return course_; }
    // Where icon i stands on the screen (y down).
    [[nodiscard]] Vec2 GetIconPoint(uint32_t i) const { return points_[i % kIcons]; }
    [[nodiscard]] OrvaniteScenePlayer* GetIcon(uint32_t i) const;

private:
    uint32_t displaySlot_;
    ReflectCourse course_;
    std::array<app::ui::LegacyLayout, kIcons> icons_;
    std::array<Vec2, kIcons> points_{};
};

// A display slot's rank badge: the place of the slot's player, played again whenever it
// changes once the badge's last animation has ended.
class cRankObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 7;
    static constexpr uint8_t kPriority = 78;
    // The badges' places on the two-field screen, by display slot.
    static constexpr std::array<Vec2, 4> kTwoFieldPlaces{{{800.0f, 900.0f}, {1120.0f, 900.0f}, {800.0f, 550.0f},
                                                          {1120.0f, 550.0f}}};
    cRankObj(PartyMode2P* mode, uint32_t displaySlot, rk::game::GameManager* game, const char* scene, Vec2 place);
    ~cRankObj() override;
    void Update() override;
    void Reset();
    [[nodiscard]] uint32_t GetShownPlace() const { return shownPlace_; }
    [[nodiscard]] uint32_t GetPlayer() const { return player_; }
    [[nodiscard]] Vec2 GetPlace() const { return place_; }
    [[nodiscard]] OrvaniteScenePlayer* GetBadge() const { return badge_.GetPlayer(); }

private:
    void Play(uint32_t place);

    PartyMode2P* mode_;
    uint32_t player_;
    uint32_t shownPlace_ = 1;
    Vec2 place_;
    app::ui::LegacyLayout badge_;
};

// The glitter over an item waiting in a field, a child of the rules field that keeps the item:
// hidden while the pause menu is open or the match is not being played.
class cItemGlitterObj final : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 8;
    static constexpr uint8_t kPriority = 71;
    cItemGlitterObj(TaskBase* owner, rk::game::GameManager* game, const char* scene);
    ~cItemGlitterObj() override;
    void Update() override;
    // Places the glitter at a screen point (y down) and plays it; hides it when `shown` is not set.
    void Place(Vec2 at, bool shown);
    [[nodiscard]] OrvaniteScenePlayer* GetScene() const { return scene_.GetPlayer(); }
    [[nodiscard]] Vec2 GetPoint() const { return point_; }

private:
    app::ui::LegacyLayout scene_;
    Vec2 point_;
    bool placed_ = false;
};

// Where an item's glitter stands on the screen for a field display, at a column and display row
// (cells, from the field's top left): the blob cell's middle, or the four-block cell's lower
// right corner.
[[nodiscard]] Vec2 ItemGlitterPoint(const Gumo::P2P::Field2PBase& display, bool blob, float column, float row);

// The party mode of a drawn match: the countdown, the highlight of a field under an item's
// effect and the scene's side of the item-name banners.
class PartyMode2P : public Gumo::GameMode::PartyMode, public Gumo::GameMode::Party::PartySceneDisplay {
public:
    static constexpr uint32_t kSlots = 4;
    static constexpr uint16_t kGoodHighlight = 0x6300;
    static constexpr uint16_t kBadHighlight = 0x0018;
    static constexpr uint32_t kMeltSeed = 0x1CE5EED;

    explicit PartyMode2P(Gumo::P2P::cGumo2P* scene);
    ~PartyMode2P() override;

    [[nodiscard]] static PartyMode2P* GetCurrent();

    void Update() override;
    void ShowEffectState(uint32_t player, bool good, bool bad) override;
    // The band of ice that sweeps down a player's field as it freezes, a row every `period`
    // frames.
    void StartFreezeEffect(uint32_t player, float period) override;
    void StartIceMeltEffect(uint32_t player, Vec2 cell) override;
    // The darkness item: the field display's spot lights.
    void SetSpotLight(uint32_t player, bool on, uint32_t frames) override;
    void CreatePlayerDisplays(uint32_t displaySlot);

    // The rules' reflect animations of a slot's icons.
    void PlayPlayerEffect(uint32_t displaySlot, const char* animation, uint32_t flag) override;
    void ResetDisplays() override;
    [[nodiscard]] const cReflectObj* GetReflect(uint32_t displaySlot) const;
    [[nodiscard]] const cRankObj* GetRankBadge(uint32_t displaySlot) const;
    // The glitters of the items waiting in the fields.
    TaskBase* CreateGlitter(void* field, uint32_t player, const char* layout) override;
    void MoveGlitter(TaskBase* glitter, uint32_t player, float column, float row) override;

    // The scene's side of the rules' displays.
    bool ShowItemName(uint32_t player, uint32_t item) override;
    void HideItemName(uint32_t player) override;
    // The item-name banner of a player (null before its first item).
    [[nodiscard]] const cItemNameDraw* GetItemNameDraw(uint32_t player) const;
    [[nodiscard]] ResTex* GetItemNameTexture() const { return itemNameTexture_; }
    // The ice sheet the party blob layer draws frozen blobs and items with.
    [[nodiscard]] ResTex* GetIceTexture() const { return iceTexture_; }
    // The notices of the player's next display (none without one).
    void ShowNextGood(uint32_t player) override;
    void ShowNextBad(uint32_t player) override;

    [[nodiscard]] ResTex* GetItemTexture() const override { return itemTexture_; }
    [[nodiscard]] ResTex* GetNumberTexture() const { return numberTexture_; }
    [[nodiscard]] bool HasTimer() const { return timer_.Get() != nullptr; }
    [[nodiscard]] const cTimerObj* GetTimer() const { return static_cast<const cTimerObj*>(timer_.Get()); }

protected:
    // The countdown of this screen's shape (the two-field one over the middle of the screen).
    [[nodiscard]] virtual cTimerObj* MakeTimer();
    // Where this screen's reflect icons stand.
    [[nodiscard]] virtual ReflectLook GetReflectLook() const { return {}; }
    // Where a display slot's rank badge stands on this screen.
    [[nodiscard]] virtual Vec2 GetRankPlace(uint32_t displaySlot) const;
    [[nodiscard]] Gumo::P2P::cGumo2P* GetScene() const { return scene_; }

private:
    void ShowNextNotices(uint32_t player, bool good);

    Gumo::P2P::cGumo2P* scene_;
    ResTex* numberTexture_ = nullptr;
    ResTex* itemTexture_ = nullptr;
    ResTex* itemNameTexture_ = nullptr;
    ResTex* iceTexture_ = nullptr;
    // The melting ice's own cosmetic draws, so that no effect touches the match's generator.
    uint32_t meltRandom_ = kMeltSeed;
    TaskRef timer_;
    std::array<TaskRef, kMaxPlayers> itemNames_{};
    std::array<TaskRef, kSlots> reflects_{};
    std::array<TaskRef, kSlots> ranks_{};
    std::array<bool, kSlots> slotMade_{};
};

// Fills the makers of a match with the drawn party mode.
void AddPartyDisplays(Gumo::P2P::MatchPartMakers& makers);

}  // namespace Party::P2P
