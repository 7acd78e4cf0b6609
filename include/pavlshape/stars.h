#ifndef PAVLSHAPE_STARS_H
#define PAVLSHAPE_STARS_H

#include "pavlshape/smart.h"

#endif
