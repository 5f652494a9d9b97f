/*
 * Opens a file as a sequence of frames and hands each out as a PythonFrame. PythonTrajectory
 * settles the format first, then holds an open Trajectory with its frame index; for the native
 * atom file it holds no Trajectory and reads the file anew at each access. Indexing, slices,
 * iteration and read() all go through at(). Frames are read with the interpreter lock released,
 * those of an open Trajectory also under mutex_, and warnings are given once the interpreter lock
 * is back.
 */
#include "python/python_reading.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include <pybind11/stl.h>

#include "formats/format_registry.h"
#include "formats/trajectory.h"
#include "model/open_data.h"
#include "python/python_errors.h"
#include "python/python_frame.h"

namespace py = pybind11;

namespace {

std::string fileNameOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A path given as str or os.PathLike.
std::string pathText(const py::object& path) { return py::str(py::module_::import("os").attr("fspath")(path)); }

// The format named, or the one the file's name and content say.
FormatId formatOf(const std::string& path, const std::optional<std::string>& name) {
  if (name) {
    // An unknown name raises before the file is touched; a known one is taken as it stands,
    // without running the detection below.
    const std::optional<FormatId> id = formatByName(*name);
    if (!id) throw py::value_error("unknown format '" + *name + "' (use one of " + formatNames() + ")");
    requireReadable(path);
    return *id;
  }
  // Checked before detection, so a missing file gives OSError rather than FormatError.
  requireReadable(path);
  Messages messages;
  std::optional<FormatId> id;
  {
    py::gil_scoped_release unlocked;
    id = detectFileFormat(path, messages);
  }
  if (!id) throw FormatFault(messages.empty() ? path + ": unknown format" : messages.front().text);
  return *id;
}

// The native atom file: one frame, read as the program reads it on a first load.
std::shared_ptr<PythonFrame> readNative(const std::string& path) {
  auto out = std::make_shared<PythonFrame>();
  {
    py::gil_scoped_release unlocked;
    AtomFileRead read = readDataFile(path, SpeciesNameTable{});
    out->frame = std::move(read.frame);
    out->nativeRead = read.result;
  }
  if (!out->nativeRead.opened) throw FileFault(path + ": cannot be opened");
  Messages notes;
  // An overlong line or the atom limit only warns; the frame is still returned.
  if (out->nativeRead.endCode == kReadLineTooLong)
    notes.push_back({MessageKind::Ownerless, "Warning", fileNameOf(path) + ": Too Much characters in a line."});
  if (out->nativeRead.atomLimitReached)
    notes.push_back(
        {MessageKind::Ownerless, "Notice !", fileNameOf(path) + ": Only the first 1000000 atoms were read."});
  warnAll(notes);
  out->native = true;
  out->source = path;
  return out;
}

}  // namespace

// A file open as a sequence of frames. Calls from several Python threads take turns.
class PythonTrajectory {
 public:
  PythonTrajectory(std::string path, const std::optional<std::string>& format) : path_(std::move(path)) {
    format_ = formatOf(path_, format);
    // trajectory_ stays null for the native format, and size() and at() take that null to mean one
    // frame.
    if (format_ == FormatId::Native) return;
    Messages messages;
    {
      py::gil_scoped_release unlocked;
      trajectory_ = Trajectory::open(path_, format_, messages);
    }
    if (!trajectory_) throw FileFault(messages.empty() ? path_ + ": cannot be opened" : messages.front().text);
  }

  std::size_t size() {
    if (!trajectory_) return 1;
    // Order matters: the interpreter lock is let go before mutex_ is taken, and the destructors
    // undo this in reverse. A thread thus does not wait for the interpreter lock while it holds
    // mutex_, which could deadlock with a thread that holds the one and waits for the other.
    py::gil_scoped_release unlocked;
    const std::lock_guard lock(mutex_);
    trajectory_->buildIndex();
    return trajectory_->frameCount();
  }

