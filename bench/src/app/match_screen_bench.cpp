// The match scene as the program draws it: a seeded match of computer players stepped to the
// middle of play, its displays drawn by the legacy 2D layer through the main pipeline on the
// GL device at 1280 x 720 with the game image's textures, a frame at a time.
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/src/app/screen_frame.h"
#include "engine/render/gfnd/graphics_context.h"
#include "engine/render/gfx/graphics.h"
#include "engine/render/gfx/rendering_engine.h"
#include "engine/resource/file/file_system.h"
#include "engine/resource/file/win32_file_access.h"
#include "src/app/game_image.h"
#include "src/app/legacy_render_bridge.h"
#include "src/game/match/main/gumo_main.h"
#include "src/game/rules/game_kind.h"
#include "src/game/state/game_state.h"
#include "src/game/think/think_registration.h"
#include "src/graphic/draw_list.h"
#include "src/graphic/graphic.h"
#include "src/overlay/gumo2p/gumo_2p.h"
#include "src/overlay/gumo2p/headless_match.h"
#include "tests/engine/resource/pack_test_support.h"
#include "tests/platform/gpu/shared_gl_device.h"

namespace {

using namespace rk;
using Gumo::P2P::HeadlessMatch;

constexpr uint32_t kWidth = 1280;
constexpr uint32_t kHeight = 720;
constexpr uint32_t kSeed = 20261215;
constexpr uint16_t kComputerIdShift = 3;
constexpr uint16_t kLevelShift = 2;
constexpr uint16_t kLevel = 11;  // the strongest computer: it chains, so effects and garbage show
constexpr uint32_t kFrameLimit = 600;
constexpr int kFramesIntoPlay = 900;

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// The renderer, the legacy 2D layer on it and the game image's resident packs, as the program
// starts them, and a match of `players` computers.
class MatchScreen final : public bench_screen::ScreenFrame, private test::ResourceSystemTest {
public:
    explicit MatchScreen(uint8_t players) : players_(players) {}
    ~MatchScreen() override {
        if (prepared_) Finish();
    }
    MatchScreen(const MatchScreen&) = delete;
    MatchScreen& operator=(const MatchScreen&) = delete;

    bool Prepare(const char** why) override {
        platform::gpu::Device* native = gpu_test::SharedGlDevice();
        if (native == nullptr) {
            *why = "no GL device";
            return false;
        }
        ResourceSystemTest::SetUp();
        prepared_ = true;
        manager_->CreateTables();
        gfnd::GraphicsContext::Create(&allocator_);
        graphics_ = gfx::Graphics::Create(&allocator_);
        engine_ = new (&allocator_) gfx::RenderingEngine(&allocator_);
        graphics_->SetRenderingEngine(engine_);
        engine_->SetNativeDevice(native);
        for (const char* name : {"simple_vs", "copy_rect"}) {
            containers_.push_back(ReadFile(std::string(ENGINE_SHADER_DIR) + "/" + name + ".shader"));
            engine_->GetRenderManager().RegisterBuiltinContainer(name, containers_.back().data(),
                                                                 containers_.back().size());
        }
        gfx::GraphicsSetupDesc desc;
        desc.windowWidth = kWidth;
        desc.windowHeight = kHeight;
        graphics_->Initialize(desc);
        bridge_ = std::make_unique<app::LegacyRenderBridge>(graphics_, &allocator_);
        Tarvenol::SetRenderBridge(bridge_.get());
        Graphic::Create(kWidth, kHeight);
        DrawList::Clear();
        ScreenFade::SetBrightness(0, 0.0f);

        fileSystem_ = new (&heap_) rk::fnd::FileSystem(&heap_);
        (void)fileSystem_->GetFileAccess()->AddRoot(APP_IMAGE_DIR, 0);
        rk::fnd::FileSystem::GetSingletonNode().instance = fileSystem_;
        image_.Load(&heap_, APP_IMAGE_DIR);
        if (image_.GetLoadedCount() == 0) {
            *why = "the game image is not built";
            return false;
        }

        GameState::Reset();
        Gumo::Think::RegisterBrains();
        for (uint32_t p = 0; p < players_; ++p) {
            GameState::PlayerSetup& setup = GameState::Get().playerSetups[p];
            setup.control = static_cast<uint16_t>((p + 1) << kComputerIdShift);
            setup.gumoLevel = static_cast<uint16_t>(kLevel << kLevelShift);
            setup.characterId = static_cast<uint8_t>(p);
        }
        HeadlessMatch::Setup setup;
        setup.gameKind = Gumo::kKindNormal;
        setup.playContext = 0;
        setup.playerCount = players_;
        setup.seed = kSeed;
        setup.displays = true;
        match_ = std::make_unique<HeadlessMatch>(setup);
        for (uint32_t i = 0; i < kFrameLimit && match_->GetScene()->GetState() != Gumo::Main::kStatePlay; ++i) {
            match_->Step();
        }
        for (int i = 0; i < kFramesIntoPlay; ++i) match_->Step();
        // Warm frames: everything later frames reuse exists.
        for (int i = 0; i < 3; ++i) {
            Update();
            Draw();
        }
        return true;
    }

    void Update() override { match_->Step(); }
    void Draw() override { graphics_->Draw(); }

private:
    void TestBody() override {}

    void Finish() {
        match_.reset();
        Graphic::Destroy();
        Tarvenol::SetRenderBridge(nullptr);
        bridge_.reset();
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

    uint8_t players_;
    bool prepared_ = false;
    test_support::CountingAllocator allocator_{16};
    std::vector<std::string> containers_;
    gfx::Graphics* graphics_ = nullptr;
    gfx::RenderingEngine* engine_ = nullptr;
    std::unique_ptr<app::LegacyRenderBridge> bridge_;
    rk::fnd::FileSystem* fileSystem_ = nullptr;
    app::GameImage image_;
    std::unique_ptr<HeadlessMatch> match_;
};

SCREEN_FRAME_BENCHMARK(TwoPlayerBlobMatch, [] { return std::make_unique<MatchScreen>(2); });
SCREEN_FRAME_BENCHMARK(FourPlayerBlobMatch, [] { return std::make_unique<MatchScreen>(4); });

}  // namespace
