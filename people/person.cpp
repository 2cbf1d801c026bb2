#include "people/person.h"

#include <algorithm>

#include "effects/projectile.h"
#include "platform/debug_log.h"
#include "world/geometry.h"
#include "world/sound_bank.h"

CPerson::CPerson(float px, float py, int t, WorldView* v)
    : kind(0), x(px), y(py), dirX(0), dirY(-1), vx(0), vy(0), turnRate(0), speed(0), wounds(0), dead(false), tribe(t),
      state(kStateIdle), subState(0), turnTicks(0), cycle(0), toggle(0), target(-1), timer(0), footprints(true),
      pathWalker(false), anim(0), frame(0), view(v), drawRect{0, 0, 0, 0}, eraseRect{0, 0, 0, 0}, footSide(-1) {}

void CPerson::Init() {
    vx = vy = 0;
    dirX = 0;
    dirY = -1;
    const float a = static_cast<float>(Rand15() * kPersonTuning.turnPerDraw);
    RotateVector(dirX, dirY, a);
    speed = 0;
    Enter(kStateIdle);
    subState = 0;
    turnTicks = 0;
    cycle = RandomInt(kPersonTuning.cycleLast);
    toggle = RandomInt(2);
    target = -1;
    timer = 0;
    wounds = 0;
    dead = false;
    anim = RandomInt(kFrameVillagerWalkSteps);
    frame = 0;
    footSide = -1;
    footprints = true;
    pathWalker = false;
    drawRect[0] = drawRect[2] = static_cast<int>(x);
    drawRect[1] = drawRect[3] = static_cast<int>(y);
    std::copy(drawRect, drawRect + 4, eraseRect);
}

void CPerson::Update() {
    cycle += 1;
    toggle += 1;
    if (cycle > kPersonTuning.cycleLast) cycle = 0;
    if (toggle > 1) toggle = 0;
    if (timer > 0) timer -= 1;
    std::copy(drawRect, drawRect + 4, eraseRect);
    LeaveFootprint();
}

namespace {
// How one footprint changes the background's pixels.
struct FootprintInk {
    bool pathWalker;         // a path walker's footprints redden the picture
    int plinth;              // the showPlinth setting: 0 darkens toward black
    bool towardPlinth;       // the goal is the tile picture (else the desktop copy)
    uint32_t plinthGoal;     // the tile picture's pixel under the footprint's centre
    float divisor;           // how far one footprint moves a pixel toward its goal
    const Surface* desktop;  // the desktop copy, the goal in the later rounds
};

uint32_t InkedPixel(const FootprintInk& ink, uint32_t c, int px, int py) {
    const int r = RedOf(c), g = GreenOf(c), b = BlueOf(c);
    const float d = ink.divisor;
    int nr, ng, nb;
    if (ink.pathWalker) {
        // Integer division makes this fade stop short of the end: red 55 becomes 75, but 246 stays
        // 246 because 9 / 10 is 0.
        nr = r + (255 - r) / 10;
        ng = g - g / 10;
        nb = b - b / 10;
    } else if (ink.plinth == 0) {
        nr = static_cast<int>(r / d);
        ng = static_cast<int>(g / d);
        nb = static_cast<int>(b / d);
    } else {
        const uint32_t s =
            ink.towardPlinth ? ink.plinthGoal : (ink.desktop ? ink.desktop->GetPixel(px, py) : 0xFFFFFFFFu);
        // Each step covers 1/d of the remaining distance: from 100 toward 200 with d = 4 gives
        // 125. Without a desktop copy the goal is white.
        nr = r + static_cast<int>((RedOf(s) - r) / d);
        ng = g + static_cast<int>((GreenOf(s) - g) / d);
        nb = b + static_cast<int>((BlueOf(s) - b) / d);
    }
    // An amount above 399 would overshoot the goal; keep the channels valid.
    return MakeColour(std::clamp(nr, 0, 255), std::clamp(ng, 0, 255), std::clamp(nb, 0, 255));
}
}  // namespace

