/*
 * Routes a skill id to the battle screen's matching switch-on call, which runs before any sound or
 * event started here; case 1 alone emits eventSkillOn, after its sound.
 */
#include "units/skills/skill_switch.hpp"

#include "battle/battle.hpp"
#include "engine/assets/asset_pack.hpp"
#include "shell/session.hpp"

void switchOnSkill(Battle& game, int id) {
    switch (id) {
        case 1:
            game.repairSkillOn();
            game.session().pack().sound("sounds/repair").play();
            game.session().events.eventSkillOn.emit();
            break;
        case 2:
            game.fieldSkillOn();
            game.session().pack().sound("sounds/def_field").play();
            break;
        case 3:
            game.rocketSkillOn();
            break;
        default:
            break;
    }
}
