#include "board/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <algorithm>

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
    const auto fits = [&](const QFont& font) {
        return QFontMetrics(font).horizontalAdvance(text) <= control->width() - margin;
    };
    QFont font = control->font();
    if (!fits(font)) {
        // First the narrower cut of the same kind of face, at the designed size.
        font.setFamily(QStringLiteral("DejaVu Sans Condensed"));
    }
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
