#include "mainform.h"

#include "colorselect.h"
#include "distview.h"
#include "mapedit.h"
#include "services.h"

#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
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
    auto *frame = new QGroupBox(title, parent);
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

// The window's own icon: a piece of grid with a flag ring.
QIcon makeWindowIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::red);
    QPainter p(&pixmap);
    p.fillRect(2, 2, 13, 13, Qt::white);
    p.fillRect(17, 2, 13, 13, Qt::black);
    p.fillRect(2, 17, 13, 13, Qt::black);
    p.fillRect(17, 17, 13, 13, Qt::gray);
    p.setPen(QPen(QColor(255, 0, 255), 2));
    p.drawEllipse(QPoint(23, 23), 5, 5);
    return QIcon(pixmap);
}

} // namespace

MainForm::MainForm(Services &services, const QString &tilelistPath, QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint)
    , Timer1(RefreshDelayMs)
    , CDlg(services)
    , m_services(services)
{
    setWindowTitle(QStringLiteral("Mobrex"));
    setWindowIcon(makeWindowIcon());
    setFixedSize(ClientWidth, ClientHeight);
    // Small enough that every caption fits its label, the two lines of the
    // flag deletion hint included.
    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(10);
    setFont(small);

    buildToolbar();
    buildLayout();
    connectHandlers();
    startUp(tilelistPath);
}

MainForm::~MainForm() = default;

void MainForm::buildToolbar()
{
    ImageList1.insert(QStringLiteral("new"), style()->standardIcon(QStyle::SP_FileIcon));
    ImageList1.insert(QStringLiteral("open"), style()->standardIcon(QStyle::SP_DialogOpenButton));
    ImageList1.insert(QStringLiteral("save"), style()->standardIcon(QStyle::SP_DialogSaveButton));
    ImageList1.insert(QStringLiteral("Test"), style()->standardIcon(QStyle::SP_MediaPlay));

    TB = new QToolBar(this);
    TB->setGeometry(0, 0, ClientWidth, 35);
    TB->setMovable(false);
    TB->setIconSize(QSize(24, 24));
    const struct
    {
        const char *key;
        const char *tip;
    } buttons[] = {
        {"new", "New map"},
        {"open", "Open a race map"},
        {"save", "Save the race map"},
        {"Test", "Start the game on this level"},
    };
    for (const auto &b : buttons) {
        const QString key = QLatin1String(b.key);
        QAction *action = TB->addAction(ImageList1.value(key), key);
        action->setData(key);
        action->setToolTip(QLatin1String(b.tip));
    }
    connect(TB, &QToolBar::actionTriggered, this, [this](QAction *action) { TB_ButtonClick(action->data().toString()); });
}

void MainForm::buildLayout()
{
    for (QGroupBox *&f : Frame)
        f = nullptr;

    MapEdit1 = new MapEdit(this);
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
    const QPoint tilePlaces[4] = {{8, 64}, {8, 88}, {72, 64}, {72, 88}};
    for (int i = 0; i < 4; ++i) {
        Tiles[i] = new QLineEdit(Frame[1]);
        Tiles[i]->setGeometry(QRect(tilePlaces[i], QSize(57, 19)));
        Tiles[i]->hide();
    }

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
        GroundType->addItems({QStringLiteral("Normal Ground"), QStringLiteral("Ghost Fall Through Ground"),
                              QStringLiteral("Fall Through Ground"), QStringLiteral("Ghost Ground (No Fall)")});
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
    connect(MatrixHeightSB[0], &QScrollBar::valueChanged, this, &MainForm::MatrixHeightSB_Change);
    connect(MatrixHeightSB[1], &QScrollBar::valueChanged, this, &MainForm::MatrixHeightSB_Change);
    connect(CurFlagSB, &QScrollBar::valueChanged, this, &MainForm::CurFlagSB_Change);
    connect(TilesetList, &QComboBox::currentIndexChanged, this, &MainForm::TilesetList_Click);
    connect(MapEdit1, &MapEdit::Edited, this, &MainForm::MapEdit1_Edited);
    connect(ColorSelect1, &ColorSelect::Change, &Timer1, &OneShotTimer::Arm);
    connect(&Timer1, &OneShotTimer::timeout, this, &MainForm::Timer1_Timer);
}

