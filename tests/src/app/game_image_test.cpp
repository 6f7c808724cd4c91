#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tuple>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/registration/singleton_node.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/resource/pack/packfile.h"
#include "engine/resource/resource/resource_table.h"
#include "src/app/game_image.h"
#include "engine/render/gfx/resource/res_texture.h"
#include "src/game/character_info.h"
#include "src/game/param/character_common_param.h"
#include "engine/framework/font/font.h"
#include "engine/resource/resource/font_manager.h"
#include "engine/ui/text/scalable_font_loader.h"
#include "engine/ui/text/text_variables.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/mode/ability/ability_mode.h"
#include "src/game/mode/ability/ability_skill.h"
#include "src/game/mode/ability/team_data_build.h"
#include "src/game/mode/ability/team_stats.h"
#include "src/game/mode/ability/boss_behavior.h"
#include "src/game/param/ability_boss_param.h"
#include "src/game/param/ability_param.h"
#include "src/game/param/lesson_skill_battle_param.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/param/game_config.h"
#include "src/game/mode/mode_context.h"
#include "src/game/rules/match_context.h"
#include "src/game/think/think_registration.h"
#include "src/overlay/gumo8p/headless_match.h"
#include "src/game/state/app_resource_manager.h"
#include "src/overlay/gumo2p/match_part_makers.h"
#include "src/overlay/gumo2p/bg/stage_bg.h"
#include "src/overlay/system/text/text_manager.h"
#include "src/ui/teamselect/skill_battle_entry.h"
#include "src/ui/teamselect/team_setup.h"
#include "src/ui/teamsetting/team_setting_texts.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tests/src/ui/teamsetting/team_setting_test_view.h"
#include "tests/support/temp_directory.h"

namespace app {
namespace {

// A resource system whose file system maps relative paths under one folder, as the program
// maps them under its image folder.
class GameImageTest : public test::ResourceSystemTest {
protected:
    void SetUp() override {
        ResourceSystemTest::SetUp();
        manager_->CreateTables();
        ASSERT_TRUE(folder_.IsValid());
    }
    void TearDown() override {
        if (config_ != nullptr) {
            if (game::GameConfig::GetSingletonNode().instance == config_) game::GameConfig::GetSingletonNode().instance = nullptr;
            game::GameConfig::Destroy(config_);
        }
        image_.Unload();
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fileSystem_;
        ResourceSystemTest::TearDown();
    }

    void MapFilesUnder(const std::string& root) {
        fileSystem_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_NE(fileSystem_, nullptr);
        ASSERT_TRUE(fileSystem_->GetFileAccess()->AddRoot(root.c_str(), 0));
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
    }

    // Loads the built image and its parameter files as the program does once the image is in;
    // null when the image holds no skill parameters.
    const rfl::AbilityParam* LoadImageSkillParameters() {
        MapFilesUnder(APP_IMAGE_DIR);
        image_.Load(&heap_, APP_IMAGE_DIR);
        config_ = game::GameConfig::Create();
        if (config_ == nullptr) {
            ADD_FAILURE() << "no configuration";
            return nullptr;
        }
        EXPECT_EQ(config_->LoadParameterFiles(), 0u) << "the configuration refused a file of the image";
        return config_->GetAbilityParam();
    }

    // The loaded configuration as the one the program's screens and set-ups ask for.
    void InstallConfiguration() {
        ASSERT_EQ(game::GameConfig::GetSingletonNode().instance, nullptr) << "another configuration is installed";
        game::GameConfig::GetSingletonNode().instance = config_;
    }

    static std::string MissingPackName(const char* pack) { return std::string("Packfile ") + pack; }

