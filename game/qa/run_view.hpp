#pragma once

class GameScreen;
class Main;
class Screen;

namespace qa {

// What the harness reads of a run: the newest scene's screen, or null before the first screen.
const Screen* topScreen(const Main& main);
// The battle screen of the newest scene, or null while none is shown.
GameScreen* topBattle(const Main& main);

}  // namespace qa
