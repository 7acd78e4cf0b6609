#ifndef PAVLSHAPE_FLOWCHART_CURVES_H
#define PAVLSHAPE_FLOWCHART_CURVES_H

#include "pavlshape/smart.h"

#endif
