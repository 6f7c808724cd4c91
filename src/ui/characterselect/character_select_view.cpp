#include "src/ui/characterselect/character_select_view.h"

#include <cstdio>

#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/ui/characterselect/ui_character_select.h"
#include "src/ui/characterselect/ui_character_select_icon.h"
#include "src/ui/characterselect/ui_character_select_player.h"
#include "src/ui/outgameobject/resource_lookup.h"

namespace app::ui {
namespace {

// Places on the 1920 x 1080 virtual screen.
constexpr float kCellPitch = 112.0f;
constexpr float kCellSize = 96.0f;
constexpr float kGridTop = 64.0f;
constexpr float kGridLeft = (1920.0f - UICharacterSelectIcon::kColumns * kCellPitch) / 2.0f;
constexpr float kCursorMargin = 8.0f;
constexpr float kPanelWidth = 440.0f;
constexpr float kPanelHeight = 400.0f;
constexpr float kPanelGap = 32.0f;
constexpr float kPanelTop = 640.0f;
constexpr float kPortraitSize = 288.0f;
constexpr float kPortraitTop = 56.0f;

constexpr uint8_t kCursorPriority = 2;
constexpr uint8_t kCellPriority = 3;
constexpr uint8_t kPanelPriority = 4;
constexpr uint8_t kPortraitPriority = 5;

constexpr uint8_t kOpaque = 255;
constexpr uint8_t kLockedAlpha = 72;

struct Colour {
    uint8_t r, g, b;
};
// The players' colours: blob red, blue, yellow and green, then the accent and panel shades.
constexpr Colour kPlayerColours[kMaxSelectPlayers] = {{0xE8, 0x45, 0x3C}, {0x3C, 0x7A, 0xE8}, {0xF2, 0xC2, 0x30},
                                                      {0x3C, 0xC3, 0x5A}, {0x9B, 0x4D, 0xE0}, {0x36, 0xC6, 0xE0},
                                                      {0xF0, 0x8C, 0x2E}, {0xB8, 0xB8, 0xC0}};
constexpr Colour kPanelColour{0xF4, 0xF1, 0xEA};
constexpr Colour kDecidedColour{0xFF, 0xB6, 0x27};

Sprite* MakeSprite(TaskBase* owner, ResTex* texture, uint8_t priority, float x, float y, float w, float h) {
    auto* sprite = new Sprite(owner, texture);
    if (sprite == nullptr) return nullptr;
    sprite->SetPriority(priority);
    const float at[2] = {x, y};
    sprite->SetPosition(at);
    const bool drawable = texture != nullptr && texture->GetNativeTexture() != nullptr && texture->GetWidth() != 0;
    sprite->SetVisible(drawable);
    if (!drawable) return sprite;
    const auto tw = static_cast<float>(texture->GetWidth());
    const auto th = static_cast<float>(texture->GetHeight());
    sprite->SetRect(0.0f, 0.0f, tw, th);
    const float scale[2] = {w / tw, h / th};
    sprite->SetScale(scale);
    return sprite;
}

void Tint(Sprite* sprite, const Colour& colour, uint8_t alpha) {
    if (sprite != nullptr) sprite->SetColor(colour.r, colour.g, colour.b, alpha);
}

}  // namespace

CharacterSelectView::CharacterSelectView(const UICharacterSelect* screen)
    : TaskBase(kGroup, nullptr), screen_(screen) {
    window_ = MakeTaskTexture(this, "window");
    char name[32];
    for (uint32_t id = 0; id < kCharacterCount; ++id) {
        std::snprintf(name, sizeof name, "chara_portrait_%02u", id);
        portraits_[id] = MakeTaskTexture(this, name);
        std::snprintf(name, sizeof name, "chara_emblem_%02u", id);
        emblems_[id] = MakeTaskTexture(this, name);
    }
    BuildGrid();
}

CharacterSelectView::~CharacterSelectView() {
    if (auto* screen = static_cast<UICharacterSelect*>(screen_.Get())) screen->ForgetView();
}

void CharacterSelectView::BuildGrid() {
    for (uint32_t cell = 0; cell < UICharacterSelectIcon::kCellCount; ++cell) {
        const uint8_t id = UICharacterSelectIcon::kCells[cell];
        const float x = kGridLeft + static_cast<float>(cell % UICharacterSelectIcon::kColumns) * kCellPitch;
        const float y = kGridTop + static_cast<float>(cell / UICharacterSelectIcon::kColumns) * kCellPitch;
        cells_[cell] = MakeSprite(this, id < kCharacterCount ? emblems_[id] : nullptr, kCellPriority, x, y, kCellSize, kCellSize);
    }
    for (uint32_t p = 0; p < kMaxSelectPlayers; ++p) {
        cursors_[p] = MakeSprite(this, window_, kCursorPriority, 0.0f, 0.0f, kCellSize + 2 * kCursorMargin,
                                 kCellSize + 2 * kCursorMargin);
        Tint(cursors_[p], kPlayerColours[p], kOpaque);
        if (cursors_[p] != nullptr) cursors_[p]->SetVisible(false);
    }
}

void CharacterSelectView::BuildPanels(uint32_t count) {
    panelCount_ = count < kMaxSelectPlayers ? count : kMaxSelectPlayers;
    const float width = static_cast<float>(panelCount_) * kPanelWidth + static_cast<float>(panelCount_ - 1) * kPanelGap;
    const float left = (1920.0f - width) / 2.0f;
    const float panelWidth = panelCount_ > kMaxRecordPlayers ? kPanelWidth / 2.0f : kPanelWidth;
    for (uint32_t p = 0; p < panelCount_; ++p) {
        const float x = left + static_cast<float>(p) * (panelWidth + kPanelGap);
        panels_[p].window = MakeSprite(this, window_, kPanelPriority, x, kPanelTop, panelWidth, kPanelHeight);
        const float size = panelWidth < kPortraitSize ? panelWidth - kPanelGap : kPortraitSize;
        panels_[p].portrait = MakeSprite(this, nullptr, kPortraitPriority, x + (panelWidth - size) / 2.0f,
                                         kPanelTop + kPortraitTop, size, size);
    }
}

void CharacterSelectView::ShowPanel(uint32_t player, const UICharacterSelect& screen) {
    Panel& panel = panels_[player];
    const UICharacterSelectPlayer* source = screen.GetPanel(player);
    if (source == nullptr || panel.window == nullptr) return;
    Tint(panel.window, source->IsFinished() ? kDecidedColour : kPanelColour, kOpaque);
    const uint8_t character = source->GetCharacter();
    if (character == panel.character || panel.portrait == nullptr) return;
    panel.character = character;
    ResTex* texture = character < kCharacterCount ? portraits_[character] : nullptr;
    const bool drawable = texture != nullptr && texture->GetNativeTexture() != nullptr && texture->GetWidth() != 0;
    panel.portrait->SetVisible(drawable);
    if (!drawable) return;
    panel.portrait->SetTexture(texture);
    const auto tw = static_cast<float>(texture->GetWidth());
    const auto th = static_cast<float>(texture->GetHeight());
    panel.portrait->SetRect(0.0f, 0.0f, tw, th);
    const float size = panelCount_ > kMaxRecordPlayers ? kPanelWidth / 2.0f - kPanelGap : kPortraitSize;
    const float scale[2] = {size / tw, size / th};
    panel.portrait->SetScale(scale);
}

void CharacterSelectView::ShowCursor(uint32_t player, const UICharacterSelect& screen) {
    Sprite* cursor = cursors_[player];
    const UICharacterSelectIcon* grid = screen.GetGrid();
    if (cursor == nullptr || grid == nullptr) return;
    const int32_t cell = grid->GetCursorCell(player);
    const bool shown = grid->GetUser(player).hasCursor && cell >= 0 && window_ != nullptr &&
                       window_->GetNativeTexture() != nullptr;
    cursor->SetVisible(shown);
    if (!shown) return;
    const auto index = static_cast<uint32_t>(cell);
    const float at[2] = {kGridLeft + static_cast<float>(index % UICharacterSelectIcon::kColumns) * kCellPitch - kCursorMargin,
                         kGridTop + static_cast<float>(index / UICharacterSelectIcon::kColumns) * kCellPitch - kCursorMargin};
    cursor->SetPosition(at);
}

void CharacterSelectView::Update() {
    const auto* screen = static_cast<const UICharacterSelect*>(screen_.Get());
    if (screen == nullptr || screen->IsKilled()) {
        TaskBase::Kill(this);
        return;
    }
    const uint32_t players = screen->GetContext().playerCount;
    if (panelCount_ == 0 && players > 0) BuildPanels(players);
    const UICharacterSelectIcon* grid = screen->GetGrid();
    for (uint32_t cell = 0; cell < UICharacterSelectIcon::kCellCount && grid != nullptr; ++cell) {
        if (cells_[cell] != nullptr) cells_[cell]->SetAlpha(grid->IsCellSelectable(cell) ? kOpaque : kLockedAlpha);
    }
    for (uint32_t p = 0; p < panelCount_; ++p) {
        ShowPanel(p, *screen);
        ShowCursor(p, *screen);
    }
}

}  // namespace app::ui
