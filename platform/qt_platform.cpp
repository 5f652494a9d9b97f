/*
 * Serves the program's requests with Qt widgets, the system clipboard, an external opener process
 * and stored settings. The dialogs block in exec() and turn a cancel into an empty or false
 * result, whereas shellOpen can return first and report failure later from process signals.
 * Clipboard content is handed over as unrendered items that produce their bytes on the first
 * request and cache them. The recent-file list and the preview page count are read from the
 * settings at each call, so no copy is held in memory. The window pointers may be null, which
 * leaves dialogs without a parent.
 */
#include "platform/qt_platform.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QUrl>
#include <memory>
#include <QWidget>

#include "io/file_name.h"

namespace {

constexpr int kRecentFileCount = 10;

// QSettings cannot be copied; returning it as a temporary builds it directly in the caller's
// place.
QSettings appSettings() { return QSettings(QStringLiteral("Pemberlane"), QStringLiteral("Zelto")); }

QString qs(const std::string& s) { return QString::fromStdString(s); }

constexpr const char* kQtImageFormat = "application/x-qt-image";

}  // namespace

// made_ is sized from the member items_, not from the parameter, which has already been moved
// from. This relies on items_ being declared before made_.
LazyMimeData::LazyMimeData(std::vector<ClipboardItem> items) : items_(std::move(items)), made_(items_.size()) {}

QStringList LazyMimeData::formats() const {
  QStringList list;
  for (const ClipboardItem& item : items_) {
    list << qs(item.mimeType);
    // Programs that paste "an image" look for Qt's image slot as well.
    if (item.mimeType == "image/png") list << QString::fromLatin1(kQtImageFormat);
  }
  return list;
}

// Finds the first item of that type and renders it if its slot in made_ is still unset. An empty
// result is stored too, so a failed render is not tried again; an unknown type gives empty bytes.
QByteArray LazyMimeData::bytesOf(const std::string& mimeType) const {
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].mimeType != mimeType) continue;
    if (!made_[i]) {
      const std::string bytes = items_[i].render ? items_[i].render() : std::string();
      made_[i] = QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    return *made_[i];
  }
  return {};
}

QVariant LazyMimeData::retrieveData(const QString& mimeType, QMetaType type) const {
  // The image slot has no item of its own: it is decoded from the PNG bytes, so both formats share
  // a single render.
  if (mimeType == QLatin1String(kQtImageFormat)) {
    const QByteArray png = bytesOf("image/png");
    QImage image;
    if (png.isEmpty() || !image.loadFromData(png, "PNG")) return {};
    return image;
  }
  const QByteArray bytes = bytesOf(mimeType.toStdString());
  if (bytes.isEmpty()) return QMimeData::retrieveData(mimeType, type);
  return bytes;
}

