#pragma once
// A cell of the title screen's demo board. Drawn like a game cell, but its colour is
// whatever the demo gave it, not what the board model holds.
#include "Block.h"

class TItleBlock : public Block {
public:
    static engine::RefPtr<TItleBlock> create(const Structs::BlockStructure& cell);
    const char* getDescription() const override { return "TItleBlock"; }

    // Plays the fill animation of the block's own colour on its colour picture.
    void reloadData() override;
};
