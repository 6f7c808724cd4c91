// The pointer on the settings screen: the hit shapes each page puts on its buttons, rows and
// arrows, and what the collision world's messages about them mean on the page shown.
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "src/ui/gamesetting/outgameobjgamesetting.h"

namespace app::ui {
namespace {

using namespace PreGameSetting;

constexpr uint32_t kRuleRows = 9;
constexpr uint32_t kOptionRows = 5;
// Arrows are small and lie over the rows and the whole-view shape: they are tested first.
constexpr uint32_t kPriorityWholeView = 0;
constexpr uint32_t kPriorityButton = 1;
constexpr uint32_t kPriorityArrow = 2;

constexpr const char* kMainButtonCasts[kMainButtonCount] = {"start_on_bg", "handset_on_bg", "gameset_on_bg",
                                                            "picset_on_bg"};
constexpr const char* kRowCast = "Cast_0916";
constexpr const char* kConfirmCast = "picset_on_bg";
constexpr const char* kResetCast = "set_on_bg";
constexpr const char* kArrowLeftCast = "tab_arrow_left_shadow0";
constexpr const char* kArrowRightCast = "tab_arrow_right_shadow0";
constexpr const char* kHandicapUpCast = "arrow_up_panel";
constexpr const char* kHandicapDownCast = "arrow_down_panel";

bool IsArrowSide(uint32_t kind) {
    return kind == OutgameObjGameSetting::kShapeArrowLeft || kind == OutgameObjGameSetting::kShapeArrowRight;
}

}  // namespace

void OutgameObjGameSetting::OnPointer(uint32_t messageId, uint32_t kind) {
    using rk::ui::UIPointerMessage;
    const bool armedPage = page_ == kPageRules || page_ == kPageHandicap || page_ == kPageOptions;
    if (messageId == UIPointerMessage::kLeft) {
        if (armedPage && pointer_.arrowHeld) pointer_ = {};
        return;
    }
    if (state_ != kStateInput) return;
    const bool tapped = messageId == UIPointerMessage::kTapped;
    if (pointer_.arrowHeld) pointer_ = {};
    int32_t target = -1;
    bool arrow = false;
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap:
            if (kind < kMainButtonCount) target = static_cast<int32_t>(kind);
            break;
        case kPageRules:
        case kPageOptions:
            arrow = IsArrowSide(kind);
            target = arrow ? static_cast<int32_t>(kind) : PointerRowTarget(kind);
            break;
        case kPageHandicap:
            // Hovering an arrow arms it; only a tap counts on the whole view.
            if (kind != kShapeWholeView || tapped) target = static_cast<int32_t>(kind);
            arrow = !tapped && kind != kShapeWholeView;
            break;
        case kPageAdventure:
            if (tapped && kind == kShapeMainButton) pointer_.clicked = true;
            return;
        default: return;
    }
    if (target < 0) return;
    pointer_.target = target;
    pointer_.arrowHeld = arrow;
    pointer_.page = page_;
    if (tapped) {
        pointer_.clicked = true;
    } else {
        pointer_.hovering = true;
    }
}

int32_t OutgameObjGameSetting::PointerRowTarget(uint32_t kind) const {
    const bool rules = page_ == kPageRules;
    const uint32_t rows = rules ? kRuleRows : kOptionRows;
    const uint32_t first = rules ? kShapeRuleRow : kShapeOptionRow;
    if (kind >= first && kind < first + rows) return static_cast<int32_t>(kind - first);
    if (kind == kShapeReset) return static_cast<int32_t>(rows);
    if (kind == kShapeConfirm) return static_cast<int32_t>(rows + 1);
    return -1;
}

// A tap on an arrow side steps once; a held pointer button steps again at each auto-repeat,
// as a held key does. The press itself is left to the tap, so that a click steps only once.
int32_t OutgameObjGameSetting::PointerArrowStep(const FrameInput& input) const {
    if (!pointer_.arrowHeld || !IsArrowSide(static_cast<uint32_t>(pointer_.target))) return 0;
    const bool repeated = input.active.Repeated(PageButtons::kPointer) && !input.active.Pressed(PageButtons::kPointer);
    if (!pointer_.clicked && !repeated) return 0;
    return pointer_.target == static_cast<int32_t>(kShapeArrowLeft) ? -1 : 1;
}

