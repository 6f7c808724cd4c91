#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Gumo::ChainSeed {

// A chain-seed pattern file, checked whole before any of it is used. The file starts with
// the first and last group key, the pattern width and height, then one 32-bit offset per
// key to its pattern group; a group is a pattern count, a pattern size, two unused bytes
// and the patterns; a pattern is its anchor column and row, then the cells as 4-bit codes,
// row by row from the top, the first cell of a pair in the high nibble. All little-endian.
class PatternFile {
public:
    static constexpr size_t kHeaderSize = 4;
    static constexpr size_t kGroupHeaderSize = 4;
    static constexpr size_t kAnchorSize = 2;

    // A view of one pattern group inside the file.
    struct Group {
        const uint8_t* patterns = nullptr;
        uint8_t count = 0;
        uint8_t size = 0;
    };

    // Takes the bytes and checks them; a file that fails is kept empty and its error names
    // the file and what was wrong.
    bool Load(const std::string& name, std::vector<uint8_t> bytes);
    // Keeps the file empty with the error that it could not be read.
    bool MarkUnreadable(const std::string& name);
    void Clear();

    [[nodiscard]] bool IsLoaded() const { return loaded_; }
    [[nodiscard]] const std::string& GetError() const { return error_; }
    [[nodiscard]] const std::string& GetName() const { return name_; }
    [[nodiscard]] uint8_t GetFirstKey() const { return bytes_[0]; }
    [[nodiscard]] uint8_t GetLastKey() const { return bytes_[1]; }
    [[nodiscard]] uint8_t GetWidth() const { return bytes_[2]; }
    [[nodiscard]] uint8_t GetHeight() const { return bytes_[3]; }
    // The group of a key, the key brought into the file's range first.
    [[nodiscard]] Group GetGroup(uint8_t key) const;
    // The cell code (0..15) at a column and row of a pattern.
    [[nodiscard]] uint8_t GetCell(const uint8_t* pattern, uint32_t column, uint32_t row) const;

private:
    bool Fail(const char* what);
    [[nodiscard]] uint32_t ReadU32(size_t offset) const;
    [[nodiscard]] size_t GroupOffset(uint8_t key) const;

    std::string name_;
    std::string error_;
    std::vector<uint8_t> bytes_;
    bool loaded_ = false;
};

}  // namespace Gumo::ChainSeed
