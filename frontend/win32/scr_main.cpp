// vandrel.scr: the process entry of the Windows screen saver. Windows starts it with /s,
// /p HWND or /c[:HWND] (see scr_arguments.h); anything it does not know ends quietly.
#include "frontend/win32/win32_host.h"

#include <shellapi.h>

#include <string>
#include <vector>

#include "frontend/win32/scr_arguments.h"

namespace {
std::string Utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return "";
    std::string out(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; argv && i < count; ++i) args.push_back(Utf8(argv[i]));
    LocalFree(argv);
    return args;
}

// Per-monitor DPI awareness: the manifest asks for it; this covers a copy started
// without its manifest. Looked up at run time, as older systems lack the call.
void BecomeDpiAware() {
    using SetContext = BOOL(WINAPI*)(HANDLE);
    const HMODULE user = GetModuleHandleW(L"user32.dll");
    auto set = user ? reinterpret_cast<SetContext>(
                          reinterpret_cast<void*>(GetProcAddress(user, "SetProcessDpiAwarenessContext")))
                    : nullptr;
    if (set) set(reinterpret_cast<HANDLE>(static_cast<intptr_t>(-4)));  // per monitor, version 2
}
}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    BecomeDpiAware();
    const ScrArguments args = ParseScrArguments(Arguments());
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(args.window));
    switch (args.mode) {
    case ScrMode::FullScreen: return RunFullScreen(instance);
    case ScrMode::Preview: return IsWindow(window) ? RunPreview(instance, window) : 0;
    case ScrMode::Configure: return RunConfigure(instance, IsWindow(window) ? window : nullptr);
    case ScrMode::Quit: return 0;
    }
    return 0;
}
