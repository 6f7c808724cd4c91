#include "src/app/contact_sheet.h"

#include <algorithm>
#include <cstring>

#include "engine/render/device/dds_file_writer.h"
#include "src/graphic/res_tex.h"
#include "src/graphic/sprite.h"
#include "src/overlay/gumo2p/field/named_texture.h"

namespace app {
namespace {

// On the legacy layer's 1,920 x 1,080 screen: a cell per picture, the picture scaled into
// its upper part and the name below it.
constexpr float kScreenWidth = 1920.0f;
constexpr float kScreenHeight = 1080.0f;
constexpr float kCellWidth = kScreenWidth / ContactSheet::kColumns;
constexpr float kCellHeight = kScreenHeight / ContactSheet::kRows;
// The label font's cells and the size they are drawn at.
constexpr float kGlyphCellWidth = 32.0f;
constexpr float kGlyphCellHeight = 48.0f;
constexpr float kGlyphCellTop = 8.0f;
constexpr float kLabelScale = 0.45f;
constexpr float kLabelHeight = kGlyphCellHeight * kLabelScale;
// The letters are narrower than their cells: they are set closer than the cells are wide.
constexpr float kLabelAdvance = 10.0f;
static_assert(ContactSheet::kLabelLetters * kLabelAdvance < kCellWidth, "a whole name fits across its cell");
// The picture takes the height the name leaves, at the screen's shape.
constexpr float kThumbnailTop = 8.0f;
constexpr float kLabelGap = 4.0f;
constexpr float kCellBottomGap = 4.0f;
constexpr float kThumbnailHeight = kCellHeight - kThumbnailTop - kLabelGap - kLabelHeight - kCellBottomGap;
constexpr float kThumbnailWidth = kThumbnailHeight * 16.0f / 9.0f;
constexpr float kThumbnailLeft = (kCellWidth - kThumbnailWidth) / 2.0f;
// The backdrop first, the pictures on it, the names last.
constexpr uint8_t kBackdropPriority = 1;
constexpr uint8_t kThumbnailPriority = 2;
constexpr uint8_t kLabelPriority = 3;
static_assert(kThumbnailWidth <= kCellWidth, "a picture fits across its cell");
constexpr uint8_t kBackdrop[3] = {0x1B, 0x24, 0x40};  // the background's top colour
constexpr uint8_t kOpaque = 255;

std::vector<uint8_t> PictureAsDds(const Picture& picture) {
    rk::vadrel::RgbaDdsImage image;
    image.width = picture.width;
    image.height = picture.height;
    image.levels.push_back(picture.texels);
    return rk::vadrel::WriteRgbaDds(image);
}

}  // namespace

uint32_t ContactSheet::LabelCell(char c) {
    const char* found = c != '\0' ? std::strchr(kLabelCharacters, c) : nullptr;
    const size_t last = sizeof(kLabelCharacters) - 2;  // the space
    return static_cast<uint32_t>(found != nullptr ? found - kLabelCharacters : last);
}

ContactSheet::ContactSheet(const std::vector<Entry>& entries) {
    labelFont_ = Gumo::P2P::LoadNamedTexture(nullptr, kLabelFontName);
    textures_.emplace_back(labelFont_);
    auto backdrop = std::make_unique<Sprite>(nullptr, nullptr);
    backdrop->SetRect(0, 0, kScreenWidth, kScreenHeight);
    backdrop->SetColor(kBackdrop[0], kBackdrop[1], kBackdrop[2], kOpaque);
    backdrop->SetPriority(kBackdropPriority);
    sprites_.push_back(std::move(backdrop));
    for (uint32_t i = 0; i < entries.size() && i < kMaxEntries; ++i) {
        const float cellX = static_cast<float>(i % kColumns) * kCellWidth;
        const float y = static_cast<float>(i / kColumns) * kCellHeight + kThumbnailTop;
        AddThumbnail(entries[i], cellX + kThumbnailLeft, y);
        AddLabel(entries[i].name, cellX + kCellWidth / 2.0f, y + kThumbnailHeight + kLabelGap);
    }
}

ContactSheet::~ContactSheet() {
    // The sprites point at the textures.
    sprites_.clear();
    textures_.clear();
}

void ContactSheet::AddThumbnail(const Entry& entry, float x, float y) {
    const std::vector<uint8_t> dds = PictureAsDds(entry.picture);
    auto texture = std::make_unique<ResTex>(nullptr, 0);
    if (dds.empty() || !texture->CreateFromData(dds.data(), static_cast<uint32_t>(dds.size()))) return;
    auto sprite = std::make_unique<Sprite>(nullptr, texture.get());
    const float position[2] = {x, y};
    sprite->SetPosition(position);
    const auto width = static_cast<float>(entry.picture.width);
    const auto height = static_cast<float>(entry.picture.height);
    sprite->SetRect(0, 0, width, height);
    const float scale[2] = {kThumbnailWidth / width, kThumbnailHeight / height};
    sprite->SetScale(scale);
    sprite->SetPriority(kThumbnailPriority);
    textures_.push_back(std::move(texture));
    sprites_.push_back(std::move(sprite));
}

void ContactSheet::AddLabel(const std::string& name, float centreX, float y) {
    const float scale[2] = {kLabelScale, kLabelScale};
    const size_t letters = std::min<size_t>(name.size(), kLabelLetters);
    const float x = centreX - static_cast<float>(letters) * kLabelAdvance / 2.0f;
    for (size_t i = 0; i < letters; ++i) {
        auto sprite = std::make_unique<Sprite>(nullptr, labelFont_);
        const float position[2] = {x + static_cast<float>(i) * kLabelAdvance, y};
        sprite->SetPosition(position);
        sprite->SetRect(static_cast<float>(LabelCell(name[i])) * kGlyphCellWidth, kGlyphCellTop, kGlyphCellWidth,
                        kGlyphCellHeight);
        sprite->SetScale(scale);
        sprite->SetPriority(kLabelPriority);
        sprites_.push_back(std::move(sprite));
    }
}

void ContactSheet::Show() {
    for (const std::unique_ptr<Sprite>& sprite : sprites_) sprite->Exec();
}

}  // namespace app
