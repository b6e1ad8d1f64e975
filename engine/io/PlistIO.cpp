/*
 * Converts between XML property lists and Value trees. On reading, parseRoot checks size, format
 * and root element, Reader walks the elements recursively, and asMap or asVector insist on the
 * root type the caller wants. On writing, Writer builds a pugixml tree, serialize prints it, and
 * writeRoot saves the finished text through SafeFile. Both walks count depth from 0 at the root
 * and stop at the same limit. Failures are logged under the given name and passed on as nullopt or
 * false, or as an empty string by writeToString.
 */
#include "engine/io/PlistIO.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/SafeFile.h"

namespace engine {
namespace {

// No end-of-line normalisation: the writer emits carriage returns raw, and a string must
// read back exactly as it was written.
constexpr unsigned kParseOptions = (pugi::parse_default & ~pugi::parse_eol) | pugi::parse_ws_pcdata_single;

// Turns the element tree into Values; the first problem found wins and stops the walk.
class Reader {
public:
    // Set by fail; parseRoot logs it once the walk has returned false.
    std::string error;

    // Picks the conversion by element name. out is assigned only on success, and depth is the
    // number of containers around this element.
    bool read(const pugi::xml_node& node, Value& out, int depth) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return readDict(node, out, depth);
        if (std::strcmp(name, "array") == 0) return readArray(node, out, depth);
        // A date is kept as its text, so it becomes a plain string and is written back as
        // <string>.
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0) {
            out = Value(textOf(node));
            return true;
        }
        if (std::strcmp(name, "integer") == 0) return readInteger(node, out);
        if (std::strcmp(name, "real") == 0) return readReal(node, out);
        if (std::strcmp(name, "true") == 0) {
            out = Value(true);
            return true;
        }
        if (std::strcmp(name, "false") == 0) {
            out = Value(false);
            return true;
        }
        // The decoded bytes share the string type with text. The decoder skips white space, so
        // wrapped and indented data needs no trimming.
        if (std::strcmp(name, "data") == 0) {
            std::string bytes;
            if (!Base64::decode(textOf(node), bytes)) return fail("<data> is not valid base64");
            out = Value(std::move(bytes));
            return true;
        }
        return fail(std::string("unknown element <") + name + ">");
    }

private:
    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Joins all text and CDATA pieces, since one string may be split over several nodes:
    // a<![CDATA[<b>]]>c gives "a<b>c". A text of spaces alone gets here too, because
    // parse_ws_pcdata_single keeps white space that is an element's only child.
    static std::string textOf(const pugi::xml_node& node) {
        std::string text;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) text += c.value();
        }
        return text;
    }

    // Numbers may stand on lines of their own. strtoll and strtod skip white space in front but
    // stop at any behind, which the callers would take for garbage.
    static std::string trimmed(const std::string& s) {
        const auto b = s.find_first_not_of(" \t\r\n");
        if (b == std::string::npos) return std::string();
        const auto e = s.find_last_not_of(" \t\r\n");
        return s.substr(b, e - b + 1);
    }

    // Bounds the recursion, so a deeply nested file cannot exhaust the stack. The root container
    // has depth 0, which allows exactly kMaxDepth levels.
    bool enter(int depth) {
        if (depth >= PlistIO::kMaxDepth) {
            return fail("containers nested deeper than " + std::to_string(PlistIO::kMaxDepth) + " levels");
        }
        return true;
    }

    // Consumes the children in pairs of <key> and value. A value's own children are read one level
    // deeper by read.
    bool readDict(const pugi::xml_node& node, Value& out, int depth) {
        if (!enter(depth)) return false;
        ValueMap map;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            if (std::strcmp(c.name(), "key") != 0) {
                return fail(std::string("<") + c.name() + "> in a dictionary where a <key> was expected");
            }
            std::string key = textOf(c);
            pugi::xml_node v = c.next_sibling();
            while (v && v.type() != pugi::node_element) v = v.next_sibling();
            if (!v) return fail("dictionary key \"" + key + "\" has no value");
            // Two keys in a row mean that the first has no value; without this test the second
            // would be reported as an unknown element.
            if (std::strcmp(v.name(), "key") == 0) return fail("dictionary key \"" + key + "\" has no value");
            Value value;
            if (!read(v, value, depth + 1)) return false;
            // When a key occurs twice, the later value replaces the earlier one.
            map[std::move(key)] = std::move(value);
            // Continues from the value, so the loop's next step lands on the following key.
            c = v;
        }
        out = Value(std::move(map));
        return true;
    }

    bool readArray(const pugi::xml_node& node, Value& out, int depth) {
        if (!enter(depth)) return false;
        ValueVector vec;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            Value value;
            if (!read(c, value, depth + 1)) return false;
            vec.push_back(std::move(value));
        }
        out = Value(std::move(vec));
        return true;
    }

    bool readInteger(const pugi::xml_node& node, Value& out) {
        const std::string text = trimmed(textOf(node));
        if (text.empty()) return fail("empty <integer>");
        // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
        // be mistaken for a new one.
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(text.c_str(), &end, 10);
        // The whole text must be used up: "12px" stops at 'p', and "0x10" stops at 'x' because the
        // base is fixed at 10.
        if (*end != '\0' || end == text.c_str()) return fail("<integer> \"" + text + "\" is not a whole number");
        if (errno == ERANGE) return fail("<integer> \"" + text + "\" is out of the 64-bit range");
        out = Value(v);
        return true;
    }

    bool readReal(const pugi::xml_node& node, Value& out) {
        const std::string text = trimmed(textOf(node));
        if (text.empty()) return fail("empty <real>");
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        // strtod also takes exponents, "inf" and "nan", forms that the writer's %.17g can produce.
        if (*end != '\0' || end == text.c_str()) return fail("<real> \"" + text + "\" is not a number");
        out = Value(v);
        return true;
    }
};

