#include "src/ui/gamesetting/layer_controls.h"

#include <cstdio>

#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/orvanite/layer.h"

#include "src/system/app_string.h"
#include "src/ui/gamesetting/game_settings_catalogue.h"

namespace app::ui::PreGameSetting {
namespace {

constexpr uint32_t kEightPlayerLayout = 3;
constexpr uint32_t kFourPlayerLayout = 2;
constexpr uint8_t kMaxLevel = 4;
constexpr int32_t kOkNoteHelp = 19;
constexpr int32_t kResetNoteHelp = 20;
constexpr int32_t kRandomBackgroundPattern = 42;
constexpr int32_t kRandomBlobSkinPattern = 17;
constexpr int32_t kRandomFourBlockSkinPattern = 16;
constexpr int32_t kMixedFourBlockSkinZeroPattern = 17;
constexpr int32_t kMixedActiveKind = 9;
constexpr const char* kPlainUserName = "gamesetting_user_name";
// The skill battle's colour set is the one animation named for all eight cards.
constexpr uint32_t kColorSetPlayers = 8;

std::string Numbered(const char* format, uint32_t number) {
    char text[64];
    std::snprintf(text, sizeof(text), format, number);
    return text;
}

}  // namespace

// --- MessageTextControl ---------------------------------------------------------------------

// --- CastTexts ------------------------------------------------------------------------------

namespace {

void CollectBelow(const rk::ui::UIElement* element,
                  std::vector<std::pair<const Orvanite::Cast*, rk::ui::UITextElement*>>* out) {
    if (element == nullptr) return;
    for (rk::ui::UIElement* child : element->GetChildren()) {
        if (auto* text = dynamic_cast<rk::ui::UITextElement*>(child); text != nullptr && text->GetCast() != nullptr) {
            out->emplace_back(text->GetCast(), text);
        }
        CollectBelow(child, out);
    }
}

}  // namespace

void CastTexts::Collect(const rk::ui::GOCUIComposition* composition) {
    if (composition != nullptr) CollectBelow(composition->GetRoot(), &elements_);
}

rk::ui::UITextElement* CastTexts::Find(const Orvanite::Cast* cast) const {
    if (cast == nullptr) return nullptr;
    for (const auto& [owner, element] : elements_) {
        if (owner == cast) return element;
    }
    return nullptr;
}

// --- MessageTextControl ---------------------------------------------------------------------

void MessageTextControl::Bind(const OrvaniteLayerRef& layer, std::string_view castName, const CastTexts* texts) {
    cast_ = layer.IsNull() ? OrvaniteCastRef() : layer.GetCast(castName);
    element_ = texts != nullptr ? texts->Find(cast_.Get()) : nullptr;
    // A text set before its element was bound shows now.
    if (!text_.empty()) Show();
}

void MessageTextControl::SetTextVisible(bool visible) {
    visible_ = visible;
    cast_.SetVisible(visible);
}

void MessageTextControl::SetKey(const char* key) {
    text_ = key != nullptr ? key : "";
    literal_ = false;
    Show();
}

void MessageTextControl::SetKeyWithVariable(const char* key, std::string_view variable, std::string_view value) {
    variable_ = variable;
    variableValue_ = value;
    SetKey(key);
}

void MessageTextControl::SetLiteral(std::string_view text) {
    text_ = text;
    literal_ = true;
    Show();
}

void MessageTextControl::Show() {
    if (!active_ || element_ == nullptr) return;
    if (literal_) {
        element_->SetLiteralText(text_);
    } else if (text_.empty()) {
        element_->ClearText();
    } else {
        // The variable takes effect when the key is set after it.
        if (!variable_.empty()) element_->SetVariable(variable_, variableValue_);
        element_->SetText(text_);
    }
}

// --- LayerControlBase -----------------------------------------------------------------------

void LayerControlBase::Bind(const OrvaniteLayerRef& layer, uint32_t projectIndex) {
    layer_ = layer;
    projectIndex_ = projectIndex;
}

void LayerControlBase::Update() {
    if (state_ != kPlayingOut) return;
    if (!HasEnded()) return;
    if (IsBound()) layer_.SetVisible(false);
    state_ = kIdle;
}

void LayerControlBase::PlayIn() {
    if (!IsBound()) return;
    layer_.SetVisible(true);
    Play("in");
    state_ = kPlayingIn;
}

void LayerControlBase::PlayOut() {
    if (!IsVisible()) return;
    Play("out");
    state_ = kPlayingOut;
}

void LayerControlBase::SetCastPattern(std::string_view cast, int32_t pattern) {
    if (IsBound()) (void)layer_.GetCast(cast).SetPattern(pattern);
}

void LayerControlBase::SetCastVisible(std::string_view cast, bool visible) {
    if (IsBound()) layer_.GetCast(cast).SetVisible(visible);
}

void LayerControlBase::SetVisible(bool visible) {
    if (IsBound()) layer_.SetVisible(visible);
}

bool LayerControlBase::Play(std::string_view animation) {
    if (!IsBound()) return false;
    const uint32_t id = layer_.FindAnimation(animation);
    if (id == OrvaniteLayerRef::kNoAnimation) return false;
    layer_.PlayAnimation(id, true);
    return true;
}

void LayerControlBase::Pose(std::string_view animation) {
    if (IsBound() && layer_.FindAnimation(animation) != OrvaniteLayerRef::kNoAnimation) {
        layer_.ApplyAnimationFrame(animation, 0.0f);
    }
}

bool LayerControlBase::GetCastPosition(std::string_view cast, float position[2]) const {
    if (!IsBound()) return false;
    const OrvaniteCastRef ref = layer_.GetCast(cast);
    if (ref.IsNull()) return false;
    ref.GetWorldTransform(position, nullptr);
    return true;
}

void LayerControlBase::MoveCast(std::string_view cast, const float position[2]) {
    if (IsBound()) layer_.GetCast(cast).SetTransform(position, nullptr);
}

bool LayerControlBase::PlaceOn(const LayerControlBase& anchorOwner, std::string_view anchor) {
    float position[2] = {0.0f, 0.0f};
    if (!IsBound() || !anchorOwner.GetCastPosition(anchor, position)) return false;
    layer_.Get()->SetPosition(position[0], position[1], 0.0f);
    return true;
}

bool LayerControlBase::IsPlaying(std::string_view animation) const {
    if (!IsBound()) return false;
    const uint32_t id = layer_.FindAnimation(animation);
    return id != OrvaniteLayerRef::kNoAnimation && layer_.GetCurrentAnimation() == id;
}

// --- LayerControlTextBase -------------------------------------------------------------------

void LayerControlTextBase::Update() {
    const bool hiding = state_ == kPlayingOut && HasEnded();
    LayerControlBase::Update();
    text_.Update();
    if (hiding) text_.SetTextVisible(false);
}

void LayerControlTextBase::SetFlag(uint8_t flag) {
    LayerControlBase::SetFlag(flag);
    text_.SetFlag(flag);
}

// --- LayerControlMainButton -----------------------------------------------------------------

void LayerControlMainButton::Update() {
    if (state_ == kPlayingOut || state_ == kIdle) {
        LayerControlBase::Update();
        return;
    }
    if (!HasEnded()) return;
    state_ = kIdle;
    const uint32_t request = request_;
    request_ = kNoRequest;
    Carry(request);
}

void LayerControlMainButton::Carry(uint32_t request) {
    switch (request) {
        case kRequestOut: PlayOut(); break;
        case kRequestPress: Press(); break;
        case kRequestOn: TurnOn(); break;
        case kRequestOff: TurnOff(); break;
        default: break;
    }
}

void LayerControlMainButton::PlayIn() {
    if (!IsBound()) return;
    layer_.SetVisible(true);
    Play(on_ != 0 ? "in_on" : "in_off");
    state_ = kPlayingIn;
}

void LayerControlMainButton::PlayOut() {
    if (!IsVisible()) return;
    if (IsBusy()) {
        request_ = kRequestOut;
        return;
    }
    Play(on_ != 0 ? "out_on" : "out_off");
    state_ = kPlayingOut;
}

void LayerControlMainButton::Press() {
    if (!IsBound()) return;
    if (IsBusy()) {
        request_ = kRequestPress;
        return;
    }
    Play("press");
    state_ = kPressing;
    request_ = kRequestOn;
}

void LayerControlMainButton::TurnOn(bool clearRequest) {
    if (!IsBound()) return;
    if (clearRequest) request_ = kNoRequest;
    if (IsBusy()) {
        request_ = kRequestOn;
        return;
    }
    on_ = 1;
    Play("on");
    state_ = kTurningOn;
}

void LayerControlMainButton::TurnOff(bool clearRequest) {
    if (!IsBound()) return;
    if (clearRequest) request_ = kNoRequest;
    if (IsBusy()) {
        request_ = kRequestOff;
        return;
    }
    on_ = 0;
    Play("off");
    state_ = kTurningOff;
}

void LayerControlGameSetButton::SetCursorPosition(const float position[2], bool optionsPage) {
    MoveCast(optionsPage ? "null_btn_picset" : "null_btn_set", position);
}

// --- Rule rows ------------------------------------------------------------------------------

void LayerControlMainItem::SetupTexts() {
    BindText(name_, "sysf_set_name");
    BindText(value_, "sysf_sysfont");
}

void LayerControlMainItem::SetValue(uint16_t value) {
    const ValueText text = PreGameSetting::GetValueText(itemId_, value);
    if (text.isNumber) {
        value_.SetLiteral(std::to_string(text.number));
    } else {
        value_.SetKey(text.key);
    }
}

void LayerControlMainItem::SetItem(int32_t itemId, const char* nameKey) {
    itemId_ = itemId;
    if (itemId < 0) {
        Play("style_not");
        name_.SetTextVisible(false);
        value_.SetTextVisible(false);
        return;
    }
    name_.SetKey(nameKey);
    name_.SetTextVisible(true);
    value_.SetTextVisible(true);
}

void LayerControlMainItem::SetShown(bool shown) {
    if (IsPlaying("out")) return;
    Play(shown ? "style_exist" : "style_not");
}

void LayerControlGameItem::SetupTexts() {
    BindText(name_, "sysf_set_name");
    BindText(value_, "sysf_mess_1");
    BindText(second_, "sysf_mess_2");
}

void LayerControlGameItem::SetShown(bool shown) {
    Play(shown ? "style_exist_off" : "style_not");
    name_.SetTextVisible(shown);
    value_.SetTextVisible(shown);
    second_.SetTextVisible(shown);
}

void LayerControlGameSet::SetupTexts() {
    LayerControlTextBase::SetupTexts();
    BindText(modeName_, "sysf_mode_name");
}

void LayerControlGameSet::SetNote(const char* key) {
    if (key == nullptr) {
        text_.SetTextVisible(false);
        return;
    }
    text_.SetKey(key);
    text_.SetTextVisible(true);
}

// --- Arrows ---------------------------------------------------------------------------------

void LayerControlArrow::Update() {
    if (state_ == kPlayingOut) {
        LayerControlBase::Update();
        return;
    }
    if ((state_ == kPlayingIn || pressing_) && HasEnded()) {
        Play("loop");
        state_ = kIdle;
        pressing_ = false;
    }
}

void LayerControlArrow::PlayIn() {
    LayerControlBase::PlayIn();
    pressing_ = false;
}

void LayerControlArrow::PlayOut() {
    if (!IsVisible()) return;
    Play("out");
    state_ = kPlayingOut;
    pressing_ = false;
}

void LayerControlArrow::PressNamed(const char* animation) {
    if (state_ == kPlayingOut || !Play(animation)) return;
    pressing_ = true;
}

// --- Options --------------------------------------------------------------------------------

void LayerControlOptionSet::SetupTexts() {
    BindText(text_, "sysf_mess1");
    BindText(modeName_, "sysf_mode_name");
}

void LayerControlOptionSet::SetStyle(int32_t category) {
    static constexpr const char* kStyles[] = {"style_bg", "style_gumo", "style_klot", "style_bgm_se"};
    if (category < 0) {
        Play("style_nothing");
    } else if (category < 4) {
        Play(kStyles[category]);
    }
}

void LayerControlOptionSet::SetHelp(int32_t index) {
    if (index < 0) {
        text_.SetTextVisible(false);
        return;
    }
    if (index == kOkNoteHelp) {
        text_.SetKey("gamesettings_OK_note");
    } else if (index == kResetNoteHelp) {
        text_.SetKey("gamesettings_reset_note");
    } else if (index < 5) {
        text_.SetKey(Numbered("mydata_mydeco_help%02u", static_cast<uint32_t>(index)).c_str());
    }
    text_.SetTextVisible(true);
}

void LayerControlOptionSet::ShowBackgroundPreview(int32_t tablePosition) {
    SetCastPattern("pic_bg", tablePosition < 0 ? kRandomBackgroundPattern : tablePosition);
}

void LayerControlOptionSet::ShowBlobSkinPreview(int32_t skinId) {
    const int32_t pattern = skinId < 0 ? kRandomBlobSkinPattern : skinId;
    SetCastPattern("skin_gm", pattern);
    SetCastPattern("skin_gm_1", pattern);
}

void LayerControlOptionSet::ShowFourBlockSkinPreview(int32_t skinId, int32_t gameKind) {
    int32_t pattern = skinId < 0 ? kRandomFourBlockSkinPattern : skinId;
    if (skinId == 0 && gameKind == kMixedActiveKind) pattern = kMixedFourBlockSkinZeroPattern;
    SetCastPattern("skin_kl", pattern);
    SetCastPattern("skin_kl_1", pattern);
}

void LayerControlOptionItem::SetupTexts() {
    BindText(name_, "sysf_set_name");
    BindText(value_, "sysf_mess_1");
    BindText(second_, "sysf_mess_2");
}

void LayerControlOptionItem::SetCategory(uint8_t category, const char* titleKey, bool twoState) {
    category_ = category;
    twoState_ = twoState;
    name_.SetKey(titleKey);
}

void LayerControlOptionItem::SetValueText(const char* key, bool isNumber, int32_t number) {
    if (isNumber) {
        value_.SetLiteral(std::to_string(number));
    } else {
        value_.SetKey(key);
    }
}

// --- Adventure ------------------------------------------------------------------------------

void LayerControlMainAdv::SetupTexts() {
    BindText(texts_[0], "sysf_mess0");
    const char* const kPlain[] = {"sysf_mess1", "sysf_mess2", "sysf_mess3"};
    const char* const kNewRule[] = {"sysf_mess4_1", "sysf_mess4_2", "sysf_mess4_3", "sysf_mess4_4"};
    for (uint32_t i = 0; i < 4; ++i) BindText(texts_[i + 1], newRule_ ? kNewRule[i] : (i < 3 ? kPlain[i] : ""));
}

void LayerControlMainAdv::SetNewRule(bool newRule) {
    newRule_ = newRule;
    SetupTexts();
    Pose(newRule ? "PRM_star4" : "PRM_star3");
}

void LayerControlMainAdv::SetConditionRow(uint32_t row, uint32_t value) {
    if (row + 1 >= texts_.size()) return;
    const ConditionRowText text = FormatConditionRow(conditionKind_, value);
    texts_[row + 1].SetKeyWithVariable(text.key, text.variable, text.value);
}

ConditionRowText FormatConditionRow(uint32_t kind, uint32_t value) {
    constexpr uint32_t kScoreKind = 0;
    constexpr uint32_t kTimeKind = 1;
    constexpr uint32_t kSecondsPerMinute = 60;
    if (value == 0) return {"ADV_INGAME_CLEAR_CONDITION", "", {}};
    char digits[32];
    if (kind == kScoreKind) {
        std::snprintf(digits, sizeof(digits), "%u", value);
        return {"ADV_INGAME_NORMA_RANK_SCORE", "ingame_CLEAR_RANK_SCORE", digits};
    }
    if (kind == kTimeKind) {
        std::snprintf(digits, sizeof(digits), "%u:%02u.%02u", value / kSecondsPerMinute, value % kSecondsPerMinute, 0u);
        return {"ADV_INGAME_NORMA_RANK_TIME", "ingame_CLEAR_RANK_TIME", digits};
    }
    std::snprintf(digits, sizeof(digits), "%u", value);
    return {"ADV_INGAME_CLEAR_RANK_LEVEL", "ingame_CLEAR_RANK_LEVEL", digits};
}

void LayerControlAdvNewRule::Update() {
    if (state_ == kPlayingIn && HasEnded()) {
        Play("loop");
        state_ = kIdle;
        return;
    }
    LayerControlBase::Update();
}

void LayerControlAdvNewRule::PlayIn() {
    if (!IsVisible()) return;
    Play("in");
    state_ = kPlayingIn;
}

void LayerControlAdvNewRule::PlayOut() {
    if (!IsVisible()) return;
    Play("out");
    state_ = kPlayingOut;
}

// --- Handicap -------------------------------------------------------------------------------

void LayerControlHandiSet::SetLayoutPosition(uint32_t layoutKind) {
    static constexpr const char* kPositions[] = {"pos_hand_1p", "pos_hand_2p", "pos_hand_4p", "pos_hand_8p"};
    Pose(kPositions[layoutKind < 4 ? layoutKind : 0]);
}

void LayerControlHandiBalloon::SetLevel(uint8_t level) {
    level_ = level > kMaxLevel ? kMaxLevel : level;
    Pose(Numbered("PRM_lv_%u", level_ + 1u));
    levelName_.SetKey(GetGameSettingsNameKey(kHandicapNameKeyBase + level_));
}

// --- Player panel ---------------------------------------------------------------------------

LayerControlPlayerInfo::LayerControlPlayerInfo() {
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) {
        colours->AddDisplay(this);
        registeredDisplay_ = true;
    }
}

