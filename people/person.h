// The person base: the record all three kinds share, the per-tick bookkeeping with
// footprints, drawing one atlas frame and erasing it again.
#pragma once

#include "world/world.h"

// Person state numbers, shared by the kinds and by the world.
enum PersonState {
    kStateWandering = 0,    // walking about (Shaman: choosing a target)
    kStateIdle = 1,         // standing
    kStateFighting = 2,     // seeking and attacking an enemy
    kStateHeld = 3,         // held by Armageddon (Shaman: approaching a target)
    kStatePausing = 4,      // Shaman only
    kStateCasting = 5,      // Shaman only
    kStatePunching = 6,     // the four ticks after a blow
    kStateKnockedBack = 7,  // thrown back after a blow or blast
    kStateGesturing = 8,    // standing and gesturing
    kStateLiningUp = 9,     // walking to, or standing in, a line-up slot
    kStateDying = 10,       // collapsing
    kStateSpiritRising = 11,// the spirit rises off the top of the screen
    kStateThrowing = 12,    // fire thrower only
    kStateWalkingPath = 13, // path walker of the finale
    kStateRecovering = 14,  // fire thrower only, after a throw
};

// Sub-states of villagers and fire throwers; 0 is each state's ordinary course.
enum PersonSubState {
    kSubStateTurning = 1,   // wandering: in the middle of a turn
    kSubStateInPlace = 4,   // lining up: standing in the line-up slot
    kSubStateFinished = 4,  // walking the path: at the end of it, waving
    kSubStateRaiding = 9,   // fighting: on a raid, so a lost target does not end the fight
    kSubStateKeepsSlot = 9, // gesturing: in its line-up slot, and going back to stand in it
};

// Person kind numbers used by CreatePerson.
enum PersonKind { kKindVillager = 0, kKindShaman = 1, kKindFireThrower = 2 };

class CPerson {
public:
    CPerson(float x, float y, int tribe, WorldView* view);
    virtual ~CPerson() = default;

    virtual void Init();
    virtual void Update();
    virtual void Draw(int rect[4]);
    virtual void Erase(int rect[4]);
    virtual void JoinTribe(int newTribe);

    // Marks the background under the feet; called by the base Update.
    void LeaveFootprint();
    // Whether this tick's step leaves a footprint: walking on the screen, every other tick.
    bool StepsLeaveFootprint() const;

    CWorld* World() const { return view->world; }

    // Steps along the facing at the current speed, recording the move in vx, vy.
    void Move();
    // Squared distance from this person to (gx, gy).
    float DistanceSquared(float gx, float gy) const;
    // This person's slot in the world's person table, -1 if it is not there.
    int OwnSlot() const;
    // The enemy searches of villagers and fire throwers: people of kinds 0 and 2 of another
    // tribe (only onlyTribe when it is not 0), not dying or rising, strictly inside the
    // screen. In normal play each nearer candidate within the squared reach wins on a coin
    // toss; in Armageddon the nearest is taken. Path walkers are passed over when asked.
    // Returns a person slot or -1.
    int FindEnemy(int onlyTribe, float reach2, bool skipPathWalkers) const;

    int kind;          // 0 villager, 1 Shaman, 2 fire thrower; fixed for life
    float x, y;        // position; the sprite is centred here, the feet about 10 px below
    float dirX, dirY;  // facing vector
    float vx, vy;      // displacement of the last move; vy is also the spirit's rising speed
    float turnRate;    // radians per tick of the current wandering turn
    float speed;       // pixels per tick along the facing
    int wounds;        // blows and blasts taken; -1 marks a path walker
    int dead;          // 1 = removed after this tick's Erase
    int tribe;         // 0 unaligned, 1-4 the tribes
    int state;         // PersonState
    int subState;      // meaning depends on the state (PersonSubState for the common ones)
    int turnTicks;     // ticks left of a wandering turn; a path walker's path group
    int cycle;         // 0..10, advanced every tick
    int toggle;        // 0, 1, advanced every tick
    int target;        // person slot, line-up slot or path point by state; -1 = none
    int timer;         // countdown to 0, lowered every tick
    int footprints;    // 1 = leaves footprints
    int anim;          // animation step within the current frame set
    int frame;         // the atlas frame the base Draw draws
    WorldView* view;   // the world's view record; not owned
    int drawRect[4];   // left, top, right, bottom of the last Draw
    int eraseRect[4];  // the rectangle the next Erase restores
    int footSide;      // +1 or -1: side of the next footprint

protected:
    // Steps shared by villagers and fire throwers.
    // Thrown backwards against the facing, 10 pixels a tick, until the timer runs out.
    void KnockedBackStep();
    // Collapsing over three steps, then rising as a spirit.
    void DyingStep();
    // Rising faster and faster until off the top of the screen or out of time.
    void SpiritRisingStep();
    // Joining a tribe through the conversion spell: the chime, a swirl and thirty sparks.
    void ConvertToTribe(int newTribe);
    // After the state has acted: more than five wounds start the collapse, unless already
    // falling or still flying back from the blow (so a sixth wound counts as it lands).
    void StartDyingIfWounded();
    // Claims the lowest free slot of the tribe's line-up as target; target stays -1 when
    // all 200 are taken. The tribe must be 1-4.
    void ClaimLineUpSlot();
};

// Tribes 1-4 are the four tribes; 0 is unaligned.
inline bool IsTribe(int t) { return t >= 1 && t <= 4; }
// The tribe each tribe is set against in the Armageddon battle.
int OppositeTribe(int t);
// The tribe a raid goes for: the largest, or the smallest with anybody when the largest is our own.
int ChooseRaidTribe(const int counts[5], int ownTribe);
// Outside the screen (beyond any edge), and strictly inside it (the enemy searches' test).
bool IsOutsideScreen(const CPerson& p);
bool IsStrictlyInsideScreen(const CPerson& p);
// Standing in a line-up slot, or gesturing there and about to stand in it again.
bool HoldsLineUpSlot(const CPerson& p);
// Gives up the person's line-up slot. A gesturer also forgets it means to go back,
// since its target is about to be reused for the person that roused it.
void LeaveLineUp(CWorld* world, CPerson& p);
