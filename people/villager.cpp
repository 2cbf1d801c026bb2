#include "people/villager.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
// What tunes a villager. Odds are draws of 0-32767 the thing needs to beat; reaches are
// squared pixels; angles in degrees are heading differences (180: straight on).
struct VillagerTuning {
    float seekReach2 = 62500;        // a fighter picks enemies within 250 pixels
    float closeReach2 = 196;         // fists reach 14 pixels
    float rouseReach2 = 125000;      // an enemy notices an attacker within about 353 pixels
    float goalTurnStep = 0.314159f;  // 18 degrees per tick toward a goal
    double onCourse = 175;           // heading within 5 degrees of the goal: no turn
    float edgeTurnRate = 0.2f;       // turning away from a screen edge, radians per tick
    int edgeTurnTicks = 2;           // ... for this long
    float edgeMargin = 30;           // wanderers turn back this close to an edge
    int turnOdds = 22000;            // a wanderer's change of course, tried every eleventh tick
    float randomTurnRate = 0.1f;     // ... this fast
    int randomTurnTicks = 20;        // ... for this long
    int stopOdds = 12000;            // a wanderer with its timer out stops
    TickSpan idleTicks{10, 30};      // ... and stands this long
    TickSpan wanderTicks{20, 30};    // an unaligned idler walks on this long
    int gestureOdds = 27000;         // an idler or a waiter gestures, tried every eleventh tick
    int gestureTicks = 15;           // ... for this long
    int punchTicks = 4;              // a punch lasts this long
    int punchWounds = 1;             // and wounds this much
    int punchAnimLast = 4;           // its last animation step
    float slowApproach2 = 56;        // a path walker slows down within 7.5 pixels
    float slowSpeed = 1.0f;          // ... to this speed
    int columnHaltTicks = 6;         // the path's column halts while the 51-tick counter is at most this
};
constexpr VillagerTuning kTuning{};
}  // namespace

CVillager::CVillager(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = kKindVillager;
    Init();
}

void CVillager::TurnToward(float gx, float gy) {
    // Standing on the goal gives a zero offset; its heading counts as 0, so this stays finite.
    const double r = HeadingDifference(gx - x, gy - y, dirX, dirY);
    if (r > 0 && r < kTuning.onCourse)
        RotateVector(dirX, dirY, -kTuning.goalTurnStep);
    else if (r > -kTuning.onCourse)
        RotateVector(dirX, dirY, kTuning.goalTurnStep);
}

void CVillager::Update() {
    CPerson::Update();
    switch (state) {
    case kStateWandering: UpdateWandering(); break;
    case kStateIdle: UpdateIdle(); break;
    case kStateFighting: UpdateFighting(); break;
    case kStatePunching: UpdatePunching(); break;
    case kStateKnockedBack: KnockedBackStep(); break;
    case kStateGesturing: UpdateGesturing(); break;
    case kStateLiningUp: UpdateLiningUp(); break;
    case kStateDying: DyingStep(); break;
    case kStateSpiritRising: SpiritRisingStep(); break;
    case kStateWalkingPath: UpdateWalkingPath(); break;
    default: break;  // held, and the other kinds' states: stand still
    }
    StartDyingIfWounded();
}

void CVillager::UpdateWandering() {
    speed = kPersonTuning.walkSpeed;
    Move();

    // Near an edge and heading out: turn back, toward the side already drifted to.
    const float W = static_cast<float>(view->width), H = static_cast<float>(view->height);
    auto turnAway = [this](float rate) {
        subState = kSubStateTurning;
        turnTicks = kTuning.edgeTurnTicks;
        turnRate = rate;
    };
    const float margin = kTuning.edgeMargin, rate = kTuning.edgeTurnRate;
    if (x < margin && dirX < 0) turnAway(dirY < 0 ? rate : -rate);
    if (x > W - margin && dirX > 0) turnAway(dirY < 0 ? -rate : rate);
    if (y < margin && dirY < 0) turnAway(dirX < 0 ? -rate : rate);
    if (y > H - margin && dirY > 0) turnAway(dirX < 0 ? rate : -rate);

    if (subState == kSubStateTurning) {
        RotateVector(dirX, dirY, turnRate);
        turnTicks -= 1;
        if (turnTicks <= 0) subState = 0;
        return;
    }
    if (subState != 0) return;

    if (cycle == 0 && Rand15() > kTuning.turnOdds) {
        subState = kSubStateTurning;
        turnRate = Rand15() > kPersonTuning.coinToss ? kTuning.randomTurnRate : -kTuning.randomTurnRate;
        turnTicks = kTuning.randomTurnTicks;
        return;
    }
    if (timer == 0 && Rand15() > kTuning.stopOdds) {
        speed = 0;
        Enter(kStateIdle, kTuning.idleTicks.Draw());
    }
}

void CVillager::UpdateIdle() {
    if (!IdleChoiceDue()) return;
    if (tribe == 0) {
        Enter(kStateWandering, kTuning.wanderTicks.Draw());
        return;
    }
    // Each draw is made before its other condition is looked at.
    if (Rand15() > kTuning.gestureOdds && cycle == 0) {
        Enter(kStateGesturing, kTuning.gestureTicks);
        anim = 0;
    } else {
        LineUpOrFight();
    }
}

