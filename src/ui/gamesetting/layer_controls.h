#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "src/game/color_universal_manager.h"
#include "src/game/state/game_state.h"
#include "src/graphic/layout/orvanite_layer_ref.h"

namespace rk::ui {
class GOCUIComposition;
class UITextElement;
}  // namespace rk::ui

// The small controls through which the settings screen drives the layers of its two layout
// projects: each owns the handle of one layer and knows that layer's animations, casts and
// texts. A control whose layer is missing is unbound and every operation does nothing.
namespace app::ui::PreGameSetting {

// The text elements of the screen's compositions by the cast each one draws on: the controls
// find their words' elements through the casts of their own layers, copies included.
class CastTexts {
public:
    void Collect(const rk::ui::GOCUIComposition* composition);
    void Clear() { elements_.clear(); }
    [[nodiscard]] rk::ui::UITextElement* Find(const Orvanite::Cast* cast) const;

private:
    std::vector<std::pair<const Orvanite::Cast*, rk::ui::UITextElement*>> elements_;
};

// The text a control shows in one of its text casts: a text key or a literal text. Without a
// text element on the cast (no composition, or a cast outside a group) the text is only kept.
class MessageTextControl {
public:
    virtual ~MessageTextControl() = default;

    void Bind(const OrvaniteLayerRef& layer, std::string_view castName, const CastTexts* texts);
    virtual void Update() {}
    void Deactivate() { active_ = false; }
    void SetTextVisible(bool visible);
    void SetKey(const char* key);
    // A key whose text shows `value` in its variable `variable`.
    void SetKeyWithVariable(const char* key, std::string_view variable, std::string_view value);
    void SetLiteral(std::string_view text);
    void SetFlag(uint8_t flag) { flag_ = flag; }

    [[nodiscard]] bool IsBound() const { return !cast_.IsNull(); }
    [[nodiscard]] bool IsVisible() const { return visible_; }
    [[nodiscard]] bool IsLiteral() const { return literal_; }
    [[nodiscard]] const std::string& GetText() const { return text_; }
    [[nodiscard]] const std::string& GetVariableValue() const { return variableValue_; }
    [[nodiscard]] rk::ui::UITextElement* GetElement() const { return element_; }

private:
    void Show();

    OrvaniteCastRef cast_;
    rk::ui::UITextElement* element_ = nullptr;
    std::string text_;
    std::string variable_;
    std::string variableValue_;
    bool literal_ = false;
    bool visible_ = true;
    bool active_ = true;
    uint8_t flag_ = 0;
};

class LayerControlBase {
public:
    enum State : uint32_t { kIdle = 0, kPlayingIn = 1, kPlayingOut = 2 };
    static constexpr uint32_t kCommonProject = 0;
    static constexpr uint32_t kPlayerCountProject = 1;

    virtual ~LayerControlBase() = default;

    void Bind(const OrvaniteLayerRef& layer, uint32_t projectIndex);
    [[nodiscard]] const OrvaniteLayerRef& GetLayer() const { return layer_; }
    [[nodiscard]] bool IsBound() const { return !layer_.IsNull(); }
    [[nodiscard]] uint32_t GetState() const { return state_; }
    [[nodiscard]] uint32_t GetProjectIndex() const { return projectIndex_; }
    [[nodiscard]] bool IsVisible() const { return IsBound() && layer_.IsVisible(); }

    virtual void Update();
    // Binds the controls' texts to their elements; `texts` must outlive the control's use.
    void BindTexts(const CastTexts* texts) {
        castTexts_ = texts;
        SetupTexts();
    }
    virtual void SetupTexts() {}
    virtual void PlayIn();
    virtual void PlayOut();
    virtual void SetCastPattern(std::string_view cast, int32_t pattern);
    virtual void SetCastVisible(std::string_view cast, bool visible);
    virtual void SetVisible(bool visible);
    virtual void SetFlag(uint8_t flag) { flag_ = flag; }

    // Plays the named animation from its start; false when the layer has none.
    bool Play(std::string_view animation);
    // Shows the layer posed at the start of the named animation (patterns and positions).
    void Pose(std::string_view animation);
    // The world position of a cast of the layer.
    bool GetCastPosition(std::string_view cast, float position[2]) const;
    // Moves a cast of the layer to a world position.
    void MoveCast(std::string_view cast, const float position[2]);
    // Moves the whole layer so that its origin sits on the named cast of another control's
    // layer: rows copied from one layer take their places this way. False, with nothing
    // moved, when either layer or the cast is missing.
    bool PlaceOn(const LayerControlBase& anchorOwner, std::string_view anchor);

protected:
    [[nodiscard]] bool IsPlaying(std::string_view animation) const;
    [[nodiscard]] bool HasEnded() const { return !IsBound() || layer_.IsAnimationEnded(); }
    void BindText(MessageTextControl& text, std::string_view cast) const { text.Bind(layer_, cast, castTexts_); }

