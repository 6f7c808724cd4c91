#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/sound/sound_backend_kit.h"
#include "tests/engine/sound/sound_test_world.h"

namespace {

using P = rk::snd::SoundPlayback;
using rk::snd::kCategoryBgm;
using rk::snd::kCategorySe;
using rk::snd::kCategoryVoice;

// Counts what the manager tells its observers.
struct Observer final : rk::snd::SoundManagerObserver {
    const rk::game::ClassNode* GetClass() const override { return &kKitClassNode; }
    void OnHandleAdded(rk::snd::SoundManager*, rk::snd::SoundHandle) override { ++added; }
    void OnHandlesDropped(rk::snd::SoundManager*) override { ++dropped; }
    void OnCueSheetLoaded(rk::snd::SoundManager*, rk::snd::ResCueSheet*) override { ++sheetsLoaded; }
    void OnCueSheetUnloaded(rk::snd::SoundManager*, rk::snd::ResCueSheet*) override { ++sheetsUnloaded; }
    int added = 0;
    int dropped = 0;
    int sheetsLoaded = 0;
    int sheetsUnloaded = 0;
};

class SoundManagerTest : public test::SoundWorld {};

TEST_F(SoundManagerTest, ACuePlayedByNameIsRecordedWithItsCategoryVolumeAndStart) {
    LoadTestSheet();
    Step(0.25f);
    manager_->SetCategoryVolume(kCategorySe, 0.5f);
    const rk::snd::SoundHandle handle = Play(kCategorySe, "blip");
    ASSERT_FALSE(handle.IsNull());
    EXPECT_TRUE(handle.IsPlaying());
    EXPECT_STREQ(handle.GetCueName(), "blip");
    EXPECT_EQ(handle.GetCategoryMask(), 1u << 2);
    const std::vector<platform::audio::PlayRecord> log = kit_->GetPlayLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_STREQ(log[0].cue, "blip");
    EXPECT_EQ(log[0].category, kCategorySe);
    EXPECT_FLOAT_EQ(log[0].volume, 0.5f);
    EXPECT_DOUBLE_EQ(log[0].startSeconds, 0.25);
}

TEST_F(SoundManagerTest, AnUnknownCueOrCategoryStartsNothingAndKeepsNoHandle) {
    LoadTestSheet();
    const uint32_t free = backend_->GetFreeInstanceCount();
    EXPECT_TRUE(Play(kCategorySe, "nothing").IsNull());
    EXPECT_TRUE(Play(kCategorySe, nullptr).IsNull());
    EXPECT_TRUE(Play(7, "blip").IsNull());
    EXPECT_TRUE(manager_->GetHandles().empty());
    EXPECT_EQ(backend_->GetFreeInstanceCount(), free);
    EXPECT_TRUE(kit_->GetPlayLog().empty());
}

TEST_F(SoundManagerTest, ASoundThatEndsIsDroppedAtTheNextStepAndObserversHearOnce) {
    LoadTestSheet();
    Observer observer;
    manager_->AddObserver(&observer);
    const rk::snd::SoundHandle first = Play(kCategorySe, "blip");
    const rk::snd::SoundHandle second = Play(kCategorySe, "word");
    const rk::snd::SoundHandle loop = Play(kCategoryBgm, "hum");
    EXPECT_EQ(observer.added, 3);
    kit_->AdvanceServer(0.2f);
    EXPECT_EQ(manager_->GetHandles().size(), 3u);  // kept until the step
    manager_->Step(0.2f);
    EXPECT_EQ(observer.dropped, 1);
    ASSERT_EQ(manager_->GetHandles().size(), 1u);
    EXPECT_EQ(manager_->GetHandles()[0], loop);
    EXPECT_FALSE(first.IsPlaying());
    EXPECT_FALSE(second.IsPlaying());
    EXPECT_TRUE(loop.IsLoop());
    manager_->RemoveObserver(&observer);
}

// Without a server thread nothing mixes but the game's steps: a tenth of a second lasts six
// steps of a sixtieth, however fast the steps come.
TEST_F(SoundManagerTest, WithoutAServerThreadEachStepMixesItsOwnTime) {
    LoadTestSheet();
    constexpr float kFrame = 1.0f / 60.0f;
    const double start = kit_->GetTimeSeconds();
    const rk::snd::SoundHandle blip = Play(kCategorySe, "blip");
    for (int step = 0; step < 5; ++step) Step(kFrame);
    EXPECT_TRUE(blip.IsPlaying());
    EXPECT_NEAR(kit_->GetTimeSeconds() - start, 5.0 * kFrame, 1.0 / kRate);
    Step(kFrame);
    Step(kFrame);
    EXPECT_FALSE(blip.IsPlaying());
    EXPECT_TRUE(manager_->GetHandles().empty());
}

TEST_F(SoundManagerTest, AStoppedSoundsHandleAnswersNeutrallyAfterTheStep) {
    LoadTestSheet();
    const rk::snd::SoundHandle handle = Play(kCategoryBgm, "hum");
    Step(0.05f);
    EXPECT_NEAR(handle.GetTime(), 0.05f, 1e-3f);
    handle.Stop();
    EXPECT_EQ(StateOf(handle), P::kStoppedAtOnce);
    Step(0.01f);
    EXPECT_FALSE(handle.IsPlaying());
    EXPECT_FALSE(handle.IsLoop());
    EXPECT_EQ(handle.GetTime(), 0.0f);
    EXPECT_EQ(handle.GetCueName(), nullptr);
    const qel::math::Vector4 position = handle.GetPosition();
    EXPECT_EQ(position.x + position.y + position.z, 0.0f);
    handle.SetVolume(0.3f);  // does nothing, and nothing breaks
    EXPECT_TRUE(manager_->GetHandles().empty());
}

TEST_F(SoundManagerTest, StopWithFadeRampsToSilenceThenStops) {
    LoadTestSheet();
    const rk::snd::SoundHandle now = Play(kCategoryBgm, "hum");
    now.StopWithFade(0.0f);
    EXPECT_EQ(StateOf(now), P::kStopRequested);

    const rk::snd::SoundHandle faded = Play(kCategoryBgm, "hum");
    faded.StopWithFade(0.5f);
    EXPECT_EQ(StateOf(faded), P::kFadingToStop);
    faded.StopWithFade(0.0f);  // a second stop during the fade changes nothing
    EXPECT_EQ(StateOf(faded), P::kFadingToStop);
    Step(0.25f);
    EXPECT_NEAR(LevelOf(faded), 0.5f, 1e-4f);
    Step(0.25f);
    EXPECT_EQ(LevelOf(faded), rk::snd::SoundBackendKit::kSilentLevel);
    Step(0.01f);
    EXPECT_FALSE(faded.IsPlaying());
}

TEST_F(SoundManagerTest, AFadeInStartsSilentAndReachesTheProductLevel) {
    LoadTestSheet();
    manager_->SetCategoryVolume(kCategoryBgm, 0.8f);
    const rk::snd::SoundHandle handle = Play(kCategoryBgm, "hum", 0.5f);
    EXPECT_EQ(LevelOf(handle), rk::snd::SoundBackendKit::kSilentLevel);
    Step(0.25f);
    EXPECT_NEAR(LevelOf(handle), 0.4f, 1e-4f);
    Step(0.5f);
    EXPECT_NEAR(LevelOf(handle), 0.8f, 1e-4f);
    handle.SetVolume(0.5f);
    EXPECT_NEAR(LevelOf(handle), 0.4f, 1e-4f);
}

TEST_F(SoundManagerTest, ACategoryPauseHoldsTheLevelUntilTheCategoryResumes) {
    LoadTestSheet();
    const rk::snd::SoundHandle handle = Play(kCategoryBgm, "hum");
    handle.SetVolume(0.5f);
    manager_->PauseCategory(kCategoryBgm, true);
    EXPECT_EQ(LevelOf(handle), rk::snd::SoundBackendKit::kSilentLevel);
    manager_->SetCategoryVolume(kCategoryBgm, 0.5f);
    EXPECT_EQ(LevelOf(handle), rk::snd::SoundBackendKit::kSilentLevel);
    manager_->PauseCategory(kCategoryBgm, false);
    EXPECT_NEAR(LevelOf(handle), 0.25f, 1e-6f);
    EXPECT_FALSE(backend_->IsCategoryPaused(kCategoryBgm));
}

TEST_F(SoundManagerTest, PausingASoundStopsItsClockAndResumingWithAFadeRampsBack) {
    LoadTestSheet();
    const rk::snd::SoundHandle handle = Play(kCategoryBgm, "hum");
    Step(0.1f);
    handle.SetPause(true, 0.0f);
    EXPECT_TRUE(handle.IsPaused());
    EXPECT_TRUE(handle.IsPlaying());
    Step(0.2f);
    EXPECT_NEAR(handle.GetTime(), 0.1f, 1e-3f);
    handle.SetPause(false, 0.5f);
    EXPECT_EQ(StateOf(handle), P::kFadingIn);
    EXPECT_FALSE(handle.IsPaused());

    handle.SetPause(true, 0.2f);  // a fade to the pause, then the kit pauses
    EXPECT_EQ(StateOf(handle), P::kFadingToPause);
    Step(0.2f);
    Step(0.01f);
    EXPECT_EQ(StateOf(handle), P::kPaused);
}

TEST_F(SoundManagerTest, AHeldSoundStaysSilentUntilItsHoldIsReleased) {
    LoadTestSheet();
    rk::snd::SoundPlayParam param;
    param.holdReady = 1;
    const rk::snd::SoundHandle handle = manager_->Play(kCategoryBgm, "hum", &param);
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(StateOf(handle), P::kHeldReady);
    Step(0.1f);
    EXPECT_EQ(handle.GetTime(), 0.0f);
    backend_->Unpause(handle, 1);
    EXPECT_EQ(StateOf(handle), P::kPlaying);
    Step(0.1f);
    EXPECT_NEAR(handle.GetTime(), 0.1f, 1e-3f);
}

TEST_F(SoundManagerTest, WithEveryPlayerBusyPlayGivesTheNullHandleAndReturnsTheInstance) {
    LoadTestSheet();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Play(kCategoryBgm, "hum").IsNull());  // the pool has three players
    const uint32_t free = backend_->GetFreeInstanceCount();
    EXPECT_TRUE(Play(kCategoryBgm, "hum").IsNull());
    EXPECT_EQ(backend_->GetFreeInstanceCount(), free);
    EXPECT_FALSE(Play(kCategorySe, "blip").IsNull());  // other categories still play
}