LayerControlPlayerInfo::~LayerControlPlayerInfo() {
    if (!registeredDisplay_) return;
    if (ColorUniversalManager* colours = ColorUniversalManager::GetInstance()) colours->RemoveDisplay(this);
}

void LayerControlPlayerInfo::SetColorIcon(uint32_t player, bool on) {
    if (Takes(player)) Pose(PlayerCast("PRM_color_icon", player) + (on ? "_on" : "_off"));
}

void LayerControlPlayerInfo::SetLayoutKind(uint32_t layoutKind) {
    static constexpr uint32_t kCapacities[] = {2, 2, 4, 8};
    layoutKind_ = layoutKind < 4 ? layoutKind : 0;
    capacity_ = kCapacities[layoutKind_];
}

void LayerControlPlayerInfo::SetupTexts() {
    for (uint32_t p = 0; p < kPlayers; ++p) {
        if (layoutKind_ != kEightPlayerLayout) BindText(userNames_[p], PlayerCast("sysf_user_name", p));
        BindText(characterNames_[p], PlayerCast("sysf_chara_name", p));
        BindText(playerLabels_[p], PlayerCast("sysf_player", p));
        BindText(ruleSides_[p], PlayerCast("sysf_gumoklot", p));
        BindText(difficulties_[p], PlayerCast("sysf_difficulty", p));
    }
}

