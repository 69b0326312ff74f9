/*
 * Supplies the widgets and helpers that forms are built from. The canvas box turns changes of its
 * drawing surface into repaints: changed areas are marked in a grid of 25-pixel cells, one queued
 * flush makes an update region of the marked cells, and painting maps that region back to canvas
 * pixels. Its keys, and clicks connected through onClick, reach their handlers by way of the
 * runtime's dispatch. Pictures are decoded on worker threads and become pixmaps on the calling
 * thread. The remaining helpers choose fonts, fit captions to their controls, and place, colour
 * and draw things.
 */
#include "board/Widgets.h"

#include "board/Process.h"

#include <QApplication>
#include <QBuffer>

#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTimer>
#include <cmath>
#include <future>

#include "board/Errors.h"
#include "board/Items.h"
#include "board/Keys.h"

namespace board {

CanvasBox::CanvasBox(Runtime& runtime, QWidget* parent, Colour backColour)
    : QWidget(parent), runtime_(runtime), canvas_(backColour) {
    setFixedSize(Canvas::Width, Canvas::Height);
    setFocusPolicy(Qt::StrongFocus);
    // A promise to the toolkit that paintEvent covers the whole exposed area, which is why the
    // margin around the surface has to be filled there.
    setAttribute(Qt::WA_OpaquePaintEvent);
    canvas_.setChangeListener([this](const QRect& area) { markChanged(area); });
}

// Marks the cells that `area` touches, both edges included: x from 20 to 29 marks columns 0 and 1.
// The area must lie inside the canvas, as the indices are not checked here.
void CanvasBox::markChanged(const QRect& area) {
    const int left = area.left() / 25, right = area.right() / 25;
    const int top = area.top() / 25, bottom = area.bottom() / 25;
    for (int x = left; x <= right; ++x) {
        for (int y = top; y <= bottom; ++y) {
            changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = true;
        }
    }
    // Many changes within one handler share a single queued flush. The flag keeps further calls
    // from being queued until that flush has run.
    if (!flushPending_) {
        flushPending_ = true;
        QMetaObject::invokeMethod(
            this, [this] { flushChanged(); }, Qt::QueuedConnection);
    }
}

void CanvasBox::flushChanged() {
    // Cleared first, so that a change marked from here on queues a flush of its own.
    flushPending_ = false;
    const QRectF surface = surfaceRect();
    // Widget units per canvas pixel: 1 at a device pixel ratio of 1 or 2, but 1/1.5, about 0.67,
    // at 1.5, where the surface is smaller than the widget.
    const double unit = surface.width() / Canvas::Width;
    QRegion region;
    for (int y = 0; y < kCells; ++y) {
        // Runs of changed cells in a row make one rectangle each.
        for (int x = 0; x < kCells;) {
            if (!changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                ++x;
                continue;
            }
            const int runStart = x;
            while (x < kCells &&
                   changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)]) {
                changed_[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = false;
                ++x;
            }
            // Rounded outwards to whole widget units, so a cell whose edges fall between them is
            // still repainted in full. With columns 3 to 5 changed, runStart is 3 and x ends at 6,
            // which makes one rectangle 75 canvas pixels wide.
            region += QRectF(surface.x() + runStart * 25 * unit, surface.y() + y * 25 * unit,
                             (x - runStart) * 25 * unit, 25 * unit)
                          .toAlignedRect();
        }
    }
    update(region);
}

// The whole number of device pixels a canvas pixel takes along a side: 1 at a ratio of 1.5, 2 at
// 2.0. The small addend keeps a ratio stored as slightly less than 2 from dropping to 1.
int CanvasBox::pixelScale() const {
    return std::max(1, static_cast<int>(std::floor(devicePixelRatioF() + 1e-6)));
}

// The centred square that the canvas is drawn in, in widget units. Marking, flushing and painting
// have to agree on it, so both flushChanged and paintEvent take their scale from here.
QRectF CanvasBox::surfaceRect() const {
    const double side = Canvas::Width * pixelScale() / devicePixelRatioF();
    return {(width() - side) / 2, (height() - side) / 2, side, side};
}

// Hands over what has been painted since the previous call and starts collecting anew, so a second
// call right after returns an empty region.
QRegion CanvasBox::takePaintedRegion() {
    QRegion region = painted_;
    painted_ = QRegion();
    return region;
}

