#include "shell/saver_window.h"

#include <algorithm>
#include <new>

#include "platform/resources.h"
#include "shell/settings.h"
#include "world/geometry.h"

SaverWindow::SaverWindow(SaverHost* h) : host(h) {}

SaverWindow::~SaverWindow() {
    if (world) OnDestroy();
}

intptr_t SaverWindow::ScreenSaverProc(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    switch (message) {
    case WM_CREATE: OnCreate(); break;
    case WM_TIMER: OnTimer(wParam); break;
    case WM_DESTROY: OnDestroy(); break;
    case WM_KEYDOWN:
    case WM_KEYUP: break;
    default:
        // Input goes straight on; anything else (paint, erase, cursor) repaints first.
        if (message >= WM_MOUSEMOVE && message <= WM_RBUTTONDBLCLK) break;
        if (surfacesReady) CopyBackBufferToScreen();
        break;
    }
    return host->DefScreenSaverProc(message, wParam, lParam);
}

// Timer lengths in milliseconds, kept positive and free of overflow for any stored value.
static int64_t ArmageddonMilliseconds(int32_t seconds) {
    return std::max<int64_t>(1, static_cast<int64_t>(seconds) * 1000);
}

void SaverWindow::ArmArmageddonTimer() {
    host->SetTimer(kArmageddonTimerId, ArmageddonMilliseconds(settings.armageddonTime));
    armageddonArmed = true;
}

void SaverWindow::OnCreate() {
    if (!host->FixedSettings(&settings)) LoadSettings(&settings);
    overrides.ApplyTo(&settings);  // after loading, so they are never written back
    host->SetTimer(kFrameTimerId, kFrameMilliseconds);
    ArmArmageddonTimer();
    SeedRandom(host->RandomSeed());
    const int W = host->ClientWidth(), H = host->ClientHeight();
    if (W <= 320) ApplyPreviewOverrides(&settings);

    screen = host->ScreenSurface();
    world.reset(new (std::nothrow) CWorld(W, H, &settings));
    if (!world) return;  // without a world there is nothing to drive; every message is passed on
    world->InitSpriteAtlas();

    // Every memory surface is true colour here; an 8-bit display only changes how
    // sprites are drawn and which palette the window realises.
    const bool indexed = host->BitsPerPixel() == 8;
    world->view.indexedColour = indexed ? 1 : 0;
    if (indexed) ApplyIndexedColourOverrides(&settings);
    // The sprites first: on a true-colour display their frames become opaque runs, and
    // sheet and mask are given back before the screen-sized surfaces are made, so the
    // pictures never add to the peak.
    LoadBitmapResource("IDB_ZUROVAZE", &sheet);
    LoadBitmapResource("IDB_ZUROVAZEMASK", &mask);
    world->SetSheetDC(&sheet);
    world->SetMaskDC(&mask);
    if (!indexed && world->BuildSpriteRuns()) {
        sheet = Surface();
        mask = Surface();
    }
    // The screen-sized surfaces are most of the saver's memory; without any one of them
    // (or with a screen the host could not make) there is no scene to run. The finale's
    // saved background is made only when a finale begins; the desktop as it was at start
    // is the host's own picture when it kept exactly what the screen showed (one copy of
    // the desktop, not two), else a copy of the screen.
    const Surface* startPicture = host->DesktopPicture();
    const bool shareStartPicture =
        settings.blackenScreen != 1 && startPicture && startPicture->Width() == W && startPicture->Height() == H;
    bool surfaces = screen && !(W > 0 && H > 0 && (screen->Width() == 0 || screen->Height() == 0));
    for (Surface* s : {&backBuffer, &background}) surfaces = surfaces && s->TryResize(W, H);
    if (!shareStartPicture) surfaces = surfaces && desktop.TryResize(W, H);
    if (!surfaces) {
        for (Surface* s : {&backBuffer, &background, &desktop}) *s = Surface();  // memory back
        world.reset();
        return;
    }
    LoadBitmapResource("IDB_PLINTH2", &plinth);
    if (indexed) {
        host->RealizePalette(world->palette);
    }

    if (settings.blackenScreen == 1) {
        BitBlt(&background, 0, 0, W, H, nullptr, 0, 0, BLACKNESS);
        BitBlt(screen, 0, 0, W, H, &background, 0, 0, SRCCOPY);
    } else {
        BitBlt(&background, 0, 0, W, H, screen, 0, 0, SRCCOPY);
    }
    BitBlt(&backBuffer, 0, 0, W, H, screen, 0, 0, SRCCOPY);
    if (!shareStartPicture) BitBlt(&desktop, 0, 0, W, H, screen, 0, 0, SRCCOPY);

    HandSurfacesToWorld(shareStartPicture ? startPicture : &desktop);
    world->LoadSounds();
    surfacesReady = true;
}

void SaverWindow::HandSurfacesToWorld(const Surface* startDesktop) {
    world->SetScreenDC(screen);
    world->SetBackgroundDC(&background);
    world->SetBackBufferDC(&backBuffer);
    world->SetSheetDC(&sheet);
    world->SetMaskDC(&mask);
    world->SetSaveDC(&savedBackground);
    world->SetPlinthDC(&plinth);
    world->SetDesktopDC(startDesktop);
}

void SaverWindow::OnTimer(uintptr_t id) {
    if (!world) return;
    if (id == kArmageddonTimerId) {
        world->StartArmageddon();
        host->KillTimer(kArmageddonTimerId);
        armageddonArmed = false;
        return;
    }
    world->Tick();
    if (!armageddonArmed && world->armageddonState == kArmageddonOff) ArmArmageddonTimer();
}

void SaverWindow::OnDestroy() {
    for (Surface* s : {&background, &backBuffer, &sheet, &mask, &savedBackground, &plinth, &desktop}) s->Resize(0, 0);
    world.reset();
    host->KillTimer(kFrameTimerId);
    host->KillTimer(kArmageddonTimerId);
    armageddonArmed = false;
    surfacesReady = false;
    host->PostQuit();
}

void SaverWindow::CopyBackBufferToScreen() {
    if (!screen) return;
    BitBlt(screen, 0, 0, backBuffer.Width(), backBuffer.Height(), &backBuffer, 0, 0, SRCCOPY);
}
