#pragma once
#include <cstdint>

#include "src/overlay/mydata/mydata_seiseki_tab.h"

namespace app::ui {

// What the trophy tabs read of the trophies: the 43 unlock flags (null while they cannot be
// read), each trophy's kind, target and progress, and the date it was unlocked.
class TrophySource {
public:
    struct Date {
        uint32_t year, month, day, hour, minute;
    };
    static constexpr uint32_t kTrophyCount = 43;

    virtual ~TrophySource() = default;
    [[nodiscard]] virtual const uint8_t* UnlockFlags() = 0;
    [[nodiscard]] virtual uint32_t Kind(uint32_t trophy) = 0;
    [[nodiscard]] virtual uint32_t Threshold(uint32_t trophy) = 0;
    [[nodiscard]] virtual uint32_t Progress(uint32_t trophy) = 0;
    // False when the date cannot be read.
    virtual bool UnlockDate(uint32_t trophy, Date* date) = 0;
};

// The program's trophy system.
class ProgramTrophySource final : public TrophySource {
public:
    const uint8_t* UnlockFlags() override;
    uint32_t Kind(uint32_t trophy) override;
    uint32_t Threshold(uint32_t trophy) override;
    uint32_t Progress(uint32_t trophy) override;
    bool UnlockDate(uint32_t trophy, Date* date) override;
};

// One category's fourteen trophies (0 completion, 1 blob games, 2 four-block games) in rows
// of five, five and four, each with its picture when unlocked and the locked picture
// otherwise; the info panel shows the trophy under the cursor: its name, how it is won, and
// the date it was won or the progress towards it.
class MydataSeiseki_TrophyTab final : public Mydata_TabBase {
public:
    static constexpr int32_t kSlotCount = 14;
    static constexpr int32_t kLockedPattern = 14;

    MydataSeiseki_TrophyTab(SeisekiScreenState& screen, MydataView& view, TrophySource& source, int32_t category);

    void Show() override;
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override { return kSlotCount; }
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override;

    // Takes the unlock flags again (they may come after the tab was shown).
    void RefreshTrophyIcons();
    // The trophy index of a category's slot.
    [[nodiscard]] static uint32_t TrophyIndex(int32_t category, int32_t slot) {
        return static_cast<uint32_t>(category * kSlotCount + 1 + slot);
    }
    [[nodiscard]] bool IsUnlocked(int32_t slot) const;
    [[nodiscard]] int32_t GetCategory() const { return category_; }

private:
    void ShowTrophyInfo();
    void ShowTrophyCondition(int32_t slot);
    void ShowCursor();
    [[nodiscard]] const char* CategoryWord() const;

    SeisekiScreenState& screen_;
    MydataView& view_;
    TrophySource& source_;
    const int32_t category_;
    bool inItems_ = false;
    bool firstShow_ = true;
};

}  // namespace app::ui
