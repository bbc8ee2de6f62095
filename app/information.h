// The information screen of the main menu: what the program does and how it is used.
#pragma once

namespace app {

// Shows the information window until a key is pressed or a mouse button released, then closes
// it; the screen beneath is as it was.
void showInformation();

}  // namespace app
