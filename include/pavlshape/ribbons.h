#ifndef PAVLSHAPE_RIBBONS_H
#define PAVLSHAPE_RIBBONS_H

#include "pavlshape/smart.h"

#endif
