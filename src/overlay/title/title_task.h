#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "src/ui/outgameobject/outgame_task.h"

class MessageManager;
class ResOrvaniteProject;
namespace rk::game {
class GameManager;
}

// The title as a legacy task, for a program without a game manager: the title layout of the
// old data archive over the first stage background, a menu whose first item leads to the main
// menu and whose second starts a local match against the computer, and a yes/no question on
// the press-start layer before the program ends. A missing archive shows nothing; the menu
// and the question still answer.
class TitleTask final : public OutgameTask {
public:
    static constexpr const char* kTitleArchive = "olddata/title/title.narc";
    static constexpr const char* kBackgroundArchive = "olddata/ingame_bg/bg_0001.narc";
    // Each archive: the packed layout, then the archive of its textures.
    static constexpr int32_t kProjectMember = 0;
    static constexpr int32_t kTextureMember = 1;
    static constexpr uint8_t kBackgroundPriority = 8;

    enum Item : int32_t { kItemMainMenu = 0, kItemMatch = 1, kItemFever = 2, kItemChallenge = 3, kItemQuit = 4 };
    static constexpr int32_t kItemCount = 5;
    static constexpr std::array<const char*, kItemCount> kItemNames = {"mainmenu", "gumo2", "gumofever", "challenge",
                                                                       "game_quit"};
    // A pointer hit answers the item's index plus this.
    static constexpr int32_t kPointerItemBase = 7;

    enum ExitChoice : uint32_t { kExitNo = 0, kExitYes = 1 };

    TitleTask(TaskBase* parent, rk::game::GameManager* manager);
    ~TitleTask() override;

    void Update() override;
    [[nodiscard]] int32_t HitTestPointer(uint32_t x, uint32_t y) override;
    [[nodiscard]] bool CanLeave() override;
    // `result` is an item index, or an item index plus kPointerItemBase for a pointer hit.
    void OnDecide(int32_t result) override;

    [[nodiscard]] bool HasTitle() const;
    [[nodiscard]] bool HasBackground() const;
    [[nodiscard]] bool IsDecided() const { return decided_ != 0; }
    [[nodiscard]] bool IsMenuReady() const { return menuReady_ != 0; }
    [[nodiscard]] bool IsExitOpen() const { return exitOpen_ != 0; }
    [[nodiscard]] uint32_t GetExitChoice() const { return exitChoice_; }
    [[nodiscard]] MessageManager* GetMessages() const { return messages_; }

private:
    enum class ExitPhase : uint8_t { kShowing, kChoosing, kHiding };
    static constexpr uint8_t kNoDeviceShown = 0xFF;

    void OpenTitle();
    void OpenBackground();
    void StartItems();
    void ShowInputDevice();
    void UpdateMenu();
    void UpdateDecided();
    void ShowDecidedItem();
    void StartMatchAgainstComputer();
    void OpenExit();
    void UpdateExit();
    void ChooseExit(uint32_t choice);
    void AnswerExit();
    void PlayOnLayer(std::string_view layer, std::string_view animation);
    [[nodiscard]] bool LayerEnded(std::string_view layer);
    [[nodiscard]] bool KeyPressed(uint32_t key) const;
    [[nodiscard]] int32_t DecidedItem() const;

    int32_t titleArchive_;
    std::unique_ptr<ResOrvaniteProject> titleProject_;
    MessageManager* messages_ = nullptr;  // a child task
    int32_t itemCount_ = kItemCount;
    int32_t decidedResult_ = 0;
    uint8_t decided_ = 0;
    uint8_t menuReady_ = 0;
    uint8_t exitOpen_ = 0;
    ExitPhase exitPhase_ = ExitPhase::kShowing;
    uint32_t exitChoice_ = kExitYes;
    int32_t backgroundArchive_;
    std::unique_ptr<ResOrvaniteProject> backgroundProject_;
    std::unique_ptr<OrvaniteScenePlayer> background_;
    uint32_t frame_ = 0;
    // 1 keyboard, 0 pad; none shown yet.
    uint8_t shownDevice_ = kNoDeviceShown;
    uint32_t decideSound_ = 0;
};

[[nodiscard]] TaskBase* CreateTitleTask(TaskBase* parent, rk::game::GameManager* manager);