size_t lineOfOffset(const std::string& text, ptrdiff_t offset) {
    size_t line = 1;
    const size_t end = std::min(text.size(), static_cast<size_t>(offset < 0 ? 0 : offset));
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') ++line;
    }
    return line;
}

// Runs the cheap tests before the parser, and gives each kind of failure its own log line.
std::optional<Value> parseRoot(const std::string& xml, const std::string& name) {
    if (xml.size() > PlistIO::kMaxFileBytes) {
        ENGINE_LOG("Plist: %s: %zu bytes, more than the limit of %zu", name.c_str(), xml.size(), PlistIO::kMaxFileBytes);
        return std::nullopt;
    }
    // A binary list would otherwise fail as malformed XML, which hides the real cause.
    if (xml.compare(0, 6, "bplist") == 0) {
        ENGINE_LOG("Plist: %s: binary property lists are not supported", name.c_str());
        return std::nullopt;
    }
    pugi::xml_document doc;
    // The encoding is fixed, so pugixml does not try to detect one from the content.
    const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size(), kParseOptions, pugi::encoding_utf8);
    if (!parsed) {
        ENGINE_LOG("Plist: %s: malformed XML at line %zu (%s)", name.c_str(), lineOfOffset(xml, parsed.offset),
                   parsed.description());
        return std::nullopt;
    }
    const pugi::xml_node plist = doc.document_element();
    if (std::strcmp(plist.name(), "plist") != 0) {
        ENGINE_LOG("Plist: %s: root element is <%s>, not <plist>", name.c_str(), plist.name());
        return std::nullopt;
    }
    pugi::xml_node first;
    int elements = 0;
    // Goes through all children instead of stopping at the second element, so that the message can
    // give the true number.
    for (pugi::xml_node c = plist.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        if (elements++ == 0) first = c;
    }
    if (elements != 1) {
        ENGINE_LOG("Plist: %s: <plist> must hold exactly one value, found %d", name.c_str(), elements);
        return std::nullopt;
    }
    Reader reader;
    Value root;
    if (!reader.read(first, root, 0)) {
        ENGINE_LOG("Plist: %s: %s", name.c_str(), reader.error.c_str());
        return std::nullopt;
    }
    return root;
}

std::optional<std::string> loadFile(const std::string& path) {
    std::string data, error;
    if (!SafeFile::readAll(path, PlistIO::kMaxFileBytes, data, error)) {
        ENGINE_LOG("Plist: %s: %s", path.c_str(), error.c_str());
        return std::nullopt;
    }
    return data;
}

// An empty v passes through silently, as its failure has been logged already. v belongs to this
// function, so its map may be moved from.
std::optional<ValueMap> asMap(std::optional<Value> v, const std::string& name) {
    if (!v) return std::nullopt;
    if (v->getType() != Value::Type::Map) {
        ENGINE_LOG("Plist: %s: root is not a dictionary", name.c_str());
        return std::nullopt;
    }
    return std::move(v->asValueMap());
}

std::optional<ValueVector> asVector(std::optional<Value> v, const std::string& name) {
    if (!v) return std::nullopt;
    if (v->getType() != Value::Type::Vector) {
        ENGINE_LOG("Plist: %s: root is not an array", name.c_str());
        return std::nullopt;
    }
    return std::move(v->asValueVector());
}

// Builds the element tree; fails only on nesting the reader would refuse.
class Writer {
public:
    std::string error;

