#include "failure_types.h"

#include <exception>
#include <string>

namespace py = pybind11;

namespace orvpy {
namespace {

struct FailureType {
  Failure failure;
  const char* name;
  const char* doc;
};

constexpr FailureType kError{Failure::kOther, "Error",
                             "A file that gives no notes though it could be read.\n\n"
                             "``reason`` is the reason the command prints for it."};
constexpr FailureType kErrorKinds[] = {
    {Failure::kNotADeck, "NotADeckError",
     "Not a ZIP archive, truncated, or a ZIP archive without slides."},
    {Failure::kEncrypted, "EncryptedDeckError", "A password-protected deck."},
    {Failure::kLegacy, "LegacyPowerPointError", "A PowerPoint 97-2003 file (.ppt), not a .pptx."},
    {Failure::kDamaged, "DamagedArchiveError", "A ZIP archive too damaged to be read."},
};

// The class of each failure, indexed by it. Borrowed: the module holds the
// classes for as long as the interpreter can raise them.
py::handle classOf[static_cast<int>(Failure::kOther) + 1];

// Error(reason, filename=None): "filename: reason", or the reason alone.
void InitError(py::object self, py::object reason, py::object filename) {
  const py::object message =
      filename.is_none() ? reason : py::str("{}: {}").format(filename, reason);
  py::handle(PyExc_ValueError).attr("__init__")(self, message);
  self.attr("reason") = reason;
  self.attr("filename") = filename;
}

// Whole across processes (a cluster's workers send it back pickled).
py::tuple ReduceError(py::object self) {
  return py::make_tuple(py::type::of(self),
                        py::make_tuple(self.attr("reason"), self.attr("filename")));
}

py::object DefineClass(py::module_& module, const FailureType& type, py::handle base) {
  const py::object defined = py::exception<DeckFailed>(module, type.name, base);
  // Public as the package's own: its name in tracebacks and pickles.
  const std::string name = module.attr("__name__").cast<std::string>();
  defined.attr("__module__") = name.substr(0, name.rfind('.'));
  defined.attr("__doc__") = type.doc;
  classOf[static_cast<int>(type.failure)] = defined;
  return defined;
}

py::object Raised(const DeckFailed& failed) {
  if (failed.failure == Failure::kSystem)
    return py::handle(PyExc_OSError)(failed.error, failed.reason, failed.filename);
  // A failure without a class of its own (more than a host can hold) is an Error.
  const py::handle type = classOf[static_cast<int>(failed.failure)];
  return (type ? type : classOf[static_cast<int>(Failure::kOther)])(failed.reason, failed.filename);
}

void Translate(std::exception_ptr thrown) {
  try {
    if (thrown) std::rethrow_exception(thrown);
  } catch (const DeckFailed& failed) {
    const py::object exception = Raised(failed);
    PyErr_SetObject(py::type::handle_of(exception).ptr(), exception.ptr());
  }
}

}  // namespace

void AddFailureTypes(py::module_& module) {
  const py::object error = DefineClass(module, kError, PyExc_ValueError);
  // Named by their class: pybind11 takes a function named "__init__" for the
  // constructor of a type of its own, which Error is not.
  error.attr("__init__") =
      py::cpp_function(InitError, py::name("Error.__init__"), py::is_method(error),
                       py::arg("reason"), py::arg("filename") = py::none());
  error.attr("__reduce__") =
      py::cpp_function(ReduceError, py::name("Error.__reduce__"), py::is_method(error));
  for (const FailureType& kind : kErrorKinds) DefineClass(module, kind, error);
  // Local: the failures are this module's alone.
  py::register_local_exception_translator(Translate);
}

}  // namespace orvpy
