#pragma once
// The running screen's node tree as JSON (class, name, tag, position, world
// position, size, visible, opacity, image file, label text), for tests and tools;
// the overlay drawn above every screen comes with it under its own root.
#include <string>

namespace engine {

class Node;

class SceneDump {
public:
    static std::string toJson(const Node* root, int indent = 1);
    // The running screen's tree with the overlay's tree under "overlay".
    static std::string runningSceneJson(int indent = 1);
    static bool writeRunningScene(const std::string& path);
};

}  // namespace engine
