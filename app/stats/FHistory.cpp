// The history window: outline, panels, pies, setup buttons, opening and closing.
#include "app/stats/FHistory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include "app/ApplyTexts.h"
#include "app/FMain.h"
#include "app/messagebox.h"
#include "app/secondary.h"
#include "app/stats/FHistoryGridModel.h"
#include "core/FData.h"
#include "core/clock.h"
#include "core/debuglog.h"
#include "core/random.h"
#include "core/uihooks.h"
#include "platform/session.h"
#include "settings/FCap.h"
#include "stats/counters.h"
#include "stats/historyfile.h"
#include "stats/historyhtml.h"
#include "stats/historypages.h"
#include "stats/historywindow.h"

namespace quorlet {

// Set to 1 by FormCreate; the destructor sets it back to 0 only when the window being destroyed is
// still the one registered in gHistory.
uint8_t HistoryWindowCreated = 0;

namespace {

// The registered history window, returned by HistoryWindow(). It is set at the end of the
// constructor, after FormCreate, and cleared by the destructor only if it still points at that
// window, so it is nullptr before any window is built and after the registered one is gone.
THistory* gHistory = nullptr;

// Looks the key up in the UI text table and converts the result to a QString.
QString Text(const char* key) {
    return QString::fromStdString(UIText(key));
}

// A chart view that reports clicks (the pies' rotation toggle).
class TClickChartView : public QChartView {
  public:
    using QChartView::QChartView;
    // Called after the base class has handled each press; while it is empty, presses behave as in
    // a plain QChartView.
    std::function<void()> clicked;

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        QChartView::mousePressEvent(event);
        if (clicked) clicked();
    }
};

} // namespace

// Both the main grid and the search results grid use this read-only, row-selecting table with
// hidden headers and a fixed-pitch font. The 18-pixel rows stay, but the 84-pixel default column
// width is replaced by ShowGrid and ShowSearchGrid with the widths the data gives.
QTableView* MakeGridView(QWidget* parent) {
    auto* view = new QTableView(parent);
    view->horizontalHeader()->hide();
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(18);
    view->horizontalHeader()->setDefaultSectionSize(84);
    view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setWordWrap(false);
    return view;
}

namespace {

// Builds a hidden panel with a bold caption at the top and hands back the caption and the layout
// through the references, so the caller adds its own widgets below the caption. ShowPanel later
// shows one panel at a time.
QWidget* MakePanel(QWidget* parent, QLabel*& caption, QVBoxLayout*& layout) {
    auto* panel = new QWidget(parent);
    layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 4, 4, 4);
    caption = new QLabel(panel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption);
    panel->hide();
    return panel;
}

// Builds a pie chart holding one series, returned through series, and parents the series to the
// chart. The chart goes to the view, and onClick is called on every mouse press on that view.
QChartView* MakeChart(QWidget* parent, QPieSeries*& series, const std::function<void()>& onClick) {
    auto* chart = new QChart();
    // The legend below the view names every slice with its count and share, whole; the
    // chart's own would cut them short beside a zoomed pie.
    chart->legend()->hide();
    series = new QPieSeries(chart);
    chart->addSeries(series);
    auto* view = new TClickChartView(chart, parent);
    view->setRenderHint(QPainter::Antialiasing);
    view->clicked = onClick;
    return view;
}

} // namespace

THistory* HistoryWindow() {
    return gHistory;
}

