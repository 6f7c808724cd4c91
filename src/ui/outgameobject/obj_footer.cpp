#include "src/ui/outgameobject/obj_footer.h"

#include <algorithm>
#include <array>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_object_class.h"
#include "engine/ui/collision/goc_ui_collider.h"
#include "engine/ui/collision/ui_pointer_message.h"
#include "engine/ui/collision/ui_shape.h"
#include "engine/ui/collision/ui_collision_world.h"
#include "engine/ui/element/goc_ui_composition.h"
#include "engine/ui/element/ui_text_element.h"
#include "engine/ui/sprite/goc_sprite.h"
#include "engine/ui/sprite/layer_controller.h"
#include "engine/ui/sprite/res_orvanite_project.h"
#include "engine/ui/text/text_app_module.h"
#include "src/system/input.h"
#include "src/system/win/input_win.h"
#include "src/ui/outgameobject/guide_icon_shapes.h"
#include "src/ui/layout_text_helpers.h"
#include "src/ui/outgameobject/outgame_messages.h"
#include "src/ui/outgameobject/screen_widgets.h"

namespace app::ui {
namespace {

constexpr const char* kFooterProject = "ui_button";
constexpr const char* kMenuLayer = "menu";
constexpr const char* kWhiteBoxLayer = "white_box";

// Label n's key: the numbers run with a few variants and without 41.
constexpr std::array<const char*, ObjFooter::kLabelCount> kLabelKeys = {
    "operationguide_00", "operationguide_01", "operationguide_02", "operationguide_03", "operationguide_04",
    "operationguide_05", "operationguide_06", "operationguide_07", "operationguide_08", "operationguide_09",
    "operationguide_10", "operationguide_11", "operationguide_12", "operationguide_13", "operationguide_14",
    "operationguide_15", "operationguide_16", "operationguide_17", "operationguide_18", "operationguide_18_1",
    "operationguide_19", "operationguide_20", "operationguide_21", "operationguide_22", "operationguide_23",
    "operationguide_24", "operationguide_25", "operationguide_26", "operationguide_27", "operationguide_28",
    "operationguide_29", "operationguide_30", "operationguide_31", "operationguide_32_pad", "operationguide_33",
    "operationguide_34_lesson", "operationguide_35_lesson", "operationguide_36_alt", "operationguide_37_alt",
    "operationguide_38_alt", "operationguide_39", "operationguide_40", "operationguide_42", "operationguide_43",
    "operationguide_44", "operationguide_45", "operationguide_46", "operationguide_47", "operationguide_48"};

// The buttons each guide names, in the order of its text ("A Decide  B Back": decide, back).
// Codes: 0 back, 1 decide, 4 voice, 5 random, 6 start.
constexpr ObjFooter::GuideRow kNoButtons = {0, {45, 45, 45, 45, 45, 45}};
struct LabelRow {
    int32_t label;
    ObjFooter::GuideRow row;
};
constexpr LabelRow kGuideRows[] = {
    {0, {0, {1, 0, 45, 45, 45, 45}}},  {4, {0, {1, 0, 5, 4, 6, 45}}},   {6, {0, {0, 45, 45, 45, 45, 45}}},
    {7, {0, {1, 0, 4, 6, 45, 45}}},    {8, {0, {1, 0, 6, 45, 45, 45}}},  {9, {0, {1, 0, 5, 6, 45, 45}}},
    {13, {0, {1, 0, 45, 45, 45, 45}}}, {15, {0, {1, 4, 6, 45, 45, 45}}}, {16, {0, {1, 6, 45, 45, 45, 45}}},
    {10, {0, {45, 45, 1, 0, 45, 45}}},
    // The team setting's: details 16 (a character) or 19 (a card), release 17, delete cards 18,
    // favourite 10, sort 23, discard selected 24, explain 37.
    {21, {0, {1, 0, 19, 17, 18, 45}}}, {25, {0, {1, 0, 19, 10, 23, 18}}}, {26, {0, {1, 0, 24, 23, 45, 45}}},
    {40, {0, {1, 0, 16, 4, 45, 45}}},  {41, {0, {1, 0, 16, 45, 45, 45}}}, {43, {0, {1, 0, 37, 45, 45, 45}}},
    // The club select's: the top face button 17 (room making, a watched room's rules) and the
    // left face button 11 (reload); the arrows' names take no tap.
    {31, {0, {45, 1, 0, 17, 11, 45}}}, {19, {0, {45, 45, 0, 11, 45, 45}}}, {18, {0, {1, 0, 17, 11, 45, 45}}},
    // The club standby's: profiles 11 (the left face button), invite 32 (the top face button),
    // remove 39 (the left shoulder) and the spectators 40 (the right shoulder). The host's guide
    // names one more than a row holds: its spectators are reached by the balloon's tap too.
    {32, {0, {45, 1, 0, 11, 32, 40}}}, {34, {0, {45, 1, 0, 11, 32, 39}}},
    // A lesson's: the text's next 30, the automatic advance on 29 (off 31), back.
    {35, {0, {30, 29, 0, 45, 45, 45}}}, {36, {0, {30, 31, 0, 45, 45, 45}}},
};

const rk::game::GameObjectClass kFooterClass("ObjFooter", sizeof(ObjFooter), &ObjFooter::Create);

rk::ui::LayerController* MakeFooterLayer(rk::ui::GOCSprite* sprite, const char* layer, uint16_t id, bool visible) {
    rk::ui::LayerController* controller = sprite->CreateLayerController(kFooterProject, layer, id);
    if (controller != nullptr) controller->SetVisible(visible);
    return controller;
}

}  // namespace

ObjFooter::GuideRow ObjFooter::GetGuideRow(int32_t label) {
    for (const LabelRow& entry : kGuideRows) {
        if (entry.label == label) return entry.row;
    }
    return kNoButtons;
}

const char* ObjFooter::GetLabelKey(int32_t label) {
    return label >= 0 && label < kLabelCount ? kLabelKeys[static_cast<size_t>(label)] : nullptr;
}

std::string ObjFooter::GetHelpTextKey(int32_t label, uint32_t deviceKind) {
    const char* key = GetLabelKey(label);
    if (key == nullptr) return {};
    std::string name;
    GetPlatformTextProjectName(key, &name, deviceKind == kDeviceKeyboard ? kVariantTextPlatform : kPlainTextPlatform);
    return name;
}

rk::game::GameObject* ObjFooter::Create(qel::fnd::IAllocator* allocator) { return new (allocator) ObjFooter(allocator); }

const rk::game::GameObjectClass* ObjFooter::GetStaticClass() { return &kFooterClass; }

ObjFooter::ObjFooter(qel::fnd::IAllocator* allocator) : rk::game::GameObject(allocator) {
    SetLayer(kLayer);
    SetOwnPhaseMask(1u << kShapePhase);
    Input::AddInputListener(this);
}

ObjFooter::~ObjFooter() { Input::RemoveInputListener(this); }

void ObjFooter::OnRemovedFromGame(rk::game::GameManager* manager) {
    // The guide's keys were the input layer's only while the footer showed them.
    Input::ClearMenuShortcuts();
    RemoveTouchShapes();
    receiver_ = nullptr;
    rk::game::GameObject::OnRemovedFromGame(manager);
}

void ObjFooter::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    rk::game::GameObject::Update(timing, phase);
    if (phase == kShapePhase) UpdateColliders();
}

