// The bindings of the orvindalmquessa package's native part: argument and
// result conversion only. The package's __init__.py turns the results into
// its records, exceptions and warnings.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <string_view>

#include "core_calls.h"

namespace py = pybind11;

namespace {

// A buffer held for the length of a call: contiguous bytes, read in place.
class HeldBuffer {
 public:
  explicit HeldBuffer(const py::object& source) {
    if (PyObject_GetBuffer(source.ptr(), &view_, PyBUF_SIMPLE) != 0) throw py::error_already_set();
  }
  ~HeldBuffer() { PyBuffer_Release(&view_); }
  HeldBuffer(const HeldBuffer&) = delete;
  HeldBuffer& operator=(const HeldBuffer&) = delete;
  std::string_view bytes() const {
    return {static_cast<const char*>(view_.buf), static_cast<std::size_t>(view_.len)};
  }

 private:
  Py_buffer view_{};
};

// (failure, errno, reason, problems, slides or text) for __init__.py.
py::tuple Outcome(const orvpy::DeckResult& result, py::object payload) {
  py::list problems;
  for (const std::string& line : result.problems) problems.append(py::bytes(line));
  return py::make_tuple(static_cast<int>(result.failure), result.error, py::bytes(result.reason),
                        problems, std::move(payload));
}

py::tuple Records(const orvpy::DeckResult& result) {
  py::list slides;
  const auto text = [](const std::optional<std::string>& s) -> py::object {
    if (!s) return py::none();
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeUTF8(s->data(), static_cast<Py_ssize_t>(s->size()), "replace"));
  };
  for (const orvpy::Slide& slide : result.slides)
    slides.append(py::make_tuple(slide.number, text(slide.title), text(slide.section), slide.hidden,
                                 text(slide.notes)));
  return Outcome(result, slides);
}

template <typename Call>
orvpy::DeckResult Released(const Call& call) {
  py::gil_scoped_release release;
  return call();
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "Native part of orvindalmquessa; use the package's functions.";
  m.attr("version") = ORV_VERSION;
  m.def(
      "read_path",
      [](const py::bytes& path, bool skipHidden) {
        const orvpy::DeckSource deck{std::string(path), std::nullopt};
        return Records(Released([&] { return orvpy::ReadRecords(deck, skipHidden); }));
      },
      py::arg("path"), py::arg("skip_hidden"));
  m.def(
      "read_bytes",
      [](const py::object& data, bool skipHidden) {
        const HeldBuffer held(data);
        const orvpy::DeckSource deck{{}, held.bytes()};
        return Records(Released([&] { return orvpy::ReadRecords(deck, skipHidden); }));
      },
      py::arg("data"), py::arg("skip_hidden"));
  m.def(
      "text_path",
      [](const py::bytes& path) {
        const orvpy::DeckSource deck{std::string(path), std::nullopt};
        const orvpy::DeckResult result = Released([&] { return orvpy::ReadText(deck); });
        return Outcome(result, py::bytes(result.text));
      },
      py::arg("path"));
  m.def(
      "text_bytes",
      [](const py::object& data) {
        const HeldBuffer held(data);
        const orvpy::DeckSource deck{{}, held.bytes()};
        const orvpy::DeckResult result = Released([&] { return orvpy::ReadText(deck); });
        return Outcome(result, py::bytes(result.text));
      },
      py::arg("data"));
}