void LayerControlPlayerInfo::PlayIn() {
    if (!IsBound()) return;
    layer_.SetVisible(true);
    Play(layoutKind_ == 0 ? "in_style_1p" : (layoutKind_ == 1 ? "in_style_2p" : "in"));
    state_ = kPlayingIn;
}

void LayerControlPlayerInfo::PlayOut() {
    if (!IsVisible()) return;
    Play(layoutKind_ == 0 ? "out_style_1p" : (layoutKind_ == 1 ? "out_style_2p" : "out"));
    state_ = kPlayingOut;
}

void LayerControlPlayerInfo::ShowPlayer(uint32_t player, bool shown) {
    if (!Takes(player)) return;
    for (const char* prefix : {"chara", "style", "sysf_player", "sysf_chara_name"}) {
        SetCastVisible(PlayerCast(prefix, player), shown);
    }
    SetCastVisible(PlayerCast("chara_img", player), shown && pictures_[player] != kNoPicture);
    if (layoutKind_ == kEightPlayerLayout) return;
    for (const char* prefix : {"team", "voice", "bg"}) SetCastVisible(PlayerCast(prefix, player), shown);
    ShowUserName(player, shown);
}

void LayerControlPlayerInfo::SetStyle(uint32_t player, int32_t style) {
    if (!Takes(player)) return;
    styles_[player] = style < 0 ? -1 : style;
    const std::string cast = PlayerCast("style", player);
    SetCastPattern(cast, style < 0 ? 2 : style);
    if (style == 0) ruleSides_[player].SetKey("title_other_text02");
    if (style == 1) ruleSides_[player].SetKey("title_other_text03");
}

