#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "src/game/state/game_state.h"
#include "src/game/mode/match_sound.h"
#include "src/game/mode/match_sound_router.h"
#include "platform/audio/cue_sheet_reader.h"
#include "src/sound/sound_cue_tables.h"
#include "src/sound/sound_front_end.h"
#include "src/system/file/voice_language.h"
#include "src/system/sound_link.h"
#include "tests/engine/sound/sound_test_world.h"
#include "tools/cuetool/sound_set.h"

namespace {

using Sound::kNone;

// The program's generated sound set over the null output, with the front end started
// through the legacy layer's link, as the program starts it, and bound to the manager.
class SoundFrontEndTest : public test::SoundWorld {
protected:
    void SetUp() override {
        test::SoundWorld::SetUp();
        for (const cuetool::GeneratedFile& file : cuetool::MakeSoundSet()) WriteFile(file.path, file.bytes);
        for (const std::string& name : Sheets()) {
            const std::string path = root_.Path() + "/sound/" + name + ".cues";
            std::ifstream in(path, std::ios::binary);
            AddSheet(name.c_str(), std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
        }
        Sound::LinkToApplication();
        SoundLink::Initialize();
        frontEnd_ = Sound::GetFrontEnd();
        ASSERT_NE(frontEnd_, nullptr);
        frontEnd_->Attach(manager_);
    }
    void TearDown() override {
        SoundLink::Detach();
        SoundLink::Terminate();
        SoundLink::SetHooks(nullptr);
        test::SoundWorld::TearDown();
    }
    // The program keeps these loaded from its start.
    [[nodiscard]] virtual std::vector<std::string> Sheets() const { return {"bgm", "se", "voice"}; }
    [[nodiscard]] std::vector<std::string> Played() const {
        std::vector<std::string> cues;
        for (const platform::audio::PlayRecord& record : kit_->GetPlayLog()) cues.emplace_back(record.cue);
        return cues;
    }

    Sound::SoundFrontEnd* frontEnd_ = nullptr;
};

TEST_F(SoundFrontEndTest, EffectIdsWithoutANamePlayNothingAndLateIdsAreFound) {
    for (uint32_t id : {109u, 140u, 200u}) EXPECT_EQ(frontEnd_->PlaySe(id), kNone) << id;
    EXPECT_TRUE(Played().empty());
    const uint32_t serial = frontEnd_->PlaySe(99);
    EXPECT_NE(serial, kNone);
    EXPECT_TRUE(frontEnd_->IsSePlaying(serial));
    EXPECT_EQ(Played(), std::vector<std::string>{"se_mz07_step"});
    EXPECT_EQ(kit_->GetPlayLog()[0].category, rk::snd::kCategorySe);
}

TEST_F(SoundFrontEndTest, MusicStartsOnceWithItsFadeAndAgainAfterAStop) {
    frontEnd_->SetBgm(0, 5);
    const uint32_t serial = frontEnd_->PlayBgm(0, 30);
    EXPECT_NE(serial, kNone);
    EXPECT_EQ(Played(), std::vector<std::string>{"BGM_S06_fanfare"});
    EXPECT_EQ(kit_->GetPlayLog()[0].category, rk::snd::kCategoryBgm);
    const rk::snd::SoundHandle handle = frontEnd_->GetMusicSlot(0)->handle;
    Step(0.25f);
    EXPECT_NEAR(LevelOf(handle), 0.5f, 1e-4f);  // half of the half-second fade-in
    EXPECT_EQ(frontEnd_->PlayBgm(0, 30), 5u);
    EXPECT_EQ(Played().size(), 1u);
    EXPECT_EQ(frontEnd_->GetBgmCue(0), 5u);

    frontEnd_->StopBgm(0, 0);
    EXPECT_EQ(frontEnd_->GetBgmCue(0), kNone);
    Step(0.01f);  // the stop shows in the status at the next step
    EXPECT_FALSE(frontEnd_->IsBgmPlaying(0));
    EXPECT_NE(frontEnd_->PlayBgm(0, 0), kNone);
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_TRUE(frontEnd_->IsBgmPlaying(0));
}

TEST_F(SoundFrontEndTest, PlayBgmIfChangedLeavesPlayingMusicAlone) {
    EXPECT_NE(frontEnd_->PlayBgmIfChanged(6, 1), kNone);
    EXPECT_EQ(frontEnd_->PlayBgmIfChanged(6, 1), 1u);
    EXPECT_EQ(Played(), std::vector<std::string>{"BGM_T00_classic"});
    frontEnd_->PlayBgmIfChanged(7, 1);
    EXPECT_EQ(Played().back(), "BGM_T01_swap_p");
    Step(0.01f);
    EXPECT_EQ(backend_->GetActiveSoundCount(), 1u);  // the first was stopped
}

TEST_F(SoundFrontEndTest, WhileMutedOnlyEffectsAreRefused) {
    frontEnd_->SetMuted(true);
    EXPECT_EQ(frontEnd_->PlaySe(1), kNone);
    EXPECT_EQ(frontEnd_->PlaySeByName("se_sys02_decide"), kNone);
    frontEnd_->SetBgm(2, 0);
    frontEnd_->PlayBgm(2, 0);
    frontEnd_->PlayVoice(0, 0, 5, false);
    EXPECT_EQ(Played(), (std::vector<std::string>{"BGM_S01_title", "V_CHR01_05"}));
    frontEnd_->SetMuted(false);
    EXPECT_NE(frontEnd_->PlaySe(1), kNone);
}

TEST_F(SoundFrontEndTest, AMissingCueIsReportedOnceAndNothingPlays) {
    testing::internal::CaptureStderr();
    const uint32_t first = frontEnd_->PlaySeByName("se_not_there");
    const uint32_t second = frontEnd_->PlaySeByName("se_not_there");
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_NE(first, second);  // each request still takes a serial
    EXPECT_FALSE(frontEnd_->IsSePlaying(first));
    EXPECT_TRUE(Played().empty());
    const std::string line = "no cue named se_not_there";
    ASSERT_NE(errors.find(line), std::string::npos) << errors;
    EXPECT_EQ(errors.find(line, errors.find(line) + 1), std::string::npos) << errors;
}

TEST_F(SoundFrontEndTest, UpdateDropsEffectsThatEndedAndStopsAllStopsThePlayingOnes) {
    const uint32_t ended = frontEnd_->PlaySe(1);
    frontEnd_->PlaySeByName("se_not_there");
    Step(0.2f);
    frontEnd_->Update();
    EXPECT_TRUE(frontEnd_->GetEffects().empty());
    EXPECT_FALSE(frontEnd_->IsSePlaying(ended));

    const uint32_t looping = frontEnd_->PlaySe(58);  // "se_swa03_roulette_LP" loops
    frontEnd_->StopAllSe();
    Step(0.01f);
    EXPECT_FALSE(frontEnd_->IsSePlaying(looping));
}

// A screen going away stops the effects it left playing but lets the one of its leaving play
// out; a serial of no effect keeps none.
TEST_F(SoundFrontEndTest, StoppingAllEffectsButOneKeepsOnlyThatOne) {
    const uint32_t left = frontEnd_->PlaySe(58);  // "se_swa03_roulette_LP" loops
    const uint32_t leaving = frontEnd_->PlaySe(58);
    frontEnd_->PlayVoice(0, 0, 5, false);
    frontEnd_->StopAllSeExcept(leaving);
    Step(0.01f);
    EXPECT_FALSE(frontEnd_->IsSePlaying(left));
    EXPECT_TRUE(frontEnd_->IsSePlaying(leaving));
    EXPECT_TRUE(frontEnd_->IsVoicePlaying(0)) << "voices are not effects";
    frontEnd_->StopAllSeExcept(kNone);
    Step(0.01f);
    EXPECT_FALSE(frontEnd_->IsSePlaying(leaving));
}

TEST_F(SoundFrontEndTest, VoicesPlayInTheirSlotAndAStartReplacesTheSlotsVoice) {
    frontEnd_->PlayVoice(2, 0, 5, false);
    EXPECT_TRUE(frontEnd_->IsVoicePlaying(2));
    EXPECT_TRUE(frontEnd_->IsAnyVoicePlaying());
    frontEnd_->PlayVoice(2, 39, 7, true);
    EXPECT_EQ(Played(), (std::vector<std::string>{"V_CHR01_05", "V_CHR402_07"}));
    EXPECT_EQ(kit_->GetPlayLog()[0].category, rk::snd::kCategoryVoice);
    EXPECT_GE(kit_->GetPlayLog()[0].endSeconds, 0.0);  // the first was stopped
    frontEnd_->PlayVoice(2, 40, 1, false);             // no such character: nothing plays
    EXPECT_EQ(Played().size(), 2u);
    EXPECT_FALSE(frontEnd_->IsVoicePlaying(2));
    frontEnd_->PlayVoice(9, 0, 1, false);  // no such slot
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(SoundFrontEndTest, CategoriesMapToTheManagersAndPauseAllPausesAllThree) {
    Sound::SetCategoryVolume(Sound::kAppEffects, 0.5f);
    Sound::SetCategoryVolume(Sound::kAppVoices, 0.25f);
    Sound::SetCategoryVolume(3, 0.1f);
    EXPECT_FLOAT_EQ(backend_->GetCategoryVolume(rk::snd::kCategorySe), 0.5f);
    EXPECT_FLOAT_EQ(backend_->GetCategoryVolume(rk::snd::kCategoryVoice), 0.25f);
    EXPECT_FLOAT_EQ(backend_->GetCategoryVolume(rk::snd::kCategoryBgm), 1.0f);
    SoundLink::PauseAll(true);
    for (uint32_t category = 0; category < 3; ++category) EXPECT_TRUE(backend_->IsCategoryPaused(category));
    frontEnd_->PauseVoices(false);
    EXPECT_FALSE(backend_->IsCategoryPaused(rk::snd::kCategoryVoice));
}

TEST_F(SoundFrontEndTest, TheMatchPlaysThroughTheFrontEnd) {
    GetGameKindSelection()->matchSoundOn = 1;
    frontEnd_->SetBgm(0, 6);  // the scene sets the slot's tune; the match starts the slot
    Gumo::PlayBgmSlot(0, 0);
    EXPECT_TRUE(Gumo::IsBgmSlotReady(0));
    EXPECT_NE(Gumo::PlaySe(8, 0), -1);
    EXPECT_EQ(Played(), (std::vector<std::string>{"BGM_T00_classic", "se_gum08_rotate"}));
    Gumo::StopBgmSlot(0, 0);
    Step(0.01f);
    EXPECT_FALSE(Gumo::IsBgmSlotReady(0));
    const int32_t charge = Gumo::PlaySe(70, 0);  // cue 82, the looping "se_bigbang01_ojama_lp"
    EXPECT_TRUE(frontEnd_->IsSePlaying(static_cast<uint32_t>(charge)));
    Gumo::GetMatchSoundRouter().StopSe(charge);
    Step(0.01f);
    EXPECT_FALSE(frontEnd_->IsSePlaying(static_cast<uint32_t>(charge)));
    GetGameKindSelection()->matchSoundOn = 0;
    EXPECT_EQ(Gumo::PlaySe(8, 0), -1);
    EXPECT_EQ(Played().size(), 3u);
}

// A match holds only its players' voice sheets: a character's voices (in its costume's when it
// wears one) are found there, another character's are not.
class CharacterVoiceSheetTest : public SoundFrontEndTest {
protected:
    [[nodiscard]] std::vector<std::string> Sheets() const override { return {"bgm", "se", "CHR03_00C_en", "CHR05_00_ja"}; }
};

TEST_F(CharacterVoiceSheetTest, AMatchsPlayersVoicesComeFromTheirOwnSheets) {
    frontEnd_->PlayVoice(4, 2, 7, true);
    frontEnd_->PlayVoice(5, 4, 33, false);
    EXPECT_EQ(Played(), (std::vector<std::string>{"V_CHR032_07", "V_CHR05_33"}));
    frontEnd_->PlayVoice(6, 2, 7, false);  // the costume sheet holds no plain voices
    frontEnd_->PlayVoice(7, 0, 7, false);  // nor is any other character's sheet loaded
    EXPECT_EQ(Played().size(), 2u);
}

// The generated voice set: a sheet per character, costume and language under the names the
// front end asks for, each with all of its character's voices; a syllable per voice level, so
// that a chain's steps and its characters sound apart; the title sheet with the title call.
class GeneratedVoiceSetTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        for (cuetool::GeneratedFile& file : cuetool::MakeSoundSet()) files_.emplace(file.path, std::move(file.bytes));
    }
    static void TearDownTestSuite() { files_.clear(); }
    [[nodiscard]] static std::set<std::string> CueNames(const std::string& path) {
        std::set<std::string> names;
        const auto found = files_.find(path);
        if (found == files_.end()) return names;
        const char* sheet = nullptr;
        std::vector<platform::audio::CueEntry> cues;
        platform::audio::AudioError error;
        EXPECT_TRUE(platform::audio::ReadCueSheet(found->second.data(), found->second.size(), &sheet, &cues, &error))
            << path << ": " << error.text;
        for (const platform::audio::CueEntry& cue : cues) names.insert(cue.name);
        return names;
    }
    static std::map<std::string, std::vector<uint8_t>> files_;
};

std::map<std::string, std::vector<uint8_t>> GeneratedVoiceSetTest::files_;

TEST_F(GeneratedVoiceSetTest, EveryCharactersSheetHoldsItsVoicesInEachLanguage) {
    for (uint32_t character = 0; character < Sound::kCharacterCount; ++character) {
        for (bool costume : {false, true}) {
            char path[Sound::kSheetPathSize] = {};
            ASSERT_TRUE(Sound::BuildVoiceSheetPath(path, character, costume));
            for (const char* language : {"ja", "en"}) {
                const std::string sheet = std::string(path) + "_" + language + ".cues";
                const std::set<std::string> names = CueNames(sheet);
                ASSERT_EQ(names.size(), 100u) << sheet;
                for (uint32_t number : {0u, 6u, 10u, 12u, 33u, 40u, 99u}) {
                    char name[Sound::kNameSize] = {};
                    ASSERT_TRUE(Sound::BuildVoiceName(name, character, number, costume));
                    EXPECT_EQ(names.count(name), 1u) << sheet << " lacks " << name;
                }
            }
        }
    }
}

TEST_F(GeneratedVoiceSetTest, TheTitleSheetHoldsTheTitleCallAndTheStartUpSheetEveryVoice) {
    for (const char* language : {"ja", "en"}) {
        const std::set<std::string> names = CueNames(std::string(Sound::kTitleVoiceSheet) + "_" + language + ".cues");
        EXPECT_EQ(names.count(Sound::kTitleCallCue), 1u) << language;
        EXPECT_EQ(names.count("KLOTAN_call_CHR40"), 1u) << language;
    }
    const std::set<std::string> every = CueNames("sound/voice.cues");
    EXPECT_EQ(every.count(Sound::kTitleCallCue), 1u);
    EXPECT_EQ(every.count("V_CHR402_99"), 1u);
}

TEST_F(GeneratedVoiceSetTest, EachLevelAndEachCharacterHasASyllableOfItsOwnAndTheSetIsTheSameEveryTime) {
    std::set<std::vector<uint8_t>> syllables;
    for (const char* code : {"CHR01", "CHR02", "CHR11"}) {
        for (uint32_t level = 0; level < 12; ++level) {
            char wave[32];
            std::snprintf(wave, sizeof(wave), "sound/v_%s_%02u.wav", code, level);
            ASSERT_EQ(files_.count(wave), 1u) << wave;
            syllables.insert(files_.at(wave));
        }
    }
    EXPECT_EQ(syllables.size(), 36u);
    std::map<std::string, std::vector<uint8_t>> again;
    for (cuetool::GeneratedFile& file : cuetool::MakeSoundSet()) again.emplace(file.path, std::move(file.bytes));
    EXPECT_TRUE(again == files_);
}

struct NameCase {
    const char* what;
    bool (*build)(char* out);
    bool ok;
    const char* name;
};

class SoundNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(SoundNameTest, BuildsTheCueName) {
    char out[Sound::kNameSize] = {};
    EXPECT_EQ(GetParam().build(out), GetParam().ok);
    EXPECT_STREQ(out, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SoundNameTest,
    ::testing::Values(
        NameCase{"voice", [](char* o) { return Sound::BuildVoiceName(o, 0, 5, false); }, true, "V_CHR01_05"},
        NameCase{"alternate", [](char* o) { return Sound::BuildVoiceName(o, 0, 5, true); }, true, "V_CHR012_05"},
        NameCase{"no character", [](char* o) { return Sound::BuildVoiceName(o, 40, 5, false); }, false, ""},
        NameCase{"round", [](char* o) { return Sound::BuildVoiceNameRound(o, 1, false); }, true, "V_CHR02_12"},
        NameCase{"round alternate", [](char* o) { return Sound::BuildVoiceNameRound(o, 1, true); }, true, "V_CHR022_12"},
        NameCase{"numbered", [](char* o) { return Sound::BuildVoiceNameNumbered(o, 2, 3); }, true, "V_CHR03_48"},
        NameCase{"call 0", [](char* o) { return Sound::BuildTitleCallName(o, 0, 0); }, true, "VUSK_call_CHR01"},
        NameCase{"call 2", [](char* o) { return Sound::BuildTitleCallName(o, 0, 2); }, true, "title_call_CHR01"},
        NameCase{"call 3", [](char* o) { return Sound::BuildTitleCallName(o, 0, 3); }, false, ""}),
    [](const ::testing::TestParamInfo<NameCase>& info) {
        std::string name = info.param.what;
        for (char& c : name) c = c == ' ' ? '_' : c;
        return name;
    });

TEST(SoundVoiceLanguageTest, TheSaveDataBitChoosesTheVoiceSheetsLanguage) {
    auto* word = reinterpret_cast<uint8_t*>(GetPrimarySaveMain()) + Sound::kSettingsWordOffset;
    const uint8_t saved = word[2];
    char path[128] = {};
    const char* language = nullptr;
    word[2] |= 0x08;  // bit 19
    ASSERT_TRUE(Sound::BuildVoiceSheetRequest(path, 0, true, &language));
    EXPECT_STREQ(path, "sound/CHR01_00C");
    EXPECT_STREQ(language, "en");
    Sound::ApplyVoiceLanguageSetting();
    EXPECT_EQ(File::GetVoiceLanguageFlag(), Sound::kVoiceLanguageBit);
    word[2] &= static_cast<uint8_t>(~0x08);
    ASSERT_TRUE(Sound::BuildVoiceSheetRequest(path, 3, false, &language));
    EXPECT_STREQ(path, "sound/CHR04_00");
    EXPECT_STREQ(language, "ja");
    Sound::ApplyVoiceLanguageSetting();
    EXPECT_EQ(File::GetVoiceLanguageFlag(), 0u);
    EXPECT_FALSE(Sound::BuildVoiceSheetRequest(path, 40, false, &language));
    word[2] = saved;
}

// The saved settings apply again: the voices' language from the save at once; a replay seek's
// mute of the effects is not lifted by it.
TEST_F(SoundFrontEndTest, ApplyingTheSavedSettingsTakesTheVoiceLanguageAndKeepsTheEffectsMute) {
    auto* word = reinterpret_cast<uint8_t*>(GetPrimarySaveMain()) + Sound::kSettingsWordOffset;
    const uint8_t saved = word[2];
    for (const bool english : {true, false}) {
        SCOPED_TRACE(english);
        word[2] = static_cast<uint8_t>(english ? saved | 0x08 : saved & ~0x08);  // bit 19
        frontEnd_->SetMuted(true);
        Sound::ApplyMuteSetting();
        EXPECT_EQ(File::GetVoiceLanguageFlag(), english ? Sound::kVoiceLanguageBit : 0u);
        EXPECT_TRUE(frontEnd_->IsMuted());
        EXPECT_EQ(frontEnd_->PlaySe(1), kNone);
        frontEnd_->SetMuted(false);
    }
    word[2] = saved;
}

TEST(SoundFrontEndLifeTest, WithoutAManagerNothingPlaysAndQueriesAnswerNeutrally) {
    Sound::Initialize();
    Sound::Initialize();  // a second call keeps the first front end
    Sound::SoundFrontEnd* frontEnd = Sound::GetFrontEnd();
    ASSERT_NE(frontEnd, nullptr);
    frontEnd->SetBgm(0, 1);
    const uint32_t serial = frontEnd->PlayBgm(0, 0);
    EXPECT_EQ(serial, frontEnd->GetMusicSlot(0)->serial);
    EXPECT_FALSE(frontEnd->IsBgmPlaying(0));
    EXPECT_EQ(frontEnd->GetBgmCue(0), kNone);
    EXPECT_EQ(frontEnd->GetBgmTime(7), 0.0f);
    frontEnd->PauseAll(true);
    Sound::Terminate();
    EXPECT_EQ(Sound::GetFrontEnd(), nullptr);
}

}  // namespace