void CVillager::UpdateGesturing() {
    speed = 0;
    if (timer != 0) return;
    if (subState == kSubStateKeepsSlot) {
        Enter(kStateLiningUp);  // back to the slot it kept
        subState = kSubStateInPlace;
    } else {
        StartFighting();
    }
}

void CVillager::StandInLine() {
    CWorld* w = World();
    if (Rand15() > kTuning.gestureOdds && cycle == 0) {
        Enter(kStateGesturing, kTuning.gestureTicks);
        subState = kSubStateKeepsSlot;
        anim = 0;
    } else if (target != -1 && w->armageddonState == kArmageddonFight) {
        // The battle: go for the opposite tribe, or for anyone when it has nobody left.
        Enter(kStateFighting);
        subState = 0;
        target = FindEnemy(OppositeTribe(tribe), kPersonTuning.raidReach2, true);
    } else if (RaidDue()) {
        LeadRaid(true);
    }
}

void CVillager::UpdateFighting() {
    if (target == -1) {
        SeekEnemy(kTuning.seekReach2);
        return;
    }
    CPerson* t = FightTarget();
    if (!t) return;

    CWorld* w = World();
    const float d2 = DistanceSquared(t->x, t->y);
    TurnToward(t->x, t->y);
    if (d2 > kTuning.closeReach2) {
        speed = kPersonTuning.walkSpeed;
        timer = 0;
        if (d2 < kTuning.rouseReach2) RouseTarget(*t);
    } else if (Rand15() > kPersonTuning.coinToss) {
        speed = 0;
        if (HoldsLineUpSlot(*t)) LeaveLineUp(w, *t);
        Enter(kStatePunching, kTuning.punchTicks);
        anim = 0;
        t->KnockBack(kTuning.punchWounds);
        w->PlaySoundEffect(kSoundPunch1 + RandomInt(kBlowSoundCount));
    }
    Move();
}

void CVillager::UpdatePunching() {
    if (timer == 0) Enter(kStateFighting);
}

void CVillager::UpdateWalkingPath() {
    CWorld* w = World();
    if (target == -1) {
        target = 1;
        return;
    }
    if (subState != 0) return;  // arrived: stands and waves
    if (w->tick51 <= kTuning.columnHaltTicks && w->armageddonState != kArmageddonRestore)
        return;                                          // the column halts 7 ticks in 51
    if (target < 0 || target >= kSlotTableSize) return;  // no such path point

    const float gx = w->path.x[target], gy = w->path.y[target];
    const float d2 = DistanceSquared(gx, gy);
    TurnToward(gx, gy);
    if (d2 <= kPersonTuning.arrived2) {
        if (w->armageddonState == kArmageddonFinale && target < w->pathCount) {
            if (w->path.flag[target] == 1) footprints = !footprints;  // pen down or up
            speed = 0;
            target += 1;
        } else {
            subState = kSubStateFinished;
            speed = 0;
            dirX = 0;
            dirY = 1;
            x = gx;
            y = gy;
            w->pathFinished += 1;
            if (w->armageddonState == kArmageddonFinale && IsOutsideScreen(*this)) dead = true;
        }
    } else {
        speed = d2 <= kTuning.slowApproach2 ? kTuning.slowSpeed : kPersonTuning.walkSpeed;
    }
    Move();
}

void CVillager::JoinTribe(int newTribe) { ConvertToTribe(newTribe); }

// ---- Sprite frames ----

bool CVillager::IsWaving() const {
    const CWorld* w = World();
    return state == kStateWalkingPath && (subState == kSubStateFinished || (w->tick51 <= kTuning.columnHaltTicks &&
                                                                            w->armageddonState == kArmageddonFinale));
}

void CVillager::AdvanceAnim(bool waving) {
    if (state == kStateGesturing) {
        if (toggle == 1) anim += 1;
        if (anim > kFrameVillagerGestureSteps - 1) anim = 0;
    } else if (waving) {
        if (toggle == 1) anim += 1;
        if (anim > kFrameVillagerWaveCount - 1) anim = 0;
    } else if (state == kStatePunching) {
        anim += 1;
        if (anim > kTuning.punchAnimLast) anim = 0;
    } else if (state != kStateDying) {
        AdvanceWalkAnim();
    }
}

int CVillager::ChooseFrame() const {
    const int s = DirectionSector(HeadingDegrees(dirX, dirY));
    int hurt;
    if (HurtFrame(s, &hurt)) return hurt;
    switch (state) {
    case kStateGesturing:
        return SectorRunFrame(TribeFrameBase(kFrameVillagerGestureFirst, tribe), s, kFrameVillagerGestureSteps, anim);
    case kStatePunching:
        // Each picture of the punch shows for two steps.
        return SectorRunFrame(TribeFrameBase(kFrameVillagerPunchFirst, tribe), s, kFrameVillagerPunchSteps, anim / 2);
    default: return WalkFrame(kFrameVillagerWalkFirst, kFrameVillagerStandFirst, s);
    }
}

void CVillager::Draw(int rect[4]) {
    const bool waving = IsWaving();
    AdvanceAnim(waving);
    // Path walkers wave whatever their tribe, the unaligned ones too.
    const int waveFirst = IsTribe(tribe) ? kFrameVillagerWaveFirst[tribe - 1] : kFrameVillagerWaveUnaligned;
    frame = waving ? waveFirst + anim : ChooseFrame();
    CPerson::Draw(rect);
}
