#include "game/Form3.h"

#include <QKeyEvent>

#include "board/gui/Controls.h"
#include "board/gui/Fonts.h"
#include "board/gui/Palette.h"
#include "game/Art.h"
#include "game/play/Config.h"
#include "game/rules/Tuning.h"

namespace game {

namespace {
const QColor kCream = board::qColor(board::colours::cream);
}

Form3::Form3(board::Runtime& runtime, OptionsHost& game, QWidget* parent)
    : Form(runtime, parent), game_(game) {
    setFixedFrame(QStringLiteral("опции"), 339, 128);
    board::setColours(this, kCream);
    setFont(board::formFont(QStringLiteral("Comic Sans MS"), 11.25, true));
    setCursor(windowCursor());
    const auto gradeButton = [this](int grade, int top) {
        auto* button = new board::PictureButton(this);
        board::place(button, 8, top, 73, 33);
        button->setPicture(gradePicture(grade));
        return button;
    };
    // These tops repeat kGradeTops, which places the marker, so a row moved here must be moved
    // there too.
    Command2 = gradeButton(1, 8);
    Command3 = gradeButton(2, 48);
    Command4 = gradeButton(3, 88);
    marker = new board::PictureBox(this, kCream);
    board::place(marker, 88, 48, 25, 25);
    marker->setPicture(markerPicture());
    // Left end the slowest step, right end the fastest: the further right, the faster.
    sped = new board::DescendingScrollBar(Config::kSlowest, Config::kFastest, this);
    board::place(sped, 160, 8, 145, 17);
    // Needs marker and sped to exist already, and a host that can answer speedBar() and grade()
    // while this window is still being built.
    showOptions(game_.speedBar(), game_.grade());
    Label1 = new QLabel(QStringLiteral("скорость"), this);
    board::place(Label1, 168, 24, 129, 33);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setFont(board::formFont(QStringLiteral("Comic Sans MS"), 15.75, true));
    board::fitFontToWidth(Label1, Label1->text());
    Command1 = new QPushButton(QStringLiteral("назад"), this);
    board::place(Command1, 272, 88, 65, 33);
    board::setColours(Command1, kCream);
    Command1->setFont(board::formFont(QStringLiteral("Comic Sans MS"), 9.75, true));
    board::fitFontToWidth(Command1, Command1->text(), 8);
    Label3 = new QLabel(QStringLiteral("V 1.04"), this);
    board::place(Label3, 208, 96, 57, 25);

    board::onClick(Command2, runtime_, [this] { Command2_Click(); });
    board::onClick(Command3, runtime_, [this] { Command3_Click(); });
    board::onClick(Command4, runtime_, [this] { Command4_Click(); });
    board::onClick(Command1, runtime_, [this] { Command1_Click(); });
    // Change and Scroll: the same handler, also while the thumb is dragged.
    connect(sped, &QScrollBar::valueChanged, this,
            [this] { runtime_.dispatch([this] { sped_Change(); }); });
}

void Form3::showOptions(int speedBar, int grade) {
    {
        // Without the blocker a changed value would go back to the host through sped_Change, as if
        // the user had moved the bar.
        const QSignalBlocker quiet(sped);
        sped->setBarValue(speedBar);
    }
    // A value that is no grade leaves the marker where it stands. Grade 3 reads index 2, a top of
    // 88.
    if (rules::isGrade(grade)) {
        marker->move(marker->x(), kGradeTops[static_cast<std::size_t>(grade - 1)]);
    }
}

void Form3::chooseGrade(int grade) {
    game_.chooseGrade(grade);
}

void Form3::sped_Change() {
    game_.moveSpeedBar(sped->barValue());
}

void Form3::Command1_Click() {
    game_.leaveOptions();
    hide();
}

void Form3::Form_Unload() {
    game_.optionsDiscarded();
}

void Form3::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        runtime_.dispatch([this] { Command1_Click(); });
        return;
    }
    board::Form::keyPressEvent(event);
}

void Form3::showEvent(QShowEvent* event) {
    board::Form::showEvent(event);
    setFocus(Qt::OtherFocusReason);
}

}  // namespace game