FileDialogResult QtPlatform::fileDialog(const FileDialogRequest& request) {
  QFileDialog dialog(mainWindow_, qs(request.title));
  dialog.setNameFilter(qs(qtFilterFromClassic(request.filter)));
  const bool save = request.kind == FileDialogKind::Save;
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // The flags decide this, not the kind: 6148 contains 4096, so the file must exist, while 6 is 2
  // + 4 and accepts a new name.
  dialog.setFileMode((request.flags & ofn::OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
  // Qt asks before overwriting by default, so only the absence of the flag needs an action.
  if (save && !(request.flags & ofn::OFN_OVERWRITEPROMPT)) dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
  // A wildcard initial name only restricts the list, which the filter already does.
  if (!request.initialName.empty() && request.initialName.find_first_of("*?") == std::string::npos)
    dialog.selectFile(qs(request.initialName));
  std::string suffix = request.defaultExtension;
  // "*.zlp" becomes "zlp". A list such as "*.dat;*.xyz" becomes "dat;*.xyz", which the next check
  // rejects, so no suffix is set.
  if (suffix.rfind("*.", 0) == 0) suffix.erase(0, 2);
  if (!suffix.empty() && suffix.find_first_of("*?;") == std::string::npos) dialog.setDefaultSuffix(qs(suffix));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  FileDialogResult result;
  result.accepted = true;
  result.path = QFileInfo(dialog.selectedFiles().first()).absoluteFilePath().toStdString();
  result.extension = extensionOf(result.path, PathSeparators::SlashOrBackslash);
  // The filter must be converted exactly as for setNameFilter above, because the chosen entry is
  // found by comparing text. A text that is not found gives -1, which is raised to 0.
  const QStringList entries = qs(qtFilterFromClassic(request.filter)).split(QStringLiteral(";;"));
  result.filterIndex = std::max(0, static_cast<int>(entries.indexOf(dialog.selectedNameFilter())));
  return result;
}

std::optional<int> QtPlatform::integerDialog(const IntegerRequest& request) {
  bool ok = false;
  const int value = QInputDialog::getInt(mainWindow_, qs(request.title), qs(request.label), request.value,
                                         request.minimum, request.maximum, 1, &ok);
  // The flag tells a cancel apart, since the returned number alone could be a valid answer.
  if (!ok) return std::nullopt;
  return value;
}

std::optional<std::string> QtPlatform::textDialog(const TextRequest& request) {
  QInputDialog dialog(mainWindow_);
  dialog.setWindowTitle(qs(request.title));
  dialog.setLabelText(qs(request.label));
  dialog.setInputMode(QInputDialog::TextInput);
  // Set before the cursor is placed, because setting the text moves the cursor to its end.
  dialog.setTextValue(qs(request.text));
  // The cursor where the line went wrong, once the dialog has made its line edit.
  if (auto* line = dialog.findChild<QLineEdit*>()) line->setCursorPosition(static_cast<int>(request.cursor));
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  return dialog.textValue().toStdString();
}

bool QtPlatform::pngSizeDialog(PngSizeRequest& request) {
  // A small form, built here rather than from a template: it is modal and holds only
  // four plain fields.
  QDialog dialog(mainWindow_);
  dialog.setWindowTitle(QStringLiteral("PNG picture"));
  auto* form = new QFormLayout(&dialog);
  auto spin = [&](const char* label, int value, int maximum) {
    auto* box = new QSpinBox(&dialog);
    // The range has to come before the value: a new spin box stops at 99 and would cut a width of
    // 1000 down to that.
    box->setRange(1, maximum);
    box->setValue(value);
    form->addRow(QString::fromUtf8(label), box);
    return box;
  };
  QSpinBox* width = spin("Width (pixels):", request.width, 32768);
  QSpinBox* height = spin("Height (pixels):", request.height, 32768);
  QSpinBox* dpi = spin("Dots per inch:", request.dpi, 100000);
  auto* transparent = new QCheckBox(QStringLiteral("Transparent background"), &dialog);
  transparent->setChecked(request.transparent);
  form->addRow(transparent);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  form->addRow(buttons);
  // A cancel leaves the caller's request untouched.
  if (dialog.exec() != QDialog::Accepted) return false;
  // The values follow the field order of PngSizeRequest; reordering its three int fields would mix
  // them up without a compile error.
  request = {width->value(), height->value(), dpi->value(), transparent->isChecked()};
  return true;
}

void QtPlatform::messageBox(const Message& message) {
  QWidget* owner = nullptr;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QString caption = qs(message.caption);
  // Only the ownerless kind keeps an empty caption empty. The App kind replaces whatever caption
  // the message carries and is the one with a warning icon.
  switch (message.kind) {
    case MessageKind::Ownerless: break;
    case MessageKind::ViewOwned:
      owner = view_;
      if (caption.isEmpty()) caption = QStringLiteral("Zelto");
      break;
    case MessageKind::App:
      owner = mainWindow_;
      icon = QMessageBox::Warning;
      caption = QStringLiteral("Zelto");
      break;
  }
  QMessageBox box(icon, caption, qs(message.text), QMessageBox::Ok, owner);
  box.exec();
}

void QtPlatform::shellOpen(const std::string& path, std::function<void()> onFailure) {
  const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
  if (opener.isEmpty()) {
    // Without the opener the result is known at once, so onFailure runs before this function
    // returns.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(qs(path))) && onFailure) onFailure();
    return;
  }
  // The opener finds no viewer only after it started, and says so by its exit status,
  // so it runs attached. It may live as long as the viewer it runs; the application
  // ends it at exit, which leaves a viewer it started running.
  auto* process = new QProcess(QCoreApplication::instance());
  // Both handlers below need the callback and outlive this call, so they share one copy on the
  // heap. It may be an empty function, hence the test before each use.
  auto failed = std::make_shared<std::function<void()>>(std::move(onFailure));
  QObject::connect(process, &QProcess::finished, process, [process, failed](int code, QProcess::ExitStatus status) {
    if ((status != QProcess::NormalExit || code != 0) && *failed) (*failed)();
    // Deletion is deferred because the process is still emitting this signal.
    process->deleteLater();
  });
  QObject::connect(process, &QProcess::errorOccurred, process, [process, failed](QProcess::ProcessError error) {
    // A crash also emits finished, which reports it; a failed start does not. Handling just that
    // error here keeps onFailure from running twice.
    if (error != QProcess::FailedToStart) return;
    if (*failed) (*failed)();
    process->deleteLater();
  });
  process->setProcessChannelMode(QProcess::ForwardedChannels);
  // Started after the connections are made, so that an early start error is not missed. The path
  // is passed as one argument without a shell, so blanks in it need no quoting.
  process->start(opener, {qs(path)});
}

// Takes no lock; it only checks that a clipboard exists, which is why closeClipboard has nothing
// to release.
bool QtPlatform::openClipboard() { return QGuiApplication::clipboard() != nullptr; }

bool QtPlatform::emptyClipboard() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->clear();
  return true;
}

bool QtPlatform::setClipboardData(const std::vector<ClipboardItem>& items) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard || items.empty()) return false;
  // The items are copied but their render functions run later, on a paste, so whatever those
  // capture must stay valid as long as this data is on the clipboard.
  clipboard->setMimeData(new LazyMimeData(items));  // the clipboard owns it from here
  return true;
}

