#include "mainform.h"

#include "clicklabel.h"
#include "colorselect.h"
#include "distview.h"
#include "groupframe.h"
#include "mapedit.h"
#include "services.h"
#include "toolbaricons.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>

namespace mobrex {

namespace {

const QString NotSaved = QStringLiteral("Not Saved");
const QString GameProgram = QStringLiteral("vezzo.exe");

QLabel *makeLabel(QWidget *parent, const QString &text, QRect geometry, QColor colour = QColor(),
                  Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setAlignment(alignment);
    if (colour.isValid()) {
        QPalette p = label->palette();
        p.setColor(QPalette::WindowText, colour);
        label->setPalette(p);
    }
    return label;
}

QScrollBar *makeBar(QWidget *parent, Qt::Orientation orientation, QRect geometry, int minimum, int maximum, int value,
                    int pageStep = 1)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setGeometry(geometry);
    bar->setRange(minimum, maximum);
    bar->setSingleStep(1);
    bar->setPageStep(pageStep);
    bar->setValue(value);
    return bar;
}

QGroupBox *makeFrame(QWidget *parent, const QString &title, QRect geometry)
{
    auto *frame = new GroupFrame(title, parent);
    frame->setGeometry(geometry);
    return frame;
}

// A flag coordinate holds a whole number; it is shown without a fraction.
QString wholeNumber(float v)
{
    return QString::number(qint64(v));
}

// Half of the bar's value (0 or more), with the locale's decimal separator.
QString halfValue(int v)
{
    QString text = QString::number(v / 2);
    if (v % 2 != 0)
        text += QLocale().decimalPoint() + QLatin1Char('5');
    return text;
}

} // namespace

