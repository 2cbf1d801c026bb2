#include <new>

#include "effects/projectile.h"
#include "people/person.h"
#include "people/villager.h"
#include "world/finale_path.h"
#include "world/geometry.h"
#include "world/sound_bank.h"
#include "world/world.h"

void CWorld::StartArmageddon() {
    if (armageddonState != kArmageddonOff) return;
    round11 = round11 + 1;
    if (round11 > 10) round11 = 0;
    round61 = round61 + 1;
    if (round61 > 60) round61 = 0;
    armageddonState = kArmageddonLineUp;
    armageddonCounter = 0;
    for (int& n : lineUpNext) n = 0;
    for (CPerson* p : people) {
        if (!p) continue;
        if (p->tribe == 0) {
            p->tribe = 1 + RandomInt(4);
            if (p->tribe == 5) p->tribe = 4;
        }
        if (p->kind == kKindShaman || p->state == kStateDying || p->state == kStateSpiritRising) {
            p->Enter(kStateHeld);
            p->vx = p->vy = 0;
        } else {
            p->Enter(kStateLiningUp);
            p->subState = kSubStateInPlace;
            p->vx = p->vy = 0;
            p->speed = 0;
        }
    }
}

void CWorld::LineUpMove(CPerson* p) {
    if (tick11 == 1) PlaySoundEffect(kSoundSiteSpell);
    float sx = p->x, sy = p->y;
    int t = 0;
    for (int n = 0; n < 10; ++n) {
        const ScatterF s = RandomScatterF(30);
        CreateEffect(kEffectSpark, p->x + s.x, p->y + s.y, s.x * 0.05f, s.y * 0.05f, p->tribe, 0);
        if (p->tribe < 1) p->tribe = 1;
        // A tribe above 4 never reaches the line-up (the trigger assigns 1-4); keep the index valid.
        t = p->tribe > 4 ? 3 : p->tribe - 1;
        if (lineUpNext[t] < 0) lineUpNext[t] = 0;
        if (lineUpNext[t] > kSlotTableSize - 1) lineUpNext[t] = kSlotTableSize - 1;
        sx = lineUp[t].x[lineUpNext[t]];
        sy = lineUp[t].y[lineUpNext[t]];
        CreateEffect(kEffectGlowPuff, sx + s.x * 0.25f, sy + s.y * 0.5f, s.x * 0.05f, s.y * 0.05f, 0, 0);
    }
    p->x = sx;
    p->y = sy;
    p->target = lineUpNext[t];
    p->Enter(kStateLiningUp);
    p->subState = kSubStateInPlace;
    p->speed = 0;
    lineUpNext[t] = lineUpNext[t] + 1;
}

void CWorld::ArmageddonStep() {
    switch (armageddonState) {
    case kArmageddonLineUp: LineUpStep(); break;
    case kArmageddonFight: FightStep(); break;
    case kArmageddonFinale: FinaleStep(); break;
    case kArmageddonRestore: RestoreStep(); break;
    case kArmageddonClosing: ClosingStep(); break;
    default: break;
    }
}

void CWorld::LineUpStep() {
    // The person pass whisks the person in slot armageddonCounter to its line-up.
    armageddonCounter = armageddonCounter + 1;
    // The counter takes the values 1 to 200, one slot per tick, and the step that makes it 201
    // opens the fight instead.
    if (armageddonCounter > 200) {
        armageddonState = kArmageddonFight;
        armageddonCounter = 0;
        PlaySoundEffect(kSoundAttack99);
    }
}

void CWorld::FightStep() {
    PlaySoundEffect(kSoundWarLoop);
    int alive = 4;
    for (int t = 1; t <= 4; ++t) {
        // A tribe down to one member still counts as alive in this tick; once its Shaman is
        // removed, the next count is 0.
        if (tribeCounts[t] == 0)
            alive = alive - 1;
        else if (tribeCounts[t] == 1)
            VanishShaman(t);
    }
    if (alive > 1) return;
    // If the last tribes disappear together, alive is 0 and there is no winner to parade, so play
    // closes without a finale even in its round.
    if (alive == 1 && round11 == 1) {
        BeginFinale();
    } else {
        armageddonState = kArmageddonClosing;
        armageddonCounter = 2;
        pathFinished = 0;
    }
}

void CWorld::VanishShaman(int tribe) {
    // The tribe's last stand: its Shaman vanishes in a swirl of light.
    PlaySoundEffect(kSoundSwirl);
    for (CPerson* p : people) {
        if (!p || p->kind != kKindShaman || p->tribe != tribe) continue;
        p->dead = true;
        for (int n = 0; n < 10; ++n) {
            const Scatter swirl = RandomScatter(30);
            CreateEffect(kEffectArmageddonSwirl, p->x, p->y, static_cast<float>(swirl.x) * 0.2f,
                         static_cast<float>(swirl.y) * 0.2f, 0, 0);
            const Scatter puff = RandomScatter(10);
            const float c = static_cast<float>(puff.x), d = static_cast<float>(puff.y);
            CreateEffect(kEffectGlowPuff, p->x + c, p->y + d, c * 0.05f, d * 0.05f, 0, 0);
        }
    }
}

