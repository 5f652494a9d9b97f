/*
 * Paints each toolbar button's picture, and separately the application icon, with QPainter into
 * transparent pixmaps. toolbarIcon hands a painter to draw, which picks the picture by command id
 * and builds it from a few shape helpers and direct calls. Coordinates are pixels from the top
 * left, y growing downwards, and later shapes cover earlier ones. The helpers leave their pen and
 * brush set in the painter, so a picture sets its own again after calling one.
 */
#include "app/toolbar_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "resources/command_ids.h"

using namespace cmd;

namespace {

// Pixels run from 0 to 15 across and 0 to 14 down; whatever lies beyond is clipped.
constexpr int kW = 16;
constexpr int kH = 15;

const QColor kInk(0, 0, 0);
const QColor kPaper(255, 255, 255);
const QColor kYellow(255, 214, 64);
const QColor kBlue(40, 90, 200);
const QColor kGrey(160, 160, 160);
const QColor kRed(200, 40, 40);
const QColor kGreen(40, 150, 60);

// The outline adds a pixel each way: x 5 with w 9 covers columns 5 to 14.
void page(QPainter& p, int x, int y, int w, int h) {
  p.setPen(kInk);
  p.setBrush(kPaper);
  p.drawRect(x, y, w, h);
}

// Rules every second row, both ends included: y 4 with count 4 gives rows 4, 6, 8 and 10.
void lines(QPainter& p, int x, int y, int w, int count) {
  p.setPen(kGrey);
  for (int i = 0; i < count; ++i) p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

void floppy(QPainter& p, QColor body) {
  p.setPen(kInk);
  p.setBrush(body);
  p.drawRect(1, 1, 13, 12);
  p.setBrush(kPaper);
  p.drawRect(4, 1, 7, 4);  // shutter label
  p.setBrush(kGrey);
  p.drawRect(4, 8, 7, 5);  // slot
}

// x and y are the top left of the circle's bounding box, not its centre; d is the diameter.
void atom(QPainter& p, int x, int y, int d, QColor fill) {
  p.setPen(kInk);
  p.setBrush(fill);
  p.drawEllipse(x, y, d, d);
}

// A triangle pointing right (or left) with its tip at x, and a bar beside it when wanted.
void stepArrow(QPainter& p, bool right, bool bar) {
  p.setPen(kInk);
  p.setBrush(kGreen);
  // The two directions mirror each other by x -> 15 - x: tip 12 becomes 3, back 4 becomes 11.
  const int tip = right ? 12 : 3, back = right ? 4 : 11;
  p.drawPolygon(QPolygon({QPoint(back, 2), QPoint(tip, 7), QPoint(back, 12)}));
  if (bar) p.drawRect(right ? 13 : 1, 2, 1, 10);
}

void draw(QPainter& p, int id) {
  switch (id) {
    case ID_FILE_OPEN: {  // a folder opening
      p.setPen(kInk);
      p.setBrush(kYellow.darker(115));
      p.drawRect(1, 3, 11, 9);
      p.drawRect(1, 2, 4, 1);
      p.setBrush(kYellow);
      p.drawPolygon(QPolygon({QPoint(3, 6), QPoint(15, 6), QPoint(12, 12), QPoint(1, 12)}));
      break;
    }
    case ID_FILE_READ_PARAM:  // a parameter sheet with an arrow into it
      page(p, 5, 1, 9, 12);
      lines(p, 7, 4, 5, 4);
      // Set after lines, which leaves a thin grey pen behind.
      p.setPen(QPen(kBlue, 2));
      p.drawLine(0, 7, 5, 7);
      p.drawLine(3, 5, 5, 7);
      p.drawLine(3, 9, 5, 7);
      break;
    case ID_FILE_SAVE:  // a disk
      floppy(p, kBlue);
      break;
    case ID_EDIT_COPY:  // two sheets, one over the other
      page(p, 1, 1, 8, 9);
      lines(p, 3, 3, 4, 3);
      // Drawn second, so it hides the corner of the first sheet and the rules there.
      page(p, 6, 4, 8, 10);
      atom(p, 8, 7, 4, kRed);
      break;
    case ID_EDIT_SAVE_AS:  // a picture going to a disk
      floppy(p, kGreen);
      atom(p, 9, 6, 6, kRed);
      break;
    case ID_REDRAW: {  // a circular arrow
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(QPen(kGreen, 2));
      p.setBrush(Qt::NoBrush);
      // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: from 60
      // degrees over 280 to 340, leaving a gap of 80 for the arrow head.
      p.drawArc(QRectF(2.5, 2.5, 10, 10), 60 * 16, 280 * 16);
      p.setPen(Qt::NoPen);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygonF({QPointF(9, 0), QPointF(14, 3.5), QPointF(9, 6.5)}));
      break;
    }
    case ID_VIEW_FIT_ALL: {  // three atoms inside the four corners of a frame
      p.setPen(kInk);
      for (const QPoint& c : {QPoint(0, 0), QPoint(15, 0), QPoint(0, 14), QPoint(15, 14)}) {
        // The signs point inwards: corner (15, 0) gets dx -1 and dy 1, so its strokes end at (12,
        // 0) and (15, 3).
        const int dx = c.x() == 0 ? 1 : -1, dy = c.y() == 0 ? 1 : -1;
        p.drawLine(c, c + QPoint(3 * dx, 0));
        p.drawLine(c, c + QPoint(0, 3 * dy));
      }
      atom(p, 3, 6, 5, kBlue);
      atom(p, 8, 6, 5, kRed);
      atom(p, 5, 3, 5, kPaper);
      break;
    }
    case ID_FILE_PRINT:  // a printer with a sheet
      page(p, 4, 1, 7, 5);
      p.setPen(kInk);
      p.setBrush(kGrey);
      p.drawRect(1, 6, 13, 5);
      page(p, 4, 10, 7, 4);
      p.setPen(kGreen);
      p.drawPoint(12, 8);
      break;
    case ID_HELP_HOW_TO_USE: {  // an open book with a question mark
      p.setPen(kInk);
      p.setBrush(kPaper);
      p.drawRect(1, 2, 6, 11);
      p.drawRect(8, 2, 6, 11);
      QFont font = p.font();
      // Sized in pixels, not points, so that the screen's resolution does not change the fit.
      font.setPixelSize(10);
      font.setBold(true);
      p.setFont(font);
      p.setPen(kBlue);
      p.drawText(QRect(8, 3, 7, 10), Qt::AlignCenter, QStringLiteral("?"));
      lines(p, 2, 5, 4, 4);
      break;
    }
    case ID_APP_ABOUT: {  // an "i" in a circle
      p.setRenderHint(QPainter::Antialiasing, true);
      p.setPen(kInk);
      p.setBrush(kBlue);
      p.drawEllipse(QRectF(1, 0.5, 14, 14));
      p.setPen(QPen(kPaper, 2));
      p.drawPoint(QPointF(8, 4));
      p.drawLine(QPointF(8, 7), QPointF(8, 11.5));
      break;
    }
    case ID_FRAME_NEXT: stepArrow(p, true, false); break;
    case ID_FRAME_PREVIOUS: stepArrow(p, false, false); break;
    case ID_FRAME_LAST: stepArrow(p, true, true); break;
    case ID_FRAME_FIRST: stepArrow(p, false, true); break;
    case ID_FRAME_PLAY:  // play triangle and pause bars
      p.setPen(kInk);
      p.setBrush(kGreen);
      p.drawPolygon(QPolygon({QPoint(1, 2), QPoint(8, 7), QPoint(1, 12)}));
      p.setBrush(kBlue);
      p.drawRect(10, 2, 1, 10);
      p.drawRect(13, 2, 1, 10);
      break;
    case ID_VIEW_SHOW_CELL: {  // the edges of a box in perspective
      p.setPen(kInk);
      p.setBrush(Qt::NoBrush);
      p.drawRect(1, 5, 9, 9);
      p.drawRect(5, 1, 9, 9);
      // Joins each front corner to its rear one, the rear square being the front one moved by (4,
      // -4): (10, 14) meets (14, 10). Moving either square means changing this offset.
      for (const QPoint corner : {QPoint(1, 5), QPoint(10, 5), QPoint(1, 14), QPoint(10, 14)})
        p.drawLine(corner, corner + QPoint(4, -4));
      break;
    }
    default: break;
  }
}

}  // namespace

QIcon toolbarIcon(int id) {
  QPixmap pixmap(kW, kH);
  pixmap.fill(Qt::transparent);
  {
    // The inner block ends the painter before the pixmap is copied into the icon.
    QPainter p(&pixmap);
    draw(p, id);
  }
  return QIcon(pixmap);
}

QIcon applicationIcon() {
  QIcon icon;
  for (int size : {16, 32, 48}) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    // The shapes below use a 32-unit square: at size 16 the factor is 0.5 and the 1.5 pen becomes
    // 0.75 pixels wide. The divisor must stay a double, as 16 / 32 in integers is 0.
    p.scale(size / 32.0, size / 32.0);
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kBlue);
    p.drawEllipse(QRectF(2, 12, 16, 16));
    p.setBrush(kRed);
    p.drawEllipse(QRectF(14, 12, 16, 16));
    p.setBrush(kPaper);
    p.drawEllipse(QRectF(8, 2, 16, 16));
    // Ended by hand, since the painter would otherwise still be active on the pixmap when it is
    // added.
    p.end();
    icon.addPixmap(pixmap);
  }
  return icon;
}
