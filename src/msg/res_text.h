#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "src/system/task_base.h"

// A message table (".mtx"): texts by group and index. Little-endian: a header word, then
// at byte 8 the offset of the group table; the group table holds the offset of each
// group's entry table, the entry tables (back to back, in group order) the offsets of the
// UTF-16 texts, each ending in a 0 unit.
struct MessageTableHeader {
    uint32_t value;
    uint32_t unused;
    uint64_t groupTableOffset;
};
static_assert(sizeof(MessageTableHeader) == 16);

class ResText : public TaskBase::WorkClass {
public:
    explicit ResText(TaskBase* owner) : TaskBase::WorkClass(owner) {}

    // Loads the localised file whole; false when it is missing or not a table.
    bool LoadFile(const char* path, uint32_t pathMode);
    // Takes a copy of the table. Null clears the table (false); a table whose offsets leave
    // the data or run backwards is refused (false, empty table).
    bool SetData(const uint8_t* data, uint32_t size);
    // The text, or null for a group or index out of range, or a text that does not lie
    // whole (with its 0 unit) inside the file.
    [[nodiscard]] const char16_t* GetMessage(uint32_t group, uint32_t index) const;
    [[nodiscard]] uint32_t GetGroupCount() const;
    [[nodiscard]] uint32_t GetMessageCount(uint32_t group) const;
    [[nodiscard]] uint32_t GetHeaderValue() const { return headerValue_; }

private:
    void ClearTable();

    std::unique_ptr<char16_t[]> data_;  // 2-byte aligned copy of the file
    uint32_t size_ = 0;
    uint32_t headerValue_ = 0;
    std::vector<uint64_t> textOffsets_;  // every group's entries in order
    std::vector<uint32_t> groupStarts_;  // index of each group's first entry, plus the end
};

// A small legacy task that owns a message table and carries the display parameters of a
// message window for the screens that make it.
class MessageManager : public TaskBase {
public:
    static constexpr uint32_t kPaletteSize = 16;
    // Colours as 0xRRGGBBAA.
    static constexpr uint32_t kPalette[kPaletteSize] = {
        0x000000FF, 0x808080FF, 0xC0C0C0FF, 0xFFFFFFFF, 0xFF0000FF, 0xFFFF00FF, 0x00FF00FF, 0x00FFFFFF,
        0x0000FFFF, 0xFF00FFFF, 0x800000FF, 0x808000FF, 0x008000FF, 0x008080FF, 0x000080FF, 0x800080FF};

    MessageManager(TaskBase* parent, uint16_t group);

    [[nodiscard]] ResText& GetText() { return *text_; }
    void SetOption(uint8_t option) { option_ = option; }
    [[nodiscard]] uint8_t GetOption() const { return option_; }
    void SetScale(float scale) { scale_ = scale; }
    [[nodiscard]] float GetScale() const { return scale_; }
    [[nodiscard]] static uint32_t GetPaletteColour(uint32_t index) {
        return index < kPaletteSize ? kPalette[index] : kPalette[0];
    }

    static void SetOptionByRef(MessageManager* manager, uint8_t option) {
        if (manager != nullptr) manager->SetOption(option);
    }

    uint8_t state = 0;
    uint16_t value16 = 0;
    int32_t indices[3] = {-1, -1, -1};
    uint64_t word = 0;
    uint32_t word32 = 0;
    float factor = 1.0f;
    void* owners[2] = {};
    uint16_t lineHeight = 98;
    float speed = 3.0f;
    uint64_t words[2] = {};

private:
    ResText* text_;
    uint8_t option_ = 1;
    uint8_t mask_ = 0xFF;
    float scale_ = 0.0f;
    uint8_t flag_ = 0;
    uint32_t tail_ = 0;
};
