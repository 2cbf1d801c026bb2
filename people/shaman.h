// The Shaman: leader of a tribe, converts unaligned people and duels in Armageddon.
#pragma once

#include "people/person.h"

class CShaman : public CPerson {
public:
    CShaman(float x, float y, int tribe, WorldView* view);

    void Update() override;
    void Draw(int rect[4]) override;

    // Where a tribe's Shaman stands during Armageddon, and the way it faces there.
    static void Station(const WorldView& view, int tribe, float* x, float* y, float* faceX, float* faceY);

private:
    // Normal play, one handler per state.
    void ChooseTarget();
    void Idle();
    void Pause();
    void Approach();
    void Cast();

    // Armageddon line-up and fight: walk to the station, face the middle, duel.
    void ArmageddonUpdate();
    void CastAtRival();

    // Ten sparkles streaming from the raised hands.
    void ReleaseSparkles();
};
