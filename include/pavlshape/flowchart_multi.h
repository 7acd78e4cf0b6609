#ifndef PAVLSHAPE_FLOWCHART_MULTI_H
#define PAVLSHAPE_FLOWCHART_MULTI_H

#include "pavlshape/smart.h"

#endif
