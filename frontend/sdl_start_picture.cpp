// The SDL/X11 host's side of the start picture: reading what the policy asks for (the
// root window, the daemon's screenshot, a random picture) before the window shows.
#include <cstdio>
#include <cstdlib>

#include "frontend/core/instance_seed.h"
#include "frontend/front_ends.h"
#include "frontend/saver_session.h"

void SaverSession::ReadStartPicture() {
    ImagePreferences prefs;
    if (mode == SaverMode::Embedded && cl.backdrop.empty()) {
        const char* home = std::getenv("HOME");
        std::string warning;
        prefs = LoadImagePreferences(home ? home : "", XScreenSaverAppDefaults(), &warning);
        if (!warning.empty()) std::fprintf(stderr, "%s\n", warning.c_str());
    }
    Surface desktop;
    bool got = false;
    switch (PlanStartPicture(mode, !cl.backdrop.empty(), prefs)) {
    case StartPictureSource::Backdrop: picture.SetBackdrop(cl.backdrop, LoadPicture); return;
    case StartPictureSource::Desktop:
        got = haveX && x11.ReadDrawable(x11.RootWindowId(), &desktop);
        if (!got) std::fprintf(stderr, "%s\n", kNoDesktopPictureMessage);
        break;
    case StartPictureSource::Screenshot:
        got = ReadScreenshot(&desktop);
        if (!got) std::fprintf(stderr, "%s\n", kNoDesktopPictureMessage);
        break;
    case StartPictureSource::RandomImage: got = ReadRandomPicture(prefs.imageDirectory, &desktop); break;
    case StartPictureSource::Black: break;
    }
    if (got) picture.SetDesktop(std::move(desktop));
}

bool SaverSession::ReadScreenshot(Surface* out) {
    // The daemon's screenshot; the screen itself only when drawing on the real root
    // window, never the pixels under someone else's window (a locker's).
    return x11.ReadScreenshotProperty(target, out) ||
           (target == x11.RootWindowId() && x11.ReadDrawable(target, out));
}

bool SaverSession::ReadRandomPicture(const std::string& folder, Surface* out) {
    const std::vector<std::string> pictures = PicturesIn(folder);
    if (pictures.empty()) {
        std::fprintf(stderr, "vandrel: no pictures in %s; starting from black\n", QuotedForMessage(folder).c_str());
        return false;
    }
    // A damaged picture gives way to another (see LoadOnePictureOf).
    const uint32_t pick = cl.haveSeed ? cl.seed : InstanceSeedNow(target);
    std::string said;
    const bool got = LoadOnePictureOf(pictures, pick, width, height, out, &said);
    std::fputs(said.c_str(), stderr);
    return got;
}