void LayerControlPlayerInfo::SetTeam(uint32_t player, int32_t team) {
    if (!Takes(player) || layoutKind_ != kFourPlayerLayout) return;
    const std::string cast = PlayerCast("team", player);
    SetCastVisible(cast, team >= 0);
    if (team >= 0) SetCastPattern(cast, team);
}

void LayerControlPlayerInfo::ShowVoice(uint32_t player, bool shown) {
    if (Takes(player)) SetCastVisible(PlayerCast("voice", player), shown);
}

void LayerControlPlayerInfo::ShowHandSet(uint32_t player, bool shown) {
    if (!Takes(player)) return;
    // A hidden cast still draws its children: the pips are hidden themselves.
    SetCastVisible(PlayerCast("ref_handset", player), shown);
    for (uint32_t pip = 1; pip <= kMaxLevel + 1u; ++pip) {
        SetCastVisible(PlayerCast("hand_pip", player) + "_" + std::to_string(pip), shown);
    }
}

void LayerControlPlayerInfo::SetHandicapLevel(uint32_t player, uint8_t level) {
    if (!Takes(player)) return;
    handicaps_[player] = level > kMaxLevel ? kMaxLevel : level;
    Pose(PlayerCast("PRM_lv", player) + "_" + std::to_string(handicaps_[player] + 1u));
}

