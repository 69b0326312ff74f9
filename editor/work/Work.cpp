#include "editor/work/Work.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <set>
#include <utility>

#include "board/core/Errors.h"
#include "board/core/Keys.h"
#include "board/core/MapFile.h"
#include "board/core/Numbers.h"
#include "board/core/Playability.h"
#include "editor/work/Tools.h"

namespace editor {

using board::numberText;

namespace {

// The fill code, or nothing when the cell is to keep its code: a text that is not a number, a
// number above 7, or one too far below zero for a 16-bit code.
std::optional<std::int16_t> fillCodeOf(const QString& text) {
    const auto value = board::parseDecimal(text.trimmed().toStdString());
    if (!value || *value > 7) {
        return std::nullopt;
    }
    return board::fitInt16(*value);
}

// More tacts than this would keep the editor busy for long without changing more of a
// 400-cell board.
constexpr double kMostTacts = 1'000'000;

// Two names of one file: "/" and "\" both separate, and a link or "." names the file it leads
// to.
bool sameFile(const QString& a, const QString& b) {
    const auto canonical = [](const QString& path) {
        const QString slashed = QString(path).replace(u'\\', u'/');
        const QString real = QFileInfo(slashed).canonicalFilePath();
        return real.isEmpty() ? QFileInfo(slashed).absoluteFilePath() : real;
    };
    return canonical(a) == canonical(b);
}

}  // namespace

Work::Work(board::Runtime& runtime, WorkView& view, TrialGame& trial, QString dataFolder,
           QString programName)
    : runtime_(runtime),
      view_(view),
      trial_(trial),
      dataDirectory_(std::move(dataFolder)),
      programName_(std::move(programName)),
      shownTitle_(programName_) {
    const auto timer = [this](int interval, void (Work::*handler)()) {
        return board::memberTimer(runtime_, interval, this, handler);
    };
    Timer2 = timer(100, &Work::cursorStep);
    Timer3 = timer(1, &Work::Timer3_Timer);
    Timer4 = timer(1, &Work::Timer4_Timer);
    Timer5 = timer(1, &Work::Timer5_Timer);
    Timer6 = timer(1, &Work::Timer6_Timer);
    documents_.at(0).clean = state.board;
    history_ = EditHistory(snapshot());
}

Work::~Work() = default;

void Work::startUp() {
    view_.drawCursorFrame(0, 0);
    state.currentTool = 2;
    state.cursorX = 0;
    state.cursorY = 0;
    state.board.fill(board::non);
    showTool();
    showTitle();
}

QString Work::title() const {
    if (documentFile().isEmpty()) {
        return programName_;
    }
    const QString name = QFileInfo(QString(documentFile()).replace(u'\\', u'/')).fileName();
    return (hasUnsavedChanges() ? QStringLiteral("*") : QString()) + name + QStringLiteral(" — ") +
           programName_;
}

void Work::showTitle() {
    const QString now = title();
    if (now != shownTitle_) {
        shownTitle_ = now;
        view_.showCaption(now);
    }
}

// ---- The keys and the cursor step: every key press on the board is followed, 100 ms later,
// by one cursor step that paints the cell left, moves, writes the tool's code and redraws the
// frame. The code written appears at the next step, and the counts shown lag one step behind.

void Work::keyDown(int keyCode) {
    beginAction();
    state.cursorDirection = kNoDirection;
    if (keyCode == board::keys::q) {
        rememberCorner();
    }
    if (keyCode == board::keys::w) {
        fillArea();
    }
    if (const Tool* tool = toolOfKey(keyCode)) {
        state.currentTool = tool->code;
    }
    showTool();
    setFillCode(state.currentTool);
    if (const std::int16_t direction = board::keys::arrowDirection(keyCode);
        direction != kNoDirection) {
        state.cursorDirection = direction;
    }
    Timer2->setEnabled(true);
}

void Work::keyUp() {
    Timer2->setEnabled(false);
}

void Work::tally(std::int16_t code) {
    switch (code) {
        case board::monster:
            state.monsterTally += 1;
            break;
        case board::start:
            ++state.startTally;
            break;
        case board::respaun:
            ++state.respawnTally;
            break;
        case board::food:
            state.foodTally += 1;
            break;
        default:
            break;
    }
}

void Work::clearTallies() {
    state.foodTally = state.monsterTally = 0;
    state.startTally = state.respawnTally = 0;
}

void Work::countBoard() {
    clearTallies();
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            tally(state.board(x, y));
        }
    }
}

