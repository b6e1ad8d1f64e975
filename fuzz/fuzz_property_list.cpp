// Property lists: any bytes as a document; what reads must write, and what is written must
// read back as the same values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "FuzzSupport.h"
#include "engine/io/PlistIO.h"

namespace {

// Value equality, except that a NaN equals a NaN.
bool same(const engine::Value& a, const engine::Value& b) {
    using T = engine::Value::Type;
    // A difference in type is already a mismatch. Past this line both values hold the same kind,
    // so the accessor chosen from a's type also fits b.
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
        // IEEE comparison makes a NaN unequal to itself, so without the second test a document
        // holding one would be reported as a failed round trip.
        case T::Double: return a.asDouble() == b.asDouble() || (std::isnan(a.asDouble()) && std::isnan(b.asDouble()));
        case T::Vector: {
            const auto &x = a.asValueVector(), &y = b.asValueVector();
            if (x.size() != y.size()) return false;
            for (size_t i = 0; i < x.size(); ++i)
                if (!same(x[i], y[i])) return false;
            return true;
        }
        case T::Map: {
            const auto &x = a.asValueMap(), &y = b.asValueMap();
            if (x.size() != y.size()) return false;
            // The maps are walked in step, so both must iterate in the same key order; the size
            // check above keeps j within its range.
            for (auto i = x.begin(), j = y.begin(); i != x.end(); ++i, ++j)
                if (i->first != j->first || !same(i->second, j->second)) return false;
            return true;
        }
        default: return a == b;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quietLog();
    // The explicit length keeps zero bytes inside the input, and an empty input becomes an empty
    // string.
    const std::string xml(reinterpret_cast<const char*>(data), size);
    std::optional<engine::Value> root = engine::PlistIO::readValueString(xml, "fuzz.plist");
    if (root) {
        // A root that is not a map is written as an array.
        const bool isMap = root->getType() == engine::Value::Type::Map;
        const std::string written = isMap ? engine::PlistIO::writeToString(root->asValueMap())
                                          : engine::PlistIO::writeToString(root->asValueVector());
        std::optional<engine::Value> again = engine::PlistIO::readValueString(written, "rewritten.plist");
        // The empty result is tested first, since same dereferences it.
        if (!again || !same(*again, *root)) {
            std::fprintf(stderr, "a written property list does not read back as written:\n%s\n", written.c_str());
            std::abort();
        }
    }
    fuzzsupport::endInput();
    return 0;
}
