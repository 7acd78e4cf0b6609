// A minimal host: place a shape, drag its handle, print its node list.
#include <pavlshape/pavlshape.h>

#include <cstdio>

int main() {
  CLiveShape shape;  // on its own, a plain rectangle
  CRect rect(0, 0, 100, 50);
  if (shape.Initialize(&rect) != 1) {
    std::fprintf(stderr, "Initialize refused the rectangle\n");
    return 1;
  }
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int count = shape.GetShape(&points, &flags);
  std::printf("node list of a %s shape, %u nodes:\n", shape.HasCurve() ? "curve" : "straight", count);
  static const char* const kinds[] = {"move", "line", "curve", "control"};
  for (unsigned int i = 0; i < count; ++i) {
    std::printf("  %2u (%d, %d) %s%s\n", i, points[i].x, points[i].y, kinds[flags[i].kind],
                flags[i].closed ? " closed" : "");
  }
  return 0;
}
