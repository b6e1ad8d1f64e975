/*
 * Implements a tagged value that holds one scalar, string, list or dictionary and converts between
 * them on request. The type tag picks which field counts; lists and dictionaries live on the heap,
 * and copying a value copies the whole tree beneath it. Scalar getters fall back to 0, false or an
 * empty string instead of reporting an error.
 */
#include "engine/io/Value.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace engine {

const Value Value::Null;

namespace {
const ValueVector kEmptyVector;
const ValueMap kEmptyMap;

// Truncates toward zero, so -2.7 gives -2. Casting NaN or an out-of-range double to an integer is
// undefined, so those cases are settled first. The upper test uses >= because the bound is 2^63,
// one more than the largest int64_t.
int64_t clampToInt64(double d) {
    if (std::isnan(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(d);
}
}  // namespace

Value::Value(ValueVector v) : type_(Type::Vector), vector_(std::make_unique<ValueVector>(std::move(v))) {}
Value::Value(ValueMap v) : type_(Type::Map), map_(std::make_unique<ValueMap>(std::move(v))) {}
Value::~Value() = default;

Value::Value(const Value& other)
    : type_(other.type_), bool_(other.bool_), int_(other.int_), double_(other.double_), string_(other.string_) {
    if (other.vector_) vector_ = std::make_unique<ValueVector>(*other.vector_);
    if (other.map_) map_ = std::make_unique<ValueMap>(*other.map_);
}

Value& Value::operator=(const Value& other) {
    if (this != &other) {
        // Copying first keeps the source alive when it sits inside this value's own container, as
        // when a list is replaced by one of its elements.
        Value copy(other);
        *this = std::move(copy);
    }
    return *this;
}

bool Value::asBool() const {
    switch (type_) {
        case Type::Boolean: return bool_;
        case Type::Integer: return int_ != 0;
        case Type::Double: return double_ != 0.0;
        case Type::String: return !(string_.empty() || string_ == "0" || string_ == "false");
        default: return false;
    }
}

int64_t Value::asInt64() const {
    switch (type_) {
        case Type::Boolean: return bool_ ? 1 : 0;
        case Type::Integer: return int_;
        case Type::Double: return clampToInt64(double_);
        case Type::String: {
            if (string_ == "true") return 1;
            errno = 0;
            char* end = nullptr;
            const long long v = std::strtoll(string_.c_str(), &end, 10);
            // No digits were consumed, so text such as "abc" or "" reads as 0.
            if (end == string_.c_str()) return 0;
            // "2.5" reads as 2, like the number it spells.
            if (*end == '.' || *end == 'e' || *end == 'E') return clampToInt64(std::strtod(string_.c_str(), nullptr));
            return v;
        }
        default: return 0;
    }
}

int Value::asInt() const {
    // Narrows by saturating: 3000000000 becomes 2147483647 rather than wrapping to a negative
    // number.
    const int64_t v = asInt64();
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

double Value::asDouble() const {
    switch (type_) {
        case Type::Boolean: return bool_ ? 1.0 : 0.0;
        case Type::Integer: return static_cast<double>(int_);
        case Type::Double: return double_;
        case Type::String: return string_ == "true" ? 1.0 : std::strtod(string_.c_str(), nullptr);
        default: return 0.0;
    }
}

float Value::asFloat() const { return static_cast<float>(asDouble()); }

std::string Value::asString() const {
    char buf[64];
    switch (type_) {
        case Type::Boolean: return bool_ ? "true" : "false";
        case Type::Integer: return std::to_string(int_);
        case Type::Double:
            // Seventeen significant digits let any finite double survive a round trip through
            // text, at the price of output like 0.10000000000000001 for 0.1.
            std::snprintf(buf, sizeof buf, "%.17g", double_);
            return buf;
        case Type::String: return string_;
        default: return std::string();
    }
}

const ValueVector& Value::asValueVector() const { return vector_ ? *vector_ : kEmptyVector; }
const ValueMap& Value::asValueMap() const { return map_ ? *map_ : kEmptyMap; }

// Calling this on another type discards the old content, so a string becomes an empty list.
ValueVector& Value::asValueVector() {
    if (type_ != Type::Vector) *this = Value(ValueVector{});
    return *vector_;
}

ValueMap& Value::asValueMap() {
    if (type_ != Type::Map) *this = Value(ValueMap{});
    return *map_;
}

bool Value::operator==(const Value& other) const {
    // No conversion happens here: integer 1 and double 1.0 are unequal.
    if (type_ != other.type_) return false;
    switch (type_) {
        case Type::Null: return true;
        case Type::Boolean: return bool_ == other.bool_;
        case Type::Integer: return int_ == other.int_;
        case Type::Double: return double_ == other.double_;
        case Type::String: return string_ == other.string_;
        case Type::Vector: return *vector_ == *other.vector_;
        case Type::Map: return *map_ == *other.map_;
    }
    return false;
}

}  // namespace engine