void Work::setFillCode(int code) {
    fillCode_ = QString::number(code);
    view_.showFillCode(fillCode_);
}

void Work::showCounts() {
    view_.showCounts(numberText(state.foodTally), numberText(state.monsterTally));
}

// The cell the cursor came to gets what the tool writes. A code no tool has (one picked from
// the board) is written as it is.
void Work::writeTool() {
    std::int16_t& cell = state.board(state.cursorX, state.cursorY);
    const Tool* tool = toolOfCode(state.currentTool);
    switch (tool != nullptr ? tool->writes : Writes::itsCode) {
        case Writes::itsCode:
            cell = state.currentTool;
            break;
        case Writes::emptyCell:
            cell = board::non;
            break;
        case Writes::oneOnly:
            if (countedCells(state.currentTool) == 0) {
                cell = state.currentTool;
            }
            break;
        case Writes::nothing:
            break;
    }
}

// The cells of `code` the cursor step's count found: the start's and the cage's are its
// tallies; any other code is counted on the playfield as it stands.
int Work::countedCells(std::int16_t code) const {
    if (code == board::start) {
        return state.startTally;
    }
    if (code == board::respaun) {
        return state.respawnTally;
    }
    int cells = 0;
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            cells += state.board(x, y) == code ? 1 : 0;
        }
    }
    return cells;
}

void Work::cursorStep() {
    const int last = board::Board::Playfield - 1;
    int x = state.cursorX, y = state.cursorY;
    switch (state.cursorDirection) {
        case kLeft:
            x = std::max(0, x - 1);
            break;
        case kUp:
            y = std::max(0, y - 1);
            break;
        case kRight:
            x = std::min(last, x + 1);
            break;
        case kDown:
            y = std::min(last, y + 1);
            break;
        default:
            break;
    }
    cursorStepTo(x, y);
}

// The cell left is painted from the board and the counts are taken before the move; the code
// is written into the cell reached, under the frame.
void Work::cursorStepTo(int x, int y) {
    view_.eraseCell(state.cursorX, state.cursorY);
    countBoard();
    showCounts();
    view_.paintCell(state.board, state.cursorX, state.cursorY, board::PaintMode::overlay);
    state.cursorX = static_cast<std::int16_t>(x);
    state.cursorY = static_cast<std::int16_t>(y);
    writeTool();
    clearTallies();
    view_.drawCursorFrame(state.cursorX, state.cursorY);
    view_.showCursor(state.cursorX, state.cursorY);
    Timer2->setEnabled(false);
    showTitle();
}

// ---- Tools, corner and fill, border, `new`.

// A tool button does not move the cursor: the step it starts writes the tool where the cursor
// stands, whatever arrow was pressed last.
void Work::chooseTool(int code) {
    beginAction();
    state.currentTool = static_cast<std::int16_t>(code);
    showTool();
    if (const Tool* tool = toolOfCode(code); tool != nullptr && tool->setsFillCode) {
        setFillCode(code);
    }
    state.cursorDirection = kNoDirection;
    Timer2->setEnabled(true);
}

void Work::cornerClicked() {
    beginAction();
    rememberCorner();
}

void Work::fillClicked() {
    beginAction();
    fillArea();
}

void Work::rememberCorner() {
    state.memoryX = state.cursorX;
    state.memoryY = state.cursorY;
}

