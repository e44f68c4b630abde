// What the three Z80 machines share of the rig: their tape loaders' shortcuts and their disc controllers,
// worked as a firmware would but without its waiting.
#pragma once

#include "tests/fuzz/rig.h"

void use_fasttape(Dice& dice);
void use_fdc765(Dice& dice);
void use_wd1793(Dice& dice);
