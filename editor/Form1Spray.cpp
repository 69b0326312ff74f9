// The border, the spray and the clearing of the inside.
#include <cmath>
#include <iterator>
#include <optional>

#include "board/Numbers.h"
#include "board/Painter.h"
#include "editor/Form1.h"
#include "editor/spra.h"

namespace editor {

namespace {

// More tacts than this would keep the editor busy for long without changing more of a
// 400-cell board.
constexpr double kMostTacts = 1'000'000;

// A typed text and the UTF-8 label by which the error message names it.
struct SprayField {
    QString text;
    const char* name;
};

}  // namespace

void Form1::Command9_Click() {
    beginAction();
    Picture1->setFocus();
    const int last = board::Board::Playfield - 1;
    for (int k = 0; k <= last; ++k) {
        state.board(k, 0) = board::wall;
        state.board(k, last) = board::wall;
        state.board(0, k) = board::wall;
        state.board(last, k) = board::wall;
    }
    // Painting waits until the border is complete and takes in every wall of the playfield, so
    // walls already standing inside are painted again as well.
    for (int x = 0; x <= last; ++x) {
        for (int y = 0; y <= last; ++y) {
            if (state.board(x, y) == board::wall) {
                board::paintCell(canvas(), state.board, x, y, board::PaintMode::overlay);
            }
        }
    }
}

void Form1::Timer6_Timer() {
    beginAction();
    clearInterior();
}

// The bounds are literals for a 20-cell playfield: cells 1 to 18 are emptied and the border at 0
// and 19 stays. They do not follow Playfield if it changes.
void Form1::clearInterior() {
    for (int x = 1; x <= 18; ++x) {
        for (int y = 1; y <= 18; ++y) {
            state.board(x, y) = board::non;
            board::eraseCell(canvas(), x, y);
        }
    }
    Timer6->setEnabled(false);
}

// The spray's texts must be numbers and its code a 16-bit one; otherwise the window says which
// text is wrong and nothing is sprayed. A tact whose cell falls off the board writes nothing.
void Form1::Timer5_Timer() {
    // Stopped before the checks, so that no early return leaves the timer running.
    Timer5->setEnabled(false);
    beginAction();
    const SprayRequest request = sprayWindow().sprayRequest();
    // The order matters: values is filled in the same order and read by index below, with the code
    // last, at 5.
    const SprayField fields[] = {
        {request.tacts, "количество тактов"}, {request.xFrom, "область: x от"},
        {request.yFrom, "область: y от"},     {request.xTo, "область: x до"},
        {request.yTo, "область: y до"},       {request.code, "чем заливать"},
    };
    double values[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const QString& text = fields[i].text;
        const auto value = board::parseDecimal(text.trimmed().toStdString());
        if (!value || !std::isfinite(*value)) {
            // The two-argument arg fills both places in one pass, so a typed text that itself
            // contains %1 is shown as it stands.
            runtime_.messageBox(
                QStringLiteral("Распылить нельзя: в поле «%1» стоит «%2», а нужно число.")
                    .arg(QString::fromUtf8(fields[i].name), text));
            return;
        }
        values[i] = *value;
    }
    const double tactCount = values[0], xFrom = values[1], yFrom = values[2], xTo = values[3],
                 yTo = values[4];
    const auto sprayCode = board::fitInt16(values[5]);
    if (!sprayCode) {
        runtime_.messageBox(
            QStringLiteral(
                "Распылить нельзя: код «%1» не помещается в 16 бит (от -32768 до 32767).")
                .arg(request.code));
        return;
    }
    if (tactCount > kMostTacts) {
        runtime_.messageBox(
            QStringLiteral("Распылить нельзя: тактов не больше %1.").arg(kMostTacts, 0, 'f', 0));
        return;
    }
    runtime_.random().reseedFromClock();
    // A count of zero or less sprays nothing, and 2.5 gives two tacts, t = 1 and t = 2.
    for (double t = 1; t <= tactCount; t += 1) {
        // With xTo 18, xFrom 1 and a draw of 0.5 this is floor(9 + 2) - 1 = 10. The rounding is
        // for a fractional xFrom, which would otherwise leave no whole column.
        const double x =
            board::roundHalfEven(std::floor(xTo * runtime_.random().next() + 2) - xFrom);
        const double y =
            board::roundHalfEven(std::floor(yTo * runtime_.random().next() + 2) - yFrom);
        // The range is tested on the doubles because casting one too large for an int is
        // undefined.
        if (x >= 0 && x < board::Board::Size && y >= 0 && y < board::Board::Size) {
            state.board(static_cast<int>(x), static_cast<int>(y)) = *sprayCode;
        }
    }
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            board::paintCell(canvas(), state.board, x, y, board::PaintMode::clean);
        }
    }
}

}  // namespace editor
