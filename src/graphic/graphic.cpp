#include "src/graphic/graphic.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "src/graphic/res_tex.h"
#include "src/graphic/tarvenol/display.h"
#include "src/graphic/tarvenol/window_config.h"

namespace {

Graphic* instance = nullptr;

constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
constexpr uint32_t kMatrixFloats = 16;
// A merged batch is indexed with 16-bit numbers.
constexpr uint32_t kMaxBatchVertices = 0xFFFF;
constexpr uint32_t kCustomDisplay = 2;

// Blend factors and operations in the renderer's codes.
constexpr uint8_t kZero = 0;
constexpr uint8_t kOne = 1;
constexpr uint8_t kSourceAlpha = 2;
constexpr uint8_t kDestinationAlpha = 3;
constexpr uint8_t kInverseSourceAlpha = 4;
constexpr uint8_t kInverseDestinationAlpha = 5;
constexpr uint8_t kDestinationColour = 6;
constexpr uint8_t kSourceColour = 7;
constexpr uint8_t kAdd = 0;
constexpr uint8_t kReverseSubtract = 2;

struct BlendRow {
    uint8_t enable, colourSource, colourDestination, colourOperation, alphaSource, alphaDestination, alphaOperation,
        colourWrite, alphaWrite;
};
// The legacy blend modes 0 to 9; 6 and modes past the table draw opaque.
constexpr BlendRow kBlendModes[10] = {
    {1, kSourceAlpha, kInverseSourceAlpha, kAdd, kOne, kZero, kAdd, 1, 1},
    {1, kSourceAlpha, kInverseSourceAlpha, kAdd, kOne, kZero, kAdd, 1, 1},
    {1, kSourceAlpha, kOne, kAdd, kOne, kZero, kAdd, 1, 1},
    {1, kSourceAlpha, kOne, kReverseSubtract, kOne, kZero, kAdd, 1, 1},
    {1, kDestinationAlpha, kInverseDestinationAlpha, kAdd, kOne, kZero, kAdd, 1, 1},
    {1, kSourceAlpha, kInverseSourceAlpha, kAdd, kOne, kZero, kAdd, 1, 0},
    {1, kOne, kZero, kAdd, kOne, kZero, kAdd, 1, 1},
    {1, kSourceColour, kZero, kAdd, kZero, kDestinationAlpha, kAdd, 1, 1},
    {1, kZero, kDestinationColour, kAdd, kSourceAlpha, kZero, kAdd, 1, 1},
    {0, kOne, kZero, kAdd, kOne, kZero, kAdd, 0, 0},
};
constexpr uint32_t kOpaqueMode = 6;

// Legacy depth comparisons (never, always, equal, not equal, less, less or equal, greater,
// greater or equal) in the renderer's codes.
constexpr uint8_t kComparisonOfLegacy[8] = {0, 7, 2, 5, 1, 3, 4, 6};

uint8_t ColourByte(float value) { return static_cast<uint8_t>(static_cast<int32_t>(value * 255.0f)); }

uint32_t PackColour(const uint8_t colour[4]) {
    uint32_t packed = 0;
    std::memcpy(&packed, colour, sizeof(packed));
    return packed;
}

// out = a x b, row vectors.
void Multiply(const float* a, const float* b, float* out) {
    float result[16];
    for (uint32_t r = 0; r < 4; ++r) {
        for (uint32_t c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (uint32_t k = 0; k < 4; ++k) sum += a[r * 4 + k] * b[k * 4 + c];
            result[r * 4 + c] = sum;
        }
    }
    std::memcpy(out, result, sizeof(result));
}

template <class Vertex>
void TransformInto(const Vertex& in, const float* m, Vertex* out) {
    *out = in;
    out->x = in.x * m[0] + in.y * m[4] + in.z * m[8] + m[12];
    out->y = in.x * m[1] + in.y * m[5] + in.z * m[9] + m[13];
    out->z = in.x * m[2] + in.y * m[6] + in.z * m[10] + m[14];
}

// The rotation about a unit axis, made through a quaternion as the legacy layer did.
void AxisRotation(float x, float y, float z, float radians, float* m) {
    const float half = radians * 0.5f;
    const float s = std::sin(half);
    const float qx = x * s;
    const float qy = y * s;
    const float qz = z * s;
    const float qw = std::cos(half);
    const float rows[16] = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy + qz * qw), 2 * (qx * qz - qy * qw), 0,
                            2 * (qx * qy - qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz + qx * qw), 0,
                            2 * (qx * qz + qy * qw), 2 * (qy * qz - qx * qw), 1 - 2 * (qx * qx + qy * qy), 0,
                            0, 0, 0, 1};
    std::memcpy(m, rows, sizeof(rows));
}

}  // namespace

