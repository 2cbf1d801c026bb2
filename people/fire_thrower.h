// The fire thrower: a tribe warrior who throws fireballs at other tribes.
#pragma once

#include "people/person.h"

class CFireThrower : public CPerson {
public:
    CFireThrower(float x, float y, int tribe, WorldView* view);

    void Update() override;
    void Draw(int rect[4]) override;
    void JoinTribe(int newTribe) override;
};