    // Appends one element for v under parent. A null adds nothing and still counts as success,
    // since property lists have no element for it.
    bool write(pugi::xml_node parent, const Value& v, int depth) {
        char buf[64];
        switch (v.getType()) {
            case Value::Type::Null: return true;
            case Value::Type::Boolean: parent.append_child(v.asBool() ? "true" : "false"); return true;
            case Value::Type::Integer:
                parent.append_child("integer").text().set(std::to_string(v.asInt64()).c_str());
                return true;
            case Value::Type::Double:
                // 17 significant digits are enough to read back the same double: 0.1 becomes
                // 0.10000000000000001. The longest result is far shorter than buf.
                std::snprintf(buf, sizeof buf, "%.17g", v.asDouble());
                parent.append_child("real").text().set(buf);
                return true;
            case Value::Type::String: {
                const std::string text = v.asString();
                // XML text cannot hold a zero byte: such bytes (read from <data>) go back as
                // <data>, which reads as the same bytes.
                if (text.find('\0') != std::string::npos) {
                    parent.append_child("data").text().set(Base64::encode(text).c_str());
                    return true;
                }
                pugi::xml_node s = parent.append_child("string");
                // An empty string gets no text node and reads back as empty, since textOf then
                // finds nothing to join.
                if (!text.empty()) s.append_child(pugi::node_pcdata).set_value(text.c_str());
                return true;
            }
            case Value::Type::Vector: return writeArray(parent, v.asValueVector(), depth);
            case Value::Type::Map: return writeDict(parent, v.asValueMap(), depth);
        }
        return true;
    }

    // Public, like writeArray, because writeTop starts the walk here with a bare map instead of a
    // Value.
    bool writeDict(pugi::xml_node parent, const ValueMap& map, int depth) {
        if (!enter(depth)) return false;
        pugi::xml_node dict = parent.append_child("dict");
        for (const auto& [key, value] : map) {
            // write would add no element for a null, leaving a key without a value, which readDict
            // refuses.
            if (value.isNull()) continue;
            dict.append_child("key").text().set(key.c_str());
            if (!write(dict, value, depth + 1)) return false;
        }
        return true;
    }

    bool writeArray(pugi::xml_node parent, const ValueVector& vec, int depth) {
        if (!enter(depth)) return false;
        pugi::xml_node array = parent.append_child("array");
        for (const auto& value : vec) {
            if (!write(array, value, depth + 1)) return false;
        }
        return true;
    }

private:
    bool enter(int depth) {
        if (depth >= PlistIO::kMaxDepth) {
            error = "containers nested deeper than " + std::to_string(PlistIO::kMaxDepth) + " levels";
            return false;
        }
        return true;
    }
};

// These overloads let the serialize template choose the root element by type, without wrapping the
// container in a Value.
bool writeTop(Writer& w, pugi::xml_node plist, const ValueMap& root) { return w.writeDict(plist, root, 0); }
bool writeTop(Writer& w, pugi::xml_node plist, const ValueVector& root) { return w.writeArray(plist, root, 0); }

// Builds the whole document in memory, so a refused tree yields nullopt and no partial text.
template <typename Root>
std::optional<std::string> serialize(const Root& root, const std::string& nameForLog) {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    // pugixml puts "<!DOCTYPE " and ">" around this value when it prints the node.
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    Writer writer;
    if (!writeTop(writer, plist, root)) {
        ENGINE_LOG("Plist: %s: cannot write: %s", nameForLog.c_str(), writer.error.c_str());
        return std::nullopt;
    }
    std::ostringstream out;
    // The tabs indent only the structure: pugixml puts no indentation inside an element that holds
    // text, so strings keep their exact content.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

template <typename Root>
bool writeRoot(const Root& root, const std::string& path) {
    // The text is complete before the file is touched, so a tree that cannot be written leaves an
    // existing file as it was.
    const auto text = serialize(root, path);
    if (!text) return false;
    std::string error;
    if (!SafeFile::writeAtomically(path, *text, error)) {
        ENGINE_LOG("Plist: %s: cannot write: %s", path.c_str(), error.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Accepts a root of any type, unlike the readers below.
std::optional<Value> PlistIO::readValueString(const std::string& xml, const std::string& nameForLog) {
    return parseRoot(xml, nameForLog);
}

std::optional<ValueMap> PlistIO::readString(const std::string& xml, const std::string& nameForLog) {
    return asMap(parseRoot(xml, nameForLog), nameForLog);
}

// The path doubles as the name in log messages.
std::optional<ValueMap> PlistIO::readFile(const std::string& path) {
    const auto data = loadFile(path);
    if (!data) return std::nullopt;
    return asMap(parseRoot(*data, path), path);
}

std::optional<ValueVector> PlistIO::readArrayString(const std::string& xml, const std::string& nameForLog) {
    return asVector(parseRoot(xml, nameForLog), nameForLog);
}

std::optional<ValueVector> PlistIO::readArrayFile(const std::string& path) {
    const auto data = loadFile(path);
    if (!data) return std::nullopt;
    return asVector(parseRoot(*data, path), path);
}

// A successful result holds at least the declaration and the root, so an empty string can only
// mean failure.
std::string PlistIO::writeToString(const ValueMap& root) { return serialize(root, "<string>").value_or(""); }
std::string PlistIO::writeToString(const ValueVector& root) {
    return serialize(root, "<string>").value_or("");
}
bool PlistIO::writeFile(const ValueMap& root, const std::string& path) { return writeRoot(root, path); }
bool PlistIO::writeFile(const ValueVector& root, const std::string& path) { return writeRoot(root, path); }

}  // namespace engine
