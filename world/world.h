// The scene: people, effects, the surfaces they draw on, the frame loop and the
// Armageddon sequence. One CWorld exists for the life of the saver window.
#pragma once

#include <cstddef>
#include <cstdint>

#include <vector>

#include "platform/rect_union.h"
#include "platform/settings.h"
#include "platform/sound_table.h"
#include "platform/sprite_runs.h"
#include "platform/surface.h"
#include "world/sprite_atlas.h"

class CWorld;
class CPerson;
class CProjectile;

constexpr int kMaxPeople = 200;   // person slots
constexpr int kMaxEffects = 400;  // effect slots
constexpr int kMaxDirty = 800;    // dirty-rectangle records (799 presented)
constexpr int kSlotTableSize = 200;

// The steps of the Armageddon sequence, kept in CWorld::armageddonState.
enum ArmageddonState {
    kArmageddonOff = 0,      // normal play
    kArmageddonLineUp = 1,   // one person a tick is whisked to its tribe's line-up
    kArmageddonFight = 2,    // the tribes fight until at most one has members
    kArmageddonFinale = 3,   // the winners' column writes its word in footprints
    kArmageddonRestore = 4,  // one tick: the picture from before the finale comes back
    kArmageddonClosing = 5,  // a short pause, then play restarts
};

// What every person and effect points to: the surfaces, the owner and the screen size.
struct WorldView {
    Surface* screen = nullptr;           // 0: what is on the monitor
    Surface* backBuffer = nullptr;       // 1: the composed frame
    Surface* background = nullptr;       // 2: the scene without sprites (darkened, footprinted)
    Surface* sheet = nullptr;            // 3: the sprite sheet
    Surface* mask = nullptr;             // 4: the sprite mask
    Surface* savedBackground = nullptr;  // 5: the background saved over the finale
    Surface* plinth = nullptr;           // 6: the tile picture darkening moves toward
    const Surface* desktop = nullptr;    // 7: the screen as it was at start; never changed
    CWorld* world = nullptr;             // the owner
    int width = 0;                       // client width in pixels
    int height = 0;                      // client height in pixels
    int indexedColour = 0;               // 1 on an 8-bit display: sprites are drawn opaque
};

// 200 positions with a flag each: a line-up table or the finale path.
struct SlotTable {
    int flag[kSlotTableSize];  // line-up: 1 = occupied; path: pen toggle at the point
    float x[kSlotTableSize];   // position on the screen
    float y[kSlotTableSize];
};

// A rectangle changed during the current tick; right and bottom exclusive.
struct DirtyRect {
    int x1;       // left edge
    int y1;       // top edge
    int x2;       // first column not covered
    int y2;       // first row not covered
    int centreX;  // (x1 + x2) / 2
    int centreY;  // (y1 + y2) / 2
    int width;    // x2 - x1
    int height;   // y2 - y1
};

class CWorld {
public:
    CWorld(int width, int height, Settings* settings);
    ~CWorld();

    CWorld(const CWorld&) = delete;
    CWorld& operator=(const CWorld&) = delete;

    // Surface setters, in the order the window procedure calls them.
    void SetScreenDC(Surface* s) { view.screen = s; }
    void SetBackgroundDC(Surface* s) { view.background = s; }
    void SetBackBufferDC(Surface* s) { view.backBuffer = s; }
    // Another sheet or mask means other sprite runs.
    void SetSheetDC(Surface* s) {
        if (s != view.sheet) spriteRunsBuilt = false;
        view.sheet = s;
    }
    void SetMaskDC(Surface* s) {
        if (s != view.mask) spriteRunsBuilt = false;
        view.mask = s;
    }
    void SetSaveDC(Surface* s) { view.savedBackground = s; }
    void SetPlinthDC(Surface* s) { view.plinth = s; }
    void SetDesktopDC(const Surface* s) { view.desktop = s; }

    void InitScene();
    int CreatePerson(int kind, float x, float y, int tribe);
    void SpawnUnaligned();

    // One 30 ms frame.
    void Tick();

    // The Armageddon sequence.
    void StartArmageddon();
    void InitPath();

    // Effect pool and dirty rectangles.
    int CreateEffect(int kind, float x, float y, float vx, float vy, int param, int target);
    int MarkDirty(int x1, int y1, int x2, int y2);
    int MarkDirtyRect(const int rect[4]);
    void PresentDirty();

    void InitSpriteAtlas();
    // Turns every atlas frame into opaque runs of the sheet (done by the first sprite drawn
    // otherwise). True when every frame is drawn from its runs, so on a true-colour display
    // neither the sheet nor the mask is read again.
    bool BuildSpriteRuns();
    // The number in spriteRuns of the frame at this place of the frame table, or -1 when it
    // is drawn through the mask (no runs, or the entry changed since they were made).
    int FrameRuns(const SpriteFrame& frame);

