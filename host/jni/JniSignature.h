#pragma once
// A JNI method descriptor taken apart: the kinds of its parameters and of its result,
// enough to pass HostValues in and make the call of the right return type.
#include <string>
#include <vector>

class JniSignature {
public:
    enum class Kind { Void, Boolean, Byte, Char, Short, Int, Long, Float, Double, String, Object };

    // False for anything that is not one well-formed descriptor "(...)R".
    bool parse(const std::string& descriptor);

    std::vector<Kind> params;
    Kind result = Kind::Void;
};
