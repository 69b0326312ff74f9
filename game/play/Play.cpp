#include "game/play/Play.h"

#include <QFileInfo>

#include <cmath>

#include "board/core/Errors.h"
#include "board/core/Items.h"
#include "board/core/Keys.h"
#include "board/core/Numbers.h"
#include "game/play/Config.h"
#include "game/rules/Catching.h"
#include "game/rules/LevelStart.h"
#include "game/rules/MonsterStep.h"
#include "game/rules/Panels.h"
#include "game/rules/Tuning.h"

namespace game {

using board::numberText;

Play::Play(board::Runtime& runtime, SoundSystem& sound, PlayView& view, QString dataFolder)
    : runtime_(runtime),
      sound_(sound),
      view_(view),
      gameFolder_(dataFolder),
      playerFolder_(dataFolder),
      mapFolder_(std::move(dataFolder)),
      speedBar_(rules::kPlayerStepMs),
      grade_(rules::kDesignedGrade) {
    const auto timer = [this](int interval, void (Play::*handler)()) {
        return board::memberTimer(runtime_, interval, this, handler);
    };
    Timer1 = timer(1, &Play::Timer1_Timer);
    Timer2 = timer(rules::kPlayerStepMs, &Play::Timer2_Timer);
    Timer3 = timer(rules::kMonsterStepMs, &Play::Timer3_Timer);
    Timer4 = timer(rules::kBonusMs, &Play::Timer4_Timer);
    Timer5 = timer(1, &Play::Timer5_Timer);

    const auto channel = [this](const char* name) {
        return sound_.makeChannel(QString::fromLatin1(name), {});
    };
    // The end of a track comes from the sound system's own thread, through the runtime's
    // queue, when no handler runs.
    MMControl1 = sound_.makeChannel(QStringLiteral("MMControl1"),
                                    [this] { runtime_.post([this] { MMControl1_Done(); }); });
    start = channel("start");
    eat = channel("eat");
    win = channel("win");
    gop = channel("gop");
    gameover = channel("gameover");
    bonus1 = channel("bonus1");
    save = channel("save");
    load = channel("load");
}

Play::~Play() = default;

void Play::cue(SoundChannel& channel) {
    channel.play();
    channel.prev();
}

void Play::menuToggle() {
    state.panelDirection = -state.panelDirection;
    Timer1->setEnabled(true);
}

void Play::stopPlay() {
    Timer2->setEnabled(false);
    Timer3->setEnabled(false);
}

// ---- What the view shows.

void Play::placePanels(int top, int bottom) {
    shown_.panelTop = top;
    shown_.panelBottom = bottom;
    view_.placePanels(top, bottom);
}

void Play::showTopPicture(TopPicture picture) {
    shown_.topPicture = picture;
    view_.showTopPicture(picture);
}

void Play::showLevel() {
    shown_.level = numberText(state.level);
    view_.showLevel(shown_.level);
}

void Play::hideLevel() {
    shown_.level.clear();
    view_.showLevel(shown_.level);
}

void Play::showFoodLeft() {
    // The same text again would only cost the view a repaint.
    if (const QString counter = numberText(state.foodLeft); counter != shown_.foodLeft) {
        shown_.foodLeft = counter;
        view_.showFoodLeft(counter);
    }
}

void Play::showFoodLeftAgain() {
    view_.showFoodLeft(shown_.foodLeft);
}

void Play::showBonus(bool inForce) {
    shown_.bonus = inForce;
    view_.showBonus(inForce);
}

void Play::placeSprite() {
    spritePlaced_ = true;
    view_.placeSprite(state.playerX, state.playerY);
}

void Play::faceHeading() {
    shown_.facing = state.heading;
    view_.faceSprite(state.heading);
}

void Play::showAll() {
    view_.placePanels(shown_.panelTop, shown_.panelBottom);
    view_.showTopPicture(shown_.topPicture);
    view_.showLevel(shown_.level);
    showFoodLeftAgain();
    view_.showBonus(shown_.bonus);
    view_.showOptions(speedBar_, grade_);
    if (spritePlaced_) {
        view_.placeSprite(state.playerX, state.playerY);
    }
    if (shown_.facing != kNoHeading) {
        view_.faceSprite(shown_.facing);
    }
}

// ---- Start-up and close.

void Play::openSoundChannels() {
    const struct {
        SoundChannel* channel;
        const char* file;
    } cues[] = {
        {save.get(), "save.wav"},        {load.get(), "load.wav"},    {start.get(), "start.wav"},
        {eat.get(), "dead.wav"},         {win.get(), "win.wav"},      {gop.get(), "gop.wav"},
        {gameover.get(), "gamover.wav"}, {bonus1.get(), "bonus.wav"},
    };
    for (const auto& c : cues) {
        c.channel->setFileName(dataPath(QStringLiteral("\\sound\\") + QString::fromLatin1(c.file)));
        c.channel->open();
    }
}

void Play::playTrack() {
    MMControl1->setFileName(dataPath("\\music\\" + numberText(state.musicTrack) + ".mid"));
    MMControl1->open();
    MMControl1->play();
}

void Play::startUp() {
    state.mapSelecting = kFalse;
    state.level = 1;
    // The first track is drawn from four; track 5 comes only after a track has ended.
    runtime_.random().reseedFromClock();
    state.musicTrack = std::floor(runtime_.random().next() * 4) + 1;
    playTrack();
    openSoundChannels();
    readAndApplyConfig();
    state.respawnFound = kFalse;
    placePanels(rules::kTopShown, rules::kBottomShown);
    state.level = 1;
    state.panelDirection = -1.0f;
    // The menu has the keys, as after a level end: the board gets them when a level starts.
    view_.giveKeysTo(KeysTo::menu);
}

void Play::close() {
    writeConfig();
    runtime_.end();
}

void Play::MMControl1_Done() {
    runtime_.random().reseedFromClock();
    state.musicTrack = std::floor(runtime_.random().next() * 5) + 1;
    playTrack();
}

// ---- Options and config.

void Play::readAndApplyConfig() {
    const QString path = playerPath(QStringLiteral("\\config.qxc"));
    board::ItemReader reader = board::ItemReader::open(path);
    const Config config = readConfig(reader, path);
    state.lastLevel = config.lastLevel;
    state.speed = config.speed;
    state.difficulty = config.difficulty;
    setSpeedBar(config.barValue);
    if (rules::isGrade(state.difficulty)) {
        chooseGrade(state.difficulty);
    }
}

// The bar set by the program: as when the user moves it, but only when its value changes.
void Play::setSpeedBar(int value) {
    if (value != speedBar_) {
        moveSpeedBar(value);
    }
}

void Play::moveSpeedBar(int value) {
    speedBar_ = value;
    if (rules::isGrade(grade_)) {
        setIntervals(grade_);
    }
    view_.showOptions(speedBar_, grade_);
}

void Play::chooseGrade(int grade) {
    if (!rules::isGrade(grade)) {
        return;
    }
    grade_ = grade;
    setIntervals(grade);
    view_.showOptions(speedBar_, grade_);
}

void Play::setIntervals(int grade) {
    Timer2->setInterval(speedBar_);
    Timer3->setInterval(rules::monsterStepMs(speedBar_, grade));
}

// The options window is gone: the next one is made showing the designed bar and marker, and
// the timers keep their intervals.
void Play::discardOptions() {
    speedBar_ = rules::kPlayerStepMs;
    grade_ = rules::kDesignedGrade;
}

void Play::writeConfig() {
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.lastLevel));
    writer.number(state.speed);
    writer.number(static_cast<int>(state.difficulty));
    board::writeWholeFile(playerPath(QStringLiteral("\\config.qxc")), writer.bytes());
}