    // Sound bank: the program's own WAVE resources, when sounds are on.
    void LoadSounds();
    void PlaySoundEffect(int index);

    // Lightning: a two-pixel-wide line painted onto a surface, and the same pixels
    // repainted on the screen from the background.
    void DrawPixelLine(int x0, int y0, int x1, int y1, uint32_t colour, Surface* surface);
    void RestorePixelLine(int x0, int y0, int x1, int y1);

    // The person in a slot, or null when the slot is empty or the number is no slot:
    // people refer to each other by slot number and re-check it on every use.
    CPerson* PersonAt(int slot) const { return slot >= 0 && slot < kMaxPeople ? people[slot] : nullptr; }

    // Moves a spawn position just outside the nearest screen corner.
    void MoveOffScreen(CPerson* person) const;

    Settings* settings;                           // the shell's record; not owned
    CPerson* people[kMaxPeople];                  // person slots, owned; null = free
    CProjectile* effects[kMaxEffects];            // effect slots, owned; null = free
    int peopleTarget;                             // numberOfPeople, copied at scene start
    int tribeMembers;                             // tribe 1-4 people not rising as spirits, counted each tick
    int effectCursor;                             // where the next effect-slot search starts (400 = 0)
    bool fullRedraw;                              // the next tick repaints the whole screen
    DirtyRect dirtyRects[kMaxDirty];              // rectangles changed this tick
    int dirtyCount;                               // records in use, at most 799
    WorldView view;                               // handed to every person and effect
    SpriteFrame frames[kSpriteFrameCapacity];     // sprite frame table
    int frameCount;                               // filled frames: 1180 once built, 0 before
    unsigned char palette[256][3];                // the 256-colour palette (red, green, blue)
    SlotTable lineUp[4];                          // line-up positions of tribes 1-4
    SlotTable path;                               // the finale path and its pen flags
    int pathCount;                                // points in the path, the exit point not counted
    int armageddonState;                          // ArmageddonState
    int armageddonCounter;                        // tick counter of the current Armageddon state
    int tribeCounts[5];                           // per tribe 0-4, counted each tick; entry 0 stays 0
    int lineUpNext[4];                            // next line-up slot handed out per tribe
    int tick11;                                   // cycles 0..10
    int tick51;                                   // cycles 0..50; path walkers read it
    int pathFinished;                             // path walkers that reached the exit
    int pathWalkersPlaced;                        // path walkers the finale actually created
    const unsigned char* soundData[kSoundCount];  // each sound's WAVE image; null = not loaded
    size_t soundSize[kSoundCount];                // each image's size in bytes
    int soundPriority[kSoundCount];               // cut-in priority of each sound
    int playingPriority;                          // priority of the sound started last
    int round11;                                  // Armageddon rounds cycling 0..10
    int round61;                                  // Armageddon rounds cycling 0..60
    SpriteRuns spriteRuns;                        // the atlas frames as opaque runs
    int frameRuns[kSpriteFrameCapacity];          // each frame's number in spriteRuns, -1 = none
    SpriteFrame frameRunsFrom[kSpriteFrameCapacity];  // the table entry each was made from
    bool spriteRunsBuilt;                         // frameRuns is made for the current sheet and mask
    RectUnion dirtyUnion;                         // cuts a scaled screen's dirty rectangles into disjoint pieces
    std::vector<DamageRect> dirtyPieces;          // those pieces, copied when presenting

private:
    // One step of the Armageddon sequence: the handler of the current state.
    void ArmageddonStep();
    void LineUpStep();
    void FightStep();
    void VanishShaman(int tribe);
    void FinaleStep();
    void RestoreStep();
    void ClosingStep();
    // The passes of a tick, in order.
    void AdvanceCounters();
    void RedrawAll();
    void UpdatePeople();
    void AddNewcomer(int slot);
    void UpdateEffects();
    void DrawPeople();
    void DrawEffects();
    void LineUpMove(CPerson* person);
    void BeginFinale();
    void RestartPlay();
    void Darken();
    void DarkenPixel(int x, int y);
    void ReleaseSounds();
};

// Draws an atlas frame with its top-left at (left, top) of the back buffer: through the
// mask on a true-colour display, opaque (with the sheet's black) on an 8-bit one.
void BlitSprite(const WorldView& view, const SpriteFrame& frame, int left, int top);

// Copies the background over a rectangle of the back buffer, when the rectangle is
// well formed and touches the screen (edges inclusive).
void RestoreFromBackground(const WorldView& view, const int rect[4]);

// Corner where tribe t's Shaman starts: (50, 50), (W - 50, 50), (W - 50, H - 50), (50, H - 50).
void TribeCorner(const WorldView& view, int tribe, float* x, float* y);
