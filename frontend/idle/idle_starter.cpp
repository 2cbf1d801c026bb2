#include "frontend/idle/idle_starter.h"

void IdleStarter::OnIdle() {
    // A second idle report while idle (a monitor that repeats itself) changes nothing.
    if (idle) return;
    idle = true;
    inhibited = probe && probe->Inhibited();
    StartIfDue();
}

void IdleStarter::OnInhibitionChanged() {
    inhibited = probe && probe->Inhibited();
    // The video ended while nobody is at the desk: the saver starts now.
    StartIfDue();
}

void IdleStarter::StartIfDue() {
    if (!idle || inhibited || running) return;
    running = launcher->Launch();
    if (running) ++launches;
}