std::vector<std::string> QtPlatform::recentFiles() {
  QSettings settings = appSettings();
  settings.beginGroup(QStringLiteral("Recent File List"));
  std::vector<std::string> files;
  for (int i = 1; i <= kRecentFileCount; ++i) {
    // Keys run from File1, the newest, to File10; missing or empty ones are skipped, so gaps close
    // up.
    const QString value = settings.value(QStringLiteral("File%1").arg(i)).toString();
    if (!value.isEmpty()) files.push_back(value.toStdString());
  }
  return files;
}

void QtPlatform::addRecentFile(const std::string& path) {
  std::vector<std::string> files = recentFiles();
  // Removing the path first moves a known file to the head instead of listing it twice. With ten
  // entries, adding the third again leaves ten, while a new path makes eleven and the oldest is
  // cut. Paths match by exact text.
  std::erase(files, path);
  files.insert(files.begin(), path);
  if (files.size() > static_cast<std::size_t>(kRecentFileCount)) files.resize(kRecentFileCount);
  QSettings settings = appSettings();
  settings.beginGroup(QStringLiteral("Recent File List"));
  for (int i = 1; i <= kRecentFileCount; ++i) {
    const QString key = QStringLiteral("File%1").arg(i);
    // Slot i holds element i - 1. Keys beyond the list are removed, so that entries from a longer
    // list do not come back.
    if (static_cast<std::size_t>(i) <= files.size())
      settings.setValue(key, qs(files[static_cast<std::size_t>(i - 1)]));
    else
      settings.remove(key);
  }
}

int QtPlatform::previewPages() {
  const int pages = appSettings().value(QStringLiteral("Settings/PreviewPages"), 1).toInt();
  // A value that is not a number reads as 0 and so becomes 1, like anything else except 2.
  return pages == 2 ? 2 : 1;
}

void QtPlatform::setPreviewPages(int pages) {
  appSettings().setValue(QStringLiteral("Settings/PreviewPages"), pages == 2 ? 2 : 1);
}

void QtPlatform::activateMainWindow() {
  // No main window is set until setMainWindow has been called.
  if (!mainWindow_) return;
  mainWindow_->raise();
  mainWindow_->activateWindow();
}