    test::TempDirectory folder_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    GameImage image_;
    game::GameConfig* config_ = nullptr;
};

TEST_F(GameImageTest, AMissingImageFolderIsReportedOnceAndTheProgramGoesOn) {
    folder_.MakeDirectory("root");
    MapFilesUnder(folder_ / "root");
    const std::string absent = folder_ / "no_image";

    testing::internal::CaptureStderr();
    image_.Load(&heap_, absent.c_str());
    const std::string report = testing::internal::GetCapturedStderr();

    EXPECT_EQ(report, "the image folder " + absent + " is missing: the program goes on without its game data\n");
    EXPECT_EQ(image_.GetLoadedCount(), 0u);
    // The folder as a whole is missing, not each pack: no pack name is counted.
    EXPECT_TRUE(manager_->GetMissingNames().empty());
    EXPECT_EQ(ReportMissingResourceNames(), 0u);
}

TEST_F(GameImageTest, AnEmptyImageFolderCountsEachResidentPackOnceAsMissing) {
    folder_.MakeDirectory("root");
    MapFilesUnder(folder_ / "root");
    const std::string root = folder_ / "root";

    testing::internal::CaptureStderr();
    image_.Load(&heap_, root.c_str());
    image_.Load(&heap_, root.c_str());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "the folder is there";

    EXPECT_EQ(image_.GetLoadedCount(), 0u);
    const std::vector<std::string> missing = manager_->GetMissingNames();
    ASSERT_EQ(missing.size(), GameImage::GetResidentPacks().size()) << "each name once, however often asked";
    for (const char* pack : GameImage::GetResidentPacks()) {
        EXPECT_EQ(std::count(missing.begin(), missing.end(), MissingPackName(pack)), 1) << pack;
    }
    testing::internal::CaptureStderr();
    EXPECT_EQ(ReportMissingResourceNames(), GameImage::GetResidentPacks().size());
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("  " + MissingPackName("text/text_common") + "\n"), std::string::npos) << printed;
}

TEST_F(GameImageTest, TheBuiltImageLoadsEveryResidentPackIntoTheManager) {
    MapFilesUnder(APP_IMAGE_DIR);
    image_.Load(&heap_, APP_IMAGE_DIR);

    EXPECT_EQ(image_.GetLoadedCount(), GameImage::GetResidentPacks().size());
    EXPECT_TRUE(manager_->GetMissingNames().empty()) << manager_->GetMissingNames().front();
    // Found by the path a later load would ask for, so that load takes the pack already there.
    rk::fnd::ResourceTable* table = manager_->GetResourceTable(rk::fnd::Packfile::GetTypeInfo());
    ASSERT_NE(table, nullptr);
    for (const char* pack : GameImage::GetResidentPacks()) {
        const auto* found =
            static_cast<const rk::fnd::Packfile*>(manager_->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()));
        ASSERT_NE(found, nullptr) << pack;
        EXPECT_GT(found->GetContainedResourceCount(), 0u) << pack;
        EXPECT_EQ(table->LoadResource(&heap_, pack), found) << pack;
    }
    // The font group's packs come from the same image, later.
    image_.Load(&heap_, APP_IMAGE_DIR, GameImage::GetFontGroupPacks());
    EXPECT_EQ(image_.GetLoadedCount(), GameImage::GetResidentPacks().size() + GameImage::GetFontGroupPacks().size());
    EXPECT_TRUE(manager_->GetMissingNames().empty()) << manager_->GetMissingNames().front();
    image_.Unload();
    EXPECT_EQ(image_.GetLoadedCount(), 0u);
}

// The team select's member pictures: every character's picture by the key the panels ask for,
// in its first look and, where the character parameters give the second look's suffix, in the
// second; a character without a second look keeps the one picture for both.
TEST_F(GameImageTest, TheImagesTeamSelectPicturesAnswerEveryCharactersKey) {
    constexpr uint32_t kCharacterWithASecondLook = 25;
    MapFilesUnder(APP_IMAGE_DIR);
    image_.Load(&heap_, APP_IMAGE_DIR);
    const auto* pack = static_cast<const rk::fnd::Packfile*>(
        manager_->GetResource("ui/character/charaselect_1p2p", rk::fnd::Packfile::GetTypeInfo()));
    ASSERT_NE(pack, nullptr);
    app::rfl::CharacterCommonParam param{};
    param.charaParam[kCharacterWithASecondLook].voiceChangedResSuffixType = 1;
    struct Case {
        const app::rfl::CharacterCommonParam* param;
        uint32_t character;
        bool skin;
        const char* key;
    };
    const Case cases[] = {
        {nullptr, 0, false, "uiMIRVEK_chr_img01"},
        {nullptr, 0, true, "uiMIRVEK_chr_img01"},
        {nullptr, 41, false, "uiMIRVEK_chr_img42"},
        {&param, kCharacterWithASecondLook, false, "uiMIRVEK_chr_img26"},
        {&param, kCharacterWithASecondLook, true, "uiMIRVEK_chr_img26_d"},
        {&param, 24, true, "uiMIRVEK_chr_img25"},
    };
    for (const Case& c : cases) {
        CharacterInfo::SetCommonParam(c.param);
        std::string key;
        EXPECT_TRUE(CharacterInfo::FormatCharacterImageKey(&key, c.character, c.skin, false));
        EXPECT_EQ(key, c.key);
        EXPECT_NE(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()), nullptr) << key;
    }
    CharacterInfo::SetCommonParam(nullptr);
    for (uint32_t character = 0; character < CharacterInfo::kCharacterCount; ++character) {
        std::string key;
        ASSERT_TRUE(CharacterInfo::FormatCharacterImageKey(&key, character, false, false));
        EXPECT_NE(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()), nullptr) << key;
    }
    image_.Unload();
}

// The per-character flags of the built image, as the program hands them to the character
// lookups once the configuration has taken its files: character 25 speaking with its second
// voice shows its second look, and every other answer is the one the lookups give without the
// record, so nothing else in the game changes. The matches take the same file.
TEST_F(GameImageTest, TheImagesCharacterFlagsGiveOnlyCharacter25ItsSecondLook) {
    constexpr uint32_t kCharacterWithASecondLook = 25;
    ASSERT_NE(LoadImageSkillParameters(), nullptr);
    const auto* param =
        static_cast<const rfl::CharacterCommonParam*>(config_->GetRecord(game::ParameterFile::kCharacter));
    ASSERT_NE(param, nullptr) << "the image holds no per-character flags";
    const auto* pack = static_cast<const rk::fnd::Packfile*>(
        manager_->GetResource("ui/character/charaselect_1p2p", rk::fnd::Packfile::GetTypeInfo()));
    ASSERT_NE(pack, nullptr);
    for (uint32_t character = 0; character < CharacterInfo::kCharacterCount; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        CharacterInfo::SetCommonParam(nullptr);
        const bool skinWithout = CharacterInfo::HasCharacterSkin(character);
        const uint8_t flagWithout = CharacterInfo::GetCharacterContentFlag(character);
        CharacterInfo::SetCommonParam(param);
        EXPECT_STREQ(CharacterInfo::GetSkinSuffix(character, true), character == kCharacterWithASecondLook ? "_d" : "");
        EXPECT_STREQ(CharacterInfo::GetSkinSuffix(character, false), "");
        EXPECT_EQ(CharacterInfo::HasCharacterSkin(character), skinWithout);
        EXPECT_EQ(CharacterInfo::GetCharacterContentFlag(character), flagWithout);
        std::string key;
        ASSERT_TRUE(CharacterInfo::FormatCharacterImageKey(&key, character, true, false));
        EXPECT_NE(pack->GetResource(rk::gfnd::ResTexture::GetTypeInfo(), key.c_str()), nullptr) << key;
    }
    CharacterInfo::SetCommonParam(nullptr);
    const std::vector<const char*>& matchPacks = GameImage::GetMatchPacks();
    EXPECT_NE(std::find_if(matchPacks.begin(), matchPacks.end(),
                           [](const char* name) { return std::string(name) == "rfl/common"; }),
              matchPacks.end());
}