void MainForm::startUp(const QString &tilelistPath)
{
    Timer1.Arm();

    TilesetReadResult tilesets = LoadTilesets(tilelistPath);
    Tilesets = tilesets.catalogue;
    m_startupWarning = tilesets.warning;
    if (Tilesets.count() == 0) {
        // Without any record the numbers can still be typed by hand.
        Tilesets.names = QStringList{QStringLiteral("Custom")};
        Tilesets.table = {};
    }
    {
        const QSignalBlocker blocker(TilesetList);
        TilesetList->addItems(Tilesets.names);
        TilesetList->setCurrentIndex(-1);
    }

    CarDistLbl->setText(QStringLiteral("8"));
    int16_t which = 0;
    DistView1->setdist(which, 30);
    which = 1;
    DistView1->setdist(which, 8);
    CDlg.Filter = QStringLiteral("Race Map|Race*.Map");
    GroundType->setCurrentIndex(0);
    TilesetList->setCurrentIndex(0);
}

// --- Handlers of the controls ---------------------------------------------

void MainForm::ScreensizeSB_Change()
{
    Screensize->setText(QStringLiteral("Screen Size: ") + QString::number(ScreensizeSB->value()));
}

void MainForm::AngleSB_Change()
{
    // 360 is the same direction as 0; the nested run writes the label.
    AngleSB->setValue(AngleSB->value() % 360);
    Angle->setText(QString::number(AngleSB->value()));
}

void MainForm::DistViewSB_Change(int index)
{
    int16_t which = static_cast<int16_t>(index);
    DistView1->setdist(which, DistViewSB[index]->value());
    CarDistLbl->setText(QString::number(DistViewSB[1]->value()));
}

void MainForm::MatrixHeightSB_Change()
{
    // The bar clamps its value to the new minimum, so race height plus the
    // extra height never falls below 1.
    MatrixHeightSB[1]->setMinimum(1 - MatrixHeightSB[0]->value());
    MatrixHeighttestlbl[0]->setText(QStringLiteral("Race Height: ") + halfValue(MatrixHeightSB[0]->value()));
    MatrixHeighttestlbl[1]->setText(QStringLiteral("Max matrix height: ") +
                                    QString::number(MatrixHeightSB[0]->value() + MatrixHeightSB[1]->value()));
}

