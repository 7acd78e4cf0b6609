#ifndef PAVLSHAPE_WAVE_H
#define PAVLSHAPE_WAVE_H

#include "pavlshape/smart.h"

#endif