void CanvasBox::paintEvent(QPaintEvent* event) {
    painted_ += event->region();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRectF surface = surfaceRect();
    if (surface.width() < width()) {
        painter.fillRect(rect(), QColor(redOf(canvas_.backColour()), greenOf(canvas_.backColour()),
                                        blueOf(canvas_.backColour())));
    }
    const double unit = surface.width() / Canvas::Width;
    for (const QRect& area : event->region()) {
        // The exposed area in canvas pixels, rounded outwards to whole ones. The target is then
        // worked out from those whole pixels and not from the area itself, so a partial repaint
        // puts them exactly where a full one would.
        const QRect source =
            QRectF((area.x() - surface.x()) / unit, (area.y() - surface.y()) / unit,
                   area.width() / unit, area.height() / unit)
                .toAlignedRect()
                .intersected(canvas_.image().rect());
        const QRectF target(surface.x() + source.x() * unit, surface.y() + source.y() * unit,
                            source.width() * unit, source.height() * unit);
        painter.drawImage(target, canvas_.image(), source);
    }
}

namespace {
// Ctrl, Alt, AltGr or Meta, or Shift pressed while one of those is held: a shortcut is being
// begun.
bool isShortcutModifier(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
            return true;
        case Qt::Key_Shift:
            // Shift alone is passed on as an ordinary key; it counts as part of a shortcut while
            // Ctrl, Alt or Meta is down.
            return event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        default:
            return false;
    }
}
}  // namespace

void CanvasBox::keyPressEvent(QKeyEvent* event) {
    if (!modifierKeysAlone && isShortcutModifier(*event)) {
        event->accept();
        return;
    }
    const int code = keyCodeFor(event->key(), event->modifiers(), event->nativeScanCode());
    // Repeats of a held key come through here as well, so onKeyDown can run many times before one
    // onKeyUp.
    if (onKeyDown) {
        runtime_.dispatch([this, code] { onKeyDown(code); });
    }
}

void CanvasBox::keyReleaseEvent(QKeyEvent* event) {
    event->accept();
    // A held key may send releases between its repeats; dropping those leaves onKeyUp for the real
    // release.
    if (event->isAutoRepeat() || (!modifierKeysAlone && isShortcutModifier(*event))) {
        return;
    }
    const int code = keyCodeFor(event->key(), event->modifiers(), event->nativeScanCode());
    if (onKeyUp) {
        runtime_.dispatch([this, code] { onKeyUp(code); });
    }
}

PictureBox::PictureBox(QWidget* parent, QColor background)
    : QWidget(parent), background_(background) {}

// A null picture is allowed and leaves just the background, or nothing where that colour is
// invalid.
void PictureBox::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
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
    // Reached by Tab but not by a click, so clicking the button leaves the keys with the control
    // that had them.
    setFocusPolicy(Qt::TabFocus);
    setCursor(parentWidget() ? parentWidget()->cursor() : QCursor());
}

void PictureButton::setPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

QSize PictureButton::sizeHint() const {
    return picture_.isNull() ? QSize(57, 25) : picture_.size();
}

void PictureButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int sink = isDown() ? 1 : 0;
    if (!picture_.isNull()) {
        // The size in widget units, not in stored pixels: a picture 200 pixels wide with a ratio
        // of 2 takes 100 and is centred by that.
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
        painter.setPen(QPen(QColor(255, 255, 255, 160), 1, Qt::DotLine));
        // The outline is drawn one unit beyond the rectangle's width and height, hence -3 against
        // 2: on a button 100 wide its sides fall at 2 and 97, two units in from either edge.
        painter.drawRect(rect().adjusted(2, 2, -3, -3));
    }
}

void WrappingButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style draws the button without its caption, which is then drawn below with word wrap
    // over the finished face.
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(rect().adjusted(1, 2, -1, -2), Qt::AlignCenter | Qt::TextWordWrap, text());
}

// `left` is meant to be the larger end: with left 10 and right 1 the toolkit's range is 1 to 10.
// Were it the smaller, the toolkit would shrink the range to the single value `right`.
DescendingScrollBar::DescendingScrollBar(int left, int right, QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent), left_(left), right_(right) {
    // The toolkit's value rises to the right; the bar's own value is its mirror image.
    setRange(right, left);
    setPageStep(1);
}

void onClick(QAbstractButton* button, Runtime& runtime, std::function<void()> handler) {
    // The button is the connection's context, so the connection ends with it. The handler is kept
    // in the connection, but the runtime is held by reference and must outlive the button's
    // clicks.
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&runtime, handler = std::move(handler)] { runtime.dispatch(handler); });
}