void LayerControlPlayerInfo::SetCharacterName(uint32_t player, const char* key) {
    if (Takes(player)) characterNames_[player].SetKey(key);
}

void LayerControlPlayerInfo::SetCharacterPicture(uint32_t player, uint32_t character) {
    if (!Takes(player)) return;
    const std::string cast = PlayerCast("chara_img", player);
    const bool shown = IsBound() && layer_.GetCast(cast).SetPattern(static_cast<int32_t>(character));
    pictures_[player] = shown ? static_cast<int32_t>(character) : kNoPicture;
    SetCastVisible(cast, shown && IsCastShown(PlayerCast("chara", player)));
}

void LayerControlPlayerInfo::SetComputerNumber(uint32_t player, uint32_t number) {
    if (Takes(player) && number > 0) playerLabels_[player].SetKey(Numbered("com_num%02u", number - 1).c_str());
}

void LayerControlPlayerInfo::SetPlayerNumber(uint32_t player) {
    if (Takes(player)) playerLabels_[player].SetKey(Numbered("player_num%02u", player).c_str());
}

void LayerControlPlayerInfo::SetPlayerNumberSub(uint32_t player) {
    if (Takes(player)) playerLabels_[player].SetKey("player_num_sub00");
}

void LayerControlPlayerInfo::ShowUserName(uint32_t player, bool shown) {
    if (!Takes(player) || layoutKind_ == kEightPlayerLayout) return;
    // A hidden cast still draws its children: the words are hidden themselves.
    for (const char* prefix : {"cnt_user_name", "sysf_user_name"}) SetCastVisible(PlayerCast(prefix, player), shown);
}

