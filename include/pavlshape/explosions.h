#ifndef PAVLSHAPE_EXPLOSIONS_H
#define PAVLSHAPE_EXPLOSIONS_H

#include "pavlshape/smart.h"

#endif
