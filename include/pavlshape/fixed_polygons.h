#ifndef PAVLSHAPE_FIXED_POLYGONS_H
#define PAVLSHAPE_FIXED_POLYGONS_H

#include "pavlshape/smart.h"

#endif
