#include "mainform.h"

#include "captions.h"
#include "clicklabel.h"
#include "colorselect.h"
#include "distview.h"
#include "gamefolderswitch.h"
#include "mapdrop.h"
#include "mapedit.h"
#include "shownname.h"
#include "toolbaricons.h"
#include "toolregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>

namespace mobrex {

namespace {

// The window's own settings, made before any control exists so that the
// controls are laid out once, in the window's font.
QWidget *prepareWindow(QWidget *window)
{
    window->setFixedSize(MainFormLayout::ClientWidth, MainFormLayout::ClientHeight + StatusLine::Height);
    // Small enough that every caption fits its label, the two lines of the
    // flag deletion hint included.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(10);
    window->setFont(small);
    return window;
}

} // namespace

MainForm::MainForm(Services &services, const QString &tilelistPath, QWidget *parent, const QString &settingsFile,
                   GameFolderSwitch::StartFolder start)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , m_settings(settingsFile)
    , m_toolbar(prepareWindow(this), m_document)
    , m_ui(this, m_document, services)
    , m_gestures(m_document)
    , m_commands(this, services, m_document)
    , Timer1(RefreshDelayMs)
    , m_statusLine(new StatusLine(this, MainFormLayout::ClientHeight, MainFormLayout::ClientWidth))
{
    connectHandlers();
    watchGestures();
    connectDesktop();
    showActiveTool(ToolRegistry::tools().front().key);
    startUp(tilelistPath, start);
    updateTitle(QString(), false);
}

MainForm::~MainForm()
{
    // The widgets refer to the document, which as a member goes before the
    // window's children would.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void MainForm::connectHandlers()
{
    connect(&m_toolbar, &MainToolbar::buttonClicked, this, &MainForm::TB_ButtonClick);
    connect(&m_toolbar, &MainToolbar::undoClicked, this, [this] {
        m_document.undo();
        Timer1.Arm();
    });
    connect(&m_toolbar, &MainToolbar::redoClicked, this, [this] {
        m_document.redo();
        Timer1.Arm();
    });
    connect(&m_toolbar, &MainToolbar::toolChosen, this, [this](const QString &key, const QString &hint) {
        m_ui.MapEdit1->setTool(key);
        showActiveTool(key);
        // The hint for a while, then the notices again.
        statusLine().showMessage(hint);
    });
    connect(&m_toolbar, &MainToolbar::routeShownChanged, m_ui.MapEdit1, &MapEdit::setRouteShown);
    connect(&m_toolbar, &MainToolbar::reverseRouteClicked, this, [this] {
        if (!m_document.reverseRoute())
            statusLine().showMessage(QStringLiteral("Reversing changes nothing: the route has fewer than two flags"));
    });
    connect(m_ui.MapEdit1, &MapEdit::refused, this, [this](const QString &why) { statusLine().showMessage(why); });
    connect(m_ui.MapEdit1, &MapEdit::hintChanged, m_statusLine, &StatusLine::showHint);
    connect(&m_toolbar, &MainToolbar::selectAllChosen, m_ui.MapEdit1, &MapEdit::selectAll);
    connect(&m_toolbar, &MainToolbar::pasteChosen, m_ui.MapEdit1, &MapEdit::paste);
    // One slot per bar; each reads its bar's value afresh, because a nested
    // change may have moved it since the signal was sent.
    connect(m_ui.ScreensizeSB, &QScrollBar::valueChanged, this, &MainForm::ScreensizeSB_Change);
    connect(m_ui.AngleSB, &QScrollBar::valueChanged, this, &MainForm::AngleSB_Change);
    connect(m_ui.DistViewSB[0], &QScrollBar::valueChanged, this, [this] { DistViewSB_Change(0); });
    connect(m_ui.DistViewSB[1], &QScrollBar::valueChanged, this, [this] { DistViewSB_Change(1); });
    connect(m_ui.MatrixHeightSB[0], &QScrollBar::valueChanged, this, [this] { MatrixHeightSB_Change(0); });
    connect(m_ui.MatrixHeightSB[1], &QScrollBar::valueChanged, this, [this] { MatrixHeightSB_Change(1); });
    connect(m_ui.CurFlagSB, &QScrollBar::valueChanged, this, &MainForm::CurFlagSB_Change);
    connect(m_ui.TilesetList, &QComboBox::currentIndexChanged, this, &MainForm::TilesetList_Click);
    connect(m_ui.GroundType, &QComboBox::currentIndexChanged, this, &MainForm::GroundType_Click);
    connect(m_ui.MapEdit1, &MapEdit::Edited, this, &MainForm::MapEdit1_Edited);
    connect(m_ui.ColorSelect1, &ColorSelect::Change, this, &MainForm::ColorSelect1_Change);
    connect(&Timer1, &OneShotTimer::timeout, this, &MainForm::Timer1_Timer);

    connect(&m_document, &MapDocument::valuesChanged, this, &MainForm::showDocument);
    connect(&m_document, &MapDocument::replaced, this, &MainForm::showReplaced);
    connect(&m_document, &MapDocument::currentFlagChanged, this, &MainForm::showCurrentFlag);
    connect(&m_document, &MapDocument::flagsCounted, this, &MainForm::showFlagCount);
    connect(&m_document, &MapDocument::fileNameChanged, this, [this](const QString &name) { updateTitle(name, isWindowModified()); });
    connect(&m_document, &MapDocument::modifiedChanged, this, [this](bool modified) { updateTitle(windowFilePath(), modified); });
}

// Continuous changes of one control merge into one undo step: a press of
// the mouse to its release, a held key, one stay of the focus in a tile box
// (tileBoxes), one colour dialog from its opening to its close.
void MainForm::watchGestures()
{
    QList<QWidget *> watched = {m_ui.ColorSelect1->ColorPct, m_ui.GroundType, m_ui.TilesetList};
    for (QScrollBar *bar : findChildren<QScrollBar *>())
        watched << bar;
    for (ClickLabel *label : m_ui.ColorSelect1->lbl)
        watched << label;
    for (QWidget *w : watched)
        m_gestures.watch(w);
    connect(m_ui.ColorSelect1, &ColorSelect::colourDialogOpened, &m_document, &MapDocument::beginGesture);
    connect(m_ui.ColorSelect1, &ColorSelect::colourDialogClosed, &m_document, &MapDocument::endGesture);
}

void MainForm::startUp(const QString &tilelistPath, GameFolderSwitch::StartFolder start)
{
    Timer1.Arm();

    m_gameFolder = startFolder(tilelistPath, start);
    const QString listPath = m_gameFolder == QFileInfo(tilelistPath).absolutePath()
        ? tilelistPath
        : QDir(m_gameFolder).filePath(GameFolderSwitch::TilesetListName);
    // Without a game folder there is no list to miss: the catalogue is the
    // one of a missing list, and the status line says what to do instead of
    // a message box. A list that is there but cannot be read is said.
    TilesetReadResult tilesets;
    if (m_inGameFolder || m_folderNamed || QFileInfo::exists(listPath))
        tilesets = LoadTilesets(listPath);
    m_startupWarning = tilesets.warning;
    if (!m_startupWarning.isEmpty())
        m_commands.sayOnceShown(m_startupWarning, QStringLiteral("Tileset List"));
    useTilesets(tilesets.catalogue);
    // The game folder is said when an open moves it; the one the editor
    // started in needs no word, and leaves the line to the notices.
    m_commands.setBeforeOpen([this](const QString &fileName) { return followGameFolder(fileName); });
    m_commands.setGameFolder([this] { return m_gameFolder; });
    // The new map shows as any other replaced map does: the car distance
    // label, the gauge's two distances, ground type and tileset entry 0.
    m_document.start();
}

QString MainForm::startFolder(const QString &tilelistPath, GameFolderSwitch::StartFolder start)
{
    const QString folder = QFileInfo(tilelistPath).absolutePath();
    m_folderNamed = start == GameFolderSwitch::StartFolder::Named;
    m_inGameFolder = GameFolderSwitch::isGameFolder(folder);
    if (m_folderNamed)
        m_settings.setGameFolder(folder);
    if (m_folderNamed || m_inGameFolder)
        return folder;
    const QString noFolder = QStringLiteral("No game folder yet: open a race map of the game folder.");
    const QString remembered = m_settings.gameFolder();
    if (remembered.isEmpty()) {
        sayAboutGameFolder(noFolder);
        return folder;
    }
    if (GameFolderSwitch::isGameFolder(remembered) && QDir::setCurrent(remembered)) {
        m_inGameFolder = true;
        sayAboutGameFolder(QStringLiteral("Game folder: %1, as in the last run.").arg(ShownName::path(remembered)));
        return remembered;
    }
    // Said this once: the folder is forgotten.
    m_settings.setGameFolder(QString());
    const QString why = QFileInfo(remembered).isDir()
        ? QStringLiteral("holds neither %1 nor %2 any more").arg(GameFolderSwitch::TilesetListName, GameFolderSwitch::GameProgramName)
        : QStringLiteral("no longer exists");
    sayAboutGameFolder(QStringLiteral("The game folder of the last run, %1, %2. %3").arg(ShownName::path(remembered), why, noFolder));
    return folder;
}

void MainForm::useTilesets(TilesetCatalogue catalogue)
{
    if (catalogue.count() == 0) {
        // Without any record the numbers can still be typed by hand.
        catalogue.names = QStringList{QStringLiteral("Custom")};
        catalogue.table = {};
    }
    m_document.setTilesets(catalogue);
    const QSignalBlocker blocker(m_ui.TilesetList);
    m_ui.TilesetList->clear();
    m_ui.TilesetList->addItems(m_document.tilesets().names);
    m_ui.TilesetList->setCurrentIndex(-1);
}

std::function<void()> MainForm::followGameFolder(const QString &fileName)
{
    const QString folder = GameFolderSwitch::folderToFollow(fileName, m_gameFolder);
    if (folder.isEmpty() || !QDir::setCurrent(folder))
        return {};
    const QString oldFolder = std::exchange(m_gameFolder, folder);
    const bool wasGameFolder = std::exchange(m_inGameFolder, true);
    const TilesetCatalogue oldCatalogue = m_document.tilesets();
    const int oldEntry = m_ui.TilesetList->currentIndex();
    const TilesetReadResult tilesets = LoadTilesets(QDir(folder).filePath(GameFolderSwitch::TilesetListName));
    useTilesets(tilesets.catalogue);
    showGameFolder();
    if (!tilesets.warning.isEmpty())
        m_commands.say(tilesets.warning, QStringLiteral("Tileset List"));
    return [this, oldFolder, wasGameFolder, oldCatalogue, oldEntry] {
        QDir::setCurrent(oldFolder);
        m_gameFolder = oldFolder;
        m_inGameFolder = wasGameFolder;
        useTilesets(oldCatalogue);
        const QSignalBlocker blocker(m_ui.TilesetList);
        m_ui.TilesetList->setCurrentIndex(oldEntry);
        showGameFolder();
    };
}

std::function<void()> MainForm::followRestoredMap(const QString &fileName, bool atStartUp)
{
    if ((atStartUp && m_folderNamed) || fileName.isEmpty())
        return {};
    const std::function<void()> back = followGameFolder(fileName);
    if (!back)
        return {};
    const QString remembered = m_settings.gameFolder();
    m_settings.setGameFolder(m_gameFolder);
    return [this, back, remembered] {
        back();
        m_settings.setGameFolder(remembered);
    };
}

void MainForm::showActiveTool(const QString &key)
{
    if (const ToolRegistry::Entry *tool = ToolRegistry::find(key))
        m_statusLine->showTool(QStringLiteral("%1 (%2)").arg(tool->name, tool->letter));
}

void MainForm::showGameFolder()
{
    sayAboutGameFolder(QStringLiteral("Game folder: %1").arg(ShownName::path(m_gameFolder)));
}

void MainForm::sayAboutGameFolder(const QString &text)
{
    m_folderNotice = text;
    m_statusLine->showNotice(text);
}

std::array<QLineEdit *, 4> MainForm::tileBoxes()
{
    if (m_ui.hasTileBoxes())
        return m_ui.makeTileBoxes();
    const std::array<QLineEdit *, 4> boxes = m_ui.makeTileBoxes();
    for (int k = 0; k < 4; ++k) {
        boxes[k]->setText(m_document.state().tileTexts[k]);
        connect(boxes[k], &QLineEdit::textChanged, this, [this, k](const QString &text) {
            if (!m_showing)
                m_document.setTileText(k, text);
        });
        m_gestures.watchTypingBox(boxes[k]);
        m_toolbar.watchTypingBox(boxes[k]);
        m_drop->watch(boxes[k]);
    }
    return boxes;
}

// --- What the document announces ---------------------------------------------

// Each setting has its control; a new one needs its control here and a
// handler that calls MapDocument::setSetting.
static_assert(SettingCount == 10, "every setting needs its control in showDocument");

void MainForm::showDocument(const MapState &s)
{
    const bool wasShowing = std::exchange(m_showing, true);
    m_ui.MatrixHeightSB[0]->setValue(s.raceHeight);
    m_ui.MatrixHeightSB[1]->setValue(s.matrixHeightExtra);
    m_ui.GroundType->setCurrentIndex(s.groundType);
    for (int16_t c = 0; c < 3; ++c)
        m_ui.ColorSelect1->setcolor(c, s.backgroundColor[c]);
    m_ui.DistViewSB[0]->setValue(s.viewDistance);
    m_ui.DistViewSB[1]->setValue(s.carDistance);
    m_ui.TilesetList->setCurrentIndex(s.tilesetEntry);
    showTileBoxes(s);
    m_ui.ScreensizeSB->setValue(s.screenSize);
    m_ui.AngleSB->setValue(s.angle);
    if (m_ui.CurFlagSB->value() != s.grid.GetFlagNr())
        showCurrentFlag(FlagStatus::of(s.grid));
    m_showing = wasShowing;
}

void MainForm::showTileBoxes(const MapState &s)
{
    const bool shown = m_document.tileBoxesShown();
    m_ui.TSlbl->setVisible(shown);
    if (!shown && !m_ui.hasTileBoxes())
        return;
    const bool wasShowing = std::exchange(m_showing, true);
    const std::array<QLineEdit *, 4> boxes = tileBoxes();
    for (int k = 0; k < 4; ++k) {
        if (boxes[k]->text() != s.tileTexts[k])
            boxes[k]->setText(s.tileTexts[k]);
        boxes[k]->setVisible(shown);
    }
    m_showing = wasShowing;
}

void MainForm::showReplaced(const MapState &s)
{
    // As "new" shows a map: the car distance label and the gauge's two
    // distances are set even where the bars did not move.
    m_ui.CarDistLbl->setText(Captions::carDistance(s.carDistance));
    int16_t which = 0;
    m_ui.DistView1->setdist(which, s.viewDistance);
    which = 1;
    m_ui.DistView1->setdist(which, s.carDistance);
    m_ui.MapEdit1->Refresh();
    // The flag labels follow from flagsCounted, which comes next.
}

// The current flag handler of the flag bar, once the document has limited
// the number.
void MainForm::showCurrentFlag(const FlagStatus &flags)
{
    const bool wasShowing = std::exchange(m_showing, true);
    m_ui.CurFlagSB->setValue(flags.current);
    m_showing = wasShowing;
    m_ui.CurFlagNr->setText(Captions::currentFlag(flags.current));
    m_ui.FlagXY->setText(Captions::flagCell(flags.x, flags.y));
    m_shownFlags.reset();
    m_ui.MapEdit1->RefreshFlags();
}

// After an edit of the grid: the count, the current flag, and the bar when
// it moves, with its own handler's effects.
void MainForm::showFlagCount(const FlagStatus &flags)
{
    // Every edit of the grid ends here, and most leave the flags as they
    // are shown: their three texts are not made again then.
    if (m_shownFlags == flags)
        return;
    m_ui.NoFlags->setText(Captions::totalFlags(flags.count));
    m_ui.CurFlagNr->setText(Captions::currentFlag(flags.current));
    if (m_ui.CurFlagSB->value() != flags.current)
        showCurrentFlag(flags);
    m_ui.FlagXY->setText(Captions::flagCell(flags.x, flags.y));
    m_shownFlags = flags;
}

// The window keeps the file name and the modified state the document last
// announced; each signal brings one of them.
void MainForm::updateTitle(const QString &name, bool modified)
{
    setWindowFilePath(name);
    // "Mobrex" alone before any file, with the marker only once changed.
    if (name.isEmpty())
        setWindowTitle(modified ? QStringLiteral("Mobrex[*]") : QStringLiteral("Mobrex"));
    else
        setWindowTitle(ShownName::inTitle(ShownName::fileName(name)) + QStringLiteral("[*] \u2014 Mobrex"));
    // Setting it sends the title to the window system again, even unchanged.
    if (modified != isWindowModified())
        setWindowModified(modified);
}

// --- Handlers of the controls ---------------------------------------------

void MainForm::ScreensizeSB_Change()
{
    if (!m_showing)
        m_document.setSetting(Setting::ScreenSize, m_ui.ScreensizeSB->value());
    m_ui.Screensize->setText(Captions::screenSize(m_ui.ScreensizeSB->value()));
}

void MainForm::AngleSB_Change()
{
    // 360 is the same direction as 0: the document wraps it and the bar
    // follows, nested.
    if (!m_showing)
        m_document.setSetting(Setting::Angle, m_ui.AngleSB->value());
    m_ui.Angle->setText(Captions::angle(m_ui.AngleSB->value()));
}

void MainForm::DistViewSB_Change(int index)
{
    if (!m_showing) {
        if (index == 0)
            m_document.setSetting(Setting::ViewDistance, m_ui.DistViewSB[0]->value());
        else
            m_document.setSetting(Setting::CarDistance, m_ui.DistViewSB[1]->value());
    }
    int16_t which = static_cast<int16_t>(index);
    m_ui.DistView1->setdist(which, m_ui.DistViewSB[index]->value());
    m_ui.CarDistLbl->setText(Captions::carDistance(m_ui.DistViewSB[1]->value()));
    if (m_overGauge)
        showHovered();
}

void MainForm::MatrixHeightSB_Change(int index)
{
    if (!m_showing) {
        if (index == 0)
            m_document.setSetting(Setting::RaceHeight, m_ui.MatrixHeightSB[0]->value());
        else
            m_document.setSetting(Setting::MatrixHeightExtra, m_ui.MatrixHeightSB[1]->value());
    }
    // The bar clamps its value to the new minimum, so race height plus the
    // extra height never falls below 1.
    m_ui.MatrixHeightSB[1]->setMinimum(MapLimits::MatrixHeightExtra(m_ui.MatrixHeightSB[0]->value()).minimum);
    m_ui.MatrixHeighttestlbl[0]->setText(Captions::raceHeight(m_ui.MatrixHeightSB[0]->value()));
    m_ui.MatrixHeighttestlbl[1]->setText(Captions::maxMatrixHeight(m_ui.MatrixHeightSB[0]->value() + m_ui.MatrixHeightSB[1]->value()));
}

void MainForm::CurFlagSB_Change()
{
    // The current flag may stand at most one past the last flag: the
    // document limits it and announces it (showCurrentFlag).
    if (!m_showing)
        m_document.setCurrentFlag(m_ui.CurFlagSB->value());
}

void MainForm::TilesetList_Click()
{
    // The document puts the entry's numbers into the boxes and says so
    // (showDocument).
    const int e = m_ui.TilesetList->currentIndex();
    if (!m_showing && e >= 0)
        m_document.selectTileset(e);
}

void MainForm::GroundType_Click()
{
    const int index = m_ui.GroundType->currentIndex();
    if (!m_showing && index >= 0)
        m_document.setSetting(Setting::GroundType, index);
}

void MainForm::MapEdit1_Edited()
{
    // The document counts the flags and says so (showFlagCount).
    m_document.settleFlags();
}

void MainForm::ColorSelect1_Change()
{
    Timer1.Arm();
    if (!m_showing) {
        int16_t c[3] = {0, 1, 2};
        ColorSelect *colours = m_ui.ColorSelect1;
        m_document.setBackgroundColor(colours->getcolor(c[0]).value_or(0), colours->getcolor(c[1]).value_or(0),
                                      colours->getcolor(c[2]).value_or(0));
    }
}

void MainForm::Timer1_Timer()
{
    m_ui.MapEdit1->Refresh();
    m_ui.DistView1->Refresh();
    Timer1.Disarm();
    const QString fileName = windowFilePath();
    std::optional<qint64> level;
    if (fileName.size() > 8)
        level = LevelFromFileName(fileName);
    m_ui.LevelNr->setText(Captions::level(level));
}

void MainForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Timer1.Arm();
}

void MainForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Timer1.Arm();
}

void MainForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_commands.windowShown();
}

void MainForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    // The icon once the window is on screen: drawn at four sizes and sent
    // to the window system, it held the first picture back by a millisecond.
    if (!m_iconSet) {
        m_iconSet = true;
        QMetaObject::invokeMethod(this, [this] { setWindowIcon(WindowIcon()); }, Qt::QueuedConnection);
    }
}

// --- The desktop around the map -------------------------------------------

void MainForm::connectDesktop()
{
    connect(&m_commands, &MapCommands::said, m_statusLine, [this](const QString &text) { m_statusLine->showMessage(text); });
    connect(&m_commands, &MapCommands::fileOpened, this, &MainForm::fileKnown);
    connect(&m_commands, &MapCommands::fileSaved, this, &MainForm::fileKnown);

    // The file on disk as the map's name follows it (undo of an open names
    // the file before).
    connect(&m_document, &MapDocument::fileNameChanged, &m_diskWatcher, &DiskWatcher::watch);
    connect(&m_diskWatcher, &DiskWatcher::changed, this, &MainForm::lookAtDisk);
    connect(&m_diskWatcher, &DiskWatcher::deleted, this, &MainForm::lookAtDisk);
    m_diskLater = new QTimer(this);
    m_diskLater->setSingleShot(true);
    m_diskLater->setInterval(DiskWatcher::SettleMs);
    connect(m_diskLater, &QTimer::timeout, this, &MainForm::lookAtDisk);
    m_commands.setChangedOnDisk([this](const QString &fileName) {
        return QFileInfo(fileName).absoluteFilePath() == QFileInfo(m_diskWatcher.fileName()).absoluteFilePath()
            && QFileInfo::exists(fileName) && m_diskWatcher.changedOnDisk();
    });

    connect(m_ui.MapEdit1, &MapEdit::cellHovered, this, [this](int x, int y) {
        m_hovered = QPoint(x, y);
        showHovered();
    });
    // Every change of the grid, whoever made it (the Pen's event, a tool's
    // edit, undo, redo, an open, the route reversed), ends with the flags
    // counted: the cell under the pointer may read differently.
    connect(&m_document, &MapDocument::flagsCounted, this, &MainForm::showHovered);
    m_ui.DistView1->installEventFilter(this);

    connect(m_toolbar.recentMenu(), &QMenu::aboutToShow, this, &MainForm::fillRecentMenu);
    m_drop = new MapDrop(this);
    connect(m_drop, &MapDrop::dropped, this, &MainForm::openDropped);
}

