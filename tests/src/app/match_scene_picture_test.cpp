// The match scene drawn: seeded computer matches played through the real scene with its
// displays on, their field displays drawn by the legacy 2D layer on the GL device with the
// game image's textures, read back and compared with golden images:
//   FALLBLOCK_UPDATE_GOLDENS=1 build/test/tests/app_tests --gtest_filter='MatchScenePicture*'
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "src/app/game_image.h"
#include "src/app/legacy_render_bridge.h"
#include "src/game/gumo/field/gumo_field_base.h"
#include "src/game/gumo/gumo_score_interface.h"
#include "src/game/gumo/obj/gumo_obj_base.h"
#include "src/game/gumo/player/gumo_player_base.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/match/manager/gumo_manager.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/chain_font_task.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"
#include "tests/engine/render/device/picture_check.h"
#include "tests/engine/render/gfx/presented_image.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tests/platform/gpu/gl_test_device.h"
#include "tests/support/counting_allocator.h"

namespace match_scene_picture {

using namespace rk;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kWidth = 640;
constexpr uint32_t kHeight = 360;
constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains, so garbage flies
constexpr uint32_t kFrameLimit = 600;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// Every object of a field by column: its row, kind and state.
std::vector<uint32_t> FieldContents(const Gumo::Field::GumoFieldBase& field) {
    std::vector<uint32_t> contents;
    for (int32_t c = 0; c < static_cast<int32_t>(field.GetColumnCount()); ++c) {
        Gumo::Obj::GumoObjBase* const* objects = field.GetColumnObjects(c);
        for (uint8_t i = 0; objects != nullptr && i < field.GetColumnObjectCount(c); ++i) {
            const Gumo::Obj::GumoObjBase* o = objects[i];
            contents.push_back(static_cast<uint32_t>(c) << 24 | static_cast<uint32_t>(o->GetRow() & 0xFF) << 16 |
                               o->GetKind() << 8 | o->GetState());
        }
    }
    return contents;
}

// The renderer, the legacy 2D layer on it and the game image's resident packs, as the program
// starts them.
class MatchScenePicture : public test::ResourceSystemTest {
protected:
    void SetUp() override {
        ResourceSystemTest::SetUp();
        manager_->CreateTables();
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        ASSERT_NE(native, nullptr) << "no GL device";
        ASSERT_NE(gfnd::GraphicsContext::Create(&allocator_), nullptr);
        graphics_ = gfx::Graphics::Create(&allocator_);
        ASSERT_NE(graphics_, nullptr);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        ASSERT_NE(engine_, nullptr);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            ASSERT_FALSE(containers_.back().empty()) << name;
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kWidth;
        desc.windowHeight = kHeight;
        graphics_->Initialize(desc);
        const float background[4] = {0.106f, 0.141f, 0.251f, 1.0f};  // #1B2440
        graphics_->ExchangeScreenColor(background, nullptr);
        bridge_ = std::make_unique<app::LegacyRenderBridge>(graphics_, &allocator_);
        Tarvenol::SetRenderBridge(bridge_.get());
        Graphic::Create(kWidth, kHeight);
        DrawList::Clear();
        ScreenFade::SetBrightness(0, 0.0f);

        fileSystem_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        ASSERT_NE(fileSystem_, nullptr);
        ASSERT_TRUE(fileSystem_->GetFileAccess()->AddRoot(APP_IMAGE_DIR, 0));
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
        image_.Load(&heap_, APP_IMAGE_DIR);
        ASSERT_GT(image_.GetLoadedCount(), 0u) << "the game image is built into " << APP_IMAGE_DIR;

        GameState::Reset();
        Gumo::Think::RegisterBrains();
    }

