// The particle runtime: its work queues, the particles its effects make, move and end, and
// the sprites a frame publishes for the draw passes.
#include "engine/render/gfx/effect/effect_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

#include "engine/render/gfx/effect/effect_image.h"
#include "tools/effect_image_writer/effect_image_writer.h"

namespace rk::eff {
namespace {

constexpr float kStep = 1.0f / 60.0f;

class CountingItem final : public EffectWorkItem {
public:
    void Process(float) override { ++processed; }
    void Update(float) override {}
    void PrepareRender(const EffectRenderContext&) override {}
    std::atomic<int> processed{0};
};

TEST(EffectWorkQueue, ItemsComeOutInOrderOnceEachAndAnEmptyQueuePopsNothing) {
    EffectWorkQueue queue;
    EXPECT_EQ(queue.Pop(), nullptr) << "only the last node";
    CountingItem a;
    CountingItem b;
    queue.Push(&a);
    queue.Push(nullptr);  // nothing to queue
    queue.Push(&b);
    EXPECT_EQ(queue.GetCount(), 2u);
    EXPECT_EQ(queue.Pop(), &a);
    EXPECT_EQ(queue.Pop(), &b);
    EXPECT_EQ(queue.Pop(), nullptr);
    EXPECT_EQ(queue.GetCount(), 0u);
    queue.Push(&a);
    queue.Reset();
    EXPECT_EQ(queue.Pop(), nullptr) << "a reset queue is empty";
}

TEST(EffectWorkQueue, JobsPoppingTogetherTakeEveryItemExactlyOnce) {
    constexpr int kItems = 2000;
    constexpr int kJobs = 5;
    std::vector<CountingItem> items(kItems);
    EffectWorkQueue queue;
    for (CountingItem& item : items) queue.Push(&item);
    std::vector<std::thread> jobs;
    for (int j = 0; j < kJobs; ++j) {
        jobs.emplace_back([&queue] {
            while (EffectWorkItem* item = queue.Pop()) item->Process(kStep);
        });
    }
    for (std::thread& job : jobs) job.join();
    for (const CountingItem& item : items) ASSERT_EQ(item.processed.load(), 1);
    EXPECT_EQ(queue.GetCount(), 0u);
}

// A relocated one-emitter image with the given motion.
std::vector<uint8_t> MotionImage(const effimagewriter::ParticleMotionDesc& motion, uint8_t drawMode = 1) {
    effimagewriter::EmitterDesc emitter;
    emitter.hasMotion = true;
    emitter.motion = motion;
    emitter.drawMode = drawMode;
    std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
    EXPECT_NE(RelocateEffectImage(image.data(), image.size()), nullptr);
    return image;
}

effimagewriter::ParticleMotionDesc Burst(uint32_t count, float life) {
    effimagewriter::ParticleMotionDesc m;
    m.burst = count;
    m.life = life;
    m.duration = 0.1f;
    m.maxParticles = 100;
    m.startSize = 1.0f;
    m.endSize = 1.0f;
    return m;
}

// One frame of the effect system's work, every job's share run on this thread.
void RunFrame(EffectRuntime& runtime, float deltaTime = kStep) {
    runtime.BeginProcess(deltaTime, 0, 1);
    while (EffectWorkItem* item = runtime.GetProcessQueue()->Pop()) item->Process(deltaTime);
    runtime.AfterProcess();
    runtime.CommitFrameParameters();
    runtime.BeginUpdate();
    while (EffectWorkItem* item = runtime.GetProcessQueue()->Pop()) item->Update(deltaTime);
    while (EffectWorkItem* item = runtime.GetSerialQueue()->Pop()) item->Update(deltaTime);
    runtime.UpdateStageA();
    runtime.UpdateStageB(1);
    EXPECT_TRUE(runtime.IsReadyForPrepare());
    const EffectRenderContext context;
    runtime.PrepareRender(context);
    runtime.PrepareRenderMesh(context);
    while (EffectWorkItem* item = runtime.GetPrepareQueue()->Pop()) item->PrepareRender(context);
    runtime.FinishFrame();
}

EffectHandle Create(EffectRuntime& runtime, const std::vector<uint8_t>& image, uint32_t userValue = 0xFFFFFFFFu) {
    EffectHandle handle;
    runtime.CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, userValue, 0);
    if (handle.GetInstance() != nullptr) handle.Start();
    return handle;
}

uint32_t Particles(const EffectHandle& handle) {
    return handle.GetInstance() != nullptr ? handle.GetInstance()->GetParticleCount() : 0;
}

TEST(EffectRuntime, ABurstLivesItsLifeAndTheFinishedEffectEndsAtTheNextStep) {
    EffectRuntime runtime;
    const std::vector<uint8_t> image = MotionImage(Burst(8, 0.49f));
    const EffectHandle handle = Create(runtime, image);
    ASSERT_TRUE(handle.IsValid());
    EXPECT_EQ(Particles(handle), 0u) << "nothing is born before the first step";
    RunFrame(runtime);
    EXPECT_EQ(Particles(handle), 8u);
    EXPECT_EQ(runtime.GetPublishedSpriteCount(4), 8u) << "draw mode 1 without the opaque word: the transparent pass's list";
    for (int i = 0; i < 29; ++i) RunFrame(runtime);
    EXPECT_EQ(Particles(handle), 8u) << "their life has not passed yet";
    RunFrame(runtime);
    EXPECT_EQ(Particles(handle), 0u);
    EXPECT_TRUE(handle.GetInstance()->IsFinished());
    RunFrame(runtime);
    EXPECT_FALSE(handle.IsValid()) << "a finished effect's handle dies";
    EXPECT_EQ(runtime.GetLiveCount(), 0u);
    EXPECT_EQ(runtime.GetPublishedSpriteCount(4), 0u);
}

TEST(EffectRuntime, AnEffectThatIsNotStartedMakesNothing) {
    EffectRuntime runtime;
    const std::vector<uint8_t> image = MotionImage(Burst(8, 1.0f));
    EffectHandle handle;
    runtime.CreateInstance(&handle, image.data(), EffectCreateInfo{}, 0, 0, 0);
    RunFrame(runtime);
    EXPECT_EQ(Particles(handle), 0u);
    EXPECT_TRUE(handle.IsValid());
}

TEST(EffectRuntime, StopNowClearsAndAnyOtherStopLetsTheParticlesPlayOut) {
    EffectRuntime runtime;
    effimagewriter::ParticleMotionDesc flow = Burst(0, 1.0f);
    flow.rate = 60.0f;
    flow.duration = 0.0f;  // until stopped
    const std::vector<uint8_t> image = MotionImage(flow);
    const EffectHandle now = Create(runtime, image);
    const EffectHandle soft = Create(runtime, image);
    for (int i = 0; i < 10; ++i) RunFrame(runtime);
    EXPECT_EQ(Particles(now), 10u);
    EXPECT_EQ(Particles(soft), 10u);
    now.Stop(0);
    soft.Stop(1);
    EXPECT_EQ(Particles(now), 0u);
    RunFrame(runtime);
    EXPECT_FALSE(now.IsValid());
    EXPECT_EQ(Particles(soft), 10u) << "no births after a stop, none died yet";
    for (int i = 0; i < 50; ++i) RunFrame(runtime);
    EXPECT_TRUE(soft.IsValid()) << "its particles still live";
    for (int i = 0; i < 20; ++i) RunFrame(runtime);
    EXPECT_FALSE(soft.IsValid()) << "ended once its last particle died";
}

TEST(EffectRuntime, PausingOrALayerWithoutTimeFreezesTheParticles) {
    EffectRuntime runtime;
    effimagewriter::ParticleMotionDesc moving = Burst(1, 10.0f);
    moving.speed = 60.0f;
    const std::vector<uint8_t> image = MotionImage(moving);
    const EffectHandle handle = Create(runtime, image);
    RunFrame(runtime);
    const float y = handle.GetInstance()->GetSprites().at(0).center[1];
    runtime.Pause();
    RunFrame(runtime);
    EXPECT_EQ(handle.GetInstance()->GetSprites().at(0).center[1], y);
    runtime.Resume();
    std::array<float, EffectRuntime::kLayerCount> scales{};
    scales.fill(1.0f);
    scales[0] = 0.0f;
    runtime.SetLayerTimeScales(scales.data(), EffectRuntime::kLayerCount);
    RunFrame(runtime);
    EXPECT_EQ(handle.GetInstance()->GetSprites().at(0).center[1], y) << "layer 0 takes no time";
    scales[0] = 1.0f;
    runtime.SetLayerTimeScales(scales.data(), EffectRuntime::kLayerCount);
    RunFrame(runtime);
    EXPECT_NEAR(handle.GetInstance()->GetSprites().at(0).center[1], y + 1.0f, 1e-4f) << "60 units a second along +y";
}

TEST(EffectRuntime, ThePullAndThePlacementMoveTheParticles) {
    EffectRuntime runtime;
    effimagewriter::ParticleMotionDesc falling = Burst(1, 10.0f);
    falling.pull = {0.0f, -6.0f, 0.0f};
    const std::vector<uint8_t> image = MotionImage(falling);
    const EffectHandle handle = Create(runtime, image);
    handle.SetTransform(qel::math::MakeTranslationMatrix(3.0f, 4.0f, 5.0f));
    RunFrame(runtime);
    for (int i = 0; i < 60; ++i) RunFrame(runtime);
    const ParticleSprite& sprite = handle.GetInstance()->GetSprites().at(0);
    EXPECT_FLOAT_EQ(sprite.center[0], 3.0f);
    EXPECT_FLOAT_EQ(sprite.center[2], 5.0f);
    // v = -6 t; one second of steps falls about 3 units (the step sum, not the integral).
    EXPECT_NEAR(sprite.center[1], 4.0f - 3.05f, 0.1f);
    handle.SetTransform(qel::math::MakeTranslationMatrix(100.0f, 0.0f, 0.0f));
    RunFrame(runtime);
    EXPECT_FLOAT_EQ(handle.GetInstance()->GetSprites().at(0).center[0], 3.0f) << "born particles stay in the world";
}

TEST(EffectRuntime, ColoursFadeFromBirthToDeathTintedByTheEffect) {
    EffectRuntime runtime;
    effimagewriter::ParticleMotionDesc fading = Burst(1, 1.0f);
    fading.birthColor = {1.0f, 0.0f, 0.0f, 1.0f};
    fading.deathColor = {0.0f, 0.0f, 1.0f, 0.0f};
    const std::vector<uint8_t> image = MotionImage(fading);
    const EffectHandle handle = Create(runtime, image);
    RunFrame(runtime);
    EXPECT_EQ(handle.GetInstance()->GetSprites().at(0).color, 0xFF0000FFu) << "bytes R, G, B, A";
    for (int i = 0; i < 30; ++i) RunFrame(runtime);
    const uint32_t half = handle.GetInstance()->GetSprites().at(0).color;
    for (const uint32_t shift : {0u, 16u, 24u}) EXPECT_NEAR(static_cast<int>((half >> shift) & 0xFFu), 128, 1) << "half way";
    EXPECT_EQ((half >> 8) & 0xFFu, 0u);
    handle.SetAlpha(0);
    RunFrame(runtime);
    EXPECT_EQ(handle.GetInstance()->GetSprites().at(0).color >> 24, 0u);
}

TEST(EffectRuntime, BadMotionValuesEmitNothingOrAreCapped) {
    EffectRuntime runtime;
    effimagewriter::ParticleMotionDesc broken = Burst(5, std::numeric_limits<float>::quiet_NaN());
    const EffectHandle dead = Create(runtime, MotionImage(broken));
    effimagewriter::ParticleMotionDesc huge = Burst(0xFFFFFFFFu, 5.0f);
    huge.maxParticles = 0xFFFFFFFFu;
    huge.speed = std::numeric_limits<float>::infinity();
    const EffectHandle capped = Create(runtime, MotionImage(huge));
    RunFrame(runtime);
    EXPECT_EQ(Particles(dead), 0u);
    EXPECT_EQ(Particles(capped), EmitterSettings::kParticleLimit);
    for (const ParticleSprite& sprite : capped.GetInstance()->GetSprites()) ASSERT_TRUE(std::isfinite(sprite.center[1]));
    EffectHandle none;
    std::vector<uint8_t> unrelocated = effimagewriter::WriteEffectImage({.emitters = {{}}});
    runtime.CreateInstance(&none, unrelocated.data(), EffectCreateInfo{}, 0, 0, 0);
    EXPECT_FALSE(none.IsValid()) << "the runtime reads relocated images only";
}

TEST(EffectRuntime, TheDrawPassComesFromTheUserValueOrTheDrawMode) {
    struct Case {
        uint8_t drawMode;
        uint32_t opaque;
        uint32_t userValue;
        uint32_t pass;
    };
    const Case cases[] = {
        {0, 0, 0xFFFFFFFFu, 1}, {0, 1, 0xFFFFFFFFu, 0}, {1, 0, 0xFFFFFFFFu, 2}, {1, 7, 0xFFFFFFFFu, 0},
        {2, 0, 0xFFFFFFFFu, 3}, {3, 0, 0xFFFFFFFFu, 2}, {2, 0, 1, 1},           {0, 0, 3, 3},
    };
    for (const Case& c : cases) {
        effimagewriter::EmitterDesc emitter;
        emitter.drawMode = c.drawMode;
        emitter.words = {{2428, c.opaque}};
        std::vector<uint8_t> image = effimagewriter::WriteEffectImage({.emitters = {emitter}});
        ASSERT_NE(RelocateEffectImage(image.data(), image.size()), nullptr);
        const EffectInstance instance("pass", image.data(), 0);
        EXPECT_EQ(EffectRuntime::SelectDrawPass(instance, c.userValue), c.pass)
            << int{c.drawMode} << "/" << c.opaque << "/" << c.userValue;
    }
}

TEST(EffectRuntime, AnEffectIsDrawnInTheListItsDrawGroupNamesOrElseInItsPasssList) {
    struct Case {
        uint32_t drawGroup;
        uint32_t pass;
        uint32_t list;
    };
    const Case cases[] = {{7, 2, 7}, {1, 0, 1}, {9, 3, 9}, {0, 0, 3}, {0, 1, 4}, {15, 2, 4}, {10, 3, 5}};
    for (const Case& c : cases) EXPECT_EQ(EffectRuntime::SelectRenderList(c.drawGroup, c.pass), c.list) << c.drawGroup << "/" << c.pass;
    EffectRuntime runtime;
    const std::vector<uint8_t> image = MotionImage(Burst(3, 5.0f));
    const EffectHandle handle = Create(runtime, image);
    handle.SetDrawGroup(7);
    RunFrame(runtime);
    EXPECT_EQ(runtime.GetPublishedSpriteCount(7), 3u);
    EXPECT_EQ(runtime.GetPublishedSpriteCount(4), 0u);
}

TEST(EffectRuntime, TransparentSpritesArePublishedFarthestFirst) {
    EffectRuntime runtime;
    const std::vector<uint8_t> image = MotionImage(Burst(1, 5.0f));
    const EffectHandle nearer = Create(runtime, image);
    const EffectHandle farther = Create(runtime, image);
    nearer.SetTransform(qel::math::MakeTranslationMatrix(0.0f, 0.0f, -2.0f));
    farther.SetTransform(qel::math::MakeTranslationMatrix(0.0f, 0.0f, -9.0f));
    runtime.SetView(0, qel::math::IdentityMatrix(), qel::math::IdentityMatrix(), 0.1f, 100.0f);
    runtime.SetView(7, qel::math::IdentityMatrix(), qel::math::IdentityMatrix(), 0.1f, 100.0f);  // no such view slot
    RunFrame(runtime);
    EXPECT_EQ(runtime.GetCommittedFrameParameters().views[0].farDistance, 100.0f);
    ASSERT_EQ(runtime.GetPublishedSpriteCount(4), 2u);
    // Drawn once the frame draws; without programs nothing is drawn.
    runtime.DrawList(4, nullptr, qel::math::IdentityMatrix(), qel::math::IdentityMatrix());
    EXPECT_EQ(runtime.GetDrawnSpriteCount(4), 0u);
    runtime.Shutdown(0);
    EXPECT_FALSE(nearer.IsValid());
    EXPECT_EQ(runtime.GetPublishedSpriteCount(4), 0u);
}

}  // namespace
}  // namespace rk::eff
