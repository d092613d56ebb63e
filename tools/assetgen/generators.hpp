#pragma once

#include "canvas.hpp"

namespace assetgen {

class PackWriter;

// Each function writes one group of assets into its pack. They are independent of one another and
// run on several threads.
void addFonts(PackWriter& game);
void addSoundEffects(PackWriter& game);
void addMusic(PackWriter& game);
void addHeroTanks(PackWriter& game);
void addEnemyTanks(PackWriter& game);
void addBossTanks(PackWriter& game);
void addWrecks(PackWriter& game);
void addRocket(PackWriter& game);
void addExplosions(PackWriter& game);
void addMuzzleFlashes(PackWriter& game);
void addSkillEffects(PackWriter& game);
void addTapEffects(PackWriter& game);
void addBattleBackgrounds(PackWriter& game);
void addTitleScreen(PackWriter& game);
void addMainPanel(PackWriter& game);
void addHangar(PackWriter& game);
void addRanks(PackWriter& game);
void addOptions(PackWriter& game);
void addTutorial(PackWriter& game);
void addBootstrap(PackWriter& bootstrap);
void addEmptySound(PackWriter& bootstrap);
// The web page's icon: the loading screen's tank, whole, in a 64 px square.
Canvas drawFavicon();
// The installed game's icon, `size` pixels square: the loading screen's tank on a rounded badge, or, for a
// maskable icon (one the system crops to its own shape), on a full square with the tank inside the middle
// circle of 80 % that every crop keeps.
Canvas drawAppIcon(int size, bool maskable);

// Shared pictures: the player tanks appear in battle, in the hangar and on the loading screen.
Canvas drawHeroTank(int id, double scale = 1);
// Every opaque pixel of the picture in one colour, keeping its alpha.
Canvas silhouette(const Canvas& picture, Rgb colour, double alpha = 1.0);

}  // namespace assetgen
