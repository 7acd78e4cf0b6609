// Placeholder until the arc kernel lands.
#include "kernel/arc_p.h"

std::int16_t _ArcToBezier(int, int, unsigned int, unsigned int, float, float, int, int, int, CPoint** points,
                          unsigned int* count) {
  *points = nullptr;
  *count = 0;
  return 0;
}