bool CPerson::StepsLeaveFootprint() const {
    const Settings* settings = World()->settings;
    if (!(x >= 0 && x <= view->width && y >= 0 && y <= view->height)) return false;
    if (settings->footprintAmount <= 0 || !footprints) return false;
    if (state == kStateKnockedBack || state == kStateDying || state == kStateSpiritRising) return false;
    return speed > 0 && toggle == 0;
}

void CPerson::LeaveFootprint() {
    if (!StepsLeaveFootprint()) return;
    const CWorld* w = World();
    const int amount = w->settings->footprintAmount;
    const int plinth = w->settings->showPlinth;

    // Left and right of the feet in turn; a path walker's pen is wider and closer in.
    const int f = footSide;
    const bool pathWalker = state == kStateWalkingPath;
    const float ax = pathWalker ? dirY * f : 3 * f * dirY;
    const float ay = pathWalker ? 10 - dirX * f : 10 - 3 * f * dirX;
    const int n = pathWalker ? 2 : 1;
    footSide = -f;

    Surface* bg = view->background;
    if (!bg) return;
    FootprintInk ink{pathWalker, plinth, plinth != 0 && w->round61 < 40, 0, 0, view->desktop};
    // Computed in floating point so a huge stored amount cannot overflow.
    ink.divisor = plinth == 0 ? static_cast<float>(amount * 0.002 + 1) : 400.0f / (static_cast<float>(amount) + 1.0f);
    // The goal is the tile's pixel beside the feet, wrapped inside the part that repeats:
    // near a tile's right or bottom edge the point beside the feet lies in the next tile.
    const int tx = static_cast<int>(x) % kTileWidth;
    const int ty = static_cast<int>(y) % kTileHeight;
    const int sx = static_cast<int>(tx + ax), sy = static_cast<int>(ty + ay);
    if (ink.towardPlinth && view->plinth)
        ink.plinthGoal = view->plinth->GetPixel((sx % kTileWidth + kTileWidth) % kTileWidth,
                                                (sy % kTileHeight + kTileHeight) % kTileHeight);
    else if (ink.towardPlinth)
        ink.plinthGoal = 0xFFFFFFFFu;

    for (int i = -n; i < n; ++i) {
        for (int j = -n; j < n; ++j) {
            const int px = static_cast<int>(ax + j + x);
            const int py = static_cast<int>(ay + i + y);
            bg->SetPixel(px, py, InkedPixel(ink, bg->GetPixel(px, py), px, py));
        }
    }
}

// The derived class chooses frame before calling this.
void CPerson::Draw(int rect[4]) {
    CWorld* w = World();
    // This check guards the index into frames; a bad number is replaced by 0 for good, not just
    // for this drawing.
    if (frame >= w->frameCount || frame < 0) {
        DebugLog("Sprite Warning!\n");
        frame = 0;
    }
    const SpriteFrame& f = w->frames[frame];
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    // Centres the sprite on the person: 30 pixels wide at x = 100 spans 85 to 115.
    drawRect[0] = px - f.width / 2;
    drawRect[1] = py - f.height / 2;
    drawRect[2] = drawRect[0] + f.width;
    drawRect[3] = drawRect[1] + f.height;
    BlitSprite(*view, f, drawRect[0], drawRect[1]);
    std::copy(drawRect, drawRect + 4, rect);
}

void CPerson::Erase(int rect[4]) {
    // Uses the rectangle saved by Update, because x and y may already have moved on from where the
    // picture stands.
    RestoreFromBackground(*view, eraseRect);
    std::copy(eraseRect, eraseRect + 4, rect);
}

void CPerson::JoinTribe(int newTribe) { tribe = newTribe; }

void CPerson::Move() {
    vx = dirX * speed;
    vy = dirY * speed;
    x += vx;
    y += vy;
}

float CPerson::DistanceSquared(float gx, float gy) const { return ::DistanceSquared(x, y, gx, gy); }

int CPerson::OwnSlot() const {
    const CWorld* w = World();
    for (int i = 0; i < kMaxPeople; ++i)
        if (w->people[i] == this) return i;
    return -1;
}

