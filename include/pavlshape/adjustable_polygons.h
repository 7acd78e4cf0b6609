#ifndef PAVLSHAPE_ADJUSTABLE_POLYGONS_H
#define PAVLSHAPE_ADJUSTABLE_POLYGONS_H

#include "pavlshape/smart.h"

#endif