void LayerControlPlayerInfo::ShowNameFrame(uint32_t player, bool shown) {
    if (!Takes(player) || layoutKind_ == kEightPlayerLayout) return;
    for (const char* prefix : {"shadow", "color", "line"}) SetCastVisible(PlayerCast(prefix, player), shown);
}

void LayerControlPlayerInfo::SetUserName(uint32_t player, const GameState::PlayerSetup& setup) {
    if (!Takes(player)) return;
    // Names are fixed arrays that a full-length name fills without a terminator.
    char name[GameState::PlayerSetup::kNameLength * 3 + 1] = {};
    if (setup.name[0] == u'\0' ||
        !WideToMultiByteN(name, sizeof(name), setup.name, GameState::PlayerSetup::kNameLength)) {
        userNames_[player].SetKey(kPlainUserName);
        return;
    }
    userNames_[player].SetLiteral(name);
}

void LayerControlPlayerInfo::SetDifficulty(uint32_t player, bool shown, uint32_t keyIndex) {
    if (!Takes(player)) return;
    difficulties_[player].SetKey(Numbered("mydata_keyconfig_text%02u", keyIndex).c_str());
    difficulties_[player].SetTextVisible(shown);
}

bool LayerControlPlayerInfo::IsCastShown(const std::string& cast) const {
    return IsBound() && layer_.GetCast(cast).IsVisible();
}