TEST_F(SoundManagerTest, UnloadingASheetStopsItsLoopingSoundBeforeItsDataGoes) {
    Observer observer;
    manager_->AddObserver(&observer);
    rk::snd::ResCueSheet* sheet = LoadTestSheet();
    EXPECT_EQ(observer.sheetsLoaded, 1);
    ASSERT_EQ(manager_->GetCueSheets().size(), 1u);
    const rk::snd::SoundHandle handle = Play(kCategoryBgm, "hum");
    ASSERT_TRUE(handle.IsPlaying());
    UnloadSheet(sheet);
    EXPECT_EQ(observer.sheetsUnloaded, 1);
    EXPECT_TRUE(manager_->GetCueSheets().empty());
    EXPECT_EQ(rk::snd::SoundBackend::Resolve(handle), nullptr);
    EXPECT_EQ(backend_->GetActiveSoundCount(), 0u);
    Step(0.1f);
    EXPECT_TRUE(Play(kCategoryBgm, "hum").IsNull());
    manager_->RemoveObserver(&observer);
}

TEST_F(SoundManagerTest, ACueInTwoSheetsPlaysFromTheSheetListedFirst) {
    LoadTestSheet("first");
    LoadTestSheet("second", {Cue("blip", -1, 2)});  // here "blip" loops
    EXPECT_FALSE(Play(kCategorySe, "blip").IsLoop());
    EXPECT_STREQ(kit_->GetPlayLog().at(0).sheet, "first");
}

