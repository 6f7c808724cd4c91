#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "src/app/presented_picture.h"

class ResTex;
class Sprite;

namespace app {

// One page that shows the screen tour's pictures small, each with its name below, drawn by
// the legacy 2D layer on the GL device like every other screen: the pictures become
// textures, the names are cut from the label font texture of the game image.
class ContactSheet {
public:
    static constexpr uint32_t kColumns = 8;
    static constexpr uint32_t kRows = 15;
    static constexpr uint32_t kMaxEntries = kColumns * kRows;
    // The letters of a name the sheet shows, centred under its picture; the rest are cut.
    static constexpr uint32_t kLabelLetters = 23;
    // The letters of the label font texture, one cell each in this order.
    static constexpr const char kLabelCharacters[] = "abcdefghijklmnopqrstuvwxyz0123456789_- ";
    static constexpr const char kLabelFontName[] = "tour_label_font";

    struct Entry {
        std::string name;
        Picture picture;
    };

    // Takes the first kMaxEntries entries; the textures are made at once.
    explicit ContactSheet(const std::vector<Entry>& entries);
    ~ContactSheet();
    ContactSheet(const ContactSheet&) = delete;
    ContactSheet& operator=(const ContactSheet&) = delete;

    // Registers the sheet's sprites for this frame's drawing.
    void Show();

    // The cell of a character in the label font; the space's for one it does not have.
    [[nodiscard]] static uint32_t LabelCell(char c);

private:
    void AddThumbnail(const Entry& entry, float x, float y);
    void AddLabel(const std::string& name, float centreX, float y);

    std::vector<std::unique_ptr<ResTex>> textures_;
    ResTex* labelFont_ = nullptr;
    std::vector<std::unique_ptr<Sprite>> sprites_;
};

}  // namespace app