Graphic* Graphic::Create(uint32_t width, uint32_t height, rk::fw::Window* window) {
    if (instance != nullptr) return instance;
    instance = new Graphic(width, height, window);
    // The window takes the stored settings once the graphic exists, which marks the change
    // in progress while they are applied.
    if (instance->windowFitter_ != nullptr) instance->windowFitter_->ApplyGraphicsConfig(nullptr);
    return instance;
}

void Graphic::Destroy() {
    delete instance;
    instance = nullptr;
}

Graphic* Graphic::GetInstance() { return instance; }

Graphic::Graphic(uint32_t width, uint32_t height, rk::fw::Window* window)
    : mainDisplay_(new Display(0, width, height)), currentDisplay_(mainDisplay_) {
    if (window != nullptr) {
        windowPort_ = std::make_unique<Tarvenol::FrameworkWindowPort>(*window);
        windowFitter_ = std::make_unique<Tarvenol::WindowFitter>(windowPort_.get(), window);
    }
    mainDisplay_->Fit(width, height);
    plain_.reserve(kReservedElements);
    textured_.reserve(kReservedElements);
    indices_.reserve(kReservedElements);
    pending_.plain.reserve(kReservedElements);
    pending_.textured_vertices.reserve(kReservedElements);
    pending_.indices.reserve(kReservedElements * 2);
    stack_.reserve(32 * kMatrixFloats);
    std::memcpy(matrix_, kIdentity, sizeof(matrix_));
}

Graphic::~Graphic() {
    // The fitter gives the window its callbacks back before the port it uses goes.
    windowFitter_.reset();
    windowPort_.reset();
    delete mainDisplay_;
}

// --- Frame and displays ------------------------------------------------------------------

void Graphic::Idle() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

void Graphic::BeginFrame() {
    frameBegun_ = 1;
    blendMode_ = 1;
    ApplyBlend(1);
}

void Graphic::DiscardVertices() {
    if (frameBegun_ == 0) return;
    ClearArrays();
    pending_.plain.clear();
    pending_.textured_vertices.clear();
    pending_.indices.clear();
    pending_.target = nullptr;
}

void Graphic::SetMainDisplay(uint32_t index, uint32_t flag) {
    (void)flag;
    if (index != 0) return;
    currentDisplay_ = mainDisplay_;
    displaySelector_ = 0;
}

void Graphic::SetCustomDisplay(Display* display) {
    currentDisplay_ = display;
    displaySelector_ = kCustomDisplay;
}

Display* Graphic::GetDisplay(uint32_t index) const {
    (void)index;
    return mainDisplay_;
}

void Graphic::BeginBatch(void* context) {
    if (context != pending_.target) Flush();
    batchTarget_ = context;
}

void Graphic::EndBatch() { batchTarget_ = nullptr; }

void Graphic::Flush() {
    Tarvenol::RenderBridge* bridge = Tarvenol::GetRenderBridge();
    const bool any = !pending_.indices.empty();
    if (any && bridge != nullptr && pending_.target != nullptr) {
        Tarvenol::DrawBatch batch;
        batch.states = &pending_.states;
        batch.texture = pending_.texture;
        batch.textured = pending_.textured;
        if (pending_.textured) {
            batch.vertices = pending_.textured_vertices.data();
            batch.vertexCount = static_cast<uint32_t>(pending_.textured_vertices.size());
        } else {
            batch.vertices = pending_.plain.data();
            batch.vertexCount = static_cast<uint32_t>(pending_.plain.size());
        }
        batch.indices = pending_.indices.data();
        batch.indexCount = static_cast<uint32_t>(pending_.indices.size());
        bridge->Draw(pending_.target, batch);
        ++drawCount_;
    }
    pending_.plain.clear();
    pending_.textured_vertices.clear();
    pending_.indices.clear();
}

// --- Render states -----------------------------------------------------------------------

