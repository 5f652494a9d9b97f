/*
 * Turns atoms and keyword options into a scene once, then draws or writes that scene as often as
 * asked. pictureOf parses the options and converts the atoms while it holds the interpreter lock,
 * then lets sceneOf build the scene without it. The resulting PythonPicture is only read by save()
 * and bytes(). Messages gather in plain lists while the lock is released and become Python
 * warnings once it is held again. The process's scene is shared by all calls and serves here only
 * to read a parameter file, under g_paramScene.
 */
#include "python/python_drawing.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "cli/frame_scene.h"
#include "formats/xyz.h"
#include "model/scene_state.h"
#include "paramfile/param_file.h"
#include "python/command_options.h"
#include "python/python_atoms.h"
#include "python/python_errors.h"
#include "render/export_table.h"
#include "render/picture_files.h"
#include "render/picture_notice.h"
#include "render/save_as.h"

namespace py = pybind11;

namespace {

// The scene the parameter file leaves, read once at a time through the process's scene.
std::mutex g_paramScene;

// The scene of frame as the command line makes it for a file's first frame, with the
// messages it says, and the atoms the options leave when they leave some out (for the
// XYZ outputs). Runs without the interpreter lock.
std::unique_ptr<SceneState> sceneOf(const PythonFrame& given, const CommandLine& o, Messages& messages,
                                    std::optional<Frame>& selected) {
  auto s = std::make_unique<SceneState>();
  if (o.param) {
    // The lock spans reset, read, copy and reset, so two pictures with parameter files cannot mix
    // their settings in the process's scene.
    const std::lock_guard lock(g_paramScene);
    resetScene();
    const bool read = readParamCommand(*o.param, messages);
    *s = scene();
    // Resetting before read is checked means a parameter file that fails leaves nothing behind for
    // the next one.
    resetScene();
    if (!read) throw FileFault(*o.param + ": " + (messages.empty() ? "cannot be read" : messages.back().text));
  }
  SceneFrame in;
  in.frame = given.frame;
  if (given.native) in.nativeRead = given.nativeRead;
  // With an empty source the notice reads "the atoms given: no atoms; the picture is empty."
  in.emptyNotice = {
      MessageKind::Ownerless, "Notice !",
      (given.source.empty() ? std::string("the atoms given") : given.source) + ": no atoms; the picture is empty."};
  in.keepAsRead = !o.atoms.empty();
  FrameSceneResult put = putFrameInScene(*s, o, in);
  messages.insert(messages.end(), put.frameMessages.begin(), put.frameMessages.end());
  messages.insert(messages.end(), put.optionMessages.begin(), put.optionMessages.end());
  // py::value_error is a plain C++ exception, so it can be thrown without the interpreter lock;
  // pybind11 sets the Python error after pictureOf has taken the lock back.
  if (put.outcome == FrameSceneOutcome::SelectionFault) throw py::value_error(put.optionMessages.back().text);
  if (put.outcome != FrameSceneOutcome::Ready)
    throw py::value_error("fewer than two atoms: nothing is drawn of an atom file");
  std::optional<ColourRange> range;
  // Both message arguments are the same list, so its last entry is the reason raised.
  if (!colourSceneAsAsked(*s, o, range, messages, messages)) throw py::value_error(messages.back().text);
  selected = std::move(put.asRead);
  return s;
}

// A picture's scene and options, drawn on demand.
struct PythonPicture {
  // Kept for XYZ output, which writes this frame whole when selected is empty.
  std::shared_ptr<const PythonFrame> atoms;
  std::shared_ptr<const SceneState> scene;
  CommandLine options;
  std::optional<Frame> selected;  ///< the atoms --select or --slab leave, when they leave some out

