#ifndef PAVLSHAPE_DONUT_H
#define PAVLSHAPE_DONUT_H

#include "pavlshape/smart.h"

#endif
