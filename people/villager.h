// The villager: the ordinary little person. Unaligned wanderer, tribe member, raider,
// and the finale's path walker.
#pragma once

#include "people/person.h"

class CVillager : public CPerson {
public:
    CVillager(float x, float y, int tribe, WorldView* view);

    void Update() override;
    void Draw(int rect[4]) override;
    void JoinTribe(int newTribe) override;
};