void Work::fillArea() {
    const auto corner = [](float value) {
        return std::clamp(static_cast<int>(board::roundHalfEven(value)), 0,
                          board::Board::Playfield - 1);
    };
    const int x1 = std::min(corner(state.memoryX), static_cast<int>(state.cursorX));
    const int x2 = std::max(corner(state.memoryX), static_cast<int>(state.cursorX));
    const int y1 = std::min(corner(state.memoryY), static_cast<int>(state.cursorY));
    const int y2 = std::max(corner(state.memoryY), static_cast<int>(state.cursorY));
    for (int x = x1; x <= x2; ++x) {
        for (int y = y1; y <= y2; ++y) {
            if (const auto code = fillCodeOf(fillCode_)) {
                state.board(x, y) = *code;
            }
            showWrittenCell(x, y, board::PaintMode::overlay);
        }
    }
    showTitle();
}

// The fill and the spray have always left no floor where they reach: a floor cell becomes
// empty there, whatever wrote it, and is erased; every other cell shows its picture.
void Work::showWrittenCell(int x, int y, board::PaintMode mode) {
    if (state.board(x, y) == board::floor) {
        state.board(x, y) = board::non;
        view_.eraseCell(x, y);
        return;
    }
    view_.paintCell(state.board, x, y, mode);
}

void Work::drawBorder() {
    beginAction();
    const int last = board::Board::Playfield - 1;
    for (int k = 0; k <= last; ++k) {
        state.board(k, 0) = board::wall;
        state.board(k, last) = board::wall;
        state.board(0, k) = board::wall;
        state.board(last, k) = board::wall;
    }
    for (int x = 0; x <= last; ++x) {
        for (int y = 0; y <= last; ++y) {
            if (state.board(x, y) == board::wall) {
                view_.paintCell(state.board, x, y, board::PaintMode::overlay);
            }
        }
    }
    showTitle();
}

// With unsaved changes the user is asked first. The empty board counts as saved, so closing
// straight after `new` asks nothing, and undo gives back the board from before it.
void Work::newBoard() {
    beginAction();
    if (!mayDiscardChanges()) {
        return;
    }
    const Snapshot before = snapshot();
    state.board.fill(board::non);
    view_.clearBoard();
    state.cursorX = 0;
    state.cursorY = 0;
    state.currentTool = 0;
    showTool();
    showBoardCounts();
    beginDocument({});
    history_.restart(before, snapshot());
    forgetDocumentsOutOfReach();
    showTitle();
}

// ---- Painting with the mouse: a left press moves the cursor to the cell and writes the tool
// there as a cursor step does, a drag paints every cell it passes, cell by cell, and one
// stroke from press to release is one undo step; a right press picks the cell's code.

void Work::pressCell(int x, int y) {
    beginAction();
    strokeStepTo(x, y);
    strokeCell_ = std::pair{x, y};
    showTool();
}

// The keys' cursor step shows a code at the next step; a stroke shows it on the cell as it is
// written, under the frame, as a pen does.
void Work::strokeStepTo(int x, int y) {
    cursorStepTo(x, y);
    view_.eraseCell(x, y);
    view_.paintCell(state.board, x, y, board::PaintMode::overlay);
    view_.drawCursorFrame(x, y);
}

void Work::pickTool(int x, int y) {
    beginAction();
    state.currentTool = state.board(x, y);
    showTool();
    setFillCode(state.currentTool);
}

void Work::pointTo(std::optional<std::pair<int, int>> cell) {
    pointerCell_ = cell;
    showTool();
}

// While a stroke is drawn the cell under the pointer shows what it holds, not a preview.
void Work::showTool() {
    view_.showChosenTool(state.currentTool);
    view_.showToolPreview(strokeCell_ ? std::nullopt : pointerCell_, state.currentTool);
}

