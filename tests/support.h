// Printing and comparison helpers shared by the tests.
#ifndef PAVLSHAPE_TESTS_SUPPORT_H
#define PAVLSHAPE_TESTS_SUPPORT_H

#include <ostream>
#include <vector>

#include "pavlshape/pavlshape.h"

inline void PrintTo(const tagPOINT& p, std::ostream* os) { *os << "{" << p.x << ", " << p.y << "}"; }
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "{" << p.x << ", " << p.y << "}"; }
inline void PrintTo(const RECT& r, std::ostream* os) {
  *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}
// Needed although CRect is a RECT: googletest's generic PrintTo template would match a CRect
// exactly and win over the conversion to the base.
inline void PrintTo(const CRect& r, std::ostream* os) { PrintTo(static_cast<const RECT&>(r), os); }

using Points = std::vector<tagPOINT>;

inline Points to_points(const tagPOINT* p, unsigned int n) { return Points(p, p + n); }
// Converts point by point, so that results from either point type compare as plain Points.
inline Points to_points(const CPoint* p, unsigned int n) {
  Points out;
  for (unsigned int i = 0; i < n; ++i) out.push_back(p[i]);
  return out;
}

// The published node list of a shape (nodes and midpoints).
inline Points node_points(CLiveShape& s) {
  tagPOINT* p = nullptr;
  // The node flags are fetched because this overload returns them too, and are then dropped.
  NODETYPE* f = nullptr;
  const unsigned int n = s.GetShape(&p, &f);
  return to_points(p, n);
}

// The converter's raw points of the last render.
inline Points raw_points(CLiveShape& s) {
  CPoint* p = nullptr;
  const unsigned int n = s.GetShape(&p);
  return to_points(p, n);
}

// Packs the fields from the lowest bit up, with continuity starting at bit 4 and kind at bit 6.
// For example, closed = 1 and kind = 2 with the rest 0 give 8 + 128 = 136.
inline unsigned flag_byte(const NODETYPE& f) {
  return static_cast<unsigned>(f.spare0) | static_cast<unsigned>(f.subpathAttribute) << 1 |
         static_cast<unsigned>(f.spare2) << 2 | static_cast<unsigned>(f.closed) << 3 |
         static_cast<unsigned>(f.continuity) << 4 | static_cast<unsigned>(f.kind) << 6;
}

#endif
