#include "game/Form1.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cmath>

#include "board/core/Numbers.h"
#include "board/core/Paths.h"
#include "board/gui/CanvasBox.h"
#include "board/gui/Controls.h"
#include "board/gui/FileChooser.h"
#include "board/gui/Fonts.h"
#include "board/gui/Painter.h"
#include "board/gui/Palette.h"
#include "board/gui/Pictures.h"
#include "game/Art.h"
#include "game/Form2.h"
#include "game/Form3.h"

namespace game {

namespace {
const QColor kCream = board::qColor(board::colours::cream);
const QString kComic = QStringLiteral("Comic Sans MS");
const QString kTahoma = QStringLiteral("Tahoma");
// How long the keyboard stays away from every window of the game before play pauses.
constexpr int kFocusAwayMs = 100;
}  // namespace

Form1::Form1(board::Runtime& runtime, SoundSystem& sound) : Form(runtime, nullptr) {
    // The first frame's pictures are read and decoded while the window is made.
    const QString dataFolder = board::DirList::folderFor(QDir::currentPath());
    firstPictures_ =
        std::make_unique<board::PictureReads>(picturePaths(board::DataDirectory(dataFolder)));
    setStageFrame(QStringLiteral("GLUTTO"), kClientWidth, kClientHeight);
    setCursor(windowCursor());
    board::setColours(this, kCream);
    move(117, 98);
    // Every control lies on the stage, the window's designed client area. At the designed size
    // the window shows it as it is; at any other, and full screen, the scaled view shows it.
    stage_ = new QWidget(this);
    stage_->setGeometry(0, 0, kClientWidth, kClientHeight);
    buildControls();
    const board::Colour edge = board::colours::back;
    scaled_ = new board::ScaledView(this, stage_, board::qColor(edge));
    // The play's timers come after the controls' own, as their order of creation decides
    // which of two ticks due at once comes first.
    play_ = std::make_unique<Play>(runtime_, sound, static_cast<PlayView&>(*this), dataFolder);
    deactivateTimer =
        std::make_unique<board::Timer>(runtime_, kFocusAwayMs, [this] { deactivateTimer_Timer(); });
    gamepads_ = std::make_unique<Gamepads>(runtime_);
    gamepads_->onInput = [this](PadInput input) { Gamepad_Input(input); };
    gamepads_->onUnplugged = [this] { Gamepad_Unplugged(); };
    form2_ = std::make_unique<board::FormSlot<Form2>>([this] { return makeForm2(); });
    form3_ = std::make_unique<board::FormSlot<Form3>>(
        [this] { return new Form3(runtime_, static_cast<OptionsHost&>(*this), this); });
    connectHandlers();
}

Form1::~Form1() = default;

// Controls are made from the lowest to the highest: the labels lie below every windowed
// control, the board below the panels, the top panel above everything.
void Form1::buildControls() {
    QWidget* stage = stage_;
    Label1 = new QLabel(QStringLiteral("Б"), stage);
    board::place(Label1, 688, 112, 33, 49);
    board::setColours(Label1, kCream, board::qColor(board::colours::bonusLetter));
    Label2 = new QLabel(QStringLiteral("жрачка"), stage);
    board::place(Label2, 504, 48, 81, 41);
    board::setColours(Label2, kCream, board::qColor(board::colours::foodCaption));
    // The counter's frame lines lie above the labels and below every windowed control.
    Line2 = board::makeLine(stage, 584, 0, 584, 88);
    Line1 = board::makeLine(stage, 504, 88, 584, 88);

    Picture3 = new board::CanvasBox(runtime_, stage);
    Picture3->setCursor(boardCursor());
    Picture4 = new board::PictureBox(Picture3);
    board::place(Picture4, 120, 48, 25, 25);
    Picture4->setPicture(playerFirstSprite());

    buildPanels();
    buildStrip();
}

void Form1::buildPanels() {
    QWidget* stage = stage_;
    const auto button = [](QWidget* parent, int left, int top, int width, int height) {
        auto* made = new board::PictureButton(parent);
        board::place(made, left, top, width, height);
        return made;
    };
    Picture2 = new board::PictureBox(stage, kCream);
    Picture2->resize(657, 281);  // loading puts it in place
    Command3 = button(Picture2, 0, 0, 257, 57);
    number = new QLabel(Picture2);
    board::place(number, 256, 0, 145, 57);
    number->setAlignment(Qt::AlignCenter);
    board::setColours(number, board::qColor(board::colours::levelGround),
                      board::qColor(board::colours::levelInk));  // its font: showLevel
    Command5 = button(Picture2, 400, 0, 257, 57);
    Command6 = button(Picture2, 0, 56, 193, 57);
    Command4 = button(Picture2, 192, 56, 257, 57);
    Command2 = button(Picture2, 448, 56, 209, 57);

    Picture1 = new board::PictureBox(stage, kCream);
    Picture1->resize(657, 241);  // loading puts it in place
    Command1 = button(Picture1, 192, 184, 257, 57);
}

void Form1::buildStrip() {
    Command7 = new QPushButton(QStringLiteral("меню"), stage_);
    board::place(Command7, 592, 0, 65, 33);
    board::setColours(Command7, kCream);
    Command7->setFocusPolicy(Qt::TabFocus);
    // The strip's controls lie above the board, below the top panel.
    Command7->stackUnder(Picture1);
}

// The food counter lays its text out as it is made, which makes the toolkit's first face.
void Form1::buildFoodCounter() {
    Text1 = new QLineEdit(stage_);
    board::place(Text1, 504, 0, 73, 53);
    Text1->setFrame(false);
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setReadOnly(true);
    Text1->setFocusPolicy(Qt::NoFocus);
    board::setColours(Text1, kCream, board::qColor(board::colours::foodCount));
    Text1->setFont(board::formFont(kTahoma, 27.75, true));
    Text1->stackUnder(Command7);
    Text1->show();
}

// The strip's texts: each font and size is a face the toolkit makes, the dearest part of making
// the window, and the first frame needs none of them, as the panels cover the strip. The food
// counter is made here, and told what it shows.
void Form1::Form_Shown() {
    if (Text1 != nullptr) {
        return;
    }
    buildFoodCounter();
    Label1->setFont(board::formFont(kTahoma, 36));
    Label2->setFont(board::formFont(kComic, 18, true));
    board::fitFontToWidth(Label2, Label2->text());
    Command7->setFont(board::formFont(kComic, 15.75, true));
    board::fitFontToWidth(Command7, Command7->text(), 8);
    play_->showFoodLeftAgain();
}

void Form1::connectHandlers() {
    fullScreenKey = new QShortcut(QKeySequence(Qt::Key_F11), this);
    // Also from the game's other windows, such as the chooser over it.
    fullScreenKey->setContext(Qt::ApplicationShortcut);
    connect(fullScreenKey, &QShortcut::activated, this,
            [this] { runtime_.dispatch([this] { fullScreenKey_Activated(); }); });
    board::onClick(Command1, runtime_, [this] { Command1_Click(); });
    board::onClick(Command2, runtime_, [this] { Command2_Click(); });
    board::onClick(Command3, runtime_, [this] { Command3_Click(); });
    board::onClick(Command4, runtime_, [this] { Command4_Click(); });
    board::onClick(Command5, runtime_, [this] { Command5_Click(); });
    board::onClick(Command6, runtime_, [this] { Command6_Click(); });
    board::onClick(Command7, runtime_, [this] { Command7_Click(); });
    Picture3->onKeyDown = [this](int keyCode) { Picture3_KeyDown(keyCode); };
    // A window of the game's own taking the focus (a message box, the chooser, the options)
    // leaves the application active.
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                deactivateTimer->setEnabled(state != Qt::ApplicationActive);
            });
}

