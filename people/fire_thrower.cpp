#include "people/fire_thrower.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
// What tunes a fire thrower. Odds are draws of 0-32767 the thing needs to beat; reaches
// are squared pixels; angles in degrees are heading differences (180: straight on).
struct FireThrowerTuning {
    float seekReach2 = 250000;     // 500 px: a fighter looking for someone
    float closeReach2 = 25000;     // about 158 px: near enough to stop walking and throw
    float rouseReach2 = 500000;    // about 707 px: the target notices
    float throwReach2 = 250000;    // 500 px: near enough to aim a fireball
    double aimBand = 175;          // within 5 degrees of the target's line
    int throwOdds = 30000;         // a throw, when aimed and in reach
    int throwTicks = 4;            // the throw's wind-up
    int throwAnimLast = 4;         // its last animation step
    TickSpan recoveryTicks{8, 3};  // after the throw, before fighting on
    float fireballSpeed = 10.0f;   // pixels per tick
    // Turning toward a goal: quick when far off the line, finer nearer it.
    double farOff = 90, nearOff = 160;                        // bands of the heading difference
    float farTurn = 0.3f, nearTurn = 0.1f, fineTurn = 0.01f;  // radians per tick in each band
};
constexpr FireThrowerTuning kTuning{};
}  // namespace

CFireThrower::CFireThrower(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = kKindFireThrower;
    Init();
}

void CFireThrower::Update() {
    CPerson::Update();
    switch (state) {
    case kStateIdle: UpdateIdle(); break;
    case kStateFighting:
        if (target == -1)
            SeekEnemy(kTuning.seekReach2);
        else
            AttackTarget();
        break;
    case kStateKnockedBack: KnockedBackStep(); break;
    case kStateLiningUp: UpdateLiningUp(); break;
    case kStateDying: DyingStep(); break;
    case kStateSpiritRising: SpiritRisingStep(); break;
    case kStateThrowing: UpdateThrowing(); break;
    case kStateRecovering:
        if (timer == 0) Enter(kStateFighting);
        break;
    default: break;  // held by Armageddon, or nothing of its own
    }
    StartDyingIfWounded();
}

void CFireThrower::UpdateIdle() {
    if (IdleChoiceDue()) LineUpOrFight();
}

void CFireThrower::StandInLine() {
    CWorld* w = World();
    if (target != -1 && w->armageddonState == kArmageddonFight) {
        StartArmageddonFight();
        return;
    }
    if (RaidDue()) LeadRaid(false);
}

void CFireThrower::StartArmageddonFight() {
    Enter(kStateFighting);
    subState = 0;
    // The place keeps its flag; the world clears every flag when the sequence ends.
    // Should the opposite tribe have nobody left, fight whoever is nearest instead:
    // the place number must not be mistaken for a person slot.
    target = FindEnemy(OppositeTribe(tribe), kPersonTuning.raidReach2, false);
}

void CFireThrower::AttackTarget() {
    CPerson* t = FightTarget();
    if (!t) return;

    CWorld* w = World();

    const float gx = t->x, gy = t->y;
    const float d2 = DistanceSquared(gx, gy);
    TurnToward(gx, gy);
    if (d2 > kTuning.closeReach2) {
        speed = kPersonTuning.walkSpeed;
        timer = 0;
        if (d2 < kTuning.rouseReach2) RouseTarget(*t);
    } else {
        speed = 0;
    }

    const double r2 = HeadingDifference(gx - x, gy - y, dirX, dirY);
    if (Rand15() > kTuning.throwOdds && d2 < kTuning.throwReach2 && (r2 > kTuning.aimBand || r2 < -kTuning.aimBand) &&
        timer == 0) {
        if (t->state == kStateLiningUp) LeaveLineUp(w, *t);
        speed = 0;
        anim = 0;
        Enter(kStateThrowing, kTuning.throwTicks);
    }
    Move();
}

void CFireThrower::UpdateThrowing() {
    if (timer != 0) return;
    CWorld* w = World();
    w->PlaySoundEffect(kSoundFireCast);
    w->CreateEffect(kEffectFireball, x, y, dirX * kTuning.fireballSpeed, dirY * kTuning.fireballSpeed, tribe, target);
    Enter(kStateRecovering, kTuning.recoveryTicks.Draw());
}

void CFireThrower::TurnToward(float gx, float gy) {
    // r is +-180 when facing the goal and 0 when facing straight away from it. A zero
    // offset (standing on the goal) has heading 0, so r stays a number.
    const double r = HeadingDifference(gx - x, gy - y, dirX, dirY);
    float a;
    if (r > 0 && r < kTuning.farOff)
        a = -kTuning.farTurn;
    else if (r > -kTuning.farOff && r < 0)
        a = kTuning.farTurn;
    else if (r > 0 && r < kTuning.nearOff)
        a = -kTuning.nearTurn;
    else if (r > -kTuning.nearOff && r < 0)
        a = kTuning.nearTurn;
    else if (r > 0 && r < kTuning.aimBand)
        a = -kTuning.fineTurn;
    else if (r > -kTuning.aimBand)
        a = kTuning.fineTurn;
    else
        return;
    RotateVector(dirX, dirY, a);
}

void CFireThrower::JoinTribe(int newTribe) { ConvertToTribe(newTribe); }

void CFireThrower::Draw(int rect[4]) {
    if (state == kStateThrowing) {
        anim = anim + 1;
        if (anim > kTuning.throwAnimLast) anim = 0;
    } else if (state != kStateDying) {
        AdvanceWalkAnim();
    }
    frame = ChooseFrame();
    CPerson::Draw(rect);
}

int CFireThrower::ChooseFrame() const {
    const int s = DirectionSector(HeadingDegrees(dirX, dirY));
    int hurt;
    if (HurtFrame(s, &hurt)) return hurt;
    // Throwing shows each picture for two steps.
    if (state == kStateThrowing)
        return SectorRunFrame(TribeFrameBase(kFrameThrowerThrowFirst, tribe), s, kFrameThrowerThrowSteps, anim / 2);
    return WalkFrame(kFrameThrowerWalkFirst, kFrameThrowerStandFirst, s);
}
