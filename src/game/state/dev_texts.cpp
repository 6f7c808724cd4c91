#include "src/game/state/dev_texts.h"

#include <algorithm>

#include "src/game/state/dev_text_line.h"

namespace app::dbg {
namespace {

constexpr float kFontSize = 16.0f;
constexpr int32_t kLayer = 3;
const DevTextWriter::Point kOrigin{0.0f, 0.0f};

DevTextWriter* MakeWriter(qel::fnd::IAllocator* allocator) {
    const DevOverlayLinks& links = GetDevOverlayLinks();
    if (links.createWriter != nullptr) return links.createWriter(allocator);
    return new (allocator) DevTextLine(allocator);
}

}  // namespace

DevTexts::DevTexts(qel::fnd::IAllocator* allocator) : GameObject(allocator), lines_(allocator), boxes_(allocator) {
    SetLayer(kLayer);
}

DevTexts::~DevTexts() {
    for (uint64_t i = lines_.Count(); i-- > 0;) lines_[i]->Release();
    if (draw_ != nullptr) draw_->Release();
}

void DevTexts::Configure(const Configuration& configuration) {
    lineCount_ = configuration.lineCount;
    color_ = configuration.color;
    visibleAtStart_ = configuration.visible;
    (void)lines_.Reserve(static_cast<uint64_t>(std::max(lineCount_, 1)));
}

void DevTexts::OnAddedToGame(rk::game::GameManager*) {
    const DevOverlayLinks& links = GetDevOverlayLinks();
    if (!renderable_) {
        for (int32_t i = 0; i < lineCount_; ++i) {
            DevTextWriter* writer = MakeWriter(GetAllocator());
            if (writer == nullptr) break;
            writer->AddRef();
            writer->SetFontSize(kFontSize);
            writer->SetColor(color_);
            writer->SetVisible((visibleAtStart_ & 0xFF) != 0);
            if (!lines_.PushBack(writer)) {
                writer->Release();
                break;
            }
        }
        if (links.addRenderable != nullptr) links.addRenderable(this);
        renderable_ = true;
    }
    DevDrawContext* draw = links.createDrawContext != nullptr ? links.createDrawContext(GetAllocator()) : nullptr;
    if (draw != nullptr) draw->AddRef();
    if (draw_ != nullptr) draw_->Release();
    draw_ = draw;
    if (draw_ != nullptr) draw_->SetVisible(false);
}

void DevTexts::OnRemovedFromGame(rk::game::GameManager*) {
    const DevOverlayLinks& links = GetDevOverlayLinks();
    if (renderable_ && links.removeRenderable != nullptr) links.removeRenderable(this);
    renderable_ = false;
}

void DevTexts::Update(const rk::game::StepTiming& timing, uint32_t phase) {
    if (phase == 0 && draw_ != nullptr) draw_->Step(timing.frameNumber);
}

void DevTexts::Draw(void* target) {
    if (draw_ != nullptr) {
        for (const Box& box : boxes_) draw_->DrawRectangle(box.first, box.second, box.color);
        if (!boxes_.IsEmpty()) {
            draw_->Render(target);
            draw_->Step(0);
        }
    }
    for (DevTextWriter* line : lines_) line->Draw(target);
}

void DevTexts::ResetLine(DevTextWriter* writer, const char* text) {
    const uint32_t color = writer->GetColor();
    writer->Clear();
    writer->SetColor(color);
    writer->Print(text);
}

void DevTexts::ClearLines() {
    for (DevTextWriter* line : lines_) ResetLine(line, "");
}

void DevTexts::SetLineText(uint32_t line, const char* text) {
    if (DevTextWriter* writer = GetLine(line)) ResetLine(writer, text);
}

void DevTexts::SetLineColor(uint32_t line, uint32_t color) {
    if (DevTextWriter* writer = GetLine(line)) writer->SetColor(color);
}

void DevTexts::SetLinePosition(uint32_t line, const DevTextWriter::Point& point) {
    if (DevTextWriter* writer = GetLine(line)) writer->SetCursor(point);
}

void DevTexts::SetLineSpacing(uint32_t line, float spacing) {
    if (DevTextWriter* writer = GetLine(line)) writer->SetLineSpacing(spacing);
}

DevTextWriter::Point DevTexts::GetLinePosition(uint32_t line) const {
    const DevTextWriter* writer = GetLine(line);
    return writer != nullptr ? writer->GetCursor() : kOrigin;
}

float DevTexts::GetLineSpacing(uint32_t line) const {
    const DevTextWriter* writer = GetLine(line);
    return writer != nullptr ? writer->GetLineSpacing() : 0.0f;
}

void DevTexts::SetVisible(uint8_t visible) {
    for (DevTextWriter* line : lines_) line->SetVisible(visible != 0);
    if (draw_ != nullptr) draw_->SetVisible(visible != 0);
}

void DevTexts::AddBox(const Box& box) { boxes_.PushBack(box); }

}  // namespace app::dbg