void ObjFooter::SetLabels(const Labels& labels) { labels_ = labels; }

uint32_t ObjFooter::CurrentDeviceKind() {
    return screen_widgets::CurrentInputDevice(0) == screen_widgets::kKeyboardDevice ? kDeviceKeyboard : kDevicePad;
}

void ObjFooter::OnAddedToGame(rk::game::GameManager* manager) {
    rk::game::GameObject::OnAddedToGame(manager);
    if (project_ == nullptr) project_ = rk::ui::GetProjectResource(kFooterProject);
    if (project_ != nullptr) {
        sprite_ = static_cast<rk::ui::GOCSprite*>(CreateComponent(rk::ui::GOCSprite::GetStaticClass()));
    }
    if (sprite_ != nullptr) {
        AddComponent(sprite_);
        rk::ui::GOCSprite::SetupDesc desc;
        desc.project = project_;
        desc.drawPriority = static_cast<uint8_t>(labels_.drawPriority);
        sprite_->Setup(desc);
        menu_ = MakeFooterLayer(sprite_, kMenuLayer, 0, labels_.menuVisible != 0);
        if (menu_ != nullptr) (void)menu_->ApplyAnimationAtFrame(labels_.dialogueVariant != 0 ? "PRM_manzai" : "PRM_help", 0.0f);
        whiteBox_ = MakeFooterLayer(sprite_, kWhiteBoxLayer, 1, labels_.whiteBoxVisible != 0);
        composition_ = static_cast<rk::ui::GOCUIComposition*>(CreateComponent(rk::ui::GOCUIComposition::GetStaticClass()));
        if (composition_ != nullptr) {
            composition_->Setup(rk::ui::GOCUIComposition::SetupDesc{});
            AddComponent(composition_);
            composition_->BuildElements(sprite_->GetProject());
            composition_->StartElements();
        }
    }
    if (manager != nullptr && manager->GetService(rk::ui::UICollisionWorld::GetStaticClass()) != nullptr) {
        collider_ = static_cast<rk::ui::GOCUICollider*>(CreateComponent(rk::ui::GOCUICollider::GetStaticClass()));
        if (collider_ != nullptr) {
            AddComponent(collider_);
            collider_->SetEnabled(true);
        }
    }
    if (GetLabelKey(labels_.label) != nullptr) {
        RegisterGuideKeys();
        WriteHelpText(CurrentDeviceKind());
    }
    rebuildShapes_ = true;
}

