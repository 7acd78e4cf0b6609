/* The C interface: every catalogue shape behind an opaque handle, for C
   programs and for any language with a foreign-function interface.

   It lives in a library of its own, libpavlshape_c (CMake target
   pavlshape::c, pkg-config pavlshape), next to the engine libpavlshape100.
   The handle wraps the companion library's checked host session, so a call
   is checked, recorded and turned into results exactly as the pavlshape
   tool does it; the engine itself stays a pure C++ library that does not
   depend on the companion library.

   Conventions:
   - Every function that can fail returns a status (PAVLSHAPE_OK or one of
     the error codes below) and writes its results through pointers. No C++
     exception and no abort crosses this interface. A null handle or a null
     output pointer gives PAVLSHAPE_ERROR_NULL and changes nothing.
   - On failure, pavlshape_last_error() gives the message of the failed call
     (the tool's wording, e.g. "arrow-right has 1 glyph (0)").
   - Coordinates are 32-bit integers within +-67108864; percents are
     single-precision values that must be finite and normal (or zero).
   - Borrowed arrays: the points, flag bytes, sizes and glyph positions the
     readers return belong to the shape, which captures them once per
     change. They stay valid until the next call that changes the shape
     (pavlshape_initialize, pavlshape_adjust, pavlshape_render,
     pavlshape_drag, the setters) or destroys it. Copy what you keep.
   - Pending setters: the setters do not render; every read (the arrays,
     the container, the geometry, pavlshape_hit_glyph, pavlshape_json)
     first finishes them as the tool does: a render after W, X, Y, Z
     setters, an adjust to the same rectangle after a glyph percent.
   - Handles: pavlshape_hit_glyph finds a handle where it is drawn (the
     glyph positions of the last render, square +-5, half-open, the first
     glyph where squares overlap). Call pavlshape_end_drag when a drag
     gesture ends: it refreshes the engine's own hit squares and changes no
     output.
   - The call log in the JSON holds at most 1000 calls (see
     pavlshape_set_call_limit); later ones are counted in "calls_omitted",
     so a long drag holds constant memory.
   - One thread per handle at a time; different handles may be used from
     different threads. */
#ifndef PAVLSHAPE_PAVLSHAPE_C_H
#define PAVLSHAPE_PAVLSHAPE_C_H

#include <stddef.h>
#include <stdint.h>

#include "pavlshape/version.h"

#if defined(_WIN32)
#if defined(PAVLSHAPE_C_BUILDING)
#define PAVLSHAPE_C_API __declspec(dllexport)
#else
#define PAVLSHAPE_C_API __declspec(dllimport)
#endif
#else
#define PAVLSHAPE_C_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Status codes. Zero is success; every error is positive. */
enum {
  PAVLSHAPE_OK = 0,
  PAVLSHAPE_ERROR_NULL = 1,               /* a null handle or pointer */
  PAVLSHAPE_ERROR_UNKNOWN_SHAPE = 2,      /* no catalogue entry of that name or type value */
  PAVLSHAPE_ERROR_NOT_A_NUMBER = 3,       /* a percent that is NaN or infinite */
  PAVLSHAPE_ERROR_OUT_OF_RANGE = 4,       /* a coordinate or percent outside its range */
  PAVLSHAPE_ERROR_REFUSED_RECT = 5,       /* Initialize refused the rectangle */
  PAVLSHAPE_ERROR_NO_SUCH_GLYPH = 6,      /* a glyph index the shape does not have */
  PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT = 7, /* a letter or glyph axis the shape does not have */
  PAVLSHAPE_ERROR_NOT_INITIALIZED = 8,    /* the call needs a successful pavlshape_initialize first */
  PAVLSHAPE_ERROR_INDEX = 9,              /* a catalogue index past the end */
  PAVLSHAPE_ERROR_NO_MEMORY = 10,
  PAVLSHAPE_ERROR_INVALID = 11, /* any other bad argument */
  PAVLSHAPE_ERROR_INTERNAL = 12 /* a failure inside the library; report it */
};

/* Same layout as the engine's tagPOINT and RECT. */
typedef struct pavlshape_point {
  int32_t x;
  int32_t y;
} pavlshape_point;

typedef struct pavlshape_rect {
  int32_t left;
  int32_t top;
  int32_t right;
  int32_t bottom;
} pavlshape_rect;

/* One catalogue entry. The strings are static. */
typedef struct pavlshape_entry {
  const char* name;       /* kebab-case, e.g. "arrow-right" */
  const char* class_name; /* C++ class, e.g. "CShapeArrowRight" */
  const char* family;     /* declaring header, e.g. "arrows" */
  int32_t type;           /* shape type value */
  uint32_t glyphs;        /* glyph count of a fresh object */
} pavlshape_entry;