void Graphic::BindTexture(ResTex* texture) {
    if (texture == nullptr) {
        boundTexture_ = nullptr;
        return;
    }
    if (texture == boundTexture_) return;
    inverseSize_[0] = texture->GetWidth() != 0 ? 1.0f / static_cast<float>(texture->GetWidth()) : 0.0f;
    inverseSize_[1] = texture->GetHeight() != 0 ? 1.0f / static_cast<float>(texture->GetHeight()) : 0.0f;
    texture->Refresh();
    texture->ClearSamplerChanged();
    boundTexture_ = texture;
}

void Graphic::EnableBlend(bool enable) {
    if (!enable) SetBlendMode(0);
}

void Graphic::SetBlendMode(uint32_t mode) {
    if (blendLocked_ != 0) return;
    blendMode_ = mode;
    ApplyBlend(mode);
}

void Graphic::ApplyBlend(uint32_t mode) {
    const BlendRow& row = kBlendModes[mode < 10 ? mode : kOpaqueMode];
    Tarvenol::BlendState& blend = states_.blend;
    blend.enable = row.enable;
    blend.colourSource = row.colourSource;
    blend.colourDestination = row.colourDestination;
    blend.colourOperation = row.colourOperation;
    blend.alphaSource = row.alphaSource;
    blend.alphaDestination = row.alphaDestination;
    blend.alphaOperation = row.alphaOperation;
    blend.colourWrite = row.colourWrite;
    blend.alphaWrite = row.alphaWrite;
}

void Graphic::SetAlphaTest(bool enable, uint32_t reference) {
    states_.alphaTest = enable ? 1 : 0;
    const float threshold = enable ? static_cast<float>(reference + 1) / 255.0f : 0.0f;
    const float constant[4] = {1.0f, 1.0f, 1.0f, threshold};
    std::copy(constant, constant + 4, states_.alphaThreshold);
}

void Graphic::SetDepthState(bool test, bool write, uint32_t comparison) {
    states_.depthStencil.depthTest = test ? 1 : 0;
    states_.depthStencil.depthWrite = write ? 1 : 0;
    states_.depthStencil.depthComparison = kComparisonOfLegacy[comparison & 7];
}

void Graphic::EnableStencil(bool enable) {
    Tarvenol::DepthStencilState& state = states_.depthStencil;
    state.stencil = enable ? 1 : 0;
    state.stencilComparison = 7;
    state.stencilReference = 0xFF;
    state.stencilReadMask = 0xFF;
    state.stencilWriteMask = 0xFF;
    state.stencilFail = 0;
    state.stencilDepthFail = 0;
    state.stencilPass = 0;
    stencilFlag_ = enable ? 1 : 0;
}

void Graphic::SetStencilState(uint32_t comparison, uint32_t reference, uint32_t readMask, uint32_t writeMask,
                              uint32_t fail, uint32_t depthFail, uint32_t pass) {
    Tarvenol::DepthStencilState& state = states_.depthStencil;
    state.stencil = 1;
    state.stencilComparison = static_cast<uint8_t>(comparison);
    state.stencilReference = static_cast<uint8_t>(reference);
    state.stencilReadMask = static_cast<uint8_t>(readMask);
    state.stencilWriteMask = static_cast<uint8_t>(writeMask);
    state.stencilFail = static_cast<uint8_t>(fail);
    state.stencilDepthFail = static_cast<uint8_t>(depthFail);
    state.stencilPass = static_cast<uint8_t>(pass);
}

void Graphic::SetColorMask(bool a, bool b, bool c, bool d) {
    (void)c;
    if (a && b && d) {
        blendLocked_ = 0;
        ApplyBlend(blendMode_);
        return;
    }
    blendLocked_ = 1;
    ApplyBlend(kOpaqueMode);
    states_.blend.enable = 0;
    states_.blend.colourWrite = 0;
    states_.blend.alphaWrite = 0;
}

void Graphic::SetConstantColorMode(uint32_t mode) {
    if (mode == constantColourMode_) return;
    const float value = mode == 1 ? 1.0f : 0.0f;
    std::fill(states_.addColour, states_.addColour + 4, value);
    constantColourMode_ = mode;
}

void Graphic::SetScreenOffset(float x, float y) {
    if (x == screenOffset_[0] && y == screenOffset_[1]) return;
    screenOffset_[0] = x;
    screenOffset_[1] = y;
}

// --- Matrices ------------------------------------------------------------------------------

void Graphic::ResetMatrixCounters() {
    pushCount_ = 0;
    depthValue_ = 0.0f;
    changeFlags_ |= kChangedMatrix;
}

