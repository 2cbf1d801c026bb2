// The saver's window on Windows: a full-screen popup over the virtual desktop (/s) or a
// child of the preview window (/p). The scene draws into a DIB section in its own pixel
// layout; after each tick the changed rectangles are copied to the window, one BitBlt
// (StretchBlt when scaled) each. The frame timer runs on a waitable timer, so its 30 ms
// are kept to the millisecond instead of the window timers' 15.6 ms steps.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frontend/host_timers.h"
#include "frontend/instance_seed.h"
#include "frontend/win32/scene_bridge.h"
#include "frontend/win32/win32_host.h"
#include "frontend/win32/winmm_sound.h"
#include "shell/display_scale.h"

namespace {
const wchar_t kClassName[] = L"VandrelSaverWindow";

// A pointer that drifts this far (pixels, either way) from where it was at the start is
// the user, not a nudge of the desk.
constexpr int kPointerTolerance = 6;
bool PointerMovedFar(POINT origin, POINT now) {
    return std::abs(now.x - origin.x) > kPointerTolerance || std::abs(now.y - origin.y) > kPointerTolerance;
}

// The monitor's DPI as an integer scale: the effective DPI / 96, rounded.
double MonitorDpi(HMONITOR monitor) {
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    HMODULE shcore = LoadLibraryW(L"shcore.dll");
    auto get = shcore ? reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
                      : nullptr;
    UINT x = 0, y = 0;
    if (get && get(monitor, 0, &x, &y) == S_OK && x > 0) return x;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int64_t NowMilliseconds() {
    static LARGE_INTEGER frequency{};
    if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart * 1000 / frequency.QuadPart;
}

class SaverHostWindow : public SceneWindowSystem {
public:
    SaverHostWindow(bool preview, RECT area, int scale);
    ~SaverHostWindow() override;

    // Takes the desktop picture (full screen), makes the window and runs it to its end.
    int Run(HINSTANCE instance, HWND parent);

    void SetTimer(int id, int64_t milliseconds) override { timers.Set(id, NowMilliseconds(), milliseconds); }
    void KillTimer(int id) override { timers.Kill(id); }
    void PostQuit() override { PostQuitMessage(0); }

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool MakeSurface();
    void CopyDesktop();
    bool InputCloses(UINT message, WPARAM wParam, LPARAM lParam);
    void RunTimers();
    void Present(HDC target);
    void Report(const char* line);

    bool preview;                        // drawn into the preview window: input never closes it
    RECT area;                           // the window's place (screen pixels, or the parent's client)
    int scale;                           // window pixels per scene pixel, each way
    int sceneWidth, sceneHeight;         // the scene's size
    HWND window = nullptr;               // the saver's window
    HDC memory = nullptr;                // holds the DIB section
    HBITMAP section = nullptr;           // the scene's screen surface
    HGDIOBJ previousBitmap = nullptr;    // what memory held before the section
    uint32_t* pixels = nullptr;          // the section's pixels
    HANDLE frameClock = nullptr;         // the waitable timer the loop waits on
    HostTimers timers;                   // the frame and Armageddon timers
    std::unique_ptr<SceneBridge> scene;  // the window procedure of the shell
    std::vector<SceneCopy> copies;       // reused from tick to tick
    WinmmSoundDevice sound;              // the scene's sound device
    POINT origin{};                      // where the pointer was at the start
    bool closing = false;                // input asked to close; the window is going
    bool active = false;                 // the saver has had the foreground
    long long frames = 0;                // frame ticks delivered
    int64_t startedAt = 0;               // when the window was created
};

SaverHostWindow::SaverHostWindow(bool preview_, RECT area_, int scale_)
    : preview(preview_), area(area_), scale(scale_), sceneWidth(LogicalLength(area_.right - area_.left, scale_)),
      sceneHeight(LogicalLength(area_.bottom - area_.top, scale_)) {}

SaverHostWindow::~SaverHostWindow() {
    SetSoundDevice(nullptr);
    scene.reset();
    if (memory) {
        SelectObject(memory, previousBitmap);
        DeleteDC(memory);
    }
    if (section) DeleteObject(section);
    if (frameClock) CloseHandle(frameClock);
}

bool SaverHostWindow::MakeSurface() {
    struct {
        BITMAPINFOHEADER header;
        DWORD masks[3];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = sceneWidth;
    info.header.biHeight = -sceneHeight;  // top row first, as the scene's surfaces
    info.header.biPlanes = 1;
    info.header.biBitCount = 32;
    info.header.biCompression = BI_BITFIELDS;
    info.masks[0] = 0x000000FF;  // red in the low byte: the scene's own layout
    info.masks[1] = 0x0000FF00;
    info.masks[2] = 0x00FF0000;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    section = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0);
    memory = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    if (!section || !memory || !bits) return false;
    previousBitmap = SelectObject(memory, section);
    pixels = static_cast<uint32_t*>(bits);
    return true;
}

// The desktop as it is before the window shows, reduced by averaging when scaled.
void SaverHostWindow::CopyDesktop() {
    HDC screen = GetDC(nullptr);
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (scale == 1) {
        BitBlt(memory, 0, 0, w, h, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
    } else {
        SetStretchBltMode(memory, HALFTONE);
        SetBrushOrgEx(memory, 0, 0, nullptr);
        StretchBlt(memory, 0, 0, sceneWidth, sceneHeight, screen, area.left, area.top, sceneWidth * scale,
                   sceneHeight * scale, SRCCOPY | CAPTUREBLT);
    }
    ReleaseDC(nullptr, screen);
    GdiFlush();
}

void SaverHostWindow::Report(const char* line) {
    const char* path = std::getenv("VANDREL_REPORT");
    if (!path || !*path) return;
    if (std::FILE* out = std::fopen(path, "a")) {
        std::fprintf(out, "%s\n", line);
        std::fclose(out);
    }
}

int SaverHostWindow::Run(HINSTANCE instance, HWND parent) {
    if (!MakeSurface()) return 1;
    if (!preview) CopyDesktop();  // a preview starts from black (its own rules)
    WNDCLASSW wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = Procedure;
    wc.hInstance = instance;
    wc.hCursor = preview ? LoadCursor(nullptr, IDC_ARROW) : nullptr;
    wc.lpszClassName = kClassName;
    RegisterClassW(&wc);
    GetCursorPos(&origin);
    frameClock = CreateWaitableTimerExW(nullptr, nullptr, 0x00000002 /* high resolution */, TIMER_ALL_ACCESS);
    if (!frameClock) frameClock = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    SetSoundDevice(&sound);
    const DWORD style = preview ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_VISIBLE;
    const DWORD exStyle = preview ? 0 : WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
    window = CreateWindowExW(exStyle, kClassName, L"Vandrel", style, area.left, area.top, area.right - area.left,
                             area.bottom - area.top, parent, nullptr, instance, this);
    if (!window || !scene) return 1;
    if (!preview) SetForegroundWindow(window);
    RunTimers();
    const double seconds = (NowMilliseconds() - startedAt) / 1000.0;
    char line[160];
    std::snprintf(line, sizeof line, "frames=%lld seconds=%.3f rate=%.2f", frames, seconds,
                  seconds > 0 ? frames / seconds : 0.0);
    Report(line);
    return 0;
}

LRESULT CALLBACK SaverHostWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<SaverHostWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<SaverHostWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->Handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT SaverHostWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (InputCloses(message, wParam, lParam)) {
        closing = true;
        DestroyWindow(window);
        return 0;
    }
    switch (message) {
    case WM_CREATE: {
        scene = std::make_unique<SceneBridge>(this, pixels, sceneWidth, sceneHeight, sceneWidth,
                                              InstanceSeedNow(reinterpret_cast<uintptr_t>(window)));
        startedAt = NowMilliseconds();
        if (!scene->Create()) {
            scene.reset();
            return -1;
        }
        const SceneReport r = scene->Report();
        char line[200];
        std::snprintf(line, sizeof line,
                      "mode=%s window=%ldx%ld scene=%dx%d scale=%d people=%d sound=%d blacken=%d darken=%d "
                      "footprints=%d",
                      preview ? "preview" : "fullscreen", area.right - area.left, area.bottom - area.top, r.width,
                      r.height, scale, r.people, r.sound, r.blacken, r.darken, r.footprints);
        Report(line);
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        if (scene) scene->Repaint();
        Present(dc);
        EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1;  // the frame covers every pixel
    case WM_SETCURSOR:
        if (preview) break;
        SetCursor(nullptr);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows asks a running saver to start again when the idle time passes once more.
        if (!preview && ((wParam & 0xFFF0) == SC_SCREENSAVE || (wParam & 0xFFF0) == SC_CLOSE)) return 0;
        break;
    case WM_DESTROY:
        if (scene) scene->Destroy();  // stops the timers and posts the quit
        PostQuitMessage(0);
        return 0;
    default: break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// Full screen, a key, a button, the pointer drifting more than a few pixels, or another
// program taking the foreground after the saver had it closes the saver; a preview is
// never closed by input.
bool SaverHostWindow::InputCloses(UINT message, WPARAM wParam, LPARAM lParam) {
    if (preview || closing) return false;
    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam) active = true;
        return !wParam && active;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: return true;
    case WM_MOUSEMOVE: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &at);
        return PointerMovedFar(origin, at);
    }
    default: return false;
    }
}

// The message loop with the timers: waits for a message or the earliest timer, delivers
// what is due (a late frame timer fires once, never piling up), and after each frame
// copies what changed to the window.
void SaverHostWindow::RunTimers() {
    for (;;) {
        const int64_t wait = timers.WaitTime(NowMilliseconds());
        if (wait > 0 && frameClock) {
            LARGE_INTEGER due;
            due.QuadPart = -wait * 10000;  // relative, in 100 ns
            SetWaitableTimer(frameClock, &due, 0, nullptr, nullptr, FALSE);
        }
        if (wait != 0) {
            const DWORD handles = wait > 0 && frameClock ? 1 : 0;
            MsgWaitForMultipleObjectsEx(handles, &frameClock, wait > 0 && !frameClock ? DWORD(wait) : INFINITE,
                                        QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        }
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) return;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (!scene) return;
        while (const int id = timers.TakeDue(NowMilliseconds())) {
            scene->Timer(id);
            if (id != SceneBridge::kFrameTimer) continue;
            ++frames;
            HDC dc = GetDC(window);
            Present(dc);
            ReleaseDC(window, dc);
        }
    }
}

// One copy per merged rectangle (and per lone darkened pixel), from the section to the window.
void SaverHostWindow::Present(HDC target) {
    if (!scene) return;
    scene->TakeChanges(&copies);
    for (const SceneCopy& c : copies) {
        const int w = c.right - c.left, h = c.bottom - c.top;
        if (scale == 1)
            BitBlt(target, c.left, c.top, w, h, memory, c.left, c.top, SRCCOPY);
        else
            StretchBlt(target, c.left * scale, c.top * scale, w * scale, h * scale, memory, c.left, c.top, w, h,
                       SRCCOPY);
    }
    GdiFlush();
}

int ChooseWindowScale(bool preview, RECT area, RECT screen, HMONITOR monitor) {
    ScaleQuestion q;
    q.preview = preview;
    q.windowWidth = area.right - area.left;
    q.windowHeight = area.bottom - area.top;
    q.screenWidth = screen.right - screen.left;
    q.screenHeight = screen.bottom - screen.top;
    q.xftDpi = MonitorDpi(monitor);
    return ChooseScale(q);
}
}  // namespace

int RunFullScreen(HINSTANCE instance) {
    // One window over the whole virtual desktop (every monitor), at the primary monitor's scale.
    const RECT area{GetSystemMetrics(SM_XVIRTUALSCREEN), GetSystemMetrics(SM_YVIRTUALSCREEN),
                    GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                    GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
    const HMONITOR primary = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    SaverHostWindow host(false, area, ChooseWindowScale(false, area, area, primary));
    return host.Run(instance, nullptr);
}

int RunPreview(HINSTANCE instance, HWND parent) {
    RECT client{};
    GetClientRect(parent, &client);
    if (client.right <= 0 || client.bottom <= 0) return 0;
    const HMONITOR monitor = MonitorFromWindow(parent, MONITOR_DEFAULTTOPRIMARY);
    SaverHostWindow host(true, client, ChooseWindowScale(true, client, client, monitor));
    return host.Run(instance, parent);
}
