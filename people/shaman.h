// The Shaman: leader of a tribe, converts unaligned people and duels in Armageddon.
#pragma once

#include "people/person.h"

class CShaman : public CPerson {
public:
    CShaman(float x, float y, int tribe, WorldView* view);

    void Update() override;
    void Draw(int rect[4]) override;
};
