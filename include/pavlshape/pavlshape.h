// Everything a host needs: the value types, the allocator, the free
// functions and every exported shape class.
#ifndef PAVLSHAPE_PAVLSHAPE_H
#define PAVLSHAPE_PAVLSHAPE_H

#include "pavlshape/adjustable_polygons.h"
#include "pavlshape/alloc.h"
#include "pavlshape/arrow_callouts.h"
#include "pavlshape/arrows.h"
#include "pavlshape/arrows_pentagon.h"
#include "pavlshape/arrows_two.h"
#include "pavlshape/bezier.h"
#include "pavlshape/block_arc.h"
#include "pavlshape/callout_cloud.h"
#include "pavlshape/callout_oval.h"
#include "pavlshape/callout_rect.h"
#include "pavlshape/callouts.h"
#include "pavlshape/can.h"
#include "pavlshape/connectors.h"
#include "pavlshape/cross.h"
#include "pavlshape/cube.h"
#include "pavlshape/donut.h"
#include "pavlshape/explosions.h"
#include "pavlshape/fixed_polygons.h"
#include "pavlshape/flowchart.h"
#include "pavlshape/flowchart_curves.h"
#include "pavlshape/flowchart_multi.h"
#include "pavlshape/live_shape.h"
#include "pavlshape/ribbons.h"
#include "pavlshape/smart.h"
#include "pavlshape/stars.h"
#include "pavlshape/types.h"
#include "pavlshape/version.h"
#include "pavlshape/wave.h"

#endif
