// The saver's window on Windows: a full-screen popup over the virtual desktop (/s) or a
// child of the preview window (/p). The window's pixels are a DIB section in the scene's
// own pixel layout (the scene draws straight into it at scale 1); after each tick the
// changed rectangles are shown, one BitBlt each. The frame timer runs on a waitable
// timer, so its 30 ms are kept to the millisecond instead of the window timers' 15.6 ms
// steps. What closes the saver is the front-end core's input policy.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "frontend/core/host_timers.h"
#include "frontend/core/input_policy.h"
#include "frontend/core/instance_seed.h"
#include "frontend/core/scale_choice.h"
#include "frontend/win32/scene_bridge.h"
#include "frontend/win32/win32_host.h"
#include "frontend/win32/winmm_sound.h"

// The monitor's effective dots an inch (Windows 8.1 and later); before, the screen's one setting.
double MonitorDpi(HMONITOR monitor) {
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static HMODULE shcore = LoadLibraryW(L"shcore.dll");
    static const auto get =
        shcore ? reinterpret_cast<GetDpi>(reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")))
               : nullptr;
    UINT x = 0, y = 0;
    if (get && get(monitor, 0, &x, &y) == S_OK && x > 0) return x;
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

namespace {
const wchar_t kClassName[] = L"VandrelSaverWindow";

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
    void ShowInWindow(const std::vector<SceneCopy>& copies) override;

private:
    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool MakeSurface();
    void CopyDesktop();
    bool InputCloses(UINT message, WPARAM wParam, LPARAM lParam);
    void RunTimers();
    void Report(const char* line);

    bool preview;                        // drawn into the preview window: input never closes it
    RECT area;                           // the window's place (screen pixels, or the parent's client)
    int scale;                           // window pixels per scene pixel, each way
    int width, height;                   // the window's size
    HWND window = nullptr;               // the saver's window
    HDC memory = nullptr;                // holds the DIB section
    HBITMAP section = nullptr;           // the window's pixels
    HGDIOBJ previousBitmap = nullptr;    // what memory held before the section
    uint32_t* pixels = nullptr;          // the section's pixels
    HANDLE frameClock = nullptr;         // the waitable timer the loop waits on
    HostTimers timers;                   // the frame and Armageddon timers
    std::unique_ptr<SceneBridge> scene;  // the window procedure of the shell
    WinmmSoundDevice sound;              // the scene's sound device
    InputPolicy input;                   // which input closes the saver
    bool closing = false;                // input asked to close; the window is going
    bool active = false;                 // the saver has had the foreground
    long long frames = 0;                // frame ticks delivered
    int64_t startedAt = 0;               // when the window was created
};

SaverHostWindow::SaverHostWindow(bool preview_, RECT area_, int scale_)
    : preview(preview_), area(area_), scale(scale_), width(area_.right - area_.left), height(area_.bottom - area_.top),
      input(preview_ ? SaverMode::Embedded : SaverMode::FullScreen) {}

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
    info.header.biWidth = width;
    info.header.biHeight = -height;  // top row first, as the scene's surfaces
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

// The desktop as it is before the window shows, into the window's pixels.
void SaverHostWindow::CopyDesktop() {
    HDC screen = GetDC(nullptr);
    BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY | CAPTUREBLT);
    ReleaseDC(nullptr, screen);
    GdiFlush();
}

// One copy per rectangle, from the window's pixels to the window.
void SaverHostWindow::ShowInWindow(const std::vector<SceneCopy>& copies) {
    GdiFlush();
    HDC dc = GetDC(window);
    for (const SceneCopy& c : copies)
        BitBlt(dc, c.left, c.top, c.right - c.left, c.bottom - c.top, memory, c.left, c.top, SRCCOPY);
    ReleaseDC(window, dc);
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
    POINT origin{};
    GetCursorPos(&origin);
    input.SetPointerOrigin(origin.x, origin.y);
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
        scene = std::make_unique<SceneBridge>(this, pixels, width, height, width, scale, !preview,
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
        BeginPaint(window, &paint);
        if (scene) scene->Repaint();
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

// The window's messages as the input policy's events: full screen, a key, a button or
// the pointer drifting more than a few pixels closes the saver, and so does another
// program taking the foreground after the saver had it; a preview is never closed by
// input.
bool SaverHostWindow::InputCloses(UINT message, WPARAM wParam, LPARAM lParam) {
    if (closing) return false;
    InputEvent event;
    switch (message) {
    case WM_ACTIVATEAPP:
        if (wParam) active = true;
        if (wParam || !active) return false;
        event.kind = InputEvent::Kind::CloseAsked;
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        event.kind = InputEvent::Kind::KeyDown;
        event.repeat = (lParam & (1 << 30)) != 0;  // held down before this message
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: event.kind = InputEvent::Kind::ButtonDown; break;
    case WM_MOUSEMOVE: {
        POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        ClientToScreen(window, &at);
        event.kind = InputEvent::Kind::PointerMove;
        event.x = at.x;
        event.y = at.y;
        break;
    }
    default: return false;
    }
    return input.Closes(event);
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
            if (id == SceneBridge::kFrameTimer) ++frames;
        }
    }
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