// ---- Level start.

QString Play::levelMapPath() const {
    return dataPath("/" + numberText(state.level) + ".qxm");
}

void Play::startLevel() {
    if (!panelsAtRest()) {
        return;
    }
    cue(*start);
    rules::prepareStart(state);
    // A level map that cannot be read gets its message and the menu stays: the level, the
    // board and the panels are as they were.
    board::Board next = state.board;
    board::MapCounts counts;
    if (!readLevelMap(levelMapPath(), next, counts)) {
        return;
    }
    view_.giveKeysTo(KeysTo::board);
    view_.clearBoard();
    menuToggle();
    state.board = next;
    rules::startLevel(state, counts);
    paintLevel();
}

void Play::continueSaved() {
    if (!panelsAtRest()) {
        return;
    }
    cue(*load);
    rules::prepareStart(state);
    view_.giveKeysTo(KeysTo::board);
    view_.clearBoard();
    menuToggle();
    std::int16_t saved = 0;
    if (!readSaveFile(saved)) {
        return;
    }
    board::Board next = state.board;
    board::MapCounts counts;
    if (!readLevelMap(dataPath("/" + numberText(saved) + ".qxm"), next, counts)) {
        returnToMenu();
        return;
    }
    state.level = saved;
    state.board = next;
    rules::startLevel(state, counts);
    rereadLastLevel();
    showLevel();
    paintLevel();
}

