/* The C interface to diagrams: documents of catalogue shapes and connectors,
   loaded, edited with undo, queried and saved exactly as the C++ library
   pavlshape::diagram does it (file format: docs/diagram.md).

   It lives in a library of its own, libpavlshape_diagram_c (CMake target
   pavlshape::diagram_c), and follows the conventions of pavlshape_c.h:
   - Every function that can fail returns a status: PAVLSHAPE_OK, one of the
     PAVLSHAPE_ERROR_ codes of pavlshape_c.h, or one of the two below. No C++
     exception crosses this interface. A null handle or a null required
     pointer gives PAVLSHAPE_ERROR_NULL and changes nothing.
   - On failure, pavlshape_diagram_last_error() gives the one-line message of
     the failed call, e.g. "/shapes/3/rect: expected [left, top, right,
     bottom], 4 integers".
   - A call that fails changes nothing.
   - Texts are UTF-8 and NUL-terminated. Borrowed results (the JSON text, the
     ids of a hit or a marquee) belong to the handle and stay valid until the
     next call on it; copy what you keep.
   - One thread per handle at a time. */
#ifndef PAVLSHAPE_PAVLSHAPE_DIAGRAM_C_H
#define PAVLSHAPE_PAVLSHAPE_DIAGRAM_C_H

#include <stddef.h>
#include <stdint.h>

#include "pavlshape/pavlshape_c.h"

