#pragma once
// Which platform the menus lay themselves out for. Without an initialised store client the game
// runs as a PC (the handheld query needs the client).

namespace game::StorePlatform {

// True on the store's handheld, asked at every call.
bool IsHandheld();
// The platform flag of menu entries: 2 on the handheld, 1 on a PC.
int Flag();

}  // namespace game::StorePlatform
