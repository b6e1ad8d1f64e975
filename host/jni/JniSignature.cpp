/*
 * Reads a JNI descriptor from left to right with a single index that each step moves past what it
 * has consumed. Parameters are collected up to the closing bracket, then one result type must end
 * the text exactly. For example, "(Ljava/lang/String;II)V" gives String, Int, Int and a Void
 * result.
 */
#include "JniSignature.h"

namespace {

// One field type at s[i]; moves i past it. Arrays are objects whatever they hold.
bool fieldType(const std::string& s, size_t& i, JniSignature::Kind& kind) {
    using Kind = JniSignature::Kind;
    if (i >= s.size()) return false;
    switch (s[i]) {
        case 'Z': kind = Kind::Boolean; ++i; return true;
        case 'B': kind = Kind::Byte; ++i; return true;
        case 'C': kind = Kind::Char; ++i; return true;
        case 'S': kind = Kind::Short; ++i; return true;
        case 'I': kind = Kind::Int; ++i; return true;
        case 'J': kind = Kind::Long; ++i; return true;
        case 'F': kind = Kind::Float; ++i; return true;
        case 'D': kind = Kind::Double; ++i; return true;
        case 'L': {
            const size_t end = s.find(';', i);
            // Rejects a class name with no semicolon, and the empty name in "L;".
            if (end == std::string::npos || end == i + 1) return false;
            kind = s.compare(i + 1, end - i - 1, "java/lang/String") == 0 ? Kind::String : Kind::Object;
            i = end + 1;
            return true;
        }
        case '[': {
            ++i;
            Kind element;
            // Recursion consumes the element type, so "[[I" moves three characters and yields one
            // Object. A bracket with nothing valid after it fails.
            if (!fieldType(s, i, element)) return false;
            kind = Kind::Object;
            return true;
        }
        default: return false;
    }
}

}  // namespace

bool JniSignature::parse(const std::string& descriptor) {
    // Clears an earlier parse so the object can be reused. After a false return, params may still
    // hold the kinds read before the error.
    params.clear();
    result = Kind::Void;
    if (descriptor.empty() || descriptor[0] != '(') return false;
    size_t i = 1;
    while (i < descriptor.size() && descriptor[i] != ')') {
        Kind k;
        if (!fieldType(descriptor, i, k)) return false;
        params.push_back(k);
    }
    if (i >= descriptor.size()) return false;
    ++i;
    // V is accepted only here; as a parameter it falls to the default case of fieldType and fails.
    if (i < descriptor.size() && descriptor[i] == 'V') {
        ++i;
        result = Kind::Void;
    } else if (!fieldType(descriptor, i, result)) {
        return false;
    }
    // Text left after the result type makes the descriptor invalid.
    return i == descriptor.size();
}
