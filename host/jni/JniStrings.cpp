/*
 * Converts between the game's UTF-8 and Java's UTF-16 in two steps: pure text conversion, which
 * needs no VM, and a thin JNI layer that copies code units in or out. Both directions go through
 * single code points and put a replacement character where the input is malformed, so a conversion
 * never fails as a whole.
 */
#include "JniStrings.h"

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The first byte tells the length and each later byte carries six bits: U+20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        // The remaining 20 bits are split into two halves: U+1F600 leaves 0xF600, giving D83D and
        // DE00.
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 | (c >> 10));
        out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
    }
}

}  // namespace

std::u16string JniStrings::utf8ToUtf16(const std::string& text) {
    std::u16string out;
    // Enough for any input, since no byte yields more than one UTF-16 unit.
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        int extra = 0;
        // The smallest value that needs this sequence length; a smaller result means an overlong
        // form.
        char32_t c = 0, min = 0;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b <= 0xDF) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            // Reached by stray continuation bytes, by C0 and C1, which could only start overlong
            // forms, and by F5 and above, which lie past U+10FFFF.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + k >= n || (s[i + k] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not characters.
        if (ok && (c < min || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)) ok = false;
        if (!ok) {
            out += static_cast<char16_t>(kReplacement);
            // Moves on by one byte only, so a valid character after a broken sequence is not
            // swallowed: E2 82 41 gives two replacements and then "A".
            ++i;
            continue;
        }
        appendUtf16(out, c);
        i += extra + 1;
    }
    return out;
}

std::string JniStrings::utf16ToUtf8(const std::u16string& text) {
    std::string out;
    // Three bytes per unit is the upper bound, as a surrogate pair needs four bytes for two units.
    out.reserve(text.size() * 3);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // Reverses the split in appendUtf16: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
            // U+1F600. The low half is then skipped so it is not read as unpaired.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        appendUtf8(out, c);
    }
    return out;
}

jstring JniStrings::toJava(JNIEnv* env, const std::string& text) {
    const std::u16string u = utf8ToUtf16(text);
    // The length is passed explicitly, so a zero character inside the text does not end it.
    jstring s = env->NewString(reinterpret_cast<const jchar*>(u.data()), static_cast<jsize>(u.size()));
    if (env->ExceptionCheck()) env->ExceptionClear();
    return s;
}

std::string JniStrings::fromJava(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize n = env->GetStringLength(text);
    std::u16string u(static_cast<size_t>(n), u'\0');
    // Copies into our own buffer, so there is nothing to release afterwards.
    if (n > 0) env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(u.data()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return {};
    }
    return utf16ToUtf8(u);
}
