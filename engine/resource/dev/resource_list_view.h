#pragma once
#include <cstdint>
#include <string>

namespace rk::fnd {
class ManagedResource;
}

namespace rk::dbg {

// The size a developer sees for a resource: its data's size, or for a pack or run-time
// archive the total of everything it holds (nested archives included), not its own file.
[[nodiscard]] uint64_t GetResourceSize(const fnd::ManagedResource* resource);

// Draws the reference-count cell; the developer GUI's drawing context fills it.
class ResourceCellPainter {
public:
    virtual ~ResourceCellPainter() = default;
    virtual void DrawText(float x, float y, uint32_t colorIndex, const char* text) = 0;
};

// A cell the list asks its owner to draw; useDefaultDrawing hands it back to the list.
struct ResourceCellEvent {
    ResourceCellPainter* painter = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    const fnd::ManagedResource* resource = nullptr;
    uint32_t column = 0;
    uint8_t useDefaultDrawing = 0;
};

// The developer resource browser's list: one row per loaded resource with its name, its
// reference count, its size and its type, sortable by any column.
class ResourceListView {
public:
    enum Column : uint32_t { kName, kReferenceCount, kSize, kType, kColumnCount };

    struct ColumnInfo {
        const char* title;
        uint32_t width;
        int32_t alignment;  // -1: the list's default
    };

    [[nodiscard]] static const ColumnInfo& GetColumn(uint32_t column);

    // Negative, 0 or positive as `a` sorts before, with or after `b` in that column; other
    // columns compare equal.
    [[nodiscard]] static int32_t CompareItems(const fnd::ManagedResource* a, const fnd::ManagedResource* b,
                                              uint32_t column);
    // The text of the size and type cells ("1,234,567"); other cells keep what they hold.
    static void GetItemText(const fnd::ManagedResource* resource, uint32_t column, std::string* cell);
    // Draws the reference count itself; leaves every other cell to the list.
    static void DrawCell(ResourceCellEvent* event);

    // The colour the reference counts are drawn in.
    static constexpr uint32_t kCountColorIndex = 9;
};

}  // namespace rk::dbg