void CWorld::FinaleStep() {
    // The finale ends once every walker placed has finished; should a walker be
    // diverted from the path, it also ends when nobody walks the path any more.
    bool walking = false;
    for (const CPerson* p : people)
        if (p && p->state == kStateWalkingPath) walking = true;
    if (pathFinished >= pathWalkersPlaced || !walking) armageddonCounter = armageddonCounter - 1;
    if (tick51 == 0 && armageddonCounter > 0) PlaySoundEffect(kSoundAttack3B + RandomInt(2));
    if (armageddonCounter >= 1) return;
    armageddonState = kArmageddonRestore;
    pathFinished = 0;
    armageddonCounter = 10;
    PlaySoundEffect(kSoundAttack3A + RandomInt(kWarCryCount));
    // Path walkers still here walk on along the path.
    for (CPerson* p : people) {
        if (!p || !p->pathWalker) continue;
        p->Enter(kStateWalkingPath);
        p->subState = 0;
        p->turnTicks = 0;
    }
}

void CWorld::RestoreStep() {
    BitBlt(view.background, 0, 0, view.width, view.height, view.savedBackground, 0, 0, SRCCOPY);
    BitBlt(view.screen, 0, 0, view.width, view.height, view.savedBackground, 0, 0, SRCCOPY);
    // The saved picture is needed only over a finale: its memory goes back until the next.
    if (view.savedBackground) view.savedBackground->Resize(0, 0);
    armageddonState = kArmageddonClosing;
}

void CWorld::ClosingStep() {
    armageddonCounter = armageddonCounter - 1;
    if (armageddonCounter < 1) RestartPlay();
}

void CWorld::BeginFinale() {
    // Made here and freed after the restore; when memory runs out it stays empty and the
    // restore copies nothing.
    if (view.savedBackground) view.savedBackground->TryResize(view.width, view.height);
    BitBlt(view.savedBackground, 0, 0, view.width, view.height, view.background, 0, 0, SRCCOPY);
    int winner = 0;
    for (int t = 0; t <= 4; ++t)
        if (tribeCounts[t] > 1) winner = t;
    PlaySoundEffect(kSoundSiteSpell);

    int rect[4];
    for (int i = 0; i < kMaxPeople; ++i) {
        CPerson* p = people[i];
        if (!p || p->kind == kKindShaman) continue;
        for (int n = 0; n < 5; ++n) {
            const ScatterF s = RandomScatterF(30);
            CreateEffect(kEffectGlowPuff, p->x + s.x, p->y + s.y, s.x * 0.05f, s.y * 0.05f, 0, 0);
        }
        p->Update();
        p->Erase(rect);
        MarkDirtyRect(rect);
        delete p;
        people[i] = nullptr;
    }

    // The walkers queue up left of the screen, 40 pixels apart, at the height of the first point.
    int k = 0;
    pathWalkersPlaced = 0;
    for (int i = 0; i < kMaxPeople && k < pathCount / 2; ++i) {
        if (people[i]) continue;
        const float x = static_cast<float>(RandomInt(30) - 40 * k);
        CPerson* w = new (std::nothrow) CVillager(x, path.y[0], winner, &view);
        people[i] = w;
        k = k + 1;
        if (!w) continue;
        w->dirX = w->dirY = 0.75f;
        w->pathWalker = true;
        w->wounds = -1;
        w->Enter(kStateWalkingPath);
        w->subState = 0;
        w->target = 0;
        w->turnTicks = 0;
        w->footprints = false;
        pathWalkersPlaced = pathWalkersPlaced + 1;
    }
    armageddonState = kArmageddonFinale;
    armageddonCounter = 40;
    pathFinished = 0;
}

void CWorld::RestartPlay() {
    armageddonState = kArmageddonOff;
    for (SlotTable& table : lineUp)
        for (int& f : table.flag) f = 0;
    for (CPerson* p : people) {
        if (!p || p->pathWalker) continue;
        p->Enter(kStateIdle);
        p->subState = 0;
        p->target = -1;
        if (p->kind == kKindVillager || p->kind == kKindFireThrower) p->wounds = 5;
    }
    for (int t = 1; t <= 4; ++t) {
        if (tribeCounts[t] != 0) continue;
        float cx, cy;
        TribeCorner(view, t, &cx, &cy);
        CreatePerson(kKindShaman, cx, cy, t);
        for (int n = 0; n < 10; ++n) {
            const ScatterF s = RandomScatterF(30);
            CreateEffect(kEffectGlowPuff, cx, cy, s.x * 0.05f, s.y * 0.05f, 0, 0);
        }
    }
    SpawnUnaligned();
}

void CWorld::InitPath() {
    for (int& f : path.flag) f = 0;
    pathCount = kFinalePathCount;
    for (int i = 0; i < pathCount; ++i) {
        path.x[i] = kFinalePath[i].x;
        path.y[i] = kFinalePath[i].y;
        path.flag[i] = kFinalePath[i].pen;
    }
    for (int i = 0; i < pathCount; ++i) {
        // Centres the path on the screen: at 1024x768 each point moves by 262 and 334.
        path.x[i] = path.x[i] + (view.width / 2 - 250);
        path.y[i] = path.y[i] + (view.height / 2 - 50);
    }
    // One extra point past the right edge, level with the last one, leads walkers off the screen.
    // It is not included in pathCount, so the arrays need room for pathCount + 1 entries.
    path.x[pathCount] = static_cast<float>(view.width + 20);
    path.y[pathCount] = path.y[pathCount - 1];
}
