#ifndef PAVLSHAPE_CALLOUT_CLOUD_H
#define PAVLSHAPE_CALLOUT_CLOUD_H

#include "pavlshape/smart.h"

#endif
