#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/framework/game/game_object.h"
#include "engine/framework/game/game_object_handle.h"
#include "src/overlay/adventure/staff_roll_names.h"
#include "src/overlay/adventure/staff_roll_timeline.h"
#include "src/system/task_base.h"
#include "src/ui/outgameobject/orvanite_scene_player.h"

namespace app::rfl {
struct StaffRollParam;
}
namespace rk::fnd {
class ResourceLoader;
}
namespace rk::game {
class GameManager;
class GameObjectClass;
}  // namespace rk::game
namespace rk::ui {
class LayerController;
}  // namespace rk::ui

namespace app::adventure::StaffRoll {

inline constexpr uint32_t kStaffRollScene = 20;
inline constexpr const char* kStaffRollParamPackage = "rfl/adventure/adventure_staff_roll_param";
inline constexpr const char* kStaffRollParamName = "adventure_staff_roll_desktop_param";

// Whether a staff roll record read from a file of `size` bytes at `begin` can be played: it
// names at least one background, and every list it holds and every text of them lies inside
// the file, each text ending there.
[[nodiscard]] bool IsStaffRollParamPlayable(const app::rfl::StaffRollParam& param, const uint8_t* begin, uint64_t size);
// The loaded record that passes the checks, else null.
[[nodiscard]] const app::rfl::StaffRollParam* FindStaffRollParam();

// The packages the roll holds while it plays: its parameter file first, then its layout, its
// pictures and its backgrounds. Without a resource manager nothing is asked for and it is
// ready at once.
class AdventureStaffRollResourceLoader {
public:
    enum class State : uint8_t { kParameter = 1, kPackages = 2, kReady = 3 };

    explicit AdventureStaffRollResourceLoader(qel::fnd::IAllocator* allocator);
    ~AdventureStaffRollResourceLoader();
    AdventureStaffRollResourceLoader(const AdventureStaffRollResourceLoader&) = delete;
    AdventureStaffRollResourceLoader& operator=(const AdventureStaffRollResourceLoader&) = delete;

    // Advances the loading; once the parameter file is in, `param` is its record when it was
    // not given before (null when the file holds none that can be played).
    void Poll(const app::rfl::StaffRollParam*& param);
    [[nodiscard]] bool IsReady() const { return state_ == State::kReady; }

private:
    void Queue(const char* path);
    [[nodiscard]] bool HasPending() const;

    rk::fnd::ResourceLoader* loader_ = nullptr;
    State state_ = State::kParameter;
};

// The staff roll's own game object: it carries the roll's layout and a stage background.
class AdventureStaffRollObject final : public rk::game::GameObject {
public:
    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    explicit AdventureStaffRollObject(qel::fnd::IAllocator* allocator);
    void OnAddedToGame(rk::game::GameManager* manager) override;
};

// One stage background behind the roll, a game object of its own so that it goes as a whole
// when the next one comes.
class AdventureStaffRollBackground final : public rk::game::GameObject {
public:
    static constexpr uint8_t kDrawPriority = 8;

    static rk::game::GameObject* Create(qel::fnd::IAllocator* allocator);
    [[nodiscard]] static const rk::game::GameObjectClass* GetStaticClass();
    explicit AdventureStaffRollBackground(qel::fnd::IAllocator* allocator);

    void SetBackgroundId(int32_t id) { id_ = id; }
    void OnAddedToGame(rk::game::GameManager* manager) override;
    void Show();
    void SetPaused(bool paused);
    [[nodiscard]] bool IsShown() const { return shown_; }
    [[nodiscard]] int32_t GetBackgroundId() const { return id_; }

private:
    int32_t id_ = 0;
    bool shown_ = false;
    rk::ui::LayerController* layer_ = nullptr;
};

// The staff roll (scene 20): one piece of music and, timed against it, a title, a row of
// stage backgrounds with two character pictures each, a black plate with the rolling names
// and a closing thanks, then a fade to black and back to the scene before it. Decide, start or
// the pointer's button fades out early. A record that is missing or cannot be played shows
// nothing and the scene closes.
class AdventureStaffRollBase : public TaskBase {
public:
    static constexpr uint16_t kTaskGroup = 2;
    static constexpr uint32_t kStateCount = 7;
    enum State : uint32_t {
        kStateNone = 0,
        kStateLoading = 1,
        kStatePlay = 2,
        kStateSkipFade = 3,
        kStateHoldBlack = 4,
        kStateWaitIdle = 5,
        kStateClose = 6,
    };
    // The buttons that end the roll early: decide or start, or the pointer's main button.
    static constexpr uint32_t kSkipButtons = 0x9;
    static constexpr uint32_t kSkipPointer = 0x2000;

    AdventureStaffRollBase(TaskBase* parent, rk::game::GameManager* manager);
    ~AdventureStaffRollBase() override;

    void Update() override { Exec(); }
    virtual void Exec();
    virtual void Init();
    // Enters the loading state: the roll plays from here on.
    void Begin();

    // A record the caller holds, played in place of the parameter file's (set before Init).
    void UseParam(const app::rfl::StaffRollParam* param) { givenParam_ = param; }
    // Buttons pressed this frame as the roll reads them (tests press them by hand).
    void PressButtons(uint32_t mask) { pressedByHand_ |= mask; }

