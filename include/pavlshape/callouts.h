#ifndef PAVLSHAPE_CALLOUTS_H
#define PAVLSHAPE_CALLOUTS_H

#include "pavlshape/smart.h"

#endif
