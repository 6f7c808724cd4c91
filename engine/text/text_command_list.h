#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rk::font {

// A drawing command of a recording.
struct TextCommand {
    enum Code : uint16_t {
        kColor = 0,
        kCursorX = 1,
        kCursorY = 2,
        kTopLeft = 3,
        kTopRight = 4,
        kBottomLeft = 5,
        kBottomRight = 6,
        kImageTexture = 7,
        kPageTexture = 8,
        kTextureKind = 9,
        kTextureRect = 10,
        kCharacter = 11,
        kNoQuad = 12,
    };
    uint16_t code = 0;
    std::array<uint8_t, 16> value{};
};

// What a writer records: its commands in order and how many of them are characters. A
// recording kept across frames is replayed without being rebuilt.
class TextCommandList {
public:
    // Room for |hint| commands (a layout passes minus its character count).
    explicit TextCommandList(int32_t capacityHint = 0);

    void Append(const TextCommand& command);
    // Empties the list and keeps its room.
    void Clear();

    [[nodiscard]] const std::vector<TextCommand>& GetCommands() const { return commands_; }
    [[nodiscard]] uint64_t GetCharacterCommandCount() const { return characters_; }
    [[nodiscard]] size_t GetCapacity() const { return commands_.capacity(); }
    [[nodiscard]] auto begin() const { return commands_.begin(); }
    [[nodiscard]] auto end() const { return commands_.end(); }

private:
    std::vector<TextCommand> commands_;
    uint64_t characters_ = 0;
};

}  // namespace rk::font
