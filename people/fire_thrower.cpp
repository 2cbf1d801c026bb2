#include "people/fire_thrower.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
constexpr float kWalkSpeed = 2.0f;
constexpr float kFireballSpeed = 10.0f;

// Squared reaches, in pixels squared.
constexpr float kArrivedReach2 = 28.0f;         // close enough to its line-up place
constexpr float kLineUpSearchReach2 = 4194304;  // 2048 px: raids and the Armageddon fight
constexpr float kFightSearchReach2 = 250000;    // 500 px: a fighter looking for someone
constexpr float kStandAndThrow2 = 25000;        // about 158 px: near enough to stop walking
constexpr float kRouseReach2 = 500000;          // about 707 px: the target notices
constexpr float kThrowReach2 = 250000;          // 500 px: far enough to aim a fireball

constexpr int kMaxRecruits = 15;
constexpr int kAimBand = 175;  // within 5 degrees of the target's line

// Frame bases per tribe 1-4; any other tribe uses base 0.
constexpr int kKnockedBase[4] = {623, 631, 639, 647};
constexpr int kThrowingBase[4] = {1057, 1080, 1103, 1126};
constexpr int kDyingBase[4] = {719, 744, 769, 794};
constexpr int kWalkingBase[4] = {897, 937, 977, 1017};

// Per sector 0-7, the first frame of the sector's run and which way the step counts:
// the left-facing sectors play their runs backwards.
constexpr int kDyingStart[8] = {0, 3, 6, 9, 12, 17, 20, 23};
constexpr int kThrowingStart[8] = {0, 2, 4, 6, 8, 11, 13, 15};
constexpr int kWalkingStart[8] = {0, 4, 8, 12, 16, 23, 27, 31};
constexpr int kSpiritOffset = 24;
constexpr int kStandingOffset = 32;

// The occupied flag of a tribe's line-up place, or null when the pair names no place.
int* PlaceFlag(CWorld* world, int tribe, int place) {
    if (!IsTribe(tribe) || place < 0 || place >= kSlotTableSize) return nullptr;
    return &world->lineUp[tribe - 1].flag[place];
}

void ReleasePlace(CWorld* world, int tribe, int place) {
    if (int* flag = PlaceFlag(world, tribe, place)) *flag = 0;
}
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
            SeekEnemy();
        else
            AttackTarget();
        break;
    case kStateKnockedBack: KnockedBackStep(); break;
    case kStateLiningUp: UpdateLiningUp(); break;
    case kStateDying: DyingStep(); break;
    case kStateSpiritRising: SpiritRisingStep(); break;
    case kStateThrowing: UpdateThrowing(); break;
    case kStateRecovering:
        if (timer == 0) state = kStateFighting;
        break;
    default: break;  // held by Armageddon, or nothing of its own
    }
    StartDyingIfWounded();
}

void CFireThrower::UpdateIdle() {
    CWorld* w = World();
    speed = 0;
    if (w->armageddonState == kArmageddonFight) {
        state = kStateFighting;
        target = -1;
    }
    if (timer != 0 || Rand15() <= 12000) return;
    if (Rand15() > 16384 && w->armageddonState != kArmageddonFight) {
        state = kStateLiningUp;
        subState = 0;
        target = -1;
        anim = 0;
    } else {
        state = kStateFighting;
        subState = 0;
        target = -1;
    }
}

void CFireThrower::UpdateLiningUp() {
    CWorld* w = World();
    if (target == -1) {
        if (!IsTribe(tribe)) {
            // No line-up of its own: it passes on to idle below, in this same tick.
            state = kStateWandering;
            subState = 0;
            timer = 0;
        } else {
            ClaimLineUpSlot();
        }
    }

    if (subState == kSubStateInPlace) {
        UpdateWaiting();
    } else if (!PlaceFlag(w, tribe, target)) {
        // No place to walk to (the table is full, or there is no tribe table).
        state = kStateIdle;
        subState = 0;
    } else {
        const SlotTable& table = w->lineUp[tribe - 1];
        const float gx = table.x[target], gy = table.y[target];
        const float d2 = DistanceSquared(gx, gy);
        TurnToward(gx, gy);
        if (d2 > kArrivedReach2) {
            speed = kWalkSpeed;
        } else {
            // Arrived: it stops where it is, without stepping onto the place or turning to face.
            subState = kSubStateInPlace;
            speed = 0;
            timer = 100;
        }
    }
    Move();
}

void CFireThrower::UpdateWaiting() {
    CWorld* w = World();
    if (target != -1 && w->armageddonState == kArmageddonFight) {
        StartArmageddonFight();
        return;
    }
    // The draw is made on every waiting tick; it is rare enough to space raids out.
    if (Rand15() > 32700 && timer == 0 && cycle == 0 && target != -1 && w->armageddonState == kArmageddonOff) LeadRaid();
}

void CFireThrower::StartArmageddonFight() {
    state = kStateFighting;
    subState = 0;
    // The place keeps its flag; the world clears every flag when the sequence ends.
    // Should the opposite tribe have nobody left, fight whoever is nearest instead:
    // the place number must not be mistaken for a person slot.
    target = FindEnemy(OppositeTribe(tribe), kLineUpSearchReach2, false);
}

