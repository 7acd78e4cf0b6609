/*
 * Uses the library through its public header: a base shape is initialized, its nodes are read and
 * flattened, and a wrong result gives exit code 1.
 */
#include <pavlshape/pavlshape.h>

#include <cstdio>

int main() {
  CLiveShape shape;
  CRect rect(0, 0, 100, 50);
  if (shape.Initialize(&rect) != 1) return 1;
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  if (shape.GetShape(&points, &flags) != 15 || points[3].x != 100) return 1;

  // Memory handed out by the library goes back through its allocator.
  SSPOINT curve[15];
  for (int i = 0; i < 15; ++i) curve[i] = SSPOINT{points[i].x, points[i].y};
  SSPOINT* flat = nullptr;
  ULONG n = 0;
  // Fifteen triplet points stand for five corners, the closing one included, so flattening must
  // give 5.
  if (_CurveToPolyline(0x8000, curve, 15, 2, &flat, &n) != 1 || n != 5) return 1;
  ShapeFree(flat);
  std::puts("consumer: ok");
  return 0;
}
