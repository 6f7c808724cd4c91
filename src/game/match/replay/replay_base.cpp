#include "src/game/match/replay/replay_base.h"

#include <cstring>
#include <new>

#include "src/system/save/ext_save_data_utility.h"

namespace Gumo::Replay {
namespace {

using Store = ExtSaveDataUtility;
static_assert(Store::kHeaderSize == sizeof(Header));
static_assert(Store::kReplaySize == sizeof(Image));

const Header& StoredHeader(const uint8_t* table, uint32_t slot) {
    return *reinterpret_cast<const Header*>(table + Store::kHeaderSize * slot);
}

// Days since 1 March of year 0 of the proleptic calendar, enough to order two dates.
uint32_t DayNumber(uint32_t year, uint32_t month, uint32_t day) {
    if (month < 1 || month > 12) month = 1;
    const uint32_t y = month <= 2 ? year - 1 : year;
    const uint32_t m = month <= 2 ? month + 9 : month - 3;
    return y * 365 + y / 4 - y / 100 + y / 400 + (153 * m + 2) / 5 + day;
}

}  // namespace

SaveDialog::Answer AgreeingSaveDialog::GetAnswer() const {
    if (!open_) return Answer::kNone;
    const bool question = kind_ == Kind::kSizeOver || kind_ == Kind::kWrite ||
                          kind_ == Kind::kOverwrite;
    return question ? Answer::kYes : Answer::kClose;
}

uint32_t CreationDayNumber(const Header& header) {
    return DayNumber(2000 + header.createdYear.Get() % 100, header.createdMonth, header.createdDay);
}

void RegisterReplayStoreTests() { Store::SetSameReplayTest(&IsSameHeaderBytes); }

ReplayBase::ReplayBase(TaskBase* owner) : TaskBase::WorkClass(owner), dialog_(&agreeing_) {
    // The store's test is the same for every match: the first replay object of the process
    // registers it, once, so matches built on two threads at once do not both write it.
    static const bool registered = (RegisterReplayStoreTests(), true);
    static_cast<void>(registered);
}

ReplayBase::~ReplayBase() = default;

void ReplayBase::SetSaveDialog(SaveDialog* dialog) { dialog_ = dialog ? dialog : &agreeing_; }

bool ReplayBase::StartSave(const Image* image, bool askFirst) {
    Store* store = Store::GetInstance();
    if (image == nullptr || store == nullptr || saveState_ != 0) return false;
    headerCopy_.reset(new (std::nothrow) uint8_t[Store::kHeaderTableSize]);
    if (!headerCopy_ || !store->RequestLoadHeaderTable(headerCopy_.get())) {
        headerCopy_.reset();
        return false;
    }
    saveImage_ = image;
    askFirst_ = askFirst;
    imageClass_ = image->header.ownerClass != 0 ? 1 : 0;
    oldestSlot_ = 0;
    saved_ = false;
    closed_ = false;
    frames_ = 0;
    saveState_ = 1;
    return true;
}

void ReplayBase::EndSave() {
    saveState_ = 0;
    headerCopy_.reset();
}

void ReplayBase::RequestStoreSave() {
    Store* store = Store::GetInstance();
    dialog_->Open(SaveDialog::Kind::kWriting, 0, 0);
    if (store == nullptr || !store->RequestSaveReplay(saveImage_)) {
        saveState_ = 16;  // the store refused the request: tell the player, save nothing
        return;
    }
    frames_ = 0;
    saveState_ = 11;
}

void ReplayBase::ScanStore() {
    const uint8_t* table = headerCopy_.get();
    classCount_[0] = classCount_[1] = 0;
    for (uint32_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const Header& stored = StoredHeader(table, slot);
        if (IsSameHeader(stored, saveImage_->header) && HasMagic(stored)) {
            dialog_->Open(SaveDialog::Kind::kSaved, 0, 0);
            saveState_ = 15;
            return;
        }
    }
    for (uint32_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const Header& stored = StoredHeader(table, slot);
        if (HasMagic(stored)) ++classCount_[stored.ownerClass != 0 ? 1 : 0];
    }
    if (classCount_[imageClass_] < kClassLimit) {
        if (askFirst_) {
            dialog_->Open(SaveDialog::Kind::kWrite, 0, 0);
            saveState_ = 8;
        } else {
            RequestStoreSave();
        }
        return;
    }
    // The class is full: offer to replace its oldest replay that is not protected. Slots
    // outside 1..100 and protected replays are never chosen.
    oldestSlot_ = 0;
    oldestDay_ = 0;
    for (uint32_t slot = kFirstSlot; slot <= kLastSlot; ++slot) {
        const Header& stored = StoredHeader(table, slot);
        if (!HasMagic(stored) || (stored.ownerClass != 0 ? 1 : 0) != imageClass_) continue;
        if ((stored.flags.Get() & kProtectedFlag) != 0) continue;
        const uint32_t day = CreationDayNumber(stored);
        if (oldestSlot_ == 0 || day < oldestDay_) {
            oldestSlot_ = slot;
            oldestDay_ = day;
        }
    }
    if (oldestSlot_ == 0) {
        saveState_ = 16;  // every replay of the class is protected
        return;
    }
    dialog_->Open(SaveDialog::Kind::kOverwrite, 0, 0);
    saveState_ = 9;
}

void ReplayBase::StepSave() {
    Store* store = Store::GetInstance();
    const SaveDialog::Answer answer = dialog_->GetAnswer();
    switch (saveState_) {
        case 0:
            return;
        case 1:
            if (IsFull()) {
                dialog_->Open(SaveDialog::Kind::kSizeOver, 0, 0);
                saveState_ = 2;
            } else {
                saveState_ = 3;
            }
            return;
        case 2:
            if (answer == SaveDialog::Answer::kNo) EndSave();
            else if (answer == SaveDialog::Answer::kYes) saveState_ = 3;
            return;
        case 3:
            if (store == nullptr) {
                saveState_ = 16;
                return;
            }
            if (store->IsBusy()) return;  // the header copy is still being made
            ScanStore();
            return;
        case 8:
        case 9:
            if (answer == SaveDialog::Answer::kNo) {
                dialog_->Close();
                EndSave();
            } else if (answer == SaveDialog::Answer::kYes) {
                if (saveState_ == 8) {
                    RequestStoreSave();
                } else {
                    dialog_->Open(SaveDialog::Kind::kDelete, 0, 0);
                    frames_ = 0;
                    saveState_ = (store != nullptr && store->RequestEraseSlot(oldestSlot_)) ? 10 : 16;
                }
            }
            return;
        case 10:
            if (store == nullptr || store->IsBusy()) return;
            if (++frames_ < kDialogHoldFrames) return;
            if (store->GetResult() != ExtSaveDataUtility::Result::kWritten) return;  // keeps waiting
            dialog_->Close();
            if (classCount_[imageClass_] > 0) --classCount_[imageClass_];
            saveState_ = 14;
            return;
        case 14:
            if (dialog_->IsIdle()) RequestStoreSave();
            return;
        case 11:
            if ((store != nullptr && store->IsBusy()) || !dialog_->IsIdle()) return;
            if (++frames_ < kDialogHoldFrames) return;
            dialog_->Close();
            saveState_ = store != nullptr && store->GetResult() == ExtSaveDataUtility::Result::kWritten
                             ? 12
                             : 17;
            return;
        case 7:
        case 12:
            saved_ = true;
            if (saveState_ == 12 && !askFirst_) {
                EndSave();
                return;
            }
            dialog_->Open(imageClass_ == 0 ? SaveDialog::Kind::kWrittenYours
                                           : SaveDialog::Kind::kWrittenOthers,
                          classCount_[imageClass_] + 1u, kClassLimit);
            saveState_ = 15;
            return;
        case 15:
            if (answer == SaveDialog::Answer::kClose) {
                dialog_->Close();
                EndSave();
            }
            return;
        case 16:
        case 17:
            dialog_->Open(SaveDialog::Kind::kOver, 0, 0);
            saveState_ = 18;
            return;
        case 18:
            if (answer == SaveDialog::Answer::kClose) {
                dialog_->Close();
                closed_ = true;
                EndSave();
            }
            return;
        default:
            EndSave();
            return;
    }
}

}  // namespace Gumo::Replay
