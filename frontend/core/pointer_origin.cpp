#include "frontend/core/pointer_origin.h"

bool GlobalPointerQueryIsTrue(const std::string& videoDriver) { return videoDriver == "x11"; }

bool AskKeyboardGrab(const std::string& videoDriver) { return videoDriver == "x11"; }