  std::shared_ptr<PythonFrame> at(py::ssize_t index) {
    // Only a negative index needs the full count: with 5 frames -1 becomes 4, while -6 becomes -1
    // and is refused.
    if (index < 0) index += static_cast<py::ssize_t>(size());
    if (index < 0) throw py::index_error("frame index out of range");
    const auto i = static_cast<std::size_t>(index);
    if (!trajectory_) {
      if (i != 0) throw py::index_error("frame " + std::to_string(i) + " out of range: the atom file holds one frame");
      return readNative(path_);
    }
    auto out = std::make_shared<PythonFrame>();
    Messages messages;
    bool beyond = false, read = false;
    std::optional<Message> problem;
    std::size_t count = 0;
    {
      py::gil_scoped_release unlocked;
      const std::lock_guard lock(mutex_);
      // Index only as far as this frame: a long file is not scanned for its first.
      if (!trajectory_->indexComplete()) trajectory_->buildIndex({}, [&] { return trajectory_->frameCount() > i; });
      // Indexing stops once frame i is known, so count can be less than the file's total; when it
      // is not above i, the index has gone as far as it could.
      count = trajectory_->frameCount();
      beyond = count <= i;
      if (beyond)
        problem = trajectory_->indexProblem();
      else
        read = trajectory_->readFrame(i, out->frame, messages);
    }
    if (beyond) {
      // Not an index_error, since __next__ takes that for the end: a file whose indexing met a
      // problem must not look like a shorter one.
      if (problem) throw FormatFault(problem->text);
      throw py::index_error("frame " + std::to_string(i) + " out of range: " + fileNameOf(path_) + " holds " +
                            std::to_string(count) + (count == 1 ? " frame" : " frames"));
    }
    if (!read) throw FormatFault(messages.empty() ? path_ + ": frame cannot be read" : messages.front().text);
    warnAll(messages);
    out->source = path_;
    return out;
  }

  const std::string& path() const { return path_; }
  std::string formatName() const { return std::string(formatInfo(format_).name); }

 private:
  std::string path_;
  FormatId format_ = FormatId::Native;
  std::unique_ptr<Trajectory> trajectory_;
  // Guards the use of trajectory_ after construction; path_ and format_ do not change then and are
  // read without it.
  std::mutex mutex_;
};

namespace {

// Iterates a trajectory frame by frame without counting its frames first.
struct TrajectoryIterator {
  std::shared_ptr<PythonTrajectory> trajectory;
  py::ssize_t next = 0;
};

}  // namespace

void declareReading(py::module_& m) {
  py::class_<PythonTrajectory, std::shared_ptr<PythonTrajectory>>(
      m, "Trajectory", "The frames of a file as a sequence; one frame is read at a time.")
      .def(py::init([](const py::object& path, const std::optional<std::string>& format) {
             return std::make_shared<PythonTrajectory>(pathText(path), format);
           }),
           py::arg("path"), py::arg("format") = py::none())
      .def("__len__", &PythonTrajectory::size)
      .def("__getitem__", &PythonTrajectory::at, py::arg("index"))
      .def("__getitem__",
           [](PythonTrajectory& self, const py::slice& slice) {
             std::size_t start = 0, stop = 0, step = 0, length = 0;
             if (!slice.compute(self.size(), &start, &stop, &step, &length)) throw py::error_already_set();
             py::list out;
             // step is unsigned, so a negative one wraps: for [::-1] over 3 frames start is 2, and
             // adding step once overflows to 1, the frame wanted.
             for (std::size_t k = 0; k < length; ++k) out.append(self.at(static_cast<py::ssize_t>(start + k * step)));
             return out;
           })
      .def("__iter__",
           [](std::shared_ptr<PythonTrajectory> self) {
             return TrajectoryIterator{std::move(self), 0};
           })
      .def_property_readonly("path", &PythonTrajectory::path)
      .def_property_readonly("format", &PythonTrajectory::formatName)
      .def("__repr__", [](const PythonTrajectory& self) {
        return "<zelto.Trajectory " + self.path() + " (" + self.formatName() + ")>";
      });

  py::class_<TrajectoryIterator>(m, "_TrajectoryIterator")
      .def("__iter__", [](py::object self) { return self; })
      .def("__next__", [](TrajectoryIterator& it) {
        try {
          // next moves on before at() runs, so after a frame that raises FormatError the following
          // call tries the one behind it.
          return it.trajectory->at(it.next++);
        } catch (const py::index_error&) {
          throw py::stop_iteration();
        }
      });

  m.def(
      "read",
      [](const py::object& path, std::optional<py::ssize_t> frame, const std::optional<std::string>& format) {
        PythonTrajectory trajectory(pathText(path), format);
        // The frame holds its own data, so it outlives this local trajectory.
        return trajectory.at(frame.value_or(0));
      },
      py::arg("path"), py::arg("frame") = py::none(), py::arg("format") = py::none(),
      "Reads one frame (the first by default; negative counts from the end) of a file of any format Zelto reads.");
}