const rk::ui::UIShape* OutgameObjGameSetting::FindPointerShape(uint32_t kind) const {
    for (const PageShape& entry : shapes_) {
        if (entry.kind == kind) return entry.shape;
    }
    return nullptr;
}

void OutgameObjGameSetting::AddShape(const LayerControlBase& owner, const char* cast, uint32_t kind,
                                     uint32_t priority) {
    Orvanite::Cast* found = owner.IsBound() ? owner.GetLayer().FindCast(cast) : nullptr;
    rk::ui::UIShape* shape = found != nullptr ? collider_->AddCastQuadShape(priority, found) : nullptr;
    if (shape == nullptr) return;
    shape->SetKindId(kind);
    shapes_.push_back({shape, &owner, kind});
}

void OutgameObjGameSetting::AddPageShapes() {
    if (collider_ == nullptr) return;
    switch (page_) {
        case kPageMain:
        case kPageMainAfterHandicap:
        case kPageAdventure:
            for (uint32_t b = 0; b < kMainButtonCount; ++b) {
                AddShape(mainButtons_[b], kMainButtonCasts[b], kShapeMainButton + b, kPriorityButton);
            }
            break;
        case kPageRules:
        case kPageOptions: {
            const bool rules = page_ == kPageRules;
            const uint32_t rows = rules ? kRuleRows : kOptionRows;
            for (uint32_t row = 0; row < rows; ++row) {
                const LayerControlBase& control = rules ? static_cast<const LayerControlBase&>(ruleRows_[row])
                                                        : optionRowControls_[row];
                AddShape(control, kRowCast, (rules ? kShapeRuleRow : kShapeOptionRow) + row, kPriorityButton);
            }
            AddShape(confirmButton_, kConfirmCast, kShapeConfirm, kPriorityButton);
            AddShape(resetButton_, kResetCast, kShapeReset, kPriorityButton);
            AddShape(pageArrow_, kArrowLeftCast, kShapeArrowLeft, kPriorityArrow);
            AddShape(pageArrow_, kArrowRightCast, kShapeArrowRight, kPriorityArrow);
            break;
        }
        case kPageHandicap: {
            for (uint32_t a = 0; a < arrows_.size(); ++a) {
                AddShape(arrows_[a], kHandicapUpCast, kShapeArrowLeft + 2 * a, kPriorityArrow);
                AddShape(arrows_[a], kHandicapDownCast, kShapeArrowLeft + 2 * a + 1, kPriorityArrow);
            }
            const rk::ui::UIPoint view[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
            if (rk::ui::UIShape* shape = collider_->AddPolygonShape(kPriorityWholeView, view, 4)) {
                shape->SetKindId(kShapeWholeView);
                shapes_.push_back({shape, &handiSet_, kShapeWholeView});
            }
            break;
        }
        default: break;
    }
    collider_->SetEnabled(true);
}

// A shape takes the pointer while its control's layer shows; the left-right arrow only while
// a row has the cursor.
void OutgameObjGameSetting::RefreshPageShapes() {
    const bool rowPage = page_ == kPageRules || page_ == kPageOptions;
    const uint32_t rows = page_ == kPageRules ? kRuleRows : kOptionRows;
    for (PageShape& entry : shapes_) {
        bool enabled = entry.owner->IsVisible();
        if (rowPage && IsArrowSide(entry.kind)) enabled = enabled && cursor_ < rows;
        entry.shape->SetEnabled(enabled);
    }
}

void OutgameObjGameSetting::RemovePageShapes() {
    pointer_ = {};
    if (collider_ == nullptr) return;
    for (const PageShape& entry : shapes_) collider_->RemoveShape(entry.shape);
    shapes_.clear();
    collider_->SetEnabled(false);
}

}  // namespace app::ui