// The cursor walks from the cell painted last to the one under the pointer one cell at a time,
// along the longer way first, so a fast drag leaves no cell out. Off the playfield the stroke
// pauses, and it goes on from the cell where the pointer comes back.
void Work::dragTo(std::pair<int, int> cell, bool inside) {
    if (!strokeCell_) {
        // Back on the playfield after leaving it: the stroke goes on from here.
        if (inside) {
            strokeStepTo(cell.first, cell.second);
            strokeCell_ = cell;
        }
        return;
    }
    auto [x, y] = *strokeCell_;
    const auto [toX, toY] = cell;
    const int dx = std::abs(toX - x), dy = std::abs(toY - y);
    const int sx = toX > x ? 1 : -1, sy = toY > y ? 1 : -1;
    // Error term of the line: each step goes along x or along y, whichever keeps the walk
    // nearer the straight line from the first cell to the last.
    int error = dx - dy;
    while (x != toX || y != toY) {
        const bool alongX = y == toY || (x != toX && 2 * error > -dy);
        if (alongX) {
            error -= dy;
            x += sx;
        } else {
            error += dx;
            y += sy;
        }
        strokeStepTo(x, y);
    }
    strokeCell_ = cell;
    if (!inside) {
        strokeCell_.reset();
    }
}

void Work::release() {
    strokeCell_.reset();
    showTool();
}

// ---- The border's inside cleared, and the spray.

void Work::clearBoardInside() {
    Timer6->setEnabled(true);
}

void Work::Timer6_Timer() {
    beginAction();
    clearInterior();
}

void Work::clearInterior() {
    for (int x = 1; x <= 18; ++x) {
        for (int y = 1; y <= 18; ++y) {
            state.board(x, y) = board::non;
            view_.eraseCell(x, y);
        }
    }
    Timer6->setEnabled(false);
    showBoardCounts();
    showTitle();
}

void Work::sprayBoard(const SprayRequest& request) {
    sprayRequest_ = request;
    Timer5->setEnabled(true);
}

