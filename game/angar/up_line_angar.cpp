/*
 * Builds the hangar's wall from two images side by side, sets three stands with their tanks in
 * front of it, and shows each stand only while the model has its tank open. entities_ owns
 * everything built here, and the sprite pointers lead into it. onUpdate follows the three stand
 * pointers unchecked, so onAdded must have run first.
 */
#include "angar/up_line_angar.hpp"

#include <string>

#include "engine/assets/asset_pack.hpp"
#include "model/game_model.hpp"

namespace {

struct Stand {
    int number;
    double x;
    double y;
    // How far the tank sits left of the stand's middle, so that its body rather than its barrel is centred.
    double shift;
};

constexpr Stand kStands[] = {{1, 240, 136, 22}, {2, 580, 136, 10}, {3, 910, 136, 4}};
constexpr double kTankSink = 12;

}  // namespace

UpLineAngar::UpLineAngar(const engine::AssetPack& pack, const GameModel& model) : pack_(pack), model_(model) {}

void UpLineAngar::onAdded() {
    auto addImage = [this](const char* path) -> engine::ImageSprite& {
        auto& entity = *entities_.emplace_back(std::make_unique<engine::Entity>());
        owner()->addChild(entity);
        return entity.add<engine::ImageSprite>(pack_.image(path));
    };
    leftLine = &addImage("gui/angar/back_angar_1");
    rightLine = &addImage("gui/angar/back_angar_2");
    rightLine->setXY(leftLine->naturalWidth(), 0);

    // Addresses of the fields, in the order of kStands, so that the loop can fill them.
    engine::ImageSprite** stands[] = {&tank1, &tank2, &tank3};
    for (std::size_t i = 0; i < std::size(kStands); ++i) {
        *stands[i] = createTank(kStands[i].number, kStands[i].x, kStands[i].y);
    }
}

engine::ImageSprite* UpLineAngar::createTank(int number, double x, double y) {
    double shift = 0;
    // A number without a row in kStands keeps a shift of 0.
    for (const Stand& stand : kStands)
        if (stand.number == number) shift = stand.shift;

    auto& standEntity = *entities_.emplace_back(std::make_unique<engine::Entity>());
    auto& stand = standEntity.add<engine::ImageSprite>(pack_.image("gui/angar/lite"));
    stand.setAnchor(stand.naturalWidth() / 2, stand.naturalHeight());
    stand.setXY(x, y);

    auto& tankEntity = *entities_.emplace_back(std::make_unique<engine::Entity>());
    auto& tank = tankEntity.add<engine::ImageSprite>(pack_.image("tanks/hero_" + std::to_string(number)));
    tank.setAnchor(tank.naturalWidth() / 2, tank.naturalHeight());
    // Measured from the stand's top left corner: on a stand 100 wide and 60 high, tank 1 with its
    // shift of 22 gets (28, 48).
    tank.setXY(stand.naturalWidth() / 2 - shift, stand.naturalHeight() - kTankSink);
    standEntity.addChild(tankEntity);

    owner()->addChild(standEntity);
    // The stand's sprite, not the tank's, so tank1 to tank3 hold stands.
    return &stand;
}

void UpLineAngar::onUpdate(double /*dt*/) {
    engine::ImageSprite* stands[] = {tank1, tank2, tank3};
    for (std::size_t i = 0; i < std::size(stands); ++i) stands[i]->visible = model_.tank(i).isOpen;
}
