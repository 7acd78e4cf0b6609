#ifndef PAVLSHAPE_ARROWS_TWO_H
#define PAVLSHAPE_ARROWS_TWO_H

#include "pavlshape/smart.h"

#endif