    OrvaniteLayerRef layer_;
    const CastTexts* castTexts_ = nullptr;
    uint32_t state_ = kIdle;
    uint8_t flag_ = 0;
    uint32_t projectIndex_ = kCommonProject;
};

class LayerControlTextBase : public LayerControlBase {
public:
    void Update() override;
    void SetupTexts() override { BindText(text_, "sysf_mess"); }
    void SetFlag(uint8_t flag) override;
    [[nodiscard]] MessageTextControl& GetText() { return text_; }

protected:
    MessageTextControl text_;
};

// The four main buttons and the two buttons of the rules and options pages: an on/off look,
// a press, and a request that waits while another animation runs.
class LayerControlMainButton : public LayerControlBase {
public:
    enum ButtonState : uint32_t { kPressing = 3, kTurningOn = 4, kTurningOff = 5 };
    enum Request : uint32_t { kNoRequest = 0, kRequestOut = 2, kRequestPress = 3, kRequestOn = 4, kRequestOff = 5 };

    void Update() override;
    void PlayIn() override;
    void PlayOut() override;
    void Press();
    void TurnOn(bool clearRequest = false);
    void TurnOff(bool clearRequest = false);
    // Plays one of the position animations ("pos_normal", "pos_challenge", ...).
    void SetPosition(std::string_view animation) { Pose(animation); }

    [[nodiscard]] bool IsOn() const { return on_ != 0; }
    [[nodiscard]] uint32_t GetRequest() const { return request_; }

private:
    [[nodiscard]] bool IsBusy() const { return state_ != kIdle && state_ != kPlayingOut; }
    void Carry(uint32_t request);

    uint8_t on_ = 0;
    uint32_t request_ = kNoRequest;
};

class LayerControlGameSetButton final : public LayerControlMainButton {
public:
    // Moves the button onto an anchor position of another layer.
    void SetCursorPosition(const float position[2], bool optionsPage);
};

class LayerControlMainSet final : public LayerControlBase {
public:
    void SetupTexts() override { BindText(modeName_, "sysf_mode_name"); }
    void SetModeName(const char* key) { modeName_.SetKey(key); }
    void SetLayoutPosition(uint32_t layoutKind) { Pose(layoutKind == 0 ? "pos_top1p" : "pos_top2p_4p"); }
    [[nodiscard]] MessageTextControl& GetModeName() { return modeName_; }

private:
    MessageTextControl modeName_;
};

// A rule row of the main page's summary.
class LayerControlMainItem : public LayerControlBase {
public:
    void SetupTexts() override;
    virtual void SetValue(uint16_t value);
    void SetItem(int32_t itemId, const char* nameKey);
    virtual void SetShown(bool shown);