// The skill parameters of the built image, as the program's configuration takes them from the
// resident packs: a skill made for one style does nothing for a team of the other, which the
// team setting greys; each character's first special skill is such a skill, and the skills
// that raise or lower values suit both styles. The matches take the same file.
TEST_F(GameImageTest, TheImagesSkillParametersTellWhichSkillsSuitATeamsStyle) {
    constexpr uint8_t kBlobStyle = 0;
    constexpr uint8_t kFourBlockStyle = 1;
    constexpr int32_t kLastBlobSkill = 7;
    constexpr int32_t kLastFourBlockSkill = 19;
    constexpr int32_t kLateFourBlockSkill = 37;
    constexpr uint8_t kCharacters = 40;
    const rfl::AbilityParam* param = LoadImageSkillParameters();
    ASSERT_NE(param, nullptr) << "the image holds no skill parameters";
    for (int32_t skill = 0; skill <= kLateFourBlockSkill; ++skill) {
        SCOPED_TRACE("skill " + std::to_string(skill));
        const bool blobOnly = skill <= kLastBlobSkill;
        const bool fourBlockOnly = (skill > kLastBlobSkill && skill <= kLastFourBlockSkill) || skill == kLateFourBlockSkill;
        EXPECT_EQ(Ability::IsSkillUsableWithStyle(param, skill, kBlobStyle), !fourBlockOnly);
        EXPECT_EQ(Ability::IsSkillUsableWithStyle(param, skill, kFourBlockStyle), !blobOnly);
    }
    uint32_t greyedForBlob = 0;
    uint32_t greyedForFourBlock = 0;
    for (uint8_t character = 0; character < kCharacters; ++character) {
        const rfl::SkillTypeData& skills = Ability::GetCharaSkillType(param, character);
        for (const int8_t skill : skills.spSkill.skill) {
            EXPECT_GE(skill, 0) << "character " << int{character} << " lacks a special skill";
        }
        greyedForBlob += Ability::IsSkillUsableWithStyle(param, skills.spSkill.skill[0], kBlobStyle) ? 0 : 1;
        greyedForFourBlock += Ability::IsSkillUsableWithStyle(param, skills.spSkill.skill[0], kFourBlockStyle) ? 0 : 1;
        EXPECT_TRUE(Ability::IsSkillUsableWithStyle(param, skills.spSkill.skill[1], kBlobStyle) &&
                    Ability::IsSkillUsableWithStyle(param, skills.spSkill.skill[1], kFourBlockStyle));
    }
    EXPECT_EQ(greyedForBlob + greyedForFourBlock, kCharacters);
    EXPECT_GT(greyedForBlob, 0u);
    EXPECT_GT(greyedForFourBlock, 0u);
    const std::vector<const char*>& matchPacks = GameImage::GetMatchPacks();
    EXPECT_NE(std::find_if(matchPacks.begin(), matchPacks.end(),
                           [](const char* pack) { return std::string(pack) == "rfl/ability/ablity_param"; }),
              matchPacks.end());
}

