#ifndef PAVLSHAPE_ARROWS_H
#define PAVLSHAPE_ARROWS_H

#include "pavlshape/smart.h"

#endif
