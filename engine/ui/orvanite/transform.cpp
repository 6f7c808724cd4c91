#include "engine/ui/orvanite/transform.h"

#include <cmath>
#include <utility>

namespace Orvanite {

Matrix44 Identity44() {
    Matrix44 m{};
    for (int i = 0; i < 4; ++i) {
        m[i][i] = 1.0f;
    }
    return m;
}

Matrix44 Multiply(const Matrix44& a, const Matrix44& b) {
    Matrix44 out{};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) {
                sum += a[r][k] * b[k][c];
            }
            out[r][c] = sum;
        }
    }
    return out;
}

bool Matrix44Inverse(Matrix44* out, const Matrix44& m) {
    // Gauss-Jordan on a copy; a singular matrix leaves `out` alone.
    Matrix44 a = m;
    Matrix44 inv = Identity44();
    for (int c = 0; c < 4; ++c) {
        int pivot = c;
        for (int r = c + 1; r < 4; ++r) {
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) {
                pivot = r;
            }
        }
        if (std::fabs(a[pivot][c]) < 1e-12f) {
            return false;
        }
        std::swap(a[c], a[pivot]);
        std::swap(inv[c], inv[pivot]);
        const float d = a[c][c];
        for (int k = 0; k < 4; ++k) {
            a[c][k] /= d;
            inv[c][k] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == c) {
                continue;
            }
            const float f = a[r][c];
            for (int k = 0; k < 4; ++k) {
                a[r][k] -= f * a[c][k];
                inv[r][k] -= f * inv[c][k];
            }
        }
    }
    *out = inv;
    return true;
}

void SinCos(float x, float* sine, float* cosine) {
    const float q = x * 0.15915494f + (x < 0.0f ? -0.5f : 0.5f);
    float y = x - static_cast<float>(static_cast<int32_t>(q)) * 6.2831855f;
    float sign = 1.0f;
    if (y > 1.5707964f) {
        y = 3.1415927f - y;
        sign = -1.0f;
    } else if (y < -1.5707964f) {
        y = -3.1415927f - y;
        sign = -1.0f;
    }
    const float z = y * y;
    *sine = y * (1.0f + z * (-0.16666667f + z * (0.008333331f + z * (-0.00019840874f + z * (2.7525562e-06f - z * 2.3889859e-08f)))));
    *cosine = sign * (1.0f + z * (-0.5f + z * (0.041666638f + z * (-0.0013888378f + z * (2.4760495e-05f - z * 2.6051615e-07f)))));
}

uint32_t MultiplyColor(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t ca = (a >> shift) & 0xFF;
        const uint32_t cb = (b >> shift) & 0xFF;
        out |= (ca * cb / 255) << shift;
    }
    return out;
}

uint32_t AddColor(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = ((a >> shift) & 0xFF) + ((b >> shift) & 0xFF);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

void Transform::SetPosition(float x, float y, float z) {
    if (x != position[0] || y != position[1] || z != position[2]) {
        position = {x, y, z, position[3]};
        dirty |= kDirtyTransform;
    }
}

void Transform::SetScale(float x, float y, float z) {
    if (x != scale[0] || y != scale[1] || z != scale[2]) {
        scale = {x, y, z, scale[3]};
        dirty |= kDirtyTransform;
    }
}

void Transform::SetRotation(int32_t x, int32_t y, int32_t z) {
    if (x != rotation[0] || y != rotation[1] || z != rotation[2]) {
        rotation = {x, y, z};
        dirty |= kDirtyTransform;
    }
}

void Transform::SetColor(uint32_t value) {
    if (value != color) {
        color = value;
        dirty |= kDirtyColor;
    }
}

void Transform::SetColor2(uint32_t value) {
    if (value != color2) {
        color2 = value;
        dirty |= kDirtyColor2;
    }
}

namespace {

Matrix44 Translation(float x, float y, float z) {
    Matrix44 m = Identity44();
    m[3] = {x, y, z, 1.0f};
    return m;
}

Matrix44 Scaling(float x, float y, float z) {
    Matrix44 m = Identity44();
    m[0][0] = x;
    m[1][1] = y;
    m[2][2] = z;
    return m;
}

}  // namespace

void Transform::ComputeWorld(const Matrix44* parent, float offsetX, float offsetY, bool threeD, float aspect) {
    float s = 0.0f;
    float c = 1.0f;
    Matrix44 m = threeD ? Translation(position[0] + offsetX, position[1] - offsetY, position[2])
                        : Translation(position[0] + offsetX, position[1] + offsetY, 0.0f);
    if (rotation[2] != 0) {
        SinCos(static_cast<float>(rotation[2]) * kUnitsToRadians, &s, &c);
        Matrix44 rz = Identity44();
        rz[0] = {c, s, 0.0f, 0.0f};
        rz[1] = {-s, c, 0.0f, 0.0f};
        m = Multiply(rz, m);
    }
    if (threeD && rotation[1] != 0) {
        SinCos(static_cast<float>(rotation[1]) * kUnitsToRadians, &s, &c);
        Matrix44 ry = Identity44();
        ry[0] = {c, 0.0f, -s, 0.0f};
        ry[2] = {s, 0.0f, c, 0.0f};
        m = Multiply(ry, m);
    }
    if (threeD && rotation[0] != 0) {
        SinCos(static_cast<float>(rotation[0]) * kUnitsToRadians, &s, &c);
        Matrix44 rx = Identity44();
        rx[1] = {0.0f, c, s, 0.0f};
        rx[2] = {0.0f, -s, c, 0.0f};
        m = Multiply(rx, m);
    }
    m = Multiply(Scaling(scale[0], scale[1], scale[2]), m);
    if (parent != nullptr) {
        m = Multiply(m, *parent);
    } else if (!threeD && aspect != 1.0f) {
        m = Multiply(m, aspect > 1.0f ? Scaling(1.0f / aspect, 1.0f, 1.0f) : Scaling(1.0f, aspect, 1.0f));
    }
    world = m;
}

}  // namespace Orvanite
