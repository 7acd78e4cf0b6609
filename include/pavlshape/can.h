#ifndef PAVLSHAPE_CAN_H
#define PAVLSHAPE_CAN_H

#include "pavlshape/smart.h"

#endif