void LayerControlPlayerInfo::ShowRuleSide(uint32_t player) {
    if (!Takes(player)) return;
    const bool difficultyShown = IsCastShown(PlayerCast("sysf_difficulty", player));
    const std::string side = PlayerCast("cnt_gumoklot", player);
    const bool sideShown = styles_[player] >= 0;
    // A hidden cast still draws its children: the words are hidden themselves.
    SetCastVisible(side, sideShown);
    ruleSides_[player].SetTextVisible(sideShown);
    const uint32_t n = player + 1;
    if (sideShown) {
        Pose(Numbered(difficultyShown ? "PRM_gumoklot_difficulty_%up_on" : "PRM_gumoklot_%up_on", n));
    } else if (difficultyShown) {
        Pose(Numbered("PRM_difficulty_%up_on", n));
    }
}

void LayerControlPlayerInfo::SetColorSet() { Pose(Numbered("PRM_color_%up", kColorSetPlayers)); }

void LayerControlPlayerInfo::SetEntry(uint32_t player, bool entry) {
    if (Takes(player) && layoutKind_ == kEightPlayerLayout) Play(PlayerCast(entry ? "on" : "off", player));
}

bool LayerControlPlayerInfo::GetOkMarkPosition(uint32_t player, float position[2]) const {
    return Takes(player) && GetCastPosition(PlayerCast("pos_mark_ok", player), position);
}

std::string LayerControlPlayerInfo::PlayerCast(const char* prefix, uint32_t player) const {
    char name[64];
    std::snprintf(name, sizeof(name), "%s_%up", prefix, player + 1);
    return name;
}

}  // namespace app::ui::PreGameSetting
