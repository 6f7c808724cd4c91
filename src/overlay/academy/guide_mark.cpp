#include "src/overlay/academy/guide_mark.h"

namespace Academy {

namespace {

constexpr int32_t kGuideMarkLastBlockKind = 6;

bool IsGuideMarkBlockTarget(int32_t value) { return value >= 0 && value <= kGuideMarkLastBlockKind; }

}  // namespace

cGuideMark::cGuideMark(uint8_t family) : family_(family) {
    if (family_ == kFamilyBlob) {
        size_ = kBlobSpriteSize;
    } else if (family_ == kFamilyBlock) {
        size_ = kBlockSpriteSize;
        patterns_.assign(kPatternCapacity, BlockCells{});
    }
}

void cGuideMark::SetCellSize(float cellWidth, float cellHeight) {
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
    offsetX_ = (size_ - cellWidth) * -0.5f + (family_ == kFamilyBlob ? kBlobFieldShift : 0.0f);
    offsetY_ = (size_ - cellHeight) * -0.5f;
}

void cGuideMark::Fill(const BlobCells& targets, bool active) {
    targets_ = targets;
    active_ = active;
}

bool cGuideMark::AddPattern(const BlockCells& cells) {
    if (family_ != kFamilyBlock || patternCount_ >= kPatternCapacity) return false;
    patterns_[static_cast<size_t>(patternCount_)] = cells;
    ++patternCount_;
    return true;
}

bool cGuideMark::AddFirstPattern(const BlockCells& cells, bool active) {
    if (!AddPattern(cells)) return false;
    active_ = active;
    return true;
}

void cGuideMark::NextPattern() {
    if (!nextPending_) return;
    ++currentPattern_;
    nextPending_ = false;
}

cGuideMark::BlockCells* cGuideMark::CurrentCells() {
    if (currentPattern_ < 0 || currentPattern_ >= patternCount_) return nullptr;
    return &patterns_[static_cast<size_t>(currentPattern_)];
}

const cGuideMark::BlockCells* cGuideMark::CurrentCells() const {
    if (currentPattern_ < 0 || currentPattern_ >= patternCount_) return nullptr;
    return &patterns_[static_cast<size_t>(currentPattern_)];
}

void cGuideMark::StoreField(const GuideFieldReader& field) {
    if (family_ == kFamilyBlob) {
        blobSnapshot_.fill(0);
        for (int32_t row = 0; row < kBlobGuideRows; ++row) {
            for (int32_t column = 0; column < kBlobGuideColumns; ++column) {
                blobSnapshot_[static_cast<size_t>(column + kBlobGuideColumns * row)] =
                    field.BlobColour(column + kBlobFirstFieldColumn, row + kBlobFirstFieldRow);
            }
        }
    } else if (family_ == kFamilyBlock) {
        // Snapshot row 0 is the playfield's top row.
        for (int32_t row = 0; row < kBlockGuideRows; ++row) {
            for (int32_t column = 0; column < kBlockGuideColumns; ++column) {
                blockSnapshot_[static_cast<size_t>(column + kBlockGuideColumns * row)] =
                    field.BlockCell(column, kBlockGuideRows - 1 - row);
            }
        }
    }
}

int32_t cGuideMark::CheckSames(const GuideFieldReader& field) {
    if (!active_) return kNotActive;
    if (family_ == kFamilyBlob) return CheckBlob(field);
    if (family_ == kFamilyBlock) return CheckBlock(field);
    return kNotActive;
}

int32_t cGuideMark::CheckBlob(const GuideFieldReader& field) {
    bool wrong = false;
    for (int32_t index = 0; index < kBlobGuideCells; ++index) {
        const uint8_t now = field.BlobColour(index % kBlobGuideColumns + kBlobFirstFieldColumn,
                                             index / kBlobGuideColumns + kBlobFirstFieldRow);
        const auto cell = static_cast<size_t>(index);
        if (now == blobSnapshot_[cell]) continue;
        if (targets_[cell] != 0 && targets_[cell] == now) {
            targets_[cell] = 0;
        } else {
            wrong = true;
        }
    }
    if (wrong) return kWrong;
    for (uint8_t target : targets_) {
        if (target != 0) return kGoingOn;
    }
    return kDone;
}

int32_t cGuideMark::CheckBlock(const GuideFieldReader& field) {
    BlockCells* cells = CurrentCells();
    if (cells == nullptr) return kNotActive;
    bool wrong = false;
    for (int32_t index = 0; index < kBlockGuideCells; ++index) {
        const int32_t now = field.BlockCell(index % kBlockGuideColumns, kBlockGuideRows - 1 - index / kBlockGuideColumns);
        const auto cell = static_cast<size_t>(index);
        if (now == blockSnapshot_[cell]) continue;
        int32_t& target = (*cells)[cell];
        if (IsGuideMarkBlockTarget(target) && target == now) {
            target = kNoTarget;
        } else {
            wrong = true;
        }
    }
    if (wrong) return kWrong;
    for (int32_t value : *cells) {
        if (value != kNoTarget) return kGoingOn;
    }
    if (currentPattern_ + 1 < patternCount_) {
        nextPending_ = true;
        return kGoingOn;
    }
    return kDone;
}

std::vector<GuideSprite> cGuideMark::CollectSprites() const {
    std::vector<GuideSprite> sprites;
    if (!visible_) return sprites;
    auto place = [&](int32_t index, int32_t columns, int32_t column0) {
        const auto column = static_cast<float>(index % columns);
        const auto row = static_cast<float>(index / columns);
        sprites.push_back({static_cast<float>(column0) * size_, 0.0f, size_, size_, column * cellWidth_ + offsetX_,
                           -(row * cellHeight_ + offsetY_)});
    };
    if (family_ == kFamilyBlob) {
        for (int32_t index = 0; index < kBlobGuideCells; ++index) {
            const uint8_t colour = targets_[static_cast<size_t>(index)];
            if (colour != 0) place(index, kBlobGuideColumns, colour - 1);
        }
    } else if (const BlockCells* cells = CurrentCells()) {
        for (int32_t index = 0; index < kBlockGuideCells; ++index) {
            const int32_t kind = (*cells)[static_cast<size_t>(index)];
            if (IsGuideMarkBlockTarget(kind)) place(index, kBlockGuideColumns, kind);
        }
    }
    return sprites;
}

}  // namespace Academy
