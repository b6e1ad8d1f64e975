#pragma once
// A dynamically typed value: the in-memory form of property lists and tile properties.
// Containers are ordered (dictionary keys sort), so written files are stable.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Value;
using ValueVector = std::vector<Value>;
using ValueMap = std::map<std::string, Value>;

class Value {
public:
    enum class Type { Null, Boolean, Integer, Double, String, Vector, Map };

    Value() = default;
    Value(bool v) : type_(Type::Boolean), bool_(v) {}
    Value(int v) : type_(Type::Integer), int_(v) {}
    Value(unsigned v) : type_(Type::Integer), int_(v) {}
    Value(long v) : type_(Type::Integer), int_(v) {}
    Value(long long v) : type_(Type::Integer), int_(v) {}
    Value(unsigned long v) : type_(Type::Integer), int_(static_cast<int64_t>(v)) {}
    Value(unsigned long long v) : type_(Type::Integer), int_(static_cast<int64_t>(v)) {}
    Value(float v) : type_(Type::Double), double_(v) {}
    Value(double v) : type_(Type::Double), double_(v) {}
    Value(const char* v) : type_(Type::String), string_(v ? v : "") {}
    Value(std::string v) : type_(Type::String), string_(std::move(v)) {}
    Value(ValueVector v);
    Value(ValueMap v);

    Value(const Value& other);
    Value(Value&& other) noexcept = default;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept = default;
    ~Value();

    Type getType() const { return type_; }
    bool isNull() const { return type_ == Type::Null; }

    // Conversions follow the usual engine rules: numbers and numeric text convert to each
    // other, "true"/"false" and non-zero numbers convert to bool, containers give 0 / "".
    bool asBool() const;
    int asInt() const;
    int64_t asInt64() const;
    float asFloat() const;
    double asDouble() const;
    std::string asString() const;
    // The container itself, or a shared empty one when the value holds something else.
    const ValueVector& asValueVector() const;
    const ValueMap& asValueMap() const;
    // Mutable access turns the value into an (empty) container of that kind first if needed.
    ValueVector& asValueVector();
    ValueMap& asValueMap();

    bool operator==(const Value& other) const;
    bool operator!=(const Value& other) const { return !(*this == other); }

    static const Value Null;

private:
    Type type_ = Type::Null;
    bool bool_ = false;
    int64_t int_ = 0;
    double double_ = 0.0;
    std::string string_;
    std::unique_ptr<ValueVector> vector_;
    std::unique_ptr<ValueMap> map_;
};

}  // namespace engine
