#include "frontend/sdl_input.h"

#include <SDL.h>

namespace {
InputEvent::Key KeyOf(SDL_Keycode sym) {
    if (sym == SDLK_ESCAPE) return InputEvent::Key::Escape;
    if (sym == SDLK_q) return InputEvent::Key::Q;
    return InputEvent::Key::Other;
}
}  // namespace

bool InputFromSdlEvent(const SDL_Event& ev, InputEvent* in) {
    using Kind = InputEvent::Kind;
    *in = InputEvent{};
    switch (ev.type) {
    case SDL_QUIT: in->kind = Kind::CloseAsked; return true;
    case SDL_WINDOWEVENT:
        if (ev.window.event != SDL_WINDOWEVENT_CLOSE) return false;
        in->kind = Kind::CloseAsked;
        return true;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        in->kind = ev.type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp;
        in->key = KeyOf(ev.key.keysym.sym);
        in->repeat = ev.key.repeat != 0;
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        in->kind = ev.type == SDL_MOUSEBUTTONDOWN ? Kind::ButtonDown : Kind::ButtonUp;
        in->x = ev.button.x;
        in->y = ev.button.y;
        return true;
    case SDL_MOUSEMOTION:
        in->kind = Kind::PointerMove;
        in->x = ev.motion.x;
        in->y = ev.motion.y;
        return true;
    default: return false;
    }
}
