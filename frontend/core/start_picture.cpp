#include "frontend/core/start_picture.h"

#include <utility>

#include "frontend/core/picture_fit.h"

StartPictureSource ChooseStartPicture(const ImagePreferences& prefs) {
    if (prefs.grabDesktopImages) return StartPictureSource::Screenshot;
    if (prefs.chooseRandomImages && !prefs.imageDirectory.empty()) return StartPictureSource::RandomImage;
    return StartPictureSource::Black;
}

StartPictureSource PlanStartPicture(SaverMode mode, bool haveBackdrop, const ImagePreferences& prefs) {
    if (haveBackdrop) return StartPictureSource::Backdrop;
    // Outside a daemon the saver takes the desktop, as a saver of its own; under one the
    // user's preferences decide, and nothing of the screen shows when they turned grabbing off.
    if (mode != SaverMode::Embedded) return StartPictureSource::Desktop;
    return ChooseStartPicture(prefs);
}

void StartPicture::SetBackdrop(const std::string& path, Loader loader) {
    backdrop = path;
    load = std::move(loader);
}

void StartPicture::SetDesktop(Surface&& picture) {
    desktop = std::move(picture);
    haveDesktop = desktop.Width() > 0 && desktop.Height() > 0;
}

bool StartPicture::Paint(int width, int height, Surface* screen, std::string* error) const {
    if (!backdrop.empty()) {
        if (!load || !load(backdrop, width, height, screen, error)) return false;
    } else if (haveDesktop) {
        FitPicture(desktop, width, height, screen, PictureFit::Cover);
    } else {
        screen->TryResize(width, height);
        screen->Fill(MakeColour(0, 0, 0));
    }
    if (screen->Width() != width || screen->Height() != height) {
        *error = NotEnoughMemoryMessage(width, height);
        return false;
    }
    if (screen->damage) screen->damage->MarkEverything();
    return true;
}

const Surface* StartPicture::Settle(int width, int height) {
    // A dense screen's full picture is not kept for the whole run.
    if (haveDesktop && desktop.Width() > width && desktop.Height() > height) {
        Surface reduced;
        FitPicture(desktop, width, height, &reduced, PictureFit::Cover);
        desktop = std::move(reduced);
    }
    if (!backdrop.empty()) return nullptr;
    if (haveDesktop) return desktop.Width() == width && desktop.Height() == height ? &desktop : nullptr;
    return black.Make(width, height) ? black.Picture() : nullptr;
}
