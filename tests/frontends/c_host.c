/* One call of the shared table of bad inputs, made through the C interface
   as a C host would: the arguments arrive as text and are converted to the C
   types (int32_t, uint32_t, float, char), nothing more. Prints
   "ok" or "<kind>\t<message>", the kind named from the status code.

     c_host SHAPE CALL ARGS...
   SHAPE is a name, or "#N" for a type value. CALL is one of
     create | initialize L T R B | resize L T R B | drag G X Y |
     set LETTER-CODE VALUE | glyph G A VALUE | hit X Y
   Every call but create and initialize first initializes on 0,0,240,160.
   LETTER-CODE is the letter's byte as a number, so that NUL can be given.

   Memory mode, for the long-drag test:
     c_host --drags N   prints the bytes in use (mallinfo2) after N drags. */
#include <malloc.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pavlshape/pavlshape_c.h"

static const char* kind_of(int status) {
  switch (status) {
    case PAVLSHAPE_ERROR_UNKNOWN_SHAPE:
      return "unknown-shape";
    case PAVLSHAPE_ERROR_NOT_A_NUMBER:
      return "not-a-number";
    case PAVLSHAPE_ERROR_OUT_OF_RANGE:
      return "out-of-range";
    case PAVLSHAPE_ERROR_REFUSED_RECT:
      return "refused-rect";
    case PAVLSHAPE_ERROR_NO_SUCH_GLYPH:
      return "no-such-glyph";
    case PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT:
      return "no-such-adjustment";
    case PAVLSHAPE_ERROR_NOT_INITIALIZED:
      return "not-initialized";
    default:
      return "invalid";
  }
}

static int32_t i32(const char* s) { return (int32_t)strtol(s, NULL, 10); }

static int report(int status) {
  if (status == PAVLSHAPE_OK) {
    printf("ok\n");
  } else {
    printf("%s\t%s\n", kind_of(status), pavlshape_last_error());
  }
  return 0;
}

static int drags(long n) {
  pavlshape_shape* s = NULL;
  long i;
  if (pavlshape_create("arrow-right", 0, 0, &s) != PAVLSHAPE_OK) return 1;
  if (pavlshape_initialize(s, 0, 0, 240, 160) != PAVLSHAPE_OK) return 1;
  for (i = 0; i < n; ++i) {
    const char* json = NULL;
    if (pavlshape_drag(s, 0, (int32_t)(100 + i % 50), 80) != PAVLSHAPE_OK) return 1;
    /* Reads as a host's frame would. */
    if (i % 100 == 0 && pavlshape_json(s, &json) != PAVLSHAPE_OK) return 1;
  }
  printf("%zu\n", mallinfo2().uordblks);
  pavlshape_destroy(s);
  return 0;
}

int main(int argc, char** argv) {
  pavlshape_shape* s = NULL;
  int status;
  const char* call;
  if (argc == 3 && strcmp(argv[1], "--drags") == 0) return drags(atol(argv[2]));
  if (argc < 3) {
    fprintf(stderr, "usage: c_host SHAPE CALL ARGS...\n");
    return 2;
  }
  call = argv[2];
  status =
      argv[1][0] == '#' ? pavlshape_create_by_type(i32(argv[1] + 1), 0, 0, &s) : pavlshape_create(argv[1], 0, 0, &s);
  if (status != PAVLSHAPE_OK || strcmp(call, "create") == 0) return report(status);
  if (strcmp(call, "initialize") == 0 && argc == 7) {
    status = pavlshape_initialize(s, i32(argv[3]), i32(argv[4]), i32(argv[5]), i32(argv[6]));
  } else if ((status = pavlshape_initialize(s, 0, 0, 240, 160)) != PAVLSHAPE_OK) {
    /* the default rectangle is refused: the table's fault */
  } else if (strcmp(call, "resize") == 0 && argc == 7) {
    status = pavlshape_adjust(s, i32(argv[3]), i32(argv[4]), i32(argv[5]), i32(argv[6]));
  } else if (strcmp(call, "drag") == 0 && argc == 6) {
    status = pavlshape_drag(s, (uint32_t)strtoul(argv[3], NULL, 10), i32(argv[4]), i32(argv[5]));
  } else if (strcmp(call, "set") == 0 && argc == 5) {
    status = pavlshape_set_percent(s, (char)atoi(argv[3]), strtof(argv[4], NULL));
  } else if (strcmp(call, "glyph") == 0 && argc == 6) {
    status = pavlshape_set_glyph_percent(s, (uint32_t)strtoul(argv[3], NULL, 10), (uint32_t)strtoul(argv[4], NULL, 10),
                                         strtof(argv[5], NULL));
  } else if (strcmp(call, "hit") == 0 && argc == 5) {
    int32_t glyph = 0;
    status = pavlshape_hit_glyph(s, i32(argv[3]), i32(argv[4]), &glyph);
  } else {
    fprintf(stderr, "c_host: bad call %s\n", call);
    pavlshape_destroy(s);
    return 2;
  }
  report(status);
  pavlshape_destroy(s);
  return 0;
}