void MainForm::showHovered()
{
    if (m_overGauge)
        m_statusLine->showPosition(StatusLine::distancesText(m_ui.DistViewSB[0]->value(), m_ui.DistViewSB[1]->value()));
    else if (m_hovered.x() >= 0)
        m_statusLine->showCell(m_document.grid(), m_hovered.x(), m_hovered.y());
    else
        m_statusLine->showPosition(QString());
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_ui.DistView1 && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        m_overGauge = event->type() == QEvent::Enter;
        showHovered();
    }
    return QWidget::eventFilter(watched, event);
}

// Opened or saved: the recent list's top, the bytes on disk known as the
// map's, and what was said about the file before is past.
void MainForm::fileKnown(const QString &fileName)
{
    m_settings.addRecentMap(fileName);
    // The game folder in use when a map is opened or saved is the one to
    // start in next time.
    if (m_inGameFolder)
        m_settings.setGameFolder(m_gameFolder);
    m_diskWatcher.watch(fileName);
    if (!m_diskNotice.isEmpty() && m_statusLine->notice() == m_diskNotice)
        m_statusLine->clearNotice();
    m_diskNotice.clear();
}

void MainForm::sayAboutDisk(const QString &text)
{
    m_diskNotice = text;
    m_statusLine->showNotice(text);
}