namespace {

// The device pixels per logical pixel of the densest screen, as a whole number 1 to 3: the
// pictures come drawn at those three scales.
int pictureScale() {
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    // Rounded to the nearest: 1.4 gives 1, 1.5 gives 2, and 4 is held at 3.
    return std::clamp(static_cast<int>(std::lround(ratio)), 1, 3);
}

// "graphix/start.jpg" at scale 2 is "graphix/start@2x.jpg".
QString atScale(const QString& path, int scale) {
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    // A dot counts as the start of an extension only after the last slash: "art.v2/start" has none
    // in its file name, so the mark goes at the very end.
    const qsizetype end = dot > slash ? dot : path.size();
    return path.left(end) + QStringLiteral("@%1x").arg(scale) + path.mid(end);
}

// A picture file larger than this is no picture of the game's.
constexpr qint64 kLargestPicture = 16 << 20;

// A JPEG file ends with its end-of-image marker: one cut short decodes in part, a grey block
// where the rest was, and its decoder only warns of it.
bool cutShort(const QByteArray& bytes) {
    if (!bytes.startsWith("\xFF\xD8")) {
        return false;  // no JPEG file
    }
    qsizetype end = bytes.size();
    while (end > 0 && bytes[end - 1] == '\0') {
        --end;  // padding after the marker
    }
    // After zero bytes at the end are skipped, the last two must be FF D9. Other data after the
    // marker makes the file count as cut short too.
    return end < 2 || bytes[end - 2] != '\xFF' || bytes[end - 1] != '\xD9';
}

// The picture in `bytes`, or a null image with `why` set.
QImage decodePicture(const QByteArray& bytes, QString& why) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage image = reader.read();
    if (image.isNull()) {
        why = reader.errorString();
    } else if (cutShort(bytes)) {
        // The decoder did return an image here, so it is replaced by a null one: callers tell
        // failure by isNull() alone.
        why = QStringLiteral("the file ends before the picture does");
        image = QImage();
    }
    return image;
}

// The picture of `path` at the densest of the scales up to `scale` that it comes drawn at;
// safe on any thread.
QImage readPicture(const QString& path, int scale) {
    const QFileInfo info(path);
    // The plain file must exist even when a denser one would be shown in its place.
    if (!info.exists()) {
        throw FileError(path, "Не удаётся открыть " + displayPath(path) + ": такого файла нет");
    }
    if (info.isDir()) {
        throw FileError(path,
                        "Не удаётся открыть " + displayPath(path) + ": это папка, а не картинка");
    }
    // On a dense screen the picture drawn for it, where there is one, so the art is shown at
    // the screen's own pixels; it keeps the logical size of the picture under its own name.
    QString why;
    // From scale 3 this tries "@3x", then "@2x", and then falls through to the plain file. A
    // missing dense file is passed over, but a damaged one is an error and does not fall back to a
    // lower scale.
    for (; scale > 1; --scale) {
        const QString densePath = atScale(path, scale);
        if (!QFileInfo::exists(densePath)) {
            continue;
        }
        QImage image = decodePicture(
            QByteArray::fromStdString(readWholeFile(densePath, kLargestPicture)), why);
        if (image.isNull()) {
            throw FileError(densePath, "Не удаётся показать " + displayPath(densePath) +
                                           ": это не картинка или она повреждена (" +
                                           why.toStdString() + ")");
        }
        // At scale 3 an image 300 pixels wide then lays out as 100.
        image.setDevicePixelRatio(scale);
        return image;
    }
    QImage image =
        decodePicture(QByteArray::fromStdString(readWholeFile(path, kLargestPicture)), why);
    if (image.isNull()) {
        throw FileError(path, "Не удаётся показать " + displayPath(path) +
                                  ": это не картинка или она повреждена (" + why.toStdString() +
                                  ")");
    }
    return image;
}

}  // namespace

QPixmap loadPicture(const QString& path) {
    return loadPictures({path}).front();
}

// Returns the pictures in the order of `paths`, however the decoding finishes. The workers produce
// QImage, which may be used off the GUI thread; the pixmaps are made here, so call this on the GUI
// thread.
std::vector<QPixmap> loadPictures(const QStringList& paths) {
    const int scale = pictureScale();
    std::vector<std::future<QImage>> decoding;
    for (const QString& path : paths) {
        decoding.push_back(std::async(std::launch::async, readPicture, path, scale));
    }
    std::vector<QImage> images;
    for (auto& image : decoding) {
        // get() rethrows a worker's FileError on this thread. The futures left over come from
        // std::async and wait for their tasks when destroyed, so the error leaves this function
        // after the other decodes have ended.
        images.push_back(image.get());  // the first file in the list that fails is reported
    }
    // Kept at three bytes a pixel, not four: the photographs have no transparency, and the
    // panels are many of the game's pixels.
    std::vector<QPixmap> pictures;
    for (QImage& image : images) {
        if (!image.hasAlphaChannel()) {
            image.convertTo(QImage::Format_RGB888);
        }
        // Without this flag the conversion could widen the pixels to 32 bits and undo the saving
        // above: 1000x500 takes 1.5 MB at three bytes and 2 MB at four.
        pictures.push_back(QPixmap::fromImage(std::move(image), Qt::NoFormatConversion));
    }
    return pictures;
}

