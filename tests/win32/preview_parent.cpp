// vandrel-preview-parent.exe SAVER WIDTH HEIGHT SECONDS: stands in for the Screen Saver
// Settings page. Makes a window with a WIDTH x HEIGHT child, starts `SAVER /p CHILD`,
// lets it run for SECONDS, then closes the window as the settings page does and checks
// that the saver ends with it (exit 0), or says it did not (exit 3).
#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {
void Pump(DWORD milliseconds) {
    const DWORD until = GetTickCount() + milliseconds;
    while (static_cast<LONG>(until - GetTickCount()) > 0) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
    }
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: vandrel-preview-parent SAVER WIDTH HEIGHT SECONDS\n");
        return 2;
    }
    const int w = std::atoi(argv[2]), h = std::atoi(argv[3]), seconds = std::atoi(argv[4]);
    HWND top = CreateWindowExW(0, L"STATIC", L"Preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, w + 80, h + 80,
                               nullptr, nullptr, nullptr, nullptr);
    HWND area = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 20, 20, w, h, top, nullptr, nullptr, nullptr);
    if (!top || !area) return 2;
    char command[1024];
    std::snprintf(command, sizeof command, "\"%s\" /p %llu", argv[1],
                  static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(area)));
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 2;
    Pump(static_cast<DWORD>(seconds) * 1000);
    DestroyWindow(top);
    Pump(0);
    const DWORD waited = WaitForSingleObject(pi.hProcess, 3000);
    if (waited != WAIT_OBJECT_0) TerminateProcess(pi.hProcess, 1);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return waited == WAIT_OBJECT_0 ? 0 : 3;
}