// A top-level window with no Qt parent. mainWindow_ is used only to enable and show the main
// window again when this window closes.
THistory::THistory(QWidget* mainWindow) : QWidget(nullptr, kOwnedWindowFlags), mainWindow_(mainWindow) {
    setWindowTitle(Text("0056"));
    setMinimumSize(640, 480);
    auto* top = new QHBoxLayout(this);
    PageSeL = new QTreeWidget(this);
    PageSeL->setHeaderHidden(true);
    PageSeL->setFixedWidth(150);
    QTreeWidgetItem* parent = nullptr;
    // Outline numbers run from 1 to kHistoryOutlineItems. An item goes at top level when its level
    // is negative or its number is one more than a multiple of 7 (1, 8, 15, …). A top-level item
    // with level >= 0 becomes the parent of the following level >= 0 items. For example, item 1
    // becomes a parent, items 2 to 7 hang under it, and item 8 starts a new parent.
    for (int item = 1; item <= kHistoryOutlineItems; ++item) {
        const QString text = QString::fromStdString(HistoryOutlineText(item));
        QTreeWidgetItem* node = nullptr;
        const int level = HistoryItemLevel(item);
        if (level >= 0 && (item - 1) % 7 != 0) {
            node = new QTreeWidgetItem(parent, QStringList{text});
        } else {
            node = new QTreeWidgetItem(PageSeL, QStringList{text});
            if (level >= 0) parent = node;
        }
        // The outline number is stored under UserRole for CurrentItem, and items_[number - 1]
        // holds the node so SelectItem can find it.
        node->setData(0, Qt::UserRole, item);
        items_.push_back(node);
    }
    top->addWidget(PageSeL);
    // Any change of the current item redraws the page. SelectItem blocks this signal and calls
    // PageSeLClick itself.
    connect(PageSeL, &QTreeWidget::currentItemChanged, this, [this] { PageSeLClick(); });

    auto* panels = new QWidget(this);
    auto* stack = new QVBoxLayout(panels);
    stack->setContentsMargins(0, 0, 0, 0);
    top->addWidget(panels, 1);
    QVBoxLayout* layout = nullptr;

    pGrid = MakePanel(panels, lGridName, layout);
    // The model is built over sgData_, which DrawHistoryGridPage fills. ShowGrid reloads the model
    // after each fill.
    sgModel_ = new THistoryGridModel(sgData_, this);
    sg = MakeGridView(pGrid);
    sg->setModel(sgModel_);
    layout->addWidget(sg, 1);
    sbSaveGrid = new QPushButton(Text("0057"), pGrid);
    layout->addWidget(sbSaveGrid, 0, Qt::AlignLeft);
    connect(sbSaveGrid, &QPushButton::clicked, this, [this] { sbSaveGridClick(); });

    pChart = MakePanel(panels, lChartName, layout);
    // Both pies send their clicks to Chart1Click, so a click on either one starts or stops the
    // single Rotator that turns both.
    Chart1 = MakeChart(pChart, Series1, [this] { Chart1Click(); });
    layout->addWidget(Chart1, 1);
    Legend1 = new QWidget(pChart);
    layout->addWidget(Legend1);
    SpeedButton1 = new QPushButton(QStringLiteral("!!!"), pChart);
    layout->addWidget(SpeedButton1, 0, Qt::AlignLeft);
    pChart2 = MakePanel(panels, lchart2name, layout);
    Chart2 = MakeChart(pChart2, PieSeries1, [this] { Chart1Click(); });
    layout->addWidget(Chart2, 1);
    Legend2 = new QWidget(pChart2);
    layout->addWidget(Legend2);
    // FillPie casts legend->layout() to QGridLayout, so each legend needs this grid layout before
    // the first FillPie.
    for (QWidget* legend : {Legend1, Legend2})
        new QGridLayout(legend);
    SpeedButton2 = new QPushButton(QStringLiteral("!!!"), pChart2);
    layout->addWidget(SpeedButton2, 0, Qt::AlignLeft);
    // Both "!!!" buttons show the same message box.
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });
    connect(SpeedButton2, &QPushButton::clicked, this, [this] { SpeedButton2Click(); });

    pSetup = MakePanel(panels, lSetupName, layout);
    // Puts a button with the caption on the setup panel, aligned left, and calls the given member
    // function when it is clicked.
    const auto addButton = [&](QPushButton*& button, const QString& caption, void (THistory::*handler)()) {
        button = new QPushButton(caption, pSetup);
        layout->addWidget(button, 0, Qt::AlignLeft);
        connect(button, &QPushButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    addButton(savestatBtn, Text("0058"), &THistory::savestatBtnClick);
    addButton(savestatnodebugBtn, Text("0260"), &THistory::savestatnodebugBtnClick);
    addButton(BackupBtn, Text("0059"), &THistory::BackupBtnClick);
    addButton(RestoreBtn, Text("0060"), &THistory::RestoreBtnClick);
    addButton(ClearBtn, Text("0061"), &THistory::ClearBtnClick);
    addButton(LoadExternalFileBtn, Text("0280"), &THistory::LoadExternalFileBtnClick);
    layout->addStretch(1);

    // BuildSearchPage creates sgs, cbSort, Panel8 and the other search widgets. It must run before
    // FormCreate, which names and fills them.
    pSearch = BuildSearchPage();
    for (QWidget* panel : {pGrid, pChart, pChart2, pSetup, pSearch})
        stack->addWidget(panel);

    // Every 50 ms each pie turns by one degree, about 20 degrees a second, and the zoom takes a
    // step.
    Rotator = new QTimer(this);
    Rotator->setInterval(50);
    connect(Rotator, &QTimer::timeout, this, [this] { RotatorTimer(); });

    // Escape anywhere in the window runs ExitBtnClick. That path only hides the window, unlike
    // closeEvent, which saves the geometry through FormClose.
    ExitBtn = new QAction(QStringLiteral("q"), this);
    ExitBtn->setShortcut(Qt::Key_Escape);
    ExitBtn->setShortcutContext(Qt::WindowShortcut);
    addAction(ExitBtn);
    connect(ExitBtn, &QAction::triggered, this, [this] { ExitBtnClick(); });

    // The dialog hooks are std::function members, and every caller checks that a hook is set
    // before calling it. An empty hook makes a clear or sort stop and makes the HTML and Index of
    // Speed actions do nothing.
    AskYesNo = [this](const QString& question) {
        return AskMessageBox(this, QMessageBox::Warning, windowTitle(), question,
                             QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    // Returns an empty string on cancel or when nothing is selected, and SaveHtml then writes
    // nothing. The overwrite confirmation stays on.
    ChooseHtmlFile = [this](const QString& folder) {
        QFileDialog dialog(this, {}, folder, QStringLiteral("HTML Files (*.htm*);;Any File (*)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setDefaultSuffix(QStringLiteral("html"));
        dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
        return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()
                   ? dialog.selectedFiles().first()
                   : QString();
    };
    // Returns nullopt only when the dialog is cancelled. The entered text, "25" by default, is
    // passed on unchecked, and IndexOfSpeed reads it.
    AskExcludePercents = [this]() -> std::optional<QString> {
        bool ok = false;
        const QString text = QInputDialog::getText(this, QStringLiteral("Request"),
                                                   QStringLiteral("Exclude percents of games [0..99]:"),
                                                   QLineEdit::Normal, QStringLiteral("25"), &ok);
        if (!ok) return std::nullopt;
        return text;
    };

    // FormCreate runs before this window becomes gHistory and before the hook is installed. If
    // FormCreate throws, neither is set.
    FormCreate();
    gHistory = this;
    // Exceptions from ShowWindow never leave the hook; they are logged and the call returns.
    UiHooks.ShowHistoryWindow = [this](int32_t item) {
        try {
            ShowWindow(item);
        } catch (...) {
            DebugLog("#history window failed to open");
        }
    };
}

// Only the registered window clears the globals, so destroying any other instance leaves the
// registered window's hook in place.
THistory::~THistory() {
    if (gHistory == this) {
        gHistory = nullptr;
        UiHooks.ShowHistoryWindow = nullptr;
        HistoryWindowCreated = 0;
    }
}

void THistory::FormCreate() {
    // Object names let the text table and the tests find the controls by their form names.
    setObjectName(QStringLiteral("THistory"));
    const std::pair<QObject*, const char*> names[] = {
        {PageSeL, "PageSeL"},
        {pGrid, "pGrid"},
        {pChart, "pChart"},
        {pChart2, "pChart2"},
        {pSetup, "pSetup"},
        {pSearch, "pSearch"},
        {lGridName, "lGridName"},
        {lChartName, "lChartName"},
        {lchart2name, "lchart2name"},
        {lSetupName, "lSetupName"},
        {lSearchName, "lSearchName"},
        {sg, "sg"},
        {sgs, "sgs"},
        {Chart1, "Chart1"},
        {Chart2, "Chart2"},
        {Rotator, "Rotator"},
        {savestatBtn, "savestatBtn"},
        {savestatnodebugBtn, "savestatnodebugBtn"},
        {BackupBtn, "BackupBtn"},
        {ClearBtn, "ClearBtn"},
        {RestoreBtn, "RestoreBtn"},
        {LoadExternalFileBtn, "LoadExternalFileBtn"},
        {sbSaveGrid, "sbSaveGrid"},
        {sbSavegrid2, "sbSavegrid2"},
        {SpeedButton1, "SpeedButton1"},
        {SpeedButton2, "SpeedButton2"},
        {SpeedButton3, "SpeedButton3"},
        {SpeedButton4, "SpeedButton4"},
        {ExitBtn, "ExitBtn"},
        {cbBeg, "cbBeg"},
        {cbInt, "cbInt"},
        {cbExp, "cbExp"},
        {cbF, "cbF"},
        {cbNF, "cbNF"},
        {cbDate, "cbDate"},
        {cbHour, "cbHour"},
        {cbTime, "cbTime"},
        {cbBVS, "cbBVS"},
        {cbBV, "cbBV"},
        {cbSort, "cbSort"},
        {searchBtn, "searchBtn"},
        {defaultBtn, "defaultBtn"},
        {sortBtn, "sortBtn"},
        {sClearBtn, "sClearBtn"},
        {hiderBtn, "hiderBtn"},
        {Panel8, "Panel8"},
    };
    for (const auto& [object, name] : names)
        object->setObjectName(QString::fromLatin1(name));
    // The combo's texts are the sort keys in SearchSortKeys order. SearchFilter and sortBtnClick
    // pass on the current text, and SetSearchFilter selects by text.
    cbSort->clear();
    for (const std::string& key : SearchSortKeys())
        cbSort->addItem(QString::fromStdString(key));
    Series1->clear();
    PieSeries1->clear();
    // Each pie starts at its own random angle.
    for (QPieSeries* series : {Series1, PieSeries1}) {
        // The end angle is always the start plus 360, so the pie stays a full circle wherever it
        // starts. RotatorTimer keeps the same rule.
        const qreal angle = Random(360);
        series->setPieStartAngle(angle);
        series->setPieEndAngle(angle + 360);
    }
    HistoryWindowCreated = 1;
    // This first position and size are provisional. ShowWindow replaces them with the stored or
    // computed placement each time the window opens.
    PlaceWindow(this, QPoint(0, 0));
    resize(800, 580);
    for (QWidget* panel : {pGrid, pChart, pChart2, pSetup, pSearch})
        panel->hide();
    // Only the first column gets this width here; ShowGrid later sets every column from sgData_.
    sg->setColumnWidth(0, 94);
    // The outline words, captions and buttons from the text table; a language change reaches
    // them again through ApplyTexts.
    ApplyTextsTo(this, "THistory");
    // The page is drawn only if the outline already has a current item.
    if (PageSeL->currentItem()) PageSeLClick();
}

// Numbers outside 1..kHistoryOutlineItems are ignored. With the signal blocked, PageSeLClick runs
// exactly once, even when the item is already current and no change signal would fire.
void THistory::SelectItem(int item) {
    if (item < 1 || item > kHistoryOutlineItems) return;
    {
        const QSignalBlocker block(PageSeL);
        PageSeL->setCurrentItem(items_[static_cast<size_t>(item - 1)]);
    }
    PageSeLClick();
}

// Returns 0 when nothing is selected.
int THistory::CurrentItem() const {
    const QTreeWidgetItem* item = PageSeL->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : 0;
}

// Hides the other four panels, then shows this one; panel must be one of the five.
void THistory::ShowPanel(QWidget* panel) {
    for (QWidget* p : {pGrid, pChart, pChart2, pSetup, pSearch})
        if (p != panel) p->hide();
    panel->show();
}

// Reloads the model from sgData_, then applies each column's width from the data, replacing the
// default widths.
void THistory::ShowGrid() {
    sgModel_->Reload();
    for (int c = 0; c < sgData_.ColCount(); ++c)
        sg->setColumnWidth(c, sgData_.ColWidth(c));
}

// Every page first redraws sgData_ for the item, then HistoryPagePanel picks the panel. Chart
// pages start the Rotator and the other pages stop it. Opening the search page empties the results
// and resets the filter to its defaults, so an earlier search is lost.
void THistory::PageSeLClick() {
    try {
        const int item = CurrentItem();
        const QString caption = QString::fromStdString(HistoryPageCaption(item));
        DrawHistoryGridPage(sgData_, item);
        switch (HistoryPagePanel(item)) {
        case THistoryPanel::Grid:
            Rotator->stop();
            lGridName->setText(caption);
            ShowGrid();
            ShowPanel(pGrid);
            break;
        case THistoryPanel::StyleChart:
            ShowGrid();
            lChartName->setText(caption);
            // Item 22 gets the overall style pie (kind -1); the other style pages get the pie for
            // their own level.
            FillPie(Series1, Legend1, item == 22 ? -1 : HistoryItemLevel(item));
            ShowPanel(pChart);
            Rotator->start();
            break;
        case THistoryPanel::GamesChart:
            ShowGrid();
            lchart2name->setText(caption);
            FillPie(PieSeries1, Legend2, -2);
            ShowPanel(pChart2);
            Rotator->start();
            break;
        case THistoryPanel::Setup:
            Rotator->stop();
            ShowGrid();
            lSetupName->setText(caption);
            ShowPanel(pSetup);
            break;
        case THistoryPanel::Search:
            Rotator->stop();
            ShowGrid();
            lSearchName->setText(caption);
            sClearBtnClick();
            defaultBtnClick();
            Panel8->show();
            hiderBtn->setText(QStringLiteral("<<<"));
            ShowPanel(pSearch);
            break;
        }
    } catch (...) {
        // An exception is logged, and the panels stay as far as the page got.
        DebugLog("#history page failed");
    }
}

// kind: a level 0..2, -1 the overall style pie, -2 the games pie.
void THistory::FillPie(QPieSeries* series, QWidget* legend, int kind) {
    // The series and every legend row are cleared before refilling, so repeated calls do not pile
    // up slices or labels.
    series->clear();
    auto* rows = static_cast<QGridLayout*>(legend->layout());
    // takeAt(0) returns null once the layout is empty, and each row's widget is deleted with its
    // layout item.
    while (QLayoutItem* item = rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto slices = kind == -2 ? GamesPieSlices() : StylePieSlices(kind);
    for (const TPieSlice& s : slices) {
        QPieSlice* slice = series->append(QString::fromStdString(s.label), s.value);
        // Each slice takes the colour from its TPieSlice, and its on-pie label stays hidden, so
        // the names appear only in the legend.
        slice->setColor(QColor::fromRgb(s.colour));
        slice->setExploded(false);
        slice->setLabelVisible(false);
    }
    int row = 0;
    for (const TPieLegendLine& line : PieLegend(slices)) {
        // A legend line without a colour gets no swatch in column 0, only its text in column 1.
        if (line.colour) {
            QPixmap swatch(12, 12);
            swatch.fill(QColor::fromRgb(*line.colour));
            auto* mark = new QLabel(legend);
            mark->setPixmap(swatch);
            rows->addWidget(mark, row, 0);
        }
        rows->addWidget(new QLabel(QString::fromStdString(line.text), legend), row, 1);
        ++row;
    }
    // The text column takes the spare width, so the swatches stay narrow.
    rows->setColumnStretch(1, 1);
}

void THistory::ApplyZoom() {
    // The zoom of 75..141 as the share of the view the pie fills.
    const qreal size = std::min(0.95, zoom_ / 150.0);
    // For example, zoom 75 gives 0.5 and zoom 141 gives 0.94. The 0.95 cap only acts above 142.5.
    Series1->setPieSize(size);
    PieSeries1->setPieSize(size);
}

// Both pies advance one degree per tick and the angle is never wrapped. RotatorZoomStep then
// updates zoom_ and zoomGrowing_, and ApplyZoom applies the new size to both pies.
void THistory::RotatorTimer() {
    for (QPieSeries* series : {Series1, PieSeries1}) {
        const qreal angle = series->pieStartAngle() + 1;
        series->setPieStartAngle(angle);
        series->setPieEndAngle(angle + 360);
    }
    RotatorZoomStep(zoom_, zoomGrowing_);
    ApplyZoom();
}

// Toggles the rotation: a click stops a running Rotator and starts a stopped one.
void THistory::Chart1Click() {
    if (Rotator->isActive())
        Rotator->stop();
    else
        Rotator->start();
}

void THistory::SpeedButton2Click() {
    ShowMessageBox(UIText("0104"));
}

// Asks for a file name starting in Options.LastPath and calls write only for a non-empty name.
// Exceptions from either the dialog or the write are logged, not shown.
void THistory::SaveHtml(const std::function<void(const std::string&)>& write) {
    try {
        const QString name =
            ChooseHtmlFile ? ChooseHtmlFile(QString::fromStdString(Options.LastPath)) : QString();
        if (!name.isEmpty()) write(name.toStdString());
    } catch (...) {
        DebugLog("#history export failed");
    }
}

// The grid is exported with the panel's caption text as its title.
void THistory::sbSaveGridClick() {
    SaveHtml(
        [this](const std::string& file) { ExportGridHtml(file, sgData_, lGridName->text().toStdString()); });
}

// The results are exported together with the filter as the controls show it now.
void THistory::sbSavegrid2Click() {
    SaveHtml([this](const std::string& file) { ExportSearchResultsHtml(file, sgsData_, SearchFilter()); });
}

// After the export the setup page is selected again, which redraws sgData_ through PageSeLClick.
void THistory::savestatBtnClick() {
    SaveHtml([this](const std::string& file) {
        ExportStatisticsHtml(file, sgData_);
        SelectItem(kSetupOutlineItem);
    });
}

void THistory::savestatnodebugBtnClick() {
    SaveHtml([this](const std::string& file) {
        ExportStatisticsHtmlNoDebug(file, sgData_);
        SelectItem(kSetupOutlineItem);
    });
}

void THistory::BackupBtnClick() {
    try {
        BackupHistoryFile();
    } catch (...) {
        DebugLog("#history backup failed");
    }
}

// Clearing needs a set AskYesNo and a Yes answer. The window closes only when
// ClearHistoryKeepingACopy reports success.
void THistory::ClearBtnClick() {
    try {
        if (!AskYesNo || !AskYesNo(Text("0103"))) return;
        if (ClearHistoryKeepingACopy()) CloseHistoryWindow();
    } catch (...) {
        DebugLog("#history clear failed");
    }
}

void THistory::RestoreBtnClick() {
    ShowMessageBox("Disabled in this debug version");
}

void THistory::LoadExternalFileBtnClick() {
    ShowMessageBox("Disabled in this debug version");
}

// A stored width or height is used only when positive; otherwise the current one is kept. The
// screen is taken as 1024x768 when the hook is missing or returns nothing. An outline number
// outside 1..kHistoryOutlineItems opens HistoryOpeningItem(GameLevel) instead.
void THistory::ShowWindow(int outlineItem) {
    const TWindowRect stored{Options.posHistX, Options.posHistY,
                             Options.posHistW > 0 ? Options.posHistW : width(),
                             Options.posHistH > 0 ? Options.posHistH : height()};
    TScreenSize screen{1024, 768};
    if (const auto known = UiHooks.ScreenSize ? UiHooks.ScreenSize() : std::nullopt) screen = *known;
    const THistoryPlacement place = HistoryWindowPlacement(stored, screen);
    // The window is unmaximised before the resize and move so the geometry applies to the normal
    // state; it is maximised again afterwards if the placement asks for it.
    setWindowState(windowState() & ~Qt::WindowMaximized);
    resize(place.rect.Width, place.rect.Height);
    PlaceWindow(this, QPoint(place.rect.Left, place.rect.Top));
    if (place.maximised) setWindowState(windowState() | Qt::WindowMaximized);
    // The history file is loaded before an item is selected, so the first page is drawn from the
    // loaded data.
    LoadHistoryFile();
    PageSeL->expandAll();
    SelectItem(outlineItem >= 1 && outlineItem <= kHistoryOutlineItems ? outlineItem
                                                                       : HistoryOpeningItem(GameLevel));
    ShowSecondaryWindow(this);
}

// Enables and shows the main window again, stops the pies, hides this window and reloads the
// history file.
void THistory::CloseHistoryWindow() {
    if (mainWindow_) {
        mainWindow_->setEnabled(true);
        mainWindow_->show();
    }
    PageSeL->expandAll();
    Rotator->stop();
    hide();
    LoadHistoryFile();
}

// The position is saved only when WindowsPlaceable says so; the size is always saved. Any
// exception is logged and the rest of the closing is skipped.
void THistory::FormClose() {
    try {
        if (WindowsPlaceable()) {
            const QPoint place = WindowPlace(this);
            Options.posHistX = place.x();
            Options.posHistY = place.y();
        }
        Options.posHistW = width();
        Options.posHistH = height();
        StopGameClock();
        CloseHistoryWindow();
        RefreshCounters();
        if (Options.doShowCounters)
            ShowCountersWindow();
        else
            HideCountersWindow();
        // In replay mode the main window's progress bar window is shown again.
        if (ReplayMode && MainWindow()) MainWindow()->ShowProgressBarWindow();
    } catch (...) {
        DebugLog("#history window failed to close");
    }
}

// Unlike FormClose, Escape saves no geometry, does not stop the game clock, does not reload the
// file and does not refresh the counters.
void THistory::ExitBtnClick() {
    if (mainWindow_) {
        mainWindow_->setEnabled(true);
        mainWindow_->show();
    }
    Rotator->stop();
    hide();
    if (Options.doShowCounters)
        ShowCountersWindow();
    else
        HideCountersWindow();
}

// Every close is accepted once FormClose has run.
void THistory::closeEvent(QCloseEvent* event) {
    FormClose();
    event->accept();
}

} // namespace quorlet
