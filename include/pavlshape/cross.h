#ifndef PAVLSHAPE_CROSS_H
#define PAVLSHAPE_CROSS_H

#include "pavlshape/smart.h"

#endif
