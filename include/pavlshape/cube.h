#ifndef PAVLSHAPE_CUBE_H
#define PAVLSHAPE_CUBE_H

#include "pavlshape/smart.h"

#endif