void Graphic::LoadIdentity() {
    std::memcpy(matrix_, kIdentity, sizeof(matrix_));
    changeFlags_ |= kChangedMatrix;
}

void Graphic::StoreMatrix(uint32_t n) {
    if (stack_.size() < (n + 1) * kMatrixFloats) stack_.resize((n + 1) * kMatrixFloats);
    std::memcpy(&stack_[n * kMatrixFloats], matrix_, sizeof(matrix_));
}

void Graphic::LoadMatrix(uint32_t n) {
    if (stack_.size() < (n + 1) * kMatrixFloats) return;
    std::memcpy(matrix_, &stack_[n * kMatrixFloats], sizeof(matrix_));
}

void Graphic::PushMatrix() {
    stack_.insert(stack_.end(), matrix_, matrix_ + kMatrixFloats);
    ++pushCount_;
}

void Graphic::PopMatrix(uint32_t n) {
    const size_t depth = stack_.size() / kMatrixFloats;
    const size_t drop = n > 1 ? std::min<size_t>(n - 1, depth) : 0;
    stack_.resize((depth - drop) * kMatrixFloats);
    if (!stack_.empty()) {
        std::memcpy(matrix_, &stack_[stack_.size() - kMatrixFloats], sizeof(matrix_));
        stack_.resize(stack_.size() - kMatrixFloats);
    }
    changeFlags_ |= kChangedMatrix;
}

void Graphic::MultiplyInFront(const float m[16]) {
    Multiply(m, matrix_, matrix_);
    changeFlags_ |= kChangedMatrix;
}

void Graphic::Scale(float x, float y, float z) {
    const float m[16] = {x, 0, 0, 0, 0, y, 0, 0, 0, 0, z, 0, 0, 0, 0, 1};
    MultiplyInFront(m);
}

void Graphic::Translate(float x, float y, float z) {
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, y, z, 1};
    MultiplyInFront(m);
}

void Graphic::RotateX(float radians) {
    float m[16];
    AxisRotation(1, 0, 0, radians, m);
    MultiplyInFront(m);
}

void Graphic::RotateY(float radians) {
    float m[16];
    AxisRotation(0, 1, 0, radians, m);
    MultiplyInFront(m);
}

void Graphic::RotateZ(float radians) {
    float m[16];
    AxisRotation(0, 0, 1, radians, m);
    MultiplyInFront(m);
}

void Graphic::TransformByCurrentMatrix(float point[4]) const {
    const float* m = matrix_;
    const float in[4] = {point[0], point[1], point[2], point[3]};
    for (uint32_t c = 0; c < 4; ++c) {
        point[c] = in[0] * m[c] + in[1] * m[4 + c] + in[2] * m[8 + c] + in[3] * m[12 + c];
    }
    point[1] = -point[1];
}

// --- Vertices ----------------------------------------------------------------------------

void Graphic::ClearArrays() {
    plain_.clear();
    textured_.clear();
    indices_.clear();
    vertexCounter_ = 0;
    texCoordCounter_ = 0;
}

void Graphic::StartBatch(uint32_t type) {
    const uint32_t mode = type == kBatchTypeQuads ? kTriangleList : kTriangleStrip;
    if (mode != primitiveMode_) changeFlags_ |= kChangedPrimitive;
    primitiveMode_ = mode;
    batchType_ = type;
    states_.sampler = boundTexture_ != nullptr ? boundTexture_->GetSampler() : Tarvenol::SamplerRecord{};
    ClearArrays();
}

void Graphic::Begin(uint32_t type) {
    if (batchTarget_ == nullptr) return;
    StartBatch(type);
}

void Graphic::BeginQuads() {
    if (batchTarget_ == nullptr) return;
    StartBatch(kBatchTypeQuads);
}

void Graphic::End() {
    if (batchTarget_ == nullptr) return;
    SubmitCollected();
    ClearArrays();
}

bool Graphic::PendingAccepts(void* texture, bool textured, uint32_t vertexCount) const {
    const size_t held = textured ? pending_.textured_vertices.size() : pending_.plain.size();
    if (pending_.indices.empty()) return true;
    return pending_.target == batchTarget_ && pending_.texture == texture && pending_.textured == textured &&
           pending_.states == states_ && held + vertexCount <= kMaxBatchVertices;
}