void MainForm::lookAtDisk()
{
    const QString fileName = m_diskWatcher.fileName();
    if (fileName.isEmpty())
        return;
    // Not under a dialog (a save about to write this very file) nor during
    // a stroke or a drag of a control, a button held: what the file holds
    // then is looked at afresh. (A tile box that keeps the focus is a
    // gesture too, and no reason to wait.)
    if (QApplication::activeModalWidget() || m_document.inStroke() || QGuiApplication::mouseButtons() != Qt::NoButton) {
        m_diskLater->start();
        return;
    }
    const QString name = ShownName::fileName(fileName);
    // A file that no longer holds the map leaves the map on screen as the
    // only copy: unsaved work, kept as such until it is saved.
    if (m_diskWatcher.deletedOnDisk()) {
        m_document.fileLost();
        m_diskWatcher.acknowledge();
        sayAboutDisk(QStringLiteral("%1 was deleted on disk: save to keep the map").arg(name));
        return;
    }
    if (!m_diskWatcher.changedOnDisk())
        return;
    if (m_document.isModified()) {
        // No state in the history is the file's any more.
        m_document.fileLost();
        m_diskWatcher.acknowledge();
        sayAboutDisk(QStringLiteral("%1 changed on disk; saving would overwrite that change.").arg(name));
        return;
    }
    // With nothing unsaved nothing is lost: the map on screen becomes the
    // file's again, as an open that can be undone. The game folder stays.
    QString said;
    if (m_commands.reopenFile(fileName, &said)) {
        m_statusLine->showMessage(QStringLiteral("%1 changed on disk and was opened again.%2")
                                      .arg(name, said.isEmpty() ? QString() : QLatin1Char(' ') + said));
        Timer1.Arm();
        return;
    }
    m_document.fileLost();
    m_diskWatcher.acknowledge();
    sayAboutDisk(QStringLiteral("%1 changed on disk and cannot be read: save to keep the map. %2").arg(name, said));
}

