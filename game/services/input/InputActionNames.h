#pragma once
// The game's action map and the names of its fourteen actions, in slot order. The game's input
// action asset (content/input/GameInput.json) uses exactly these names.

#include <array>
#include <string_view>

namespace game {

// The asset's key under content/.
constexpr std::string_view GameInputAssetKey = "input/GameInput";
// The map the start-up sequence and the throw loop bind.
constexpr std::string_view GameActionMapName = "Game";

constexpr int InputActionSlotCount = 14;
constexpr std::array<std::string_view, InputActionSlotCount> InputActionNames = {
    "Navigate",    // 0  2-D navigation (not read by the game's code)
    "Horizontal",  // 1  first navigation axis
    "Vertical",    // 2  second navigation axis, positive up
    "Submit",      // 3  confirm
    "Cancel",      // 4  back
    "Start",       // 5  start / submit on the start screens
    "Throw",       // 6  the throw button
    "Option",      // 7  in-session action of the current view
    "Yaw",         // 8  aim: turn
    "Scroll",      // 9  scroll a view
    "Pitch",       // 10 aim: raise and lower
    "Point",       // 11 pointer position (not read)
    "Info",        // 12 in-session action of the current view
    "Click",       // 13 pointer press (not read)
};

}  // namespace game