  void save(const std::string& path) const {
    const bool xyz = isXyzFileName(path);
    if (!xyz && exportFormatForFileName(path) == nullptr)
      throw py::value_error("unsupported export file type: " + path + " (use " + exportExtensionList({"xyz"}) + ")");
    Messages messages;
    bool written = false;
    {
      py::gil_scoped_release unlocked;
      if (xyz) {
        written = writeXyzFile(path, selected ? *selected : atoms->frame, messages);
      } else {
        const PictureInput in = pictureInput(*scene);
        if (const std::string notice = pictureNotice(pictureShortfall(in)); !notice.empty())
          messages.push_back({MessageKind::Ownerless, "Notice !", notice});
        written = saveAsByExtension(path, in, ExportOptions{options.picture, options.cull}, messages);
      }
    }
    // A failed write raises the last message alone; the others are dropped, as warnAll comes
    // after.
    if (!written) throw FileFault(path + ": " + (messages.empty() ? "cannot be written" : messages.back().text));
    warnAll(messages);
  }

  std::string bytes(PictureFileKind kind) const {
    std::optional<std::string> out;
    {
      py::gil_scoped_release unlocked;
      out = pictureFileBytes(kind, pictureInput(*scene), options.picture);
    }
    // pybind11 turns std::bad_alloc into a MemoryError.
    if (!out) throw std::bad_alloc();
    // *out is not a plain local name, so without std::move the string would be copied.
    return std::move(*out);
  }
};

std::shared_ptr<PythonPicture> pictureOf(const char* function, py::handle atoms, py::handle species,
                                         const py::kwargs& kwargs) {
  // Options come first, so a wrong one raises before any atoms are converted.
  CommandLine options = drawingOptions(function, kwargs);
  std::shared_ptr<PythonFrame> frame = frameOfAtoms(atoms, species);
  Messages messages;
  std::unique_ptr<SceneState> scene;
  std::optional<Frame> selected;
  {
    py::gil_scoped_release unlocked;
    scene = sceneOf(*frame, options, messages, selected);
  }
  // When a warnings filter turns warnings into errors, this throws and no picture is returned.
  warnAll(messages);
  return std::make_shared<PythonPicture>(
      PythonPicture{std::move(frame), std::move(scene), std::move(options), std::move(selected)});
}

}  // namespace

void declareDrawing(py::module_& m) {
  py::class_<PythonPicture, std::shared_ptr<PythonPicture>>(
      m, "Picture", "A picture of atoms: shown by notebooks (PNG, SVG), saved as any file the command line writes.")
      .def(
          "save",
          [](const PythonPicture& self, py::object path) {
            // os.fspath takes str and os.PathLike objects, and raises TypeError for a number, say.
            self.save(py::str(py::module_::import("os").attr("fspath")(path)));
          },
          py::arg("path"), "Writes the picture; the extension chooses the file type.")
      .def("_repr_png_", [](const PythonPicture& self) { return py::bytes(self.bytes(PictureFileKind::Png)); })
      .def("_repr_svg_", [](const PythonPicture& self) { return py::str(self.bytes(PictureFileKind::Svg)); })
      .def_property_readonly("size", [](const PythonPicture& self) {
        return py::make_tuple(self.options.picture.width, self.options.picture.height);
      });

  m.def(
      "picture",
      [](py::handle atoms, py::handle species, const py::kwargs& kwargs) {
        return pictureOf("picture", atoms, species, kwargs);
      },
      py::arg("atoms"), py::arg("species") = py::none(),
      "The picture of atoms (a zelto.Frame, an ASE Atoms, or positions with species) with the command line's options.");
  m.def(
      "render",
      [](py::handle atoms, py::object path, py::handle species, const py::kwargs& kwargs) {
        const std::string file = py::str(py::module_::import("os").attr("fspath")(path));
        // save() makes the same check, but here a wrong extension is refused before the scene is
        // built.
        if (!isXyzFileName(file) && exportFormatForFileName(file) == nullptr)
          throw py::value_error("unsupported export file type: " + file + " (use " + exportExtensionList({"xyz"}) +
                                ")");
        pictureOf("render", atoms, species, kwargs)->save(file);
      },
      py::arg("atoms"), py::arg("path"), py::arg("species") = py::none(),
      "Writes the picture of atoms to path, the file type chosen by the extension, with the command line's options.");
}
