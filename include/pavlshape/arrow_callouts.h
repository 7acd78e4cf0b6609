#ifndef PAVLSHAPE_ARROW_CALLOUTS_H
#define PAVLSHAPE_ARROW_CALLOUTS_H

#include "pavlshape/smart.h"

#endif
