#pragma once
// A full-screen container: bottom-left anchored, sized to the visible screen.
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node {
public:
    static RefPtr<Layer> create();
    bool init() override;
    const char* getDescription() const override { return "Layer"; }
};

}  // namespace engine
