#include "engine/ui/text/text_size_ref.h"

#include <optional>

#include "engine/ui/orvanite/user_data.h"

namespace rk::ui {

bool ReadTextSizeRef(const Orvanite::Cast& cast, TextSizeRef* out) {
    struct Key {
        const char* name;
        uint16_t follow;
    };
    static constexpr Key kKeys[] = {
        {"SIZE_REF_TEXT", TextSizeRef::kFollowWidth | TextSizeRef::kFollowHeight},
        {"SIZE_REF_TEXT_W", TextSizeRef::kFollowWidth},
        {"SIZE_REF_TEXT_H", TextSizeRef::kFollowHeight},
    };
    for (const Key& key : kKeys) {
        const std::optional<Orvanite::UserDataValue> value = Orvanite::FindUserData(cast, key.name);
        if (value && value->IsString()) {
            out->textCastName = value->text;
            out->follow = key.follow;
            return true;
        }
    }
    return false;
}

FrameRect FitFrameToText(const TextFitInput& input, const TextSizeRef& ref) {
    const bool width = ref.FollowsWidth();
    const bool height = ref.FollowsHeight();
    const float lineX = width ? input.firstLine.x : 0.0f;
    const float lineWidth = width ? input.firstLine.width : 0.0f;
    const float lineY = height ? input.firstLine.y : 0.0f;
    const float lineHeight = height ? input.firstLine.height : 0.0f;
    FrameRect out;
    out.x = width ? input.layout.x : input.current.x;
    out.y = height ? input.layout.y : input.current.y;
    out.width = width ? input.layout.width + lineWidth : input.current.width;
    out.height = height ? input.layout.height + lineHeight : input.current.height;
    const uint32_t column = input.anchor % 3;
    const uint32_t row = input.anchor / 3;
    if (width) {
        if (column == 0) out.x += lineX;
        if (column == 2) out.x += input.textureWidth - (lineX + lineWidth);
    }
    if (height) {
        if (row == 0) out.y -= lineY;
        if (row == 2) out.y -= input.textureHeight - (lineY + lineHeight);
    }
    return out;
}

}  // namespace rk::ui
