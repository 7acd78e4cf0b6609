/* The diagram C interface from C: build, edit, undo, query, save and load,
   and the errors with their messages. Compiled as C99 with -pedantic. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include "pavlshape/pavlshape_diagram_c.h"

/* Both macros add to this count and carry on, so one run reports as many failures as it can. main
   turns it into the exit status. */
static int failures = 0;

/* The do/while (0) wrapper makes the macro a single statement, so it can be the body of an
   unbraced for, as in routes. */
#define CHECK(cond)                                                            \
  do {                                                                         \
    if (!(cond)) {                                                             \
      ++failures;                                                              \
      fprintf(stderr, "%s:%d: CHECK(%s) failed\n", __FILE__, __LINE__, #cond); \
    }                                                                          \
  } while (0)

/* The call is evaluated once into status_, because many of the calls edit the document and a
   second evaluation would repeat the edit. The error message is read straight afterwards, before
   another call can replace it. */
#define CHECK_STATUS(call, expected)                                                               \
  do {                                                                                             \
    int status_ = (call);                                                                          \
    if (status_ != (expected)) {                                                                   \
      ++failures;                                                                                  \
      fprintf(stderr, "%s:%d: %s gave %d (%s), expected %d\n", __FILE__, __LINE__, #call, status_, \
              pavlshape_diagram_last_error(), (expected));                                         \
    }                                                                                              \
  } while (0)

/* Returns a heap copy that the caller frees, so a snapshot outlives later edits and even the
   diagram. The text from the library is not freed here. */
static char* copy_json(pavlshape_diagram* d) {
  const char* text = NULL;
  size_t length = 0;
  char* out;
  CHECK_STATUS(pavlshape_diagram_to_json(d, &text, &length), PAVLSHAPE_OK);
  /* length leaves out the terminating zero, so one more byte is allocated and copied to keep
     strcmp and strstr usable. */
  out = (char*)malloc(length + 1);
  memcpy(out, text, length + 1);
  return out;
}

/* Orthogonal routes: set and undone, their points axis-aligned from site to
   site, the margin kept, and a covered site reported as no route. */
static void routes(void) {
  pavlshape_diagram* d = NULL;
  pavlshape_rect p = {0, 0, 100, 60};
  pavlshape_rect q = {300, 200, 400, 260};
  /* This is q grown by 20 on each side (300 - 20 = 280, 200 - 20 = 180), so it covers q's top site
     at (350, 200). */
  pavlshape_rect cover = {280, 180, 420, 280};
  pavlshape_diagram_end from = {"p", "right", {0, 0}};
  pavlshape_diagram_end to = {"q", "top", {0, 0}};
  const pavlshape_point* points = NULL;
  size_t count = 0, i;
  int status = -1;
  char* straight;

  CHECK_STATUS(pavlshape_diagram_new(&d), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "p", "rectangle", p, 0), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "q", "rectangle", q, 0), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_connector(d, "c", &from, &to), PAVLSHAPE_OK);
  /* Taken before any route or margin is set. It is the reference both for the rejected calls and
     for the final undo. */
  straight = copy_json(d);
  CHECK_STATUS(pavlshape_diagram_connector_points(d, "c", &points, &count), PAVLSHAPE_OK);
  /* A new connector is a straight line, so it has just its two ends. */
  CHECK(count == 2);

  /* The calls from here to the next snapshot must all be refused: an unknown route value, an
     unknown connector, margins on both sides of the allowed range and a null output. */
  CHECK_STATUS(pavlshape_diagram_set_route(d, "c", 7), PAVLSHAPE_ERROR_INVALID);
  CHECK_STATUS(pavlshape_diagram_set_route(d, "zz", PAVLSHAPE_DIAGRAM_ROUTE_ORTHOGONAL), PAVLSHAPE_ERROR_INVALID);
  CHECK(strstr(pavlshape_diagram_last_error(), "zz") != NULL);
  CHECK_STATUS(pavlshape_diagram_set_margin(d, "c", 10001), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK(strstr(pavlshape_diagram_last_error(), "margin") != NULL);
  CHECK_STATUS(pavlshape_diagram_set_margin(d, "c", -1), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK_STATUS(pavlshape_diagram_set_margin(d, "zz", 8), PAVLSHAPE_ERROR_INVALID);
  CHECK_STATUS(pavlshape_diagram_route_status(d, "c", NULL), PAVLSHAPE_ERROR_NULL);
  {
    char* same = copy_json(d);
    CHECK(strcmp(same, straight) == 0);
    free(same);
  }

  /* Route and margin are two separate edits and so two undo steps, which the undo count further
     down depends on. */
  CHECK_STATUS(pavlshape_diagram_set_route(d, "c", PAVLSHAPE_DIAGRAM_ROUTE_ORTHOGONAL), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_set_margin(d, "c", 20), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_route_status(d, "c", &status), PAVLSHAPE_OK);
  CHECK(status == PAVLSHAPE_DIAGRAM_ROUTED);
  CHECK_STATUS(pavlshape_diagram_connector_points(d, "c", &points, &count), PAVLSHAPE_OK);
  /* Leaving sideways and arriving from above needs at least one corner, hence three points or
     more. */
  CHECK(count >= 3);
  /* The right site of p is the middle of its right edge, (100, (0 + 60) / 2) = (100, 30). The top
     site of q is ((300 + 400) / 2, 200) = (350, 200). */
  CHECK(points[0].x == 100 && points[0].y == 30);
  CHECK(points[count - 1].x == 350 && points[count - 1].y == 200);
  /* Comparing the two equalities with != requires exactly one coordinate to stay the same, so both
     a diagonal step and a repeated point fail. */
  for (i = 1; i < count; ++i) CHECK((points[i].x == points[i - 1].x) != (points[i].y == points[i - 1].y));
  /* Leaves p rightward and enters q from above, through the margin. */
  CHECK(points[1].y == 30 && points[1].x >= 120);
  /* With a margin of 20 the last corner lies at or above 200 - 20 = 180, just as the first lies at
     or beyond 100 + 20 = 120. */
  CHECK(points[count - 2].x == 350 && points[count - 2].y <= 180);
  {
    const char* text = NULL;
    size_t length = 0;
    CHECK_STATUS(pavlshape_diagram_to_json(d, &text, &length), PAVLSHAPE_OK);
    CHECK(strstr(text, "\"route\": \"orthogonal\"") != NULL);
    CHECK(strstr(text, "\"margin\": 20") != NULL);
  }

  /* A shape over q's top site leaves no route: the fallback, reported. */
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "cover", "rectangle", cover, 0), PAVLSHAPE_OK);
  /* The connector itself was not edited. Adding a shape is enough to change its route status. */
  CHECK_STATUS(pavlshape_diagram_route_status(d, "c", &status), PAVLSHAPE_OK);
  CHECK(status == PAVLSHAPE_DIAGRAM_NO_ROUTE);

  /* The first undo removes the cover and the route returns. The two after it take back the margin
     and the route, which works only if the refused calls recorded no undo steps. */
  CHECK_STATUS(pavlshape_diagram_undo(d, NULL), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_route_status(d, "c", &status), PAVLSHAPE_OK);
  CHECK(status == PAVLSHAPE_DIAGRAM_ROUTED);
  CHECK_STATUS(pavlshape_diagram_undo(d, NULL), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_undo(d, NULL), PAVLSHAPE_OK);
  {
    char* undone = copy_json(d);
    CHECK(strcmp(undone, straight) == 0);
    free(undone);
  }
  free(straight);
  pavlshape_diagram_free(d);
}

