#include "engine/devtools/anim/animation_resource_page.h"

#include <cstdio>
#include <memory>

#include "engine/anim/resource/res_animation_pxd.h"

namespace rk::anim {

namespace {

class AnimationColumnSorter final : public panekol::ListViewItemSorter {
public:
    explicit AnimationColumnSorter(uint32_t column) : column_(column) {}
    [[nodiscard]] int32_t Compare(const panekol::ListViewItem& a, const panekol::ListViewItem& b) const override {
        return AnimationResourcePage::CompareItems(static_cast<const ResAnimationPxd*>(a.userData),
                                                   static_cast<const ResAnimationPxd*>(b.userData), column_);
    }

private:
    uint32_t column_;
};

}  // namespace

AnimationResourcePage::AnimationResourcePage() {
    AddColumn("track", kNumberWidth);
    AddColumn("sec", kNumberWidth);
    AddColumnClickHandler([this](panekol::Control*, uint32_t column) { SortBy(column); });
}

void AnimationResourcePage::Fill(const std::vector<ResAnimationPxd*>& animations) {
    Clear();
    for (ResAnimationPxd* animation : animations) {
        if (animation == nullptr) continue;
        auto item = std::make_unique<panekol::ListViewItem>(animation->GetName());
        item->userData = animation;
        item->SetText(kTrack, GetCellText(animation, kTrack));
        item->SetText(kSeconds, GetCellText(animation, kSeconds));
        Add(std::move(item));
    }
}

void AnimationResourcePage::SortBy(uint32_t column) {
    if (column != kTrack && column != kSeconds) return;
    SetItemSorter(std::make_unique<AnimationColumnSorter>(column));
    SetSorting(kAscending);
}

std::string AnimationResourcePage::GetCellText(const ResAnimationPxd* animation, uint32_t column) {
    char text[64] = "";
    if (column == kTrack) std::snprintf(text, sizeof(text), "%d", animation->GetTrackCount());
    if (column == kSeconds) std::snprintf(text, sizeof(text), "%8.3f", static_cast<double>(animation->GetDuration()));
    return text;
}

int32_t AnimationResourcePage::CompareItems(const ResAnimationPxd* a, const ResAnimationPxd* b, uint32_t column) {
    if (column == kTrack) return a->GetTrackCount() - b->GetTrackCount();
    if (column == kSeconds) {
        const float left = a->GetDuration();
        const float right = b->GetDuration();
        return left < right ? -1 : (left > right ? 1 : 0);
    }
    return 0;
}

}  // namespace rk::anim