void afterFirstFrame(QWidget* window, std::function<void()> then) {
    // Watches the window's paint events; after the first, hands over to the event loop, so the
    // frame is on the screen before `then` runs.
    class FirstFrame : public QObject {
      public:
        FirstFrame(QWidget* window, std::function<void()> then)
            : QObject(window), then_(std::move(then)) {
            window->installEventFilter(this);
        }
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && then_) {
                watched->removeEventFilter(this);
                QTimer::singleShot(0, parent(), std::move(then_));
                then_ = nullptr;
                deleteLater();
            }
            return false;
        }

      private:
        std::function<void()> then_;
    };
    new FirstFrame(window, std::move(then));
}

void startUp() {
    setProcessSignals();
    installFormFonts();
}

void installFormFonts() {
    // Substitutes apply where the named family is not installed, and are tried in the order given.
    QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                               {QStringLiteral("Comfortaa"), QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("Tahoma"), {QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("DejaVu Sans")});
    // The forms' own default face, whatever the desktop's: the layouts were made for it, and a
    // larger desktop font would cut their captions.
    QApplication::setFont(formFont(QStringLiteral("MS Sans Serif"), 8.25));
}

QFont formFont(const QString& family, double pointSize, bool bold, bool italic) {
    QFont font(family);
    // Set as a fraction, since the forms use sizes such as 8.25 that a whole point size would
    // lose.
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Measures against the control's present width, so place the control first. `margin` is the part
// of that width the text cannot use.
void fitFontToWidth(QWidget* control, const QString& text, int margin) {
    const auto fits = [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(text) <= control->width() - margin;
    };
    QFont font = control->font();
    if (!fits(font)) {
        // First the narrower cut of the same kind of face, at the designed size.
        font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    }
    // Goes down in quarter points, 8.25, 8.0, 7.75, and stops at the smallest size even if the
    // text is still too wide there.
    while (!fits(font) && font.pointSizeF() > kSmallestCaptionPoints) {
        font.setPointSizeF(std::max(kSmallestCaptionPoints, font.pointSizeF() - 0.25));
    }
    control->setFont(font);
}

void fitCaption(QRadioButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    // What the style keeps for the indicator and its gap is the margin: a button 100 wide with
    // contents 80 wide leaves 20.
    fitFontToWidth(button, button->text(), button->width() - contents.width());
}

void fitCaption(QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    // The style works out the label's place from these options, so the title and the parts shown
    // must be set before asking for it.
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    fitFontToWidth(frame, frame->title(), label.left());
}

QWidget* makeLine(QWidget* parent, int x1, int y1, int x2, int y2) {
    auto* line = new QWidget(parent);
    // Both ends belong to the line, hence the added 1: from x 10 to 50 at one height gives a strip
    // 41 wide and 1 high. The ends may come in either order, but ends that differ in both
    // directions give a filled box, not a slanted line.
    place(line, std::min(x1, x2), std::min(y1, y2), std::abs(x2 - x1) + 1, std::abs(y2 - y1) + 1);
    setColours(line, Qt::black);
    // Clicks on the line go to whatever lies beneath it.
    line->setAttribute(Qt::WA_TransparentForMouseEvents);
    return line;
}

void place(QWidget* control, int left, int top, int width, int height) {
    control->setGeometry(left, top, width, height);
}

// An invalid colour leaves that part of the palette as it was. ButtonText is not touched, so a
// caption drawn in it, as WrappingButton's is, keeps its colour.
void setColours(QWidget* control, QColor background, QColor text) {
    QPalette palette = control->palette();
    if (background.isValid()) {
        palette.setColor(QPalette::Window, background);
        palette.setColor(QPalette::Base, background);
        palette.setColor(QPalette::Button, background);
        // A plain child widget does not paint its Window colour unless this is set.
        control->setAutoFillBackground(true);
    }
    if (text.isValid()) {
        palette.setColor(QPalette::WindowText, text);
        palette.setColor(QPalette::Text, text);
    }
    control->setPalette(palette);
}

QPixmap drawnSquare(int side, const std::function<void(QPainter&)>& paint) {
    QPixmap pixmap(side, side);
    // A new pixmap's contents are undefined, so it is cleared before `paint` draws on it.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is returned; a pixmap should not be
        // handed on while it is being painted.
        QPainter painter(&pixmap);
        paint(painter);
    }
    return pixmap;
}

QIcon drawnIcon(const std::function<void(QPainter&, double side)>& paint) {
    QIcon icon;
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        // `paint` runs anew at each size with `side` telling it how large, so small icons are
        // drawn to measure instead of being shrunk from a big one.
        icon.addPixmap(drawnSquare(side, [&](QPainter& painter) { paint(painter, side); }));
    }
    return icon;
}

}  // namespace board