TEST_F(SoundManagerTest, ARefusedSheetIsListedButPlaysNothing) {
    std::vector<uint8_t> bytes = cuetool::WriteCueSheet("bad", {Cue("blip", 100, 2)});
    bytes[0] = 'X';
    rk::snd::ResCueSheet* sheet = AddSheet("bad", bytes);
    EXPECT_EQ(sheet->GetKitHandle(), 0u);
    EXPECT_EQ(sheet->GetCueCount(), -1);
    EXPECT_EQ(manager_->GetCueSheets().size(), 1u);
    EXPECT_TRUE(Play(kCategorySe, "blip").IsNull());
    EXPECT_TRUE(lastSheetKeptBytes_);  // a refused sheet keeps its bytes
    EXPECT_NE(sheet->GetData(), nullptr);
}

// The kit plays from its own copy, so an accepted sheet's file bytes are given back at load;
// the sheet still answers and plays, and unloads without them.
TEST_F(SoundManagerTest, AnAcceptedSheetGivesItsFileBytesBackAndStillPlays) {
    rk::snd::ResCueSheet* sheet = LoadTestSheet("kept", {Cue("blip", 100, 2), Cue("hum", -1, 0)});
    ASSERT_NE(sheet->GetKitHandle(), 0u);
    EXPECT_FALSE(lastSheetKeptBytes_);
    EXPECT_EQ(sheet->GetOwnedBuffer(), nullptr);
    EXPECT_EQ(sheet->GetData(), nullptr);
    EXPECT_EQ(sheet->GetSize(), 0u);
    EXPECT_EQ(sheet->GetCueCount(), 2);
    const rk::snd::SoundHandle hum = Play(kCategoryBgm, "hum");
    ASSERT_FALSE(hum.IsNull());
    EXPECT_TRUE(hum.IsLoop());
    UnloadSheet(sheet);
    EXPECT_TRUE(Play(kCategoryBgm, "hum").IsNull());
}

