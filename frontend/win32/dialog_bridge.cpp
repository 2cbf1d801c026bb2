#include "frontend/win32/dialog_bridge.h"

#include "shell/config_dialog.h"

struct ConfigDialogBridge::Impl {
    explicit Impl(ConfigDialogHost* window) : dialog(window) {}
    CConfigDialog dialog;  // the logic and its own settings record
};

ConfigDialogBridge::ConfigDialogBridge(ConfigDialogHost* window) : impl(std::make_unique<Impl>(window)) {}
ConfigDialogBridge::~ConfigDialogBridge() = default;

bool ConfigDialogBridge::InitDialog() { return impl->dialog.InitDialog(); }
bool ConfigDialogBridge::HScroll(int barId, int code, int thumbPos) {
    return impl->dialog.HScroll(barId, code, thumbPos);
}
bool ConfigDialogBridge::Command(int id) { return impl->dialog.Command(id); }
void ConfigDialogBridge::SetChecked(int id, bool checked) { impl->dialog.SetChecked(id, checked); }
bool ConfigDialogBridge::IsChecked(int id) const { return impl->dialog.IsChecked(id); }

std::vector<DialogBarView> ConfigDialogBridge::Bars() const {
    std::vector<DialogBarView> views;
    for (int id : ScrollBarIds()) {
        const DialogScrollBar* bar = impl->dialog.Bar(id);
        views.push_back({bar->id, bar->boxId, bar->minPos, bar->maxPos, bar->pos, impl->dialog.BoxText(bar->boxId)});
    }
    return views;
}

std::vector<int> ConfigDialogBridge::ScrollBarIds() const {
    return {kIdPeopleBar, kIdArmageddonBar, kIdDarkenBar, kIdFootprintBar};
}

std::vector<int> ConfigDialogBridge::CheckIds() const { return {kIdSoundCheck, kIdPictureCheck, kIdBlackenCheck}; }

bool HelpWindowCloses(int id) {
    CHelpDialog help;
    help.Command(id);
    return help.Closed();
}
