#include "pavlshape/catalog/geometry.h"

namespace pavlshape::catalog {

Outline Outline::Of(CLiveShape& shape, const CRect& rect) {
  (void)shape;
  Outline o;
  o.rect_ = rect;
  throw Error("host geometry is not built yet");
}

Outline Outline::Of(Session& session) { return Of(session.shape(), session.context().rect); }

}  // namespace pavlshape::catalog
