// Every caption of every window fits its control, in the fonts that stand in on Linux for the
// faces the windows name, and no text is smaller than 7 pt.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>

#include "OpenWindows.h"
#include "StandIns.h"
#include "board/gui/Controls.h"
#include "editor/Form1.h"
#include "editor/Form2.h"
#include "editor/spra.h"
#include "game/Form2.h"
#include "game/Form3.h"
#include "game/GameFixture.h"

namespace {

// The limit itself passes: the check below uses "at least", so a caption at exactly 7.0 pt is
// accepted.
constexpr double kSmallestPoints = 7.0;

// The room the control's style gives its text, and the text's own width, in pixels.
struct Fit {
    // Both start at zero, so a default Fit passes the check needed <= room.
    int needed = 0;
    int room = 0;
};

// The first cast that succeeds decides how the text is measured. Fit carries widths only, so the
// two wrapping kinds check their height here, and such a failure is reported under the trace the
// caller has set.
Fit textFit(const QWidget* control, const QString& text) {
    const QFontMetrics metrics(control->font());
    if (const auto* wrapping = dynamic_cast<const board::WrappingButton*>(control)) {
        // Drawn word-wrapped inside one pixel at the sides and two at top and bottom: the
        // longest word must fit a line, and the lines the button's height.
        int longest = 0;
        // Empty parts are skipped, so doubled spaces add no words.
        const QStringList words = text.split(u' ', Qt::SkipEmptyParts);
        for (const QString& word : words) {
            longest = std::max(longest, metrics.horizontalAdvance(word));
        }
        // The rectangle limits where lines break, not how tall the result may be: on a button of
        // 100 by 40 the text wraps within 98 by 36, and a line too many gives a height above 36,
        // which the check below catches.
        const QRect drawn = metrics.boundingRect(wrapping->rect().adjusted(1, 2, -1, -2),
                                                 Qt::AlignCenter | Qt::TextWordWrap, text);
        EXPECT_LE(drawn.height(), wrapping->height() - 4) << text.toStdString() << ": too tall";
        return {longest, wrapping->width() - 2};
    }
    if (const auto* radio = dynamic_cast<const QRadioButton*>(control)) {
        QStyleOptionButton option;
        // The style works out its rectangles from the option, so the control's own size and state
        // must be copied in first.
        option.initFrom(radio);
        option.text = text;
        // The contents leave out the round indicator, so the room is less than the control's
        // width.
        const QRect contents =
            radio->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, radio);
        return {metrics.horizontalAdvance(text), contents.width()};
    }
    if (const auto* button = dynamic_cast<const QPushButton*>(control)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = text;
        const QRect contents =
            button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        return {metrics.horizontalAdvance(text), contents.width()};
    }
    if (const auto* group = dynamic_cast<const QGroupBox*>(control)) {
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = text;
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        option.lineWidth = 1;
        const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                           QStyle::SC_GroupBoxLabel, group);
        // The title's offset counts as needed width, since the room is the whole box: a title
        // starting at 8 and 90 wide needs 98.
        return {label.left() + metrics.horizontalAdvance(text), group->width()};
    }
    if (const auto* label = dynamic_cast<const QLabel*>(control)) {
        if (label->wordWrap()) {
            // Wrapping breaks only between words, so two checks are needed: the height finds too
            // many lines, and the longest word finds one that sticks out at the side though the
            // height is fine.
            const QRect drawn = metrics.boundingRect(label->rect(), Qt::TextWordWrap, text);
            EXPECT_LE(drawn.height(), label->height()) << text.toStdString() << ": too tall";
            int longest = 0;
            for (const QString& word : text.split(u' ', Qt::SkipEmptyParts)) {
                longest = std::max(longest, metrics.horizontalAdvance(word));
            }
            return {longest, label->width()};
        }
        // The contents rectangle leaves out the label's frame and margins.
        return {metrics.horizontalAdvance(text), label->contentsRect().width()};
    }
    if (const auto* line = dynamic_cast<const QLineEdit*>(control)) {
        // A frame and the toolkit's own two-pixel text margins on each side.
        const int frame = line->hasFrame() ? 2 * line->style()->pixelMetric(
                                                     QStyle::PM_DefaultFrameWidth, nullptr, line)
                                           : 0;
        return {metrics.horizontalAdvance(text), line->width() - frame - 4};
    }
    // A kind not handled above passes with 0 <= 0, so a kind added to captionOf needs a branch
    // here too.
    return {};
}

QString captionOf(const QWidget* control) {
    if (const auto* button = dynamic_cast<const QAbstractButton*>(control)) {
        return button->text();
    }
    if (const auto* group = dynamic_cast<const QGroupBox*>(control)) {
        return group->title();
    }
    if (const auto* label = dynamic_cast<const QLabel*>(control)) {
        return label->text();
    }
    if (const auto* line = dynamic_cast<const QLineEdit*>(control)) {
        return line->text();
    }
    // A control of another kind has no caption, and the caller skips it.
    return {};
}

// The search goes through children at every depth, but leaves out the window itself.
void expectEveryCaptionFits(const QWidget* window, const char* name) {
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        const QString caption = captionOf(control);
        // Visibility is asked relative to the window, so the window need not be on the screen;
        // only controls hidden within it are skipped.
        if (caption.isEmpty() || !control->isVisibleTo(window)) {
            continue;
        }
        SCOPED_TRACE(std::string(name) + ", \"" + caption.toStdString() + "\"");
        EXPECT_GE(control->font().pointSizeF(), kSmallestPoints);
        const Fit fit = textFit(control, caption);
        EXPECT_LE(fit.needed, fit.room) << control->font().family().toStdString() << " "
                                        << control->font().pointSizeF() << " pt";
    }
}

struct CaptionsTest : game_testing::GameTest {};

TEST_F(CaptionsTest, EveryCaptionOfTheGameFitsItsControl) {
    startGame();
    expectEveryCaptionFits(form.get(), "game");
    expectEveryCaptionFits(&form->form2(), "save load");
    expectEveryCaptionFits(&form->form3(), "опции");
    // The widest level label there can be, as continue shows it.
    folder.write("save.qxs", " 32767 \r\n");
    writeLevel(QStringLiteral("32767.qxm"), game_testing::kWalledCorridor);
    h.runtime.dispatch([&] { form->Command3_Click(); });
    ASSERT_EQ(form->number->text(), QStringLiteral("32767"));
    expectEveryCaptionFits(form.get(), "game, level label");
}

TEST_F(CaptionsTest, EveryCaptionOfTheEditorFitsItsControl) {
    testing_support::EditorWindow window(h.runtime);
    // Loading comes before the measuring, so that captions and fonts set by it are the ones
    // checked.
    h.runtime.load([&] { window.Form_Load(); });
    expectEveryCaptionFits(&window, "gridsmith");
    expectEveryCaptionFits(&window.form2(), "save-load");
    expectEveryCaptionFits(&window.sprayWindow(), "spray");
}

}  // namespace
