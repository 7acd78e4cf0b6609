/* A C host against the installed package: the C interface alone. */
#include <pavlshape/pavlshape_c.h>
#include <stdio.h>
#include <string.h>

int main(void) {
  pavlshape_shape* arrow = NULL;
  const pavlshape_point* points = NULL;
  const uint8_t* flags = NULL;
  uint32_t count = 0;
  int32_t glyph = -1;
  if (strcmp(pavlshape_version(), PAVLSHAPE_VERSION_STRING) != 0) return 1;
  if (pavlshape_create("arrow-right", 0, 0, &arrow) != PAVLSHAPE_OK) return 1;
  if (pavlshape_initialize(arrow, 0, 0, 200, 100) != PAVLSHAPE_OK) return 1;
  /* The handle of a 200 x 100 right arrow is at (100, 75). */
  if (pavlshape_hit_glyph(arrow, 100, 75, &glyph) != PAVLSHAPE_OK || glyph != 0) return 1;
  if (pavlshape_drag(arrow, 0, 150, 90) != PAVLSHAPE_OK) return 1;
  if (pavlshape_nodes(arrow, &points, &flags, &count) != PAVLSHAPE_OK || count == 0) return 1;
  if (pavlshape_drag(arrow, 7, 0, 0) != PAVLSHAPE_ERROR_NO_SUCH_GLYPH) return 1;
  printf("consumer (C): ok, %u nodes, pavlshape %s\n", (unsigned)count, pavlshape_version());
  pavlshape_destroy(arrow);
  return 0;
}
