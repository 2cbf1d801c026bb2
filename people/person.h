// The person base: the record all three kinds share, the per-tick bookkeeping with
// footprints, drawing one atlas frame and erasing it again.
#pragma once

#include "world/geometry.h"
#include "world/sprite_frames.h"
#include "world/world.h"

// Person state numbers, shared by the kinds and by the world.
enum PersonState {
    kStateWandering = 0,        // walking about
    kStateIdle = 1,             // standing
    kStateFighting = 2,         // seeking and attacking an enemy
    kStateHeld = 3,             // held by Armageddon
    kStatePausing = 4,          // Shaman only
    kStateCasting = 5,          // Shaman only
    kStatePunching = 6,         // the four ticks after a blow
    kStateKnockedBack = 7,      // thrown back after a blow or blast
    kStateGesturing = 8,        // standing and gesturing
    kStateLiningUp = 9,         // walking to, or standing in, a line-up slot
    kStateDying = 10,           // collapsing
    kStateSpiritRising = 11,    // the spirit rises off the top of the screen
    kStateThrowing = 12,        // fire thrower only
    kStateWalkingPath = 13,     // path walker of the finale
    kStateRecovering = 14,      // fire thrower only, after a throw
    kStateChoosingTarget = 15,  // Shaman only: looking for an unaligned person to convert
    kStateApproaching = 16,     // Shaman only: walking up to its chosen person
};

// Sub-states of villagers and fire throwers; 0 is each state's ordinary course.
enum PersonSubState {
    kSubStateTurning = 1,    // wandering: in the middle of a turn
    kSubStateInPlace = 4,    // lining up: standing in the line-up slot
    kSubStateFinished = 4,   // walking the path: at the end of it, waving
    kSubStateRaiding = 9,    // fighting: on a raid, so a lost target does not end the fight
    kSubStateKeepsSlot = 9,  // gesturing: in its line-up slot, and going back to stand in it
};

// Person kind numbers used by CreatePerson.
enum PersonKind { kKindVillager = 0, kKindShaman = 1, kKindFireThrower = 2 };

// A number of ticks drawn at random: least + RandomInt(spread), one draw.
struct TickSpan {
    int least;   // the fewest ticks
    int spread;  // how many more at most
    int Draw() const { return least + RandomInt(spread); }
};

// What tunes the steps every kind of person shares. Odds are draws of 0-32767: the thing
// happens when the draw is above them. Reaches are squared pixels.
struct PersonTuning {
    float walkSpeed = 2.0f;                   // walking pace of every kind, pixels per tick
    float arrived2 = 28.0f;                   // within about 5.3 pixels of its goal a walker has arrived
    int maxRecruits = 15;                     // a raid leader takes at most this many waiting people along
    int greatWarCryRecruits = 14;             // a raid this large gets the great war cry
    float raidReach2 = 4194304;               // raids and the battle look 2048 pixels: the whole screen
    int coinToss = 16384;                     // heads
    int idleChoiceOdds = 12000;               // standing idle with the timer out: choosing what next
    int raidOdds = 32700;                     // waiting in line: leading a raid, now and then
    int battleCryOdds = 20000;                // a fighter that found its enemy cries out
    int battleCryStep = 10922;                // ... the draw over this picks one of three cries
    int lineUpWaitTicks = 100;                // in its slot, a while before the next raid
    int raidRetryTicks = 30;                  // nobody to raid: waiting before trying again
    int seekRetryTicks = 10;                  // nobody to fight: idle this long
    int lostTargetTicks = 1;                  // a fight target gone: looking again next tick
    int knockBackTicks = 3;                   // thrown back this long after a blow or blast
    float knockBackSpeed = 10;                // ... this fast, pixels per tick
    int woundsToFall = 5;                     // more wounds than this and the person collapses
    TickSpan dyingTicks{10, 10};              // the collapse starts after this long
    int dyingSteps = 2;                       // the collapse's last step, then the spirit rises
    int spiritTicks = 200;                    // a spirit rises at most this long
    float spiritRise = -2;                    // its first speed, pixels per tick (up)
    float spiritTopRise = -20;                // the fastest it rises
    float spiritGoneAbove = -20;              // and gone once this far above the screen
    TickSpan convertedIdleTicks{10, 30};      // idle after joining a tribe
    int convertSparks = 30;                   // sparks over the converted person
    int convertSparkSpread = 30;              // ... scattered over a square this wide
    float convertSparkDrift = 0.0333333351f;  // ... drifting by a thirtieth of their offset
    int walkAnimLast = 3;                     // the walk's last picture
    int cycleLast = 10;                       // the 11-tick cycle's last count; a new person starts anywhere in it
    double turnPerDraw = 0.000191753672;      // a new person faces a random way: radians per unit of a draw
};
inline constexpr PersonTuning kPersonTuning{};