// The base skills, status and experience of the built image: every skill has its own effect at
// its three levels, the team setting's skill texts show the image's amounts (character 6's
// garbage-to-colour skill turns 6, 12 and 18 garbage blobs), a character's status rises from
// its lowest level to its highest, and every level can be gained.
TEST_F(GameImageTest, TheImagesSkillTextsShowTheirAmountsAndLevelsCanBeGained) {
    const rfl::AbilityParam* param = LoadImageSkillParameters();
    ASSERT_NE(param, nullptr);
    for (int32_t skill = 0; skill <= Ability::kLastSkillId; ++skill) {
        for (int32_t level = 0; level < 3; ++level) {
            SCOPED_TRACE("skill " + std::to_string(skill) + " level " + std::to_string(level + 1));
            const rfl::BaseSkillData data = Ability::GetBaseSkillData(&param->baseSkill, skill, level);
            EXPECT_EQ(data.element, skill);
            EXPECT_GT(data.costMp, 0);
            EXPECT_GT(data.coolTime, 0.0f);
            const rfl::BaseSkillData old = Ability::GetBaseSkillData(&param->baseSkill_1_3_0, skill, level);
            EXPECT_EQ(std::make_tuple(old.element, old.value1, old.value2, old.costMp, old.coolTime),
                      std::make_tuple(data.element, data.value1, data.value2, data.costMp, data.coolTime));
        }
    }
    constexpr uint8_t kCharacter = 6;
    ASSERT_EQ(Ability::GetCharaSkillType(param, kCharacter).spSkill.skill[0], 3) << "garbage to colour";
    Ability::TeamSources sources;
    sources.param = param;
    const char* element = "sysf_help";
    const char* amounts[3] = {"6", "12", "18"};
    for (int32_t level = 0; level < 3; ++level) {
        ui::teamsetting::test::RecordingTeamSettingView view;
        ui::teamsetting::SetSpecialSkillText(view, element, sources, kCharacter, 0, level);
        EXPECT_EQ(view.variables[std::string(element) + "/skill_garbage_gumo"], amounts[level]);
        EXPECT_EQ(view.texts[element], "skill_Instructions_002");
    }
    const rfl::CharaPersonalStatusParam& status = Ability::GetCharaStatus(param, kCharacter);
    for (const rfl::StatusMaxMinParam* range : {&status.hp, &status.mp, &status.atk, &status.def, &status.rec}) {
        EXPECT_GT(range->minValue, 1);
        EXPECT_GT(range->maxValue, range->minValue);
    }
    Ability::LevelUpTable table{};
    std::copy(std::begin(param->levelUpTable.experiencePoint), std::end(param->levelUpTable.experiencePoint), table.begin());
    for (uint32_t level = 1; level < Ability::kLevelUpEntries; ++level) {
        EXPECT_EQ(Ability::LevelForExperience(table[level], table), level) << "level " << level + 1;
        EXPECT_EQ(Ability::LevelForExperience(table[level] - 1, table), level - 1) << "level " << level + 1;
    }
}

// The automatic skills of the built image: each character raises one of the five statuses, the
// five in turn by character id, by more at each of its levels, and the team setting's window
// shows that raise rather than the record's default of HP up by nothing.
TEST_F(GameImageTest, TheImagesAutomaticSkillsRaiseTheirStatusMoreAtEachLevel) {
    const rfl::AbilityParam* param = LoadImageSkillParameters();
    ASSERT_NE(param, nullptr);
    constexpr int32_t kAutoSkillTypes = 5;
    for (uint8_t character = 0; character < 40; ++character) {
        SCOPED_TRACE("character " + std::to_string(character));
        const rfl::AutoSkillData& skill = Ability::GetCharaSkillType(param, character).autoSkill;
        EXPECT_EQ(skill.skill, character % kAutoSkillTypes);
        EXPECT_GT(skill.paramUpValue[0], 0);
        EXPECT_GT(skill.paramUpValue[1], skill.paramUpValue[0]);
        EXPECT_GT(skill.paramUpValue[2], skill.paramUpValue[1]);
    }
    // Character 7 raises attack: by 5, 10 and 15 percent.
    constexpr uint8_t kCharacter = 7;
    Ability::TeamSources sources;
    sources.param = param;
    const char* element = "sysf_help";
    const char* raises[3] = {"5", "10", "15"};
    for (int32_t level = 0; level < 3; ++level) {
        ui::teamsetting::test::RecordingTeamSettingView view;
        ui::teamsetting::SetAutoSkillText(view, element, sources, kCharacter, level);
        EXPECT_EQ(view.variables[std::string(element) + "/skill_auto_attack"], raises[level]);
        EXPECT_EQ(view.texts[element], "skill_auto_Instructions_002");
    }
}

Gumo::Think::IBase* MakeImageBlobBrain(Gumo::Player::GumoPlayerBase* player, const Gumo::Think::ThinkParams& params,
                                       uint32_t seed, void*) {
    return Gumo::Think::MakeBlobBrain(player, params, seed);
}

Gumo::Think::IBase* MakeImageKlotanBrain(Gumo::Player::GumoPlayerBase* player,
                                         const Gumo::Think::KlotanThinkParams& params, uint32_t seed, void*) {
    return Gumo::Think::MakeKlotanBrain(player, params, seed);
}

