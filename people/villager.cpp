#include "people/villager.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
constexpr float kGoalTurnStep = 0.314159f;     // 18 degrees per tick toward a goal
constexpr float kEdgeTurnRate = 0.2f;          // turning away from a screen edge
constexpr float kRandomTurnRate = 0.1f;        // a wanderer's idle change of course
constexpr float kEdgeMargin = 30;              // wanderers turn back this close to an edge
constexpr float kSlowApproachSquared = 56;     // a walker slows down within 7.5 pixels
constexpr float kReachSquared = 196;           // fists reach 14 pixels
constexpr float kNoticeSquared = 125000;       // an enemy notices an attacker within about 353 pixels
constexpr float kFighterRangeSquared = 62500;  // a fighter picks enemies within 250 pixels
}  // namespace

CVillager::CVillager(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = kKindVillager;
    Init();
}

void CVillager::TurnToward(float gx, float gy) {
    // Standing on the goal gives a zero offset; its heading counts as 0, so this stays finite.
    const double r = HeadingDifference(gx - x, gy - y, dirX, dirY);
    if (r > 0 && r < 175)
        RotateVector(dirX, dirY, -kGoalTurnStep);
    else if (r > -175)
        RotateVector(dirX, dirY, kGoalTurnStep);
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
    speed = kWalkSpeed;
    Move();

    // Near an edge and heading out: turn back, toward the side already drifted to.
    const float W = static_cast<float>(view->width), H = static_cast<float>(view->height);
    auto turnAway = [this](float rate) {
        subState = kSubStateTurning;
        turnTicks = 2;
        turnRate = rate;
    };
    if (x < kEdgeMargin && dirX < 0) turnAway(dirY < 0 ? kEdgeTurnRate : -kEdgeTurnRate);
    if (x > W - kEdgeMargin && dirX > 0) turnAway(dirY < 0 ? -kEdgeTurnRate : kEdgeTurnRate);
    if (y < kEdgeMargin && dirY < 0) turnAway(dirX < 0 ? -kEdgeTurnRate : kEdgeTurnRate);
    if (y > H - kEdgeMargin && dirY > 0) turnAway(dirX < 0 ? kEdgeTurnRate : -kEdgeTurnRate);

    if (subState == kSubStateTurning) {
        RotateVector(dirX, dirY, turnRate);
        turnTicks -= 1;
        if (turnTicks <= 0) subState = 0;
        return;
    }
    if (subState != 0) return;

    if (cycle == 0 && Rand15() > 22000) {
        subState = kSubStateTurning;
        turnRate = Rand15() > 16384 ? kRandomTurnRate : -kRandomTurnRate;
        turnTicks = 20;
        return;
    }
    if (timer == 0 && Rand15() > 12000) {
        speed = 0;
        Enter(kStateIdle, 10 + RandomInt(30));
    }
}

void CVillager::UpdateIdle() {
    if (!IdleChoiceDue()) return;
    if (tribe == 0) {
        Enter(kStateWandering, 20 + RandomInt(30));
        return;
    }
    // Each draw is made before its other condition is looked at.
    if (Rand15() > 27000 && cycle == 0) {
        Enter(kStateGesturing, 15);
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
    if (Rand15() > 27000 && cycle == 0) {
        Enter(kStateGesturing, 15);
        subState = kSubStateKeepsSlot;
        anim = 0;
    } else if (target != -1 && w->armageddonState == kArmageddonFight) {
        // The battle: go for the opposite tribe, or for anyone when it has nobody left.
        Enter(kStateFighting);
        subState = 0;
        target = FindEnemy(OppositeTribe(tribe), kRaidReachSquared, true);
    } else if (RaidDue()) {
        LeadRaid(true);
    }
}

void CVillager::UpdateFighting() {
    if (target == -1) {
        SeekEnemy(kFighterRangeSquared);
        return;
    }
    CPerson* t = FightTarget();
    if (!t) return;

    CWorld* w = World();
    const float d2 = DistanceSquared(t->x, t->y);
    TurnToward(t->x, t->y);
    if (d2 > kReachSquared) {
        speed = kWalkSpeed;
        timer = 0;
        if (d2 < kNoticeSquared) RouseTarget(*t);
    } else if (Rand15() > 16384) {
        speed = 0;
        if (HoldsLineUpSlot(*t)) LeaveLineUp(w, *t);
        Enter(kStatePunching, 4);
        anim = 0;
        t->KnockBack(1);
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
    if (subState != 0) return;                                               // arrived: stands and waves
    if (w->tick51 <= 6 && w->armageddonState != kArmageddonRestore) return;  // the column halts 7 ticks in 51
    if (target < 0 || target >= kSlotTableSize) return;                      // no such path point

    const float gx = w->path.x[target], gy = w->path.y[target];
    const float d2 = DistanceSquared(gx, gy);
    TurnToward(gx, gy);
    if (d2 <= kArrivedSquared) {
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
        speed = d2 <= kSlowApproachSquared ? 1.0f : kWalkSpeed;
    }
    Move();
}

void CVillager::JoinTribe(int newTribe) { ConvertToTribe(newTribe); }

// ---- Sprite frames ----

bool CVillager::IsWaving() const {
    const CWorld* w = World();
    return state == kStateWalkingPath &&
           (subState == kSubStateFinished || (w->tick51 <= 6 && w->armageddonState == kArmageddonFinale));
}

void CVillager::AdvanceAnim(bool waving) {
    if (state == kStateGesturing) {
        if (toggle == 1) anim += 1;
        if (anim > 3) anim = 0;
    } else if (waving) {
        if (toggle == 1) anim += 1;
        if (anim > 2) anim = 0;
    } else if (state == kStatePunching) {
        anim += 1;
        if (anim > 4) anim = 0;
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
