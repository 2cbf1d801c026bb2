#include "people/shaman.h"

#include "effects/projectile.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

namespace {
// What tunes a Shaman. Odds are draws of 0-32767 the thing needs to beat; reaches are
// squared pixels; angles in degrees are heading differences (180: straight on).
struct ShamanTuning {
    float approachTurn = 0.314159f;       // radians per tick toward a target
    float stationTurn = 0.15f;            // radians per tick on the way to the station
    double stationOnCourse = 165;         // ... no turn within 15 degrees of it (one side only)
    float facingTurn = 0.05f;             // radians per tick facing the middle
    double facingOnCourse = 170;          // ... no turn within 10 degrees
    float castReach2 = 10000.0f;          // casting range, 100 px
    double castFacing = 150;              // casting needs the target within 30 degrees of the facing
    float stationReach2 = 20.0f;          // close enough to the station
    int pauseOdds = 28000;                // standing idle: a pause
    TickSpan pauseTicks{10, 10};          // ... this long
    int chooseOdds = 28000;               // standing idle with the timer out: choosing a new target
    int castTicks = 20;                   // the hands are raised this long
    int restTicks = 30;                   // after a cast, before the next
    int spellSoundOdds = 20000;           // which of the two conversion sounds
    float spellSpeed = 10;                // the conversion spell's speed, pixels per tick
    float spellRise = 5;                  // ... starting this far above the Shaman
    int sparkles = 10;                    // sparkles from the raised hands per tick
    int sparkleSpread = 30;               // ... scattered over this square of speeds, tenths of a pixel
    float sparkleSpeed = 0.1f;            // ... scaled so
    float sparkleRise = 15;               // ... starting this far above the Shaman
    TickSpan duelTicks{40, 30};           // the wait between duel spells
    int duelPoseTicks = 20;               // the casting pose covers the last ticks of each wait
    int lightningDraw = 10;               // a draw of 0 to this ...
    int lightningOdds = 2;                // ... at most this: lightning, else a fireball
    float duelSpellTicks = 1.0f / 30.0f;  // a duel spell covers the offset in 30 ticks
    int boltJitter = 6;                   // lightning's speed is off by up to half this, each way
    float boltRise = 10;                  // lightning starts this far above the Shaman
    int walkAnimLast = 3;                 // the walk's last picture
    int pauseHalfCycle = 5;               // the pause's pictures change at this point of the 11-tick cycle
    int castRaiseAt[2] = {4, 9};          // casting raises the hands at these points of the cycle
    int castAnimLast = 2;                 // the cast's last picture
};
constexpr ShamanTuning kTuning{};
constexpr int kConversionCast = 5;  // subState while the spell being cast converts
}  // namespace

CShaman::CShaman(float px, float py, int t, WorldView* v) : CPerson(px, py, t, v) {
    kind = kKindShaman;
    Init();
}

void CShaman::Station(const WorldView& v, int t, float* sx, float* sy, float* fx, float* fy) {
    const int W = v.width, H = v.height;
    switch (t) {
    case 1:
        *sx = 250;
        *sy = 250;
        *fx = 1;
        *fy = 1;
        break;
    case 2:
        *sx = static_cast<float>(W - 250);
        *sy = 220;
        *fx = -1;
        *fy = 1;
        break;
    case 3:
        *sx = static_cast<float>(W - 230);
        *sy = static_cast<float>(H - 250);
        *fx = -1;
        *fy = -1;
        break;
    default:
        *sx = 280;
        *sy = static_cast<float>(H - 230);
        *fx = 1;
        *fy = -1;
        break;
    }
}

void CShaman::Update() {
    CPerson::Update();

    vx = dirX * speed;
    vy = dirY * speed;
    x = x + vx;
    y = y + vy;
    const int W = view->width, H = view->height;
    if (x < 0) x = 0;
    if (x > W) x = static_cast<float>(W);
    if (y < 0) y = 0;
    if (y > H) y = static_cast<float>(H);

    const int armageddon = World()->armageddonState;
    if (armageddon == kArmageddonLineUp || armageddon == kArmageddonFight) {
        ArmageddonUpdate();
        return;
    }
    switch (state) {
    case kStateChoosingTarget: ChooseTarget(); break;
    case kStateIdle: Idle(); break;
    case kStatePausing: Pause(); break;
    case kStateApproaching:
    case kStateHeld:  // held by Armageddon's line-up: once released it checks its target as an approach does
        Approach();
        break;
    case kStateCasting: Cast(); break;
    default: break;
    }
}

