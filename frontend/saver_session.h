// One run of the saver on screen: an ordinary window, the full-screen saver, or a saver
// drawing into someone else's X11 window (XScreenSaver's, a locker's, a preview). The
// session owns everything the run holds, from the X connection to the scene, runs the
// loop that hands the window procedure its timers and shows what changed, and tears it
// all down in order in its destructor, whichever step failed.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frontend/core/fps_overlay.h"
#include "frontend/core/input_policy.h"
#include "frontend/core/present_plan.h"
#include "frontend/core/scale_choice.h"
#include "frontend/core/saver_stop.h"
#include "frontend/core/start_picture.h"
#include "frontend/sdl_host.h"
#include "frontend/window_presenter.h"
#include "frontend/x11_desktop.h"
#include "platform/sound_device.h"
#include "shell/command_line.h"

class SaverSession {
public:
    explicit SaverSession(const CommandLine& cl);
    ~SaverSession();
    SaverSession(const SaverSession&) = delete;
    SaverSession& operator=(const SaverSession&) = delete;

    // The whole run, from connecting to X to the last frame; the exit status.
    int Run();

private:
    // Connects to X, chooses SDL's video driver, finds the foreign window to draw into
    // (checked before SDL is asked to use it) and starts SDL. False with a message.
    bool FindTargetWindow(std::string* error);
    bool FindForeignWindow(std::string* error);
    // SDL_Init of the video, without what the saver never uses. False on SDL's failure.
    static bool StartSdlVideo();
    // The saver's own window's size, before it is on the screen.
    void SizeOwnWindow();
    // Reads the start picture the mode and the user's preferences call for (sdl_start_picture.cpp).
    void ReadStartPicture();
    bool ReadScreenshot(Surface* picture);
    bool ReadRandomPicture(const std::string& folder, Surface* picture);
    // Creates (or adopts) the window and watches it on our connection. False with a message.
    bool OpenWindow(std::string* error);
    // Builds the host the window procedure runs on, for the window just opened.
    void MakeHost();
    // Starts the scene at the window's current size: scale, presenter, start picture,
    // then the window procedure's creation. The first start and every restart. False
    // with a message.
    bool StartScene(std::string* error);
    bool PaintStart(std::string* error);
    // The scene is built for one size: a window of a new size starts it afresh.
    bool RestartAtSize(int width, int height, std::string* error);
    // The audio output, once the saver plays (not in a preview, not with sounds off).
    void OpenSoundIfWanted();

    // The whole X screen (or all SDL's displays without X).
    void ScreenSize(int* width, int* height) const;
    // The scene's scale for the window at its current size.
    int WindowScale() const;
    // The monitor the scale is chosen for. A daemon gives each monitor a window of its
    // own, which is that monitor; full screen spans every monitor of the X screen; an
    // ordinary window shows on the monitor SDL places it on. The density where the
    // monitor's physical size is known.
    void MonitorOfWindow(ScaleQuestion* q) const;
    // A full-screen window cannot cover an X screen larger than SDL's limit: says so, and
    // what covers it instead. False with that message.
    bool FullScreenFits(std::string* error) const;

    // Delivers events and timers until the saver ends; the exit status.
    int Loop();
    // Hands one SDL event to the input policy, or notes what it asks of the loop.
    void DispatchEvent(const SDL_Event& ev, bool* repaint);
    // What the watched X window went through; a new size in *width x *height.
    bool FollowWatchedWindow(bool* repaint, int* width, int* height);
    // Runs the timers that fell due; true when a frame tick ran.
    bool RunDueTimers();
    // Shows what changed on the screen surface, and the -fps line. When the window lost
    // what it showed, the window procedure repaints it whole first. newFrame: a frame
    // tick ran since the last presentation (what the -fps line counts).
    void Present(bool newFrame);
    void ComposeFps(bool newFrame);
    // With VANDREL_PRESENT_STATS set, one line on standard error at exit.
    void ReportPresentation() const;
    // The exit status after the loop: a lost window is reported.
    int Finish(int status);

    const CommandLine& cl;               // the command line of this run
    SaverMode mode;                      // Window, FullScreen or Embedded
    InputPolicy input;                   // which input closes the saver
    X11Desktop x11;                      // our own X connection
    bool haveX = false;                  // x11 is open
    bool sdlStarted = false;             // SDL_Init succeeded
    uint64_t target = 0;                 // the X window drawn into (foreign or ours); 0 without X
    int width = 0, height = 0;           // the window's size
    int scale = 1;                       // window pixels per scene pixel, each way
    StartPicture picture;                // where each start's picture comes from
    SDL_Window* window = nullptr;        // the saver's window
    std::unique_ptr<SdlSaverHost> host;  // the window system for the procedure
    WindowPresenter presenter;           // copies the screen surface to the window
    PresentPlan plan;                    // kept between ticks, so its lists stay allocated
    std::unique_ptr<SaverWindow> saver;  // the window procedure and its world
    std::unique_ptr<SoundDevice> sound;  // the audio output, when the saver plays
    bool fps = false;                    // -fps: the line is shown
    FpsOverlay fpsLine;                  // counts frames, composes the box
    Surface fpsBox;                      // the composed box, laid over the window by the presenter
    bool closeRequested = false;         // input asked the saver to end
    SaverStop stop;                      // how a stop by the daemon ends
    std::string videoDriver;             // SDL's video driver ("x11", "wayland", ...)
    int resizedWidth = 0;                // a window the compositor resized (Wayland): its new size
    int resizedHeight = 0;
};
