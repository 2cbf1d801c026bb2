#include "world/world.h"

void CWorld::StartArmageddon() {}
void CWorld::InitPath() { pathCount = 0; }
void CWorld::ArmageddonStep() {}
void CWorld::LineUpMove(CPerson*) {}
void CWorld::BeginFinale() {}
void CWorld::RestartPlay() {}