// The first frame of a tribe's run; anyone outside the four tribes is drawn from the
// unaligned villager's frames.
int TribeFrameBase(const int (&firsts)[4], int tribe);
// Frame `step` of a sector's run of `length` frames from `base`: sector s's run starts at
// base + length x s, and the left-facing sectors (5-7) play their runs backwards.
int SectorRunFrame(int base, int sector, int length, int step);

class CPerson {
public:
    CPerson(float x, float y, int tribe, WorldView* view);
    virtual ~CPerson() = default;

    virtual void Init();
    virtual void Update();
    virtual void Draw(int rect[4]);
    virtual void Erase(int rect[4]);
    virtual void JoinTribe(int newTribe);

    // Puts the person into a state, with a new countdown or keeping the one it has.
    void Enter(int newState, int newTimer) {
        state = newState;
        timer = newTimer;
    }
    void Enter(int newState) { state = newState; }
    // Struck by a blow or a blast: the wounds count, and it is thrown back for three
    // ticks. A path walker struck is one no longer.
    void KnockBack(int woundsTaken);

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
    int wounds;        // blows and blasts taken; a path walker starts at -1, one blow in hand
    bool dead;         // removed after this tick's Erase
    int tribe;         // 0 unaligned, 1-4 the tribes
    int state;         // PersonState
    int subState;      // meaning depends on the state (PersonSubState for the common ones)
    int turnTicks;     // ticks left of a wandering turn
    int cycle;         // 0..10, advanced every tick
    int toggle;        // 0, 1, advanced every tick
    int target;        // person slot, line-up slot or path point by state; -1 = none
    int timer;         // countdown to 0, lowered every tick
    bool footprints;   // leaves footprints (a path walker: its pen is down)
    bool pathWalker;   // walks the finale's path; never counted as a newcomer's place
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

    // How a lining-up tick goes: a person without a slot claims one (or, without a tribe,
    // gives up: idle); one standing in its slot goes on standing; one with no slot to
    // walk to (the table is full) goes idle; the others walk to their slot.
    enum LineUpCourse { kLineUpStand, kLineUpWalk, kLineUpGiveUp };
    LineUpCourse ChooseLineUpCourse();
    // Lining up: claims a slot, walks to it and stands there (StandInLine) until the battle
    // or a raid; moves at the speed set.
    void UpdateLiningUp();
    // A tick standing in the line-up slot, and one turning step toward a goal: each kind's own.
    virtual void StandInLine() {}
    virtual void TurnToward(float, float) {}
    // The walk to the slot, after turning toward it: within reach it stands (a while
    // before its next raid), else it walks on. It stops where it is, not on the exact spot.
    void ArriveOrWalk(float d2);

    // Standing idle: stops, turns to fight once the battle is on, and says whether it is
    // time to choose what next (the timer has run out and the draw is above 12000).
    bool IdleChoiceDue();
    // Fighting, with no target yet: the next ticks look for one.
    void StartFighting();
    // The last of the idle choices: line up on a coin toss (not in the battle), else fight.
    void LineUpOrFight();
    // Whether a raid starts from the line-up this tick (a rare draw, made every waiting tick).
    bool RaidDue();
    // Leads a raid from the line-up: picks the raided tribe and an enemy in it, gives up
    // the slot and sends up to kMaxRecruits waiting people of its own kind along, each at
    // its own pick; the war cry grows with the raid. Nobody to raid: tries again later.
    void LeadRaid(bool skipPathWalkers);
    // A fighter without a target looks for one within the squared reach, every eleventh
    // tick once its timer is out; nobody there sends it back to idle.
    void SeekEnemy(float reach2);
    // The fight target, re-checked; when it is gone, down, a Shaman or off the screen it is
    // given up (a raider keeps fighting) and null is returned.
    CPerson* FightTarget();
    // The target sees this attacker coming and turns on it, leaving its line-up slot.
    void RouseTarget(CPerson& t);

    // Drawing: the walking step, four pictures, advancing every other tick while moving.
    void AdvanceWalkAnim();
    // The frames of the shared states: knocked back, dying, rising as a spirit.
    bool HurtFrame(int sector, int* frame) const;
    // Walking or standing, from a tribe's walking and standing runs.
    int WalkFrame(const int (&walkFirsts)[4], const int (&standFirsts)[4], int sector) const;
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
// The occupied flag of a tribe's line-up slot, or null when the pair names no slot.
int* LineUpFlag(CWorld* world, int tribe, int slot);
// Gives up the person's line-up slot (its target). A gesturer also forgets it means to go
// back, since its target is about to be reused for the person that roused it.
void LeaveLineUp(CWorld* world, CPerson& p);
