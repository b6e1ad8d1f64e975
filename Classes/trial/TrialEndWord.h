#pragma once
// How a ball game ended, said before the hub's offer: the field dimmed and one word,
// "クリア！" or "ゲームオーバー". Also the outlined text both ball games use where plain
// text would sink into the picture under it.
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {
class Label;
class Node;
}  // namespace engine

class TrialEndWord {
public:
    TrialEndWord() = delete;

    static constexpr const char* clearWord = "クリア！";
    static constexpr const char* gameOverWord = "ゲームオーバー";
    static constexpr const char* nodeName = "trialEndWord";
    static constexpr int zOrder = 20;

    // Dims `field` and puts the word over it, once (a second call changes nothing).
    static void show(engine::Node* field, bool cleared);
    // Text of `size` in `fill` with a dark rim: the label on top of eight dark copies (a TTF
    // font file, or a system font by name).
    static engine::RefPtr<engine::Node> outlinedText(const std::string& text, const char* font, float size,
                                                    const engine::Color4B& fill, bool systemFont = false);
    // The face label of an outlinedText node, or nullptr.
    static engine::Label* faceOf(engine::Node* node);
    // New text for an outlinedText node, rim and face.
    static void setOutlinedString(engine::Node* node, const std::string& text);
};
