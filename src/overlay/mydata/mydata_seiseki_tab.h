#pragma once
#include <cstdint>
#include <string>

#include "src/overlay/mydata/mydata_tab_base.h"

struct SaveNetworkBlock;

namespace app::ui {

// What the records screen shares with its tabs: the cursor inside a tab's items, whether it
// is on the tab row, and a tab's request to give the cursor back to the tab row.
struct SeisekiScreenState {
    int32_t cursor = 0;
    bool tabRow = true;
    bool backRequest = false;
};

// Where the records are read: the network record and the endless-record area of the main
// record (608 bytes) of the primary user; null when there is none.
class RecordsSource {
public:
    virtual ~RecordsSource() = default;
    [[nodiscard]] virtual const SaveNetworkBlock* Network() = 0;
    [[nodiscard]] virtual const uint8_t* EndlessRecords() = 0;
};

class ProgramRecordsSource final : public RecordsSource {
public:
    const SaveNetworkBlock* Network() override;
    const uint8_t* EndlessRecords() override;
};

// The records tab: eleven panels (the first league's long panel above two columns of five)
// and the info panel, which shows the record of the panel under the cursor as the save data
// holds it now: league ratings, classes and level bars, club totals, the best endless runs
// per handicap and the four-block records. Nothing is written.
class MydataSeiseki_SeisekiTab final : public Mydata_TabBase {
public:
    static constexpr int32_t kPanelCount = 11;

    MydataSeiseki_SeisekiTab(SeisekiScreenState& screen, MydataView& view, RecordsSource& source);

    void Show() override;
    void Leave() override;
    void Focus() override;
    void Unfocus() override;
    bool SetCursor(int32_t index) override;
    [[nodiscard]] int32_t GetItemCount() const override { return kPanelCount; }
    [[nodiscard]] int32_t Neighbour(int32_t item, MydataDirection direction) const override;
    [[nodiscard]] const char* TitleKey() const override;

    // Fills the info panel for the cursor's panel.
    void RefreshInfo();
    // The placeholders and the club totals, written once the layout's texts exist.
    void SetDefaultTexts();

    // The text of a league class index.
    [[nodiscard]] static const char* LeagueClassKey(uint32_t classIndex);
    // The rank table's column a league record's rank is named in (0 to 2).
    [[nodiscard]] static int32_t RankColumnOf(int32_t record, uint32_t levelPercent);
    // The lit bars of the level graph (0 to 10) for a level percent.
    [[nodiscard]] static int32_t LitBars(uint32_t percent);

private:
    void ShowLeagueInfo(int32_t record);
    void ShowEndlessInfo(int32_t mode);
    void ShowMarathonInfo();
    void ShowFortyLineInfo();
    void ShowUltraInfo();
    void ShowPanelCursor();
    void SetValue(const char* element, uint32_t kind, uint32_t value, bool padded);
    void SetTime(const char* element, uint32_t frames);
    void SetCharacterName(const char* element, uint8_t character);
    // The picture of the record's character (in its second look when the record's skin word
    // is set) on the record's icon cast.
    void SetCharacterPicture(const char* icon, uint8_t character, uint32_t skin);

    SeisekiScreenState& screen_;
    MydataView& view_;
    RecordsSource& source_;
    bool firstShow_ = true;
    bool inItems_ = false;
};

}  // namespace app::ui