// The spray's texts must be numbers and its code a 16-bit one; otherwise the window says which
// text is wrong and nothing is sprayed. A tact whose cell falls off the board writes nothing.
void Work::Timer5_Timer() {
    Timer5->setEnabled(false);
    beginAction();
    const SprayRequest& request = sprayRequest_;
    const struct {
        QString text;
        const char* name;
    } fields[] = {
        {request.tacts, "количество тактов"}, {request.xFrom, "область: x от"},
        {request.yFrom, "область: y от"},     {request.xTo, "область: x до"},
        {request.yTo, "область: y до"},       {request.code, "чем заливать"},
    };
    double values[std::size(fields)] = {};
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        const QString& text = fields[i].text;
        const auto value = board::parseDecimal(text.trimmed().toStdString());
        if (!value || !std::isfinite(*value)) {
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
    for (double t = 1; t <= tactCount; t += 1) {
        const double x =
            board::roundHalfEven(std::floor(xTo * runtime_.random().next() + 2) - xFrom);
        const double y =
            board::roundHalfEven(std::floor(yTo * runtime_.random().next() + 2) - yFrom);
        if (x >= 0 && x < board::Board::Size && y >= 0 && y < board::Board::Size) {
            state.board(static_cast<int>(x), static_cast<int>(y)) = *sprayCode;
        }
    }
    for (int x = 0; x < board::Board::Playfield; ++x) {
        for (int y = 0; y < board::Board::Playfield; ++y) {
            showWrittenCell(x, y, board::PaintMode::clean);
        }
    }
    showBoardCounts();
    showTitle();
}

// ---- Map files: saving the board through the chooser's name and loading one back.

void Work::saveChosenMap(const QString& name) {
    chosenName_ = name;
    Timer3->setEnabled(true);
}

void Work::loadChosenMap(const QString& name) {
    chosenName_ = name;
    Timer4->setEnabled(true);
}

// Before a map is written the editor checks that the game could finish it, and the user may
// go back. The file is written whole to a temporary file and renamed over the old one, so a
// failed save leaves the old file, the board and the caption as they were; the message names
// the file and the problem.
void Work::Timer3_Timer() {
    Timer3->setEnabled(false);
    const bool closing = std::exchange(closeAfterSave_, false);
    const QString path = dataPath(QStringLiteral("/") + chosenName_);
    if (mayReplace(path) && checkedSave(path) && closing) {
        view_.closeWindow();
    }
}

void Work::saveToOwnFile() {
    if (documentFile().isEmpty()) {
        view_.showChooser();
        return;
    }
    checkedSave(documentFile());
}

// Another file of the name is replaced only when the user says so; the board's own file is
// saved over without a question.
bool Work::mayReplace(const QString& path) {
    const QFileInfo existing(QString(path).replace(u'\\', u'/'));
    if (!existing.exists() || existing.isDir() ||
        (!documentFile().isEmpty() && sameFile(documentFile(), path))) {
        return true;
    }
    // Enter, like Esc, keeps the file: the choice that loses nothing.
    return runtime_.ask(QStringLiteral("Файл «%1» уже есть. Заменить его?")
                            .arg(QDir::toNativeSeparators(existing.absoluteFilePath())),
                        {QStringLiteral("Заменить"), QStringLiteral("Отмена")}, 1) == 0;
}

bool Work::checkedSave(const QString& path) {
    if (!playableOrConfirmed(QStringLiteral("Сохранить её всё равно?"),
                             QStringLiteral("Сохранить всё равно")) ||
        !saveMapTo(path)) {
        return false;
    }
    runtime_.messageBox(QStringLiteral("Усё сохранено ;-)"));
    return true;
}

// The count lines are the board's own counts, taken as the cursor step takes them and shown
// in the count boxes: the boxes lag a step behind the board, and a map whose food count is
// higher than its food could never be finished.
Work::CountTexts Work::boardCountTexts() {
    countBoard();
    CountTexts counts{numberText(state.foodTally), numberText(state.monsterTally)};
    clearTallies();
    return counts;
}

bool Work::saveMapTo(const QString& path) {
    const CountTexts counts = boardCountTexts();
    if (!board::reportFileError(runtime_, QStringLiteral("Карта не сохранена."), [&] {
            board::writeMap(path, state.board, counts.monsters.toStdString(),
                            counts.food.toStdString());
        })) {
        return false;
    }
    view_.showCounts(counts.food, counts.monsters);
    // The file holds this board now, whichever document named it: one undone or redone to
    // later compares with what the file holds, not with what it held before.
    documents_.at(document_).file = path;
    for (auto& [number, document] : documents_) {
        if (!document.file.isEmpty() && sameFile(document.file, path)) {
            document.clean = state.board;
        }
    }
    view_.refreshChooser();  // the new map is listed at once
    showTitle();
    return true;
}

// The file is read whole before anything changes: a load that fails leaves the board, the
// Canvas and the counts as they were.
void Work::Timer4_Timer() {
    Timer4->setEnabled(false);
    beginAction();
    if (!mayDiscardChanges()) {
        return;
    }
    const Snapshot before = snapshot();
    if (loadMapFrom(dataPath(QStringLiteral("\\") + chosenName_))) {
        history_.restart(before, snapshot());
        forgetDocumentsOutOfReach();
        showTitle();
    }
}

bool Work::loadMapFrom(const QString& path) {
    board::Board loaded = state.board;
    if (!board::reportFileError(runtime_, QStringLiteral("Карта не загружена."),
                                [&] { board::readMapKeepingCountText(path, loaded); })) {
        return false;
    }
    view_.clearBoard();
    state.board = loaded;
    recountLoadedBoard();
    beginDocument(path);
    return true;
}

// The map the editor was started with: its document from the start, its folder the one the
// chooser shows, and no step before it to undo.
void Work::openFile(const QString& path) {
    const QFileInfo file(path);
    followFolder(file.absolutePath());
    if (loadMapFrom(file.absoluteFilePath())) {
        history_ = EditHistory(snapshot());
        forgetDocumentsOutOfReach();
        showTitle();
    }
}

void Work::recountLoadedBoard() {
    clearTallies();
    // The whole board, column and row 20 included.
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            tally(state.board(x, y));
            view_.drawCursorFrame(state.cursorX, state.cursorY);
            view_.paintCell(state.board, x, y, board::PaintMode::overlay);
        }
    }
    // The boxes follow the tallies cell by cell, but nothing shows them before the handler
    // ends, so they are set once, with the final counts.
    showCounts();
}