Form2& Form1::form2() {
    return form2_->get();
}

Form2* Form1::makeForm2() {
    auto chooser = std::make_unique<Form2>(runtime_, static_cast<ChooserHost&>(*this), this);
    // A chooser made again, after its close box, opens at the folder the last one showed.
    chooser->openAt(play_->mapFolder());
    chooser->tellFolder(this, [this](const QString& folder) { play_->showMapsFrom(folder); });
    return chooser.release();
}

// The chooser's close box ends a map selection; the next chooser opens where this one was.
void Form1::chooserClosed() {
    play_->mapSelectionClosed();
    // The menu comes back with the keys, no button ringed, as at start-up.
    if (play_->inMenu()) {
        Picture1->setFocus();
    }
}

Form3& Form1::form3() {
    return form3_->get();
}
bool Form1::form3Exists() const {
    return form3_->exists();
}
bool Form1::form2Exists() const {
    return form2_->exists();
}

// The pictures of the two panels and their buttons, read side by side; "wall.jpg" is the title
// panel's picture and the one it shows again after a level's.
QStringList Form1::picturePaths(const board::DataDirectory& installation) {
    const char* const files[] = {"wall", "start", "options", "load",   "map select",
                                 "save", "exit",  "walld",   "level n"};
    QStringList paths;
    for (const char* file : files) {
        paths << installation.file(QStringLiteral("/graphix/") + QString::fromUtf8(file) + ".jpg");
    }
    return paths;
}

