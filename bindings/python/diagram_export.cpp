// Pictures of a pavlshape.Diagram: render_png, render_pdf and _repr_png_,
// through the exporter. The picture is drawn with the interpreter lock
// released, so threads (a Dask worker's) render side by side. Errors:
// ValueError for a diagram the exporter refuses (a colour it cannot read) or
// a bad option, OSError for a file that cannot be written (the old one kept).
#include <pybind11/pybind11.h>

#include <optional>
#include <string>

#include "pavlshape/diagram/diagram.h"
#include "pavlshape/export/diagram_scene.h"
#include "pavlshape/export/render.h"

namespace py = pybind11;
namespace diagram = pavlshape::diagram;
namespace exporter = pavlshape::exporter;

namespace {

// The exporter's refusals, apart from a file it cannot write.
struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string Picture(const diagram::Diagram& d, exporter::Format format, double scale, const py::object& background) {
  exporter::RenderOptions options;
  options.scale = scale;
  try {
    if (!background.is_none()) options.background = exporter::ParseColor(background.cast<std::string>());
    const exporter::Scene scene = exporter::DiagramScene(d);
    py::gil_scoped_release unlocked;
    return exporter::RenderBytes(scene, format, options);
  } catch (const exporter::Error& e) {
    throw Refused(e.what());
  }
}

void WriteTo(const py::handle& path, const std::string& bytes) {
  const std::string target = py::str(py::module_::import("os").attr("fspath")(path)).cast<std::string>();
  try {
    py::gil_scoped_release unlocked;
    exporter::WritePicture(target, bytes);
  } catch (const exporter::Error& e) {
    PyErr_SetString(PyExc_OSError, e.what());
    throw py::error_already_set();
  }
}

}  // namespace

void RegisterDiagramExport(py::module_& m) {
  py::register_local_exception<Refused>(m, "_RenderRefused", PyExc_ValueError);
  auto cls = py::reinterpret_borrow<py::class_<diagram::Diagram>>(m.attr("Diagram"));
  cls.def(
         "render_png",
         [](const diagram::Diagram& d, py::handle path, double scale, const py::object& background) {
           WriteTo(path, Picture(d, exporter::Format::kPng, scale, background));
         },
         py::arg("path"), py::kw_only(), py::arg("scale") = 1.0, py::arg("background") = py::none(),
         "Writes the diagram as a PNG, as `pavlshape draw` does: one pixel a unit times `scale`, on white "
         "unless `background` ('#rrggbb', '#rrggbbaa', 'transparent') says otherwise")
      .def(
          "render_pdf",
          [](const diagram::Diagram& d, py::handle path, double scale, const py::object& background) {
            WriteTo(path, Picture(d, exporter::Format::kPdf, scale, background));
          },
          py::arg("path"), py::kw_only(), py::arg("scale") = 1.0, py::arg("background") = py::none(),
          "Writes the diagram as a one-page PDF with vector outlines and the labels' font embedded")
      .def(
          "_repr_png_",
          [](const diagram::Diagram& d) { return py::bytes(Picture(d, exporter::Format::kPng, 1.0, py::none())); },
          "The PNG a notebook shows");
}
