#include "editor/Form1.h"

#include <QCoreApplication>
#include <QDir>
#include <utility>

#include "board/core/Numbers.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/FileChooser.h"
#include "board/gui/Fonts.h"
#include "board/gui/Painter.h"
#include "editor/Form2.h"
#include "editor/spra.h"

namespace editor {

namespace {
const QString kSans = QStringLiteral("DejaVu Sans");

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width, int height,
              double points, bool bold = false, bool italic = false) {
    auto* made = new QLabel(text, parent);
    board::place(made, left, top, width, height);
    made->setFont(board::formFont(kSans, points, bold, italic));
    return made;
}

QLineEdit* textBox(QWidget* parent, const QString& text, int left, int top, int width, int height) {
    auto* made = new QLineEdit(text, parent);
    board::place(made, left, top, width, height);
    return made;
}
}  // namespace

Form1::Form1(board::Runtime& runtime) : Form(runtime, nullptr) {
    menuBar = new KeyboardMenuBar(this);
    // The menu stays in the window, where the layout puts it, also on a desktop with a global
    // menu bar. Alt with the underlined letter chooses an item.
    menuBar->setNativeMenuBar(false);
    file = menuBar->addAction(QStringLiteral("&file"));
    newBoard = menuBar->addAction(QStringLiteral("&new"));
    spray = menuBar->addAction(QStringLiteral("&spray"));
    play = menuBar->addAction(QStringLiteral("&играть"));
    const int menuHeight = menuBar->sizeHint().height();
    menuBar->setGeometry(0, 0, 676, menuHeight);
    client = new QWidget(this);
    board::place(client, 0, menuHeight, 676, 500);
    setStageFrame(QStringLiteral("gridsmith"), 676, menuHeight + 500);
    Picture1 = new board::CanvasBox(runtime_, client);
    buildTools();
    buildCounts();
    // The work's timers come after the controls' own, as their order of creation decides
    // which of two ticks due at once comes first.
    // The game is found beside the editor; the player's config is in the folder the editor
    // started in, the player's data folder. When a trial ends the editor has the keys again.
    trial_ = std::make_unique<ProcessTrial>(runtime_, QCoreApplication::applicationDirPath(),
                                            QDir::currentPath(), [this] { board::bringUp(*this); });
    work_ = std::make_unique<Work>(runtime_, static_cast<WorkView&>(*this), *trial_,
                                   board::DirList::folderFor(QDir::currentPath()), windowTitle());
    form2_ = std::make_unique<board::FormSlot<Form2>>([this] {
        // The data directory follows the chooser's folder list, and a chooser made again after
        // its close box starts, like it, in the working directory.
        auto* chooser = new Form2(runtime_, static_cast<ChooserHost&>(*this), this);
        // A map opened from the command line: the first chooser shows its folder.
        if (std::exchange(openedFromCommandLine_, false)) {
            chooser->openAt(work_->dataFolder());
        }
        chooser->tellFolder(this, [this](const QString& folder) { work_->followFolder(folder); });
        return chooser;
    });
    scaled_ = new board::ScaledView(this, client, palette().color(QPalette::Window));
    spra_ = std::make_unique<board::FormSlot<spra>>(
        [this] { return new spra(runtime_, static_cast<SprayHost&>(*this), this); });
    undoKey = new QShortcut(QKeySequence::Undo, this);
    redoKey = new QShortcut(this);
    // The board's undo and redo, from any window of the editor: the chooser keeps the focus
    // after a load, and Ctrl+Z there undoes the load.
    undoKey->setContext(Qt::ApplicationShortcut);
    redoKey->setContext(Qt::ApplicationShortcut);
    redoKey->setKeys(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    // Saving, opening and «new» from the keyboard, from the chooser and the spray window too.
    saveKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_S), this);
    openKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    newKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    for (QShortcut* key : {saveKey, openKey, newKey}) {
        key->setContext(Qt::ApplicationShortcut);
    }
    menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    playKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    playKey->setContext(Qt::ApplicationShortcut);
    connectHandlers();
}

Form1::~Form1() = default;

// A button for each tool, one below the other in the tools' order, then the border; the
// corner, the fill and the fill code below them.
void Form1::buildTools() {
    const auto toolLike = [this](const char* caption, int top) {
        auto* made = new QPushButton(QString::fromUtf8(caption), client);
        board::place(made, 504, top, 65, 33);
        board::fitFontToWidth(made, made->text(), 8);
        return made;
    };
    for (int i = 0; i < kToolCount; ++i) {
        tools_[static_cast<std::size_t>(i)] = toolLike(kTools[i].caption, 32 * i);
    }
    Command1 = toolButton(board::wall);
    Command2 = toolButton(board::floor);
    Command3 = toolButton(board::food);
    Command4 = toolButton(board::start);
    Command5 = toolButton(board::monster);
    Command6 = toolButton(board::respaun);
    Command7 = toolButton(board::bonus);
    Command8 = toolButton(board::non);
    const int below = 32 * kToolCount;
    Command9 = toolLike("Бордюр", below);
    Command11 = new board::WrappingButton(QStringLiteral("память =q"), client);
    board::place(Command11, 504, below + 40, 33, 49);
    Command10 = new board::WrappingButton(QStringLiteral("залить =w"), client);
    board::place(Command10, 536, below + 40, 33, 49);
    for (QPushButton* button : {Command10, Command11}) {
        button->setFont(board::formFont(kSans, 8));
        board::fitFontToWidth(button, QStringLiteral("память"), 2);  // the longest word
    }
    cem = textBox(client, QStringLiteral("0"), 568, below + 40, 49, 33);
    Label6 = label(client, QStringLiteral("чем"), 576, below + 80, 41, 17, 8);
}

