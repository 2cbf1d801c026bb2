// The configuration dialog (resource 2003) and its help window (resource 180), from the
// dialog templates of resources/vandrel.rc. The controls show what the dialog's logic
// (ConfigDialogBridge) holds; OK saves to the registry, Cancel saves nothing.
#include <string>

#include "frontend/win32/dialog_bridge.h"
#include "frontend/win32/win32_host.h"

namespace {
constexpr int kConfigDialog = 2003;
constexpr int kHelpDialog = 180;

INT_PTR CALLBACK HelpProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_COMMAND && HelpWindowCloses(LOWORD(wParam))) DestroyWindow(dialog);
    return FALSE;
}

class ConfigDialogWindow : public DialogWindow {
public:
    explicit ConfigDialogWindow(HINSTANCE instance_) : instance(instance_), logic(this) {}

    static INT_PTR CALLBACK Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    void EndDialog(bool saved) override { ::EndDialog(dialog, saved ? TRUE : FALSE); }
    void ShowHelpWindow() override {
        HWND help = CreateDialogParamW(instance, MAKEINTRESOURCEW(kHelpDialog), dialog, HelpProcedure, 0);
        if (help) ShowWindow(help, SW_SHOW);
    }

private:
    INT_PTR Handle(UINT message, WPARAM wParam, LPARAM lParam);
    void ShowBars(bool ranges);

    HINSTANCE instance;        // holds the dialog templates
    HWND dialog = nullptr;     // the dialog window
    ConfigDialogBridge logic;  // the dialog's record, bars and check boxes
};

// Every bar's thumb and box from the logic; with ranges, the bars' ranges first.
void ConfigDialogWindow::ShowBars(bool ranges) {
    for (const DialogBarView& bar : logic.Bars()) {
        HWND control = GetDlgItem(dialog, bar.id);
        if (ranges) SetScrollRange(control, SB_CTL, bar.minPos, bar.maxPos, FALSE);
        if (GetScrollPos(control, SB_CTL) != bar.pos || ranges) SetScrollPos(control, SB_CTL, bar.pos, TRUE);
        SetDlgItemTextA(dialog, bar.boxId, bar.text.c_str());
    }
}

INT_PTR ConfigDialogWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        const bool result = logic.InitDialog();
        ShowBars(true);
        for (int id : logic.CheckIds()) CheckDlgButton(dialog, id, logic.IsChecked(id) ? BST_CHECKED : BST_UNCHECKED);
        return result ? TRUE : FALSE;
    }
    case WM_HSCROLL: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lParam));
        const bool result = logic.HScroll(id, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        ShowBars(false);
        return result ? TRUE : FALSE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        for (int check : logic.CheckIds())
            if (check == id) logic.SetChecked(id, IsDlgButtonChecked(dialog, id) == BST_CHECKED);
        return logic.Command(id) ? TRUE : FALSE;
    }
    default: return FALSE;
    }
}

INT_PTR CALLBACK ConfigDialogWindow::Procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* self = reinterpret_cast<ConfigDialogWindow*>(lParam);
        self->dialog = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* self = reinterpret_cast<ConfigDialogWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
    return self ? self->Handle(message, wParam, lParam) : FALSE;
}
}  // namespace

int RunConfigure(HINSTANCE instance, HWND owner) {
    ConfigDialogWindow window(instance);
    const INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(kConfigDialog), owner,
                                           ConfigDialogWindow::Procedure, reinterpret_cast<LPARAM>(&window));
    return result == -1 ? 1 : 0;
}