// Appends the collected vertices, moved by the model matrix, to the pending triangle list:
// a strip's triangle k is (k, k + 1, k + 2), with the first two swapped on odd k to keep
// its turning direction.
void Graphic::SubmitCollected() {
    void* texture = boundTexture_ != nullptr ? boundTexture_->GetNativeTexture() : nullptr;
    const bool textured = boundTexture_ != nullptr && !textured_.empty();
    const uint32_t count = static_cast<uint32_t>(textured ? textured_.size() : plain_.size());
    if (count == 0 || count > kMaxBatchVertices) return;
    if (!PendingAccepts(texture, textured, count)) Flush();
    if (pending_.indices.empty()) {
        pending_.target = batchTarget_;
        pending_.texture = texture;
        pending_.textured = textured;
        pending_.states = states_;
    }
    const auto base = static_cast<uint32_t>(textured ? pending_.textured_vertices.size() : pending_.plain.size());
    if (textured) {
        for (const Tarvenol::TexturedVertex& vertex : textured_) {
            TransformInto(vertex, matrix_, &pending_.textured_vertices.emplace_back());
        }
    } else {
        for (const Tarvenol::PlainVertex& vertex : plain_) {
            TransformInto(vertex, matrix_, &pending_.plain.emplace_back());
        }
    }
    const size_t indexCount = indices_.size();
    auto emit = [&](uint32_t i) {
        const uint32_t index = indices_[i];
        pending_.indices.push_back(static_cast<uint16_t>(base + (index < count ? index : 0)));
    };
    if (primitiveMode_ == kTriangleList) {
        for (size_t i = 0; i + 2 < indexCount; i += 3) {
            emit(static_cast<uint32_t>(i));
            emit(static_cast<uint32_t>(i + 1));
            emit(static_cast<uint32_t>(i + 2));
        }
        return;
    }
    for (size_t k = 0; k + 2 < indexCount; ++k) {
        const auto first = static_cast<uint32_t>(k);
        emit((k & 1) != 0 ? first + 1 : first);
        emit((k & 1) != 0 ? first : first + 1);
        emit(first + 2);
    }
}

void Graphic::SetAlpha(float alpha) { colour_[3] = ColourByte(alpha); }

void Graphic::SetColor(float r, float g, float b) {
    colour_[0] = ColourByte(r);
    colour_[1] = ColourByte(g);
    colour_[2] = ColourByte(b);
}

float Graphic::LastZ() const {
    if (boundTexture_ != nullptr) return textured_.empty() ? 0.0f : textured_.back().z;
    return plain_.empty() ? 0.0f : plain_.back().z;
}

void Graphic::Vertex3(float x, float y, float z) {
    if (batchTarget_ == nullptr) return;
    const uint32_t colour = PackColour(colour_);
    if (boundTexture_ == nullptr) {
        plain_.push_back({x, y, z, colour});
    } else if (vertexCounter_ < texCoordCounter_ && !textured_.empty()) {
        Tarvenol::TexturedVertex& last = textured_.back();
        last.x = x;
        last.y = y;
        last.z = z;
    } else {
        textured_.push_back({x, y, z, colour, 0.0f, 0.0f});
    }
    indices_.push_back(static_cast<uint16_t>(indices_.size()));
    ++vertexCounter_;
}

void Graphic::Vertex2(float x, float y) { Vertex3(x, y, LastZ()); }

void Graphic::TexCoordTexels(float u, float v) { TexCoord(u * inverseSize_[0], v * inverseSize_[1]); }

void Graphic::TexCoord(float u, float v) {
    if (batchTarget_ == nullptr) return;
    if (vertexCounter_ > texCoordCounter_ && !textured_.empty()) {
        textured_.back().u = u;
        textured_.back().v = v;
    } else {
        textured_.push_back({0.0f, 0.0f, 0.0f, PackColour(colour_), u, v});
    }
    ++texCoordCounter_;
}

void Graphic::AppendFullVertex(float x, float y, float z, float u, float v, bool normalised) {
    const uint32_t colour = PackColour(colour_);
    if (boundTexture_ == nullptr) {
        plain_.push_back({x, y, z, colour});
    } else {
        const float su = normalised ? u : u * inverseSize_[0];
        const float sv = normalised ? v : v * inverseSize_[1];
        textured_.push_back({x, y, z, colour, su, sv});
    }
    indices_.push_back(static_cast<uint16_t>(indices_.size()));
    ++vertexCounter_;
    ++texCoordCounter_;
}