void CFireThrower::LeadRaid() {
    CWorld* w = World();
    const int raided = ChooseRaidTribe(World()->tribeCounts, tribe);
    const int enemy = FindEnemy(raided, kLineUpSearchReach2, false);
    if (enemy == -1) {
        timer = 30;
        return;
    }

    ReleasePlace(w, tribe, target);
    target = enemy;
    state = kStateFighting;
    subState = kSubStateRaiding;

    // Waiting fire throwers of the tribe join in, each sent at an enemy near the leader.
    int recruits = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* q = w->people[i];
        if (!q || q->tribe != tribe || q->kind != kKindFireThrower || q->state != kStateLiningUp || q->subState != kSubStateInPlace)
            continue;
        if (recruits >= kMaxRecruits) break;
        const int found = FindEnemy(raided, kLineUpSearchReach2, false);
        if (found == -1 || q->target < 0 || q->target >= kSlotTableSize) continue;
        q->state = kStateFighting;
        q->subState = kSubStateRaiding;
        ReleasePlace(w, q->tribe, q->target);
        q->target = found;
        recruits += 1;
    }

    w->PlaySoundEffect(recruits < 14 ? RandomInt(kWarCryCount) + kSoundAttack3A : kSoundAttack99);
}

void CFireThrower::SeekEnemy() {
    if (timer != 0 || cycle != 0) return;
    speed = 0;
    const int enemy = FindEnemy(0, kFightSearchReach2, false);
    if (enemy == -1) {
        timer = 10;
        state = kStateIdle;
        subState = 0;
        return;
    }
    target = enemy;
    if (Rand15() > 20000) World()->PlaySoundEffect(kSoundAttack1A + Rand15() / 10922);
}

void CFireThrower::AttackTarget() {
    CWorld* w = World();
    CPerson* t = w->PersonAt(target);
    if (!t || t->state == kStateDying || t->state == kStateSpiritRising || t->kind == kKindShaman ||
        IsOutsideScreen(*t)) {
        // Lost: a raider keeps fighting and looks for someone else next time.
        target = -1;
        speed = 0;
        timer = 1;
        if (subState != kSubStateRaiding) state = kStateIdle;
        return;
    }

    const float gx = t->x, gy = t->y;
    const float d2 = DistanceSquared(gx, gy);
    TurnToward(gx, gy);
    if (d2 > kStandAndThrow2) {
        speed = kWalkSpeed;
        timer = 0;
        if (d2 < kRouseReach2) {
            // The target notices and turns on this fire thrower, leaving its place. A
            // villager gesturing in its place gives it up too, or it would later return
            // to the slot numbered like this fire thrower.
            if (HoldsLineUpSlot(*t)) {
                const bool gesturing = t->state == kStateGesturing;
                LeaveLineUp(w, *t);
                if (!gesturing) t->state = kStateFighting;
            }
            t->target = OwnSlot();
        }
    } else {
        speed = 0;
    }

    const double r2 = HeadingDifference(gx - x, gy - y, dirX, dirY);
    if (Rand15() > 30000 && d2 < kThrowReach2 && (r2 > kAimBand || r2 < -kAimBand) && timer == 0) {
        if (t->state == kStateLiningUp && t->target != -1) ReleasePlace(w, t->tribe, t->target);
        timer = 4;
        speed = 0;
        anim = 0;
        state = kStateThrowing;
    }
    Move();
}

void CFireThrower::UpdateThrowing() {
    if (timer != 0) return;
    CWorld* w = World();
    w->PlaySoundEffect(kSoundFireCast);
    w->CreateEffect(kEffectFireball, x, y, dirX * kFireballSpeed, dirY * kFireballSpeed, tribe, target);
    state = kStateRecovering;
    timer = RandomInt(3) + 8;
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
        if (speed > 0 && toggle == 1) anim = anim + 1;
        if (anim > 3) anim = 0;
    }
    frame = ChooseFrame();
    CPerson::Draw(rect);
}

int CFireThrower::ChooseFrame() const {
    const int t = IsTribe(tribe) ? tribe - 1 : -1;
    const int s = DirectionSector(HeadingDegrees(dirX, dirY));
    const int a = s < 5 ? anim : -anim;  // the left-facing runs count down
    const int h = a / 2;                 // throwing shows each picture for two steps
    if (state == kStateDying) return (t < 0 ? 0 : kDyingBase[t]) + kDyingStart[s] + a;
    if (state == kStateSpiritRising) return (t < 0 ? 0 : kDyingBase[t]) + kSpiritOffset;
    if (state == kStateKnockedBack) return (t < 0 ? 0 : kKnockedBase[t]) + s;
    if (state == kStateThrowing) return (t < 0 ? 0 : kThrowingBase[t]) + kThrowingStart[s] + h;
    const int base = t < 0 ? 0 : kWalkingBase[t];
    if (speed > 0) return base + kWalkingStart[s] + a;
    return base + kStandingOffset + s;
}