#ifdef __cplusplus
extern "C" {
#endif

enum {
  PAVLSHAPE_DIAGRAM_ERROR_FORMAT = 100, /* a document refused on load (the message names the place) */
  PAVLSHAPE_DIAGRAM_ERROR_IO = 101      /* a file that cannot be read or saved; a saved-over file is intact */
};

typedef struct pavlshape_diagram pavlshape_diagram;

/* One end of a connector: glued to `shape` at `site` ("top", "right",
   "bottom", "left", "tip" or "perimeter"), or, when `shape` is NULL, the free
   point `point`. */
typedef struct pavlshape_diagram_end {
  const char* shape;
  const char* site;
  pavlshape_point point;
} pavlshape_diagram_end;

enum {
  PAVLSHAPE_DIAGRAM_HIT_NONE = 0,
  PAVLSHAPE_DIAGRAM_HIT_HANDLE = 1,
  PAVLSHAPE_DIAGRAM_HIT_SHAPE = 2,
  PAVLSHAPE_DIAGRAM_HIT_CONNECTOR = 3
};

typedef struct pavlshape_diagram_hit {
  int kind;       /* PAVLSHAPE_DIAGRAM_HIT_ */
  const char* id; /* borrowed; "" for none */
  int glyph;      /* the handle's glyph, or -1 */
} pavlshape_diagram_hit;

/* How a connector's points are made: its ends' positions, or horizontal and
   vertical segments around every shape's bounds grown by the connector's
   margin (docs/diagram.md, "Orthogonal routes"). */
enum { PAVLSHAPE_DIAGRAM_ROUTE_STRAIGHT = 0, PAVLSHAPE_DIAGRAM_ROUTE_ORTHOGONAL = 1 };

/* A connector's route status: a true route, or why it got the fallback route
   (straight out of each end, then one bend; it may cross shapes). */
enum {
  PAVLSHAPE_DIAGRAM_ROUTED = 0,
  PAVLSHAPE_DIAGRAM_NO_ROUTE = 1, /* no route avoids the grown shapes */
  PAVLSHAPE_DIAGRAM_WORK_CAP = 2  /* the router's search reached its work cap */
};

PAVLSHAPE_C_API const char* pavlshape_diagram_last_error(void);

/* Creating and freeing. */
PAVLSHAPE_C_API int pavlshape_diagram_new(pavlshape_diagram** out);
PAVLSHAPE_C_API int pavlshape_diagram_from_json(const char* text, size_t length, pavlshape_diagram** out);
PAVLSHAPE_C_API int pavlshape_diagram_load(const char* path, pavlshape_diagram** out);
PAVLSHAPE_C_API void pavlshape_diagram_free(pavlshape_diagram* d);

/* The canonical text (borrowed), and an atomic save. */
PAVLSHAPE_C_API int pavlshape_diagram_to_json(pavlshape_diagram* d, const char** text, size_t* length);
PAVLSHAPE_C_API int pavlshape_diagram_save(pavlshape_diagram* d, const char* path);

PAVLSHAPE_C_API int pavlshape_diagram_counts(pavlshape_diagram* d, size_t* shapes, size_t* connectors);

/* Edits: each one undo step. `ids` is an array of `count` ids. */
PAVLSHAPE_C_API int pavlshape_diagram_add_shape(pavlshape_diagram* d, const char* id, const char* shape,
                                                pavlshape_rect rect, double rotation);
PAVLSHAPE_C_API int pavlshape_diagram_add_connector(pavlshape_diagram* d, const char* id,
                                                    const pavlshape_diagram_end* from, const pavlshape_diagram_end* to);
PAVLSHAPE_C_API int pavlshape_diagram_remove(pavlshape_diagram* d, const char* const* ids, size_t count);
PAVLSHAPE_C_API int pavlshape_diagram_reorder(pavlshape_diagram* d, const char* id, size_t index);
PAVLSHAPE_C_API int pavlshape_diagram_move(pavlshape_diagram* d, const char* const* ids, size_t count, int32_t dx,
                                           int32_t dy);
PAVLSHAPE_C_API int pavlshape_diagram_resize(pavlshape_diagram* d, const char* const* ids, size_t count,
                                             pavlshape_rect from, pavlshape_rect to);
PAVLSHAPE_C_API int pavlshape_diagram_rotate(pavlshape_diagram* d, const char* const* ids, size_t count, double degrees,
                                             double cx, double cy);
PAVLSHAPE_C_API int pavlshape_diagram_drag_handle(pavlshape_diagram* d, const char* id, int glyph,
                                                  pavlshape_point point);
PAVLSHAPE_C_API int pavlshape_diagram_set_adjustment(pavlshape_diagram* d, const char* id, char letter, float value);
PAVLSHAPE_C_API int pavlshape_diagram_set_label(pavlshape_diagram* d, const char* id, const char* text);
/* which: 0 the connector's `from` end, 1 its `to` end. */
PAVLSHAPE_C_API int pavlshape_diagram_set_end(pavlshape_diagram* d, const char* connector, int which,
                                              const pavlshape_diagram_end* end);
/* route: PAVLSHAPE_DIAGRAM_ROUTE_; any other value gives PAVLSHAPE_ERROR_INVALID. */
PAVLSHAPE_C_API int pavlshape_diagram_set_route(pavlshape_diagram* d, const char* connector, int route);
/* The clearance an orthogonal route keeps from every shape, 0..10000 (8 for a
   new connector; any other value gives PAVLSHAPE_ERROR_OUT_OF_RANGE); the
   connector's other style fields stay. */
PAVLSHAPE_C_API int pavlshape_diagram_set_margin(pavlshape_diagram* d, const char* connector, int32_t margin);
/* `done` (may be NULL) is 1 when there was a step to undo or redo. */
PAVLSHAPE_C_API int pavlshape_diagram_undo(pavlshape_diagram* d, int* done);
PAVLSHAPE_C_API int pavlshape_diagram_redo(pavlshape_diagram* d, int* done);

/* Queries. */
PAVLSHAPE_C_API int pavlshape_diagram_hit_test(pavlshape_diagram* d, pavlshape_point point, double tolerance,
                                               pavlshape_diagram_hit* out);
PAVLSHAPE_C_API int pavlshape_diagram_marquee(pavlshape_diagram* d, pavlshape_rect rect, const char* const** ids,
                                              size_t* count);
/* *status: PAVLSHAPE_DIAGRAM_ROUTED for every straight connector. */
PAVLSHAPE_C_API int pavlshape_diagram_route_status(pavlshape_diagram* d, const char* connector, int* status);
/* A connector's points (borrowed), from its `from` end to its `to` end. */
PAVLSHAPE_C_API int pavlshape_diagram_connector_points(pavlshape_diagram* d, const char* connector,
                                                       const pavlshape_point** points, size_t* count);
/* A shape's tight bounds (rotated outline). */
PAVLSHAPE_C_API int pavlshape_diagram_shape_bounds(pavlshape_diagram* d, const char* id, pavlshape_rect* out);

#ifdef __cplusplus
}
#endif

#endif