// Continue may be undone by what it reads: the slide its click started turns back, so the
// panels slide in, and play stays stopped.
void Play::returnToMenu() {
    state.panelDirection = -1.0f;
    stopPlay();
    view_.giveKeysTo(KeysTo::menu);
}

// A new player's first click may be continue: a save file that is missing or holds no level
// is no saved game, and the menu comes back with the level unchanged.
bool Play::readSaveFile(std::int16_t& saved) {
    const bool read = board::reportFileError(
        runtime_, QStringLiteral("Нет сохранённой игры, которую можно продолжить."), [&] {
            board::ItemReader reader =
                board::ItemReader::open(playerPath(QStringLiteral("\\save.qxs")));
            saved = readSavedLevel(reader);
        });
    if (!read) {
        returnToMenu();
    }
    return read;
}

bool Play::readLevelMap(const QString& path, board::Board& into, board::MapCounts& counts) {
    return board::reportFileError(runtime_, QStringLiteral("Этот уровень нельзя начать."),
                                  [&] { counts = readPlayableMap(path, into); });
}

// The last level is the config's, in the folder that keeps the player's files; a config that
// cannot be read there leaves the last level as it was.
void Play::rereadLastLevel() {
    try {
        state.lastLevel =
            board::ItemReader::open(playerPath(QStringLiteral("\\config.qxc"))).nextInt16();
    } catch (const board::FileError&) {
    }
}

// The chosen map is read whole before anything changes: a name that cannot be read as a map
// gets a message naming the file and what is wrong, the board and its picture stay as they
// were, and the user picks again.
void Play::Timer5_Timer() {
    Timer5->setEnabled(false);
    showMapFile(mapFolder_.file("\\" + chosenName_));
}

bool Play::showMapFile(const QString& path) {
    // The map fills the whole playfield; the cells beyond it are kept.
    board::Board chosen = state.board;
    board::MapCounts counts;
    if (!board::reportFileError(runtime_, QStringLiteral("Эту карту нельзя открыть."),
                                [&] { counts = readPlayableMap(path, chosen); })) {
        return false;
    }
    view_.clearBoard();
    state.board = chosen;
    rules::startLevel(state, counts);
    rereadLastLevel();
    paintLevel();
    return true;
}

// As «выбор карты», «показать» and «играть» in the chooser do, with no chooser: the map shown,
// the panels sliding away, and play on it once they have. A map that cannot be read gets the
// chooser's message, and the menu stays as it was.
void Play::playMapFile(const QString& path) {
    if (!panelsAtRest() || !inMenu()) {
        return;
    }
    const QFileInfo file(path);
    showMapsFrom(file.absolutePath());
    chosenName_ = file.fileName();
    const std::int16_t level = state.level;
    state.level = 1;
    state.heading = kNoHeading;
    if (!showMapFile(file.absoluteFilePath())) {
        state.level = level;
        return;
    }
    view_.giveKeysTo(KeysTo::board);
    menuToggle();
}

void Play::tryMapFile(const QString& path) {
    playMapFile(path);
    showMapsFrom(gameFolder_.path());
}

// Every cell but the start, where the player's sprite stands.
void Play::paintLevel() {
    for (int x = 0; x < board::Board::Size; ++x) {
        for (int y = 0; y < board::Board::Size; ++y) {
            if (state.board(x, y) != board::start) {
                view_.paintCell(state.board, x, y);
            }
        }
    }
    placeSprite();
}

// ---- Player step.

// Returns whether the level ended (victory or next level).
bool Play::endLevelIfCleared() {
    switch (rules::endLevelIfCleared(state)) {
        case rules::LevelEnd::victory:
            cue(*win);
            runtime_.messageBox(QStringLiteral(" победа!!! "));
            view_.giveKeysTo(KeysTo::menu);
            showLevel();
            showTopPicture(TopPicture::title);
            menuToggle();
            stopPlay();
            return true;
        case rules::LevelEnd::nextLevel:
            stopPlay();
            cue(*win);
            view_.giveKeysTo(KeysTo::menu);
            showLevel();
            showTopPicture(TopPicture::level);
            menuToggle();
            return true;
        case rules::LevelEnd::none:
            break;
    }
    return false;  // a level beyond the last: play goes on
}

