// The bindings of the orvindalmquessa package's native part: argument and
// result conversion, the core's texts decoded, and a deck that gave no notes
// raised as its failure's exception. The package's __init__.py turns the
// results into its records and warnings.
#include <Python.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <string>
#include <string_view>
#include <utility>

#include "embedding/core_calls.h"
#include "failure_types.h"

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

// The core's texts (reasons, problems, the notes file's text) as str: the
// core gives them in UTF-8, whatever the host's locale.
class Texts {
 public:
  py::str Decode(std::string_view bytes) const {
    PyObject* text =
        PyUnicode_DecodeUTF8(bytes.data(), static_cast<Py_ssize_t>(bytes.size()), "replace");
    if (text == nullptr) throw py::error_already_set();
    return py::reinterpret_steal<py::str>(text);
  }
};

// (problems, payload) for __init__.py; a deck that gave no notes is raised.
py::tuple Outcome(const Texts& texts, const embedding::DeckResult& result, const py::object& name,
                  py::object payload) {
  if (result.failure != embedding::Failure::kNone)
    throw orvpy::DeckFailed{result.failure, result.error, texts.Decode(result.reason), name};
  // (kind, part, slide, message) each; the package adds the deck.
  py::list problems;
  for (const embedding::Problem& problem : result.problems)
    problems.append(py::make_tuple(
        problem.kind, problem.part ? py::object(texts.Decode(*problem.part)) : py::none(),
        problem.slide ? py::cast(*problem.slide) : py::none(), texts.Decode(problem.message)));
  return py::make_tuple(problems, std::move(payload));
}

py::tuple Records(const Texts& texts, const embedding::DeckResult& result, const py::object& name) {
  py::list slides;
  const auto text = [](const std::optional<std::string>& s) -> py::object {
    if (!s) return py::none();
    return py::reinterpret_steal<py::object>(
        PyUnicode_DecodeUTF8(s->data(), static_cast<Py_ssize_t>(s->size()), "replace"));
  };
  for (const embedding::Slide& slide : result.slides)
    slides.append(
        py::make_tuple(slide.number, slide.slideId ? py::cast(*slide.slideId) : py::none(),
                       text(slide.title), text(slide.section), slide.hidden, text(slide.notes)));
  return Outcome(texts, result, name, slides);
}

py::tuple NotesText(const Texts& texts, const embedding::DeckResult& result,
                    const py::object& name) {
  return Outcome(texts, result, name, texts.Decode(result.text));
}

template <typename Call>
embedding::DeckResult Released(const Call& call) {
  py::gil_scoped_release release;
  return call();
}

}  // namespace

PYBIND11_MODULE(_core, m) {
  m.doc() = "Native part of orvindalmquessa; use the package's functions.";
  m.attr("version") = ORV_VERSION;
  const Texts texts;
  orvpy::AddFailureTypes(m);
  // `name` is what a failure's exception names as its filename (None for none).
  m.def(
      "read_path",
      [texts](const py::bytes& path, bool skipHidden, const py::object& name) {
        const embedding::DeckSource deck{std::string(path), std::nullopt};
        return Records(texts, Released([&] { return embedding::ReadRecords(deck, skipHidden); }),
                       name);
      },
      py::arg("path"), py::arg("skip_hidden"), py::arg("name"));
  m.def(
      "read_bytes",
      [texts](const py::object& data, bool skipHidden, const py::object& name) {
        const HeldBuffer held(data);
        const embedding::DeckSource deck{{}, held.bytes()};
        return Records(texts, Released([&] { return embedding::ReadRecords(deck, skipHidden); }),
                       name);
      },
      py::arg("data"), py::arg("skip_hidden"), py::arg("name"));
  m.def(
      "text_path",
      [texts](const py::bytes& path, const py::object& name) {
        const embedding::DeckSource deck{std::string(path), std::nullopt};
        return NotesText(texts, Released([&] { return embedding::ReadText(deck); }), name);
      },
      py::arg("path"), py::arg("name"));
  m.def(
      "text_bytes",
      [texts](const py::object& data, const py::object& name) {
        const HeldBuffer held(data);
        const embedding::DeckSource deck{{}, held.bytes()};
        return NotesText(texts, Released([&] { return embedding::ReadText(deck); }), name);
      },
      py::arg("data"), py::arg("name"));
}