void ObjFooter::RegisterGuideKeys() const {
    Input::ClearMenuShortcuts();
    for (uint32_t code : GetGuideRow(labels_.label).codes) {
        if (code != kNoButton) Input::AddMenuShortcut(code);
    }
}

void ObjFooter::ChangeLabel(int32_t label, bool deviceFollow) {
    if (label == labels_.label) return;
    labels_.deviceFollow = deviceFollow ? 1 : 0;
    labels_.label = label;
    RegisterGuideKeys();
    rebuildShapes_ = true;
    if (label == kNoLabel) {
        if (menu_ != nullptr) menu_->SetVisible(false);
        return;
    }
    if (menu_ != nullptr) menu_->SetVisible(true);
    WriteHelpText(CurrentDeviceKind());
}

rk::ui::UITextElement* ObjFooter::FindHelpText() const {
    if (composition_ == nullptr) return nullptr;
    const char* element = labels_.dialogueVariant != 0 ? "sysf_help_manzai" : "sysf_help";
    return dynamic_cast<rk::ui::UITextElement*>(composition_->FindElementIn(kMenuLayer, element));
}

void ObjFooter::WriteHelpText(uint32_t deviceKind) {
    helpKey_ = GetHelpTextKey(labels_.label, deviceKind);
    ++textWrites_;
    if (rk::ui::UITextElement* text = FindHelpText()) text->SetText(helpKey_);
}

void ObjFooter::RemoveTouchShapes() {
    if (collider_ != nullptr) {
        for (rk::ui::UIShape* shape : touchShapes_) collider_->RemoveShape(shape);
    }
    touchShapes_.clear();
}

