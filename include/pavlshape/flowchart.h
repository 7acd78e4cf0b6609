#ifndef PAVLSHAPE_FLOWCHART_H
#define PAVLSHAPE_FLOWCHART_H

#include "pavlshape/smart.h"

#endif