typedef struct pavlshape_shape pavlshape_shape;

/* "1.1.0": the library's version, which may differ from the
   PAVLSHAPE_VERSION_* macros a program was compiled with. */
PAVLSHAPE_C_API const char* pavlshape_version(void);

/* Static text for any status value, e.g. "no such glyph"; unknown values
   give "unknown status". Never null. */
PAVLSHAPE_C_API const char* pavlshape_status_message(int status);

/* The message of the last call on this thread that failed, or "" when none
   has. Valid until the next failing call on this thread. Never null. */
PAVLSHAPE_C_API const char* pavlshape_last_error(void);

/* The catalogue, ordered by type value. The count is 0 only if the
   catalogue could not be built (out of memory). */
PAVLSHAPE_C_API size_t pavlshape_catalog_count(void);
PAVLSHAPE_C_API int pavlshape_catalog_entry(size_t index, pavlshape_entry* out);

/* New shape by catalogue name or type value given as text ("arrow-right",
   "15"), or by type value. `straight` non-zero clears the curve-mode bit so
   the shape renders its straight form; `flip_honour` non-zero sets the
   flip-honour bit. The shape is not rendered yet: call pavlshape_initialize.
   *out is set to null on failure. */
PAVLSHAPE_C_API int pavlshape_create(const char* name, int straight, int flip_honour, pavlshape_shape** out);
PAVLSHAPE_C_API int pavlshape_create_by_type(int32_t type, int straight, int flip_honour, pavlshape_shape** out);
/* Independent copy, through the class's copy constructor. */
PAVLSHAPE_C_API int pavlshape_copy(const pavlshape_shape* shape, pavlshape_shape** out);
/* Null-safe. */
PAVLSHAPE_C_API void pavlshape_destroy(pavlshape_shape* shape);
/* The catalogue entry the shape was made from. */
PAVLSHAPE_C_API int pavlshape_entry_of(const pavlshape_shape* shape, pavlshape_entry* out);

/* Initialize on a rectangle (mirrored rectangles set the flip code):
   PAVLSHAPE_ERROR_REFUSED_RECT when width or height is below 2 or a
   coordinate is out of range. Renders. */
PAVLSHAPE_C_API int pavlshape_initialize(pavlshape_shape* shape, int32_t left, int32_t top, int32_t right,
                                         int32_t bottom);
/* AdjustShape to a new rectangle. Renders. */
PAVLSHAPE_C_API int pavlshape_adjust(pavlshape_shape* shape, int32_t left, int32_t top, int32_t right, int32_t bottom);
/* AdjustShape(null): renders at the current rectangle, e.g. after setters. */
PAVLSHAPE_C_API int pavlshape_render(pavlshape_shape* shape);
/* DragGlyph to a point. Renders. */
PAVLSHAPE_C_API int pavlshape_drag(pavlshape_shape* shape, uint32_t glyph, int32_t x, int32_t y);
/* Ends a drag gesture: the engine's hit squares follow the handles. */
PAVLSHAPE_C_API int pavlshape_end_drag(pavlshape_shape* shape);
/* The most calls the JSON's "calls" keeps (default 1000; 0 keeps none);
   lowering it drops the later ones kept so far. */
PAVLSHAPE_C_API int pavlshape_set_call_limit(pavlshape_shape* shape, size_t limit);
/* PtInGlyph: *glyph is the index of the glyph whose hit square holds the
   point, or -1 when none does. */
PAVLSHAPE_C_API int pavlshape_hit_glyph(pavlshape_shape* shape, int32_t x, int32_t y, int32_t* glyph);

/* The W, X, Y and Z percents (`letter` 'W'..'Z', either case). Letters the
   class does not have give PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT. The setter
   does not render. Any of the getter's outputs may be null. */
PAVLSHAPE_C_API int pavlshape_set_percent(pavlshape_shape* shape, char letter, float value);
PAVLSHAPE_C_API int pavlshape_get_percent(pavlshape_shape* shape, char letter, float* value, float* min, float* max);

/* Glyphs: their count, the degrees of freedom of one (0, 1 or 2 axes), and
   the percent of one axis. The setter does not render; the families
   adjusted through glyph percents size at the next pavlshape_adjust. */
