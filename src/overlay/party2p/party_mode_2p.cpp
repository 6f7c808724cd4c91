#include "src/overlay/party2p/party_mode_2p.h"

#include <algorithm>
#include <string_view>

#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/next/next_interface.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/graphic/graphic.h"
#include "src/graphic/res_tex.h"
#include "src/overlay/gumo2p/field/field_bg_2p.h"
#include "src/overlay/gumo2p/effect/effect_common.h"
#include "src/overlay/gumo2p/field/gumo2p_field.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/field/named_texture.h"
#include "src/overlay/gumo2p/field/next_gumo_2p.h"
#include "src/overlay/klotan2p/klotan2p_field.h"
#include "src/overlay/klotan2p/klotan2p_next_klotan.h"
#include "src/overlay/party2p/party_field_bg_klotan.h"
#include "src/overlay/party2p/party_field_parts.h"
#include "src/system/game/game_locale.h"
#include "src/ui/outgame_context.h"

namespace Party::P2P {
namespace {

constexpr const char* kPartyNumberTexture = "party_digits";
constexpr const char* kPartyItemTexture = "party_items";
constexpr const char* kPartyItemNameTexture = "party_item_names";
constexpr const char* kPartyIceTexture = "ice_effect_d4444";
// The item-name sheet: a 504 x 60 name a row, English at u 4, Japanese at u 516.
constexpr float kItemNameU = 4.0f;
constexpr float kItemNameJapaneseU = 516.0f;
constexpr float kItemNameWidth = 504.0f;
constexpr float kItemNameHeight = 60.0f;
constexpr float kItemNameRows[] = {4, 72, 140, 412, 480, 548, 344, 208, 616, 276, 684, 752};
constexpr float kItemNameStretchEnd = 7.2f;
constexpr float kItemNameStretchRate = 4.8f;
constexpr float kItemNameSettleEnd = 14.4f;
constexpr float kItemNameSettleSpan = 2.4f;
constexpr float kItemNameRiseStart = 36.0f;
constexpr float kItemNameRiseSpan = 36.0f;
constexpr float kItemNameFadeStart = 54.0f;
constexpr float kItemNameGone = 72.0f;
constexpr uint32_t kItemNameDepthAlways = 1;
constexpr uint32_t kPartyFramesPerSecond = 60;
// Three digits are all the countdown has room for.
constexpr uint32_t kPartyMostSeconds = 999;
// The number sheet: two rows of five cells, each digit a 92 x 132 rectangle 4 texels in.
constexpr float kPartyDigitInset = 4.0f;
constexpr float kPartyDigitPitchX = 100.0f;
constexpr float kPartyDigitPitchY = 140.0f;
constexpr float kPartyDigitWidth = 92.0f;
constexpr float kPartyDigitHeight = 132.0f;
constexpr uint32_t kPartyDigitsPerRow = 5;
constexpr uint32_t kPartyDigitCount = 10;
constexpr float kPartyDigitAdvance = 95.0f;
constexpr float kPartyFirstDigitX[TimerDigitRow::kMaxDigits] = {-48.0f, -96.0f, -144.0f};
constexpr float kPartyDigitY = -20.0f;
constexpr float kPartyDigitDepth = 1.0f;
constexpr float kPartyTimerScale = 0.8f;
constexpr uint8_t kPartyFullAlpha = 31;
constexpr uint16_t kPartyWhite = 0x7FFF;
constexpr const char* kReflectProject = "ui_party_eff_reflect";
constexpr std::string_view kReflectIn = "in";
constexpr std::string_view kReflectHit = "hit";
constexpr std::string_view kReflectLoop = "loop";
constexpr std::string_view kReflectOut = "out";
// The layout's origin is the screen's centre; its vertical position counts upward.
constexpr Gumo::Vec2 kReflectCentre{960.0f, 540.0f};
constexpr const char* kRankProject = "ui_party_eff_notice";
constexpr const char* kRankTwoFieldScene = "ui_party_eff_notice_rank_2p";
constexpr const char* kRankFourFieldScene = "ui_party_eff_notice_rank_4p";
constexpr std::string_view kRankAnimationPrefix = "rank_";
constexpr uint32_t kRankPlaces = 4;
constexpr uint32_t kFourFieldPlayers = 3;
constexpr const char* kGlitterProject = "ui_party_eff_glitter";
constexpr std::string_view kGlitterAnimation = "in";

}  // namespace

uint32_t PartyCountdownSeconds(int32_t framesLeft, uint32_t limit) {
    if (framesLeft <= 0) return 0;
    const uint32_t t = std::min(static_cast<uint32_t>(framesLeft) + kPartyFramesPerSecond, limit);
    return std::min(t / kPartyFramesPerSecond, kPartyMostSeconds);
}

TimerDigitRow PlacePartyTimerDigits(uint32_t seconds) {
    const uint32_t value = std::min(seconds, kPartyMostSeconds);
    const uint32_t places = value >= 100 ? 3 : value >= 10 ? 2 : 1;
    TimerDigitRow row;
    float x = kPartyFirstDigitX[places - 1];
    uint32_t rest = value;
    for (uint32_t divisor = places == 3 ? 100 : places == 2 ? 10 : 1; divisor > 0; divisor /= 10) {
        const uint32_t q = rest / divisor;
        rest %= divisor;
        if (q == 0 && row.count == 0 && divisor != 1) continue;
        row.digits[row.count++] = {q, x};
        x += kPartyDigitAdvance;
    }
    return row;
}

std::array<float, 4> PartyTimerDigitRect(uint32_t digit) {
    const uint32_t d = digit % kPartyDigitCount;
    return {kPartyDigitInset + kPartyDigitPitchX * static_cast<float>(d % kPartyDigitsPerRow),
            kPartyDigitInset + kPartyDigitPitchY * static_cast<float>(d / kPartyDigitsPerRow), kPartyDigitWidth,
            kPartyDigitHeight};
}

ItemNameLook ItemNameLookAt(float time) {
    ItemNameLook look;
    if (time < 0.0f || time >= kItemNameGone) return look;
    look.shown = true;
    if (time < kItemNameRiseStart) {
        look.verticalScale = time < kItemNameStretchEnd
                                 ? time / kItemNameStretchRate
                                 : kItemNameStretchEnd /
                                       (std::min(time / kItemNameSettleEnd, 1.0f) * kItemNameSettleSpan + kItemNameStretchRate);
        return look;
    }
    const float f = std::max(1.0f - (time - kItemNameRiseStart) / kItemNameRiseSpan, 0.0f);
    if (time > kItemNameFadeStart) look.alpha = f;
    look.rise = (1.0f - f) * kItemNameHeight;
    return look;
}

std::array<float, 4> ItemNameRect(uint32_t item, bool japanese) {
    constexpr uint32_t kRows = sizeof(kItemNameRows) / sizeof(kItemNameRows[0]);
    const float v = kItemNameRows[item < kRows ? item : kRows - 1];
    return {japanese ? kItemNameJapaneseU : kItemNameU, v, kItemNameWidth, kItemNameHeight};
}

cItemNameDraw::cItemNameDraw(TaskBase* owner, uint8_t screen, PartyMode2P* mode, uint32_t player)
    : DrawList::Obj(owner, screen), mode_(mode), player_(player) {
    SetPriority(kPriority);
}

void cItemNameDraw::Show(uint32_t item, Vec2 position) {
    item_ = item;
    position_ = position;
    shown_ = true;
}

// The banner is drawn by the party display that owns it, whichever match is current while
// the lists are drawn.
void cItemNameDraw::Draw(void* /*context*/) {
    const PartyMode2P* mode = mode_;
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (!shown_ || mode == nullptr || graphic == nullptr) return;
    const Gumo::GameMode::Party::ItemNameBanner* banner = mode->GetItemNameBanner(player_);
    const ItemNameLook look = ItemNameLookAt(banner != nullptr ? banner->GetTime() : kItemNameGone);
    if (!look.shown) return;
    const bool japanese = std::string_view(app::game::GameLocale::GetInstance().GetLanguageCode()) == "ja";
    const std::array<float, 4> r = ItemNameRect(item_, japanese);
    graphic->SetBlendMode(Gumo::P2P::kBlendNormal);
    // Over everything of the field, whatever depth test the draws before it left on.
    graphic->SetDepthState(false, false, kItemNameDepthAlways);
    GfxColor555(kPartyWhite);
    GfxSetAlpha31(static_cast<uint8_t>(look.alpha * kPartyFullAlpha));
    GfxPushMatrix();
    GfxTranslate(position_.x, -position_.y, 0.0f);
    GfxScale2D(1.0f, look.verticalScale);
    GfxBindTexture(mode->GetItemNameTexture());
    GfxDrawTexRect(-r[2] * 0.5f, -r[3] * 0.5f - look.rise, 0.0f, r[0], r[1], r[2], r[3]);
    GfxPopMatrix(1);
    GfxSetAlpha31(kPartyFullAlpha);
}

cItemNameObj::cItemNameObj(PartyMode2P* mode, uint8_t screen, uint32_t player)
    : TaskBase(kTaskGroup, mode), draw_(new cItemNameDraw(this, screen, mode, player)) {}

cTimerDraw::cTimerDraw(TaskBase* owner, PartyMode2P* mode)
    : cTimerDraw(owner, mode, {kPosition, kPriority, kPartyTimerScale, &PlacePartyTimerDigits, &PartyTimerDigitRect}) {}

cTimerDraw::cTimerDraw(TaskBase* owner, PartyMode2P* mode, const TimerLook& look)
    : DrawList::Obj(owner, DualScreen::GetCurrentScreen()), mode_(mode), look_(look) {
    SetPriority(look.priority);
}

void cTimerDraw::Draw(void* /*context*/) {
    const PartyMode2P* mode = PartyMode2P::GetCurrent();
    Graphic* graphic = app::ui::OutgameContext::CurrentGraphic();
    if (mode == nullptr || mode != mode_ || graphic == nullptr) return;
    graphic->SetBlendMode(Gumo::P2P::kBlendNormal);
    GfxSetAlpha31(kPartyFullAlpha);
    GfxColor555(kPartyWhite);
    GfxPushMatrix();
    GfxTranslate(look_.position.x, -look_.position.y, 0.0f);
    GfxScale2D(look_.scale, look_.scale);
    GfxBindTexture(mode->GetNumberTexture());
    const TimerDigitRow row = look_.place(PartyCountdownSeconds(mode->GetRemaining(), mode->GetTimeLimit()));
    for (uint32_t i = 0; i < row.count; ++i) {
        const std::array<float, 4> r = look_.digitRect(row.digits[i].digit);
        GfxDrawTexRect(row.digits[i].x, kPartyDigitY, kPartyDigitDepth, r[0], r[1], r[2], r[3]);
    }
    GfxPopMatrix(1);
}

cTimerObj::cTimerObj(PartyMode2P* mode) : TaskBase(kTaskGroup, mode), draw_(new cTimerDraw(this, mode)) {}

cTimerObj::cTimerObj(PartyMode2P* mode, const TimerLook& look)
    : TaskBase(kTaskGroup, mode), draw_(new cTimerDraw(this, mode, look)) {}

PartyMode2P::PartyMode2P(Gumo::P2P::cGumo2P* scene) : PartyMode(scene), scene_(scene) {
    numberTexture_ = Gumo::P2P::LoadNamedTexture(this, kPartyNumberTexture);
    itemTexture_ = Gumo::P2P::LoadNamedTexture(this, kPartyItemTexture);
    itemNameTexture_ = Gumo::P2P::LoadNamedTexture(this, kPartyItemNameTexture);
    iceTexture_ = Gumo::P2P::LoadNamedTexture(this, kPartyIceTexture);
    SetSceneDisplay(this);
}

PartyMode2P::~PartyMode2P() {
    SetSceneDisplay(nullptr);
    for (TaskRef& name : itemNames_) name.Reset();
    for (TaskRef& reflect : reflects_) reflect.Reset();
    for (TaskRef& rank : ranks_) rank.Reset();
    delete numberTexture_;
    delete itemTexture_;
    delete itemNameTexture_;
    delete iceTexture_;
}

PartyMode2P* PartyMode2P::GetCurrent() { return dynamic_cast<PartyMode2P*>(PartyMode::GetCurrent()); }

void PartyMode2P::CreatePlayerDisplays(uint32_t displaySlot) {
    if (timer_.Get() == nullptr) timer_.Set(MakeTimer());
    if (displaySlot >= kSlots || slotMade_[displaySlot]) return;
    slotMade_[displaySlot] = true;
    CreateItemNameDisplay(displaySlot);
    if (reflects_[displaySlot].Get() == nullptr && scene_ != nullptr) {
        reflects_[displaySlot].Set(new cReflectObj(this, displaySlot, scene_->GetUiGame()));
    }
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (ranks_[displaySlot].Get() == nullptr && scene_ != nullptr && manager != nullptr) {
        const char* badge = manager->GetPlayerCount() < kFourFieldPlayers ? kRankTwoFieldScene : kRankFourFieldScene;
        ranks_[displaySlot].Set(new cRankObj(this, displaySlot, scene_->GetUiGame(), badge, GetRankPlace(displaySlot)));
    }
}

cTimerObj* PartyMode2P::MakeTimer() { return new cTimerObj(this); }

bool ReflectCourse::Accepts(std::string_view name, bool playing) const {
    if (name == kReflectOut && !shown_) return false;
    if (!playing || current_.empty()) return true;
    return current_ != kReflectIn || name == kReflectIn || name == kReflectOut;
}

void ReflectCourse::Start(std::string_view name) {
    current_ = std::string(name);
    shown_ = true;
}

std::string_view ReflectCourse::Next() const {
    if (current_ == kReflectOut) return {};
    return kReflectLoop;
}

cReflectObj::cReflectObj(PartyMode2P* mode, uint32_t displaySlot, rk::game::GameManager* game)
    : TaskBase(kTaskGroup, mode), displaySlot_(displaySlot) {
    for (app::ui::LegacyLayout& icon : icons_) {
        if (!icon.Create(this, game, kReflectProject, kReflectProject)) continue;
        OrvaniteScenePlayer* player = icon.GetPlayer();
        player->SetPriority(kPriority);
        player->SetVisible(false);
        // The task advances the icons itself.
        player->flags |= OrvanitePlayerBase::kPaused;
    }
}

cReflectObj::~cReflectObj() {
    for (app::ui::LegacyLayout& icon : icons_) icon.Release();
}

OrvaniteScenePlayer* cReflectObj::GetIcon(uint32_t i) const { return icons_[i % kIcons].GetPlayer(); }

void cReflectObj::PlayAnimation(std::string_view name, const ReflectLook& look) {
    OrvaniteScenePlayer* first = icons_[0].GetPlayer();
    if (!course_.Accepts(name, first != nullptr && !first->AreAnimationsEnded())) return;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    if (manager == nullptr) return;
    const uint32_t player = manager->GetSidePlayer(displaySlot_);
    const Gumo::Player::GumoPlayerBase* rules = manager->GetPlayer(player, Gumo::P2P::kRulesPlayerSelector);
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const Gumo::P2P::Field2PBase* field = scene != nullptr ? scene->GetField(static_cast<int32_t>(player)) : nullptr;
    if (rules == nullptr || field == nullptr) return;
    const bool blob = rules->IsGumoPlayer();
    const float spacing = blob ? look.blobSpacing : look.klotanSpacing;
    const Vec2 offset = blob ? look.blobOffset : look.klotanOffset;
    course_.Start(name);
    for (uint32_t i = 0; i < kIcons; ++i) {
        points_[i] = {field->GetPosition().x + static_cast<float>(i) * spacing + offset.x, field->GetPosition().y + offset.y};
        OrvaniteScenePlayer* icon = icons_[i].GetPlayer();
        if (icon == nullptr) continue;
        PlaceLayoutScene(icon, points_[i].x - kReflectCentre.x, points_[i].y - kReflectCentre.y, look.scale, look.scale);
        icon->SetVisible(true);
        icon->RewindAnimations();
        icon->Update();
        icon->PlayAnimationAllByName(name, true);
    }
}

void cReflectObj::Reset() {
    course_.Hide();
    for (app::ui::LegacyLayout& icon : icons_) {
        if (OrvaniteScenePlayer* player = icon.GetPlayer()) player->SetVisible(false);
    }
}

void cReflectObj::Update() {
    if (!course_.IsShown()) return;
    OrvaniteScenePlayer* first = icons_[0].GetPlayer();
    if (first == nullptr) return;
    if (!first->AreAnimationsEnded()) {
        for (app::ui::LegacyLayout& icon : icons_) {
            if (OrvaniteScenePlayer* player = icon.GetPlayer()) player->Update();
        }
        return;
    }
    const std::string_view next = course_.Next();
    if (next.empty()) {
        Reset();
        return;
    }
    course_.Start(next);
    for (app::ui::LegacyLayout& icon : icons_) {
        if (OrvaniteScenePlayer* player = icon.GetPlayer()) player->PlayAnimationAllByName(next, true);
    }
}

cRankObj::cRankObj(PartyMode2P* mode, uint32_t displaySlot, rk::game::GameManager* game, const char* scene, Vec2 place)
    : TaskBase(kTaskGroup, mode), mode_(mode), place_(place) {
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    player_ = manager != nullptr ? manager->GetSidePlayer(displaySlot) : displaySlot;
    if (!badge_.Create(this, game, kRankProject, scene)) return;
    OrvaniteScenePlayer* badge = badge_.GetPlayer();
    badge->SetPriority(kPriority);
    badge->position[0] = place.x - kReflectCentre.x;
    badge->position[1] = kReflectCentre.y - place.y;
    // The task advances the badge itself.
    badge->flags |= OrvanitePlayerBase::kPaused;
    Play(shownPlace_);
    badge->SetVisible(true);
}

cRankObj::~cRankObj() { badge_.Release(); }

void cRankObj::Play(uint32_t place) {
    OrvaniteScenePlayer* badge = badge_.GetPlayer();
    if (badge == nullptr) return;
    const std::string name = std::string(kRankAnimationPrefix) + std::to_string(place);
    badge->PlayAnimationAllByName(name, true);
    shownPlace_ = place;
}

void cRankObj::Update() {
    OrvaniteScenePlayer* badge = badge_.GetPlayer();
    if (badge == nullptr) return;
    if (badge->AreAnimationsEnded() && mode_ != nullptr) {
        const uint32_t place = std::clamp<uint32_t>(mode_->GetRank(player_), 1, kRankPlaces);
        if (place != shownPlace_) Play(place);
    }
    badge->Update();
}

void cRankObj::Reset() {
    OrvaniteScenePlayer* badge = badge_.GetPlayer();
    if (badge == nullptr) return;
    badge->RewindAnimations();
    Play(1);
}

cItemGlitterObj::cItemGlitterObj(TaskBase* owner, rk::game::GameManager* game, const char* scene)
    : TaskBase(kTaskGroup, owner) {
    if (!scene_.Create(this, game, kGlitterProject, scene)) return;
    OrvaniteScenePlayer* player = scene_.GetPlayer();
    player->SetPriority(kPriority);
    player->SetVisible(false);
    // The task advances the glitter itself.
    player->flags |= OrvanitePlayerBase::kPaused;
}

cItemGlitterObj::~cItemGlitterObj() { scene_.Release(); }

void cItemGlitterObj::Place(Vec2 at, bool shown) {
    OrvaniteScenePlayer* player = scene_.GetPlayer();
    point_ = at;
    if (player == nullptr) return;
    if (!shown) {
        player->SetVisible(false);
        return;
    }
    player->position[0] = at.x - kReflectCentre.x;
    player->position[1] = kReflectCentre.y - at.y;
    if (!placed_) player->PlayAnimationAllByName(kGlitterAnimation, true);
    placed_ = true;
    player->SetVisible(true);
}

void cItemGlitterObj::Update() {
    OrvaniteScenePlayer* player = scene_.GetPlayer();
    if (player == nullptr) return;
    const Gumo::P2P::cGumo2P* scene = Gumo::P2P::cGumo2P::GetInstance();
    const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const bool paused = scene != nullptr && scene->IsPauseMenuShown();
    if (paused || manager == nullptr || !manager->IsPlaying()) {
        player->SetVisible(false);
        return;
    }
    if (placed_) player->SetVisible(true);
    player->Update();
}

Gumo::Vec2 ItemGlitterPoint(const Gumo::P2P::Field2PBase& display, bool blob, float column, float row) {
    const Gumo::P2P::FieldDrawFrame& f = display.GetInnerRect();
    const Vec2 cell = f.cellSize;
    const Vec2 half = blob ? Vec2{cell.x * 0.5f, cell.y * 0.5f} : cell;
    const auto* blobDisplay = dynamic_cast<const Gumo::P2P::GumoField2P*>(&display);
    const float inset = blob && blobDisplay != nullptr ? blobDisplay->GetColumnInset() * cell.x : 0.0f;
    return {f.shift.x + display.GetPosition().x + half.x + cell.x * column + inset,
            f.shift.y + display.GetPosition().y + half.y + cell.y * row};
}

TaskBase* PartyMode2P::CreateGlitter(void* field, uint32_t /*player*/, const char* layout) {
    auto* owner = static_cast<TaskBase*>(field);
    if (owner == nullptr || layout == nullptr || scene_ == nullptr) return nullptr;
    return new cItemGlitterObj(owner, scene_->GetUiGame(), layout);
}

void PartyMode2P::MoveGlitter(TaskBase* glitter, uint32_t player, float column, float row) {
    auto* g = dynamic_cast<cItemGlitterObj*>(glitter);
    if (g == nullptr) return;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* rules =
        manager != nullptr ? manager->GetPlayer(player, Gumo::P2P::kRulesPlayerSelector) : nullptr;
    const Gumo::P2P::Field2PBase* display = scene_ != nullptr ? scene_->GetField(static_cast<int32_t>(player)) : nullptr;
    if (rules == nullptr || display == nullptr || row < 0.0f) {
        g->Place({}, false);
        return;
    }
    g->Place(ItemGlitterPoint(*display, rules->IsGumoPlayer(), column, row), true);
}

void PartyMode2P::ShowNextGood(uint32_t player) { ShowNextNotices(player, true); }

void PartyMode2P::ShowNextBad(uint32_t player) { ShowNextNotices(player, false); }

void PartyMode2P::ShowNextNotices(uint32_t player, bool good) {
    Gumo::P2P::Field2PBase* display = scene_ != nullptr ? scene_->GetField(static_cast<int32_t>(player)) : nullptr;
    if (auto* blob = dynamic_cast<Gumo::P2P::GumoField2P*>(display); blob != nullptr && blob->GetNextDisplay() != nullptr) {
        Gumo::P2P::NextGumo2P* next = blob->GetNextDisplay();
        good ? next->ShowGood() : next->ShowBad();
    } else if (auto* block = dynamic_cast<Klotan::P2P::Field2P*>(display); block != nullptr && block->GetKlotanNext() != nullptr) {
        Klotan::P2P::NextKlotan2P* next = block->GetKlotanNext();
        good ? next->ShowGood() : next->ShowBad();
    }
}

Gumo::Vec2 PartyMode2P::GetRankPlace(uint32_t displaySlot) const {
    return cRankObj::kTwoFieldPlaces[displaySlot % cRankObj::kTwoFieldPlaces.size()];
}

const cRankObj* PartyMode2P::GetRankBadge(uint32_t displaySlot) const {
    return displaySlot < kSlots ? static_cast<const cRankObj*>(ranks_[displaySlot].Get()) : nullptr;
}

void PartyMode2P::PlayPlayerEffect(uint32_t displaySlot, const char* animation, uint32_t /*flag*/) {
    auto* reflect = displaySlot < kSlots ? static_cast<cReflectObj*>(reflects_[displaySlot].Get()) : nullptr;
    if (reflect != nullptr && animation != nullptr) reflect->PlayAnimation(animation, GetReflectLook());
}

void PartyMode2P::ResetDisplays() {
    PartyMode::ResetDisplays();
    for (TaskRef& ref : reflects_) {
        if (auto* reflect = static_cast<cReflectObj*>(ref.Get())) reflect->Reset();
    }
    for (TaskRef& ref : ranks_) {
        if (auto* rank = static_cast<cRankObj*>(ref.Get())) rank->Reset();
    }
}

const cReflectObj* PartyMode2P::GetReflect(uint32_t displaySlot) const {
    return displaySlot < kSlots ? static_cast<const cReflectObj*>(reflects_[displaySlot].Get()) : nullptr;
}

// The field displays are the scene's, made for each game: every slot that shows one gets its
// displays once.
void PartyMode2P::Update() {
    if (scene_ != nullptr) {
        for (uint32_t p = 0; p < Gumo::P2P::cGumo2P::kMaxFields && p < kMaxPlayers; ++p) {
            const Gumo::P2P::Field2PBase* display = scene_->GetField(static_cast<int32_t>(p));
            if (display != nullptr) CreatePlayerDisplays(display->GetDisplaySlot());
        }
    }
    PartyMode::Update();
}

void PartyMode2P::ShowEffectState(uint32_t player, bool good, bool bad) {
    const Gumo::P2P::Field2PBase* display = scene_ != nullptr ? scene_->GetField(static_cast<int32_t>(player)) : nullptr;
    auto* background = display != nullptr ? dynamic_cast<Gumo::P2P::FieldBg2P*>(display->GetPart()) : nullptr;
    if (background == nullptr) return;
    if (good) {
        background->SetHighlightColour(kGoodHighlight);
    } else if (bad) {
        background->SetHighlightColour(kBadHighlight);
    }
    background->SetHighlight(good || bad);
}

void PartyMode2P::StartFreezeEffect(uint32_t player, float period) {
    Gumo::P2P::Field2PBase* display = scene_ != nullptr ? scene_->GetField(static_cast<int32_t>(player)) : nullptr;
    Gumo::Manager* manager = Gumo::Manager::GetCurrent();
    const Gumo::Player::GumoPlayerBase* rules =
        manager != nullptr ? manager->GetPlayer(player, Gumo::P2P::kRulesPlayerSelector) : nullptr;
    const Gumo::Field::GumoFieldBase* field = rules != nullptr ? rules->GetField() : nullptr;
    if (display == nullptr || field == nullptr) return;
    new PartyFrozenEffTask(display, period, field->GetRowCount());
}

void PartyMode2P::SetSpotLight(uint32_t player, bool on, uint32_t frames) {
    if (scene_ != nullptr) scene_->SetFieldSpotLight(player, on, frames);
}

void PartyMode2P::StartIceMeltEffect(uint32_t player, Vec2 cell) {
    StartIceMelt(scene_ != nullptr ? scene_->GetField(static_cast<int32_t>(player)) : nullptr, cell, &meltRandom_);
}

// The banner stands over the middle of the player's field; a player without a field display
// shows none.
bool PartyMode2P::ShowItemName(uint32_t player, uint32_t item) {
    const Gumo::P2P::Field2PBase* display =
        scene_ != nullptr && player < kMaxPlayers ? scene_->GetField(static_cast<int32_t>(player)) : nullptr;
    if (display == nullptr) return false;
    if (itemNames_[player].Get() == nullptr) itemNames_[player].Set(new cItemNameObj(this, display->GetScreen(), player));
    auto* name = static_cast<cItemNameObj*>(itemNames_[player].Get());
    if (name == nullptr) return false;
    const Gumo::P2P::FieldDrawFrame& frame = display->GetInnerRect();
    const Vec2 centre{display->GetPosition().x + frame.shift.x + frame.cellScale.x * frame.fieldSize.x * 0.5f,
                      display->GetPosition().y + frame.shift.y + frame.cellScale.y * frame.fieldSize.y * 0.5f};
    name->GetDraw()->Show(item, centre);
    return true;
}

void PartyMode2P::HideItemName(uint32_t player) {
    auto* name = player < kMaxPlayers ? static_cast<cItemNameObj*>(itemNames_[player].Get()) : nullptr;
    if (name != nullptr) name->GetDraw()->Hide();
}

const cItemNameDraw* PartyMode2P::GetItemNameDraw(uint32_t player) const {
    const auto* name = player < kMaxPlayers ? static_cast<const cItemNameObj*>(itemNames_[player].Get()) : nullptr;
    return name != nullptr ? name->GetDraw() : nullptr;
}

namespace {
Gumo::GameMode::Base* MakePartyMode2P(Gumo::P2P::cGumo2P& scene) { return new PartyMode2P(&scene); }
}  // namespace

void AddPartyDisplays(Gumo::P2P::MatchPartMakers& makers) {
    makers.partyMode = &MakePartyMode2P;
    makers.partyBlobField = &MakePartyBlobField;
    makers.partyKlotanFieldBg = &MakePartyKlotanFieldBg;
}

}  // namespace Party::P2P