void MainForm::CurFlagSB_Change()
{
    const int16_t n = MapEdit1->GetNoFlags();
    // The current flag may stand at most one past the last flag; the nested
    // run does the rest for the lowered value.
    if (CurFlagSB->value() > n)
        CurFlagSB->setValue(n);
    const int16_t v = static_cast<int16_t>(CurFlagSB->value());
    MapEdit1->setflagnr(v);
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
    const TilesetSelection selection = SelectTileset(Tilesets, e);
    TSlbl->setVisible(selection.boxesVisible);
    for (int i = 0; i < 4; ++i) {
        Tiles[i]->setText(selection.texts[i]);
        Tiles[i]->setVisible(selection.boxesVisible);
    }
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

void MainForm::Timer1_Timer()
{
    MapEdit1->Refresh();
    DistView1->Refresh();
    Timer1.Disarm();
    std::optional<qint64> level;
    if (CDlg.FileName.size() > 8)
        level = LevelFromFileName(CDlg.FileName);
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
    if (!m_warningShown && !m_startupWarning.isEmpty()) {
        m_warningShown = true;
        // Once the window is on screen, not before it.
        QTimer::singleShot(0, this, [this] { m_services.message(this, m_startupWarning, QStringLiteral("Tileset List")); });
    }
}

// --- Toolbar commands -------------------------------------------------------

void MainForm::TB_ButtonClick(const QString &key)
{
    if (key == QLatin1String("new"))
        newMap();
    else if (key == QLatin1String("open"))
        openMap();
    else if (key == QLatin1String("save"))
        saveMap();
    else if (key == QLatin1String("Test"))
        testMap();
    Timer1.Arm();
}

void MainForm::ResetMap()
{
    CarDistLbl->setText(QStringLiteral("8"));
    DistViewSB[0]->setValue(30);
    DistViewSB[1]->setValue(8);
    // The gauge shows the defaults also when the bars held them already.
    int16_t which = 0;
    DistView1->setdist(which, 30);
    which = 1;
    DistView1->setdist(which, 8);
    GroundType->setCurrentIndex(0);
    // Entry 0 may be selected already while the boxes hold an opened map's
    // numbers that matched no entry; they go back to entry 0's all the same.
    if (TilesetList->currentIndex() == 0)
        TilesetList_Click();
    else
        TilesetList->setCurrentIndex(0);
    MapEdit1->Clear();
    for (int16_t c = 0; c < 3; ++c)
        ColorSelect1->setcolor(c, 0);
    ScreensizeSB->setValue(200);
    AngleSB->setValue(0);
    MatrixHeightSB[0]->setValue(1);
    MatrixHeightSB[1]->setValue(0);
}

void MainForm::newMap()
{
    ResetMap();
}

void MainForm::openMap()
{
    const QString previousName = CDlg.FileName;
    if (!CDlg.ShowOpen(this) || CDlg.FileName.isEmpty())
        return;
    // Read first: a file that cannot be read leaves the map on screen, and
    // the file name it was known by, as they were.
    const MapFileResult result = LoadMapFile(CDlg.FileName);
    if (!result) {
        CDlg.FileName = previousName;
        m_services.message(this, result.errorString, QStringLiteral("Not Opened"));
        return;
    }
    ResetMap();
    putMap(*result.map);
    const QString changes = describeChanges(*result.map);
    if (!changes.isEmpty())
        m_services.message(this, changes, QStringLiteral("Opened With Changes"));
}

// Puts a map into the window in file order; each control's handler runs as
// its value changes.
void MainForm::putMap(const MapFile &map)
{
    MatrixHeightSB[0]->setValue(map.raceHeight);
    MatrixHeightSB[1]->setValue(map.matrixHeightExtra);
    GroundType->setCurrentIndex(map.groundType >= 0 && map.groundType < GroundType->count() ? map.groundType : 0);
    for (int16_t c = 0; c < 3; ++c)
        ColorSelect1->setcolor(c, map.backgroundColor[c]);
    DistViewSB[0]->setValue(map.viewDistance);
    DistViewSB[1]->setValue(map.carDistance);
    for (int k = 0; k < 4; ++k)
        Tiles[k]->setText(QString::number(map.tiles[k]));
    const std::array<QString, 4> texts = {Tiles[0]->text(), Tiles[1]->text(), Tiles[2]->text(), Tiles[3]->text()};
    if (const std::optional<int> entry = MatchTileset(Tilesets, texts))
        TilesetList->setCurrentIndex(*entry);
    for (int x = 15; x >= 0; --x) {
        for (int y = 0; y < 16; ++y)
            MapEdit1->SetTile(x, y, map.cells[x][y]);
    }
    int16_t nr = 0;
    MapEdit1->SetFlagX(nr, map.flags[0].x);
    MapEdit1->SetFlagY(nr, map.flags[0].y);
    ScreensizeSB->setValue(map.screenSize);
    AngleSB->setValue(map.angle);
    for (int16_t j = 1; j < map.flagCount; ++j) {
        nr = j;
        MapEdit1->SetFlagX(nr, map.flags[j].x);
        MapEdit1->SetFlagY(nr, map.flags[j].y);
    }
    // The flag labels follow the opened flags at once, not at the next
    // mouse move over the grid.
    MapEdit1_Edited();
}

// One line for every value that the window could not hold as the file has
// it, so that nothing changes silently.
QString MainForm::describeChanges(const MapFile &read)
{
    QString ignored;
    const std::optional<MapFile> shown = gatherMap(&ignored);
    QStringList lines;
    if (shown) {
        const struct
        {
            const char *name;
            int16_t MapFile::*field;
        } fields[] = {
            {"race height", &MapFile::raceHeight}, {"max matrix height", &MapFile::matrixHeightExtra},
            {"ground type", &MapFile::groundType},  {"view distance", &MapFile::viewDistance},
            {"car distance", &MapFile::carDistance}, {"screen size", &MapFile::screenSize},
            {"angle", &MapFile::angle},
        };
        for (const auto &f : fields) {
            if (read.*(f.field) != (*shown).*(f.field))
                lines << QStringLiteral("%1: %2 became %3").arg(QLatin1String(f.name)).arg(read.*(f.field)).arg((*shown).*(f.field));
        }
        const char *colourNames[3] = {"background red", "background green", "background blue"};
        for (int c = 0; c < 3; ++c) {
            if (read.backgroundColor[c] != shown->backgroundColor[c])
                lines << QStringLiteral("%1: %2 became %3")
                             .arg(QLatin1String(colourNames[c]))
                             .arg(read.backgroundColor[c])
                             .arg(shown->backgroundColor[c]);
        }
        if (read.flagCount != shown->flagCount)
            lines << QStringLiteral("flags: %1 in the file, %2 kept (a flag on cell (0, 0) marks an empty entry)")
                         .arg(read.flagCount)
                         .arg(shown->flagCount);
    }
    for (const MapValueIssue &issue : ValuesOutOfRange(read)) {
        if (issue.field.startsWith(QLatin1String("cell")) || issue.field.contains(QLatin1String("of flag")))
            lines << QStringLiteral("%1: %2 kept as it is, though the grid cannot show it").arg(issue.field).arg(issue.value);
    }
    if (lines.isEmpty())
        return QString();
    return QDir::toNativeSeparators(CDlg.FileName) +
           QStringLiteral(" holds values that the editor cannot show as they are:\n") + lines.join(QLatin1Char('\n'));
}

std::optional<MapFile> MainForm::gatherMap(QString *error)
{
    MapFile map;
    map.raceHeight = static_cast<int16_t>(MatrixHeightSB[0]->value());
    map.matrixHeightExtra = static_cast<int16_t>(MatrixHeightSB[1]->value());
    map.groundType = static_cast<int16_t>(GroundType->currentIndex());
    for (int16_t c = 0; c < 3; ++c)
        map.backgroundColor[c] = ColorSelect1->getcolor(c).value_or(0);
    map.viewDistance = static_cast<int16_t>(DistViewSB[0]->value());
    map.carDistance = static_cast<int16_t>(DistViewSB[1]->value());
    for (int k = 0; k < 4; ++k) {
        const std::optional<int16_t> n = TileNumberFromText(Tiles[k]->text());
        if (!n) {
            *error = QStringLiteral("The tile number \"%1\" is not a number from -32768 to 32767.").arg(Tiles[k]->text());
            return std::nullopt;
        }
        map.tiles[k] = *n;
    }
    for (int x = 0; x < 16; ++x) {
        for (int y = 0; y < 16; ++y)
            map.cells[x][y] = static_cast<int16_t>(MapEdit1->GetTile(x, y));
    }
    map.flagCount = MapEdit1->GetNoFlags();
    for (int16_t j = 0; j < map.flagCount; ++j) {
        int16_t nr = j;
        map.flags[j].x = static_cast<int16_t>(MapEdit1->GetFlagX(nr));
        map.flags[j].y = static_cast<int16_t>(MapEdit1->GetFlagY(nr));
    }
    map.screenSize = static_cast<int16_t>(ScreensizeSB->value());
    map.angle = static_cast<int16_t>(AngleSB->value());
    return map;
}

void MainForm::saveMap()
{
    const bool confirmed = CDlg.ShowSave(this);
    const int16_t flags = MapEdit1->GetNoFlags();
    if (flags > 1 && confirmed && !CDlg.FileName.isEmpty()) {
        QString error;
        const std::optional<MapFile> map = gatherMap(&error);
        if (map)
            error = SaveMapFile(CDlg.FileName, *map);
        if (!error.isEmpty())
            m_services.message(this, error, NotSaved);
    } else if (flags < 2) {
        m_services.message(this, QStringLiteral("To less flags set. (Min. 2)"), NotSaved);
    }
}

void MainForm::testMap()
{
    const std::optional<qint64> level = LevelFromFileName(CDlg.FileName);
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