PAVLSHAPE_C_API int pavlshape_glyph_count(pavlshape_shape* shape, uint32_t* count);
PAVLSHAPE_C_API int pavlshape_glyph_dof(pavlshape_shape* shape, uint32_t glyph, int32_t* dof);
PAVLSHAPE_C_API int pavlshape_set_glyph_percent(pavlshape_shape* shape, uint32_t glyph, uint32_t axis, float value);
PAVLSHAPE_C_API int pavlshape_get_glyph_percent(pavlshape_shape* shape, uint32_t glyph, uint32_t axis, float* value,
                                                float* min, float* max);

/* Readers (borrowed arrays, see above). Before the first render the counts
   are 0 and the pointers may be null.
   - nodes: GetShape's node list, `count` points and as many flag bytes
     (the NODETYPE byte: bit 1 subpath attribute, bit 3 closed, bits 4-5
     continuity, bits 6-7 kind 0 move, 1 line, 2 curve, 3 control); the
     nodes of every subpath, then one midpoint per segment.
   - raw points: the converter's own points (in curve mode three per anchor).
   - subpaths: one size per subpath (points of the raw list; in curve mode
     three per anchor). The engine lists sizes only for two or more
     subpaths; for a single one the handle gives one size, the raw point
     count, valid as long as the others.
   - glyph points: one position per glyph.
   - container: the text container rectangle (a copy). */
PAVLSHAPE_C_API int pavlshape_nodes(pavlshape_shape* shape, const pavlshape_point** points, const uint8_t** flags,
                                    uint32_t* count);
PAVLSHAPE_C_API int pavlshape_raw_points(pavlshape_shape* shape, const pavlshape_point** points, uint32_t* count);
PAVLSHAPE_C_API int pavlshape_subpaths(pavlshape_shape* shape, const uint32_t** sizes, uint32_t* count);
PAVLSHAPE_C_API int pavlshape_glyph_points(pavlshape_shape* shape, const pavlshape_point** points, uint32_t* count);
PAVLSHAPE_C_API int pavlshape_container(pavlshape_shape* shape, pavlshape_rect* out);

/* The curve-mode bit of the object (non-zero: curve layout) and the
   flip-honour bit. */
PAVLSHAPE_C_API int pavlshape_is_curve(pavlshape_shape* shape, int* curve);
PAVLSHAPE_C_API int pavlshape_flip_honour(const pavlshape_shape* shape, int* honour);

/* Host geometry of the shape as last rendered; each needs a successful
   pavlshape_initialize first. Curves are measured on the curves themselves.
   - bounds: the tight box of the outline, rounded outward and normalised;
     repaint bounds add every glyph's 10 x 10 hit square.
   - contains: whether the point is in the filled area (even-odd within each
     run of closed subpaths sharing the attribute bit; open subpaths enclose
     nothing). Within 1/16 unit of the outline it may go either way.
   - distance: to the nearest point of the outline, within 1/16 unit.
   - sites: where connectors attach, in the order "top", "right", "bottom",
     "left" (the outermost outline point on the ray from the rectangle's
     centre toward that side), then "tip" for callouts. A ray that meets no
     segment gives no site, so fewer may come back. At most `capacity` are
     written to `out`, which may be null when `capacity` is 0; *count is the
     number there are. Site names are static strings.
   - perimeter point: the outermost point where the ray from the centre
     through (x, y) meets the outline; *found is 0 (and *out untouched) when
     it meets none or (x, y) is the centre. */
typedef struct pavlshape_site {
  const char* name;
  pavlshape_point point;
} pavlshape_site;

PAVLSHAPE_C_API int pavlshape_bounds(pavlshape_shape* shape, pavlshape_rect* out);
PAVLSHAPE_C_API int pavlshape_repaint_bounds(pavlshape_shape* shape, pavlshape_rect* out);
PAVLSHAPE_C_API int pavlshape_contains(pavlshape_shape* shape, int32_t x, int32_t y, int* inside);
PAVLSHAPE_C_API int pavlshape_distance(pavlshape_shape* shape, int32_t x, int32_t y, double* distance);
PAVLSHAPE_C_API int pavlshape_sites(pavlshape_shape* shape, pavlshape_site* out, size_t capacity, size_t* count);
PAVLSHAPE_C_API int pavlshape_perimeter_point(pavlshape_shape* shape, int32_t x, int32_t y, pavlshape_point* out,
                                              int* found);

/* The shape as the tool's render JSON (docs/json.md), with the calls made
   so far. The text belongs to the handle and stays valid until the next
   pavlshape_json call on it or its destruction. */
PAVLSHAPE_C_API int pavlshape_json(pavlshape_shape* shape, const char** text);

#ifdef __cplusplus
}
#endif

#endif
