#pragma once

#include "Image.h"

// The program's icon: a shop front with a green and yellow striped awning over a
// blue window and a grey door, on a transparent background. Drawn from geometry
// in unit coordinates, so any size comes out equally sharp.
Image drawShopFront(int size);
