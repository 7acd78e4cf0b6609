// Symbol visibility for the shared library: everything is hidden unless
// marked here, so only the shape classes and the free functions are ABI.
#ifndef PAVLSHAPE_EXPORT_H
#define PAVLSHAPE_EXPORT_H

#if defined(PAVLSHAPE_STATIC)
#define PAVLSHAPE_API
#elif defined(_WIN32)
#if defined(PAVLSHAPE_BUILDING)
#define PAVLSHAPE_API __declspec(dllexport)
#else
#define PAVLSHAPE_API __declspec(dllimport)
#endif
#else
#define PAVLSHAPE_API __attribute__((visibility("default")))
#endif

#endif