    [[nodiscard]] int32_t GetItem() const { return itemId_; }
    [[nodiscard]] MessageTextControl& GetName() { return name_; }
    [[nodiscard]] MessageTextControl& GetValueText() { return value_; }
    [[nodiscard]] const MessageTextControl& GetName() const { return name_; }
    [[nodiscard]] const MessageTextControl& GetValueText() const { return value_; }

protected:
    int32_t itemId_ = -1;
    MessageTextControl name_;
    MessageTextControl value_;
};

// A rule row of the rules page.
class LayerControlGameItem final : public LayerControlMainItem {
public:
    void SetupTexts() override;
    void SetShown(bool shown) override;
    void SetSelected(bool selected) { Play(selected ? "style_exist_on" : "style_exist_off"); }

private:
    MessageTextControl second_;
};

class LayerControlGameSet final : public LayerControlTextBase {
public:
    void SetupTexts() override;
    // The note of an item, or of a button (OK or reset); negative hides it.
    void SetNote(const char* key);
    void SetModeName(const char* key) { modeName_.SetKey(key); }

private:
    MessageTextControl modeName_;
};

// The left-right arrow of the rules and options pages and the up-down arrows of the
// handicap page: "in" then "loop", presses, "out" hides the layer.
class LayerControlArrow : public LayerControlBase {
public:
    void Update() override;
    void PlayIn() override;
    void PlayOut() override;
    void PressFirst() { PressNamed(firstPress_); }
    void PressSecond() { PressNamed(secondPress_); }

protected:
    LayerControlArrow(const char* firstPress, const char* secondPress)
        : firstPress_(firstPress), secondPress_(secondPress) {}

private:
    void PressNamed(const char* animation);
    const char* firstPress_;
    const char* secondPress_;
    bool pressing_ = false;
};

class LayerControlGameArrow final : public LayerControlArrow {
public:
    LayerControlGameArrow() : LayerControlArrow("press_l", "press_r") {}
    void PressLeft() { PressFirst(); }
    void PressRight() { PressSecond(); }
    // Both sides, with their offsets, around a world position (the row with the cursor).
    void SetPosition(const float position[2]) { MoveCast("null_tab_arrow", position); }
};

class LayerControlHandiArrow final : public LayerControlArrow {
public:
    LayerControlHandiArrow() : LayerControlArrow("press_up", "press_down") {}
    void PressUp() { PressFirst(); }
    void PressDown() { PressSecond(); }
    // Both arrows, with their offsets, around a world position.
    void SetPosition(const float position[2]) { MoveCast("null_handset_arrow", position); }
};

class LayerControlOptionSet final : public LayerControlTextBase {
public:
    void SetupTexts() override;
    // Category -1 to 3; the style animation of the set.
    void SetStyle(int32_t category);
    // Categories 0..4 their help; 19 the OK note, 20 the reset note; negative hides it.
    void SetHelp(int32_t index);
    void SetModeName(const char* key) { modeName_.SetKey(key); }
    void ShowBackgroundPreview(int32_t tablePosition);
    void ShowBlobSkinPreview(int32_t skinId);
    void ShowFourBlockSkinPreview(int32_t skinId, int32_t gameKind);

private:
    MessageTextControl modeName_;
};

class LayerControlOptionItem final : public LayerControlBase {
public:
    void SetupTexts() override;
    void SetCategory(uint8_t category, const char* titleKey, bool twoState);
    void SetValueText(const char* key, bool isNumber, int32_t number);
    void SetSelected(bool selected) { Play(selected ? "style_exist_on" : "style_exist_off"); }
    [[nodiscard]] uint8_t GetCategory() const { return category_; }
    [[nodiscard]] MessageTextControl& GetValueText() { return value_; }

private:
    uint8_t category_ = 255;
    bool twoState_ = false;
    MessageTextControl name_;
    MessageTextControl value_;
    MessageTextControl second_;
};

// One row of a story stage's clear condition: the key, and the value shown in its variable
// (none for the plain condition).
struct ConditionRowText {
    const char* key = "";
    const char* variable = "";
    std::string value;
};
inline constexpr uint32_t kConditionRowCount = 4;
// The row of a condition value: 0 is the plain condition; otherwise a score, a time in seconds
// or a level by the stage's clear kind (0, 1 or 2 and above).
[[nodiscard]] ConditionRowText FormatConditionRow(uint32_t kind, uint32_t value);

// The adventure panel: the stage's clear condition and the new-rule stars.
class LayerControlMainAdv final : public LayerControlBase {
public:
    void SetupTexts() override;
    void SetNewRule(bool newRule);
    void SetConditionKind(uint32_t kind) { conditionKind_ = kind > 2 ? 2 : kind; }
    // A condition value of the kind set last.
    void SetConditionRow(uint32_t row, uint32_t value);
    [[nodiscard]] const MessageTextControl& GetConditionRow(uint32_t row) const { return texts_[row + 1]; }
    // The clear condition's own text above the rows.
    void SetConditionText(const std::string& key) { texts_[0].SetKey(key.c_str()); }
    [[nodiscard]] const std::string& GetConditionText() const { return texts_[0].GetText(); }

private:
    bool newRule_ = false;
    uint32_t conditionKind_ = 0;
    std::array<MessageTextControl, 5> texts_;
};

// Layers that play "in" then loop, and hide after "out"; only while shown.
class LayerControlAdvNewRule final : public LayerControlBase {
public:
    void Update() override;
    void PlayIn() override;
    void PlayOut() override;
};

class LayerControlHandiSet final : public LayerControlBase {
public:
    void SetLayoutPosition(uint32_t layoutKind);
};

class LayerControlHandiBalloon final : public LayerControlBase {
public:
    void SetupTexts() override { BindText(levelName_, "sysf_hand_level"); }
    // The level's pips and its name.
    void SetLevel(uint8_t level);
    void SetPosition(const float position[2]) { MoveCast("null_hand", position); }
    [[nodiscard]] uint8_t GetLevel() const { return level_; }
    [[nodiscard]] MessageTextControl& GetLevelName() { return levelName_; }

private:
    uint8_t level_ = 0;
    MessageTextControl levelName_;
};

class LayerControlOkMark final : public LayerControlBase {};

// The panel of every player on the player-count project. It is one of the colour filter's
// displays: each player's colour icon follows whether that player has the filter on.
class LayerControlPlayerInfo final : public LayerControlBase, public ColorUniversalFilterChangeListener {
public:
    static constexpr uint32_t kPlayers = 8;