int CPerson::FindEnemy(int onlyTribe, float reach2, bool skipPathWalkers) const {
    const CWorld* w = World();
    int best = -1;
    float bestD = 0;
    for (int i = 0; i < kMaxPeople; ++i) {
        const CPerson* p = w->people[i];
        if (!p || p == this) continue;
        if (p->tribe == 0 || p->tribe == tribe || (onlyTribe != 0 && p->tribe != onlyTribe)) continue;
        if (skipPathWalkers && p->pathWalker) continue;
        if (p->kind != kKindVillager && p->kind != kKindFireThrower) continue;
        if (p->state == kStateDying || p->state == kStateSpiritRising) continue;
        if (!IsStrictlyInsideScreen(*p)) continue;
        const float d2 = DistanceSquared(p->x, p->y);
        // The coin is tossed only for a nearer candidate within reach.
        if ((d2 < bestD || bestD == 0) &&
            ((d2 < reach2 && Rand15() > kPersonTuning.coinToss) || w->armageddonState != kArmageddonOff)) {
            best = i;
            bestD = d2;
        }
    }
    return best;
}

void CPerson::KnockBack(int woundsTaken) {
    wounds += woundsTaken;
    pathWalker = false;
    Enter(kStateKnockedBack, kPersonTuning.knockBackTicks);
}

void CPerson::KnockedBackStep() {
    vx = -kPersonTuning.knockBackSpeed * dirX;
    vy = -kPersonTuning.knockBackSpeed * dirY;
    speed = kPersonTuning.knockBackSpeed;
    x += vx;
    y += vy;
    if (timer == 0) {
        Enter(kStateFighting);
        speed = 0;
        target = -1;
    }
}

void CPerson::DyingStep() {
    if (timer != 0 || toggle != 0) return;
    anim += 1;
    if (anim > kPersonTuning.dyingSteps) {
        Enter(kStateSpiritRising, kPersonTuning.spiritTicks);
        vy = kPersonTuning.spiritRise;
    }
}

void CPerson::SpiritRisingStep() {
    y += vy;
    if (toggle == 0 && vy > kPersonTuning.spiritTopRise) vy -= 1;
    if (timer == 0 || y < kPersonTuning.spiritGoneAbove) dead = true;
}

void CPerson::ConvertToTribe(int newTribe) {
    CPerson::JoinTribe(newTribe);
    CWorld* w = World();
    w->PlaySoundEffect(kSoundConvert);
    w->CreateEffect(kEffectSwirlMote, x, y, 0, 0, newTribe, target);
    Enter(kStateIdle, kPersonTuning.convertedIdleTicks.Draw());
    subState = 0;
    speed = 0;
    target = -1;
    // Thirty sparks over a 31 x 31 square, drifting up above the person and down below.
    for (int i = 0; i < kPersonTuning.convertSparks; ++i) {
        const Scatter s = RandomScatter(kPersonTuning.convertSparkSpread);
        w->CreateEffect(kEffectSpark, x + s.x, y + s.y, 0, static_cast<float>(s.y) * kPersonTuning.convertSparkDrift,
                        newTribe, 0);
    }
}

void CPerson::StartDyingIfWounded() {
    if (wounds > kPersonTuning.woundsToFall && state != kStateDying && state != kStateSpiritRising &&
        state != kStateKnockedBack) {
        Enter(kStateDying, kPersonTuning.dyingTicks.Draw());
        anim = 0;
    }
}

// Takes the first free place. The tribe must be 1 to 4, as it indexes the table. When all are
// taken target stays -1, which ChooseLineUpCourse then turns into giving up.
void CPerson::ClaimLineUpSlot() {
    SlotTable& table = World()->lineUp[tribe - 1];
    for (int i = 0; i < kSlotTableSize; ++i) {
        if (table.flag[i] == 0) {
            table.flag[i] = 1;
            target = i;
            return;
        }
    }
}

int OppositeTribe(int t) {
    switch (t) {
    case 1: return 3;
    case 2: return 4;
    case 3: return 1;
    default: return 2;
    }
}

// Picks the largest tribe, or the smallest one with people left when the largest is the raider's
// own. Counts 5, 9, 3, 0 for tribes 1 to 4 and own tribe 2: the first pass gives 2, the second
// gives 3. Ties keep the lower number.
int ChooseRaidTribe(const int counts[5], int ownTribe) {
    int choice = 1;
    for (int t = 2; t <= 4; ++t)
        if (counts[t] > counts[choice] && counts[t] > 0) choice = t;
    if (choice == ownTribe) {
        choice = 1;
        for (int t = 2; t <= 4; ++t)
            if (counts[t] < counts[choice] && counts[t] > 0) choice = t;
    }
    return choice;
}

