// Checks of the fuzz target that see wrong answers, not only crashes: the
// fast curve kernels against the literal ones, a shape against a fresh one
// rebuilt from its state, drags against the percent bounds, and every anchor
// against the envelope of its class (the copies' check is the target's own).
// Each failed check aborts with a message naming the class and the check.
#ifndef PAVLSHAPE_TESTS_FUZZ_ORACLES_H
#define PAVLSHAPE_TESTS_FUZZ_ORACLES_H

#include <cstdint>
#include <vector>

#include "pavlshape/pavlshape.h"
#include "shapes_registry.h"

// What the fuzz target knows of a shape's history, which the shape's state
// alone does not give back: the host rectangles (a callout keeps only its
// body) and whether a glyph was ever dragged.
struct History {
  bool initialized = false;
  CRect first;           // the rectangle of the last successful Initialize, as passed
  CRect last;            // the last rectangle accepted by Initialize or AdjustShape, as passed
  bool fresh = false;    // nothing changed since the last Initialize or AdjustShape
  bool dragged = false;  // a drag inside the coordinate range was applied
  // The sizes follow the percents and the flip-honour bit: no glyph percent
  // was stored and the bit was not changed since the rectangle was last
  // taken (both leave the sizes as they were until the next resize).
  bool sizes_follow = false;
};

// Whether FUZZ_TRACE is set in the environment (read once).
bool tracing();

// With FUZZ_TRACE set in the environment: prints what a host reads from `s`,
// for triage.
void trace_shape(CLiveShape& s);

[[noreturn]] void oracle_failure(const ShapeEntry& entry, const char* what);

// Whether each field of `r` lies in the range shapes accept.
bool rect_in_range(const CRect& r);

// Checks the library's flattening of `points` (its status and result) against
// the literal reference, and runs one other kernel of this build, in turn,
// against it as well; aborts unless all agree point for point. Each distinct
// flattening is checked once per process.
void check_flatten(unsigned int flags, const SSPOINT* points, ULONG count, LONG tolerance, int ok,
                   const SSPOINT* result, ULONG result_count);

// The signature of the arc kernel, pavlshape::detail::arc_to_bezier_into.
using ArcKernel = unsigned int (*)(int, int, unsigned int, unsigned int, float, float, int, int, CPoint*);

// Runs the arc kernel with the angles as given and as reduced by the literal
// loop (where the loop is quick); aborts unless both give the same points.
void check_arc(ArcKernel arc, int cx, int cy, unsigned int rx, unsigned int ry, float start, float end, int closure,
               int forward);

// Every percent and glyph percent a host can read, in a fixed order.
std::vector<float> percents(CLiveShape& s);

// After a drag: every percent that the drag changed (from `before`, taken by
// percents()) lies within its bounds, whatever the point.
void check_drag(const ShapeEntry& entry, CLiveShape& s, const std::vector<float>& before);

// Whether a side of the shape's rectangle or of its outline's box exceeds
// `extent` units. Past 2^22 its flattenings take the slow scalar walk; past
// 2^16 its conversion to polylines flattens each curve into up to 1,024
// pieces.
bool large_shape(CLiveShape& s, std::int64_t extent = std::int64_t{1} << 22);

// After an Initialize or AdjustShape: a fresh shape of the same class, given
// the same rectangles, flip-honour bit, percents and glyph percents (and,
// where glyphs are free points, the same glyph points), must publish the same:
// its state hash (probe.h) must equal `state`, the one of `s`.
void check_rebuild(const ShapeEntry& entry, CLiveShape& s, const History& h, std::uint64_t state);

// Whether check_rebuild compares anything after this history (the state is
// worth reading only then).
bool rebuild_applies(const History& h);

// While the flip-honour bit is clear and every percent within its bounds,
// every anchor of the node list lies inside the envelope of the shape's
// class: the rectangle, widened by half its longer side for the classes whose
// round parts the arc kernel draws on the circle of the larger radius, by two
// units for the classes built in a square and mapped back, and for the
// callouts the box of the host rectangle and the glyph points.
void check_envelope(const ShapeEntry& entry, CLiveShape& s, const History& h);

#endif
