#pragma once
// Strings across JNI. The game's strings are UTF-8; JNI's NewStringUTF wants modified
// UTF-8 (a character beyond U+FFFF as two encoded surrogates, NUL as two bytes), so
// strings go through UTF-16 (NewString / GetStringRegion) and a 4-byte character
// arrives whole. Malformed UTF-8 becomes U+FFFD rather than being passed on.
#include <string>

#include <jni.h>

class JniStrings {
public:
    static std::u16string utf8ToUtf16(const std::string& text);
    // An unpaired surrogate becomes U+FFFD.
    static std::string utf16ToUtf8(const std::u16string& text);

    // A new local reference; nullptr only if the VM is out of memory (exception cleared).
    static jstring toJava(JNIEnv* env, const std::string& text);
    // A null string gives "".
    static std::string fromJava(JNIEnv* env, jstring text);
};