MainForm::MainForm(Services &services, const QString &tilelistPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , Timer1(RefreshDelayMs)
    , CDlg(services)
    , m_services(services)
{
    setWindowIcon(WindowIcon());
    setFixedSize(ClientWidth, ClientHeight);
    // Small enough that every caption fits its label, the two lines of the
    // flag deletion hint included.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(10);
    setFont(small);

    buildToolbar();
    buildLayout();
    connectHandlers();
    watchGestures();
    startUp(tilelistPath);
    updateTitle();
}

MainForm::~MainForm()
{
    // The widgets refer to the document, which as a member goes before the
    // window's children would.
    qDeleteAll(findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
}

void MainForm::buildToolbar()
{
    TB = new QToolBar(this);
    TB->setGeometry(0, 0, ClientWidth, 35);
    TB->setMovable(false);
    TB->setIconSize(QSize(24, 24));
    // The four commands keep their places; undo and redo follow them.
    const struct
    {
        const char *key;
        const char *tip;
        QList<QKeySequence> shortcuts; // the first is named in the tooltip
    } buttons[] = {
        {"new", "New map", QKeySequence::keyBindings(QKeySequence::New)},
        {"open", "Open a race map", QKeySequence::keyBindings(QKeySequence::Open)},
        {"save", "Save the race map", QKeySequence::keyBindings(QKeySequence::Save)},
        {"Test", "Start the game on this level", {QKeySequence(Qt::Key_F5)}},
        {"undo", "Undo", QKeySequence::keyBindings(QKeySequence::Undo)},
        {"redo", "Redo", QKeySequence::keyBindings(QKeySequence::Redo)},
    };
    for (const auto &b : buttons) {
        const QString key = QLatin1String(b.key);
        ImageList1.insert(key, ToolbarIcon(key));
        QAction *action = TB->addAction(ImageList1.value(key), key);
        action->setData(key);
        action->setShortcuts(b.shortcuts);
        action->setShortcutContext(Qt::WindowShortcut);
        QString tip = QStringLiteral("%1 (%2)").arg(QLatin1String(b.tip), b.shortcuts.value(0).toString(QKeySequence::NativeText));
        if (key == QLatin1String("Test"))
            tip += QStringLiteral("\nGame folder: ") + QDir::toNativeSeparators(QDir::currentPath());
        action->setToolTip(tip);
        if (key == QLatin1String("undo")) {
            action->setEnabled(m_document.undoStack()->canUndo());
            connect(m_document.undoStack(), &QUndoStack::canUndoChanged, action, &QAction::setEnabled);
        } else if (key == QLatin1String("redo")) {
            action->setEnabled(m_document.undoStack()->canRedo());
            connect(m_document.undoStack(), &QUndoStack::canRedoChanged, action, &QAction::setEnabled);
        }
    }
    connect(TB, &QToolBar::actionTriggered, this, [this](QAction *action) { TB_ButtonClick(action->data().toString()); });

    auto *quit = new QAction(this);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, &QWidget::close);
    addAction(quit);
}

void MainForm::buildLayout()
{
    for (QGroupBox *&f : Frame)
        f = nullptr;

    MapEdit1 = new MapEdit(m_document, this);
    MapEdit1->move(8, 48);

    Frame[4] = makeFrame(this, QStringLiteral("Background Color:"), {8, 368, 321, 73});
    ColorSelect1 = new ColorSelect(m_services, Frame[4]);
    ColorSelect1->setGeometry(8, 16, 304, 49);

    Frame[1] = makeFrame(this, QStringLiteral("Tileset"), {336, 40, 137, 113});
    TilesetList = new QComboBox(Frame[1]);
    TilesetList->setGeometry(8, 16, 121, 21);
    TilesetList->setEditable(false);
    TSlbl = makeLabel(Frame[1], QStringLiteral("---Ground------------Path------"), {8, 48, 121, 17}, QColor(128, 0, 128));
    TSlbl->hide();
    QFont dashes = TSlbl->font();
    dashes.setPixelSize(9);
    TSlbl->setFont(dashes);

    Frame[2] = makeFrame(this, QStringLiteral("Matrix Heights:"), {336, 160, 137, 209});
    MatrixHeightSB[0] = makeBar(Frame[2], Qt::Vertical, {8, 16, 17, 145}, 0, 1000, 1);
    MatrixHeightSB[1] = makeBar(Frame[2], Qt::Vertical, {32, 16, 17, 145}, 0, 1000, 0);
    MatrixHeighttestlbl[0] = makeLabel(Frame[2], QStringLiteral("Race Height: 0,5"), {8, 168, 121, 17}, QColor(0, 0, 128));
    MatrixHeighttestlbl[1] = makeLabel(Frame[2], QStringLiteral("Max matrix height: 1"), {8, 184, 121, 17}, QColor(0, 0, 128));
    Frame[9] = makeFrame(Frame[2], QStringLiteral("Level:"), {88, 0, 49, 41});
    LevelNr = makeLabel(Frame[9], QStringLiteral("0"), {16, 16, 17, 17}, QColor(), Qt::AlignRight | Qt::AlignVCenter);

    Frame[5] = makeFrame(this, QStringLiteral("Ground Type"), {336, 376, 153, 65});
    GroundType = new QComboBox(Frame[5]);
    GroundType->setGeometry(8, 24, 137, 21);
    {
        // The first item would select itself; start-up selects it.
        const QSignalBlocker blocker(GroundType);
        for (const char *name : MapLimits::GroundTypeNames)
            GroundType->addItem(QLatin1String(name));
        GroundType->setCurrentIndex(-1);
    }

    Frame[3] = makeFrame(this, QStringLiteral("View Distance"), {480, 40, 81, 185});
    DistView1 = new DistView(Frame[3]);
    DistView1->move(8, 16);
    DistViewSB[0] = makeBar(Frame[3], Qt::Vertical, {32, 16, 17, 161}, 10, 144, 30, 10);
    DistViewSB[1] = makeBar(Frame[3], Qt::Vertical, {56, 112, 17, 65}, 1, 50, 8, 5);
    CarDistLbl = makeLabel(Frame[3], QStringLiteral("8"), {56, 88, 17, 17}, QColor(), Qt::AlignRight | Qt::AlignVCenter);

    Frame[7] = makeFrame(this, QStringLiteral("Flags"), {480, 232, 137, 137});
    const QColor flagText(64, 64, 0);
    CurFlagNr = makeLabel(Frame[7], QStringLiteral("Current Flag Nr.: 0"), {8, 16, 121, 17}, flagText, Qt::AlignCenter);
    CurFlagSB = makeBar(Frame[7], Qt::Horizontal, {8, 32, 121, 17}, 0, 63, 0);
    FlagXY = makeLabel(Frame[7], QStringLiteral("X: 0 - Y: 0"), {8, 56, 121, 17}, flagText, Qt::AlignCenter);
    Label2 = makeLabel(Frame[7], QStringLiteral("Deleting A Flag:"), {8, 72, 121, 17}, QColor(192, 0, 0), Qt::AlignCenter);
    Label1 = makeLabel(Frame[7], QStringLiteral("Put the flag on the cross in the uperleft corner."), {8, 87, 121, 27},
                       QColor(128, 0, 0), Qt::AlignLeft | Qt::AlignTop);
    Label1->setWordWrap(true);
    NoFlags = makeLabel(Frame[7], QStringLiteral("Total Flags: 0"), {8, 113, 121, 17}, QColor(0, 64, 64), Qt::AlignCenter);

    Frame[6] = makeFrame(this, QStringLiteral("Screen Size"), {496, 376, 121, 65});
    ScreensizeSB = makeBar(Frame[6], Qt::Horizontal, {8, 16, 105, 17}, 100, 200, 200, 10);
    Screensize = makeLabel(Frame[6], QStringLiteral("Screen size: 200"), {8, 40, 105, 17}, QColor(0, 128, 0));

    Frame[8] = makeFrame(this, QStringLiteral("Angle:"), {568, 40, 49, 185});
    Angle = makeLabel(Frame[8], QStringLiteral("0"), {8, 24, 33, 17}, QColor(0, 0, 255), Qt::AlignCenter);
    AngleSB = makeBar(Frame[8], Qt::Vertical, {16, 48, 17, 129}, 0, 360, 0, 15);
}

void MainForm::connectHandlers()
{
    // One slot per bar; each reads its bar's value afresh, because a nested
    // change may have moved it since the signal was sent.
    connect(ScreensizeSB, &QScrollBar::valueChanged, this, &MainForm::ScreensizeSB_Change);
    connect(AngleSB, &QScrollBar::valueChanged, this, &MainForm::AngleSB_Change);
    connect(DistViewSB[0], &QScrollBar::valueChanged, this, [this] { DistViewSB_Change(0); });
    connect(DistViewSB[1], &QScrollBar::valueChanged, this, [this] { DistViewSB_Change(1); });
    connect(MatrixHeightSB[0], &QScrollBar::valueChanged, this, [this] { MatrixHeightSB_Change(0); });
    connect(MatrixHeightSB[1], &QScrollBar::valueChanged, this, [this] { MatrixHeightSB_Change(1); });
    connect(CurFlagSB, &QScrollBar::valueChanged, this, &MainForm::CurFlagSB_Change);
    connect(TilesetList, &QComboBox::currentIndexChanged, this, &MainForm::TilesetList_Click);
    connect(GroundType, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && index >= 0)
            m_document.setGroundType(index);
    });
    connect(MapEdit1, &MapEdit::Edited, this, &MainForm::MapEdit1_Edited);
    connect(ColorSelect1, &ColorSelect::Change, this, &MainForm::ColorSelect1_Change);
    connect(&Timer1, &OneShotTimer::timeout, this, &MainForm::Timer1_Timer);

    connect(&m_document, &MapDocument::valuesChanged, this, &MainForm::showDocument);
    connect(&m_document, &MapDocument::fileNameChanged, this, &MainForm::updateTitle);
    connect(&m_document, &MapDocument::modifiedChanged, this, &MainForm::updateTitle);
}

