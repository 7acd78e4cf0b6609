// The style's numbers checked and in 26.6, shared by the style checks and
// the layout. No text-shaping dependency: every build compiles it.
#ifndef PAVLSHAPE_TEXT_STYLE_P_H
#define PAVLSHAPE_TEXT_STYLE_P_H

#include "pavlshape/text/style.h"

namespace pavlshape::text::detail {

struct Params {
  Fixed size, min_size, pad, spacing;  // min_size capped at size unless fit is shrink
};

// Throws Error ("label <field> must ...") for a style the layout refuses.
Params CheckedParams(const LabelStyle& style);

}  // namespace pavlshape::text::detail

#endif
