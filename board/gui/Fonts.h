#pragma once

#include <QFont>
#include <QGroupBox>
#include <QRadioButton>
#include <QString>
#include <QWidget>

namespace board {

// The faces the windows name are replaced by installed free fonts with Cyrillic glyphs, and
// the forms' default face is set for the whole program.
void installFormFonts();
QFont formFont(const QString& family, double pointSize, bool bold = false, bool italic = false);

// No caption is drawn smaller than this.
constexpr double kSmallestCaptionPoints = 7.0;

// When the text is wider than the control less `margin`, takes the condensed face and then
// shrinks it, down to the smallest caption size, until the text fits: the free faces that
// replace the named ones run wider than the faces the layouts were made for.
void fitFontToWidth(QWidget* control, const QString& text, int margin = 2);

// The same for the caption of a radio button or a frame: the room is what the style leaves
// beside the indicator, or after the title's indent.
void fitCaption(QRadioButton* button);
void fitCaption(QGroupBox* frame);

}  // namespace board