void Play::takeBonus() {
    Timer3->setEnabled(false);
    cue(*bonus1);
    Timer4->setEnabled(true);
    showBonus(true);
}

// A monster caught the player. The player step and the monster step do the same, but for
// two things: the monster step shows the level in the label first, where the player step's
// game over leaves the label empty; and the monster step's game over puts the title panel
// up before its box, the player step's after it.
void Play::levelLost(CaughtBy cause) {
    cue(*eat);
    const bool byMonsterStep = cause == CaughtBy::monsterStep;
    if (byMonsterStep) {
        showLevel();
    }
    switch (rules::loseLevel(state)) {
        case rules::Loss::gameOver:
            view_.giveKeysTo(KeysTo::menu);
            menuToggle();
            stopPlay();
            if (byMonsterStep) {
                showTopPicture(TopPicture::title);
            } else {
                hideLevel();
            }
            runtime_.messageBox(QStringLiteral("gameover"));
            cue(*gameover);
            showTopPicture(TopPicture::title);
            rules::clearAfterGameOver(state);
            break;
        case rules::Loss::levelDown:
            view_.giveKeysTo(KeysTo::menu);
            menuToggle();
            showLevel();
            showTopPicture(TopPicture::level);
            stopPlay();
            break;
        case rules::Loss::none:
            break;
    }
}

void Play::Timer2_Timer() {
    if (!rules::leavesPictureBehind(state)) {
        view_.eraseCell(state.playerX, state.playerY);
    }
    if (rules::stepPlayer(state)) {
        faceHeading();
    }
    placeSprite();
    if (rules::eatFood(state)) {
        view_.eraseCell(state.playerX, state.playerY);
    }
    showFoodLeft();
    const bool levelEnded = endLevelIfCleared();
    if (rules::takeBonus(state)) {
        takeBonus();
    }
    if (levelEnded) {
        // The level is won: a monster reaching the player in this same step is too late.
        return;
    }
    Timer3->setEnabled(true);
    const rules::Contact contact = rules::contactAfterStep(state);
    for (int i = 0; i < contact.harmless; ++i) {
        cue(*eat);
    }
    if (contact.caught) {
        levelLost(CaughtBy::playerStep);
    }
}

// ---- Monster step: every monster once, in the order of their numbers, by the chase rules.
// Before and after its move a monster checks the player's cell: with the bonus in force the
// player sends it to the respawn cage, otherwise it catches the player.

void Play::Timer3_Timer() {
    const std::size_t last = rules::lastMonsterInPlay(state);
    for (std::size_t m = 1; m <= last; ++m) {
        if (monsterStep(m)) {
            return;  // the player was caught: no later monster moves in this tick
        }
    }
}

bool Play::monsterStep(std::size_t m) {
    if (rules::monsterOnPlayer(state, m) && state.bonusActive) {
        if (!sendToCage(m)) {
            return false;
        }
    }
    const rules::Spot from = rules::monsterSpot(state, m);
    view_.eraseCell(from.x, from.y);
    rules::lookAround(state, m);
    const rules::Direction direction = rules::chooseDirection(state, runtime_.random());
    repaintLeftCell(from);
    const rules::Spot to = rules::moveMonster(state, m, direction);
    view_.drawFigure(Figure::monster, to.x, to.y);

    bool caught = false;
    if (rules::monsterOnPlayer(state, m) && !state.bonusActive) {
        levelLost(CaughtBy::monsterStep);
        caught = true;
    }
    if (rules::monsterOnPlayer(state, m) && state.bonusActive) {
        const float countBefore = state.monsterCount;
        if (!sendToCage(m)) {
            view_.showTitle(numberText(countBefore));
            return caught;
        }
    }
    rules::forgetWays(state);
    Timer3->setEnabled(false);
    const rules::Spot at = rules::monsterSpot(state, m);
    const std::int16_t under = state.board.valueOr(at.x, at.y, board::non);
    if (under == board::respaun) {
        view_.drawFigure(Figure::respawn, at.x, at.y);
    } else if (under == board::bonus) {
        view_.drawFigure(Figure::bonus, at.x, at.y);
    }
    return caught;
}