    [[nodiscard]] uint32_t GetState() const { return current_; }
    [[nodiscard]] uint32_t GetFrame() const { return frame_; }
    [[nodiscard]] uint32_t GetBackgroundStep() const { return backgroundStep_; }
    [[nodiscard]] uint32_t GetBackgroundIndex() const { return bgIndex_; }
    [[nodiscard]] const StaffRollTimeline& GetTimeline() const { return timeline_; }
    [[nodiscard]] const StaffRollNameManager* GetNameManager() const { return names_.get(); }
    [[nodiscard]] const app::rfl::StaffRollParam* GetParam() const { return param_; }
    [[nodiscard]] app::ui::OrvaniteScenePlayer* GetScene() const { return scene_.get(); }
    [[nodiscard]] AdventureStaffRollObject* GetObject() const;
    [[nodiscard]] AdventureStaffRollBackground* GetBackground() const;
    [[nodiscard]] bool IsSkipped() const { return skipped_; }
    [[nodiscard]] bool IsNamesOn() const { return namesOn_; }
    [[nodiscard]] bool IsThankShown() const { return thankShown_; }
    [[nodiscard]] bool IsStalled() const { return paused_; }

protected:
    static constexpr size_t kLayerFade = 0, kLayerCharaL = 1, kLayerCharaR = 2, kLayerPlate = 3, kLayerTitle = 4,
                            kLayerLogo = 5, kLayerKlotan = 6, kLayerThank = 7, kLayerName = 8, kLayerPosition = 9;
    static constexpr size_t kLayerCount = 10;

    virtual void Release();
    virtual void SetupStates();
    virtual void CreateNameManager();
    virtual void LoadScene();
    virtual void SetupLayers() = 0;
    virtual void ComputeTimeline();
    virtual void ShowThankYou() = 0;

    [[nodiscard]] rk::ui::LayerController* Layer(size_t which) const;
    void PlayOn(size_t which, std::string_view animation);
    // The length of one of the layout's animations in frames; 0 without the layer or animation.
    [[nodiscard]] uint16_t AnimationLength(size_t which, std::string_view animation) const;

    std::array<app::ui::SceneLayerRef, kLayerCount> layers_{};
    std::array<app::ui::SceneLayerRef, StaffRollNameManager::kLayerCount> nameLayers_{};
    std::array<app::ui::SceneLayerRef, StaffRollNameManager::kLayerCount> positionLayers_{};

private:
    struct StateRecord {
        void (AdventureStaffRollBase::*update)() = nullptr;
        void (AdventureStaffRollBase::*enter)() = nullptr;
    };
    class NameLayers;

    void ChangeState(uint32_t state);
    void RunStates();
    [[nodiscard]] bool SkipPressed(bool withPointer);

    void UpdateLoading();
    void EnterPlay();
    void UpdatePlay();
    void EnterSkipFade();
    void UpdateSkipFade();
    void EnterHoldBlack();
    void UpdateHoldBlack();
    void UpdateWaitIdle();
    void EnterClose();

    void StepMusicAndShows();
    // One step of the backgrounds; false while it waits for loading.
    [[nodiscard]] bool StepBackgrounds();
    void SetStall(bool stall);
    void CreateBackground(size_t index);
    void DeleteBackground();
    void SetCharacterPictures(size_t index);
    void ShowCharacters();
    void SetFadeColour(uint8_t value);
    [[nodiscard]] bool LoaderReady() const { return loader_ == nullptr || loader_->IsReady(); }
    void PollLoader();
    void HandOverToInvitation();
    void SetMusicVolume(float volume);

    rk::game::GameManager* manager_;
    std::array<StateRecord, kStateCount> states_{};
    uint32_t current_ = kStateNone;
    uint32_t backgroundStep_ = 0;
    std::unique_ptr<app::ui::OrvaniteScenePlayer> scene_;
    const app::rfl::StaffRollParam* param_ = nullptr;
    const app::rfl::StaffRollParam* givenParam_ = nullptr;
    rk::game::GameObjectHandle object_;
    rk::game::GameObjectHandle background_;
    std::unique_ptr<AdventureStaffRollResourceLoader> loader_;
    uint8_t bgIndex_ = 0;
    std::unique_ptr<NameLayers> nameLayerPort_;
    std::unique_ptr<StaffRollNameManager> names_;
    StaffRollTimeline timeline_;
    uint32_t frame_ = 0;
    uint32_t pressedByHand_ = 0;
    uint32_t finalFadeCounter_ = 0;
    uint32_t holdCounter_ = 0;
    bool namesOn_ = false;
    bool skipped_ = false;
    bool musicStarted_ = false;
    bool titleShown_ = false;
    bool plateShown_ = false;
    bool thankShown_ = false;
    bool firstBgShown_ = false;
    bool paused_ = false;
    bool released_ = false;
    bool saveOnExit_ = false;
};

class AdventureStaffRoll final : public AdventureStaffRollBase {
public:
    using AdventureStaffRollBase::AdventureStaffRollBase;

    // Scene 20's creator: the roll, begun when scene 20 is the scene being made.
    [[nodiscard]] static TaskBase* Create(TaskBase* parent, rk::game::GameManager* manager);
    static void Register();

protected:
    void SetupLayers() override;
    void ShowThankYou() override;
};

}  // namespace app::adventure::StaffRoll
