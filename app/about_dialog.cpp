/*
 * Builds the whole dialog in its constructor: each label and the button get the dialog as parent,
 * so Qt deletes them with it, and OK closes it through accept.
 */
#include "app/about_dialog.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "app/toolbar_icons.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("About Zelto"));
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  auto* layout = new QGridLayout(this);
  auto* icon = new QLabel(this);
  icon->setPixmap(applicationIcon().pixmap(32, 32));
  auto* version = new QLabel(QString::fromUtf8(kAboutVersionText), this);
  version->setTextFormat(Qt::PlainText);
  auto* notice = new QLabel(QString::fromUtf8(kAboutNotice), this);
  notice->setTextFormat(Qt::PlainText);
  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  // The icon spans both text rows, so the version and the notice stack beside it.
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version, 0, 1);
  layout->addWidget(notice, 1, 1);
  layout->addWidget(ok, 0, 2, Qt::AlignTop);
  layout->setColumnStretch(1, 1);
  // The dialog is held at the layout's size hint, so it fits its texts and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
}
