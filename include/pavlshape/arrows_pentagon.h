#ifndef PAVLSHAPE_ARROWS_PENTAGON_H
#define PAVLSHAPE_ARROWS_PENTAGON_H

#include "pavlshape/smart.h"

#endif
