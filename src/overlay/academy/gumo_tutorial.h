#pragma once
#include <cstdint>
#include <string>

#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/system/task_ref.h"

namespace Gumo::P2P {

struct MatchPartMakers;

// What the lesson mode tells its scene of the problem played: whether it is a try problem,
// whether it was cleared, and its family. The owner of the scene's tutorial offers it.
class LessonVerdict {
public:
    [[nodiscard]] virtual bool IsTryProblem() const = 0;
    [[nodiscard]] virtual bool IsProblemCleared() const = 0;
    [[nodiscard]] virtual uint8_t GetProblemFamily() const = 0;

protected:
    ~LessonVerdict() = default;
};

// The scene a lesson or try problem plays on: the two-player match scene with one local
// player, whose match events go to the lesson's script through the tutorial it registers for
// its life.
class cGumoTutorial final : public cGumo2P {
public:
    // The lesson tune, the only one a lesson or try problem plays.
    static constexpr int32_t kLessonBgm = 24;

    cGumoTutorial();

    // The lesson's music: the lesson tune on the main music slot, nothing on the others.
    [[nodiscard]] bool GetBgmSelection(int32_t* slot0, int32_t* slot4, int32_t* third) override {
        return SelectLessonBgm(slot0, slot4, third);
    }
    // The music every lesson scene chooses.
    static bool SelectLessonBgm(int32_t* slot0, int32_t* slot4, int32_t* third);

    // Exit choice 6 leaves a lesson or try for the scene of its lesson type's entry in the
    // lessons' exit table (the main menu, where the lesson mode opens its menu again).
    void RequestExit(uint32_t code) override;
    static constexpr uint32_t kExitToLessonMenus = 6;
    [[nodiscard]] static uint32_t SceneAfterLessonExit(uint8_t lessonType);

    // A try problem's game ends on its verdict; a lesson's shows what the match shows.
    void ShowMatchResultFonts() override;
    // True once no verdict is on the screen.
    [[nodiscard]] bool IsFinishDisplayDone() override { return finishDisplay_.Get() == nullptr; }
    [[nodiscard]] TaskBase* GetFinishDisplay() const { return finishDisplay_.Get(); }

    // The match, then the pictures the lesson's guides draw with.
    void CreateMatch() override;
    [[nodiscard]] ResTex* GetGuideTexture() const { return guideTexture_; }
    [[nodiscard]] ResTex* GetGuideTextTexture() const { return guideTextTexture_; }
    [[nodiscard]] ResTex* GetHintFrameTexture() const { return hintFrameTexture_; }
    // The guide mark's picture of a lesson family: one column per blob colour or block kind.
    [[nodiscard]] static const char* GuideTextureName(uint8_t family);
    // The guide text's picture of a family; the blob one in the look of the colour filter's
    // type (0 none, 1 to 3) when the filter is on for any player.
    [[nodiscard]] static std::string GuideTextTextureName(uint8_t family, bool filterOn, uint32_t filterType);
    static constexpr const char* kHintFrameTexture = "hint_frame_gumo2p";

    // The base field display, moved a step to the right where the lesson displays expect it.
    void CreateField(uint32_t player, int32_t value) override;
    static constexpr float kLessonFieldShift = 1.0f;
    // Moves a lesson scene's field display of the player by the lesson's shift.
    static void ShiftLessonField(const cGumo2P& scene, uint32_t player);

    // Every lesson field stands on the lesson's own back plate, whoever plays in it, so the
    // guides read the same over any character.
    void LoadFieldBackground(uint32_t player) override;
    // Puts the lesson's back plate in the scene's plate slot of the player; false for a player
    // past the scene's fields.
    static bool SetLessonFieldPlate(cGumo2P& scene, uint32_t player);
    static constexpr const char* kLessonFieldBackground = "field_lesson";

    // The match part makers' lesson scene: the mixed lesson scene for the mixed kinds.
    [[nodiscard]] static cGumo2P* Make(const MatchPartMakers& makers, int32_t gameKind, uint8_t playerCount);

protected:
    [[nodiscard]] Bg2P* MakeBackground() override;

private:
    TaskRef finishDisplay_;
    ResTex* guideTexture_ = nullptr;
    ResTex* guideTextTexture_ = nullptr;
    ResTex* hintFrameTexture_ = nullptr;
};

}  // namespace Gumo::P2P