// ---- The history and its documents.

// Any other action gives up a close that waited on a save.
void Work::beginAction() {
    closeAfterSave_ = false;
    history_.commit(snapshot());
}

// A load or `new` begins a document of its own: undo across it gives back the one before,
// with its file.
void Work::beginDocument(const QString& path) {
    document_ = nextDocument_++;
    documents_[document_] = {path, state.board};
}

// A document no step of the history leads to again is gone for good; the history's present
// is the document being edited.
void Work::forgetDocumentsOutOfReach() {
    const std::set<std::size_t> reached = history_.documents();
    std::erase_if(documents_, [&](const auto& entry) { return !reached.contains(entry.first); });
}

void Work::undo() {
    if (const auto shown = history_.undo(snapshot())) {
        showSnapshot(*shown);
    }
}

void Work::redo() {
    if (const auto shown = history_.redo(snapshot())) {
        showSnapshot(*shown);
    }
}

void Work::showSnapshot(const Snapshot& shown) {
    Timer2->setEnabled(false);  // a cursor step still waiting would write over it
    state.board = shown.board;
    document_ = shown.document;
    repaintBoard();
    showTitle();
}

void Work::repaintBoard() {
    view_.clearBoard();
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            view_.paintCell(state.board, x, y, board::PaintMode::overlay);
        }
    }
    view_.drawCursorFrame(state.cursorX, state.cursorY);
    showBoardCounts();
}

void Work::showBoardCounts() {
    countBoard();
    showCounts();
    clearTallies();
}

bool Work::askToSaveChanges(bool closing) {
    closeAfterSave_ = false;
    if (!hasUnsavedChanges()) {
        return true;
    }
    const int answer = runtime_.ask(
        QStringLiteral("Сохранить изменения?"),
        {QStringLiteral("Сохранить"), QStringLiteral("Не сохранять"), QStringLiteral("Отмена")});
    if (answer == 1) {
        return true;
    }
    if (answer == 0) {
        // The board goes only into the file it came from; with none yet, the chooser is where
        // the map gets its name.
        if (documentFile().isEmpty()) {
            closeAfterSave_ = closing;
            view_.showChooser();
            return false;
        }
        return checkedSave(documentFile());
    }
    return false;
}

bool Work::playableOrConfirmed(const QString& goOn, const QString& goOnChoice) {
    const QStringList problems = board::playabilityProblems(state.board);
    if (problems.isEmpty()) {
        return true;
    }
    const QString text = QStringLiteral("В игре эту карту не пройти:\n• ") +
                         problems.join(QStringLiteral("\n• ")) + QStringLiteral("\n\n") + goOn;
    // Enter, like Esc, goes back: the choice that loses nothing.
    return runtime_.ask(text, {goOnChoice, QStringLiteral("Вернуться")}, 1) == 0;
}

// The map goes to the game as a save would write it; the board, its file, its history and the
// counts shown stay as they are.
void Work::tryInGame() {
    if (trial_.running()) {
        trial_.bringToFront();
        return;
    }
    if (!playableOrConfirmed(QStringLiteral("Играть в неё всё равно?"),
                             QStringLiteral("Играть всё равно"))) {
        return;
    }
    const CountTexts counts = boardCountTexts();
    const QString name = documentFile().isEmpty()
                             ? QStringLiteral("карта.qxm")
                             : QFileInfo(QString(documentFile()).replace(u'\\', u'/')).fileName();
    trial_.start(
        board::mapBytes(state.board, counts.monsters.toStdString(), counts.food.toStdString()),
        name);
}

}  // namespace editor
