#ifndef PAVLSHAPE_CONNECTORS_H
#define PAVLSHAPE_CONNECTORS_H

#include "pavlshape/smart.h"

#endif
