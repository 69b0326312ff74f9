#include "board/gui/Services.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace board {

void QtMessageBox::show(const QString& text) {
    QMessageBox box(QMessageBox::NoIcon, title_, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

int QtMessageBox::ask(const QString& text, const QStringList& choices, int enterChoice) {
    QMessageBox box(QMessageBox::Question, title_, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::vector<QAbstractButton*> buttons;
    for (qsizetype i = 0; i < choices.size(); ++i) {
        // The last choice is the safe one: Esc and the close box take it.
        const auto role = i == 0                    ? QMessageBox::AcceptRole
                          : i + 1 == choices.size() ? QMessageBox::RejectRole
                                                    : QMessageBox::DestructiveRole;
        buttons.push_back(box.addButton(choices[i], role));
    }
    box.setDefaultButton(static_cast<QPushButton*>(buttons[static_cast<std::size_t>(
        std::clamp<qsizetype>(enterChoice, 0, choices.size() - 1))]));
    box.setEscapeButton(buttons.back());
    box.exec();
    const auto pressed = std::find(buttons.begin(), buttons.end(), box.clickedButton());
    return pressed == buttons.end() ? static_cast<int>(buttons.size()) - 1
                                    : static_cast<int>(pressed - buttons.begin());
}

void QuitProgram::end(int exitCode) {
    QCoreApplication::exit(exitCode);
}

DesktopServices::DesktopServices(const QString& programName) : messageBox(programName) {}

}  // namespace board
