#include "board/gui/Controls.h"

#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include "board/gui/ScaledView.h"

namespace board {

PictureBox::PictureBox(QWidget* parent, QColor background)
    : QWidget(parent), background_(background) {}

void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
    tellShownChange(this);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (background_.isValid()) {
        painter.fillRect(rect(), background_);
    }
    if (!picture_.isNull()) {
        painter.drawPixmap(0, 0, picture_);
    }
}

PictureButton::PictureButton(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::TabFocus);
    setCursor(parentWidget() ? parentWidget()->cursor() : QCursor());
}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
    tellShownChange(this);
}

QSize PictureButton::sizeHint() const {
    return picture_.isNull() ? QSize(57, 25) : picture_.size();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int sink = isDown() ? 1 : 0;
    if (!picture_.isNull()) {
        const QSize size = picture_.deviceIndependentSize().toSize();
        const QPoint at((width() - size.width()) / 2 + sink, (height() - size.height()) / 2 + sink);
        painter.drawPixmap(at, picture_);
    }
    if (isDown()) {
        painter.fillRect(rect(), QColor(0, 0, 0, 48));
    } else if (underMouse()) {
        painter.fillRect(rect(), QColor(255, 255, 255, 28));
    }
    if (hasFocus()) {
        drawFocusRing(painter, rect());
    }
}

void drawFocusRing(QPainter& painter, const QRect& area) {
    // Yellow on black, three pixels in all.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0), 1));
    painter.drawRect(area.adjusted(0, 0, -1, -1));
    painter.drawRect(area.adjusted(3, 3, -4, -4));
    painter.setPen(QPen(QColor(255, 255, 0), 2));
    painter.drawRect(QRectF(area).adjusted(2, 2, -2, -2));
    painter.restore();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(1, 2, -1, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

DescendingScrollBar::DescendingScrollBar(int left, int right, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), left_(left), right_(right) {
    // The toolkit's value rises to the right; the bar's own value is its mirror image.
    setRange(right, left);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    // The keys move it as a slider's do: the right arrow, Page Up and End toward the right
    // end. A scroll bar's own keys run the other way, as for a page scrolled down.
    setInvertedControls(false);
}

void DescendingScrollBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (hasFocus()) {
        QPainter painter(this);
        drawFocusRing(painter, rect());
    }
}

void DescendingScrollBar::keyPressEvent(QKeyEvent* event) {
    const int tenth = static_cast<int>(std::lround((maximum() - minimum()) / 10.0));
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        setValue(value() + (event->key() == Qt::Key_PageUp ? tenth : -tenth));
        event->accept();
        return;
    }
    QScrollBar::keyPressEvent(event);
}

void onClick(QAbstractButton* button, Runtime& runtime, std::function<void()> handler) {
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&runtime, handler = std::move(handler)] { runtime.dispatch(handler); });
}

QWidget* makeLine(QWidget* parent, int x1, int y1, int x2, int y2) {
    auto* line = new QWidget(parent);
    place(line, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    setColours(line, Qt::black);
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

void setColours(QWidget* control, QColor background, QColor text) {
    QPalette palette = control->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
        control->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
    }
    control->setPalette(palette);
}

}  // namespace board
