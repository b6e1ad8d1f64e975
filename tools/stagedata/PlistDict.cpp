/*
 * Collects keys with integers or nested dictionaries in insertion order and writes them as an XML
 * property list. The setters append entries and return the object for chaining; toXml() builds the
 * document frame and hands the tree to a recursive helper.
 */
#include "stagedata/PlistDict.h"

#include <pugixml.hpp>

#include <sstream>

namespace stagedata {

// A friend of PlistDict, which lets it read the private entries while the header stays free of
// pugixml types. Key and value are written as siblings, so their order forms the pairing.
class PlistDictXml {
public:
    static void append(pugi::xml_node parent, const PlistDict& dict) {
        auto node = parent.append_child("dict");
        for (const auto& e : dict.entries_) {
            node.append_child("key").text().set(e.key.c_str());
            if (e.dict) append(node, *e.dict);
            else node.append_child("integer").text().set(e.value);
        }
    }
};

PlistDict& PlistDict::set(const std::string& key, int value) {
    entries_.push_back({key, value, nullptr});
    return *this;
}

// Stores a copy, so later changes to the caller's dictionary do not show up here. A non-null
// pointer is what marks an entry as nested.
PlistDict& PlistDict::set(const std::string& key, const PlistDict& value) {
    entries_.push_back({key, 0, std::make_shared<PlistDict>(value)});
    return *this;
}

PlistDict& PlistDict::setPoint(const std::string& key, int x, int y) {
    PlistDict p;
    p.set("x", x).set("y", y);
    return set(key, p);
}

std::string PlistDict::toXml() const {
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    doc.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    auto plist = doc.append_child("plist");
    plist.append_attribute("version") = "1.0";
    PlistDictXml::append(plist, *this);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

}  // namespace stagedata
