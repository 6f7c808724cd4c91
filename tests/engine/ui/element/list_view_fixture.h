#pragma once
#include <cstring>
#include <memory>
#include <utility>
#include <string>
#include <vector>

#include "engine/core/object/referenced_object.h"
#include "tests/engine/ui/orvanite/layout_fixture.h"
#include "tests/support/counting_allocator.h"
#include "tools/layout_writer/layout_model.h"

namespace rk::ui::test {

// Gives an element's reference back when the test is done with it.
struct ElementReleaser {
    void operator()(rk::fnd::ReferencedObject* element) const { element->Release(); }
};
template <class T>
using ElementRef = std::unique_ptr<T, ElementReleaser>;

template <class T, class... Args>
ElementRef<T> MakeElement(qel::fnd::IAllocator* allocator, Args&&... args) {
    T* element = new (allocator) T(allocator, std::forward<Args>(args)...);
    element->AddRef();
    return ElementRef<T>(element);
}

inline layout_writer::UserDataItemModel IntData(const char* name, int32_t value) {
    layout_writer::UserDataItemModel item;
    item.name = name;
    item.type = layout_writer::UserDataItemModel::kInt;
    item.value.resize(4);
    std::memcpy(item.value.data(), &value, 4);
    return item;
}

inline layout_writer::UserDataItemModel FloatData(const char* name, float value) {
    layout_writer::UserDataItemModel item = IntData(name, 0);
    item.type = layout_writer::UserDataItemModel::kFloat;
    std::memcpy(item.value.data(), &value, 4);
    return item;
}

// A plain coloured quad centred on its position.
inline layout_writer::CastModel Block(const char* name, uint32_t id, float w, float h, uint32_t colour) {
    constexpr uint32_t kPivotCentre = 4;
    layout_writer::CastModel cast = Orvanite::test::ImageCast(name, id, w, h, kPivotCentre);
    for (uint32_t& c : cast.image->vertexColors) c = colour;
    return cast;
}

struct ListViewLayout {
    int32_t rows = 2;
    int32_t columns = 3;
    int32_t width = 120;
    int32_t height = 80;
    // A row of item casts above and one below the visible rows, for items scrolling in.
    int32_t itemCasts = 12;
    float scrollTime = 0.1f;
    float firstItemX = 140.0f;  // scene units from the top left
    float firstItemY = 20.0f;   // the row above the visible ones
    // More settings of the list cast.
    std::vector<layout_writer::UserDataItemModel> extraData;
};

// Scene "main" (640 x 360): layer "menu" holds the list cast "lv_menu" with the cursor cast
// "cursor" showing layer "cursor" and the item casts "item0".. showing layer "item". The
// cursor layer has "in", a looping "loop" that pulses its frame, and "move_loop".
inline layout_writer::LayoutModel ListViewModel(const ListViewLayout& shape) {
    constexpr uint32_t kTile = 0xFF8A5A2Eu;    // R, G, B, A bytes
    constexpr uint32_t kFrame = 0xFF3CD7FFu;
    constexpr int32_t kItemLayer = 1;
    constexpr int32_t kCursorLayer = 2;
    layout_writer::LayoutModel model;
    model.projectName = "list";
    layout_writer::SceneModel scene;
    scene.name = "main";
    scene.width = 640;
    scene.height = 360;

    layout_writer::LayerModel menu;
    menu.name = "menu";
    layout_writer::CastModel list;
    list.name = "lv_menu";
    list.id = 1;
    list.firstChild = 1;
    list.userData = std::vector<layout_writer::UserDataItemModel>{
        IntData("ROWS", shape.rows), IntData("COLS", shape.columns), IntData("WIDTH", shape.width),
        IntData("HEIGHT", shape.height), FloatData("SCROLL_TIME", shape.scrollTime)};
    list.userData->insert(list.userData->end(), shape.extraData.begin(), shape.extraData.end());
    menu.casts.push_back(list);
    // The cursor is the first child so that the items draw over it: it frames its item.
    layout_writer::CastModel cursor;
    cursor.name = "cursor";
    cursor.id = 100;
    cursor.flags = Orvanite::kCastKindReference;
    cursor.reference = layout_writer::ReferenceModel{0, kCursorLayer, 0, 0};
    cursor.nextSibling = shape.itemCasts > 0 ? 2 : -1;
    menu.casts.push_back(cursor);
    for (int32_t i = 0; i < shape.itemCasts; ++i) {
        layout_writer::CastModel item;
        item.name = "item" + std::to_string(i);
        item.id = static_cast<uint32_t>(2 + i);
        item.flags = Orvanite::kCastKindReference;
        item.reference = layout_writer::ReferenceModel{0, kItemLayer, 0, 0};
        item.transform2D.x = shape.firstItemX;
        item.transform2D.y = shape.firstItemY;
        item.nextSibling = i + 1 < shape.itemCasts ? static_cast<int16_t>(i + 3) : int16_t{-1};
        menu.casts.push_back(item);
    }
    scene.layers.push_back(menu);

    layout_writer::LayerModel item;
    item.name = "item";
    item.casts.push_back(Block("tile", 1, static_cast<float>(shape.width - 16), static_cast<float>(shape.height - 16), kTile));
    scene.layers.push_back(item);

    layout_writer::LayerModel cursorLayer;
    cursorLayer.name = "cursor";
    cursorLayer.casts.push_back(Block("frame", 1, static_cast<float>(shape.width + 8), static_cast<float>(shape.height + 8), kFrame));
    const auto pulse = [](std::vector<std::pair<int32_t, float>> keys) {
        // Track kinds 6 and 7: the cast's x and y scale.
        return std::vector<layout_writer::TrackModel>{
            Orvanite::test::FloatTrack(6, Orvanite::kInterpolationLinear, keys),
            Orvanite::test::FloatTrack(7, Orvanite::kInterpolationLinear, keys)};
    };
    layout_writer::AnimationModel in{"in", 1, 6, 0, {{1, pulse({{0, 0.5f}, {6, 1.0f}})}}};
    layout_writer::AnimationModel loop{"loop", 2, 30, 1, {{1, pulse({{0, 1.0f}, {15, 0.92f}, {30, 1.0f}})}}};
    layout_writer::AnimationModel moveLoop{"move_loop", 3, 12, 0, {{1, pulse({{0, 0.95f}, {12, 0.95f}})}}};
    cursorLayer.animations = {in, loop, moveLoop};
    scene.layers.push_back(cursorLayer);
    model.scenes.push_back(scene);
    return model;
}

}  // namespace rk::ui::test