void Graphic::EmitQuadVertex(float x, float y, float z, float u, float v) { AppendFullVertex(x, y, z, u, v, false); }

void Graphic::AddQuadVertex(float x, float y, float z, float u, float v) {
    if (batchTarget_ == nullptr) return;
    const uint32_t k = vertexCounter_ % 6;
    if (k == 3) {
        for (uint32_t i = 1; i <= 2; ++i) {
            const Tarvenol::TexturedVertex& cached = quadCache_[i];
            EmitQuadVertex(cached.x, cached.y, cached.z, cached.u, cached.v);
        }
        EmitQuadVertex(x, y, z, u, v);
        return;
    }
    EmitQuadVertex(x, y, z, u, v);
    quadCache_[k % 3] = {x, y, z, 0, u, v};
}

void Graphic::DrawRect(float x, float y, float z, float w, float h) {
    if (batchTarget_ == nullptr) return;
    ResTex* texture = boundTexture_;
    boundTexture_ = nullptr;  // a plain rectangle whatever is bound
    StartBatch(0);
    AppendFullVertex(x, -y, z, 0, 0, true);
    AppendFullVertex(x + w, -y, z, 0, 0, true);
    AppendFullVertex(x, -y - h, z, 0, 0, true);
    AppendFullVertex(x + w, -y - h, z, 0, 0, true);
    End();
    boundTexture_ = texture;
}

void Graphic::DrawTexRect(float x, float y, float z, float u, float v, float w, float h) {
    DrawTexBox(x, y, x + w, y + h, z, u, v, w, h);
}

void Graphic::DrawTexBox(float x1, float y1, float x2, float y2, float z, float u, float v, float w, float h) {
    if (batchTarget_ == nullptr) return;
    StartBatch(0);
    AppendFullVertex(x1, -y1, z, u, v, false);
    AppendFullVertex(x2, -y1, z, u + w, v, false);
    AppendFullVertex(x1, -y2, z, u, v + h, false);
    AppendFullVertex(x2, -y2, z, u + w, v + h, false);
    End();
}

void Graphic::DrawTexBoxNormalized(float x1, float y1, float x2, float y2, float z, float u, float v, float w,
                                   float h) {
    if (batchTarget_ == nullptr) return;
    StartBatch(0);
    AppendFullVertex(x1, -y1, z, u, v, true);
    AppendFullVertex(x2, -y1, z, u + w, v, true);
    AppendFullVertex(x1, -y2, z, u, v + h, true);
    AppendFullVertex(x2, -y2, z, u + w, v + h, true);
    End();
}

void Graphic::SetScissor(int32_t a, int32_t b, int32_t c, int32_t d) {
    // No display of the legacy layer clips; the rectangle it meant is not settled, so the
    // request is only accepted.
    (void)a;
    (void)b;
    (void)c;
    (void)d;
}

void Graphic::ResetScissor() {}

void Graphic::CopyMemory(const void* source, void* destination, uint32_t size) {
    if (source == nullptr || destination == nullptr) return;
    std::memcpy(destination, source, size);
}

void Graphic::ResetState() {
    constantColourMode_ = kDefaultConstantColourMode;
    SetConstantColorMode(3);
    flags_ = 1;
    changeFlags_ = kChangedPrimitive | kChangedMatrix;
    BindTexture(nullptr);
    StartBatch(0);
    ResetMatrixCounters();
    screenOffset_[0] = 0.0f;
    screenOffset_[1] = 0.0f;
    colour_[0] = colour_[1] = colour_[2] = colour_[3] = 255;
}

// --- Window and mouse --------------------------------------------------------------------

// The screens are drawn in the 16:9 picture fitted into the view, so the pointer is read
// through the same fit: a view of other proportions has bars the picture does not cover.
void Graphic::MapMousePosition(float renderX, float renderY, uint32_t viewWidth, uint32_t viewHeight) {
    if (viewWidth == 0 || viewHeight == 0) return;
    float picture[2];
    TargetToPicture(renderX, renderY, viewWidth, viewHeight, picture);
    mouse_[0] = std::clamp(picture[0], 0.0f, 1.0f);
    mouse_[1] = std::clamp(picture[1], 0.0f, 1.0f);
}

void Graphic::GetMousePositionPixels(int32_t* x, int32_t* y) const {
    *x = static_cast<int32_t>(mouse_[0] * kVirtualWidth);
    *y = static_cast<int32_t>(mouse_[1] * kVirtualHeight);
}

