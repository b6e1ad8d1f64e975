#pragma once
// Standard base64 (RFC 4648) as used inside TMX layers and property-list <data>.
#include <string>
#include <string_view>

namespace engine {

class Base64 {
public:
    // Decodes text, skipping ASCII white space. False on any other non-alphabet
    // character, misplaced padding or a truncated final group.
    static bool decode(std::string_view text, std::string& out);
    static std::string encode(std::string_view bytes);
};

}  // namespace engine