// The cell a monster leaves, erased as its step began, shows again what lies on it: a cage,
// the bonus or food.
void Play::repaintLeftCell(rules::Spot cell) {
    switch (state.board.valueOr(cell.x, cell.y, board::non)) {
        case board::respaun:
            view_.drawFigure(Figure::respawn, cell.x, cell.y);
            break;
        case board::bonus:
            view_.drawFigure(Figure::bonus, cell.x, cell.y);
            break;
        case board::food:
            view_.drawFigure(Figure::food, cell.x, cell.y);
            break;
        default:
            break;
    }
}

// Returns whether a cage took the monster; without one it is out of play.
bool Play::sendToCage(std::size_t m) {
    cue(*gop);
    const std::optional<rules::Spot> cage = rules::sendToCage(state, m);
    if (cage) {
        view_.eraseCell(cage->x, cage->y);
    }
    return cage.has_value();
}

// ---- Keys, panels and the bonus's end.

// While the panels cover the board (the menu, or the slide into it) and while a map is being
// chosen, only Esc counts: any other key would start play on a board nobody can see. During the
// slide away after a start an arrow sets the player off at once, on the heading it had.
void Play::keyDown(int keyCode) {
    if (keyCode == board::keys::escape || keyCode == board::keys::p) {
        backToMenu();
        return;
    }
    if (state.panelDirection != 1.0f || state.mapSelecting != kFalse) {
        return;
    }
    if (Timer2->enabled()) {
        if (const std::int16_t heading = board::keys::arrowDirection(keyCode);
            heading != kNoHeading) {
            state.heading = heading;
        }
    }
    Timer2->setEnabled(true);
}

void Play::Timer1_Timer() {
    const rules::Slide slide = rules::slidePanels(state, shown_.panelTop, shown_.panelBottom);
    placePanels(slide.top, slide.bottom);
    if (slide.startsPlay) {
        Timer2->setEnabled(true);
        Timer3->setEnabled(true);
    }
    if (slide.ends) {
        Timer1->setEnabled(false);
    }
}

void Play::backToMenu() {
    endMapSelection();
    menuToggle();
    stopPlay();
}

void Play::focusLost() {
    if (!inMenu() && state.mapSelecting == kFalse) {
        backToMenu();
    }
}

void Play::menuButton() {
    if (!inMenu()) {
        backToMenu();
    }
}

// Back to the menu from a map selection ends it, and the chooser goes with it: the game and the
// chooser agree that no map is being chosen, and the next start plays as usual.
void Play::endMapSelection() {
    if (state.mapSelecting == kFalse) {
        return;
    }
    state.mapSelecting = kFalse;
    view_.showChooser(false);
}

void Play::Timer4_Timer() {
    showBonus(false);
    rules::endBonus(state);
    Timer4->setEnabled(false);
}

// ---- Saved game and map selection.

// A save that cannot be written says so and changes nothing: the old save file stays whole.
void Play::saveGame() {
    cue(*save);
    board::ItemWriter writer;
    writer.number(static_cast<int>(state.level));
    if (!board::reportFileError(runtime_, QStringLiteral("Игра не сохранена."), [&] {
            board::writeWholeFile(playerPath(QStringLiteral("\\save.qxs")), writer.bytes());
        })) {
        return;
    }
    view_.refreshChooser();  // the chooser lists the new save file at once
    runtime_.messageBox(QStringLiteral("сохранились"));
}

void Play::selectMap() {
    if (!panelsAtRest()) {
        return;
    }
    state.level = 1;
    state.heading = kNoHeading;
    state.mapSelecting = kTrue;
    view_.showChooser(true);
    view_.clearBoard();
    menuToggle();
}

void Play::showChosenMap(const QString& name) {
    chosenName_ = name;
    Timer5->setEnabled(true);
}

void Play::playChosenMap() {
    state.mapSelecting = kFalse;
    view_.giveKeysTo(KeysTo::board);
    Timer2->setEnabled(true);
    Timer3->setEnabled(true);
}

// Closing the chooser during map selection cancels it: the menu comes back, ready to play.
void Play::mapSelectionClosed() {
    if (state.mapSelecting == kFalse) {
        return;
    }
    state.mapSelecting = kFalse;
    state.panelDirection = -1.0f;
    Timer1->setEnabled(true);
    stopPlay();
}

}  // namespace game