void Form1::buildCounts() {
    Text1 = textBox(client, QStringLiteral("0"), 576, 0, 97, 33);
    Label1 = label(client, QStringLiteral("жрачка"), 576, 32, 97, 33, 13.5, false, true);
    board::setColours(Label1, QColor(), board::qColor(board::colours::editorFoodCaption));
    Text2 = textBox(client, QStringLiteral("0"), 576, 64, 97, 33);
    Label2 = label(client, QStringLiteral("гопники"), 576, 96, 97, 33, 13.5, true, true);
    board::setColours(Label2, QColor(), board::qColor(board::colours::editorMonsterCaption));
    Label4 = label(client, QStringLiteral("x"), 576, 136, 33, 25, 12);
    Label5 = label(client, QStringLiteral("y"), 632, 136, 33, 25, 12);
    Label3 = label(client, QStringLiteral("V 1.0.5"), 576, 472, 65, 25, 12);
    for (QLabel* fitted : {Label1, Label2, Label3}) {
        board::fitFontToWidth(fitted, fitted->text());
    }
}

QPushButton* Form1::toolButton(int code) const {
    const Tool* tool = toolOfCode(code);
    return tool != nullptr ? tools_[static_cast<std::size_t>(tool - std::begin(kTools))] : nullptr;
}

std::array<std::pair<QPushButton*, int>, kToolCount> Form1::toolButtons() const {
    std::array<std::pair<QPushButton*, int>, kToolCount> buttons{};
    for (int i = 0; i < kToolCount; ++i) {
        buttons[static_cast<std::size_t>(i)] = {tools_[static_cast<std::size_t>(i)],
                                                kTools[i].code};
    }
    return buttons;
}

void Form1::connectHandlers() {
    for (const auto& [button, code] : toolButtons()) {
        // Checked shows the chosen tool; the work says which that is.
        button->setCheckable(true);
        board::onClick(button, runtime_, [this, code = code] { Tool_Click(code); });
    }
    board::onClick(Command9, runtime_, [this] { Command9_Click(); });
    board::onClick(Command10, runtime_, [this] { Command10_Click(); });
    board::onClick(Command11, runtime_, [this] { Command11_Click(); });
    const auto menu = [this](QAction* action, void (Form1::*handler)()) {
        connect(action, &QAction::triggered, this,
                [this, handler] { runtime_.dispatch([this, handler] { (this->*handler)(); }); });
    };
    menu(file, &Form1::file_Click);
    menu(newBoard, &Form1::new_Click);
    menu(spray, &Form1::spray_Click);
    menu(play, &Form1::play_Click);
    const std::pair<QShortcut*, void (Form1::*)()> keys[] = {
        {undoKey, &Form1::undoKey_Activated}, {redoKey, &Form1::redoKey_Activated},
        {saveKey, &Form1::saveKey_Activated}, {openKey, &Form1::openKey_Activated},
        {newKey, &Form1::newKey_Activated},   {menuKey, &Form1::menuKey_Activated},
        {playKey, &Form1::playKey_Activated}};
    for (const auto& [key, handler] : keys) {
        connect(key, &QShortcut::activated, this, [this, handler = handler] {
            runtime_.dispatch([this, handler] { (this->*handler)(); });
        });
    }
    Picture1->onKeyDown = [this](int keyCode) { Picture1_KeyDown(keyCode); };
    // Ctrl and the other modifiers begin the shortcuts of undo and redo: held alone they write
    // nothing. Shift alone is a key like any other.
    Picture1->modifierKeysAlone = false;
    Picture1->onKeyUp = [this](int keyCode) { Picture1_KeyUp(keyCode); };
    Picture1->onMouseDown = [this](Qt::MouseButton button, QPoint pixel) {
        Picture1_MouseDown(button, pixel);
    };
    Picture1->onMouseMove = [this](Qt::MouseButtons held, QPoint pixel) {
        Picture1_MouseMove(held, pixel);
    };
    Picture1->onMouseUp = [this](Qt::MouseButton button, QPoint pixel) {
        Picture1_MouseUp(button, pixel);
    };
    // The pointer is followed with no button held too, for the tool's preview.
    Picture1->setMouseTracking(true);
    Picture1->onMouseLeave = [this] { Picture1_MouseLeave(); };
    // What the user types as the fill code is the work's.
    connect(cem, &QLineEdit::textChanged, this,
            [this] { runtime_.dispatch([this] { cem_Change(); }); });
}

Form2& Form1::form2() {
    return form2_->get();
}
spra& Form1::sprayWindow() {
    return spra_->get();
}

// At the designed size the client area lies under the menu bar as it is; at any other the
// scaled view shows it there.
void Form1::placeStage() {
    const int menuHeight = menuBar->height();
    menuBar->setGeometry(0, 0, width(), menuHeight);
    const QRect below(0, menuHeight, width(), height() - menuHeight);
    scaled_->showSource(below, board::aboutTheSize(below.size(), client->size()));
}

// The board has the keyboard focus from the start, so the keys work at once.
void Form1::Form_Load() {
    work_->startUp();
    Picture1->setFocus();
}

void Form1::openFile(const QString& path) {
    openedFromCommandLine_ = true;
    work_->openFile(path);
}

void Form1::Form_Unload() {
    runtime_.end();
}

void Form1::Form_QueryUnload(bool& cancel) {
    cancel = !work_->mayClose();
}

}  // namespace editor
