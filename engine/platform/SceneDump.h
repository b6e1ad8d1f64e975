#pragma once
// The running screen's node tree as JSON (class, name, tag, position, world
// position, size, visible, opacity, image file, label text), for tests and tools.
#include <string>

namespace engine {

class Node;

class SceneDump {
public:
    static std::string toJson(const Node* root, int indent = 1);
    static bool writeRunningScene(const std::string& path);
};

}  // namespace engine