void Form1::loadPictures(int scale) {
    const QStringList paths = picturePaths(play_->installation());
    showPictures(scale > 0 ? board::loadPictures(paths, scale) : board::loadPictures(paths));
}

void Form1::showPictures(const std::vector<QPixmap>& pictures) {
    pictures_.up = pictures[8];
    pictures_.normal = pictures[0];
    // The top panel keeps the picture the play showed on it.
    showTopPicture(play_->topPicture());
    Command1->setPicture(pictures[1]);
    Command2->setPicture(pictures[2]);
    Command3->setPicture(pictures[3]);
    Command4->setPicture(pictures[4]);
    Command5->setPicture(pictures[5]);
    Command6->setPicture(pictures[6]);
    Picture2->setPicture(pictures[7]);
}

// At the designed size the stage is the window's client area; at any other the scaled view
// shows it. The pictures are read for as many device pixels as each of the stage's pixels then
// covers, the next whole density up, once for each density, and the sprites drawn for it. Until
// the first pictures are shown there are none to replace.
void Form1::placeStage() {
    const bool designed = showsStageAsDesigned();
    scaled_->showSource(rect(), designed);
    if (firstPictures_ != nullptr) {
        return;
    }
    const qreal perPixel = designed ? devicePixelRatioF() : scaled_->scale() * devicePixelRatioF();
    const int density = std::max(1, static_cast<int>(std::ceil(perPixel - 1e-6)));
    // At the designed size, the screen's own density (0), as the first pictures were read.
    const int pictureDensity = designed ? 0 : std::min(density, 3);
    if (pictureDensity != pictureDensity_) {
        pictureDensity_ = pictureDensity;
        loadPictures(pictureDensity);
    }
    if (pictures_.drawSpritesAt(density)) {
        showSpriteAgain();
    }
}

// The sprite as it faces now, drawn at the density the sprites are drawn at.
void Form1::showSpriteAgain() {
    if (play_->facing() == kNoHeading) {
        Picture4->setPicture(playerFirstSprite(pictures_.spriteDensity()));
    } else {
        faceSprite(play_->facing());
    }
}

void Form1::Form_Load() {
    showPictures(std::exchange(firstPictures_, nullptr)->take());
    play_->startUp();
    // A window that opens at a size it kept shows its stage scaled from the first.
    placeStage();
}

void Form1::Form_Unload() {
    play_->close();
}

}  // namespace game
