#pragma once

class Battle;

// What a skill button does when pressed: switches its skill on through the battle screen with the skill's
// sound, and reports a repair to the tutorial. Ids: 1 repair, 2 protective field, 3 rocket barrage (the
// rockets make their own sounds); any other id does nothing.
void switchOnSkill(Battle& game, int id);