void CShaman::ChooseTarget() {
    if (target != -1) {
        Enter(kStateIdle);
        return;
    }
    CPerson** people = World()->people;
    const int W = view->width, H = view->height;

    // The nearest unaligned person strictly inside the screen; the first one found
    // always counts, and among equal distances the lower slot wins.
    int chosen = -1;
    float best = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = people[i];
        if (!p || p == this || p->tribe != 0) continue;
        if (!(p->x > 0 && p->x < W && p->y > 0 && p->y < H)) continue;
        const float d2 = DistanceSquared(p->x, p->y);
        if (d2 < best || best == 0) {
            best = d2;
            chosen = i;
        }
    }
    if (chosen == -1) {
        Enter(kStateIdle);
        return;
    }

    // A rival Shaman as near or nearer keeps the person; a farther one loses it and
    // has to choose again. Every rival is settled, even after this one has yielded.
    const CPerson* prey = people[chosen];
    bool yielded = false;
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* rival = people[i];
        if (!rival || rival == this || rival->kind != kKindShaman || rival->target != chosen) continue;
        if (rival->DistanceSquared(prey->x, prey->y) <= best) {
            yielded = true;
        } else {
            rival->target = -1;
            rival->Enter(kStateChoosingTarget);
        }
    }
    if (!yielded) {
        target = chosen;
        Enter(kStateApproaching);
    }
}

void CShaman::Idle() {
    speed = 0;
    if (Rand15() > kTuning.pauseOdds) {
        Enter(kStatePausing, kTuning.pauseTicks.Draw());
        return;
    }
    if (timer == 0 && Rand15() > kTuning.chooseOdds) Enter(kStateChoosingTarget);
}

void CShaman::Pause() {
    if (timer == 0) Enter(kStateChoosingTarget);
}

void CShaman::Approach() {
    const CPerson* prey = World()->PersonAt(target);
    if (!prey || prey->tribe != 0) {
        Enter(kStateIdle);
        target = -1;
        return;
    }
    const float dx = prey->x - x, dy = prey->y - y;
    const float d2 = DistanceSquared(prey->x, prey->y);
    const double r = HeadingDifference(dx, dy, dirX, dirY);

    // No dead zone: the Shaman zig-zags about the line to its target.
    if (r > 0)
        RotateVector(dirX, dirY, -kTuning.approachTurn);
    else if (r < 0)
        RotateVector(dirX, dirY, kTuning.approachTurn);

    speed = d2 > kTuning.castReach2 ? kPersonTuning.walkSpeed : 0.0f;

    // Within 100 px and facing the target within 30 degrees: raise the hands.
    if (d2 < kTuning.castReach2 && timer == 0 && (r > kTuning.castFacing || r < -kTuning.castFacing)) {
        Enter(kStateCasting, kTuning.castTicks);
        subState = kConversionCast;
        cycle = 0;
        anim = 0;
        speed = 0;
    }
}

void CShaman::Cast() {
    if (anim == kTuning.castAnimLast) ReleaseSparkles();
    if (timer != 0) return;
    if (subState == kConversionCast) {
        World()->CreateEffect(kEffectConvertSpell, x, y - kTuning.spellRise, dirX * kTuning.spellSpeed,
                              dirY * kTuning.spellSpeed, tribe, target);
        World()->PlaySoundEffect(Rand15() > kTuning.spellSoundOdds ? kSoundConvertSpell : kSoundConvert2);
    }
    Enter(kStateIdle, kTuning.restTicks);
    target = -1;
    anim = 0;
}

void CShaman::ReleaseSparkles() {
    for (int i = 0; i < kTuning.sparkles; ++i) {
        const Scatter s = RandomScatter(kTuning.sparkleSpread);
        World()->CreateEffect(kEffectSparkle, x, y - kTuning.sparkleRise,
                              static_cast<float>(s.x) * kTuning.sparkleSpeed,
                              static_cast<float>(s.y) * kTuning.sparkleSpeed, 0, 0);
    }
}

