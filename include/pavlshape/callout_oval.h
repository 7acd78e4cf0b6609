#ifndef PAVLSHAPE_CALLOUT_OVAL_H
#define PAVLSHAPE_CALLOUT_OVAL_H

#include "pavlshape/smart.h"

#endif
