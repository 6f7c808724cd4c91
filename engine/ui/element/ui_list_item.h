#pragma once
#include <cstdint>

#include "engine/core/object/referenced_object.h"

namespace rk::ui {

class UIListItemLayer;

// What a list keeps of every item: where its layout put it and how large it is, the item
// layer showing it (null while it is out of view), the caller's data, its index in the list,
// whether cursors may stop on it, and whether it was focused while no layer showed it.
// Positions and sizes are 32-bit: a long list of tall items runs past 16-bit pixels.
class UIListItem : public rk::fnd::ReferencedObject {
public:
    explicit UIListItem(qel::fnd::IAllocator* allocator) : ReferencedObject(allocator) {}

    // Each setter tells the item only when the value changes.
    void SetPosition(int32_t x, int32_t y);
    void SetSize(int32_t width, int32_t height);
    void SetData(void* data);
    [[nodiscard]] int32_t GetX() const { return x_; }
    [[nodiscard]] int32_t GetY() const { return y_; }
    [[nodiscard]] int32_t GetWidth() const { return width_; }
    [[nodiscard]] int32_t GetHeight() const { return height_; }
    [[nodiscard]] void* GetData() const { return data_; }

    [[nodiscard]] UIListItemLayer* GetView() const { return view_; }
    [[nodiscard]] int32_t GetIndex() const { return index_; }
    [[nodiscard]] bool IsSelectable() const { return selectable_; }
    void SetSelectable(bool selectable) { selectable_ = selectable; }
    [[nodiscard]] bool IsFocusPending() const { return focusPending_; }
    void SetFocusPending(bool pending) { focusPending_ = pending; }

    // Brings a newly bound view up to date with what the item keeps.
    virtual void Update() {}

protected:
    virtual void OnPositionChanged() {}
    // The layer showing the item has the list lay its items out again.
    virtual void OnSizeChanged();
    virtual void OnDataChanged() {}

private:
    friend class UIListItemLayer;
    friend class UIListViewElement;

    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    UIListItemLayer* view_ = nullptr;
    void* data_ = nullptr;
    int32_t index_ = -1;
    bool selectable_ = true;
    bool focusPending_ = false;
};

}  // namespace rk::ui
