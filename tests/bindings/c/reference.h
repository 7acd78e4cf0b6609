/* The same host calls made on the C++ shape objects directly, for the C
   interface's test to compare against. C linkage, C99. */
#ifndef PAVLSHAPE_TESTS_CAPI_REFERENCE_H
#define PAVLSHAPE_TESTS_CAPI_REFERENCE_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct reference_shape reference_shape;

/* The class of catalogue entry `index`, constructed by its own constructor. */
reference_shape* reference_create(size_t index, int straight, int flip_honour);
void reference_destroy(reference_shape* shape);
int reference_initialize(reference_shape* shape, int32_t l, int32_t t, int32_t r, int32_t b);
void reference_adjust(reference_shape* shape, int32_t l, int32_t t, int32_t r, int32_t b);
void reference_render(reference_shape* shape);
void reference_drag(reference_shape* shape, uint32_t glyph, int32_t x, int32_t y);
void reference_set_percent(reference_shape* shape, char letter, float value);
void reference_set_glyph_percent(reference_shape* shape, int glyph, int axis, float value);

/* The engine's arrays: points as x, y pairs. */
uint32_t reference_nodes(reference_shape* shape, const int32_t** xy, const uint8_t** flags);
uint32_t reference_raw(reference_shape* shape, const int32_t** xy);
uint32_t reference_subpaths(reference_shape* shape, const uint32_t** sizes);
uint32_t reference_glyphs(reference_shape* shape, const int32_t** xy);
void reference_container(reference_shape* shape, int32_t ltrb[4]);

/* Host geometry of the object with the last rectangle passed to it. */
void reference_bounds(reference_shape* shape, int repaint, int32_t ltrb[4]);
int reference_contains(reference_shape* shape, int32_t x, int32_t y);
double reference_distance(reference_shape* shape, int32_t x, int32_t y);
/* Writes up to 8 sites as x, y pairs and their names; returns the count. */
size_t reference_sites(reference_shape* shape, int32_t xy[16], const char* names[8]);
int reference_perimeter_point(reference_shape* shape, int32_t x, int32_t y, int32_t xy[2]);

#ifdef __cplusplus
}
#endif

#endif