bool IsOutsideScreen(const CPerson& p) { return p.x < 0 || p.y < 0 || p.x > p.view->width || p.y > p.view->height; }

// Someone exactly on the edge is neither strictly inside nor outside: not picked by FindEnemy, yet
// kept by FightTarget.
bool IsStrictlyInsideScreen(const CPerson& p) {
    return p.x > 0 && p.x < p.view->width && p.y > 0 && p.y < p.view->height;
}

bool HoldsLineUpSlot(const CPerson& p) {
    return p.state == kStateLiningUp || (p.state == kStateGesturing && p.subState == kSubStateKeepsSlot);
}

// Null doubles as the validity test for a place, covering both a person without a tribe and target
// -1.
int* LineUpFlag(CWorld* world, int tribe, int slot) {
    if (!IsTribe(tribe) || slot < 0 || slot >= kSlotTableSize) return nullptr;
    return &world->lineUp[tribe - 1].flag[slot];
}

// Call only while p.target is still a place number; a people index in the same range would free
// somebody else's place. target itself is left for the caller to change.
void LeaveLineUp(CWorld* world, CPerson& p) {
    if (int* flag = LineUpFlag(world, p.tribe, p.target)) *flag = 0;
    if (p.state == kStateGesturing && p.subState == kSubStateKeepsSlot) p.subState = 0;
}

// ---- Shared by villagers and fire throwers ----

void CPerson::StartFighting() {
    Enter(kStateFighting);
    subState = 0;
    target = -1;
}

void CPerson::UpdateLiningUp() {
    const LineUpCourse course = ChooseLineUpCourse();
    if (course == kLineUpStand) {
        StandInLine();
    } else if (course == kLineUpWalk) {
        const SlotTable& table = World()->lineUp[tribe - 1];
        const float gx = table.x[target], gy = table.y[target];
        TurnToward(gx, gy);
        ArriveOrWalk(DistanceSquared(gx, gy));
    }
    Move();
}

CPerson::LineUpCourse CPerson::ChooseLineUpCourse() {
    if (target == -1) {
        if (!IsTribe(tribe)) {
            Enter(kStateIdle, 0);
            subState = 0;
        } else {
            ClaimLineUpSlot();
        }
    }
    if (subState == kSubStateInPlace) return kLineUpStand;
    if (!LineUpFlag(World(), tribe, target)) {
        Enter(kStateIdle);
        subState = 0;
        return kLineUpGiveUp;
    }
    return kLineUpWalk;
}

void CPerson::ArriveOrWalk(float d2) {
    if (d2 <= kPersonTuning.arrived2) {
        subState = kSubStateInPlace;
        speed = 0;
        timer = kPersonTuning.lineUpWaitTicks;
    } else {
        speed = kPersonTuning.walkSpeed;
    }
}

bool CPerson::IdleChoiceDue() {
    speed = 0;
    if (World()->armageddonState == kArmageddonFight) {
        Enter(kStateFighting);
        target = -1;
    }
    return timer == 0 && Rand15() > kPersonTuning.idleChoiceOdds;
}

void CPerson::LineUpOrFight() {
    if (Rand15() > kPersonTuning.coinToss && World()->armageddonState != kArmageddonFight) {
        Enter(kStateLiningUp);
        subState = 0;
        target = -1;
        anim = 0;
    } else {
        StartFighting();
    }
}

bool CPerson::RaidDue() {
    return Rand15() > kPersonTuning.raidOdds && timer == 0 && cycle == 0 && target != -1 &&
           World()->armageddonState == kArmageddonOff;
}

