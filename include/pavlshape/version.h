/* The release of this library. The build reads its version from these three
   lines, so they are the one place to change it. Valid C and C++. */
#ifndef PAVLSHAPE_VERSION_H
#define PAVLSHAPE_VERSION_H

#define PAVLSHAPE_VERSION_MAJOR 1
#define PAVLSHAPE_VERSION_MINOR 1
#define PAVLSHAPE_VERSION_PATCH 0

#define PAVLSHAPE_VERSION_TEXT_(x) #x
#define PAVLSHAPE_VERSION_TEXT(x) PAVLSHAPE_VERSION_TEXT_(x)
/* "1.1.0" */
#define PAVLSHAPE_VERSION_STRING                  \
  PAVLSHAPE_VERSION_TEXT(PAVLSHAPE_VERSION_MAJOR) \
  "." PAVLSHAPE_VERSION_TEXT(PAVLSHAPE_VERSION_MINOR) "." PAVLSHAPE_VERSION_TEXT(PAVLSHAPE_VERSION_PATCH)
/* One number that grows with every release: 10100 for 1.1.0. */
#define PAVLSHAPE_VERSION_NUMBER \
  (PAVLSHAPE_VERSION_MAJOR * 10000 + PAVLSHAPE_VERSION_MINOR * 100 + PAVLSHAPE_VERSION_PATCH)

#endif
