#include "src/system/critical_section_obj.h"

namespace CriticalSection {

void CriticalSectionObj::Enter() {
    if (!lock_) return;
    lock_->Enter();
    ++depth_;
}

void CriticalSectionObj::Leave() {
    if (!lock_) return;
    --depth_;
    lock_->Leave();
}

bool CriticalSectionObj::TryEnter() {
    if (!lock_ || !lock_->TryEnter()) return false;
    ++depth_;
    return true;
}

void CriticalSectionObj::InitIfNeeded() {
    if (!lock_) lock_.emplace();
}

void CriticalSectionObj::DeleteIfInitialized() {
    lock_.reset();
    depth_ = 0;
}

}  // namespace CriticalSection