// The computers' skill use of the built image: two computer teams of the strongest level, a
// blob team and a four-block team with skills of their own style and of both, use skills in a
// duel played with the image's skill parameters. With the record's defaults no computer ever
// tests a condition, and no skill is used.
TEST_F(GameImageTest, TheImagesSkillParametersLetTheComputersUseTheirSkills) {
    const rfl::AbilityParam* param = LoadImageSkillParameters();
    ASSERT_NE(param, nullptr);
    for (const int32_t skill : {0, 9, 21, 22, 25, 26}) {
        const rfl::SkillComThinkParam& think = param->skillParamOne[skill].comThinkParam;
        EXPECT_GT(think.comLevelParam[9].values[0].checkRate, think.comLevelParam[0].values[0].checkRate)
            << "skill " << skill << ": the strongest computer tests its first condition more often";
    }
    constexpr uint32_t kStrongest = 9;
    constexpr int32_t kSkillDuel = 5;
    constexpr uint32_t kFrameLimit = 60 * 60 * 6;
    const uint8_t skills[2][3] = {{0, 22, 25}, {9, 21, 26}};
    std::unique_ptr<GameState> record = Gumo::MakeMatchRecord();
    std::array<TeamData, 2> teams{};
    for (uint32_t p = 0; p < 2; ++p) {
        const uint16_t stats[5] = {900, 90, 90, 90, 90};
        std::copy(std::begin(stats), std::end(stats), teams[p].values);
        GameState::PlayerSetup* setup = &record->playerSetups[p];
        setup->control = static_cast<uint16_t>((setup->control & ~0x7Fu) | 2u | ((p + 1) << 3));
        setup->gumoLevel = static_cast<uint16_t>(kStrongest << 2);
        setup->klotLevel = p == 1 ? static_cast<uint16_t>(0x4000u | kStrongest) : uint16_t{0};
        for (size_t k = 0; k < 3; ++k) {
            setup->members[k].characterId = static_cast<uint8_t>(k + 3 * p);
            setup->members[k].style = skills[p][k];
            setup->members[k].valueA = 2;
        }
        setup->teamData = &teams[p];
    }
    Gumo::ModeContext modes;
    modes.abilityParams = param;
    modes.thinkMakers.makeBlob = &MakeImageBlobBrain;
    modes.thinkMakers.makeKlotan = &MakeImageKlotanBrain;
    Gumo::P2P::HeadlessMatch::Setup setup;
    setup.gameKind = kSkillDuel;
    setup.playContext = 1;
    setup.seed = 31;
    setup.gameState = record.get();
    setup.modeSettings = &modes;
    Gumo::P2P::HeadlessMatch match(setup);
    uint32_t used = 0;
    while (!match.HasLeft() && match.GetFrames() < kFrameLimit && used == 0) {
        match.Step();
        Gumo::MatchContextScope scope(&match.GetContext());
        if (const Gumo::GameMode::AbilityMode* mode = Gumo::GameMode::AbilityMode::GetCurrent()) used = mode->GetSkillCount();
        const Gumo::Manager* manager = Gumo::Manager::GetCurrent();
        if (manager != nullptr && manager->IsFinished()) break;
    }
    EXPECT_GT(used, 0u) << "no computer used a skill in " << match.GetFrames() << " frames";
}

// A match-only run leaves the stage packs on disk and brings in the one its match shows, once
// however often it is asked for; a pack loaded at start is not read again.
// The boss battles of the built image: every difficulty's series can be filled, whatever the
// shuffle, and each boss drawn for it makes the boss's team and the setup that plays it.
TEST_F(GameImageTest, TheImagesBossBattlesFillEverySeriesAndEachDrawnBossBuildsItsTeam) {
    constexpr uint8_t kDifficulties = 4;
    constexpr uint8_t kBossLevel = 99;
    ASSERT_NE(LoadImageSkillParameters(), nullptr);
    const rfl::AbilityBossParam* bosses = config_->GetAbilityBossParam();
    ASSERT_NE(bosses, nullptr) << "the image holds no boss parameters";
    InstallConfiguration();
    for (const rfl::BossData& boss : bosses->boss.bossData) {
        EXPECT_GE(boss.charaId, 0) << "every boss of the table is a character";
        EXPECT_LT(boss.charaId, 40);
    }
    GameState::Reset();
    GetGameState()->gameKind = Gumo::kKindSkillBattleBoss;
    uint32_t drawn = 0;
    for (uint8_t difficulty = 0; difficulty < kDifficulties; ++difficulty) {
        for (const uint32_t seed : {0u, 1u, 7u}) {
            SCOPED_TRACE("difficulty " + std::to_string(difficulty) + ", seed " + std::to_string(seed));
            std::vector<uint32_t> list;
            uint32_t state = seed;
            const auto quick = [&state](uint32_t n) { return (state = state * 1103515245u + 12345u) % n; };
            ASSERT_TRUE(ability::BuildBossBattleList(list, difficulty, bosses->boss, bosses->difficultyParams, nullptr, quick));
            ASSERT_EQ(list.size(), static_cast<size_t>(bosses->difficultyParams[difficulty].gameCount));
            ASSERT_GT(list.size(), 1u);
            for (size_t game = 0; game < list.size(); ++game) {
                const rfl::BossData& boss = bosses->boss.bossData[list[game]];
                EXPECT_EQ(boss.difficulty, difficulty);
                GetGameState()->bossIds[game] = static_cast<int32_t>(list[game]);
                GetGameState()->gameIndex = static_cast<uint32_t>(game);
                ui::teamselect::SetupBossBattleTeams();
                const TeamData& team = GetTeamDataTable()->teams[ui::teamselect::kBossTeamEntry];
                EXPECT_EQ(team.heads[0].characterId, static_cast<uint8_t>(boss.charaId)) << "game " << game;
                EXPECT_EQ(team.heads[0].level, kBossLevel);
                EXPECT_EQ(team.values[0], static_cast<uint16_t>(boss.hp));
                EXPECT_GT(team.values[0], 0u) << "a boss with HP to lose";
                EXPECT_EQ(ui::teamselect::StyleOf(team), static_cast<uint8_t>(boss.style));
                EXPECT_TRUE(Ability::IsSkillUsableWithStyle(config_->GetAbilityParam(), team.extras[0].style,
                                                            static_cast<uint8_t>(boss.style)))
                    << "the boss's first skill suits its style";
                const GameState::PlayerSetup& setup = *GetSpecialPlayerSetup();
                EXPECT_EQ(setup.characterId, static_cast<uint8_t>(boss.charaId));
                EXPECT_EQ(setup.gumoLevel >> 2, boss.comLevel) << "the setup plays at the boss's level";
                ++drawn;
            }
        }
    }
    EXPECT_GT(drawn, 0u);
}

