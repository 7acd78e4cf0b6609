#ifndef PAVLSHAPE_BLOCK_ARC_H
#define PAVLSHAPE_BLOCK_ARC_H

#include "pavlshape/smart.h"

#endif
