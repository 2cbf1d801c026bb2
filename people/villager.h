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

private:
    // One handler per state the villager acts in.
    void UpdateWandering();
    void UpdateIdle();
    void UpdateFighting();
    void UpdateGesturing();
    void StandInLine() override;
    void UpdatePunching();
    void UpdateWalkingPath();

    // Swings the facing one step toward the point.
    void TurnToward(float gx, float gy) override;
    // Whether the walker shows its waving frames this tick.
    bool IsWaving() const;
    // The animation step of the state; the sprite frame for state, facing and step.
    void AdvanceAnim(bool waving);
    int ChooseFrame() const;
};
