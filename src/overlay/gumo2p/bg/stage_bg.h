#pragma once
#include <cstdint>
#include <string>

#include "src/ui/outgameobject/legacy_layout.h"

class OrvaniteScenePlayer;
class TaskBase;

// The stage backgrounds' ids, text keys and package paths, and the choice of the stage a
// screen shows for the match. Id 2 is the plain backdrop, 3..44 the 42 stages, 0 and 1 two
// variants of the first stage's layout; ids from 45 up have no background.
namespace Gumo::P2P {

inline constexpr int32_t kPlainBackdropStage = 2;
inline constexpr int32_t kFirstStage = 3;
inline constexpr int32_t kLastStage = 44;
inline constexpr int32_t kStageIdCount = 45;
inline constexpr int32_t kTournamentStage = 27;

[[nodiscard]] bool IsStageBackgroundId(int32_t id);
// "stage%02d" with the id minus 3 for ids 3..44; false otherwise or for a null text.
bool FormatStageKey(std::string* out, int32_t id);
// The UI package of a background: the button package for id 2, the stage's own for 3..44.
bool FormatStageUiPackage(std::string* out, int32_t id);
// The stage a game kind plays on when nothing else is chosen.
[[nodiscard]] int32_t GameKindToIndexA(int32_t gameKind);

// What the stage choice reads of the match settings and the game kind's rule record.
struct StageChoice {
    int32_t playContext = 0;
    int32_t gameKind = 0;
    bool hasRuleRecord = false;
    bool randomStage = false;      // the rule record's random-stage flag
    int32_t fixedStage = 0;        // the rule record's stage when not random
    int32_t* pendingStage = nullptr;  // a random pick kept for the next call; negative = none
    uint32_t (*randomIndex)(uint32_t count) = nullptr;
};
struct StageList {
    uint8_t count = 0;
    const int32_t* ids = nullptr;
};
// The tournament stage in tournaments; otherwise the rule record's choice when the list holds
// it, else the game kind's stage.
[[nodiscard]] int32_t ChooseStageBackground(const StageList& list, const StageChoice& choice);

// The per-character field background key: "field_" and the character's code, "_2p" for the
// odd seat when the character has a second-side image, then the costume suffix. False for a
// character of 40 or more.
bool FormatFieldBgKey(std::string* out, uint32_t character, bool oddSeat, bool costume);

// The layout project a stage id's background plays (its first scene), or null for the plain
// backdrop and for ids outside the table.
[[nodiscard]] const char* StageProjectName(int32_t id);
// "ui/ingame_bg/" and the project's name: each stage project lies in a pack named after it.
[[nodiscard]] std::string StagePackOfProject(const char* project);

// One stage background: the first scene of the stage's layout project behind everything on
// the main screen. A background whose project is not loaded has no player and draws nothing.
class StagePackSource;

class StageBg {
public:
    static constexpr uint8_t kDrawPriority = 1;

    // Null for an id outside the table. The plain backdrop also turns the fade colour white.
    // The many-players argument does not change the background. A stage's pack is brought in
    // first through the given stage pack source (its match's), when there is one.
    [[nodiscard]] static StageBg* Create(TaskBase* owner, int32_t id, bool manyPlayers, StagePackSource* packs);
    // Deletes the scene player and the project; the caller then deletes the record.
    static void Release(StageBg* background);
    static void SetVisible(StageBg* background, bool visible);
    // x then y of the scene player.
    static void SetPosition(StageBg* background, const float position[2]);

    [[nodiscard]] bool IsReady() const { return ready_ != 0; }
    [[nodiscard]] OrvaniteScenePlayer* GetScenePlayer() const { return layout_.GetPlayer(); }
    [[nodiscard]] const char* GetProjectName() const { return projectName_; }

private:
    uint8_t ready_ = 0;
    app::ui::LegacyLayout layout_;
    const char* projectName_ = nullptr;
};

}  // namespace Gumo::P2P
