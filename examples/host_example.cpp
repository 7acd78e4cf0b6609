// A minimal host: place a shape, find its handle where it is drawn, drag it
// as a user would, and print the node list before and after.
#include <pavlshape/pavlshape.h>

#include <cstdio>
#include <initializer_list>

namespace {

void PrintNodes(CLiveShape& shape) {
  tagPOINT* points = nullptr;
  NODETYPE* flags = nullptr;
  const unsigned int count = shape.GetShape(&points, &flags);
  std::printf("node list of a %s shape, %u nodes:\n", shape.HasCurve() ? "curve" : "straight", count);
  static const char* const kinds[] = {"move", "line", "curve", "control"};
  for (unsigned int i = 0; i < count; ++i) {
    std::printf("  %2u (%d, %d) %s%s\n", i, points[i].x, points[i].y, kinds[flags[i].kind],
                flags[i].closed ? " closed" : "");
  }
}

}  // namespace

int main() {
  CShapeArrowRight arrow;
  CRect rect(0, 0, 200, 100);
  if (arrow.Initialize(&rect) != 1) {
    std::fprintf(stderr, "Initialize refused the rectangle\n");
    return 1;
  }
  PrintNodes(arrow);

  // A press lands on the handle where it is drawn: hit-test there.
  CPoint* glyphs = nullptr;
  if (arrow.GetGlyphPts(&glyphs) < 1) {
    std::fprintf(stderr, "the arrow has no handle\n");
    return 1;
  }
  CPoint press = glyphs[0];
  unsigned int glyph = 0;
  if (!arrow.PtInGlyph(&press, &glyph)) {
    std::fprintf(stderr, "no handle at (%d, %d)\n", press.x, press.y);
    return 1;
  }
  // The pointer moves: each move drags the handle and the outline re-renders.
  std::printf("dragging glyph %u from (%d, %d)\n", glyph, press.x, press.y);
  for (CPoint to : {CPoint(press.x + 20, press.y + 5), CPoint(press.x + 50, press.y + 15)}) {
    arrow.DragGlyph(glyph, &to);
  }
  arrow.GetGlyphPts(&glyphs);
  std::printf("the handle is now at (%d, %d)\n", glyphs[0].x, glyphs[0].y);
  if (glyphs[0].x == press.x && glyphs[0].y == press.y) {
    std::fprintf(stderr, "the drag did not move the handle\n");
    return 1;
  }
  PrintNodes(arrow);
  return 0;
}
