#include "people/fire_thrower.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
constexpr float kFireballSpeed = 10.0f;

// Squared reaches, in pixels squared.
constexpr float kFightSearchReach2 = 250000;  // 500 px: a fighter looking for someone
constexpr float kStandAndThrow2 = 25000;      // about 158 px: near enough to stop walking
constexpr float kRouseReach2 = 500000;        // about 707 px: the target notices
constexpr float kThrowReach2 = 250000;        // 500 px: far enough to aim a fireball

constexpr int kAimBand = 175;  // within 5 degrees of the target's line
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
            SeekEnemy(kFightSearchReach2);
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
    target = FindEnemy(OppositeTribe(tribe), kRaidReachSquared, false);
}

void CFireThrower::AttackTarget() {
    CPerson* t = FightTarget();
    if (!t) return;

    CWorld* w = World();

    const float gx = t->x, gy = t->y;
    const float d2 = DistanceSquared(gx, gy);
    TurnToward(gx, gy);
    if (d2 > kStandAndThrow2) {
        speed = kWalkSpeed;
        timer = 0;
        if (d2 < kRouseReach2) RouseTarget(*t);
    } else {
        speed = 0;
    }

    const double r2 = HeadingDifference(gx - x, gy - y, dirX, dirY);
    if (Rand15() > 30000 && d2 < kThrowReach2 && (r2 > kAimBand || r2 < -kAimBand) && timer == 0) {
        if (t->state == kStateLiningUp) LeaveLineUp(w, *t);
        speed = 0;
        anim = 0;
        Enter(kStateThrowing, 4);
    }
    Move();
}

void CFireThrower::UpdateThrowing() {
    if (timer != 0) return;
    CWorld* w = World();
    w->PlaySoundEffect(kSoundFireCast);
    w->CreateEffect(kEffectFireball, x, y, dirX * kFireballSpeed, dirY * kFireballSpeed, tribe, target);
    Enter(kStateRecovering, RandomInt(3) + 8);
}

void CFireThrower::TurnToward(float gx, float gy) {
    // r is +-180 when facing the goal and 0 when facing straight away from it. A zero
    // offset (standing on the goal) has heading 0, so r stays a number.
    const double r = HeadingDifference(gx - x, gy - y, dirX, dirY);
    float a;
    if (r > 0 && r < 90)
        a = -0.3f;
    else if (r > -90 && r < 0)
        a = 0.3f;
    else if (r > 0 && r < 160)
        a = -0.1f;
    else if (r > -160 && r < 0)
        a = 0.1f;
    else if (r > 0 && r < kAimBand)
        a = -0.01f;
    else if (r > -kAimBand)
        a = 0.01f;
    else
        return;
    RotateVector(dirX, dirY, a);
}

void CFireThrower::JoinTribe(int newTribe) { ConvertToTribe(newTribe); }

void CFireThrower::Draw(int rect[4]) {
    if (state == kStateThrowing) {
        anim = anim + 1;
        if (anim > 4) anim = 0;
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
