#include "units/heroes/data.hpp"

Data::Data(TankData& record) : data(&record) {
    init();
}
