/* The C interface from C: every catalogue shape through the same calls as
   the C++ objects get directly, the error codes, the borrowed arrays and
   the version. Compiled as C99 with -pedantic. */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "pavlshape/pavlshape_c.h"
#include "reference.h"

/* Counted by both macros and turned into the exit status by main; a failed check never stops the
   run by itself. */
static int failures = 0;
/* Printed with each failure. The same source line runs for every catalogue entry, so file and line
   alone would not tell which shape failed. */
static const char* context = "";

/* The do/while wrapper makes the macro one statement, so it can be the whole body of an unbraced
   if or for. Execution goes on after a failure, so code that needs the checked condition must test
   it again itself. */
#define CHECK(cond)                                                                         \
  do {                                                                                      \
    if (!(cond)) {                                                                          \
      ++failures;                                                                           \
      fprintf(stderr, "%s:%d: %s: CHECK(%s) failed\n", __FILE__, __LINE__, context, #cond); \
    }                                                                                       \
  } while (0)

/* A status and, for errors, a message from pavlshape_last_error. */
#define CHECK_STATUS(call, expected)                                                                            \
  do {                                                                                                          \
    int status_ = (call);                                                                                       \
    if (status_ != (expected)) {                                                                                \
      ++failures;                                                                                               \
      fprintf(stderr, "%s:%d: %s: %s gave %d (%s), expected %d\n", __FILE__, __LINE__, context, #call, status_, \
              pavlshape_last_error(), (expected));                                                              \
    } else if ((expected) != PAVLSHAPE_OK && pavlshape_last_error()[0] == '\0') {                               \
      ++failures;                                                                                               \
      fprintf(stderr, "%s:%d: %s: %s left no message\n", __FILE__, __LINE__, context, #call);                   \
    }                                                                                                           \
  } while (0)

/* Declared ahead because compare ends by calling it with the repaint box it has just read. */
static void geometry(pavlshape_shape* s, reference_shape* r, const int32_t box[4]);

/* Every array the C interface hands out equals the C++ object's. */
static void compare(pavlshape_shape* s, reference_shape* r, const char* step) {
  /* The reference side hands out flat coordinates, x and y in turn, so point i of the C array is
     matched with xy[2 * i] and xy[2 * i + 1]. */
  const pavlshape_point* points;
  const uint8_t* flags;
  const int32_t* xy;
  const uint8_t* rflags;
  const uint32_t* sizes;
  const uint32_t* rsizes;
  uint32_t n, rn, i;
  pavlshape_rect c;
  int32_t rc[4];
  char where[160];
  snprintf(where, sizeof where, "%s, %s", context, step);
  const char* saved = context;
  /* From here each failure names the step too. The buffer lives in this frame, so context has to
     be put back before returning. */
  context = where;

  CHECK_STATUS(pavlshape_nodes(s, &points, &flags, &n), PAVLSHAPE_OK);
  rn = reference_nodes(r, &xy, &rflags);
  CHECK(n == rn);
  /* Without this, two empty lists would agree and the loop below would check nothing. */
  CHECK(n > 0);
  /* Bounded by both counts: a mismatch has been reported above, and the loop must not read past
     the shorter array. */
  for (i = 0; i < n && i < rn; ++i) {
    CHECK(points[i].x == xy[2 * i] && points[i].y == xy[2 * i + 1]);
    CHECK(flags[i] == rflags[i]);
  }

  CHECK_STATUS(pavlshape_raw_points(s, &points, &n), PAVLSHAPE_OK);
  rn = reference_raw(r, &xy);
  CHECK(n == rn);
  for (i = 0; i < n && i < rn; ++i) CHECK(points[i].x == xy[2 * i] && points[i].y == xy[2 * i + 1]);
  /* Kept because the next call overwrites n, and the single-subpath case needs the raw point
     count. */
  const uint32_t raw_count = n;

  CHECK_STATUS(pavlshape_subpaths(s, &sizes, &n), PAVLSHAPE_OK);
  rn = reference_subpaths(r, &rsizes);
  /* The two interfaces differ here. The reference count is compared only from two subpaths up;
     below that the C interface must still report one subpath with a size. */
  if (rn >= 2) {
    CHECK(n == rn);
    for (i = 0; i < n && i < rn; ++i) CHECK(sizes[i] == rsizes[i]);
  } else {
    /* One subpath: its size is the whole raw point list. */
    CHECK(n == 1);
    /* The null test comes first so that a missing array is a counted failure and not a crash. */
    CHECK(sizes != NULL && sizes[0] == raw_count);
  }

  CHECK_STATUS(pavlshape_glyph_points(s, &points, &n), PAVLSHAPE_OK);
  rn = reference_glyphs(r, &xy);
  CHECK(n == rn);
  for (i = 0; i < n && i < rn; ++i) CHECK(points[i].x == xy[2 * i] && points[i].y == xy[2 * i + 1]);

  CHECK_STATUS(pavlshape_container(s, &c), PAVLSHAPE_OK);
  /* rc is filled in the order left, top, right, bottom. */
  reference_container(r, rc);
  CHECK(c.left == rc[0] && c.top == rc[1] && c.right == rc[2] && c.bottom == rc[3]);

  CHECK_STATUS(pavlshape_bounds(s, &c), PAVLSHAPE_OK);
  /* The middle argument picks the box: 0 for the plain bounds, 1 for the repaint bounds. */
  reference_bounds(r, 0, rc);
  CHECK(c.left == rc[0] && c.top == rc[1] && c.right == rc[2] && c.bottom == rc[3]);
  CHECK_STATUS(pavlshape_repaint_bounds(s, &c), PAVLSHAPE_OK);
  reference_bounds(r, 1, rc);
  CHECK(c.left == rc[0] && c.top == rc[1] && c.right == rc[2] && c.bottom == rc[3]);
  /* rc now holds the repaint box, which geometry takes its probe points from, so this call must
     follow the repaint read. */
  geometry(s, r, rc);
  context = saved;
}

/* Hit-testing, distance, sites and perimeter points at a few points of the
   repaint box `box` (its centre, a corner and a point outside). */
static void geometry(pavlshape_shape* s, reference_shape* r, const int32_t box[4]) {
  /* For a box 10,20,250,180 the probes are (130,100), (13,23) and (290,205). */
  const int32_t probes[3][2] = {
      {(box[0] + box[2]) / 2, (box[1] + box[3]) / 2}, {box[0] + 3, box[1] + 3}, {box[2] + 40, box[3] + 25}};
  /* Room for eight sites; rxy holds two numbers for each of them. A shape with more sites needs
     all three arrays enlarged, along with the 8s below. */
  pavlshape_site sites[8];
  int32_t rxy[16];
  const char* rnames[8];
  /* n starts above the limit of 8, so a count call that returned success without writing it would
     fail the check below. */
  size_t n = 99, rn, i;
  for (i = 0; i < 3; ++i) {
    const int32_t x = probes[i][0], y = probes[i][1];
    /* Starting at -1 keeps an output that was never written from passing for a plain 0. */
    int inside = -1, found = -1;
    double d = -1;
    pavlshape_point p = {0, 0};
    int32_t rp[2] = {0, 0};
    CHECK_STATUS(pavlshape_contains(s, x, y, &inside), PAVLSHAPE_OK);
    CHECK(inside == reference_contains(r, x, y));
    CHECK_STATUS(pavlshape_distance(s, x, y, &d), PAVLSHAPE_OK);
    /* Compared exactly, without a tolerance: the C call must return the very same double as the
       C++ object. */
    CHECK(d == reference_distance(r, x, y));
    CHECK_STATUS(pavlshape_perimeter_point(s, x, y, &p, &found), PAVLSHAPE_OK);
    CHECK(found == reference_perimeter_point(r, x, y, rp));
    /* The coordinates count only when a point was found; otherwise just the two found flags have
       to agree. */
    if (found) CHECK(p.x == rp[0] && p.y == rp[1]);
  }
  /* Asking for the count alone, then for the sites. */
  CHECK_STATUS(pavlshape_sites(s, NULL, 0, &n), PAVLSHAPE_OK);
  rn = reference_sites(r, rxy, rnames);
  CHECK(n == rn && n <= 8);
  /* The second call passes the real capacity, and n is written again with the number of sites. */
  CHECK_STATUS(pavlshape_sites(s, sites, 8, &n), PAVLSHAPE_OK);
  /* The limit of 8 is repeated because a failed count check above does not stop the loop from
     running. */
  for (i = 0; i < n && i < rn && i < 8; ++i) {
    CHECK(strcmp(sites[i].name, rnames[i]) == 0);
    CHECK(sites[i].point.x == rxy[2 * i] && sites[i].point.y == rxy[2 * i + 1]);
  }
}

/* The first W/X/Y/Z letter the shape has, or 0. */
static char first_letter(pavlshape_shape* s) {
  /* The order decides the result: a shape with both X and Y is driven through X. */
  const char* letters = "WXYZ";
  int i;
  for (i = 0; i < 4; ++i) {
    /* With all three outputs null the call serves as a question: only the status matters, and
       success means the shape has that adjustment. This relies on null outputs being accepted
       here, unlike in most other getters. */
    if (pavlshape_get_percent(s, letters[i], NULL, NULL, NULL) == PAVLSHAPE_OK) return letters[i];
  }
  return 0;
}

/* Takes one catalogue entry through a fixed series of changes, making each on the C handle and on
   the reference object, and compares the two after each step. State carries over from step to
   step, so a change made on one side only would also upset the later comparisons. The arguments
   choose the straight form and the flip-honour bit for both sides. */
static void drive(size_t index, int straight, int flip_honour) {
  pavlshape_entry e;
  pavlshape_shape* s = NULL;
  pavlshape_shape* by_type = NULL;
  pavlshape_shape* copy = NULL;
  reference_shape* r;
  uint32_t glyphs = 0;
  char where[120];

  CHECK_STATUS(pavlshape_catalog_entry(index, &e), PAVLSHAPE_OK);
  snprintf(where, sizeof where, "%s%s%s", e.name, straight ? " straight" : "", flip_honour ? " flip-honour" : "");
  context = where;
  CHECK_STATUS(pavlshape_create(e.name, straight, flip_honour, &s), PAVLSHAPE_OK);
  /* The failure is already counted, and the remaining calls need a handle. */
  if (s == NULL) return;
  /* The second handle only shows that the type number leads back to the same entry; it is
     destroyed before the drawing calls start. */
  CHECK_STATUS(pavlshape_create_by_type(e.type, straight, flip_honour, &by_type), PAVLSHAPE_OK);
  if (by_type != NULL) {
    pavlshape_entry again;
    CHECK_STATUS(pavlshape_entry_of(by_type, &again), PAVLSHAPE_OK);
    CHECK(strcmp(again.name, e.name) == 0 && again.type == e.type);
    pavlshape_destroy(by_type);
  }
  /* The reference object is made from the catalogue index, the C handle from the name, so a name
     that resolved to another entry would show up in the comparisons. */
  r = reference_create(index, straight, flip_honour);

  /* A mirrored rectangle for the flip-honour runs: that is where the bit matters. */
  if (flip_honour) {
    /* Left is greater than right and top greater than bottom, so the shape is mirrored both ways. */
    CHECK_STATUS(pavlshape_initialize(s, 250, 180, 10, 20), PAVLSHAPE_OK);
    CHECK(reference_initialize(r, 250, 180, 10, 20) == 1);
  } else {
    CHECK_STATUS(pavlshape_initialize(s, 10, 20, 250, 180), PAVLSHAPE_OK);
    CHECK(reference_initialize(r, 10, 20, 250, 180) == 1);
  }
  compare(s, r, "initialize");

  CHECK_STATUS(pavlshape_glyph_count(s, &glyphs), PAVLSHAPE_OK);
  /* The live shape and its catalogue entry must agree on the number of glyphs. */
  CHECK(glyphs == e.glyphs);
  if (glyphs > 0) {
    const pavlshape_point* g;
    uint32_t n;
    /* Starts at a value that is no glyph index, so an unwritten result cannot pass for glyph 0. */
    int32_t hit = -2;
    CHECK_STATUS(pavlshape_glyph_points(s, &g, &n), PAVLSHAPE_OK);
    /* Copied by value: g is a borrowed array that the drag below may replace, and the position is
       still needed for the reference drag. */
    const pavlshape_point at = g[0];
    /* The lowest index wins a hit test, so glyph 0's own position hits 0. */
    CHECK_STATUS(pavlshape_hit_glyph(s, at.x, at.y, &hit), PAVLSHAPE_OK);
    CHECK(hit == 0);
    /* The target is relative to the glyph: from (100,50) it would move to (117,37). Both sides get
       the same target, and whatever limits the shape applies must then give equal results. */
    CHECK_STATUS(pavlshape_drag(s, 0, at.x + 17, at.y - 13), PAVLSHAPE_OK);
    reference_drag(r, 0, at.x + 17, at.y - 13);
    compare(s, r, "drag");
  }

  {
    /* One adjustment per shape is tried: the first letter it has or, failing that, the first value
       of glyph 0. */
    const char letter = first_letter(s);
    float value = 0, min = 0, max = 0;
    if (letter != 0) {
      CHECK_STATUS(pavlshape_get_percent(s, letter, &value, &min, &max), PAVLSHAPE_OK);
      CHECK(min <= value && value <= max);
      /* The midpoint lies inside the range just read, so the setter is given a legal value for
         every shape: a range of 0 to 0.5 gives 0.25. */
      CHECK_STATUS(pavlshape_set_percent(s, letter, (min + max) / 2), PAVLSHAPE_OK);
      /* Setting and rendering are separate calls on both sides; the reference needs its render
         before its arrays can be compared. */
      CHECK_STATUS(pavlshape_render(s), PAVLSHAPE_OK);
      reference_set_percent(r, letter, (min + max) / 2);
      reference_render(r);
      compare(s, r, "percent");
    } else if (glyphs > 0) {
      int32_t dof = 0;
      CHECK_STATUS(pavlshape_glyph_dof(s, 0, &dof), PAVLSHAPE_OK);
      /* A glyph with no degree of freedom has no percent to set, so such a shape goes straight on
         to the adjust step. */
      if (dof > 0) {
        CHECK_STATUS(pavlshape_get_glyph_percent(s, 0, 0, &value, &min, &max), PAVLSHAPE_OK);
        CHECK_STATUS(pavlshape_set_glyph_percent(s, 0, 0, (min + max) / 2), PAVLSHAPE_OK);
        /* Null for min and max leaves the limits from the first read in place, which the next line
           needs to work out the expected value. */
        CHECK_STATUS(pavlshape_get_glyph_percent(s, 0, 0, &value, NULL, NULL), PAVLSHAPE_OK);
        CHECK(value == (min + max) / 2);
        /* Adjusting to a rectangle renders the new percent. In a flip-honour run it also replaces
           the mirrored rectangle with an upright one. */
        CHECK_STATUS(pavlshape_adjust(s, 10, 20, 250, 180), PAVLSHAPE_OK);
        reference_set_glyph_percent(r, 0, 0, (min + max) / 2);
        reference_adjust(r, 10, 20, 250, 180);
        compare(s, r, "glyph percent");
      }
    }
  }

  /* Moves the origin below zero and changes the proportions, from 240 by 160 to 300 by 90. */
  CHECK_STATUS(pavlshape_adjust(s, -40, 0, 260, 90), PAVLSHAPE_OK);
  reference_adjust(r, -40, 0, 260, 90);
  compare(s, r, "adjust");

  /* A copy outlives its original and renders on its own. */
  CHECK_STATUS(pavlshape_copy(s, &copy), PAVLSHAPE_OK);
  /* The original goes before the copy is first read, so a copy that still leaned on its memory
     would be caught. */
  pavlshape_destroy(s);
  if (copy != NULL) {
    int curve = -1, honour = -1;
    /* The reference object is not copied. It has had the same calls as the original, so it stands
       for the copy from here on. */
    compare(copy, r, "copy");
    /* Taller than wide, unlike the rectangles used so far. */
    CHECK_STATUS(pavlshape_adjust(copy, 0, 0, 120, 240), PAVLSHAPE_OK);
    reference_adjust(r, 0, 0, 120, 240);
    compare(copy, r, "copy adjusted");
    CHECK_STATUS(pavlshape_is_curve(copy, &curve), PAVLSHAPE_OK);
    CHECK(curve == 0 || curve == 1);
    /* Only the straight form has a known answer; the ordinary form may be curved or not, depending
       on the shape. */
    if (straight) CHECK(curve == 0);
    CHECK_STATUS(pavlshape_flip_honour(copy, &honour), PAVLSHAPE_OK);
    /* The flag must come back as exactly 0 or 1. */
    CHECK(honour == (flip_honour != 0));
  }
  /* copy is still null if the copy call failed; errors() also passes null to destroy. */
  pavlshape_destroy(copy);
  reference_destroy(r);
}

/* Drives each entry in three forms: ordinary, straight, and flip-honour. Straight and flip-honour
   are not combined. */
static void every_shape(void) {
  const size_t count = pavlshape_catalog_count();
  size_t i;
  /* A catalogue that came out empty or cut short would otherwise pass with few or no checks made. */
  CHECK(count >= 90);
  for (i = 0; i < count; ++i) {
    drive(i, 0, 0);
    drive(i, 1, 0);
    drive(i, 0, 1);
  }
}

/* Goes through the refusals in groups: creation, catalogue index, null handle, uninitialised
   shape, null output, and bad glyphs, letters or numbers. Each call is meant to have a single
   thing wrong with it, so that the status can be put down to that. The end then shows that the
   refused calls left no trace. */
static void errors(void) {
  pavlshape_shape* s = NULL;
  pavlshape_shape* out = (pavlshape_shape*)&s; /* not null, so that clearing it shows */
  const pavlshape_point* points;
  const uint8_t* flags;
  const uint32_t* sizes;
  const char* text;
  pavlshape_entry e;
  pavlshape_rect rect;
  uint32_t n;
  pavlshape_point point;
  size_t count;
  double distance;
  int32_t i32;
  int flag;
  float f;
  context = "errors";

  /* Creation. */
  CHECK_STATUS(pavlshape_create("arow-right", 0, 0, &out), PAVLSHAPE_ERROR_UNKNOWN_SHAPE);
  /* A failed create must clear the output, so a caller that skips the status finds null and not a
     stale pointer. */
  CHECK(out == NULL);
  /* The misspelt name also has to bring a suggestion, not just the error. */
  CHECK(strstr(pavlshape_last_error(), "closest names: arrow-right") != NULL);
  CHECK_STATUS(pavlshape_create("", 0, 0, &out), PAVLSHAPE_ERROR_UNKNOWN_SHAPE);
  CHECK_STATUS(pavlshape_create(NULL, 0, 0, &out), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_create("arrow-right", 0, 0, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_create_by_type(9999, 0, 0, &out), PAVLSHAPE_ERROR_UNKNOWN_SHAPE);
  CHECK_STATUS(pavlshape_create_by_type(15, 0, 0, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_copy(NULL, &out), PAVLSHAPE_ERROR_NULL);
  CHECK(out == NULL);
  /* There is no status to look at; returning normally is the whole test. */
  pavlshape_destroy(NULL);

  /* The catalogue. */
  CHECK_STATUS(pavlshape_catalog_entry(pavlshape_catalog_count(), &e), PAVLSHAPE_ERROR_INDEX);
  /* The largest size_t, which would wrap round to 0 if the bound were tested by adding one to the
     index. */
  CHECK_STATUS(pavlshape_catalog_entry((size_t)-1, &e), PAVLSHAPE_ERROR_INDEX);
  CHECK_STATUS(pavlshape_catalog_entry(0, NULL), PAVLSHAPE_ERROR_NULL);

  /* Every call on a null handle. */
  CHECK_STATUS(pavlshape_entry_of(NULL, &e), PAVLSHAPE_ERROR_NULL);
  /* The other arguments in this group are valid, so the null handle alone accounts for the error. */
  CHECK_STATUS(pavlshape_initialize(NULL, 0, 0, 10, 10), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_adjust(NULL, 0, 0, 10, 10), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_render(NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_drag(NULL, 0, 1, 1), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_hit_glyph(NULL, 1, 1, &i32), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_set_percent(NULL, 'X', 0.1f), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_get_percent(NULL, 'X', &f, &f, &f), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_count(NULL, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_dof(NULL, 0, &i32), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_set_glyph_percent(NULL, 0, 0, 0.1f), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_get_glyph_percent(NULL, 0, 0, &f, &f, &f), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_nodes(NULL, &points, &flags, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_raw_points(NULL, &points, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_subpaths(NULL, &sizes, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_points(NULL, &points, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_container(NULL, &rect), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_is_curve(NULL, &flag), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_flip_honour(NULL, &flag), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_json(NULL, &text), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_bounds(NULL, &rect), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_repaint_bounds(NULL, &rect), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_contains(NULL, 0, 0, &flag), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_distance(NULL, 0, 0, &distance), PAVLSHAPE_ERROR_NULL);
  /* A null array with capacity 0 is the legal way to ask for the count, so here too only the
     handle is at fault. */
  CHECK_STATUS(pavlshape_sites(NULL, NULL, 0, &count), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_perimeter_point(NULL, 0, 0, &point, &flag), PAVLSHAPE_ERROR_NULL);

  CHECK_STATUS(pavlshape_create("arrow-right", 0, 0, &s), PAVLSHAPE_OK);
  if (s == NULL) return;

  /* Before a successful Initialize. */
  CHECK_STATUS(pavlshape_drag(s, 0, 1, 1), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  CHECK_STATUS(pavlshape_adjust(s, 0, 0, 10, 10), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  CHECK_STATUS(pavlshape_render(s), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  /* Reading the arrays before Initialize is no error: the calls succeed and report nothing. The
     bounds, hit test and sites below do fail, as they have no empty answer to give. */
  CHECK_STATUS(pavlshape_nodes(s, &points, &flags, &n), PAVLSHAPE_OK);
  CHECK(n == 0);
  CHECK_STATUS(pavlshape_subpaths(s, &sizes, &n), PAVLSHAPE_OK);
  CHECK(n == 0 && sizes == NULL);
  CHECK_STATUS(pavlshape_bounds(s, &rect), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  CHECK_STATUS(pavlshape_contains(s, 0, 0, &flag), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  CHECK_STATUS(pavlshape_sites(s, NULL, 0, &count), PAVLSHAPE_ERROR_NOT_INITIALIZED);
  /* The rectangle is only 1 wide. The message must repeat the numbers as they were passed. */
  CHECK_STATUS(pavlshape_initialize(s, 10, 0, 11, 50), PAVLSHAPE_ERROR_REFUSED_RECT);
  CHECK(strstr(pavlshape_last_error(), "10,0,11,50: Initialize refused the rectangle") != NULL);
  /* 67108865 is 2^26 + 1. In Initialize it counts as a refused rectangle, while drag and adjust
     below report a coordinate that large as out of range. */
  CHECK_STATUS(pavlshape_initialize(s, 0, 0, 67108865, 50), PAVLSHAPE_ERROR_REFUSED_RECT);
  /* The same handle must still initialise after two refusals, and the rest of this function needs
     it live. */
  CHECK_STATUS(pavlshape_initialize(s, 0, 0, 240, 160), PAVLSHAPE_OK);

  /* Null outputs on a live handle. */
  CHECK_STATUS(pavlshape_entry_of(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_hit_glyph(s, 1, 1, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_count(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_dof(s, 0, NULL), PAVLSHAPE_ERROR_NULL);
  /* The three outputs are nulled one at a time, since a single call with all of them null would
     not show that each is checked. */
  CHECK_STATUS(pavlshape_nodes(s, &points, NULL, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_nodes(s, NULL, &flags, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_nodes(s, &points, &flags, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_raw_points(s, NULL, &n), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_subpaths(s, &sizes, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_glyph_points(s, &points, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_container(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_is_curve(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_flip_honour(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_json(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_bounds(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_repaint_bounds(s, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_contains(s, 0, 0, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_distance(s, 0, 0, NULL), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_sites(s, NULL, 0, NULL), PAVLSHAPE_ERROR_NULL);
  /* A null array is an error as soon as the capacity is not 0. */
  CHECK_STATUS(pavlshape_sites(s, NULL, 4, &count), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_perimeter_point(s, 0, 0, NULL, &flag), PAVLSHAPE_ERROR_NULL);
  CHECK_STATUS(pavlshape_perimeter_point(s, 0, 0, &point, NULL), PAVLSHAPE_ERROR_NULL);

  /* What the shape does not have, and numbers out of range. */
  CHECK_STATUS(pavlshape_drag(s, 1, 10, 10), PAVLSHAPE_ERROR_NO_SUCH_GLYPH);
  /* The whole text is compared, including the singular "glyph" for a shape that has just one. */
  CHECK(strcmp(pavlshape_last_error(), "arrow-right has 1 glyph (0)") == 0);
  /* The largest 32-bit index, which would turn into -1 if it were handled as a signed number. */
  CHECK_STATUS(pavlshape_drag(s, 4294967295u, 10, 10), PAVLSHAPE_ERROR_NO_SUCH_GLYPH);
  CHECK_STATUS(pavlshape_drag(s, 0, 67108865, 10), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK_STATUS(pavlshape_adjust(s, 0, 0, -67108865, 10), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK_STATUS(pavlshape_glyph_dof(s, 1, &i32), PAVLSHAPE_ERROR_NO_SUCH_GLYPH);
  CHECK_STATUS(pavlshape_set_percent(s, 'W', 0.1f), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);
  CHECK(strcmp(pavlshape_last_error(), "arrow-right has no W adjustment (it has X, Y)") == 0);
  /* Q is no adjustment letter for any shape tried here, yet it gets the same status as W, which
     this shape merely lacks. */
  CHECK_STATUS(pavlshape_set_percent(s, 'Q', 0.1f), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);
  CHECK_STATUS(pavlshape_get_percent(s, 'Z', &f, NULL, NULL), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);
  CHECK_STATUS(pavlshape_set_percent(s, 'X', (float)NAN), PAVLSHAPE_ERROR_NOT_A_NUMBER);
  CHECK_STATUS(pavlshape_set_percent(s, 'X', (float)INFINITY), PAVLSHAPE_ERROR_NOT_A_NUMBER);
  /* Not zero, but below the smallest normal float of about 1.18e-38, so it is reported as out of
     range and not as "not a number". */
  CHECK_STATUS(pavlshape_set_percent(s, 'X', 1e-40f), PAVLSHAPE_ERROR_OUT_OF_RANGE);
  CHECK(strstr(pavlshape_last_error(), "out of the range of a single-precision value") != NULL);
  /* Glyph 0 exists but has no value at index 2; the next call has a valid index and a missing
     glyph, and the statuses must tell the two apart. */
  CHECK_STATUS(pavlshape_set_glyph_percent(s, 0, 2, 0.1f), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);
  CHECK_STATUS(pavlshape_set_glyph_percent(s, 3, 0, 0.1f), PAVLSHAPE_ERROR_NO_SUCH_GLYPH);
  CHECK_STATUS(pavlshape_set_glyph_percent(s, 0, 0, (float)NAN), PAVLSHAPE_ERROR_NOT_A_NUMBER);
  CHECK_STATUS(pavlshape_get_glyph_percent(s, 0, 5, &f, NULL, NULL), PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT);

  /* A refused call changes nothing: the percent is still the default and
     the JSON records only the calls that were made. */
  CHECK_STATUS(pavlshape_get_percent(s, 'x', &f, NULL, NULL), PAVLSHAPE_OK);
  /* An exact comparison is fine because a float holds 0.5 exactly. The read above also shows that
     a lower-case letter is accepted. */
  CHECK(f == 0.5f);
  CHECK_STATUS(pavlshape_json(s, &text), PAVLSHAPE_OK);
  CHECK(strstr(text, "\"Initialize(0,0,240,160)\"") != NULL);
  /* Any recorded setter or drag would leave its name in the text, so finding neither shows that
     the refused calls were not logged. */
  CHECK(strstr(text, "Percent") == NULL && strstr(text, "DragGlyph") == NULL);
  pavlshape_destroy(s);
}

/* The README's promise: arrays stay valid until the next render, and a
   render hands out the new state. */
static void borrowed_arrays(void) {
  /* Two handles get the same calls, except that s is read straight after the setter while twin is
     rendered explicitly first. Equal nodes show that the read brought s up to date by itself. */
  pavlshape_shape* s = NULL;
  pavlshape_shape* twin = NULL;
  const pavlshape_point* before;
  const pavlshape_point* after;
  const uint8_t* flags;
  uint32_t n, m, i;
  context = "borrowed arrays";
  CHECK_STATUS(pavlshape_create("arrow-right", 0, 0, &s), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_create("arrow-right", 0, 0, &twin), PAVLSHAPE_OK);
  if (s == NULL || twin == NULL) return;
  CHECK_STATUS(pavlshape_initialize(s, 0, 0, 200, 100), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_initialize(twin, 0, 0, 200, 100), PAVLSHAPE_OK);
  /* Reads are kept: the same array until the next change. */
  CHECK_STATUS(pavlshape_nodes(s, &before, &flags, &n), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_nodes(s, &after, &flags, &m), PAVLSHAPE_OK);
  /* Compares the addresses, not the contents: a second read must not build a new array. */
  CHECK(after == before && m == n);
  /* A read after a setter sees it, as after an explicit render. */
  CHECK_STATUS(pavlshape_set_percent(s, 'Y', 0.9f), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_nodes(s, &after, &flags, &m), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_set_percent(twin, 'Y', 0.9f), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_render(twin), PAVLSHAPE_OK);
  /* before now points into twin's array. The one it held from s is not read again, since s has
     changed since then. */
  CHECK_STATUS(pavlshape_nodes(twin, &before, &flags, &n), PAVLSHAPE_OK);
  CHECK(m == n);
  for (i = 0; i < m && i < n; ++i) CHECK(after[i].x == before[i].x && after[i].y == before[i].y);
  pavlshape_destroy(s);
  pavlshape_destroy(twin);
}

/* Handles are grabbed where they are drawn; ending the gesture changes no
   output; glyphs at the edge of the 32-bit range keep their squares right
   side out. */
static void handles(void) {
  /* Works through two shapes: arrow-right for finding a handle after a drag and after a setter,
     then parallelogram for coordinates beyond the 32-bit range. */
  pavlshape_shape* s = NULL;
  const pavlshape_point* glyphs;
  const char* text;
  char* before;
  uint32_t count;
  int32_t glyph = -1;
  pavlshape_rect r;
  context = "handles";
  CHECK_STATUS(pavlshape_create("arrow-right", 0, 0, &s), PAVLSHAPE_OK);
  if (s == NULL) return;
  CHECK_STATUS(pavlshape_initialize(s, 0, 0, 240, 160), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_drag(s, 0, 160, 140), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_hit_glyph(s, 160, 140, &glyph), PAVLSHAPE_OK);
  CHECK(glyph == 0);
  /* After a setter, the handle is found where the setter put it. */
  CHECK_STATUS(pavlshape_set_percent(s, 'X', 0.9f), PAVLSHAPE_OK);
  /* The position is read back, not computed, because the setter has moved the handle away from
     (160,140). */
  CHECK_STATUS(pavlshape_glyph_points(s, &glyphs, &count), PAVLSHAPE_OK);
  CHECK(count == 1);
  if (count == 1) {
    CHECK_STATUS(pavlshape_hit_glyph(s, glyphs[0].x, glyphs[0].y, &glyph), PAVLSHAPE_OK);
    CHECK(glyph == 0);
  }
  CHECK_STATUS(pavlshape_json(s, &text), PAVLSHAPE_OK);
  /* The JSON text is borrowed and may be replaced by the next call, so it is copied, with one byte
     more for the terminator. */
  before = malloc(strlen(text) + 1);
  if (before != NULL) {
    strcpy(before, text);
    CHECK_STATUS(pavlshape_end_drag(s), PAVLSHAPE_OK);
    CHECK_STATUS(pavlshape_json(s, &text), PAVLSHAPE_OK);
    CHECK(strcmp(before, text) == 0);
    free(before);
  }
  pavlshape_destroy(s);

  CHECK_STATUS(pavlshape_create("parallelogram", 0, 0, &s), PAVLSHAPE_OK);
  /* The old handle has been destroyed, but a failed create clears its output, so this test does
     not see the stale pointer. */
  if (s == NULL) return;
  CHECK_STATUS(pavlshape_initialize(s, 0, 0, 240, 160), PAVLSHAPE_OK);
  /* Close to the largest float, about 3.4e38, so it is accepted as a number while the coordinates
     it leads to are far beyond 32 bits. */
  CHECK_STATUS(pavlshape_set_glyph_percent(s, 0, 0, 3e38f), PAVLSHAPE_OK);
  /* Renders with the huge percent; the rectangle itself stays as it was. */
  CHECK_STATUS(pavlshape_adjust(s, 0, 0, 240, 160), PAVLSHAPE_OK);
  CHECK_STATUS(pavlshape_repaint_bounds(s, &r), PAVLSHAPE_OK);
  /* A handle square that wrapped round at the edge of the range could leave a side on the wrong
     side of its opposite. */
  CHECK(r.left <= r.right && r.top <= r.bottom);
  CHECK_STATUS(pavlshape_json(s, &text), PAVLSHAPE_OK);
  /* 2147483647 is the largest 32-bit integer; finding it in the output shows the coordinate was
     held at the limit and did not wrap. */
  CHECK(strstr(text, "2147483647") != NULL);
  pavlshape_destroy(s);
}

static void version_and_messages(void) {
  char expected[32];
  int status;
  context = "version";
  /* Builds the text from the three numeric macros, so the numbers, the string macro, the library
     and the build must all agree. A version change has to reach each of them. */
  snprintf(expected, sizeof expected, "%d.%d.%d", PAVLSHAPE_VERSION_MAJOR, PAVLSHAPE_VERSION_MINOR,
           PAVLSHAPE_VERSION_PATCH);
  CHECK(strcmp(pavlshape_version(), expected) == 0);
  CHECK(strcmp(pavlshape_version(), PAVLSHAPE_VERSION_STRING) == 0);
  /* The build's version, from CMake's project(). */
  CHECK(strcmp(pavlshape_version(), PAVLSHAPE_TEST_PROJECT_VERSION) == 0);

  CHECK(strcmp(pavlshape_status_message(PAVLSHAPE_OK), "success") == 0);
  /* Relies on the error codes being consecutive, from the null error up to the internal one. */
  for (status = PAVLSHAPE_ERROR_NULL; status <= PAVLSHAPE_ERROR_INTERNAL; ++status) {
    const char* m = pavlshape_status_message(status);
    int other;
    CHECK(m != NULL && m[0] != '\0' && strcmp(m, "unknown status") != 0);
    /* Each message is compared with those of all lower codes, so no two statuses can share a text. */
    for (other = 0; other < status; ++other) CHECK(strcmp(m, pavlshape_status_message(other)) != 0);
  }
  CHECK(strcmp(pavlshape_status_message(-1), "unknown status") == 0);
  /* A code added after the internal error makes this line fail until the loop above is extended to
     cover it. */
  CHECK(strcmp(pavlshape_status_message(PAVLSHAPE_ERROR_INTERNAL + 1), "unknown status") == 0);
  CHECK(strcmp(pavlshape_status_message(2147483647), "unknown status") == 0);
}

/* Each test sets its own context and makes its own handles, so none depends on one that ran
   earlier. */
int main(void) {
  version_and_messages();
  errors();
  borrowed_arrays();
  handles();
  every_shape();
  /* A nonzero exit status is what tells the test runner that a check failed. */
  if (failures != 0) {
    fprintf(stderr, "%d checks failed\n", failures);
    return 1;
  }
  /* The 3 stands for the drive calls per entry in every_shape and has to be changed along with
     them. */
  printf("c_api_test: %u catalogue entries checked, 3 call sequences each\n", (unsigned)pavlshape_catalog_count());
  return 0;
}