// Continuous changes of one control merge into one undo step: everything
// from a press of the mouse button to the next one, a held key, or one stay
// of the focus in a tile box.
void MainForm::watchGestures()
{
    QList<QWidget *> watched = {ColorSelect1->ColorPct, GroundType, TilesetList};
    for (QScrollBar *bar : findChildren<QScrollBar *>())
        watched << bar;
    for (ClickLabel *label : ColorSelect1->lbl)
        watched << label;
    for (QWidget *w : watched)
        w->installEventFilter(this);
}

void MainForm::newGesture()
{
    m_document.setGesture(++m_lastGesture);
}

bool MainForm::eventFilter(QObject *watched, QEvent *event)
{
    const bool isBox = qobject_cast<QLineEdit *>(watched) != nullptr;
    switch (event->type()) {
    case QEvent::FocusIn:
        if (isBox)
            newGesture();
        break;
    case QEvent::FocusOut:
        if (isBox)
            m_document.setGesture(0);
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        if (!isBox)
            newGesture();
        break;
    case QEvent::KeyPress:
        if (!isBox && !static_cast<QKeyEvent *>(event)->isAutoRepeat())
            newGesture();
        break;
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        if (!isBox && !(event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->isAutoRepeat())) {
            // The change a click makes comes with its release: the gesture
            // ends once the release has been handled.
            const int gesture = m_lastGesture;
            QTimer::singleShot(0, this, [this, gesture] {
                if (m_document.gesture() == gesture)
                    m_document.setGesture(0);
            });
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void MainForm::startUp(const QString &tilelistPath)
{
    Timer1.Arm();

    TilesetReadResult tilesets = LoadTilesets(tilelistPath);
    m_startupWarning = tilesets.warning;
    if (tilesets.catalogue.count() == 0) {
        // Without any record the numbers can still be typed by hand.
        tilesets.catalogue.names = QStringList{QStringLiteral("Custom")};
        tilesets.catalogue.table = {};
    }
    m_document.setTilesets(tilesets.catalogue);
    {
        const QSignalBlocker blocker(TilesetList);
        TilesetList->addItems(m_document.tilesets().names);
        TilesetList->setCurrentIndex(-1);
    }

    CarDistLbl->setText(QStringLiteral("8"));
    int16_t which = 0;
    DistView1->setdist(which, 30);
    which = 1;
    DistView1->setdist(which, 8);
    CDlg.Filter = QStringLiteral("Race Map|Race*.Map");
    // The document starts as a new map; these show it.
    m_showing = true;
    GroundType->setCurrentIndex(0);
    TilesetList->setCurrentIndex(0);
    m_showing = false;
    m_document.newMap();
    m_document.undoStack()->clear();
}

void MainForm::showDocument()
{
    const bool wasShowing = m_showing;
    m_showing = true;
    const MapState &s = m_document.state();
    MatrixHeightSB[0]->setValue(s.raceHeight);
    MatrixHeightSB[1]->setValue(s.matrixHeightExtra);
    GroundType->setCurrentIndex(s.groundType);
    for (int16_t c = 0; c < 3; ++c)
        ColorSelect1->setcolor(c, s.backgroundColour[c]);
    DistViewSB[0]->setValue(s.viewDistance);
    DistViewSB[1]->setValue(s.carDistance);
    TilesetList->setCurrentIndex(s.tilesetEntry);
    for (int k = 0; k < 4; ++k) {
        if (Tiles[k] && Tiles[k]->text() != s.tileTexts[k])
            Tiles[k]->setText(s.tileTexts[k]);
    }
    ScreensizeSB->setValue(s.screenSize);
    AngleSB->setValue(s.angle);
    CurFlagSB->setValue(s.grid.GetFlagNr());
    m_showing = wasShowing;
}

void MainForm::showReplaced()
{
    // As "new" shows a map: the car distance label and the gauge's two
    // distances are set even where the bars did not move.
    CarDistLbl->setText(QString::number(DistViewSB[1]->value()));
    for (int16_t which = 0; which < 2; ++which) {
        int16_t w = which;
        DistView1->setdist(w, DistViewSB[which]->value());
    }
    MapEdit1->Refresh();
    MapEdit1_Edited();
}

void MainForm::updateTitle()
{
    const QString name = m_document.fileName();
    setWindowFilePath(name);
    const bool modified = m_document.isModified();
    // "Mobrex" alone before any file, with the marker only once changed.
    if (name.isEmpty())
        setWindowTitle(modified ? QStringLiteral("Mobrex[*]") : QStringLiteral("Mobrex"));
    else
        setWindowTitle(QFileInfo(name).fileName() + QStringLiteral("[*] \u2014 Mobrex"));
    setWindowModified(modified);
}

// --- Handlers of the controls ---------------------------------------------

void MainForm::ScreensizeSB_Change()
{
    if (!m_showing)
        m_document.setScreenSize(ScreensizeSB->value());
    Screensize->setText(QStringLiteral("Screen Size: ") + QString::number(ScreensizeSB->value()));
}

void MainForm::AngleSB_Change()
{
    // 360 is the same direction as 0: the document wraps it and the bar
    // follows, nested.
    if (!m_showing)
        m_document.setAngle(AngleSB->value());
    Angle->setText(QString::number(AngleSB->value()));
}

void MainForm::DistViewSB_Change(int index)
{
    if (!m_showing) {
        if (index == 0)
            m_document.setViewDistance(DistViewSB[0]->value());
        else
            m_document.setCarDistance(DistViewSB[1]->value());
    }
    int16_t which = static_cast<int16_t>(index);
    DistView1->setdist(which, DistViewSB[index]->value());
    CarDistLbl->setText(QString::number(DistViewSB[1]->value()));
}

void MainForm::MatrixHeightSB_Change(int index)
{
    if (!m_showing) {
        if (index == 0)
            m_document.setRaceHeight(MatrixHeightSB[0]->value());
        else
            m_document.setMatrixHeightExtra(MatrixHeightSB[1]->value());
    }
    // The bar clamps its value to the new minimum, so race height plus the
    // extra height never falls below 1.
    MatrixHeightSB[1]->setMinimum(MapLimits::MatrixHeightExtra(MatrixHeightSB[0]->value()).minimum);
    MatrixHeighttestlbl[0]->setText(QStringLiteral("Race Height: ") + halfValue(MatrixHeightSB[0]->value()));
    MatrixHeighttestlbl[1]->setText(QStringLiteral("Max matrix height: ") +
                                    QString::number(MatrixHeightSB[0]->value() + MatrixHeightSB[1]->value()));
}

void MainForm::CurFlagSB_Change()
{
    // The current flag may stand at most one past the last flag: the
    // document lowers it and the bar follows, nested.
    if (!m_showing)
        m_document.setCurrentFlag(CurFlagSB->value());
    const int16_t v = static_cast<int16_t>(CurFlagSB->value());
    CurFlagNr->setText(QStringLiteral("Current Flag Nr.: ") + QString::number(v));
    showFlagXY(v);
    MapEdit1->RefreshFlags();
}

void MainForm::showFlagXY(int16_t nr)
{
    int16_t nx = nr, ny = nr;
    FlagXY->setText(QStringLiteral("X: ") + wholeNumber(MapEdit1->GetFlagX(nx)) + QStringLiteral(" - Y: ") +
                    wholeNumber(MapEdit1->GetFlagY(ny)));
}

void MainForm::TilesetList_Click()
{
    const int e = TilesetList->currentIndex();
    if (e < 0)
        return;
    if (!m_showing)
        m_document.selectTileset(e);
    const TilesetSelection selection = SelectTileset(m_document.tilesets(), e);
    TSlbl->setVisible(selection.boxesVisible);
    if (!selection.boxesVisible && !Tiles[0])
        return;
    const bool wasShowing = std::exchange(m_showing, true);
    const std::array<QLineEdit *, 4> boxes = tileBoxes();
    for (int i = 0; i < 4; ++i) {
        boxes[i]->setText(m_document.state().tileTexts[i]);
        boxes[i]->setVisible(selection.boxesVisible);
    }
    m_showing = wasShowing;
}

std::array<QLineEdit *, 4> MainForm::tileBoxes()
{
    if (!Tiles[0]) {
        // A line edit lays out its first, empty text in the application's
        // font before it takes the window's, and loading that font is most
        // of what making one costs: about 2 ms of start-up, for boxes that
        // most maps never show.
        const bool wasShowing = std::exchange(m_showing, true);
        const QPoint places[4] = {{8, 64}, {8, 88}, {72, 64}, {72, 88}};
        for (int k = 0; k < 4; ++k) {
            QLineEdit *box = new QLineEdit(Frame[1]);
            box->setGeometry(QRect(places[k], QSize(57, 19)));
            box->hide();
            box->setText(m_document.state().tileTexts[k]);
            connect(box, &QLineEdit::textChanged, this, [this, k](const QString &text) {
                if (!m_showing)
                    m_document.setTileText(k, text);
            });
            box->installEventFilter(this);
            Tiles[k] = box;
        }
        // Into the tab order where a box made with the rest would be: after
        // the tileset list, down the left column, then the right.
        QWidget::setTabOrder(TilesetList, Tiles[0]);
        for (int k = 1; k < 4; ++k)
            QWidget::setTabOrder(Tiles[k - 1], Tiles[k]);
        m_showing = wasShowing;
    }
    return {Tiles[0], Tiles[1], Tiles[2], Tiles[3]};
}

void MainForm::MapEdit1_Edited()
{
    NoFlags->setText(QStringLiteral("Total Flags: ") + QString::number(MapEdit1->GetNoFlags()));
    CurFlagNr->setText(QStringLiteral("Current Flag Nr.: ") + QString::number(MapEdit1->GetFlagNr()));
    CurFlagSB->setValue(MapEdit1->GetFlagNr());
    int16_t fx = MapEdit1->GetFlagNr();
    const QString x = wholeNumber(MapEdit1->GetFlagX(fx));
    int16_t fy = MapEdit1->GetFlagNr();
    FlagXY->setText(QStringLiteral("X: ") + x + QStringLiteral(" - Y: ") + wholeNumber(MapEdit1->GetFlagY(fy)));
}

void MainForm::ColorSelect1_Change()
{
    Timer1.Arm();
    if (!m_showing) {
        int16_t c[3] = {0, 1, 2};
        m_document.setBackgroundColour(ColorSelect1->getcolor(c[0]).value_or(0), ColorSelect1->getcolor(c[1]).value_or(0),
                                       ColorSelect1->getcolor(c[2]).value_or(0));
    }
}

void MainForm::Timer1_Timer()
{
    MapEdit1->Refresh();
    DistView1->Refresh();
    Timer1.Disarm();
    const QString fileName = m_document.fileName();
    std::optional<qint64> level;
    if (fileName.size() > 8)
        level = LevelFromFileName(fileName);
    LevelNr->setText(level ? QString::number(*level) : QString());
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
    if (m_shown)
        return;
    m_shown = true;
    if (!m_startupWarning.isEmpty())
        m_startupMessages.prepend({m_startupWarning, QStringLiteral("Tileset List"), QString()});
    if (m_startupMessages.isEmpty())
        return;
    // Once the window is on screen, not before it.
    QTimer::singleShot(0, this, [this] {
        const QList<Message> messages = std::exchange(m_startupMessages, {});
        for (const Message &m : messages)
            m_services.message(this, m.text, m.title, m.details);
    });
}

// --- Toolbar commands -------------------------------------------------------

void MainForm::TB_ButtonClick(const QString &key)
{
    if (key == QLatin1String("new")) {
        newMap();
    } else if (key == QLatin1String("open")) {
        openMap();
    } else if (key == QLatin1String("save")) {
        saveMap();
    } else if (key == QLatin1String("Test")) {
        testMap();
    } else if (key == QLatin1String("undo")) {
        m_document.undo();
        showReplaced();
    } else if (key == QLatin1String("redo")) {
        m_document.redo();
        showReplaced();
    }
    Timer1.Arm();
}

// Puts the values of a new map in place: one undo step, or none when the
// map is new already. The tile boxes go back to entry 0's numbers also when
// entry 0 is selected already.
void MainForm::ResetMap()
{
    m_document.newMap();
    showReplaced();
}

void MainForm::newMap()
{
    ResetMap();
}

void MainForm::openMap()
{
    CDlg.FileName = m_document.fileName();
    if (!CDlg.ShowOpen(this) || CDlg.FileName.isEmpty())
        return;
    // A file that cannot be read leaves the map on screen, and the file name
    // it was known by, as they were.
    const QString fileName = CDlg.FileName;
    const MapDocument::OpenResult result = m_document.open(fileName);
    if (result.opened)
        showReplaced();
    tellOpened(result, fileName, false);
}

void MainForm::openAtStartup(const QString &fileName)
{
    const MapDocument::OpenResult result = m_document.openAsStart(fileName);
    if (result.opened)
        showReplaced();
    tellOpened(result, fileName, !m_shown);
}

void MainForm::restoreUnsaved(const MapState &state, const QString &fileName)
{
    if (m_document.restoreUnsaved(state, fileName))
        showReplaced();
}

void MainForm::tellOpened(const MapDocument::OpenResult &result, const QString &fileName, bool later)
{
    Message m;
    if (!result.opened)
        m = {result.errorString, QStringLiteral("Not Opened"), QString()};
    else if (!result.check.isClean())
        m = {result.check.summary(fileName), QStringLiteral("Opened With Changes"), result.check.details()};
    else
        return;
    if (later)
        m_startupMessages.append(m);
    else
        m_services.message(this, m.text, m.title, m.details);
}

void MainForm::saveMap()
{
    CDlg.FileName = m_document.fileName();
    const bool confirmed = CDlg.ShowSave(this);
    if (confirmed)
        m_document.setFileName(CDlg.FileName);
    const int16_t flags = m_document.grid().GetNoFlags();
    if (flags >= MapLimits::MinimumFlagsToSave && confirmed && !CDlg.FileName.isEmpty()) {
        const QString error = m_document.save(CDlg.FileName);
        if (!error.isEmpty())
            m_services.message(this, error, NotSaved);
    } else if (flags < MapLimits::MinimumFlagsToSave) {
        m_services.message(this, QStringLiteral("To less flags set. (Min. 2)"), NotSaved);
    }
}

void MainForm::testMap()
{
    const std::optional<qint64> level = LevelFromFileName(m_document.fileName());
    if (!level || *level < 0)
        return;
    if (*level > INT16_MAX) {
        m_services.message(this, QStringLiteral("Level %1 lies beyond the levels that %2 can start (at most %3).")
                                     .arg(*level).arg(GameProgram).arg(INT16_MAX),
                           QStringLiteral("Test"));
        return;
    }
    const QString error = m_services.startProgram(GameProgram, {QString::number(*level - 1)});
    if (!error.isEmpty())
        m_services.message(this, QStringLiteral("%1 could not be started.\n%2").arg(GameProgram, error), QStringLiteral("Test"));
}

} // namespace mobrex