int main(void) {
  pavlshape_diagram* d = NULL;
  pavlshape_diagram* back = NULL;
  pavlshape_rect a = {0, 0, 100, 60};
  pavlshape_rect b = {300, 0, 400, 60};
  pavlshape_diagram_end from = {"a", "right", {0, 0}};
  pavlshape_diagram_end to = {"b", "perimeter", {0, 0}};
  /* An end with no shape id is loose and sits at its own point, here (500, 500). */
  pavlshape_diagram_end free_end = {NULL, NULL, {500, 500}};
  const char* moved[] = {"a"};
  const char* const* found = NULL;
  size_t count = 0, shapes = 0, connectors = 0;
  pavlshape_diagram_hit hit;
  pavlshape_rect bounds;
  pavlshape_point far_point = {1000, 1000};
  pavlshape_point inside = {20, 20};
  pavlshape_rect box = {-10, -10, 500, 100};
  char* first;
  char* edited;
  /* mkstemp overwrites the six X characters with the real name, so this must be a writable array
     and not a pointer to a literal. */
  char path[] = "/tmp/diagram_c_test_XXXXXX";
  int done = 0;
  int fd;

  CHECK_STATUS(pavlshape_diagram_new(&d), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "a", "rectangle", a, 0), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "b", "arrow-right", b, 90), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_add_connector(d, "c", &from, &to), PAVLSHAPE_OK);
  /* The state before the refused calls and the edits. Both the error section and the undo section
     must come back to exactly this text. */
  first = copy_json(d);

  /* Errors: a status, a message, and nothing changed. */
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "x", "no-such-shape", a, 0), PAVLSHAPE_ERROR_UNKNOWN_SHAPE);
  CHECK(strstr(pavlshape_diagram_last_error(), "no-such-shape") != NULL);
  CHECK_STATUS(pavlshape_diagram_add_shape(d, "a", "rectangle", a, 0), PAVLSHAPE_ERROR_INVALID);
  CHECK_STATUS(pavlshape_diagram_set_adjustment(d, "a", 'X', 0.5f), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);
  CHECK_STATUS(pavlshape_diagram_move(d, moved, 1, 0, 70000000), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK_STATUS(pavlshape_diagram_move(NULL, moved, 1, 1, 1), PAVLSHAPE_ERROR_NULL);
  /* 13 is the length of the text without its terminating zero. */
  CHECK_STATUS(pavlshape_diagram_from_json("{\"format\": 1}", 13, &back), PAVLSHAPE_DIAGRAM_ERROR_FORMAT);
  /* The message starts with the path of the offending member inside the JSON. */
  CHECK(strcmp(pavlshape_diagram_last_error(), "/format: expected \"pavlshape-diagram\"") == 0);
  CHECK_STATUS(pavlshape_diagram_load("/nonexistent/doc.json", &back), PAVLSHAPE_DIAGRAM_ERROR_IO);
  edited = copy_json(d);
  CHECK(strcmp(first, edited) == 0);
  free(edited);

  /* Edits, queries, undo. */
  CHECK_STATUS(pavlshape_diagram_move(d, moved, 1, 10, 0), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_set_label(d, "a", "hello"), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_set_end(d, "c", 1, &free_end), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_hit_test(d, inside, 4, &hit), PAVLSHAPE_OK);
  /* The shape a was moved by 10 and now spans 10 to 110, so (20, 20) is inside it. */
  CHECK(hit.kind == PAVLSHAPE_DIAGRAM_HIT_SHAPE && strcmp(hit.id, "a") == 0);
  CHECK_STATUS(pavlshape_diagram_hit_test(d, far_point, 4, &hit), PAVLSHAPE_OK);
  /* A miss gives an empty id, not a null one, so strcmp can be used on it. */
  CHECK(hit.kind == PAVLSHAPE_DIAGRAM_HIT_NONE && strcmp(hit.id, "") == 0);
  CHECK_STATUS(pavlshape_diagram_marquee(d, box, &found, &count), PAVLSHAPE_OK);
  /* One end of c is at (500, 500), far below the box's bottom edge at 100, so a connector only
     partly inside is still found. */
  CHECK(count == 3 && strcmp(found[0], "a") == 0 && strcmp(found[1], "b") == 0 && strcmp(found[2], "c") == 0);
  CHECK_STATUS(pavlshape_diagram_shape_bounds(d, "a", &bounds), PAVLSHAPE_OK);
  CHECK(bounds.left == 10 && bounds.right == 110);
  /* Reuses the pointer freed above. This snapshot holds the three edits and is what the loaded
     file is compared with. */
  edited = copy_json(d);
  /* One undo for each of the move, the label and the new end. The done flag checked afterwards
     says that the third still had something to take back. */
  CHECK_STATUS(pavlshape_diagram_undo(d, &done), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_undo(d, &done), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_undo(d, &done), PAVLSHAPE_OK);
  CHECK(done == 1);
  {
    char* undone = copy_json(d);
    CHECK(strcmp(undone, first) == 0);
    free(undone);
  }
  /* The edits have to be redone before saving, or the loaded text would match first instead of
     edited. */
  CHECK_STATUS(pavlshape_diagram_redo(d, NULL), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_redo(d, NULL), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_redo(d, NULL), PAVLSHAPE_OK);

  /* Save and load give the same document. */
  fd = mkstemp(path);
  CHECK(fd >= 0);
  /* mkstemp has created the file and left it open. Only the name is needed, so the descriptor is
     closed and save writes over the empty file. */
  close(fd);
  CHECK_STATUS(pavlshape_diagram_save(d, path), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_load(path, &back), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_diagram_counts(back, &shapes, &connectors), PAVLSHAPE_OK);
  CHECK(shapes == 2 && connectors == 1);
  {
    char* loaded = copy_json(back);
    /* Equal text shows that the redo steps restored the edits and that saving and loading lost
       nothing. */
    CHECK(strcmp(loaded, edited) == 0);
    free(loaded);
  }
  unlink(path);

  free(first);
  free(edited);
  /* The loaded diagram is a second, independent object, so it needs its own free. */
  pavlshape_diagram_free(back);
  pavlshape_diagram_free(d);
  /* Builds and frees its own diagram and shares only the failure count, so it has to run before
     the count is read. */
  routes();
  if (failures != 0) fprintf(stderr, "%d failures\n", failures);
  /* Returns 0 or 1 rather than the count, because a POSIX exit status keeps only eight bits and
     256 failures would look like success. */
  return failures == 0 ? 0 : 1;
}
