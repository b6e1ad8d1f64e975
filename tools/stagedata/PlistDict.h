#pragma once
// A property-list dictionary of integers and nested dictionaries, written as an
// XML property list. Keys keep the order in which they were set.
#include <memory>
#include <string>
#include <vector>

namespace stagedata {

class PlistDict {
public:
    PlistDict& set(const std::string& key, int value);
    PlistDict& set(const std::string& key, const PlistDict& value);
    // The game's cell record: a dictionary {"x": x, "y": y}.
    PlistDict& setPoint(const std::string& key, int x, int y);

    std::string toXml() const;

private:
    struct Entry {
        std::string key;
        int value = 0;
        std::shared_ptr<PlistDict> dict;
    };
    std::vector<Entry> entries_;

    friend class PlistDictXml;
};

}  // namespace stagedata
