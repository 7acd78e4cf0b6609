// What the C interfaces share: the status code of each kind of mistake, the
// thread's last message, and the guard that keeps every exception out of C.
#ifndef PAVLSHAPE_BINDINGS_C_STATUS_P_H
#define PAVLSHAPE_BINDINGS_C_STATUS_P_H

#include <exception>
#include <new>
#include <string>

#include "pavlshape/catalog/session.h"
#include "pavlshape/pavlshape_c.h"

namespace pavlshape::c_interface {

// Keeps `message` as the thread's last error in `last` and returns `status`.
inline int Fail(std::string& last, int status, const char* message) noexcept {
  try {
    last = message;
  } catch (...) {
    last.clear();  // out of memory for the text: the code still says what happened
  }
  return status;
}

inline int StatusOf(catalog::ErrorKind kind) {
  switch (kind) {
    case catalog::ErrorKind::kUnknownShape:
      return PAVLSHAPE_ERROR_UNKNOWN_SHAPE;
    case catalog::ErrorKind::kNotANumber:
      return PAVLSHAPE_ERROR_NOT_A_NUMBER;
    case catalog::ErrorKind::kOutOfRange:
      return PAVLSHAPE_ERROR_OUT_OF_RANGE;
    case catalog::ErrorKind::kRefusedRect:
      return PAVLSHAPE_ERROR_REFUSED_RECT;
    case catalog::ErrorKind::kNoSuchGlyph:
      return PAVLSHAPE_ERROR_NO_SUCH_GLYPH;
    case catalog::ErrorKind::kNoSuchAdjustment:
      return PAVLSHAPE_ERROR_NO_SUCH_ADJUSTMENT;
    case catalog::ErrorKind::kNotInitialized:
      return PAVLSHAPE_ERROR_NOT_INITIALIZED;
    case catalog::ErrorKind::kInvalid:
      break;
  }
  return PAVLSHAPE_ERROR_INVALID;
}

// Runs a call and turns anything it throws into a status and a message in
// `last`: nothing may unwind into C. Callers with errors of their own catch
// those inside `call`.
template <typename Call>
int Guard(std::string& last, Call&& call) noexcept {
  try {
    return call();
  } catch (const catalog::Error& e) {
    return Fail(last, StatusOf(e.kind()), e.what());
  } catch (const std::bad_alloc&) {
    return Fail(last, PAVLSHAPE_ERROR_NO_MEMORY, "out of memory");
  } catch (const std::exception& e) {
    return Fail(last, PAVLSHAPE_ERROR_INTERNAL, e.what());
  } catch (...) {
    return Fail(last, PAVLSHAPE_ERROR_INTERNAL, "unknown failure");
  }
}

}  // namespace pavlshape::c_interface

#endif
