// Conversions of Python values that the shape and diagram bindings share.
#ifndef PAVLSHAPE_BINDINGS_PYTHON_CONVERT_P_H
#define PAVLSHAPE_BINDINGS_PYTHON_CONVERT_P_H

#include <pybind11/pybind11.h>

#include <cfloat>
#include <string>

namespace pavlshape::python {

namespace py = pybind11;

inline std::string TypeName(py::handle value) { return py::str(py::type::handle_of(value).attr("__name__")); }

// A real number: int or float (or any other number type), never bool, text,
// bytes or complex.
inline double Number(py::handle value, const std::string& what) {
  if (!PyNumber_Check(value.ptr()) || PyBool_Check(value.ptr()) || PyUnicode_Check(value.ptr()) ||
      PyBytes_Check(value.ptr()) || PyByteArray_Check(value.ptr()) || PyComplex_Check(value.ptr())) {
    throw py::type_error(what + " must be a number, not " + TypeName(value));
  }
  const double d = PyFloat_AsDouble(value.ptr());
  if (d == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    // An int too large for a double is out of range, not infinite: the
    // largest double gets the range message.
    PyErr_Clear();
    return PyObject_RichCompareBool(value.ptr(), py::int_(0).ptr(), Py_LT) == 1 ? -DBL_MAX : DBL_MAX;
  }
  return d;
}

}  // namespace pavlshape::python

#endif
