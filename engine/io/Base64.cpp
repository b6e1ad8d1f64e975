/*
 * Turns bytes into base64 text and back, both directions sharing one alphabet string. The decoding
 * table is built from that string at compile time, so the two cannot disagree. A full group is
 * four characters of 6 bits, three bytes in all, and both loops gather it in one integer before
 * splitting it.
 */
#include "engine/io/Base64.h"

#include <array>
#include <cstdint>

namespace engine {
namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Starts at -1 throughout, so that characters outside the alphabet differ from 'A', whose value is
// 0.
constexpr std::array<int8_t, 256> makeTable() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = -1;
    for (int i = 0; i < 64; ++i) t[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    return t;
}
constexpr auto kTable = makeTable();

bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\v'; }
}  // namespace

// On false, out may already hold the bytes of earlier groups.
bool Base64::decode(std::string_view text, std::string& out) {
    out.clear();
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int count = 0;    // sextets in the current group
    int padding = 0;  // '=' seen; only white space may follow the group they close
    for (char c : text) {
        if (isSpace(c)) continue;
        if (c == '=') {
            // One byte needs two sextets, so '=' cannot be first or second in a group.
            if (count < 2) return false;
            ++padding;
            ++count;
            if (count == 4) {
                if (padding > 2) return false;
                if (padding == 2) {
                    // Two sextets hold 12 bits, of which the low 4 are dropped: "QQ==" gives 16
                    // and 16, acc is 1040, and 1040 >> 4 is 65, the byte 'A'.
                    out.push_back(static_cast<char>((acc >> 4) & 0xFF));
                } else {
                    out.push_back(static_cast<char>((acc >> 10) & 0xFF));
                    out.push_back(static_cast<char>((acc >> 2) & 0xFF));
                }
                count = 0;
            }
            continue;
        }
        if (padding > 0) return false;
        // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
        const int v = kTable[static_cast<uint8_t>(c)];
        if (v < 0) return false;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        if (++count == 4) {
            out.push_back(static_cast<char>((acc >> 16) & 0xFF));
            out.push_back(static_cast<char>((acc >> 8) & 0xFF));
            out.push_back(static_cast<char>(acc & 0xFF));
            acc = 0;
            count = 0;
        }
    }
    // "QQ=" ends with count at 3 and fails here.
    if (padding > 0) return count == 0;
    // Unpadded input is common: accept a final group of 2 or 3 sextets.
    if (count == 1) return false;
    if (count == 2) out.push_back(static_cast<char>((acc >> 4) & 0xFF));
    if (count == 3) {
        out.push_back(static_cast<char>((acc >> 10) & 0xFF));
        out.push_back(static_cast<char>((acc >> 2) & 0xFF));
    }
    return true;
}

std::string Base64::encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8) |
                           static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One byte left gives two characters and "==", two bytes give three and "=".
    const size_t rest = bytes.size() - i;
    if (rest > 0) {
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (rest == 2) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(rest == 2 ? kAlphabet[(v >> 6) & 63] : '=');
        out.push_back('=');
    }
    return out;
}

}  // namespace engine