// The lessons' opponents of the built image: each lesson builds a whole team of its own, its
// members' skills suit its style and it grows stronger from one lesson to the next.
TEST_F(GameImageTest, TheImagesLessonSkillBattlesBuildAStrongerOpponentAtEachLesson) {
    constexpr uint32_t kLessons = 3;
    ASSERT_NE(LoadImageSkillParameters(), nullptr);
    ASSERT_NE(config_->GetLessonSkillBattleParam(), nullptr) << "the image holds no lesson opponents";
    InstallConfiguration();
    GameState::Reset();
    uint16_t previousHp = 0;
    for (uint32_t lesson = 0; lesson < kLessons; ++lesson) {
        SCOPED_TRACE("lesson " + std::to_string(lesson));
        GameState::TeamTable table = *GetTeamDataTable();
        ui::teamselect::ResetTeamTable(table);
        SetTeamDataTable(&table);
        ui::teamselect::SetupLessonSkillBattleMatch(lesson);
        const TeamData& team = GetTeamDataTable()->skillBattleTeams[ui::teamselect::kLessonOpponentRecord];
        for (uint32_t m = 0; m < TeamData::kMemberCount; ++m) {
            EXPECT_LT(team.heads[m].characterId, 40) << "member " << m;
            EXPECT_TRUE(Ability::IsSkillUsableWithStyle(config_->GetAbilityParam(), team.extras[m].style, ui::teamselect::StyleOf(team)))
                << "member " << m << "'s skill " << int{team.extras[m].style};
        }
        EXPECT_GT(team.values[0], previousHp);
        previousHp = team.values[0];
        for (const ItemCardData& card : team.itemCards) EXPECT_NE(card.cardId, ItemCardData::kNoCard);
    }
}

TEST_F(GameImageTest, AMatchLoadsOnlyTheStagePackItAsksFor) {
    MapFilesUnder(APP_IMAGE_DIR);
    image_.Load(&heap_, APP_IMAGE_DIR, GameImage::GetMatchPacks());
    const uint32_t matchPacks = image_.GetLoadedCount();
    for (const char* pack : GameImage::GetMatchPacks()) {
        EXPECT_EQ(std::string(pack).find("ingame_bg"), std::string::npos) << pack;
    }
    const char* stage = "ui/ingame_bg/ui_ingame_bg_0002";
    EXPECT_EQ(manager_->GetResource(stage, rk::fnd::Packfile::GetTypeInfo()), nullptr);
    GameImageStagePacks stagePacks(&image_, &heap_, APP_IMAGE_DIR);
    stagePacks.BringIn(stage);
    stagePacks.BringIn(stage);
    EXPECT_EQ(image_.GetLoadedCount(), matchPacks + 1);
    EXPECT_NE(manager_->GetResource(stage, rk::fnd::Packfile::GetTypeInfo()), nullptr);
    stagePacks.BringIn(GameImage::GetMatchPacks().front());
    EXPECT_EQ(image_.GetLoadedCount(), matchPacks + 1);
    EXPECT_TRUE(manager_->GetMissingNames().empty()) << manager_->GetMissingNames().front();
}

// A game kind's own pack is left out of a match-only run's start and read when its first match
// holds it; it goes when the last holder lets go, and a resident pack is only counted.
TEST_F(GameImageTest, AGameKindsPackIsLoadedForItsMatchesAndUnloadedAfterThem) {
    MapFilesUnder(APP_IMAGE_DIR);
    const char* pack = "rfl/ability/ability_ui_param";
    const std::vector<const char*>& matchPacks = GameImage::GetMatchPacks();
    EXPECT_EQ(std::count_if(matchPacks.begin(), matchPacks.end(), [pack](const char* p) { return std::string(p) == pack; }), 0);
    const std::vector<const char*>& resident = GameImage::GetResidentPacks();
    EXPECT_EQ(std::count_if(resident.begin(), resident.end(), [pack](const char* p) { return std::string(p) == pack; }), 1);

    image_.Load(&heap_, APP_IMAGE_DIR, matchPacks);
    const uint32_t loadedAtStart = image_.GetLoadedCount();
    GameImageMatchPacks kindPacks(&image_, &heap_, APP_IMAGE_DIR);
    ASSERT_TRUE(kindPacks.Hold(pack));
    ASSERT_TRUE(kindPacks.Hold(pack));
    EXPECT_EQ(image_.GetLoadedCount(), loadedAtStart + 1) << "read once for both holders";
    EXPECT_NE(manager_->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()), nullptr);
    kindPacks.Release(pack);
    EXPECT_NE(manager_->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()), nullptr) << "one holder is left";
    kindPacks.Release(pack);
    EXPECT_EQ(kindPacks.GetHolderCount(pack), 0u);
    EXPECT_EQ(image_.GetLoadedCount(), loadedAtStart);
    EXPECT_EQ(manager_->GetResource(pack, rk::fnd::Packfile::GetTypeInfo()), nullptr);

    // A pack that was in before any match held it stays after them.
    const char* shared = matchPacks.front();
    ASSERT_TRUE(kindPacks.Hold(shared));
    kindPacks.Release(shared);
    EXPECT_NE(manager_->GetResource(shared, rk::fnd::Packfile::GetTypeInfo()), nullptr);
    EXPECT_EQ(image_.GetLoadedCount(), loadedAtStart);
    EXPECT_TRUE(manager_->GetMissingNames().empty()) << manager_->GetMissingNames().front();
}