bool Graphic::IsMouseInside() const {
    return mouse_[0] > 0.0f && mouse_[0] < 1.0f && mouse_[1] > 0.0f && mouse_[1] < 1.0f;
}

// --- Free functions ------------------------------------------------------------------------

namespace {
template <class Call>
void WithGraphic(Call&& call) {
    if (instance != nullptr) call(*instance);
}
constexpr float kTwoPiOverTurn = 6.2831855f / 65536.0f;
}  // namespace

void GfxBegin(uint32_t type) { WithGraphic([&](Graphic& g) { g.Begin(type); }); }
void GfxEnd() { WithGraphic([](Graphic& g) { g.End(); }); }
void GfxColorRgb888(uint32_t rgb) {
    WithGraphic([&](Graphic& g) {
        g.SetColor(static_cast<float>(rgb & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
                   static_cast<float>((rgb >> 16) & 0xFF) / 255.0f);
    });
}
void GfxColor555(uint16_t rgb555) {
    WithGraphic([&](Graphic& g) {
        g.SetColor(static_cast<float>(rgb555 & 0x1F) / 31.0f, static_cast<float>((rgb555 >> 5) & 0x1F) / 31.0f,
                   static_cast<float>((rgb555 >> 10) & 0x1F) / 31.0f);
    });
}
uint32_t GfxSetAlpha8(uint8_t alpha) {
    WithGraphic([&](Graphic& g) { g.SetAlpha(static_cast<float>(alpha) / 255.0f); });
    return alpha >> 3;
}
void GfxSetAlpha31(uint8_t alpha) {
    WithGraphic([&](Graphic& g) { g.SetAlpha(static_cast<float>(alpha) / 31.0f); });
}
void GfxVertex3(float x, float y, float z) { WithGraphic([&](Graphic& g) { g.Vertex3(x, y, z); }); }
void GfxVertex2(float x, float y) { WithGraphic([&](Graphic& g) { g.Vertex2(x, y); }); }
void GfxTexCoord(float u, float v) { WithGraphic([&](Graphic& g) { g.TexCoordTexels(u, v); }); }
void GfxBindTexture(ResTex* texture) { WithGraphic([&](Graphic& g) { g.BindTexture(texture); }); }
void GfxDrawRect(float x, float y, float z, float w, float h) {
    WithGraphic([&](Graphic& g) { g.DrawRect(x, y, z, w, h); });
}
void GfxDrawTexRect(float x, float y, float z, float u, float v, float w, float h) {
    WithGraphic([&](Graphic& g) { g.DrawTexRect(x, y, z, u, v, w, h); });
}
void GfxDrawTexRectv(float x, float y, float z, const float uvwh[4]) {
    GfxDrawTexRect(x, y, z, uvwh[0], uvwh[1], uvwh[2], uvwh[3]);
}
void GfxDrawTexBox(float x1, float y1, float x2, float y2, float z, float u, float v, float w, float h) {
    WithGraphic([&](Graphic& g) { g.DrawTexBox(x1, y1, x2, y2, z, u, v, w, h); });
}
void GfxDrawTexBoxv(float x1, float y1, float x2, float y2, float z, const float uvwh[4]) {
    GfxDrawTexBox(x1, y1, x2, y2, z, uvwh[0], uvwh[1], uvwh[2], uvwh[3]);
}
void GfxLoadIdentity() { WithGraphic([](Graphic& g) { g.LoadIdentity(); }); }
void GfxPushMatrix() { WithGraphic([](Graphic& g) { g.PushMatrix(); }); }
void GfxPopMatrix(uint32_t n) { WithGraphic([&](Graphic& g) { g.PopMatrix(n); }); }
void GfxTranslate(float x, float y, float z) { WithGraphic([&](Graphic& g) { g.Translate(x, y, z); }); }
void GfxTranslate2D(float x, float y) { GfxTranslate(x, y, 0.0f); }
void GfxScale(float x, float y, float z) { WithGraphic([&](Graphic& g) { g.Scale(x, y, z); }); }
void GfxScale2D(float x, float y) { GfxScale(x, y, 1.0f); }
void GfxRotateZ16(uint16_t angle) {
    WithGraphic([&](Graphic& g) { g.RotateZ(static_cast<float>(angle) * kTwoPiOverTurn); });
}