void MainForm::fillRecentMenu()
{
    QMenu *menu = m_toolbar.recentMenu();
    menu->clear();
    const QStringList maps = m_settings.recentMaps();
    if (maps.isEmpty())
        menu->addAction(QStringLiteral("No recent maps"))->setEnabled(false);
    QStringList names;
    for (const QString &fileName : maps)
        names << ShownName::fileName(fileName);
    for (qsizetype i = 0; i < maps.size(); ++i) {
        const QString &fileName = maps[i];
        // Maps of one name from several folders are told apart by their
        // whole folder: the folders' own names may be alike too.
        QString text = names[i];
        const QString folder = ShownName::folder(fileName);
        if (names.count(text) > 1)
            text += QStringLiteral(" (%1)").arg(folder);
        QAction *action = menu->addAction(ShownName::inMenu(text));
        action->setToolTip(ShownName::toolTip(folder));
        connect(action, &QAction::triggered, this, [this, fileName] { openRecent(fileName); });
    }
}

void MainForm::openRecent(const QString &fileName)
{
    if (!QFileInfo::exists(fileName)) {
        m_settings.removeRecentMap(fileName);
        m_statusLine->showMessage(QStringLiteral("%1 no longer exists; it is gone from the recent maps.").arg(ShownName::path(fileName)));
        return;
    }
    m_commands.openFile(fileName);
    Timer1.Arm();
}

void MainForm::openDropped(const QStringList &fileNames)
{
    m_commands.openFile(fileNames.first());
    Timer1.Arm();
    if (fileNames.size() > 1)
        m_statusLine->showMessage(fileNames.size() == 2 ? QStringLiteral("One map opens at a time: the second file was not opened.")
                                                        : QStringLiteral("One map opens at a time: the other %1 files were not opened.")
                                                              .arg(fileNames.size() - 1));
}

// --- Toolbar commands -------------------------------------------------------

void MainForm::TB_ButtonClick(const QString &key)
{
    if (key == QLatin1String("new")) {
        ResetMap();
    } else if (key == QLatin1String("open")) {
        m_commands.openMap();
    } else if (key == QLatin1String("save")) {
        m_commands.saveMap();
    } else if (key == QLatin1String("Test")) {
        m_commands.testMap();
    }
    Timer1.Arm();
}

// The values of a new map: one undo step, or none when the map is new
// already. The tile boxes go back to entry 0's numbers also when entry 0 is
// selected already.
void MainForm::ResetMap()
{
    m_document.newMap();
}

void MainForm::openAtStartup(const QString &fileName)
{
    m_commands.openAtStartup(fileName);
}

} // namespace mobrex
