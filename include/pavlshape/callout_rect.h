#ifndef PAVLSHAPE_CALLOUT_RECT_H
#define PAVLSHAPE_CALLOUT_RECT_H

#include "pavlshape/smart.h"

#endif
