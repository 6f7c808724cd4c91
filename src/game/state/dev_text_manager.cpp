#include "src/game/state/dev_text_manager.h"

#include <cstdarg>
#include <cstdio>

#include "engine/framework/game/game_manager.h"
#include "engine/framework/game/game_service_class.h"

namespace app::dbg {
namespace {

const rk::game::GameServiceClass kDevTextManagerClass{"DevTextManager", &DevTextManager::Create};

constexpr uint32_t kToggleHold = 0x4000 | 0x8000 | 0x0100 | 0x0200;
constexpr uint32_t kToggleRepeat = 0x0040;

void SetFormattedLine(DevTexts* texts, uint32_t line, const char* format, va_list arguments) {
    char text[DevTextManager::kMaxLineText];
    std::vsnprintf(text, sizeof(text), format, arguments);
    texts->SetLineText(line, text);
}

}  // namespace

const rk::game::GameServiceClass* DevTextManager::GetClassRecordStatic() { return &kDevTextManagerClass; }

rk::game::GameService* DevTextManager::Create(qel::fnd::IAllocator* allocator) {
    return new (allocator) DevTextManager(allocator);
}

DevTextManager::~DevTextManager() { DestroyTexts(); }

DevTexts* DevTextManager::GetTexts() const {
    if (!texts_.IsAlive()) return nullptr;
    return static_cast<DevTexts*>(texts_.Get());
}

void DevTextManager::CreateTexts(int32_t lineCount, uint32_t color, uint8_t visible) {
    DestroyTexts();
    rk::game::GameManager* manager = GetManager();
    if (manager == nullptr) return;
    auto* texts = new (GetAllocator()) DevTexts(GetAllocator());
    if (texts == nullptr) return;
    texts->Configure(DevTexts::Configuration{lineCount, color, visible});
    manager->AddGameObjectWithName(texts, "DevTexts", false);
    texts_ = rk::game::GameObjectHandle(texts);
    visible_ = visible;
}

void DevTextManager::CreateDefaultTexts(uint8_t visible) { CreateTexts(kDefaultLineCount, kDefaultColor, visible); }

void DevTextManager::DestroyTexts() {
    if (DevTexts* texts = GetTexts()) texts->Kill();
    texts_ = rk::game::GameObjectHandle();
}

void DevTextManager::ClearTexts() {
    if (DevTexts* texts = GetTexts()) texts->ClearLines();
}

void DevTextManager::SetLineColor(uint32_t line, uint32_t color) {
    if (DevTexts* texts = GetTexts()) texts->SetLineColor(line, color);
}

void DevTextManager::SetLinePosition(uint32_t line, const float* point) {
    DevTexts* texts = GetTexts();
    if (texts != nullptr && point != nullptr) texts->SetLinePosition(line, {point[0], point[1]});
}

void DevTextManager::SetLineSpacing(uint32_t line, float spacing) {
    if (DevTexts* texts = GetTexts()) texts->SetLineSpacing(line, spacing);
}

void DevTextManager::PrintLine(uint32_t line, const char* format, ...) {
    DevTexts* texts = GetTexts();
    if (texts == nullptr) return;
    va_list arguments;
    va_start(arguments, format);
    SetFormattedLine(texts, line, format, arguments);
    va_end(arguments);
}

void DevTextManager::PrintBelow(uint32_t line, const char* format, ...) {
    DevTexts* texts = GetTexts();
    if (texts == nullptr) return;
    if (line > 0) {
        DevTextWriter::Point above = texts->GetLinePosition(line - 1);
        above.y += texts->GetLineSpacing(line - 1);
        texts->SetLinePosition(line, above);
    }
    va_list arguments;
    va_start(arguments, format);
    SetFormattedLine(texts, line, format, arguments);
    va_end(arguments);
}

void DevTextManager::AddBox(const DevTexts::Box& box) {
    if (DevTexts* texts = GetTexts()) texts->AddBox(box);
}

void DevTextManager::UpdateService(const rk::game::StepTiming&) {
    const DevOverlayLinks& links = GetDevOverlayLinks();
    if (links.inputInitialized == nullptr || !links.inputInitialized()) return;
    DevTexts* texts = GetTexts();
    if (texts == nullptr || links.currentPlayer == nullptr || links.heldButtons == nullptr ||
        links.repeatButtons == nullptr) {
        return;
    }
    const uint32_t player = links.currentPlayer();
    if ((links.heldButtons(player) & kToggleHold) != kToggleHold) return;
    if ((links.repeatButtons(player) & kToggleRepeat) == 0) return;
    visible_ = visible_ != 0 ? 0 : 1;
    texts->SetVisible(visible_);
}

}  // namespace app::dbg