    void TearDown() override {
        matches_.clear();
        Graphic::Destroy();
        Tarvenol::SetRenderBridge(nullptr);
        bridge_.reset();
        if (engine_ != nullptr) picture_test::ReadPresentedImage(*engine_, kWidth, kHeight);
        image_.Unload();
        rk::fnd::FileSystem::GetSingletonNode().instance = nullptr;
        delete fileSystem_;
        if (graphics_ != nullptr) {
            graphics_->Shutdown();
            graphics_->Destroy();
        }
        gfnd::GraphicsContext::Destroy();
        ResourceSystemTest::TearDown();
    }

    // A seeded match of computer players, each sitting with its own character.
    HeadlessMatch* StartMatch(int32_t gameKind, uint8_t players, bool displays) {
        GameState& state = GameState::Get();
        for (uint32_t p = 0; p < players; ++p) {
            GameState::PlayerSetup& setup = state.playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = gameKind;
        setup.playContext = 0;
        setup.playerCount = players;
        setup.seed = kSeed;
        setup.displays = displays;
        matches_.push_back(std::make_unique<HeadlessMatch>(setup));
        return matches_.back().get();
    }

    static void StepToPlay(HeadlessMatch* match) {
        for (uint32_t i = 0; i < kFrameLimit && match->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match->Step();
        }
        ASSERT_EQ(match->GetScene()->GetState(), static_cast<uint32_t>(Gumo::Main::kStatePlay));
    }

    uint64_t DrawFrame() {
        const uint64_t before = bridge_->GetDrawCount();
        graphics_->Draw();
        return bridge_->GetDrawCount() - before;
    }

    // The screen shows colour only; the alpha the 2D blend leaves in the image is dropped, so
    // that the golden pictures look as the screen does.
    std::string Match(const char* name) {
        picture_test::Image image = picture_test::ReadPresentedImage(*engine_, kWidth, kHeight);
        for (size_t i = 3; i < image.texels.size(); i += 4) image.texels[i] = 255;
        return picture_test::MatchGolden(std::string(APP_GOLDEN_DIR) + "/" + name + ".png", name, image);
    }

    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    std::unique_ptr<app::LegacyRenderBridge> bridge_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    app::GameImage image_;
    std::vector<std::unique_ptr<HeadlessMatch>> matches_;
};

TEST_F(MatchScenePicture, ATwoPlayerMatchAtItsStart) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    match->Step();
    EXPECT_GT(DrawFrame(), 0u);
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_start"), "");
}

TEST_F(MatchScenePicture, ATwoPlayerMatchInTheMiddle) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    for (int i = 0; i < 1500; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_2p_middle"), "");
}

TEST_F(MatchScenePicture, AFourPlayerMatchInTheMiddle) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 4, true);
    StepToPlay(match);
    for (int i = 0; i < 1200; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_4p_middle"), "");
}

// The count of the first chain step, ten frames after it popped up over the field.
TEST_F(MatchScenePicture, AChainWithItsCount) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    const auto counting = [&] {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        for (uint32_t p = 0; p < 2; ++p) {
            TaskBase* player = manager->GetPlayer(p, 2);
            for (TaskBase* t = player != nullptr ? player->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
                if (dynamic_cast<Gumo::P2P::ChainFontTask*>(t) != nullptr) return true;
            }
        }
        return false;
    };
    constexpr int kLimit = 6000;
    for (int i = 0; i < kLimit && !counting() && !match->HasLeft(); ++i) match->Step();
    ASSERT_TRUE(counting()) << "no chain within " << kLimit << " frames";
    for (int i = 0; i < 10; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(Match("match_2p_chain"), "");
}

