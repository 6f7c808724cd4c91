#include "src/network/base64.h"

#include <cstring>
#include <vector>

namespace app::net {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kInvalid = -1;

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return kInvalid;
}
}  // namespace

std::string EncodeBase64(const void* bytes, uint32_t size) {
    const auto* in = static_cast<const uint8_t*>(bytes);
    std::string out;
    out.reserve((size + 2) / 3 * 4);
    for (uint32_t i = 0; i < size; i += 3) {
        const uint32_t left = size - i;
        const uint32_t word = (in[i] << 16) | (left > 1 ? in[i + 1] << 8 : 0) | (left > 2 ? in[i + 2] : 0);
        out.push_back(kAlphabet[(word >> 18) & 63]);
        out.push_back(kAlphabet[(word >> 12) & 63]);
        out.push_back(left > 1 ? kAlphabet[(word >> 6) & 63] : '=');
        out.push_back(left > 2 ? kAlphabet[word & 63] : '=');
    }
    return out;
}

bool DecodeBase64Exact(const std::string& text, void* out, uint32_t size) {
    if (text.size() % 4 != 0 || text.size() / 4 * 3 < size || text.size() / 4 > (size + 2) / 3) {
        return false;
    }
    std::vector<uint8_t> decoded;
    decoded.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int values[4];
        int fill = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + static_cast<size_t>(k)];
            if (c == '=' && i + 4 == text.size() && k >= 2) {
                values[k] = 0;
                ++fill;
                continue;
            }
            if (fill != 0) return false;  // data after fill
            values[k] = ValueOf(c);
            if (values[k] == kInvalid) return false;
        }
        const uint32_t word = (static_cast<uint32_t>(values[0]) << 18) | (static_cast<uint32_t>(values[1]) << 12) |
                              (static_cast<uint32_t>(values[2]) << 6) | static_cast<uint32_t>(values[3]);
        decoded.push_back(static_cast<uint8_t>(word >> 16));
        if (fill < 2) decoded.push_back(static_cast<uint8_t>(word >> 8));
        if (fill < 1) decoded.push_back(static_cast<uint8_t>(word));
    }
    if (decoded.size() != size) return false;
    if (size != 0) std::memcpy(out, decoded.data(), size);
    return true;
}

}  // namespace app::net