void CPerson::LeadRaid(bool skipPathWalkers) {
    CWorld* w = World();
    const int raided = ChooseRaidTribe(w->tribeCounts, tribe);
    const int enemy = FindEnemy(raided, kPersonTuning.raidReach2, skipPathWalkers);
    if (enemy < 0) {
        timer = kPersonTuning.raidRetryTicks;
        return;
    }
    LeaveLineUp(w, *this);
    target = enemy;
    Enter(kStateFighting);
    subState = kSubStateRaiding;

    int recruits = 0;
    for (int i = 0; i < kMaxPeople && recruits < kPersonTuning.maxRecruits; ++i) {
        CPerson* q = w->people[i];
        if (!q || q->tribe != tribe || q->kind != kind) continue;
        if (q->state != kStateLiningUp || q->subState != kSubStateInPlace) continue;
        // Each recruit gets its own pick, still measured from the leader.
        const int found = FindEnemy(raided, kPersonTuning.raidReach2, skipPathWalkers);
        if (found < 0 || q->target < 0 || q->target >= kSlotTableSize) continue;
        q->Enter(kStateFighting);
        q->subState = kSubStateRaiding;
        LeaveLineUp(w, *q);
        q->target = found;
        recruits += 1;
    }
    // A raid of 14 or 15 gets the great war cry.
    w->PlaySoundEffect(recruits < kPersonTuning.greatWarCryRecruits ? kSoundAttack3A + RandomInt(kWarCryCount)
                                                                    : kSoundAttack99);
}

void CPerson::SeekEnemy(float reach2) {
    if (timer != 0 || cycle != 0) return;
    speed = 0;
    const int enemy = FindEnemy(0, reach2, false);
    if (enemy < 0) {
        Enter(kStateIdle, kPersonTuning.seekRetryTicks);
        subState = 0;
        return;
    }
    target = enemy;
    if (Rand15() > kPersonTuning.battleCryOdds)
        World()->PlaySoundEffect(kSoundAttack1A + Rand15() / kPersonTuning.battleCryStep);
}

CPerson* CPerson::FightTarget() {
    CPerson* t = World()->PersonAt(target);
    if (t && t->state != kStateDying && t->state != kStateSpiritRising && t->kind != kKindShaman &&
        !IsOutsideScreen(*t))
        return t;
    target = -1;
    speed = 0;
    if (subState != kSubStateRaiding) Enter(kStateIdle);  // a raider keeps looking
    timer = kPersonTuning.lostTargetTicks;
    return nullptr;
}

void CPerson::RouseTarget(CPerson& t) {
    // A gesturer in its slot gives the slot up too, or it would later go back to the
    // slot numbered like this attacker.
    if (HoldsLineUpSlot(t)) {
        const bool gesturing = t.state == kStateGesturing;
        LeaveLineUp(World(), t);
        if (!gesturing) t.Enter(kStateFighting);
    }
    t.target = OwnSlot();
}

void CPerson::AdvanceWalkAnim() {
    if (speed > 0 && toggle == 1) anim += 1;
    if (anim > kPersonTuning.walkAnimLast) anim = 0;
}

bool CPerson::HurtFrame(int sector, int* f) const {
    switch (state) {
    case kStateKnockedBack: *f = TribeFrameBase(kFrameKnockedBackFirst, tribe) + sector; return true;
    case kStateDying:
        *f = SectorRunFrame(TribeFrameBase(kFrameDyingFirst, tribe), sector, kFrameDyingSteps, anim);
        return true;
    case kStateSpiritRising: *f = TribeFrameBase(kFrameSpiritFirst, tribe); return true;
    default: return false;
    }
}

int CPerson::WalkFrame(const int (&walkFirsts)[4], const int (&standFirsts)[4], int sector) const {
    if (speed > 0) return SectorRunFrame(TribeFrameBase(walkFirsts, tribe), sector, kFrameVillagerWalkSteps, anim);
    return (IsTribe(tribe) ? standFirsts[tribe - 1] : kFrameVillagerStandUnaligned) + sector;
}

int TribeFrameBase(const int (&firsts)[4], int tribe) {
    return IsTribe(tribe) ? firsts[tribe - 1] : kFrameVillagerWalkUnaligned;
}

// From sector 5 on the run is stored in reverse. With base 897 and length 4, step 1 gives 906 in
// sector 2 but 919 in sector 5. step must stay below length, or the result lands in a neighbouring
// run.
int SectorRunFrame(int base, int sector, int length, int step) {
    return sector >= 5 ? base + length * sector + length - 1 - step : base + length * sector + step;
}