void ObjFooter::UpdateColliders() {
    if (collider_ == nullptr || !rebuildShapes_) return;
    RemoveTouchShapes();
    if (GetLabelKey(labels_.label) == nullptr) {
        rebuildShapes_ = false;
        return;
    }
    rk::ui::UITextElement* text = FindHelpText();
    // The names are placed where the text is laid out: until then, the shapes wait. A key
    // without a text shows nothing to wait for.
    if (text != nullptr && text->HasText() && LaidOutText(*text).empty()) return;
    const GuideRow row = GetGuideRow(labels_.label);
    if (text != nullptr) AddGuideShapes(*text, row);
    if (row.wholeScreen != 0) {
        const rk::ui::UIPoint screen[4] = {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
        // Below the buttons' shapes, which are tested first.
        if (rk::ui::UIShape* shape = collider_->AddPolygonShape(0, screen, 4)) {
            shape->SetKindId(kWholeScreenCode);
            touchShapes_.push_back(shape);
        }
    }
    rebuildShapes_ = false;
}

void ObjFooter::AddGuideShapes(rk::ui::UITextElement& text, const GuideRow& row) {
    const std::vector<GuideIconSpan> icons = FindGuideIcons(LaidOutText(text));
    const size_t count = std::min<size_t>(icons.size(), kGuideButtons);
    for (size_t i = 0; i < count; ++i) {
        const uint32_t code = row.codes[i];
        if (code >= kFirstUntouchableCode) continue;
        rk::ui::UIShape* shape = AddTextSpanShape(*collider_, text, icons[i], static_cast<uint32_t>(labels_.drawPriority));
        if (shape == nullptr) continue;
        shape->SetKindId(code);
        touchShapes_.push_back(shape);
    }
}

void ObjFooter::FollowDevice(uint32_t deviceKind) {
    if (labels_.deviceFollow == 0) return;
    WriteHelpText(deviceKind);
    // A new wording moves the names: their shapes follow unless kept.
    if (labels_.keepShapes == 0) rebuildShapes_ = true;
}

void ObjFooter::OnInputEvent(const Input::InputDeviceEvent& event) {
    constexpr uint32_t kMenuPlayer = 0;
    if (event.player == kMenuPlayer) FollowDevice(CurrentDeviceKind());
}

void ObjFooter::OnButtonTapped(uint32_t code) {
    if (receiver_ != nullptr && receiver_->OnFooterButton(code)) return;
    Input::ApplyKeyFlags(code);
}

bool ObjFooter::DispatchMessage(rk::fnd::Message& message) {
    switch (message.GetId()) {
        case MsgFooterChangeTextLabel::kId: {
            const FooterLabelChange& change = static_cast<const MsgFooterChangeTextLabel&>(message).value;
            ChangeLabel(change.label, change.deviceFollow);
            return true;
        }
        case MsgFooterSetTouchEnabled::kId:
            if (collider_ != nullptr) collider_->SetEnabled(static_cast<const MsgFooterSetTouchEnabled&>(message).value);
            return true;
        case MsgFooterShowWhiteBox::kId:
            if (whiteBox_ != nullptr) whiteBox_->SetVisible(static_cast<const MsgFooterShowWhiteBox&>(message).value);
            return true;
        case MsgSetFooterTouchListener::kId: {
            const FooterTouchListenerChange& change = static_cast<const MsgSetFooterTouchListener&>(message).value;
            if (change.on != 0) receiver_ = change.listener;
            else if (receiver_ == change.listener) receiver_ = nullptr;
            return true;
        }
        case rk::ui::UIPointerMessage::kTapped:
            OnButtonTapped(static_cast<const rk::ui::UIPointerMessage&>(message).GetKindId());
            return true;
        case rk::ui::UIPointerMessage::kEntered:
            return true;
        case app::input::MsgChangeLastInputDevice::kId:
            FollowDevice(static_cast<const app::input::MsgChangeLastInputDevice&>(message).GetDevice() != 0 ? kDeviceKeyboard
                                                                                                          : kDevicePad);
            return true;
        default:
            return rk::game::GameObject::DispatchMessage(message);
    }
}

}  // namespace app::ui