    LayerControlPlayerInfo();
    ~LayerControlPlayerInfo() override;
    LayerControlPlayerInfo(const LayerControlPlayerInfo&) = delete;
    LayerControlPlayerInfo& operator=(const LayerControlPlayerInfo&) = delete;
    void OnColorFilter(uint32_t player, bool filterOn) override { SetColorIcon(player, filterOn); }

    void SetLayoutKind(uint32_t layoutKind);
    [[nodiscard]] uint32_t GetPlayerCapacity() const { return capacity_; }
    void SetupTexts() override;
    void PlayIn() override;
    void PlayOut() override;

    void ShowPlayer(uint32_t player, bool shown);
    void SetStyle(uint32_t player, int32_t style);
    void SetTeam(uint32_t player, int32_t team);
    void ShowVoice(uint32_t player, bool shown);
    void ShowHandSet(uint32_t player, bool shown);
    void SetHandicapLevel(uint32_t player, uint8_t level);
    void SetCharacterName(uint32_t player, const char* key);
    // The character's portrait in the card's frame ("chara_img_%dp", a crop per character
    // id); a character the layout has no portrait of leaves the plain frame.
    void SetCharacterPicture(uint32_t player, uint32_t character);
    [[nodiscard]] int32_t GetCharacterPicture(uint32_t player) const {
        return player < kPlayers ? pictures_[player] : kNoPicture;
    }
    // The player label: "com_num" of a computer counted from 1, "player_num" by the player's
    // index, or the one label of a lone person.
    void SetComputerNumber(uint32_t player, uint32_t number);
    void SetPlayerNumber(uint32_t player);
    void SetPlayerNumberSub(uint32_t player);
    [[nodiscard]] const MessageTextControl& GetPlayerLabel(uint32_t player) const {
        return playerLabels_[player < kPlayers ? player : 0];
    }
    // The frame with the person's name ("cnt_user_name_%dp"; not in the eight-player layout).
    void ShowUserName(uint32_t player, bool shown);
    // The band, underline and shadow behind the name (not in the eight-player layout).
    void ShowNameFrame(uint32_t player, bool shown);
    // The setup's own name; a setup without one keeps the plain label.
    void SetUserName(uint32_t player, const GameState::PlayerSetup& setup);
    // The control type's name under the card, shown or hidden.
    void SetDifficulty(uint32_t player, bool shown, uint32_t keyIndex);
    // Places the play style and the control type on the card by which of them show; with
    // neither the style's row is hidden.
    void ShowRuleSide(uint32_t player);
    // The story's skill battle colours every card alike.
    void SetColorSet();
    [[nodiscard]] const MessageTextControl& GetUserName(uint32_t player) const {
        return userNames_[player < kPlayers ? player : 0];
    }
    [[nodiscard]] const MessageTextControl& GetRuleSide(uint32_t player) const {
        return ruleSides_[player < kPlayers ? player : 0];
    }
    [[nodiscard]] const MessageTextControl& GetDifficulty(uint32_t player) const {
        return difficulties_[player < kPlayers ? player : 0];
    }
    void SetEntry(uint32_t player, bool entry);
    // Posed without changing whether the layer shows.
    void SetColorIcon(uint32_t player, bool on);
    bool GetOkMarkPosition(uint32_t player, float position[2]) const;
    [[nodiscard]] uint8_t GetHandicapLevel(uint32_t player) const { return player < kPlayers ? handicaps_[player] : 0; }

private:
    [[nodiscard]] bool Takes(uint32_t player) const { return IsBound() && player < capacity_; }
    [[nodiscard]] std::string PlayerCast(const char* prefix, uint32_t player) const;

    static constexpr int32_t kNoPicture = -1;

    uint32_t layoutKind_ = 0;
    uint32_t capacity_ = 2;
    std::array<uint8_t, kPlayers> handicaps_{};
    // The portrait each card shows, kNoPicture for the plain frame.
    std::array<int32_t, kPlayers> pictures_ = {kNoPicture, kNoPicture, kNoPicture, kNoPicture,
                                               kNoPicture, kNoPicture, kNoPicture, kNoPicture};
    [[nodiscard]] bool IsCastShown(const std::string& cast) const;

    // Each card's own style: its play style and control type share one row of the card.
    std::array<int32_t, kPlayers> styles_ = {-1, -1, -1, -1, -1, -1, -1, -1};
    std::array<MessageTextControl, kPlayers> userNames_;
    std::array<MessageTextControl, kPlayers> characterNames_;
    std::array<MessageTextControl, kPlayers> playerLabels_;
    std::array<MessageTextControl, kPlayers> ruleSides_;
    std::array<MessageTextControl, kPlayers> difficulties_;
    bool registeredDisplay_ = false;
};

}  // namespace app::ui::PreGameSetting