// A match drawn every frame plays exactly as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingNeverChangesTheMatch) {
    HeadlessMatch* drawn = StartMatch(Gumo::kKindNormal, 2, true);
    HeadlessMatch* blind = StartMatch(Gumo::kKindNormal, 2, false);
    constexpr int kFrames = 900;
    for (int i = 0; i < kFrames; ++i) {
        drawn->Step();
        if (i % 3 == 0) DrawFrame();
        blind->Step();
    }
    Gumo::Manager* a = drawn->GetScene()->GetManager();
    Gumo::Manager* b = blind->GetScene()->GetManager();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTickCount(), b->GetTickCount());
    for (uint32_t p = 0; p < 2; ++p) {
        const Gumo::Player::GumoPlayerBase* pa = a->GetPlayerRaw(p);
        const Gumo::Player::GumoPlayerBase* pb = b->GetPlayerRaw(p);
        ASSERT_NE(pa, nullptr);
        ASSERT_NE(pb, nullptr);
        EXPECT_EQ(pa->GetScore()->GetScore(), pb->GetScore()->GetScore()) << p;
        EXPECT_EQ(FieldContents(*pa->GetField()), FieldContents(*pb->GetField())) << p;
    }
}

// Steps a match until a test on a player's rules field holds; the frames stepped, or -1 when
// the test never held within the limit.
template <typename Holds>
int StepUntil(HeadlessMatch* match, uint8_t players, int limit, Holds holds) {
    for (int i = 0; i < limit; ++i) {
        Gumo::Manager* manager = match->GetScene()->GetManager();
        for (uint32_t p = 0; manager != nullptr && p < players; ++p) {
            const Gumo::Player::GumoPlayerBase* player = manager->GetPlayerRaw(p);
            if (player != nullptr && player->GetField() != nullptr && holds(p, *player->GetField())) return i;
        }
        match->Step();
    }
    return -1;
}

// A chain at its fourth step, eight frames after its count popped up.
TEST_F(MatchScenePicture, AFourStepChainAtItsCount) {
    HeadlessMatch* match = StartMatch(Gumo::kKindNormal, 2, true);
    StepToPlay(match);
    constexpr int kLimit = 20000;
    // The count of the chain's fourth step has popped up over the field.
    uint32_t longest = 0;
    const auto fourthStep = [&](uint32_t p, const Gumo::Field::GumoFieldBase&) {
        TaskBase* player = match->GetScene()->GetManager()->GetPlayer(p, 2);
        for (TaskBase* t = player != nullptr ? player->GetFirstChild() : nullptr; t != nullptr; t = t->GetNextSibling()) {
            const auto* font = dynamic_cast<Gumo::P2P::ChainFontTask*>(t);
            if (font != nullptr && font->GetDraw() != nullptr) longest = std::max(longest, font->GetDraw()->GetChain());
        }
        return longest >= 4;
    };
    ASSERT_GE(StepUntil(match, 2, kLimit, fourthStep), 0)
        << "no four-step chain within " << kLimit << " frames; the longest was " << longest;
    for (int i = 0; i < 8; ++i) match->Step();
    DrawFrame();
    EXPECT_EQ(manager_->GetMissingNames(), std::vector<std::string>{});
    EXPECT_EQ(Match("match_2p_chain4"), "");
}

// A fever match drawn every third frame plays exactly as the same match with nothing drawn.
TEST_F(MatchScenePicture, DrawingAFeverMatchNeverChangesIt) {
    HeadlessMatch* drawn = StartMatch(Gumo::kKindFever, 2, true);
    HeadlessMatch* blind = StartMatch(Gumo::kKindFever, 2, false);
    constexpr int kFrames = 2400;
    for (int i = 0; i < kFrames; ++i) {
        drawn->Step();
        if (i % 3 == 0) DrawFrame();
        blind->Step();
    }
    Gumo::Manager* a = drawn->GetScene()->GetManager();
    Gumo::Manager* b = blind->GetScene()->GetManager();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->GetTickCount(), b->GetTickCount());
    for (uint32_t p = 0; p < 2; ++p) {
        EXPECT_EQ(a->GetPlayerRaw(p)->GetScore()->GetScore(), b->GetPlayerRaw(p)->GetScore()->GetScore()) << p;
        EXPECT_EQ(FieldContents(*a->GetPlayerRaw(p)->GetField()), FieldContents(*b->GetPlayerRaw(p)->GetField())) << p;
    }
}

}  // namespace match_scene_picture
