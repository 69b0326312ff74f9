#include "board/gui/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <cmath>

namespace board {

void installFormFonts() {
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
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void fitFontToWidth(QWidget* control, const QString& text, int margin) {
    const int room = control->width() - margin;
    const auto widthAt = [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(text);
    };
    QFont font = control->font();
    if (widthAt(font) <= room) {
        control->setFont(font);
        return;
    }
    // First the narrower cut of the same kind of face, at the designed size; then the largest
    // size on a grid of quarter points below it that fits, down to the smallest caption size.
    font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    const double designed = font.pointSizeF();
    const int smallest =
        std::max(0, static_cast<int>(std::ceil((designed - kSmallestCaptionPoints) / 0.25)));
    const auto fitsAt = [&](int step) {
        font.setPointSizeF(step == 0 ? designed
                                     : std::max(kSmallestCaptionPoints, designed - 0.25 * step));
        return widthAt(font) <= room;
    };
    // A text's width grows with its size about in proportion: the search starts at the size
    // that proportion gives, and a step or two finds the largest that fits, where trying every
    // size from the top would make a font for each (milliseconds, before the first frame).
    const int width = widthAt(font);
    const double guess = width > 0 ? designed * std::max(room, 0) / width : designed;
    int step = std::clamp(static_cast<int>(std::ceil((designed - guess) / 0.25)), 0, smallest);
    if (fitsAt(step)) {
        while (step > 0 && fitsAt(step - 1)) {
            --step;
        }
    } else {
        while (step < smallest && !fitsAt(step + 1)) {
            ++step;
        }
        step = std::min(step + 1, smallest);
    }
    fitsAt(step);
    control->setFont(font);
}

void fitCaption(QRadioButton* button) {
    QStyleOptionButton option;
    option.initFrom(button);
    const QRect contents =
        button->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, button);
    fitFontToWidth(button, button->text(), button->width() - contents.width());
}

void fitCaption(QGroupBox* frame) {
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
    option.lineWidth = 1;
    const QRect label = frame->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                       QStyle::SC_GroupBoxLabel, frame);
    fitFontToWidth(frame, frame->title(), label.left());
}

}  // namespace board