void CShaman::ArmageddonUpdate() {
    float sx, sy, fx, fy;
    Station(*view, tribe, &sx, &sy, &fx, &fy);
    const float dx = sx - x, dy = sy - y;
    if (DistanceSquared(sx, sy) > kTuning.stationReach2) {
        // No turn for r <= -165 but one for r >= 165: the Shaman weaves on its way.
        const double r = HeadingDifference(dx, dy, dirX, dirY);
        if (r > 0 && r < kTuning.stationOnCourse)
            RotateVector(dirX, dirY, -kTuning.stationTurn);
        else if (r > -kTuning.stationOnCourse)
            RotateVector(dirX, dirY, kTuning.stationTurn);
        speed = kPersonTuning.walkSpeed;
        return;
    }

    const double rf = HeadingDifference(fx, fy, dirX, dirY);
    if (rf > 0 && rf < kTuning.facingOnCourse)
        RotateVector(dirX, dirY, -kTuning.facingTurn);
    else if (rf > -kTuning.facingOnCourse)
        RotateVector(dirX, dirY, kTuning.facingTurn);

    if (World()->armageddonState == kArmageddonLineUp) {
        // Re-drawn every tick, so the fight opens with a full wait.
        speed = 0;
        timer = kTuning.duelTicks.Draw();
        return;
    }

    // The casting pose covers the last twenty ticks of each wait.
    Enter(timer >= kTuning.duelPoseTicks ? kStateIdle : kStateCasting);
    if (timer == 0) {
        anim = 0;
        timer = kTuning.duelTicks.Draw();
        CastAtRival();
    }
    if (anim >= kTuning.castAnimLast) ReleaseSparkles();
    speed = 0;
}

void CShaman::CastAtRival() {
    // The first other Shaman is taken; each later one replaces it on a coin toss.
    CPerson** people = World()->people;
    int victim = -1;
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = people[i];
        if (!p || p == this || p->kind != kKindShaman) continue;
        if (victim == -1 || Rand15() > kPersonTuning.coinToss) victim = i;
    }
    if (victim == -1) return;

    const float dx = people[victim]->x - x, dy = people[victim]->y - y;
    if (RandomInt(kTuning.lightningDraw) <= kTuning.lightningOdds) {
        World()->PlaySoundEffect(kSoundLightning);
        // The y jitter is drawn first.
        const int half = kTuning.boltJitter / 2;
        const int c = RandomInt(kTuning.boltJitter);
        const int e = RandomInt(kTuning.boltJitter);
        World()->CreateEffect(kEffectLightning, x, y - kTuning.boltRise, dx * kTuning.duelSpellTicks + e - half,
                              dy * kTuning.duelSpellTicks + c - half, tribe, victim);
    } else {
        World()->PlaySoundEffect(kSoundFireCast);
        World()->CreateEffect(kEffectFireball, x, y, dx * kTuning.duelSpellTicks, dy * kTuning.duelSpellTicks, tribe,
                              victim);
    }
}

void CShaman::Draw(int rect[4]) {
    if (speed > 0 && state != kStatePausing && state != kStateCasting) {
        // The walk advances every other tick.
        if (toggle == 1) {
            anim = anim + 1;
            if (anim > kTuning.walkAnimLast) anim = 0;
        }
    } else if (state == kStatePausing) {
        anim = cycle < kTuning.pauseHalfCycle ? 1 : 0;
    } else if (state == kStateCasting) {
        if ((cycle == kTuning.castRaiseAt[0] || cycle == kTuning.castRaiseAt[1]) && anim < kTuning.castAnimLast)
            anim = anim + 1;
    }

    // The pause's two pictures run forwards in every sector; its first is the still pose.
    const int s = DirectionSector(HeadingDegrees(dirX, dirY));
    const int pause = TribeFrameBase(kFrameShamanPauseFirst, tribe) + kFrameShamanPauseSteps * s;
    if (state == kStatePausing)
        frame = pause + anim;
    else if (state == kStateCasting)
        frame = SectorRunFrame(TribeFrameBase(kFrameShamanCastFirst, tribe), s, kFrameShamanCastSteps, anim);
    else if (state == kStateIdle || speed == 0)
        frame = pause;
    else
        frame = SectorRunFrame(TribeFrameBase(kFrameShamanWalkFirst, tribe), s, kFrameShamanWalkSteps, anim);

    CPerson::Draw(rect);
}
