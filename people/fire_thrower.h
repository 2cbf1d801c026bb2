// The fire thrower: a tribe warrior who lines up, hunts people of other tribes and
// throws fireballs at them, and now and then leads a raid of waiting fire throwers.
#pragma once

#include "people/person.h"

class CFireThrower : public CPerson {
public:
    CFireThrower(float x, float y, int tribe, WorldView* view);

    void Update() override;
    void Draw(int rect[4]) override;
    void JoinTribe(int newTribe) override;

private:
    // The sprite frame for the current state, facing and animation step.
    int ChooseFrame() const;
    void UpdateIdle();
    void StandInLine() override;
    void StartArmageddonFight();
    void AttackTarget();
    void UpdateThrowing();

    // One turning step toward (gx, gy): quick when far off the line, fine near it.
    void TurnToward(float gx, float gy) override;
};
