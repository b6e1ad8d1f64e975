/*
 * Reads an XML property list into a tree of PlistTestValue for the tests to inspect. load opens
 * the document, finds the first element inside <plist> and hands it to parse, which calls itself
 * for the members of arrays and dictionaries. The first problem ends the whole read: its message
 * goes into the caller's error string and no value is returned. The lookups at the end work on a
 * finished tree and report a missing key and a wrong type in the same way.
 */
#include "PlistTestValue.h"

#include <pugixml.hpp>

#include <cstdlib>

namespace {

// Fills out from one element. When it returns false, error holds the message from the place that
// failed and out may be half filled, so callers drop it.
bool parse(pugi::xml_node node, PlistTestValue& out, std::string& error) {
    const std::string name = node.name();
    if (name == "integer") {
        const std::string t = node.text().as_string();
        char* end = nullptr;
        out.kind = PlistTestValue::Kind::Integer;
        out.integer = std::strtoll(t.c_str(), &end, 10);
        // end must have reached the terminator, so "12a" is refused. Empty text needs its own
        // test, because there end points at the terminator too.
        if (t.empty() || *end != '\0') {
            error = "bad integer '" + t + "'";
            return false;
        }
        return true;
    }
    if (name == "real") {
        out.kind = PlistTestValue::Kind::Real;
        out.real = node.text().as_double();
        return true;
    }
    if (name == "string") {
        out.kind = PlistTestValue::Kind::String;
        out.text = node.text().as_string();
        return true;
    }
    if (name == "true" || name == "false") {
        out.kind = PlistTestValue::Kind::Boolean;
        // Booleans share the integer field as 1 or 0; kind is what tells them from real integers.
        out.integer = name == "true";
        return true;
    }
    if (name == "array") {
        out.kind = PlistTestValue::Kind::Array;
        for (auto child : node.children()) {
            // Comments and other nodes that are not elements may stand between the values and are
            // passed over.
            if (child.type() != pugi::node_element) continue;
            PlistTestValue v;
            if (!parse(child, v, error)) return false;
            out.array.push_back(std::move(v));
        }
        return true;
    }
    if (name == "dict") {
        out.kind = PlistTestValue::Kind::Dict;
        // Keys and values alternate as siblings, so the last key is held until its value arrives.
        // <key>a</key><integer>1</integer> sets haveKey, stores 1 under "a" and clears haveKey
        // again.
        std::string key;
        bool haveKey = false;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string(child.name()) == "key") {
                if (haveKey) {
                    error = "key '" + key + "' has no value";
                    return false;
                }
                key = child.text().as_string();
                haveKey = true;
                continue;
            }
            if (!haveKey) {
                error = "value without key";
                return false;
            }
            // Checked explicitly because emplace would keep the first value and drop the second
            // without a word.
            if (out.dict.count(key)) {
                error = "key '" + key + "' appears twice";
                return false;
            }
            PlistTestValue v;
            if (!parse(child, v, error)) return false;
            out.dict.emplace(key, std::move(v));
            haveKey = false;
        }
        // Catches a key that is the last element, which the check inside the loop never sees.
        if (haveKey) {
            error = "key '" + key + "' has no value";
            return false;
        }
        return true;
    }
    error = "unknown element <" + name + ">";
    return false;
}

}  // namespace

std::optional<PlistTestValue> PlistTestValue::load(const std::filesystem::path& path, std::string& error) {
    pugi::xml_document doc;
    const auto parsed = doc.load_file(path.c_str());
    if (!parsed) {
        error = std::string("not readable XML: ") + parsed.description();
        return std::nullopt;
    }
    // pugixml returns null nodes instead of failing, so a missing <plist> and an empty one both
    // end in the message below.
    auto root = doc.child("plist").first_child();
    while (root && root.type() != pugi::node_element) root = root.next_sibling();
    if (!root) {
        error = "no <plist> value";
        return std::nullopt;
    }
    PlistTestValue v;
    if (!parse(root, v, error)) return std::nullopt;
    return v;
}

// Gives nothing if this is not a dictionary, the key is absent or the value is of another kind;
// reals and booleans are not converted.
std::optional<long long> PlistTestValue::intAt(const std::string& key) const {
    const auto it = dict.find(key);
    if (kind != Kind::Dict || it == dict.end() || it->second.kind != Kind::Integer) return std::nullopt;
    return it->second.integer;
}

// The pointer refers to a value held inside this one, so it must not be used after this value is
// gone. Callers have to test for null.
const PlistTestValue* PlistTestValue::dictAt(const std::string& key) const {
    const auto it = dict.find(key);
    if (kind != Kind::Dict || it == dict.end() || it->second.kind != Kind::Dict) return nullptr;
    return &it->second;
}