TEST_F(SoundManagerTest, SettingsBuildTheControlTablesOnTheirFirstRegistration) {
    const std::vector<uint8_t> settings = cuetool::WriteSettings({{2, 1.0f, "SE"}, {0, 1.0f, "BGM"}}, "bus");
    ASSERT_TRUE(system_->RegisterSettings(settings.data(), settings.size()));
    ASSERT_EQ(backend_->GetSettingsCategories().size(), 2u);
    EXPECT_EQ(backend_->GetSettingsCategories()[0].id, 0u);  // sorted by kit id
    EXPECT_TRUE(kit_->IsBusAttached());

    const std::string longName(40, 'c');
    backend_->SetCategoryControl(1u << 2, longName.c_str(), 1.5f, false);
    const auto& lists = backend_->GetControlLists();
    ASSERT_EQ(lists[1].controls.size(), 1u);
    EXPECT_EQ(std::string(lists[1].controls[0].name), std::string(31, 'c'));
    EXPECT_FLOAT_EQ(lists[1].controls[0].value.current, 1.0f);
    for (int i = 0; i < 10; ++i) backend_->SetCategoryControl(1u << 2, std::to_string(i).c_str(), 0.5f, true);
    EXPECT_EQ(lists[1].controls.size(), rk::snd::CategoryControlList::kCapacity);
    backend_->Update(0.0f);
    EXPECT_EQ(lists[1].controls[1].flags & rk::snd::CategoryControl::kFlagPush, 0u);  // pushed once
    system_->UnregisterSettings();
    EXPECT_TRUE(backend_->GetControlLists().empty());
}

struct ListenerCase {
    float firstDistance;
    float secondDistance;
    uint32_t soundGroup;
    uint32_t expected;
};

class NearestListenerTest : public test::SoundWorld, public ::testing::WithParamInterface<ListenerCase> {};

TEST_P(NearestListenerTest, ASoundHearsTheNearestListenerOfItsGroup) {
    LoadTestSheet();
    const ListenerCase& c = GetParam();
    backend_->SetActiveListenerCount(2);
    const qel::math::Vector4 first{c.firstDistance, 0.0f, 0.0f, 0.0f};
    const qel::math::Vector4 second{0.0f, c.secondDistance, 0.0f, 0.0f};
    backend_->SetListenerPosition(backend_->GetListener(0), &first);
    backend_->SetListenerPosition(backend_->GetListener(1), &second);
    backend_->Update(0.0f);
    rk::snd::SoundPlayParam param;
    param.listenerGroup = c.soundGroup;
    const qel::math::Vector4 origin{0.0f, 0.0f, 0.0f, 0.0f};
    const rk::snd::SoundHandle handle = backend_->Play3D(kCategorySe, "blip", &origin, &param);
    ASSERT_FALSE(handle.IsNull());
    EXPECT_EQ(backend_->GetPlayback(handle)->nearestListener, c.expected);
    EXPECT_FLOAT_EQ(backend_->GetListenerDistance(handle, backend_->GetListener(1)), c.secondDistance);
}

INSTANTIATE_TEST_SUITE_P(Table, NearestListenerTest,
                         ::testing::Values(ListenerCase{5.0f, 3.0f, 0, 1}, ListenerCase{2.0f, 3.0f, 0, 0},
                                           ListenerCase{5.0f, 3.0f, 1, 0}));

TEST_F(SoundManagerTest, AFocusLevelMovesTheListenerTowardsItsFocusPoint) {
    LoadTestSheet();
    const rk::snd::SoundListenerHandle listener = backend_->GetListener(0);
    const qel::math::Vector4 focus{10.0f, 0.0f, 0.0f, 0.0f};
    backend_->SetListenerFocusPoint(listener, &focus);
    backend_->SetListenerFocusLevel(listener, 0.5f);
    backend_->Update(0.0f);
    const qel::math::Vector4 at{5.0f, 0.0f, 0.0f, 0.0f};
    const rk::snd::SoundHandle handle = backend_->Play3D(kCategorySe, "blip", &at, nullptr);
    EXPECT_FLOAT_EQ(backend_->GetListenerDistance(handle, listener), 0.0f);
    EXPECT_FLOAT_EQ(handle.GetPosition().x, 5.0f);
    const rk::snd::SoundHandle flat = Play(kCategorySe, "blip");
    EXPECT_EQ(flat.GetPosition().x, 0.0f);  // a 2D sound has no position
    EXPECT_EQ(backend_->GetListenerDistance(flat, listener), -1.0f);
    rk::snd::SoundInfo info;
    EXPECT_EQ(handle.GetInfo(&info, rk::snd::SoundInfo::kDistances), rk::snd::SoundInfo::kDistances);
    EXPECT_FLOAT_EQ(info.maxDistance, 20.0f);  // the cue gives none: the defaults
    EXPECT_EQ(flat.GetInfo(&info, rk::snd::SoundInfo::kDistances), 0u);
}

}  // namespace