// A game kind's pack missing from disk fails its hold with the pack named missing, and letting
// go of it afterwards does nothing.
TEST_F(GameImageTest, AMissingGameKindPackFailsItsHoldAndIsNamedMissing) {
    folder_.MakeDirectory("root");
    MapFilesUnder(folder_ / "root");
    const std::string root = folder_ / "root";
    GameImageMatchPacks kindPacks(&image_, &heap_, root.c_str());
    const char* pack = "rfl/ability/ability_ui_param";
    EXPECT_FALSE(kindPacks.Hold(pack));
    EXPECT_EQ(kindPacks.GetHolderCount(pack), 0u);
    kindPacks.Release(pack);
    EXPECT_EQ(image_.GetLoadedCount(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{MissingPackName(pack)});
}

// A stage pack missing from disk is a missing name once its stage is shown, however often.
TEST_F(GameImageTest, AStagePackMissingFromDiskIsReportedWhenItsStageIsShown) {
    folder_.MakeDirectory("root");
    MapFilesUnder(folder_ / "root");
    const std::string root = folder_ / "root";
    GameImageStagePacks stagePacks(&image_, &heap_, root.c_str());
    const char* stage = "ui/ingame_bg/ui_ingame_bg_0007";
    stagePacks.BringIn(stage);
    stagePacks.BringIn(stage);
    EXPECT_EQ(image_.GetLoadedCount(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{MissingPackName(stage)});
}

// The stage pack names a load of the match's packs counts as missing.
struct AbsentStagePacksCase {
    const char* name;
    bool imageFolder;
    bool stageFolder;
    std::vector<int> filesLeftOut;  // stage pack numbers with no file
    std::vector<int> namedAtStart;
    std::vector<int> namedOnceStageSevenIsShown;
};

class AbsentStagePacksTest : public GameImageTest, public testing::WithParamInterface<AbsentStagePacksCase> {
protected:
    static std::string StagePack(int number) {
        char name[48];
        std::snprintf(name, sizeof(name), "ui/ingame_bg/ui_ingame_bg_%04d", number);
        return name;
    }
    [[nodiscard]] std::vector<std::string> StagePacksNamed() const {
        std::vector<std::string> named;
        for (const std::string& name : manager_->GetMissingNames()) {
            if (name.find("ingame_bg") != std::string::npos) named.push_back(name);
        }
        return named;
    }
    static std::vector<std::string> MissingPackNames(const std::vector<int>& numbers) {
        std::vector<std::string> names;
        for (const int number : numbers) names.push_back(MissingPackName(StagePack(number).c_str()));
        return names;
    }
};

// A match-only run reads no stage pack at start, yet names each one missing from disk then, as
// loading them all would; a missing image folder is said once and names no pack.
TEST_P(AbsentStagePacksTest, AreNamedMissingAtStartWithoutBeingRead) {
    const AbsentStagePacksCase& c = GetParam();
    folder_.MakeDirectory("root");
    MapFilesUnder(folder_ / "root");
    const std::string root = folder_ / (c.imageFolder ? "root" : "no_image");
    if (c.stageFolder) {
        for (int number = 1; number <= 42; ++number) {
            const bool leftOut = std::find(c.filesLeftOut.begin(), c.filesLeftOut.end(), number) != c.filesLeftOut.end();
            // Empty files: a pack read at start would be named for holding nothing.
            if (!leftOut) folder_.Write("root/" + StagePack(number) + ".pac", "");
        }
    }
    testing::internal::CaptureStderr();
    image_.LoadMatchPacks(&heap_, root.c_str());
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.empty(), c.imageFolder) << said;

    EXPECT_EQ(StagePacksNamed(), MissingPackNames(c.namedAtStart));
    EXPECT_EQ(image_.GetLoadedCount(), 0u);

    // Each name is kept once; an empty pack is named when its stage is shown.
    GameImageStagePacks stagePacks(&image_, &heap_, root.c_str());
    testing::internal::CaptureStderr();
    stagePacks.BringIn(StagePack(7).c_str());
    (void)testing::internal::GetCapturedStderr();
    EXPECT_EQ(StagePacksNamed(), MissingPackNames(c.namedOnceStageSevenIsShown));
    EXPECT_EQ(image_.GetLoadedCount(), 0u);
}

std::vector<int> EveryStagePack() {
    std::vector<int> numbers;
    for (int number = 1; number <= 42; ++number) numbers.push_back(number);
    return numbers;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AbsentStagePacksTest,
    testing::Values(AbsentStagePacksCase{"AllThere", true, true, {}, {}, {7}},
                    AbsentStagePacksCase{"TwoLeftOut", true, true, {30, 7}, {7, 30}, {7, 30}},
                    AbsentStagePacksCase{"NoStageFolder", true, false, {}, EveryStagePack(), EveryStagePack()},
                    AbsentStagePacksCase{"NoImageFolder", false, false, {}, {}, {}}),
    [](const testing::TestParamInfo<AbsentStagePacksCase>& info) { return info.param.name; });

// Two programs' images in one process, each giving its own match its own source: a background
// brings its pack into the image of the match it is made in, never into the other one.
TEST_F(GameImageTest, EachMatchsBackgroundBringsItsPackIntoItsOwnImage) {
    MapFilesUnder(APP_IMAGE_DIR);
    GameImage secondImage;
    GameImageStagePacks firstPacks(&image_, &heap_, APP_IMAGE_DIR);
    GameImageStagePacks secondPacks(&secondImage, &heap_, APP_IMAGE_DIR);
    struct Match {
        Gumo::P2P::MatchPartMakers makers;
        Gumo::MatchContext context;
    };
    Match first;
    Match second;
    first.makers.stagePacks = &firstPacks;
    second.makers.stagePacks = &secondPacks;
    first.context.partMakers = &first.makers;
    second.context.partMakers = &second.makers;
    for (const auto& [match, stage] : {std::pair{&first, 4}, std::pair{&second, 5}, std::pair{&second, 6}}) {
        Gumo::MatchContextScope scope(&match->context, Gumo::MatchContextScope::Tasks::kLeave);
        std::unique_ptr<Gumo::P2P::StageBg> background(Gumo::P2P::StageBg::Create(nullptr, stage, false, Gumo::P2P::CurrentMatchPartMakers().stagePacks));
        ASSERT_NE(background, nullptr);
        Gumo::P2P::StageBg::Release(background.get());
    }
    EXPECT_EQ(image_.GetLoadedCount(), 1u);
    EXPECT_EQ(secondImage.GetLoadedCount(), 2u);
    secondImage.Unload();
}

// As the program starts: the fonts and the text manager listen, then the font group comes
// from the built image and its report makes the bitmap font, page resolved, the default.
TEST_F(GameImageTest, TheFontGroupMakesTheImagesBitmapFontTheFontsDefault) {
    MapFilesUnder(APP_IMAGE_DIR);
    rk::ui::ScalableFontLoader fonts(nullptr, nullptr);
    rk::font::FontManager& registry = *fonts.GetRegistry();
    auto* resident = new (&heap_) fnd::AppResourceManager(&heap_);
    resident->AddRef();
    rk::ui::TextVariableChain globals;
    {
        text::TextManager manager;
        manager.RegisterFontSets(*manager_, fonts);
        manager.Start(globals, nullptr, {nullptr, resident});
        image_.LoadFontGroup(&heap_, APP_IMAGE_DIR, resident);
        EXPECT_TRUE(manager_->GetMissingNames().empty()) << manager_->GetMissingNames().front();
        rk::font::Font* bitmap = registry.FindFont(text::TextManager::kDefaultFontName);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_TRUE(bitmap->IsReady()) << "the page is resolved";
        EXPECT_TRUE(bitmap->HasGlyph('A'));
        EXPECT_NE(registry.GetDefaultFont(), bitmap) << "not before the group's report";
        resident->Step();
        EXPECT_EQ(registry.GetDefaultFont(), bitmap);
        manager.Stop(globals);
    }
    image_.Unload();
    resident->Release();
}

TEST_F(GameImageTest, TheMatchPacksAreResidentPacksWithoutTheMenus) {
    const std::vector<const char*>& resident = GameImage::GetResidentPacks();
    const std::vector<const char*>& match = GameImage::GetMatchPacks();
    EXPECT_LT(match.size(), resident.size());
    for (const char* pack : match) {
        EXPECT_NE(std::find(resident.begin(), resident.end(), pack), resident.end()) << pack;
    }
    for (const std::string pack : {"ui/ui_common", "ui/ingame", "ui/ingame_effect", "ui/field_layout", "text/text_common"}) {
        EXPECT_NE(std::find(match.begin(), match.end(), pack), match.end()) << pack;
    }
    EXPECT_EQ(std::find(match.begin(), match.end(), std::string("ui/ui_title")), match.end());
    // The game kinds' field layouts are resident for the menus' matches; a match-only run reads
    // those of its match's kind when the match holds them.
    for (const std::string pack : {"ui/field_layout/classic_2p", "ui/field_layout/party_4p", "ui/field_layout/mix_2p"}) {
        EXPECT_NE(std::find(resident.begin(), resident.end(), pack), resident.end()) << pack;
        EXPECT_EQ(std::find(match.begin(), match.end(), pack), match.end()) << pack;
    }
}

// The program's whole headless match, on the match's packs only, finds every name it asks for.
TEST(GameImageProgramTest, AHeadlessMatchFindsEveryNameInTheMatchPacks) {
    const test_support::TempDirectory folder;
    ASSERT_TRUE(folder.IsValid());
    // The program reads the image below its working folder.
    std::error_code error;
    std::filesystem::create_directories(folder / "image/x64", error);
    std::filesystem::create_directory_symlink(APP_IMAGE_DIR, folder / "image/x64/raw", error);
    ASSERT_FALSE(error) << error.message();
    const std::string command = "cd '" + folder.Path() + "' && XDG_DATA_HOME='" + folder.Path() +
                                "/data' FALLBLOCK_HEADLESS=1 ASAN_OPTIONS=detect_leaks=0 '" APP_PROGRAM_PATH
                                "' > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(folder.Read("out.txt").find("result: "), std::string::npos) << folder.Read("out.txt");
    EXPECT_EQ(folder.Read("err.txt").find("were asked for and not found"), std::string::npos) << folder.Read("err.txt");
}

}  // namespace
}  // namespace app
